#pragma once

#include "browse/basestats.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

#include <QtCharts/QChartView>
#ifdef QT_CHARTS_USE_NAMESPACE
QT_CHARTS_USE_NAMESPACE
#endif

namespace lumo {

struct Services;

// "Статистика": the works and participants by age group and by symposium (by section
// once a symposium is opened in the table), and the nominations, as a bar chart with
// the table beside it. The counting itself is baseStatistics.
class TfrmStatistics : public QDialog
{
    Q_OBJECT
public:
    enum View { ByGroup = 0, BySymposium = 1, ByNomination = 2 };
    static const QColor kWorksColour;
    static const QColor kParticipantsColour;

    TfrmStatistics(Services &services, QWidget *parent = nullptr);

    void setFolders(const QString &programFolder, const QString &baseFolder);
    // Counts the base again and shows the chosen view.
    void load();
    void showView(int view);
    const BaseStats &stats() const { return m_stats; }
    QChartView *chartView() const { return chart_view; }
    QTreeWidget *table() const { return tv_table; }
    // The table as tab-separated lines, as "Копировать таблицу" puts it on the clipboard.
    QString tableText() const;

    void btn_savechartClick();
    void btn_copyClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Bar
    {
        QString label;
        int works = 0;
        int participants = -1; // -1: a count of works alone
    };
    void buildUi();
    void fillTable();
    void drawChart(const QString &title, const QList<Bar> &bars);
    void tableItemExpanded(QTreeWidgetItem *item);
    void tableItemCollapsed(QTreeWidgetItem *item);
    QList<Bar> topBars() const;

    Services &m_services;
    QString m_baseFolder;
    BaseStats m_stats;
    int m_view = ByGroup;

    QComboBox *cmb_view = nullptr;
    QLabel *lbl_total = nullptr;
    QChartView *chart_view = nullptr;
    QTreeWidget *tv_table = nullptr;
    QPushButton *btn_savechart = nullptr;
    QPushButton *btn_copy = nullptr;
    QPushButton *btn_close = nullptr;
};

} // namespace lumo

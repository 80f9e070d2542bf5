#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace lumo {

struct Services;

// "Содержимое папки": the works lying in one folder (an export carries the viewer beside
// them). A double click opens the chosen work in a second viewer.
class TfrmViewCD : public QWidget
{
    Q_OBJECT
public:
    // folder ends with a separator; viewerProgram is the viewer's own file.
    TfrmViewCD(Services &services, QString folder, QString viewerProgram, QWidget *parent = nullptr);

    // Refills the list; runs at every activation, so works added meanwhile appear.
    void FormActivate();
    void lvDblClick();

    QTableWidget *list() const { return lv; }
    const QStringList &rowFiles() const { return m_rowFiles; }

protected:
    bool event(QEvent *event) override;

private:
    Services &m_services;
    QString m_folder;
    QString m_viewerProgram;
    QStringList m_rowFiles;
    bool m_running = false;

    QLabel *Label1;
    QTableWidget *lv;
};

} // namespace lumo

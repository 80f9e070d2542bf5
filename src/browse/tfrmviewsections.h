#pragma once

#include "browse/searchwindowbase.h"

#include <QByteArray>

class QLineEdit;

namespace lumo {

class TfrmChooseViewSections;

// "Работа секций": the works of one symposium or section, optionally of one age group.
class TfrmViewSections : public SearchWindowBase
{
    Q_OBJECT
public:
    explicit TfrmViewSections(Services &services, QWidget *parent = nullptr);

    // The code last chosen; empty until a choice is made.
    const QByteArray &sectionCode() const { return m_sectionCode; }
    // The section field's text (cp1251).
    QByteArray sectionField() const;
    TfrmChooseViewSections *chooser() const { return m_chooser; }

    void FormShow();
    // "Изменить" and a click on edt_sect: the chooser, then the listing.
    void lbl_changeClick();
    void UpdateSections(int group);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<SearchRow> listRows(const ConfigLines &config, int group, const WorkTick &tick) override;
    std::optional<QByteArray> heading() const override { return sectionField(); }

private:
    QByteArray m_sectionCode;
    TfrmChooseViewSections *m_chooser = nullptr;
    QLineEdit *edt_sect = nullptr;
    LinkLabel *lbl_change = nullptr;
};

} // namespace lumo

#pragma once

#include "browse/searchwindowbase.h"

#include <QByteArray>

class QLineEdit;

namespace lumo {

// "Поиск": the works whose authors' names, title or nomination hold every word of the
// search text, optionally of one age group.
class TfrmSearch : public SearchWindowBase
{
    Q_OBJECT
public:
    explicit TfrmSearch(Services &services, QWidget *parent = nullptr);

    // The normalised text of the last search.
    const QByteArray &searchText() const { return m_searchText; }

    void FormShow();
    // Enter in edt_search and "&Поиск": stores the field's text, then search.
    void btn_searchClick();
    void search(int group);

protected:
    void showEvent(QShowEvent *event) override;
    QList<SearchRow> listRows(const ConfigLines &config, int group, const WorkTick &tick) override;

private:
    QByteArray m_searchText;
    QLineEdit *edt_search = nullptr;
    QPushButton *btn_search = nullptr;
};

} // namespace lumo

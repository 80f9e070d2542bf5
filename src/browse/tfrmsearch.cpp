/*
 * Adds a search field and button to the shared list window and supplies its rows through listRows.
 * A search stores the normalised text in m_searchText and calls fill for the chosen group;
 * listRows then reads the text from that member, since its parameters carry none. Text typed but
 * not yet searched for therefore has no effect on a listing.
 */
#include "browse/tfrmsearch.h"
#include "platform/guard.h"

#include "widgets/groupchooser.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

TfrmSearch::TfrmSearch(Services &services, QWidget *parent) : SearchWindowBase(services, parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Поиск"));

    topArea()->addWidget(new QLabel(QStringLiteral("Имя, название работы или номинация"), this));
    auto *line = new QHBoxLayout;
    edt_search = new QLineEdit(this);
    edt_search->setObjectName(QStringLiteral("edt_search"));
    btn_search = makeButton(QStringLiteral("btn_search"), QStringLiteral("&Поиск"));
    line->addWidget(edt_search, 1);
    line->addWidget(btn_search);
    topArea()->addLayout(line);
    topArea()->addSpacing(6);

    connect(edt_search, &QLineEdit::returnPressed, this,
            guarded(m_services.prompter, this, &TfrmSearch::btn_searchClick));
    connect(btn_search, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmSearch::btn_searchClick));
}

void TfrmSearch::showEvent(QShowEvent *event)
{
    FormShow();
    FormActivate();
    QDialog::showEvent(event);
    edt_search->setFocus();
}

// A showing starts empty: the old text and rows go, and the form stays disabled until a search
// fills it.
void TfrmSearch::FormShow()
{
    edt_search->clear();
    m_searchText.clear();
    clearRows();
    EnabledForm(false);
}

void TfrmSearch::btn_searchClick()
{
    const QString typed = edt_search->text();
    const std::optional<QByteArray> bytes = cp1251::fromUnicode(typed);
    // A character outside Windows-1251 ends the search before m_searchText changes, so the
    // previous text and rows stay in place.
    if (!bytes) {
        m_services.prompter.information(
            QStringLiteral("В поле «Имя, название работы или номинация» есть знак «%1», которого нет в кодировке Windows-1251. Уберите его и повторите поиск.")
                .arg(QString(cp1251::firstUnencodable(typed))));
        return;
    }
    m_searchText = normaliseSearchText(*bytes);
    search(chosenGroup());
}

void TfrmSearch::search(int group)
{
    fill(group);
}

QList<SearchRow> TfrmSearch::listRows(const ConfigLines &config, int group, const WorkTick &tick)
{
    return searchWorkRows(config, baseFolder(), m_searchText, group, QLocale::system(), tick);
}

} // namespace lumo

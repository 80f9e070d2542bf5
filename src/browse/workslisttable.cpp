#include "browse/workslisttable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QTableWidget>

namespace lumo {
namespace {

QString widthsKey(const QString &settingsKey)
{
    return QStringLiteral("lists/") + settingsKey + QStringLiteral("/widths");
}

// Keys on the list itself, so that a button elsewhere keeps its own Enter.
class ListKeys : public QObject
{
public:
    ListKeys(QTableWidget *list, std::function<void()> view, std::function<void()> remove)
        : QObject(list), m_view(std::move(view)), m_remove(std::move(remove))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_view) {
            m_view();
            return true;
        }
        if (key->key() == Qt::Key_Delete && m_remove) {
            m_remove();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_view;
    std::function<void()> m_remove;
};

} // namespace

void setUpWorksList(QTableWidget *list, const QString &settingsKey, std::function<void()> view,
                    std::function<void()> remove)
{
    new ListKeys(list, std::move(view), std::move(remove));
    QHeaderView *header = list->horizontalHeader();
    header->setSortIndicatorShown(false);
    const QStringList saved = QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).value(widthsKey(settingsKey)).toStringList();
    // The last column takes the room that is left over: its width is no choice of the user's.
    for (int c = 0; c < saved.size() && c < header->count() - 1; ++c) {
        bool ok = false;
        const int width = saved.at(c).toInt(&ok);
        if (ok && width >= header->minimumSectionSize())
            header->resizeSection(c, width);
    }
    QObject::connect(header, &QHeaderView::sectionResized, list, [header, settingsKey] {
        QStringList widths;
        for (int c = 0; c < header->count(); ++c)
            widths << QString::number(header->sectionSize(c));
        QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).setValue(widthsKey(settingsKey), widths);
    });
}

void fitColumnToText(QTableWidget *list, int column)
{
    const QFontMetrics fm(list->font());
    int widest = 0;
    if (const QTableWidgetItem *caption = list->horizontalHeaderItem(column))
        widest = QFontMetrics(list->horizontalHeader()->font()).horizontalAdvance(caption->text()) + 24;
    for (int r = 0; r < list->rowCount(); ++r)
        if (const QTableWidgetItem *item = list->item(r, column))
            widest = qMax(widest, fm.horizontalAdvance(item->text()) + 12);
    // A caption of a whole paragraph would push the other columns out of sight: past
    // two thirds of the list it is elided, and its tooltip shows it whole.
    widest = qMin(widest, qMax(240, list->viewport()->width() * 2 / 3));
    QHeaderView *header = list->horizontalHeader();
    if (widest > header->sectionSize(column))
        header->resizeSection(column, widest);
}

void showSortArrow(QTableWidget *list, int column, int direction)
{
    QHeaderView *header = list->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, direction > 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace lumo

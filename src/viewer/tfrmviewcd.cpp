/*
 * Lists the works of one folder in a table and opens the chosen one in a second viewer process.
 * The constructor builds an empty table; event calls FormActivate to fill it when the window is
 * activated, so the list follows changes in the folder. m_rowFiles holds the file path of each
 * table row in the same order, and the two must change together. While the second viewer runs,
 * m_running holds back refills from event, and lvDblClick refreshes the list afterwards.
 */
#include "viewer/tfrmviewcd.h"
#include "platform/guard.h"

#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/errors.h"
#include "viewer/folderworks.h"
#include "viewer/plaintooltip.h"
#include "viewer/viewerconfig.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {

TfrmViewCD::TfrmViewCD(Services &services, QString folder, QString viewerProgram, QWidget *parent)
    : QWidget(parent), m_services(services), m_folder(std::move(folder)), m_viewerProgram(std::move(viewerProgram))
{
    setObjectName(QStringLiteral("TfrmViewCD"));
    setWindowTitle(QStringLiteral("Содержимое папки"));
    // Wider than the 427 pixels of old: today's fonts need it for the four captions.
    resize(640, 545);

    Label1 = new QLabel(QStringLiteral("Участники"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    // The four columns must keep the order of the cells that FormActivate writes.
    lv = new QTableWidget(0, 4, this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setHorizontalHeaderLabels({QStringLiteral("Возрастная группа"), QStringLiteral("Секция"), QStringLiteral("Участник"),
                                   QStringLiteral("Работа")});
    lv->setShowGrid(true);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setWordWrap(false);
    lv->setTextElideMode(Qt::ElideRight);
    lv->verticalHeader()->hide();
    lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is fixed from the font plus 8 pixels; word wrap is off, so one line is enough.
    lv->verticalHeader()->setDefaultSectionSize(lv->fontMetrics().height() + 8);
    lv->horizontalHeader()->setHighlightSections(false);
    lv->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The last column, the work's title, takes whatever width the others leave, so none is set for
    // it below.
    lv->horizontalHeader()->setStretchLastSection(true);
    lv->horizontalHeader()->setMinimumSectionSize(60);
    // The group is a short number under a long caption; the caption sets the width.
    lv->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lv->setColumnWidth(1, 150);
    lv->setColumnWidth(2, 160);

    auto *hint = new QLabel(QStringLiteral("Двойной щелчок по строке открывает работу."), this);
    hint->setObjectName(QStringLiteral("lbl_hint"));

    auto *top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(lv);
    top->addWidget(hint);

    connect(lv, &QTableWidget::cellDoubleClicked, this, guarded(m_services.prompter, [this] { lvDblClick(); }));
}

bool TfrmViewCD::event(QEvent *event)
{
    // The base class handles the event first, so the window's own state is up to date before the
    // list is refilled.
    const bool handled = QWidget::event(event);
    // Without a window manager a window may never be activated: the first showing fills
    // the list as well.
    if (!m_running && (event->type() == QEvent::WindowActivate || (event->type() == QEvent::Show && !isActiveWindow())))
        FormActivate();
    return handled;
}

void TfrmViewCD::FormActivate()
{
    // Without a configuration the viewer cannot go on; the message would otherwise come
    // back at every activation, so the window closes.
    std::optional<ConfigLines> config;
    // A missing configuration and one that fails to load both leave config empty, so the single
    // test below ends either case.
    try {
        config = loadViewerConfig();
        if (!config)
            m_services.prompter.error(configMissingMessage());
    } catch (const Error &e) {
        m_services.prompter.error(e.message());
    }
    if (!config) {
        // This runs inside the handling of an activation or show event; the zero timer puts the
        // closing off until control is back in the event loop.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Read before the rows are cleared. With no current row the index is -1, and value then gives
    // an empty string.
    const QString selected = m_rowFiles.value(lv->currentRow());
    // The folder is read before the table is emptied, so an exception here leaves the old rows and
    // their paths intact.
    const QList<FolderWork> works = listFolderWorks(m_folder, *config);
    lv->setRowCount(0);
    m_rowFiles.clear();
    lv->setRowCount(int(works.size()));
    for (int row = 0; row < works.size(); ++row) {
        const FolderWork &w = works[row];
        const QStringList cells = {w.group, w.section, w.author, w.theme};
        for (int col = 0; col < cells.size(); ++col) {
            // The table takes ownership of the item in setItem; setRowCount(0) deletes it at the
            // next refill.
            auto *item = new QTableWidgetItem(cells[col]);
            item->setToolTip(plainToolTip(cells[col]));
            lv->setItem(row, col, item);
        }
        m_rowFiles << w.file;
    }
    // The selection is restored by path, as rows may have moved: if a file above row 3 is gone,
    // the same work is selected again at row 2. A work that has vanished leaves nothing selected.
    const int again = int(m_rowFiles.indexOf(selected));
    if (!selected.isEmpty() && again >= 0)
        lv->selectRow(again);
}

void TfrmViewCD::lvDblClick()
{
    const int row = lv->currentRow();
    // A current row can exist without being selected, so both are required before a work is
    // opened.
    if (row < 0 || row >= m_rowFiles.size() || lv->selectionModel()->selectedRows().isEmpty())
        return;
    const QString file = m_rowFiles[row];
    // The file may have been removed since the list was filled; the refresh then drops its row.
    if (!QFileInfo(file).isFile()) {
        m_services.prompter.information(QStringLiteral("Файл работы больше не найден:\n%1").arg(QDir::toNativeSeparators(file)));
        FormActivate();
        return;
    }
    // The list stays painted but takes no input while the second viewer runs.
    m_running = true;
    setEnabled(false);
    m_services.launcher.runAndWait(m_viewerProgram, file);
    // Input returns while m_running is still set, so an activation arriving at this point does not
    // refill the list as well as the call below.
    setEnabled(true);
    m_running = false;
    FormActivate();
}

} // namespace lumo

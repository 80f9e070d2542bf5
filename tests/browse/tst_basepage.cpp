/*
 * Drives the database page through its own child widgets, found by object name, over a base in a
 * temporary folder, with fakes standing in for prompts, started programs and dialogs. init()
 * builds a new folder, prompter, launcher and page for a test and cleanup() takes them down. A
 * test usually files its works, calls open(), acts by click, key or named slot, and then compares
 * rowFiles(), the selection, the enabled buttons and what the fakes recorded. Works written after
 * open() show up only once something refills the list. Prompt answers are queued before the click,
 * because the handler consumes them while the click is being delivered.
 */
#include "browse/basepage.h"
#include "store/tempfolder.h"
#include "widgets/groupchooser.h"
#include "browse/tfrmsearch.h"
#include "browse/tfrmviewsections.h"
#include "fakes.h"
#include "platform/services.h"
#include "store/database.h"
#include "workfixture.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::test;

class TestBasePage : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_tmp = nullptr;
    QString m_program;
    QString m_base;
    FakePrompter *m_prompter = nullptr;
    FakeLauncher *m_launcher = nullptr;
    Services *m_services = nullptr;
    FakeDialogRunner m_dialogs;
    BasePage *m_page = nullptr;
    ConfigLines m_config;

    QTableWidget *list() const { return m_page->findChild<QTableWidget *>("lv_view"); }
    GroupChooser *chooser() const { return m_page->findChild<GroupChooser *>("cb_group"); }
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QLatin1String(name)); }
    // Path of work k in group n, so g(2, 1) is LumoDataFile(1).ldx in the folder of group 2. The
    // tests compare it with rowFiles() as plain text, so it has to be spelled just as the page
    // spells it, separators included.
    QString g(int n, int k) const { return GroupFolder(m_base, n) + QStringLiteral("LumoDataFile(%1).ldx").arg(k); }
    QString cell(int row, int column) const { return list()->item(row, column)->text(); }
    // Goes through the selection model with Select and Rows, so that separate rows add up instead
    // of replacing each other. Earlier selections are dropped first, and the order of the numbers
    // in the argument does not matter.
    void select(const QList<int> &rows)
    {
        list()->clearSelection();
        for (int r : rows)
            list()->selectionModel()->select(list()->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QList<int> selected() const
    {
        QList<int> rows;
        for (const QModelIndex &i : list()->selectionModel()->selectedRows())
            rows << i.row();
        // selectedRows() promises no order, so the rows are sorted to let tests compare them with
        // a literal list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void clickHeader(int column)
    {
        // The click lands five pixels inside the section's left edge, in viewport coordinates. On
        // the border itself a press would resize the column instead of sorting by it.
        QHeaderView *h = list()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    // Three works: ИВАНОВ (2), ПЕТРОВ (3), ИВАНОВА (2).
    void threeWorks()
    {
        // Left at its defaults, this work supplies the texts expected in the first row: ИВАНОВ
        // Иван Иванович with the theme Солнечные часы. Changing the defaults of WorkSpec breaks
        // those comparisons.
        WorkSpec a;
        writeWork(g(2, 1), a);
        WorkSpec b;
        b.group = "3";
        b.surname = cp("ПЕТРОВ");
        b.theme = cp("Робот");
        writeWork(g(3, 1), b);
        // The group is not set, so this one stays in group 2 like the first. Its surname begins
        // with the whole of ИВАНОВ, which makes both rows match one search text and puts them next
        // to each other when sorted by name.
        WorkSpec c;
        c.surname = cp("ИВАНОВА");
        c.name = cp("Анна");
        c.theme = cp("Атом");
        writeWork(g(2, 2), c);
    }
    // Reports the buttons in the fixed order of this array, so expected lists must keep that order
    // too. Because isEnabled() also takes a disabled parent into account, a page left disabled
    // would give an empty list.
    QStringList enabledButtons() const
    {
        QStringList on;
        for (const char *n : {"btn_view", "btn_edit", "btn_delete", "btn_add", "btn_import", "btn_search", "btn_word"})
            if (button(n)->isEnabled())
                on << QString::fromLatin1(n);
        return on;
    }

private slots:
    void initTestCase()
    {
        // The remembered column widths go to a settings file of the tests' own.
        QStandardPaths::setTestModeEnabled(true);
        // This happens once per run and not before each test, so a width stored by one test is
        // still there for the tests that follow.
        QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).clear();
        // A configuration that cannot be loaded becomes an empty list, and the check below then
        // fails. QtTest runs no test function after a failed initTestCase(), so the tests can use
        // m_config without checking it.
        m_config = LoadConfig().value_or(ConfigLines());
        QVERIFY(!m_config.isEmpty());
    }
    void init()
    {
        m_tmp = new QTemporaryDir;
        m_program = m_tmp->path() + QStringLiteral("/prog/");
        m_base = m_program + QStringLiteral("base/");
        QDir().mkpath(m_base);
        m_prompter = new FakePrompter;
        m_launcher = new FakeLauncher;
        m_services = new Services{*m_prompter, *m_launcher};
        m_services->dialogs = &m_dialogs;
        // The dialog fake lives as long as the test object, while some tests give it a lambda that
        // captures their locals by reference. Without this reset a later dialog could call into a
        // test that has already returned.
        m_dialogs.answer = {};
        m_page = new BasePage(*m_services, m_program, m_base);
        m_page->resize(707, 439);
        m_page->show();
        QFile::remove(TempWorkFile());
    }
    void cleanup()
    {
        // The reverse of the order in init(): the page was built on the services, and the services
        // on the two fakes, so each goes before what it was made from. The folder goes last, and
        // QTemporaryDir removes its contents with it.
        delete m_page;
        delete m_services;
        delete m_launcher;
        delete m_prompter;
        delete m_tmp;
        // TempWorkFile() takes no folder, so removing m_tmp is not relied on to clear it. init()
        // removes it as well, in case an interrupted run left one behind.
        QFile::remove(TempWorkFile());
    }

    void emptyBase()
    {
        m_page->open(m_config);
        QCOMPARE(chooser()->count(), int(GroupChoices(m_config).size()));
        QCOMPARE(chooser()->currentIndex(), 0);
        QCOMPARE(list()->rowCount(), 0);
        // Adding and importing need no existing work. Search and export join them once the list
        // has rows, as the next test shows.
        QCOMPARE(enabledButtons(), (QStringList{"btn_add", "btn_import"}));
        QCOMPARE(list()->columnCount(), 4);
        QCOMPARE(list()->horizontalHeaderItem(0)->text(), QStringLiteral("Возрастная группа"));
        // The drawn widths, never narrower than the caption in this font.
        const QFontMetrics fm(list()->horizontalHeader()->font());
        const int drawn[] = {50, 50, 160};
        for (int c = 0; c < 3; ++c) {
            // Two lower bounds apply to each of the first three columns. With a drawn width of 50
            // and a caption 120 pixels wide in this font, the column must be at least 120; with a
            // caption of 40 it must still be 50.
            QVERIFY(list()->columnWidth(c) >= drawn[c]);
            QVERIFY(list()->columnWidth(c) >= fm.horizontalAdvance(list()->horizontalHeaderItem(c)->text()));
        }
        QVERIFY(list()->showGrid());
    }

    void buttonStatesFollowTheSelection()
    {
        threeWorks();
        m_page->open(m_config);
        // The rows come by group and then by file number, not in the order of writing:
        // threeWorks() writes the work of group 3 second, yet it is listed last.
        QCOMPARE(m_page->rowFiles(), (QStringList{g(2, 1), g(2, 2), g(3, 1)}));
        QCOMPARE(cell(0, 2), QStringLiteral("ИВАНОВ Иван Иванович"));
        QCOMPARE(cell(0, 3), QStringLiteral("Солнечные часы"));
        QVERIFY(cell(0, 1).startsWith(QStringLiteral("(1.1) Современные")));
        QCOMPARE(enabledButtons(), (QStringList{"btn_add", "btn_import", "btn_search", "btn_word"}));
        select({1});
        QCOMPARE(enabledButtons(), (QStringList{"btn_view", "btn_edit", "btn_delete", "btn_add", "btn_import", "btn_search", "btn_word"}));
        // With two rows selected, viewing and editing go off, since they act on one work, while
        // deletion stays on because it takes several.
        select({0, 2});
        QCOMPARE(enabledButtons(), (QStringList{"btn_delete", "btn_add", "btn_import", "btn_search", "btn_word"}));
        // A refill clears the selection and the buttons with it.
        m_page->FillGroupList(3);
        QCOMPARE(m_page->rowFiles(), QStringList{g(3, 1)});
        QCOMPARE(enabledButtons(), (QStringList{"btn_add", "btn_import", "btn_search", "btn_word"}));
    }

    void sortingMovesRowFilesAndSelection()
    {
        threeWorks();
        m_page->open(m_config);
        select({0}); // ИВАНОВ
        clickHeader(2); // first click on another column: descending
        QCOMPARE(m_page->sortState().direction, +1);
        // Descending by participant gives ПЕТРОВ, ИВАНОВА, ИВАНОВ. The selected ИВАНОВ thereby
        // moves from row 0 to row 2, and the selection has to move with him.
        QCOMPARE(m_page->rowFiles(), (QStringList{g(3, 1), g(2, 2), g(2, 1)}));
        // Reads each file again and compares its participant with the cell shown. A sort that
        // moved the cells but not the file list, or the other way round, would fail here.
        for (int r = 0; r < 3; ++r)
            QCOMPARE(cell(r, 2), cp1251::toUnicode(readWorkRow(m_config, m_page->rowFiles()[r])->participant));
        QCOMPARE(selected(), QList<int>{2});
        clickHeader(2);
        QCOMPARE(m_page->rowFiles(), (QStringList{g(2, 1), g(2, 2), g(3, 1)}));
        QCOMPARE(selected(), QList<int>{0});
        clickHeader(0); // group, descending; equal groups keep their order
        // Before this click the order is g(2,1), g(2,2), g(3,1). Group 3 comes to the top, and the
        // two works of group 2 must stay as they were; simply reversing the list would swap them.
        QCOMPARE(m_page->rowFiles(), (QStringList{g(3, 1), g(2, 1), g(2, 2)}));
    }

    void simpleSearchGoesOnBelowTheFirstSelection()
    {
        threeWorks();
        m_page->open(m_config);
        // One text for each of the three searches below. The lower-case text has to find the
        // upper-case surnames, so the match must ignore case.
        for (int i = 0; i < 3; ++i)
            m_prompter->inputs.enqueue(QStringLiteral("иван"));
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        // Nothing is selected at first, so the search starts at the top and finds row 0. The
        // second one starts below row 0 and adds row 1. The first selected row is then still row
        // 0, which is why the third finds row 1 again.
        QCOMPARE(selected(), QList<int>{0});
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        QCOMPARE(selected(), (QList<int>{0, 1}));
        // Earlier matches stay selected: the third search starts at the same place.
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        QCOMPARE(selected(), (QList<int>{0, 1}));
        QVERIFY(m_prompter->texts("information").isEmpty());
        QCOMPARE(m_prompter->texts("input").first(),
                 QStringLiteral("Простой поиск...|Введите часть имени или работы...\n(Поиск будет произведен далее с выделенного участника)"));

        m_prompter->inputs.enqueue(QStringLiteral("Сидоров"));
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        QCOMPARE(m_prompter->texts("information"), QStringList{QStringLiteral("Участник с такими параметрами не найден...")});
        // A blank text and a cancelled prompt both end the search quietly: the count of messages
        // below stays at the one from the search for Сидоров.
        m_prompter->inputs.enqueue(QStringLiteral("   "));
        m_prompter->inputs.enqueue(std::nullopt);
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        QCOMPARE(m_prompter->texts("information").size(), 1);
        // Ω has no code in Windows-1251. The message expected here quotes the character, unlike
        // the ordinary text for a participant who was not found.
        m_prompter->inputs.enqueue(QStringLiteral("Ω"));
        QTest::mouseClick(button("btn_search"), Qt::LeftButton);
        QVERIFY(m_prompter->texts("information").last().contains(QStringLiteral("«Ω»")));
    }

    void viewWritesTheViewerAndRunsIt()
    {
        threeWorks();
        m_page->open(m_config);
        select({1});
        QTest::mouseClick(button("btn_view"), Qt::LeftButton);
        QVERIFY(QFileInfo(m_program + "viewer.exe").isFile());
        QCOMPARE(m_launcher->calls.size(), 1);
        QCOMPARE(m_launcher->calls[0].path, m_program + "viewer.exe");
        QCOMPARE(m_launcher->calls[0].argument, g(2, 2));
        QVERIFY(m_page->isEnabled());

        list()->clearSelection();
        // The slot is invoked by name because the button is disabled without a selection and would
        // ignore a mouse click. The handler must still cope by itself: it shows a message and
        // starts nothing, so the launcher's count stays at one.
        QMetaObject::invokeMethod(m_page, "btn_viewClick");
        QCOMPARE(m_prompter->texts("information"), QStringList{QStringLiteral("Ничего не выбрано")});
        QCOMPARE(m_launcher->calls.size(), 1);
    }

    void viewerThatCannotBeWritten()
    {
        threeWorks();
        m_page->open(m_config);
        select({0});
        // A viewer.exe in the working directory that is no program: the module cannot take its configuration.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(m_tmp->path());
        writeFile(m_tmp->path() + "/viewer.exe", "not a program");
        QMetaObject::invokeMethod(m_page, "btn_viewClick");
        // The current directory belongs to the whole process. It is put back before the first
        // comparison, because a failed QCOMPARE returns at once and would leave later tests
        // running in a deleted folder.
        QDir::setCurrent(cwd);
        QCOMPARE(m_prompter->texts("error"), QStringList{QStringLiteral("Просмотр в данной версии невозможен")});
        QVERIFY(m_launcher->calls.isEmpty());
    }

    void addHidesThePageAndRefillsTheChosenGroup()
    {
        threeWorks();
        m_page->open(m_config);
        chooser()->setCurrentIndex(2);
        m_page->FillGroupList(2);
        // Starts as true, so the test also fails if the launcher is never called and the lambda
        // never sets it.
        bool visibleWhileRunning = true;
        WorkSpec w;
        w.surname = cp("СИДОРОВ");
        // Plays the part of the editor: it runs inside the click, notes whether the page can be
        // seen and saves a work at the path it was given. The page then files that work under the
        // next free number of group 2, which is 3.
        m_launcher->onRun = [&](const QString &, const QString &arg) {
            visibleWhileRunning = m_page->isVisible();
            writeWork(arg, w);
        };
        QTest::mouseClick(button("btn_add"), Qt::LeftButton);
        QVERIFY(!visibleWhileRunning);
        QVERIFY(m_page->isVisible());
        QCOMPARE(m_page->rowFiles(), (QStringList{g(2, 1), g(2, 2), g(2, 3)}));
    }

    void editMovingAWorkLeavesTheGroupList()
    {
        threeWorks();
        m_page->open(m_config);
        chooser()->setCurrentIndex(2);
        m_page->FillGroupList(2);
        select({0});
        WorkSpec moved;
        moved.group = "3";
        // Saves over the opened work with its group changed to 3. The page has to file it there as
        // number 2, since number 1 is taken, and drop it from the list of group 2.
        m_launcher->onRun = [&](const QString &, const QString &arg) { writeWork(arg, moved); };
        QTest::mouseClick(button("btn_edit"), Qt::LeftButton);
        QCOMPARE(m_launcher->calls[0].argument, g(2, 1));
        QCOMPARE(m_page->rowFiles(), QStringList{g(2, 2)});
        QCOMPARE(readFile(g(3, 2)), workBytes(moved)); // LumoDataFile(1) of group 3 is another work
    }

    void deleteAsksAndRefills()
    {
        threeWorks();
        m_page->open(m_config);
        select({0, 2});
        QTest::mouseClick(button("btn_delete"), Qt::LeftButton);
        // No answer was queued, and the fake then refuses. The selection survives the refusal, so
        // the second click below deletes the same rows 0 and 2 and leaves g(2,2).
        QCOMPARE(m_page->rowFiles().size(), 3); // answered No
        m_prompter->answers.enqueue(true);
        QTest::mouseClick(button("btn_delete"), Qt::LeftButton);
        QCOMPARE(m_page->rowFiles(), QStringList{g(2, 2)});
    }

    void importRefills()
    {
        m_page->open(m_config);
        const QString in = m_tmp->path() + "/in.ldx";
        writeWork(in);
        m_prompter->files.enqueue({in});
        QTest::mouseClick(button("btn_import"), Qt::LeftButton);
        QCOMPARE(m_page->rowFiles(), QStringList{g(2, 1)});
    }

    void chooserCloseUpRefills()
    {
        threeWorks();
        m_page->open(m_config);
        // A click on an entry of the open list, as the user chooses.
        m_page->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page->window()));
        chooser()->showPopup();
        QAbstractItemView *view = chooser()->view();
        QTRY_VERIFY(view->isVisible());
        const QPoint entry = view->visualRect(chooser()->model()->index(3, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry);
        QTRY_COMPARE(m_page->rowFiles(), QStringList{g(3, 1)});
        // Closing without a change refills too (a work filed meanwhile shows up).
        writeWork(g(3, 2));
        chooser()->showPopup();
        chooser()->hidePopup();
        QTRY_COMPARE(m_page->rowFiles(), (QStringList{g(3, 1), g(3, 2)}));
    }

    void chooserItemsAreNotClipped()
    {
        m_page->open(m_config);
        QStyleOptionViewItem opt;
        opt.font = chooser()->font();
        // The delegate is asked directly, with an option that carries only the font, so the height
        // it gives must suffice without help from the view.
        const QSize s = chooser()->itemDelegate()->sizeHint(opt, chooser()->model()->index(0, 0));
        QVERIFY(s.height() >= 16);
        QVERIFY(s.height() >= QFontMetrics(opt.font).height());
    }

    void exportHandsOverRowsInRowOrder()
    {
        threeWorks();
        m_page->open(m_config);
        QSignalSpy spy(m_page, &BasePage::exportRequested);
        QTest::mouseClick(button("btn_word"), Qt::LeftButton);
        // The first export had no selection and hands over all rows. Here the rows are selected in
        // reverse, yet the files must come in row order: row 0, then row 2.
        select({2, 0});
        QTest::mouseClick(button("btn_word"), Qt::LeftButton);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[0][0].toStringList(), m_page->rowFiles());
        QCOMPARE(spy[1][0].toStringList(), (QStringList{g(2, 1), g(3, 1)}));
    }

    void closingTheSearchWindowRefillsKeepingTheSelection()
    {
        threeWorks();
        m_page->open(m_config);
        select({1});
        const QString kept = m_page->selectedFiles().first();
        // A work deleted in the search window leaves the main list too.
        m_dialogs.answer = [&](QDialog &) { QFile::remove(g(2, 1)); return 0; };
        QMetaObject::invokeMethod(m_page->findChild<QLabel *>("lbl_search"), "clicked");
        QCOMPARE(m_page->rowFiles().size(), 2);
        QVERIFY(!m_page->rowFiles().contains(g(2, 1)));
        QCOMPARE(m_page->selectedFiles(), QStringList{kept});
        QVERIFY(button("btn_view")->isEnabled());
    }

    void goneWorkIsNamedWhenViewedOrEdited_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("view") << "btn_view";
        QTest::newRow("edit") << "btn_edit";
    }
    void goneWorkIsNamedWhenViewedOrEdited()
    {
        // The fetched local hides the method of the same name, hence this->button further down.
        QFETCH(QString, button);
        threeWorks();
        m_page->open(m_config);
        select({2});
        const QString gone = m_page->selectedFiles().first();
        const QString author = cell(2, 2);
        // Removed after open(), so the row is still listed and selectable. The page finds out only
        // in the handler, which must name author and path, start nothing and refill to two rows.
        QVERIFY(QFile::remove(gone));
        QTest::mouseClick(this->button(button.toLatin1().constData()), Qt::LeftButton);
        const QStringList errors = m_prompter->texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(author) && errors[0].contains(gone), qPrintable(errors[0]));
        QVERIFY(m_launcher->calls.isEmpty());
        QCOMPARE(m_page->rowFiles().size(), 2);
    }

    void keysAndDoubleClickAct_data()
    {
        QTest::addColumn<int>("key"); // 0: a double click
        QTest::addColumn<QString>("kind");
        QTest::newRow("enter") << int(Qt::Key_Return) << "run";
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "run";
        QTest::newRow("double click") << 0 << "run";
        QTest::newRow("delete") << int(Qt::Key_Delete) << "question";
    }
    void keysAndDoubleClickAct()
    {
        QFETCH(int, key);
        QFETCH(QString, kind);
        threeWorks();
        m_page->open(m_config);
        select({1});
        if (key == 0) {
            const QRect cell = list()->visualItemRect(list()->item(1, 2));
            // A double click as a window system delivers it: a click, then the second press.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::keyClick(list(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
        if (kind == QLatin1String("run")) {
            // Exactly one start is expected. For the double click this also shows that the single
            // click delivered before it does not open the work.
            QCOMPARE(m_launcher->calls.size(), 1);
            QCOMPARE(m_launcher->calls[0].argument, g(2, 2));
        } else {
            QCOMPARE(m_prompter->texts("question"), QStringList{QStringLiteral("Вы действительно хотите удалить участников?")});
        }
    }

    void columnsFitRememberAndShowTheSort()
    {
        threeWorks();
        m_page->open(m_config);
        // The section column shows its captions whole.
        const QFontMetrics fm(list()->font());
        // The caption's width counts up to 240 pixels: a caption of 180 needs a column of at least
        // 180, one of 400 only 240. The tooltip carries the full text for the longer ones.
        QVERIFY(list()->columnWidth(1) >= qMin(fm.horizontalAdvance(cell(0, 1)), 240));
        QCOMPARE(list()->item(0, 1)->toolTip(), cell(0, 1));
        list()->horizontalHeader()->resizeSection(2, 333);
        clickHeader(2);
        QVERIFY(list()->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(list()->horizontalHeader()->sortIndicatorSection(), 2);
        // Rebuilt within the test so that the width has to come back from the settings. m_page
        // must point to the new page, because list() and cleanup() both use it. The width is there
        // already before open().
        delete m_page;
        m_page = new BasePage(*m_services, m_program, m_base);
        QCOMPARE(list()->columnWidth(2), 333);
    }

    void linksShowTheirWindows()
    {
        m_page->open(m_config);
        QStringList shown;
        // Both links run through this one lambda, so the titles collected show which window each
        // link opened and in what order.
        m_dialogs.answer = [&](QDialog &d) { shown << d.windowTitle(); return 0; };
        QMetaObject::invokeMethod(m_page->findChild<QLabel *>("lbl_search"), "clicked");
        QMetaObject::invokeMethod(m_page->findChild<QLabel *>("lbl_sections"), "clicked");
        QCOMPARE(shown, (QStringList{QStringLiteral("Поиск"), QStringLiteral("Работа секций")}));
        QCOMPARE(m_page->searchWindow()->baseFolder(), m_base);
        QCOMPARE(m_page->sectionsWindow()->programFolder(), m_program);
    }
};

QTEST_MAIN(TestBasePage)
#include "tst_basepage.moc"

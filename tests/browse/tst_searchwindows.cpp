/*
 * Drives the search window, the sections window and the section chooser over real files, with
 * fakes in place of prompts, launched programs and modal dialogs. One Services object is built at
 * the start and handed to every window. The four works of the base are written anew before each
 * test, so a test is free to move, change or delete them. Windows are worked through widgets found
 * by object name and through their own handlers, and the outcome is read from the table, the row
 * files and the disk. A test that opens dialogs sets the dialog answer first, since that is not
 * reset between tests.
 */
#include "browse/databasesender.h"
#include "widgets/groupchooser.h"
#include "browse/printpage.h"
#include "browse/tfrmchooseviewsections.h"
#include "browse/tfrmsearch.h"
#include "browse/tfrmviewsections.h"
#include "browse/worktable.h"
#include "browsefixtures.h"
#include "destination/tfrmchoosepath.h"
#include "documents/tfrmgramot.h"
#include "documents/tfrmnomination.h"
#include "fakes.h"
#include "platform/pdfhtmlprinter.h"
#include "platform/services.h"
#include "sheetreader.h"
#include "store/database.h"
#include "store/nominations.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

namespace {

// Looks through all descendants of w for an object of type T with this name. A missing one ends
// the whole program with the name in the message, so callers use the result without a null check.
// Renaming a widget in a window therefore means renaming it here too.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

// Reads the shown texts of column c from top to bottom. Each cell must hold an item, because
// item() returns null for a cell that was never filled.
QStringList column(QTableWidget *lv, int c)
{
    QStringList out;
    for (int r = 0; r < lv->rowCount(); ++r)
        out << lv->item(r, c)->text();
    return out;
}

// Replaces the selection with the given rows. Each call to select adds to what is there, which is
// why the old selection is cleared first, and the Rows flag widens the index in column 0 to the
// whole row.
void selectRows(QTableWidget *lv, const QList<int> &rows)
{
    lv->clearSelection();
    for (int r : rows)
        lv->selectionModel()->select(lv->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class TestSearchWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;
    QString m_program;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    FakeDialogRunner m_dialogs;
    std::unique_ptr<PdfHtmlPrinter> m_printer;
    // Declared after the fakes and the printer, so it is destroyed before them and does not
    // outlive the objects it was given.
    std::unique_ptr<Services> m_services;

    QString path(const char *name) const { return m_base + QString::fromUtf8(name); }

    // The whole folder is removed first, since a file left by another test, such as the moved
    // x/3/work.ldx, would turn up in the next search.
    void writeBase()
    {
        QDir(m_base).removeRecursively();
        // The values are chosen for the searches below. Two themes begin with "Опыты" and both
        // works are in group 2, while all four authors share "Иван Ильич", so "ильич" finds
        // everything. The files lie at different depths, from the base folder itself down to
        // x/deep.
        const struct { const char *file; const char *group; const char *section; const char *theme; const char *surname; } works[] = {
            {"1/LumoDataFile(1).ldx", "1", "2.2", "Кристаллы соли", "Белова"},
            {"2/LumoDataFile(1).ldx", "2", "2.1", "Опыты с маятником", "Аксенов"},
            {"direct.ldx", "3", "14.11", "Опрос о чтении", "Волков"},
            {"x/deep/work.ldx", "2", "2.3", "Опыты с растениями", "Гусев"},
        };
        for (const auto &w : works) {
            WorkSpec s;
            s.group = QString::fromUtf8(w.group);
            s.section = QString::fromUtf8(w.section);
            s.theme = QString::fromUtf8(w.theme);
            s.authors = {author(QString::fromUtf8(w.surname), QStringLiteral("Иван"), QStringLiteral("Ильич"))};
            writeWork(path(w.file), s);
        }
    }

    // Makes a window of type W on the shared services. The folders are set before show, so the
    // window already knows them when it first appears. The caller owns the window, which goes away
    // at the end of the test.
    template <typename W>
    std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>(*m_services);
        w->setFolders(m_program, m_base);
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        m_program = m_dir.path() + QStringLiteral("/");
        // The built-in configuration: no config.txt in the working directory.
        QDir::setCurrent(m_dir.path());
        m_printer = std::make_unique<PdfHtmlPrinter>(m_dir.path() + QStringLiteral("/print.pdf"));
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->dialogs = &m_dialogs;
        m_dialogs.answer = {};
        // Only a plain pointer is passed on; m_printer keeps the ownership.
        m_services->htmlPrinter = m_printer.get();
    }

    // Runs before each test and before each data row. onRun is reset because a function left by
    // the editing test would rewrite any work launched later.
    void init()
    {
        writeBase();
        m_prompter.calls.clear();
        m_launcher.calls.clear();
        m_launcher.onRun = nullptr;
    }

    void searchThatFindsNothing()
    {
        auto w = window<TfrmSearch>();
        auto *lv = child<QTableWidget>(w.get(), "lv");
        auto *cb = child<QComboBox>(w.get(), "cb_group");
        // On showing only the field and its button can be used.
        QVERIFY(!lv->isEnabled());
        QVERIFY(!cb->isEnabled());
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("нет такого"));
        QTest::keyClick(child<QLineEdit>(w.get(), "edt_search"), Qt::Key_Return);
        QVERIFY(w->isVisible()); // Enter searches, it does not close the window
        QCOMPARE(lv->rowCount(), 0);
        QVERIFY(child<QLineEdit>(w.get(), "edt_search")->isEnabled());
        QVERIFY(child<QPushButton>(w.get(), "btn_search")->isEnabled());
        for (const char *b : {"btn_view", "btn_edit", "btn_delete", "btn_export", "btn_table", "btn_print", "btn_word"})
            QVERIFY2(!child<QPushButton>(w.get(), b)->isEnabled(), b);
        QVERIFY(!cb->isEnabled());
        // With a group chosen the chooser stays usable.
        cb->setCurrentIndex(2);
        // Setting the index in code does not close a popup list, so the handler for that is called
        // directly.
        w->cb_groupCloseUp();
        QCOMPARE(lv->rowCount(), 0);
        QVERIFY(cb->isEnabled());
    }

    void searchThatFindsWorksEverywhere()
    {
        auto w = window<TfrmSearch>();
        auto *lv = child<QTableWidget>(w.get(), "lv");
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("   опыты    ИВАН  "));
        w->btn_searchClick();
        // Outer spaces are dropped and inner runs become one space, while the case is kept.
        // Matching ignores case and needs both words: all four authors are called Иван, but only
        // two works also have "опыты", which stands in the theme.
        QCOMPARE(w->searchText(), cp(QStringLiteral("опыты ИВАН")));
        QCOMPARE(names(w->rowFiles(), m_base), (QStringList{"2/LumoDataFile(1).ldx", "x/deep/work.ldx"}));
        // The double space after "Физика" belongs to the expected caption and must not be tidied
        // away.
        QCOMPARE(column(lv, 0), (QStringList{QStringLiteral("(2.1) Физика  и познание мира"), QStringLiteral("(2.3) Биология и биотехнология")}));
        QCOMPARE(column(lv, 2).first(), QStringLiteral("Аксенов Иван Ильич"));
        // Right after a fill all the buttons can be used, until the selection changes.
        for (const char *b : {"btn_view", "btn_edit", "btn_delete", "btn_export", "btn_table", "btn_print", "btn_word"})
            QVERIFY2(child<QPushButton>(w.get(), b)->isEnabled(), b);
        // Viewing and editing need a single work, while deleting accepts several, so two selected
        // rows turn off the first two buttons only.
        selectRows(lv, {0, 1});
        QVERIFY(!child<QPushButton>(w.get(), "btn_view")->isEnabled());
        QVERIFY(!child<QPushButton>(w.get(), "btn_edit")->isEnabled());
        QVERIFY(child<QPushButton>(w.get(), "btn_delete")->isEnabled());
        // Another group repeats the stored search without reading the field.
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("Белова"));
        // The work by Белова is in group 1, so a search that read the field again would find
        // nothing in group 2. Getting the same two works shows that the stored text was used.
        child<QComboBox>(w.get(), "cb_group")->setCurrentIndex(2);
        w->cb_groupCloseUp();
        QCOMPARE(names(w->rowFiles(), m_base), (QStringList{"2/LumoDataFile(1).ldx", "x/deep/work.ldx"}));
    }

    // Sections compare as text, so 14.11 comes before 2.1: Волков stands first, then 2.1, 2.2 and
    // 2.3. Groups start from the highest, 3, 2, 2, 1, and the two works of group 2 stand with
    // Аксенов before Гусев.
    void firstClickSortDirections_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("section ascending") << 0 << QStringList{"Волков", "Аксенов", "Белова", "Гусев"};
        QTest::newRow("group descending") << 1 << QStringList{"Волков", "Аксенов", "Гусев", "Белова"};
    }
    void firstClickSortDirections()
    {
        QFETCH(int, column);
        QFETCH(QStringList, surnames);
        auto w = window<TfrmSearch>();
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("ильич"));
        w->btn_searchClick();
        w->lvColumnClick(column);
        QStringList got;
        // The leading colons reach the helper function, because QFETCH has declared a local int
        // named column. The first word of the participant text is the surname.
        for (const QString &p : ::column(child<QTableWidget>(w.get(), "lv"), 2))
            got << p.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(got, surnames);
        // The files stay with their rows.
        QCOMPARE(w->rows().first().row.path, w->rowFiles().first());
        // The row keeps the participant as Windows-1251 bytes, so they are decoded before the
        // comparison.
        QCOMPARE(cp1251::toUnicode(w->rows().first().row.participant), surnames.first() + QStringLiteral(" Иван Ильич"));
    }

    void printFollowsTheRowOrder()
    {
        auto w = window<TfrmSearch>();
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("ильич"));
        w->btn_searchClick();
        w->lvColumnClick(1); // groups descending: 3, 2, 2, 1
        w->btn_printClick();
        // The printer is shared by all tests and its list of pages keeps growing, so only the last
        // entry belongs to this click.
        QCOMPARE(m_printer->printedPages().last(), printPagePath());
        QFile page(printPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The expected page is built without a heading, so this also checks that the search window
        // adds none. The next check pins the order itself, with the work of group 3 first.
        QCOMPARE(page.readAll(), printPageBytes(w->rowFiles()));
        QCOMPARE(printPageLines(w->rowFiles()).at(1), cp(QStringLiteral("1. <i>3 возрастная группа</i><br>")));
        QVERIFY(m_prompter.calls.isEmpty());
    }

    // "Таблица": the list's rows in its order, the selected ones when there are any.
    void tableFollowsTheRowOrder()
    {
        auto w = window<TfrmSearch>();
        auto *lv = child<QTableWidget>(w.get(), "lv");
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("ильич"));
        w->btn_searchClick();
        w->lvColumnClick(1); // groups descending: 3, 2, 2, 1
        const QString out = m_dir.path() + QStringLiteral("/поиск.xlsx");
        // Reads the saved table afresh on each call, because both clicks save to the same file.
        // The header row is skipped and the surname is taken from the fifth column. If the file
        // cannot be opened, the text "no table" makes the comparison fail with a clear reason.
        const auto surnames = [&] {
            QStringList got;
            QFile f(out);
            if (!f.open(QIODevice::ReadOnly))
                return QStringList{QStringLiteral("no table")};
            for (const QStringList &row : readSheet(f.readAll(), kTableColumns).mid(1))
                got << row[4];
            return got;
        };
        // One name is queued for each save, so the second click needs its own entry. A real mouse
        // click is used here, which also checks that the button is connected.
        m_prompter.saveNames.enqueue(out);
        QTest::mouseClick(child<QPushButton>(w.get(), "btn_table"), Qt::LeftButton);
        QStringList listed;
        for (const QString &p : ::column(lv, 2))
            listed << p.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(surnames(), listed);
        selectRows(lv, {1, 3});
        m_prompter.saveNames.enqueue(out);
        QTest::mouseClick(child<QPushButton>(w.get(), "btn_table"), Qt::LeftButton);
        // Rows 1 and 3 are selected, and the table has to hold just those two, still in list
        // order.
        QCOMPARE(surnames(), (QStringList{listed[1], listed[3]}));
        QCOMPARE(m_prompter.texts("error"), QStringList());
    }

    void viewNominateAndRebuildChooser()
    {
        auto w = window<TfrmSearch>();
        auto *lv = child<QTableWidget>(w.get(), "lv");
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("опыты"));
        w->btn_searchClick();
        // The button is enabled right after a fill although no row is selected, so the click is
        // answered with a message.
        w->btn_viewClick();
        QCOMPARE(m_prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Ничего не выбрано")});

        QStringList shown;
        // Plays the user for both dialogs. The diploma window only has its file noted and is then
        // cancelled. The nomination window gets the second diploma entry and a score of 5, and is
        // accepted. Any other dialog is rejected.
        m_dialogs.answer = [&](QDialog &d) {
            if (auto *g = qobject_cast<TfrmGramot *>(&d)) {
                shown << g->shownWorkFile();
                return int(QDialog::Rejected);
            }
            auto *n = qobject_cast<TfrmNomination *>(&d);
            if (!n)
                return int(QDialog::Rejected);
            // Called before the fields are set, so that whatever the form fills in on showing
            // cannot replace the values given here.
            n->FormShow();
            child<QComboBox>(n, "cmb_diploma")->setCurrentIndex(1);
            child<QLineEdit>(n, "edt_score")->setText(QStringLiteral("5"));
            n->btn_okClick();
            return n->result();
        };
        // Only the index is changed and the close-up handler is not called, so the list stays as
        // it was. The index serves as a mark: finding 0 after the view shows that the chooser was
        // built again.
        child<QComboBox>(w.get(), "cb_group")->setCurrentIndex(2);
        selectRows(lv, {1});
        w->btn_viewClick();
        QCOMPARE(shown, QStringList{w->rowFiles().at(1)});
        // The chooser is rebuilt when the opened window closes.
        QCOMPARE(child<QComboBox>(w.get(), "cb_group")->currentIndex(), 0);

        // Row 1 is still selected, so the double click opens the nomination window for it. The
        // diploma and score are stored as "I (5)", and only column 4 of that row changes.
        w->lvDblClick();
        const QString expected = cp1251::toUnicode(NominationText(m_base, w->rowFiles().at(1)));
        QCOMPARE(expected, QStringLiteral("I (5)"));
        QCOMPARE(lv->item(1, 4)->text(), expected);
        QCOMPARE(lv->item(0, 4)->text(), QString());
        // Two rows selected: a double click does nothing.
        selectRows(lv, {0, 1});
        // Row 0 had no nomination before, so finding none now shows that the answer above was not
        // applied to it.
        shown.clear();
        w->lvDblClick();
        QVERIFY(ReadNomination(m_base, w->rowFiles().at(0)).isEmpty());
    }

    void editMovesBesideItsFolderOrDropsTheRow()
    {
        auto w = window<TfrmSearch>();
        auto *lv = child<QTableWidget>(w.get(), "lv");
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("опыты"));
        w->btn_searchClick();
        const QString deep = path("x/deep/work.ldx");
        QCOMPARE(w->rowFiles().at(1), deep);
        // The data-entry program moves the work to age group 3.
        m_launcher.onRun = [](const QString &, const QString &file) {
            WorkSpec s;
            s.group = QStringLiteral("3");
            s.section = QStringLiteral("2.3");
            s.theme = QStringLiteral("Опыты с растениями");
            s.authors = {author(QStringLiteral("Гусев"), QStringLiteral("Иван"), QStringLiteral("Ильич"))};
            writeWork(file, s);
        };
        selectRows(lv, {1});
        w->btn_editClick();
        QCOMPARE(m_launcher.calls.first().argument, deep);
        QVERIFY(!QFileInfo::exists(deep));
        // The folder for the new group is made beside the old one, not under the base:
        // x/deep/work.ldx becomes x/3/work.ldx. The row stays in its place with the new path.
        QVERIFY(QFileInfo::exists(path("x/3/work.ldx")));
        QCOMPARE(names(w->rowFiles(), m_base), (QStringList{"2/LumoDataFile(1).ldx", "x/3/work.ldx"}));

        // A file that lost its w tag leaves the list, without a refill, and stays on disk.
        m_launcher.onRun = [](const QString &, const QString &file) { writeFile(file, "[level]\r\nw\r\n[/level]\r\n"); };
        // This new work matches the search too, so a refill would list it. Its absence from the
        // list below proves that the edited row was just taken out.
        writeWork(path("2/LumoDataFile(2).ldx"), WorkSpec{QStringLiteral("2"), QStringLiteral("2.1"), QStringLiteral("Опыты новые"), {}, QStringLiteral("w")});
        selectRows(lv, {0});
        w->btn_editClick();
        QCOMPARE(names(w->rowFiles(), m_base), (QStringList{"x/3/work.ldx"}));
        QCOMPARE(lv->rowCount(), 1);
        QVERIFY(QFileInfo::exists(path("2/LumoDataFile(1).ldx")));
    }

    void deleteAsksThenRefills()
    {
        auto w = window<TfrmSearch>();
        child<QLineEdit>(w.get(), "edt_search")->setText(QStringLiteral("опыты"));
        w->btn_searchClick();
        selectRows(child<QTableWidget>(w.get(), "lv"), {0});
        w->btn_deleteClick(); // answered No
        QCOMPARE(w->rowFiles().size(), 2);
        // Nothing was queued for the first click, which counted as No. The refusal leaves row 0
        // selected, so the second click asks about the same work and this answer lets it go.
        m_prompter.answers.enqueue(true);
        w->btn_deleteClick();
        QCOMPARE(m_prompter.texts(QStringLiteral("question")).last(), QStringLiteral("Вы действительно хотите удалить участников?"));
        QCOMPARE(names(w->rowFiles(), m_base), QStringList{"x/deep/work.ldx"});
        QVERIFY(!QFileInfo::exists(path("2/LumoDataFile(1).ldx")));
    }

    // root and child_ are positions counted from 1, and child_ 0 means the symposium itself.
    // Symposium 2 gathers the works of 2.1, 2.2 and 2.3. Child 9 of root 14 is section 14.11,
    // because children follow the configuration and not their numbers.
    void sectionsWindowChoosesAndHandsOnItsHeading_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("child_");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("symposium") << 2 << 0 << QStringLiteral("(2) Естественные науки и современный  мир")
                                   << QStringList{"1/LumoDataFile(1).ldx", "2/LumoDataFile(1).ldx", "x/deep/work.ldx"};
        QTest::newRow("direction section") << 14 << 9 << QStringLiteral("Мир социологии") << QStringList{"direct.ldx"};
    }
    void sectionsWindowChoosesAndHandsOnItsHeading()
    {
        QFETCH(int, root);
        QFETCH(int, child_);
        QFETCH(QString, field);
        QFETCH(QStringList, files);
        auto w = window<TfrmViewSections>();
        auto *edt = child<QLineEdit>(w.get(), "edt_sect");
        QCOMPARE(edt->text(), QStringLiteral("Нажмите ссылку изменить..."));
        QVERIFY(!child<QTableWidget>(w.get(), "lv")->isEnabled());
        // Plays the user in the chooser. FormActivate has to come first because it builds the
        // tree, and one is subtracted from each position because tree items count from 0.
        m_dialogs.answer = [&](QDialog &d) {
            auto *c = qobject_cast<TfrmChooseViewSections *>(&d);
            c->FormActivate();
            QTreeWidgetItem *item = c->tree()->topLevelItem(root - 1);
            if (child_ > 0)
                item = item->child(child_ - 1);
            item->setSelected(true);
            c->btn_okClick();
            return c->result();
        };
        w->lbl_changeClick();
        QCOMPARE(edt->text(), field);
        QCOMPARE(names(w->rowFiles(), m_base), files);

        QStringList exported;
        std::optional<QByteArray> heading;
        // Catches what the Word button hands on, so that the files and the heading can be compared
        // with the list and the field.
        w->setExportRunner([&](const QStringList &f, const std::optional<QByteArray> &h) {
            exported = f;
            heading = h;
        });
        w->btn_wordClick();
        QCOMPARE(exported, w->rowFiles());
        QCOMPARE(heading, std::optional<QByteArray>(cp(field)));
        w->btn_printClick();
        // With no works the page still has its first line, which carries the heading, so it can be
        // compared with the first line on disk. readLine keeps the line end, and chopped(2)
        // removes its two characters.
        QCOMPARE(printPageLines({}, cp(field)).first(), [] {
            QFile f(printPagePath());
            f.open(QIODevice::ReadOnly);
            return f.readLine().chopped(2);
        }());
        // The export puts the listed works together, then asks for the destination.
        bool askedDestination = false;
        m_dialogs.answer = [&](QDialog &d) {
            askedDestination = qobject_cast<TfrmChoosePath *>(&d) != nullptr;
            return int(QDialog::Rejected);
        };
        w->btn_exportClick();
        QVERIFY(askedDestination);
        // Counts the gathered files after the destination was refused. In the first data row two
        // works are both called LumoDataFile(1).ldx, so three files for three works means that
        // neither replaced the other. The second row expects one file, so earlier contents must
        // not remain.
        QCOMPARE(ListFiles(DatabaseSender::stagingFolder()).size(), w->rowFiles().size());
    }

    void chooserNeedsAChoice()
    {
        TfrmChooseViewSections c(*m_services);
        c.FormActivate();
        // Without a selection the window shows a message and is not accepted, so the result keeps
        // its starting value, Rejected.
        c.btn_okClick();
        QCOMPARE(m_prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Вы не выбрали секцию или симпозиум")});
        QCOMPARE(c.result(), int(QDialog::Rejected));
        c.TreeViewDblClick(); // nothing selected: nothing happens
        QCOMPARE(c.result(), int(QDialog::Rejected));
        // A letter code: chosen and described like any other.
        c.tree()->topLevelItem(2)->child(1)->setSelected(true);
        // Indexes count from 0: item 2 is symposium 3, and its child 1 is section 3.1.б.
        QCOMPARE(c.GetSelectedSection(), cp(QStringLiteral("3.1.б")));
        QVERIFY(child<QPlainTextEdit>(&c, "Memo_desc")->toPlainText().startsWith(QStringLiteral("Теоретические вопросы")));
        c.tree()->topLevelItem(6)->setSelected(true);
        c.tree()->topLevelItem(2)->child(1)->setSelected(false);
        // Symposium 7 is now the only selected item. It has no description, so the text shown for
        // 3.1.б has to disappear.
        QCOMPARE(c.GetSelectedSection(), QByteArray("7"));
        QVERIFY(child<QPlainTextEdit>(&c, "Memo_desc")->toPlainText().isEmpty());
        // With an item selected, a double click does the work of the OK button: it accepts the
        // window and keeps the code.
        c.TreeViewDblClick();
        QCOMPARE(c.result(), int(QDialog::Accepted));
        QCOMPARE(c.chosenCode(), QByteArray("7"));
        // Every activation rebuilds the tree with nothing selected.
        c.FormActivate();
        QCOMPARE(c.GetSelectedSection(), QByteArray());
    }
};

QTEST_MAIN(TestSearchWindows)
#include "tst_searchwindows.moc"

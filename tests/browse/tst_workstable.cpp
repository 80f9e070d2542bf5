// The works list as both of its windows use it: what a header click keeps, and the
// widths the user gave.

#include "browse/basepage.h"
#include "browse/tfrmsearch.h"
#include "browse/workstable.h"
#include "browsefixtures.h"
#include "fakes.h"
#include "platform/services.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace lumo;
using namespace lumo::test;

// Each test runs once per window kind, and listing() builds that window anew. The four works are
// written once in initTestCase() and shared, so a test must not change or delete them.
class TestWorksTable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both folder strings end in a slash, because file names are appended to them directly.
    QString m_program;
    QString m_base;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    FakeDialogRunner m_dialogs;
    // Services is built over the two fakes above and is also given a pointer to m_dialogs. It is
    // declared after them so that it is destroyed first.
    std::unique_ptr<Services> m_services;

    // The database page or the search window, listing the four works.
    std::unique_ptr<QWidget> listing(const QString &kind)
    {
        // The page fills its list in open(); the search window fills its own only when a search is
        // run. "ильич" is the patronymic that initTestCase() gives to every author, in another
        // letter case, so the search has to find all four works.
        if (kind == QLatin1String("page")) {
            auto page = std::make_unique<BasePage>(*m_services, m_program, m_base);
            page->resize(707, 439);
            page->show();
            page->open(LoadConfig().value_or(ConfigLines()));
            return page;
        }
        auto search = std::make_unique<TfrmSearch>(*m_services);
        search->setFolders(m_program, m_base);
        search->show();
        search->findChild<QLineEdit *>(QStringLiteral("edt_search"))->setText(QStringLiteral("ильич"));
        search->btn_searchClick();
        return search;
    }
    // The window's own list, not one of the windows it opens.
    static WorksTable *table(QWidget *window)
    {
        return window->findChild<WorksTable *>(QString(), Qt::FindDirectChildrenOnly);
    }
    static QStringList enabledButtons(QWidget *window)
    {
        // The names are sorted so that two results compare equal whatever order findChildren()
        // returns the buttons in.
        QStringList on;
        for (const QPushButton *b : window->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (b->isEnabled())
                on << b->objectName();
        on.sort();
        return on;
    }
    static void clickHeader(WorksTable *t, int column)
    {
        // A real mouse click has to go to the header's viewport, which receives the mouse events.
        // The point lies five pixels inside the left edge of the section, at half the header's
        // height.
        QHeaderView *h = t->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    static void select(WorksTable *t, const QList<int> &rows)
    {
        // Each row is added with Select, which keeps the rows chosen before it. That makes a
        // selection with gaps, such as rows 0 and 2, possible.
        t->clearSelection();
        for (int r : rows)
            t->selectionModel()->select(t->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QStringList sorted(QStringList files)
    {
        files.sort();
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        // Widths stored by an earlier run would otherwise reach the first window built here.
        QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).clear();
        // The built-in configuration: no config.txt in the working directory.
        QDir::setCurrent(m_dir.path());
        m_program = m_dir.path() + QStringLiteral("/");
        m_base = m_program + QStringLiteral("base/");
        // In this order neither the sections nor the surnames run up or down, so sorting by either
        // has something to move.
        const struct
        {
            const char *file;
            const char *group;
            const char *section;
            const char *surname;
        } works[] = {
            {"1/LumoDataFile(1).ldx", "1", "2.2", "Белова"},
            {"2/LumoDataFile(1).ldx", "2", "2.1", "Аксенов"},
            {"2/LumoDataFile(2).ldx", "2", "2.3", "Гусев"},
            {"3/LumoDataFile(1).ldx", "3", "14.11", "Волков"},
        };
        for (const auto &w : works) {
            WorkSpec s;
            s.group = QString::fromUtf8(w.group);
            s.section = QString::fromUtf8(w.section);
            s.authors = {author(QString::fromUtf8(w.surname), QStringLiteral("Иван"), QStringLiteral("Ильич"))};
            writeWork(m_base + QString::fromUtf8(w.file), s);
        }
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->dialogs = &m_dialogs;
    }

    void sortKeepsTheSelectedWorksAndTheButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("database page") << "page";
        QTest::newRow("search window") << "search";
    }
    void sortKeepsTheSelectedWorksAndTheButtons()
    {
        QFETCH(QString, kind);
        const std::unique_ptr<QWidget> w = listing(kind);
        WorksTable *t = table(w.get());
        QVERIFY(t);
        const QStringList listed = t->rowFiles();
        QCOMPARE(listed.size(), 4);
        // Right after the fill: the search window has every button on, the page only those
        // that need no selection; a sort changes neither.
        const QStringList afterFill = enabledButtons(w.get());
        clickHeader(t, 2); // participant, greatest first
        QCOMPARE(enabledButtons(w.get()), afterFill);
        QVERIFY(t->rowFiles() != listed);

        // Two rows with one between them: a sort that kept row numbers instead of works would end
        // up with other files selected.
        select(t, {0, 2});
        const QStringList chosen = t->selectedFiles();
        const QStringList withTwo = enabledButtons(w.get());
        QVERIFY(!withTwo.contains(QStringLiteral("btn_view")));
        QVERIFY(withTwo.contains(QStringLiteral("btn_delete")));
        // The list is already sorted by column 2, so the first click has to turn the direction
        // round; the next two sort by a new column. Each click must change the order, or the
        // checks after it would prove nothing. The selected files are compared sorted because
        // their rows have moved.
        for (int column : {2, 1, 0}) {
            const QStringList before = t->rowFiles();
            clickHeader(t, column);
            QVERIFY2(t->rowFiles() != before, qPrintable(QString::number(column)));
            QCOMPARE(sorted(t->selectedFiles()), sorted(chosen));
            QCOMPARE(enabledButtons(w.get()), withTwo);
        }
        QVERIFY(m_prompter.calls.isEmpty());
    }

    // Every column but the one that takes the room left over comes back as the user left it.
    void widthsOutliveTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rest");
        QTest::newRow("database page") << "page" << 3;
        QTest::newRow("search window") << "search" << 3;
    }
    void widthsOutliveTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(int, rest);
        QSettings(QStringLiteral("Lumo"), QStringLiteral("lumo")).clear();
        // Wider than any text of the works, so that a fill widens nothing.
        const auto given = [](int column) { return 500 + 10 * column; };
        {
            // The block destroys the first window before the second is built, so the second can
            // know the widths only from what was stored.
            const std::unique_ptr<QWidget> w = listing(kind);
            QHeaderView *h = table(w.get())->horizontalHeader();
            for (int c = 0; c < h->count(); ++c)
                if (c != rest)
                    h->resizeSection(c, given(c));
        }
        const std::unique_ptr<QWidget> again = listing(kind);
        QHeaderView *h = table(again.get())->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (c != rest)
                QCOMPARE(h->sectionSize(c), given(c));
    }
};

QTEST_MAIN(TestWorksTable)
#include "tst_workstable.moc"

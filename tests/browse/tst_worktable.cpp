/*
 * Checks the table of works from the rows built out of work files, through the spreadsheet that
 * the database page writes, to the CSV text and how LibreOffice reads it. Every test gets a fresh
 * base folder from init(), with files put together by workFile() and author(). Expected captions
 * and nomination texts come from the program's own functions, while the other fields are written
 * out as literals. Files are read back with readSheet() and compared cell by cell with the rows
 * that workTableRows() gives.
 */
#include "browse/basepage.h"
#include "browse/worktable.h"
#include "config/config.h"
#include "fakes.h"
#include "platform/services.h"
#include "sheetreader.h"
#include "store/cp1251.h"
#include "store/nominations.h"
#include "testfiles.h"

#include <QDir>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using lumo::test::cp;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;
using lumo::test::readFile;
using lumo::test::readSheet;
using lumo::test::writeFile;
using lumo::test::zipPart;

namespace {

// A work file as the data-entry program lays it out; authors of 25 fields, supervisors of 6.
QByteArray workFile(const QString &group, const QString &section, const QString &theme,
                    const QList<QStringList> &authors, const QList<QStringList> &supervisors)
{
    QStringList l = {"[level]", "w", "[/level]", "[w]", "[data]", "[group]", group, "[/group]",
                     "[section]", section, "[/section]", "[theme]", theme, "[/theme]"};
    // Each record stands between numbered tags counted from 1: the first author between [a1] and
    // [/a1], the second supervisor between [t2] and [/t2]. Short records are filled up with empty
    // lines, so a supervisor given as four fields takes six lines. Fields are told apart by
    // position alone, so a missing line would shift the ones after it.
    const auto records = [&l](char letter, const QList<QStringList> &list, int size) {
        for (int k = 0; k < list.size(); ++k) {
            l << QStringLiteral("[%1%2]").arg(QLatin1Char(letter)).arg(k + 1);
            QStringList fields = list[k];
            while (fields.size() < size)
                fields << QString();
            l << fields << QStringLiteral("[/%1%2]").arg(QLatin1Char(letter)).arg(k + 1);
        }
    };
    records('a', authors, 25);
    records('t', supervisors, 6);
    l << "[/data]" << "[files]" << "[/files]" << "[/w]";
    // join() puts breaks only between the lines, so the last line needs its own.
    return cp(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Only seven of the 25 fields are filled; the others stay empty. Here the school comes before the
// form, at 6 and 7, while a table row has the form at 8 and the school at 9, so the expected rows
// below list them the other way round.
QStringList author(const QString &surname, const QString &name, const QString &patronymic, const QString &birth,
                   const QString &school, const QString &form, const QString &mail)
{
    QStringList a;
    while (a.size() < 25)
        a << QString();
    a[0] = surname, a[1] = name, a[2] = patronymic, a[3] = birth, a[6] = school, a[7] = form, a[21] = mail;
    return a;
}

// As a QStringList a row can be compared with a literal list and with what readSheet() returns.
QStringList toList(const TableRow &row)
{
    return QStringList(row.begin(), row.end());
}

} // namespace

class TestWorkTable : public QObject
{
    Q_OBJECT

    ConfigLines m_config;
    // Made in init() and deleted in cleanup(), together with the files in it, so no test sees the
    // output of another.
    QTemporaryDir *m_tmp = nullptr;
    QString m_base;

    // The expected caption is looked up in the loaded configuration and decoded to Unicode, so the
    // rows below do not depend on its wording.
    QString caption(const char *code) const { return cp1251::toUnicode(SectionCaption(m_config, code)); }

private slots:
    void initTestCase() { m_config = LoadConfig().value_or(ConfigLines()); QVERIFY(!m_config.isEmpty()); }
    void init()
    {
        m_tmp = new QTemporaryDir;
        m_base = m_tmp->path() + QStringLiteral("/base/");
        // Two authors and two supervisors (one without a position); no author at all;
        // one author; and a file that holds no work.
        writeFile(m_base + "2/LumoDataFile(1).ldx",
                  workFile("2", "1.1", "Солнечные часы; тень и время",
                           {author("ИВАНОВ", "Иван", "Иванович", "01.02.2010", "МОУ СОШ №5", "8 класс", "ivan@example.ru"),
                            author("ЁЛКИНА", "Анна", "", "", "Лицей \"Ступени\"", "9", "")},
                           {{"Петрова", "Анна", "Сергеевна", "учитель физики"}, {"Сидоров", "Пётр", "", ""}}));
        writeFile(m_base + "3/LumoDataFile(1).ldx", workFile("3", "2.1", "Атом", {}, {}));
        writeFile(m_base + "3/LumoDataFile(2).ldx",
                  workFile("3", "1.2", "Робот", {author("ПЕТРОВ", "Олег", "Олегович", "", "", "", "")}, {}));
        writeFile(m_base + "3/LumoDataFile(3).ldx", "[level]\r\ns\r\n[/level]\r\n");
        // A nomination reaches the table as the lists show it.
        WriteNomination(m_base, m_base + "3/LumoDataFile(2).ldx", "2;7;1");
    }
    void cleanup() { delete m_tmp; }

    // The rows of each work in list order, one per author, every column in place.
    void rowsOfTheWorks()
    {
        // The files are passed out of folder order to show that the rows follow the list given.
        // The four files give 1 + 0 + 2 + 1 = 4 rows: the one that holds no work adds none, the
        // one with two authors adds two, and the work without an author still gets a row.
        const QList<TableRow> rows =
            workTableRows(m_config, m_base,
                          {m_base + "3/LumoDataFile(2).ldx", m_base + "3/LumoDataFile(3).ldx",
                           m_base + "2/LumoDataFile(1).ldx", m_base + "3/LumoDataFile(1).ldx"});
        QCOMPARE(rows.size(), 4);
        QCOMPARE(toList(rows[0]), (QStringList{"3", "1.2", caption("1.2"), "Робот", "ПЕТРОВ", "Олег", "Олегович", "", "",
                                               "", "", "", cp1251::toUnicode(NominationText(m_base, m_base + "3/LumoDataFile(2).ldx")),
                                               "LumoDataFile(2).ldx"}));
        // Both sides of the comparison above take the nomination from NominationText(), so two
        // empty texts would match as well. This check rules that out.
        QVERIFY(!rows[0][12].isEmpty());
        // People are joined with "; " and a position follows its person after a comma. Сидоров has
        // neither patronymic nor position, and no stray blank or comma is left behind. The same
        // text stands in the row of each author of the work.
        const QString supervisors = "Петрова Анна Сергеевна, учитель физики; Сидоров Пётр";
        QCOMPARE(toList(rows[1]), (QStringList{"2", "1.1", caption("1.1"), "Солнечные часы; тень и время", "ИВАНОВ", "Иван",
                                               "Иванович", "01.02.2010", "8 класс", "МОУ СОШ №5", "ivan@example.ru",
                                               supervisors, "", "LumoDataFile(1).ldx"}));
        QCOMPARE(toList(rows[2]), (QStringList{"2", "1.1", caption("1.1"), "Солнечные часы; тень и время", "ЁЛКИНА", "Анна",
                                               "", "", "9", "Лицей \"Ступени\"", "", supervisors, "", "LumoDataFile(1).ldx"}));
        // With no authors and no supervisors, everything between the theme and the file name is
        // empty.
        QCOMPARE(toList(rows[3]), (QStringList{"3", "2.1", caption("2.1"), "Атом", "", "", "", "", "", "", "", "", "",
                                               "LumoDataFile(1).ldx"}));
    }

    // "Таблица" on the database page: the list's rows in its order (after a sort), only
    // the selected ones when there are any; nothing written when the dialog is cancelled.
    void databasePageWritesWhatTheListShows()
    {
        FakePrompter prompter;
        FakeLauncher launcher;
        Services services{prompter, launcher};
        BasePage page(services, m_tmp->path() + "/", m_base);
        page.show();
        page.open(m_config);
        auto *list = page.findChild<QTableWidget *>("lv_view");
        auto *button = page.findChild<QPushButton *>("btn_table");
        QVERIFY(button && button->isEnabled());
        // Emitting the header's signal sorts the list without a mouse position.
        list->horizontalHeader()->sectionClicked(3); // by work, greatest first: Солнечные, Робот, Атом

        // No file name is queued in the prompter yet, so this click stands for a cancelled dialog:
        // it must ask once and leave no .xlsx in the folder.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompter.texts("saveFile").size(), 1);
        QVERIFY(prompter.texts("saveFile")[0].endsWith("/" + defaultTableName(QDate::currentDate())));
        QVERIFY(prompter.texts("saveFile")[0].contains("|*.xlsx|") && prompter.texts("saveFile")[0].contains("|*.csv|"));
        QCOMPARE(QDir(m_tmp->path()).entryList({"*.xlsx"}), QStringList());

        const QString out = m_tmp->path() + "/таблица.xlsx";
        // The queued name is the answer to the next save dialog.
        prompter.saveNames.enqueue(out);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompter.texts("error"), QStringList());
        const QByteArray xlsx = readFile(out);
        const QList<QStringList> sheet = readSheet(xlsx, kTableColumns);
        // The expected rows are built from page.rowFiles(), the files in the order the list shows
        // after the sort, so the sheet is checked against the list and not against the folder.
        QList<QStringList> expected{toList(workTableHeader())};
        for (const TableRow &r : workTableRows(m_config, m_base, page.rowFiles()))
            expected << toList(r);
        QCOMPARE(sheet, expected);
        // One header row, two rows for the work with two authors and one for each of the other two
        // works. That is why "Робот" stands at index 3 and not at 2.
        QCOMPARE(sheet.size(), 5);
        QCOMPARE(sheet[1][3], QStringLiteral("Солнечные часы; тень и время"));
        QCOMPARE(sheet[3][3], QStringLiteral("Робот"));
        QCOMPARE(sheet[4][3], QStringLiteral("Атом"));
        // Bold frozen header, autofilter over the whole table.
        const QByteArray xml = zipPart(xlsx, "xl/worksheets/sheet1.xml");
        QVERIFY(xml.contains("ySplit=\"1\"") && xml.contains("state=\"frozen\""));
        // N is the fourteenth column, the one with the file name, and 5 is the row count checked
        // above, so the filter covers the header and every row.
        QVERIFY(xml.contains("<autoFilter ref=\"A1:N5\"/>"));
        QVERIFY(xml.contains("<c r=\"A1\" s=\"1\""));
        QVERIFY(zipPart(xlsx, "xl/styles.xml").contains("<b/>"));

        // Row 2 of the list is the third work, "Атом". It has no author and so gives exactly one
        // row, which is why element 0 is all that is expected. The same file name is used again,
        // so the shorter table must replace the longer one.
        list->selectRow(2);
        prompter.saveNames.enqueue(out);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(readSheet(readFile(out), kTableColumns).mid(1),
                 (QList<QStringList>{toList(workTableRows(m_config, m_base, {page.rowFiles()[2]})[0])}));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Иванов" << "Иванов";
        QTest::newRow("separator") << "a;b" << "\"a;b\"";
        QTest::newRow("quote") << "Лицей \"Ступени\"" << "\"Лицей \"\"Ступени\"\"\"";
        QTest::newRow("line break") << "1\r\n2" << "\"1\r\n2\"";
        QTest::newRow("blank at an end") << " 9" << "\" 9\"";
        QTest::newRow("empty") << "" << "";
        // Two rules meet here. The text starts like a formula, so an apostrophe goes in front; it
        // also contains quotes, so they are doubled and the whole field, apostrophe included, is
        // quoted. "-2+3" in the next row needs only the apostrophe.
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\")" << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("formula after a minus") << "-2+3" << "'-2+3";
        QTest::newRow("at sign") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("a lone minus is no formula") << "-" << "-";
    }
    void csvFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        // The tested field is the first of the row and "f" the last, at index 13, so thirteen
        // separators stand between them. The line break before the field in the check below shows
        // that nothing else precedes it in its record.
        TableRow row;
        row[0] = field;
        row[13] = "f";
        const QByteArray csv = workTableCsv({row});
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // The first three bytes are the UTF-8 byte-order mark checked above; the text begins after
        // them.
        const QString text = QString::fromUtf8(csv.mid(3));
        QVERIFY(text.startsWith(QStringList(workTableHeader().begin(), workTableHeader().end()).join(';') + "\r\n"));
        QVERIFY(text.endsWith("\r\n" + written + ";;;;;;;;;;;;;f\r\n"));
    }

    // LibreOffice reads the CSV, with its separator and encoding, into the same cells.
    void csvOpensInLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        // The first file gives two rows and the second one, so rows[0] and rows[1] are the two
        // authors of the same work.
        QList<TableRow> rows =
            workTableRows(m_config, m_base, {m_base + "2/LumoDataFile(1).ldx", m_base + "3/LumoDataFile(1).ldx"});
        // Two values a careless import would break: a comma, which must not split a cell when the
        // separator is a semicolon, and a line break inside a field, which must not start a new
        // row.
        rows[0][12] = "II (7,5) + ДМЖ";
        rows[1][3] = "Строка 1\nстрока 2";
        const QString csv = m_tmp->path() + "/t.csv";
        writeWorkTable(rows, csv);
        // Every column as text, as the coordinator picks it in the import dialog.
        QStringList columns;
        // The list alternates column number and format, so it begins 1/2/2/2/3/2. Read as text,
        // dates and section codes such as 1.1 stay as written.
        for (int c = 1; c <= kTableColumns; ++c)
            columns << QString::number(c) << "2";
        QProcess p;
        // A profile folder of its own keeps this run apart from the user's LibreOffice settings
        // and from an instance that is already open.
        p.start(soffice, {"-env:UserInstallation=file://" + m_tmp->path() + "/lo", "--headless",
                          "--infilter=CSV:59,34,76,1," + columns.join('/'), "--convert-to", "xlsx",
                          "--outdir", m_tmp->path() + "/out", csv});
        // Waits up to two minutes. The result is false as well when the process could not be
        // started.
        QVERIFY(p.waitForFinished(120000));
        // The converted file keeps the base name of the CSV, so t.csv becomes out/t.xlsx. Its
        // absence is reported together with what the converter wrote to its error output.
        const QByteArray xlsx = readFile(m_tmp->path() + "/out/t.xlsx");
        QVERIFY2(!xlsx.isEmpty(), p.readAllStandardError().constData());
        QList<QStringList> expected{toList(workTableHeader())};
        for (const TableRow &r : rows)
            expected << toList(r);
        QCOMPARE(readSheet(xlsx, kTableColumns), expected);
    }
};

QTEST_MAIN(TestWorkTable)
#include "tst_worktable.moc"

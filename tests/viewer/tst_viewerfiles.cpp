// The viewer's reading without windows: which window a start asks for, the folder list,
// what the work, school and district windows show, and the stored documents.
#include "viewerfixture.h"

#include "config/config.h"
#include "store/errors.h"
#include "store/qtcompat.h"
#include "viewer/folderworks.h"
#include "viewer/sheetview.h"
#include "viewer/viewerstart.h"
#include "viewer/workdocuments.h"
#include "viewer/workview.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

// Qt Test keeps column values in QVariant, which needs the type registered. The macro has to stand
// outside any namespace, hence the full name.
Q_DECLARE_METATYPE(lumo::ViewerWindow)

class TestViewerFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Loaded once and then just read; listFolderWorks and readWorkView both take it.
    ConfigLines m_config;

    // The folder is shared by all tests and not emptied between them. File names must therefore
    // not clash, and names expected to be absent, such as missing.ldx or none.bin, must not be
    // written by another test.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_config = LoadConfig().value();
    }

    // The level tag inside the file picks the window, not its name. ownFolder tells which path is
    // expected: false for the argument itself, true for the fallback folder handed to
    // chooseViewerStart.
    void chooseStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<lumo::ViewerWindow>("window");
        QTest::addColumn<bool>("ownFolder");
        const QByteArray work = crlf({"[level]", "w", "[/level]", "[w]", "[/w]"});
        QTest::newRow("work") << "w.ldx" << work << ViewerWindow::Work << false;
        QTest::newRow("school") << "s.ldx" << sheetFile("s", {}) << ViewerWindow::School << false;
        QTest::newRow("district") << "d.ldx" << sheetFile("d", {}) << ViewerWindow::District << false;
        // A level that is present but unknown keeps the file's path and asks for no window; a file
        // without the tag falls back to the folder list instead.
        QTest::newRow("other level") << "x.ldx" << sheetFile("campus", {}) << ViewerWindow::None << false;
        // The level is compared with regard to case.
        QTest::newRow("level W is not w") << "upper.ldx" << sheetFile("W", {}) << ViewerWindow::None << false;
        QTest::newRow("no level tag") << "plain.txt" << QByteArray("hello\r\n") << ViewerWindow::Folder << true;
        // Empty bytes tell chooseStart() not to create the file at all.
        QTest::newRow("missing file") << "missing.ldx" << QByteArray() << ViewerWindow::Folder << true;
        QTest::newRow("no argument") << "" << QByteArray() << ViewerWindow::Folder << true;
    }
    void chooseStart()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(lumo::ViewerWindow, window);
        QFETCH(bool, ownFolder);
        if (!bytes.isEmpty())
            writeFile(path(name), bytes);
        // An empty name stands for a start without arguments, which is not the same as passing an
        // empty string.
        const QStringList args = name.isEmpty() ? QStringList() : QStringList{path(name)};
        const ViewerStart start = chooseViewerStart(args, QStringLiteral("/opt/export/"));
        QCOMPARE(start.window, window);
        QCOMPARE(start.path, ownFolder ? QStringLiteral("/opt/export/") : path(name));
    }

    void chooseStartListsAFolderArgument()
    {
        QDir().mkpath(path("Export"));
        const ViewerStart start = chooseViewerStart({path("Export")}, QStringLiteral("/opt/export/"));
        QCOMPARE(start.window, ViewerWindow::Folder);
        // The slash is added to the argument, so the path has the same form as the fallback folder
        // and a file name can be appended directly.
        QCOMPARE(start.path, path("Export") + QLatin1Char('/'));
    }

    // An export: the autorun file, the viewer and the works side by side, no subfolders.
    void folderListsItsWorksOnly()
    {
        const QString folder = path("LumoBase") + QLatin1Char('/');
        writeFile(folder + "Autorun.inf", crlf({"[open]", "open=viewer.exe", "icon=viewer.exe"}));
        // The literal is split because E is a hexadecimal digit: written in one piece, the escape
        // would swallow it and no longer mean the byte 7f.
        writeFile(folder + "Viewer.exe", "\x7f" "ELF");
        // Work 2 is written before work 1, while the rows are expected with 1 first, so the list
        // can't simply follow the order of writing.
        writeWorkFile(folder + "LumoDataFile(2).ldx", sampleWork());
        WorkRecord second = sampleWork();
        second.group = 1;
        second.section = "14.3";
        second.theme = cp("Числа вокруг нас");
        second.authors = {author("СМИРНОВА", "Мария", "Алексеевна")};
        writeWorkFile(folder + "LumoDataFile(1).ldx", second);
        writeFile(folder + "info.ldx", sheetFile("s", schoolData()));
        // Level w and the right extension are not enough to make a row; this file must stay out of
        // the list.
        writeFile(folder + "notes.ldx", "[level]\r\nw\r\n[/level]\r\n");
        QDir().mkpath(folder + "sub");
        writeWorkFile(folder + "sub/LumoDataFile(1).ldx", sampleWork());

        const QList<FolderWork> rows = listFolderWorks(folder, m_config);
        // A failed QCOMPARE leaves the function, so the indexed rows below are not reached when
        // there are fewer.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].file, folder + "LumoDataFile(1).ldx");
        QCOMPARE(rows[0].group, QStringLiteral("1"));
        // The stored section is the bare code 14.3; the list shows it in brackets, followed by the
        // section's title.
        QCOMPARE(rows[0].section, QStringLiteral("(14.3) Мир математики"));
        QCOMPARE(rows[0].author, QStringLiteral("СМИРНОВА Мария Алексеевна"));
        QCOMPARE(rows[0].theme, QStringLiteral("Числа вокруг нас"));
        QCOMPARE(rows[1].file, folder + "LumoDataFile(2).ldx");
        QCOMPARE(rows[1].section, QStringLiteral("(1.4) Машиностроение, аэрокосмонавтика, металлургия, системы "
                                                 "вооружения; техника и технологии; нанотехнологии"));
        QCOMPARE(rows[1].author, QStringLiteral("ИВАНОВ Иван Иванович"));
    }

    void workView()
    {
        WorkRecord r = sampleWork();
        // The second supervisor shows that the whole list is read, and in its stored order.
        r.supervisors << supervisor("СИДОРОВ", "доцент");
        writeWorkFile(path("view.ldx"), r);
        const std::optional<WorkView> v = readWorkView(path("view.ldx"), m_config);
        // The result is empty when the file is not a work, so it has to be checked before it is
        // used.
        QVERIFY(v);
        QCOMPARE(v->group, QStringLiteral("3"));
        QCOMPARE(v->theme, QStringLiteral("Прочность композитов"));
        // The lines of a stored text are joined with a line feed, with none after the last.
        QCOMPARE(v->texts.value("description"), QStringLiteral("Первая строка\nВторая строка"));
        QCOMPARE(v->texts.value("perspectives"), QStringLiteral("Дальше"));
        // The lookup gives an empty string for a key the map lacks, so this holds whether the text
        // is absent or just empty.
        QCOMPARE(v->texts.value("science"), QString());
        QCOMPARE(v->authors.size(), 1);
        QCOMPARE(personName(v->authors[0]), QStringLiteral("ИВАНОВ Иван Иванович"));
        QCOMPARE(v->supervisors.size(), 2);
        QCOMPARE(personName(v->supervisors[1]), QStringLiteral("СИДОРОВ Анна Сергеевна"));
        QCOMPARE(supervisorPosition(v->supervisors[1]), QStringLiteral("доцент"));

        // Only the level decides: a school file is no work even though it has "data".
        writeFile(path("school.ldx"), sheetFile("s", schoolData()));
        QVERIFY(!readWorkView(path("school.ldx"), m_config));
    }

    void describeAuthor_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("institution");
        QTest::addColumn<QString>("father");
        QTest::addColumn<QString>("mother");
        // Lines are addressed by position: 6 and 7 are the school and class, 13 to 15 the father's
        // name and 16 his phone, 17 to 19 the mother's name and 20 her phone. The mother has no
        // phone in this first row, so her text must end without a comma.
        QList<QByteArray> full = listOfSize<QByteArray>(25);
        full[6] = cp("МОУ школа №5");
        full[7] = cp("7 класс");
        full[13] = cp("Иванов");
        full[14] = cp("Пётр");
        full[15] = cp("Сергеевич");
        full[16] = "(351)222-33-44";
        full[17] = cp("Иванова");
        full[18] = cp("Анна");
        full[19] = cp("Павловна");
        QTest::newRow("both parents") << full << QStringLiteral("МОУ школа №5, 7 класс")
                                      << QStringLiteral("Иванов Пётр Сергеевич, (351)222-33-44")
                                      << QStringLiteral("Иванова Анна Павловна");
        QList<QByteArray> none = full;
        // Clears the name and phone of both parents, positions 13 to 20, and leaves the school and
        // class alone.
        for (int i = 13; i <= 20; ++i)
            none[i].clear();
        QTest::newRow("no parents") << none << QStringLiteral("МОУ школа №5, 7 класс") << kNoParent << kNoParent;
        QList<QByteArray> phoneOnly = none;
        // A phone without a name is still worth showing: it appears by itself, with neither a
        // leading comma nor the text for an absent parent.
        phoneOnly[20] = "(351)999-00-11";
        QTest::newRow("mother's phone alone") << phoneOnly << QStringLiteral("МОУ школа №5, 7 класс") << kNoParent
                                              << QStringLiteral("(351)999-00-11");
        // One line instead of 25: the fields without a line must come out empty, not read past the
        // end of the list.
        QTest::newRow("record cut short") << QList<QByteArray>{cp("ИВАНОВ")} << QString() << kNoParent << kNoParent;
    }
    void describeAuthor()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, institution);
        QFETCH(QString, father);
        QFETCH(QString, mother);
        TDataChild a;
        linesToRecord(lines, a);
        // The qualifier is needed because the test slot has the same name and would be found
        // first. The calls of schoolSheet and extractStoredDocument are qualified for the same
        // reason.
        const AuthorDetails d = lumo::describeAuthor(a);
        QCOMPARE(d.institution, institution);
        QCOMPARE(d.father, father);
        QCOMPARE(d.mother, mother);
    }

    void schoolSheet()
    {
        writeFile(path("info.ldx"), sheetFile("s", schoolData()));
        const QList<SheetGroup> sheet = lumo::schoolSheet(readSheetData(path("info.ldx")));
        // The fields are collected by object name, so the checks below don't depend on their order
        // within a group. The order of the groups is checked through titles.
        QMap<QString, QString> value;
        QStringList titles;
        for (const SheetGroup &g : sheet) {
            titles << g.title;
            for (const SheetField &f : g.fields)
                value.insert(f.objectName, f.value);
        }
        QCOMPARE(titles, (QStringList{"Учебное заведение", "Координатор программы", "Директор школы"}));
        // A field that is not in the sheet reads as an empty string here and fails the comparison.
        QCOMPARE(value["edt_name"], QStringLiteral("МОУ лицей №31"));
        QCOMPARE(value["edt_addr"], QStringLiteral("ул. Кирова, 15"));
        QCOMPARE(value["edt_phone"], QStringLiteral("(351)263-12-34"));
        QCOMPARE(value["edt_mail"], QStringLiteral("lyceum@example.ru"));
        QCOMPARE(value["edt_city"], QStringLiteral("Челябинск"));
        QCOMPARE(value["edt_coordinator"], QStringLiteral("Петров Сергей Иванович"));
        QCOMPARE(value["edt_workphone"], QStringLiteral("(351)263-12-35"));
        QCOMPARE(value["edt_homephone"], QStringLiteral("(351)777-88-99"));
        QCOMPARE(value["edt_director"], QStringLiteral("Кузнецова Ольга Викторовна"));
        QCOMPARE(value["edt_secretary"], QStringLiteral("(351)263-12-30"));
        QCOMPARE(value["edt_fax"], QStringLiteral("(351)263-12-31"));
    }

    // The older short forms of the file have no city; a district file has no director.
    void shortSheets()
    {
        // The first fourteen lines stop short of the city, which is stored further on even though
        // it is shown in the first group.
        const QList<QByteArray> fourteen = schoolData().mid(0, 14);
        const QList<SheetGroup> school = lumo::schoolSheet(fourteen);
        QCOMPARE(school[0].fields.last().objectName, QStringLiteral("edt_city"));
        // The field stays in the sheet with an empty value instead of disappearing.
        QCOMPARE(school[0].fields.last().value, QString());
        // The fax still lies within the fourteen lines, so the cut must not touch the director's
        // group.
        QCOMPARE(school[2].fields.last().value, QStringLiteral("(351)263-12-31"));

        // The same lines go through the district layout, which gives two groups and passes over
        // the director's data.
        const QList<SheetGroup> district = districtSheet(schoolData());
        QCOMPARE(district.size(), 2);
        QCOMPARE(district[0].title, QStringLiteral("Районное отделение"));
        QCOMPARE(district[0].fields.size(), 4);
        QCOMPARE(district[1].fields[0].value, QStringLiteral("Петров Сергей Иванович"));
    }

    void documentNames_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("fileNames");
        QTest::newRow("plain") << QStringList{"report.doc", "photo.jpg"} << QStringList{"report.doc", "photo.jpg"};
        // Names are compared without regard to case, so that the files can lie side by side on a
        // system that ignores it. The number goes before the extension, and the name keeps its own
        // spelling: the second becomes REPORT(2).DOC.
        QTest::newRow("same name twice") << QStringList{"Report.doc", "REPORT.DOC", "report.doc"}
                                         << QStringList{"Report.doc", "REPORT(2).DOC", "report(3).doc"};
        // Folder parts are cut off at both kinds of slash, so a stored name can't lead out of the
        // target folder.
        QTest::newRow("folders in the name") << QStringList{"../../evil.txt", "C:\\Мои документы\\план.doc"}
                                             << QStringList{"evil.txt", "план.doc"};
        // Nothing remains of these names once the folder parts are gone, so numbered names take
        // their place.
        QTest::newRow("nothing usable") << QStringList{"..", "/"} << QStringList{"Документ 1", "Документ 2"};
    }
    void documentNames()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, fileNames);
        QList<QByteArray> files;
        for (int i = 0; i < stored.size(); ++i)
            files << "[f" + QByteArray::number(i + 1) + "]" << "[name]" << cp1251::fromUnicode(stored[i]).value()
                  << "[/name]" << "[data]" << "41" << "[/data]" << "[/f" + QByteArray::number(i + 1) + "]";
        writeFile(path("names.ldx"), crlf(QList<QByteArray>{"[level]", "w", "[/level]", "[w]", "[data]", "[/data]", "[files]"}
                                          + files + QList<QByteArray>{"[/files]", "[/w]"}));
        QStringList got;
        // The names are expected in stored order, on which the numbering of equal names depends.
        for (const StoredDocument &d : storedDocuments(path("names.ldx")))
            got << d.fileName;
        QCOMPARE(got, fileNames);
    }

    void extractStoredDocument()
    {
        QByteArray bytes;
        // The value wraps at 256: i = 37 gives 259, stored as 3. As 7 is odd, any 256 steps in a
        // row cover all byte values, including zero and line ends.
        for (int i = 0; i < 1000; ++i)
            bytes += char(i * 7);
        writeFile(path("src/data.bin"), bytes);
        writeFile(path("src/empty.bin"), QByteArray());
        WorkRecord r = sampleWork();
        // The empty file is listed first but is not stored and takes no number, so data.bin
        // becomes document 1 and there is no document 2.
        r.attachments = {{"empty.bin", path("src")}, {"data.bin", path("src")}};
        writeWorkFile(path("docs.ldx"), r);

        QCOMPARE(lumo::extractStoredDocument(path("docs.ldx"), 1, path("out.bin")), ExtractOutcome::Written);
        QCOMPARE(readFile(path("out.bin")), bytes);
        QCOMPARE(lumo::extractStoredDocument(path("docs.ldx"), 2, path("none.bin")), ExtractOutcome::Missing);
        // Asking for a document that is not there must not create an empty target file.
        QVERIFY(!QFileInfo::exists(path("none.bin")));

        // G is no hexadecimal digit, so the stored data can't be decoded.
        writeFile(path("damaged.ldx"), crlf({"[level]", "w", "[/level]", "[w]", "[files]", "[f1]", "[name]", "a.doc", "[/name]",
                                             "[data]", "4G", "[/data]", "[/f1]", "[/files]", "[/w]"}));
        QCOMPARE(lumo::extractStoredDocument(path("damaged.ldx"), 1, path("damaged.doc")), ExtractOutcome::Damaged);
        // Damaged data must be reported without leaving a file that could pass for the document.
        QVERIFY(!QFileInfo::exists(path("damaged.doc")));
    }
};

QTEST_GUILESS_MAIN(TestViewerFiles)
#include "tst_viewerfiles.moc"

/*
 * Builds work files in a temporary folder, exports them as a browsable page and checks the result
 * in two stages. First the returned file list and the copied documents are compared directly. Then
 * the expected page content is written as JSON and a Python script compares it with what a browser
 * shows. The expected captions come from the same configuration the export receives, so both sides
 * agree on group and section names. The second stage is skipped where Python or a usable browser
 * is absent, but the first has already run by then.
 */
#include "config/config.h"
#include "form/browserexport.h"
#include "store/cp1251.h"
#include "store/workwriter.h"
#include "testfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// The result is dereferenced unchecked, so the literals used here must fit CP1251.
QByteArray cp(const char *utf8)
{
    return *cp1251::fromUnicode(QString::fromUtf8(utf8));
}

// Sets the name, school and class and leaves the parents empty, which the page has to show as
// "<нет>" unless a test fills them in.
TDataChild author(const char *surname, const char *name, const char *second, const char *school, const char *grade)
{
    TDataChild a;
    a[0] = cp(surname);
    a[1] = cp(name);
    a[2] = cp(second);
    a[6] = cp(school);
    a[7] = cp(grade);
    return a;
}

QJsonArray strings(const QStringList &list)
{
    QJsonArray out;
    for (const QString &s : list)
        out.append(s);
    return out;
}

} // namespace

// The folder and the configuration belong to the test object, so the files written by the helpers
// last until the object is destroyed.
class TestBrowserExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ConfigLines m_config = configLinesFromBytes(currentConfigBytes());

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Writes a real work file and returns its path. All works get the same two-line description,
    // which lets the expected data of one work be copied for another.
    QString work(const QString &name, int group, const char *section, const char *theme, const TDataChild &a,
                 QList<TDataTeach> supervisors = {}, QList<AttachmentRow> files = {})
    {
        WorkRecord r;
        r.group = group;
        r.section = section;
        r.theme = cp(theme);
        r.texts.insert("description", {cp("строка 1"), cp("строка 2")});
        r.authors = {a};
        r.supervisors = supervisors;
        r.attachments = files;
        writeWorkFile(path(name), r);
        return path(name);
    }

    // The group number is used directly as the index into the list of choices.
    QString caption(int group) const { return cp1251::toUnicode(GroupChoices(m_config).at(group)); }
    // Builds the heading as the page shows it: the code in brackets, then the caption.
    QString section(const char *code) const
    {
        return QStringLiteral("(%1) ").arg(QLatin1String(code)) + cp1251::toUnicode(SectionCaption(m_config, code));
    }

private slots:
    // Works of two groups, one with documents (one of them under a name that tries to
    // leave its folder), shown in a browser as the viewer shows them.
    void exportReadsInABrowser()
    {
        QVERIFY(m_dir.isValid());
        const QString docs = path(QStringLiteral("docs"));
        QDir().mkpath(docs);
        // The length is given explicitly because the bytes contain a zero, where a plain C string
        // would end. Thirteen characters and two binary bytes make 15, repeated 40 times to 600,
        // so a copy that treats documents as text would be noticed.
        const QByteArray report = QByteArray("report bytes \x00\xFF", 15).repeated(40);
        test::writeFile(docs + QStringLiteral("/Отчёт 1.doc"), report);
        test::writeFile(docs + QStringLiteral("/b.doc"), "second");

        TDataChild petrov = author("ПЕТРОВ", "Пётр", "Ильич", "МОУ лицей №5", "9 класс");
        // Fields 17 to 20 are the mother's surname, name, patronymic and telephone; the father is
        // left empty to cover the other case.
        petrov[17] = cp("Петрова");
        petrov[18] = cp("Анна");
        petrov[19] = cp("Ивановна");
        petrov[20] = "(351)123-45-67";
        TDataTeach orlova;
        orlova[0] = cp("Орлова");
        orlova[1] = cp("Вера");
        orlova[2] = cp("Павловна");
        orlova[3] = cp("учитель");
        const QString a = work(QStringLiteral("a.ldx"), 2, "1.2", "Солнечная батарея", petrov, {orlova},
                               {{QStringLiteral("Отчёт 1.doc"), docs}, {QStringLiteral("b.doc"), docs}});
        // A stored name is outside input.
        QByteArray bytes = test::readFile(a);
        // The name is changed in the finished file, since the writer needs a real document to
        // pack. The content stays "second", so the exported copy can still be recognised.
        bytes.replace("[name]\r\nb.doc\r\n", "[name]\r\n../../b.doc\r\n");
        test::writeFile(a, bytes);
        // Group 1 is passed after group 2 but expected first, which shows that the page orders the
        // works by group.
        const QString b = work(QStringLiteral("b.ldx"), 1, "12.1", "Birds of the city",
                               author("SMITH", "John", "Paul", "School 7", "5 класс"));
        // Shares section 1.2 with the first work and comes after it although АБРАМОВА precedes
        // ПЕТРОВ in the alphabet: works within a section are not sorted by surname.
        const QString c = work(QStringLiteral("c.ldx"), 2, "1.2", "Ёжик в тумане",
                               author("АБРАМОВА", "Юлия", "Сергеевна", "МОУ школа", "6 класс"));
        // A file that holds no work. The export must pass over it without adding a row.
        test::writeFile(path(QStringLiteral("school.ldx")), "[level]\r\ns\r\n[/level]\r\n");

        const QString out = path(QStringLiteral("export"));
        QDir().mkpath(out);
        const QStringList written =
            writeBrowserExport(out,
                               {{a, QStringLiteral("a.ldx")},
                                {path(QStringLiteral("school.ldx")), QStringLiteral("school.ldx")},
                                {b, QStringLiteral("b.ldx")},
                                {c, QStringLiteral("c.ldx")}},
                               m_config);
        // Paths are relative to the export folder, documents first and the page last. The name
        // "../../b.doc" is reduced to its last part, so the copy stays in the work's own numbered
        // folder.
        QCOMPARE(written, (QStringList{QStringLiteral("documents/1/Отчёт 1.doc"), QStringLiteral("documents/1/b.doc"),
                                       QStringLiteral("works.js"), QStringLiteral("index.html")}));
        QCOMPARE(test::readFile(out + QStringLiteral("/documents/1/Отчёт 1.doc")), report);
        QCOMPARE(test::readFile(out + QStringLiteral("/documents/1/b.doc")), QByteArray("second"));
        QVERIFY(!QFileInfo::exists(m_dir.path() + QStringLiteral("/b.doc")));

        // The interpreter path is fixed when the test is built and is empty if none was found.
        const QString python = QStringLiteral(LUMO_SYSTEM_PYTHON3);
        if (python.isEmpty())
            QSKIP("no system python3 to drive a browser");
        QJsonObject expected;
        // Each group and section appears once, although two works share section 1.2.
        expected.insert(QStringLiteral("headings"), strings({caption(1), section("12.1"), caption(2), section("1.2")}));
        QJsonArray rows;
        rows.append(strings({QStringLiteral("SMITH John Paul"), QStringLiteral("School 7"), QStringLiteral("Birds of the city")}));
        // The list shows the school without the class; the class appears only in the detailed
        // field, as "МОУ лицей №5, 9 класс".
        rows.append(strings({QStringLiteral("ПЕТРОВ Пётр Ильич"), QStringLiteral("МОУ лицей №5"), QStringLiteral("Солнечная батарея")}));
        rows.append(strings({QStringLiteral("АБРАМОВА Юлия Сергеевна"), QStringLiteral("МОУ школа"), QStringLiteral("Ёжик в тумане")}));
        expected.insert(QStringLiteral("rows"), rows);
        // The search window's rule: every word somewhere in the title or an author's names.
        QJsonArray searches;
        searches.append(QJsonArray{QStringLiteral("петров"), strings({QStringLiteral("Солнечная батарея")})});
        // Surplus blanks and letter case are ignored, Ё included, and a word may match inside a
        // longer one: "туман" is found in "тумане".
        searches.append(QJsonArray{QStringLiteral(" ЁЖИК  туман "), strings({QStringLiteral("Ёжик в тумане")})});
        // The words may be spread over one work's author and title, but not over two works, as the
        // next query shows.
        searches.append(QJsonArray{QStringLiteral("john BIRDS"), strings({QStringLiteral("Birds of the city")})});
        searches.append(QJsonArray{QStringLiteral("петров ёжик"), QJsonArray()});
        searches.append(QJsonArray{QStringLiteral("анна"), QJsonArray()}); // a mother is not searched
        expected.insert(QStringLiteral("searches"), searches);
        QJsonObject first;
        first.insert(QStringLiteral("theme"), QStringLiteral("Солнечная батарея"));
        first.insert(QStringLiteral("edt_group"), QStringLiteral("2"));
        first.insert(QStringLiteral("edt_section"), section("1.2"));
        first.insert(QStringLiteral("edt_theme"), QStringLiteral("Солнечная батарея"));
        first.insert(QStringLiteral("edt_school"), QStringLiteral("МОУ лицей №5, 9 класс"));
        first.insert(QStringLiteral("edt_father"), QStringLiteral("<нет>"));
        first.insert(QStringLiteral("edt_mother"), QStringLiteral("Петрова Анна Ивановна, (351)123-45-67"));
        // Of the supervisor's fields only the fourth, the position, is expected here.
        first.insert(QStringLiteral("edt_work"), QStringLiteral("учитель"));
        first.insert(QStringLiteral("authors"), strings({QStringLiteral("ПЕТРОВ Пётр Ильич")}));
        first.insert(QStringLiteral("description"), QStringLiteral("строка 1\nстрока 2"));
        QJsonArray documents;
        documents.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Отчёт 1.doc")},
                                     {QStringLiteral("file"), QStringLiteral("documents/1/Отчёт 1.doc")}});
        // The page shows the stored name unchanged, while the link leads to the shortened one that
        // was really written.
        documents.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("../../b.doc")},
                                     {QStringLiteral("file"), QStringLiteral("documents/1/b.doc")}});
        first.insert(QStringLiteral("documents"), documents);
        // Copies the first work and replaces what differs; the empty father and the description
        // remain the same.
        QJsonObject second = first;
        second.insert(QStringLiteral("theme"), QStringLiteral("Birds of the city"));
        second.insert(QStringLiteral("edt_group"), QStringLiteral("1"));
        second.insert(QStringLiteral("edt_section"), section("12.1"));
        second.insert(QStringLiteral("edt_theme"), QStringLiteral("Birds of the city"));
        second.insert(QStringLiteral("edt_school"), QStringLiteral("School 7, 5 класс"));
        second.insert(QStringLiteral("edt_mother"), QStringLiteral("<нет>"));
        // A work without supervisors shows an empty field, not the "<нет>" used for a parent.
        second.insert(QStringLiteral("edt_work"), QString());
        second.insert(QStringLiteral("authors"), strings({QStringLiteral("SMITH John Paul")}));
        second.insert(QStringLiteral("documents"), QJsonArray());
        expected.insert(QStringLiteral("works"), QJsonArray{first, second});
        test::writeFile(path(QStringLiteral("expected.json")), QJsonDocument(expected).toJson());

        QProcess browser;
        // The script's output goes straight to the test's own, so its account of a mismatch can be
        // read there.
        browser.setProcessChannelMode(QProcess::ForwardedChannels);
        browser.start(python, {QStringLiteral(LUMO_FORM_TESTS "/test_export_page.py"), out, path(QStringLiteral("expected.json"))});
        // Waits up to four minutes, as starting and driving a browser can far exceed the default
        // 30 seconds.
        QVERIFY(browser.waitForFinished(240000));
        // The script returns 77 if it cannot drive a browser; any other non-zero code is a real
        // failure.
        if (browser.exitCode() == 77)
            QSKIP("no browser can be driven here");
        QCOMPARE(browser.exitCode(), 0);
    }
};

// The browser runs in a process of its own, so the test itself needs no GUI application.
QTEST_GUILESS_MAIN(TestBrowserExport)
#include "tst_browserexport.moc"

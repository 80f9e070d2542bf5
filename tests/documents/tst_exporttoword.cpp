/*
 * Runs ExportToWord against fakes and checks the calls that reach the word processor, the messages
 * shown and the files launched. Before each test, init builds a temporary base of five small work
 * files and makes its folder the current one. A test of the export first queues an answer to the
 * template window with answerTemplates and then calls ExportToWord; the answer runs once that call
 * lets events through, so the order matters. The result is read back from the recording factory,
 * either as a whole log or through typed().
 */
#include "documents/exporttoword.h"
#include "documents/tfrmtemplates.h"
#include "fakes.h"
#include "platform/recordingwordprocessor.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumo;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;

namespace {

// Unwraps the conversion at once, so it suits only text whose characters cp1251 can hold.
QByteArray cp(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

// Lets the test see whether the export got as far as starting the word processor.
class FailingStartFactory : public WordProcessorFactory
{
public:
    std::unique_ptr<WordProcessor> start() override { throw Error(QStringLiteral("Не удалось запустить Word.")); }
    // Counted so that a test can tell that a word processor which never started is not finished
    // either.
    void finish(WordProcessor &) override { ++finished; }
    int finished = 0;
};

// The log lines expected ahead of each work's text, once per work, even when the template is empty
// and types nothing.
const QString kInitial = QStringLiteral("Font.Name=Times New Roman\n"
                                        "Paragraphs.LineSpacingRule=0\n"
                                        "ParagraphFormat.SpaceBefore=0\n"
                                        "ParagraphFormat.SpaceAfter=0\n");

} // namespace

// The objects hang on one another: Services is built from the fakes, and the template window from
// Services. They are made anew in that order for each test and deleted in reverse.
class TestExportToWord : public QObject
{
    Q_OBJECT

    QString m_oldCurrent;
    // Held by pointer so that cleanup can choose the moment the folder goes, after the current
    // directory has been moved out of it.
    QTemporaryDir *m_dir = nullptr;
    QStringList m_works;
    FakePrompter *m_prompter = nullptr;
    FakeLauncher *m_launcher = nullptr;
    RecordingWordProcessorFactory *m_factory = nullptr;
    Services *m_services = nullptr;
    TfrmTemplates *m_templates = nullptr;

    // Answers the template window: with `text` in its editor through "&Продолжить", or
    // closed from its title bar when text is none.
    void answerTemplates(const std::optional<QString> &text, const char *button = "Button1")
    {
        // The zero timer waits for the event loop that runs inside the export. The text is
        // captured by value because the caller's argument is gone by then, and m_templates as
        // context drops the timer if the window is destroyed first.
        QTimer::singleShot(0, m_templates, [this, text, button] {
            // No text and empty text differ: std::nullopt closes the window, while an empty
            // QString clears the editor and still presses the button.
            if (!text) {
                m_templates->close();
                return;
            }
            m_templates->findChild<QPlainTextEdit *>(QStringLiteral("memo_text"))->setPlainText(*text);
            QTest::mouseClick(m_templates->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    }

    // Keeps just the typed texts of the last log: "TypeText=Работа 2" gives "Работа 2", the prefix
    // being 9 characters long. Splitting at newlines works because a typed carriage return is
    // logged as a backslash and an r.
    QStringList typed() const
    {
        QStringList out;
        for (const QString &line : m_factory->lastLog.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("TypeText=")))
                out << line.mid(9);
        return out;
    }

private slots:
    void init()
    {
        m_oldCurrent = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // Comes before mkpath, whose relative "base/1" must land in the temporary folder and not
        // where the test was started.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QVERIFY(QDir().mkpath(QStringLiteral("base/1")));
        m_works.clear();
        for (int i = 1; i <= 5; ++i) {
            const QString path = m_dir->path() + QStringLiteral("/base/1/LumoDataFile(%1).ldx").arg(i);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A minimal work: group 1 and a title, which is what the templates here print through
            // <название>. The markers are ASCII, so the title alone needs converting to cp1251.
            f.write("[level]\r\nw\r\n[/level]\r\n[w]\r\n[data]\r\n[group]\r\n1\r\n[/group]\r\n[theme]\r\n"
                    + cp(QStringLiteral("Работа %1").arg(i)) + "\r\n[/theme]\r\n[/data]\r\n[/w]\r\n");
            // List positions count from 0 and file numbers from 1: m_works[1] is
            // LumoDataFile(2).ldx, titled "Работа 2".
            m_works << path;
        }
        m_prompter = new FakePrompter;
        m_launcher = new FakeLauncher;
        m_factory = new RecordingWordProcessorFactory;
        m_services = new Services{*m_prompter, *m_launcher, m_factory};
        m_templates = new TfrmTemplates(*m_services);
    }

    void cleanup()
    {
        delete m_templates;
        delete m_services;
        delete m_factory;
        delete m_launcher;
        delete m_prompter;
        // Leaves the temporary folder before it is deleted, as some systems refuse to remove a
        // process's current directory.
        QDir::setCurrent(m_oldCurrent);
        delete m_dir;
    }

    void headingInBoldThenTheChosenWorksInOrder()
    {
        answerTemplates(QStringLiteral("<название>"));
        ExportToWord(*m_services, *m_templates, {m_works[1], m_works[3]}, cp(QStringLiteral("(1.2) Физика")));
        QCOMPARE(m_factory->started, 1);
        QCOMPARE(m_factory->finished, 1);
        // Bold goes on before the heading and off after it, so the works are not bold. The heading
        // carries its own carriage return, nothing is typed between the works, and positions 1 and
        // 3 give "Работа 2" and "Работа 4".
        QCOMPARE(m_factory->lastLog, QStringLiteral("Documents.Add\nVisible=true\nFont.Bold=-2\nTypeText=(1.2) Физика\\r\nFont.Bold=0\n")
                                         + kInitial + QStringLiteral("TypeText=Работа 2\n") + kInitial
                                         + QStringLiteral("TypeText=Работа 4\n"));
        QVERIFY(m_prompter->calls.isEmpty());
    }

    void allRowsWithoutHeading()
    {
        answerTemplates(QStringLiteral("<название>;"));
        ExportToWord(*m_services, *m_templates, m_works, std::nullopt);
        // Without a heading the log must not touch bold at all, neither on nor off.
        QVERIFY(!m_factory->lastLog.contains(QLatin1String("Font.Bold")));
        // The semicolon after the tag belongs to the template, so it is typed together with the
        // title for each of the five works.
        QCOMPARE(typed(), (QStringList{"Работа 1;", "Работа 2;", "Работа 3;", "Работа 4;", "Работа 5;"}));
    }

    // "Экспорт в PDF": the works go into the PDF file chosen, which is then opened; the
    // word processor is not started. A cancelled file dialog writes nothing.
    void pdfGoesToTheChosenFile()
    {
        const QString pdf = m_dir->path() + QStringLiteral("/список.pdf");
        answerTemplates(QStringLiteral("<название>"), "btn_pdf");
        ExportToWord(*m_services, *m_templates, {m_works[1]}, std::nullopt);
        // No file name was queued in the fake, which stands for a cancelled dialog: it is asked
        // once, proposes the default path for today, and nothing is written.
        QCOMPARE(m_prompter->texts("saveFile").size(), 1);
        QVERIFY(m_prompter->texts("saveFile")[0].endsWith(defaultPdfPath(QDate::currentDate())));
        QVERIFY(!QFileInfo::exists(pdf));

        m_prompter->saveNames.enqueue(pdf);
        answerTemplates(QStringLiteral("<название>"), "btn_pdf");
        ExportToWord(*m_services, *m_templates, {m_works[1], m_works[3]}, std::nullopt);
        // The count covers both PDF exports so far, the cancelled one and the completed one.
        QCOMPARE(m_factory->started, 0);
        QCOMPARE(m_prompter->texts("error"), QStringList());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
        // A single launch after two exports also shows that the cancelled one opened nothing.
        QCOMPARE(m_launcher->calls.size(), 1);
        QCOMPARE(m_launcher->calls[0].path, pdf);

        // The next export through "&Продолжить" goes to the word processor again.
        answerTemplates(QStringLiteral("<название>"));
        // The same window object is used again, so this catches a PDF choice that would stick from
        // one export to the next.
        ExportToWord(*m_services, *m_templates, {m_works[0]}, std::nullopt);
        QCOMPARE(m_factory->started, 1);
    }

    void closingTheTemplateWindowStartsNothing()
    {
        answerTemplates(std::nullopt);
        ExportToWord(*m_services, *m_templates, m_works, cp(QStringLiteral("Физика")));
        // Giving up in the template window must come before the word processor is started, and it
        // is no error, so no message follows either.
        QCOMPARE(m_factory->started, 0);
        QCOMPARE(m_factory->finished, 0);
        QVERIFY(m_prompter->calls.isEmpty());
    }

    void emptyTemplateStillGivesADocument()
    {
        answerTemplates(QString());
        ExportToWord(*m_services, *m_templates, {m_works[0]}, cp(QStringLiteral("Физика")));
        QCOMPARE(m_factory->finished, 1);
        // The heading and the paragraph settings are still written; just the work's own TypeText
        // is absent.
        QCOMPARE(m_factory->lastLog, QStringLiteral("Documents.Add\nVisible=true\nFont.Bold=-2\nTypeText=Физика\\r\nFont.Bold=0\n") + kInitial);
    }

    void errorMidwayShowsItAndStillFinishesTheDocument()
    {
        // Deleted after init has listed it, so the export meets a path that no longer exists
        // between two good ones.
        const QString gone = m_works[1];
        QVERIFY(QFile::remove(gone));
        answerTemplates(QStringLiteral("<название>"));
        ExportToWord(*m_services, *m_templates, {m_works[0], gone, m_works[2]}, std::nullopt);
        QCOMPARE(m_factory->finished, 1);
        // The others are written all the same, and one message tells of both.
        QCOMPARE(typed(), (QStringList{"Работа 1", "Работа 3"}));
        QCOMPARE(m_prompter->calls.size(), 1);
        const QStringList errors = m_prompter->texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QLatin1String("LumoDataFile(2).ldx")), qPrintable(errors[0]));
        // Two of the three works were written, and the same message must name the file that was
        // not.
        QVERIFY2(errors[0].startsWith(QStringLiteral("Работ в документе: 2 из 3.")), qPrintable(errors[0]));
    }

    void finalMessageNamesTheDocumentAndOffersItsFolder()
    {
        // Queues a yes to the closing question, without which the folder would not be opened.
        m_prompter->answers.enqueue(true);
        // Called directly with made-up paths; the fakes merely record them, so nothing needs to
        // exist on disk.
        reportExport(*m_services, QStringLiteral("/home/u/Документы/Люмо/экспорт.docx"), 4, 5,
                     {QStringLiteral("/b/1/LumoDataFile(2).ldx")}, {});
        QCOMPARE(m_prompter->calls.size(), 1);
        QCOMPARE(m_prompter->calls[0].kind, QStringLiteral("question"));
        QCOMPARE(m_prompter->calls[0].text,
                 QStringLiteral("Документ сохранён в файле:\n/home/u/Документы/Люмо/экспорт.docx\n\n"
                                "Работ в документе: 4 из 5.\n\n"
                                "Не удалось прочитать (файл удалён или повреждён):\n/b/1/LumoDataFile(2).ldx\n\n"
                                "Открыть папку с документом?"));
        QCOMPARE(m_launcher->calls.size(), 1);
        // The launcher gets the folder, which is the document's path without "экспорт.docx".
        QCOMPARE(m_launcher->calls[0].path, QStringLiteral("/home/u/Документы/Люмо"));
    }

    void wordProcessorThatCannotStart()
    {
        FailingStartFactory failing;
        // Shares the prompter and launcher of the fixture but takes the failing factory, which is
        // declared first and so outlives it.
        Services services{*m_prompter, *m_launcher, &failing};
        answerTemplates(QStringLiteral("<название>"));
        ExportToWord(services, *m_templates, m_works, std::nullopt);
        QCOMPARE(m_prompter->texts(QStringLiteral("error")), QStringList{QStringLiteral("Не удалось запустить Word.")});
        // start() threw, so there is no word processor that could be handed to finish().
        QCOMPARE(failing.finished, 0);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestExportToWord)
#include "tst_exporttoword.moc"

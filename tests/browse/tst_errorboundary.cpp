/*
 * Checks that a failure in file work stays inside the handler of three windows: search, nomination
 * and templates. For each data row the test builds the window on sound files, damages the file its
 * button needs, clicks, and expects one error naming that file and a window still usable. It then
 * repairs the file and clicks again, this time expecting no error. The windows share one set of
 * services and one temporary folder, which is also the current directory.
 */
#include "browse/tfrmsearch.h"
#include "browsefixtures.h"
#include "documents/tfrmnomination.h"
#include "documents/tfrmtemplates.h"
#include "fakes.h"
#include "platform/pdfhtmlprinter.h"
#include "platform/services.h"
#include "store/nominations.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumo;
using namespace lumo::test;

// A handler whose file work fails reports it in one error box naming the file, and the
// window goes on: the same click works once the file is sound again.
class TestErrorBoundary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    FakeDialogRunner m_dialogs;
    std::unique_ptr<PdfHtmlPrinter> m_printer;
    std::unique_ptr<Services> m_services;

    QString work() const { return m_base + QStringLiteral("2/LumoDataFile(1).ldx"); }

    // Emptying the base first also clears away what an aborted case may have left, such as a
    // folder standing in the place of the work.
    void writeBase()
    {
        QDir(m_base).removeRecursively();
        WorkSpec s;
        s.group = QStringLiteral("2");
        s.section = QStringLiteral("2.1");
        s.theme = QStringLiteral("Опыты с маятником");
        s.authors = {author(QStringLiteral("Аксенов"), QStringLiteral("Иван"), QStringLiteral("Ильич"))};
        writeWork(work(), s);
    }

    // Static and void, so a missing button is recorded as a failure but returns only from here;
    // the calling test goes on to its next line.
    static void click(QWidget *w, const char *name)
    {
        QPushButton *b = w->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The search window listing the one work, selected.
    std::unique_ptr<TfrmSearch> searchWindow()
    {
        auto w = std::make_unique<TfrmSearch>(*m_services);
        w->setFolders(m_dir.path() + QStringLiteral("/"), m_base);
        w->show();
        // The lower-case text matches the author's patronymic Ильич, and the row found is then
        // selected for the button under test to act on. The folders have to be set before the
        // search runs.
        w->findChild<QLineEdit *>(QStringLiteral("edt_search"))->setText(QStringLiteral("ильич"));
        w->btn_searchClick();
        auto *lv = w->findChild<QTableWidget *>(QStringLiteral("lv"));
        lv->selectRow(0);
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.path() + QStringLiteral("/base/");
        // The templates file is named without a folder, so it is looked up in the current
        // directory. This keeps it inside the temporary folder.
        QDir::setCurrent(m_dir.path());
        m_printer = std::make_unique<PdfHtmlPrinter>(m_dir.path() + QStringLiteral("/print.pdf"));
        m_services = std::make_unique<Services>(Services{m_prompter, m_launcher});
        m_services->dialogs = &m_dialogs;
        m_services->htmlPrinter = m_printer.get();
    }

    void init()
    {
        writeBase();
        m_prompter.calls.clear();
        m_dialogs.answer = {};
    }

    void failingHandlerShowsOneErrorAndTheWindowGoesOn_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("spoilt"); // the file the error must name
        QTest::newRow("print of an unreadable work")
            << QStringLiteral("btn_print") << QStringLiteral("LumoDataFile(1).ldx");
        QTest::newRow("template save into a read-only templates.ldx")
            << QStringLiteral("btn_save") << kTemplatesFileName;
        QTest::newRow("nomination into a read-only comments.ldx") << QStringLiteral("btn_ok") << kCommentsFileName;
    }

    void failingHandlerShowsOneErrorAndTheWindowGoesOn()
    {
        QFETCH(QString, button);
        QFETCH(QString, spoilt);
        const QByteArray name = button.toLatin1();
        std::unique_ptr<QWidget> window;
        std::function<void()> spoil, mend;
        if (button == QLatin1String("btn_ok")) {
            // The comments file has to exist before its permissions can be taken away, so a first
            // nomination is written while the base is still sound.
            WriteNomination(m_base, work(), "1;1;0");
            const QString comments = m_base + kCommentsFileName;
            // The path is captured by value: the lambda runs after this block has ended and the
            // local is gone.
            spoil = [comments] { QFile::setPermissions(comments, QFile::ReadOwner | QFile::ReadUser); };
            mend = [comments] { QFile::setPermissions(comments, QFile::ReadOwner | QFile::WriteOwner); };
            auto w = std::make_unique<TfrmNomination>(*m_services);
            w->setWork(m_base, work());
            w->show();
            window = std::move(w);
        } else if (button == QLatin1String("btn_save")) {
            writeFile(kTemplatesFileName, "[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n");
            spoil = [] { QFile::setPermissions(kTemplatesFileName, QFile::ReadOwner | QFile::ReadUser); };
            mend = [] { QFile::setPermissions(kTemplatesFileName, QFile::ReadOwner | QFile::WriteOwner); };
            auto w = std::make_unique<TfrmTemplates>(*m_services);
            w->show();
            // Differs from the stored text, so that the save has a change to write.
            w->findChild<QPlainTextEdit *>(QStringLiteral("memo_text"))->setPlainText(QStringLiteral("changed"));
            window = std::move(w);
        } else {
            // The content is kept before the file is replaced, so that mending can put back
            // exactly the same work.
            const QByteArray bytes = readFile(work());
            // A folder where the work was: unreadable even for root.
            spoil = [this] { QVERIFY(QFile::remove(work()) && QDir().mkdir(work())); };
            mend = [this, bytes] {
                QVERIFY(QDir().rmdir(work()));
                writeFile(work(), bytes);
            };
            window = searchWindow();
            m_dialogs.answer = [](QDialog &) { return int(QDialog::Rejected); };
        }
        spoil();
        click(window.get(), name.constData());
        const QStringList errors = m_prompter.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(spoilt), qPrintable(errors[0]));
        QVERIFY(window->isVisible());
        QVERIFY(window->isEnabled());

        mend();
        // Forgets the first error, so that the last comparison covers only the second click.
        m_prompter.calls.clear();
        click(window.get(), name.constData());
        QCOMPARE(m_prompter.texts(QStringLiteral("error")), QStringList());
    }
};

QTEST_MAIN(TestErrorBoundary)
#include "tst_errorboundary.moc"

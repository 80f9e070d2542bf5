/*
 * Drives the export template window through its own widgets and checks the list, the editor, the
 * prompts and the bytes of the templates file after each action. init() makes a temporary
 * directory current and builds the window on fake services, and cleanup() takes it all down again,
 * so tests share no file or window. A test usually writes the file, opens the window, queues the
 * answers the fake prompter will give, and clicks. The file is written after the window has been
 * built, so these tests rely on it being read on opening.
 */
#include "documents/tfrmtemplates.h"
#include "documents/previewwordprocessor.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/templatesfile.h"
#include "fakes.h"
#include "testfiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

// Qt 5 knows only the types it was told of as test data.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace lumo;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;

using lumo::test::cp;
using lumo::test::readFile;

namespace {

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

    QString m_oldCurrent;
    // Created in init() and deleted in cleanup() for each test run, data rows included, so nothing
    // carries over between them.
    QTemporaryDir *m_dir = nullptr;
    FakePrompter *m_prompter = nullptr;
    FakeLauncher *m_launcher = nullptr;
    Services *m_services = nullptr;
    TfrmTemplates *m_window = nullptr;

    // Widgets are found by object name, so the names set in the window have to match the strings
    // used here and in the tests.
    QComboBox *list() const { return m_window->findChild<QComboBox *>(QStringLiteral("cb_templates")); }
    QPlainTextEdit *memo() const { return m_window->findChild<QPlainTextEdit *>(QStringLiteral("memo_text")); }
    QPushButton *button(const char *name) const { return m_window->findChild<QPushButton *>(QLatin1String(name)); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Takes raw bytes, so a test decides on line ends and encoding itself. The name is relative
    // and lands in the temporary directory that init() made current.
    void writeTemplates(const QByteArray &bytes)
    {
        QFile f(kTemplatesFileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Opens without blocking, for tests that go on working with the window from outside. Those
    // that need the dialog's result call exec() instead.
    void open()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->itemText(i);
        return out;
    }

    // The state with no templates: the list shows its placeholder and is disabled, as are save and
    // delete, which need a selected template.
    void verifyEmptyState()
    {
        QCOMPARE(list()->count(), 0);
        QCOMPARE(list()->currentIndex(), -1);
        QCOMPARE(list()->placeholderText(), QStringLiteral("<нет>"));
        QVERIFY(!list()->isEnabled());
        QVERIFY(!button("btn_save")->isEnabled());
        QVERIFY(!button("btn_delete")->isEnabled());
    }

private slots:
    void init()
    {
        m_oldCurrent = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // Must come before anything touches the templates file, since its name is relative.
        // Otherwise the tests would work on a file in the directory they were started from.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_prompter = new FakePrompter;
        m_launcher = new FakeLauncher;
        m_services = new Services{*m_prompter, *m_launcher};
        m_window = new TfrmTemplates(*m_services);
    }

    // Goes in the reverse order of init(): the window is deleted before the services it was given,
    // and those before the prompter and launcher they were made from.
    void cleanup()
    {
        delete m_window;
        delete m_services;
        delete m_launcher;
        delete m_prompter;
        // The process leaves the directory before it is deleted, as Windows does not remove a
        // directory that is some process's current one.
        QDir::setCurrent(m_oldCurrent);
        delete m_dir;
    }

    void tagWordDoubleClickedGoesInAtTheCursor()
    {
        open();
        memo()->setPlainText(QStringLiteral("АБ"));
        QTextCursor c = memo()->textCursor();
        // Between the two letters, so that inserting at the start, at the end or over the whole
        // text would give a different result.
        c.setPosition(1);
        memo()->setTextCursor(c);
        auto *tags = m_window->findChild<QListWidget *>(QStringLiteral("lb_tags"));
        const QList<QListWidgetItem *> bold = tags->findItems(QStringLiteral("<жирный>"), Qt::MatchExactly);
        QCOMPARE(bold.size(), 1);
        QVERIFY(!tags->findItems(QStringLiteral("<шрифт=12>"), Qt::MatchExactly).isEmpty());
        QVERIFY(!tags->findItems(QStringLiteral("</участник>"), Qt::MatchExactly).isEmpty());
        // The signal is sent directly, so the item does not have to be scrolled into view and hit
        // with the mouse.
        emit tags->itemDoubleClicked(bold.first());
        QCOMPARE(memo()->toPlainText(), QStringLiteral("А<жирный>Б"));
    }

    // The preview follows the editor for the first work, formatting included.
    void previewRendersTheFirstWork()
    {
        // Set before opening. The expected title and surname come from this work, which has three
        // participants.
        m_window->setPreviewWork(QStringLiteral(LUMO_TEST_DATA "/render/base/2/three.ldx"));
        open();
        memo()->setPlainText(QStringLiteral("<центр><жирный><название></жирный><новая строка></центр><разрыв><курсив><участник><фамилия></участник>"));
        auto *preview = m_window->findChild<QTextBrowser *>(QStringLiteral("tb_preview"));
        // Polls until the title shows up, as the preview need not be up to date right after the
        // edit. The checks below depend on this wait.
        QTRY_VERIFY(preview->toPlainText().startsWith(QStringLiteral("Свойства льда")));
        const QTextBlock title = preview->document()->firstBlock();
        // The alignment value can carry vertical flags as well, so these are masked off before
        // comparing.
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(preview->toPlainText().contains(PreviewWordProcessor::breakMark()));
        const QTextBlock last = preview->document()->lastBlock();
        // Only the start is compared, because the loop types the three surnames one after another
        // with nothing between them.
        QVERIFY(last.text().startsWith(QStringLiteral("ИВАНОВ")));
        QVERIFY(last.begin().fragment().charFormat().fontItalic());
    }

    void openingWithoutFile()
    {
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Экспорт в Word"));
        verifyEmptyState();
        QVERIFY(memo()->toPlainText().isEmpty());
    }

    void openingSkipsPairsWithoutSectionAndAnOddLine()
    {
        // Names and ids come in pairs. "Потерянный" points to t5, which has no section, and
        // "лишняя" has no id after it, so both are left out. The sections stand in the opposite
        // order to the list, which shows that texts are found by id and not by position.
        writeTemplates(cp(QStringLiteral("[templates]\r\nСписок\r\nt0\r\nПотерянный\r\nt5\r\nКарточки\r\nt1\r\nлишняя\r\n[/templates]\r\n"
                                         "[t1]\r\nвторой\r\n[/t1]\r\n[t0]\r\n  первый\r\nстрока 2  \r\n[/t0]\r\n")));
        // Put in before opening, to show that loading the first template replaces what the editor
        // held.
        memo()->setPlainText(QStringLiteral("left over"));
        open();
        QCOMPARE(items(), (QStringList{QStringLiteral("Список"), QStringLiteral("Карточки")}));
        QCOMPARE(list()->currentIndex(), 0);
        QVERIFY(button("btn_save")->isEnabled() && button("btn_delete")->isEnabled());
        QCOMPARE(memo()->toPlainText(), QStringLiteral("первый\nстрока 2"));
        list()->setCurrentIndex(1);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("второй"));
    }

    void addWithoutFileCreatesT0AndShowsIt()
    {
        open();
        // Blanks and line breaks around the text are expected to be gone both in the file and, for
        // this first template, in the editor, which is loaded again after the add.
        memo()->setPlainText(QStringLiteral("\n  <название>  \n"));
        m_prompter->inputs.enqueue(QStringLiteral("Список"));
        click("btn_add");
        QCOMPARE(m_prompter->texts(QStringLiteral("input")),
                 QStringList{QStringLiteral("Имя шаблона|Введите имя для создаваемого шаблона")});
        QCOMPARE(readFile(kTemplatesFileName),
                 cp(QStringLiteral("[templates]\r\nСписок\r\nt0\r\n[/templates]\r\n[t0]\r\n<название>\r\n[/t0]\r\n")));
        QCOMPARE(items(), QStringList{QStringLiteral("Список")});
        QCOMPARE(list()->currentIndex(), 0);
        QVERIFY(list()->isEnabled() && button("btn_save")->isEnabled());
        QCOMPARE(memo()->toPlainText(), QStringLiteral("<название>"));
    }

    void addCancelledOrEmptyWritesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("blanks only") << std::optional<QString>(QStringLiteral("   "));
    }
    // An absent answer is a cancelled prompt, an empty one is confirmed without a name, and a name
    // of blanks counts as empty. In none of these cases may the file be created.
    void addCancelledOrEmptyWritesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        open();
        m_prompter->inputs.enqueue(answer);
        click("btn_add");
        QVERIFY(!QFile::exists(kTemplatesFileName));
        verifyEmptyState();
    }

    void addReusesFreeIdAndSelectsTheNewEntry()
    {
        // Ids t0 and t2 are taken, so the new template should get t1, the lowest free one, and not
        // t3.
        writeTemplates("[templates]\r\nA\r\nt0\r\nC\r\nt2\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n[t2]\r\nc\r\n[/t2]\r\n");
        open();
        memo()->setPlainText(QStringLiteral("\nb  "));
        m_prompter->inputs.enqueue(QStringLiteral("B"));
        click("btn_add");
        QCOMPARE(items(), (QStringList{"A", "C", "B"}));
        QCOMPARE(list()->currentIndex(), 2);
        // Stored trimmed, but the editor is not reloaded beside saved templates.
        QCOMPARE(memo()->toPlainText(), QStringLiteral("\nb  "));
        // The new name goes to the end of the list, but its section is written ahead of the
        // existing ones. Section order has no meaning when the file is read.
        QVERIFY(readFile(kTemplatesFileName).startsWith("[templates]\r\nA\r\nt0\r\nC\r\nt2\r\nB\r\nt1\r\n[/templates]\r\n[t1]\r\nb\r\n[/t1]\r\n"));
    }

    void deleteAsksFirst()
    {
        writeTemplates("[templates]\r\nA\r\nt0\r\nB\r\nt1\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n[t1]\r\nb\r\n[/t1]\r\n");
        const QByteArray before = readFile(kTemplatesFileName);
        open();
        list()->setCurrentIndex(1);
        // Answers are queued before the click, since the question is asked while the click is
        // being handled.
        m_prompter->answers.enqueue(false);
        click("btn_delete");
        QCOMPARE(m_prompter->texts(QStringLiteral("question")),
                 QStringList{QStringLiteral("Вы действительно хотите удалить данный шаблон?")});
        QCOMPARE(readFile(kTemplatesFileName), before);
        QCOMPARE(items().size(), 2);

        m_prompter->answers.enqueue(true);
        click("btn_delete");
        QCOMPARE(items(), QStringList{"A"});
        QCOMPARE(list()->currentIndex(), 0);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("a"));
        // Both the name and id pair and the section of B are gone, and the entry that remains
        // keeps its id.
        QCOMPARE(readFile(kTemplatesFileName), QByteArray("[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n"));
    }

    // With no template left to show, the editor keeps the deleted text, so it can be added again
    // under a new name. The ids start over: the old one was t4, the new one is t0.
    void deletingTheLastKeepsTheTextAndAddStartsOver()
    {
        writeTemplates("[templates]\r\nA\r\nt4\r\n[/templates]\r\n[t4]\r\nlast text\r\n[/t4]\r\n");
        open();
        m_prompter->answers.enqueue(true);
        click("btn_delete");
        QCOMPARE(readFile(kTemplatesFileName), QByteArray("[templates]\r\n[/templates]\r\n"));
        verifyEmptyState();
        QCOMPARE(memo()->toPlainText(), QStringLiteral("last text"));

        m_prompter->inputs.enqueue(QStringLiteral("N"));
        click("btn_add");
        QCOMPARE(readFile(kTemplatesFileName), QByteArray("[templates]\r\nN\r\nt0\r\n[/templates]\r\n[t0]\r\nlast text\r\n[/t0]\r\n"));
        QVERIFY(list()->isEnabled() && button("btn_delete")->isEnabled());
    }

    void saveStoresTrimmedTextAndShowsIt()
    {
        writeTemplates("[templates]\r\nA\r\nt0\r\nB\r\nt1\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n[t1]\r\nb\r\n[/t1]\r\n");
        open();
        list()->setCurrentIndex(1);
        // Blanks are trimmed at both ends of the whole text, not line by line, and the break
        // between the two lines stays. The editor has LF there and the file CRLF.
        memo()->setPlainText(QStringLiteral("\n\n  <жирный>Итоги</жирный>\nвторая   \n"));
        click("btn_save");
        QCOMPARE(memo()->toPlainText(), QStringLiteral("<жирный>Итоги</жирный>\nвторая"));
        QCOMPARE(readFile(kTemplatesFileName),
                 cp(QStringLiteral("[templates]\r\nA\r\nt0\r\nB\r\nt1\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n"
                                   "[t1]\r\n<жирный>Итоги</жирный>\r\nвторая\r\n[/t1]\r\n")));
    }

    void refusedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("outside the code page")
            << QStringLiteral("日本")
            << QStringLiteral("Поле \"Шаблон экспорта\" содержит символ «日», который нельзя сохранить. Замените или удалите его.");
        // Stored as it is, this line would end section t0 early when read back. The blank in front
        // does not help it through, and the message quotes the line without that blank.
        QTest::newRow("a line of the file's own")
            << QStringLiteral("a\n [/t0]\nb")
            << QStringLiteral("Строка \"[/t0]\" шаблона совпадает со служебной строкой файла шаблонов, "
                              "и шаблон не удалось бы прочитать обратно. Измените эту строку.");
    }
    void refusedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        writeTemplates("[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n");
        const QByteArray before = readFile(kTemplatesFileName);
        open();
        memo()->setPlainText(text);
        click("btn_save");
        // Queued so that add has a name if it asks for one before checking the text. The test
        // holds whichever comes first.
        m_prompter->inputs.enqueue(QStringLiteral("B"));
        click("btn_add");
        // The same message twice, once from save and once from add, so both refuse the text for
        // the same reason.
        QCOMPARE(m_prompter->texts(QStringLiteral("information")), (QStringList{message, message}));
        QCOMPARE(readFile(kTemplatesFileName), before);
        QCOMPARE(memo()->toPlainText(), text);
    }

    void unwritableFileShowsTheErrorAndKeepsTheWindow()
    {
        writeTemplates("[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\na\r\n[/t0]\r\n");
        QFile::setPermissions(kTemplatesFileName, QFile::ReadOwner | QFile::ReadUser);
        open();
        memo()->setPlainText(QStringLiteral("changed"));
        click("btn_save");
        // Made writable again before the checks, because a failing check returns at once and would
        // leave a read-only file in the directory that cleanup() removes.
        QFile::setPermissions(kTemplatesFileName, QFile::ReadOwner | QFile::WriteOwner);
        const QStringList errors = m_prompter->texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QLatin1String("templates.ldx")), qPrintable(errors[0]));
        QVERIFY(m_window->isVisible());
        QCOMPARE(memo()->toPlainText(), QStringLiteral("changed"));
    }

    void continueAcceptsWithTheUnsavedText()
    {
        // exec() does not return until the dialog closes, so the work is put on a zero timer,
        // which fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [this] {
            memo()->setPlainText(QStringLiteral("строка 1\nстрока 2"));
            click("Button1");
        });
        QCOMPARE(m_window->exec(), int(QDialog::Accepted));
        // The caller gets the editor's text in code page bytes with CRLF line ends. It is what
        // stands in the editor now, not a stored template, and continuing creates no file.
        QCOMPARE(m_window->templateText(), cp(QStringLiteral("строка 1\r\nстрока 2")));
        QVERIFY(!QFile::exists(kTemplatesFileName));
    }

    void closingIsNotContinueAndEditsAreLostAtNextOpening()
    {
        writeTemplates("[templates]\r\nA\r\nt0\r\n[/templates]\r\n[t0]\r\nsaved\r\n[/t0]\r\n");
        // The timer has to be set before exec(), and again for the second opening, as a single
        // shot fires once.
        QTimer::singleShot(0, this, [this] {
            memo()->setPlainText(QStringLiteral("unsaved"));
            m_window->close();
        });
        QCOMPARE(m_window->exec(), int(QDialog::Rejected));
        QTimer::singleShot(0, this, [this] { QTest::keyClick(m_window, Qt::Key_Escape); });
        QCOMPARE(m_window->exec(), int(QDialog::Rejected));
        // The same window object is opened twice. The second opening loads the template again, so
        // "unsaved" is replaced by the text from the file.
        QCOMPARE(memo()->toPlainText(), QStringLiteral("saved"));
    }
};

// Widgets need a full QApplication, so this main is used and not the one without a GUI.
QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"

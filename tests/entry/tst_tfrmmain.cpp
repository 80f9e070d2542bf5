// The data-entry window driven as a pupil would use it, with its dialogs answered by
// the test; what it writes is read back with the store's readers.
#include "config/builtin.h"
#include "entry/entryrules.h"
#include "entry/tfrmaddchild.h"
#include "entry/tfrmaddteach.h"
#include "entry/tfrmmain.h"
#include "entry/tfrmsections.h"
#include "fakes.h"
#include "platform/services.h"
#include "store/tempfolder.h"
#include "widgets/phoneedit.h"
#include "store/attachments.h"
#include "store/cp1251.h"

#include <QScreen>
#include "store/linereader.h"
#include "store/workfile.h"
#include "store/workwriter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "store/leftovers.h"
#include "widgets/helpwindow.h"
#include "testfiles.h"

#include <QTextBrowser>
#include <QtTest>
#include <memory>

using namespace lumo;
using lumo::test::FakeDialogRunner;
using lumo::test::FakeLauncher;

using lumo::test::FakePrompter;

// After a save into the file the coordinator's program named.
const QString kSavedForHandOver =
    QStringLiteral("Успешно сохранено.\n\nРабота будет передана в базу данных, когда вы закроете это окно.");

namespace {

// The text has to be representable in Windows-1251, because the conversion result is unwrapped
// with no fallback. Record fields and file contents are compared as these bytes, not as Unicode.
QByteArray cp(const QString &text) { return cp1251::fromUnicode(text).value(); }
ConfigLines builtinConfig() { return configLinesFromBytes(builtinConfigBytes()); }

// Typing as a person does, Cyrillic included (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget *w, const QString &text)
{
    // The key code is 0 and no modifier is set, so the widget learns the character from the
    // event's text alone. sendEvent() delivers straight to the given widget and returns once it
    // has been handled, so each letter is processed before the next one is sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Looks a child up by object name and by type, so a widget of the right name but another class
// counts as missing. qFatal() then ends the whole test program, which is why callers use the
// pointer without a check. T can be plain QWidget where only the enabled state matters.
template<typename T>
T *field(QWidget *w, const char *name)
{
    T *f = w->findChild<T *>(QString::fromLatin1(name));
    if (!f)
        qFatal("no field %s", name);
    return f;
}

// An author the dialog accepts as it stands, so a test can spoil one field and know what caused
// the refusal. Field 6 is the joined form of fields 22, 23 and 24: "МОУ", "лицей" and "5" read as
// "МОУ лицей №5". Keep the two in step when changing either.
TDataChild sampleAuthor()
{
    TDataChild a;
    a[0] = cp(QStringLiteral("ПЕТРОВ"));
    a[1] = cp(QStringLiteral("Пётр"));
    a[2] = cp(QStringLiteral("Петрович"));
    a[6] = cp(QStringLiteral("МОУ лицей №5"));
    a[7] = cp(QStringLiteral("10 класс"));
    a[22] = cp(QStringLiteral("МОУ"));
    a[23] = cp(QStringLiteral("лицей"));
    a[24] = "5";
    return a;
}

// A window with its dialogs answered by the queued steps, in order.
struct Harness
{
    // Members are built in this order and destroyed in reverse. The prompter and the launcher have
    // to exist before services is built from them, and the window goes before the services it was
    // given.
    FakePrompter prompter;
    FakeLauncher launcher;
    FakeDialogRunner dialogs;
    Services services{prompter, launcher};
    std::unique_ptr<TfrmMain> window;
    // One entry per dialog run, taken from the front. A step receives the dialog in place of a
    // user, works its fields and buttons, and returns the result code that the window will see.
    QList<std::function<int(QDialog &)>> steps;
    QStringList shown; // object names of the dialogs run

    // The argument stands for the file named on the command line. If it holds a work, the window
    // loads it; if it does not exist yet, it is where the new work will be saved. An empty
    // argument gives a window with no save target.
    explicit Harness(ConfigLines config = builtinConfig(), const QString &argument = QString())
    {
        window = std::make_unique<TfrmMain>(services, std::move(config), argument);
        // Set before FormActivate(), so that a dialog opened from activation onwards goes to the
        // queued steps and does not wait for a person.
        services.dialogs = &dialogs;
        // The result is reset to Rejected before the step runs, so a step that returns d.result()
        // reports a refusal unless the dialog's own code accepted. A dialog for which nothing is
        // queued is answered as cancelled; its name still lands in shown, where a test can find
        // it.
        dialogs.answer = [this](QDialog &d) {
            shown << d.objectName();
            d.setResult(QDialog::Rejected);
            if (steps.isEmpty())
                return int(QDialog::Rejected);
            // takeFirst() removes the step before it is called, so a dialog opened from inside a
            // step would be answered by the next one in the queue.
            return steps.takeFirst()(d);
        };
        // Called directly because many tests never show the window and would otherwise miss what
        // activation does.
        window->FormActivate();
    }

    // Groups count from 1 and the list from 0, so group 2 is index 1. Setting the index does not
    // close a drop-down list, so the handler for that is called by hand.
    void chooseGroup(int group)
    {
        auto *cb = field<QComboBox>(window.get(), "cb_group");
        cb->setCurrentIndex(group - 1);
        window->cb_groupCloseUp();
    }

    // The section dialog picks the node of the code and confirms.
    void chooseSection(const QByteArray &code)
    {
        // Queued before the click below, since the dialog runs inside that call. Each node is made
        // current and the dialog is asked for its code, until the two match. If no node matches,
        // the last one visited stays current and is confirmed, so the code must exist in the tree
        // of the group chosen beforehand.
        steps << [code](QDialog &d) {
            auto &s = static_cast<TfrmSections &>(d);
            QTreeWidgetItemIterator it(s.tree());
            for (; *it; ++it) {
                s.tree()->setCurrentItem(*it);
                if (s.GetSelectedSection() == code)
                    break;
            }
            s.btn_okClick();
            return d.result();
        };
        window->lbl_changeSectClick();
    }

    // Fills in just what the dialog demands. The school number is left out, so the school reads
    // "МОУ школа" with no "№" part, and index 8 of the grade list is "9 класс"; newWorkEndToEnd()
    // relies on both.
    void addAuthor()
    {
        steps << [](QDialog &d) {
            field<QLineEdit>(&d, "edt_surname")->setText(QStringLiteral("ИВАНОВ"));
            field<QLineEdit>(&d, "edt_name")->setText(QStringLiteral("Иван"));
            field<QLineEdit>(&d, "edt_secondname")->setText(QStringLiteral("Иванович"));
            field<QComboBox>(&d, "cmb_type")->setEditText(QStringLiteral("МОУ"));
            field<QComboBox>(&d, "cmb_name")->setEditText(QStringLiteral("школа"));
            field<QComboBox>(&d, "edt_grade")->setCurrentIndex(8);
            static_cast<TfrmAddChild &>(d).btn_okClick();
            return d.result();
        };
        window->lbl_addAutorClick();
    }

    // The place of work is filled in along with the three names because the dialog refuses a
    // supervisor without it.
    void addTeacher()
    {
        steps << [](QDialog &d) {
            field<QLineEdit>(&d, "edt_surname")->setText(QStringLiteral("Смирнова"));
            field<QLineEdit>(&d, "edt_name")->setText(QStringLiteral("Анна"));
            field<QLineEdit>(&d, "edt_secondname")->setText(QStringLiteral("Львовна"));
            field<QLineEdit>(&d, "edt_work")->setText(QStringLiteral("учитель физики"));
            static_cast<TfrmAddTeach &>(d).btn_okClick();
            return d.result();
        };
        window->lbl_addTeacherClick();
    }

    // Call it after chooseSection() when the theme has to survive: sections 7, 8 and 9 put in a
    // theme of their own, and leaving one of them empties the field.
    void setTheme(const QString &theme) { field<QLineEdit>(window.get(), "edt_theme")->setText(theme); }
};

// A complete work with a stored document, written by the writer itself.
QString writeSampleWork(const QString &folder, const QByteArray &document)
{
    // The writer is given the attachment as a name and a folder, so the document has to be on disk
    // before the work is written. Once it is written, a test may delete the document, as the work
    // file carries its contents.
    test::writeFile(folder + QStringLiteral("/Отчёт.doc"), document);
    WorkRecord r;
    r.group = 2;
    r.section = "2.2";
    r.theme = cp(QStringLiteral("Кристаллы соли"));
    // The non-breaking space and the empty last line are there on purpose.
    // QPlainTextEdit::toPlainText() turns such a space into an ordinary one, and a trailing empty
    // line is easily dropped, so both put the unchanged round trip to the test.
    r.texts.insert("description", {cp(QStringLiteral("Первая строка")), cp(QStringLiteral("вторая\xA0строка")), ""});
    r.texts.insert("con", {cp(QStringLiteral("Вывод"))});
    r.authors.append(sampleAuthor());
    r.supervisors.append(TDataTeach{cp(QStringLiteral("Смирнова")), cp(QStringLiteral("Анна")), cp(QStringLiteral("Львовна")),
                                    cp(QStringLiteral("учитель химии")), "", ""});
    r.attachments.append({QStringLiteral("Отчёт.doc"), folder});
    const QString path = folder + QStringLiteral("/work.ldx");
    writeWorkFile(path, r);
    return path;
}

} // namespace

// Qt Test runs the private slots in one process. A slot ending in _data fills the table for the
// slot it is named after, which then runs once per row. Windows, dialogs and fakes are local to a
// slot, but TempFolder(), the list of files left for exit and the current directory are shared, so
// a test that touches them must put them back.
class TestTfrmMain : public QObject
{
    Q_OBJECT
private slots:
    void startsLockedUntilAGroupIsChosen()
    {
        Harness h;
        auto *save = field<QWidget>(h.window.get(), "btn_save");
        QVERIFY(!save->isEnabled());
        QVERIFY(!field<QWidget>(h.window.get(), "list_autors")->isEnabled());
        QVERIFY(!h.window->memo("description")->isEnabled());
        // The contrast with the memo above is the point: some texts depend on the group and stay
        // locked until it is known, while this one can be filled in from the start.
        QVERIFY(h.window->memo("science")->isEnabled());
        // With the built-in configuration chooseGroup() therefore takes 1 to 4.
        QCOMPARE(field<QComboBox>(h.window.get(), "cb_group")->count(), 4);
        h.chooseGroup(1);
        QVERIFY(save->isEnabled());
        QVERIFY(h.window->memo("description")->isEnabled());
        // With a group but no section the box holds a prompt and not a section, so its text cannot
        // be used to tell whether a section was chosen; form().section() can.
        QCOMPARE(field<QLineEdit>(h.window.get(), "edt_sect")->text(), QStringLiteral("Нажмите ссылку изменить..."));
    }

    // What is missing decides where the form takes the pupil.
    void mandatoryChecksMoveToTheMissingItem_data()
    {
        // Counts the items already filled in: 0 none, 1 the group, 2 also the section, 3 also the
        // theme. The next one is what the save should miss, so stage 2 has a section but no theme
        // and expects the focus in edt_theme.
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("focus");   // widget expected to hold the focus
        QTest::addColumn<QString>("dialog");  // dialog expected to open
        QTest::newRow("group") << 0 << QStringLiteral("cb_group") << QString();
        QTest::newRow("section") << 1 << QString() << QStringLiteral("TfrmSections");
        QTest::newRow("theme") << 2 << QStringLiteral("edt_theme") << QString();
        QTest::newRow("author") << 3 << QString() << QStringLiteral("TfrmAddChild");
    }
    void mandatoryChecksMoveToTheMissingItem()
    {
        QFETCH(int, stage);
        QFETCH(QString, focus);
        QFETCH(QString, dialog);
        QTemporaryDir dir;
        Harness h(builtinConfig(), dir.filePath(QStringLiteral("new.ldx")));
        // QApplication::focusWidget() reports nothing for a window that is not active, so this
        // test needs the window really on screen.
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        // The conditions add up and do not exclude one another: stage 3 passes through all three,
        // in the order the form needs, because the section tree depends on the group.
        if (stage >= 1)
            h.chooseGroup(2);
        if (stage >= 2)
            h.chooseSection("2.2");
        if (stage >= 3)
            h.setTheme(QStringLiteral("Тема"));
        // chooseSection() has logged its own dialog by now; without the clearing it would be
        // counted as one the save had opened.
        h.shown.clear();
        // No step is queued, so a dialog the save opens is cancelled at once and the work stays
        // incomplete.
        h.window->btn_saveClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Заполнены не все обязательные поля")});
        // The focus may arrive through the event loop, hence the retrying comparison. The null
        // check covers the moments when no widget has it.
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(h.shown, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("new.ldx"))));
    }

    void standardThemeIsLocked_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("theme");
        QTest::newRow("7") << QByteArray("7") << QStringLiteral("Конкурс изобретательных");
        QTest::newRow("8") << QByteArray("8") << QStringLiteral("Конкурс интеллектуалов");
        QTest::newRow("9") << QByteArray("9") << QStringLiteral("Конкурс эрудитов-знатоков");
    }
    void standardThemeIsLocked()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, theme);
        Harness h;
        h.chooseGroup(3);
        // Typed first, to show that a section with a fixed theme replaces what the pupil had
        // written.
        h.setTheme(QStringLiteral("Своя"));
        h.chooseSection(code);
        auto *edit = field<QLineEdit>(h.window.get(), "edt_theme");
        QCOMPARE(edit->text(), theme);
        QVERIFY(!edit->isEnabled());
        // Going back to an ordinary section unlocks the field and empties it. The earlier "Своя"
        // does not return, and the fixed theme must not linger as if the pupil had chosen it.
        h.chooseSection("1.1");
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(field<QLineEdit>(h.window.get(), "edt_sect")->text(),
                 QStringLiteral("(1.1) Современные физико-технические системы"));
    }

    void sectionDialogShowsOnlyTheGroupsTreeAndDescriptions()
    {
        Harness h;
        h.chooseGroup(1);
        QStringList roots;
        // Capturing a local by reference works here because the step runs inside
        // lbl_changeSectClick(), while roots is still alive.
        h.steps << [&roots](QDialog &d) {
            auto &s = static_cast<TfrmSections &>(d);
            for (int i = 0; i < s.tree()->topLevelItemCount(); ++i)
                roots << s.tree()->topLevelItem(i)->text(0);
            // Nothing was selected, so OK answers with a message and does not accept. The result
            // stays at the Rejected set by the harness, and the form must keep its empty section.
            s.btn_okClick();
            return d.result();
        };
        h.window->lbl_changeSectClick();
        QCOMPARE(roots, (QStringList{QStringLiteral("Конкурсы начальной школы"), QStringLiteral("Конкурс реферативных работ")}));
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Вы не выбрали секцию или симпозиум")});
        QCOMPARE(h.window->form().section(), QByteArray());

        h.chooseGroup(2);
        QString description;
        h.steps << [&description](QDialog &d) {
            auto &s = static_cast<TfrmSections &>(d);
            // The top level holds headings; the sections are below them. The first child under the
            // first heading of group 2 is 1.1.
            s.tree()->setCurrentItem(s.tree()->topLevelItem(0)->child(0));
            description = s.description();
            // A double click confirms by itself: btn_okClick() is not called here, yet the section
            // reaches the form.
            s.SectTreeViewDblClick();
            return d.result();
        };
        h.window->lbl_changeSectClick();
        QVERIFY(!description.isEmpty());
        QCOMPARE(h.window->form().section(), QByteArray("1.1"));
    }

    void noTeacherSectionDisablesSupervisors()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("new.ldx"));
        // In this configuration group 1 has two sections that differ in what matters here: 1.1
        // takes supervisors and 1.2 does not.
        Harness h(readFileLines(QStringLiteral(LUMO_TEST_DATA "/entry/noteacher-config.txt")), target);
        h.chooseGroup(1);
        h.chooseSection("1.1");
        auto *teachers = field<QWidget>(h.window.get(), "list_teachers");
        auto *addTeacher = field<QWidget>(h.window.get(), "lbl_addTeacher");
        QVERIFY(teachers->isEnabled() && addTeacher->isEnabled());
        // Entered while supervisors are still allowed, so that the change of section below has
        // something to leave out of the file.
        h.addTeacher();
        h.chooseSection("1.2");
        QVERIFY(!teachers->isEnabled());
        QVERIFY(!addTeacher->isEnabled());
        h.setTheme(QStringLiteral("Тема"));
        h.addAuthor();
        h.window->btn_saveClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList{kSavedForHandOver});
        const WorkReader reader(target);
        QCOMPARE(reader.field("section"), QByteArray("1.2"));
        // The supervisor entered under 1.1 must not reach the file of a section without
        // supervisors, while the author beside it must.
        QVERIFY(!reader.has("t1"));
        QVERIFY(reader.has("a1"));
    }

    void onlyOneAuthorAndSelectionMessages()
    {
        Harness h;
        h.chooseGroup(2);
        // Both lists are empty, so editing and deleting have nothing to act on and each answers
        // with its own message, author first and supervisor second.
        h.window->lbl_editAutorClick();
        h.window->lbl_delTeacherClick();
        h.addAuthor();
        QCOMPARE(field<QListWidget>(h.window.get(), "list_autors")->item(0)->text(), QStringLiteral("ИВАНОВ Иван Иванович"));
        // No step is queued: the second author is turned down by a message, the third in the list
        // below.
        h.window->lbl_addAutorClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("information")),
                 (QStringList{QStringLiteral("Не выбран автор"), QStringLiteral("Не выбран руководитель"),
                              QStringLiteral("Возможно добавить лишь одного автора")}));
        auto *list = field<QListWidget>(h.window.get(), "list_autors");
        // Deleting acts on the current row, so one has to be chosen first; without it the answer
        // would be "Не выбран автор" again.
        list->setCurrentRow(0);
        h.window->lbl_delAutorClick();
        QCOMPARE(list->count(), 0);
        // The visible list and the form's own records are separate, and an author left in the
        // second could still be saved.
        QVERIFY(h.window->form().authors.isEmpty());
    }

    // The dialog's own checks, in their order, with the page and field they move to.
    void authorDialogChecks_data()
    {
        QTest::addColumn<QStringList>("fill"); // name=value pairs over a complete author
        // Read together with focus. An empty focus means the dialog must accept without a word. A
        // focus with an empty message means it must refuse with one message whose wording is not
        // compared.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("page");
        QTest::newRow("complete") << QStringList{} << QString() << QString() << 0;
        // Both fields are empty but the focus goes to the first, which shows that checking stops
        // at the first gap and gives one message, not two.
        QTest::newRow("type empty") << QStringList{QStringLiteral("cmb_type="), QStringLiteral("cmb_name=")}
                                    << QStringLiteral("Заполнены не все обязательные поля") << QStringLiteral("cmb_type") << 0;
        // Two spaces count as nothing entered.
        QTest::newRow("name blank") << QStringList{QStringLiteral("cmb_name=  ")}
                                    << QStringLiteral("Заполнены не все обязательные поля") << QStringLiteral("cmb_name") << 0;
        QTest::newRow("patronymic") << QStringList{QStringLiteral("edt_secondname=")}
                                    << QStringLiteral("Заполнены не все обязательные поля") << QStringLiteral("edt_secondname") << 0;
        // The mother's details may be left out altogether, as in the complete row, but a surname
        // alone calls for the name too. That field is on page 1, so the dialog has to turn the
        // page before it can move the focus there.
        QTest::newRow("mother's surname alone") << QStringList{QStringLiteral("edt_mothersurname=Иванова")}
                                                << QStringLiteral("Заполнены не все обязательные поля")
                                                << QStringLiteral("edt_mothername") << 1;
        // Only part of the mask is filled, which is neither an empty phone nor a whole one.
        QTest::newRow("half a phone") << QStringList{QStringLiteral("edtm_phone=(351)12")} << QString() << QStringLiteral("edtm_phone") << 0;
        // The smiley has no code in Windows-1251, so the value could not be written to the file.
        QTest::newRow("outside the code page") << QStringList{QStringLiteral("edt_mail=a☺@b.ru")} << QString()
                                               << QStringLiteral("edt_mail") << 0;
        // A field holding exactly this line would read as the closing tag of the first author's
        // block.
        QTest::newRow("tag line") << QStringList{QStringLiteral("edt_mail=[/a1]")}
                                  << QStringLiteral("Поле \"E-mail\" содержит строку «[/a1]», которая совпадает со служебной "
                                                    "строкой файла работы и испортила бы его. Измените эту строку, например "
                                                    "уберите квадратные скобки.")
                                  << QStringLiteral("edt_mail") << 0;
        // Brackets by themselves are allowed; it is a whole line equal to a tag that is refused.
        QTest::newRow("bracketed mail kept") << QStringList{QStringLiteral("edt_mail=[a]@b.ru")} << QString() << QString() << 0;
    }
    void authorDialogChecks()
    {
        QFETCH(QStringList, fill);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(int, page);
        FakePrompter prompter;
        FakeLauncher launcher;
        Services services{prompter, launcher};
        TfrmAddChild d(services);
        // Starting from a complete author leaves the row's changes as the sole reason for a
        // refusal.
        d.setRecord(sampleAuthor());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The split is at the first "=", and everything after it is the value. "cmb_type=" gives
        // an empty value, which clears the field, and blanks after the sign are kept.
        for (const QString &pair : fill) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            QWidget *w = field<QWidget>(&d, name.toLatin1().constData());
            if (auto *c = qobject_cast<QComboBox *>(w))
                c->setEditText(value);
            else if (auto *p = qobject_cast<PhoneEdit *>(w)) {
                // The mask takes digits from the cursor onwards, so typing has to begin at
                // position 0.
                p->setFocus();
                p->setCursorPosition(0);
                // The mask supplies the brackets itself, so they are stripped: "(351)12" is typed
                // as 35112, five digits of the ten it needs.
                typeText(p, value.mid(1).remove(QLatin1Char(')')));
            } else
                static_cast<QLineEdit *>(w)->setText(value);
        }
        // A real click: the focus leaves the field first, as it does for a person.
        QTest::mouseClick(field<QPushButton>(&d, "btn_ok"), Qt::LeftButton);
        // Gives events still waiting in the queue a chance to run before the result is read.
        QTest::qWait(20);
        if (focus.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(prompter.calls.isEmpty());
            return;
        }
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // One refusal means one message, even when leaving the field and pressing OK could each
        // have found the same mistake.
        QCOMPARE(prompter.calls.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(prompter.calls.first().text, message);
        QCOMPARE(d.pages()->currentIndex(), page);
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    void authorDialogBuildsTheRecord()
    {
        FakePrompter prompter;
        FakeLauncher launcher;
        Services services{prompter, launcher};
        TfrmAddChild d(services);
        // Holds three fields that the dialog has no widgets for. They must come back untouched at
        // the end, or editing an author would lose data.
        TDataChild given;
        given[3] = "01.02.2008";
        given[8] = "0";
        given[11] = cp(QStringLiteral("ОВД района"));
        d.setRecord(given);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The letters are typed in the wrong case and sent one by one, as the dialog corrects
        // them. The author's surname ends up in capitals, while the first name turns from "пЁТР"
        // into "Пётр" and the father's surname, typed in capitals, keeps just the first one.
        typeText(field<QLineEdit>(&d, "edt_surname"), QStringLiteral("петров"));
        typeText(field<QLineEdit>(&d, "edt_name"), QStringLiteral("пЁТР"));
        typeText(field<QLineEdit>(&d, "edt_secondname"), QStringLiteral("петрович"));
        typeText(field<QLineEdit>(&d, "edt_fathersurname"), QStringLiteral("ПЕТРОВ"));
        typeText(field<QLineEdit>(&d, "edt_fathername"), QStringLiteral("ПЁТР"));
        typeText(field<QLineEdit>(&d, "edt_fathersecondname"), QStringLiteral("иванович"));
        auto *phone = field<PhoneEdit>(&d, "edtm_phone");
        phone->setFocus();
        phone->setCursorPosition(0);
        // Ten digits fill the mask exactly and are stored with its punctuation, as
        // "(351)123-45-67".
        typeText(phone, QStringLiteral("3511234567"));
        field<QComboBox>(&d, "cmb_type")->setEditText(QStringLiteral("МОУ"));
        field<QComboBox>(&d, "cmb_name")->setEditText(QStringLiteral("школа"));
        field<QLineEdit>(&d, "_edt_numb")->setText(QStringLiteral("5"));
        field<QComboBox>(&d, "edt_grade")->setCurrentIndex(12); // "2 курс"
        d.btn_okClick();
        // The messages are joined so that a failure prints what the dialog complained about, which
        // a bare check of the result would not.
        QCOMPARE(prompter.texts(QStringLiteral("information")).join(QLatin1Char('|')), QString());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Four letters were typed, so the cursor must stand after the fourth. Replacing the text
        // to correct its case could otherwise throw the cursor elsewhere and scramble the typing.
        QCOMPARE(field<QLineEdit>(&d, "edt_name")->cursorPosition(), 4);
        const TDataChild &r = d.record();
        QCOMPARE(r[0], cp(QStringLiteral("ПЕТРОВ")));
        QCOMPARE(r[1], cp(QStringLiteral("Пётр")));
        QCOMPARE(r[2], cp(QStringLiteral("Петрович")));
        QCOMPARE(r[4], QByteArray("(351)123-45-67"));
        // Put together from the three parts below, with "№" added before the number. The parts are
        // stored as well, in fields 22 to 24.
        QCOMPARE(r[6], cp(QStringLiteral("МОУ школа №5")));
        QCOMPARE(r[7], cp(QStringLiteral("2 курс")));
        QCOMPARE(r[13] + '|' + r[14] + '|' + r[15], cp(QStringLiteral("Петров|Пётр|Иванович")));
        QCOMPARE(r[16], QByteArray()); // the untouched mask gives nothing
        QCOMPARE(r[22] + '|' + r[23] + '|' + r[24], cp(QStringLiteral("МОУ|школа|5")));
        // Fields the dialog does not show come back as they were given.
        QCOMPARE(r[3], QByteArray("01.02.2008"));
        QCOMPARE(r[8], QByteArray("0"));
        QCOMPARE(r[11], cp(QStringLiteral("ОВД района")));
    }

    void supervisorDialogChecks()
    {
        FakePrompter prompter;
        FakeLauncher launcher;
        Services services{prompter, launcher};
        TfrmAddTeach d(services);
        // The last two values are not touched by this test and must come through both presses of
        // OK unchanged.
        d.setRecord(TDataTeach{"", "", "", "", "(351)000-00-00", "x"});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The first letter is raised, but the part after the hyphen stays as typed, so a double
        // surname keeps its own capitals.
        typeText(field<QLineEdit>(&d, "edt_surname"), QStringLiteral("смирнова-ПЕТРОВА"));
        typeText(field<QLineEdit>(&d, "edt_name"), QStringLiteral("анна"));
        typeText(field<QLineEdit>(&d, "edt_secondname"), QStringLiteral("львовна"));
        // The place of work is still empty, so this press is refused. The dialog stays usable:
        // once the field is filled, the second press accepts.
        d.btn_okClick();
        QCOMPARE(prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Заполнены не все обязательные поля")});
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edt_work"));
        field<QLineEdit>(&d, "edt_work")->setText(QStringLiteral("учитель"));
        d.btn_okClick();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const TDataTeach &t = d.record();
        QCOMPARE(cp1251::toUnicode(t[0]), QStringLiteral("Смирнова-ПЕТРОВА"));
        QCOMPARE(cp1251::toUnicode(t[1]), QStringLiteral("Анна"));
        QCOMPARE(t[4], QByteArray("(351)000-00-00"));
        QCOMPARE(t[5], QByteArray("x"));
    }

    // A new work from the empty form to the file the coordinator's program waits for.
    void newWorkEndToEnd()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("LumoDataFile.ldx"));
        // The length 2 is needed because the literal holds a zero byte, at which a plain
        // conversion would stop. These last bytes show that attachments are stored as binary data
        // and not as text.
        const QByteArray document = QByteArray(300, 'z') + QByteArray("\x00\xFF", 2);
        test::writeFile(dir.filePath(QStringLiteral("Работа.doc")), document);
        Harness h(builtinConfig(), target);
        h.chooseGroup(2);
        // Section codes are Windows-1251 bytes, not Unicode: \xE0 is the small Cyrillic letter
        // "а".
        h.chooseSection("2.1.\xE0");
        h.setTheme(QStringLiteral("Звёзды"));
        h.addAuthor();
        h.addTeacher();
        h.window->AddFile(dir.filePath(QStringLiteral("Работа.doc")));
        // Adding the same path again is ignored without a message: the list keeps one row, and the
        // save notice is the sole information text at the end. documentOfAStoredNameIsRefused()
        // covers a new file that has the name of a stored one.
        h.window->AddFile(dir.filePath(QStringLiteral("Работа.doc")));
        QCOMPARE(field<QTreeWidget>(h.window.get(), "lv_files")->topLevelItemCount(), 1);
        h.window->memo("hyp")->setPlainText(QStringLiteral("Строка 1\nСтрока 2"));
        h.window->btn_saveClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList{kSavedForHandOver});

        const Lines lines = readFileLines(target);
        // The opening block tells what kind of file this is, and "w" is a work.
        // loadRefusesAFileThatIsNoWork() offers a file with another letter there.
        QCOMPARE(lines.mid(0, 6), (Lines{"[level]", "w", "[/level]", "[w]", "[data]", "[group]"}));
        const WorkReader reader(target);
        QCOMPARE(reader.field("group"), QByteArray("2"));
        QCOMPARE(reader.field("section"), QByteArray("2.1.\xE0"));
        QCOMPARE(reader.field("theme"), cp(QStringLiteral("Звёзды")));
        QCOMPARE(*reader.lines("hyp"), (Lines{cp(QStringLiteral("Строка 1")), cp(QStringLiteral("Строка 2"))}));
        // A text left blank is still written, as one empty line, so a reader finds its tag.
        QCOMPARE(*reader.lines("dis"), Lines{""});
        const QList<TDataChild> authors = reader.authors();
        QCOMPARE(authors.size(), 1);
        QCOMPARE(authors[0][6], cp(QStringLiteral("МОУ школа")));
        QCOMPARE(authors[0][7], cp(QStringLiteral("9 класс")));
        QCOMPARE(reader.supervisors().size(), 1);
        const TagRange f1 = findAttachment(target, cp(QStringLiteral("Работа.doc")));
        QVERIFY(f1.found());
        QCOMPARE(decodeAttachment(target, f1).value(), document);
        QVERIFY(h.launcher.calls.isEmpty());
    }

    // A line that reads as one of the file's own tags would cut the work short.
    void tagLineIsRefusedBracketedTextKept_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("hyp");
        // How the message must begin. Left empty, it means the text is harmless and the save must
        // succeed.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("theme") << QStringLiteral("[/data]") << QString()
                               << QStringLiteral("Поле \"Тема вашей научной работы\" содержит строку «[/data]»");
        // Surrounding blanks and the case of the letter do not disguise a tag: the line matches
        // the first author's a1 and is quoted in the message without its blanks.
        QTest::newRow("text line") << QStringLiteral("Звёзды") << QStringLiteral("Гипотеза\n  [A1]  \nконец")
                                   << QStringLiteral("Поле \"5. Гипотеза\" содержит строку «[A1]»");
        // Bracketed text that equals no tag is kept, even "[2]" alone on its line.
        QTest::newRow("references kept") << QStringLiteral("[см. приложение]")
                                         << QStringLiteral("[1] Иванов И. И.\n[2]") << QString();
    }
    void tagLineIsRefusedBracketedTextKept()
    {
        QFETCH(QString, theme);
        QFETCH(QString, hyp);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("new.ldx"));
        Harness h(builtinConfig(), target);
        h.chooseGroup(2);
        h.chooseSection("2.1.\xE0");
        h.setTheme(theme);
        h.addAuthor();
        h.window->memo("hyp")->setPlainText(hyp);
        h.window->btn_saveClick();
        const QStringList shown = h.prompter.texts(QStringLiteral("information"));
        QCOMPARE(shown.size(), 1);
        if (refusal.isEmpty()) {
            QCOMPARE(shown.first(), kSavedForHandOver);
            QCOMPARE(WorkReader(target).field("theme"), cp(theme));
        } else {
            QVERIFY2(shown.first().startsWith(refusal), qPrintable(shown.first()));
            // The refusal comes before anything is written, so no file may appear.
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // Nothing changed: the work goes back byte for byte, stored document included.
    void loadedWorkSavesBackUnchanged()
    {
        QTemporaryDir dir;
        const QString path = writeSampleWork(dir.path(), QByteArray(1000, 'q'));
        // With the original gone, the document can come from nowhere but the work file itself.
        QFile::remove(dir.filePath(QStringLiteral("Отчёт.doc")));
        const QByteArray before = test::readFile(path);
        Harness h(builtinConfig(), path);
        QCOMPARE(h.window->saveTarget(), path);
        QCOMPARE(field<QComboBox>(h.window.get(), "cb_group")->currentIndex(), 1);
        QCOMPARE(field<QLineEdit>(h.window.get(), "edt_theme")->text(), QStringLiteral("Кристаллы соли"));
        QCOMPARE(field<QListWidget>(h.window.get(), "list_autors")->item(0)->text(), QStringLiteral("ПЕТРОВ Пётр Петрович"));
        // A stored document shows the path of its work file with "?" after it, which sets it apart
        // from a file still on disk.
        QCOMPARE(field<QTreeWidget>(h.window.get(), "lv_files")->topLevelItem(0)->text(1), path + QLatin1Char('?'));
        // Yes to saving into the same file. With nothing queued the prompter answers No, which the
        // next test uses.
        h.prompter.answers.enqueue(true);
        h.window->btn_saveClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("question")), QStringList{QStringLiteral("Сохранить в прежний файл?")});
        QCOMPARE(h.prompter.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(test::readFile(path), before);
    }

    // "No" leads to the destination; stored documents travel with the "?" rows, and the
    // destination's taken names are passed over.
    void saveElsewhereKeepsStoredDocuments()
    {
        QTemporaryDir dir;
        const QString path = writeSampleWork(dir.path(), QByteArray(128, 'k'));
        QTemporaryDir out;
        // With the plain name and "(1)" both taken, the work has to go to "(2)", and neither
        // existing file may be overwritten.
        test::writeFile(out.filePath(QStringLiteral("LumoDataFile.ldx")), "x");
        test::writeFile(out.filePath(QStringLiteral("LumoDataFile(1).ldx")), "x");
        test::writeFile(dir.filePath(QStringLiteral("extra.txt")), "extra");
        Harness h(builtinConfig(), path);
        int asked = 0;
        // The first function says where to save: false with a folder, or true for the disc route.
        // The second would burn the disc and can stay empty, as this route does not reach it.
        h.window->setDestination([&] { ++asked; return std::optional<SaveDestination>(SaveDestination{false, out.path() + '/'}); },
                                 {});
        h.window->AddFile(dir.filePath(QStringLiteral("extra.txt")));
        const QByteArray before = test::readFile(path);
        h.window->btn_saveClick(); // question answered No
        QCOMPARE(asked, 1);
        QCOMPARE(test::readFile(path), before);
        const QString written = out.filePath(QStringLiteral("LumoDataFile(2).ldx"));
        QVERIFY(QFileInfo::exists(written));
        // Stored documents come first and newly added ones after them, in the order of the rows.
        QCOMPARE(attachmentNames(written), (Lines{cp(QStringLiteral("Отчёт.doc")), "extra.txt"}));
        QCOMPARE(decodeAttachment(written, findAttachment(written, cp(QStringLiteral("Отчёт.doc")))).value(),
                 QByteArray(128, 'k'));
        QCOMPARE(decodeAttachment(written, findAttachment(written, "extra.txt")).value(), QByteArray("extra"));
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList()); // success is not announced
    }

    void cdRouteStagesTheWorkAndReportsAFailedStart()
    {
        QTemporaryDir dir;
        const QString path = writeSampleWork(dir.path(), QByteArray(10, 'c'));
        Harness h(builtinConfig(), path);
        QStringList handed;
        bool staged = false;
        // The leading true chooses the disc. The second function stands in for the burning: it
        // receives the prepared files and reports failure with a reason, which the window has to
        // show.
        h.window->setDestination([] { return std::optional<SaveDestination>(SaveDestination{true, QStringLiteral("/nonexistent-cd/")}); },
                                 [&](const QStringList &files, QString *reason) {
                                     handed = files;
                                     // Read inside the callback because the staged file exists
                                     // just for the length of this call; it is gone once the save
                                     // returns, whether or not the burning started.
                                     staged = WorkReader(files.first()).has("a1");
                                     *reason = QStringLiteral("нет диска");
                                     return false;
                                 });
        h.window->btn_saveClick();
        QCOMPARE(handed.size(), 1);
        QCOMPARE(QFileInfo(handed.first()).fileName(), QStringLiteral("LumoDataFile.ldx"));
        QVERIFY(staged);
        QVERIFY(!QFileInfo::exists(handed.first()));
        QCOMPARE(h.prompter.texts(QStringLiteral("error")), QStringList{QStringLiteral("Ошибка при записи диска\n\nнет диска")});
    }

    // A work that cannot be staged for the disc is one error, and the disc is not asked for.
    void cdRouteFailedWriteShowsOneError()
    {
        QTemporaryDir dir;
        const QString path = writeSampleWork(dir.path(), QByteArray(10, 'c'));
        // The same path the disc route stages its work at; the folder created there gets in its
        // way. The inner folder keeps it from being empty, so it cannot simply be removed like an
        // empty one.
        const QString staged = TempFolder() + QStringLiteral("LumoDataFile.ldx");
        QVERIFY(QDir().mkpath(staged + QStringLiteral("/blocked"))); // a folder where the file would go
        Harness h(builtinConfig(), path);
        int burns = 0;
        // This one reports success, so that the count and not a second error shows whether burning
        // was attempted.
        h.window->setDestination([] { return std::optional<SaveDestination>(SaveDestination{true, QStringLiteral("/nonexistent-cd/")}); },
                                 [&](const QStringList &, QString *) { ++burns; return true; });
        h.window->btn_saveClick();
        // Cleared away before the checks, because a failed QCOMPARE leaves the function at once
        // and the folder would then block the other disc test, which stages at the same path.
        QDir(staged).removeRecursively();
        QCOMPARE(burns, 0);
        const QStringList errors = h.prompter.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Произошла ошибка при создании базы данных")));
    }

    void failedWriteSaysSoAndLeavesNothing()
    {
        QTemporaryDir dir;
        // The folder "gone" is never created, so the file cannot be opened for writing.
        const QString target = dir.filePath(QStringLiteral("gone/LumoDataFile.ldx"));
        Harness h(builtinConfig(), target);
        h.chooseGroup(2);
        h.chooseSection("1.1");
        h.setTheme(QStringLiteral("Тема"));
        h.addAuthor();
        h.window->btn_saveClick();
        const QStringList errors = h.prompter.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Произошла ошибка при создании базы данных\n\n")));
        QVERIFY(errors.first().contains(QStringLiteral("LumoDataFile.ldx")));
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList());
        // Neither the missing folder nor a half-written file may be left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void loadRefusesAFileThatIsNoWork()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("info.ldx"));
        // Properly tagged and with the right extension, but its level is "s" where a work has "w",
        // so it has to be refused by its contents.
        test::writeFile(path, "[level]\r\ns\r\n[/level]\r\n[data]\r\nx\r\n[/data]\r\n");
        Harness h;
        h.chooseGroup(2);
        h.chooseSection("1.1");
        h.setTheme(QStringLiteral("Тема"));
        h.addAuthor();
        // Everything typed up to here must survive the refused load, which means the file has to
        // be judged before the form is cleared.
        h.window->memo("hyp")->setPlainText(QStringLiteral("набранный текст"));
        h.prompter.files.enqueue({path});
        h.window->btn_loadClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("openFiles")), QStringList{QStringLiteral("Загрузить работу|Данные|*.ldx|Все файлы|*.*")});
        QCOMPARE(h.prompter.texts(QStringLiteral("error")), QStringList{QStringLiteral("Неверный формат файла")});
        // A refused file must not become the save target, or the next save would overwrite it.
        QCOMPARE(h.window->saveTarget(), QString());
        // What was typed is still there.
        QCOMPARE(h.window->form().section(), QByteArray("1.1"));
        QCOMPARE(field<QLineEdit>(h.window.get(), "edt_theme")->text(), QStringLiteral("Тема"));
        QCOMPARE(h.window->form().authors.size(), 1);
        QCOMPARE(h.window->memo("hyp")->toPlainText(), QStringLiteral("набранный текст"));
    }

    void storedDocumentsOpenAndExtract()
    {
        QTemporaryDir dir;
        const QString path = writeSampleWork(dir.path(), QByteArray("report bytes"));
        QTemporaryDir target;
        // A file of the same name is already there, so extracting has to ask before replacing it.
        test::writeFile(target.filePath(QStringLiteral("Отчёт.doc")), "older");
        Harness h(builtinConfig(), path);
        auto *files = field<QTreeWidget>(h.window.get(), "lv_files");
        // The menu depends on the current row, so a row is chosen before updateFileMenu() works
        // out which entries are enabled.
        files->setCurrentItem(files->topLevelItem(0));
        h.window->updateFileMenu();
        const QList<QAction *> items = h.window->fileMenu()->actions();
        QVERIFY(items[0]->isEnabled() && items[1]->isEnabled() && items[2]->isEnabled());

        h.window->mi_openClick();
        QCOMPARE(h.launcher.calls.size(), 1);
        QCOMPARE(h.launcher.calls[0].kind, QStringLiteral("document"));
        // What is launched is a copy unpacked from the work file, so its bytes are compared with
        // the stored ones.
        QCOMPARE(test::readFile(h.launcher.calls[0].path), QByteArray("report bytes"));

        h.prompter.folders.enqueue(target.path());
        h.prompter.answers.enqueue(false); // keep the file that is there
        h.window->mi_extractAllClick();
        QCOMPARE(test::readFile(target.filePath(QStringLiteral("Отчёт.doc"))), QByteArray("older"));
        h.prompter.folders.enqueue(target.path());
        h.prompter.answers.enqueue(true);
        h.window->mi_extractAllClick();
        QCOMPARE(test::readFile(target.filePath(QStringLiteral("Отчёт.doc"))), QByteArray("report bytes"));

        // At the program's end the copy opened goes; the one saved by the user stays.
        const QString opened = h.launcher.calls[0].path;
        QVERIFY(QFileInfo::exists(opened));
        // The clean-up done when the program ends, called by hand. The copy cannot go any sooner,
        // since the program that opened it may still be reading it.
        removeFilesLeftForExit();
        QVERIFY(!QFileInfo::exists(opened));
        QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("Отчёт.doc"))));

        h.window->lbl_delFileClick();
        QCOMPARE(files->topLevelItemCount(), 0);
        // The list is now empty, so the same click has nothing to delete and answers with a
        // message.
        h.window->lbl_delFileClick();
        QCOMPARE(h.prompter.texts(QStringLiteral("information")), QStringList{QStringLiteral("Вы не выбрали файл")});
    }

    // The work file would give back the stored document for both rows once saved again.
    void documentOfAStoredNameIsRefused()
    {
        QTemporaryDir dir;
        const QString path = writeSampleWork(dir.path(), QByteArray("stored"));
        // The contents differ from the stored document, so taking the file silently would leave
        // unclear which version the work holds.
        test::writeFile(dir.filePath(QStringLiteral("Отчёт.doc")), "newer on disk");
        Harness h(builtinConfig(), path);
        h.window->AddFile(dir.filePath(QStringLiteral("Отчёт.doc")));
        QCOMPARE(field<QTreeWidget>(h.window.get(), "lv_files")->topLevelItemCount(), 1);
        QCOMPARE(h.prompter.texts(QStringLiteral("information")),
                 QStringList{QStringLiteral("В списке уже есть файл с именем «Отчёт.doc». Файлы работы различаются только "
                                            "по имени: переименуйте один из них и добавьте его снова.")});
    }

    void helpOpensTheChildPage()
    {
        Harness h;
        QTemporaryDir cwd;
        const QString old = QDir::currentPath();
        // An empty current directory shows that the help page is found without depending on where
        // the program was started.
        QDir::setCurrent(cwd.path());
        h.window->btn_helpClick();
        // Restored before the checks, because a failed one returns at once and would leave later
        // tests in a folder that is about to be deleted.
        QDir::setCurrent(old);
        QCOMPARE(h.launcher.calls.size(), 1);
        QVERIFY(h.launcher.calls[0].path.endsWith(QStringLiteral("HelpChild.html")));
        QVERIFY(test::readFile(h.launcher.calls[0].path).contains("<html"));
    }

    void helpWithoutAViewerShowsItsOwnWindow()
    {
        Harness h;
        // Stands for a computer on which nothing opens the page, so the program has to show the
        // help itself.
        h.launcher.openResult = false;
        h.window->btn_helpClick();
        auto *help = h.window->findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Люмо")));
        QVERIFY(h.prompter.calls.isEmpty());
        // A web link that nothing opens shows its address.
        emit help->browser()->anchorClicked(QUrl(QStringLiteral("https://lumo-conf.ru/")));
        // The launcher still reports failure, so the link is not lost: the pupil gets one message
        // with the address to copy.
        QCOMPARE(h.prompter.texts(QStringLiteral("information")).size(), 1);
        QVERIFY(h.prompter.texts(QStringLiteral("information")).first().contains(QStringLiteral("https://lumo-conf.ru/")));
        help->close();
    }

    void ctrlQClosesTheWindowCentredOnTheScreen()
    {
        Harness h;
        // The position and the frame can be trusted only once the window is on screen; before that
        // the frame has no real borders to measure.
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        const QRect screen = h.window->screen()->availableGeometry();
        // The frame includes the title bar and borders, so it is the whole window that is centred.
        // One pixel of difference is allowed below because QRect::center() rounds to whole pixels.
        const QRect frame = h.window->frameGeometry();
        // Centred where it fits, else against the screen's edge.
        if (frame.width() <= screen.width())
            QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        else
            QCOMPARE(frame.left(), screen.left());
        QTest::keyClick(h.window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!h.window->isVisible());
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestTfrmMain)
#include "tst_tfrmmain.moc"

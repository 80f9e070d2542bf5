/*
 * Drives the school page as a user would: it types, moves the focus, saves and loads, then looks
 * at the fields, the recorded messages and info.ldx. A Fixture gives each test its own temporary
 * folder, page and fake prompter, so no test sees another's file or messages. Tests that depend on
 * focus first check that the window became active, because focus cannot move in an inactive one.
 * Refused input makes save() return false and shows a message, whereas a failed write throws
 * IoError.
 */
#include "fakes.h"
#include "fulldisk.h"
#include "platform/services.h"
#include "widgets/phoneedit.h"
#include "school/schoolpage.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "testfiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace lumo;
using lumo::test::FakeLauncher;
using lumo::test::FakePrompter;

namespace {

// The two texts the page reports through the prompter's "information" call; tests compare them
// whole, so a changed wording must be changed here too.
const QString kMissing = QStringLiteral("Заполнены не все обязательные поля");
const QString kSaved = QStringLiteral("Успешно сохранено");

// Unwraps the conversion unchecked, so it suits only text that the code page can hold.
QByteArray cp(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

// One page with test doubles, shown and active so that the focus can move.
struct Fixture
{
    // Creates the base folder only under its default name. A test that passes another name starts
    // without the folder and decides itself whether and when to make it.
    explicit Fixture(const QString &baseName = QStringLiteral("base"))
        : services{prompter, launcher}
    {
        base = dir.filePath(baseName) + QLatin1Char('/');
        if (baseName == QLatin1String("base"))
            QDir().mkpath(base);
        page = std::make_unique<SchoolPage>(services, base);
        page->resize(707, 439);
        page->show();
        QApplication::setActiveWindow(page.get());
        // Kept rather than checked, because QVERIFY returns only from the function it stands in
        // and could not stop the calling test.
        ready = QTest::qWaitForWindowActive(page.get());
    }

    // Finds a widget of the page by object name and type. The warning names the absent field,
    // which a later failure on the null pointer would not.
    template<class T = QWidget>
    T *field(const QString &name) const
    {
        T *w = page->findChild<T *>(name);
        if (!w)
            qWarning("no field %s", qPrintable(name));
        return w;
    }
    QLineEdit *edit(const QString &name) const { return field<QLineEdit>(name); }
    PhoneEdit *phone(const QString &name) const { return field<PhoneEdit>(name); }
    QComboBox *combo(const QString &name) const { return field<QComboBox>(name); }

    void setText(const QString &name, const QString &text) const
    {
        // Combo boxes are tried first, so one call serves both kinds of field. The edit text is
        // set directly and need not be an entry of the list.
        if (QComboBox *c = page->findChild<QComboBox *>(name))
            c->setEditText(text);
        else
            edit(name)->setText(text);
    }

    // Leaves out type, name and city, which a new page already holds, and the number and phones,
    // which may stay empty. After this call save() has nothing to refuse.
    void fillMandatory() const
    {
        setText("edt_address", QStringLiteral("ул. Ленина, 1"));
        setText("edt_email", QStringLiteral("lyceum5@mail.ru"));
        setText("edt_coordSurname", QStringLiteral("Иванова"));
        setText("edt_coordName", QStringLiteral("Мария"));
        setText("edt_coordPatronymic", QStringLiteral("Петровна"));
        setText("edt_dirSurname", QStringLiteral("Сидоров"));
        setText("edt_dirName", QStringLiteral("Пётр"));
        setText("edt_dirPatronymic", QStringLiteral("Ильич"));
    }

    QString infoPath() const { return base + QStringLiteral("info.ldx"); }

    bool focusIsIn(const QString &name) const
    {
        QWidget *w = field(name);
        QWidget *focus = QApplication::focusWidget();
        // A child of the field counts as well, so a field made of several widgets matches
        // whichever part holds the focus.
        return w && focus && (focus == w || w->isAncestorOf(focus));
    }

    void focus(QWidget *w) const
    {
        // Entering by Tab makes a line edit select its text or move its caret, so tests that need
        // a certain caret position set it after this call.
        w->setFocus(Qt::TabFocusReason);
        // Lets queued reactions to the focus change run before the test goes on.
        QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last: the folder still exists while the page is being torn
    // down.
    QTemporaryDir dir;
    QString base;
    FakePrompter prompter;
    FakeLauncher launcher;
    // Built from the two doubles, so it must be declared after them; the page, which uses it,
    // comes later still and is destroyed before it.
    Services services;
    std::unique_ptr<SchoolPage> page;
    bool ready = false;
};

// typeText() takes Latin-1 only; this types any text, one key event a character.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // The character travels as the event's text, which is what a line edit inserts. Digits
        // also get their real key code, so "7" arrives as Key_7; other characters need none.
        QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        // Sent synchronously and straight to the widget, whether or not it has the focus, so the
        // result can be read as soon as the call returns.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class TestSchoolPage : public QObject
{
    Q_OBJECT
private slots:
    void dropDownsOfferTheirEntries()
    {
        Fixture f;
        QComboBox *type = f.combo("cmb_type");
        QComboBox *name = f.combo("cmb_name");
        QComboBox *city = f.combo("cmb_city");
        // These starting values are what lets fillMandatory() skip the three institution fields.
        QCOMPARE(type->currentText(), QStringLiteral("МОУ"));
        QCOMPARE(name->currentText(), QStringLiteral("лицей"));
        QCOMPARE(city->currentText(), QStringLiteral("Челябинск"));
        QStringList types;
        for (int i = 0; i < type->count(); ++i)
            types << type->itemText(i);
        QCOMPARE(types, QStringList({"МОУ", "МБОУ", "МАОУ", "МАУДОД"}));
        QCOMPARE(name->count(), 5);
        QCOMPARE(name->itemText(3), QStringLiteral("центр"));
        // Long lists are checked by their length and a few entries; index 31 is the last of 32, so
        // an entry added or dropped shows up.
        QCOMPARE(city->count(), 32);
        QCOMPARE(city->itemText(5), QStringLiteral("Озёрск"));
        QCOMPARE(city->itemText(31), QStringLiteral("Аргаяш"));
        QVERIFY(type->isEditable() && name->isEditable() && city->isEditable());
    }

    void typingOpensTheList()
    {
        Fixture f;
        QVERIFY(f.ready);
        QComboBox *city = f.combo("cmb_city");
        // The field starts with "Челябинск"; without clearing it the typed letters would join that
        // name and match nothing.
        city->lineEdit()->clear();
        f.focus(city);
        typeText(city->lineEdit(), QStringLiteral("Ко"));
        QTRY_VERIFY(city->completer()->popup()->isVisible());
        // Typing goes on in the field, and any other text may stand there.
        typeText(city->lineEdit(), QStringLiteral("ркинское"));
        QCOMPARE(city->currentText(), QStringLiteral("Коркинское"));
        // Closes the popup, a window of its own, before the page is destroyed.
        city->completer()->popup()->hide();
    }

    // The long fifth name is wider than its field: both lists must still show it whole.
    void listsShowEveryEntryWhole()
    {
        Fixture f;
        QVERIFY(f.ready);
        // Compares the visible width of the list with the width each row asks for; a single row
        // that is wider fails the whole list.
        const auto fitsAll = [](QAbstractItemView *view) {
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                if (view->viewport()->width() < view->sizeHintForIndex(index).width())
                    return false;
            }
            return true;
        };
        for (const char *name : {"cmb_type", "cmb_name", "cmb_city"}) {
            QComboBox *combo = f.combo(QLatin1String(name));
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            QVERIFY2(fitsAll(combo->view()), name);
            combo->hidePopup();

            combo->lineEdit()->clear();
            f.focus(combo);
            // No institution type begins with "а", yet its list must open too, so offering only
            // entries that start with the typed text would fail here.
            typeText(combo->lineEdit(), QStringLiteral("а"));
            QTRY_VERIFY(combo->completer()->popup()->isVisible());
            // The completer's popup is a separate view from the drop-down list, so its width has
            // to be right independently.
            QVERIFY2(fitsAll(combo->completer()->popup()), name);
            combo->completer()->popup()->hide();
        }
    }

    void saveChecks_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("filler");
        QTest::addColumn<QString>("focus");
        QTest::newRow("type") << QStringList{"cmb_type"} << "" << "cmb_type";
        QTest::newRow("type of blanks") << QStringList{"cmb_type"} << "   " << "cmb_type";
        QTest::newRow("city") << QStringList{"cmb_city"} << "" << "cmb_city";
        QTest::newRow("name") << QStringList{"cmb_name"} << " " << "cmb_name";
        // From here the rows pin down the order of the check: type, city, name, coordinator,
        // address, e-mail, director. It is not the order of the file, where the address precedes
        // the coordinator. Most rows empty two neighbours in that order, naming the later one
        // first, so the result cannot come from the order of emptying.
        QTest::newRow("type before city") << QStringList{"cmb_city", "cmb_type"} << "" << "cmb_type";
        QTest::newRow("city before name") << QStringList{"cmb_name", "cmb_city"} << "" << "cmb_city";
        QTest::newRow("institution before people") << QStringList{"edt_coordSurname", "cmb_name"} << "" << "cmb_name";
        QTest::newRow("coordinator surname") << QStringList{"edt_address", "edt_coordSurname"} << "" << "edt_coordSurname";
        QTest::newRow("coordinator name") << QStringList{"edt_coordName", "edt_dirName"} << "" << "edt_coordName";
        QTest::newRow("coordinator patronymic") << QStringList{"edt_email", "edt_coordPatronymic"} << "  " << "edt_coordPatronymic";
        QTest::newRow("address before e-mail") << QStringList{"edt_dirSurname", "edt_email", "edt_address"} << "" << "edt_address";
        QTest::newRow("e-mail") << QStringList{"edt_dirPatronymic", "edt_email"} << "" << "edt_email";
        QTest::newRow("director surname") << QStringList{"edt_dirName", "edt_dirSurname"} << "" << "edt_dirSurname";
        QTest::newRow("director name") << QStringList{"edt_dirPatronymic", "edt_dirName"} << "" << "edt_dirName";
        QTest::newRow("director patronymic") << QStringList{"edt_dirPatronymic"} << "" << "edt_dirPatronymic";
    }
    void saveChecks()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, filler);
        QFETCH(QString, focus);
        Fixture f;
        QVERIFY(f.ready);
        f.fillMandatory();
        for (const QString &name : emptied)
            f.setText(name, filler);
        // Starts from the optional number field, so finding the focus in the expected field proves
        // that save() moved it there.
        f.focus(f.edit("edt_number"));

        QVERIFY(!f.page->save());
        // Exactly one message is allowed, however many fields are empty.
        QCOMPARE(f.prompter.texts("information"), QStringList{kMissing});
        QVERIFY2(f.focusIsIn(focus), qPrintable(QApplication::focusWidget()->objectName()));
        QVERIFY(!QFile::exists(f.infoPath()));
    }

    void refusedTextKeepsTheFileAndFocusesTheField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("outside the code page") << "edt_dirName" << QStringLiteral("Zoë😀") << "\"Имя директора\"";
        // The emoji whole, not a half of it that no font can draw.
        QTest::newRow("emoji") << "edt_dirName" << QStringLiteral("Иван😀") << "«😀»";
        QTest::newRow("pasted line break") << "edt_address" << QStringLiteral("ул. Мира\n5") << "\"Адрес\"";
        QTest::newRow("city outside the code page") << "cmb_city" << QStringLiteral("Ꙋфа") << "\"Город\"";
    }
    void refusedTextKeepsTheFileAndFocusesTheField()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, inMessage);
        Fixture f;
        QVERIFY(f.ready);
        f.fillMandatory();
        // Comes after fillMandatory(), which would otherwise overwrite the bad text.
        f.setText(name, text);
        f.focus(f.edit("edt_number"));
        QVERIFY(!f.page->save());
        const QStringList errors = f.prompter.texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(inMessage), qPrintable(errors.first()));
        QVERIFY(f.focusIsIn(name));
        // The check must come before any writing: a refused form does not even create the file.
        QVERIFY(!QFile::exists(f.infoPath()));
    }

    void successfulSaveWritesTheFile()
    {
        Fixture f;
        QVERIFY(f.ready);
        f.fillMandatory();
        // Blanks count as no number for the caption, so it ends at "лицей", but the number's own
        // line keeps the three blanks as typed.
        f.setText("edt_number", QStringLiteral("   "));
        QVERIFY(f.page->save());
        QCOMPARE(f.prompter.texts("information"), QStringList{kSaved});

        QFile file(f.infoPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 cp(QStringLiteral("[level]\r\ns\r\n[/level]\r\n[data]\r\n"
                                   "МОУ лицей\r\nул. Ленина, 1\r\n\r\nlyceum5@mail.ru\r\n"
                                   "Иванова\r\nМария\r\nПетровна\r\n\r\n\r\n"
                                   "Сидоров\r\nПётр\r\nИльич\r\n\r\n\r\n"
                                   "МОУ\r\nлицей\r\n   \r\nЧелябинск\r\n[/data]\r\n")));
        // What save() wrote must be accepted by load(), not merely match the expected bytes.
        QVERIFY(f.page->load());
    }

    void saveToAMissingBaseFolderThrows()
    {
        // The fixture does not create this folder, and save() is expected not to create it either.
        Fixture f(QStringLiteral("nowhere"));
        f.fillMandatory();
        try {
            // The form itself is complete, so the only thing that can go wrong here is the
            // writing. That has to surface as an exception, not as a false return.
            f.page->save();
            QFAIL("no error for a missing base folder");
        } catch (const IoError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(f.infoPath())), qPrintable(e.message()));
        }
        // Success must not be announced before the file is really written.
        QVERIFY(f.prompter.texts("information").isEmpty());
    }

    void fullDiskKeepsTheOldFile()
    {
        Fixture f(QStringLiteral("disk/base"));
        // Set up before the base folder is made inside it. Declared after the fixture, so it is
        // also gone before the temporary folder is removed.
        lumo::test::FullDisk disk(f.dir.filePath(QStringLiteral("disk")));
        QVERIFY(QDir().mkpath(f.base));
        const QByteArray old = "[level]\r\ns\r\n[/level]\r\n[data]\r\nold\r\n[/data]\r\n";
        {
            // The inner block closes the file, which flushes the old content to the disk before
            // the disk is filled.
            QFile file(f.infoPath());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        f.fillMandatory();
        disk.fill();
        // Stays empty when nothing is thrown, and then the check below fails. Keeping the text
        // also lets the disk be released before any check can leave the test.
        QString error;
        try {
            f.page->save();
        } catch (const IoError &e) {
            error = e.message();
        }
        disk.release();
        QVERIFY2(error.contains(QDir::toNativeSeparators(f.infoPath())), qPrintable(error));
        QVERIFY(f.prompter.texts("information").isEmpty());
        QFile file(f.infoPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Only the old file may remain; a partly written companion left beside it would show up in
        // this list.
        QCOMPARE(QDir(f.base).entryList(QDir::Files), QStringList{"info.ldx"});
    }

    void touchedIncompletePhoneKeepsTheFocus()
    {
        Fixture f;
        QVERIFY(f.ready);
        PhoneEdit *phone = f.phone("edtreg_workPhone");
        f.focus(phone);
        // Position 5 is the first digit after "(___)", so the area code stays blank. Four digits
        // then give "(___)123-4_-__", three short of a number.
        phone->setCursorPosition(5);
        typeText(phone, "1234");
        QCOMPARE(phone->displayText(), QStringLiteral("(___)123-4_-__"));

        QTest::keyClick(phone, Qt::Key_Tab);
        // Waits for the focus to come back, since the page may return it only after the Tab has
        // been handled.
        QTRY_COMPARE(QApplication::focusWidget(), phone);
        QCOMPARE(f.prompter.texts("error").size(), 1);
        QVERIFY(f.prompter.texts("error").first().contains("\"Телефон рабочий\""));

        // Escape gives back what the field held on entry; then it may be left.
        QTest::keyClick(phone, Qt::Key_Escape);
        QCOMPARE(phone->displayText(), QStringLiteral("(___)___-__-__"));
        QTest::keyClick(phone, Qt::Key_Tab);
        // Gives a delayed return of the focus time to happen; checking at once could pass too
        // early.
        QTest::qWait(20);
        QVERIFY(QApplication::focusWidget() != phone);
        // Counts every kind of call, so leaving the restored field must not have added a message.
        QCOMPARE(f.prompter.calls.size(), 1);
    }

    // The click on Save takes the focus out of the field and saves: one message.
    void saveFromAnIncompletePhoneSaysItOnce()
    {
        Fixture f;
        QVERIFY(f.ready);
        // With all else in order, the unfinished phone is the only reason to refuse.
        f.fillMandatory();
        auto *save = new QPushButton(QStringLiteral("Сохранить"), f.page.get());
        // Both paths now lead to a complaint: leaving the phone field, and the save that the same
        // click starts.
        QObject::connect(save, &QPushButton::clicked, f.page.get(), [&f] { f.page->save(); });
        save->show();
        PhoneEdit *phone = f.phone("edtreg_workPhone");
        f.focus(phone);
        phone->setCursorPosition(5);
        typeText(phone, "1234");
        QTest::mouseClick(save, Qt::LeftButton);
        // Leaves time for a second message to appear before they are counted.
        QTest::qWait(50);
        QCOMPARE(f.prompter.texts("error").size(), 1);
        QVERIFY(f.prompter.texts("error").first().contains("\"Телефон рабочий\""));
        QTRY_COMPARE(QApplication::focusWidget(), phone);
    }

    void phoneThatMayBeLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clearAfter");
        QTest::addColumn<QString>("stored");
        QTest::newRow("untouched") << "" << false << "";
        QTest::newRow("seven digits") << "1234567" << false << "(___)123-45-67";
        QTest::newRow("with area code") << "3511234567" << false << "(351)123-45-67";
        // Erasing everything brings back the empty mask, which may be left and is stored as an
        // empty line, just like an untouched field.
        QTest::newRow("typed, then erased") << "123" << true << "";
    }
    void phoneThatMayBeLeft()
    {
        QFETCH(QString, typed);
        QFETCH(bool, clearAfter);
        QFETCH(QString, stored);
        Fixture f;
        QVERIFY(f.ready);
        PhoneEdit *phone = f.phone("edtreg_fax");
        f.focus(phone);
        // Ten digits include the area code and start at the front of the mask; shorter input
        // starts at position 5, after the bracket.
        phone->setCursorPosition(typed.size() == 10 ? 0 : 5);
        typeText(phone, typed);
        if (clearAfter) {
            phone->selectAll();
            QTest::keyClick(phone, Qt::Key_Backspace);
        }
        f.focus(f.edit("edt_email"));
        QTest::qWait(20);
        QVERIFY(f.focusIsIn("edt_email"));
        QVERIFY(f.prompter.calls.isEmpty());

        // Touches no phone field, so what was typed above is what gets saved.
        f.fillMandatory();
        QVERIFY(f.page->save());
        // The four lines from "[level]" to "[data]" come before the data, so a line number is
        // shifted by 4 to find it in the file.
        QCOMPARE(readFileLines(f.infoPath()).at(4 + FaxLine), stored.toLatin1());
    }

    void incompletePhoneIsRefusedOnSave()
    {
        Fixture f;
        QVERIFY(f.ready);
        f.fillMandatory();
        PhoneEdit *phone = f.phone("edtreg_phone");
        // Puts in two of the seven digits without the user ever entering the field, so the check
        // on leaving it cannot step in and save() has to find the gap itself.
        phone->setStoredText(QStringLiteral("(351)12_-__-__"));
        f.focus(f.edit("edt_number"));
        QVERIFY(!f.page->save());
        // value(0) yields an empty string when there is no message, so the check fails cleanly
        // instead of reading past the list.
        QVERIFY(f.prompter.texts("error").value(0).contains("\"Телефон\""));
        QVERIFY(f.focusIsIn("edtreg_phone"));
        QVERIFY(!QFile::exists(f.infoPath()));
    }

    void nameFieldsTakeACapital_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("coordinator surname") << "edt_coordSurname" << "" << 0 << "иванова" << "Иванова";
        QTest::newRow("letter Ё") << "edt_dirName" << "" << 0 << "ёлкин" << "Ёлкин";
        QTest::newRow("latin") << "edt_dirPatronymic" << "" << 0 << "smith" << "Smith";
        // After each key the caret goes to the end, so the second letter lands there.
        QTest::newRow("typing in the middle") << "edt_coordName" << "Петров" << 2 << "тт" << "Петтровт";
        // The old first letter keeps its capital when a new one is typed before it, which gives
        // two capitals in a row.
        QTest::newRow("new first letter") << "edt_dirSurname" << "петров" << 0 << "с" << "СПетров";
        QTest::newRow("other fields keep their case") << "edt_address" << "" << 0 << "ул. мира" << "ул. мира";
    }
    void nameFieldsTakeACapital()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        QVERIFY(f.ready);
        QLineEdit *edit = f.edit(name);
        edit->setText(initial);
        f.focus(edit);
        // Set after the focus, because entering the field by Tab selects its text, and typing
        // would then replace it all.
        edit->setCursorPosition(caret);
        typeText(edit, typed);
        QCOMPARE(edit->text(), expected);
        // Rewriting the text must leave the caret at the end. The address is left out because its
        // text is not rewritten.
        if (name != QLatin1String("edt_address"))
            QCOMPARE(edit->cursorPosition(), int(expected.size()));
        QVERIFY(!edit->hasSelectedText());
    }

    void loadFillsTheFields_data()
    {
        QTest::addColumn<int>("lines");
        // Files may stop after the phones or partway through the four institution lines, so the
        // row lengths fall around those limits.
        QTest::newRow("14 lines") << 14;
        QTest::newRow("15 lines") << 15;
        QTest::newRow("17 lines") << 17;
        QTest::newRow("18 lines") << 18;
    }
    void loadFillsTheFields()
    {
        QFETCH(int, lines);
        // In file order, with the caption first. It agrees with the type, name and number further
        // on, which is needed for the file to save back unchanged, as save() composes it anew.
        const QStringList data = {
            "МБОУ гимназия №2", "пр. Победы, 10", "(351)123-45-67", "gym2@mail.ru", "Котова", "Анна", "Юрьевна",
            "(___)765-43-21", "", "Орлов", "Игорь", "Львович", "(351)111-22-33", "", "МБОУ", "гимназия", "2", "Миасс"};
        Lines file = {"[level]", "s", "[/level]", "[data]"};
        for (int i = 0; i < lines; ++i)
            file << cp(data.at(i));
        file << "[/data]";
        Fixture f;
        test::writeFile(f.infoPath(), joinCrLf(file));
        // Values that differ from both the file and the page's defaults, so a field that load()
        // left alone can be told from one it filled or reset.
        f.setText("cmb_type", QStringLiteral("МАОУ"));
        f.setText("cmb_name", QStringLiteral("школа"));
        f.setText("edt_number", QStringLiteral("9"));
        f.setText("cmb_city", QStringLiteral("Аша"));

        QVERIFY(f.page->load());
        QCOMPARE(f.edit("edt_address")->text(), QStringLiteral("пр. Победы, 10"));
        QCOMPARE(f.phone("edtreg_phone")->displayText(), QStringLiteral("(351)123-45-67"));
        QCOMPARE(f.phone("edtreg_workPhone")->displayText(), QStringLiteral("(___)765-43-21"));
        // An empty line in the file is shown as the empty mask.
        QCOMPARE(f.phone("edtreg_homePhone")->displayText(), QStringLiteral("(___)___-__-__"));
        QCOMPARE(f.edit("edt_dirPatronymic")->text(), QStringLiteral("Львович"));
        QCOMPARE(f.phone("edtreg_fax")->displayText(), QStringLiteral("(___)___-__-__"));
        // Each of the last four fields is taken only when its line exists. With 15 lines the type
        // becomes "МБОУ", while "школа", "9" and "Аша" stay.
        QCOMPARE(f.combo("cmb_type")->currentText(), lines > 14 ? QStringLiteral("МБОУ") : QStringLiteral("МАОУ"));
        QCOMPARE(f.combo("cmb_name")->currentText(), lines > 15 ? QStringLiteral("гимназия") : QStringLiteral("школа"));
        QCOMPARE(f.edit("edt_number")->text(), lines > 16 ? QStringLiteral("2") : QStringLiteral("9"));
        QCOMPARE(f.combo("cmb_city")->currentText(), lines > 17 ? QStringLiteral("Миасс") : QStringLiteral("Аша"));

        // What was loaded saves back unchanged.
        if (lines == 18) {
            QVERIFY(f.page->save());
            QCOMPARE(readFileLines(f.infoPath()), file);
        }
    }

    void loadWithoutAValidFile_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no data tag") << QByteArray("[level]\r\ns\r\n[/level]\r\n");
    }
    void loadWithoutAValidFile()
    {
        QFETCH(QByteArray, bytes);
        Fixture f;
        if (!bytes.isEmpty())
            test::writeFile(f.infoPath(), bytes);
        // Typed before loading, to prove that a failed load() changes nothing; the same goes for
        // the default city checked below.
        f.setText("edt_address", QStringLiteral("typed before"));
        QVERIFY(!f.page->load());
        QCOMPARE(f.edit("edt_address")->text(), QStringLiteral("typed before"));
        QCOMPARE(f.combo("cmb_city")->currentText(), QStringLiteral("Челябинск"));
    }

    void loadedPhoneRestoresOnEscape()
    {
        Fixture f;
        QVERIFY(f.ready);
        // Three data lines are enough to load: caption, address and phone.
        test::writeFile(f.infoPath(), "[level]\r\ns\r\n[/level]\r\n[data]\r\nx\r\ny\r\n(351)123-45-67\r\n[/data]\r\n");
        QVERIFY(f.page->load());
        PhoneEdit *phone = f.phone("edtreg_phone");
        f.focus(phone);
        // Position 9 is the "4" of "45". The mask overwrites in place, so "99" turns "45" into
        // "99" and the remaining digits do not move.
        phone->setCursorPosition(9);
        typeText(phone, "99");
        QCOMPARE(phone->displayText(), QStringLiteral("(351)123-99-67"));
        QTest::keyClick(phone, Qt::Key_Escape);
        // Escape returns to the loaded number, not to the empty mask: what counts is the content
        // when the field was entered.
        QCOMPARE(phone->displayText(), QStringLiteral("(351)123-45-67"));
    }

    void layoutFitsThePageArea()
    {
        Fixture f;
        QVERIFY(f.ready);
        // There is no file, so this returns false and the page is measured with its default
        // content.
        f.page->load();
        QCoreApplication::processEvents();
        // The smallest size the layout accepts must fit the area; otherwise the window would be
        // forced to grow or parts would be squeezed.
        const QSize min = f.page->minimumSizeHint();
        QVERIFY2(min.width() <= 707 && min.height() <= SchoolPage::kAreaHeight,
                 qPrintable(QStringLiteral("%1 x %2").arg(min.width()).arg(min.height())));
        const QRect area = f.page->rect();
        QList<QWidget *> parts;
        for (QWidget *w : f.page->findChildren<QWidget *>()) {
            // Takes only visible direct children. The inner parts of a combo box lie inside it and
            // would otherwise be reported as overlapping.
            if (w->parentWidget() != f.page.get() || !w->isVisible())
                continue;
            const QRect r(w->mapTo(f.page.get(), QPoint(0, 0)), w->size());
            QVERIFY2(area.contains(r), qPrintable(w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className())));
            // A label smaller than its size hint would show its text cut off.
            if (auto *label = qobject_cast<QLabel *>(w))
                QVERIFY2(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height(),
                         qPrintable(label->text()));
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
            parts << w;
        }
        // Compares each pair once. The parts share a parent, so their geometries are in the same
        // coordinates.
        for (int i = 0; i < parts.size(); ++i)
            for (int j = i + 1; j < parts.size(); ++j)
                QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                         qPrintable(parts[i]->objectName() + " / " + parts[j]->objectName()));
        // Leaves a picture of the page in the temporary folder for inspection by eye; the test
        // does not depend on it.
        f.page->grab().save(QDir::temp().filePath(QStringLiteral("school_page.png")));
    }
};

// Creates a full QApplication, which widgets need.
QTEST_MAIN(TestSchoolPage)
#include "tst_schoolpage.moc"

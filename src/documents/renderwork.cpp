/*
 * Renders works through a template into a word processor. readWork collects the values of a file,
 * and a Player then walks the template, typing ordinary text and passing bracketed text to carry,
 * which types a value, changes the formatting or moves the position back to repeat a loop.
 * renderWorks reads the files in batches through forEachWork but plays them one after another in
 * list order, since they share one processor. The tag words are built once in Words and serve both
 * the player and templateTagWords.
 */
#include "documents/renderwork.h"

#include <algorithm>

#include "config/config.h"
#include "documents/declension.h"
#include "platform/wordprocessor.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"
#include "store/nominations.h"
#include "store/qtcompat.h"
#include "store/schoolfile.h"
#include "store/tagged.h"
#include "store/workfile.h"
#include "store/workpool.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>

#include <exception>
#include <optional>

#include <vector>

namespace lumo {
namespace {

enum class Tag {
    Bold, BoldEnd, Italic, ItalicEnd, Underline, UnderlineEnd, Centre, CentreEnd, SizeEnd,
    Break, NewLine, Text, Title, AgeGroup, SectionIndex, Section, School, Nomination, City,
    RegionCity, Participant, Supervisor, ParticipantEnd, SupervisorEnd, Diploma, Score, Award,
    // inside loops only
    ParticipantField, SupervisorField, Number, SchoolAndInstitution,
};

struct TagInfo
{
    Tag tag;
    int arg = 0; // a text's index in workTextTags(), a record field's index
};

// The result is dereferenced unchecked, so a literal must consist of characters that cp1251 holds.
QByteArray cp(const char *utf8) { return *cp1251::fromUnicode(QString::fromUtf8(utf8)); }

// The tag words as cp1251 bytes. Tags are lowered before they are looked up, so a new word must be
// entered in lower case or it will not match.
struct Words
{
    QHash<QByteArray, TagInfo> common;
    QHash<QByteArray, int> participantFields;
    QHash<QByteArray, int> supervisorFields;
    QByteArray number = cp("номер");
    QByteArray schoolAndInstitution = cp("школа и учебное заведение");
    QByteArray sizePrefix = cp("шрифт=");
    QByteArray chelyabinsk = cp("челябинск");
    QByteArray cityPrefix = cp("г. ");
    QByteArray regionPrefix = cp("Челябинская область, г. ");
    // Length in bytes of the longest word, the limit above which play does not look a text up as a
    // word.
    Index longest = 0;

    Words()
    {
        const auto add = [this](const char *w, Tag t, int arg = 0) { common.insert(cp(w), {t, arg}); };
        add("жирный", Tag::Bold);
        add("/жирный", Tag::BoldEnd);
        add("курсив", Tag::Italic);
        add("/курсив", Tag::ItalicEnd);
        add("подчеркнутый", Tag::Underline);
        add("/подчеркнутый", Tag::UnderlineEnd);
        add("центр", Tag::Centre);
        add("/центр", Tag::CentreEnd);
        add("/шрифт", Tag::SizeEnd);
        add("разрыв", Tag::Break);
        add("новая строка", Tag::NewLine);
        const QList<QByteArray> &texts = workTextTags();
        // Finds the index by the file's tag name, so that it agrees with the order in which
        // readWork fills the texts. The name must occur in workTextTags(), as indexOf gives -1
        // otherwise.
        const auto text = [&](const char *w, const char *fileTag) { add(w, Tag::Text, int(texts.indexOf(fileTag))); };
        text("тема проекта", "description");
        add("название", Tag::Title);
        text("перспективы", "perspectives");
        text("результаты", "result");
        text("тема в науке", "science");
        text("проблема", "problem");
        text("цель", "target");
        text("гипотеза", "hyp");
        text("значение", "imp");
        text("новизна", "inn");
        text("выводы", "con");
        text("актуальность", "top");
        text("объект", "obj");
        text("метод", "met");
        text("исследование", "dis");
        add("возрастная группа", Tag::AgeGroup);
        add("индекс секции", Tag::SectionIndex);
        add("секция", Tag::Section);
        add("учебное заведение", Tag::School);
        add("номинация", Tag::Nomination);
        add("город", Tag::City);
        add("область и город", Tag::RegionCity);
        add("участник", Tag::Participant);
        add("руководитель", Tag::Supervisor);
        add("/участник", Tag::ParticipantEnd);
        add("/руководитель", Tag::SupervisorEnd);
        add("диплом", Tag::Diploma);
        add("баллы", Tag::Score);
        add("награда", Tag::Award);

        // The numbers are positions in the participant record, which carry indexes with them
        // directly, so they must follow that record's layout.
        const std::pair<const char *, int> child[] = {
            {"фамилия", 0}, {"имя", 1}, {"отчество", 2}, {"дата рождения", 3}, {"телефон", 4},
            {"адрес", 5}, {"школа", 6}, {"класс", 7}, {"почта", 21}, {"мать фамилия", 17},
            {"мать имя", 18}, {"мать отчество", 19}, {"мать телефон", 20}, {"отец фамилия", 13},
            {"отец имя", 14}, {"отец отчество", 15}, {"отец телефон", 16}};
        for (const auto &[w, i] : child)
            participantFields.insert(cp(w), i);
        const std::pair<const char *, int> teach[] = {{"фамилия", 0}, {"имя", 1}, {"отчество", 2},
                                                      {"должность", 3}, {"домашний телефон", 4}, {"рабочий телефон", 5}};
        for (const auto &[w, i] : teach)
            supervisorFields.insert(cp(w), i);

        // Name phrases such as "отчество о ком" (14 bytes) stand in no table, but stay below the
        // 25 bytes of "школа и учебное заведение". A longer phrase added later would have to be
        // counted here as well.
        for (auto it = common.cbegin(); it != common.cend(); ++it)
            longest = std::max(longest, it.key().size());
        for (auto it = participantFields.cbegin(); it != participantFields.cend(); ++it)
            longest = std::max(longest, it.key().size());
        for (auto it = supervisorFields.cbegin(); it != supervisorFields.cend(); ++it)
            longest = std::max(longest, it.key().size());
        longest = std::max(longest, schoolAndInstitution.size());
    }
};

// Built on the first call and only read afterwards.
const Words &words()
{
    static const Words w;
    return w;
}

// The values of one work, read in one pass over the file.
struct Work
{
    int group = 0;
    QByteArray section;
    QByteArray theme;
    QList<QByteArray> texts; // in the order of workTextTags()
    QList<TDataChild> participants;
    QList<TDataTeach> supervisors;
};

Work readWork(const QString &path)
{
    Work work;
    const QList<QByteArray> &textTags = workTextTags();
    // Sized before the early return below, so that a lookup by index stays in range for a work
    // without a data block.
    work.texts = listOfSize<QByteArray>(textTags.size());

    const WorkReader reader(path);
    // Without a data block there is nothing to read.
    if (!reader.dataRange().found())
        return work;
    bool ok = false;
    const int group = reader.field("group").toInt(&ok);
    // A group that is not a number becomes 0.
    work.group = ok ? group : 0;
    work.section = reader.field("section");
    work.theme = reader.field("theme");
    // A text the file does not have stays empty in its place, which keeps the indexes of the
    // others right.
    for (Index i = 0; i < textTags.size(); ++i)
        if (const std::optional<Lines> l = reader.lines(textTags.at(i)))
            work.texts[i] = cp1251::trimControl(l->join("\r\n"));
    work.participants = reader.authors();
    work.supervisors = reader.supervisors();
    return work;
}

// Stricter than toInt, which would also accept a sign as in "+12". An empty string does not count
// as digits.
bool isDigits(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Plays one template for one work. Formatting is tracked by counters and a stack of sizes, and a
// loop by its mode, start position and record index, so a new object is needed for each rendering.
class Player
{
public:
    // Path, work and processor are kept as references and must outlive the player.
    Player(const QString &workPath, const Work &work, WordProcessor &wp) : m_path(workPath), m_work(work), m_wp(wp) {}

    void play(const QByteArray &text);

private:
    // There is one mode, not a stack, so loops cannot be nested.
    enum class Mode { None, Participants, Supervisors };

    // Ordinary characters and values wait here and go to the word processor as one text
    // just before its next call; the document is the same as with one call each.
    void type(const QByteArray &bytes) { m_pending += bytes; }
    void type(char c) { m_pending += c; }
    // Has to run before each direct call on m_wp; otherwise waiting text would come out after the
    // change or break that it stands before.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_wp.typeText(cp1251::toUnicode(m_pending));
        m_pending.clear();
    }
    // Carries out the tag whose text (trimmed, lower case) is `tag` and that ends at
    // position `close`; false when it is not a tag here. Sets m_pos on success.
    bool carry(const QByteArray &tag, const QByteArray &original, Index closePos);
    // Equal tags may nest, so they are counted. In "<жирный>a<жирный>b</жирный>c</жирный>" the
    // counter goes 1, 2, 1, 0: c is still bold, and only the last tag switches bold off.
    void switchOn(int &counter, void (WordProcessor::*set)(int), int on)
    {
        ++counter;
        flush();
        (m_wp.*set)(on);
    }
    // A closing tag without an opening one still sends 0, so it can end formatting that was on
    // before the template began.
    void switchOff(int &counter, void (WordProcessor::*set)(int))
    {
        if (counter > 0)
            --counter;
        if (counter == 0) {
            flush();
            (m_wp.*set)(0);
        }
    }

    // The person's name word ("фамилия кому", "фио", "ио фамилия кем") for the record
    // at the loop index; false when the tag is none of them.
    template<typename Record>
    bool typeName(const QByteArray &tag, const QList<Record> &records);
    // The work's nomination, read once per call and only when a template asks for it.
    const NominationRecord *nomination();

    // Read once per rendering: a loop over many authors asks for it each time.
    const QByteArray &schoolCaption()
    {
        // An empty caption is remembered too, so a work without one is not looked up again.
        if (!m_caption)
            m_caption = SchoolCaption(m_path);
        return *m_caption;
    }

    const QString &m_path;
    const Work &m_work;
    std::optional<QByteArray> m_caption;
    // The outer optional tells whether the nomination was looked up, the inner one whether a valid
    // one was found.
    std::optional<std::optional<NominationRecord>> m_nomination;
    // The points exactly as stored, not formatted anew; filled by nomination() when it finds a
    // valid record.
    QByteArray m_scoreText;
    WordProcessor &m_wp;
    // cp1251 bytes, converted to Unicode as a whole in flush.
    QByteArray m_pending;
    int m_bold = 0, m_italic = 0, m_underline = 0, m_centre = 0;
    // Sizes to return to, the innermost last.
    std::vector<double> m_sizes;
    Mode m_mode = Mode::None;
    // Position just after the opening loop tag, where the closing tag jumps back to.
    Index m_loopStart = 0;
    // Counts from 0; the number tag types it plus 1.
    int m_index = 0;
    Index m_pos = 0;
};

// Walks the template by position rather than splitting it first, because carry may move m_pos
// backwards to repeat a loop body.
void Player::play(const QByteArray &text)
{
    const Index n = text.size();
    // Where the next ">" stands: found once and reused by every "<" before it, so a
    // template full of "<" does not rescan itself.
    Index nextClose = -2;
    // Where the text before that ">" ends once its blanks are cut: the same for every "<".
    Index innerEnd = 0;
    const char *data = text.constData();
    const Words &w = words();
    m_pos = 0;
    while (m_pos < n) {
        const char c = data[m_pos];
        if (c != '<') {
            type(c);
            ++m_pos;
            continue;
        }
        // -2 asks for a search, -1 says that no ">" is left. In "a <b<центр>" the "<" at 2 finds
        // the ">" at 10; "b<центр" is no tag, so that "<" is typed, and the "<" at 4 reuses
        // position 10 and gets its tag.
        if (nextClose != -1 && nextClose <= m_pos) {
            nextClose = text.indexOf('>', m_pos + 1);
            innerEnd = nextClose;
            while (innerEnd > m_pos + 1 && static_cast<unsigned char>(data[innerEnd - 1]) <= 0x20)
                --innerEnd;
        }
        if (nextClose < 0) {
            ++m_pos; // a "<" that no ">" follows is dropped
            continue;
        }
        Index innerStart = m_pos + 1;
        while (innerStart < innerEnd && static_cast<unsigned char>(data[innerStart]) <= 0x20)
            ++innerStart;
        const Index length = innerEnd > innerStart ? innerEnd - innerStart : 0;
        // Only a size tag can be longer than the longest tag word, so a longer text is
        // copied only once its start reads as one, and then the tag takes it all.
        const bool longer = length > w.longest;
        // For an overlong text only as many bytes as the size prefix has are lowered, so a stray
        // "<" far ahead of the next ">" costs little.
        const QByteArray lower = cp1251::toLower(QByteArray(data + innerStart, longer ? w.sizePrefix.size() : length));
        const Index before = m_pos;
        // The second argument keeps the text uncut, since a size tag reads its number from there
        // when the first holds the prefix alone.
        if ((!longer || lower == w.sizePrefix)
            && carry(lower, QByteArray(data + innerStart, length), nextClose)) {
            if (m_pos < before)
                nextClose = -2; // back at a loop start: the ">" found last may not be the next one
        } else {
            // carry moves m_pos even when it refuses the tag, so the position is put back. Only
            // the "<" is typed; what follows is scanned again and may hold a real tag.
            m_pos = before;
            type('<');
            ++m_pos;
        }
    }
    // Text after the last formatting tag is still waiting here and would otherwise be lost.
    flush();
}

// Tries the common words first, then the size prefix, then the words of the open loop. A field
// word outside its loop therefore matches nothing and is left to play as ordinary text.
bool Player::carry(const QByteArray &tag, const QByteArray &original, Index closePos)
{
    const Words &w = words();
    const Index after = closePos + 1;
    // Set before anything else, so that a closing loop tag can replace it with the loop's start.
    m_pos = after;

    const auto common = w.common.constFind(tag);
    if (common != w.common.cend()) {
        switch (common->tag) {
        case Tag::Bold: switchOn(m_bold, &WordProcessor::setFontBold, -2); return true;
        case Tag::BoldEnd: switchOff(m_bold, &WordProcessor::setFontBold); return true;
        case Tag::Italic: switchOn(m_italic, &WordProcessor::setFontItalic, -2); return true;
        case Tag::ItalicEnd: switchOff(m_italic, &WordProcessor::setFontItalic); return true;
        case Tag::Underline: switchOn(m_underline, &WordProcessor::setFontUnderline, 1); return true;
        case Tag::UnderlineEnd: switchOff(m_underline, &WordProcessor::setFontUnderline); return true;
        case Tag::Centre: switchOn(m_centre, &WordProcessor::setAlignment, 1); return true;
        case Tag::CentreEnd: switchOff(m_centre, &WordProcessor::setAlignment); return true;
        // Without an open size the tag is taken but changes nothing.
        case Tag::SizeEnd:
            if (!m_sizes.empty()) {
                flush();
                m_wp.setFontSize(m_sizes.back());
                m_sizes.pop_back();
            }
            return true;
        case Tag::Break:
            flush();
            m_wp.insertBreak();
            return true;
        case Tag::NewLine: type('\r'); return true;
        case Tag::Text: type(m_work.texts.at(common->arg)); return true;
        case Tag::Title: type(m_work.theme); return true;
        case Tag::AgeGroup: type(QByteArray::number(m_work.group)); return true;
        case Tag::SectionIndex: type(m_work.section); return true;
        case Tag::Section: {
            // When no configuration can be loaded, the heading is built from empty lines and the
            // export goes on.
            const ConfigLines config = LoadConfig().value_or(ConfigLines());
            type(SectionHeading(config, m_work.section, true));
            return true;
        }
        case Tag::School: type(schoolCaption()); return true;
        case Tag::Nomination: return true;
        case Tag::City: type(SchoolCity(m_path)); return true;
        // "Челябинск" becomes "г. Челябинск", and another city such as "Миасс" becomes
        // "Челябинская область, г. Миасс". An empty city types nothing, not even the prefix.
        case Tag::RegionCity: {
            const QByteArray city = cp1251::trimControl(SchoolCity(m_path));
            if (!city.isEmpty())
                type((cp1251::toLower(city) == w.chelyabinsk ? w.cityPrefix : w.regionPrefix) + city);
            return true;
        }
        case Tag::Diploma: {
            // The diploma must lie in 0 to 4, the entries of this table: 0 types nothing, 3 types
            // "III".
            static const char *const roman[] = {"", "I", "II", "III", "IV"};
            if (const NominationRecord *r = nomination())
                type(roman[r->diploma]);
            return true;
        }
        case Tag::Score:
            // The call comes first because it is what fills m_scoreText.
            if (nomination())
                type(m_scoreText);
            return true;
        case Tag::Award:
            if (const NominationRecord *r = nomination())
                type(NominationText(*r));
            return true;
        case Tag::Participant:
        case Tag::Supervisor:
            // An opening tag inside a loop is not carried out; it falls through the checks below
            // and appears as text.
            if (m_mode != Mode::None)
                break;
            m_mode = common->tag == Tag::Participant ? Mode::Participants : Mode::Supervisors;
            m_loopStart = after;
            m_index = 0;
            return true;
        case Tag::ParticipantEnd:
        case Tag::SupervisorEnd: {
            const bool participants = common->tag == Tag::ParticipantEnd;
            // A closing tag without its own loop open is treated as text.
            if (m_mode != (participants ? Mode::Participants : Mode::Supervisors))
                break;
            const Index count = participants ? m_work.participants.size() : m_work.supervisors.size();
            // With three records the body plays at index 0, 1 and 2, going back twice. With none
            // it still plays once, since 0 < -1 is false, and the record fields then type nothing.
            if (m_index < count - 1) {
                ++m_index;
                m_pos = m_loopStart;
            } else {
                m_mode = Mode::None;
            }
            return true;
        }
        default: break;
        }
    }

    // With 12 in force, "<шрифт=14>" stores 12 and sets 14, and "</шрифт>" brings 12 back.
    if (tag.startsWith(w.sizePrefix)) {
        const QByteArray value = cp1251::trimControl(original.mid(w.sizePrefix.size()));
        bool ok = false;
        // ok stays false for "14pt" as well as for a number too large for int. Such a tag is taken
        // without typing it, changing the size or storing one.
        const int size = isDigits(value) ? value.toInt(&ok) : 0;
        if (ok) {
            // The waiting text belongs to the old size, so it goes out before that size is read
            // and replaced.
            flush();
            m_sizes.push_back(m_wp.fontSize());
            m_wp.setFontSize(size);
        }
        return true;
    }

    if (m_mode == Mode::Participants) {
        // False when the work has no participants, as the loop body plays once even then.
        const bool here = m_index < m_work.participants.size();
        const auto field = w.participantFields.constFind(tag);
        if (field != w.participantFields.cend()) {
            if (here)
                type(m_work.participants.at(m_index)[size_t(*field)]);
            return true;
        }
        if (tag == w.number) {
            type(QByteArray::number(m_index + 1));
            return true;
        }
        // Comes after the plain fields, so "фамилия" alone types the stored value, and only a form
        // such as "фамилия кому" is declined.
        if (typeName(tag, m_work.participants))
            return true;
        if (tag == w.schoolAndInstitution) {
            const QByteArray caption = schoolCaption();
            type(caption);
            if (here) {
                const QByteArray &school = m_work.participants.at(m_index)[ChildField::School];
                // The participant's own school follows in brackets only when it differs: caption A
                // with school B gives "A (B)", equal ones give just "A".
                if (school != caption)
                    type(" (" + school + ')');
            }
            return true;
        }
    } else if (m_mode == Mode::Supervisors) {
        const auto field = w.supervisorFields.constFind(tag);
        if (field != w.supervisorFields.cend()) {
            if (m_index < m_work.supervisors.size())
                type(m_work.supervisors.at(m_index)[size_t(*field)]);
            return true;
        }
        if (typeName(tag, m_work.supervisors))
            return true;
        if (tag == w.number) {
            type(QByteArray::number(m_index + 1));
            return true;
        }
    }
    return false;
}

template<typename Record>
bool Player::typeName(const QByteArray &tag, const QList<Record> &records)
{
    // The tag is split into a name word and an optional case question at its end. "фамилия о ком"
    // has "о" before the last word, so "о ком" is looked up as the question, and once both words
    // are cut "фамилия" remains, which selects Surname.
    enum class Form { Surname, Name, Patronymic, Full, Initials };
    // simplified() lets the words stand apart by more than one blank.
    QStringList words = cp1251::toUnicode(tag).simplified().split(QLatin1Char(' '));
    NameCase nameCase = NameCase::Nominative;
    if (words.size() >= 2) {
        const bool about = words.size() >= 3 && words.at(words.size() - 2) == QStringLiteral("о");
        const QString question = about ? QStringLiteral("о ") + words.last() : words.last();
        // In "ио фамилия" the last word is not a question, so nothing is cut and the phrase is
        // matched whole in the nominative.
        if (const std::optional<NameCase> c = nameCaseFromQuestion(question)) {
            nameCase = *c;
            words.erase(words.end() - (about ? 2 : 1), words.end());
        }
    }
    const QString word = words.join(QLatin1Char(' '));
    Form form;
    if (word == QStringLiteral("фио"))
        form = Form::Full;
    else if (word == QStringLiteral("ио фамилия"))
        form = Form::Initials;
    else if (nameCase == NameCase::Nominative)
        return false; // the plain field words are the fields' own
    else if (word == QStringLiteral("фамилия"))
        form = Form::Surname;
    else if (word == QStringLiteral("имя"))
        form = Form::Name;
    else if (word == QStringLiteral("отчество"))
        form = Form::Patronymic;
    else
        return false;
    // The tag is valid but there is no person to name, so it is taken and types nothing.
    if (m_index >= records.size())
        return true;
    const Record &r = records.at(m_index);
    // Both record types must keep surname, name and patronymic in their first three places.
    const PersonName person{cp1251::toUnicode(r[0]), cp1251::toUnicode(r[1]), cp1251::toUnicode(r[2])};
    const PersonName declined = declineName(person, nameCase);
    QString text;
    switch (form) {
    case Form::Surname: text = declined.surname; break;
    case Form::Name: text = declined.name; break;
    case Form::Patronymic: text = declined.patronymic; break;
    case Form::Full: text = fullName(declined); break;
    // Only the surname is declined; the initials come from the names as stored.
    case Form::Initials: text = initialsAndSurname({declined.surname, person.name, person.patronymic}); break;
    }
    // Declined endings are Cyrillic letters, which the code page holds.
    type(cp1251::fromUnicode(text).value_or(QByteArray()));
    return true;
}

// Returns null when the work has no valid nomination. The pointer leads into m_nomination and
// lives as long as the player.
const NominationRecord *Player::nomination()
{
    if (!m_nomination) {
        // comments.ldx lies in the database folder, the folder above the work's group folder.
        const QString base = QFileInfo(QFileInfo(m_path).absolutePath()).absolutePath();
        const QByteArray value = ReadNomination(base, m_path);
        bool valid = false;
        const NominationRecord record = ParseNomination(value, QLocale::system(), &valid);
        // A missing value and an unreadable one count alike as no nomination, and that outcome is
        // remembered, so the file is not asked again.
        if (value.isEmpty() || !valid) {
            m_nomination.emplace(std::nullopt);
        } else {
            m_nomination.emplace(record);
            // The second field between semicolons; value(1) gives an empty text when there is
            // none.
            m_scoreText = value.split(';').value(1);
        }
    }
    // The outer optional is set by now, so only the inner one decides.
    return *m_nomination ? &**m_nomination : nullptr;
}

} // namespace

// Wraps Work, which is local to this file, so that PreparedWork can hold it without showing its
// layout.
struct PreparedWork::Values
{
    Work work;
};

// The work file is read here, so a failure to read it comes from the constructor, before anything
// is typed.
PreparedWork::PreparedWork(const QString &workPath)
    : m_path(workPath), m_values(std::make_shared<const Values>(Values{readWork(workPath)}))
{
}

void RenderWork(const QString &workPath, const QByteArray &templateText, WordProcessor &processor)
{
    RenderWork(PreparedWork(workPath), templateText, processor);
}

void RenderWork(const PreparedWork &source, const QByteArray &templateText, WordProcessor &processor)
{
    const QString &workPath = source.path();
    const Work &work = source.m_values->work;

    // Only the template's line ends are reduced, so that one line end makes one paragraph; values
    // from the work are typed with theirs.
    QByteArray prepared = templateText;
    prepared.replace("\r\n", "\r");

    // Set for each work, as the processor may still carry other settings. Bold, size and alignment
    // are not set here and start as the processor last had them.
    processor.setFontName(QStringLiteral("Times New Roman"));
    processor.setLineSpacingRule(0);
    processor.setSpaceBefore(0);
    processor.setSpaceAfter(0);

    Player(workPath, work, processor).play(prepared);
}

// A batch at a time keeps the memory flat in the number of works.
int renderWorks(const QStringList &files, const QByteArray &text, WordProcessor &processor, QStringList *unreadable)
{
    int written = 0;
    // 600 files are read as 256, 256 and 88, so at most 256 prepared works are held at a time.
    constexpr int kBatch = 256;
    for (int start = 0; start < files.size(); start += kBatch) {
        const int n = qMin(kBatch, int(files.size()) - start);
        std::vector<std::optional<PreparedWork>> works(static_cast<size_t>(n));
        std::vector<std::exception_ptr> failures(static_cast<size_t>(n));
        // Each call writes only to the slots of its own index, so the order of the calls does not
        // matter. Exceptions are kept instead of leaving the callback, and come up below in list
        // order.
        forEachWork(n, [&](int i) {
            try {
                works[size_t(i)].emplace(files.at(start + i));
            } catch (...) {
                failures[size_t(i)] = std::current_exception();
            }
        });
        for (int i = 0; i < n; ++i) {
            if (failures[size_t(i)]) {
                // Without a list to note it in, the first failure ends the export, after the works
                // before it have been rendered.
                if (!unreadable)
                    std::rethrow_exception(failures[size_t(i)]);
                // A work deleted since the list was filled costs only itself.
                try {
                    // Rethrown to sort it by type: only an IoError skips the work, and anything
                    // else leaves the function even when there is a list.
                    std::rethrow_exception(failures[size_t(i)]);
                } catch (const IoError &) {
                    *unreadable << files.at(start + i);
                    continue;
                }
            }
            // The slot is filled here, since an index without a stored failure completed its
            // emplace.
            RenderWork(*works[size_t(i)], text, processor);
            ++written;
        }
    }
    return written;
}

// Lists the words straight from the tables the player uses, so both stay in step. The declined
// name forms that typeName works out are not among them.
QStringList templateTagWords()
{
    const Words &w = words();
    QStringList out;
    const auto add = [&out](const QByteArray &word) { out << QLatin1Char('<') + cp1251::toUnicode(word) + QLatin1Char('>'); };
    for (auto it = w.common.cbegin(); it != w.common.cend(); ++it)
        add(it.key());
    for (auto it = w.participantFields.cbegin(); it != w.participantFields.cend(); ++it)
        add(it.key());
    for (auto it = w.supervisorFields.cbegin(); it != w.supervisorFields.cend(); ++it)
        add(it.key());
    add(w.number);
    add(w.schoolAndInstitution);
    // The size tag needs a number, so it is shown with 12 as an example.
    add(w.sizePrefix + "12");
    // Words such as "фамилия" stand in both the participant and the supervisor table.
    out.removeDuplicates();
    // Opening and closing words side by side: the slash is passed over in the order.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        // "<жирный>" and "</жирный>" compare equal without the slash, and the shorter, opening one
        // goes first. The sort also gives a fixed order, which a QHash does not.
        QString x = a, y = b;
        x.remove(QLatin1Char('/'));
        y.remove(QLatin1Char('/'));
        return x == y ? a.size() < b.size() : x < y;
    });
    return out;
}

} // namespace lumo

/*
 * Makes up works, school data and attachment bytes from a configuration and a seed, and writes
 * them out as a base of work files. The constructor reads which section codes are open to each
 * group and draws one school, which the authors and supervisors then share. Each call of next()
 * serves the next group in turn and fills a record from the word lists. These draws advance one
 * common state, so adding, removing or moving a draw changes what comes after it. School data and
 * attachments use states of their own and leave that sequence alone.
 */
#include "generator/workgenerator.h"

#include "entry/entryrules.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/linereader.h"
#include "store/qtcompat.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace lumo {
namespace {

// Converts the UTF-8 words of the source to the CP1251 bytes that records hold. The result of the
// conversion is used without a test, so a word added to a list must consist of characters CP1251
// has.
QList<QByteArray> words(std::initializer_list<const char *> utf8)
{
    QList<QByteArray> out;
    for (const char *w : utf8)
        out.append(*cp1251::fromUnicode(QString::fromUtf8(w)));
    return out;
}

// The same conversion for a single piece of text, under the same condition on its characters.
QByteArray cp(const char *utf8) { return *cp1251::fromUnicode(QString::fromUtf8(utf8)); }

// Surnames in the masculine form; the feminine adds "а".
const QList<QByteArray> &surnames()
{
    // Built at the first call and kept, so the returned reference stays valid. An entry must take
    // a plain "а" for the feminine, as that is how author() and supervisor() form it. A draw is
    // taken modulo the size of the list, so a longer or shorter list gives other names for the
    // same seed.
    static const auto w = words({"Иванов", "Петров", "Смирнов", "Кузнецов", "Соколов", "Попов", "Лебедев",
                                 "Козлов", "Новиков", "Морозов", "Волков", "Соловьёв", "Васильев", "Зайцев",
                                 "Павлов", "Семёнов", "Голубев", "Виноградов", "Богданов", "Воробьёв",
                                 "Фёдоров", "Михайлов", "Беляев", "Тарасов", "Белов", "Комаров", "Орлов",
                                 "Киселёв", "Макаров", "Андреев", "Ковалёв", "Ильин", "Гусев", "Титов"});
    return w;
}
const QList<QByteArray> &maleNames()
{
    static const auto w = words({"Александр", "Дмитрий", "Максим", "Сергей", "Андрей", "Алексей", "Артём",
                                 "Илья", "Кирилл", "Михаил", "Никита", "Егор", "Иван", "Роман", "Владимир",
                                 "Павел", "Тимофей", "Матвей", "Николай", "Олег"});
    return w;
}
const QList<QByteArray> &femaleNames()
{
    static const auto w = words({"Анастасия", "Мария", "Дарья", "Анна", "Елизавета", "Полина", "Виктория",
                                 "Екатерина", "Софья", "Ксения", "Алина", "Вероника", "Ольга", "Татьяна",
                                 "Наталья", "Елена", "Ирина", "Юлия", "Светлана", "Арина"});
    return w;
}
// Patronymics as pairs: masculine, feminine.
const QList<QByteArray> &patronymics()
{
    // Masculine forms stand at even indexes, each followed by its feminine form, so entries must
    // be added in pairs. The 28 entries make 14 pairs: a draw of 3 gives index 6, "Андреевич", and
    // one more gives "Андреевна".
    static const auto w = words({"Александрович", "Александровна", "Дмитриевич", "Дмитриевна", "Сергеевич",
                                 "Сергеевна", "Андреевич", "Андреевна", "Алексеевич", "Алексеевна",
                                 "Михайлович", "Михайловна", "Николаевич", "Николаевна", "Владимирович",
                                 "Владимировна", "Игоревич", "Игоревна", "Петрович", "Петровна", "Иванович",
                                 "Ивановна", "Олегович", "Олеговна", "Юрьевич", "Юрьевна", "Викторович",
                                 "Викторовна"});
    return w;
}
const QList<QByteArray> &subjects()
{
    static const auto w = words({"физики", "математики", "химии", "биологии", "информатики", "истории",
                                 "русского языка и литературы", "географии", "технологии", "обществознания",
                                 "начальных классов", "изобразительного искусства"});
    return w;
}
// Title parts: "what" in the genitive, "on what" in the accusative, "where" with its preposition.
const QList<QByteArray> &topics()
{
    static const auto w = words({"освещённости", "магнитного поля", "температуры воды", "городского шума",
                                 "солнечной активности", "кислотности почвы", "цифровых технологий",
                                 "фоновой музыки", "режима дня", "комнатных растений", "пищевых добавок",
                                 "электромагнитного излучения", "народных промыслов", "диалектных слов",
                                 "компьютерных игр", "домашних животных"});
    return w;
}
const QList<QByteArray> &targets()
{
    static const auto w = words({"рост фасоли", "внимание школьников", "качество сна", "память подростков",
                                 "урожай картофеля", "скорость чтения", "настроение человека",
                                 "прорастание семян", "работу сердца", "словарный запас",
                                 "расход электроэнергии", "чистоту воздуха"});
    return w;
}
const QList<QByteArray> &places()
{
    static const auto w = words({"в школьной лаборатории", "в условиях Южного Урала", "в нашем городе",
                                 "в домашних условиях", "на пришкольном участке", "в городском парке",
                                 "по материалам краеведческого музея", "на примере нашей школы"});
    return w;
}
const QList<QByteArray> &sentences()
{
    // next() puts up to three different sentences into a text and draws until it has them, so this
    // list must keep at least three distinct entries or that loop would not end.
    static const auto w = words({
        "В работе проведена серия наблюдений и измерений.",
        "Собраны и обработаны данные за несколько месяцев.",
        "Результаты представлены в виде таблиц и графиков.",
        "Изучена научная и научно-популярная литература по теме.",
        "Проведён опрос учащихся и учителей школы.",
        "Выдвинута гипотеза, проверенная в ходе эксперимента.",
        "Полученные данные сопоставлены с известными из литературы.",
        "Предложена простая методика, доступная школьной лаборатории.",
        "Работа может быть продолжена в следующем учебном году.",
        "Результаты могут использоваться на уроках и во внеурочной работе.",
        "Отмечены трудности, возникшие при проведении опытов.",
        "Сделаны выводы о степени влияния изучаемого фактора.",
        "Построена модель, описывающая наблюдаемое явление.",
        "Опыты повторены трижды для проверки воспроизводимости.",
    });
    return w;
}
const QList<QByteArray> &cities()
{
    static const auto w = words({"Челябинск", "Магнитогорск", "Златоуст", "Миасс", "Копейск", "Озёрск",
                                 "Троицк", "Снежинск"});
    return w;
}
const QList<QByteArray> &streets()
{
    static const auto w = words({"ул. Ленина", "ул. Мира", "пр. Победы", "ул. Гагарина", "ул. Школьная",
                                 "ул. Советская", "ул. Кирова", "пр. Комсомольский"});
    return w;
}

// The symposium of a section code is the run of digits at its start.
QByteArray symposiumOf(const QByteArray &code)
{
    // "12a" gives "12"; a code that does not start with a digit gives an empty result.
    Index n = 0;
    while (n < code.size() && code[n] >= '0' && code[n] <= '9')
        ++n;
    return code.left(n);
}

// Codes of a list of "[code]caption" lines, in list order.
QList<QByteArray> listCodes(const std::optional<Lines> &lines)
{
    QList<QByteArray> out;
    if (!lines)
        return out;
    for (const QByteArray &l : *lines) {
        const QByteArray t = cp1251::trimControl(l);
        const qsizetype close = t.indexOf(']');
        // Requires at least one character between the brackets: "[3]caption" gives "3", while
        // "[]caption" and a line without a closing bracket are skipped.
        if (t.startsWith('[') && close > 1)
            out.append(t.mid(1, close - 1));
    }
    return out;
}

// Turns a group number, counted from 1, and a random number that must not be negative into a
// class. Group 3 with pick 7 gives 9 + 7 % 5 = 11, the eleventh form; with pick 4 it gives 13,
// which is past the forms and becomes 13 - 11 = 2, the second year of study.
QByteArray className(int group, int pick)
{
    // The four age groups of the conference; another configuration gets any class.
    static const int first[] = {1, 5, 9, 12};
    // How many classes each group spans from its first one: group 2 covers 5 to 8. Both tables are
    // indexed by group - 1 and must stay equally long.
    static const int count[] = {4, 4, 5, 2};
    int k;
    if (group >= 1 && group <= 4)
        k = first[group - 1] + pick % count[group - 1];
    else
        k = 1 + pick % 13;
    // 1..11: forms; 12..17: years of study.
    if (k <= 11)
        return QByteArray::number(k) + cp(" класс");
    // Group 3 already uses years 1 and 2 (12 and 13), so group 4, which also starts at 12, is
    // moved on by two: 12 becomes year 3 and 13 becomes year 4.
    return QByteArray::number(k - 11 + (group == 4 ? 2 : 0)) + cp(" курс");
}

} // namespace

// The seed is kept beside the running state because schoolData() and attachmentBytes() start from
// it again, however far the state has moved by then.
WorkGenerator::WorkGenerator(const Lines &config, std::uint64_t seed) : m_seed(seed), m_state(seed), m_config(config)
{
    const std::optional<Lines> outer = ReadTag(config, "symposyoms");
    // The tag name occurs on two levels: the outer one encloses an inner one of the same name with
    // the symposiums, next to the list of sections.
    const QList<QByteArray> symposiums = listCodes(ReadTag(outer, "symposyoms"));
    const QList<QByteArray> sections = listCodes(ReadTag(outer, "sections"));
    const std::optional<Lines> groups = ReadTag(config, "groups");
    // Groups are read from group1 upwards, and the first number missing ends the list.
    for (int g = 1;; ++g) {
        const std::optional<Lines> group = ReadTag(groups, "group" + QByteArray::number(g));
        if (!group)
            break;
        QList<QByteArray> open;
        if (const std::optional<Lines> s = ReadTag(group, "sections"))
            for (const QByteArray &l : *s)
                if (!cp1251::trimControl(l).isEmpty())
                    open.append(cp1251::trimControl(l));
        // A group that names no sections is open to the whole list of symposiums.
        if (open.isEmpty())
            open = symposiums;
        Group entry{g, {}};
        // Replaces a symposium by its sections: "3" becomes "3a" and "3b" if the list has them,
        // and stays "3" if it has none. The whole run of digits is compared, so "1" does not take
        // in "12a", and a section code equal to the bare number does not count as a section.
        for (const QByteArray &sym : open) {
            bool any = false;
            for (const QByteArray &code : sections)
                if (symposiumOf(code) == sym && code.size() > sym.size()) {
                    entry.codes.append(code);
                    any = true;
                }
            if (!any)
                entry.codes.append(sym);
        }
        // Groups without codes are left out, so next() can pick from a group's codes without
        // testing for an empty list.
        if (!entry.codes.isEmpty())
            m_groups.append(entry);
    }
    // next() takes its turn modulo the number of groups, which therefore must not be zero.
    if (m_groups.isEmpty())
        throw Error(QStringLiteral("В конфигурации нет ни одной возрастной группы с секциями."));

    static const QList<QByteArray> types = words({"МОУ", "МБОУ", "МАОУ"});
    static const QList<QByteArray> kinds = words({"лицей", "гимназия", "школа"});
    // Drawn once, ahead of the works, so one base describes one school. The school's number lies
    // between 1 and 150.
    m_schoolType = pick(types);
    m_schoolName = pick(kinds);
    m_schoolNumber = QByteArray::number(1 + below(150));
    m_city = pick(cities());
}

std::uint64_t WorkGenerator::random()
{
    // splitmix64: the same sequence on every platform and library.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int WorkGenerator::below(int n)
{
    // Gives 0 to n - 1. The remainder is taken on the unsigned value and converted afterwards, so
    // it cannot turn negative. n must be above zero, or this divides by zero.
    return int(random() % std::uint64_t(n));
}

// Uses up one draw. The list must not be empty, and since the result is a reference into it, it
// must outlive that reference; the lists passed here are static or members.
const QByteArray &WorkGenerator::pick(const QList<QByteArray> &list)
{
    return list[below(int(list.size()))];
}

QByteArray WorkGenerator::phone()
{
    char buf[32];
    // The three parts are padded with zeros to 3, 2 and 2 digits, so 7 becomes 007 in the first.
    std::snprintf(buf, sizeof buf, "(351)%03d-%02d-%02d", below(1000), below(100), below(100));
    return buf;
}

// Fills one author's fields by index; the parents get the author's surname, so that the family
// matches.
TDataChild WorkGenerator::author(int group, bool female)
{
    TDataChild a;
    const QByteArray surname = pick(surnames());
    const int patronymic = 2 * below(int(patronymics().size() / 2));
    // "\xE0" is the letter "а" in CP1251. It is added before the change to capitals so that it is
    // raised too; the plain masculine surname is kept for the parents below.
    a[0] = cp1251::toUpper(surname + (female ? "\xE0" : ""));
    a[1] = female ? pick(femaleNames()) : pick(maleNames());
    a[2] = patronymics()[patronymic + (female ? 1 : 0)];
    // Three authors in four have a phone. Without one phone() is not called, so the number of
    // draws an author takes is not fixed.
    a[4] = below(4) ? phone() : QByteArray();
    // The school stands here as one text and again in parts at 22 to 24; both are made from the
    // same members and so agree.
    a[6] = m_schoolType + ' ' + m_schoolName + cp(" №") + m_schoolNumber;
    a[7] = className(group, below(1000));
    // A father is given in seven cases of ten; otherwise his fields are left unset. The mother is
    // decided by a draw of her own below, so an author may have both parents, one or none.
    if (below(10) < 7) {
        a[13] = surname;
        a[14] = pick(maleNames());
        a[15] = patronymics()[2 * below(int(patronymics().size() / 2))];
        a[16] = below(2) ? phone() : QByteArray();
    }
    if (below(10) < 8) {
        a[17] = surname + "\xE0"; // "а"
        a[18] = pick(femaleNames());
        // The mother's patronymic uses the odd index of a pair, the feminine form, where the
        // father's uses the even one.
        a[19] = patronymics()[2 * below(int(patronymics().size() / 2)) + 1];
        a[20] = below(2) ? phone() : QByteArray();
    }
    a[21] = "pupil" + QByteArray::number(below(100000)) + "@example.ru";
    a[22] = m_schoolType;
    a[23] = m_schoolName;
    a[24] = m_schoolNumber;
    return a;
}

TDataTeach WorkGenerator::supervisor()
{
    TDataTeach t;
    // True for 1 and 2 out of 0 to 2, so about two supervisors in three are women.
    const bool female = below(3) > 0;
    t[0] = pick(surnames()) + (female ? "\xE0" : "");
    t[1] = female ? pick(femaleNames()) : pick(maleNames());
    t[2] = patronymics()[2 * below(int(patronymics().size() / 2)) + (female ? 1 : 0)];
    t[3] = cp("учитель ") + pick(subjects()) + ' ' + m_schoolType + ' ' + m_schoolName + cp(" №") + m_schoolNumber;
    return t;
}

// Makes the next record in a fixed order: group, section, theme, texts, authors, supervisors, then
// the section rules. Attachments are left to the caller.
WorkRecord WorkGenerator::next()
{
    // Groups take turns instead of being drawn: with three groups, the fourth work belongs to the
    // same group as the first, and the works spread evenly.
    const Group &g = m_groups[m_turn++ % m_groups.size()];
    WorkRecord w;
    w.group = g.number;
    w.section = pick(g.codes);
    switch (below(3)) {
    case 0: w.theme = cp("Влияние ") + pick(topics()) + cp(" на ") + pick(targets()); break;
    case 1: w.theme = cp("Исследование ") + pick(topics()) + ' ' + pick(places()); break;
    default: w.theme = cp("Роль ") + pick(topics()) + cp(" в жизни школьника"); break;
    }
    for (const QByteArray &tag : workTextTags()) {
        Lines text;
        const int n = below(4); // an empty text now and then
        while (text.size() < n) {
            const QByteArray &s = pick(sentences());
            // A sentence already in the text is drawn again and does not count towards n, so n = 2
            // gives two different sentences.
            if (!text.contains(s))
                text.append(s);
        }
        w.texts.insert(tag, text);
    }
    // One to three authors, so a work has at least one; supervisors, below, number from none to
    // two.
    const int authors = 1 + below(3);
    for (int i = 0; i < authors; ++i)
        w.authors.append(author(g.number, below(2) == 0));
    const int supervisors = below(3);
    for (int i = 0; i < supervisors; ++i)
        w.supervisors.append(supervisor());
    // Runs last so that the rules meet a record whose section, theme, authors and supervisors are
    // filled in.
    applySectionRules(w, m_config);
    return w;
}

std::array<QByteArray, kSchoolLineCount> WorkGenerator::schoolData() const
{
    WorkGenerator r(*this); // draws of its own, leaving the works' sequence alone
    // Restarting the copy from the seed gives the same school data whether it is asked for before
    // the first work or after the last.
    r.m_state = m_seed ^ 0x5C4001F11Eull;
    std::array<QByteArray, kSchoolLineCount> d;
    d[SchoolCaptionLine] = m_schoolType + ' ' + m_schoolName + cp(" №") + m_schoolNumber;
    d[SchoolAddressLine] = r.pick(streets()) + cp(", д. ") + QByteArray::number(1 + r.below(120));
    d[SchoolPhoneLine] = r.phone();
    d[SchoolEmailLine] = "school" + m_schoolNumber + "@example.ru";
    const QByteArray coordinator = r.pick(surnames());
    // The coordinator is made a woman, with the feminine ending and the odd patronymic index, and
    // the director below a man, with the even one.
    d[CoordinatorSurnameLine] = coordinator + "\xE0";
    d[CoordinatorNameLine] = r.pick(femaleNames());
    d[CoordinatorPatronymicLine] = patronymics()[2 * r.below(int(patronymics().size() / 2)) + 1];
    d[CoordinatorWorkPhoneLine] = r.phone();
    d[DirectorSurnameLine] = r.pick(surnames());
    d[DirectorNameLine] = r.pick(maleNames());
    d[DirectorPatronymicLine] = patronymics()[2 * r.below(int(patronymics().size() / 2))];
    d[SecretaryPhoneLine] = r.phone();
    d[InstitutionTypeLine] = m_schoolType;
    d[InstitutionNameLine] = m_schoolName;
    d[InstitutionNumberLine] = m_schoolNumber;
    d[SchoolCityLine] = m_city;
    return d;
}

// The content depends on the seed, the index and the size, not on earlier draws, so the
// attachments can be made in whatever order. A size of 0 gives an empty array.
QByteArray WorkGenerator::attachmentBytes(int index, qsizetype size) const
{
    // Skipping the initial fill is possible because the loop below writes each byte up to size.
    QByteArray out(size, Qt::Uninitialized);
    std::uint64_t s = m_seed * 0x2545F4914F6CDD1Dull + std::uint64_t(index) + 1;
    char *p = out.data();
    qsizetype i = 0;
    while (i < size) {
        // The same steps as in random(), but on a local state, which lets this method be const.
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // A 64-bit number yields eight bytes, lowest first, whatever the machine's byte order. The
        // test on i cuts the last number short: 20 bytes take three numbers, and the third gives
        // four bytes.
        for (int b = 0; b < 8 && i < size; ++b, ++i, z >>= 8)
            p[i] = char(z & 0xFF);
    }
    return out;
}

// Writes the given number of works below base, with one attachment each if attachmentKb is above
// zero, and returns their paths in the order they were made. A failure throws and leaves the works
// already written in place.
QStringList generateBase(const QString &base, const Lines &config, int works, int attachmentKb, std::uint64_t seed)
{
    WorkGenerator gen(config, seed);
    if (!QDir().mkpath(base))
        throw IoError::cannotWrite(base);
    const QString info = QDir(base).filePath(kSchoolFileName);
    // An existing school file is kept, so works can be added to a base without replacing its
    // school data.
    if (!QFileInfo::exists(info))
        writeSchoolFile(info, gen.schoolData());

    // The directory is removed when the function returns. Its validity matters only if attachments
    // are wanted, so a run without them goes on even when it could not be created.
    QTemporaryDir staging;
    if (attachmentKb > 0 && !staging.isValid())
        throw IoError::cannotWrite(QDir::tempPath());
    const QString attachmentName = QStringLiteral("Работа.doc");
    QStringList written;
    for (int i = 0; i < works; ++i) {
        WorkRecord w = gen.next();
        if (attachmentKb > 0) {
            const QString path = staging.filePath(attachmentName);
            // The file is replaced on each turn under the same name, so a work must be written
            // before the next attachment is made. Widening to qsizetype before multiplying matters
            // from 2097152 KB up, where the product no longer fits a 32-bit int.
            saveWholeFile(path, gen.attachmentBytes(i, qsizetype(attachmentKb) * 1024));
            w.attachments.append({attachmentName, staging.path()});
        }
        const QString folder = GroupFolder(base, w.group);
        if (!QDir().mkpath(folder))
            throw IoError::cannotWrite(folder);
        // Asked for anew on each turn, after the previous work has been written, so that its name
        // already counts as taken.
        const QString target = NextFreeWorkName(folder);
        writeWorkFile(target, w);
        written.append(target);
    }
    return written;
}

} // namespace lumo

/*
 * Checks a folder of works against the configuration and turns the findings into a text or HTML
 * report. The school file is looked at first; then each work file is scanned on the work threads,
 * which also fill a shared table of section and group answers. Duplicates are found from hashes of
 * the scans, and the works are checked one by one against the finished table. Filling the table
 * must be over before that checking starts, because the lookups take no lock. Findings are put
 * together in file order, whatever order the threads finished in.
 */
#include "browse/basecheck.h"

#include "browse/basescan.h"
#include "browse/printpage.h"
#include "browse/worklist.h"
#include "config/sectiontable.h"
#include "entry/entryrules.h"
#include "entry/groupsections.h"
#include "school/schoolform.h"
#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/nominations.h"
#include "store/qtcompat.h"
#include "store/workpool.h"
#include "store/schoolfile.h"
#include "store/workwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {
namespace {

// Scanned texts stay Windows-1251 bytes throughout the check and are converted only when a message
// is put together.
QString u(const QByteArray &cp1251Text)
{
    return cp1251::toUnicode(cp1251Text);
}

bool blank(const QByteArray &text)
{
    return cp1251::trimBlanks(text).isEmpty();
}

// Takes the index reported by missingAuthorFields(). An index without a case gives an empty name,
// which would show as a gap in the message, so a new required field needs a line here.
QString authorFieldName(int i)
{
    switch (i) {
    case child::Surname: return QStringLiteral("фамилия");
    case child::Name: return QStringLiteral("имя");
    case child::SecondName: return QStringLiteral("отчество");
    case child::School: return QStringLiteral("учебное заведение");
    case child::Grade: return QStringLiteral("класс");
    case child::MotherSurname: return QStringLiteral("фамилия матери");
    case child::MotherName: return QStringLiteral("имя матери");
    case child::MotherSecondName: return QStringLiteral("отчество матери");
    case child::FatherSurname: return QStringLiteral("фамилия отца");
    case child::FatherName: return QStringLiteral("имя отца");
    case child::FatherSecondName: return QStringLiteral("отчество отца");
    default: return QString();
    }
}

QString teacherFieldName(int i)
{
    switch (i) {
    case 0: return QStringLiteral("фамилия");
    case 1: return QStringLiteral("имя");
    case 2: return QStringLiteral("отчество");
    default: return QStringLiteral("должность");
    }
}

// The likely-duplicate key: the first author's surname and name and the title, letter
// case and blanks ignored. Empty when there is too little to compare.
QByteArray nameKey(const WorkScan &s)
{
    // A missing author, a blank surname or a blank title gives no key. A blank first name is
    // accepted, and then surname and title decide.
    if (s.authors.isEmpty() || blank(s.authors.first()[child::Surname]) || blank(s.theme.value_or(QByteArray())))
        return {};
    QByteArray key;
    const auto add = [&key](const QByteArray &text) {
        // The casts matter: where char is signed, Cyrillic letters in Windows-1251 are negative
        // and would all fail the comparison with 0x20. Characters up to 0x20 and the no-break
        // space 0xA0 are dropped, so "Иванов " and "ИВАНОВ" give the same bytes.
        for (char c : cp1251::toLower(text))
            if (static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) != 0xA0)
                key += c;
        key += '\x01'; // keeps "АБ"+"В" apart from "А"+"БВ"
    };
    add(s.authors.first()[child::Surname]);
    add(s.authors.first()[child::Name]);
    add(*s.theme);
    return key;
}

// Age groups looked for in the configuration before the files are read.
constexpr int kMaxGroups = 32;

// Section lookups repeat over a base: each distinct answer is worked out once, by the
// work thread that meets it first while the files are still being read; the works are
// then checked on the work threads, which only read the answers.
class SectionRules
{
public:
    // Only a reference is kept, so the configuration must outlive the rules.
    explicit SectionRules(const ConfigLines &config) : m_config(config) {}

    // Safe from any thread while the files are read.
    void note(const WorkScan &s)
    {
        // Trimmed the same way as in checkWork(), so that the later lookup finds this key. A work
        // without a section is noted under the empty key.
        const QByteArray section = cp1251::trimBlanks(s.section.value_or(QByteArray()));
        bool newSection = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_sections.contains(section)) {
                // Claims the section with an entry whose answers are all false. Other threads that
                // meet the section go on without waiting, so the entry means nothing until the
                // scan is over.
                m_sections.insert(section, {});
                newSection = true;
            }
        }
        if (newSection) {
            // Worked out without the lock, so other threads are not held up. The result is stored
            // by key, because the table may have been rearranged in the meantime.
            const SectionAnswers answers = answersFor(section);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sections[section] = answers;
        }
        // A missing or unparsable group line counts as 0 and prepares nothing.
        if (const int group = s.group ? parseGroupLine(*s.group).value_or(0) : 0)
            prepareGroup(group);
    }

    // Builds a group's tree, outside the lock (it takes a while), unless another thread
    // has taken it on. Safe from any thread.
    void prepareGroup(int group)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_groups.find(group) != m_groups.end())
                return;
            // An empty entry marks the group as taken. Until line-up with the real answers is done
            // by the assignment below, it would read as a group that does not exist.
            m_groups.emplace(group, GroupAnswers{});
        }
        GroupAnswers answers = groupFor(group);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_groups[group] = std::move(answers);
    }

    // These lookups take no lock. They may be called only after every note() and prepareGroup()
    // has returned, since until then the tables can still change or hold placeholders.
    bool known(const QByteArray &code) const { return section(code).known; }
    bool standardTheme(const QByteArray &code) const { return section(code).standardTheme; }
    bool noTeacher(const QByteArray &code) const { return section(code).noTeacher; }
    bool groupExists(int group) const
    {
        const auto it = m_groups.find(group);
        return it != m_groups.end() ? it->second.exists : groupFor(group).exists;
    }
    // For a group that was not prepared the whole tree is built again on each call, which is
    // correct but slow.
    bool offered(int group, const QByteArray &code) const
    {
        const auto it = m_groups.find(group);
        return it != m_groups.end() ? it->second.sections.isValid(code) : groupFor(group).sections.isValid(code);
    }
    // Read from the configuration each time; it is needed only for the text of a finding.
    QByteArray groupCaption(int group) const { return firstLine(ReadTag(groupLines(m_config, group), "caption")); }

private:
    struct SectionAnswers
    {
        bool known = false;
        bool standardTheme = false;
        bool noTeacher = false;
    };
    struct GroupAnswers
    {
        bool exists = false;
        GroupSections sections;
    };

    SectionAnswers answersFor(const QByteArray &code) const
    {
        SectionAnswers a;
        // The empty code is never known; any other must appear among the sections
        // CoveredSections() gives for it.
        a.known = !code.isEmpty() && CoveredSections(m_config, code).contains(code);
        // The lumo:: prefix is needed: inside the class the plain name means the member function
        // of the same name.
        a.standardTheme = lumo::standardTheme(m_config, code).has_value();
        a.noTeacher = isNoTeacherSection(m_config, code);
        return a;
    }
    GroupAnswers groupFor(int group) const
    {
        return {groupLines(m_config, group).has_value(), GroupSections(m_config, group)};
    }
    // An answer not prepared is worked out afresh, never stored: reading stays safe
    // from any thread.
    SectionAnswers section(const QByteArray &code) const
    {
        const auto it = m_sections.constFind(code);
        return it != m_sections.constEnd() ? *it : answersFor(code);
    }

    const ConfigLines &m_config;
    // Guards both tables while they are being filled, and not the lookups afterwards.
    std::mutex m_mutex;
    QHash<QByteArray, SectionAnswers> m_sections;
    std::map<int, GroupAnswers> m_groups;
};

// Adds at most one finding, from the first stage that fails: the file is missing, its content is
// not school data, or some fields are empty.
void checkSchool(const QString &baseFolder, QList<BaseProblem> &out)
{
    const QString path = QDir(baseFolder).filePath(kSchoolFileName);
    const auto add = [&](const QString &text) { out.append({path, ProblemKind::School, text, {}}); };
    if (!QFileInfo(path).isFile()) {
        add(QStringLiteral("Нет сведений об учебном заведении (файла info.ldx): заполните их на странице «Учебное заведение»"));
        return;
    }
    const std::optional<Lines> level = ReadTag(path, "level");
    const std::optional<Lines> data = readSchoolData(path);
    // The level tag is tested as well as the data, so a file of another kind does not pass as
    // school information.
    if (!level || firstLine(level) != "s" || !data) {
        add(QStringLiteral("Файл info.ldx не читается как сведения об учебном заведении: сохраните их заново на странице «Учебное заведение»"));
        return;
    }
    SchoolForm form;
    // Bounded on both sides: surplus lines are ignored, and fields without a line keep their
    // initial value. A file with 3 lines fills only texts 0 to 2.
    for (int i = 0; i < kSchoolLineCount && i < data->size(); ++i)
        form.texts[size_t(i)] = u(data->at(i));
    QStringList fields;
    for (int line : missingSchoolLines(form))
        fields << schoolFieldTitle(line);
    if (!fields.isEmpty())
        add(QStringLiteral("В сведениях об учебном заведении не заполнено: %1").arg(fields.join(QStringLiteral(", "))));
}

// Expects a work that was read and is not damaged; checkBase() sorts out the others. It runs on
// several threads at once, so it only reads the rules and writes to the list of its own work.
void checkWork(const WorkScan &s, const SectionRules &rules, QList<BaseProblem> &out)
{
    const auto add = [&](ProblemKind kind, const QString &text) { out.append({s.path, kind, text, {}}); };

    // Group line against the folder the file is filed in.
    const int group = s.group ? parseGroupLine(*s.group).value_or(0) : 0; // 0: none
    // The name of the folder directly above the file, which should be the group's number: a work
    // in "base/7" belongs to group 7.
    const QString folderName = QFileInfo(s.path).dir().dirName();
    if (!s.group || s.group->isEmpty()) {
        add(ProblemKind::BadGroup, QStringLiteral("Не указана возрастная группа"));
    } else if (!group) {
        add(ProblemKind::BadGroup, QStringLiteral("Возрастная группа «%1» — не целое число").arg(u(*s.group)));
    } else {
        // A folder name that is not a number counts as 0 and so never matches, as the group is not
        // 0 here. This test and the next are independent, so one work can get both findings.
        if (parseGroupLine(folderName.toLatin1()).value_or(0) != group)
            add(ProblemKind::GroupFolder,
                QStringLiteral("В работе указана %1 возрастная группа, а лежит она в папке «%2»").arg(group).arg(folderName));
        if (!rules.groupExists(group))
            add(ProblemKind::UnknownGroup, QStringLiteral("Возрастной группы %1 нет в конфигурации").arg(group));
    }

    // Section: known to the configuration, and offered to the group.
    const QByteArray section = cp1251::trimBlanks(s.section.value_or(QByteArray()));
    // At most one finding about the section. Whether it is offered is asked only for a group that
    // exists; otherwise an unknown group would be reported a second time through its sections.
    if (section.isEmpty()) {
        add(ProblemKind::UnknownSection, QStringLiteral("Не указана секция"));
    } else if (!rules.known(section)) {
        add(ProblemKind::UnknownSection, QStringLiteral("Секции «%1» нет в конфигурации").arg(u(section)));
    } else if (group && rules.groupExists(group) && !rules.offered(group, section)) {
        // A group without a caption is named by its number, as in "7 возрастная группа".
        const QByteArray caption = cp1251::trimBlanks(rules.groupCaption(group));
        add(ProblemKind::SectionNotOffered,
            QStringLiteral("Секция «%1» не предлагается группе «%2»")
                .arg(u(section), caption.isEmpty() ? QStringLiteral("%1 возрастная группа").arg(group) : u(caption)));
    }

    // The fields the data-entry program asks for.
    if (blank(s.theme.value_or(QByteArray())) && !rules.standardTheme(section))
        add(ProblemKind::MissingField, QStringLiteral("Не заполнено название работы"));
    // The loop below does not run for an empty list, so such a work gets this one finding and no
    // list of empty fields.
    if (s.authors.isEmpty())
        add(ProblemKind::MissingField, QStringLiteral("Нет ни одного автора"));
    // All the empty fields of one author go into one finding. The author's number is given only if
    // there are several: the second of two is called "У автора 2", a single one just "У автора".
    for (int k = 0; k < s.authors.size(); ++k) {
        QStringList fields;
        for (int i : missingAuthorFields(s.authors[k]))
            fields << authorFieldName(i);
        if (!fields.isEmpty())
            add(ProblemKind::MissingField, QStringLiteral("У автора%1 не заполнено: %2")
                                               .arg(s.authors.size() == 1 ? QString() : QStringLiteral(" %1").arg(k + 1),
                                                    fields.join(QStringLiteral(", "))));
    }
    // Some sections need no supervisor. If one is given all the same, the loop below still wants
    // the fields filled in.
    if (s.supervisors.isEmpty() && !rules.noTeacher(section))
        add(ProblemKind::NoSupervisor, QStringLiteral("Не указан научный руководитель"));
    for (int k = 0; k < s.supervisors.size(); ++k) {
        QStringList fields;
        for (int i : missingTeacherFields(s.supervisors[k]))
            fields << teacherFieldName(i);
        if (!fields.isEmpty())
            add(ProblemKind::MissingField, QStringLiteral("У научного руководителя%1 не заполнено: %2")
                                               .arg(s.supervisors.size() == 1 ? QString() : QStringLiteral(" %1").arg(k + 1),
                                                    fields.join(QStringLiteral(", "))));
    }

    // Attachments: the data must decode and the name must survive as a file name.
    for (int k = 0; k < s.attachments.size(); ++k) {
        const AttachmentScan &a = s.attachments[k];
        // An attachment without a name is called by its place, counted from 1: the third becomes
        // "№3".
        const QString shown = a.name ? u(*a.name) : QStringLiteral("№%1").arg(k + 1);
        if (!a.decodes)
            add(ProblemKind::AttachmentData, QStringLiteral("Вложенный файл «%1» повреждён: его данные не читаются").arg(shown));
        // The name passes only if making it a file name changes nothing beyond the control
        // characters that trimControl() deals with. Data and name are tested separately, so one
        // attachment can bring two findings.
        const QString safe = a.name ? attachmentFileName(*a.name) : QString();
        if (!a.name || safe.isEmpty() || safe != u(cp1251::trimControl(*a.name)))
            add(ProblemKind::AttachmentName,
                a.name ? QStringLiteral("Имя вложенного файла «%1» нельзя использовать как имя файла").arg(shown)
                       : QStringLiteral("У вложенного файла %1 нет имени").arg(shown));
    }
}

} // namespace

const CheckedWork *BaseCheckResult::work(const QString &path) const
{
    // Searches from the start and returns a pointer into the list, valid as long as the list is
    // not changed. Findings about the school file have no work, so callers must expect null.
    for (const CheckedWork &w : works)
        if (w.path == path)
            return &w;
    return nullptr;
}

QString relativeToBase(const QString &baseFolder, const QString &path)
{
    // For base folder "base" the file "base/7/a" is shown as "7/a". The lists of duplicates hold
    // paths in this form too.
    return QDir(baseFolder).relativeFilePath(path);
}

// The order of the steps matters: the scan fills the rules, the scans yield the duplicates, the
// builders are joined, and only then are the works checked and the findings put in order.
BaseCheckResult checkBase(const ConfigLines &config, const QString &baseFolder)
{
    BaseCheckResult result;
    checkSchool(baseFolder, result.problems);

    // Declared before the builder threads, which hold a reference to it, so that it is destroyed
    // after they have been joined.
    SectionRules rules(config);
    // The configured groups' trees take a while: with threads to spare they are built
    // while the files are listed, and waited for before the works are checked.
    std::vector<std::thread> builders;
    // One thread for each configured group from 1 to 32. With a single work thread none is
    // started, and note() builds the trees as the groups turn up.
    for (int group = 1; group <= kMaxGroups && workThreads() > 1; ++group)
        if (groupLines(config, group))
            builders.emplace_back([&rules, group] { rules.prepareGroup(group); });
    // Joins the builders if an exception leaves the function early; destroying a thread that is
    // still joinable would end the whole program.
    struct Join
    {
        std::vector<std::thread> &threads;
        ~Join()
        {
            for (std::thread &t : threads)
                t.join();
        }
    } join{builders};
    // The position in this list is the index used in all the arrays below, and it sets the order
    // of the report.
    const QStringList files = groupListFiles(baseFolder, 0);
    // Each file read once, on the work threads; each thread keeps its own buffer.
    const int count = int(files.size());
    std::vector<WorkScan> scans(static_cast<size_t>(count)); // a slot per file, written by its thread
    // An empty string means that the file was read. That is why an error with an empty message
    // gets a stand-by text in the handler below.
    std::vector<QString> errors(static_cast<size_t>(count));
    WorkScan *out = scans.data();
    QString *whys = errors.data();
    // What the duplicate tests and the report need of each work, worked out beside the scan.
    std::vector<CheckedWork> checked(static_cast<size_t>(count));
    // Like the other arrays it has its full size before the threads start. No element moves and
    // each thread writes only its own index, so no lock is needed.
    std::vector<QByteArray> nameKeys(static_cast<size_t>(count));
    forEachWork(count, [&](int i) {
        thread_local WorkScanner scanner;
        CheckedWork &w = checked[size_t(i)];
        w.path = files.at(i);
        try {
            WorkScan &s = out[i];
            s = scanner.scan(files.at(i));
            // Called for every work that was scanned, so the answers for its section and group are
            // ready when the checks begin.
            rules.note(s);
            // The first three fields are joined as they are, so an empty one leaves an extra
            // blank; the text report tidies that up.
            if (!s.authors.isEmpty())
                w.participant = s.authors.first()[0] + ' ' + s.authors.first()[1] + ' ' + s.authors.first()[2];
            w.theme = s.theme.value_or(QByteArray());
            if (s.hasW)
                nameKeys[size_t(i)] = nameKey(s);
        } catch (const IoError &e) {
            // One file that cannot be read is a finding, not the end of the check.
            out[i].path = files.at(i);
            out[i].headDigest = "unreadable:" + files.at(i).toUtf8(); // never equal to another file's
            whys[i] = e.message().isEmpty() ? QStringLiteral("ошибка чтения") : e.message();
        }
    });
    QHash<QString, QString> unreadable; // path -> why
    for (int i = 0; i < count; ++i) {
        const WorkScan &s = scans[size_t(i)];
        if (!errors[size_t(i)].isEmpty())
            unreadable.insert(s.path, errors[size_t(i)]);
        // The works, unreadable ones included, are listed in file order. The entry is moved out,
        // so the steps below use the scans instead.
        result.works.append(std::move(checked[size_t(i)]));
    }

    // Duplicates, each found through a hash: same size and head first, then the full
    // key for those few; and the first author with the title.
    QHash<QByteArray, QList<int>> byHead, byKey, byName;
    // Different sizes or different heads rule out equal files, so this cheap key already separates
    // most works that have no double.
    for (int i = 0; i < count; ++i)
        byHead[QByteArray::number(scans[size_t(i)].size) + scans[size_t(i)].headDigest].append(i);
    // A file alone under its key has no twin, so its full key is never worked out. That also keeps
    // out unreadable files, whose digest contains their own path.
    for (const QList<int> &same : qAsConst(byHead))
        if (same.size() > 1)
            for (int i : same)
                byKey[ContentKey(scans[size_t(i)].path)].append(i);
    QList<QStringList> sameWork = listOfSize<QStringList>(count), likely = sameWork;
    // Each member of a group lists all the others: for equal files A, B and C, A gets B and C, B
    // gets A and C, and C gets A and B.
    for (const QList<int> &same : qAsConst(byKey))
        for (int i : same)
            for (int j : same)
                if (i != j)
                    sameWork[i] << relativeToBase(baseFolder, scans[size_t(j)].path);
    // Empty keys are left out; otherwise all works lacking an author or a title would count as
    // repeats of each other.
    for (int i = 0; i < count; ++i)
        if (!nameKeys[size_t(i)].isEmpty())
            byName[nameKeys[size_t(i)]].append(i);
    // A pair already known to be the same work is skipped, so it is not reported a second time as
    // a mere likelihood.
    for (const QList<int> &same : qAsConst(byName))
        for (int i : same)
            for (int j : same)
                if (i != j && !sameWork[i].contains(relativeToBase(baseFolder, scans[size_t(j)].path)))
                    likely[i] << relativeToBase(baseFolder, scans[size_t(j)].path);

    // From here on the rules are read without a lock, so the last tree must be in place first.
    for (std::thread &t : builders)
        t.join();
    // Leaves nothing for the Join destructor to do: joining a thread twice throws, and that must
    // not happen in a destructor.
    builders.clear();
    // Each work's own findings on the work threads, kept per work so that the list comes
    // out in the order one thread gives.
    std::vector<QList<BaseProblem>> own(static_cast<size_t>(count));
    forEachWork(count, [&](int i) {
        const WorkScan &s = scans[size_t(i)];
        // Damaged means no work data at all, or neither an author nor a title. Such a work is not
        // checked further, as every field would be reported missing. The loop below repeats this
        // condition, and the two must stay alike.
        const bool damaged = !s.hasW || (s.authors.isEmpty() && blank(s.theme.value_or(QByteArray())));
        if (errors[size_t(i)].isEmpty() && !damaged)
            checkWork(s, rules, own[size_t(i)]);
    });

    // Runs on one thread and gathers each work's findings in a fixed order: damage, same work,
    // likely duplicate, then its own. The text report relies on one file's findings standing
    // together.
    for (int i = 0; i < count; ++i) {
        const WorkScan &s = scans[size_t(i)];
        // An unreadable file gets this single finding, since nothing else is known about it.
        if (unreadable.contains(s.path)) {
            result.problems.append({s.path, ProblemKind::Damaged, QStringLiteral("Файл не читается: %1").arg(unreadable.value(s.path)), {}});
            continue;
        }
        const bool damaged = !s.hasW || (s.authors.isEmpty() && blank(s.theme.value_or(QByteArray())));
        if (!s.hasW)
            result.problems.append({s.path, ProblemKind::Damaged, QStringLiteral("Файл повреждён: в нём нет данных работы"), {}});
        else if (damaged)
            result.problems.append({s.path, ProblemKind::Damaged,
                                    QStringLiteral("Файл повреждён: в нём нет ни автора, ни названия работы"), {}});
        // Also reached by damaged files, so identical damaged copies still point to each other.
        if (!sameWork[i].isEmpty())
            result.problems.append({s.path, ProblemKind::SameWork,
                                    QStringLiteral("Та же работа записана ещё раз: %1").arg(sameWork[i].join(QStringLiteral(", "))),
                                    sameWork[i]});
        if (!likely[i].isEmpty())
            result.problems.append({s.path, ProblemKind::LikelyDuplicate,
                                    QStringLiteral("Возможно, повтор: тот же автор и то же название, что в %1").arg(likely[i].join(QStringLiteral(", "))),
                                    likely[i]});
        result.problems.append(own[size_t(i)]);
    }
    return result;
}

// Writes two summary lines, then a heading for each file with its findings below it.
QString checkReportText(const BaseCheckResult &result, const QString &baseFolder)
{
    QString text = QStringLiteral("Проверка базы %1\n").arg(QDir::toNativeSeparators(baseFolder));
    text += QStringLiteral("Работ: %1, замечаний: %2\n").arg(result.works.size()).arg(result.problems.size());
    if (result.clean())
        text += QStringLiteral("Замечаний нет.\n");
    QString current;
    for (const BaseProblem &p : result.problems) {
        // A heading is written whenever the path changes, so findings of one file that did not
        // stand together would repeat it. The school file has no work entry and gets its path
        // alone.
        if (p.path != current) {
            current = p.path;
            text += QLatin1Char('\n') + relativeToBase(baseFolder, p.path);
            if (const CheckedWork *w = result.work(p.path))
                text += QStringLiteral(" — %1, «%2»").arg(u(w->participant).simplified(), u(w->theme));
            text += QLatin1Char('\n');
        }
        text += QStringLiteral("  - %1\n").arg(p.text);
    }
    return text;
}

// Produces Windows-1251 bytes, one table row per finding, with the file repeated in each row.
QByteArray checkReportHtml(const BaseCheckResult &result, const QString &baseFolder)
{
    // For Unicode texts only. If a text cannot be converted, the whole of it is replaced by a
    // single "?".
    const auto enc = [](const QString &t) { return htmlEscape(cp1251::fromUnicode(t).value_or(QByteArray("?"))); };
    QByteArray html = "<html><body><h3>" + enc(QStringLiteral("Проверка базы")) + "</h3>\r\n<p>"
        + enc(QStringLiteral("Работ: %1, замечаний: %2").arg(result.works.size()).arg(result.problems.size()))
        + "</p>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n<tr><th>"
        + enc(QStringLiteral("Файл")) + "</th><th>" + enc(QStringLiteral("Участник")) + "</th><th>"
        + enc(QStringLiteral("Работа")) + "</th><th>" + enc(QStringLiteral("Замечание")) + "</th></tr>\r\n";
    for (const BaseProblem &p : result.problems) {
        const CheckedWork *w = result.work(p.path);
        // Participant and title are already Windows-1251 bytes, so they are escaped without
        // conversion. Both cells stay empty when the finding belongs to no work.
        html += "<tr><td>" + enc(relativeToBase(baseFolder, p.path)) + "</td><td>"
            + (w ? htmlEscape(w->participant) : QByteArray()) + "</td><td>" + (w ? htmlEscape(w->theme) : QByteArray())
            + "</td><td>" + enc(p.text) + "</td></tr>\r\n";
    }
    html += "</table></body></html>\r\n";
    return html;
}

} // namespace lumo

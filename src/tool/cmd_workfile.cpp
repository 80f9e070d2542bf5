/*
 * Makes work files, either one from a JSON description or a whole base of generated ones.
 * cmdWriteWork turns the JSON into a WorkRecord, applies the section's rules, refuses it if
 * something mandatory is missing, and only then writes. The JSON helpers report a wrong value by
 * its place, such as authors[0][3]. cmdGenerate checks its numbers and leaves the rest to
 * generateBase.
 */
#include "tool/common.h"

#include "config/config.h"
#include "entry/entryrules.h"
#include "store/linereader.h"
#include "generator/workgenerator.h"
#include "store/workwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace lumo::tool {
namespace {

const char kWriteWorkSynopsis[] = "write-work JSON OUT";
const char kGenerateSynopsis[] = "generate BASE --works N [--attachment-kb K] [--seed S]";

ConfigLines loadConfig()
{
    std::optional<ConfigLines> config = LoadConfig();
    if (!config)
        throw UsageError{configMissingMessage()};
    return *config;
}

// An absent or null value reads as empty text, so a field may be left out; a number such as 5 is
// refused, not turned into "5".
QString jsonString(const QJsonValue &v, const QString &field)
{
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw UsageError{QStringLiteral("%1: a string is expected").arg(field)};
    return v.toString();
}

// Fills a record of fixed size by position. With N = 6, two strings fill places 0 and 1 and leave
// 2 to 5 empty; seven strings are refused.
template<size_t N>
std::array<QByteArray, N> jsonRecord(const QJsonValue &v, const QString &field)
{
    if (!v.isArray())
        throw UsageError{QStringLiteral("%1: an array of strings is expected").arg(field)};
    const QJsonArray a = v.toArray();
    // Must come before the loop, which would otherwise write past the end of the record.
    if (size_t(a.size()) > N)
        throw UsageError{QStringLiteral("%1: at most %2 strings").arg(field).arg(N)};
    std::array<QByteArray, N> record; // shorter arrays leave the rest empty
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString f = QStringLiteral("%1[%2]").arg(field).arg(i);
        record[size_t(i)] = toCp1251(jsonString(a.at(i), f), f);
    }
    return record;
}

// Absent and null both count as an empty list; any other value that is not an array is an error.
QJsonArray jsonArray(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        throw UsageError{QStringLiteral("%1: an array is expected").arg(key)};
    return v.toArray();
}

// Throws at the first wrong value, so a half-filled record never gets out. Unknown keys at the top
// level are passed over, but an unknown key inside "texts" is an error.
WorkRecord recordFromJson(const QJsonObject &o)
{
    WorkRecord r;
    const QJsonValue group = o.value(QStringLiteral("group"));
    // An absent group keeps 0, none chosen. Unlike the other fields, null is not taken as absent:
    // it is no number and is refused below.
    if (!group.isUndefined()) {
        // The last test below catches fractions: 2.5 becomes 2, and 2.0 differs from it. The
        // fallback -1 would pass both number tests, so isDouble() is what turns a string away.
        const double g = group.toDouble(-1);
        // Range first: converting a double outside int is undefined.
        if (!group.isDouble() || !(g >= -1e9 && g <= 1e9) || g != double(int(g)))
            throw UsageError{QStringLiteral("group: a whole number is expected")};
        r.group = int(g);
    }
    r.section = toCp1251(jsonString(o.value(QStringLiteral("section")), QStringLiteral("section")), QStringLiteral("section"));
    r.theme = toCp1251(jsonString(o.value(QStringLiteral("theme")), QStringLiteral("theme")), QStringLiteral("theme"));

    const QJsonValue texts = o.value(QStringLiteral("texts"));
    if (!texts.isUndefined() && !texts.isNull()) {
        if (!texts.isObject())
            throw UsageError{QStringLiteral("texts: an object is expected")};
        const QJsonObject t = texts.toObject();
        for (auto it = t.begin(); it != t.end(); ++it) {
            // Latin-1 cannot hold every key, so the converted tag is compared with the key again;
            // otherwise a changed key might match a known tag.
            const QByteArray tag = it.key().toLatin1();
            if (!workTextTags().contains(tag) || it.key() != QLatin1String(tag))
                throw UsageError{QStringLiteral("texts: unknown text %1").arg(it.key())};
            const QString field = QStringLiteral("texts.%1").arg(it.key());
            r.texts.insert(tag, splitLinesAnyBreak(toCp1251(jsonString(it.value(), field), field)));
        }
    }

    // Position alone decides which field a string fills, so an author's array must follow the
    // order of TDataChild, and a supervisor's that of TDataTeach.
    const QJsonArray authors = jsonArray(o, QStringLiteral("authors"));
    for (qsizetype i = 0; i < authors.size(); ++i)
        r.authors.append(jsonRecord<25>(authors.at(i), QStringLiteral("authors[%1]").arg(i)));
    const QJsonArray supervisors = jsonArray(o, QStringLiteral("supervisors"));
    for (qsizetype i = 0; i < supervisors.size(); ++i)
        r.supervisors.append(jsonRecord<6>(supervisors.at(i), QStringLiteral("supervisors[%1]").arg(i)));

    const QJsonArray attachments = jsonArray(o, QStringLiteral("attachments"));
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        const QString field = QStringLiteral("attachments[%1]").arg(i);
        if (!attachments.at(i).isObject())
            throw UsageError{QStringLiteral("%1: an object is expected").arg(field)};
        const QJsonObject a = attachments.at(i).toObject();
        const QString name = jsonString(a.value(QStringLiteral("name")), field + QStringLiteral(".name"));
        const QString file = jsonString(a.value(QStringLiteral("file")), field + QStringLiteral(".file"));
        const QString from = jsonString(a.value(QStringLiteral("from")), field + QStringLiteral(".from"));
        // Equal answers mean that both were given or neither was; exactly one is allowed.
        if (file.isEmpty() == from.isEmpty())
            throw UsageError{QStringLiteral("%1: give either \"file\" or \"from\"").arg(field)};
        // The result is dropped: the call is made for its check, so a name that code page 1251
        // cannot hold is reported with its field before writing starts.
        toCp1251(name, field + QStringLiteral(".name"));
        if (!file.isEmpty()) {
            // A document on disk is stored under its own name, as the data-entry program does.
            const QFileInfo fi(file);
            // For the file "/docs/a.doc" the name may be left out or be "a.doc"; "b.doc" is
            // refused.
            if (!name.isEmpty() && name != fi.fileName())
                throw UsageError{QStringLiteral("%1: \"name\" must be the name of \"file\" (%2)").arg(field, fi.fileName())};
            toCp1251(fi.fileName(), field + QStringLiteral(".file"));
            // Whether the file exists is not checked here; writeWorkFile passes over a missing or
            // empty one and returns its name.
            r.attachments.append({fi.fileName(), fi.absolutePath()});
        } else {
            if (name.isEmpty())
                throw UsageError{QStringLiteral("%1: \"name\" is needed with \"from\"").arg(field)};
            // The "?" added by storedSource marks the source as a work file: "/base/1.txt" becomes
            // "/base/1.txt?", and the attachment is taken from inside it.
            r.attachments.append({name, storedSource(from)});
        }
    }
    return r;
}

// Gives the JSON key to fill in, so the error points into the user's input: Author gives
// "authors".
QString missingName(MissingItem m)
{
    switch (m) {
    case MissingItem::Group: return QStringLiteral("group");
    case MissingItem::Section: return QStringLiteral("section");
    case MissingItem::Theme: return QStringLiteral("theme");
    case MissingItem::Author: return QStringLiteral("authors");
    // With no default branch, a compiler that warns about switches points here when MissingItem
    // gains a value.
    case MissingItem::None: break;
    }
    return {};
}

} // namespace

// Reads and checks the whole description before OUT is touched, so a refused one leaves an
// existing file as it was.
int cmdWriteWork(QStringList args)
{
    expectCount(args, 2, kWriteWorkSynopsis);
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("%1: cannot read the file").arg(args[0])};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    // Tested before isObject(), because a failed parse gives a null document and the user would be
    // told only that an object is expected.
    if (error.error != QJsonParseError::NoError)
        throw UsageError{QStringLiteral("%1: not valid JSON at offset %2: %3").arg(args[0]).arg(error.offset).arg(error.errorString())};
    if (!doc.isObject())
        throw UsageError{QStringLiteral("%1: a JSON object is expected").arg(args[0])};

    WorkRecord record = recordFromJson(doc.object());
    const ConfigLines config = loadConfig();
    // What the form does before saving: a section's fixed theme, no supervisors where none are taken.
    applySectionRules(record, config);
    // Has to follow applySectionRules, since a section's fixed theme can supply what the JSON
    // leaves out.
    const MissingItem missing = missingMandatory(record, config);
    if (missing != MissingItem::None)
        throw UsageError{QStringLiteral("%1: %2 (%3)").arg(args[0], kMandatoryMessage, missingName(missing))};

    // Attachments passed over are only a warning: the work is written without them and the command
    // still returns 0.
    const QStringList skipped = writeWorkFile(args[1], record);
    for (const QString &name : skipped)
        std::fprintf(stderr, "lumo-tool: attachment %s passed over: no such document or it is empty\n", name.toUtf8().constData());
    return 0;
}

int cmdGenerate(QStringList args)
{
    const QStringList works = takeOption(args, QStringLiteral("--works"));
    const QStringList kb = takeOption(args, QStringLiteral("--attachment-kb"));
    const QStringList seed = takeOption(args, QStringLiteral("--seed"));
    expectCount(args, 1, kGenerateSynopsis);
    // --works is written like an option but has no default, unlike --attachment-kb, which falls
    // back to 0, and --seed, which falls back to 1.
    if (works.isEmpty())
        throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QLatin1String(kGenerateSynopsis))};
    const int n = toInt(works[0], QStringLiteral("--works"));
    const int k = kb.isEmpty() ? 0 : toInt(kb[0], QStringLiteral("--attachment-kb"));
    if (n < 0)
        throw UsageError{QStringLiteral("--works: a number of 0 or more is expected")};
    // Up to 1 GiB a document: the attachment is built in memory.
    if (k < 0 || k > 1024 * 1024)
        throw UsageError{QStringLiteral("--attachment-kb: a number from 0 to 1048576 is expected")};
    // The seed is parsed as 64 bits, beyond the range of toInt. A failed conversion also returns
    // 0, so ok is needed to tell it from a real seed of 0.
    std::uint64_t s = 1;
    if (!seed.isEmpty()) {
        bool ok = false;
        s = seed[0].toULongLong(&ok);
        if (!ok)
            throw UsageError{QStringLiteral("--seed: not a whole number of 0 or more: %1").arg(seed[0])};
    }
    // Loaded only after all numbers have passed, so a wrong option is reported first.
    const ConfigLines config = loadConfig();
    for (const QString &path : generateBase(args[0], config, n, k, s))
        printUtf8Line(path);
    return 0;
}

} // namespace lumo::tool

/*
 * Turns a list of works into a folder that a browser can show without a server. Each readable work
 * becomes one JSON object, and its stored documents are extracted beside it as the object is
 * built. The objects then go as one array into a script file, followed by the page embedded in the
 * program. One list of relative paths is passed along and collects what was written.
 */
#include "form/browserexport.h"
#include "store/paths.h"

#include "store/attachments.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/tagged.h"
#include "store/workfile.h"
#include "viewer/workview.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

extern "C" {
// The two symbols mark the start and the end of the embedded page; its length is their distance,
// not the position of a closing zero.
extern const char lumo_embed_exporthtml_begin[];
extern const char lumo_embed_exporthtml_end[];
}

namespace lumo {
namespace {

QString text(const QByteArray &bytes)
{
    return cp1251::toUnicode(bytes);
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile keeps the data aside until commit(), so a short write or a full disk leaves an
    // earlier file of that name as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw IoError::cannotWrite(path);
}

// The stored documents of one work decoded into documents/N/; their links, relative to
// the export's folder.
QJsonArray extractDocuments(const QString &folder, const QString &workPath, int number, QStringList &written)
{
    QJsonArray links;
    // The search narrows step by step: "w" in the whole file, "files" within it, then f1, f2 and
    // so on within that. A work lacking one of the outer two gets an empty array.
    const TagRange w = FindTag(workPath, kWholeText, "w");
    const TagRange files = w.found() ? FindTag(workPath, w, "files") : TagRange(-1, -1);
    if (!files.found())
        return links;
    const QString sub = kBrowserDocumentsFolder + QLatin1Char('/') + QString::number(number) + QLatin1Char('/');
    QSet<QString> taken;
    // The first missing number ends the loop: with f1, f2 and f4 present, two documents are looked
    // at. A document skipped below still uses up its number.
    for (int k = 1;; ++k) {
        const TagRange fk = FindTag(workPath, files, "f" + QByteArray::number(k));
        if (!fk.found())
            break;
        const std::optional<Lines> name = ReadTag(workPath, "name", fk);
        const QString safe = attachmentFileName(name && !name->isEmpty() ? name->first() : QByteArray());
        if (safe.isEmpty())
            continue;
        // Two documents of a work whose names differ only in case would be one file
        // on some systems: the later one gets its number in front.
        QString file = safe;
        // With "Plan.doc" as f1 and "plan.doc" as f3, the second is written as "3 plan.doc".
        if (taken.contains(file.toLower()))
            file = QString::number(k) + QLatin1Char(' ') + safe;
        QDir().mkpath(folder + sub);
        if (!extractAttachment(workPath, fk, folder + sub + file))
            continue;
        // Recorded after the extraction has succeeded, so a document that failed neither reserves
        // its name nor gets a link.
        taken.insert(file.toLower());
        written << sub + file;
        QJsonObject link;
        // The reader sees the stored name, while the href holds the name used on disk.
        link.insert(QStringLiteral("name"), text(name->first()));
        link.insert(QStringLiteral("href"), sub + file);
        links.append(link);
    }
    return links;
}

// What the search window looks through: the title and the authors' names, in its case folding.
QJsonArray searchEntries(const QString &path)
{
    const WorkReader reader(path);
    QJsonArray out;
    out.append(text(cp1251::toLower(reader.field("theme"))));
    // Three separate entries per author: a work with two authors has 1 + 2 * 3 = 7 entries.
    for (const TDataChild &a : reader.authors())
        for (int i = 0; i < 3; ++i)
            out.append(text(cp1251::toLower(a[size_t(i)])));
    return out;
}

QJsonObject workJson(const WorkView &view, const QString &path, const QString &relativePath, const ConfigLines &config)
{
    QJsonObject o;
    o.insert(QStringLiteral("file"), relativePath);
    o.insert(QStringLiteral("group"), view.group);
    const Lines choices = GroupChoices(config);
    bool ok = false;
    const int g = view.group.toInt(&ok);
    // Entry 0 of the choices does not count as a group. With five entries, group "3" shows
    // choices[3], while "0", "7" or a word is shown as it was stored.
    o.insert(QStringLiteral("groupCaption"), ok && g > 0 && g < choices.size() ? text(choices[g]) : view.group);
    o.insert(QStringLiteral("section"), view.section);
    o.insert(QStringLiteral("theme"), view.theme);
    QJsonArray texts;
    for (const DescriptionPage &p : descriptionPages()) {
        QJsonObject t;
        t.insert(QStringLiteral("caption"), p.caption);
        t.insert(QStringLiteral("hint"), p.hint);
        t.insert(QStringLiteral("text"), view.texts.value(p.tag));
        texts.append(t);
    }
    o.insert(QStringLiteral("texts"), texts);
    QJsonArray authors;
    for (const TDataChild &a : view.authors) {
        const AuthorDetails d = describeAuthor(a);
        QJsonObject j;
        j.insert(QStringLiteral("name"), personName(a));
        j.insert(QStringLiteral("phone"), d.phone);
        j.insert(QStringLiteral("institution"), d.institution);
        j.insert(QStringLiteral("school"), text(a[6]));
        j.insert(QStringLiteral("mail"), d.mail);
        j.insert(QStringLiteral("father"), d.father);
        j.insert(QStringLiteral("mother"), d.mother);
        authors.append(j);
    }
    o.insert(QStringLiteral("authors"), authors);
    QJsonArray supervisors;
    for (const TDataTeach &t : view.supervisors) {
        QJsonObject j;
        j.insert(QStringLiteral("name"), personName(t));
        j.insert(QStringLiteral("position"), supervisorPosition(t));
        supervisors.append(j);
    }
    o.insert(QStringLiteral("supervisors"), supervisors);
    o.insert(QStringLiteral("search"), searchEntries(path));
    return o;
}

} // namespace

QStringList writeBrowserExport(const QString &folderPath, const QList<ExportedWork> &works, const ConfigLines &config)
{
    const QString folder = withSlash(folderPath);
    QStringList written;
    QJsonArray list;
    int number = 0;
    for (const ExportedWork &work : works) {
        const std::optional<WorkView> view = readWorkView(work.path, config);
        if (!view)
            continue;
        QJsonObject o = workJson(*view, work.path, work.relativePath, config);
        // The number grows for readable works alone: if the second of three cannot be read, the
        // third gets documents/2/.
        o.insert(QStringLiteral("documents"), extractDocuments(folder, work.path, ++number, written));
        list.append(o);
    }
    // A script rather than JSON: a page opened from a disc may not fetch a file beside it.
    QByteArray js = "window.LUMO_WORKS = " + QJsonDocument(list).toJson(QJsonDocument::Compact) + ";\n";
    // Inside a JavaScript string \/ reads as /, so the texts keep their value.
    js.replace("</", "<\\/");
    // The data goes before the page, so a failure here throws before an index.html without its
    // works is written.
    writeWhole(folder + kBrowserWorksName, js);
    written << kBrowserWorksName;
    writeWhole(folder + kBrowserIndexName,
               QByteArray(lumo_embed_exporthtml_begin, qsizetype(lumo_embed_exporthtml_end - lumo_embed_exporthtml_begin)));
    written << kBrowserIndexName;
    return written;
}

} // namespace lumo

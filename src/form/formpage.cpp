/*
 * Assembles one HTML page out of an embedded template, style sheet and script, plus a JSON object
 * made from the configuration. The configuration's bytes are parsed into group trees, section
 * data, save rules, text pages and messages, and the script finds them in window.LUMO_DATA.
 * Walking the group trees also collects the section codes, so the groups have to be built before
 * the section table. The result is either returned as bytes or saved to a file.
 */
#include "form/formpage.h"

#include "config/config.h"
#include "config/sectiontable.h"
#include "entry/entryrules.h"
#include "entry/entrytexts.h"
#include "entry/groupsections.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/workfile.h"
#include "store/workwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

extern "C" {
// Three pairs of symbols bound the embedded template, script and style sheet; embedded() takes the
// length from the distance between the two of a pair.
extern const char lumo_embed_formhtml_begin[];
extern const char lumo_embed_formhtml_end[];
extern const char lumo_embed_formjs_begin[];
extern const char lumo_embed_formjs_end[];
extern const char lumo_embed_formcss_begin[];
extern const char lumo_embed_formcss_end[];
}

namespace lumo {
namespace {

QByteArray embedded(const char *begin, const char *end)
{
    return QByteArray(begin, qsizetype(end - begin));
}

QString text(const QByteArray &cp1251Bytes)
{
    return cp1251::toUnicode(cp1251Bytes);
}

// What byte 0x80 + i stands for: the page encodes through the very table the store uses.
QJsonArray codePageTable()
{
    // The table has 128 entries, and the index is the byte less 0x80: byte 0xE0, the letter "а",
    // stands at index 96 with the value 1072.
    QJsonArray table;
    // The counter is an int because a char could not go past 0xFF and the loop would not end.
    for (int b = 0x80; b <= 0xFF; ++b)
        table.append(int(cp1251::toUnicode(QByteArray(1, char(b))).at(0).unicode()));
    return table;
}

// Builds the nested tree by recursion and, on the way, adds the codes it meets to the caller's
// set. The set is shared by the groups, so a section open to several of them is collected once. A
// node without a code stays in the tree but adds nothing to the set.
QJsonArray treeJson(const QList<SectionNode> &nodes, QSet<QByteArray> &codes)
{
    QJsonArray out;
    for (const SectionNode &n : nodes) {
        QJsonObject o;
        o.insert(QStringLiteral("text"), text(n.text));
        o.insert(QStringLiteral("code"), text(n.code));
        if (!n.code.isEmpty())
            codes.insert(n.code);
        o.insert(QStringLiteral("children"), treeJson(n.children, codes));
        out.append(o);
    }
    return out;
}

QJsonArray stringsJson(const QStringList &list)
{
    QJsonArray out;
    for (const QString &s : list)
        out.append(s);
    return out;
}

QJsonObject messagesJson()
{
    using namespace entrytext;
    QJsonObject m;
    m.insert(QStringLiteral("mandatory"), kMandatoryMessage);
    m.insert(QStringLiteral("oneAuthorOnly"), kOneAuthorOnly);
    m.insert(QStringLiteral("noAuthor"), kNoAuthor);
    m.insert(QStringLiteral("noSupervisor"), kNoSupervisor);
    m.insert(QStringLiteral("noFile"), kNoFile);
    m.insert(QStringLiteral("noSection"), kNoSection);
    m.insert(QStringLiteral("badFormat"), kBadFormat);
    m.insert(QStringLiteral("saved"), kSaved);
    m.insert(QStringLiteral("notStored"), kNotStored);
    // The progress texts of the work file writer.
    m.insert(QStringLiteral("writingPersonal"), QStringLiteral("Запись личных данных"));
    m.insert(QStringLiteral("processingFile"), QStringLiteral("Обработка файла "));
    m.insert(QStringLiteral("convertingFile"), QStringLiteral("Преобразование "));
    m.insert(QStringLiteral("savingFile"), QStringLiteral("Сохранение "));
    // Where a browser puts what it saves: the page cannot choose a folder.
    m.insert(QStringLiteral("downloaded"),
             QStringLiteral("Браузер сохранил файл LumoDataFile.ldx в папку загрузок. Отдайте этот файл координатору."));
    // Templates: the page puts its own values where the markers stand.
    const QString field = QStringLiteral("\x01");
    const QChar character(0x02);
    const QString name = QStringLiteral("\x03");
    m.insert(QStringLiteral("unencodable"), unencodableMessage(field, character));
    m.insert(QStringLiteral("incompletePhone"), incompletePhone(field));
    m.insert(QStringLiteral("fileNameUnencodable"), fileNameUnencodable(name, character));
    m.insert(QStringLiteral("fileNameClash"), fileNameClash(name));
    // The same limit goes out as maxSupervisors in pageData(); change both together, or the
    // message will name another number than the page is given.
    m.insert(QStringLiteral("tooManySupervisors"), tooManySupervisors(10));
    m.insert(QStringLiteral("tagLine"), tagLineMessage(field, name));
    return m;
}

QJsonObject pageData(const QByteArray &configBytes)
{
    const ConfigLines config = configLinesFromBytes(configBytes);
    QJsonObject data;
    // The bytes are CP1251 and a JSON string is Unicode, so they travel as Base64, which is plain
    // ASCII and gives back the exact bytes.
    data.insert(QStringLiteral("config"), QString::fromLatin1(configBytes.toBase64()));
    data.insert(QStringLiteral("codePage"), codePageTable());

    QSet<QByteArray> codes;
    QJsonArray groups;
    const Lines choices = GroupChoices(config);
    // Starts at 1, so a group's number equals its position in the choices; entry 0 is not sent as
    // a group.
    for (qsizetype i = 1; i < choices.size(); ++i) {
        QJsonObject g;
        g.insert(QStringLiteral("number"), int(i));
        g.insert(QStringLiteral("caption"), text(choices[i]));
        // A group the configuration does not describe keeps an empty tree, as the program does.
        const bool described = groupLines(config, int(i)).has_value();
        g.insert(QStringLiteral("tree"), described ? treeJson(GroupSections(config, int(i)).tree(), codes) : QJsonArray());
        groups.append(g);
    }
    data.insert(QStringLiteral("groups"), groups);

    const SectionTables tables = parseSectionTables(config);
    QJsonObject sections;
    // Relies on codes having been filled by the group loop above. The set has no fixed order,
    // which does no harm because the results are stored under their code.
    for (const QByteArray &code : codes) {
        QJsonObject s;
        s.insert(QStringLiteral("field"), text(sectionFieldText(config, code)));
        // Without a description the key is left out altogether, rather than sent as an empty text.
        if (const std::optional<Lines> d = sectionDescription(tables.outer, code))
            s.insert(QStringLiteral("description"), cp1251::toUnicodeText(*d));
        sections.insert(text(code), s);
    }
    data.insert(QStringLiteral("sections"), sections);

    // The rules of the save are asked of the configuration by code, also for a code a
    // filled-in work names outside the trees.
    QJsonObject themes;
    if (const std::optional<Lines> part = symposiumPart(config, "standart_theme"))
        for (const QByteArray &line : *part) {
            const QByteArray t = cp1251::trimControl(line);
            // Picks the opening tags: "[2a]" gives the code "2a", while "[/2a]", "[]" and plain
            // lines are passed over. The size is tested first, so at(1) stays within the line.
            if (t.size() > 2 && t.startsWith('[') && t.endsWith(']') && t.at(1) != '/') {
                const QByteArray code = t.mid(1, t.size() - 2);
                // The theme is looked up through standardTheme() instead of being read from the
                // lines here; a tag for which it returns nothing gets no entry.
                if (const std::optional<QByteArray> theme = standardTheme(config, code))
                    themes.insert(text(code), text(*theme));
            }
        }
    data.insert(QStringLiteral("standardThemes"), themes);
    QJsonArray noTeacher;
    if (const std::optional<Lines> part = symposiumPart(config, "noteacher"))
        for (const QByteArray &line : *part)
            noTeacher.append(text(line));
    data.insert(QStringLiteral("noTeacher"), noTeacher);

    QJsonArray pages;
    for (const entrytext::TextPage &p : entrytext::kTextPages) {
        QJsonObject o;
        o.insert(QStringLiteral("tag"), QString::fromLatin1(p.tag));
        o.insert(QStringLiteral("caption"), QString::fromUtf8(p.caption));
        o.insert(QStringLiteral("hint"), QString::fromUtf8(p.hint));
        o.insert(QStringLiteral("locked"), p.lockedUntilGroup);
        pages.append(o);
    }
    data.insert(QStringLiteral("pages"), pages);
    QJsonArray fileOrder;
    // Sent apart from the pages above because it comes from a table of its own, workTextTags(),
    // whose order need not be that of the pages.
    for (const QByteArray &tag : workTextTags())
        fileOrder.append(QString::fromLatin1(tag));
    data.insert(QStringLiteral("textTags"), fileOrder);

    // Tag names of the work and school files; a line reading like one of them is refused.
    QJsonArray names;
    for (const char *n : {"level", "w", "data", "group", "section", "theme", "files", "name"})
        names.append(QString::fromLatin1(n));
    for (const QByteArray &tag : workTextTags())
        names.append(QString::fromLatin1(tag));
    data.insert(QStringLiteral("tagNames"), names);
    // Prefixes that are followed by a number in a tag name, as in f1 for a work's first stored
    // document.
    data.insert(QStringLiteral("numberedTags"), QJsonArray{QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("f")});

    data.insert(QStringLiteral("grades"), stringsJson(entrytext::gradeChoices()));
    data.insert(QStringLiteral("institutionTypes"), stringsJson(entrytext::institutionTypes()));
    data.insert(QStringLiteral("institutionNames"), stringsJson(entrytext::institutionNames()));
    data.insert(QStringLiteral("maxSupervisors"), 10);
    data.insert(QStringLiteral("messages"), messagesJson());
    return data;
}

// Text inside a script element must not close it.
QByteArray scriptSafe(QByteArray bytes)
{
    // In a JavaScript string \/ stands for the same character as /, so the values the script reads
    // do not change.
    return bytes.replace("</", "<\\/");
}

} // namespace

QByteArray formPage(const QByteArray &configBytes)
{
    const QByteArray json = QJsonDocument(pageData(configBytes)).toJson(QJsonDocument::Compact);
    QByteArray page = embedded(lumo_embed_formhtml_begin, lumo_embed_formhtml_end);
    // The style goes in while the page is still the bare template; done later, the search would
    // also run through the configuration's texts.
    page.replace("/*@STYLE@*/", embedded(lumo_embed_formcss_begin, lumo_embed_formcss_end));
    // The data first: the script's text must not be searched for the marker.
    const qsizetype at = page.indexOf("/*@SCRIPT@*/");
    // The literal's size counts its closing zero, hence the - 1: 13 - 1 = 12 characters are
    // replaced. The template has to contain the marker. The data stands before the script so that
    // window.LUMO_DATA is set when the script starts.
    page.replace(at, qsizetype(sizeof("/*@SCRIPT@*/") - 1),
                 "window.LUMO_DATA = " + scriptSafe(json) + ";\n"
                     + scriptSafe(embedded(lumo_embed_formjs_begin, lumo_embed_formjs_end)));
    return page;
}

void writeFormPage(const QString &target)
{
    // The page is complete in memory before the target is opened, so an error while building it
    // does not touch an existing file.
    const QByteArray page = formPage(currentConfigBytes());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size() || !out.commit())
        throw IoError::cannotWrite(target);
}

} // namespace lumo

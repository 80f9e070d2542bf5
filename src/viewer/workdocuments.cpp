/*
 * Lists the documents stored in a work file and extracts them for opening or saving. WorkDocuments
 * keeps the list made by its last reload, and its three menu actions all write through extract,
 * which reports its own failures and returns the path written, or an empty string. Callers pass
 * list positions starting at 0, while the tags in the file count from 1, so extraction goes by
 * StoredDocument::number.
 */
#include "viewer/workdocuments.h"
#include "store/leftovers.h"
#include "store/paths.h"

#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/attachments.h"
#include "store/cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace lumo {

namespace {

// "name(2).ext" for the second document of the same name.
QString numberedName(const QString &name, int n)
{
    const QFileInfo info(name);
    // completeSuffix takes everything after the first dot: "report.tar.gz" with n = 2 becomes
    // "report(2).tar.gz", and "report" becomes "report(2)".
    const QString suffix = info.completeSuffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    const QString numbered = base + QStringLiteral("(%1)").arg(n);
    return suffix.isEmpty() ? numbered : numbered + QLatin1Char('.') + suffix;
}

TagRange documentRange(const QString &workPath, int number)
{
    // Narrows the search step by step, "files" within "w" and f<number> within "files", so that a
    // tag of the same name elsewhere in the file is not taken.
    const TagRange w = FindTag(workPath, kWholeText, "w");
    if (!w.found())
        return {};
    const TagRange files = FindTag(workPath, w, "files");
    if (!files.found())
        return {};
    return FindTag(workPath, files, "f" + QByteArray::number(number));
}

} // namespace

QList<StoredDocument> storedDocuments(const QString &workPath)
{
    QList<StoredDocument> out;
    QSet<QString> taken;
    const Lines names = attachmentNames(workPath);
    for (qsizetype i = 0; i < names.size(); ++i) {
        StoredDocument doc;
        doc.number = int(i) + 1;
        QString name = attachmentFileName(names[i]);
        if (name.isEmpty())
            name = QStringLiteral("Документ %1").arg(doc.number);
        QString unique = name;
        // Numbers are always added to the original name: for "a.doc" three times the results are
        // "a.doc", "a(2).doc" and "a(3).doc", not "a(2)(3).doc".
        for (int n = 2; taken.contains(unique.toLower()); ++n)
            unique = numberedName(name, n);
        // Compared in lower case, because "A.doc" and "a.doc" are one file on a file system that
        // ignores case, and the second would overwrite the first.
        taken.insert(unique.toLower());
        doc.fileName = unique;
        const QString shown = cp1251::toUnicode(names[i]).trimmed();
        doc.shownName = shown.isEmpty() ? name : shown;
        out.append(doc);
    }
    return out;
}

ExtractOutcome extractStoredDocument(const QString &workPath, int number, const QString &targetPath)
{
    const TagRange range = documentRange(workPath, number);
    if (!range.found())
        return ExtractOutcome::Missing;
    return extractAttachment(workPath, range, targetPath) ? ExtractOutcome::Written : ExtractOutcome::Damaged;
}

WorkDocuments::WorkDocuments(Services &services, QString workPath, QString tempFolder)
    : m_services(services), m_workPath(std::move(workPath)), m_tempFolder(withSlash(tempFolder))
{
}

void WorkDocuments::reload()
{
    m_documents = storedDocuments(m_workPath);
}

// A list without a current row passes -1, which ends here with a message.
bool WorkDocuments::validIndex(int index)
{
    if (index >= 0 && index < m_documents.size())
        return true;
    m_services.prompter.information(QStringLiteral("Вы не выбрали файл"));
    return false;
}

QString WorkDocuments::extract(const StoredDocument &doc, const QString &folder, bool askBeforeReplacing)
{
    const QString target = withSlash(folder) + doc.fileName;
    // Checked before the question below, so the user is not asked about replacing a folder.
    if (QFileInfo(target).isDir()) {
        m_services.prompter.error(QStringLiteral("Документ \"%1\" не может быть сохранён: в папке есть папка с таким именем")
                                      .arg(doc.fileName));
        return {};
    }
    if (askBeforeReplacing && QFileInfo::exists(target)
        && !m_services.prompter.question(QStringLiteral("Файл \"%1\" уже есть в выбранной папке. Заменить его?").arg(doc.fileName)))
        return {};
    ExtractOutcome outcome;
    {
        // The destructor calls the hook with false even when the extraction throws. The enclosing
        // block ends before the switch, so the busy state is over by the time a message box
        // appears.
        struct Busy
        {
            const std::function<void(bool)> &hook;
            explicit Busy(const std::function<void(bool)> &h) : hook(h) { if (hook) hook(true); }
            ~Busy() { if (hook) hook(false); }
        } busy(m_busy);
        outcome = extractStoredDocument(m_workPath, doc.number, target);
    }
    switch (outcome) {
    case ExtractOutcome::Written:
        // A copy only to be opened does not outlive the viewer; one the user saved does.
        if (!askBeforeReplacing)
            removeAtExit(target);
        return target;
    case ExtractOutcome::Damaged:
        m_services.prompter.error(QStringLiteral("Документ \"%1\" повреждён и не может быть извлечён").arg(doc.shownName));
        return {};
    // Leaves the switch for the message after it.
    case ExtractOutcome::Missing:
        break;
    }
    m_services.prompter.error(QStringLiteral("Документ \"%1\" не найден в файле работы").arg(doc.shownName));
    return {};
}

void WorkDocuments::openExtracted(const StoredDocument &doc, const QString &path)
{
    if (!m_services.launcher.openDocument(path))
        m_services.prompter.error(QStringLiteral("Не удалось открыть документ \"%1\": нет программы для файлов этого типа")
                                      .arg(doc.fileName));
}

void WorkDocuments::open(int index)
{
    if (!validIndex(index))
        return;
    const StoredDocument &doc = m_documents[index];
    QDir().mkpath(m_tempFolder);
    const QString path = extract(doc, m_tempFolder, false);
    // An empty path means extract has already told the user why.
    if (!path.isEmpty())
        openExtracted(doc, path);
}

void WorkDocuments::extractAllAndOpen(int index)
{
    if (!validIndex(index))
        return;
    QString chosen;
    QDir().mkpath(m_tempFolder);
    // A document that cannot be extracted gets its message and the loop goes on. If it was the
    // chosen one, chosen stays empty and nothing is opened.
    for (int i = 0; i < m_documents.size(); ++i) {
        const QString path = extract(m_documents[i], m_tempFolder, false);
        if (i == index)
            chosen = path;
    }
    if (!chosen.isEmpty())
        openExtracted(m_documents[index], chosen);
}

void WorkDocuments::extractAll()
{
    if (m_documents.isEmpty()) {
        m_services.prompter.information(QStringLiteral("В работе нет сохранённых документов"));
        return;
    }
    const QString folder = m_services.prompter.chooseFolder(QStringLiteral("Выберите папку"), QDir::homePath());
    if (folder.isEmpty())
        return;
    // Counts only files really written: with three documents and one replacement declined it is 2,
    // and the closing message appears; at 0 it does not.
    int written = 0;
    for (const StoredDocument &doc : m_documents)
        if (!extract(doc, folder, true).isEmpty())
            ++written;
    if (written > 0)
        m_services.prompter.information(QStringLiteral("Документы сохранены в папку %1").arg(QDir::toNativeSeparators(folder)));
}

} // namespace lumo

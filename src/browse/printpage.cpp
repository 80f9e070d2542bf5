/*
 * Builds an HTML list of works, with the group, authors, theme and school of each, and saves it in
 * the temporary folder for printing. writePrintPage gets the bytes from printPageBytes, which
 * joins the lines of printPageLines; there the files are read on work threads and their lines
 * collected in list order.
 */
#include "browse/printpage.h"

#include "store/qtcompat.h"
#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/linereader.h"
#include "store/schoolfile.h"
#include "store/tempfolder.h"
#include "store/workfile.h"
#include "store/workpool.h"


namespace lumo {
namespace {

// Text that cp1251 cannot hold becomes empty, so the literals passed here must stay within that
// code page.
QByteArray cpText(const QString &text)
{
    return cp1251::fromUnicode(text).value_or(QByteArray());
}

} // namespace

QByteArray htmlEscape(const QByteArray &text)
{
    if (text.indexOf('&') < 0 && text.indexOf('<') < 0 && text.indexOf('>') < 0)
        return text;
    QByteArray out;
    out.reserve(text.size() + 16);
    // One pass over the input, so the "&" of an entity just written is not escaped again: "a<b"
    // becomes "a&lt;b".
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

Lines printPageLines(const QStringList &workFiles, const std::optional<QByteArray> &heading)
{
    static const QByteArray groupWords = cpText(QStringLiteral(" возрастная группа</i><br>"));
    static const QByteArray themeWord = cpText(QStringLiteral("Тема: "));
    static const QByteArray schoolWords = cpText(QStringLiteral("Учебное заведение: "));

    Lines lines;
    QByteArray first = "<html><head></head><body style=\"font-family:verdana\">";
    // An empty heading still gives an h3 element; only an absent one leaves it out.
    if (heading)
        first += "<h3>" + htmlEscape(*heading) + "</h3>";
    lines << first;
    // Each work is read once on the work threads; its lines are put together in order.
    QList<Lines> entries = listOfSize<Lines>(workFiles.size());
    // Each call writes only entries[i], so the page follows workFiles whichever thread ends first.
    // The printed number is i + 1.
    forEachWork(int(workFiles.size()), [&](int i) {
        const QString &path = workFiles.at(i);
        const WorkReader work(path);
        Lines &out = entries[i];
        // The <i> opened here is closed by the tag inside groupWords.
        out << QByteArray::number(i + 1) + ". <i>" + htmlEscape(work.field("group")) + groupWords;
        for (const TDataChild &a : work.authors())
            out << "<b>" + htmlEscape(a[ChildField::Surname]) + ' ' + htmlEscape(a[ChildField::FirstName]) + ' '
                       + htmlEscape(a[ChildField::Patronymic]) + "</b>, " + htmlEscape(a[ChildField::School]) + ", "
                       + htmlEscape(a[ChildField::Grade]) + "<br>";
        out << themeWord + htmlEscape(work.field("theme")) + "<br>";
        out << schoolWords + htmlEscape(SchoolCaption(path)) + "<br>";
        out << QByteArray("<br>");
    });
    for (const Lines &entry : entries)
        lines << entry;
    return lines;
}

QByteArray printPageBytes(const QStringList &workFiles, const std::optional<QByteArray> &heading)
{
    return joinCrLf(printPageLines(workFiles, heading));
}

QString printPagePath()
{
    return TempFolder() + QStringLiteral("LumoPrint.html");
}

QString writePrintPage(const QStringList &workFiles, const std::optional<QByteArray> &heading)
{
    // Built completely before saving, so a work that cannot be read leaves the earlier page as it
    // was.
    const QByteArray bytes = printPageBytes(workFiles, heading);
    const QString path = printPagePath();
    saveWholeFile(path, bytes);
    return path;
}

} // namespace lumo

#include "browse/printpage.h"

#include "store/cp1251.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/savefile.h"
#include "store/linereader.h"
#include "store/schoolfile.h"
#include "store/workfile.h"


namespace lumo {
namespace {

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

Lines PrintPageLines(const QStringList &workFiles, const std::optional<QByteArray> &heading)
{
    static const QByteArray groupWords = cpText(QStringLiteral(" возрастная группа</i><br>"));
    static const QByteArray themeWord = cpText(QStringLiteral("Тема: "));
    static const QByteArray schoolWords = cpText(QStringLiteral("Учебное заведение: "));

    Lines lines;
    QByteArray first = "<html><head></head><body style=\"font-family:verdana\">";
    if (heading)
        first += "<h3>" + htmlEscape(*heading) + "</h3>";
    lines << first;
    int n = 0;
    for (const QString &path : workFiles) {
        const WorkReader work(path);
        lines << QByteArray::number(++n) + ". <i>" + htmlEscape(work.field("group")) + groupWords;
        for (const TDataChild &a : work.authors())
            lines << "<b>" + htmlEscape(a[0]) + ' ' + htmlEscape(a[1]) + ' ' + htmlEscape(a[2]) + "</b>, "
                         + htmlEscape(a[6]) + ", " + htmlEscape(a[7]) + "<br>";
        lines << themeWord + htmlEscape(work.field("theme")) + "<br>";
        lines << schoolWords + htmlEscape(SchoolCaption(path)) + "<br>";
        lines << QByteArray("<br>");
    }
    return lines;
}

QByteArray PrintPageBytes(const QStringList &workFiles, const std::optional<QByteArray> &heading)
{
    return joinCrLf(PrintPageLines(workFiles, heading));
}

QString PrintPagePath()
{
    return TempFolder() + QStringLiteral("LumoPrint.html");
}

QString WritePrintPage(const QStringList &workFiles, const std::optional<QByteArray> &heading)
{
    const QByteArray bytes = PrintPageBytes(workFiles, heading);
    const QString path = PrintPagePath();
    SaveWholeFile(path, bytes);
    return path;
}

} // namespace lumo

/*
 * Checks and converts subcommand arguments, prints results as UTF-8 and turns exceptions into an
 * exit status. A helper that refuses its input throws UsageError, so it belongs inside the
 * function handed to runReported, which catches it. Options are cut out of the argument list as
 * they are read, so a caller takes them first and only then counts the rest or reads it by
 * position.
 */
#include "tool/common.h"

#include "config/datafolder.h"
#include "store/cp1251.h"
#include "store/errors.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace lumo::tool {

void useProgramDataFolder()
{
    if (chooseProgramFolder(QCoreApplication::applicationDirPath()) == userDataFolder())
        setDataFallbackFolder(userDataFolder());
}

int runReported(const char *name, const std::function<int()> &run)
{
    // UsageError has no base class, so the std::exception handler would not catch it; it needs its
    // own.
    try {
        const int rc = run();
        std::fflush(stdout);
        return rc;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "lumo-tool: %s\n", e.message.toUtf8().constData());
    } catch (const Error &e) {
        std::fprintf(stderr, "lumo-tool: %s\n", e.what());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lumo-tool: %s: %s\n", name, e.what());
    }
    return 2;
}

QByteArray toCp1251(const QString &arg, const QString &what)
{
    const std::optional<QByteArray> b = cp1251::fromUnicode(arg);
    if (!b)
        throw UsageError{QStringLiteral("%1: the character '%2' has no place in code page 1251").arg(what, QString(cp1251::firstUnencodable(arg)))};
    return *b;
}

int toInt(const QString &arg, const QString &what)
{
    bool ok = false;
    // The conversion also fails on overflow: 2147483648 is refused just as 12x is.
    const int v = arg.toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("%1: not a whole number: %2").arg(what, arg)};
    return v;
}

QStringList takeOption(QStringList &args, const QString &flag, int count)
{
    const int i = int(args.indexOf(flag));
    if (i < 0)
        return {};
    // With --range at index 0 and count 2, the last value sits at index 2, so a list of 2 entries
    // is refused and one of 3 passes.
    if (i + count >= args.size())
        throw UsageError{QStringLiteral("%1 needs %2 value(s)").arg(flag).arg(count)};
    QStringList values = args.mid(i + 1, count);
    // Only the first occurrence goes; a repeated flag stays in args.
    args.erase(args.begin() + i, args.begin() + i + 1 + count);
    return values;
}

bool takeFlag(QStringList &args, const QString &flag)
{
    return args.removeAll(flag) > 0;
}

void expectCount(const QStringList &args, int count, const char *synopsis)
{
    if (args.size() != count)
        throw UsageError{QStringLiteral("usage: lumo-tool %1").arg(QString::fromUtf8(synopsis))};
}

void printRaw(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printUtf8Line(const QString &text)
{
    printRaw(text.toUtf8() + '\n');
}

void printLine(const QByteArray &cp1251Text)
{
    printUtf8Line(cp1251::toUnicode(cp1251Text));
}

void printRow(const QList<QByteArray> &cp1251Fields)
{
    QStringList fields;
    for (QByteArray f : cp1251Fields) {
        // f is a copy, so the caller's fields keep their bytes. Each byte is replaced by one
        // blank: CR LF becomes two.
        for (char &c : f)
            if (c == '\t' || c == '\r' || c == '\n')
                c = ' ';
        fields << cp1251::toUnicode(f);
    }
    printUtf8Line(fields.join(QLatin1Char('\t')));
}

} // namespace lumo::tool

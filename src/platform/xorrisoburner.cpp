/*
 * Writes files to a disc, or to an image file, by running xorriso. AddFile() collects a list;
 * StartBurn() takes it over, copies the files to a staging folder and returns as soon as the
 * program runs. From then on the process signals drive the work, so an event loop is needed:
 * readOutput() follows the percentage and burnFinished() settles the result and the error texts.
 * The parsing functions work on the program's text alone and touch no drive.
 */
#include "platform/xorrisoburner.h"

#include "store/database.h"
#include "store/qtcompat.h"
#include "store/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace lumo {
namespace {

// A variable that is unset or holds only spaces gives an empty string, and the constructor then
// looks for a drive with findWriter().
QString deviceFromSetting()
{
    return qEnvironmentVariable("LUMO_CD_DEVICE").trimmed();
}

// A disc path made safe: relative, '/'-separated, no "." or ".." parts.
QString cleanDiscPath(const QString &path)
{
    // "..\Music//a.mp3" becomes "Music/a.mp3". A path of dots and separators alone becomes empty,
    // which AddFile() refuses.
    QStringList parts;
    for (const QString &p : path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String(".."))
            parts << p;
    return parts.join(QLatin1Char('/'));
}

} // namespace

// The configured device wins over a detected one. When no drive or no xorriso is found the string
// stays empty, and unavailableReason() reports it later; construction itself does not fail.
XorrisoBurner::XorrisoBurner(QObject *parent)
    : XorrisoBurner(deviceFromSetting().isEmpty() ? findWriter() : deviceFromSetting(),
                    QStandardPaths::findExecutable(QStringLiteral("xorriso")), parent)
{
}

XorrisoBurner::XorrisoBurner(QString device, QString program, QObject *parent)
    : QObject(parent), m_device(std::move(device)), m_program(std::move(program)), m_process(new QProcess(this))
{
    // Errors and progress arrive as one stream, so readOutput() sees both.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::readyRead, this, &XorrisoBurner::readOutput);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &XorrisoBurner::burnFinished);
}

XorrisoBurner::~XorrisoBurner()
{
    // Waits without a time limit: destroying a running QProcess kills its program, which would
    // break off the write. The staging folder also has to last until the program has read it.
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(-1);
}

QString XorrisoBurner::BurnerDrive() const
{
    return unavailableReason().isEmpty() ? m_device : QString();
}

bool XorrisoBurner::isImage() const
{
    // A "stdio:" address names a plain file in place of a drive. The prefix has 6 characters,
    // hence the mid(6) wherever the file's path is needed.
    return m_device.startsWith(QLatin1String("stdio:"));
}

QString XorrisoBurner::driveDisplayName() const
{
    if (isImage())
        return QStringLiteral("образ ") + m_device.mid(6);
    // "/dev/sr0" gives "sr0", whose model text Linux keeps in /sys/block/sr0/device/model. If that
    // cannot be read or is blank, the device path serves as the name.
    const QString name = QFileInfo(m_device).fileName();
    QFile model(QStringLiteral("/sys/block/") + name + QStringLiteral("/device/model"));
    if (model.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(model.readAll()).simplified();
        if (!text.isEmpty())
            return text + QStringLiteral(" (") + m_device + QLatin1Char(')');
    }
    return m_device;
}

QString XorrisoBurner::unavailableReason() const
{
    if (m_device.isEmpty())
        return QStringLiteral("Не найден привод, способный записывать компакт-диски.");
    if (m_program.isEmpty())
        return QStringLiteral("Не найдена программа записи дисков xorriso. Установите пакет xorriso.");
    return {};
}

bool XorrisoBurner::AddFile(const QString &path, const QString &discPath)
{
    const QFileInfo info(path);
    // Folders and missing files are refused. Only the path is stored here and StartBurn() makes
    // the copy, so the source must still exist then.
    if (path.isEmpty() || !info.isFile())
        return false;
    QString target = cleanDiscPath(discPath.isEmpty() ? info.fileName() : discPath);
    if (target.isEmpty())
        return false;
    // A program must stay runnable from the disc, whatever the mode of its copy.
    const bool program = info.isExecutable() || target.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    m_items.append({info.absoluteFilePath(), target, program});
    return true;
}

QString XorrisoBurner::stagingFolder() const
{
    // Ends with a separator so that disc paths can be appended directly; empty until the first
    // write has made the folder.
    return m_staging ? m_staging->path() + QLatin1Char('/') : QString();
}

QString XorrisoBurner::volumeName(const QDate &day)
{
    // With a four-digit year this is 5 + 10 = 15 characters, within the 16 that Joliet allows for
    // a volume name.
    return QStringLiteral("LUMO_") + day.toString(QStringLiteral("yyyy_MM_dd"));
}

QStringList XorrisoBurner::burnArguments() const
{
    // Closes a command that takes a list of arguments of open length; without it the next command
    // would be read as one more argument. xorriso runs the commands in order, so the old tree is
    // removed before the new one is mapped in, and the modes are set after that.
    const QString end = QStringLiteral("--");
    QStringList args{QStringLiteral("-abort_on"), QStringLiteral("FAILURE"),
                     QStringLiteral("-report_about"), QStringLiteral("UPDATE"),
                     QStringLiteral("-dev"), m_device,
                     QStringLiteral("-joliet"), QStringLiteral("on"),
                     QStringLiteral("-volid"), volumeName(QDate::currentDate()),
                     // The new session's tree holds only this write: what earlier sessions
                     // carried (an old program, works deleted since) stays out of sight.
                     QStringLiteral("-find"), QStringLiteral("/"), QStringLiteral("-mindepth"), QStringLiteral("1"),
                     QStringLiteral("-maxdepth"), QStringLiteral("1"), QStringLiteral("-exec"), QStringLiteral("rm_r"), end,
                     QStringLiteral("-map"), stagingFolder(), QStringLiteral("/"),
                     // The staging copies are this user's private files; on the disc they
                     // are everybody's to read, and the programs can be run.
                     QStringLiteral("-chown_r"), QStringLiteral("0"), QStringLiteral("/"), end,
                     QStringLiteral("-chgrp_r"), QStringLiteral("0"), QStringLiteral("/"), end,
                     QStringLiteral("-find"), QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("d"),
                     QStringLiteral("-exec"), QStringLiteral("chmod"), QStringLiteral("0755"), end,
                     QStringLiteral("-find"), QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("f"),
                     QStringLiteral("-exec"), QStringLiteral("chmod"), QStringLiteral("0644"), end};
    // Has to follow the general 0644 above, which would otherwise take the run permission away
    // again. With no programs the command is left out, as it would have no path to act on.
    if (!m_programs.isEmpty()) {
        args << QStringLiteral("-chmod") << QStringLiteral("0755");
        for (const QString &p : m_programs)
            args << QLatin1Char('/') + p;
        args << end;
    }
    // The commands before this only change the tree in memory; the commit writes it. An image file
    // has no tray to eject.
    args << QStringLiteral("-commit");
    if (!isImage())
        args << QStringLiteral("-eject") << QStringLiteral("all");
    return args;
}

// True means only that the program has started; whether the disc was written is known once
// burnFinished() has run. An empty list gives false with no error text.
bool XorrisoBurner::StartBurn()
{
    m_lastError.clear();
    m_lastDetails.clear();
    // A refused write drops its list too: the files of a caller that has been told
    // "not started" (and may have removed them) never turn up on a later disc.
    const QList<Item> items = std::exchange(m_items, {});
    if (!unavailableReason().isEmpty()) {
        m_lastError = unavailableReason();
        return false;
    }
    if (IsBurning()) {
        m_lastError = QStringLiteral("Идёт запись другого диска. Дождитесь её окончания.");
        return false;
    }
    if (items.isEmpty())
        return false;

    if (!m_staging) {
        m_staging = std::make_unique<QTemporaryDir>(TempFolder() + QStringLiteral("LumoCd-XXXXXX"));
        if (!m_staging->isValid()) {
            // An invalid folder object is dropped so that the next call tries to create a new one.
            m_staging.reset();
            m_lastError = QStringLiteral("Не удалось создать временную папку для записи диска в ") + TempFolder();
            return false;
        }
    }
    // Each disc gets only what it was handed this time.
    DeleteFolderTree(stagingFolder(), false);
    // Cleared together with the folder, since these paths refer to the copies in it.
    m_programs.clear();
    for (const Item &item : items) {
        const QString target = stagingFolder() + item.discPath;
        // Of two files under one name the first is kept, as the staging area of the
        // system's own disc writing does.
        if (QFileInfo::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !CopyWorkFile(item.source, target)) {
            m_lastError = QStringLiteral("Не удалось подготовить к записи файл ") + QDir::toNativeSeparators(item.source);
            return false;
        }
        // Noted only after a successful copy, so a skipped duplicate does not make the kept file
        // runnable.
        if (item.program)
            m_programs << item.discPath;
    }

    // The results of the previous run are reset before the start, because the new process may
    // deliver output from then on.
    m_output.clear();
    m_progress = 0;
    m_lastOk = false;
    m_process->start(m_program, burnArguments());
    // Waits up to 10 seconds so that a failed start can be told to the caller at once, through the
    // return value.
    if (!m_process->waitForStarted(10000)) {
        m_lastError = QStringLiteral("Не удалось запустить программу записи дисков xorriso: ") + m_process->errorString();
        // Sets a write that never began apart from one standing at 0 percent.
        m_progress = -1;
        return false;
    }
    return true;
}

bool XorrisoBurner::IsBurning() const
{
    return m_process->state() != QProcess::NotRunning;
}

// The last percentage in the text counts: "3.5% ... 47.9%" gives 47, with the fraction cut off.
// Values above 100 are held at 100, and -1 means there was none.
int XorrisoBurner::parseProgress(const QByteArray &text)
{
    static const QRegularExpression percent(QStringLiteral("(\\d+(?:\\.\\d+)?)%"));
    int last = -1;
    auto it = percent.globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        last = qBound(0, int(it.next().captured(1).toDouble()), 100);
    return last;
}

void XorrisoBurner::readOutput()
{
    const QByteArray chunk = m_process->readAll();
    // Halving the buffer only once it passes 64 KB spares a cut with each new chunk.
    m_output += chunk;
    // Only the end matters for the failure text.
    if (m_output.size() > 64 * 1024)
        m_output = m_output.right(32 * 1024);
    // Only the new chunk is searched; one without a percentage leaves the progress as it was.
    const int p = parseProgress(chunk);
    if (p >= 0)
        m_progress = p;
}

void XorrisoBurner::burnFinished(int exitCode, QProcess::ExitStatus status)
{
    // Fetches what is still unread, so that the last lines, often the ones naming the failure, are
    // in m_output before it is searched.
    readOutput();
    m_lastOk = status == QProcess::NormalExit && exitCode == 0;
    if (m_lastOk) {
        // The last percentage printed may be below 100, so success sets the full value itself.
        m_progress = 100;
        return;
    }
    m_lastError = failureMessage(m_output);
    m_lastDetails = failureDetails(m_output);
    // A program that crashed may have printed no problem line; the process's own error text then
    // fills the details.
    if (status != QProcess::NormalExit && m_lastDetails.isEmpty())
        m_lastDetails = m_process->errorString();
}

namespace {

QList<QByteArray> problemLines(const QByteArray &report)
{
    // Keeps the lines marked with one of three severities; notes, warnings and progress lines are
    // left out.
    QList<QByteArray> out;
    for (const QByteArray &line : report.split('\n'))
        if (line.contains(": FAILURE :") || line.contains(": SORRY :") || line.contains(": FATAL :"))
            out << line.trimmed();
    return out;
}

} // namespace

QString XorrisoBurner::failureDetails(const QByteArray &report)
{
    QStringList lines;
    for (const QByteArray &line : problemLines(report))
        lines << QString::fromLocal8Bit(line);
    return lines.join(QLatin1Char('\n'));
}

QString XorrisoBurner::failureMessage(const QByteArray &report)
{
    // Lower case here means the word lists below must be lower case too. Only problem lines are
    // searched, so a word in a harmless note cannot pick the cause. The groups are tried in order
    // and the first hit wins: a report with both "no media" and "no such" is told as a missing
    // disc.
    const QByteArray text = problemLines(report).join('\n').toLower();
    const auto says = [&text](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (text.contains(w))
                return true;
        return false;
    };
    // The common causes in the recorder's words; the words themselves go to the details.
    if (says({"no media", "no disc", "not present", "closed media", "not appendable", "not writeable",
              "not writable", "unsuitable", "is closed", "unknown media", "not recognizable"}))
        return QStringLiteral("Диск не записан: в приводе нет чистого или дописываемого диска.");
    if (says({"exceeds free space", "not enough", "no space", "too large", "too big", "overflow"}))
        return QStringLiteral("Диск не записан: на диске не хватает места для этих файлов.");
    if (says({"busy", "permission denied", "not permitted", "cannot open", "failed to open"}))
        return QStringLiteral("Диск не записан: привод занят другой программой или недоступен.");
    if (says({"cannot acquire drive", "neither stdio-path nor its directory exist", "no such"}))
        return QStringLiteral("Диск не записан: привод не найден.");
    return QStringLiteral("Диск не записан: программа записи сообщила об ошибке.");
}

// "Media summary: 2 sessions" gives 2; text without such a line gives 0.
int XorrisoBurner::parseSessionCount(const QByteArray &toc)
{
    static const QRegularExpression summary(QStringLiteral("Media summary:\\s*(\\d+) session"));
    const QRegularExpressionMatch m = summary.match(QString::fromLatin1(toc));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int XorrisoBurner::sessionCount()
{
    // While a write runs the drive belongs to it, so it is not queried. Zero therefore also stands
    // for "could not be found out".
    if (!unavailableReason().isEmpty() || IsBurning())
        return 0;
    // An image file that does not exist yet holds no sessions, so the program need not be run.
    if (isImage() && !QFileInfo(m_device.mid(6)).isFile())
        return 0;
    QProcess toc;
    toc.setProcessChannelMode(QProcess::MergedChannels);
    toc.start(m_program, {QStringLiteral("-indev"), m_device, QStringLiteral("-toc")});
    // Blocks the caller for up to 20 seconds. After kill() the second wait lets the process really
    // end before toc is destroyed.
    if (!toc.waitForFinished(20000)) {
        toc.kill();
        toc.waitForFinished();
        return 0;
    }
    return parseSessionCount(toc.readAll());
}

// Reads a table with one column per drive. With "drive name: sr1 sr0" and "Can write CD-R: 1 0"
// only sr1 gets a mark, and the result is "/dev/sr1". An unreadable file or no writer gives an
// empty string.
QString XorrisoBurner::findWriter(const QString &cdromInfoPath)
{
    QFile info(cdromInfoPath);
    if (!info.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QList<bool> canWrite;
    const QList<QByteArray> lines = info.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        // The columns are set apart by runs of tabs; simplified() makes each run one space, so
        // that split() yields one value per drive.
        const QList<QByteArray> values = line.mid(colon + 1).simplified().split(' ');
        if (key == "drive name") {
            names.clear();
            for (const QByteArray &v : values)
                if (!v.isEmpty())
                    names << QString::fromLatin1(v);
            // One flag per name, in the same order. The names must come before the "Can write"
            // lines, which find no flags to set otherwise.
            canWrite = listOfSize(names.size(), false);
        } else if (key.startsWith("Can write")) {
            // Any one kind of writing is enough, as a flag once set is not cleared by a later
            // line. Values beyond the named drives are ignored.
            for (int i = 0; i < values.size() && i < canWrite.size(); ++i)
                if (values.at(i) == "1")
                    canWrite[i] = true;
        }
    }
    QStringList writers;
    for (int i = 0; i < names.size(); ++i)
        if (canWrite.at(i))
            writers << names.at(i);
    // Sorted so that the choice does not depend on the table's order: of sr1 and sr0, sr0 is
    // taken.
    std::sort(writers.begin(), writers.end());
    return writers.isEmpty() ? QString() : QStringLiteral("/dev/") + writers.first();
}

} // namespace lumo

#include "platform/xorrisoburner.h"

#include "store/database.h"
#include "store/qtcompat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace lumo {
namespace {

QString deviceFromSetting()
{
    return qEnvironmentVariable("LUMO_CD_DEVICE").trimmed();
}

// A disc path made safe: relative, '/'-separated, no "." or ".." parts.
QString cleanDiscPath(const QString &path)
{
    QStringList parts;
    for (const QString &p : path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String(".."))
            parts << p;
    return parts.join(QLatin1Char('/'));
}

} // namespace

XorrisoBurner::XorrisoBurner(QObject *parent)
    : XorrisoBurner(deviceFromSetting().isEmpty() ? findWriter() : deviceFromSetting(),
                    QStandardPaths::findExecutable(QStringLiteral("xorriso")), parent)
{
}

XorrisoBurner::XorrisoBurner(QString device, QString program, QObject *parent)
    : QObject(parent), m_device(std::move(device)), m_program(std::move(program)), m_process(new QProcess(this))
{
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::readyRead, this, &XorrisoBurner::readOutput);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &XorrisoBurner::burnFinished);
}

XorrisoBurner::~XorrisoBurner()
{
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(-1);
}

QString XorrisoBurner::BurnerDrive() const
{
    return unavailableReason().isEmpty() ? m_device : QString();
}

bool XorrisoBurner::isImage() const
{
    return m_device.startsWith(QLatin1String("stdio:"));
}

QString XorrisoBurner::driveDisplayName() const
{
    if (isImage())
        return QStringLiteral("образ ") + m_device.mid(6);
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
    if (path.isEmpty() || !info.isFile())
        return false;
    QString target = cleanDiscPath(discPath.isEmpty() ? info.fileName() : discPath);
    if (target.isEmpty())
        return false;
    m_items.append({info.absoluteFilePath(), target});
    return true;
}

QString XorrisoBurner::stagingFolder() const
{
    return m_staging ? m_staging->path() + QLatin1Char('/') : QString();
}

QStringList XorrisoBurner::burnArguments() const
{
    QStringList args{QStringLiteral("-abort_on"), QStringLiteral("FAILURE"),
                     QStringLiteral("-report_about"), QStringLiteral("UPDATE"),
                     QStringLiteral("-dev"), m_device,
                     QStringLiteral("-joliet"), QStringLiteral("on"),
                     QStringLiteral("-map"), stagingFolder(), QStringLiteral("/"),
                     QStringLiteral("-commit")};
    if (!isImage())
        args << QStringLiteral("-eject") << QStringLiteral("all");
    return args;
}

bool XorrisoBurner::StartBurn()
{
    m_lastError.clear();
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
            m_staging.reset();
            m_lastError = QStringLiteral("Не удалось создать временную папку для записи диска в ") + TempFolder();
            return false;
        }
    }
    // Each disc gets only what it was handed this time.
    DeleteFolderTree(stagingFolder(), false);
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
    }

    m_output.clear();
    m_progress = 0;
    m_lastOk = false;
    m_process->start(m_program, burnArguments());
    if (!m_process->waitForStarted(10000)) {
        m_lastError = QStringLiteral("Не удалось запустить программу записи дисков xorriso: ") + m_process->errorString();
        m_progress = -1;
        return false;
    }
    return true;
}

bool XorrisoBurner::IsBurning() const
{
    return m_process->state() != QProcess::NotRunning;
}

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
    m_output += chunk;
    // Only the end matters for the failure text.
    if (m_output.size() > 64 * 1024)
        m_output = m_output.right(32 * 1024);
    const int p = parseProgress(chunk);
    if (p >= 0)
        m_progress = p;
}

void XorrisoBurner::burnFinished(int exitCode, QProcess::ExitStatus status)
{
    readOutput();
    m_lastOk = status == QProcess::NormalExit && exitCode == 0;
    if (m_lastOk) {
        m_progress = 100;
        return;
    }
    QString detail;
    const QList<QByteArray> lines = m_output.split('\n');
    for (const QByteArray &line : lines)
        if (line.contains(": FAILURE :") || line.contains(": SORRY :") || line.contains(": FATAL :"))
            detail = QString::fromLocal8Bit(line.trimmed());
    m_lastError = QStringLiteral("Диск не записан.");
    if (!detail.isEmpty())
        m_lastError += QStringLiteral(" Сообщение программы записи: ") + detail;
}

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
        const QList<QByteArray> values = line.mid(colon + 1).simplified().split(' ');
        if (key == "drive name") {
            names.clear();
            for (const QByteArray &v : values)
                if (!v.isEmpty())
                    names << QString::fromLatin1(v);
            canWrite = listOfSize(names.size(), false);
        } else if (key.startsWith("Can write")) {
            for (int i = 0; i < values.size() && i < canWrite.size(); ++i)
                if (values.at(i) == "1")
                    canWrite[i] = true;
        }
    }
    QStringList writers;
    for (int i = 0; i < names.size(); ++i)
        if (canWrite.at(i))
            writers << names.at(i);
    std::sort(writers.begin(), writers.end());
    return writers.isEmpty() ? QString() : QStringLiteral("/dev/") + writers.first();
}

} // namespace lumo

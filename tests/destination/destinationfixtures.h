#pragma once
// Doubles and helpers shared by the destination tests.

#include "destination/tfrmchoosepath.h"
#include "platform/cdburner.h"
#include "platform/removabledrives.h"
#include "testfiles.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace lumo::test {

class FakeRemovableDrives : public RemovableDrives
{
public:
    QList<RemovableDrive> drives;
    QList<RemovableDrive> list() const override { return drives; }
};

// A recorder that only keeps what it is handed.
class FakeCdBurner : public CdBurner
{
public:
    QString drive = QStringLiteral("/dev/sr0");
    QStringList added;   // the files of the current list
    QStringList burned;  // the files of the last started write
    bool startResult = true;
    int sessions = 0;

    int sessionCount() override { return sessions; }
    QString BurnerDrive() const override { return drive; }
    QString name = QStringLiteral("Пишущий привод");
    QString driveDisplayName() const override { return name; }
    QString unavailableReason() const override { return drive.isEmpty() ? QStringLiteral("нет привода") : QString(); }
    bool AddFile(const QString &path, const QString & = QString()) override
    {
        if (!QFileInfo(path).isFile())
            return false;
        added << path;
        return true;
    }
    int fileCount() const override { return int(added.size()); }
    bool StartBurn() override
    {
        if (!startResult)
            return false;
        burned = std::exchange(added, {});
        return true;
    }
    bool IsBurning() const override { return false; }
    int progress() const override { return -1; }
    bool lastBurnSucceeded() const override { return true; }
    QString lastError() const override { return startResult ? QString() : QStringLiteral("отказ привода"); }
};

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// A work file of the data-entry program's layout; the theme tells works apart.
inline QByteArray workBytes(const QByteArray &group, const QByteArray &theme)
{
    const QList<QByteArray> lines = {"[level]", "w", "[/level]", "[w]", "[data]", "[group]", group, "[/group]",
                                     "[section]", "1.1", "[/section]", "[theme]", theme, "[/theme]",
                                     "[a1]", "Ivanov", "Ivan", "Ivanovich", "[/a1]", "[/data]", "[/w]"};
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// How a test answers the destination dialog in place of exec(): it is shown, set up by
// the test, and closed with "&OK" (or left to the test when choose returns false).
using DialogAnswer = std::function<void(TfrmChoosePath &)>;

inline std::function<int(QDialog &)> answering(DialogAnswer answer)
{
    return [answer](QDialog &d) {
        auto &dialog = static_cast<TfrmChoosePath &>(d);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        answer(dialog);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    };
}

inline DialogAnswer pickFolder(const QString &folder)
{
    return [folder](TfrmChoosePath &d) {
        child<QRadioButton>(&d, "rb_path")->click();
        child<QLineEdit>(&d, "edt_path")->setText(folder);
        child<QPushButton>(&d, "btn_ok")->click();
    };
}

inline DialogAnswer pickDrive(int index)
{
    return [index](TfrmChoosePath &d) {
        child<QRadioButton>(&d, "rb_rdrive")->click();
        child<QComboBox>(&d, "cb_rdrive")->setCurrentIndex(index);
        child<QPushButton>(&d, "btn_ok")->click();
    };
}

inline DialogAnswer pickCd()
{
    return [](TfrmChoosePath &d) {
        child<QRadioButton>(&d, "rb_Burn")->click();
        child<QPushButton>(&d, "btn_ok")->click();
    };
}

inline DialogAnswer cancel()
{
    return [](TfrmChoosePath &d) { child<QPushButton>(&d, "btn_cancel")->click(); };
}

// Unpacks a disc image into folder with xorriso's own reader; false when it fails.
inline bool extractImage(const QString &iso, const QString &folder)
{
    QProcess p;
    p.start(QStringLiteral("osirrox"), {QStringLiteral("-indev"), iso, QStringLiteral("-extract"), QStringLiteral("/"), folder});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every file below folder, as paths relative to it, sorted.
inline QStringList treeOf(const QString &folder)
{
    QStringList out;
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    std::function<void(const QString &)> walk = [&](const QString &dir) {
        for (const QFileInfo &e : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            if (e.isDir())
                walk(e.absoluteFilePath());
            else
                out << e.absoluteFilePath().mid(root.size());
        }
    };
    walk(root);
    out.sort();
    return out;
}

} // namespace lumo::test

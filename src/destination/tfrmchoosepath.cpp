/*
 * Lets the user pick where data goes, turns the pick into a destination path, and can wait for a
 * disc write and report its outcome. Showing or activating the window asks the services again for
 * the recorder and the removable drives and enables the radio buttons from the answers. OK then
 * reads the checked button, checks the folder or drive behind it and stores the path before
 * accepting. Nothing here starts a write: waitForBurn expects that to have been done and polls the
 * recorder until it is idle.
 */
#include "platform/guard.h"
#include "destination/tfrmchoosepath.h"
#include "widgets/placement.h"
#include "widgets/dialogbuttons.h"

#include "destination/writetocd.h"
#include "platform/cdburner.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "widgets/tfrmprogress.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {
namespace {

// Used twice: handed to the folder chooser, and shown as the message when OK is pressed with no
// folder chosen.
const QString kChooseFolder = QStringLiteral("Выберите папку");

} // namespace

// The recorder pointer is copied from the services once and may be null. Code that uses it either
// tests it or relies on rb_Burn being enabled, which FormActivate allows only with a recorder
// present.
TfrmChoosePath::TfrmChoosePath(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_burner(services.cdBurner)
{
    setObjectName(QStringLiteral("TfrmChoosePath"));
    setWindowTitle(QStringLiteral("Сохранить данные"));
    setModal(true);

    lbl_heading = new QLabel(QStringLiteral("Выберите путь"), this);
    lbl_heading->setObjectName(QStringLiteral("lbl_heading"));
    QFont bold = lbl_heading->font();
    bold.setBold(true);
    lbl_heading->setFont(bold);

    auto *frame = new QGroupBox(QStringLiteral("Путь"), this);
    frame->setObjectName(QStringLiteral("gb_path"));
    rb_rdrive = new QRadioButton(QStringLiteral("Съемный диск"), frame);
    rb_rdrive->setObjectName(QStringLiteral("rb_rdrive"));
    cb_rdrive = new QComboBox(frame);
    cb_rdrive->setObjectName(QStringLiteral("cb_rdrive"));
    cb_rdrive->setEditable(false);
    cb_rdrive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb_rdrive->setMinimumContentsLength(20);
    rb_Burn = new QRadioButton(QStringLiteral("Компакт диск"), frame);
    rb_Burn->setObjectName(QStringLiteral("rb_Burn"));
    lbl_sessions = new QLabel(frame);
    lbl_sessions->setObjectName(QStringLiteral("lbl_sessions"));
    lbl_sessions->hide();
    rb_path = new QRadioButton(QStringLiteral("Другая папка"), frame);
    rb_path->setObjectName(QStringLiteral("rb_path"));
    // The starting choice is the one that FormActivate never disables, so it can also serve as the
    // fallback.
    rb_path->setChecked(true);
    edt_path = new QLineEdit(frame);
    edt_path->setObjectName(QStringLiteral("edt_path"));
    // The text comes only from btn_browseClick, so it is either empty or a folder the chooser
    // returned.
    edt_path->setReadOnly(true);
    QPalette grey = edt_path->palette();
    grey.setColor(QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
    edt_path->setPalette(grey);
    btn_browse = new QPushButton(QStringLiteral("Обзор..."), frame);
    btn_browse->setObjectName(QStringLiteral("btn_browse"));
    // Push buttons in a QDialog are auto-default; without this, Enter would press this button
    // while it has the focus.
    btn_browse->setAutoDefault(false);

    auto *choices = new QButtonGroup(this);
    for (QRadioButton *rb : {rb_rdrive, rb_Burn, rb_path}) {
        choices->addButton(rb);
        // clicked is emitted for the user's clicks but not by setChecked, so code that changes the
        // choice itself must call updateEnabled.
        connect(rb, &QRadioButton::clicked, this, &TfrmChoosePath::rb_Click);
    }

    // The controls of a choice stand indented under its radio button.
    const int indent = rb_path->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6;
    auto *driveRow = new QHBoxLayout;
    driveRow->setContentsMargins(indent, 0, 0, 0);
    driveRow->addWidget(cb_rdrive, 1);
    auto *pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(indent, 0, 0, 0);
    pathRow->addWidget(edt_path, 1);
    pathRow->addWidget(btn_browse);

    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(6);
    frameLayout->addWidget(rb_rdrive);
    frameLayout->addLayout(driveRow);
    frameLayout->addSpacing(4);
    frameLayout->addWidget(rb_Burn);
    auto *sessionsRow = new QHBoxLayout;
    sessionsRow->setContentsMargins(indent, 0, 0, 0);
    sessionsRow->addWidget(lbl_sessions, 1);
    frameLayout->addLayout(sessionsRow);
    frameLayout->addSpacing(4);
    frameLayout->addWidget(rb_path);
    frameLayout->addLayout(pathRow);

    const OkCancelRow okCancel = makeOkCancelRow(this, QStringLiteral("О&тмена"));
    btn_ok = okCancel.ok;
    btn_cancel = okCancel.cancel;
    connect(btn_browse, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &TfrmChoosePath::btn_browseClick));
    connect(btn_ok, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmChoosePath::btn_okClick));
    QHBoxLayout *bar = okCancel.row;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(lbl_heading);
    layout->addWidget(frame, 1);
    layout->addLayout(bar);

    // Has to follow the creation of both layouts, because fitContents dereferences them.
    fitContents();
    updateEnabled();
}

void TfrmChoosePath::fitContents()
{
    // The recorder's name comes in only at activation, the note on a written disc at
    // showing; the window grows to show both whole.
    lbl_sessions->parentWidget()->layout()->invalidate();
    // The frame's cached size goes first, then the window's, so the hint below is computed from
    // current texts. Each dimension takes the larger value: a hint of 400 by 230 gives a window of
    // 400 by 245.
    layout()->invalidate();
    setFixedSize(layout()->sizeHint().expandedTo(QSize(346, 245)));
}

DestinationChoice TfrmChoosePath::choice() const
{
    if (rb_rdrive->isChecked())
        return DestinationChoice::RemovableDrive;
    if (rb_Burn->isChecked())
        return DestinationChoice::Cd;
    return DestinationChoice::OtherFolder;
}

// Activation also happens on return from another window, so a drive plugged in meanwhile appears
// without reopening the dialog.
bool TfrmChoosePath::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

// The order matters: FormActivate settles whether rb_Burn is enabled, showSessions depends on
// that, and centring needs the final size.
void TfrmChoosePath::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    showSessions();
    centreOverOwner(this);
}

void TfrmChoosePath::FormActivate()
{
    // A null recorder also gives an empty drive name, so the branch below may use m_burner without
    // testing it.
    const QString drive = m_burner ? m_burner->BurnerDrive() : QString();
    if (!drive.isEmpty()) {
        rb_Burn->setEnabled(true);
        rb_Burn->setText(QStringLiteral("Компакт диск [ ") + m_burner->driveDisplayName() + QStringLiteral(" ]"));
        rb_Burn->setToolTip(QString());
    } else {
        rb_Burn->setEnabled(false);
        rb_Burn->setText(QStringLiteral("Компакт диск"));
        rb_Burn->setToolTip(m_burner ? m_burner->unavailableReason() : QString());
    }
    fitContents();

    // The list and the combo box are refilled together in the same order, which lets btn_okClick
    // use the combo index in m_drives. Refilling selects the first drive again.
    m_drives = m_services.removableDrives ? m_services.removableDrives->list() : QList<RemovableDrive>();
    cb_rdrive->clear();
    for (const RemovableDrive &d : m_drives)
        cb_rdrive->addItem(d.name);
    rb_rdrive->setEnabled(!m_drives.isEmpty());
    if (!m_drives.isEmpty())
        cb_rdrive->setCurrentIndex(0);

    // A choice whose drive has gone away falls back to a folder, so that "&OK" never
    // stands on a choice that cannot be carried out.
    if ((rb_rdrive->isChecked() && !rb_rdrive->isEnabled()) || (rb_Burn->isChecked() && !rb_Burn->isEnabled()))
        rb_path->setChecked(true);
    updateEnabled();
}

void TfrmChoosePath::updateEnabled()
{
    // Both tests are needed, since disabling a radio button does not uncheck it.
    cb_rdrive->setEnabled(rb_rdrive->isEnabled() && rb_rdrive->isChecked());
    btn_browse->setEnabled(rb_path->isChecked());
}

void TfrmChoosePath::rb_Click() { updateEnabled(); }

// Must run after FormActivate: a new radio button starts enabled, and only FormActivate ties that
// state to a non-null recorder.
void TfrmChoosePath::showSessions()
{
    // Asked once a showing: a drive may take seconds to read its disc.
    const int sessions = rb_Burn->isEnabled() ? m_burner->sessionCount() : 0;
    lbl_sessions->setText(QStringLiteral("На диске уже есть записанные сеансы (%1).\n"
                                         "Новый сеанс добавится к ним, а на диске\n"
                                         "будут видны только его файлы.")
                              .arg(sessions));
    lbl_sessions->setVisible(sessions > 0);
    // Delivers the pending layout request now, so that fitContents measures the frame with the
    // note already shown or hidden.
    QCoreApplication::sendPostedEvents(lbl_sessions->parentWidget(), QEvent::LayoutRequest);
    fitContents();
}

void TfrmChoosePath::btn_browseClick()
{
    // An empty result leaves the earlier folder in place.
    const QString folder = m_services.prompter.chooseFolder(kChooseFolder, QString());
    if (!folder.isEmpty())
        edt_path->setText(QDir::toNativeSeparators(folder));
}

// The early returns keep the dialog open and the previous m_destinationPath untouched; the path is
// stored only just before accept. On Windows a folder shown as D:\Data is stored as D:/Data/,
// while a root such as D:/ gets no second slash.
void TfrmChoosePath::btn_okClick()
{
    QString path;
    switch (choice()) {
    case DestinationChoice::OtherFolder:
        if (edt_path->text().isEmpty()) {
            m_services.prompter.information(kChooseFolder);
            btn_browseClick();
            return;
        }
        path = QDir::fromNativeSeparators(edt_path->text());
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        if (!QFileInfo(path).isDir())
            QDir().mkdir(path);
        break;
    case DestinationChoice::RemovableDrive: {
        const int i = cb_rdrive->currentIndex();
        // A drive taken out since the list was made: its mount point is no place to
        // write to (it lies on the computer's own disk).
        if (i < 0 || i >= m_drives.size() || !QFileInfo(m_drives.at(i).root).isDir()) {
            m_services.prompter.information(QStringLiteral("Съемный диск не найден. Выберите путь еще раз."));
            // Rebuilds the list without the missing drive and moves the choice to a folder if no
            // drives remain.
            FormActivate();
            return;
        }
        path = m_drives.at(i).root;
        break;
    }
    case DestinationChoice::Cd:
        path = m_burner ? m_burner->BurnerDrive() : QString();
        break;
    }
    m_destinationPath = path;
    accept();
}

// Call after the write has been started. If it has already ended by then, the progress window is
// skipped and the outcome is reported at once.
void TfrmChoosePath::waitForBurn()
{
    if (!m_burner)
        return;
    if (m_burner->IsBurning()) {
        if (!m_progress)
            m_progress = new TfrmProgress(parentWidget() ? parentWidget()->window() : this);
        // The nested loop below keeps handling events, so modality is what stops the user from
        // working in other windows during the write.
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setActionText(QStringLiteral("Запись диска"));
        m_progress->setProgress(0);
        m_progress->show();
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(200);
        // Runs every 200 ms, so the end of the write is noticed with about that delay. A negative
        // progress value leaves the bar where it was.
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!m_burner->IsBurning())
                loop.quit();
            else if (m_burner->progress() >= 0)
                m_progress->setProgress(m_burner->progress());
        });
        poll.start();
        loop.exec();
        m_progress->closeProgress();
    }
    if (m_burner->lastBurnSucceeded())
        m_services.prompter.information(QStringLiteral("Запись диска завершена"));
    else
        m_services.prompter.errorWithDetails(cdFailureMessage(m_burner->lastError()), m_burner->lastErrorDetails());
}

} // namespace lumo

/*
 * Builds a fixed-size window with a banner, a description given by the caller, two web links and a
 * link to the database folder. Clicks on the links go to the launcher in Services, which is kept
 * by reference and must outlive the dialog. The database row is hidden at first and appears when
 * setDatabaseFolder gets a path that is not empty. The window is centred on its owner at each
 * showing.
 */
#include "widgets/tfrmabout.h"
#include "platform/guard.h"
#include "widgets/placement.h"

#include "widgets/addresses.h"
#include "widgets/bannerpanel.h"
#include "widgets/linklabel.h"
#include "widgets/pictures.h"
#include "platform/launcher.h"
#include "platform/services.h"
#include "widgets/openaddress.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The adjacent literals join into one string, so a space at the end of a piece is what separates
// two words, and the blank lines between paragraphs come from the escapes.
const char *const kAboutText =
    "«Люмо» помогает координатору учебного заведения подготовить участие своих "
    "учащихся в молодёжной научно-исследовательской конференции «Люмо».\n\n"
    "Программа хранит сведения об учебном заведении, собирает регистрационные "
    "данные участников и их исследовательских работ, распределённые по возрастным "
    "группам, позволяет просматривать, изменять, искать и печатать работы, "
    "отмечать номинации жюри и выводить работы в документ Word по шаблонам.\n\n"
    "Для участников программа создаёт отдельную программу ввода данных: каждый "
    "участник заполняет в ней регистрацию своей работы, а координатор добавляет "
    "сохранённые файлы в базу данных. Собранную базу данных можно отправить на "
    "другой компьютер вместе с программой просмотра.\n\n"
    "Все данные хранятся в папке base: рядом с программой, а у программы, "
    "установленной в систему, в папке данных пользователя.";

} // namespace

// fromUtf8 needs the bytes of the literal to be UTF-8, so this source has to be stored and
// compiled in that encoding.
QString TfrmAbout::coordinatorText()
{
    return QString::fromUtf8(kAboutText);
}

TfrmAbout::TfrmAbout(Services &services, const QString &aboutText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    // The window cannot grow with its contents, so a longer heading wraps, a longer description
    // scrolls and a long folder path is shortened.
    setFixedSize(431, 354);
    // Auto fill paints the background with the palette's Window colour, which is set to white just
    // below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Logo and title are children of the banner, not of the dialog, so the banner's own row layout
    // places them.
    auto *banner = new BannerPanel(57, this);
    img_lumo_logo = new QLabel(banner);
    img_lumo_logo->setObjectName(QStringLiteral("img_lumo_logo"));
    img_lumo_logo->setPixmap(pictures::logo(45));
    img_lumo_logo->setFixedSize(45, 45);
    auto *title = new QLabel(QStringLiteral("О программе"), banner);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // A 10 point font becomes 13.5 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    title->setFont(titleFont);
    QPalette onBanner = title->palette();
    onBanner.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(onBanner);
    auto *bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(8, 6, 8, 6);
    bannerRow->setSpacing(10);
    bannerRow->addWidget(img_lumo_logo);
    bannerRow->addWidget(title, 1);

    lbl_heading = new QLabel(QStringLiteral("Пакет программ «Люмо» для участников молодёжной "
                                            "научно-исследовательской конференции «Люмо»"),
                             this);
    lbl_heading->setObjectName(QStringLiteral("lbl_heading"));
    lbl_heading->setWordWrap(true);
    QFont headingFont = lbl_heading->font();
    headingFont.setBold(true);
    lbl_heading->setFont(headingFont);

    mm_about = new QPlainTextEdit(aboutText, this);
    mm_about->setObjectName(QStringLiteral("mm_about"));
    mm_about->setReadOnly(true);
    // A scroll bar that is always there keeps the width for the text the same for short and long
    // descriptions. The horizontal one is not needed, because QPlainTextEdit wraps lines at its
    // own width by default.
    mm_about->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mm_about->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *picture = new QLabel(this);
    picture->setPixmap(pictures::aboutIllustration(QSize(96, 120)));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lbl_author = new LinkLabel(kAuthorSiteUrl, QColor(0, 102, 255), this);
    lbl_author->setObjectName(QStringLiteral("lbl_author"));
    lbl_program = new LinkLabel(kProgramSiteUrl, QColor(0, 102, 255), this);
    lbl_program->setObjectName(QStringLiteral("lbl_program"));
    connect(lbl_author, &LinkLabel::clicked, this, &TfrmAbout::lbl_authorClick);
    connect(lbl_program, &LinkLabel::clicked, this, &TfrmAbout::lbl_programClick);
    lbl_baseCaption = new QLabel(QStringLiteral("База данных:"), this);
    lbl_base = new LinkLabel(QString(), QColor(0, 102, 255), this);
    lbl_base->setObjectName(QStringLiteral("lbl_base"));
    // The folder click calls the launcher directly, so it runs inside guarded, which turns an
    // exception into an error message instead of letting it out into Qt's event handling. The two
    // web links hand the prompter to openAddress themselves.
    connect(lbl_base, &LinkLabel::clicked, this, guarded(m_services.prompter, this, &TfrmAbout::lbl_baseClick));
    // Caption and link are hidden together, so a program that sets no folder shows just the two
    // web rows.
    lbl_baseCaption->hide();
    lbl_base->hide();

    auto *links = new QGridLayout;
    links->setHorizontalSpacing(8);
    links->setVerticalSpacing(4);
    links->addWidget(new QLabel(QStringLiteral("Web-сайт автора:"), this), 0, 0);
    links->addWidget(lbl_author, 0, 1, Qt::AlignLeft);
    links->addWidget(new QLabel(QStringLiteral("Web-сайт программы:"), this), 1, 0);
    links->addWidget(lbl_program, 1, 1, Qt::AlignLeft);
    links->addWidget(lbl_baseCaption, 2, 0);
    links->addWidget(lbl_base, 2, 1, Qt::AlignLeft);
    links->setColumnStretch(1, 1);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(mm_about, 1);
    middle->addWidget(picture);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 6);
    body->setSpacing(6);
    body->addWidget(lbl_heading);
    // The stretch gives the description and picture the height left over by the heading and the
    // links.
    body->addLayout(middle, 1);
    body->addLayout(links);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    btn_close = new QPushButton(QStringLiteral("&Закрыть"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // As the default button it also answers Enter.
    btn_close->setDefault(true);
    connect(btn_close, &QPushButton::clicked, this, &TfrmAbout::btn_closeClick);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 6);
    bar->addStretch();
    bar->addWidget(btn_close);

    auto *layout = new QVBoxLayout(this);
    // Without outer margins the banner and the line reach the window's edges; the body and the
    // button bar have margins of their own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(bar);
}

// Keeps the cleaned path for opening and a native form for showing: C:/data/base/ is stored as
// C:/data/base and shown with backslashes on Windows. An empty folder hides the row again, so the
// method can be called repeatedly.
void TfrmAbout::setDatabaseFolder(const QString &folder)
{
    m_databaseFolder = QDir::cleanPath(folder);
    const QString shown = QDir::toNativeSeparators(m_databaseFolder);
    // A long path keeps its both ends, so that the user still sees which folder it is.
    lbl_base->setText(lbl_base->fontMetrics().elidedText(shown, Qt::ElideMiddle, 270));
    // The tool tip holds the whole path, since the label is limited to 270 pixels.
    lbl_base->setToolTip(shown);
    lbl_baseCaption->setVisible(!folder.isEmpty());
    lbl_base->setVisible(!folder.isEmpty());
}

// Opens the stored path and not the label's text, which may be shortened in the middle.
void TfrmAbout::lbl_baseClick() { m_services.launcher.openDocument(m_databaseFolder); }
void TfrmAbout::lbl_authorClick() { openAddress(m_services.launcher, m_services.prompter, kAuthorSiteUrl); }
void TfrmAbout::lbl_programClick() { openAddress(m_services.launcher, m_services.prompter, kProgramSiteUrl); }
void TfrmAbout::btn_closeClick() { accept(); }

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Comes after the base class, because QDialog may choose a position of its own while it is
    // being shown.
    centreOverOwner(this);
}

} // namespace lumo

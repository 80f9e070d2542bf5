/*
 * Fills a banner panel with two columns: logo and year on the left, title and credit link on the
 * right. A click on the link is only passed on as creditClicked, so the window that holds the
 * banner decides what happens.
 */
#include "widgets/programbanner.h"

#include "widgets/addresses.h"
#include "widgets/linklabel.h"
#include "widgets/pictures.h"

#include <QGridLayout>
#include <QLabel>

namespace lumo {
namespace {
// Changes WindowText alone in a copy of the widget's palette, so the other colours stay as they
// were.
void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}
} // namespace

ProgramBanner::ProgramBanner(int height, QWidget *parent) : BannerPanel(height, parent)
{
    setObjectName(QStringLiteral("TopPanel"));

    auto *img_lumo_logo = new QLabel(this);
    img_lumo_logo->setObjectName(QStringLiteral("img_lumo_logo"));
    img_lumo_logo->setPixmap(pictures::logo(42));
    img_lumo_logo->setFixedSize(42, 42);

    auto *year = new QLabel(QStringLiteral("2016"), this);
    QFont small = year->font();
    // Scaled from the inherited size, so that the text follows the application's font: from 10
    // points the year gets 8, the title 12.5 and the credit 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    year->setFont(small);
    setTextColour(year, Qt::white);
    year->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *title = new QLabel(QStringLiteral("Программа регистрации участников конференции \"Люмо\""), this);
    title->setObjectName(QStringLiteral("lbl_title"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    setTextColour(title, Qt::white);

    auto *credit = new LinkLabel(QStringLiteral("Разработчики программы"), Qt::white, this);
    credit->setObjectName(QStringLiteral("lbl_credit"));
    QFont creditFont = credit->font();
    creditFont.setPointSizeF(creditFont.pointSizeF() * 0.85);
    credit->setFont(creditFont);
    credit->setToolTip(kAuthorSiteUrl);
    connect(credit, &LinkLabel::clicked, this, &ProgramBanner::creditClicked);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 3, 10, 3);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(0);
    grid->addWidget(img_lumo_logo, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(year, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(title, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(credit, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    // Spare width goes to the right column, which keeps the logo column narrow and the credit at
    // the right edge.
    grid->setColumnStretch(1, 1);
}

} // namespace lumo

/*
 * Shows local help pages in a text browser and decides for each clicked link where it goes.
 * showPage() loads a page and brings the window forward; clicks then arrive in follow(), which
 * either loads the target here or hands it to openAddress(). The services are held by reference
 * and must outlive the window.
 */
#include "widgets/helpwindow.h"

#include "platform/services.h"
#include "widgets/openaddress.h"
#include "widgets/placement.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lumo {

HelpWindow::HelpWindow(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      m_services(services)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("tb_help"));
    // Keeps the browser from navigating by itself, so that a click is handled by follow() alone.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    auto *close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(row);
    resize(760, 620);
}

void HelpWindow::showPage(const QString &path)
{
    m_browser->setSource(QUrl::fromLocalFile(path));
    // A window that is already open keeps the place the user gave it.
    if (!isVisible()) {
        show();
        centreOverOwner(this);
    }
    raise();
    activateWindow();
}

void HelpWindow::follow(const QUrl &url)
{
    const QUrl target = m_browser->source().resolved(url);
    if (target.isLocalFile() || target.scheme().isEmpty())
        m_browser->setSource(target);
    else
        openAddress(m_services.launcher, m_services.prompter, url.toString());
}

} // namespace lumo

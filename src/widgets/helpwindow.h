#pragma once

#include <QDialog>

class QTextBrowser;

namespace lumo {

struct Services;

// The help page shown by the program itself, for a computer where nothing opens it:
// links inside the page are followed here, web links go to the browser (or show their
// address when none opens).
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(Services &services, QWidget *parent = nullptr);
    void showPage(const QString &path);
    QTextBrowser *browser() const { return m_browser; }

private:
    void follow(const QUrl &url);

    Services &m_services;
    QTextBrowser *m_browser;
};

} // namespace lumo

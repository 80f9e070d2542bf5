#pragma once

#include "config/config.h"

#include <QString>
#include <QWidget>
#include <functional>

class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace lumo {

struct Services;
class BasePage;
class LinkLabel;
class SchoolPage;
class TfrmChoosePath;
class TfrmAbout;
class HelpWindow;
class TfrmTemplates;

// What the main window is given from outside, so that tests run it in a temporary
// folder and watch it end without ending themselves.
struct MainWindowContext
{
    // The folder of the program file; pupil.exe and base/ live here.
    QString programFolder;
    // Ends the program: after a fatal message, "&Выход".
    std::function<void()> endProgram;
};

// "Люмо": the banner, and the start, school information and database pages.
class TfrmSchoolMain : public QWidget
{
    Q_OBJECT
public:
    TfrmSchoolMain(Services &services, MainWindowContext context, QWidget *parent = nullptr);
    ~TfrmSchoolMain() override;

    const QString &programFolder() const { return m_programFolder; }
    const QString &baseFolder() const { return m_baseFolder; }
    // The configuration of the last activation; what the database page is given.
    const ConfigLines &currentConfig() const { return m_config; }
    // True once the program has been told to end (a fatal message or "&Выход").
    bool hasEnded() const { return m_ended; }

    void showStartPage();
    void showSchoolPage();
    void showBasePage();
    QWidget *currentPage() const;
    QMenu *helpMenu() const { return pm_help; }
    TfrmAbout *aboutWindow() const { return m_about; }
    TfrmChoosePath *choosePathWindow() const { return m_choosePath; }

    // Handlers of the controls.
    void lbl_schoolInfoClick();
    void lbl_generateClick();
    void lbl_databaseClick();
    void lbl_sendClick();
    void lbl_creditClick();
    void btn_exitClick();
    void btn_saveClick();
    void btn_backClick();
    void btn_helpClick();
    void btn_helpMenuClick(QWidget *helpButton);
    void mi_helpClick();
    void mi_aboutClick();
    // Every activation reloads the configuration.
    void FormActivate();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPage(const QString &name, QWidget *content, const QList<QPushButton *> &buttons);
    QWidget *buildStartContent();
    void creationStage();
    bool reloadConfig();
    void endProgram();
    int runModal(QDialog &dialog);

    Services &m_services;
    MainWindowContext m_context;
    QString m_programFolder;
    QString m_baseFolder;
    ConfigLines m_config;
    bool m_configLoaded = false;
    bool m_damageReported = false;
    bool m_ended = false;
    bool m_centred = false;

    QStackedWidget *m_pages;
    QWidget *PL_start;
    QWidget *PL_Info;
    QWidget *PL_Base;
    SchoolPage *m_schoolPage;
    BasePage *m_basePage;
    QPushButton *btn_save;
    QPushButton *btn_backInfo;
    QPushButton *btn_backBase;
    QPushButton *btn_exit;
    QMenu *pm_help;
    TfrmAbout *m_about;
    HelpWindow *m_help = nullptr;
    TfrmTemplates *m_templates;
    TfrmChoosePath *m_choosePath;
};

} // namespace lumo

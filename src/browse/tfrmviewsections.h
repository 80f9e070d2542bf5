#pragma once

#include <QDialog>
#include <QString>

namespace lumo {

// Modal window "Работа секций"; its contents come with the search and sections lists.
class TfrmViewSections : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmViewSections(QWidget *parent = nullptr);

    // Handed over by the main window before each showing.
    void setFolders(const QString &programFolder, const QString &baseFolder);
    const QString &programFolder() const { return m_programFolder; }
    const QString &baseFolder() const { return m_baseFolder; }

private:
    QString m_programFolder;
    QString m_baseFolder;
};

} // namespace lumo

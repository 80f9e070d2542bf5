/*
 * Declares the prompter that asks through Qt dialogs, and the filter conversion its file dialogs
 * use.
 */
#pragma once

#include "platform/prompter.h"

namespace lumo {

class QtPrompter : public Prompter
{
public:
    // title: the program's display name, the caption of every box.
    explicit QtPrompter(QString title = QStringLiteral("Люмо"));
    void information(const QString &text) override;
    void error(const QString &text) override;
    void errorWithDetails(const QString &text, const QString &details) override;
    bool question(const QString &text) override;
    // The accepted text, possibly empty; nullopt when cancelled.
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &initial) override;
    // An empty list when cancelled; without multiple, one existing file at most.
    QStringList openFiles(const QString &caption, const QString &filter, bool multiple) override;
    QString chooseFolder(const QString &caption, const QString &start) override;
    // Nothing is written here: the result is only the chosen path, empty when cancelled.
    QString saveFile(const QString &caption, const QString &filter, const QString &suggested) override;

private:
    QString m_title;
};

// "Данные|*.ldx|Все файлы|*.*" -> "Данные (*.ldx);;Все файлы (*)"
QString toQtFilter(const QString &filter);

} // namespace lumo

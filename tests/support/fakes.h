#pragma once

#include "platform/dialogrunner.h"
#include "platform/launcher.h"
#include "platform/prompter.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lumo::test {

// Answers the program's own modal windows in place of exec(): answer(dialog) gives the
// result (none: rejected). Put it in Services::dialogs.
class FakeDialogRunner : public DialogRunner
{
public:
    std::function<int(QDialog &)> answer;
    int run(QDialog &dialog) override { return answer ? answer(dialog) : 0; }
};

// Records every message and dialog; answers from queues (defaults: No, cancel).
class FakePrompter : public Prompter
{
public:
    struct Call
    {
        QString kind; // "information", "error", "question", "input", "openFiles", "chooseFolder", "saveFile"
        QString text;
    };
    QList<Call> calls;
    QQueue<bool> answers;                      // question
    QQueue<std::optional<QString>> inputs;     // inputText
    QQueue<QStringList> files;                 // openFiles
    QQueue<QString> folders;                   // chooseFolder
    QQueue<QString> saveNames;                 // saveFile
    std::function<void(const Call &)> onCall;  // runs after a call is recorded

    void information(const QString &text) override { record("information", text); }
    void error(const QString &text) override { record("error", text); }
    QStringList details; // of errorWithDetails, in call order
    void errorWithDetails(const QString &text, const QString &detail) override
    {
        details << detail;
        record("error", text);
    }
    bool question(const QString &text) override
    {
        record("question", text);
        return answers.isEmpty() ? false : answers.dequeue();
    }
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &) override
    {
        record("input", caption + QLatin1Char('|') + prompt);
        return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
    }
    QStringList openFiles(const QString &caption, const QString &filter, bool) override
    {
        record("openFiles", caption + QLatin1Char('|') + filter);
        return files.isEmpty() ? QStringList() : files.dequeue();
    }
    QString chooseFolder(const QString &caption, const QString &) override
    {
        record("chooseFolder", caption);
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    QString saveFile(const QString &caption, const QString &filter, const QString &suggested) override
    {
        record("saveFile", caption + QLatin1Char('|') + filter + QLatin1Char('|') + suggested);
        return saveNames.isEmpty() ? QString() : saveNames.dequeue();
    }

    QStringList texts(const QString &kind) const
    {
        QStringList out;
        for (const Call &c : calls)
            if (c.kind == kind)
                out << c.text;
        return out;
    }

private:
    void record(const char *kind, const QString &text)
    {
        calls.append({QString::fromLatin1(kind), text});
        if (onCall)
            onCall(calls.last());
    }
};

// Records launches; runAndWait can run a real program (a stand-in) or a callback.
class FakeLauncher : public Launcher
{
public:
    struct Call
    {
        QString kind; // "run", "document", "url"
        QString path;
        QString argument;
    };
    QList<Call> calls;
    // Runs in place of the program, with the program path and its argument.
    std::function<void(const QString &, const QString &)> onRun;
    bool reallyRun = false; // start the program through QProcess and wait

    void runAndWait(const QString &program, const QString &argument) override;
    bool openResult = true; // what openDocument answers
    bool openDocument(const QString &path) override
    {
        calls.append({QStringLiteral("document"), path, QString()});
        return openResult;
    }
    bool openUrl(const QString &url) override
    {
        calls.append({QStringLiteral("url"), url, QString()});
        return openResult;
    }
};

} // namespace lumo::test

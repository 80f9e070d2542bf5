#pragma once

#include <QString>

namespace lumo {

class Launcher
{
public:
    virtual ~Launcher() = default;

    // Starts the program with exactly one argument and returns when it has ended.
    // A program that cannot be started is not reported.
    virtual void runAndWait(const QString &program, const QString &argument) = 0;
    // Opens a document with the desktop's default program; returns at once. False when
    // no program could be asked to open it.
    virtual bool openDocument(const QString &path) = 0;
    // Opens a web address in the default browser; false when nothing could open it.
    virtual bool openUrl(const QString &url) = 0;
};

} // namespace lumo

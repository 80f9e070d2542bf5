#pragma once

#include "platform/launcher.h"

namespace lumo {

// Runs programs through QProcess with an argument list (never a shell). While a program
// runs a local event loop keeps the windows painted; the caller disables its window.
class QtLauncher : public Launcher
{
public:
    void runAndWait(const QString &program, const QString &argument) override;
    bool openDocument(const QString &path) override;
    bool openUrl(const QString &url) override;
};

} // namespace lumo

#pragma once

class QDialog;

namespace lumo {

struct Services;

// Runs the program's own modal windows. The programs leave Services::dialogs null, which is
// QDialog::exec(); tests put a fake there that answers each window and returns its result.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    virtual int run(QDialog &dialog) = 0;
};

// Through services.dialogs, or exec() where there is none.
int runDialog(const Services &services, QDialog &dialog);

} // namespace lumo

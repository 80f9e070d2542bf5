/*
 * Shows a read-only summary of one work and starts the viewer module on that same work. LoadFile
 * takes the text from workInfoText and records the path in m_shownWorkFile, which btn_viewClick
 * later hands to the viewer. Until a LoadFile has succeeded that path is empty and there is
 * nothing to view.
 */
#include "platform/guard.h"
#include "documents/tfrmgramot.h"

#include "modules/modules.h"
#include "config/run.h"
#include "documents/workinfotext.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/errors.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

TfrmGramot::TfrmGramot(Services &services, QString programFolder, QString baseFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_programFolder(std::move(programFolder)), m_baseFolder(std::move(baseFolder))
{
    setObjectName(QStringLiteral("TfrmGramot"));
    setWindowTitle(QStringLiteral("Информация о работе"));

    lbl_heading = new QLabel(QStringLiteral("Краткая информация"), this);
    lbl_heading->setObjectName(QStringLiteral("lbl_heading"));
    QFont bold = lbl_heading->font();
    bold.setBold(true);
    lbl_heading->setFont(bold);

    Memo_desc = new QPlainTextEdit(this);
    Memo_desc->setObjectName(QStringLiteral("Memo_desc"));
    Memo_desc->setReadOnly(true);
    Memo_desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_desc->setMinimumSize(520, 260);

    btn_view = new QPushButton(QStringLiteral("Подробнее"), this);
    btn_view->setObjectName(QStringLiteral("btn_view"));
    btn_close = new QPushButton(QStringLiteral("Закрыть"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_view);
    buttons->addWidget(btn_close);

    auto *top = new QVBoxLayout(this);
    top->addWidget(lbl_heading);
    top->addWidget(Memo_desc);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(btn_view, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmGramot::btn_viewClick));
    connect(btn_close, &QPushButton::clicked, this, &TfrmGramot::btn_closeClick);
}

void TfrmGramot::LoadFile(const QString &workFile)
{
    // No text comes back for a path that is not a file or for a file that is not at work level;
    // both end in the same message.
    const std::optional<QString> text = workInfoText(m_baseFolder, workFile, m_locale);
    if (!text) {
        m_services.prompter.error(QStringLiteral("Неверный формат файла"));
        return;
    }
    Memo_desc->setPlainText(*text);
    // Set only after the memo is filled, so a refused file leaves the summary and the viewer's
    // path on the same earlier work.
    m_shownWorkFile = workFile;
}

QString TfrmGramot::text() const
{
    return Memo_desc->toPlainText();
}

void TfrmGramot::btn_viewClick()
{
    // Plain concatenation: it relies on the separator at the end of m_programFolder.
    const QString viewer = m_programFolder + moduleFileName(ModuleKind::Viewer);
    if (!QFileInfo::exists(viewer)) {
        bool written = false;
        try {
            written = WriteModule(ModuleKind::Viewer, viewer);
        } catch (const Error &) {
            // A thrown Error counts like a false result, so either failure gives the one message
            // below and the viewer is not started.
            written = false;
        }
        if (!written) {
            m_services.prompter.error(QStringLiteral("Просмотр в данной версии невозможен"));
            return;
        }
    }
    // The file is checked again here because it may have been moved or deleted since LoadFile read
    // it.
    if (m_shownWorkFile.isEmpty() || !QFileInfo(m_shownWorkFile).isFile()) {
        m_services.prompter.information(QStringLiteral("Ничего не выбрано"));
        return;
    }
    // The window stays painted but takes no input while the viewer runs.
    setEnabled(false);
    RunModule(m_services.launcher, viewer, m_shownWorkFile);
    setEnabled(true);
}

void TfrmGramot::btn_closeClick()
{
    reject();
}

} // namespace lumo

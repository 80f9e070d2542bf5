#include "platform/qtprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace lumo {
namespace {

QWidget *dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void showBox(const QString &title, QMessageBox::Icon icon, const QString &text, const QString &details = QString())
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, dialogParent());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace

QtPrompter::QtPrompter(QString title) : m_title(std::move(title)) {}

void QtPrompter::information(const QString &text)
{
    showBox(m_title, QMessageBox::Information, text);
}

void QtPrompter::error(const QString &text)
{
    showBox(m_title, QMessageBox::Critical, text);
}

void QtPrompter::errorWithDetails(const QString &text, const QString &details)
{
    showBox(m_title, QMessageBox::Critical, text, details);
}

bool QtPrompter::question(const QString &text)
{
    QMessageBox box(QMessageBox::Question, m_title, text, QMessageBox::NoButton, dialogParent());
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> QtPrompter::inputText(const QString &caption, const QString &prompt, const QString &initial)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file; here it would pass over names without a dot.
        for (QString &m : masks)
            if (m == QLatin1String("*.*"))
                m = QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QStringList QtPrompter::openFiles(const QString &caption, const QString &filter, bool multiple)
{
    QFileDialog dialog(dialogParent(), caption);
    dialog.setNameFilter(QString());
    dialog.setNameFilters(toQtFilter(filter).split(QStringLiteral(";;")));
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompter::chooseFolder(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, start);
}

QString QtPrompter::saveFile(const QString &caption, const QString &filter, const QString &suggested)
{
    QFileDialog dialog(dialogParent(), caption);
    const QStringList filters = toQtFilter(filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QFileInfo start(suggested);
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    // The filter that fits the suggested name is the one chosen first.
    for (const QString &f : filters)
        if (f.contains(QStringLiteral("*.") + start.suffix(), Qt::CaseInsensitive) && !start.suffix().isEmpty()) {
            dialog.selectNameFilter(f);
            break;
        }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().first();
    if (QFileInfo(path).suffix().isEmpty()) {
        // "Таблица Excel (*.xlsx)" -> ".xlsx"
        const QString chosen = dialog.selectedNameFilter();
        const qsizetype star = chosen.indexOf(QStringLiteral("*."));
        if (star >= 0) {
            qsizetype end = star + 2;
            while (end < chosen.size() && chosen.at(end).isLetterOrNumber())
                ++end;
            if (end > star + 2)
                path += chosen.mid(star + 1, end - star - 1);
        }
    }
    return path;
}

} // namespace lumo

/*
 * Shows the program's messages, questions and file choices through Qt dialogs with Russian texts.
 * A prompt builds its dialog on the stack, parents it to the active window, blocks in exec() and
 * turns the outcome into a plain value; a cancelled one gives false, nullopt or an empty result.
 * The file dialogs share two steps: toQtFilter() rewrites the "name|mask" filter for Qt, and
 * prepare() puts in Russian columns. The title given at construction captions the message boxes,
 * while the input and file dialogs get a caption with each call.
 */
#include "platform/qtprompter.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace lumo {
namespace {

// An open modal dialog goes before the active window, so that a box raised from it lies above it.
// With neither, the result is null and the box has no parent.
QWidget *dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void showBox(const QString &title, QMessageBox::Icon icon, const QString &text, const QString &details = QString())
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, dialogParent());
    // The button is added by hand because the box is built with NoButton; its text then does not
    // depend on a loaded Qt translation.
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

// "812 байт", "4,9 КБ", "12,3 МБ": the units as a Russian desktop names them.
QString russianSize(const QLocale &russian, qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 байт").arg(bytes);
    const char *const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Stops at the last entry of units even when the value is still 1024 or more. 5000000 bytes
    // give 4882.8, then 4.77 with unit 1, shown as "4,8 МБ".
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    // One decimal is kept only below 10: 5000 bytes are 4.88 and read "4,9 КБ", 20000 bytes are
    // 19.53 and read "20 КБ".
    return russian.toString(value, 'f', value < 10 ? 1 : 0) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}

// Qt's own file dialog takes sizes, dates and the folder type from the system's
// regional settings, which may be English: they are given in Russian here.
class RussianFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // The name column and every role but the displayed text pass through unchanged, so icons
        // and alignment stay Qt's own.
        if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index has to be mapped
        // back first.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : russianSize(russian, info.size());
        case 2:
            if (info.isDir())
                return QStringLiteral("Папка");
            // A file's type text stays the one Qt gives; only folders are renamed.
            break;
        case 3:
            return russian.toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Russian columns, and room enough that none of them is cut.
void prepare(QFileDialog &dialog)
{
    // The proxy model and the tree view looked up below belong to Qt's widget dialog; a native
    // dialog would use neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent, so the proxy is deleted with it.
    dialog.setProxyModel(new RussianFileColumns(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(860, 520)));
    // "treeView" is the object name of the detail view inside Qt's dialog. If it is not found, the
    // columns just keep their default widths.
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = tree->header();
        const QFontMetrics fm(tree->font());
        header->resizeSection(0, 360);
        // Widths are measured in the view's font from a long sample text, plus 24 pixels for
        // margins. From 1024 bytes on the size turns to КБ, so "1023 байт" has the most digits a
        // byte count can show.
        header->resizeSection(1, fm.horizontalAdvance(QStringLiteral("1023 байт")) + 24);
        header->resizeSection(2, fm.horizontalAdvance(QStringLiteral("Неизвестно")) + 24);
        header->resizeSection(3, fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 24);
    }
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
    // Enter and Escape both answer "Нет", and so does closing the box: only a click on "Да" itself
    // gives true.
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
    // nullopt means cancelled; an empty string means the user accepted an empty text. Callers can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Names and masks are taken in pairs, and a last name without a mask is dropped.
    // "Фото|*.jpg;*.png" becomes "Фото (*.jpg *.png)"; an empty filter gives an empty string.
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
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompter::chooseFolder(const QString &caption, const QString &start)
{
    QFileDialog dialog(dialogParent(), caption, start);
    dialog.setFileMode(QFileDialog::Directory);
    // Files are hidden, as only a folder can be the answer.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString QtPrompter::saveFile(const QString &caption, const QString &filter, const QString &suggested)
{
    QFileDialog dialog(dialogParent(), caption);
    const QStringList filters = toQtFilter(filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suggestion may carry a folder: that folder is opened and only the file name goes into
    // the name field. A bare name opens the current folder.
    const QFileInfo start(suggested);
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    prepare(dialog);
    // The filter that fits the suggested name is the one chosen first.
    for (const QString &f : filters)
        if (f.contains(QStringLiteral("*.") + start.suffix(), Qt::CaseInsensitive) && !start.suffix().isEmpty()) {
            dialog.selectNameFilter(f);
            break;
        }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A suffix the user typed is kept, even if it differs from the chosen filter; only a name
    // without one is completed below.
    QString path = dialog.selectedFiles().first();
    if (QFileInfo(path).suffix().isEmpty()) {
        // "Таблица Excel (*.xlsx)" -> ".xlsx"
        const QString chosen = dialog.selectedNameFilter();
        const qsizetype star = chosen.indexOf(QStringLiteral("*."));
        if (star >= 0) {
            // In the example the star is at 15, so end starts at 17 and stops at 21 on the
            // bracket; mid(16, 5) is ".xlsx". Only the first mask counts, and a filter of just "*"
            // has no "*." and adds nothing.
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

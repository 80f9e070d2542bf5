#pragma once

#include "browse/worklist.h"
#include "browse/worksearch.h"
#include "browse/workstable.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace lumo {

struct Services;
class GroupChooser;
class LinkLabel;
class TfrmGramot;
class TfrmNomination;
class TfrmChoosePath;
class TfrmTemplates;
class WorkFiler;

// What the search and sections windows share: the five-column list with its own sort
// state, the age-group chooser rebuilt at every activation, and the actions on the
// listed works. The windows add how the list is chosen.
class SearchWindowBase : public QDialog
{
    Q_OBJECT
public:
    SearchWindowBase(Services &services, QWidget *parent);
    ~SearchWindowBase() override;

    // Handed over by the main window before each showing.
    void setFolders(const QString &programFolder, const QString &baseFolder);
    const QString &programFolder() const { return m_programFolder; }
    const QString &baseFolder() const { return m_baseFolder; }

    // How this window shows the windows it opens; tests answer in place of exec().
    // The Word export of "В Word"; by default ExportToWord with this window's templates window.
    using ExportRunner = std::function<void(const QStringList &files, const std::optional<QByteArray> &heading)>;
    void setExportRunner(ExportRunner runner) { m_export = std::move(runner); }
    // The templates window "В Word" opens; one of the window's own when none is given.
    void setTemplatesWindow(TfrmTemplates *templates) { m_templates = templates; }
    // The destination dialog "Экспорт" asks; one of the window's own when none is given.
    void setDestinationDialog(TfrmChoosePath *dialog) { m_choosePath = dialog; }

    // The group chooser gets a fresh configuration's GroupChoices, entry 0 chosen.
    void FormActivate();
    // Enables or disables the list, the group chooser and the buttons together.
    void EnabledForm(bool enabled);

    QStringList rowFiles() const { return lv->rowFiles(); }
    QStringList selectedFiles() const { return lv->selectedFiles(); }
    const QList<SearchRow> &rows() const { return lv->rows(); }
    const SortState &sortState() const { return lv->sortState(); }
    int chosenGroup() const;

    void lvColumnClick(int column) { lv->columnClick(column); }
    void lvDblClick();
    void btn_viewClick();
    void btn_editClick();
    void btn_deleteClick();
    void btn_exportClick();
    void btn_printClick();
    void btn_wordClick();
    // "Таблица": the selected rows' works, or every row's, as a spreadsheet.
    void btn_tableClick();
    void cb_groupCloseUp();

protected:
    // The works of the listing for the group, as the window's criteria choose them.
    virtual QList<SearchRow> listRows(const ConfigLines &config, int group, const WorkTick &tick) = 0;
    // The heading of the print page and of the Word export.
    virtual std::optional<QByteArray> heading() const { return std::nullopt; }

    // Runs the listing for the group, then fills the rows and EnabledForm.
    void fill(int group);
    void clearRows();
    int runModal(QDialog &dialog);

    // The area above the list; the windows put their own controls into it.
    QVBoxLayout *topArea() const { return m_top; }
    QPushButton *makeButton(const QString &name, const QString &text);
    LinkLabel *makeLink(const QString &name, const QString &text);

    Services &m_services;

private:
    void buildUi();
    void refill();

    QString m_programFolder;
    QString m_baseFolder;
    std::unique_ptr<WorkFiler> m_filer;
    ExportRunner m_export;
    TfrmTemplates *m_templates = nullptr;
    TfrmChoosePath *m_choosePath = nullptr;
    TfrmGramot *m_gramot = nullptr;
    TfrmNomination *m_nomination = nullptr;
    QVBoxLayout *m_top = nullptr;

protected:
    GroupChooser *cb_group = nullptr;
    WorksTableOf<SearchRow> *lv = nullptr;
    QPushButton *btn_view = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_delete = nullptr;
    QPushButton *btn_export = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *btn_word = nullptr;
    QPushButton *btn_table = nullptr;
};

} // namespace lumo

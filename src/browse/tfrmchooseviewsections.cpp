#include "browse/tfrmchooseviewsections.h"

#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumo {

TfrmChooseViewSections::TfrmChooseViewSections(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(QStringLiteral("TfrmChooseViewSections"));
    setWindowTitle(QStringLiteral("Секция"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Направление"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("Выберите соответсвующую работе секцию или симпозиум"), this);

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setExpandsOnDoubleClick(false);
    // Long captions scroll sideways instead of being cut.
    TreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView->header()->setStretchLastSection(false);
    TreeView->setMinimumSize(560, 300);

    GroupBox1 = new QGroupBox(QStringLiteral("Описание"), this);
    Memo_desc = new QPlainTextEdit(GroupBox1);
    Memo_desc->setObjectName(QStringLiteral("Memo_desc"));
    Memo_desc->setReadOnly(true);
    Memo_desc->setFixedHeight(Memo_desc->fontMetrics().lineSpacing() * 5 + 12);
    auto *boxLayout = new QVBoxLayout(GroupBox1);
    boxLayout->addWidget(Memo_desc);

    btn_ok = new QPushButton(QStringLiteral("&OK"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("О&тмена"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(Label2);
    top->addWidget(TreeView, 1);
    top->addWidget(GroupBox1);
    top->addLayout(buttons);
    resize(760, 580);

    connect(btn_ok, &QPushButton::clicked, this, &TfrmChooseViewSections::btn_okClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, &TfrmChooseViewSections::TreeViewDblClick);
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, &TfrmChooseViewSections::TreeViewChange);
}

void TfrmChooseViewSections::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TfrmChooseViewSections::FormActivate()
{
    TreeView->clear();
    Memo_desc->clear();
    m_config = LoadConfig().value_or(ConfigLines());
    m_tables = ParseSectionTables(m_config);
    const QList<SectionNode> roots = BuildSectionTree(m_config, m_tables);
    for (const SectionNode &root : roots) {
        auto *item = new QTreeWidgetItem(TreeView, {cp1251::toUnicode(root.text)});
        item->setToolTip(0, item->text(0));
        for (const SectionNode &child : root.children) {
            auto *c = new QTreeWidgetItem(item, {cp1251::toUnicode(child.text)});
            c->setToolTip(0, c->text(0));
        }
    }
    TreeView->setCurrentItem(nullptr);
    TreeView->clearSelection();
}

QByteArray TfrmChooseViewSections::GetSelectedSection() const
{
    const QList<QTreeWidgetItem *> selected = TreeView->selectedItems();
    if (selected.isEmpty())
        return {};
    QTreeWidgetItem *item = selected.first();
    if (QTreeWidgetItem *root = item->parent())
        return SelectedSectionCode(m_tables, TreeView->indexOfTopLevelItem(root) + 1, root->indexOfChild(item) + 1);
    return SelectedSectionCode(m_tables, TreeView->indexOfTopLevelItem(item) + 1, 0);
}

std::optional<Lines> TfrmChooseViewSections::GetDescriptionSection() const
{
    return SectionDescription(m_tables.outer, GetSelectedSection());
}

void TfrmChooseViewSections::TreeViewChange()
{
    Memo_desc->clear();
    if (const std::optional<Lines> lines = GetDescriptionSection()) {
        QStringList text;
        for (const QByteArray &l : *lines)
            text << cp1251::toUnicode(l);
        Memo_desc->setPlainText(text.join(QLatin1Char('\n')));
    }
}

void TfrmChooseViewSections::btn_okClick()
{
    const QByteArray code = GetSelectedSection();
    if (code.isEmpty()) {
        m_services.prompter.information(QStringLiteral("Вы не выбрали секцию или симпозиум"));
        return;
    }
    m_chosen = code;
    accept();
}

void TfrmChooseViewSections::TreeViewDblClick()
{
    const QByteArray code = GetSelectedSection();
    if (code.isEmpty())
        return;
    m_chosen = code;
    accept();
}

} // namespace lumo

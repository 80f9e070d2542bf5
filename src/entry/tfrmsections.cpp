#include "entry/tfrmsections.h"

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

TfrmSections::TfrmSections(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(QStringLiteral("TfrmSections"));
    setWindowTitle(QStringLiteral("Секция"));
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("Направление"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    auto *prompt = new QLabel(QStringLiteral("Выберите соответсвующую работе секцию или симпозиум"), this);

    SectTreeView = new QTreeWidget(this);
    SectTreeView->setObjectName(QStringLiteral("SectTreeView"));
    SectTreeView->setHeaderHidden(true);
    SectTreeView->setIndentation(19);
    SectTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SectTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    SectTreeView->setExpandsOnDoubleClick(false);
    // Long captions scroll sideways instead of being cut.
    SectTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SectTreeView->header()->setStretchLastSection(false);
    SectTreeView->setMinimumSize(560, 300);

    auto *box = new QGroupBox(QStringLiteral("Описание"), this);
    Memo_desc = new QPlainTextEdit(box);
    Memo_desc->setObjectName(QStringLiteral("Memo_desc"));
    Memo_desc->setReadOnly(true);
    Memo_desc->setFixedHeight(Memo_desc->fontMetrics().lineSpacing() * 5 + 12);
    auto *boxLayout = new QVBoxLayout(box);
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
    top->addWidget(heading);
    top->addWidget(prompt);
    top->addWidget(SectTreeView, 1);
    top->addWidget(box);
    top->addLayout(buttons);
    resize(760, 580);

    connect(btn_ok, &QPushButton::clicked, this, &TfrmSections::btn_okClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SectTreeView, &QTreeWidget::itemDoubleClicked, this, &TfrmSections::SectTreeViewDblClick);
    connect(SectTreeView, &QTreeWidget::itemSelectionChanged, this, &TfrmSections::SectTreeViewChange);
}

void TfrmSections::UpdateSections(const GroupSections &sections)
{
    m_sections = sections;
    SectTreeView->clear();
    Memo_desc->clear();
    for (const SectionNode &root : m_sections.tree()) {
        auto *item = new QTreeWidgetItem(SectTreeView, {cp1251::toUnicode(root.text)});
        item->setToolTip(0, item->text(0));
        for (const SectionNode &child : root.children) {
            auto *c = new QTreeWidgetItem(item, {cp1251::toUnicode(child.text)});
            c->setToolTip(0, c->text(0));
        }
    }
    SectTreeView->setCurrentItem(nullptr);
    SectTreeView->clearSelection();
}

QByteArray TfrmSections::GetSelectedSection() const
{
    const QList<QTreeWidgetItem *> selected = SectTreeView->selectedItems();
    if (selected.isEmpty())
        return {};
    QTreeWidgetItem *item = selected.first();
    if (QTreeWidgetItem *root = item->parent())
        return m_sections.codeAt(SectTreeView->indexOfTopLevelItem(root) + 1, root->indexOfChild(item) + 1);
    return m_sections.codeAt(SectTreeView->indexOfTopLevelItem(item) + 1, 0);
}

QString TfrmSections::description() const { return Memo_desc->toPlainText(); }

void TfrmSections::SectTreeViewChange()
{
    Memo_desc->clear();
    if (const std::optional<Lines> lines = m_sections.description(GetSelectedSection())) {
        QStringList text;
        for (const QByteArray &l : *lines)
            text << cp1251::toUnicode(l);
        Memo_desc->setPlainText(text.join(QLatin1Char('\n')));
    }
}

void TfrmSections::btn_okClick()
{
    const QByteArray code = GetSelectedSection();
    if (code.isEmpty()) {
        m_services.prompter.information(QStringLiteral("Вы не выбрали секцию или симпозиум"));
        return;
    }
    m_chosen = code;
    accept();
}

void TfrmSections::SectTreeViewDblClick()
{
    const QByteArray code = GetSelectedSection();
    if (code.isEmpty())
        return;
    m_chosen = code;
    accept();
}

} // namespace lumo

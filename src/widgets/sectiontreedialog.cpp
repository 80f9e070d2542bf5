/*
 * Shows a two-level tree of sections and turns the selected node into a code. A derived class
 * fills the tree through fillTree and supplies codeAt and descriptionOf, which connect positions,
 * codes and descriptions. A new selection looks up its description, while OK or a double click
 * stores the code in m_chosen and accepts the dialog. Captions and descriptions arrive as cp1251
 * bytes and are converted just before they are shown.
 */
#include "widgets/sectiontreedialog.h"
#include "widgets/dialogbuttons.h"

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

SectionTreeDialog::SectionTreeDialog(Services &services, const QString &objectName, const QString &treeName,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Секция"));
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("Направление"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    auto *prompt = new QLabel(QStringLiteral("Выберите соответствующую работе секцию или симпозиум"), this);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(treeName);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click on a root accepts the dialog, so it must not fold or unfold the branch as
    // well.
    m_tree->setExpandsOnDoubleClick(false);
    // Long captions scroll sideways instead of being cut.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setMinimumSize(560, 300);

    auto *box = new QGroupBox(QStringLiteral("Описание"), this);
    Memo_desc = new QPlainTextEdit(box);
    Memo_desc->setObjectName(QStringLiteral("Memo_desc"));
    Memo_desc->setReadOnly(true);
    // Five text lines and 12 pixels more: a line spacing of 16 gives a height of 92.
    Memo_desc->setFixedHeight(Memo_desc->fontMetrics().lineSpacing() * 5 + 12);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(Memo_desc);

    const OkCancelRow okCancel = makeOkCancelRow(this, QStringLiteral("О&тмена"));
    btn_ok = okCancel.ok;
    btn_cancel = okCancel.cancel;
    QHBoxLayout *buttons = okCancel.row;

    auto *top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addWidget(prompt);
    top->addWidget(m_tree, 1);
    top->addWidget(box);
    top->addLayout(buttons);
    resize(760, 580);

    connect(btn_ok, &QPushButton::clicked, this, &SectionTreeDialog::btn_okClick);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &SectionTreeDialog::treeDoubleClicked);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &SectionTreeDialog::treeSelectionChanged);
}

void SectionTreeDialog::fillTree(const QList<SectionNode> &roots)
{
    m_tree->clear();
    Memo_desc->clear();
    for (const SectionNode &root : roots) {
        auto *item = new QTreeWidgetItem(m_tree, {cp1251::toUnicode(root.text)});
        item->setToolTip(0, item->text(0));
        for (const SectionNode &child : root.children) {
            auto *c = new QTreeWidgetItem(item, {cp1251::toUnicode(child.text)});
            c->setToolTip(0, c->text(0));
        }
    }
    // With no selection left, GetSelectedSection returns an empty code until the user picks a
    // node.
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
}

// The code comes from positions, not captions: the third child of the second root gives codeAt(2,
// 3), the second root itself codeAt(2, 0). The order of the nodes given to fillTree must therefore
// match the numbering that codeAt uses.
QByteArray SectionTreeDialog::GetSelectedSection() const
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return {};
    QTreeWidgetItem *item = selected.first();
    if (QTreeWidgetItem *root = item->parent())
        return codeAt(m_tree->indexOfTopLevelItem(root) + 1, root->indexOfChild(item) + 1);
    return codeAt(m_tree->indexOfTopLevelItem(item) + 1, 0);
}

QString SectionTreeDialog::description() const
{
    return Memo_desc->toPlainText();
}

// Clearing first leaves the box empty for a node without a description. descriptionOf is also
// asked with an empty code when nothing is selected, so an implementation has to accept that.
void SectionTreeDialog::treeSelectionChanged()
{
    Memo_desc->clear();
    if (const std::optional<Lines> lines = descriptionOf(GetSelectedSection())) {
        QStringList text;
        for (const QByteArray &l : *lines)
            text << cp1251::toUnicode(l);
        Memo_desc->setPlainText(text.join(QLatin1Char('\n')));
    }
}

void SectionTreeDialog::btn_okClick()
{
    const QByteArray code = GetSelectedSection();
    if (code.isEmpty()) {
        m_services.prompter.information(QStringLiteral("Вы не выбрали секцию или симпозиум"));
        return;
    }
    // Stored before accept, so that a handler of the accepted signal already reads the new code.
    m_chosen = code;
    accept();
}

// Does the same as OK, but an empty code is passed over without a message.
void SectionTreeDialog::treeDoubleClicked()
{
    const QByteArray code = GetSelectedSection();
    if (code.isEmpty())
        return;
    m_chosen = code;
    accept();
}

} // namespace lumo

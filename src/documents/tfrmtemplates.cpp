/*
 * Lets the user pick, edit and store export templates, with a live preview, and tells the caller
 * whether to go on to Word or PDF. Stored text passes from m_store through ShowTemplate into the
 * editor, and back through editorBytes and refuseReserved into m_store. fillList leaves nothing
 * selected, and UpdateForm reads that as the order to select and show the first template, so the
 * two run in that order. The preview and the export both take the editor's current text, not the
 * stored one.
 */
#include "platform/guard.h"
#include "documents/tfrmtemplates.h"
#include "documents/previewwordprocessor.h"
#include "documents/renderwork.h"

#include "config/datafolder.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/linereader.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Brings each line break to the CR LF that templates use. The Unicode paragraph and line
// separators become LF first, so that the last replacement covers them too: "a", U+2028, "b" ends
// as "a", CR LF, "b".
QString editorTextOf(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString fieldMessage(const QString &field, const QString &bad)
{
    return QStringLiteral("Поле \"%1\" содержит символ «%2», который нельзя сохранить. Замените или удалите его.")
        .arg(field, QString(bad));
}

} // namespace

// The store gets its path here; its contents are loaded in FormActivate, when the window is shown.
TfrmTemplates::TfrmTemplates(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_store(dataFilePath(kTemplatesFileName))
{
    setObjectName(QStringLiteral("TfrmTemplates"));
    setWindowTitle(QStringLiteral("Экспорт в Word"));

    Label13 = new QLabel(QStringLiteral("Шаблон экспорта в Microsoft Word"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    QFont bold = Label13->font();
    bold.setBold(true);
    Label13->setFont(bold);

    memo_text = new QPlainTextEdit(this);
    memo_text->setObjectName(QStringLiteral("memo_text"));
    memo_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_text->setMinimumSize(460, 340);

    Label11 = new QLabel(QStringLiteral("Сохраненные:"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    cb_templates = new QComboBox(this);
    cb_templates->setObjectName(QStringLiteral("cb_templates"));
    cb_templates->setPlaceholderText(QStringLiteral("<нет>"));
    cb_templates->setMinimumContentsLength(20);
    cb_templates->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label11->setBuddy(cb_templates);

    btn_add = new QPushButton(QStringLiteral("Добавить"), this);
    btn_add->setObjectName(QStringLiteral("btn_add"));
    btn_delete = new QPushButton(QStringLiteral("Удалить"), this);
    btn_delete->setObjectName(QStringLiteral("btn_delete"));
    btn_save = new QPushButton(QStringLiteral("Сохранить"), this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    Button1 = new QPushButton(QStringLiteral("&Продолжить"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    btn_pdf = new QPushButton(QStringLiteral("Экспорт в PDF"), this);
    btn_pdf->setObjectName(QStringLiteral("btn_pdf"));
    // Dialog buttons are auto-default by default and take over Enter when focused. Switching that
    // off keeps Enter on "&Продолжить".
    btn_pdf->setAutoDefault(false);

    auto *saved = new QHBoxLayout;
    saved->addWidget(Label11);
    saved->addWidget(cb_templates, 1);
    saved->addWidget(btn_add);
    saved->addWidget(btn_delete);
    saved->addWidget(btn_save);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btn_pdf);
    bottom->addWidget(Button1);

    auto *top = new QVBoxLayout(this);
    top->addWidget(Label13);
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildTagList());
    middle->addWidget(memo_text, 1);
    // buildPreview connects to memo_text and creates m_previewTimer, so it has to run after the
    // editor exists and before anything calls refreshPreview.
    middle->addWidget(buildPreview());
    top->addLayout(middle, 1);
    top->addLayout(saved);
    top->addSpacing(4);
    top->addLayout(bottom);
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(cb_templates, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded(m_services.prompter, this, &TfrmTemplates::cb_templatesChange));
    connect(btn_add, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmTemplates::btn_addClick));
    connect(btn_delete, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &TfrmTemplates::btn_deleteClick));
    connect(btn_save, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmTemplates::btn_saveClick));
    connect(Button1, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmTemplates::Button1Click));
    connect(btn_pdf, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmTemplates::btn_pdfClick));
}

void TfrmTemplates::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program reloads the templates; restoring a minimized window must not
    // clear the editor.
    if (!event->spontaneous()) {
        FormActivate();
        // FormActivate changes the editor and thereby starts the preview timer. Rendering now
        // stops that timer, so the opening text is not rendered a second time.
        refreshPreview();
    }
}

QWidget *TfrmTemplates::buildTagList()
{
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Слова шаблона:"), box);
    lb_tags = new QListWidget(box);
    lb_tags->setObjectName(QStringLiteral("lb_tags"));
    lb_tags->addItems(templateTagWords());
    lb_tags->setToolTip(QStringLiteral("Двойной щелчок вставляет слово в шаблон"));
    int widest = 0;
    for (int i = 0; i < lb_tags->count(); ++i)
        widest = qMax(widest, lb_tags->fontMetrics().horizontalAdvance(lb_tags->item(i)->text()));
    // Leaves room for the longest word, a vertical scroll bar and 16 pixels of slack: a 120 pixel
    // word with a 17 pixel bar gives a width of 153.
    lb_tags->setFixedWidth(widest + lb_tags->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
    caption->setBuddy(lb_tags);
    connect(lb_tags, &QListWidget::itemDoubleClicked, this, &TfrmTemplates::insertTagWord);
    v->addWidget(caption);
    v->addWidget(lb_tags, 1);
    return box;
}

QWidget *TfrmTemplates::buildPreview()
{
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    lbl_preview = new QLabel(QStringLiteral("Образец:"), box);
    lbl_preview->setObjectName(QStringLiteral("lbl_preview"));
    lbl_preview->setWordWrap(true);
    tb_preview = new QTextBrowser(box);
    tb_preview->setObjectName(QStringLiteral("tb_preview"));
    tb_preview->setFixedWidth(380);
    v->addWidget(lbl_preview);
    v->addWidget(tb_preview, 1);
    // Typing goes on while the preview waits: it follows a pause, not each key.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(300);
    connect(m_previewTimer, &QTimer::timeout, this, guarded(m_services.prompter, this, &TfrmTemplates::refreshPreview));
    // Starting a running timer restarts it, so changes at 0, 100 and 200 ms lead to a single
    // refresh at about 500 ms.
    connect(memo_text, &QPlainTextEdit::textChanged, m_previewTimer, qOverload<>(&QTimer::start));
    return box;
}

void TfrmTemplates::insertTagWord(QListWidgetItem *item)
{
    if (!item)
        return;
    // Inserts at the cursor and replaces a selection if there is one; focus then returns to the
    // editor so that typing can go on.
    memo_text->insertPlainText(item->text());
    memo_text->setFocus();
}

void TfrmTemplates::setPreviewWork(const QString &path)
{
    m_previewWork = path;
    // While the window is hidden the path is only kept; showEvent renders it later.
    if (isVisible())
        refreshPreview();
}

void TfrmTemplates::refreshPreview()
{
    // A refresh asked for directly makes a waiting one needless, since both would render the same
    // text.
    m_previewTimer->stop();
    if (m_previewWork.isEmpty()) {
        lbl_preview->setText(QStringLiteral("Образец: не выбрано ни одной работы"));
        tb_preview->clear();
        return;
    }
    lbl_preview->setText(QStringLiteral("Образец для первой работы:"));
    const std::optional<QByteArray> text = cp1251::fromUnicode(editorTextOf(memo_text));
    if (!text) {
        // The preview shows the problem in its own pane and opens no message box, as it runs while
        // the user is typing.
        tb_preview->setPlainText(QStringLiteral("В шаблоне есть знак, которого нет в кодировке Windows-1251."));
        return;
    }
    QTextDocument *document = tb_preview->document();
    // Renders straight into the browser's own document, so no text has to be copied over
    // afterwards.
    PreviewWordProcessor preview(*document);
    try {
        RenderWork(m_previewWork, *text, preview);
    } catch (const Error &e) {
        // Rendering may have typed part of the document before it failed; setPlainText replaces
        // that part with the message.
        tb_preview->setPlainText(e.message());
    }
}

// Text that code page 1251 cannot hold gives an empty result here. Both accepting buttons check
// the text first, so after acceptance the caller gets the editor's text.
QByteArray TfrmTemplates::templateText() const
{
    return cp1251::fromUnicode(editorTextOf(memo_text)).value_or(QByteArray());
}

std::optional<QByteArray> TfrmTemplates::editorBytes()
{
    const QString text = editorTextOf(memo_text);
    const std::optional<QByteArray> bytes = cp1251::fromUnicode(text);
    if (!bytes)
        m_services.prompter.information(fieldMessage(QStringLiteral("Шаблон экспорта"), cp1251::firstUnencodable(text)));
    return bytes;
}

// Returns true when the template must not be stored, after telling the user why. The name is
// tested first, then the text line by line up to the first offending line.
bool TfrmTemplates::refuseReserved(const QByteArray &name, const QByteArray &text)
{
    if (TemplatesFile::isReservedLine(name)) {
        m_services.prompter.information(
            QStringLiteral("Имя шаблона \"%1\" совпадает со служебной строкой файла шаблонов. Выберите другое имя.")
                .arg(cp1251::toUnicode(name)));
        return true;
    }
    for (const QByteArray &line : splitLinesAnyBreak(text)) {
        if (TemplatesFile::isReservedLine(line)) {
            m_services.prompter.information(
                QStringLiteral("Строка \"%1\" шаблона совпадает со служебной строкой файла шаблонов, "
                               "и шаблон не удалось бы прочитать обратно. Измените эту строку.")
                    .arg(cp1251::toUnicode(cp1251::trimControl(line))));
            // One match is enough to refuse, so the user hears of one line at a time.
            return true;
        }
    }
    return false;
}

// Rebuilds the combo box in store order, which makes a combo box index usable as an index into
// m_store.
void TfrmTemplates::fillList()
{
    // Without the blocker, clearing and refilling would fire cb_templatesChange and overwrite the
    // editor's text.
    const QSignalBlocker block(cb_templates);
    cb_templates->clear();
    for (const QByteArray &name : m_store.names())
        cb_templates->addItem(cp1251::toUnicode(name));
    // The -1 tells UpdateForm that no template is chosen yet.
    cb_templates->setCurrentIndex(-1);
}

// Moves the selection without loading the template, so the caller decides whether the editor
// changes.
void TfrmTemplates::selectQuietly(int index)
{
    const QSignalBlocker block(cb_templates);
    cb_templates->setCurrentIndex(index);
}

void TfrmTemplates::FormActivate()
{
    memo_text->clear();
    try {
        m_store.load();
    } catch (const Error &e) {
        // A failed load is reported and the window still opens, listing whatever names the store
        // holds.
        m_services.prompter.error(e.message());
    }
    fillList();
    UpdateForm();
    memo_text->setFocus();
}

// Saving, deleting and picking need at least one template. With an existing selection the editor
// is left alone; with none, the first template is selected and shown.
void TfrmTemplates::UpdateForm()
{
    const bool any = m_store.count() > 0;
    cb_templates->setEnabled(any);
    btn_save->setEnabled(any);
    btn_delete->setEnabled(any);
    if (any) {
        if (cb_templates->currentIndex() < 0) {
            selectQuietly(0);
            // selectQuietly fires no change signal, so the text has to be loaded explicitly.
            ShowTemplate();
        }
    } else {
        selectQuietly(-1); // shows "<нет>"
    }
}

void TfrmTemplates::ShowTemplate()
{
    const int index = cb_templates->currentIndex();
    if (index < 0)
        return;
    std::optional<QByteArray> text;
    try {
        text = m_store.text(index);
    } catch (const Error &e) {
        m_services.prompter.error(e.message());
        return;
    }
    // Undoes the CR LF conversion of editorTextOf. When the store has no text for the index, the
    // editor keeps its content.
    if (text)
        memo_text->setPlainText(cp1251::toUnicode(*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfrmTemplates::cb_templatesChange()
{
    ShowTemplate();
}

// Stores the editor's text under a new name. Each check comes before m_store.add, so a cancelled
// prompt or a refused name or text changes nothing.
void TfrmTemplates::btn_addClick()
{
    const std::optional<QString> answer = m_services.prompter.inputText(
        QStringLiteral("Имя шаблона"), QStringLiteral("Введите имя для создаваемого шаблона"), QString());
    // A name of blanks alone counts as none: trimming the index on the next Add would
    // drop it and shift every later name onto an id.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const std::optional<QByteArray> name = cp1251::fromUnicode(*answer);
    if (!name) {
        m_services.prompter.information(fieldMessage(QStringLiteral("Имя шаблона"), cp1251::firstUnencodable(*answer)));
        return;
    }
    const std::optional<QByteArray> text = editorBytes();
    if (!text || refuseReserved(*name, *text))
        return;
    // A failed write leaves the list as it was; the guard of the button reports it.
    const bool startedOver = !m_store.hasIndex();
    const int index = m_store.add(*name, *text);
    fillList();
    // Beside saved templates the editor keeps the text as typed; a file started over
    // shows the new template as stored.
    if (!startedOver)
        selectQuietly(index);
    // With a selection made above, UpdateForm only enables the controls. After starting over the
    // index is still -1, so it selects and loads the first template.
    UpdateForm();
}

void TfrmTemplates::btn_deleteClick()
{
    const int index = cb_templates->currentIndex();
    if (index < 0)
        return;
    if (!m_services.prompter.question(QStringLiteral("Вы действительно хотите удалить данный шаблон?")))
        return;
    // Removal shifts the later indexes, so the list is rebuilt. Deleting the second of three
    // templates shows the first; deleting the last one left disables the controls and leaves its
    // text in the editor.
    m_store.remove(index);
    fillList();
    UpdateForm();
}

// Overwrites the selected template's text; its name stays as it is.
void TfrmTemplates::btn_saveClick()
{
    const int index = cb_templates->currentIndex();
    if (index < 0)
        return;
    const std::optional<QByteArray> text = editorBytes();
    if (!text || refuseReserved(QByteArray(), *text))
        return;
    m_store.save(index, *text);
    // Shows the text as the store now gives it back. Setting it also clears the editor's undo
    // history.
    ShowTemplate();
}

void TfrmTemplates::Button1Click()
{
    // The bytes are dropped here: the call only makes sure the text can be encoded and tells the
    // user if not. The caller fetches them later through templateText.
    if (!editorBytes())
        return;
    // Set on this way out too, so that an earlier PDF choice does not survive if the same window
    // is shown again.
    m_pdf = false;
    accept();
}

void TfrmTemplates::btn_pdfClick()
{
    if (!editorBytes())
        return;
    m_pdf = true;
    accept();
}

} // namespace lumo

/*
 * Counts the works and participants of the base and shows them as a table beside a bar chart, in
 * one of three views. load reads the figures into m_stats at each showing, and showView then sets
 * m_view, refills the table and draws the chart from the same figures. In the symposium view,
 * opening a row switches the chart to that symposium's sections and closing it brings the overall
 * bars back. Both the table rows and topBars follow the order of m_stats, so a row's position also
 * finds its figures.
 */
#include "platform/guard.h"
#include "browse/tfrmstatistics.h"

#include "platform/prompter.h"
#include "platform/services.h"
#include "store/paths.h"
#include "widgets/placement.h"
#include "store/cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

namespace lumo {
namespace {

QString u(const QByteArray &text)
{
    return cp1251::toUnicode(text);
}

// Code "3" with caption "Физика" gives "(3) Физика"; a caption of blanks alone gives "3". An empty
// code gives the text in none, even if there is a caption.
QString codeAndCaption(const QByteArray &code, const QByteArray &caption, const QString &none)
{
    if (code.isEmpty())
        return none;
    const QString c = u(cp1251::trimBlanks(caption));
    return c.isEmpty() ? u(code) : QStringLiteral("(%1) %2").arg(u(code), c);
}

// A negative participants value means the figure does not apply and leaves the cell blank, whereas
// 0 is shown as "0". The item has no parent yet; it belongs to the tree or item the caller adds it
// to.
QTreeWidgetItem *row(const QString &label, int works, int participants)
{
    auto *item = new QTreeWidgetItem({label, QString::number(works), participants < 0 ? QString() : QString::number(participants)});
    item->setToolTip(0, label);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

const QColor TfrmStatistics::kWorksColour(43, 87, 154);
const QColor TfrmStatistics::kParticipantsColour(230, 126, 34);

TfrmStatistics::TfrmStatistics(Services &services, QWidget *parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Статистика"));
    buildUi();
    resize(1120, 580);
}

void TfrmStatistics::buildUi()
{
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Показать:"), this));
    cmb_view = new QComboBox(this);
    cmb_view->setObjectName(QStringLiteral("cmb_view"));
    cmb_view->addItems({QStringLiteral("По возрастным группам"), QStringLiteral("По симпозиумам и секциям"),
                        QStringLiteral("Номинации")});
    top->addWidget(cmb_view);
    top->addSpacing(12);
    lbl_total = new QLabel(this);
    lbl_total->setObjectName(QStringLiteral("lbl_total"));
    top->addWidget(lbl_total, 1);
    root->addLayout(top);

    auto *middle = new QHBoxLayout;
    // The view takes ownership of the chart, so drawChart reuses this one and replaces what is in
    // it.
    chart_view = new QChartView(new QChart, this);
    chart_view->setObjectName(QStringLiteral("chart_view"));
    chart_view->setRenderHint(QPainter::Antialiasing);
    chart_view->setMinimumSize(520, 380);
    chart_view->chart()->setAnimationOptions(QChart::NoAnimation);
    chart_view->chart()->legend()->setAlignment(Qt::AlignBottom);
    middle->addWidget(chart_view, 3);
    tv_table = new QTreeWidget(this);
    tv_table->setObjectName(QStringLiteral("tv_table"));
    tv_table->setColumnCount(3);
    tv_table->setHeaderLabels({QString(), QStringLiteral("Работ"), QStringLiteral("Участников")});
    tv_table->header()->setStretchLastSection(false);
    tv_table->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tv_table->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tv_table->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    tv_table->setMinimumWidth(460);
    middle->addWidget(tv_table, 2);
    root->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    btn_savechart = new QPushButton(QStringLiteral("Сохранить диаграмму..."), this);
    btn_savechart->setObjectName(QStringLiteral("btn_savechart"));
    btn_copy = new QPushButton(QStringLiteral("Копировать таблицу"), this);
    btn_copy->setObjectName(QStringLiteral("btn_copy"));
    btn_close = new QPushButton(QStringLiteral("Закрыть"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Otherwise Enter in the dialog could press one of these buttons.
    for (QPushButton *b : {btn_savechart, btn_copy, btn_close})
        b->setAutoDefault(false);
    buttons->addWidget(btn_savechart);
    buttons->addWidget(btn_copy);
    buttons->addStretch();
    buttons->addWidget(btn_close);
    root->addLayout(buttons);

    // activated comes from the user's choice alone, so setCurrentIndex in showView does not call
    // showView a second time.
    connect(cmb_view, QOverload<int>::of(&QComboBox::activated), this, &TfrmStatistics::showView);
    connect(tv_table, &QTreeWidget::itemExpanded, this, &TfrmStatistics::tableItemExpanded);
    connect(tv_table, &QTreeWidget::itemCollapsed, this, &TfrmStatistics::tableItemCollapsed);
    connect(btn_savechart, &QPushButton::clicked, this,
            guarded(m_services.prompter, this, &TfrmStatistics::btn_savechartClick));
    connect(btn_copy, &QPushButton::clicked, this, guarded(m_services.prompter, this, &TfrmStatistics::btn_copyClick));
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
}

// Just the base folder matters here. Nothing is read yet; load does that when the window is shown.
void TfrmStatistics::setFolders(const QString &, const QString &baseFolder)
{
    m_baseFolder = withSlash(baseFolder);
}

void TfrmStatistics::showEvent(QShowEvent *event)
{
    centreOverOwner(this);
    QDialog::showEvent(event);
    load();
}

// The override cursor is a stack in Qt, so it has to be restored on both paths, or the wait cursor
// would stay after an exception. If reading throws, m_stats keeps its former figures. The view
// chosen earlier is kept, as showView gets the combo box's current index.
void TfrmStatistics::load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_stats = baseStatistics(LoadConfig().value_or(ConfigLines()), m_baseFolder);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    lbl_total->setText(QStringLiteral("Всего работ: %1, участников: %2").arg(m_stats.total.works).arg(m_stats.total.participants));
    showView(cmb_view->currentIndex());
}

// m_view is set first because fillTable and topBars both choose by it. The combo box is brought
// into line for callers that pass a view of their own, and its text becomes the chart's title.
void TfrmStatistics::showView(int view)
{
    m_view = view;
    if (cmb_view->currentIndex() != view)
        cmb_view->setCurrentIndex(view);
    fillTable();
    drawChart(cmb_view->itemText(view), topBars());
}

// Bars for the whole base in the current view, in the order of the table's top rows. Labels are
// short codes, with "?" for a group of 0 or an empty symposium code. The nomination view has no
// participant figures and passes -1, which makes drawChart leave that series out.
QList<TfrmStatistics::Bar> TfrmStatistics::topBars() const
{
    QList<Bar> bars;
    switch (m_view) {
    case ByGroup:
        for (const GroupStat &g : m_stats.groups)
            bars.append({g.group ? QString::number(g.group) : QStringLiteral("?"), g.count.works, g.count.participants});
        break;
    case BySymposium:
        for (const SymposiumStat &s : m_stats.symposiums)
            bars.append({s.code.isEmpty() ? QStringLiteral("?") : u(s.code), s.count.works, s.count.participants});
        break;
    default:
        // Index 0 counts the works without a diploma, so the loop starts at 1 and that bar is
        // added last, after the one for the youth jury. fillTable keeps the same order.
        for (int d = 1; d < kDiplomaCount; ++d)
            bars.append({diplomaCode(d), m_stats.diplomas[size_t(d)], -1});
        bars.append({QStringLiteral("ДМЖ"), m_stats.young, -1});
        bars.append({diplomaCode(0), m_stats.diplomas[0], -1});
    }
    return bars;
}

void TfrmStatistics::fillTable()
{
    // Keeps the expand and collapse handlers from drawing while the rows are being replaced;
    // showView draws the chart once the table is complete.
    const QSignalBlocker block(tv_table);
    tv_table->clear();
    tv_table->setRootIsDecorated(m_view == BySymposium);
    switch (m_view) {
    case ByGroup:
        tv_table->headerItem()->setText(0, QStringLiteral("Возрастная группа"));
        // Group 2 without a caption is labelled "2 возрастная группа", and group 0 "Группа не
        // указана".
        for (const GroupStat &g : m_stats.groups)
            tv_table->addTopLevelItem(row(g.group ? (g.caption.isEmpty() ? QStringLiteral("%1 возрастная группа").arg(g.group) : u(g.caption))
                                                  : QStringLiteral("Группа не указана"),
                                          g.count.works, g.count.participants));
        break;
    case BySymposium:
        tv_table->headerItem()->setText(0, QStringLiteral("Симпозиум / секция"));
        for (const SymposiumStat &s : m_stats.symposiums) {
            QTreeWidgetItem *top = row(codeAndCaption(s.code, s.caption, QStringLiteral("Секция не указана")), s.count.works,
                                       s.count.participants);
            // An entry that bears the symposium's own code gets no child row. tableItemExpanded
            // skips the same entry, so the bars match the rows below the symposium.
            for (const SectionStat &sec : s.sections)
                if (sec.code != s.code)
                    top->addChild(row(codeAndCaption(sec.code, sec.caption, QStringLiteral("Без кода")), sec.count.works,
                                      sec.count.participants));
            tv_table->addTopLevelItem(top);
        }
        break;
    default:
        tv_table->headerItem()->setText(0, QStringLiteral("Номинация"));
        for (int d = 1; d < kDiplomaCount; ++d)
            tv_table->addTopLevelItem(row(diplomaName(d), m_stats.diplomas[size_t(d)], -1));
        tv_table->addTopLevelItem(row(QStringLiteral("Диплом молодежного жюри"), m_stats.young, -1));
        tv_table->addTopLevelItem(row(QStringLiteral("Без диплома"), m_stats.diplomas[0], -1));
    }
    // The header item outlives clear, so its text is set for each view; the nomination view leaves
    // the third heading empty like the cells under it.
    tv_table->headerItem()->setText(2, m_view == ByNomination ? QString() : QStringLiteral("Участников"));
}

// Draws the sections of the opened symposium. The row's position serves as the index into
// m_stats.symposiums, which holds because fillTable adds one top row per symposium in that order.
// A child row has the index -1 and is ignored.
void TfrmStatistics::tableItemExpanded(QTreeWidgetItem *item)
{
    const int index = tv_table->indexOfTopLevelItem(item);
    if (m_view != BySymposium || index < 0 || index >= m_stats.symposiums.size())
        return;
    // One symposium open at a time: the chart follows the one opened last.
    const QSignalBlocker block(tv_table);
    // Closing the others would otherwise signal tableItemCollapsed, which would draw the overall
    // chart each time before the sections are drawn.
    for (int i = 0; i < tv_table->topLevelItemCount(); ++i)
        if (i != index)
            tv_table->topLevelItem(i)->setExpanded(false);
    const SymposiumStat &s = m_stats.symposiums[index];
    QList<Bar> bars;
    for (const SectionStat &sec : s.sections)
        if (sec.code != s.code)
            bars.append({sec.code.isEmpty() ? QStringLiteral("?") : u(sec.code), sec.count.works, sec.count.participants});
    // With no section of another code to show, the symposium gets a single bar with its own
    // figures, so the chart is not left empty.
    if (bars.isEmpty())
        bars.append({u(s.code), s.count.works, s.count.participants});
    drawChart(QStringLiteral("Симпозиум %1 по секциям").arg(s.code.isEmpty() ? QStringLiteral("?") : u(s.code)), bars);
}

// The closed row was the open one, as at most one stays open after tableItemExpanded, so the chart
// returns to all symposiums.
void TfrmStatistics::tableItemCollapsed(QTreeWidgetItem *)
{
    if (m_view == BySymposium)
        drawChart(cmb_view->itemText(m_view), topBars());
}

// Rebuilds the chart's contents from the bars. The old series and axes go first, since they would
// otherwise pile up with each view shown.
void TfrmStatistics::drawChart(const QString &title, const QList<Bar> &bars)
{
    QChart *chart = chart_view->chart();
    chart->removeAllSeries();
    // The chart gives up an axis it removes (unlike the series): delete it here.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);

    auto *series = new QBarSeries;
    auto *works = new QBarSet(QStringLiteral("Работ"));
    works->setColor(kWorksColour);
    works->setBorderColor(kWorksColour);
    QBarSet *people = nullptr;
    // The first bar decides for the whole list, so a caller must give participants for all bars or
    // for none. An empty list draws no participants either.
    const bool withPeople = !bars.isEmpty() && bars.first().participants >= 0;
    if (withPeople) {
        people = new QBarSet(QStringLiteral("Участников"));
        people->setColor(kParticipantsColour);
        people->setBorderColor(kParticipantsColour);
    }
    QStringList categories;
    int top = 0;
    // Labels and values are appended in step: a bar set's nth value stands over the nth category.
    // top ends as the highest value of both series.
    for (const Bar &b : bars) {
        categories << b.label;
        works->append(b.works);
        top = qMax(top, b.works);
        if (people) {
            people->append(b.participants);
            top = qMax(top, b.participants);
        }
    }
    series->append(works);
    if (people)
        series->append(people);
    // The series has to be in the chart, and each axis added to it, before attachAxis can link
    // them. The chart owns them from then on.
    chart->addSeries(series);

    auto *x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    // The addition is a tenth of the top rounded up: 25 gives 25 + 3 = 28, and 100 gives 110. If
    // all values are 0 the upper end is 1, so the axis keeps a height. applyNiceNumbers works on
    // this range and must follow it.
    y->setRange(0, qMax(1, top + (top + 9) / 10)); // a little room above the highest bar
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // With the works series alone there is nothing to tell apart, so the legend is hidden.
    chart->legend()->setVisible(people != nullptr);
}

// The table as tab-separated lines, heading first, which a spreadsheet splits into columns.
// Sections are included whether or not their symposium is open, indented by four spaces in the
// first column. Blank participant cells keep their tab, so each line has three columns.
QString TfrmStatistics::tableText() const
{
    QStringList lines;
    const QTreeWidgetItem *h = tv_table->headerItem();
    lines << QStringList{h->text(0), h->text(1), h->text(2)}.join(QLatin1Char('\t'));
    for (int i = 0; i < tv_table->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tv_table->topLevelItem(i);
        lines << QStringList{item->text(0), item->text(1), item->text(2)}.join(QLatin1Char('\t'));
        for (int k = 0; k < item->childCount(); ++k) {
            const QTreeWidgetItem *c = item->child(k);
            lines << QStringList{QStringLiteral("    ") + c->text(0), c->text(1), c->text(2)}.join(QLatin1Char('\t'));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TfrmStatistics::btn_copyClick()
{
    QApplication::clipboard()->setText(tableText());
}

void TfrmStatistics::btn_savechartClick()
{
    const QString path = m_services.prompter.saveFile(QStringLiteral("Сохранить диаграмму"),
                                                      QStringLiteral("Рисунок PNG|*.png|Все файлы|*.*"),
                                                      QDir::home().filePath(QStringLiteral("Статистика.png")));
    if (path.isEmpty())
        return;
    // Saves the chart view as it looks now, at its size on screen, including a symposium's
    // sections if they are shown. The format is PNG whatever extension the chosen name has.
    if (!chart_view->grab().save(path, "PNG"))
        m_services.prompter.error(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace lumo

// The base check and statistics windows, opened from the database page.
#include "browse/basepage.h"
#include "browse/tfrmcheckbase.h"
#include "browse/tfrmstatistics.h"
#include "browse/workfiler.h"
#include "fakes.h"
#include "platform/htmlprinter.h"
#include "platform/services.h"
#include "store/cp1251.h"
#include "store/nominations.h"
#include "generator/workgenerator.h"
#include "widgets/linklabel.h"
#include "workfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lumo;
using namespace lumo::test;

namespace {

class RecordingPrinter : public HtmlPrinter
{
public:
    QByteArray page;
    // Takes the page's bytes during the call, because the path is not known to stay readable
    // afterwards, and reports success so that the caller goes on as after a real print.
    Result print(QWidget *, const QString &pagePath) override
    {
        page = readFile(pagePath);
        return {Outcome::Printed, QString()};
    }
};

// Pixels of exactly this colour: the inside of the bars drawn in it.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    // The mask leaves out the alpha byte, so 0xFF2060A0 and 0x002060A0 count as the same colour.
    // Blended pixels at the edges of a bar differ in value and are not counted.
    const QRgb want = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF) ? 1 : 0;
    return n;
}

} // namespace

// Opens the check and statistics windows through the page's links. The dialog fake set up in
// init() shows the window, runs m_inWindow on it and closes it, so a test first stores its steps
// in m_inWindow and then calls openFromPage(). A failed check inside those steps leaves only that
// function, and the window is still closed.
class TestCheckWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_program;
    QString m_base;
    FakePrompter m_prompter;
    FakeLauncher m_launcher;
    RecordingPrinter m_printer;
    std::unique_ptr<Services> m_services;
    FakeDialogRunner m_dialogs;
    std::unique_ptr<BasePage> m_page;
    std::function<void(QDialog &)> m_inWindow;

    // Emits the label's signal directly instead of clicking it. The window has opened, run its
    // steps and closed by the time this returns, so the tests look at the results straight
    // afterwards.
    void openFromPage(const char *link)
    {
        auto *label = m_page->findChild<LinkLabel *>(QString::fromLatin1(link));
        QVERIFY(label);
        emit label->clicked();
    }
    static QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // One file can have several rows, one for each problem, so both the file in column 0 and the
    // start of the text in column 3 must match. An empty textStart accepts the first row of the
    // file; -1 means there is none.
    static int rowWith(QTableWidget *t, const QString &file, const QString &textStart)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == file && t->item(r, 3)->text().startsWith(textStart))
                return r;
        return -1;
    }

private slots:
    void init()
    {
        m_program = m_tmp.path() + QStringLiteral("/program/");
        m_base = m_program + QStringLiteral("base/");
        // The temporary folder is shared by the tests of this class, so the base inside it is
        // emptied before each one.
        QDir(m_base).removeRecursively();
        QDir().mkpath(m_base);
        m_prompter.calls.clear();
        m_launcher.calls.clear();
        m_services.reset(new Services{m_prompter, m_launcher, nullptr, &m_printer});
        m_page.reset(new BasePage(*m_services, m_program, m_base));
        m_services->dialogs = &m_dialogs;
        m_dialogs.answer = [this](QDialog &d) {
            d.show();
            m_inWindow(d);
            d.close();
            return d.result();
        };
        m_page->open(LoadConfig().value());
    }

    // A work filed twice: the check names both copies; one is deleted after the
    // question, the other is viewed, and the page's list follows.
    void duplicateDeletedFromTheCheck()
    {
        writeWork(m_base + QStringLiteral("2/LumoDataFile(1).ldx"));
        writeWork(m_base + QStringLiteral("2/LumoDataFile(2).ldx"));
        // init() opened the page while the base was still empty, so the two works just written
        // need a refill before they are listed.
        m_page->FillGroupList(0);
        m_inWindow = [this](QDialog &d) {
            auto *list = d.findChild<QTableWidget *>(QStringLiteral("lv_problems"));
            const QString same = QStringLiteral("Та же работа записана ещё раз");
            QVERIFY(rowWith(list, QStringLiteral("2/LumoDataFile(1).ldx"), same) >= 0);
            const int row = rowWith(list, QStringLiteral("2/LumoDataFile(2).ldx"), same);
            QVERIFY(row >= 0);
            QCOMPARE(list->item(row, 1)->text(), QStringLiteral("ИВАНОВ Иван Иванович"));
            // Only a duplicate can be deleted here.
            list->selectRow(rowWith(list, QStringLiteral("2/LumoDataFile(2).ldx"), QStringLiteral("Не указан научный")));
            QVERIFY(!button(&d, "btn_delete")->isEnabled());
            list->selectRow(row);
            QVERIFY(button(&d, "btn_delete")->isEnabled());
            m_prompter.answers.enqueue(true);
            QTest::mouseClick(button(&d, "btn_delete"), Qt::LeftButton);
            QCOMPARE(m_prompter.texts(QStringLiteral("question")), QStringList{WorkFiler::deleteQuestionText()});
            QVERIFY(!QFile::exists(m_base + QStringLiteral("2/LumoDataFile(2).ldx")));
            // With its copy gone, the remaining work is no longer a duplicate, so its row of that
            // kind must have left the list without a new check being asked for.
            QCOMPARE(rowWith(list, QStringLiteral("2/LumoDataFile(1).ldx"), same), -1);

            // The empty text picks whichever row is left for this file: its other problems remain
            // after the duplicate is settled.
            list->selectRow(rowWith(list, QStringLiteral("2/LumoDataFile(1).ldx"), QString()));
            QTest::mouseClick(button(&d, "btn_view"), Qt::LeftButton);
            QCOMPARE(m_launcher.calls.size(), 1);
            QCOMPARE(m_launcher.calls[0].path, m_program + QStringLiteral("viewer.exe"));
            QCOMPARE(m_launcher.calls[0].argument, m_base + QStringLiteral("2/LumoDataFile(1).ldx"));
        };
        openFromPage("lbl_check");
        // Nothing here calls FillGroupList() after the deletion, so the shorter list shows that
        // the page refilled itself when the window closed.
        QCOMPARE(m_page->rowFiles(), QStringList{m_base + QStringLiteral("2/LumoDataFile(1).ldx")});
    }

    void listPrintedAndSaved()
    {
        writeWork(m_base + QStringLiteral("2/LumoDataFile(1).ldx"));
        const QString saved = m_tmp.path() + QStringLiteral("/report.txt");
        m_inWindow = [&](QDialog &d) {
            auto &check = static_cast<TfrmCheckBase &>(d);
            m_prompter.saveNames.enqueue(saved);
            QTest::mouseClick(button(&d, "btn_save"), Qt::LeftButton);
            // This compares the file with the same function that makes the report, so it proves
            // only that the text was saved whole. The wording is checked after the window has
            // closed: the saved text as UTF-8, the printed page as Windows-1251 bytes.
            QCOMPARE(QString::fromUtf8(readFile(saved)), checkReportText(check.result(), m_base));
            QTest::mouseClick(button(&d, "btn_print"), Qt::LeftButton);
            QCOMPARE(m_printer.page, checkReportHtml(check.result(), m_base));
        };
        openFromPage("lbl_check");
        QVERIFY(QString::fromUtf8(readFile(saved)).contains(QStringLiteral("  - Нет сведений об учебном заведении")));
        QVERIFY(m_printer.page.contains(cp("Не указан научный руководитель")));
    }

    // The chart is drawn with bars of both colours, follows an opened symposium, and
    // saves as PNG; the table copies with the counts.
    void statisticsChart()
    {
        const QStringList files = generateBase(m_base, LoadConfig().value(), 40, 0, 5);
        // Gives one generated work a nomination, so that the nomination view further down has
        // something to draw.
        WriteNomination(m_base, files[0], "1;9;1");
        m_inWindow = [&](QDialog &d) {
            auto &stats = static_cast<TfrmStatistics &>(d);
            QCOMPARE(stats.stats().total.works, 40);
            QImage image = stats.chartView()->grab().toImage();
            QVERIFY(pixelsOf(image, TfrmStatistics::kWorksColour) > 200);
            QVERIFY(pixelsOf(image, TfrmStatistics::kParticipantsColour) > 200);

            stats.showView(TfrmStatistics::BySymposium);
            QTreeWidget *table = stats.table();
            QTreeWidgetItem *withSections = nullptr;
            // Stops at the first symposium with more than one section, so that opening it gives a
            // chart that really compares sections.
            for (int i = 0; i < table->topLevelItemCount() && !withSections; ++i)
                if (table->topLevelItem(i)->childCount() > 1)
                    withSections = table->topLevelItem(i);
            QVERIFY(withSections);
            withSections->setExpanded(true);
            QVERIFY(stats.chartView()->chart()->title().endsWith(QStringLiteral("по секциям")));
            // A grab is a snapshot, so the chart is taken again after the row has been expanded.
            image = stats.chartView()->grab().toImage();
            QVERIFY(pixelsOf(image, TfrmStatistics::kWorksColour) > 50);

            stats.showView(TfrmStatistics::ByNomination);
            QVERIFY(pixelsOf(stats.chartView()->grab().toImage(), TfrmStatistics::kWorksColour) > 50);

            stats.showView(TfrmStatistics::ByGroup);
            QTest::mouseClick(button(&d, "btn_copy"), Qt::LeftButton);
            // The counts come from the window's own statistics, so the test does not depend on
            // what was generated. With 7 works and 9 participants the line must end in a tab, 7, a
            // tab, 9 and a line break.
            const GroupStat &g = stats.stats().groups.first();
            QVERIFY(QApplication::clipboard()->text().contains(
                QStringLiteral("1 возрастная группа\t%1\t%2\n").arg(g.count.works).arg(g.count.participants)));

            const QString png = m_tmp.path() + QStringLiteral("/chart.png");
            m_prompter.saveNames.enqueue(png);
            QTest::mouseClick(button(&d, "btn_savechart"), Qt::LeftButton);
            // Only the size is compared: the saved picture must load and measure the same as the
            // chart on screen.
            QCOMPARE(QImage(png).size(), stats.chartView()->grab().size());
        };
        openFromPage("lbl_stats");
    }
};

QTEST_MAIN(TestCheckWindows)
#include "tst_checkwindows.moc"

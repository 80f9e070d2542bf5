/*
 * Checks the filter conversion and drives the prompter's modal file dialogs without a user. The
 * dialog call blocks, so each dialog test first queues a zero-delay timer; its callback runs
 * inside the dialog's own event loop, finds the dialog as the active modal widget, reads or sets
 * it and closes it. What the callback saw comes back through captured locals, compared once the
 * call has returned. This works only with Qt's own QFileDialog, since a native one is no widget to
 * find.
 */
#include "platform/qtprompter.h"
#include "widgets/lumoapplication.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeView>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumo;

class TestQtPrompter : public QObject
{
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The catch-all mask *.* comes out as a bare *, which also matches names without a dot.
        QTest::newRow("import") << QStringLiteral("Данные|*.ldx|Все файлы|*.*")
                                << QStringLiteral("Данные (*.ldx);;Все файлы (*)");
        // Masks of one entry are parted by a semicolon on input and by a blank on output, because
        // Qt keeps ;; for parting whole filters.
        QTest::newRow("several masks") << QStringLiteral("Документы|*.doc;*.docx")
                                       << QStringLiteral("Документы (*.doc *.docx)");
    }
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(toQtFilter(filter), expected);
    }

    // The save dialog starts at the suggested file with its filter chosen; a name typed
    // without an extension gets the chosen filter's.
    void saveFileTakesTheFiltersExtension_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Filter -1 and an empty name leave the dialog untouched, so accepting it must return the
        // suggestion itself.
        QTest::newRow("suggested name") << -1 << QString() << QStringLiteral("Люмо — работы.xlsx");
        QTest::newRow("no extension, xlsx") << 0 << QStringLiteral("список") << QStringLiteral("список.xlsx");
        QTest::newRow("no extension, csv") << 1 << QStringLiteral("список") << QStringLiteral("список.csv");
        QTest::newRow("own extension kept") << 1 << QStringLiteral("список.txt") << QStringLiteral("список.txt");
    }
    void saveFileTakesTheFiltersExtension()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString seenFilter;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Read before the row changes the filter, or the check of the initial choice would see
            // the row's own filter.
            seenFilter = d->selectedNameFilter();
            if (filter >= 0)
                d->selectNameFilter(d->nameFilters().at(filter));
            if (!typed.isEmpty())
                d->selectFile(typed);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        QtPrompter prompter;
        const QString path = prompter.saveFile(QStringLiteral("Сохранить"), QStringLiteral("Таблица|*.xlsx|CSV|*.csv"),
                                               dir.filePath(QStringLiteral("Люмо — работы.xlsx")));
        QCOMPARE(seenFilter, QStringLiteral("Таблица (*.xlsx)"));
        QCOMPARE(path, dir.filePath(expected));
    }

    // Whatever the system's regional settings: Qt's own words in Russian, the file
    // columns too.
    void fileChooserSpeaksRussian()
    {
        installRussianTranslation(*qApp);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("папка"));
        QFile f(dir.filePath(QStringLiteral("работа.ldx")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 5000 / 1024 is about 4.88, shown below as 4,9 with the Russian decimal comma.
        f.write(QByteArray(5000, 'x'));
        f.close();
        QStringList cells;
        QString cancel;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            auto *tree = d->findChild<QTreeView *>(QStringLiteral("treeView"));
            QAbstractItemModel *model = tree->model();
            d->setDirectory(dir.path());
            const QString folder = QFileInfo(dir.path()).fileName();
            // The file model fills in the background, so wait until the view shows this folder
            // with its two entries, at most five seconds.
            QTest::qWaitFor([&] {
                return tree->rootIndex().data().toString() == folder && model->rowCount(tree->rootIndex()) == 2;
            }, 5000);
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
                QStringList row;
                for (int c = 0; c < 4; ++c)
                    row << model->index(r, c, tree->rootIndex()).data().toString();
                cells << row.join(QLatin1Char('|'));
            }
            // Makes the order independent of the view: «папка» sorts before «работа», so the
            // folder is cells[0].
            cells.sort();
            // Taken while the dialog is still open; reject() ends the blocking call below.
            cancel = d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text();
            d->reject();
        });
        QtPrompter().openFiles(QStringLiteral("Импорт"), QStringLiteral("Все файлы|*.*"), false);
        const QString date = QFileInfo(f).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        QCOMPARE(cells.size(), 2);
        QVERIFY2(cells[0].startsWith(QStringLiteral("папка||Папка|")), qPrintable(cells[0]));
        QCOMPARE(cells[1].section(QLatin1Char('|'), 0, 1), QStringLiteral("работа.ldx|4,9 КБ"));
        QCOMPARE(cells[1].section(QLatin1Char('|'), 3), date);
        // The ampersand only marks the keyboard shortcut, so it is dropped before comparing.
        QCOMPARE(cancel.remove(QLatin1Char('&')), QStringLiteral("Отмена"));
    }
};

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"

/*
 * Tests the quant strategy widgets. StockQuantListWidget turns a bar series and a signal position
 * into one table row: the buy price, then each following close with its cumulative change.
 * StockQuantCheckerWidget runs a checker over the histories in data/ through onSearch, fills its
 * table and writes a CSV report to output/. StockQuantThreadTarget delivers histories to that
 * widget, and StockQuantFrameWork holds one tab per checker. Each case starts from the config
 * saved in initTestCase, with a fixed China clock, a three-stock share list and empty data/ and
 * output/ folders.
 */
#include "strategy/stockquantwidget.h"

#include "core/clock.h"
#include "core/vorelapplication.h"
#include "strategy/stockquantchecker.h"
#include "tests/datasource/klinefixtures.h"
#include "tests/support/barbuilder.h"
#include "tests/support/filecontents.h"
#include "tests/support/messagecatcher.h"
#include "tests/support/sharelistfixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// 21 calm days, then a hammer (low 9, body 9.9-9.95, high 9.96).
QVector<Stock> calmThenHammer()
{
    // The hammer is bar 21. Its head is 0.01 (9.96-9.95), its body 0.05 and its foot 0.9
    // (9.9-9.0), which gives the 1.11,5.56 parameter expected below.
    return SeriesBuilder().flat(21, 10).add(ohlc(9.9f, 9.96f, 9.0f, 9.95f)).bars();
}

// A new stock rising for seven days, then falling 6 % on `falls` days.
QVector<Stock> risingThenFalling(int falls)
{
    // The closes are 10 to 16 over seven days. Each fall then multiplies the last close, so the
    // first fall is 16 × 0.94 = 15.04. Two flat days at the final close end the series.
    SeriesBuilder bars;
    for (int i = 0; i < 7; ++i)
        bars.flat(1, 10 + i);
    float c = 16;
    for (int i = 0; i < falls; ++i)
        bars.flat(1, c *= 0.94f);
    return bars.flat(2, c).bars();
}

// A daily history as the K-line source stores it.
void writeHistory(const QString& code, const QVector<Stock>& bars)
{
    QVERIFY(klinefixtures::writeStoredHistory(code, klinefixtures::plainBars(bars)));
}

// Every series built here carries code 600000, which shows up as the first cell of each row.
QVector<Stock> series(std::initializer_list<float> closes)
{
    return SeriesBuilder().code("600000").closes(closes).bars();
}

// A checker of type `type` that finds a signal on every day.
class EveryDayChecker final : public StockQuantChecker
{
public:
    explicit EveryDayChecker(int type) : type(type) {}
    int typeId() const override { return type; }
    // Returns 0 for every day, which the widget counts as a signal. With type 1 that gives one row
    // per day.
    int check(const QString&, const QVector<Stock>&, int) override { return 0; }

private:
    const int type;
};

// Joins each row's cells with '|'. A cell without an item reads as empty, so rows past the series'
// end compare as runs of bare separators.
QStringList rowTexts(QTableWidget* table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

class TestStockQuantWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps the application config so that init can restore it before every case.
        defaults = vorelApp()->config;
        setChinaNow(QDateTime(QDate(2020, 6, 30), QTime(16, 0)));
        // The listing dates differ so that the new-stock checker can tell recent listings from old
        // ones.
        writeShareList("config/data.db",
                       {"('600001','新股一','','',1,1,'20200601','','20200601')",
                        "('600002','老股二','','',1,1,'19990101','','19990101')",
                        "('600003','新股三','','',1,1,'20200101','','20200101')"});
    }

    void init()
    {
        vorelApp()->config = defaults;
        // Every case starts with no histories and no reports. A stale output/hammer.csv folder or
        // data file would change later results.
        QDir("data").removeRecursively();
        QDir("output").removeRecursively();
        QVERIFY(QDir().mkpath("data"));
    }

    void rowHoldsBuyPriceAndFollowingDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("row");
        // Signal at bar 1 (close 9). The buy price is the next close, 10. Then 11 is +10.00, 9.5
        // is -5.00 and 12 is +20.00, each measured from the buy price.
        QTest::newRow("four days") << 4 << 1
                                   << "600000|" + dayText(1) + "|N/A|10.00|11.00|10.00|9.50|-5.00|12.00|20.00";
        QTest::newRow("three days") << 3 << 1 << "600000|" + dayText(1) + "|N/A|10.00|11.00|10.00|9.50|-5.00";
        // The buy price is 9.5. Then 12 is (12/9.5 - 1) × 100 = 26.32, and the later days have no
        // bars, so their cells stay empty.
        QTest::newRow("two days left") << 4 << 3
                                       << "600000|" + dayText(3) + "|N/A|9.50|12.00|26.32||||";
        QTest::newRow("signal on the last day") << 4 << 5 << "600000|" + dayText(5) + "|N/A|||||||";
    }

    void rowHoldsBuyPriceAndFollowingDays()
    {
        QFETCH(int, days);
        QFETCH(int, pos);
        QFETCH(QString, row);
        StockQuantListWidget table(days);
        // Code, date, parameter and buy price, plus a close and a change for each day after the
        // first: 4 + 2 × 3 = 10 columns, or 8 for three days.
        QCOMPARE(table.columnCount(), days == 3 ? 8 : 10);
        table.addStocks(series({8, 9, 10, 11, 9.5f, 12}), pos, 0, 7);
        QCOMPARE(rowTexts(&table), QStringList{row});
    }

    void nextDayRiseAboveTheLimitDropsTheSignal_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("rise");
        QTest::addColumn<int>("rows");
        QTest::newRow("yty 6.5 %") << 2 << 6.5f << 0;
        QTest::newRow("yty 6.0 %") << 2 << 6.0f << 1;
        QTest::newRow("dcz 4.9 % over 4.8") << 3 << 4.9f << 0;
        QTest::newRow("dcz 4.2 %, over its signal day's 3.6") << 3 << 4.2f << 1;
        QTest::newRow("cxgsp 6.5 % over 6.4") << 4 << 6.5f << 0;
        QTest::newRow("cxgsp 6.2 %, over yty's 6.0") << 4 << 6.2f << 1;
        QTest::newRow("flzt 4.9 %") << 6 << 4.9f << 0;
        QTest::newRow("flzt 4.8 %") << 6 << 4.8f << 1;
        QTest::newRow("hammer has no limit") << 1 << 10.0f << 1;
        QTest::newRow("cxgld has no limit") << 5 << 10.0f << 1;
        QTest::newRow("a type without a checker has no limit") << 8 << 10.0f << 1;
    }

    void nextDayRiseAboveTheLimitDropsTheSignal()
    {
        QFETCH(int, type);
        QFETCH(float, rise);
        QFETCH(int, rows);
        StockQuantListWidget table(4);
        QVector<Stock> bars = series({9, 10, 11});
        // Only the bar after the signal gets the tested rise. Whether the row is kept depends on
        // that rise and on the signal type.
        bars[2].changePercent = rise;
        table.addStocks(bars, 1, 0, type);
        QCOMPARE(table.rowCount(), rows);
        // Without a next day there is nothing to limit.
        table.addStocks(bars.mid(0, 2), 1, 0, type);
        QCOMPARE(table.rowCount(), rows + 1);
    }

    // Two stocks that signal on each of their three days.
    void repeatsAsTheTypeAllows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        // Two stocks with three days each give 6 hammer rows. Types 4 and 5 give one row per
        // stock.
        QTest::newRow("hammer, every day") << 1 << 6;
        QTest::newRow("cxgsp, a stock's first day") << 4 << 2;
        QTest::newRow("cxgld, a stock's first day") << 5 << 2;
    }

    void repeatsAsTheTypeAllows()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        EveryDayChecker checker(type);
        StockQuantCheckerWidget tab(&checker);
        for (const char* code : {"600001", "600002"})
            tab.onUpdateStocks(code, series({10, 10, 10}), 0, 0);
        QCOMPARE(tab.table()->rowCount(), rows);
    }

    void signalParameterDescribesTheCandle_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // The range is 10.75 - 9.75 = 1. The head (10.75 - 10.5) and the body (10.5 - 10.25) are
        // each 0.25 against a foot of 0.5, which gives 50.00,50.00. The inverted hammer's body is
        // 0.25 of the range.
        QTest::newRow("hammer: head and body per foot") << 1 << "50.00,50.00";
        QTest::newRow("inverted hammer: body and top per range") << 3 << "25.00,75.00";
        QTest::newRow("others") << 2 << "N/A";
        QTest::newRow("types without a checker") << 0 << "N/A";
    }

    void signalParameterDescribesTheCandle()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        Stock candle;
        candle.open = 10.5f;
        candle.close = 10.25f;
        candle.high = 10.75f;
        candle.low = 9.75f;
        StockQuantListWidget table(4);
        // A single candle at position 0 has no next day, so no rise limit can drop it.
        table.addStocks({candle}, 0, 0, type);
        QCOMPARE(table.item(0, 2)->text(), text);
    }

    void runListsEverySignalAndWritesTheReport()
    {
        writeHistory("600001", SeriesBuilder(calmThenHammer()).closes({10, 10.5f, 11, 11.5f}).bars());
        // The second copy drops its first flat bar, which puts the second hammer at bar 21 + 21 =
        // 42, the last bar, with nothing after it.
        const QVector<Stock> again = SeriesBuilder(calmThenHammer() + calmThenHammer().mid(1)).bars();
        writeHistory("600002", again);
        // A file that is not a history gets read too and must add no row.
        QFile garbage("data/000000");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("<html>not found</html>");
        garbage.close();

        MessageCatcher catcher;
        StockQuantFrameWork frame;
        auto* tab = qobject_cast<StockQuantCheckerWidget*>(frame.widget(0));
        QVERIFY(tab);
        tab->onSearch();
        QVERIFY(tab->isRunning());
        QVERIFY(tab->findChild<QProgressBar*>()->isVisibleTo(tab));
        // Shows that a second search while one is running starts nothing new.
        tab->onSearch();   // ignored while running
        QTRY_COMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen.first(), QStringLiteral("提示|策略测试文档output/hammer.csv已生成请查阅"));
        QVERIFY(!tab->isRunning());
        QVERIFY(!tab->findChild<QProgressBar*>()->isVisibleTo(tab));

        // The scan can finish the stocks in any order, so the rows are sorted before they are
        // compared.
        tab->table()->sortItems(1);
        QStringList rows = rowTexts(tab->table());
        rows.sort();
        const QStringList expected{
            "600001|" + dayText(21) + "|1.11,5.56|10.00|10.50|5.00|11.00|10.00|11.50|15.00",
            "600002|" + dayText(21) + "|1.11,5.56|10.00|10.00|0.00|10.00|0.00|10.00|0.00",
            "600002|" + dayText(42) + "|1.11,5.56|||||||",
        };
        QCOMPARE(rows, expected);
        const QString csv = fileText("output/hammer.csv");
        QVERIFY2(csv.startsWith(QStringLiteral("代码,信号日期,信号参数,买入价格,第二天收,二天累计涨幅,"
                                               "第三天收,三天累计涨幅,第四天收,四天累计涨幅,\n")),
                 qPrintable(csv));
        // Commas inside a cell would split it: the parameter's comma is a blank.
        QVERIFY2(csv.contains("600001," + dayText(21) + ",1.11 5.56,10.00,"), qPrintable(csv));
        // A header plus three signal rows.
        QCOMPARE(csv.count('\n'), 4);
    }

    void newStockRunTakesRecentListingsOnceEach()
    {
        writeHistory("600001", risingThenFalling(6));   // listed 29 days ago: two signal days
        writeHistory("600002", risingThenFalling(6));   // listed long ago
        writeHistory("600003", risingThenFalling(6));   // listed 181 days ago
        MessageCatcher catcher;
        std::unique_ptr<StockQuantChecker> checker(createQuantChecker(5));
        StockQuantCheckerWidget tab(checker.get());
        // Eight columns: the new-stock checker follows three days.
        QCOMPARE(tab.table()->columnCount(), 8);
        for (int run = 1; run <= 2; ++run) {
            tab.onSearch();
            QTRY_COMPARE(catcher.seen.size(), run);
            // A second run over the same files lists the same rows.
            QCOMPARE(tab.table()->rowCount(), 1);
            QCOMPARE(tab.table()->item(0, 0)->text(), QString("600001"));
            QCOMPARE(tab.table()->item(0, 1)->text(), dayText(11));
        }
        // The report holds a header and the one row.
        QCOMPARE(fileText("output/cxgld.csv").count('\n'), 2);
    }

    void reportThatCannotBeWrittenIsAnError()
    {
        writeHistory("600001", calmThenHammer());
        QVERIFY(QDir().mkpath("output/hammer.csv"));   // a folder where the file should go
        MessageCatcher catcher;
        std::unique_ptr<StockQuantChecker> checker(createQuantChecker(1));
        StockQuantCheckerWidget tab(checker.get());
        tab.onSearch();
        QTRY_COMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen.first(), QStringLiteral("错误|策略测试文档output/hammer.csv无法写入：output/hammer.csv 是一个文件夹,不是文件"));
        // The table is still filled even though the report failed.
        QCOMPARE(tab.table()->rowCount(), 1);
    }

    void nothingToScanStartsNothing()
    {
        std::unique_ptr<StockQuantChecker> checker(createQuantChecker(1));
        StockQuantCheckerWidget tab(checker.get());
        // An empty folder and a missing one both leave the widget idle.
        tab.onSearch();   // empty folder
        QVERIFY(!tab.isRunning());
        QDir("data").removeRecursively();
        tab.onSearch();   // no folder
        QVERIFY(!tab.isRunning());
    }

    void threadDeliversEveryHistoryInKeyOrder()
    {
        writeHistory("600001", calmThenHammer());
        writeHistory("600002", calmThenHammer());
        std::unique_ptr<StockQuantChecker> checker(createQuantChecker(1));
        StockQuantCheckerWidget tab(checker.get());
        StockQuantThreadTarget worker;
        connect(&worker, &StockQuantThreadTarget::updateStocks, &tab, &StockQuantCheckerWidget::onUpdateStocks);
        QSignalSpy spy(&worker, &StockQuantThreadTarget::updateStocks);
        // The stocks are given out of key order. Delivery follows the keys ("a" before "b"), and
        // each history is sent under its file's code.
        worker.setStocks({{"b", QDir("data").absoluteFilePath("600002")}, {"a", QDir("data").absoluteFilePath("600001")}});
        worker.start();
        QVERIFY(worker.wait(5000));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QString("600001"));
        QCOMPARE(spy.at(0).at(3).toInt(), 0);
        QCOMPARE(spy.at(1).at(0).toString(), QString("600002"));
        // The fourth argument is 0 for the first of the two histories and 50 for the second.
        QCOMPARE(spy.at(1).at(3).toInt(), 50);
        QTRY_COMPARE(tab.table()->rowCount(), 2);
    }

    void frameHasATabPerCheckerAndOwnsThem()
    {
        auto frame = std::make_unique<StockQuantFrameWork>();
        // Seven tabs in all. The checker under tab 4 is of type 5.
        QCOMPARE(frame->count(), 7);
        QCOMPARE(frame->tabText(0), QStringLiteral("锤子线量化策略"));
        QCOMPARE(frame->tabText(6), QStringLiteral("首次突破布林上轨混合一阳穿二线策略"));
        QPointer<StockQuantChecker> checker = frame->widget(4)->findChild<StockQuantChecker*>();
        QVERIFY(checker);
        QCOMPARE(checker->typeId(), 5);
        frame.reset();
        // The checker is a child of its tab, so destroying the frame deletes it and nulls the
        // QPointer.
        QVERIFY(checker.isNull());
    }

private:
    AppConfig defaults;
};

int main(int argc, char** argv)
{
    return runInWorkingFolder<TestStockQuantWidget>(argc, argv, {"config"});
}

#include "tst_stockquantwidget.moc"

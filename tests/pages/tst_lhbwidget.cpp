/*
 * Exercises LHBWidget and the VorelStockLHBBS5Widget seat window against a local TestHttpServer
 * that serves canned list and seat pages, with HostOverride sending the widgets' requests to it.
 * Each test builds the server and the override before the widget, so every request the widget
 * makes reaches the server. The tests cover the default date, list searches, numeric sorting,
 * fetching and caching of seats, failure messages, and answers that arrive after the user has
 * moved on. The helpers above the test class read tables and text formats back as strings, so a
 * mismatch shows up in QCOMPARE output. SeatWatch polls the page while a test spins the event
 * loop.
 */
#include "pages/lhbwidget.h"

#include "core/clock.h"
#include "core/vorelapplication.h"
#include "pages/vorelstocklhbbs5widget.h"
#include "tests/datasource/lhbfixtures.h"
#include "tests/support/barbuilder.h"
#include "tests/support/columnfit.h"
#include "tests/support/failedanswers.h"
#include "tests/support/screenshot.h"
#include "tests/support/sharelistfixture.h"
#include "tests/support/testhttpserver.h"
#include "widgets/highlighter.h"
#include "widgets/stocklistview.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimeZone>
#include <QtTest>

#include <cmath>

using namespace lhbfixture;

namespace {

QStringList column(const QTableWidget* table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
    return texts;
}

// Contrast of two colours as the accessibility guidelines measure it: 4.5 and
// more reads well for body text.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each sRGB channel in 0..1 is linearised and then weighted, with green
    // weighted most. White gives 1 and black gives 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both sides keeps the ratio finite against black. White on black gives 1.05
    // / 0.05 = 21, the largest possible value, and a colour against itself gives 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// "seat/colour" per row: "red" or "blue" for a tint of that hue on which the
// table's text reads well, every cell of the row alike; else what is wrong.
QStringList seatColours(const QTableWidget* table)
{
    const QColor text = table->palette().color(QPalette::Text);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        // Column 0 supplies both the reference tint and the row's name, and every cell of every
        // row must hold an item, because item() is dereferenced without a check.
        const QColor colour = table->item(r, 0)->background().color();
        // The hue is named by the strictly largest channel. For example, (255, 200, 200) is "red",
        // (200, 200, 255) is "blue", and a grey such as (200, 200, 200) falls through to its
        // "#rrggbb" name.
        QString name = colour.red() > colour.blue() && colour.red() > colour.green()     ? "red"
                       : colour.blue() > colour.red() && colour.blue() > colour.green() ? "blue"
                                                                                        : colour.name();
        // A tint too dark or too saturated for the palette's text colour replaces the hue name. A
        // later cell that differs from column 0 overrides even that with "mixed".
        if (contrast(text, colour) < 4.5)
            name = "unreadable " + colour.name();
        for (int c = 1; c < table->columnCount(); ++c) {
            if (table->item(r, c)->background().color() != colour)
                name = "mixed";
        }
        rows << table->item(r, 0)->text() + "/" + name;
    }
    return rows;
}

// Four units: a buyer on side 1, a seller on side 2, a unit on side 3, and an entry with no seat
// name. The seat window is expected to drop the unnamed entry and colour side 3 like the seller.
QVector<LHBUnit> sampleSeats()
{
    LHBUnit buyer;
    buyer.seat = "甲营业部";
    buyer.buyAmount = "100";
    buyer.sellAmount = "0";
    buyer.netAmount = "100";
    buyer.side = 1;
    LHBUnit seller = buyer;
    seller.seat = "乙营业部";
    seller.side = 2;
    LHBUnit odd = buyer;
    odd.seat = "丙营业部";
    odd.side = 3;
    // The unnamed entry is placed second, so skipping it is checked in the middle of the list and
    // not only at an end.
    LHBUnit summary;
    summary.buyAmount = "100";
    return { buyer, summary, seller, odd };
}

// The marked stretches of a one-block document as "start+length".
QStringList markedRanges(QTextDocument* document, const QColor& colour)
{
    QStringList ranges;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The layout's formats are what a QSyntaxHighlighter has applied to the block. Before the
        // first rehighlight they are empty.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            // Starts are made document-wide by adding the block's position. In the highlighter
            // test's text, the second line's first word therefore reports 21: seventeen
            // characters, the newline, and then three more characters.
            if (range.format.foreground().color() == colour)
                ranges << QString::number(block.position() + range.start) + "+" + QString::number(range.length);
        }
    }
    return ranges;
}

// Path of the list page. The tests add "?tradedate=yyyy-MM-dd" when only one day's list should
// match.
const char* const kListPath = "/q/go.php/vInvestConsult/kind/lhb/index.phtml";

// A row of the list as the page shows it: the seats are asked for by code and date.
Stock listedStock(const QString& code, const QString& date)
{
    // Only the code and the date are set, which is all the seat URL is built from. The name stays
    // empty, so labels read "code date".
    return StockBuilder().code(code).date(date);
}

// Clicks row `r` of the list as a user does: the row is selected, then the
// page hears of the click.
void clickRow(StockListView* view, int r)
{
    // The mouse lands on the centre of column 1 of row `r`. The row must be visible in the
    // viewport, or the click misses it.
    const QRect cell = view->visualRect(view->model()->index(r, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// "code name date" of the row selected in the list; empty when none is.
QString selectedSubject(const StockListView* view)
{
    // Only the first selected row counts. Columns 0, 1 and 6 hold code, name and date, matching
    // the subject text that the page puts in its seat label.
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return QString();
    const int r = rows.first().row();
    return QStringList({ view->item(r, 0)->text(), view->item(r, 1)->text(), view->item(r, 6)->text() }).join(' ');
}

// Watches the page while it waits for seats and notes every moment the seat
// table or the words about it name another stock than the row selected:
// seats shown under a label that is not the selected row's, seats that are
// not its own (`seatsOf`, by subject), a seat failure of another stock.
class SeatWatch
{
public:
    // `page` is captured by reference and must outlive the watch. `seatsOf` is copied into the
    // lambda. The 5 ms timer only fires while the test spins an event loop, for example inside a
    // wait or a blocking request.
    SeatWatch(const LHBWidget& page, const QMap<QString, QStringList>& seatsOf)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, &page, seatsOf] { look(page, seatsOf); });
        timer.start();
    }
    // Each distinct fault is recorded once, in the order first seen. An empty list at the end
    // means that no poll saw a mismatch.
    QStringList faults;

private:
    void look(const LHBWidget& page, const QMap<QString, QStringList>& seatsOf)
    {
        const QString selected = selectedSubject(page.listView);
        const QString label = page.seatLabel->text();
        // The hint text is what the label shows when no seat subject is chosen. It is accepted
        // whatever row is selected.
        const bool hint = label == QStringLiteral("席位：点击上面的股票查看");
        // While a request runs, the label may carry the downloading suffix after the selected
        // subject, but only after that exact subject.
        const bool namesSelected = !selected.isEmpty()
            && (label == "席位：" + selected || label == "席位：" + selected + QStringLiteral("（下载中…）"));
        if (!hint && !namesSelected)
            note("label \"" + label + "\" over " + selected);
        // Once seats are on screen, the label must name the selected row without the suffix, and
        // every seat must belong to that row's expected seats. An unknown subject maps to an empty
        // list, so any seat under it is a fault.
        if (page.detailTable->rowCount() > 0) {
            if (label != "席位：" + selected)
                note("seats under \"" + label + "\" while " + selected + " is selected");
            for (const QString& seat : column(page.detailTable, 0)) {
                if (!seatsOf.value(selected).contains(seat))
                    note(seat + " under " + selected);
            }
        }
        const QString status = page.statusLabel->isHidden() ? QString() : page.statusLabel->text();
        // A seat failure message must begin with the selected subject. With nothing selected, any
        // seat failure counts as a fault.
        if (status.contains(QStringLiteral("席位下载失败")) && (selected.isEmpty() || !status.startsWith(selected)))
            note("\"" + status + "\" while " + selected + " is selected");
    }
    void note(const QString& fault)
    {
        // Polls repeat every 5 ms, so without this check one lasting mismatch would fill the list
        // with copies.
        if (!faults.contains(fault))
            faults << fault;
    }

    // Destroying the watch destroys the timer and so ends polling. The timer is a member rather
    // than a pointer so that a test needs no cleanup.
    QTimer timer;
};

} // namespace

// Each private slot is one Qt Test function. A slot with a `_data` twin runs once per row that the
// twin adds.
class LHBWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void dateFallsBackToFridayAtTheWeekend_data();
    void dateFallsBackToFridayAtTheWeekend();
    void searchListsTheStocksOfTheDate();
    void listOfAnEarlierSearchArrivingLateIsDropped();
    void listAndSeatsSortNumbersByValue();
    void failedListKeepsTheListAndSaysWhy_data();
    void failedListKeepsTheListAndSaysWhy();
    void emptyListReplacesTheListAndItsSeats();
    void clickedStockShowsItsSeatsFetchedOnce();
    void sameStockOnAnotherDateHasItsOwnSeats();
    void failedSeatsLeaveNoSeatsAndSayWhy_data();
    void failedSeatsLeaveNoSeatsAndSayWhy();
    void failedSeatRequestIsAskedAgainOnTheNextClick();
    void clickDuringASeatRequestTakesOver();
    void lateSeatsNeverShowUnderAnotherRow_data();
    void lateSeatsNeverShowUnderAnotherRow();
    void rowReachedByKeysOrRightClickShowsItsSeats_data();
    void rowReachedByKeysOrRightClickShowsItsSeats();

    void seatWindowSkipsUnnamedUnitsAndColoursBySide();
    void seatWindowLoadsTheSeatsOfOneEntry();
    void seatWindowAsksAgainForAnEntryWhoseAnswerCameLate();

    void highlighterMarksWholeWordsOnly();
    void highlighterWordsMatchingNothingDoNotHang();
};

void LHBWidgetTest::cleanup()
{
    // Runs after every test function. It hands setChinaNow an invalid date-time, so the fixed
    // clock set by the date test is not left for the tests that follow.
    setChinaNow(QDateTime());
}

void LHBWidgetTest::dateFallsBackToFridayAtTheWeekend_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("shown");
    // A Sunday and a Saturday both show the Friday before, which is two days and one day back
    // respectively. A weekday shows itself.
    QTest::newRow("sunday") << QDate(2016, 3, 20) << QDate(2016, 3, 18);
    QTest::newRow("saturday") << QDate(2016, 3, 19) << QDate(2016, 3, 18);
    QTest::newRow("friday") << QDate(2016, 3, 18) << QDate(2016, 3, 18);
    QTest::newRow("monday") << QDate(2016, 3, 21) << QDate(2016, 3, 21);
}

void LHBWidgetTest::dateFallsBackToFridayAtTheWeekend()
{
    QFETCH(QDate, today);
    QFETCH(QDate, shown);
    // Late in the China evening, when other zones may still be on the day before.
    setChinaNow(QDateTime(today, QTime(23, 30), QTimeZone("Asia/Shanghai")));
    // The date edit is checked right after construction, so the page has to pick its default date
    // while it is being built.
    LHBWidget page;
    QCOMPARE(page.dateEdit->date(), shown);
    // The visible text is checked as well as the value, which pins the display format to
    // yyyy-MM-dd.
    QCOMPARE(page.dateEdit->text(), shown.toString("yyyy-MM-dd"));
}

void LHBWidgetTest::searchListsTheStocksOfTheDate()
{
    TestHttpServer server;
    HostOverride hosts(server);
    // serveExact answers only this path with this exact query, so a request for any other date
    // gets no list.
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-15",
                      TestHttpServer::Reply::gbk(sinaListPage(reasonRow("日涨幅偏离值达7%的证券")
                                                              + stockRow({ "600123", "兰花科创", "2016-03-15" })
                                                              + stockRow({ "000456", "样本科技", "2016-03-15" }))));
    LHBWidget page;
    page.dateEdit->setDate(QDate(2016, 3, 15));
    // sendStock is the loader's signal carrying a parsed list. Waiting on it returns once the page
    // has had the answer.
    QSignalSpy lists(&page.loader, &DataLoader::sendStock);
    QTest::mouseClick(page.searchButton, Qt::LeftButton);
    QVERIFY(lists.wait(5000));
    // The date edit's value must reach the request as the tradedate query in the same format as
    // the date shown.
    QCOMPARE(server.requests().first().query, QStringLiteral("tradedate=2016-03-15"));
    QCOMPARE(column(page.listView, 0), QStringList({ "600123", "000456" }));
    // The reason row stands before both stock rows, and each stock below it takes that reason in
    // column 5.
    QCOMPARE(column(page.listView, 5), QStringList({ "日涨幅偏离值达7%的证券", "日涨幅偏离值达7%的证券" }));
    QCOMPARE(page.stocks.size(), 2);
    // codes, numbers, types and dates show whole
    QCOMPARE(cutTexts(page.listView, { 0, 2, 3, 4, 5, 6 }).join(" | "), QString());
    page.resize(900, 600);
    page.show();
    QVERIFY(saveScreenshot(&page, "dragontiger"));

    // A new search keeps the list until its answer replaces it.
    QTest::mouseClick(page.searchButton, Qt::LeftButton);
    // The click only sends the request, and the table is read before any answer comes. Two rows
    // here means the old list is not cleared while waiting.
    QCOMPARE(page.listView->rowCount(), 2);
    QVERIFY(lists.wait(5000));
    QCOMPARE(page.listView->rowCount(), 2);
    QVERIFY(page.statusLabel->isHidden());
}

void LHBWidgetTest::failedListKeepsTheListAndSaysWhy_data()
{
    // Shared rows that supply `failure`, the kind of broken answer the server gives, and `reason`,
    // the text the page is expected to show for it.
    addFailedAnswerRows();
}

void LHBWidgetTest::failedListKeepsTheListAndSaysWhy()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    TestHttpServer server;
    HostOverride hosts(server);
    // The first day's list and its seat page are good. They set up the state that the failing
    // search must leave in place.
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-14",
                 TestHttpServer::Reply::gbk(sinaListPage(stockRow({ "600001", "旧日股份", "2016-03-14" }))));
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-15",
                 failedAnswer(failure, sinaListPage(stockRow({ "600002", "今日股份", "2016-03-15" })
                                                    + stockRow({ "600003", "明日股份", "2016-03-15" }))));
    server.serveExact("/stock/lhb,2016-03-14,600001.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "甲营业部", "1.00", "0.00", "1.00" } }, {})));
    LHBWidget page;
    QSignalSpy failures(&page.loader, &DataLoader::sendFailure);
    QSignalSpy ok(&page.loader, &DataLoader::sendOK);
    page.dateEdit->setDate(QDate(2016, 3, 14));
    page.onSearch();
    // The test waits on sendOK even for the failing search and then counts one sendFailure, so it
    // relies on the loader emitting sendOK at the end of every search.
    QVERIFY(ok.wait(5000));
    // The seat request completes inside onClickCell, so the row count can be read on the next line
    // without waiting.
    page.onClickCell(0, 0);
    QCOMPARE(page.detailTable->rowCount(), 1);

    page.dateEdit->setDate(QDate(2016, 3, 15));
    page.onSearch();
    QVERIFY(ok.wait(5000));
    QCOMPARE(failures.count(), 1);
    // the list and its seats stay as they were, and the page says why
    QCOMPARE(column(page.listView, 0), QStringList({ "600001" }));
    QCOMPARE(page.detailTable->rowCount(), 1);
    QVERIFY(!page.statusLabel->isHidden());
    // The message is a fixed prefix followed by the reason that matches the failure kind.
    QCOMPARE(page.statusLabel->text(), QString("龙虎榜下载失败：") + reason);
    page.resize(900, 600);
    page.show();
    QVERIFY(saveScreenshot(&page, QString("dragontiger-failed-%1").arg(failureTag())));
}

void LHBWidgetTest::emptyListReplacesTheListAndItsSeats()
{
    TestHttpServer server;
    HostOverride hosts(server);
    // serve, unlike serveExact, answers the path whatever its query. The page's date does not
    // matter here.
    server.serve(kListPath, TestHttpServer::Reply::gbk(sinaListPage(QString())));
    LHBWidget page;
    Stock listed;
    listed.code = "600001";
    // The list and the seat table are filled directly, with no request, so that the empty answer
    // has something to clear.
    page.updateStockList({ listed });
    page.detailTable->setRowCount(1);
    QSignalSpy ok(&page.loader, &DataLoader::sendOK);
    page.onSearch();
    QVERIFY(ok.wait(5000));
    // a day without entries is a real "nothing": no message
    QCOMPARE(page.listView->rowCount(), 0);
    QCOMPARE(page.detailTable->rowCount(), 0);
    QVERIFY(page.statusLabel->isHidden());
}

void LHBWidgetTest::listOfAnEarlierSearchArrivingLateIsDropped()
{
    TestHttpServer server;
    HostOverride hosts(server);
    TestHttpServer::Reply slow = TestHttpServer::Reply::gbk(sinaListPage(stockRow({ "600001", "旧日股份", "2016-03-14" })));
    slow.delayMs = 300;
    // The earlier search's answer is held for 300 ms, so the second search is sent and answered
    // while the first is still pending.
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-14", slow);
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-15",
                 TestHttpServer::Reply::gbk(sinaListPage(stockRow({ "600002", "今日股份", "2016-03-15" }))));
    LHBWidget page;
    QSignalSpy lists(&page.loader, &DataLoader::sendStock);
    page.dateEdit->setDate(QDate(2016, 3, 14));
    page.onSearch();
    page.dateEdit->setDate(QDate(2016, 3, 15));
    page.onSearch();
    // Both answers are still signalled. The page has to drop the older one itself rather than rely
    // on the loader to suppress it.
    QTRY_COMPARE_WITH_TIMEOUT(lists.count(), 2, 5000);
    QCOMPARE(column(page.listView, 0), QStringList({ "600002" }));
    // The backing `stocks` list must match the view, not only the shown rows.
    QCOMPARE(page.stocks.first().code, QStringLiteral("600002"));
}

void LHBWidgetTest::listAndSeatsSortNumbersByValue()
{
    TestHttpServer server;
    HostOverride hosts(server);
    server.serve(kListPath, TestHttpServer::Reply::gbk(sinaListPage(
                                stockRow({ "600123", "兰花科创", "2016-03-15", "11.34", "512.7", "10973.9" })
                                + stockRow({ "000456", "样本科技", "2016-03-15", "8.17", "3201.5", "4115.2" })
                                + stockRow({ "300789", "测试电子", "2016-03-15", "23.05", "77.4", "905.6" }))));
    server.serveExact("/stock/lhb,2016-03-15,600123.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "甲营业部", "5000.00", "0.00", "5000.00" },
                                                                { "乙营业部", "300.00", "0.00", "300.00" },
                                                                { "丙营业部", "1234.50", "12.00", "1222.50" } }, {})));
    LHBWidget page;
    page.dateEdit->setDate(QDate(2016, 3, 15));
    QSignalSpy lists(&page.loader, &DataLoader::sendStock);
    page.onSearch();
    QVERIFY(lists.wait(5000));

    // Compared as text, "11.34" < "23.05" < "8.17". Only a numeric sort gives 8.17, 11.34, 23.05.
    // The same holds for volumes, where text order would put "3201.5" before "512.7" and "77.4".
    page.listView->sortByColumn(2, Qt::AscendingOrder);   // 价格
    QCOMPARE(column(page.listView, 2), QStringList({ "8.17", "11.34", "23.05" }));
    page.listView->sortByColumn(3, Qt::AscendingOrder);   // 成交量(万手)
    QCOMPARE(column(page.listView, 3), QStringList({ "77.4", "512.7", "3201.5" }));
    page.listView->sortByColumn(4, Qt::DescendingOrder);   // 成交额
    QCOMPARE(column(page.listView, 4), QStringList({ "10973.9", "4115.2", "905.6" }));

    // Sorting has moved the rows, so the stock's current row is looked up before it is clicked.
    const int row = column(page.listView, 0).indexOf("600123");
    page.onClickCell(row, 0);
    // Compared as text, "1234.50" would come before "300.00". A numeric sort puts 300 first and
    // 5000 last.
    page.detailTable->sortByColumn(1, Qt::AscendingOrder);   // 买入金额(万元)
    QCOMPARE(column(page.detailTable, 0), QStringList({ "乙营业部", "丙营业部", "甲营业部" }));
    QCOMPARE(column(page.detailTable, 1), QStringList({ "300.00", "1234.50", "5000.00" }));
    page.resize(900, 600);
    page.show();
    QVERIFY(saveScreenshot(&page, "dragontiger-sorted"));
}

void LHBWidgetTest::clickedStockShowsItsSeatsFetchedOnce()
{
    TestHttpServer server;
    HostOverride hosts(server);
    server.serveExact("/stock/lhb,2016-03-15,600123.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "中信证券股份有限公司上海溧阳路证券营业部", "5000.00", "0.00", "5000.00" },
                                                                { "机构专用", "300.00", "0.00", "300.00" } },
                                                              { { "财通证券股份有限公司杭州上塘路证券营业部", "0.00", "900.00", "-900.00" } })));
    LHBWidget page;
    Stock listed;
    listed.code = "600123";
    listed.date = "2016-03-15";
    page.updateStockList({ listed });

    // The clicked column does not matter; any cell of the row selects the stock.
    page.onClickCell(0, 3);
    // Buying seats are tinted red and selling seats blue, with readable text and every cell of a
    // row alike.
    QCOMPARE(seatColours(page.detailTable), QStringList({ "中信证券股份有限公司上海溧阳路证券营业部/red", "机构专用/red",
                                                          "财通证券股份有限公司杭州上塘路证券营业部/blue" }));
    QCOMPARE(column(page.detailTable, 3), QStringList({ "5000.00", "300.00", "-900.00" }));

    // Sorting can leave rows in a different order from the one they were filled in. The refill
    // must still produce one row per seat, not duplicates.
    page.detailTable->sortItems(0);   // the table sorts; a refill still lists every seat once
    page.onClickCell(0, 0);
    QCOMPARE(page.detailTable->rowCount(), 3);
    // The second click for the same code and date is answered from the page's cache, so the server
    // sees one request.
    QCOMPARE(server.requestCount(), 1);
}

void LHBWidgetTest::sameStockOnAnotherDateHasItsOwnSeats()
{
    TestHttpServer server;
    HostOverride hosts(server);
    server.serveExact("/stock/lhb,2016-03-14,600123.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "周一营业部", "1.00", "0.00", "1.00" } }, {})));
    server.serveExact("/stock/lhb,2016-03-15,600123.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "周二营业部", "1.00", "0.00", "1.00" } }, {})));
    LHBWidget page;
    // Same code and different dates: the cache key must include the date, or the second row would
    // show the first row's seats.
    page.updateStockList({ listedStock("600123", "2016-03-14"), listedStock("600123", "2016-03-15") });

    page.onClickCell(0, 1);
    QCOMPARE(column(page.detailTable, 0), QStringList({ "周一营业部" }));
    page.onClickCell(1, 1);
    QCOMPARE(column(page.detailTable, 0), QStringList({ "周二营业部" }));
    page.onClickCell(0, 1);
    QCOMPARE(column(page.detailTable, 0), QStringList({ "周一营业部" }));
    // Three clicks give two requests. The return to the first row is served from the cache.
    QCOMPARE(server.requestCount(), 2);
}

void LHBWidgetTest::failedSeatsLeaveNoSeatsAndSayWhy_data()
{
    addFailedAnswerRows();
}

void LHBWidgetTest::failedSeatsLeaveNoSeatsAndSayWhy()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    TestHttpServer server;
    HostOverride hosts(server);
    server.serveExact("/stock/lhb,2016-03-15,600123.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "甲营业部", "1.00", "0.00", "1.00" } }, {})));
    // a seat page cut in the middle of its tables is one of the failures
    server.serveExact("/stock/lhb,2016-03-15,000456.html",
                 failedAnswer(failure, eastmoneySeatPage({ { "乙营业部", "1.00", "0.00", "1.00" },
                                                           { "丙营业部", "2.00", "0.00", "2.00" } },
                                                         { { "丁营业部", "0.00", "3.00", "-3.00" } })));
    LHBWidget page;
    page.updateStockList({ listedStock("600123", "2016-03-15"), listedStock("000456", "2016-03-15") });
    page.onClickCell(0, 0);
    QCOMPARE(column(page.detailTable, 0), QStringList({ "甲营业部" }));

    // the seats of the first stock go as soon as the second is asked for
    int seatsWhileAsking = -1;
    // requestSeen fires while the second request is in flight, so the row count taken here shows
    // what the user sees during the download.
    connect(&server, &TestHttpServer::requestSeen, &page, [&] { seatsWhileAsking = page.detailTable->rowCount(); });
    page.onClickCell(1, 0);
    QCOMPARE(seatsWhileAsking, 0);
    QCOMPARE(page.detailTable->rowCount(), 0);
    // the failure names its stock, and so does the label over the empty table
    QCOMPARE(page.statusLabel->text(), QString("000456 2016-03-15的席位下载失败：") + reason);
    QVERIFY(!page.statusLabel->isHidden());
    QCOMPARE(page.seatLabel->text(), QString("席位：000456 2016-03-15"));

    // the seat window says the same
    VorelStockLHBBS5Widget window;
    // The seat window takes code and date directly and fetches on its own, independent of the
    // page.
    window.load("600123", "2016-03-15");
    QCOMPARE(window.table->rowCount(), 1);
    QVERIFY(window.statusLabel->isHidden());
    window.load("000456", "2016-03-15");
    QCOMPARE(window.table->rowCount(), 0);
    QCOMPARE(window.statusLabel->text(), QString("000456 2016-03-15的席位下载失败：") + reason);
    window.show();
    QVERIFY(saveScreenshot(&window, QString("seatwindow-failed-%1").arg(failureTag())));

    // a good answer afterwards clears the message
    page.onClickCell(0, 0);
    QVERIFY(page.statusLabel->isHidden());
}

void LHBWidgetTest::failedSeatRequestIsAskedAgainOnTheNextClick()
{
    TestHttpServer server;
    HostOverride hosts(server);
    LHBWidget page;
    Stock listed;
    listed.code = "000456";
    listed.date = "2016-03-15";
    page.updateStockList({ listed });
    // The stale rows must be cleared even though the request below fails.
    page.detailTable->setRowCount(2);   // left from an earlier click

    // No page is served for this path, so the server answers 404 and the failure must leave
    // nothing cached.
    page.onClickCell(0, 0);   // nothing served: 404
    QCOMPARE(page.detailTable->rowCount(), 0);

    server.serveExact("/stock/lhb,2016-03-15,000456.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "甲营业部", "1.00", "0.00", "1.00" } }, {})));
    page.onClickCell(0, 0);
    QCOMPARE(column(page.detailTable, 0), QStringList({ "甲营业部" }));
    // Two requests show that the failed request was not cached and was asked again once a page
    // existed.
    QCOMPARE(server.requestCount(), 2);
    // A row index past the end of the list is ignored without any request.
    page.onClickCell(5, 0);   // no such row
    QCOMPARE(server.requestCount(), 2);
}

void LHBWidgetTest::clickDuringASeatRequestTakesOver()
{
    TestHttpServer server;
    HostOverride hosts(server);
    TestHttpServer::Reply slow = TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "甲营业部", "1.00", "0.00", "1.00" } }, {}));
    slow.delayMs = 200;
    server.serveExact("/stock/lhb,2016-03-15,600123.html", slow);
    server.serveExact("/stock/lhb,2016-03-15,000456.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "乙营业部", "2.00", "0.00", "2.00" } }, {})));
    LHBWidget page;
    page.updateStockList({ listedStock("600123", "2016-03-15"), listedStock("000456", "2016-03-15") });
    // The second stock's seats arrive quickly and fill the cache before the slow request starts.
    page.onClickCell(1, 0);
    QCOMPARE(server.requestCount(), 1);

    // The request runs a local event loop: clicks keep arriving meanwhile.
    // The same row again asks nothing more; another row takes over, here
    // with the seats it had already.
    QTimer::singleShot(20, &page, [&page]() { page.onClickCell(0, 0); });
    // At 40 ms the other row is clicked; its seats are cached, so it takes over at once while the
    // slow answer is still pending.
    QTimer::singleShot(40, &page, [&page]() { page.onClickCell(1, 0); });
    // Starts the 200 ms request and blocks in its local loop. Both timers fire during it: the 20
    // ms click repeats the pending row and must not send a second request.
    page.onClickCell(0, 0);
    // One request per stock: the first from the earlier click, the second from this slow one.
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(column(page.detailTable, 0), QStringList({ "乙营业部" }));
    QCOMPARE(page.seatLabel->text(), QString("席位：000456 2016-03-15"));

    // the late answer was kept
    page.onClickCell(0, 0);
    // The slow answer came after another row had taken over. It was stored without being shown, so
    // this click needs no new request.
    QCOMPARE(column(page.detailTable, 0), QStringList({ "甲营业部" }));
    QCOMPARE(page.seatLabel->text(), QString("席位：600123 2016-03-15"));
    QCOMPARE(server.requestCount(), 2);
}

void LHBWidgetTest::lateSeatsNeverShowUnderAnotherRow_data()
{
    QTest::addColumn<bool>("lateFailure");
    QTest::addColumn<bool>("newSearch");
    // Each combination pairs how the user leaves the first row (another row or a new search) with
    // what the held answer turns out to be (seats or a failure).
    QTest::newRow("another row clicked, seats come late") << false << false;
    QTest::newRow("another row clicked, failure comes late") << true << false;
    QTest::newRow("new search, seats come late") << false << true;
    QTest::newRow("new search, failure comes late") << true << true;
}

void LHBWidgetTest::lateSeatsNeverShowUnderAnotherRow()
{
    QFETCH(bool, lateFailure);
    QFETCH(bool, newSearch);
    TestHttpServer server;
    HostOverride hosts(server);
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-15",
                 TestHttpServer::Reply::gbk(sinaListPage(stockRow({ "600123", "兰花科创", "2016-03-15" })
                                                         + stockRow({ "000456", "样本科技", "2016-03-15" }))));
    server.serveExact(QString(kListPath) + "?tradedate=2016-03-16",
                 TestHttpServer::Reply::gbk(sinaListPage(stockRow({ "300789", "测试电子", "2016-03-16" }))));
    // the first stock's seat page is held for a second
    const QString slowPage = eastmoneySeatPage({ { "甲营业部", "1.00", "0.00", "1.00" } }, {});
    // The "status" failure kind yields an HTTP 500 answer, whose reason is checked at the end.
    TestHttpServer::Reply slow = lateFailure ? failedAnswer("status", slowPage) : TestHttpServer::Reply::gbk(slowPage);
    slow.delayMs = 1000;
    server.serveExact("/stock/lhb,2016-03-15,600123.html", slow);
    server.serveExact("/stock/lhb,2016-03-15,000456.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "乙营业部", "2.00", "0.00", "2.00" } }, {})));
    // Keyed by the subject text of selectedSubject, which includes each stock's name because the
    // list came from a real search.
    const QMap<QString, QStringList> seatsOf { { "600123 兰花科创 2016-03-15", { "甲营业部" } },
                                               { "000456 样本科技 2016-03-15", { "乙营业部" } } };

    LHBWidget page;
    page.dateEdit->setDate(QDate(2016, 3, 15));
    QSignalSpy listed(&page.loader, &DataLoader::sendOK);
    page.onSearch();
    QVERIFY(listed.wait(5000));
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Polling starts only after the first list is on screen, so the list's own loading is not
    // judged.
    SeatWatch watch(page, seatsOf);
    // At 100 ms the held seat page is still pending, and this leaving action runs inside the
    // blocking seat request started below.
    QTimer::singleShot(100, &page, [&] {
        if (newSearch) {
            page.dateEdit->setDate(QDate(2016, 3, 16));
            QTest::mouseClick(page.searchButton, Qt::LeftButton);
        } else {
            clickRow(page.listView, 1);
        }
    });
    clickRow(page.listView, 0);   // back when the held page has come
    if (newSearch)
        QTRY_COMPARE(listed.count(), 2);
    QTest::qWait(20);   // a last look of the watch
    // Any moment in the whole held second in which the table, the label or the status named the
    // wrong stock is listed here.
    QCOMPARE(watch.faults, QStringList());
    QVERIFY(page.statusLabel->isHidden());
    // seats that came late are kept for the next click; a failure is not
    QCOMPARE(page.seatCache.contains("600123,2016-03-15"), !lateFailure);

    // After a new search the old rows are gone, so the table is empty and the label is back to its
    // hint.
    if (newSearch) {
        QCOMPARE(column(page.listView, 0), QStringList({ "300789" }));
        QCOMPARE(page.detailTable->rowCount(), 0);
        QCOMPARE(page.seatLabel->text(), QStringLiteral("席位：点击上面的股票查看"));
        return;
    }
    QCOMPARE(column(page.detailTable, 0), QStringList({ "乙营业部" }));
    QCOMPARE(page.seatLabel->text(), QStringLiteral("席位：000456 样本科技 2016-03-15"));
    QVERIFY(saveScreenshot(&page, "dragontiger-seats-of-the-selected-row"));

    // back on the first row: its seats, or its failure under its own name
    server.serveExact("/stock/lhb,2016-03-15,600123.html",
                 lateFailure ? failedAnswer("status", slowPage) : TestHttpServer::Reply::gbk(slowPage));
    // The slow page is served again without a delay, so a new request, if one is made, answers at
    // once.
    const int asked = server.requestCount();
    clickRow(page.listView, 0);
    // Seats that came late were cached and need no request. A late failure was not cached and is
    // asked for again.
    QCOMPARE(server.requestCount(), asked + (lateFailure ? 1 : 0));
    QCOMPARE(watch.faults, QStringList());
    QCOMPARE(page.seatLabel->text(), QStringLiteral("席位：600123 兰花科创 2016-03-15"));
    if (lateFailure) {
        QCOMPARE(page.detailTable->rowCount(), 0);
        // The "status" failure kind appears to the user as an HTTP 500 reason.
        QCOMPARE(page.statusLabel->text(),
                 QStringLiteral("600123 兰花科创 2016-03-15的席位下载失败：HTTP 500 Internal Server Error"));
    } else {
        QCOMPARE(column(page.detailTable, 0), QStringList({ "甲营业部" }));
    }
}

void LHBWidgetTest::rowReachedByKeysOrRightClickShowsItsSeats_data()
{
    QTest::addColumn<bool>("rightClick");
    QTest::newRow("arrow keys") << false;
    QTest::newRow("right-click") << true;
}

void LHBWidgetTest::rowReachedByKeysOrRightClickShowsItsSeats()
{
    QFETCH(bool, rightClick);
    TestHttpServer server;
    HostOverride hosts(server);
    const QStringList codes { "600123", "000456", "300789" };
    const QStringList seats { "甲营业部", "乙营业部", "丙营业部" };
    LHBWidget page;
    for (int i = 0; i < codes.size(); ++i) {
        server.serveExact("/stock/lhb,2016-03-15," + codes.at(i) + ".html",
                     TestHttpServer::Reply::gbk(eastmoneySeatPage({ { seats.at(i), "1.00", "0.00", "1.00" } }, {})));
        // Each call adds one row, which the test relies on because rows 1 and 2 are used below.
        page.updateStockList({ StockBuilder().code(codes.at(i)).name(QStringLiteral("样本%1").arg(i)).date("2016-03-15") });
    }
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    clickRow(page.listView, 0);
    const auto moveTo = [&](int r) {
        if (!rightClick)
            return QTest::keyClick(page.listView, r > page.listView->currentRow() ? Qt::Key_Down : Qt::Key_Up);
        const QPoint at = page.listView->visualRect(page.listView->model()->index(r, 1)).center();
        QTest::mouseClick(page.listView->viewport(), Qt::RightButton, {}, at);
        // The menu is opened and hidden at once. This exercises the right-click path without
        // leaving a popup that would catch later input.
        page.listView->showMenu(at);
        page.listView->menu->hide();
    };
    // the seats and their label follow the highlighted row; back on a row, its seats come from the cache
    for (int r : { 1, 2, 1 }) {
        moveTo(r);
        // QTRY_COMPARE polls, because a row reached by keys or menu gets its seats through the
        // event loop rather than inside the call.
        QTRY_COMPARE(column(page.detailTable, 0), QStringList({ seats.at(r) }));
        QCOMPARE(page.seatLabel->text(), "席位：" + selectedSubject(page.listView));
        QCOMPARE(selectedSubject(page.listView).left(6), codes.at(r));
    }
    // Rows 0, 1 and 2 each cause one request. Coming back to row 1 is served from the cache.
    QCOMPARE(server.requestCount(), 3);
    QVERIFY(saveScreenshot(&page, rightClick ? "dragontiger-seats-after-right-click" : "dragontiger-seats-after-arrow-keys"));
}

void LHBWidgetTest::seatWindowSkipsUnnamedUnitsAndColoursBySide()
{
    VorelStockLHBBS5Widget window;
    window.setSeats(sampleSeats());
    // Side 1 is red and any other side, 3 included, is blue. The unnamed entry leaves no row.
    QCOMPARE(seatColours(window.table), QStringList({ "甲营业部/red", "乙营业部/blue", "丙营业部/blue" }));
    window.setSeats({});
    QCOMPARE(window.table->rowCount(), 0);
}

void LHBWidgetTest::seatWindowLoadsTheSeatsOfOneEntry()
{
    TestHttpServer server;
    HostOverride hosts(server);
    server.serveExact("/stock/lhb,2016-03-15,300789.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "机构专用", "700.00", "0.00", "700.00" } },
                                                              { { "乙营业部", "0.00", "100.00", "-100.00" } })));
    VorelStockLHBBS5Widget window;
    window.load("300789", "2016-03-15");
    // The window's title is the code and the date joined by a comma.
    QCOMPARE(window.titleLabel->text(), QStringLiteral("300789,2016-03-15"));
    QCOMPARE(seatColours(window.table), QStringList({ "机构专用/red", "乙营业部/blue" }));
    QCOMPARE(column(window.table, 1), QStringList({ "700.00", "0.00" }));
}

void LHBWidgetTest::seatWindowAsksAgainForAnEntryWhoseAnswerCameLate()
{
    TestHttpServer server;
    HostOverride hosts(server);
    TestHttpServer::Reply slow = TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "甲营业部", "1.00", "0.00", "1.00" } }, {}));
    slow.delayMs = 300;
    server.serveExact("/stock/lhb,2016-03-15,600123.html", slow);
    server.serveExact("/stock/lhb,2016-03-15,000456.html",
                 TestHttpServer::Reply::gbk(eastmoneySeatPage({ { "乙营业部", "2.00", "0.00", "2.00" } }, {})));
    VorelStockLHBBS5Widget window;
    // At 50 ms the second load starts inside the first load's local loop and finishes while the
    // first answer is still held.
    QTimer::singleShot(50, &window, [&window] { window.load("000456", "2016-03-15"); });
    window.load("600123", "2016-03-15");   // its answer comes after the later load's
    QCOMPARE(column(window.table, 0), QStringList({ "乙营业部" }));
    // either entry asked for again is fetched and shown, the late one too
    window.load("600123", "2016-03-15");
    QCOMPARE(column(window.table, 0), QStringList({ "甲营业部" }));
    window.load("000456", "2016-03-15");
    QCOMPARE(column(window.table, 0), QStringList({ "乙营业部" }));
    // Four requests for four loads: unlike the page, the window fetches on every load, so the late
    // entry is fetched again instead of being read from a cache.
    QCOMPARE(server.requestCount(), 4);
}

void LHBWidgetTest::highlighterMarksWholeWordsOnly()
{
    QTextDocument document(QStringLiteral("龙虎榜 股东减持 减持, 减持公告\n再次 减持 龙虎榜"));
    Highlighter highlighter(&document);
    // Setting the words alone applies no formats; only a rehighlight does.
    highlighter.setTextQueue({ "减持", "龙虎榜" });
    QVERIFY(markedRanges(&document, Qt::darkBlue).isEmpty());   // marked only once re-highlighted
    highlighter.rehighlight();
    // A word counts only with a space, a punctuation mark or a line edge on both sides. The words
    // at 6 and 13 are inside longer words and stay unmarked, while the one at 9 is followed by a
    // comma and is marked.
    QCOMPARE(markedRanges(&document, Qt::darkBlue),
             QStringList({ "0+3", "9+2", "21+2", "24+3" }));

    // An empty word list followed by a rehighlight removes every mark.
    highlighter.setTextQueue({});
    highlighter.rehighlight();
    QVERIFY(markedRanges(&document, Qt::darkBlue).isEmpty());
}

void LHBWidgetTest::highlighterWordsMatchingNothingDoNotHang()
{
    QTextDocument document(QStringLiteral("ab abc a\nb"));
    Highlighter highlighter(&document);
    // The words are used as patterns: "" and "x*" match empty text and must not loop forever, and
    // "(" is not a valid pattern.
    highlighter.setTextQueue({ "", "x*", "abc?", "(" });
    highlighter.rehighlight();
    // "abc?" matches both "ab" at 0 and "abc" at 3. The lone "a" and "b" are not matches, and the
    // other words mark nothing.
    QCOMPARE(markedRanges(&document, Qt::darkBlue), QStringList({ "0+2", "3+3" }));
}

int main(int argc, char** argv)
{
    return runInWorkingFolder<LHBWidgetTest>(argc, argv);
}

#include "tst_lhbwidget.moc"

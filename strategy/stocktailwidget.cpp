/*
 * Drives the end-of-day pick as a state machine stepped by timer events. State 0 waits for 14:50;
 * state 1 fetches the forty market quote pages, one per tick; state 2 checks one candidate per
 * tick against its daily history and intraday minutes. State 3 re-fetches quotes for the picks and
 * drops those no longer candidates; any later state lists the picks and stops. The ticks draw
 * their URLs from queue, which states 1 and 3 fill. results holds the picks by code, minutes the
 * records the chart shows, and failures and unstored the trouble reported in each step's text.
 */
#include "strategy/stocktailwidget.h"

#include "analysis/stocktailscanner.h"
#include "analysis/stocktimedatawidget.h"
#include "core/calendar.h"
#include "core/changepercent.h"
#include "core/clock.h"
#include "core/mail.h"
#include "core/vorelapplication.h"
#include "datasource/httpget.h"
#include "datasource/poolaccess.h"
#include "datasource/webinterface.h"
#include "widgets/stocklistview.h"

#include <QDebug>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace {

// The first tick comes after 600 ms. Each later one comes 150 ms after the previous step, for as
// long as step returns true.
constexpr int kFirstTickMs = 600;
constexpr int kTickMs = 150;
// Market quote pages 1 to 40 are requested.
constexpr int kMarketPages = 40;
// Both intraday shares (above the average, average rising) must exceed this.
constexpr float kMinuteStrength = 89.0f;
// At most three picks go into a mail, chosen at random.
constexpr int kMailedPicks = 3;
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";

} // namespace

StockTailWidget::StockTailWidget(QWidget* parent)
    : QWidget(parent)
{
    list = createStockListView(3, this);
    chart = new StockTimeDataWidget(this);
    label = new QLabel(QStringLiteral("交易日尾盘选股自动运行,无需手动搜索"), this);
    fitToPage(label);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addWidget(chart, 1);
    layout->addWidget(label, 0);

    scanner = new StockTailScanner(this);
    // The chart shows the current row's minutes, however the row became current.
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onClick(current.row(), current.column()); });
    state = 0;
    ticks.start(kFirstTickMs);
}

StockTailWidget::~StockTailWidget() = default;

void StockTailWidget::timerEvent(QTimerEvent* event)
{
    if (!ticks.claim(event)) {
        QWidget::timerEvent(event);
        return;
    }
    // Once step returns false no next tick is started, so the page stops for good.
    if (step())
        ticks.startNext(kTickMs);
}

void StockTailWidget::stopTicking()
{
    ticks.stop();
}

bool StockTailWidget::step()
{
    if (stopped)
        return false;
    switch (state) {
    case 0:
        waitForStart();
        break;
    case 1:
        fetchRealtimePage();
        break;
    case 2:
        checkCandidate();
        break;
    case 3:
        recheckQuotes();
        break;
    default:
        // The end state lists the picks once and stops.
        finish();
        stopped = true;
        break;
    }
    // Every request left would wait out its time limit as well.
    if (!stopped && failures.serviceSilent())
        stopForSilence();
    return !stopped;
}

void StockTailWidget::stopForSilence()
{
    // The picks so far stay, as a pick whose recheck failed does.
    showStep(QStringLiteral("分析已中止,%1,已选出%2只股票").arg(failures.silenceText()).arg(results.size()));
    // The picks are listed here because state 4 and stopped are set together, so finish never runs
    // after this.
    list->addStocks(results.values().toVector());
    state = 4;
    stopped = true;
}

void StockTailWidget::waitForStart()
{
    const QDateTime now = chinaNow();
    // Outside 14:50 nothing happens and the next tick looks again. A run that began at 14:50 moves
    // to state 1 and never comes back here.
    if (now.time().hour() != 14 || now.time().minute() != 50)
        return;
    // A non-trading day ends the page for this program run.
    if (isNonTradingDay(now.date())) {
        stopped = true;
        return;
    }
    // Only pool stocks are picked: without any the market list is not worth
    // forty requests, and "nothing picked" would not be what happened.
    if (vorelApp()->stockPool.isEmpty()) {
        showStep(emptyPoolText());
        stopped = true;
        return;
    }
    startTime = now.toString(QString::fromLatin1(kTimeFormat));
    showStep(QStringLiteral("自动分析中..."));
    QStringList pages;
    for (int page = 1; page <= kMarketPages; ++page)
        pages << QString::number(page);
    queue = realtimeSource.urls(pages);
    state = 1;
    // The first page is fetched within this same tick.
    fetchRealtimePage();
}

void StockTailWidget::fetchRealtimePage()
{
    // Once all pages are fetched, the candidates go on to the history check.
    if (ticks.isEmpty()) {
        showStep(QStringLiteral("检测股票涨幅完毕"));
        state = 2;
        return;
    }
    QString failure;
    // Each tick makes one blocking request; its failure text, if any, goes to the tally.
    const QString body = fetchForSource(realtimeSource, ticks.takeFirst(), this, &failure);
    failures.add(failure);
    const QVector<Stock> quotes = realtimeSource.parse(body, QString());
    const QMap<QString, Stock>& pool = vorelApp()->stockPool;
    for (const Stock& quote : quotes) {
        if (pool.contains(quote.code) && StockTailScanner::isCandidate(quote)) {
            // The market list names no industry; the pool does.
            Stock candidate = quote;
            candidate.industry = pool.value(quote.code).industry;
            candidates.append(candidate);
            std::cout << "code:" << quote.code.toStdString() << std::endl;
        }
    }
    showStep(QStringLiteral("检测股票涨幅"));
}

void StockTailWidget::checkCandidate()
{
    if (candidates.isEmpty()) {
        state = 3;
        // The picks so far are rechecked from fresh quotes in state 3.
        queue = quoteSource.urls(results.keys());
        showStep(QStringLiteral("分析历史数据完毕"));
        return;
    }
    const Stock candidate = candidates.takeFirst();
    const QString code = candidate.code;
    // The history is kept in data/ for the pages that scan stored files; it
    // is stored only when a success answer gave bars.
    HistoryOutcome history;
    QVector<Stock> bars = fetchQQHistory(historySource, code, this, &history);
    // A history answer always has bars: one without held nothing readable.
    failures.add(answerFailure(history.failure, !bars.isEmpty()));
    unstored.add(history.notStored);
    // The last bar is today's, still being traded.
    if (!bars.isEmpty())
        bars.removeLast();
    QStringList comments;
    const int signal = scanner->scan(code, bars, &comments);
    showStep(QStringLiteral("检测股票走势"));
    // Only a scan result of 0 goes on to the minute check; any other value ends this candidate.
    if (signal != 0)
        return;

    QString failure;
    const StockTimeData record = parseTimeData(httpGet(minuteDataUrl(code), this, &failure));
    failures.add(answerFailure(failure, record.valid));
    std::cout << code.toStdString() << " " << record.aboveAveragePercent << " "
              << record.averageRisingPercent << std::endl;
    // Example: shares of 92 and 90 pass, but 92 and 89 do not, since both must exceed 89.
    if (record.aboveAveragePercent > kMinuteStrength && record.averageRisingPercent > kMinuteStrength)
        results.insert(code, candidate);
    // The minutes are kept for every candidate that got this far, picked or not; onClick shows
    // them only for picks.
    minutes.insert(code, record);
    showStep(QStringLiteral("检测股票今日明细"));
}

void StockTailWidget::recheckQuotes()
{
    if (ticks.isEmpty()) {
        state = 4;
        showStep(QStringLiteral("检测股票历史完毕"));
        return;
    }
    QString failure;
    const QString body = fetchForSource(quoteSource, ticks.takeFirst(), this, &failure);
    failures.add(failure);
    const QVector<Stock> quotes = quoteSource.parse(body, QString());
    for (const Stock& quote : quotes) {
        // A pick whose fresh quote fails isCandidate is dropped; a pick missing from the answer
        // stays.
        if (!StockTailScanner::isCandidate(quote))
            results.remove(quote.code);
    }
}

void StockTailWidget::showStep(const QString& text)
{
    // Failed downloads are appended first, then the unstored histories.
    showStatus(label, withFailures(withFailures(text, failures.text(QStringLiteral("次"))), unstored.text()));
}

void StockTailWidget::finish()
{
    showStep(results.isEmpty() ? QStringLiteral("分析股票完毕,没有选出股票")
                               : QStringLiteral("分析股票完毕,选出%1只股票").arg(results.size()));
    // Picks are added in code order, which is the order of the map.
    for (const Stock& stock : results)
        list->addStock(stock);
}

void StockTailWidget::onClick(int r, int)
{
    // Column 0 holds the code.
    const QTableWidgetItem* item = list->item(r, 0);
    if (!item)
        return;
    const QString code = item->text();
    if (results.contains(code) && minutes.contains(code))
        chart->setData(minutes.value(code));
}

void StockTailWidget::composeTailMail()
{
    QVector<Stock> picked = results.values().toVector();
    // Shuffling before the cut picks up to three at random. The stable sort then orders those by
    // value2, highest first.
    std::shuffle(picked.begin(), picked.end(), *QRandomGenerator::global());
    if (picked.size() > kMailedPicks)
        picked.resize(kMailedPicks);
    std::stable_sort(picked.begin(), picked.end(),
                     [](const Stock& a, const Stock& b) { return a.value2 > b.value2; });
    QStringList lines;
    for (const Stock& s : picked) {
        lines << QStringLiteral("代码%1,股票%2,现价:%3,所属板块:%4,涨幅:%5%")
                     .arg(s.code, s.name, QString::number(double(s.close), 'g', 6), s.industry,
                          QString::number(cutChangePercent(s.close, s.preClose, PercentCut::TowardZero), 'g', 6));
    }
    // The run's start time and the send time end the body.
    lines << startTime;
    const QString body = QStringLiteral("NOTE:\n") + lines.join('\n') + QLatin1Char('\n')
                         + chinaNow().toString(QString::fromLatin1(kTimeFormat));
    const int result = sendMail(QStringLiteral("NOTE"), body, 1);
    // Only a mail that went out is announced as sent.
    const QString outcome = result == 0 ? QStringLiteral("尾盘选股已发送到您的邮箱")
                                        : QStringLiteral("尾盘选股邮件未发送");
    // The label shows sendMail's raw result next to the outcome.
    label->setText(QStringLiteral("NOTE:%1,%2").arg(result).arg(outcome));
}

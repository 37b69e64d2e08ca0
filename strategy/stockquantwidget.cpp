/*
 * Back-tests the quant checkers over the stored daily histories, one tab per checker.
 * StockQuantFrameWork builds a StockQuantCheckerWidget for every entry of the checker table. A
 * tab's scan button collects the history files, optionally keeping only stocks listed in the last
 * 180 days. A timer then takes one file per tick, runs the checker over every bar and appends a
 * row per signal to the StockQuantListWidget. When the files run out, the table is written to the
 * checker's CSV path and a message box reports the result. StockQuantThreadTarget reads files on a
 * thread and emits their bars, which onUpdateStocks feeds into the same testing.
 */
#include "strategy/stockquantwidget.h"

#include "analysis/historyscan.h"
#include "core/clock.h"
#include "core/exportutils.h"
#include "core/fileutils.h"
#include "core/vorelapplication.h"
#include "datasource/storedhistory.h"
#include "strategy/stockquantchecker.h"
#include "widgets/linedelegate.h"
#include "widgets/stocklistview.h"
#include "widgets/vorelstockmsgbox.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

namespace {

// Delay before the first file of a run; later files follow every kNextTickMs, so the window
// handles events between files.
const int kFirstTickMs = 100;
const int kNextTickMs = 10;

// New stocks: listed within this many days of today.
const int kNewStockDays = 180;

} // namespace

// ---------------------------------------------------------------------------

StockQuantListWidget::StockQuantListWidget(int days, QWidget* parent)
    : QTableWidget(parent), followingDays(days == 3 ? 3 : 4)
{
    QStringList headers{QStringLiteral("代码"), QStringLiteral("信号日期"), QStringLiteral("信号参数"),
                        QStringLiteral("买入价格"), QStringLiteral("第二天收"), QStringLiteral("二天累计涨幅"),
                        QStringLiteral("第三天收"), QStringLiteral("三天累计涨幅"), QStringLiteral("第四天收"),
                        QStringLiteral("四天累计涨幅")};
    // Any days value other than 3 gives four following days. Three days drop the last two headers,
    // 第四天收 and 四天累计涨幅, leaving 8 of the 10 columns.
    headers = headers.mid(0, followingDays == 3 ? 8 : 10);
    setColumnCount(headers.size());
    setHorizontalHeaderLabels(headers);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setVisible(false);
    setShowGrid(false);
    setItemDelegate(new LineDelegate(this));
    setSortingEnabled(true);
}

void StockQuantListWidget::clearRows()
{
    clearContents();
    setRowCount(0);
}

void StockQuantListWidget::setNumber(int row, int column, double value)
{
    setItem(row, column, new OrderTableWidgetItem(quantReportNumber(value)));
}

void StockQuantListWidget::addStocks(const QVector<Stock>& stocks, int pos, int, int type)
{
    // A signal index outside the bars adds nothing.
    if (pos < 0 || pos >= stocks.size())
        return;
    const CheckerFacts& facts = quantCheckerFacts(type);
    const bool hasNext = pos + 1 < stocks.size();
    // A checker with a next-day limit drops the signal when the next bar's change percent exceeds
    // the configured limit. A signal on the last bar has no next bar and is kept.
    if (facts.nextDayLimit && hasNext && stocks.at(pos + 1).changePercent > facts.nextDayLimit(vorelApp()->config))
        return;

    const Stock& signal = stocks.at(pos);
    // A sorted table would move the row away while it is being filled.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(signal.code));
    setItem(row, 1, new QTableWidgetItem(signal.date));
    setItem(row, 2, new QTableWidgetItem(facts.parameterText(signal)));
    if (hasNext) {
        // The buy price is the open of the bar after the signal. Without that bar, the row carries
        // only code, date and parameter.
        const double buy = stocks.at(pos + 1).open;
        setNumber(row, 3, buy);
        for (int k = 2; k <= followingDays && pos + k < stocks.size(); ++k) {
            const double close = stocks.at(pos + k).close;
            // Day k's close goes to column 2k and its gain over the buy price to column 2k+1: k =
            // 2 fills columns 4 and 5, k = 4 fills 8 and 9. Example: buy 10.00 and close 10.50
            // give a gain of 5. Bars past the end of the history leave their cells empty.
            setNumber(row, 2 + 2 * (k - 1), close);
            setNumber(row, 3 + 2 * (k - 1), (close - buy) / buy * 100);
        }
    }
    // Sorting is restored to its previous setting; turning it back on re-sorts the table with the
    // new row in it.
    setSortingEnabled(sorting);
}

// ---------------------------------------------------------------------------

StockQuantCheckerWidget::StockQuantCheckerWidget(StockQuantChecker* checker, QWidget* parent)
    : QWidget(parent), checker(checker)
{
    // A null checker still gets a four-day table; the slots check for null before using it.
    list = new StockQuantListWidget(checker ? checker->days() : 4, this);
    progress = new QProgressBar(this);
    progress->setValue(0);
    progress->hide();
    auto* config = new QPushButton(QStringLiteral("设置"), this);
    config->setFixedWidth(72);
    auto* search = new QPushButton(QStringLiteral("扫描"), this);
    search->setFixedWidth(72);

    auto* grid = new QGridLayout(this);
    grid->addWidget(list, 0, 0, 1, 4);
    grid->addWidget(progress, 1, 0, 1, 2);
    grid->addWidget(config, 1, 2);
    grid->addWidget(search, 1, 3);

    connect(config, &QPushButton::clicked, this, &StockQuantCheckerWidget::onConfig);
    connect(search, &QPushButton::clicked, this, &StockQuantCheckerWidget::onSearch);
}

bool StockQuantCheckerWidget::isRunning() const
{
    // ticks stays active for the whole run, so this doubles as the run flag.
    return ticks.isActive();
}

void StockQuantCheckerWidget::onConfig()
{
    if (checker)
        checker->config(this);
}

QStringList StockQuantCheckerWidget::candidateFiles(const QStringList& paths) const
{
    QStringList files;
    QSet<QString> listed;
    // This is reached only from onSearch after its null check, since checker is dereferenced here.
    const bool newStocksOnly = quantCheckerFacts(checker->typeId()).newStocksOnly;
    if (newStocksOnly) {
        // The share list since this yyyyMMdd date, 180 days before today on the China clock, gives
        // the set of new codes. A path is kept only when its historyCode is in that set.
        const QString since = chinaNow().date().addDays(-kNewStockDays).toString(QStringLiteral("yyyyMMdd"));
        const QStringList codes = vorelApp()->loadShareList(since).keys();
        listed = QSet<QString>(codes.begin(), codes.end());
    }
    for (const QString& path : paths) {
        if (!newStocksOnly || listed.contains(historyCode(path)))
            files.append(path);
    }
    return files;
}

void StockQuantCheckerWidget::onSearch()
{
    // One run at a time: a second one would share the queue and the table.
    if (!checker || isRunning())
        return;
    const QStringList paths = HistoryScanFiles().paths();
    if (paths.isEmpty())
        return;
    queue = candidateFiles(paths);
    // When filtering leaves nothing, no run starts and the table keeps its old rows.
    if (queue.isEmpty())
        return;
    // A new run starts afresh: the stock that ended the last one may signal again.
    lastCode.clear();
    list->clearRows();
    progress->setValue(0);
    progress->show();
    ticks.start(kFirstTickMs);
}

void StockQuantCheckerWidget::timerEvent(QTimerEvent* event)
{
    // Timer events that do not belong to the run go to the base class.
    if (!ticks.claim(event)) {
        QWidget::timerEvent(event);
        return;
    }
    // The run ends on the first tick that finds nothing left, after the last file was tested.
    if (ticks.isEmpty()) {
        finishRun();
        return;
    }
    // Files are taken from the end, so they are tested in reverse of the listing order.
    const QString path = ticks.takeLast();
    testStock(historyCode(path), readHistoryFile(path), ticks.percentDone());
    ticks.startNext(kNextTickMs);
}

void StockQuantCheckerWidget::onUpdateStocks(const QString& code, const QVector<Stock>& stocks, int, int percent)
{
    if (checker)
        testStock(code, stocks, percent);
}

void StockQuantCheckerWidget::testStock(const QString& code, const QVector<Stock>& bars, int percent)
{
    progress->setValue(percent);
    const int type = checker->typeId();
    const bool repeats = quantCheckerFacts(type).repeats;
    for (int i = 0; i < bars.size(); ++i) {
        // For a checker whose signals don't repeat, a code's first signal stops the scan of its
        // bars, so each stock gets at most one row. lastCode keeps that code until another stock
        // signals.
        if (!repeats && code == lastCode)
            break;   // this stock has had its one row
        // A negative result means no signal at bar i. A non-negative one is passed to addStocks,
        // which ignores its value.
        const int r = checker->check(code, bars, i);
        if (r < 0)
            continue;
        lastCode = code;
        list->addStocks(bars, i, r, type);
    }
}

void StockQuantCheckerWidget::finishRun()
{
    progress->hide();
    const QString path = checker->csvPath();
    // The table is written to the checker's CSV path, creating the folder as needed. On failure,
    // saveFailureReason supplies the message text.
    const bool written = exportTableToCsvCreatingFolder(path, list);
    if (written) {
        VorelStockMsgBox box(QStringLiteral("提示"), QStringLiteral("策略测试文档%1已生成请查阅").arg(path), this);
        box.exec();
    } else {
        VorelStockMsgBox box(QStringLiteral("错误"),
                             QStringLiteral("策略测试文档%1无法写入：%2").arg(path, saveFailureReason(path)), this);
        box.exec();
    }
}

// ---------------------------------------------------------------------------

StockQuantFrameWork::StockQuantFrameWork(QWidget* parent) : QTabWidget(parent)
{
    for (const CheckerFacts& facts : quantCheckerTable())
        addChecker(createQuantChecker(facts.typeId));
}

void StockQuantFrameWork::addChecker(StockQuantChecker* checker)
{
    if (!checker)
        return;
    // The tab is created without a parent; addTab gives it one.
    auto* tab = new StockQuantCheckerWidget(checker);
    // The checker lives as long as its tab.
    checker->setParent(tab);
    addTab(tab, checker->name());
}

// ---------------------------------------------------------------------------

StockQuantThreadTarget::StockQuantThreadTarget(QObject* parent) : QThread(parent)
{
    // Registers the bar vector type so updateStocks can cross threads through queued connections.
    qRegisterMetaType<QVector<Stock> >("QVector<Stock>");
}

StockQuantThreadTarget::~StockQuantThreadTarget()
{
    // Stops the loop at its next file and waits for it to end, so the thread does not outlive this
    // object.
    requestInterruption();
    wait();
}

void StockQuantThreadTarget::setStocks(const QMap<QString, QString>& stocks)
{
    // Ignored while the thread runs, so the map that run() iterates never changes under it.
    if (!isRunning())
        work = stocks;
}

void StockQuantThreadTarget::run()
{
    counter = 0;
    const int size = work.size();
    for (auto it = work.constBegin(); it != work.constEnd(); ++it) {
        if (isInterruptionRequested())
            return;
        const QString& path = it.value();
        // The percent is computed before this file is counted: with 4 files, the first reports
        // progressPercent(0, 4) and the last progressPercent(3, 4).
        emit updateStocks(historyCode(path), readHistoryFile(path), 0, progressPercent(counter, size));
        ++counter;
    }
}

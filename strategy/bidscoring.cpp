/*
 * Scores call-auction picks from their stored daily history and turns the scored picks into mail
 * lines. These are free functions that keep no state.
 */
#include "strategy/bidscoring.h"

#include "analysis/candlepatterns.h"
#include "analysis/indicators.h"
#include "analysis/shapescanners.h"
#include "core/changepercent.h"
#include "datasource/storedhistory.h"

#include <QDebug>

namespace {

constexpr int kMailLines = 4;
// A pick below this score still gets its own line, but no line follows it.
constexpr int kAuctionScore = 60;
constexpr int kMinimumBars = 10;

} // namespace

bool storedHistoryEndsBullish(const QString& path)
{
    QString name;
    return hasBullishKPattern(readHistoryFile(path), &name, false);
}

QStringList bidMailLines(const QVector<Stock>& scored)
{
    QStringList lines;
    for (const Stock& s : scored) {
        lines << QStringLiteral("代码%1,股票%2,推荐度:%3,开价:%4,所属板块:%5,涨幅:%6%")
                     .arg(s.code, s.name)
                     .arg(s.bidScore)
                     .arg(QString::number(double(s.close), 'g', 6), s.industry,
                          QString::number(cutChangePercent(s.close, s.preClose, PercentCut::TowardZero), 'g', 6));
        // The check comes after the append. For example, scores 80, 55, 90 give two lines: the 80
        // and the 55.
        if (lines.size() >= kMailLines || s.bidScore < kAuctionScore)
            break;
    }
    return lines;
}

int bidHistoryScore(const QString& path, const QStringList& codeList, const QStringList& reductionCodes)
{
    const QVector<Stock> bars = readHistoryFile(path);
    if (bars.isEmpty())
        qDebug() << "load file:" << path << ",failed";
    // A file that did not read holds no bars, so it scores 0 here as well.
    if (bars.size() < kMinimumBars)
        return 0;
    const QString code = historyCode(path);

    BollIndicator boll;
    IndicatorResult lastBoll;
    QVector<Stock> kept;
    kept.reserve(bars.size());
    for (const Stock& bar : bars) {
        // A close of 0.01 or less, or one that is no number (the comparison is then false), is
        // left out of both the band and the scanners.
        if (!(bar.close > 0.01f))
            continue;
        lastBoll = boll.update(bar);
        kept.append(bar);
    }

    int score = 0;
    // Only the band after the last kept bar counts, and nothing is added while it is not valid.
    if (lastBoll.valid && !kept.isEmpty()) {
        const float upper = lastBoll.first + lastBoll.second - lastBoll.third;
        if (kept.last().close > upper)
            score += 6;
    }
    if (codeList.contains(code))
        score += 2;
    if (reductionCodes.contains(code))
        score -= 32;

    // Each scanner judges the stock on its own, with a fresh comment list.
    auto reports = [&](StockScanner&& scanner, int signal) {
        QStringList comments;
        return scanner.scan(code, kept, &comments) == signal;
    };
    if (reports(StockMShapeScanner(), 1))
        score -= 36;
    if (reports(StockDuanTouChaDaoScanner(), 1))
        score -= 36;
    if (reports(StockGaoWeiHengPanScanner(), 1))
        score -= 36;
    if (reports(StockDiWeiHengPanScanner(), 0))
        score += 2;
    // For example, a code in both lists whose bars show an M shape scores 2 - 32 - 36 = -66.
    return score;
}

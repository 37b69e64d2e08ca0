/*
 * Turns an iFeng daily K-line body into Stock bars, and through StockiFengInterface stores the
 * body it parsed. readBars does the reading both for parseIFengHistory, which drops the wholeness
 * flag, and for parse, which reads the application pool and passes the bars, the flag, the body
 * and cacheDir to storeHistoryBody. urls builds one provider URL per code from marketCode, and
 * setParameter takes only the cache folder.
 */
#include "datasource/stockifenginterface.h"

#include "datasource/historystore.h"
#include "datasource/poolaccess.h"
#include "datasource/providerhosts.h"
#include "datasource/stockqqhistoryinterface.h"

namespace {

// The bars of an iFeng body; `whole` tells whether its array of bar arrays
// both opens and closes ("[[" ... "]]") and every price and volume of its
// bars is a number.
QVector<Stock> readBars(const QString& body, const QString& code, const QMap<QString, Stock>& pool,
                        bool& whole)
{
    // Cleared first so every early return reports a body that is not whole.
    whole = false;
    QString span = body;
    // Quotes are removed everywhere, so each item reads as bare text between commas.
    span.remove('"');
    const int open = span.indexOf("[[");
    // Without the array of bar arrays the body is no history.
    if (open < 0)
        return QVector<Stock>();
    // Keeps one '[' so that the first piece starts "[date,…" (stripped below). Truncating at the
    // last "]]" leaves the final piece without brackets, so splitting on "],[" gives clean pieces.
    span = span.mid(open + 1);
    // Unlike the QQ body, the bars run to the last "]]".
    const int close = span.lastIndexOf("]]");
    const bool closed = close >= 0;
    if (closed)
        span.truncate(close);
    bool numeric = true;
    // A failed or non-finite read clears numeric for the whole body but still returns its value,
    // so the bar is kept and only `whole` changes.
    const auto number = [&numeric](const QString& item) {
        bool ok = false;
        const float value = item.toFloat(&ok);
        numeric = numeric && ok && qIsFinite(value);
        return value;
    };

    const Stock record = pool.value(code);
    QVector<Stock> bars;
    for (const QString& piece : span.split("],[", Qt::KeepEmptyParts)) {
        const QStringList items = piece.split(',', Qt::KeepEmptyParts);
        // Pieces without exactly 17 items are skipped without touching `whole`. A cut-off last
        // piece just drops, and `whole` then rests on the missing "]]".
        if (items.size() != 17)
            continue;
        Stock bar;
        bar.code = code;
        bar.name = record.name;
        bar.industry = record.industry;
        bar.area = record.area;
        bar.date = items.at(0).startsWith('[') ? items.at(0).mid(1) : items.at(0);
        bar.open = number(items.at(1));
        bar.high = number(items.at(2));
        bar.close = number(items.at(3));
        bar.low = number(items.at(4));
        bar.volume = number(items.at(5));
        // These two are read outside `number`, so a word here reads as 0 and leaves `whole` alone.
        bar.change = items.at(6).toFloat();
        bar.changePercent = items.at(7).toFloat();
        // Volume times 100 over the pool's share count: 5000 against 1,000,000 gives 0.5. A record
        // with totals below 1, such as a code missing from the pool, gives 0.
        bar.turnover = record.totals >= 1 ? bar.volume * 100 / record.totals : 0;
        bars.append(bar);
    }
    // Whole needs both the closing "]]" and every price and volume to be a finite number.
    whole = closed && numeric;
    return bars;
}

} // namespace

QVector<Stock> parseIFengHistory(const QString& body, const QString& code, const QMap<QString, Stock>& pool)
{
    bool whole = false;
    return readBars(body, code, pool, whole);
}

QStringList StockiFengInterface::urls(const QStringList& codes)
{
    QStringList list;
    for (const QString& code : codes)
        list.append(providerUrl(Provider::IFeng, QStringLiteral("/akdaily/?code=%1&type=last").arg(marketCode(code))));
    return list;
}

QVector<Stock> StockiFengInterface::parse(const QString& body, const QString& code)
{
    return parse(body, code, nullptr);
}

QVector<Stock> StockiFengInterface::parse(const QString& body, const QString& code, QString* notStored)
{
    bool whole = false;
    QVector<Stock> bars = readBars(body, code, applicationStockPool(), whole);
    return storeHistoryBody(std::move(bars), whole, body, cacheDir, code, notStored);
}

bool StockiFengInterface::hasForm(const QString& body) const
{
    // Checks the raw body only: a "]]" somewhere after the first "[[". The bars inside are not
    // checked.
    const int open = body.indexOf(QLatin1String("[["));
    return open >= 0 && body.lastIndexOf(QLatin1String("]]")) > open;
}

void StockiFengInterface::setParameter(int key, const QString& value)
{
    if (key == CacheDirParameter)
        cacheDir = value;
}

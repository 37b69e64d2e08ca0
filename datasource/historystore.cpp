#include "datasource/historystore.h"

#include "core/clock.h"
#include "core/fileutils.h"
#include "core/textutils.h"

namespace {

// Whether a market could have printed `bar`: every number finite, the high
// not below the low, open and close between them, a volume of no fewer than
// nothing. Forward-adjusted prices of a long-listed stock run below zero, so
// the sign of a price says nothing.
bool isPrintable(const Stock& bar)
{
    const bool finite = qIsFinite(bar.open) && qIsFinite(bar.close) && qIsFinite(bar.high) && qIsFinite(bar.low)
                        && qIsFinite(bar.volume);
    return finite && bar.low <= bar.high && bar.low <= bar.open && bar.open <= bar.high && bar.low <= bar.close
           && bar.close <= bar.high && bar.volume >= 0;
}

// Whether the day of `date` ("yyyy-MM-dd") comes after `today`, whose text
// is `todayText`. Dates of that form compare as texts, so a date is read only
// when its text comes after today's; one that does not read as a day is no
// day after today.
bool isAfter(const QString& date, const QString& todayText, const QDate& today)
{
    return date > todayText && QDate::fromString(date, Qt::ISODate) > today;
}

// Whether every bar of an answer could have been printed by today, China
// time: a bar that no market prints marks an answer that is not the stock's
// history, whatever else of it reads.
bool everyBarPrintable(const QVector<Stock>& bars)
{
    const QDate today = chinaNow().date();
    const QString todayText = today.toString(Qt::ISODate);
    for (const Stock& bar : bars) {
        if (!isPrintable(bar) || isAfter(bar.date, todayText, today))
            return false;
    }
    return true;
}

} // namespace

QVector<Stock> storeHistoryBody(QVector<Stock> bars, bool whole, const QString& body, const QString& cacheDir,
                                const QString& code, QString* notStored)
{
    if (notStored)
        notStored->clear();
    if (cacheDir.isEmpty())
        return bars;
    if (!whole || !everyBarPrintable(bars))
        return QVector<Stock>();
    if (!bars.isEmpty() && isStockCodeForPath(code)) {
        const QString path = cacheDir + code;
        if (!saveWhole(path, body.toUtf8()) && notStored)
            *notStored = saveFailureReason(path);
    }
    return bars;
}

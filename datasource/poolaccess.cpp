/*
 * Reads the application object's stock pool and settings by value, with an empty pool or
 * AppConfig::defaults() when vorelApp() gives null, and holds the special-treatment name rule and
 * the clamp that turns a wire number into an int count.
 */
#include "datasource/poolaccess.h"

#include "core/vorelapplication.h"

#include <cmath>
#include <limits>

QMap<QString, Stock> applicationStockPool()
{
    const VorelApplication* app = vorelApp();
    return app ? app->stockPool : QMap<QString, Stock>();
}

AppConfig applicationConfig()
{
    const VorelApplication* app = vorelApp();
    return app ? app->config : AppConfig::defaults();
}

QString emptyPoolText()
{
    return QStringLiteral("股票池为空，没有可以请求的股票");
}

bool isSpecialTreatment(const QString& name)
{
    // A case-sensitive substring test, so "*ST" matches as well as "ST".
    return name.contains(QLatin1String("ST"));
}

QStringList codesWithoutST(const QMap<QString, Stock>& pool)
{
    QStringList codes;
    for (auto it = pool.constBegin(); it != pool.constEnd(); ++it) {
        if (!isSpecialTreatment(it->name))
            codes << it.key();
    }
    return codes;
}

int truncatedCount(double value)
{
    // NaN gives 0, values at or past either int bound give that bound (3e10 gives INT_MAX), and
    // others truncate toward zero (-2.7 gives -2).
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

#include "datasource/failuretally.h"

namespace {

// Enough names to find the failed ones among a few; a long run's list would
// push the reason out of its line.
const int kNamesShown = 3;

} // namespace

FailureTally::FailureTally(const QString& failed)
    : failed(failed)
{
}

void FailureTally::reset()
{
    failures = 0;
    names.clear();
    lastReason.clear();
}

void FailureTally::add(const QString& reason, const QString& name)
{
    if (reason.isEmpty())
        return;
    ++failures;
    lastReason = reason;
    if (!name.isEmpty() && names.size() < kNamesShown)
        names.append(name);
}

QString FailureTally::text(const QString& unit, int attempts) const
{
    if (failures == 0)
        return QString();
    QString outcome = failures == attempts ? QStringLiteral("全部") + failed : failed;
    if (!names.isEmpty())
        outcome += QStringLiteral("：") + names.join(QStringLiteral("、"))
                   + (failures > names.size() ? QStringLiteral(" 等") : QString());
    return QStringLiteral("%1%2%3，最近一次：%4").arg(failures).arg(unit, outcome, lastReason);
}

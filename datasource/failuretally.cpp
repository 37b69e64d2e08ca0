#include "datasource/failuretally.h"

#include "datasource/httpget.h"

namespace {

// Three silent requests cost a minute and a half at the usual time limit: a
// walk of the whole pool would have taken an hour and more.
constexpr int kSilentAfterTimeouts = 3;
// Enough names to find the failed ones among a few; a long run's list would
// push the reason out of its line.
constexpr int kNamesShown = 3;

} // namespace

FailureTally::FailureTally(const QString& failed)
    : failed(failed)
{
}

void FailureTally::reset()
{
    failures = 0;
    timeoutsInARow = 0;
    names.clear();
    lastReason.clear();
}

void FailureTally::add(const QString& reason, const QString& name)
{
    timeoutsInARow = isTimeoutFailure(reason) ? timeoutsInARow + 1 : 0;
    if (reason.isEmpty())
        return;
    ++failures;
    lastReason = reason;
    if (!name.isEmpty() && names.size() < kNamesShown)
        names.append(name);
}

bool FailureTally::serviceSilent() const
{
    return timeoutsInARow >= kSilentAfterTimeouts;
}

QString FailureTally::silenceText() const
{
    if (!serviceSilent())
        return QString();
    return QStringLiteral("连续%1次下载超时,服务没有应答").arg(timeoutsInARow);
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

QString FailureTally::countText(const QString& unit) const
{
    return failures == 0 ? QString() : QStringLiteral("%1%2%3").arg(failures).arg(unit, failed);
}

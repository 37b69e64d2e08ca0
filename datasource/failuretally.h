#pragma once

// The failures of one run of many requests or writes, counted for the line a
// page shows beside what the run did bring: how many failed, which ones (the
// first few) where the page names them, why the last one did, and whether the
// service has stopped answering altogether. A plain value: it touches nothing
// and needs no widget, so the downloads' failures and the histories' unstored
// writes count alike.

#include <QString>
#include <QStringList>

class FailureTally
{
public:
    // `failed` says what befell each one counted: "下载失败" for requests.
    explicit FailureTally(const QString& failed = QStringLiteral("下载失败"));

    void reset();
    // One failure; an empty reason is no failure (a request that went well,
    // which ends a row of time-outs). `name` (a stock code) says which one
    // failed; the first few names are kept.
    void add(const QString& reason, const QString& name = QString());
    int count() const { return failures; }
    // Whether the last few requests, one after another, were all given up
    // for time (isTimeoutFailure, httpget.h): the service takes connections
    // and answers none, and a run that went on would wait out the time limit
    // of every request left.
    bool serviceSilent() const;
    // "连续3次下载超时,服务没有应答" while serviceSilent(), else "".
    QString silenceText() const;
    // "<count><unit><failed>，最近一次：<reason>" (unit e.g. "只股票", "次"),
    // or "" while nothing failed. When all the run's `attempts` failed,
    // "全部" stands before <failed> ("全部下载失败"). Names given to add()
    // follow <failed>: "：600000、600004、600006", then " 等" when more failed
    // than are named.
    QString text(const QString& unit, int attempts = -1) const;
    // "<count><unit><failed>" alone, short enough for a progress bar's line,
    // or "" while nothing failed.
    QString countText(const QString& unit) const;

private:
    QString failed;
    int failures = 0;
    int timeoutsInARow = 0;
    QStringList names;
    QString lastReason;
};

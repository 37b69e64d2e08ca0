#pragma once

// A page's status line, and the words it uses when downloads fail: the page's
// own words first, then the reason the request gave (httpget.h,
// answerFailure); after what a run of many brought, how many of it failed
// (FailureTally, which this header brings along). A page that shows such a
// line keeps what it showed before the failure, so that an empty list always
// means a real "nothing". Below them, a page's one search at a time
// (SearchState).

#include "datasource/failuretally.h"

#include <QString>

class QLabel;
class QWidget;

// A plain-text label for a page's status, hidden while it has nothing to say;
// a long text wraps within the page's width instead of widening the page.
QLabel* createStatusLabel(QWidget* parent);

// Lets `label` (plain text) take the width its page gives and wrap a long
// text there, a line higher for every line the text needs: a run that failed
// in more than one way says every cause whole, in any font.
void fitToPage(QLabel* label);

// Shows `text` on `label`, or hides the label for an empty text; the tool tip
// shows it too, as it stands.
void showStatus(QLabel* label, const QString& text);

// Rich text that shows `text` as it stands. Tool tips and the message box
// take whatever looks like markup for markup: a reason phrase, an error
// string, a path or a name from outside goes through this first, so that
// "<b>" or "<img src=…>" in it shows as those characters and loads nothing.
// Empty for an empty text (no tool tip).
QString plainRichText(const QString& text);

// "<what>失败：<reason>", e.g. "龙虎榜下载失败：HTTP 500 Internal Server Error".
QString failureText(const QString& what, const QString& reason);

// `result` followed by "；" and `failures` when there are any.
QString withFailures(const QString& result, const QString& failures);

// ---------------------------------------------------------------------------
// One search at a time

// A page's search from its start until the page learns its end. A download
// queue reports the end after its last page, a tick queue when it runs dry,
// and the page takes clicks meanwhile (the blocking GET serves events while
// it waits): a second search inside the first would list every row twice.
// The rows shown stay until the search's first answer replaces them, so that
// a search that brings nothing keeps them.
// (A page whose one request answers at once, and whose late answer must not
// show, takes a LatestRequest instead: widgets/latestrequest.h.)
//
//   if (!search.begin(statusLabel, "复盘股票"))   // one runs: its rows are on
//       return;                                   // their way, and the line says so
//   ... on every answer:  if (search.takeFirstAnswer()) clear the rows;
//   ... at the end:       search.end();
class SearchState
{
public:
    // A search starts: false, and nothing changes, while one is busy.
    Q_REQUIRED_RESULT bool begin();
    // As begin(); while one is busy, `status` says until its end that `what`
    // is being downloaded (underWayText), so that a click never goes unheard.
    Q_REQUIRED_RESULT bool begin(QLabel* status, const QString& what);
    // The search ended, whether anything came or not; a status line that
    // still says it was under way says again what it said before.
    void end();
    // "<what>正在下载，请稍候": the word for a search asked for during its own load.
    static QString underWayText(const QString& what);
    // From begin() until end().
    bool busy() const { return running; }
    // True from begin() until the search's first answer or its end.
    bool awaitingFirstAnswer() const { return awaitingFirst; }
    // True once a search, for its first answer (the one that replaces the
    // rows shown); false for later answers and outside a search.
    bool takeFirstAnswer();

private:
    bool running = false;
    bool awaitingFirst = false;
    // The line that says the search is under way, the word and what the
    // line said before it; the page owns the line and outlives its search.
    QLabel* underWayLine = nullptr;
    QString underWayWord;
    QString saidBefore;
};

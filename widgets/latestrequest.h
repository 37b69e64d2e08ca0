#pragma once

// Whether the answer of a click-started request still belongs to what the
// page shows. The blocking GET runs a local event loop (httpget.h): while it
// waits, the page takes clicks, and one of them may ask for another stock or
// replace the list before the answer is back; a request started meanwhile
// runs inside the first one's wait and comes back before it. Every request
// takes a ticket, and an answer whose ticket a later request or the page's
// moving on has passed is late: the page may keep it in its cache, but never
// shows it, so the last thing asked for is the one that shows.
//
//   QString body;
//   if (requests.ask(code, this, [&] { body = httpGet(...); },
//                    [&] { return selectedCode() == code; }) != LatestRequest::Answer::Latest)
//       return;                      // asked already, gone, or late
//   ... show body ...

#include <QString>

#include <functional>

class QObject;

class LatestRequest
{
public:
    enum class Answer {
        Asking,   // the latest request was out for this subject already: nothing
                  // was sent, and that request's answer shows when it comes
        Gone,     // the owner went away during the wait: touch nothing of it
        Late,     // the answer came after a later request or the page's moving
                  // on, or the page no longer shows its subject: keep it at
                  // most, never show it
        Latest,   // the answer came and is still what the page shows
    };

    // Runs `request`, a blocking fetch that serves events while it waits, as
    // the latest request of `owner` for `subject`, and says what became of
    // its answer. `stillShown`, asked once the answer is back and the owner
    // is still there, says whether the page still shows `subject` (its
    // selected row, say); none means it does.
    Answer ask(const QString& subject, QObject* owner, const std::function<void()>& request,
               const std::function<bool()>& stillShown = nullptr);
    // The page moved on (its list was replaced, it shows something it had
    // already): every answer still out is late.
    void forget();

private:
    int latest = 0;
    bool out = false;   // the latest request is out
    QString asking;     // its subject
};

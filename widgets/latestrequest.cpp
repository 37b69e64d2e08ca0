#include "widgets/latestrequest.h"

#include <QObject>
#include <QPointer>

LatestRequest::Answer LatestRequest::ask(const QString& subject, QObject* owner,
                                         const std::function<void()>& request,
                                         const std::function<bool()>& stillShown)
{
    // Asked again while its answer is on the way: the one answer serves both.
    if (out && asking == subject)
        return Answer::Asking;
    asking = subject;
    out = true;
    const int ticket = ++latest;
    const QPointer<QObject> alive(owner);
    request();
    // This guard may be part of the owner: nothing of it is read once the
    // owner is gone.
    if (!alive)
        return Answer::Gone;
    // A request started during this one's wait ran inside it and is back
    // first: a late ticket never finds a later request still out.
    if (ticket != latest)
        return Answer::Late;
    out = false;
    return !stillShown || stillShown() ? Answer::Latest : Answer::Late;
}

void LatestRequest::forget()
{
    ++latest;
    out = false;
}

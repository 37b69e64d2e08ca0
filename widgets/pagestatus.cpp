#include "widgets/pagestatus.h"

#include <QLabel>

QLabel* createStatusLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    fitToPage(label);
    label->hide();
    return label;
}

void fitToPage(QLabel* label)
{
    // Reasons come from the network and the providers: never markup.
    label->setTextFormat(Qt::PlainText);
    // Its width is the page's, never the text's; its height is what the text
    // needs at that width and no more, so the page's tables keep the rest.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setWordWrap(true);
}

void showStatus(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setToolTip(plainRichText(text));
    label->setVisible(!text.isEmpty());
}

QString plainRichText(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // "<qt>" makes it rich text whatever follows; lines stay lines.
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
}

QString failureText(const QString& what, const QString& reason)
{
    return QStringLiteral("%1失败：%2").arg(what, reason);
}

QString withFailures(const QString& result, const QString& failures)
{
    if (failures.isEmpty())
        return result;
    return result.isEmpty() ? failures : result + QStringLiteral("；") + failures;
}

// ---------------------------------------------------------------------------
// One search at a time

bool SearchState::begin()
{
    if (running)
        return false;
    running = true;
    awaitingFirst = true;
    return true;
}

bool SearchState::begin(QLabel* status, const QString& what)
{
    if (begin())
        return true;
    const QString word = underWayText(what);
    if (status != underWayLine || status->text() != word) {
        underWayLine = status;
        underWayWord = word;
        saidBefore = status->text();
    }
    showStatus(status, word);
    return false;
}

void SearchState::end()
{
    running = false;
    awaitingFirst = false;
    // What came since (a failure) stays; only the word is taken back.
    if (underWayLine && underWayLine->text() == underWayWord)
        showStatus(underWayLine, saidBefore);
    underWayLine = nullptr;
}

QString SearchState::underWayText(const QString& what)
{
    return QStringLiteral("%1正在下载，请稍候").arg(what);
}

bool SearchState::takeFirstAnswer()
{
    const bool first = awaitingFirst;
    awaitingFirst = false;
    return first;
}

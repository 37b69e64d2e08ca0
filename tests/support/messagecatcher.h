#pragma once

// Tests of pages that report through modal message boxes: the box would block
// the test, so a short timer closes each one and keeps what it said.

#include "widgets/vorelstockmsgbox.h"

#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

// What a user reads of `text` in a label of `format`, or in a tool tip: Qt
// draws an automatic one that looks like markup as markup.
inline QString textAsShown(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Closes every message box that opens and remembers "title|text" of each,
// the text as the box shows it.
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        connect(&timer, &QTimer::timeout, this, [this]() {
            auto* box = qobject_cast<VorelStockMsgBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QStringList texts;
            for (QLabel* label : box->findChildren<QLabel*>())
                texts << textAsShown(label->text(), label->textFormat());
            seen << box->windowTitle() + "|" + texts.join(QString());
            box->done(0);
        });
        timer.start(5);
    }
    QStringList seen;

private:
    QTimer timer;
};

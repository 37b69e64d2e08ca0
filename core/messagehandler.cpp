#include "core/messagehandler.h"

#include "core/crashhandler.h"
#include "core/datafolders.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Each entry is one line of the log, dated: a message of more than one line
// (a source's error ends in a line end, a page's note holds paragraphs) has
// its line ends dropped at its ends and each run of them inside made a blank.
QString oneLine(const QString& message)
{
    QString line;
    line.reserve(message.size());
    bool lineEnd = false;
    for (const QChar c : message) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lineEnd = true;
            continue;
        }
        if (lineEnd && !line.isEmpty())
            line += QLatin1Char(' ');
        lineEnd = false;
        line += c;
    }
    return line;
}

// Opened anew for each line: the handler runs on any thread, and a log that
// cannot be opened drops the line rather than logging its failure.
void appendToLog(const QString& line)
{
    QFile file(QString::fromLatin1(kLogFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << line << '\n';
}

QString& fatalExplanation()
{
    static QString explanation;
    return explanation;
}

// Says on the console why the program ends. An end explained to the user
// ends here; any other goes on to Qt's abort, whose crash dump holds the
// backtrace of the fault.
void endOnFatal(const QString& message)
{
    const QString& explanation = fatalExplanation();
    const QString said = explanation.isEmpty() ? QStringLiteral("Fatal: %1").arg(oneLine(message)) : explanation;
    std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
    std::fflush(stderr);
    if (!explanation.isEmpty())
        endWithoutDump();
}

} // namespace

QString logLine(QtMsgType type, const QString& message)
{
    const QString line = oneLine(message);
    QString text;
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        text = QStringLiteral("Debug: %1").arg(line);
        break;
    case QtWarningMsg:
        text = QStringLiteral("Warning: %1").arg(line);
        break;
    case QtCriticalMsg:
        text = QStringLiteral("Critical: %1").arg(line);
        break;
    case QtFatalMsg:
        text = QStringLiteral("Fatal: %1").arg(line);
        break;
    }
    const QDateTime now = QDateTime::currentDateTime();
    return now.date().toString("yyyy-MM-dd") + ' ' + now.time().toString() + ' ' + text;
}

void setFatalExplanation(const QString& explanation)
{
    fatalExplanation() = explanation;
}

void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    appendToLog(logLine(type, message));
    if (type == QtFatalMsg)
        endOnFatal(message);
}

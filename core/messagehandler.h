#pragma once

// The Qt message handler: every message is appended to "output.txt" in the
// working folder as "yyyy-MM-dd hh:mm:ss Debug: text", one line an entry.
//
// A fatal message ends the program. It is logged like the others ("Fatal: "),
// and said on the console too, where a user who started the program from a
// shell looks first: one line, the explanation set for the step under way or
// else the message itself.

#include <QString>
#include <QtGlobal>

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The log line for a message, without the line end. It is one line whatever
// the message holds: line ends at the message's ends are dropped, and each run
// of them inside becomes one blank.
QString logLine(QtMsgType type, const QString& message);

// What the console says, in one line, when a fatal message ends the program
// during a step whose failure the user can mend (the start of the window
// system without a display): the cause and what to do. Such an end is no
// fault of the program and leaves no crash dump. Empty: no such step runs.
void setFatalExplanation(const QString& explanation);

#pragma once

// The start of main() for the benchmarks that make windows or the
// application object: Google Benchmark's own arguments, and the offscreen
// platform unless another one is set.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// False when the command line holds arguments that are no benchmark's.
inline bool startBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// While it lives, what the program prints on standard output (its
// "addon count:" line at every start) goes nowhere, so that only the
// benchmarks' figures stand between the lines of the report.
class ProgramOutputHidden
{
public:
    ProgramOutputHidden()
    {
        std::fflush(stdout);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0 && kept >= 0)
            ::dup2(nowhere, STDOUT_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    ~ProgramOutputHidden()
    {
        std::fflush(stdout);
        if (kept >= 0) {
            ::dup2(kept, STDOUT_FILENO);
            ::close(kept);
        }
    }
    ProgramOutputHidden(const ProgramOutputHidden&) = delete;
    ProgramOutputHidden& operator=(const ProgramOutputHidden&) = delete;

private:
    int kept = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
};

// The memory an install's failure costs when the agent fails after 50 MB of
// output in short lines: its output read and decoded, and the failure message
// built from it. Run once; the counters give the output's size, the process's
// peak resident memory before and after, and the peak per byte of output.
#include "agent.h"
#include "environment.h"
#include "install_task.h"
#include "process_setup.h"
#include "runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// About 50 MB, in lines of 36 bytes.
const QByteArray outputLine = "Extracting resources/panel/index.js";
constexpr qint64 outputLines = 1'456'356;
const double outputBytes = double(outputLines) * double(outputLine.size() + 1);

double peakResidentBytes() {
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return double(usage.ru_maxrss); // in bytes there
#else
    return double(usage.ru_maxrss) * 1024; // in kilobytes here
#endif
}

// An agent that prints outputLines lines and fails. Not yes | head: it starts
// with SIGPIPE ignored, and a yes that does not check its writes never stops.
QString makeVerboseAgent(const QTemporaryDir& folder) {
    QString path = folder.filePath(QStringLiteral("agent"));
    QFile agent(path);
    if (!agent.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s: %s", qPrintable(path), qPrintable(agent.errorString()));
    agent.write("#!/bin/sh\nawk 'BEGIN { for (i = 0; i < " + QByteArray::number(outputLines) +
                "; i++) print \"" + outputLine + "\" }'\nexit 1\n");
    agent.close();
    agent.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void failureOfLongOutput(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString agent = makeVerboseAgent(folder);
    const double before = peakResidentBytes();
    for ([[maybe_unused]] auto _ : state) {
        const RunResult install =
            run(installArguments(QStringLiteral("Korvane.ccx")), agent, environmentNow());
        const QString message = installFailureMessage(install.output);
        benchmark::DoNotOptimize(message.size());
    }
    const double peak = peakResidentBytes();
    state.counters["output_MB"] = outputBytes / 1e6;
    state.counters["peak_before_MB"] = before / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_output_byte"] = peak / outputBytes;
}

} // namespace

BENCHMARK(failureOfLongOutput)->Iterations(1)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    setUpProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

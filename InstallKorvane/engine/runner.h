#pragma once

#include "environment.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct RunResult {
    std::int32_t status = 0; // exit code, a signal's number, or -1 when it did not start
    QString output;          // stdout and stderr together; empty unless valid UTF-8
    friend bool operator==(const RunResult&, const RunResult&) = default;
};

// Runs the agent at `agentPath` with `arguments` passed verbatim (no shell)
// and exactly `environment`, blocking until it and every process still
// holding its output have closed that output, then until it has exited.
// Standard input and working directory are the installer's; no signal is
// blocked; it runs in a session of its own, with no controlling terminal.
// When it cannot be started, the status is -1 and the output the system's
// description of the error. Never throws. setUpProcess() must have run.
[[nodiscard]] RunResult run(const QStringList& arguments, const QString& agentPath,
                            const Environment& environment);

// Starts `program` as run() starts the agent, but with the installer's own
// standard output and error and its starting signal dispositions (what
// signalsIgnoredSinceStart() names at its default), and returns at once:
// true when it started. Its exit is collected in the background. Never
// throws. With run(), the only way the installer starts another program.
[[nodiscard]] bool startDetached(const QString& program, const QStringList& arguments,
                                 const Environment& environment);

// `bytes` as text when they are valid UTF-8 (no overlong forms, no encoded
// surrogates, nothing above U+10FFFF, no cut-off sequence); otherwise empty.
[[nodiscard]] QString decodeStrictUtf8(QByteArrayView bytes);

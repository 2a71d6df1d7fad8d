#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

struct RunResult {
    std::int32_t status = 0; // exit code, a signal's number, or -1 when it did not start
    QString output;          // stdout and stderr together; empty unless valid UTF-8
};

// Runs the agent at `agentPath` with `arguments` (no shell), blocking until it
// has closed its output and exited. Never throws.
RunResult run(const QStringList& arguments, const QString& agentPath);

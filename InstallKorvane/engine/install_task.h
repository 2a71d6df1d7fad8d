#pragma once

#include "environment.h"
#include "phase.h"

#include <QString>

#include <memory>

class MainThreadJobs;

// Starts the background half of an install: the waits between steps, the test
// for the agent, both runs of the agent and the building of the failure
// message. It reaches the model only through `jobs`, waiting for each, and
// ends with the model's finish(), also when something in it throws (running
// out of memory included): then with a failed phase that says so. The agent
// runs with `agentEnvironment`. Throws std::system_error when no thread can
// be started, std::bad_alloc when there is no memory for it.
void launchInstallTask(std::shared_ptr<MainThreadJobs> jobs, QString packagePath, QString agentPath,
                       Environment agentEnvironment);

// The failed phase of an install that ran out of memory; it takes no memory.
[[nodiscard]] Phase ranOutOfMemory() noexcept;

// What the user is told when the install did not take: a fixed sentence and
// the last two non-empty lines of the agent's install output, joined by a
// space, each cut to its last 2,000 characters after "…" where it is longer.
// A carriage return and line feed pair does not end a line.
[[nodiscard]] QString installFailureMessage(const QString& installOutput);

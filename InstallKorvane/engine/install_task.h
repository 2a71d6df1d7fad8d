#pragma once

#include "environment.h"

#include <QString>

#include <memory>

class MainThreadJobs;

// Starts the background half of an install: the waits between steps, the test
// for the agent, both runs of the agent and the building of the failure
// message. It reaches the model only through `jobs`, waiting for each, and
// ends with the model's finish(). The agent runs with `agentEnvironment`.
// Throws std::system_error when no thread can be started.
void launchInstallTask(std::shared_ptr<MainThreadJobs> jobs, QString packagePath, QString agentPath,
                       Environment agentEnvironment);

// What the user is told when the install did not take: a fixed sentence and
// the last two non-empty lines of the agent's install output, joined by a
// space, each cut to its last 2,000 characters after "…" where it is longer.
// A carriage return and line feed pair does not end a line.
QString installFailureMessage(const QString& installOutput);

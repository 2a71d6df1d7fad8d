#pragma once

#include <sys/types.h>

// The agent's output after the installer has gone. When the installer quits
// mid-install the agent runs on in a session of its own; with nobody reading
// its output, each later write of its own would fail (EPIPE), and an agent
// that counts that as a failure would end its install differently from one
// that was watched. So on the way out the installer hands the output to a
// small reader, which reads and discards it until its end or until the agent
// has exited, whichever comes first, and then exits: the installer's own
// binary started again, in a session of its own, with readerArgument.

// The private argument that makes the installer's binary that reader.
inline constexpr const char* agentOutputReaderArgument = "--read-agent-output";

// Held by the runner while it reads an agent's output: the agent `pid`,
// just started and not yet waited for, writes to the pipe whose read end is
// `output`. Destroyed before the runner closes `output` or waits for `pid`.
class RunningAgentOutput {
public:
    RunningAgentOutput(int output, pid_t pid);
    ~RunningAgentOutput();
    RunningAgentOutput(const RunningAgentOutput&) = delete;
    RunningAgentOutput& operator=(const RunningAgentOutput&) = delete;
};

// On the way out (the window closed, the application quit or signalled):
// when an agent is at work, starts the reader on its output and returns at
// once. From then on the runner, should it come to the end of the output,
// waits until the process has gone; so only call it as the process ends.
void handOverAgentOutput();

// The reader's main(), given the arguments it was started with.
[[nodiscard]] int readAgentOutput(int argc, char* argv[]);

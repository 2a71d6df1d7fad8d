#pragma once

#include <csignal>

// Settings of the whole process that the engine relies on, made once, by
// main() before any thread exists (a signal disposition changed while other
// threads run races with them), and by the engine's tests in their set-up:
// - standard output and error are open: where a launcher closed them,
//   /dev/null takes their place, so that no descriptor opened later lands on
//   1 or 2 and receives the warnings meant for them; standard input is left
//   as it is, since the agent is given the installer's own;
// - SIGPIPE is ignored: the agent inherits that (ignored signals stay ignored
//   across exec), so an agent still writing after the installer has gone gets
//   EPIPE instead of being killed halfway through an install, and so does
//   the installer;
// - an ignored SIGCHLD, which a launcher may leave and which survives exec,
//   goes back to its default, or the agent would leave no status to wait
//   for; a handler someone installed is left alone.
void setUpProcess();

// Whether setUpProcess() has run; the runner refuses to start an agent before.
[[nodiscard]] bool processIsSetUp();

// The signals setUpProcess() ignores that the installer was not started
// ignoring (SIGPIPE, unless it was): a program that is to start with the
// installer's starting dispositions, as the desktop's opener does, has them
// at their default.
[[nodiscard]] sigset_t signalsIgnoredSinceStart();

#pragma once

#include "environment.h"

#include <QUrl>

// Opens `url` with the application the desktop has registered for it; the
// answer is not used. On Linux the desktop's opener, xdg-open, found on the
// PATH of `startingEnvironment`, is started with exactly that environment,
// as the agent is, so that nothing the installer set for itself (its
// rendering settings, its disabled session bus) reaches the opener or the
// program it starts. On macOS, Launch Services opens it and starts the
// application in an environment of its own.
void openWithDesktop(const QUrl& url, const Environment& startingEnvironment);

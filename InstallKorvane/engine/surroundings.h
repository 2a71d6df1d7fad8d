#pragma once

#include "environment.h"

#include <QString>
#include <QUrl>

#include <functional>

// What the engine reaches outside the process. The program always uses
// programSurroundings(); tests and the demo build hand the model their own.
struct Surroundings {
    QString agentPath;                       // the installer agent to run
    QString applicationsFolder;              // where Premiere Pro folders are listed
    QString resourcesFolder;                 // the folder holding the plugin package
    std::function<void(const QUrl&)> opener; // opens a file with its registered application
    // What the agent is started with; the program's is the environment the
    // installer itself was started with.
    Environment agentEnvironment = environmentNow();
};

// The program's own: upiaPath, "/Applications", the running build's resources
// folder, the desktop's opener and `startingEnvironment` for the agent and
// the opener alike.
[[nodiscard]] Surroundings programSurroundings(Environment startingEnvironment);

// What a Model created without arguments uses: what main() or a test or demo
// build set before the first model was created, else the program's own with
// the environment as it is now.
[[nodiscard]] Surroundings defaultSurroundings();
void setDefaultSurroundings(Surroundings surroundings);

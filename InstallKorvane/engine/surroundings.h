#pragma once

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
};

// The program's own: upiaPath, "/Applications", the running build's resources
// folder and the desktop's URL opener.
Surroundings programSurroundings();

// What a Model created without arguments uses (programSurroundings() unless a
// test or demo build replaced it before the first model was created).
Surroundings defaultSurroundings();
void setDefaultSurroundings(Surroundings surroundings);

#pragma once

#include <QString>

// The folder holding the installer's fonts, images and plugin package:
// Contents/Resources in the macOS bundle, <prefix>/share/InstallKorvane beside
// an installed or built binary's bin/ folder.
QString resourcesFolder();

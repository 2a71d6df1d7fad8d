// The installer as it is, but with a simulated agent and a Premiere Pro folder
// shipped beside the build, so its whole install can be watched anywhere.
// Run it with --fail to watch a failing install.

#include "display_check.h"
#include "installer_app.h"
#include "output_handover.h"
#include "process_setup.h"
#include "resources.h"
#include "surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

int main(int argc, char* argv[]) {
    // Started again, on the way out of an install, as the reader of the
    // agent's output (output_handover.h).
    if (argc > 1 && std::string_view(argv[1]) == agentOutputReaderArgument)
        return readAgentOutput(argc, argv);
    const bool failing = std::any_of(
        argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == "--fail"; });
    setUpProcess();
    Environment startingEnvironment = environmentNow();
    const DisplayChoice display = chooseGraphicalDisplay();
    if (!display.missing.empty()) {
        std::fputs(noDisplayLine(display.missing,
                                 "without one, the demo runs under a virtual "
                                 "display: xvfb-run -a build/bin/InstallKorvaneDemo")
                       .c_str(),
                   stderr);
        return EXIT_FAILURE;
    }
    InstallerApp app(argc, argv, display);
    // Told through its environment, the simulated agent fails.
    if (failing)
        startingEnvironment.append("KORVANE_DEMO_FAILS=1");

    const QDir demo(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../share/InstallKorvaneDemo")));
    Surroundings surroundings = programSurroundings(std::move(startingEnvironment));
    surroundings.agentPath = demo.filePath(QStringLiteral("simulated-agent"));
    surroundings.applicationsFolder = demo.filePath(QStringLiteral("Applications"));
    surroundings.resourcesFolder = resourcesFolder();
    setDefaultSurroundings(std::move(surroundings));
    return app.exec();
}

#include "app/display_check.h"
#include "app/installer_app.h"
#include "output_handover.h"
#include "process_setup.h"
#include "surroundings.h"

#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

int main(int argc, char* argv[]) {
    // Started again, on the way out of an install, as the reader of the
    // agent's output (output_handover.h).
    if (argc > 1 && std::string_view(argv[1]) == agentOutputReaderArgument)
        return readAgentOutput(argc, argv);
    // Before anything opens a descriptor or starts a thread.
    setUpProcess();
    // Before Qt or the installer's own settings change it: the agent and the
    // desktop's opener are started with exactly the environment the installer
    // was started with.
    Environment startingEnvironment = environmentNow();
    const DisplayChoice display = chooseGraphicalDisplay();
    if (!display.missing.empty()) {
        std::fputs(noDisplayLine(display.missing).c_str(), stderr);
        return EXIT_FAILURE;
    }
    // The installer takes no command-line arguments, Qt's own options among
    // them: Qt is given the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    InstallerApp app(qtArgc, qtArgv, display);
    setDefaultSurroundings(programSurroundings(std::move(startingEnvironment)));
    return app.exec();
}

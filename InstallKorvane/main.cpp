#include "shell/installer_app.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

int main(int argc, char* argv[]) {
    InstallerApp app(argc, argv);
    return app.exec();
}

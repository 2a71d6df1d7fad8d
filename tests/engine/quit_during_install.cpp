// Starts an install from a model that QML creates, as the window does, and
// quits the application after a given time, while the install still runs.
// Arguments: agent path, applications folder, resources folder, milliseconds
// until quitting, and milliseconds the process lingers once the model is gone
// (a slow teardown, in which the install task wakes up to a destroyed model).
// On its way out it hands an agent's output over as the installer does.

#include "output_handover.h"
#include "process_setup.h"
#include "surroundings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

int main(int argc, char* argv[]) {
    if (argc > 1 && std::string_view(argv[1]) == agentOutputReaderArgument)
        return readAgentOutput(argc, argv);
    setUpProcess();
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6)
        return 2;
    setDefaultSurroundings({arguments[1], arguments[2], arguments[3], [](const QUrl&) {}});

    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->loadData(
        "import QtQml\nimport InstallKorvane\nModel { Component.onCompleted: start() }");
    if (engine->rootObjects().isEmpty())
        return 3;
    QTimer::singleShot(arguments[4].toInt(), &app, &QCoreApplication::quit);
    const int status = app.exec();
    handOverAgentOutput();

    engine.reset(); // destroys the model
    std::this_thread::sleep_for(std::chrono::milliseconds(arguments[5].toInt()));
    return status;
}

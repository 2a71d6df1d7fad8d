#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // The QML module is compiled into the binary under qrc:/InstallKorvane.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/InstallKorvane/shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}

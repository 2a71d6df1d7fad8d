#include "qml_test_time.h"
#include "theme.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

// What the application does before its QML loads: the brand fonts registered
// from the build's resources and the compiled-in module made importable.
class ComponentSetup final : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { theme::registerBrandFonts(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        TestTime::registerForQml();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(components, ComponentSetup)
#include "quick_main.moc"

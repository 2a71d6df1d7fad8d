#include "fixture.h"
#include "qml_test_time.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

// Gives the view tests the installer's QML module and their fixture.
class Setup final : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        qmlRegisterSingletonInstance("Fixtures", 1, 0, "Fixture", &m_fixture);
        TestTime::registerForQml();
    }

private:
    Fixture m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(screens, Setup)

#include "tst_screens.moc"

#include "qml_test_time.h"

#include <QQmlEngine>

void TestTime::registerForQml() {
    // Each engine owns the one it is given.
    qmlRegisterSingletonType<TestTime>("TestSupport", 1, 0, "TestTime",
                                       [](QQmlEngine*, QJSEngine*) { return new TestTime; });
}

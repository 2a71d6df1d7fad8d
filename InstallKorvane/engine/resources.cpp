#include "resources.h"

#include <QCoreApplication>
#include <QDir>

QString resourcesFolder() {
    const QDir binary(QCoreApplication::applicationDirPath());
#ifdef Q_OS_MACOS
    return QDir::cleanPath(binary.filePath(QStringLiteral("../Resources")));
#else
    return QDir::cleanPath(binary.filePath(QStringLiteral("../share/InstallKorvane")));
#endif
}

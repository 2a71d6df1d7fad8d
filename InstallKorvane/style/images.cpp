#include "images.h"

#include "resources.h"

#include <QFileInfo>

QUrl imageUrl(const QString& name) {
    const QString path =
        resourcesFolder() + QStringLiteral("/Images/") + name + QStringLiteral(".png");
    return QFileInfo(path).isFile() ? QUrl::fromLocalFile(path) : QUrl();
}

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Images by name: <resources>/Images/<name>.png, with <name>@2x.png beside it
// for high-density screens (Qt's Image picks the @2x file by itself).
[[nodiscard]] QUrl imageUrl(const QString& name);

class Images final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Images)
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // An empty URL when the resources hold no such image.
    Q_INVOKABLE QUrl url(const QString& name) const { return imageUrl(name); }
};

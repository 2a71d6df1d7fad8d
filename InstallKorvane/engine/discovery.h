#pragma once

#include <QString>
#include <QStringList>

#include <optional>

inline const QString productName = QStringLiteral("Korvane");

// Names of the entries of `applicationsFolder` that begin with
// "Adobe Premiere Pro 20", in ascending code-point order. Empty when none
// match or the folder cannot be listed.
QStringList premiereVersions(const QString& applicationsFolder = QStringLiteral("/Applications"));

// The plugin package's absolute path in `resourcesFolder`, if it is there.
std::optional<QString> packagePath(const QString& resourcesFolder);

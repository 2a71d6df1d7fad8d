#pragma once

#include <QString>
#include <QStringList>

#include <optional>

inline const QString productName = QStringLiteral("Korvane");

// Names of the entries directly inside `applicationsFolder` (of any kind:
// folders, files, hidden entries, broken links) that begin with
// "Adobe Premiere Pro 20", case-sensitively, in ascending order of Unicode
// code points, canonically equivalent names comparing equal. Empty when none
// match or the folder cannot be listed.
[[nodiscard]] QStringList
premiereVersions(const QString& applicationsFolder = QStringLiteral("/Applications"));

// The plugin package's absolute path in `resourcesFolder`, if it is there.
// Looked up afresh on every call.
[[nodiscard]] std::optional<QString> packagePath(const QString& resourcesFolder);

#include "discovery.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString premierePrefix = QStringLiteral("Adobe Premiere Pro 20");

// A name's sort key: its canonical composition as code points, so that names
// differing only in how accents are encoded compare equal, and characters
// beyond U+FFFF sort after every character below it (UTF-16 code units would
// put them among U+D800..U+DFFF).
QList<uint> codePointKey(const QString& name) {
    return name.normalized(QString::NormalizationForm_C).toUcs4();
}

} // namespace

QStringList premiereVersions(const QString& applicationsFolder) {
    // System takes in broken links; Hidden the entries whose names start with a dot.
    const QStringList entries =
        QDir(applicationsFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Unsorted);
    std::vector<std::pair<QList<uint>, QString>> matches;
    for (const QString& name : entries) {
        if (name.startsWith(premierePrefix, Qt::CaseSensitive))
            matches.emplace_back(codePointKey(name), name);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    names.reserve(qsizetype(matches.size()));
    for (auto& match : matches)
        names.append(std::move(match.second));
    return names;
}

std::optional<QString> packagePath(const QString& resourcesFolder) {
    if (resourcesFolder.isEmpty())
        return std::nullopt;
    const QFileInfo package(QDir(resourcesFolder), productName + QStringLiteral(".ccx"));
    if (!package.exists())
        return std::nullopt;
    return package.absoluteFilePath();
}

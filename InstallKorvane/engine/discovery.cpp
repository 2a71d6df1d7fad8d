#include "discovery.h"

// Placeholder until discovery is written.
QStringList premiereVersions(const QString&) {
    return {};
}
std::optional<QString> packagePath(const QString&) {
    return std::nullopt;
}

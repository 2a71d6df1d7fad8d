#include "surroundings.h"

#include "../shell/resources.h"
#include "agent.h"

#include <QDesktopServices>

Surroundings programSurroundings() {
    return {upiaPath, QStringLiteral("/Applications"), resourcesFolder(),
            [](const QUrl& url) { QDesktopServices::openUrl(url); }};
}

namespace {
std::optional<Surroundings>& replacedDefault() {
    static std::optional<Surroundings> surroundings;
    return surroundings;
}
} // namespace

Surroundings defaultSurroundings() {
    return replacedDefault() ? *replacedDefault() : programSurroundings();
}

void setDefaultSurroundings(Surroundings surroundings) {
    replacedDefault() = std::move(surroundings);
}

#include "surroundings.h"

#include "agent.h"
#include "resources.h"

#include <QDesktopServices>

Surroundings programSurroundings(Environment startingEnvironment) {
    return {upiaPath, QStringLiteral("/Applications"), resourcesFolder(),
            [](const QUrl& url) { QDesktopServices::openUrl(url); },
            std::move(startingEnvironment)};
}

namespace {
std::optional<Surroundings>& replacedDefault() {
    static std::optional<Surroundings> surroundings;
    return surroundings;
}
} // namespace

Surroundings defaultSurroundings() {
    return replacedDefault() ? *replacedDefault() : programSurroundings(environmentNow());
}

void setDefaultSurroundings(Surroundings surroundings) {
    replacedDefault() = std::move(surroundings);
}

#include "surroundings.h"

#include "agent.h"
#include "desktop_opener.h"
#include "resources.h"

Surroundings programSurroundings(Environment startingEnvironment) {
    auto opener = [environment = startingEnvironment](const QUrl& url) {
        openWithDesktop(url, environment);
    };
    return {upiaPath, QStringLiteral("/Applications"), resourcesFolder(), std::move(opener),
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

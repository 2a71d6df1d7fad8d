#include "runner.h"

// Placeholder until the runner is written.
RunResult run(const QStringList&, const QString&) {
    return {-1, {}};
}

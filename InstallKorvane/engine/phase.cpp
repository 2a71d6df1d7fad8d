#include "phase.h"

size_t qHash(const Phase& phase, size_t seed) noexcept {
    seed = qHashMulti(seed, int(phase.kind()));
    if (phase.kind() == Phase::Failed)
        seed = qHash(phase.message(), seed);
    return seed;
}

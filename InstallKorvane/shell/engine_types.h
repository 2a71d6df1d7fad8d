#pragma once

#include "change_animation.h"
#include "model.h"
#include "phase.h"

#include <QtQml/qqmlregistration.h>

// The engine's types as QML sees them; the engine itself knows nothing of QML.
struct ModelForeign {
    Q_GADGET
    QML_FOREIGN(Model)
    QML_NAMED_ELEMENT(Model)
};

struct PhaseForeign {
    Q_GADGET
    QML_FOREIGN(Phase)
    QML_VALUE_TYPE(phase)
};

namespace PhaseCases {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(PhaseCase)
QML_NAMED_ELEMENT(Phase)
} // namespace PhaseCases

struct ChangeAnimationForeign {
    Q_GADGET
    QML_FOREIGN(ChangeAnimation)
    QML_VALUE_TYPE(changeAnimation)
};

namespace ChangeAnimationCurves {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ChangeAnimationCurve)
QML_NAMED_ELEMENT(ChangeAnimation)
} // namespace ChangeAnimationCurves

#pragma once

#include "change_animation.h"
#include "discovery.h"
#include "model.h"
#include "phase.h"

#include <QObject>
// QML_FOREIGN needs the whole of qqml.h, not only the registration macros.
#include <QtQml/qqml.h>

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

// The phases QML writes, as typed values (`m.phase = Phases.ready`), so that
// the binding compiles and no number has to convert to a phase.
class Phases final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Phases)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Phase ready READ ready CONSTANT FINAL)

public:
    using QObject::QObject;
    static Phase ready() { return Phase::ready(); }
};

// The product the installer installs, by the engine's name for it.
class Product final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Product)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT FINAL)

public:
    using QObject::QObject;
    QString name() const { return productName; }
};

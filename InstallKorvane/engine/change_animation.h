#pragma once

#include <QObject>

// The curves of a change's animation, kept apart from ChangeAnimation so that
// QML can name them (ChangeAnimation.EaseOut, ...).
namespace ChangeAnimationCurve {
Q_NAMESPACE
enum Curve { None, EaseOut, EaseInOut };
Q_ENUM_NS(Curve)
} // namespace ChangeAnimationCurve

// The animation a model write is made in, readable by views while the change
// signal of that write is delivered.
class ChangeAnimation {
    Q_GADGET
    Q_PROPERTY(ChangeAnimationCurve::Curve curve READ curve CONSTANT)
    Q_PROPERTY(double duration READ duration CONSTANT)

public:
    using Curve = ChangeAnimationCurve::Curve;
    using enum ChangeAnimationCurve::Curve;

    ChangeAnimation() = default;
    ChangeAnimation(Curve curve, double duration)
        : m_curve(curve)
        , m_duration(duration) {}

    Curve curve() const { return m_curve; }
    double duration() const { return m_duration; } // seconds

    friend bool operator==(const ChangeAnimation&, const ChangeAnimation&) = default;

private:
    Curve m_curve = None;
    double m_duration = 0;
};

#pragma once

#include "dot_pattern.h"

#include <QAbstractAnimation>
#include <QDateTime>
#include <QQuickItem>

#include <functional>
#include <optional>

// The wall clock, in seconds since 2001-01-01 00:00:00 UTC.
[[nodiscard]] double secondsSince2001();
// `date` in seconds since 2001-01-01 00:00:00 UTC.
[[nodiscard]] double secondsSince2001(const QDateTime& date);

// The animated field of dots behind every screen: a grid of dots in bone,
// largest at the top-right, breathing in a wave that travels across the grid,
// with a ring of brighter dots spreading from near the bottom-left for a few
// seconds after `rippleAt`. Every display frame computes the picture afresh
// from the wall clock, the item's size and the two properties, and draws it
// only where it differs from the picture on screen by a level of colour in
// some pixel, or while the ripple runs: the wave is slow, and most frames
// would draw the same picture again. It takes no pointer input, so clicks and
// drags reach whatever lies behind it.
// Not final: QML creates it as a class of Qt's that derives from it.
class DotField : public QQuickItem {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DotField)
    QML_ELEMENT
    Q_PROPERTY(double speed MEMBER m_speed NOTIFY speedChanged FINAL)
    // Invalid means no ripple.
    Q_PROPERTY(QDateTime rippleAt MEMBER m_rippleAt NOTIFY rippleAtChanged FINAL)

public:
    explicit DotField(QQuickItem* parent = nullptr);

    // The frame the field shows at `now`, seconds since 2001-01-01 00:00:00 UTC.
    [[nodiscard]] DotFrame frameAt(double now) const;

    // Where the field reads the time of each frame: the wall clock, unless a
    // test holds the picture still.
    void setClock(std::function<double()> clock);

signals:
    void speedChanged();
    void rippleAtChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    // Runs the frame ticker while the field is shown in a window.
    void followVisibility(bool inWindow);
    // Each display frame: asks for the field to be drawn if this frame's
    // picture would look different from the one on screen.
    void frameDue();

    QAbstractAnimation* m_ticker;
    double m_speed = 1.0;
    QDateTime m_rippleAt;
    // The picture on screen, and this frame's, to compare with it.
    DotPattern m_shown;
    DotPattern m_due;
    // The time of the display frame whose picture is to be drawn next.
    std::optional<double> m_dueAt;
    // Whether the software scene graph's painter draws the dots.
    bool m_painted = false;
    std::function<double()> m_clock = [] { return secondsSince2001(); };
};

#pragma once

#include "dot_pattern.h"

#include <QAbstractAnimation>
#include <QDateTime>
#include <QQuickItem>

#include <functional>

// The wall clock, in seconds since 2001-01-01 00:00:00 UTC.
double secondsSince2001();
// `date` in seconds since 2001-01-01 00:00:00 UTC.
double secondsSince2001(const QDateTime& date);

// The animated field of dots behind every screen: a grid of dots in bone,
// largest at the top-right, breathing in a wave that travels across the grid,
// with a ring of brighter dots spreading from near the bottom-left for a few
// seconds after `rippleAt`. Every frame is drawn afresh from the wall clock, the
// item's size and the two properties; it takes no pointer input, so clicks and
// drags reach whatever lies behind it.
class DotField : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double speed MEMBER m_speed NOTIFY speedChanged)
    // Invalid means no ripple.
    Q_PROPERTY(QDateTime rippleAt MEMBER m_rippleAt NOTIFY rippleAtChanged)

public:
    explicit DotField(QQuickItem* parent = nullptr);

    // The frame the field shows at `now`, seconds since 2001-01-01 00:00:00 UTC.
    DotFrame frameAt(double now) const;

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

    QAbstractAnimation* m_ticker;
    double m_speed = 1.0;
    QDateTime m_rippleAt;
    DotPattern m_pattern;
    std::function<double()> m_clock = [] { return secondsSince2001(); };
};

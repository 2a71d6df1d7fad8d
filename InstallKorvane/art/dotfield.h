#pragma once

#include "dot_change.h"
#include "dot_pattern.h"

#include <QAbstractAnimation>
#include <QDateTime>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTimer>

#include <functional>
#include <optional>

// The wall clock, in seconds since 2001-01-01 00:00:00 UTC.
[[nodiscard]] double secondsSince2001();
// `date` in seconds since 2001-01-01 00:00:00 UTC.
[[nodiscard]] double secondsSince2001(const QDateTime& date);

// The animated field of dots behind every screen: a grid of dots in bone,
// largest at the top-right, breathing in a wave that travels across the grid,
// with a ring of brighter dots spreading from near the bottom-left for a few
// seconds after `rippleAt`. Each frame it draws is computed afresh from its own
// date on the wall clock, the item's size and the two properties. Between
// frames nothing runs: after each, the field sleeps until the first display
// frame on which some pixel could have moved by a level of colour, looks, and
// draws the picture if it has or sleeps again; the wave is slow. Only while
// the ripple runs does it ask for every display frame. It takes no pointer
// input, so clicks and drags reach whatever lies behind it.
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
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Draws while the field is shown in a window, and sleeps while it is not.
    void followVisibility(bool inWindow);
    // After a frame is drawn: every display frame while the ripple runs,
    // otherwise a sleep until the picture can next have changed.
    void frameDrawn();
    // When a pixel could have moved by a level since the picture on screen:
    // draws this moment's picture if one has, or sleeps again.
    void changeDue();
    // Each frame the window prepares, the field's or another's.
    void windowFramePrepared();
    // Asks for this moment's picture to be drawn.
    void askForFrame();
    // The display's frames a second.
    double refreshRate() const;
    // Sleeps until the first display frame at or after `date`, in seconds
    // since 2001 on the field's clock.
    void wakeAt(double date);
    // How the field's dots reach the window's pixels.
    DotInk ink() const;
    // How fast the frame's pixels can change, in levels a second.
    double levelRate(const DotFrame& frame, const DotInk& ink);

    QTimer m_changeDue;
    QMetaObject::Connection m_windowFrames;
    // Since the window last prepared a frame the field did not ask for.
    QElapsedTimer m_sinceOthersFrame;
    bool m_askedForFrame = false;
    // Asks on every display frame while it runs: the ripple's, or one changed
    // picture's on the next, while something else draws on every one.
    QAbstractAnimation* m_ticker;
    double m_speed = 1.0;
    QDateTime m_rippleAt;
    // The picture on screen, its date, and this moment's, to compare with it.
    DotPattern m_shown;
    double m_shownAt = 0;
    DotPattern m_due;
    // The bound levelRate() last worked out, and what it depends on.
    struct LevelRate {
        double width = -1;
        double height = -1;
        double speed = 0;
        DotInk ink;
        double levels = 0;
    } m_levelRate;
    // Whether the software scene graph's painter draws the dots.
    bool m_painted = false;
    std::function<double()> m_clock = [] { return secondsSince2001(); };
};

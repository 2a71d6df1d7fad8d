#include "dotfield.h"

#include "dot_geometry_node.h"
#include "dot_painter_node.h"
#include "theme.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <chrono>

namespace {
// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double unixTimeOf2001 = 978307200;

// An animation without end, advanced by the window's animation driver once for
// every frame it draws, at the display's pace (or, where buffer swaps do not
// wait for the display, at its refresh interval): each tick asks for the field
// again. Asking from the drawing itself instead would draw as fast as the
// renderer can wherever swaps do not wait.
class FrameTicker final : public QAbstractAnimation {
public:
    explicit FrameTicker(QQuickItem* item)
        : QAbstractAnimation(item)
        , m_item(item) {}

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_item->update(); }

private:
    QQuickItem* m_item;
};
} // namespace

double secondsSince2001() {
    using namespace std::chrono;
    const auto sinceUnixEpoch = system_clock::now().time_since_epoch();
    return duration<double>(sinceUnixEpoch).count() - unixTimeOf2001;
}

double secondsSince2001(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000 - unixTimeOf2001;
}

DotField::DotField(QQuickItem* parent)
    : QQuickItem(parent) {
    // Drawn, but deaf: no mouse buttons, no hover, no touch are accepted, so
    // every event falls through to the items behind.
    setFlag(ItemHasContents);
    m_ticker = new FrameTicker(this);
}

void DotField::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        followVisibility(data.window != nullptr);
    else if (change == ItemVisibleHasChanged)
        followVisibility(window() != nullptr);
}

void DotField::followVisibility(bool inWindow) {
    if (inWindow && isVisible())
        m_ticker->start();
    else
        m_ticker->stop();
}

DotFrame DotField::frameAt(double now) const {
    DotFrame frame;
    frame.time = now;
    frame.width = width();
    frame.height = height();
    frame.speed = m_speed;
    if (m_rippleAt.isValid())
        frame.sinceRipple = now - secondsSince2001(m_rippleAt);
    return frame;
}

void DotField::setClock(std::function<double()> clock) {
    m_clock = std::move(clock);
    update();
}

QSGNode* DotField::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    m_pattern.compute(frameAt(m_clock()));
    const auto& dots = m_pattern.dots();

    QSGNode* node = old;
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* painted =
            old ? static_cast<DotPainterNode*>(old) : new DotPainterNode(window(), theme::bone);
        painted->setDots(dots, boundingRect());
        node = painted;
    } else {
        auto* geometry =
            old ? static_cast<DotGeometryNode*>(old) : new DotGeometryNode(theme::bone);
        geometry->setDots(dots, dotGridPoints(width(), height()));
        node = geometry;
    }
    return node;
}

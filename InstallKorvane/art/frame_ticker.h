#pragma once

#include <QAbstractAnimation>

#include <functional>
#include <utility>

// An animation without end, advanced by the window's animation driver once for
// every display frame, at the display's pace (or, where buffer swaps do not
// wait for the display, at its refresh interval). Asking for frames from the
// drawing itself instead would draw as fast as the renderer can wherever swaps
// do not wait.
class FrameTicker final : public QAbstractAnimation {
public:
    FrameTicker(QObject* parent, std::function<void()> onFrame)
        : QAbstractAnimation(parent)
        , m_onFrame(std::move(onFrame)) {}

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_onFrame(); }

private:
    std::function<void()> m_onFrame;
};

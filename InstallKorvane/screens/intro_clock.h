#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <deque>
#include <optional>

class FrameTicker;

// The intro, on the window's own clock: its frames. It starts when the first
// frame is on screen: 0.35 s, then twelve steps 0.085 s apart shown without
// animation, 0.15 s, then the reveal. Each change is due a fixed time after
// the one before it was on screen, and goes into the first frame expected on
// screen by then, so a slow frame delays what follows instead of bunching it
// up, and no step is left out. A change may come up to 2 ms early, so that a
// 60 Hz display shows a step every five frames (83.3 ms), not every six.
//
// Attached to the view it plays in (`IntroClock.introStep`), it follows that
// view's window: it asks for a frame on every display frame until the reveal
// (the intro is an animation), and hears when each is asked for, prepared
// and shown. The three calls below are how it hears, and a test can make
// them itself, on a clock of its own and without a window.
class IntroClock final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("IntroClock is attached to the view the intro plays in.")
    QML_ATTACHED(IntroClock)
    // How many of the twelve steps have been shown, 0 to 12.
    Q_PROPERTY(int introStep READ introStep NOTIFY introStepChanged FINAL)
    // Set once the intro has revealed the screen and the footer.
    Q_PROPERTY(bool productIn READ productIn NOTIFY productInChanged FINAL)

public:
    // A moment on the steady clock, in its milliseconds.
    using Milliseconds = std::chrono::duration<double, std::milli>;
    using Instant = std::chrono::time_point<std::chrono::steady_clock, Milliseconds>;

    static constexpr int steps = 12;

    // Follows the window of `parent` where that is an item.
    explicit IntroClock(QObject* parent);
    ~IntroClock() override;
    Q_DISABLE_COPY_MOVE(IntroClock)

    static IntroClock* qmlAttachedProperties(QObject* object) { return new IntroClock(object); }

    int introStep() const { return m_introStep; }
    bool productIn() const { return m_productIn; }

    // A display frame is due, and the next frame is asked for: makes the
    // change that is due by the time that frame reaches the screen. A change
    // made here goes into the frame asked for.
    void frameAsked(Instant at);
    // A frame was prepared (its animations advanced), to be shown next after
    // those before it.
    void framePrepared(Instant at);
    // A frame reached the screen; frames reach it in the order they were
    // prepared.
    void frameShown(Instant at);

signals:
    void introStepChanged();
    void productInChanged();

private:
    void setWindow(QQuickWindow* window);
    // Follows the window's frames until the reveal.
    void follow();

    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_frames;
    FrameTicker* m_ticker;
    int m_introStep = 0;
    bool m_productIn = false;
    // Frames prepared and frames on screen so far.
    int m_prepared = 0;
    int m_shown = 0;
    // When each frame on its way was asked for, oldest first.
    std::deque<Instant> m_askedAt;
    // When the next frame was asked for, until it is prepared.
    std::optional<Instant> m_asking;
    // How long the last frame took from being asked for to the screen, taken
    // as at most a 50 Hz frame: a frame that stalled says nothing of how long
    // the next one will take.
    Milliseconds m_lag{0};
    // When the next change is due on screen; none until the first frame is.
    std::optional<Instant> m_due;
    // The frame carrying the last change, by its number, until it is on screen.
    std::optional<int> m_changeFrame;
};

#pragma once

#include <QPoint>
#include <QPointF>
#include <QQuickItem>

// Moves its window while the left mouse button drags it, from the press on and
// by exactly the pointer's way. Placed behind the window's content, it gets only
// the presses that no control takes, so a control keeps its press however the
// pointer moves.
//
// Where a client cannot place its own window (Wayland) or the platform moves
// windows by their background itself (macOS), the platform is asked to move it.
// Elsewhere (X11) the window follows the pointer: window managers' moves on
// request there lose the first points of a drag and run ahead on later ones.
// Not final: QML creates it as a class of Qt's that derives from it.
class WindowDragArea : public QQuickItem {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowDragArea)
    QML_ELEMENT

public:
    explicit WindowDragArea(QQuickItem* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    // While the window follows the pointer: where both were at the press.
    bool m_following = false;
    QPointF m_pointerAtPress;
    QPoint m_windowAtPress;
};

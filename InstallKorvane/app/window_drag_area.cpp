#include "window_drag_area.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>

namespace {
bool platformMovesWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa");
}
} // namespace

WindowDragArea::WindowDragArea(QQuickItem* parent)
    : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
    QQuickWindow* moved = window();
    if (!moved)
        return QQuickItem::mousePressEvent(event);
    event->accept();
    if (platformMovesWindows() && moved->startSystemMove())
        return;
    // Global positions, not the window's own: the window moves under the
    // pointer, and what it knows of its place lags behind the moves asked for.
    m_following = true;
    m_pointerAtPress = event->globalPosition();
    m_windowAtPress = moved->position();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event) {
    if (!m_following || !window())
        return QQuickItem::mouseMoveEvent(event);
    event->accept();
    window()->setPosition(m_windowAtPress + (event->globalPosition() - m_pointerAtPress).toPoint());
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event) {
    m_following = false;
    event->accept();
}

void WindowDragArea::mouseUngrabEvent() {
    m_following = false;
}

#include "keyboard_focus.h"

#include <QFocusEvent>

namespace {
bool fromKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}
} // namespace

KeyboardFocus::KeyboardFocus(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee)) {
    if (!m_item)
        return;
    m_item->installEventFilter(this);
    connect(m_item, &QQuickItem::windowChanged, this, &KeyboardFocus::watchWindow);
    watchWindow(m_item->window());
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_item && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Back from a popup, the focus is the kind it was before.
        setActive(reason == Qt::PopupFocusReason ? m_activeBeforePopup : fromKeyboard(reason));
        m_activeBeforePopup = false;
    } else if (watched == m_item && event->type() == QEvent::FocusOut) {
        m_activeBeforePopup =
            m_active && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        setActive(false);
    } else if (watched == m_window && event->type() == QEvent::MouseButtonPress) {
        m_activeBeforePopup = false;
        setActive(false);
    }
    return false;
}

void KeyboardFocus::watchWindow(QQuickWindow* window) {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void KeyboardFocus::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

#include "keyboard_focus.h"

#include <QFocusEvent>

namespace {
bool fromKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}
// The focus goes for a while and comes back as it was: to a popup, or with
// its window to another one.
bool awhileAway(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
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
        // Back from a popup or another window, the focus is the kind it was.
        setActive(awhileAway(reason) ? m_activeBeforeAway : fromKeyboard(reason));
        m_activeBeforeAway = false;
    } else if (watched == m_item && event->type() == QEvent::FocusOut) {
        m_activeBeforeAway = m_active && awhileAway(static_cast<QFocusEvent*>(event)->reason());
        setActive(false);
    } else if (watched == m_window && event->type() == QEvent::MouseButtonPress) {
        m_activeBeforeAway = false;
        setActive(false);
        if (m_item && m_item->hasActiveFocus())
            takeFocus();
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

void KeyboardFocus::takeFocus() {
    m_item->setFocus(false, Qt::MouseFocusReason);
    // Where the item's scope had lost the window's focus, nothing would
    // have it now, and keys would reach nothing: Tab included. The window's
    // own item takes it then, as it holds it when nothing else does.
    if (!m_window->activeFocusItem())
        m_window->contentItem()->forceActiveFocus(Qt::MouseFocusReason);
}

void KeyboardFocus::setByScreenReader() {
    if (m_item && m_item->hasActiveFocus())
        setActive(true);
}

void KeyboardFocus::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

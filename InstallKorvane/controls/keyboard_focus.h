#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Whether an item's focus is the kind a focus ring shows: `active` is true
// while the item has the active focus and it came from the keyboard (Tab,
// Shift+Tab, a shortcut) or from a screen reader, which focuses an item
// without a reason (Qt::OtherFocusReason), until the next mouse press anywhere
// in its window. A click never leaves a ring behind, even on an item that
// keeps the focus.
// A popup that takes the focus and gives it back, or a switch to another
// window and back, leaves it as it was.
// Attached to an item: `button.KeyboardFocus.active`.
class KeyboardFocus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardFocus)
    QML_ELEMENT
    QML_UNCREATABLE("KeyboardFocus is attached to an item.")
    QML_ATTACHED(KeyboardFocus)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)

public:
    explicit KeyboardFocus(QObject* attachee);

    static KeyboardFocus* qmlAttachedProperties(QObject* attachee) {
        return new KeyboardFocus(attachee);
    }

    [[nodiscard]] bool active() const { return m_active; }

signals:
    void activeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);
    void setActive(bool active);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    bool m_active = false;
    bool m_activeBeforeAway = false;
};

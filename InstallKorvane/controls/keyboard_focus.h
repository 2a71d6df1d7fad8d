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
// in its window.
// That press also takes the focus from the item, before the press reaches
// what lies under the pointer: what Space would press is never a control
// whose ring the click put out. A press on a text that takes the focus gives
// it straight back, as a click on it does.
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

    // A screen reader's SetFocus, which Qt answers by focusing the item
    // without a focus event when the item had the focus already: the focus
    // is the keyboard's kind from then on.
    Q_INVOKABLE void setByScreenReader();

signals:
    void activeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);
    void setActive(bool active);
    void takeFocus();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    bool m_active = false;
    bool m_activeBeforeAway = false;
};

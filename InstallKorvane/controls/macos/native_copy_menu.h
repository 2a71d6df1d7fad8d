#pragma once

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A text's copy menu on macOS: AppKit's own menu, with Copy and Select All,
// opened over the window with its top-left corner at a point of an item. It
// needs no Qt Widgets and no Qt Labs module. The menu runs until the user
// chooses or dismisses it, and popup() returns only then; the choice is
// signalled after it has closed.
class NativeCopyMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The items' titles, translated where the texts live, in QML.
    Q_PROPERTY(QString copyTitle MEMBER m_copyTitle FINAL)
    Q_PROPERTY(QString selectAllTitle MEMBER m_selectAllTitle FINAL)
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged FINAL)

public:
    using QObject::QObject;

    bool opened() const { return m_menu != nullptr; }

    // Opens the menu at `position`, in `item`'s coordinates, Copy greyed
    // unless `canCopy`. Does nothing for an item outside a window or outside
    // Qt's cocoa platform.
    Q_INVOKABLE void popup(QQuickItem* item, QPointF position, bool canCopy);
    // Closes the menu if it is open, choosing nothing.
    Q_INVOKABLE void close();

signals:
    void copyChosen();
    void selectAllChosen();
    void openedChanged();

private:
    QString m_copyTitle;
    QString m_selectAllTitle;
    // The NSMenu while it is open, owned by popup().
    void* m_menu = nullptr;
};

#include "progress_bar_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace {
// Where QML keeps an item's accessible role and name: the object behind the
// item's `Accessible` properties, a child of the item.
const QObject* accessibleProperties(const QObject* item) {
    const QObjectList& children = item->children();
    const auto found = std::find_if(children.cbegin(), children.cend(), [](const QObject* child) {
        return child->inherits("QQuickAccessibleAttached");
    });
    return found == children.cend() ? nullptr : *found;
}

bool isAccessible(const QQuickItem* item) {
    const QObject* properties = accessibleProperties(item);
    return properties && !properties->property("ignored").toBool();
}

bool isProgressBar(const QQuickItem* item) {
    const QObject* properties = accessibleProperties(item);
    return isAccessible(item) &&
           properties->property("role").toInt() == static_cast<int>(QAccessible::ProgressBar);
}

// Tells screen readers of every change of the fill.
class ValueAnnouncer final : public QObject {
    Q_OBJECT

public:
    explicit ValueAnnouncer(QQuickItem* bar)
        : QObject(bar) {
        QQmlProperty(bar, QStringLiteral("value")).connectNotifySignal(this, SLOT(announce()));
    }

private slots:
    void announce() {
        if (!QAccessible::isActive())
            return;
        QAccessibleValueChangeEvent event(parent(), parent()->property("value"));
        QAccessible::updateAccessibility(&event);
    }
};

// A bar without children whose value is the fill it shows.
class ProgressBarAccessible final : public QAccessibleObject, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(QQuickItem* bar)
        : QAccessibleObject(bar) {}

    QWindow* window() const override { return bar()->window(); }

    // The nearest accessible item above, or the window at the top.
    QAccessibleInterface* parent() const override {
        QQuickWindow* window = bar()->window();
        for (QQuickItem* up = bar()->parentItem(); up; up = up->parentItem()) {
            if (window && up == window->contentItem())
                return QAccessible::queryAccessibleInterface(window);
            if (isAccessible(up))
                return QAccessible::queryAccessibleInterface(up);
        }
        return nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QRect rect() const override {
        const QQuickWindow* window = bar()->window();
        if (!window)
            return {};
        const QRectF scene = bar()->mapRectToScene(QRectF(0, 0, bar()->width(), bar()->height()));
        return {window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
    }
    QString text(QAccessible::Text kind) const override {
        const QObject* properties = accessibleProperties(bar());
        if (!properties)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return properties->property("name").toString();
        case QAccessible::Description:
            return properties->property("description").toString();
        default:
            return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QQuickWindow* window = bar()->window();
        state.invisible = !window || !window->isVisible() || !bar()->isVisible() ||
                          qFuzzyIsNull(bar()->opacity());
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType kind) override {
        return kind == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : nullptr;
    }

    // What the bar shows of its unclamped value: none below 0 (or undefined),
    // all of it above 1.
    QVariant currentValue() const override {
        const double value = bar()->property("value").toDouble();
        return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    }
    // Only the install moves the bar.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    QQuickItem* bar() const { return static_cast<QQuickItem*>(object()); }
};

QAccessibleInterface* progressBarFactory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !isProgressBar(item))
        return nullptr;
    new ValueAnnouncer(item);
    return new ProgressBarAccessible(item);
}
} // namespace

void installProgressBarAccessibility() {
    QAccessible::installFactory(progressBarFactory);
}

#include "progress_bar_accessible.moc"

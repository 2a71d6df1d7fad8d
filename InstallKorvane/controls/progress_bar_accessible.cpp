#include "progress_bar_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QElapsedTimer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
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

// Known by the property that carries its value, which an item has from its
// creation on: Qt Quick asks for an item's interface as soon as its
// `Accessible` properties exist, before they are given their values, and
// keeps the answer.
bool isProgressBar(const QQuickItem* item) {
    return isAccessible(item) && item->metaObject()->indexOfProperty("spokenValue") >= 0;
}

// What the bar says it shows, clamped as the bar clamps what it draws: none
// below 0 (or undefined), all of it above 1.
double spokenValue(const QObject* bar) {
    const double value = bar->property("spokenValue").toDouble();
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Tells screen readers how the fill moves, at the pace of a progress bar
// rather than of its animation: a change is told at once when the last was
// told half a second ago or more, otherwise when that half second is over,
// as the value is then; a value is never told twice in a row.
class ValueAnnouncer final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds interval{500};

    explicit ValueAnnouncer(QQuickItem* bar)
        : QObject(bar) {
        m_pending.setSingleShot(true);
        // A coarse timer may fire up to 5 % early: inside the half second.
        m_pending.setTimerType(Qt::PreciseTimer);
        connect(&m_pending, &QTimer::timeout, this, &ValueAnnouncer::announce);
        QQmlProperty(bar, QStringLiteral("spokenValue")).connectNotifySignal(this, SLOT(changed()));
    }

private slots:
    void changed() {
        if (m_pending.isActive())
            return;
        const auto since = std::chrono::milliseconds(m_sinceTold.isValid() ? m_sinceTold.elapsed()
                                                                           : interval.count());
        if (since >= interval)
            announce();
        else
            m_pending.start(interval - since);
    }

private:
    void announce() {
        const double value = spokenValue(parent());
        if (!QAccessible::isActive() || (m_sinceTold.isValid() && value == m_told))
            return;
        m_told = value;
        m_sinceTold.start();
        QAccessibleValueChangeEvent event(parent(), value);
        QAccessible::updateAccessibility(&event);
    }

    QTimer m_pending;
    QElapsedTimer m_sinceTold;
    double m_told = 0;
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

    QVariant currentValue() const override { return spokenValue(bar()); }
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
    // Asked again for an item whose interface went away, the bar keeps its one announcer.
    if (!item->findChild<ValueAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        new ValueAnnouncer(item);
    return new ProgressBarAccessible(item);
}
} // namespace

void installProgressBarAccessibility() {
    QAccessible::installFactory(progressBarFactory);
}

#include "progress_bar_accessible.moc"

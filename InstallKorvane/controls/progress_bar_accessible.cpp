#include "progress_bar_accessible.h"

#include "announcement_pacing.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

SpokenProgressBar::SpokenProgressBar(QQuickItem* parent)
    : QQuickItem(parent) {}

void SpokenProgressBar::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void SpokenProgressBar::setSpokenValue(double value) {
    if (value == m_spokenValue)
        return;
    m_spokenValue = value;
    emit spokenValueChanged();
}

void SpokenProgressBar::setDescription(const QString& description) {
    if (description == m_description)
        return;
    m_description = description;
    emit descriptionChanged();
}

namespace {
// What the bar says it shows, clamped as the bar clamps what it draws: none
// below 0 (or undefined), all of it above 1.
double spokenValue(const SpokenProgressBar* bar) {
    const double value = bar->spokenValue();
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Tells screen readers how the bar's value moves, at the pace of a progress
// bar rather than of its animation.
class ValueAnnouncer final : public QObject {
    Q_OBJECT

public:
    explicit ValueAnnouncer(SpokenProgressBar* bar)
        : QObject(bar)
        , m_bar(bar) {
        m_pending.setSingleShot(true);
        // A coarse timer may fire up to 5 % early: inside the half second.
        m_pending.setTimerType(Qt::PreciseTimer);
        connect(&m_pending, &QTimer::timeout, this, &ValueAnnouncer::announce);
        connect(bar, &SpokenProgressBar::spokenValueChanged, this, &ValueAnnouncer::changed);
    }

private:
    void changed() {
        const std::optional<AnnouncementPacing::Clock::duration> wait =
            m_pacing.changed(AnnouncementPacing::Clock::now());
        if (!wait)
            return;
        if (*wait == AnnouncementPacing::Clock::duration::zero())
            announce();
        else
            m_pending.start(std::chrono::ceil<std::chrono::milliseconds>(*wait));
    }
    void announce() {
        const double value = spokenValue(m_bar);
        if (!m_pacing.tell(value, AnnouncementPacing::Clock::now()) || !QAccessible::isActive())
            return;
        QAccessibleValueChangeEvent event(m_bar, value);
        QAccessible::updateAccessibility(&event);
    }

    SpokenProgressBar* m_bar;
    AnnouncementPacing m_pacing;
    QTimer m_pending;
};

// A bar without children whose value is the fill it shows.
class ProgressBarAccessible final : public QAccessibleObject, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(SpokenProgressBar* bar)
        : QAccessibleObject(bar) {}

    QWindow* window() const override { return bar()->window(); }

    // The nearest accessible item above, or the window at the top.
    QAccessibleInterface* parent() const override {
        QQuickWindow* window = bar()->window();
        for (QQuickItem* up = bar()->parentItem(); up; up = up->parentItem()) {
            if (window && up == window->contentItem())
                return QAccessible::queryAccessibleInterface(window);
            // Qt Quick gives an interface to the items it puts in the tree.
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(up))
                return accessible;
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
        switch (kind) {
        case QAccessible::Name:
            return bar()->name();
        case QAccessible::Description:
            return bar()->description();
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
    SpokenProgressBar* bar() const { return static_cast<SpokenProgressBar*>(object()); }
};

QAccessibleInterface* progressBarFactory(const QString&, QObject* object) {
    auto* bar = qobject_cast<SpokenProgressBar*>(object);
    if (!bar)
        return nullptr;
    // Asked again for a bar whose interface went away, the bar keeps its one announcer.
    if (!bar->findChild<ValueAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        new ValueAnnouncer(bar);
    return new ProgressBarAccessible(bar);
}
} // namespace

void installProgressBarAccessibility() {
    QAccessible::installFactory(progressBarFactory);
}

#include "progress_bar_accessible.moc"

#pragma once

#include <QDateTime>
#include <QQuickItem>

// The animated field of dots behind every screen. Placeholder until written.
class DotField : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double speed MEMBER m_speed NOTIFY speedChanged)
    // Invalid means no ripple.
    Q_PROPERTY(QDateTime rippleAt MEMBER m_rippleAt NOTIFY rippleAtChanged)

public:
    explicit DotField(QQuickItem* parent = nullptr)
        : QQuickItem(parent) {}

signals:
    void speedChanged();
    void rippleAtChanged();

private:
    double m_speed = 1.0;
    QDateTime m_rippleAt;
};

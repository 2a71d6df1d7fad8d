#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// What screen readers find of a progress bar: an item over the bar, with the
// role of a progress bar (given in QML, `Accessible.role`, which also puts it
// in the window's accessibility tree) and the name, value and description set
// here. Its value, from 0 to 1, is told to screen readers at most twice a
// second while it moves and once where it comes to rest, rather than on
// every frame of a glide. Qt Quick 6.4 offers a value only to sliders, spin
// boxes, dials and scroll bars.
//
// Not final: QML creates it as a class of Qt's that derives from it.
class SpokenProgressBar : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    // Not clamped here; screen readers are told it clamped to 0 to 1. Not
    // named `value`: Qt Quick tells them of every change of an accessible
    // item's `value` itself, unpaced.
    Q_PROPERTY(
        double spokenValue READ spokenValue WRITE setSpokenValue NOTIFY spokenValueChanged FINAL)
    Q_PROPERTY(
        QString description READ description WRITE setDescription NOTIFY descriptionChanged FINAL)

public:
    explicit SpokenProgressBar(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    double spokenValue() const { return m_spokenValue; }
    void setSpokenValue(double value);
    QString description() const { return m_description; }
    void setDescription(const QString& description);

signals:
    void nameChanged();
    void spokenValueChanged();
    void descriptionChanged();

private:
    QString m_name;
    double m_spokenValue = 0;
    QString m_description;
};

// Lets screen readers find every SpokenProgressBar as above. Run once,
// before the window is shown.
void installProgressBarAccessibility();

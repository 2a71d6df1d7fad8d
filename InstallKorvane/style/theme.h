#pragma once

#include "resources.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The installer's colours, fonts, motions and the product wordmark's image name.
namespace theme {
inline const QColor ink = QColor::fromRgbF(0.039f, 0.039f, 0.039f);
inline const QColor bone = QColor::fromRgbF(0.953f, 0.937f, 0.91f);
inline const QColor graphite = QColor::fromRgbF(0.541f, 0.541f, 0.541f);
inline const QColor paper = QColor(Qt::white);
inline const QString productWordmark = QStringLiteral("korvane-wordmark-white");

// The standard ease-out timing curve, the cubic Bézier (0, 0, 0.58, 1): every
// view's own animation runs on it.
[[nodiscard]] QEasingCurve easeOut();

// How long each of the views' own motions takes, in milliseconds.
// A button's press.
inline constexpr int pressDuration = 100;
// A button's hover: its lift and its colour.
inline constexpr int hoverDuration = 120;
// The working screen's rows coming in, moving and going.
inline constexpr int stepRowDuration = 300;
// A screen coming in or going out, and the bar's glide that goes with it.
inline constexpr int screenChangeDuration = 400;
// The product's reveal at the intro's end.
inline constexpr int revealDuration = 550;

// DotGothic16-Regular at `size` logical pixels.
[[nodiscard]] QFont displayFont(qreal size);
// InterTight-Bold when `bold`, InterTight-Regular otherwise, at `size` logical pixels.
[[nodiscard]] QFont bodyFont(qreal size, bool bold = false);

// The entries directly inside `fontsFolder` (hidden ones and folders included,
// in the file system's order) whose extension is "ttf" in any case. Empty when
// the folder cannot be listed.
[[nodiscard]] QStringList brandFontFiles(const QString& fontsFolder);

// Makes every .ttf (any case) directly inside <resources>/Fonts usable by this
// process. Silent on every failure. Needs the QGuiApplication; run once, before
// the QML engine loads anything.
void registerBrandFonts(const QString& resources = resourcesFolder());
} // namespace theme

class Theme final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Theme)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor ink MEMBER m_ink CONSTANT FINAL)
    Q_PROPERTY(QColor bone MEMBER m_bone CONSTANT FINAL)
    Q_PROPERTY(QColor graphite MEMBER m_graphite CONSTANT FINAL)
    Q_PROPERTY(QColor paper MEMBER m_paper CONSTANT FINAL)
    Q_PROPERTY(QString productWordmark MEMBER m_productWordmark CONSTANT FINAL)
    Q_PROPERTY(QEasingCurve easeOut MEMBER m_easeOut CONSTANT FINAL)
    Q_PROPERTY(int pressDuration MEMBER m_pressDuration CONSTANT FINAL)
    Q_PROPERTY(int hoverDuration MEMBER m_hoverDuration CONSTANT FINAL)
    Q_PROPERTY(int stepRowDuration MEMBER m_stepRowDuration CONSTANT FINAL)
    Q_PROPERTY(int screenChangeDuration MEMBER m_screenChangeDuration CONSTANT FINAL)
    Q_PROPERTY(int revealDuration MEMBER m_revealDuration CONSTANT FINAL)

public:
    using QObject::QObject;
    Q_INVOKABLE QFont displayFont(qreal size) const { return theme::displayFont(size); }
    Q_INVOKABLE QFont bodyFont(qreal size, bool bold = false) const {
        return theme::bodyFont(size, bold);
    }

private:
    QColor m_ink = theme::ink;
    QColor m_bone = theme::bone;
    QColor m_graphite = theme::graphite;
    QColor m_paper = theme::paper;
    QString m_productWordmark = theme::productWordmark;
    QEasingCurve m_easeOut = theme::easeOut();
    int m_pressDuration = theme::pressDuration;
    int m_hoverDuration = theme::hoverDuration;
    int m_stepRowDuration = theme::stepRowDuration;
    int m_screenChangeDuration = theme::screenChangeDuration;
    int m_revealDuration = theme::revealDuration;
};

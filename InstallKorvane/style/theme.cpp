#include "theme.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPointF>

namespace theme {
namespace {
// A face named by its family and style. The style name alone picks the bold
// face; the weight stays normal, since asking for a bold weight makes Qt
// embolden whatever face it finds instead (the regular one, when the bold file
// did not register).
QFont face(const QString& family, const QString& style, qreal size) {
    QFont font(family);
    font.setStyleName(style);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    // Qt Quick's logical pixels are the installer's points; the sizes in use are whole.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}
} // namespace

QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QFont displayFont(qreal size) {
    return face(QStringLiteral("DotGothic16"), QStringLiteral("Regular"), size);
}

QFont bodyFont(qreal size, bool bold) {
    return face(QStringLiteral("Inter Tight"),
                bold ? QStringLiteral("Bold") : QStringLiteral("Regular"), size);
}

QStringList brandFontFiles(const QString& fontsFolder) {
    const QFileInfo folder(fontsFolder);
    if (!folder.isDir() || !folder.isReadable())
        return {};
    QStringList files;
    const auto entries =
        QDir(fontsFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // The text after the last dot of the name: "archive.ttf.bak" is "bak".
        if (entry.suffix().compare(QLatin1String("ttf"), Qt::CaseInsensitive) == 0)
            files.append(entry.filePath());
    }
    return files;
}

void registerBrandFonts(const QString& resources) {
    if (resources.isEmpty())
        return;
    // A folder named *.ttf or a file that is no font is refused by Qt: passed over.
    for (const QString& file : brandFontFiles(resources + QStringLiteral("/Fonts")))
        QFontDatabase::addApplicationFont(file);
}
} // namespace theme

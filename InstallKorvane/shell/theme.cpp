#include "theme.h"

namespace theme {
// Placeholder until the theme is written.
QFont displayFont(qreal size) {
    QFont font(QStringLiteral("DotGothic16"));
    font.setPixelSize(qRound(size));
    return font;
}
QFont bodyFont(qreal size, bool bold) {
    QFont font(QStringLiteral("Inter Tight"));
    font.setPixelSize(qRound(size));
    font.setBold(bold);
    return font;
}
void registerBrandFonts(const QString&) {}
} // namespace theme

#include "theme.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace theme {
namespace {
// A face named by its family and style, at the face's own weight: asking for a
// heavier weight than the face has would make Qt embolden it synthetically.
QFont face(const QString& family, const QString& style, QFont::Weight weight, qreal size) {
    QFont font(family);
    font.setStyleName(style);
    font.setWeight(weight);
    font.setStyle(QFont::StyleNormal);
    // Qt Quick's logical pixels are the installer's points; the sizes in use are whole.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}
} // namespace

QFont displayFont(qreal size) {
    return face(QStringLiteral("DotGothic16"), QStringLiteral("Regular"), QFont::Normal, size);
}

QFont bodyFont(qreal size, bool bold) {
    return bold ? face(QStringLiteral("Inter Tight"), QStringLiteral("Bold"), QFont::Bold, size)
                : face(QStringLiteral("Inter Tight"), QStringLiteral("Regular"), QFont::Normal,
                       size);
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

#include "theme.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
// A face's PostScript name: name ID 6 of its OpenType "name" table.
QString postScriptName(const QRawFont& font) {
    const QByteArray table = font.fontTable("name");
    const auto* data = reinterpret_cast<const uchar*>(table.constData());
    auto word = [&](qsizetype at) {
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(data + at) : quint16(0);
    };
    const quint16 count = word(2);
    const quint16 strings = word(4);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (word(record + 6) != 6)
            continue;
        const quint16 platform = word(record);
        const quint16 length = word(record + 8);
        const qsizetype start = strings + word(record + 10);
        if (start + length > table.size())
            continue;
        if (platform == 1)
            return QString::fromLatin1(table.constData() + start, length);
        QString name;
        for (qsizetype at = start; at + 1 < start + length; at += 2)
            name.append(QChar(word(at)));
        return name;
    }
    return {};
}

QImage glyphImage(const QRawFont& font, const QString& character) {
    return font.alphaMapForGlyph(font.glyphIndexesForString(character).value(0),
                                 QRawFont::PixelAntialiasing);
}

// Lays out a fixture Fonts folder: "name" is a file holding `content`, "name/" a folder.
void layOut(const QString& folder, const QStringList& entries, const QByteArray& content) {
    for (const QString& entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}

QStringList sortedNames(const QStringList& paths, const QString& folder) {
    QStringList names;
    for (const QString& path : paths)
        names.append(QDir(folder).relativeFilePath(path));
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The build's own copy of the brand fonts (the application must exist to find it).
QString builtFonts() {
    return resourcesFolder() + QStringLiteral("/Fonts/");
}
} // namespace

class ThemeTest final : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QFontDatabase::removeAllApplicationFonts(); }

    void brandFontFiles_data() {
        QTest::addColumn<QString>("fontsFolder"); // "folder", "missing" or "file"
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("ttf in any case")
            << "folder" << QStringList{"Display.TTF", "body.ttf", "Mixed.TtF"}
            << QStringList{"Display.TTF", "Mixed.TtF", "body.ttf"};
        QTest::newRow("other extensions and none skipped")
            << "folder" << QStringList{"Body.otf", "notes.txt", "archive.ttf.bak",
                                       "Pack.ttc", "README",    "kept.ttf"}
            << QStringList{"kept.ttf"};
        QTest::newRow("subfolders not entered")
            << "folder" << QStringList{"faces/Inner.ttf", "Outer.ttf"} << QStringList{"Outer.ttf"};
        QTest::newRow("a folder named like a font is listed")
            << "folder" << QStringList{"Folder.ttf/", "after.ttf"}
            << QStringList{"Folder.ttf", "after.ttf"};
        QTest::newRow("hidden entries listed")
            << "folder" << QStringList{".hidden.ttf"} << QStringList{".hidden.ttf"};
        QTest::newRow("empty folder") << "folder" << QStringList{} << QStringList{};
        QTest::newRow("no Fonts folder") << "missing" << QStringList{} << QStringList{};
        QTest::newRow("Fonts is a file") << "file" << QStringList{} << QStringList{};
    }

    void brandFontFiles() {
        QFETCH(QString, fontsFolder);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, listed);
        QTemporaryDir resources;
        const QString fonts = resources.filePath(QStringLiteral("Fonts"));
        if (fontsFolder == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(fonts));
        if (fontsFolder == QLatin1String("file"))
            layOut(resources.path(), {QStringLiteral("Fonts")}, "not a folder");
        layOut(fonts, entries, "fixture");

        QCOMPARE(sortedNames(theme::brandFontFiles(fonts), fonts), listed);
    }

    // Registration goes on past entries Qt refuses, and takes only what the listing gives.
    void registerBrandFontsSkipsWhatItCannotUse() {
        QTemporaryDir resources;
        const QString fonts = resources.filePath(QStringLiteral("Fonts"));
        const QByteArray bold = readAll(builtFonts() + QStringLiteral("InterTight-Bold.ttf"));
        const QByteArray regular = readAll(builtFonts() + QStringLiteral("InterTight-Regular.ttf"));
        QVERIFY(!bold.isEmpty() && !regular.isEmpty());
        layOut(fonts, {QStringLiteral("A folder.ttf/")}, {});
        layOut(fonts, {QStringLiteral("Broken.ttf")}, "not a font");
        layOut(fonts, {QStringLiteral("Display.TTF")}, bold);
        layOut(fonts, {QStringLiteral("Body.otf"), QStringLiteral("faces/Body.ttf")}, regular);

        theme::registerBrandFonts(resources.path());

        QCOMPARE(QFontDatabase::styles(QStringLiteral("Inter Tight")),
                 QStringList{QStringLiteral("Bold")});
    }

    void registerBrandFontsWithoutResources() {
        theme::registerBrandFonts(QString());
        theme::registerBrandFonts(QStringLiteral("/nonexistent/resources"));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Inter Tight")));
    }

    // Each font names its face, and what is drawn is that face's own outline:
    // never another face emboldened or substituted.
    void fontsDrawTheirOwnFaces_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixelSize");

        QTest::newRow("display 30") << theme::displayFont(30) << "DotGothic16-Regular" << 30;
        QTest::newRow("body 14") << theme::bodyFont(14) << "InterTight-Regular" << 14;
        QTest::newRow("body 15, not bold")
            << theme::bodyFont(15, false) << "InterTight-Regular" << 15;
        QTest::newRow("body 16, bold") << theme::bodyFont(16, true) << "InterTight-Bold" << 16;
        QTest::newRow("body 13, bold") << theme::bodyFont(13, true) << "InterTight-Bold" << 13;
    }

    void fontsDrawTheirOwnFaces() {
        QFETCH(QFont, font);
        QFETCH(QString, face);
        QFETCH(int, pixelSize);
        theme::registerBrandFonts();

        const QRawFont drawn = QRawFont::fromFont(font);
        const QRawFont file(builtFonts() + face + QStringLiteral(".ttf"), pixelSize);
        QVERIFY(drawn.isValid() && file.isValid());
        QCOMPARE(postScriptName(drawn), face);
        QCOMPARE(drawn.pixelSize(), qreal(pixelSize));
        for (const QString& character : {QStringLiteral("H"), QStringLiteral("a")})
            QCOMPARE(glyphImage(drawn, character), glyphImage(file, character));
    }

    // With the bold face missing, bold text is the regular face as it is,
    // never that face thickened to look bold.
    void boldWithoutTheBoldFaceIsNotSynthesised() {
        QTemporaryDir resources;
        const QString fonts = resources.filePath(QStringLiteral("Fonts"));
        layOut(fonts, {QStringLiteral("InterTight-Regular.ttf")},
               readAll(builtFonts() + QStringLiteral("InterTight-Regular.ttf")));
        theme::registerBrandFonts(resources.path());

        const QRawFont drawn = QRawFont::fromFont(theme::bodyFont(16, true));
        const QRawFont regular(builtFonts() + QStringLiteral("InterTight-Regular.ttf"), 16);
        QVERIFY(drawn.isValid() && regular.isValid());
        QCOMPARE(postScriptName(drawn), QStringLiteral("InterTight-Regular"));
        for (const QString& character : {QStringLiteral("H"), QStringLiteral("a")})
            QCOMPARE(glyphImage(drawn, character), glyphImage(regular, character));
    }

    void boldDefaultsToFalse() { QCOMPARE(theme::bodyFont(14), theme::bodyFont(14, false)); }

    // Points of the cubic Bézier (0, 0, 0.58, 1) at its parameter 0.25, 0.5
    // and 0.75; Qt's OutQuad, a different curve, is at 0.75 where this one is at 0.5.
    void easeOutIsTheStandardCurve_data() {
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<qreal>("value");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("quarter") << 0.0971875 << 0.15625;
        QTest::newRow("half") << 0.3425 << 0.5;
        QTest::newRow("three quarters") << 0.6665625 << 0.84375;
        QTest::newRow("end") << 1.0 << 1.0;
    }
    void easeOutIsTheStandardCurve() {
        QFETCH(qreal, progress);
        QFETCH(qreal, value);
        QVERIFY2(std::abs(theme::easeOut().valueForProgress(progress) - value) < 1e-3,
                 qPrintable(QString::number(theme::easeOut().valueForProgress(progress))));
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"

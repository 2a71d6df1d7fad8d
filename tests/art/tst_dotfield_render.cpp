#include "dot_pattern.h"
#include "test_time.h"
#include "theme.h"

#include <QDir>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <utility>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

// The field drawn in a real window, on Qt Quick's OpenGL scene graph and, in a
// second run of this program, on the software one, both grabbed and checked
// against the dots the pattern gives. The pictures are kept in the build tree's
// screenshots/ for people to look at.
namespace {
const char* const grabOption = "--grab-software";

struct Grab {
    QImage image;
    QSGRendererInterface::GraphicsApi api = QSGRendererInterface::Unknown;
};

Grab grabScene() {
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setSource(QUrl(QStringLiteral("qrc:/dotfield/DotFieldScene.qml")));
    if (view.status() != QQuickView::Ready)
        return {};
    view.show();
    if (!QTest::qWaitForWindowExposed(&view, test_time::scaled(5000)))
        return {};
    // The field holds still: once two pictures in a row are the same, it has
    // drawn itself at its final size.
    QImage last = view.grabWindow();
    QImage next;
    const bool settled = QTest::qWaitFor(
        [&] {
            next = view.grabWindow();
            return std::exchange(last, next) == next;
        },
        test_time::scaled(10000));
    if (!settled) {
        qWarning("the field's pictures kept changing");
        return {};
    }
    return {next, view.rendererInterface()->graphicsApi()};
}

QString screenshot(const QString& name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return QStringLiteral(SCREENSHOT_DIR "/") + name;
}

// The field's colour over ink at `opacity`, as 8-bit sRGB blending gives it.
QColor blended(double opacity) {
    const auto mix = [opacity](float under, float over) {
        return int(std::lround((under + (over - under) * opacity) * 255));
    };
    return QColor(mix(theme::ink.redF(), theme::bone.redF()),
                  mix(theme::ink.greenF(), theme::bone.greenF()),
                  mix(theme::ink.blueF(), theme::bone.blueF()));
}

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}
} // namespace

class DotFieldRenderTest final : public QObject {
    Q_OBJECT

    QImage m_opengl;
    QImage m_software;
    qreal m_scale = 1;
    std::vector<Dot> m_dots;

    QRgb pixel(const QImage& image, double x, double y) const {
        return image.pixel(int(x * m_scale), int(y * m_scale));
    }

private slots:
    void initTestCase() {
        const Grab grab = grabScene();
        QVERIFY(!grab.image.isNull());
        QCOMPARE(grab.api, QSGRendererInterface::OpenGL);
        m_opengl = grab.image;
        m_scale = m_opengl.width() / 700.0;
        const QString suffix = m_scale > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
        QVERIFY(m_opengl.save(screenshot(QStringLiteral("dotfield-opengl") + suffix)));

        const QString softwareFile = screenshot(QStringLiteral("dotfield-software") + suffix);
        QFile::remove(softwareFile);
        QProcess software;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        software.setProcessEnvironment(environment);
        software.setProcessChannelMode(QProcess::ForwardedChannels);
        software.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(grabOption), softwareFile});
        QVERIFY(software.waitForFinished(60000));
        QCOMPARE(software.exitCode(), 0);
        QVERIFY(m_software.load(softwareFile));
        QCOMPARE(m_software.size(), m_opengl.size());

        DotPattern pattern;
        pattern.compute({0, 700, 440, 0, std::nullopt});
        m_dots = pattern.dots();
    }

    void renderers_data() {
        QTest::addColumn<bool>("opengl");
        QTest::newRow("opengl") << true;
        QTest::newRow("software") << false;
    }

    // Every dot large enough to cover its centre pixel shows bone over ink at
    // its opacity there; the largest are at the top-right.
    void dotsAtTheirOpacity_data() { renderers_data(); }
    void dotsAtTheirOpacity() {
        QFETCH(bool, opengl);
        const QImage& image = opengl ? m_opengl : m_software;
        int checked = 0;
        for (const Dot& dot : m_dots) {
            if (dot.radius < 1.5 || dot.y > 440)
                continue;
            const QRgb seen = pixel(image, dot.x, dot.y);
            const QColor expected = blended(dot.opacity);
            QVERIFY2(channelDifference(seen, expected.rgb()) <= 3,
                     qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                                    .arg(dot.x)
                                    .arg(dot.y)
                                    .arg(QColor(seen).name(), expected.name())));
            ++checked;
        }
        QVERIFY(checked > 150);
        // The top-right dot is about 5.2 points across its radius: solid 4
        // points from its centre, ink 7 points away.
        QVERIFY(channelDifference(pixel(image, 689, 11), pixel(image, 693, 11)) <= 3);
        QCOMPARE(pixel(image, 686, 11), theme::ink.rgb());
    }

    // No grid point near the bottom-left corner gets a dot: that corner is ink.
    void bottomLeftEmpty_data() { renderers_data(); }
    void bottomLeftEmpty() {
        QFETCH(bool, opengl);
        const QImage& image = opengl ? m_opengl : m_software;
        for (const Dot& dot : m_dots)
            QVERIFY(dot.x > 140 || dot.y < 300);
        // Every half point, counted in halves.
        for (int y = 600; y < 880; ++y)
            for (int x = 0; x < 260; ++x)
                QCOMPARE(pixel(image, x / 2.0, y / 2.0), theme::ink.rgb());
    }

    // The two renderers draw the same circles: the pictures differ by a few
    // levels along the edges, whose antialiasing each renderer works out its own way.
    void renderersAgree() {
        long total = 0;
        int largest = 0;
        for (int y = 0; y < m_opengl.height(); ++y) {
            for (int x = 0; x < m_opengl.width(); ++x) {
                const int difference =
                    channelDifference(m_opengl.pixel(x, y), m_software.pixel(x, y));
                total += difference;
                largest = std::max(largest, difference);
            }
        }
        const double mean = double(total) / (m_opengl.width() * m_opengl.height());
        qInfo("mean difference %.3f, largest %d", mean, largest);
        QVERIFY2(mean < 0.05, qPrintable(QString::number(mean)));
        QVERIFY2(largest <= 8, qPrintable(QString::number(largest)));
    }
};

int main(int argc, char* argv[]) {
    QGuiApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (argc == 3 && qstrcmp(argv[1], grabOption) == 0) {
        QGuiApplication app(argc, argv);
        const Grab grab = grabScene();
        if (grab.api != QSGRendererInterface::Software) {
            qWarning("not drawn on the software scene graph");
            return 1;
        }
        return grab.image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    DotFieldRenderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dotfield_render.moc"

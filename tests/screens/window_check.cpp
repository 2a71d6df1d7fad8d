// Drives the real installer window through an install with a fake agent,
// saves a picture of each screen and checks the window's measures on it:
// 700 × 440, ink where nothing is drawn, the column 40 points from the left,
// the footer 26 points from the bottom, the wordmark bar 156.48 points tall;
// and that the window is dragged by its background while Install keeps its
// click.
//
//   window_check success <folder>   ready, working and done screens
//   window_check failure <folder>   the failed screen
#include "fixture.h"
#include "installer_app.h"
#include "phase.h"
#include "test_time.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

namespace {
const QColor ink = QColor::fromRgbF(0.039f, 0.039f, 0.039f);

struct Check {
    QString outFolder;
    QQuickWindow* window = nullptr;
    int failures = 0;

    void expect(bool ok, const QString& what) {
        std::printf("%s %s\n", ok ? "ok  " : "FAIL", qPrintable(what));
        std::fflush(stdout);
        failures += ok ? 0 : 1;
    }
    QQuickItem* item(const char* name) const {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    QRectF sceneRect(const QQuickItem* it) const {
        return it ? it->mapRectToScene(QRectF(0, 0, it->width(), it->height())) : QRectF();
    }
    int phaseKind() const {
        const QQuickItem* view = item("contentView");
        const auto* model = view ? view->property("m").value<QObject*>() : nullptr;
        return model ? model->property("phase").value<Phase>().kind() : -1;
    }
    bool waitForPhase(int kind, int ms) {
        return QTest::qWaitFor([&] { return phaseKind() == kind; }, test_time::scaled(ms));
    }
    QString modelLine() const {
        const QQuickItem* view = item("contentView");
        const auto* model = view ? view->property("m").value<QObject*>() : nullptr;
        return model ? model->property("line").toString() : QString();
    }

    // What still moves on the screen but the dots: the intro's reveal, the
    // footer's fade, a screen coming in or going, the bar's glide and a
    // button's lift; empty once all of it has come to rest.
    QString stillMoving() const {
        QStringList moving;
        const QQuickItem* view = item("contentView");
        if (!view || !view->property("productIn").toBool())
            return QStringLiteral("the intro");
        if (const QQuickItem* footer = item("footer"); !footer || footer->opacity() != 1)
            moving << QStringLiteral("the footer");
        const QQuickItem* area = item("screenArea");
        const auto* screen = area ? area->property("current").value<QQuickItem*>() : nullptr;
        if (!screen || area->opacity() != 1 || screen->opacity() != 1 || screen->y() != 0 ||
            area->childItems().size() != 1)
            moving << QStringLiteral("the screen");
        // While an install runs, the creep moves the bar on every tick.
        if (const QQuickItem* bar = item("bar");
            phaseKind() != Phase::Working &&
            (!bar || bar->property("value").toDouble() != view->property("value").toDouble()))
            moving << QStringLiteral("the bar");
        for (const QQuickItem* face :
             window->contentItem()->findChildren<QQuickItem*>(QStringLiteral("face"))) {
            if (face->y() != 0)
                moving << QStringLiteral("a button's face");
        }
        return moving.join(QStringLiteral(", "));
    }
    // Waits until `ready` holds, failing with `what` and, when it does not
    // come, with what was last still moving.
    void waitUntil(const QString& what, const std::function<bool()>& ready, int ms = 10000) {
        const bool came = QTest::qWaitFor(ready, test_time::scaled(ms));
        expect(came, what + (came ? QString()
                                  : QStringLiteral(" (still moving: %1)").arg(stillMoving())));
    }

    // The box of everything not ink inside `area` of the picture.
    static QRect drawnBox(const QImage& image, const QRect& area) {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                        std::abs(c.blue() - ink.blue()) >
                    30)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }

    // Drags the dot field right of the column as a pointer would, step by
    // step: the window follows by the pointer's way.
    void dragBackground() {
        const QPoint start = window->position();
        const QPoint grab(600, 250);
        const QPoint way(60, 30);
        QTest::mousePress(window, Qt::LeftButton, {}, grab);
        for (int step = 1; step <= 10; ++step) {
            const QPoint moved = window->position() - start;
            QTest::mouseMove(window, grab + way * step / 10 - moved);
            // The next step is taken from where the display has put the
            // window; one it does not follow at all ends the drag.
            if (!QTest::qWaitFor([&] { return window->position() - start == way * step / 10; },
                                 test_time::scaled(5000)))
                break;
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, grab + way - (window->position() - start));
        const QPoint moved = window->position() - start;
        expect(moved.x() > way.x() / 2 && moved.x() <= way.x() && moved.y() > way.y() / 2 &&
                   moved.y() <= way.y(),
               QStringLiteral("dragging the background moves the window by %1, %2")
                   .arg(moved.x())
                   .arg(moved.y()));
    }

    void screen(const QString& name) {
        // The pointer off the buttons, so none is pictured hovered.
        QTest::mouseMove(window, QPoint(660, 420));
        waitUntil(name + QStringLiteral(" at rest"), [this] { return stillMoving().isEmpty(); });
        // The footer's corner, where the done screen's ripple starts and no dot
        // is drawn otherwise, holds still across two pictures once the ripple
        // has faded.
        const QRect corner(0, 300, 200, 140);
        QImage image = window->grabWindow();
        const bool cornerStill = QTest::qWaitFor(
            [&] {
                QTest::qWait(100);
                QImage next = window->grabWindow();
                const bool same = next.copy(corner) == image.copy(corner);
                image = std::move(next);
                return same;
            },
            test_time::scaled(10000));
        expect(cornerStill, name + QStringLiteral(": the footer's corner at rest"));
        image.save(QDir(outFolder).filePath(name + QStringLiteral(".png")));
        std::printf("-- %s\n", qPrintable(name));
        expect(window->size() == QSize(700, 440) && image.size() == QSize(700, 440),
               QStringLiteral("window and picture 700 × 440"));
        expect(window->minimumSize() == window->maximumSize(), QStringLiteral("not resizable"));
        expect(image.pixelColor(4, 436).rgb() == ink.rgb(),
               QStringLiteral("ink in the bottom-left corner: %1")
                   .arg(image.pixelColor(4, 436).name()));

        const QRectF bar = sceneRect(item("bar"));
        expect(std::abs(bar.height() - 156.48) < 0.01 && bar.width() == 300 && bar.x() == 28,
               QStringLiteral("bar 300 × %1 at x %2").arg(bar.height()).arg(bar.x()));
        // The wordmarks' layer covers the bar on whole pixels, so it is drawn
        // 1:1; a layer of part of a pixel would be stretched onto the window.
        const qreal ratio = window->effectiveDevicePixelRatio();
        const QRectF artwork = sceneRect(item("artwork"));
        const auto whole = [ratio](qreal points) {
            return std::abs(points * ratio - std::round(points * ratio)) < 1e-6;
        };
        expect(whole(artwork.x()) && whole(artwork.y()) && whole(artwork.width()) &&
                   whole(artwork.height()) && artwork.contains(bar),
               QStringLiteral("wordmark layer %1 × %2 at %3, %4 on whole pixels")
                   .arg(artwork.width())
                   .arg(artwork.height())
                   .arg(artwork.x())
                   .arg(artwork.y()));
        const QRectF area = sceneRect(item("screenArea"));
        expect(area.x() == 40 && area.width() == 620,
               QStringLiteral("screen area from x %1, %2 wide").arg(area.x()).arg(area.width()));
        const QRectF footer = sceneRect(item("footer"));
        expect(footer.x() == 40 && footer.bottom() == 414,
               QStringLiteral("footer from x %1 to y %2").arg(footer.x()).arg(footer.bottom()));
        // The footer's first letters, left of where any dot reaches: from
        // the inset on, ending above the bottom inset.
        const QRect letters = drawnBox(image, QRect(20, 395, 180, 45));
        expect(letters.left() >= 40 && letters.left() <= 43 && letters.bottom() <= 414 &&
                   letters.bottom() >= 405,
               QStringLiteral("footer letters from x %1 down to y %2")
                   .arg(letters.left())
                   .arg(letters.bottom()));
    }
};
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    const bool success = qstrcmp(argv[1], "success") == 0;
    const QString outFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outFolder);

    InstallerApp app(argc, argv);
    Fixture fixture;
    fixture.useApplications(
        {QStringLiteral("Adobe Premiere Pro 2024"), QStringLiteral("Adobe Premiere Pro 2025")});
    if (success)
        fixture.useAgent(0, QStringLiteral("Installed.\n"), QStringLiteral("Korvane 1.0.0\n"), 2.5);
    else
        fixture.useAgent(3,
                         QStringLiteral("Checking the package\nError 38: the panel's manifest "
                                        "names a host this agent does not know.\n<b>PPRO</b> "
                                        "2027 is required.\n"),
                         {});

    Check check{outFolder};
    QTimer::singleShot(0, [&] {
        check.window = qobject_cast<QQuickWindow*>(QGuiApplication::topLevelWindows().value(0));
        if (!check.window || !QTest::qWaitForWindowExposed(check.window, test_time::scaled(5000))) {
            QCoreApplication::exit(2);
            return;
        }
        // Drawn without a GPU, the window pays for every buffer it clears
        // and for every raster thread it wakes.
        const QSurfaceFormat format = check.window->format();
        check.expect(format.depthBufferSize() <= 0 && format.stencilBufferSize() <= 0,
                     QStringLiteral("no depth buffer (%1 bits) and no stencil buffer (%2 bits)")
                         .arg(format.depthBufferSize())
                         .arg(format.stencilBufferSize()));
        check.expect(qgetenv("LP_NUM_THREADS") == "1",
                     QStringLiteral("one raster thread for Mesa's llvmpipe"));
        check.screen(QStringLiteral("ready"));
        check.dragBackground();
        QQuickItem* install = check.item("install");
        const QPoint placed = check.window->position();
        QTest::mouseClick(check.window, Qt::LeftButton, {},
                          check.sceneRect(install).center().toPoint());
        check.expect(check.window->position() == placed,
                     QStringLiteral("a click on Install leaves the window in place"));
        if (success) {
            // Pictured while the agent runs, its steps before it checked.
            check.waitUntil(QStringLiteral("the agent under way"),
                            [&] { return check.modelLine().startsWith(u"Installing"); });
            check.screen(QStringLiteral("working"));
            check.expect(check.waitForPhase(Phase::Done, 10000), QStringLiteral("done"));
            check.screen(QStringLiteral("done"));
        } else {
            check.expect(check.waitForPhase(Phase::Failed, 10000), QStringLiteral("failed"));
            check.screen(QStringLiteral("failed"));
        }
        QCoreApplication::exit(check.failures);
    });
    return app.exec();
}

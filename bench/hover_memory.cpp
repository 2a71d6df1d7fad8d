// What the installer's window costs in memory while the pointer rests on it:
// the process's private dirty memory over a stretch of minutes with the
// pointer at rest on "Install", then over as long on the background, with
// the window drawing at its full frame rate all the while. Qt Quick delivers
// a hover to the items under a resting pointer once on every frame in which
// something moved, so a cost per delivery shows as a growth per frame. An
// invisible item animated in the window keeps every frame such a frame,
// whatever the screens themselves animate at rest.
//
// With --outside, the resting window instead: the ready screen as it is, the
// pointer outside the window, for 30 minutes unless told otherwise, the
// growth counted after the first two.
//
// Run by hand on a display that takes real pointer moves (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/hover_memory [--outside] [minutes]
// Prints the memory each minute, the growth of each stretch, its frames and
// the growth per frame.
#include "installer_app.h"

#include <QCursor>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

namespace {
// The process's private dirty memory in KiB, as the kernel counts it.
qint64 privateDirtyKiB() {
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    // Read whole: the kernel's files give no size to read up to.
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_Dirty:"))
            return line.mid(14).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Keeps the window drawing: a transparent item whose place changes on every
// frame, so that each frame has a dirty item, as in any animation.
std::unique_ptr<QObject> keepDrawing(QQuickWindow& window) {
    QQmlComponent component(qmlEngine(&window));
    component.setData("import QtQuick\n"
                      "Item { width: 1; height: 1\n"
                      "  NumberAnimation on x { from: 0; to: 1; duration: 1000;"
                      " loops: Animation.Infinite } }\n",
                      QUrl());
    std::unique_ptr<QObject> animated(component.create());
    if (auto* item = qobject_cast<QQuickItem*>(animated.get()))
        item->setParentItem(window.contentItem());
    return animated;
}

struct Stretch {
    qint64 startKiB = 0;
    qint64 endKiB = 0;
    qint64 frames = 0;
};

// Rests the pointer at `point` on the screen for `minutes`, after `settle`
// milliseconds; the growth is counted from the end of those.
Stretch restPointer(QPoint point, int settle, int minutes, const qint64& frames,
                    const char* where) {
    QCursor::setPos(point);
    QTest::qWait(settle);
    Stretch stretch{privateDirtyKiB(), 0, frames};
    for (int minute = 1; minute <= minutes; ++minute) {
        QTest::qWait(60'000);
        std::printf("  %s, minute %2d: %lld KiB private dirty\n", where, minute,
                    static_cast<long long>(privateDirtyKiB()));
        std::fflush(stdout);
    }
    stretch.endKiB = privateDirtyKiB();
    stretch.frames = frames - stretch.frames;
    return stretch;
}

void report(const char* where, const Stretch& stretch, int minutes) {
    const qint64 growth = stretch.endKiB - stretch.startKiB;
    std::printf("%s: %lld KiB to %lld KiB, growth %lld KiB over %d min; %lld frames (%.1f a "
                "second), %.2f bytes a frame\n",
                where, static_cast<long long>(stretch.startKiB),
                static_cast<long long>(stretch.endKiB), static_cast<long long>(growth), minutes,
                static_cast<long long>(stretch.frames), double(stretch.frames) / (minutes * 60.0),
                stretch.frames > 0 ? double(growth) * 1024.0 / double(stretch.frames) : 0.0);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[]) {
    const bool outside = argc > 1 && QByteArray(argv[1]) == "--outside";
    const int minuteArgument = outside ? 2 : 1;
    const int minutes =
        argc > minuteArgument ? QByteArray(argv[minuteArgument]).toInt() : (outside ? 30 : 10);
    int qtArgc = 1;
    InstallerApp app(qtArgc, argv);
    qint64 frames = 0;
    std::unique_ptr<QObject> animated;
    int status = 0;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::topLevelWindows().value(0));
        if (!window || !QTest::qWaitForWindowExposed(window) || minutes <= 0) {
            status = 2;
            QCoreApplication::exit(status);
            return;
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
        if (outside) {
            // Up and to the left of the window, off it and its shadow.
            const QPoint away = window->mapToGlobal(QPoint(-40, -40));
            const Stretch resting = restPointer(away, 120'000, minutes - 2, frames, "outside");
            report("pointer outside, after the first two minutes", resting, minutes - 2);
            QCoreApplication::exit(status);
            return;
        }
        animated = keepDrawing(*window);
        auto* install = window->findChild<QQuickItem*>(QStringLiteral("install"));
        const bool shown =
            QTest::qWaitFor([install] { return install && install->isVisible(); }, 10'000);
        QTest::qWait(3000); // the intro and the ready screen's entrance
        if (!shown || !animated) {
            status = 2;
            QCoreApplication::exit(status);
            return;
        }
        const QPointF onInstall =
            install->mapToScene(QPointF(install->width() / 2, install->height() / 2));
        // The dot field right of the column, where nothing is drawn over it.
        const QPointF onBackground(600, 250);
        const Stretch resting = restPointer(window->mapToGlobal(onInstall.toPoint()), 30'000,
                                            minutes, frames, "on Install");
        const Stretch away = restPointer(window->mapToGlobal(onBackground.toPoint()), 30'000,
                                         minutes, frames, "on the background");
        report("pointer on Install", resting, minutes);
        report("pointer on the background", away, minutes);
        QCoreApplication::exit(status);
    });
    return app.exec();
}

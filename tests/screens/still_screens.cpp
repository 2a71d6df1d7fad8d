// Pictures of the real installer window with its drawing clock held still, so
// that two builds can be compared pixel by pixel: the dot field reads a fixed
// time, the caret stays lit, and every picture is taken once the screen's
// animations have settled. Given folders of earlier pictures, it compares
// each new one with the nearest of its namesakes and fails where a picture
// has changed beyond the noise of two runs of one build (picture_difference.h).
//
//   still_screens <folder> [<earlier folder>...]
//
// Run it at several QT_SCALE_FACTOR settings; the pictures carry the factor
// in their names.
#include "dotfield.h"
#include "fixture.h"
#include "installer_app.h"
#include "phase.h"
#include "picture_difference.h"
#include "test_time.h"

#include <QDir>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

namespace {
// A fixed moment in the mid-2020s, seconds since 2001-01-01 00:00:00 UTC.
constexpr double stillTime = 790'000'000.25;

struct Pictures {
    QString folder;
    QString suffix;
    QQuickWindow* window = nullptr;
    QStringList taken;

    QQuickItem* item(const char* name) const {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    QObject* model() const { return item("contentView")->property("m").value<QObject*>(); }
    DotField* field() const { return window->findChild<DotField*>(); }

    // The caret lit and its blink stopped, wherever the bar is: written as
    // QML would, so that the blink's own rule for running is dropped.
    void holdCaret() const {
        QObject* blink = window->findChild<QObject*>(QStringLiteral("blink"));
        QQmlProperty::write(blink, QStringLiteral("running"), false);
        QQmlProperty::write(blink, QStringLiteral("lit"), true);
    }
    // Once the window shows the same picture twice in a row, a tenth of a
    // second apart, its animations have ended.
    QImage still() const {
        QImage last = window->grabWindow();
        for (int tries = 0; tries < 100; ++tries) {
            QTest::qWait(100);
            QImage next = window->grabWindow();
            if (next == last)
                return next;
            last = std::move(next);
        }
        std::printf("FAIL the window did not come to rest\n");
        return last;
    }
    void take(const QString& name, bool settled = true) {
        holdCaret();
        const QImage image = settled ? still() : window->grabWindow();
        const QString file = name + suffix + QStringLiteral(".png");
        image.save(QDir(folder).filePath(file));
        taken << file;
        std::printf("-- %s\n", qPrintable(file));
        std::fflush(stdout);
    }
};

// Prints how each picture differs from the nearest of its namesakes in
// `earlier`; false if one is missing, has another size, or has changed.
bool compare(const Pictures& pictures, const QStringList& earlier) {
    bool same = true;
    for (const QString& file : pictures.taken) {
        QList<QImage> before;
        for (const QString& folder : earlier)
            before << QImage(QDir(folder).filePath(file));
        const PictureDifference difference =
            pictureDifference(QImage(QDir(pictures.folder).filePath(file)), before);
        std::printf("%s\n", qPrintable(describe(file, difference)));
        same = same && !difference.isChange();
    }
    return same;
}

QString scaleSuffix() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? QStringLiteral("@1x") : QStringLiteral("@%1x").arg(factor);
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList earlier;
    for (int i = 2; i < argc; ++i)
        earlier << QString::fromLocal8Bit(argv[i]);
    QDir().mkpath(folder);

    InstallerApp app(argc, argv);
    Fixture fixture;
    fixture.useApplications({QStringLiteral("Adobe Premiere Pro 2025")});
    fixture.useAgent(0, QStringLiteral("Installed.\n"), QStringLiteral("Korvane 1.0.0\n"));

    Pictures pictures{folder, scaleSuffix(), nullptr, {}};
    int status = 0;
    const auto stop = [](const char* what) {
        std::printf("FAIL waiting for %s\n", what);
        QCoreApplication::exit(2);
    };
    QTimer::singleShot(0, [&] {
        pictures.window = qobject_cast<QQuickWindow*>(QGuiApplication::topLevelWindows().value(0));
        if (!pictures.window ||
            !QTest::qWaitForWindowExposed(pictures.window, test_time::scaled(5000))) {
            QCoreApplication::exit(2);
            return;
        }
        QQuickWindow* window = pictures.window;
        pictures.field()->setClock([] { return stillTime; });
        QTest::mouseMove(window, QPoint(660, 420));

        // Half way through the intro's steps: the bar half bright, the caret
        // beside its edge, the screen not yet shown.
        QQuickItem* view = pictures.item("contentView");
        if (!QTest::qWaitFor([&] { return view->property("introStep").toInt() == 6; },
                             test_time::scaled(5000)))
            return stop("the intro's sixth step");
        pictures.take(QStringLiteral("intro"), false);
        if (!QTest::qWaitFor([&] { return view->property("productIn").toBool(); },
                             test_time::scaled(5000)))
            return stop("the ready screen");
        pictures.take(QStringLiteral("ready"));

        const QQuickItem* button = pictures.item("install");
        const QPoint install =
            button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))
                .center()
                .toPoint();
        QTest::mouseMove(window, install);
        pictures.take(QStringLiteral("ready-hovered"));
        QTest::mousePress(window, Qt::LeftButton, {}, install);
        pictures.take(QStringLiteral("ready-pressed"));
        // Let go away from the button: no click.
        QTest::mouseMove(window, QPoint(660, 420));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(660, 420));

        // The working and failed screens as the engine writes them, without a
        // running install whose creep would move the bar.
        QObject* model = pictures.model();
        fixture.setPhase(model, Phase::Working);
        model->setProperty("progress", 0.47);
        model->setProperty("doneLines",
                           QStringList{QStringLiteral("Found Adobe Premiere Pro 2025"),
                                       QStringLiteral("Found Adobe's plugin installer")});
        model->setProperty("line", QStringLiteral("Installing Korvane…"));
        pictures.take(QStringLiteral("working"));
        // As the engine ends an install whose agent failed: the bar where the
        // check left it, the agent's last two lines after the engine's words.
        model->setProperty("progress", 0.92);
        fixture.setPhase(model, Phase::Failed,
                         QStringLiteral("The install did not finish. Error 38: the panel's "
                                        "manifest names a host this agent does not know. "
                                        "<b>PPRO</b> 2027 is required."));
        pictures.take(QStringLiteral("failed"));

        // A real install to the done screen, for its ripple one second in,
        // then once the ripple is over.
        fixture.setPhase(model, Phase::Ready);
        model->setProperty("progress", 0.0);
        pictures.still();
        QTest::mouseClick(window, Qt::LeftButton, {}, install);
        if (!QTest::qWaitFor(
                [&] { return model->property("phase").value<Phase>().kind() == Phase::Done; },
                test_time::scaled(10000)))
            return stop("the done screen");
        // The ripple's start held at a fixed second before the held clock,
        // not at the install's own end.
        QTest::mouseMove(window, QPoint(660, 420));
        DotField* field = pictures.field();
        const auto rippleBefore = [field](double seconds) {
            field->setProperty("rippleAt", QDateTime::fromMSecsSinceEpoch(
                                               qint64((stillTime - seconds + 978307200) * 1000)));
        };
        rippleBefore(1.0);
        pictures.take(QStringLiteral("done-ripple"));
        rippleBefore(5.0);
        pictures.take(QStringLiteral("done"));

        if (!earlier.isEmpty() && !compare(pictures, earlier))
            status = 1;
        QCoreApplication::exit(status);
    });
    return app.exec();
}

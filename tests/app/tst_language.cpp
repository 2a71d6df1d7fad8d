// The installer's window in the user's language: started as the installer
// starts it, with the locale the environment gives (LANG), it shows the
// footer and takes the title that its catalogues give for that language, or
// the English ones where there is no catalogue for it. This test's own
// build carries a German catalogue besides the installer's.
//
//     tst_language FOOTER TITLE

#include "installer_app.h"
#include "test_time.h"

#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(InstallKorvanePlugin)

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    const QString footer = QString::fromUtf8(argv[1]);
    const QString title = QString::fromUtf8(argv[2]);
    int qtArgc = 1;
    InstallerApp app(qtArgc, argv);

    QString seen = QStringLiteral("no window");
    const QDeadlineTimer deadline(test_time::scaled(20000));
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QQuickWindow* window = nullptr;
        for (QWindow* each : QGuiApplication::topLevelWindows())
            window = window ? window : qobject_cast<QQuickWindow*>(each);
        const auto* shown =
            window ? window->findChild<QQuickItem*>(QStringLiteral("footer")) : nullptr;
        if (shown) {
            seen = QStringLiteral("footer \"%1\", title \"%2\"")
                       .arg(shown->property("text").toString(), window->title());
            if (shown->property("text").toString() == footer && window->title() == title) {
                QCoreApplication::exit(0);
                return;
            }
        }
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "expected footer \"%s\", title \"%s\"; last seen: %s\n",
                         qPrintable(footer), qPrintable(title), qPrintable(seen));
            QCoreApplication::exit(1);
        }
    });
    look.start(50);
    return app.exec();
}

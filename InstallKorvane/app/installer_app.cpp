#include "installer_app.h"

#include "bus_check.h"
#include "output_handover.h"
#include "progress_bar_accessible.h"
#include "resources.h"
#include "theme.h"

#include <QLocale>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>

#include <csignal>

#ifdef Q_OS_MACOS
#include "macos_window.h"
#endif

namespace {
const QUrl mainWindow(QStringLiteral("qrc:/InstallKorvane/app/Main.qml"));

// Horizontally centred on its screen; a third of the free height above the
// window and two thirds below, as desktop windows usually open.
void placeOnScreen(QWindow& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    window.setPosition(free.x() + (free.width() - window.width()) / 2,
                       free.y() + (free.height() - window.height()) / 3);
}
} // namespace

InstallerApp::RenderingSettings::RenderingSettings() {
    // The installer writes nothing: no Qt or Mesa shader cache. Its QML is
    // compiled into the binary and loaded from its resources, which Qt never
    // caches on disk.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    // Drawn without a GPU, by Mesa's llvmpipe, the window costs what its
    // pixels cost. One raster thread rather than one per core, each woken
    // every frame, unless the user chose otherwise; GPU drivers ignore it.
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "1");
    // Nothing drawn needs a depth or stencil buffer (every clip is an
    // upright rectangle), yet each would be cleared every frame.
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    QSurfaceFormat::setDefaultFormat(format);
    // Greyscale edges for text: sub-pixel edges fringe light, tinted text on
    // the dark background with colour.
    qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
}

InstallerApp::DesktopSettings::DesktopSettings(const std::string& platform) {
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    // Without a session bus to talk to (under xvfb-run, over ssh -X), Qt
    // would start one of its own, and dbus-launch and dbus-daemon would
    // outlive the installer beside the files they write. The programs the
    // installer starts get the environment it was started with, unset bus
    // and all. A bus that does not answer is no bus either.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || sessionBusIsSilent())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

InstallerApp::AccessibilitySettings::AccessibilitySettings(const std::string& busOnDisplay) {
    // Qt's accessibility bridge, made when something is first made
    // accessible, connects to an accessibility bus named in this variable
    // rather than to any other, and without a word to the session bus; on an
    // address no connection can be made to, it stays off. The installer then
    // starts without it, as where there is no bus, rather than wait for ever
    // on one that does not answer.
    if (accessibilityBusIsSilent(busOnDisplay))
        qputenv("AT_SPI_BUS_ADDRESS", "disabled:");
}

InstallerApp::InstallerApp(int& argc, char** argv, const DisplayChoice& display)
    : m_desktopSettings(display.platform)
    , m_app(argc, argv)
    , m_accessibilitySettings(display.accessibilityBusOnDisplay) {
    theme::registerBrandFonts(resourcesFolder());
    installProgressBarAccessibility();
    // The catalogue for the user's language where there is one, else the
    // English one, which every build has.
    const QString catalogues = QStringLiteral(":/i18n");
    if (m_translator.load(QLocale(), QStringLiteral("InstallKorvane"), QStringLiteral("_"),
                          catalogues) ||
        m_translator.load(QStringLiteral("InstallKorvane_en"), catalogues))
        QCoreApplication::installTranslator(&m_translator);
}

InstallerApp::~InstallerApp() = default;

int InstallerApp::exec() {
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The QML module is compiled into the binary under qrc:/InstallKorvane.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(mainWindow);
    if (m_engine->rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
    if (!window)
        return 1;
#ifdef Q_OS_MACOS
    useNativeWindowButtons(*window);
#endif
    placeOnScreen(*window);
    window->show();
    window->requestActivate();
    const int status = QGuiApplication::exec();
    // The agent, in a session of its own, goes on with its install: its
    // writes must not fail for the window being gone.
    handOverAgentOutput();
    if (const int signal = m_quitSignals.received()) {
        // Ended by the signal, as whoever sent it expects to see.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
}

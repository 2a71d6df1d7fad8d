#pragma once

#include "display_check.h"
#include "quit_signals.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTranslator>

#include <memory>
#include <string>

// The application: one window showing the installer's root view.
// Creating it prepares the process (no disk caches, no session bus of its
// own, no bus that would not answer, brand fonts, the texts in the user's
// language); exec() opens the window and runs until the application quits
// (its window closed, a quit key, SIGTERM, SIGINT or SIGHUP), and then hands
// the output of an agent still at work to a reader of its own.
class InstallerApp final {
public:
    // `display` is chooseGraphicalDisplay()'s choice; by default Qt's own.
    InstallerApp(int& argc, char** argv, const DisplayChoice& display = {});
    ~InstallerApp();
    InstallerApp(const InstallerApp&) = delete;
    InstallerApp& operator=(const InstallerApp&) = delete;

    [[nodiscard]] int exec();

private:
    // Set before the application object exists, which reads them.
    struct RenderingSettings {
        RenderingSettings();
    };
    struct DesktopSettings {
        explicit DesktopSettings(const std::string& platform);
    };
    // Made once the application exists and before anything is accessible.
    struct AccessibilitySettings {
        explicit AccessibilitySettings(const std::string& busOnDisplay);
    };

    RenderingSettings m_renderingSettings;
    DesktopSettings m_desktopSettings;
    QGuiApplication m_app;
    AccessibilitySettings m_accessibilitySettings;
    QuitSignals m_quitSignals;
    QTranslator m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

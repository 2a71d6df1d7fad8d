#pragma once

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTranslator>

#include <memory>
#include <string>

// The application: one window showing the installer's root view.
// Creating it prepares the process (no disk caches, no session bus of its
// own, brand fonts, the texts in the user's language); exec() opens the
// window and runs until the application quits.
class InstallerApp final {
public:
    // `platform` is the Qt platform to take (chooseGraphicalDisplay()'s),
    // empty for Qt's own choice.
    InstallerApp(int& argc, char** argv, const std::string& platform = {});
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

    RenderingSettings m_renderingSettings;
    DesktopSettings m_desktopSettings;
    QGuiApplication m_app;
    QTranslator m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

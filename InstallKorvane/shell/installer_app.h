#pragma once

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTranslator>

#include <memory>

// The application: one window showing the installer's root view.
// Creating it prepares the process (no disk caches, brand fonts, English
// texts); exec() opens the window and runs until the application quits.
class InstallerApp final {
public:
    InstallerApp(int& argc, char** argv);
    ~InstallerApp();
    InstallerApp(const InstallerApp&) = delete;
    InstallerApp& operator=(const InstallerApp&) = delete;

    int exec();

private:
    // Set before the application object exists, which reads them.
    struct RenderingSettings {
        RenderingSettings();
    };

    RenderingSettings m_renderingSettings;
    QGuiApplication m_app;
    QTranslator m_translator;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

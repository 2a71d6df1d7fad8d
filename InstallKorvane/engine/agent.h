#pragma once

#include <QString>
#include <QStringList>

// Adobe's Unified Plugin Installer Agent, placed by Creative Cloud Desktop.
inline const QString upiaPath =
    QStringLiteral("/Library/Application Support/Adobe/Adobe Desktop Common/RemoteComponents/UPI/"
                   "UnifiedPluginInstallerAgent/UnifiedPluginInstallerAgent.app/Contents/MacOS/"
                   "UnifiedPluginInstallerAgent");

// The two invocations the installer makes of the agent.
inline QStringList installArguments(const QString& packagePath) {
    return {QStringLiteral("--install"), packagePath};
}
inline const QStringList listArguments{QStringLiteral("--list"), QStringLiteral("all")};

#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

// The installer's surroundings for a test: Premiere Pro folders, the plugin
// package and a fake agent, all in a temporary folder. Each use*() call makes
// them what the next Model created finds.
class Fixture final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fixture)
    Q_PROPERTY(int opened READ opened NOTIFY openedChanged)

public:
    explicit Fixture(QObject* parent = nullptr);

    // Folders, no package-free surprises and an agent that installs at once.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void useApplications(const QStringList& folders);
    Q_INVOKABLE void usePackage(bool present);
    // An agent that, asked to install, waits `installSeconds`, prints
    // `installOutput` and exits with `installStatus`; asked to list, prints
    // `listOutput`.
    Q_INVOKABLE void useAgent(int installStatus, const QString& installOutput,
                              const QString& listOutput, double installSeconds = 0);
    // Writes a phase to a model as the engine does, for phases the screens
    // cannot reach by themselves.
    Q_INVOKABLE void setPhase(QObject* model, int kind, const QString& message = {});

    // How often the package has been handed to its application.
    int opened() const { return m_opened; }

signals:
    void openedChanged();

private:
    QString freshFolder(const QString& kind);
    void apply();

    QTemporaryDir m_root;
    int m_folders = 0;
    int m_opened = 0;
    QString m_applications;
    QString m_resources;
    QString m_agent;
};

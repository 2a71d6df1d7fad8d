#include "fixture.h"

#include "model.h"
#include "process_setup.h"
#include "surroundings.h"

#include <QDir>
#include <QFile>

namespace {
void write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}
} // namespace

Fixture::Fixture(QObject* parent)
    : QObject(parent) {
    setUpProcess();
    reset();
}

void Fixture::reset() {
    useApplications({});
    usePackage(true);
    useAgent(0, QStringLiteral("Installed.\n"), QStringLiteral("Korvane 1.0.0\n"));
}

QString Fixture::freshFolder(const QString& kind) {
    QString path = m_root.filePath(kind + QString::number(++m_folders));
    QDir().mkpath(path);
    return path;
}

void Fixture::useApplications(const QStringList& folders) {
    m_applications = freshFolder(QStringLiteral("Applications"));
    for (const QString& folder : folders)
        QDir(m_applications).mkpath(folder);
    apply();
}

void Fixture::usePackage(bool present) {
    m_resources = freshFolder(QStringLiteral("Resources"));
    if (present)
        write(m_resources + QStringLiteral("/Korvane.ccx"), "PK\x05\x06" + QByteArray(18, '\0'));
    apply();
}

void Fixture::useAgent(int installStatus, const QString& installOutput, const QString& listOutput,
                       double installSeconds) {
    const QString folder = freshFolder(QStringLiteral("Agent"));
    write(folder + QStringLiteral("/install.out"), installOutput.toUtf8());
    write(folder + QStringLiteral("/list.out"), listOutput.toUtf8());
    m_agent = folder + QStringLiteral("/agent");
    write(m_agent, QStringLiteral("#!/bin/sh\n"
                                  "cd \"$(dirname \"$0\")\"\n"
                                  "case \"$1\" in\n"
                                  "--install) sleep %1; cat install.out; exit %2 ;;\n"
                                  "--list) cat list.out; exit 0 ;;\n"
                                  "esac\n"
                                  "exit 2\n")
                       .arg(installSeconds)
                       .arg(installStatus)
                       .toUtf8());
    QFile::setPermissions(m_agent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    apply();
}

void Fixture::setPhase(QObject* model, int kind, const QString& message) {
    auto* m = qobject_cast<Model*>(model);
    if (!m)
        return;
    switch (kind) {
    case Phase::Working:
        m->setPhase(Phase::working());
        break;
    case Phase::Done:
        m->setPhase(Phase::done());
        break;
    case Phase::Failed:
        m->setPhase(Phase::failed(message));
        break;
    default:
        m->setPhase(Phase::ready());
    }
}

void Fixture::apply() {
    setDefaultSurroundings({m_agent, m_applications, m_resources, [this](const QUrl&) {
                                ++m_opened;
                                emit openedChanged();
                            }});
}

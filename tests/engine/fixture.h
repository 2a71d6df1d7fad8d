#pragma once

#include "surroundings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// A fixture that cannot make its files tests nothing: stop the test there.
inline void openForWriting(QFile& file) {
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
}

// Makes, in `folder`, an agent that cannot be started, of one of the kinds
// "folder", "not executable" (a script without the execute bit) and
// "no interpreter" (an executable script without a "#!" line); returns its
// path, where for any other kind nothing is made.
[[nodiscard]] inline QString makeUnstartableAgent(const QString& kind, const QString& folder) {
    QString path = folder + QStringLiteral("/agent");
    if (kind == u"folder")
        QDir(folder).mkdir(QStringLiteral("agent"));
    if (kind == u"not executable" || kind == u"no interpreter") {
        const bool script = kind == u"not executable";
        QFile file(path);
        openForWriting(file);
        file.write(script ? "#!/bin/sh\necho Korvane\n" : "echo Korvane\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                            (script ? QFile::Permissions() : QFile::ExeOwner));
    }
    return path;
}

// A model's surroundings in a temporary folder: an applications folder with
// the given Premiere Pro folders, a resources folder with or without the
// plugin package, an agent of the test's choosing started with this test's
// own environment, and an opener that only records what it was asked to open.
class Fixture {
    Q_DISABLE_COPY_MOVE(Fixture)

public:
    explicit Fixture(const QStringList& premiereFolders = {}, bool withPackage = true) {
        QDir folder(m_root.path());
        folder.mkpath(QStringLiteral("Applications"));
        folder.mkpath(QStringLiteral("Resources"));
        for (const QString& name : premiereFolders)
            QDir(applications()).mkdir(name);
        if (withPackage) {
            QFile package(packagePath());
            openForWriting(package);
            package.write("PK");
        }
    }

    QString applications() const { return m_root.filePath(QStringLiteral("Applications")); }
    QString resources() const { return m_root.filePath(QStringLiteral("Resources")); }
    QString packagePath() const { return resources() + QStringLiteral("/Korvane.ccx"); }
    // Where the fake agents note their installs: beside the package.
    QStringList installsNoted() const {
        QFile noted(resources() + QStringLiteral("/installs"));
        if (!noted.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(noted.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    Surroundings surroundings(const QString& agentPath = QStringLiteral(FAKE_AGENTS "/succeeds")) {
        return {agentPath, applications(), resources(), [this](const QUrl& url) { opened << url; },
                environmentNow()};
    }

    QList<QUrl> opened;

private:
    QTemporaryDir m_root;
};

#include "desktop_opener.h"

#include "runner.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <tuple>

#include <unistd.h>

namespace {

// The folders of the environment's PATH; without one, the system's default
// search path, as execvp() would take it.
QStringList searchPath(const Environment& environment) {
    for (const QByteArray& entry : environment) {
        if (entry.startsWith("PATH="))
            return QFile::decodeName(entry.sliced(5)).split(QDir::listSeparator());
    }
    QByteArray fallback(256, '\0');
    const std::size_t length = ::confstr(_CS_PATH, fallback.data(), std::size_t(fallback.size()));
    fallback.truncate(length > 0 ? qsizetype(length) - 1 : 0);
    return QFile::decodeName(fallback).split(QDir::listSeparator());
}

} // namespace

void openWithDesktop(const QUrl& url, const Environment& startingEnvironment) {
    QStringList folders = searchPath(startingEnvironment);
    // An empty entry names the working folder, as in a shell; an empty list
    // would make findExecutable() search the installer's own PATH.
    for (QString& folder : folders) {
        if (folder.isEmpty())
            folder = QDir::currentPath();
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"), folders);
    // The answer is not used: nothing is said when the desktop cannot open it.
    if (!opener.isEmpty())
        std::ignore =
            startDetached(opener, {QString::fromLatin1(url.toEncoded())}, startingEnvironment);
}

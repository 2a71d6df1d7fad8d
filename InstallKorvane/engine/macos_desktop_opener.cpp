#include "desktop_opener.h"

#include <QDesktopServices>

#include <tuple>

// Launch Services opens it and starts the application in an environment of
// its own; the installer's starting environment is not needed.
void openWithDesktop(const QUrl& url, const Environment&) {
    std::ignore = QDesktopServices::openUrl(url);
}

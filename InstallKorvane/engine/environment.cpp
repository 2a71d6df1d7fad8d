#include "environment.h"

extern char** environ;

Environment environmentNow() {
    Environment entries;
    for (char** entry = environ; *entry; ++entry)
        entries.append(QByteArray(*entry));
    return entries;
}

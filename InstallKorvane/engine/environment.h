#pragma once

#include <QByteArrayList>

// A process environment: "NAME=value" entries, in their order.
using Environment = QByteArrayList;

// A copy of this process's environment as it is at the moment of the call.
[[nodiscard]] Environment environmentNow();

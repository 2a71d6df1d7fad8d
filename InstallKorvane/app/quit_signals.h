#pragma once

#include <QSocketNotifier>

#include <memory>

// SIGTERM, SIGINT and SIGHUP quit the application as closing its window
// does, so that the way out (an agent's output handed over) is the same
// whatever asked for it. The handler only writes the signal's number to a
// pipe, which the main thread reads. A signal the installer was started
// ignoring (as under nohup) stays ignored. One at a time, made once the
// application exists.
class QuitSignals final {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that quit the application; 0 while none has.
    [[nodiscard]] int received() const { return m_received; }

private:
    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_received = 0;
};

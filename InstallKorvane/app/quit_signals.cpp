#include "quit_signals.h"

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array quitSignals{SIGTERM, SIGINT, SIGHUP};

std::atomic<int> signalWriteEnd = -1;

// Only what a signal handler may do: one write, errno as it was.
void onQuitSignal(int number) {
    const int saved = errno;
    const char byte = char(number);
    std::ignore = ::write(signalWriteEnd.load(), &byte, 1);
    errno = saved;
}

bool openPipe(int ends[2]) {
    if (::pipe(ends) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        ::fcntl(ends[i], F_SETFD, FD_CLOEXEC);
        ::fcntl(ends[i], F_SETFL, O_NONBLOCK);
    }
    return true;
}

} // namespace

QuitSignals::QuitSignals() {
    int ends[2];
    if (!openPipe(ends))
        return;
    m_readEnd = ends[0];
    signalWriteEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        char byte = 0;
        while (::read(m_readEnd, &byte, 1) == 1) {
            if (m_received == 0)
                m_received = static_cast<unsigned char>(byte);
        }
        QCoreApplication::quit();
    });
    for (const int number : quitSignals) {
        struct sigaction action = {};
        if (::sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action = {};
        action.sa_handler = onQuitSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    // The signals end the process again, as they did before.
    for (const int number : quitSignals) {
        struct sigaction action = {};
        if (::sigaction(number, nullptr, &action) == 0 && action.sa_handler == onQuitSignal)
            std::signal(number, SIG_DFL);
    }
    m_notifier.reset();
    if (m_readEnd >= 0) {
        ::close(m_readEnd);
        ::close(signalWriteEnd.exchange(-1));
    }
}

/*
 * Turns SIGTERM and SIGINT into a Qt signal. The handler writes the signal number as one byte into
 * a socket pair, and a socket notifier on the other end wakes the event loop, which reads the
 * bytes and emits requested. The pair is shared by the process and created once; reinstall and
 * installed compare each signal's current handler with this one.
 */
#include "common/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is read by the event loop, [1] written by the handler.
int signalSockets[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGINT};

extern "C" void onQuitSignal(int signal)
{
    // errno is restored so that the interrupted code sees its own value.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full socket already holds a request; nothing else is safe to do here.
    [[maybe_unused]] const ssize_t written = write(signalSockets[1], &byte, 1);
    errno = savedErrno;
}

void install(int signal)
{
    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets slow system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // The pair is created only once, and nonblocking, so the handler's write never waits.
    if (signalSockets[0] < 0 &&
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
        signalSockets[0] = signalSockets[1] = -1;
        return; // the default action of the signals stays
    }
    m_notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    reinstall();
}

QuitSignals::~QuitSignals()
{
    for (const int signal : HandledSignals)
        std::signal(signal, SIG_DFL);
}

void QuitSignals::reinstall()
{
    if (signalSockets[0] < 0)
        return;
    for (const int signal : HandledSignals) {
        struct sigaction current
        {
        };
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != onQuitSignal)
            install(signal);
    }
}

bool QuitSignals::installed()
{
    for (const int signal : HandledSignals) {
        struct sigaction current
        {
        };
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != onQuitSignal)
            return false;
    }
    return true;
}

void QuitSignals::readSignal()
{
    unsigned char byte = 0;
    // All pending bytes are drained and only the first signal is kept; requested is emitted again
    // on each later wake-up.
    while (read(signalSockets[0], &byte, 1) == 1)
        if (m_received == 0)
            m_received = byte;
    if (m_received != 0)
        emit requested(m_received);
}

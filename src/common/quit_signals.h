#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM (logout, shutdown, kill) and SIGINT end the program as its own "Abandonar" does:
// the handler only writes a byte into a socket pair; the event loop reads it and emits
// requested(), where the program leaves its event loops, closes its windows, rolls back and
// detaches.
//
// The Firebird client library installs handlers of its own for both signals on its first
// attach, which shut the engine down under the program's feet: reinstall() after an attach
// takes them back.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // One per process; installs the handlers.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // Puts this program's handlers back where another one took their place.
    static void reinstall();
    // True when both signals are handled by this program.
    static bool installed();

    // The signal received, 0 while none was.
    int received() const { return m_received; }

signals:
    void requested(int signal);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    int m_received = 0;
};

// SIGTERM and SIGINT end credenciador cleanly while the box that answers "Incluir" is open:
// the program, run as a process of its own, exits with code 0.
#include "credenciador_settings.h"
#include "test_server.h"

#include <QProcess>
#include <QTest>

#include <csignal>

// Runs the program built as CREDENCIADOR_PROBE in a process of its own, waits until it reports
// that the box is open, then sends the row's signal; a row passes only on a normal exit with code
// 0.
class TestCredenciadorQuit : public QObject
{
    Q_OBJECT

private:
    credenciador::test::TestServer m_server;
    const QString m_zephano = QString::fromUtf8(credenciador::build::kZephanoUser);

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.load(), "firebird_server fixture not running (FIREBIRD_SERVER_ENV)");
    }
    // The probe's run may have created the user, so each row ends by removing it; removeUser
    // returns true when the user is already absent.
    void cleanup() { QVERIFY(m_server.removeUser(m_zephano)); }

    void signalWhileABoxIsOpen_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalWhileABoxIsOpen()
    {
        QFETCH(int, signal);
        QProcess program;
        program.setProgram(QStringLiteral(CREDENCIADOR_PROBE));
        program.start();
        QVERIFY(program.waitForStarted());
        QByteArray output;
        // Output is gathered until "box" appears, the process stops running, or 60 seconds pass
        // with nothing new to read, so a stalled probe cannot hang the test.
        while (!output.contains("box") && program.state() == QProcess::Running &&
               program.waitForReadyRead(60000))
            output += program.readAllStandardOutput();
        QVERIFY2(output.contains("box"), program.readAllStandardError().constData());

        ::kill(static_cast<pid_t>(program.processId()), signal);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCredenciadorQuit)
#include "tst_credenciador_quit.moc"

// SIGTERM and SIGINT end Apurador cleanly, with its database open in-process: the program,
// run from a program folder of its own, exits with code 0, and the database is consistent
// and opens again.
#include "support/test_support.h"

#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "shell/command_line.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// Waits for the line the program writes once it waits for the user with its database
// attached (--avisa-pronto).
bool waitUntilReady(QProcess& program)
{
    QDeadlineTimer deadline(std::chrono::minutes(10));
    QByteArray output;
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        output += program.readAllStandardOutput();
        if (output.split('\n').contains(QByteArray(CommandLine::ReadyLine)))
            return true;
    }
    return false;
}

} // namespace

class TestQuitSignal : public QObject
{
    Q_OBJECT
private slots:
    void endsCleanly_data();
    void endsCleanly();
};

void TestQuitSignal::endsCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("updateQuestion");
    QTest::newRow("SIGTERM, main window") << SIGTERM << false;
    QTest::newRow("SIGINT, main window") << SIGINT << false;
    QTest::newRow("SIGTERM, question box open") << SIGTERM << true;
}

void TestQuitSignal::endsCleanly()
{
    QFETCH(int, signal);
    QFETCH(bool, updateQuestion);
    prepareTestEngine();
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    if (updateQuestion)
        QVERIFY(ConfigFile(ConfigFile::pathIn(folder.path()))
                    .writeString(QStringLiteral("UPDATES"), QStringLiteral("DS_Update"),
                                 QStringLiteral("1")));
    // The program folder is the folder of the executable.
    const QString program = folder.filePath(QStringLiteral("apurador"));
    QVERIFY(QFile::copy(QStringLiteral(APURADOR_PROGRAM), program));

    QProcess apurador;
    apurador.setProgram(program);
    apurador.setArguments({QStringLiteral("--avisa-pronto")});
    apurador.start();
    QVERIFY(apurador.waitForStarted());
    QVERIFY2(waitUntilReady(apurador), apurador.readAllStandardError().constData());

    ::kill(static_cast<pid_t>(apurador.processId()), signal);
    QVERIFY2(apurador.waitForFinished(30000), "still running after the signal");
    QCOMPARE(apurador.exitStatus(), QProcess::NormalExit);
    QCOMPARE(apurador.exitCode(), 0);

    // The database validates without errors and opens again.
    QCOMPARE(validationReport(folder.databasePath()), QString());
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    QCOMPARE(messages.texts(), QStringList());
}

QTEST_MAIN(TestQuitSignal)
#include "tst_quit_signal.moc"

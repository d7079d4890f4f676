// SIGTERM and SIGINT end Apurador cleanly, with its database open in-process: the program,
// run from a program folder of its own, exits with code 0, and the database is consistent
// and opens again.
#include "support/test_support.h"

#include "common/config_file.h"
#include "data/Unid_Dados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

// True once the process holds the file open.
bool holdsOpen(qint64 pid, const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == canonical)
            return true;
    return false;
}

// Processor time the process has used so far, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses: utime and stime are 12 and 13.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Waits until the program has attached its database and sits idle in its event loop.
bool waitUntilIdle(const QProcess& program, const QString& database)
{
    const qint64 pid = program.processId();
    for (int round = 0; round < 1200 && program.state() == QProcess::Running; ++round) {
        QThread::msleep(100);
        if (!holdsOpen(pid, database))
            continue;
        const qint64 before = cpuTicks(pid);
        QThread::msleep(500);
        if (before >= 0 && cpuTicks(pid) == before)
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
    apurador.start();
    QVERIFY(apurador.waitForStarted());
    QVERIFY2(waitUntilIdle(apurador, folder.databasePath()),
             apurador.readAllStandardError().constData());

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

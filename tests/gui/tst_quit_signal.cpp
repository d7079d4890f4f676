// SIGTERM and SIGINT end Apurador cleanly, with its database open in-process: the program,
// run from a program folder of its own, exits with code 0, and the database is consistent
// and opens again.
#include "support/test_support.h"

#include "common/config_file.h"
#include "data/Unid_Dados.h"

#include <QDeadlineTimer>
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

// The main thread's processor time in clock ticks and whether it sleeps in poll(), the
// wait of an event loop with nothing to do; -1 ticks when the thread cannot be read.
struct MainThreadState
{
    qint64 cpuTicks = -1;
    bool waitsInPoll = false;
};

MainThreadState mainThreadState(qint64 pid)
{
    MainThreadState state;
    const QString task = QStringLiteral("/proc/%1/task/%1/").arg(pid);
    QFile stat(task + QStringLiteral("stat"));
    QFile syscall(task + QStringLiteral("syscall"));
    if (!stat.open(QIODevice::ReadOnly) || !syscall.open(QIODevice::ReadOnly))
        return state;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses: state is the first, utime
    // and stime the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 12)
        return state;
    state.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong();
    // poll is system call 7 and ppoll 271 on x86-64; a running thread reads "running".
    const QByteArray call = syscall.readAll();
    state.waitsInPoll = fields[0] == "S" && (call.startsWith("7 ") || call.startsWith("271 "));
    return state;
}

// Waits until the program has attached its database and its main thread sits idle in its
// event loop: asleep in poll at two moments with no processor time used in between. A
// loaded machine can starve the program, but a starved thread is not asleep in poll.
bool waitUntilIdle(const QProcess& program, const QString& database)
{
    const qint64 pid = program.processId();
    QDeadlineTimer deadline(std::chrono::minutes(10));
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QThread::msleep(100);
        if (!holdsOpen(pid, database))
            continue;
        const MainThreadState before = mainThreadState(pid);
        if (!before.waitsInPoll)
            continue;
        QThread::msleep(300);
        const MainThreadState after = mainThreadState(pid);
        if (after.waitsInPoll && after.cpuTicks == before.cpuTicks)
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

// Imports killed with SIGKILL at chosen points: the page import with statistics and the
// automatic update run in a process of their own (import_worker) on a real embedded
// database. After every kill the database holds all of the import or none of it, the
// frequency tables equal a recount of TAB_100, and the same action then succeeds.
#include "common/config_file.h"
#include "data/shared_routines.h"
#include "tst_result_import_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>

namespace {

// Contests 1..Contests of the Mega-Sena history.
constexpr int Contests = 200;
// Credentials of the local FTP server that killedUpdate writes into the configuration.
const QString FtpUser = QStringLiteral("resultados");
const QString FtpPassword = QStringLiteral("S3nh@Secreta");

std::vector<HistoryDraw> history()
{
    // The same 200 Mega-Sena contests feed both the operator page and the update file.
    return ImportFixtures::contests(ResultsHistory::load(60), 1, Contests);
}

// When to kill: after `line` output lines that start with `prefix`, or after `milliseconds`.
struct KillPoint
{
    // An empty prefix means the kill depends on time only.
    QString prefix;
    int line = 0;
    int milliseconds = 0;
};

} // namespace

// Lets KillPoint be a column of the data-driven tests.
Q_DECLARE_METATYPE(KillPoint)

class TestImportKill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedPageImport_data() { killPoints(); }
    void killedPageImport();
    void killedUpdate_data() { killPoints(); }
    void killedUpdate();

private:
    void killPoints();
    // A program folder whose database holds the frequency tables of Mega-Sena, no result.
    std::unique_ptr<TestProgramFolder> newFolder();
    // The worker's output lines; killed at `point` when one is given.
    QStringList runWorker(const QStringList& arguments, const KillPoint* point = nullptr);
    // contests N, half N and mismatches per table size, as the worker prints them.
    QStringList check(const TestProgramFolder& folder);
    static QStringList consistent(int contests);

    // Given to every worker through FIREBIRD_LOCK, so all processes of this run share one lock
    // folder for as long as the test object lives.
    QTemporaryDir m_lock;
    QString m_tablesTemplate;
    std::unique_ptr<TestProgramFolder> m_templateFolder;
};

void TestImportKill::initTestCase()
{
    // The frequency tables are built once here; each test copies the resulting database instead of
    // rebuilding them.
    m_templateFolder = std::make_unique<TestProgramFolder>();
    m_templateFolder->writeDefaultConfig();
    m_templateFolder->createDatabase();
    const QStringList out = runWorker({"tables", m_templateFolder->path(), "60"});
    QVERIFY2(out.endsWith("done"), qPrintable(out.join('\n')));
    m_tablesTemplate = m_templateFolder->databasePath();
}

void TestImportKill::killPoints()
{
    QTest::addColumn<KillPoint>("point");
    const QString progress = QStringLiteral("Processando registro:");
    QTest::newRow("at 0.4 s") << KillPoint{QString(), 0, 400};
    QTest::newRow("counting numbers") << KillPoint{progress, 1, 0};
    QTest::newRow("counting triples") << KillPoint{progress, 2 * Contests + Contests / 2, 0};
    QTest::newRow("counting quadruples") << KillPoint{progress, 3 * Contests + Contests / 2, 0};
}

std::unique_ptr<TestProgramFolder> TestImportKill::newFolder()
{
    auto folder = std::make_unique<TestProgramFolder>();
    folder->writeDefaultConfig();
    QDir().mkpath(folder->filePath("dados"));
    // The copy is made owner read-write so the worker can open it for writing whatever permissions
    // the template carried.
    QFile::copy(m_tablesTemplate, folder->databasePath());
    QFile::setPermissions(folder->databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    return folder;
}

QStringList TestImportKill::runWorker(const QStringList& arguments, const KillPoint* point)
{
    QProcess worker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FIREBIRD_LOCK", m_lock.path());
    worker.setProcessEnvironment(environment);
    // Standard error passes through to the test's own, so only standard output is read as lines.
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    worker.start(QCoreApplication::applicationDirPath() + "/import_worker", arguments);
    worker.waitForStarted();
    QStringList lines;
    int matching = 0;
    while (worker.state() != QProcess::NotRunning) {
        // Waiting at most 20 ms at a time keeps the time-based kill close to its target.
        worker.waitForReadyRead(20);
        while (worker.canReadLine()) {
            lines << QString::fromUtf8(worker.readLine()).trimmed();
            // matching counts only lines starting with the prefix; the kill comes right after the
            // line-th such line, while the worker is still running.
            if (point && !point->prefix.isEmpty() && lines.last().startsWith(point->prefix) &&
                ++matching == point->line) {
                worker.kill();
                worker.waitForFinished();
                return lines;
            }
        }
        if (point && point->milliseconds && clock.elapsed() >= point->milliseconds) {
            worker.kill();
            worker.waitForFinished();
            return lines;
        }
    }
    // Output still buffered when the worker exits is collected here.
    for (const QByteArray& line : worker.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line).trimmed();
    // A crash or nonzero exit is added as a line so the callers' failure messages show it.
    if (worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0)
        lines << QStringLiteral("ended with %1 after %2 ms")
                     .arg(worker.exitStatus() == QProcess::NormalExit
                              ? QString::number(worker.exitCode())
                              : worker.errorString())
                     .arg(clock.elapsed());
    return lines;
}

QStringList TestImportKill::check(const TestProgramFolder& folder)
{
    QStringList state = runWorker({"check", folder.path(), "60"});
    // Blank lines and the final done are dropped, leaving only the state lines that consistent()
    // builds.
    state.removeAll(QString());
    state.removeAll(QStringLiteral("done"));
    return state;
}

QStringList TestImportKill::consistent(int contests)
{
    return {QStringLiteral("contests %1").arg(contests),
            "half 0",
            "mismatches1 0",
            "mismatches2 0",
            "mismatches3 0",
            "mismatches4 0"};
}

void TestImportKill::killedPageImport()
{
    QFETCH(KillPoint, point);
    const auto folder = newFolder();
    const QString page = folder->filePath("d_megasc.htm");
    writeFileBytes(page, ImportFixtures::operatorPage(60, history()));

    const QStringList killed = runWorker({"page", folder->path(), page}, &point);
    // done means the worker finished before the kill point was reached, so all contests may
    // already be stored.
    const bool finished = killed.contains("done");
    const QStringList errors = validationErrors(folder->databasePath());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

    const QStringList afterKill = check(*folder);
    // Any partial import, a contest missing a draw or a frequency table that disagrees with
    // TAB_100 fails here.
    QVERIFY2(afterKill == consistent(0) || (finished && afterKill == consistent(Contests)),
             qPrintable(afterKill.join(", ")));
    const QStringList again = runWorker({"page", folder->path(), page});
    // The repeated import stores all 200 contests, or 0 when the first run had already finished.
    QVERIFY2(again.contains(QStringLiteral("stored %1").arg(finished ? 0 : Contests)),
             qPrintable(again.mid(again.size() - 3).join('\n')));
    QCOMPARE(check(*folder), consistent(Contests));
}

void TestImportKill::killedUpdate()
{
    QFETCH(KillPoint, point);
    const auto folder = newFolder();
    FtpServer server(FtpUser, FtpPassword);
    server.put("msresult.rsx", ImportFixtures::updateFile(history()));
    ConfigFile config(ConfigFile::pathIn(folder->path()));
    // Only Mega-Sena is updated, starting from contest 0, so every contest in the file is new.
    const QList<QPair<QString, QString>> settings{{"DS_Update", "0"},
                                                  {"MS_Update", "1"},
                                                  {"MS_Servidor_FTP", server.address()},
                                                  {"MS_Nome_Usuario", FtpUser},
                                                  {"MS_Senha_Usuario", FtpPassword},
                                                  {"MS_Ultimo_Concurso", "0"}};
    for (const auto& [key, value] : settings)
        QVERIFY(config.writeString("UPDATES", key, value));

    runWorker({"update", folder->path()}, &point);
    const QStringList errors = validationErrors(folder->databasePath());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

    const QStringList afterKill = check(*folder);
    const QString configured = config.readString("UPDATES", "MS_Ultimo_Concurso", QString());
    // Stored and counted together, or neither; the configuration moves only after both.
    if (afterKill == consistent(0))
        QCOMPARE(configured, QStringLiteral("0"));
    else
        QCOMPARE(afterKill, consistent(Contests));
    const QStringList again = runWorker({"update", folder->path()});
    QVERIFY2(!again.join('\n').contains(QString::fromUtf8("ATENÇÃO")),
             qPrintable(again.filter(QString::fromUtf8("ATENÇÃO")).join('\n')));
    QVERIFY(again.contains("done"));
    QCOMPARE(check(*folder), consistent(Contests));
    // After the repeat the configured last contest is 200, padded to six digits.
    QCOMPARE(config.readString("UPDATES", "MS_Ultimo_Concurso", QString()),
             ZerosEsquerda(Contests, 6));
}

QTEST_GUILESS_MAIN(TestImportKill)
#include "tst_import_kill.moc"

// Backups, restores and checks of the database through the engine's services, on real files:
// what a backup holds, what a restore refuses, the automatic copies and the check after a run
// that did not end.
#include "common/config_file.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/database_care.h"
#include "data/firebird_client.h"
#include "pools_fixture.h"
#include "statistics/frequency_tables.h"
#include "support/killed_run.h"
#include "support/results_history.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Every row of every table of the program's database, table by table, in key order.
QStringList everyRow(PoolsDatabase& db)
{
    // Each table adds a line with its row count before its rows, so a table that gains, loses or
    // empties its rows changes the list even when no single row's text differs; only relations
    // with a zero or null system flag are read.
    QStringList all;
    const QStringList tables =
        db.rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    for (const QString& table : tables) {
        // ORDER BY 1 sorts by each table's first column, which makes two reads of equal data give
        // equal lists.
        const QStringList rows = db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        all << QStringLiteral("%1: %2 rows").arg(table).arg(rows.size());
        for (const QString& row : rows)
            all << table + QLatin1Char(' ') + row;
    }
    return all;
}

// A pool with players, participants and bets, and results of both lotteries.
void fillPools(PoolsDatabase& db)
{
    // The accented names and pool description make any change of text between backup and restore
    // show up in the row comparison.
    const int ana = db.addPlayer(QString::fromUtf8("ANA MARÍA"));
    const int joao = db.addPlayer(QString::fromUtf8("JOÃO"));
    const int pool = db.addPool(60, QString::fromUtf8("BOLÃO DA FIRMA"));
    db.addParticipant(pool, ana, 2, true);
    db.addParticipant(pool, joao, 1, false);
    db.addBets(pool, 300);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 450, 4);
    // Only the first 40 draws of the loaded history are inserted.
    std::vector<HistoryDraw> draws = ResultsHistory::load(60);
    draws.resize(40);
    ResultsHistory::insert(draws);
}

// Returns the path it was given, so a caller can back up and read the file in one expression; the
// empty callback means no progress is reported.
QString backupOf(PoolsDatabase& db, const QString& file)
{
    DatabaseCare::backup(DatabaseCare::targetFor(db.dados()), file, {});
    return file;
}

} // namespace

class TestDatabaseCare : public QObject
{
    Q_OBJECT
private slots:
    void backupWhileAPoolIsOpenRestoresTheSameRows();
    void stoppedBackupKeepsTheFileThatWasThere();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void automaticCopiesKeepTheLastOnes();
    void checkSaysWhatItFound();
    void runKilledEarlyIsCheckedAtTheNextStart_data();
    void runKilledEarlyIsCheckedAtTheNextStart();
};

// A backup taken while the same connection holds an open transaction with an uncommitted update
// must restore only the committed rows.
void TestDatabaseCare::backupWhileAPoolIsOpenRestoresTheSameRows()
{
    PoolsDatabase db;
    fillPools(db);
    const QStringList committed = everyRow(db);

    // The pool open in the program: its row sets read, a change of it not yet committed.
    TForm_Dados& dados = db.dados();
    dados.SDS_Jogos->setParam(QStringLiteral("PARM_NUR"), 1);
    QVERIFY(dados.SDS_Jogos->open());
    QVERIFY(dados.beginTransaction());
    dados.SQQ_Aux.close();
    // The update changes every row of TAB_220 and is not committed, so a backup that saw it would
    // not match the committed rows.
    dados.SQQ_Aux.setSql({QStringLiteral("UPDATE TAB_220 SET DESCRICAO = 'MUDANDO'")});
    QVERIFY(dados.SQQ_Aux.execSql());

    QTemporaryDir out;
    const QString file = backupOf(db, out.filePath(QStringLiteral("Apurador-2026-12-17.fbk")));
    QVERIFY(QFileInfo(file).size() > 0);
    // The rollback comes after the backup, so the pending change stayed live for the whole backup.
    QVERIFY(dados.rollback());
    // Only the finished file is there: nothing half written beside it.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});

    PoolsDatabase fresh;
    // The fresh database must differ first, or the comparison after the restore would prove
    // nothing.
    QVERIFY(everyRow(fresh) != committed);
    // restore returns the path of the copy it took of the database before replacing it.
    const QString copy = DatabaseCare::restore(fresh.dados(), file, {});
    QCOMPARE(everyRow(fresh), committed);
    // The state before the restore was kept among the automatic copies.
    QVERIFY(QFileInfo(copy).isFile());
    QCOMPARE(DatabaseCare::automaticCopies(fresh.folder().databasePath()).size(), 1);
    // No message is expected during the restore.
    QCOMPARE(fresh.messages.texts(), QStringList());
}

void TestDatabaseCare::stoppedBackupKeepsTheFileThatWasThere()
{
    PoolsDatabase db;
    fillPools(db);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("copia.fbk"));
    writeFileBytes(file, "a copy of another day");
    int shown = 0;
    try {
        DatabaseCare::backup(DatabaseCare::targetFor(db.dados()), file, [&shown](const QString&) {
            // The third progress call throws, and the exception must leave backup unchanged in
            // type.
            if (++shown == 3)
                throw RunCancelled();
        });
        QFAIL("the backup was not stopped");
    } catch (const RunCancelled&) {
    }
    // Exactly 3 calls: backup makes no further progress call after the throw.
    QCOMPARE(shown, 3);
    // The old 21-byte content is still there, and the listing below shows no partial file beside
    // it.
    QCOMPARE(readFileBytes(file), QByteArray("a copy of another day"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("copia.fbk")});
    // The program's connection was left alone, and the next backup goes to its end.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM TAB_210")), 2);
    backupOf(db, file);
    // A finished backup is far larger than the old content, so this shows the second backup
    // replaced the file.
    QVERIFY(QFileInfo(file).size() > 1000);
}

void TestDatabaseCare::refusedFilesChangeNothing_data()
{
    // Each row gives how to build the refused file and words the error message must contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("junk") << "junk" << QString::fromUtf8("não é uma cópia de segurança");
    QTest::newRow("empty") << "empty" << QString::fromUtf8("não é uma cópia de segurança");
    QTest::newRow("cut short") << "cut" << QString::fromUtf8("não é uma cópia de segurança");
    QTest::newRow("another database")
        << "other" << QString::fromUtf8("de outra base de dados, não da base do Apurador");
}

// Builds a file that restore must refuse, then checks that restoring it into a filled database
// throws Fb::Error and leaves the rows and the data folder as they were.
void TestDatabaseCare::refusedFilesChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, words);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("escolhida.fbk"));
    if (kind == QLatin1String("junk")) {
        QByteArray junk;
        // 70000 bytes whose values follow from the index, a file of real size that is not a
        // backup.
        for (int i = 0; i < 70000; ++i)
            junk.append(char(i * 7919 % 251));
        writeFileBytes(file, junk);
    } else if (kind == QLatin1String("empty")) {
        writeFileBytes(file, QByteArray());
    } else if (kind == QLatin1String("cut")) {
        PoolsDatabase source;
        fillPools(source);
        // A real backup cut to its first half, so it starts like a valid one but ends too early.
        const QByteArray whole = readFileBytes(backupOf(source, file));
        writeFileBytes(file, whole.left(whole.size() / 2));
    } else {
        QTemporaryDir otherDir;
        // The engine is prepared here because this branch uses Fb directly rather than through
        // PoolsDatabase.
        prepareTestEngine();
        Fb::ConnectParams params;
        params.database = otherDir.filePath(QStringLiteral("outra.fdb"));
        params.user = QStringLiteral("SYSDBA");
        {
            // other is destroyed at the end of this block, before the backup below reads the
            // database file.
            auto other = Fb::Database::create(params);
            other->executeImmediate(QStringLiteral("CREATE TABLE CLIENTES (NOME VARCHAR(40))"));
        }
        // A valid backup, but of a database with only a CLIENTES table, so restore must refuse it
        // as belonging to another database.
        DatabaseCare::backup(DatabaseCare::targetFor(params.database, {}, {}, {}), file, {});
    }

    PoolsDatabase db;
    fillPools(db);
    const QStringList before = everyRow(db);
    // Everything in the dados folder is listed before the restore, so any file left behind by the
    // refused restore would show up.
    const QStringList filesBefore = QDir(db.folder().filePath(QStringLiteral("dados")))
                                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    try {
        DatabaseCare::restore(db.dados(), file, {});
        QFAIL("the file was taken");
    } catch (const Fb::Error& error) {
        QVERIFY2(error.message().contains(words), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QString::fromUtf8("Nada foi alterado")),
                 qPrintable(error.message()));
    }
    QCOMPARE(everyRow(db), before);
    // No copy taken, nothing left beside the database.
    QCOMPARE(QDir(db.folder().filePath(QStringLiteral("dados")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             filesBefore);
}

void TestDatabaseCare::automaticCopiesKeepTheLastOnes()
{
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    const QString database = folder.databasePath();
    // Older copies of other days, the oldest first.
    QDir().mkpath(DatabaseCare::copiesFolder(database));
    for (const char* old : {"Apurador-2026-01-05-080000.fbk", "Apurador-2026-02-05-080000.fbk",
                            "Apurador-2026-03-05-080000.fbk"})
        writeFileBytes(QDir(DatabaseCare::copiesFolder(database)).filePath(QLatin1String(old)),
                       QByteArray(1000, 'x'));
    // With 2 as the second argument, the three old copies plus the new one are cut down to two.
    const QString copy = DatabaseCare::automaticCopy(database, 2, {});
    const QList<QFileInfo> copies = DatabaseCare::automaticCopies(database);
    QCOMPARE(copies.size(), 2);
    // The list comes newest first: the copy just made, then the newest of the older ones.
    QCOMPARE(copies[0].filePath(), copy);
    QCOMPARE(copies[1].fileName(), QStringLiteral("Apurador-2026-03-05-080000.fbk"));
    // The total counts only the copies kept: the new one plus one 1000-byte old copy.
    QCOMPARE(DatabaseCare::copiesSize(database), copies[0].size() + 1000);
}

void TestDatabaseCare::checkSaysWhatItFound()
{
    PoolsDatabase db;
    fillPools(db);
    const DatabaseCare::CheckReport online =
        DatabaseCare::checkOnline(DatabaseCare::targetFor(db.dados()), {});
    QCOMPARE(online.words(), QString::fromUtf8("A base de dados não tem nenhum problema."));
    // The full check is given the database path and runs after the program's connection is closed.
    db.dados().closeConnection();
    const DatabaseCare::CheckReport full = DatabaseCare::checkFull(
        DatabaseCare::targetFor(db.folder().databasePath(), {}, {}, {}), false, {});
    QCOMPARE(full.words(), QString::fromUtf8("A base de dados não tem nenhum problema."));
}

void TestDatabaseCare::runKilledEarlyIsCheckedAtTheNextStart_data()
{
    QTest::addColumn<int>("killAfterMs");
    // 0 kills the started run as soon as it reaches its marker; -1 lets it run to its end.
    QTest::newRow("killed early in a recount") << 0;
    QTest::newRow("ended normally") << -1;
}

void TestDatabaseCare::runKilledEarlyIsCheckedAtTheNextStart()
{
    QFETCH(int, killAfterMs);
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    // No weekly copy in the way: the start does only the check.
    ConfigFile config(ConfigFile::pathIn(folder.path()));
    QVERIFY(config.writeString(QLatin1String(DatabaseCare::CopySettings::Section),
                               QStringLiteral("Semanal"), QStringLiteral("0")));
    {
        // At the end of this block dados and messages are destroyed, before the separate run is
        // started.
        RecordingMessageService messages;
        TForm_Dados dados(folder.path());
        QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
        ResultsHistory::insert(ResultsHistory::load(60));
        // Rebuilding the frequency table gives the separate run work to be interrupted during.
        QVERIFY(Frequencias::recreateTable(dados, 3, 60, [](const QString&) {}));
    }
    const KilledRun run =
        killAfterMs >= 0
            ? KilledRun::killAt(CARE_START, {folder.path(), QStringLiteral("--espera-no-meio")},
                                "meio", killAfterMs)
            : KilledRun::toEnd(CARE_START, {folder.path()});
    // The run either reached its marker or ended; otherwise its error output is shown.
    QVERIFY2(run.sawMarker || run.finished, run.errors.constData());
    QCOMPARE(run.killed, killAfterMs >= 0);
    // The run marker file is left behind exactly when the run was killed.
    QCOMPARE(QFileInfo::exists(DatabaseCare::RunMarker::path(folder.path())), run.killed);

    // The next start: a repair, when offered, is accepted.
    RecordingMessageService messages;
    // One Yes is queued for the repair question, if the check asks it.
    messages.answers = {MessageService::Answer::Yes};
    DatabaseCare::atStart(folder.path(), {});
    // After a normal end atStart finds no marker and shows nothing.
    if (!run.killed) {
        QCOMPARE(messages.texts(), QStringList());
        return;
    }
    QVERIFY(!messages.messages.isEmpty());
    QVERIFY2(messages.messages[0].caption == QStringLiteral("Verificar Base de Dados"),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString found = messages.messages[0].text;
    QVERIFY2(found.contains(QString::fromUtf8("não terminou normalmente")), qPrintable(found));
    // When errors were found, the accepted repair adds a second message, one automatic copy is
    // taken first and validation then finds no errors; otherwise the single message reports no
    // problem or only warnings.
    if (found.contains(QStringLiteral("tem erros"))) {
        // Repaired after a copy, and the repair reported.
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY2(messages.messages[1].text.contains(QStringLiteral("foi reparada")),
                 qPrintable(messages.messages[1].text));
        QCOMPARE(DatabaseCare::automaticCopies(folder.databasePath()).size(), 1);
        QCOMPARE(validationErrors(folder.databasePath()), QStringList());
    } else {
        QVERIFY2(found.contains(QString::fromUtf8("não tem nenhum problema")) ||
                     found.contains(QStringLiteral("apenas avisos")),
                 qPrintable(found));
        QCOMPARE(messages.messages.size(), 1);
    }
    // This start is marked now, and the check is not repeated at the one after.
    messages.messages.clear();
    // Marking the end of this start removes the reason to check, so the next atStart shows no
    // message.
    DatabaseCare::RunMarker::markEnd(folder.path());
    DatabaseCare::atStart(folder.path(), {});
    QCOMPARE(messages.texts(), QStringList());
}

// QTEST_MAIN provides main, which runs every private slot of TestDatabaseCare, once per data row
// where a _data slot exists.
QTEST_MAIN(TestDatabaseCare)
#include "tst_database_care.moc"

// A database file that cannot be written or is damaged: the message says, in Portuguese,
// which file and what is wrong with it, and the action stops.
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "results/result_import.h"
#include "results/results_browser.h"
#include "results/results_navigation.h"
#include "results/results_statistics.h"
#include "statistics/frequency_tables.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ibase.h>
#include <unistd.h>

namespace {

// Marks the database read-only in its header, as `gfix -mode read_only` does.
void markReadOnly(const QString& path)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    const QByteArray user = "SYSDBA";
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_set_db_readonly)).append(char(1)).append(char(1));
    const QByteArray file = QFile::encodeName(path);
    isc_attach_database(status, 0, file.constData(), &handle, short(dpb.size()), dpb.constData());
    QVERIFY2(!(status[0] == 1 && status[1]), "could not mark the database read-only");
    isc_detach_database(status, &handle);
}

// Overwrites pages of the file with bytes no page of the engine holds.
void damagePages(const QString& path, const QList<qint64>& pages, int pageSize)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    for (const qint64 page : pages) {
        QVERIFY(file.seek(page * pageSize));
        QCOMPARE(file.write(QByteArray(pageSize, char(0x5A))), qint64(pageSize));
    }
}

// The data pages of a table: page type 5 in the first byte, the table's id at byte 20.
QList<qint64> dataPages(const QString& path, int pageSize, int relationId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<qint64> pages;
    for (qint64 page = 0; file.seek(page * pageSize); ++page) {
        const QByteArray head = file.read(24);
        if (head.size() < 24)
            break;
        const int relation = quint8(head[20]) | (quint8(head[21]) << 8);
        if (head[0] == 5 && relation == relationId)
            pages << page;
    }
    return pages;
}

QString lastMessage(const RecordingMessageService& messages)
{
    return messages.messages.isEmpty() ? QString() : messages.messages.last().text;
}

// A program folder holding the Mega-Sena history whose header ("header"), pointer page of the
// results ("pointer") or data pages of the results ("data") are then overwritten.
void damageResults(TestProgramFolder& folder, const QString& damaged)
{
    folder.writeDefaultConfig();
    folder.createDatabase();
    QList<qint64> pages;
    int pageSize = 0;
    qint64 pointerPage = -1;
    int relationId = -1;
    {
        RecordingMessageService messages;
        TForm_Dados dados(folder.path());
        QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
        ResultsHistory::insert(ResultsHistory::load(60));
        SqlQuery& q = dados.SQQ_Aux;
        q.setSql({"SELECT MON$PAGE_SIZE FROM MON$DATABASE"});
        QVERIFY(q.open());
        pageSize = q.value(0).toInt();
        // The pointer page of the results table: every read of TAB_100 goes through it.
        q.setSql({"SELECT MIN(P.RDB$PAGE_NUMBER), MIN(R.RDB$RELATION_ID)",
                  "FROM RDB$PAGES P JOIN RDB$RELATIONS R",
                  "ON R.RDB$RELATION_ID = P.RDB$RELATION_ID",
                  "WHERE R.RDB$RELATION_NAME = 'TAB_100' AND P.RDB$PAGE_TYPE = 4"});
        QVERIFY(q.open());
        pointerPage = q.value(0).toLongLong();
        relationId = q.value(1).toInt();
    }
    if (damaged == "header")
        pages << 0;
    else if (damaged == "pointer")
        pages << pointerPage;
    else
        pages = dataPages(folder.databasePath(), pageSize, relationId).mid(1);
    QVERIFY(!pages.isEmpty() && !pages.contains(-1));
    damagePages(folder.databasePath(), pages, pageSize);
}

} // namespace

class TestFileFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEngine(); }
    void readOnlyDatabaseIsNamedWithItsCause_data();
    void readOnlyDatabaseIsNamedWithItsCause();
    void damagedDatabaseIsNamedWithItsCause_data();
    void damagedDatabaseIsNamedWithItsCause();
    void lockFolderIsNamedAsTheCause_data();
    void lockFolderIsNamedAsTheCause();
    void criabaseUsesTheUsersLockFolderAndNamesIt();
    void readFailureStopsWithItsOwnMessage();
};

void TestFileFaults::readOnlyDatabaseIsNamedWithItsCause_data()
{
    QTest::addColumn<bool>("markedInHeader");
    QTest::newRow("marked read-only") << true;
    QTest::newRow("file without write permission") << false;
}

void TestFileFaults::readOnlyDatabaseIsNamedWithItsCause()
{
    QFETCH(bool, markedInHeader);
    if (!markedInHeader && geteuid() == 0)
        QSKIP("the superuser writes files without write permission");
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    if (markedInHeader)
        markReadOnly(folder.databasePath());
    else
        QVERIFY(QFile::setPermissions(folder.databasePath(), QFile::ReadOwner));

    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    if (dados.create() == TForm_Dados::Startup::Connected) {
        // Reading works; the first write is refused, through either path.
        dados.SQQ_Aux.setSql({"INSERT INTO TAB_210 (NOME) VALUES ('A')"});
        QVERIFY(!dados.SQQ_Aux.execSql());
        const QString driverMessage = lastMessage(messages);
        QVERIFY2(driverMessage.contains(folder.databasePath()) &&
                     driverMessage.contains("somente leitura"),
                 qPrintable(driverMessage));
        ResultRow row;
        row.contest = 1;
        row.drawCode = 60;
        const QString refused = ResultImport::storeRows(*TForm_Dados::instance(), {row});
        QVERIFY2(refused.contains(folder.databasePath()) && refused.contains("somente leitura"),
                 qPrintable(refused));
    } else {
        const QString message = lastMessage(messages);
        QVERIFY2(message.contains(folder.databasePath()) && message.contains("somente leitura"),
                 qPrintable(message));
    }
}

void TestFileFaults::damagedDatabaseIsNamedWithItsCause_data()
{
    QTest::addColumn<QString>("damaged");
    QTest::newRow("header") << "header";
    QTest::newRow("pointer page of the results") << "pointer";
    // All but the first: the statement prepares (the engine estimates the table's size from
    // its first page) and the first rows read; the rows after them fail.
    QTest::newRow("data pages of the results") << "data";
}

void TestFileFaults::damagedDatabaseIsNamedWithItsCause()
{
    QFETCH(QString, damaged);
    TestProgramFolder folder;
    damageResults(folder, damaged);
    if (QTest::currentTestFailed())
        return;

    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    if (dados.create() == TForm_Dados::Startup::Connected) {
        // The statistics read the draws row by row: a row that cannot be read is a failure,
        // not the end of the draws.
        QVERIFY(
            !readResultDraws(*TForm_Dados::instance(), StatisticsDraws::MegaSena, false, {}, {}));
        const QString message = lastMessage(messages);
        QVERIFY2(message.contains(folder.databasePath()) && message.contains("danificad"),
                 qPrintable(message));
        // The frequency tables read the highest contest first: a damaged page stops them there.
        QCOMPARE(Frequencias::maiorConcurso(*TForm_Dados::instance(), 60), -1);
    }
    const QString message = lastMessage(messages);
    QVERIFY2(message.contains(folder.databasePath()) && message.contains("danificad"),
             qPrintable(message));
}

// The engine's texts when the lock folder was made by another user: a folder this user may
// not write, or its files of another user in a folder this user may write.
void TestFileFaults::lockFolderIsNamedAsTheCause_data()
{
    QTest::addColumn<QString>("engineText");
    QTest::newRow("folder") << "operating system directive access failed\nPermission denied\n"
                               "/home/ana/.local/share/Apurador/firebird/";
    QTest::newRow("file in the folder") << "I/O error during \"open\" operation for file "
                                           "\"/home/ana/.local/share/Apurador/firebird/fb_init\"\n"
                                           "Error while trying to open file\nPermission denied";
    QTest::newRow("on one line, as the driver gives it")
        << "operating system directive access failed Permission denied "
           "/home/ana/.local/share/Apurador/firebird/ Unable to open database";
}

void TestFileFaults::lockFolderIsNamedAsTheCause()
{
    QFETCH(QString, engineText);
    const QString database = QStringLiteral("/home/ana/.local/share/Apurador/dados/zephano.fdb");
    const QString message = Fb::fileFaultMessage(engineText, database);
    QVERIFY2(message.contains(QString::fromUtf8("a pasta de travas do Firebird "
                                                "/home/ana/.local/share/Apurador/firebird não")),
             qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("somente leitura")));
    QVERIFY(message.endsWith(QStringLiteral("\r\rMensagem do Firebird: ") + engineText));
    // The database file's own fault keeps its message.
    const QString fileText = QStringLiteral("I/O error during \"open\" operation for file \"") +
                             database +
                             QStringLiteral("\"\n-Error while trying to open file\n"
                                            "-Permission denied");
    QVERIFY(Fb::fileFaultMessage(fileText, database).contains(QStringLiteral("somente leitura")));
}

// An installed program's user upgrading their file: the tool takes the lock folder the
// program uses, in the user's data folder; made by another user, it is named as the cause.
void TestFileFaults::criabaseUsesTheUsersLockFolderAndNamesIt()
{
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (geteuid() != 0 || runuser.isEmpty())
        QSKIP("needs the superuser, to run the tool as another user");
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString data = home + QStringLiteral("/.local/share/Apurador");
    QVERIFY(QDir().mkpath(data + QStringLiteral("/dados")));
    TestProgramFolder folder;
    folder.createDatabase();
    const QString database = data + QStringLiteral("/dados/zephano.fdb");
    QVERIFY(QFile::copy(folder.databasePath(), database));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString& path :
         {root.path(), home, home + QStringLiteral("/.local"),
          home + QStringLiteral("/.local/share"), data, data + QStringLiteral("/dados")})
        QVERIFY(QFile::setPermissions(path, everyone));
    QVERIFY(QFile::setPermissions(
        database, everyone & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
    // Made by the superuser: others may read it, not write it.
    QVERIFY(QDir().mkpath(data + QStringLiteral("/firebird")));

    QProcess tool;
    tool.start(runuser,
               {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("FIREBIRD_LOCK"),
                QStringLiteral("XDG_DATA_HOME="), QStringLiteral("HOME=") + home,
                QStringLiteral(CRIABASE_PROGRAM), QStringLiteral("--atualiza"), database});
    QVERIFY(tool.waitForFinished(120000));
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(errors.contains(QString::fromUtf8("a pasta de travas do Firebird ") + data +
                             QStringLiteral("/firebird não")),
             qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral(".\n\nMensagem do Firebird: ")), qPrintable(errors));
    QVERIFY(!errors.contains(QLatin1Char('\r')));
    QVERIFY(errors.endsWith(QLatin1Char('\n')));
}

// The results matrix reads the bounds of a lottery: after a read that fails on a damaged
// file, the action stops with that message alone, inviting no import into the damaged file.
void TestFileFaults::readFailureStopsWithItsOwnMessage()
{
    TestProgramFolder folder;
    damageResults(folder, QStringLiteral("pointer"));
    if (QTest::currentTestFailed())
        return;
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    ResultsNavigator navigator(*TForm_Dados::instance());

    QVERIFY(!navigator.changeLottery(60));

    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.contains("danificad"), qPrintable(messages.texts()[0]));
    QCOMPARE(ResultsBrowser::state().firstContest, 0);
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_file_faults.moc"

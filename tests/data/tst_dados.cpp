// The data module on a real embedded database in a temporary program folder.
#include "build_settings.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/row_set.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <malloc.h>

class TestDados : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEngine(); }
    void connectsFromConfigurationWhateverTheCurrentFolder();
    void startupMessagesForMissingFiles_data();
    void startupMessagesForMissingFiles();
    void handAddedParametersReachTheConnection();
    void databaseValueResolution_data();
    void databaseValueResolution();
    void secondProgramOnTheSameFileGetsAClearMessage();
    void databaseThatIsNoFileIsNamed_data();
    void databaseThatIsNoFileIsNamed();
    void namedAndPositionalParametersAndRowsAffected();
    void moneyRoundTripIsExact_data();
    void moneyRoundTripIsExact();
    void textsKeepTheirAccents();
    void failedStatementShowsServerTextAndClosesTheQuery();
    void batchTransactionRollsBackAsAWhole();
    void fastPathBatchIsAllOrNothing();
    void textLongerThanItsColumnIsRefusedNamingTheField_data();
    void textLongerThanItsColumnIsRefusedNamingTheField();
    void failedFetchIsAnErrorNotTheEndOfTheRows();
    void rewritingRowsAgainWritesNoPageTwice();
    void rowSetFetchesInBatchesAndSorts();
    void largeRowSetKeepsFewRowsAndGivesMemoryBack();
    void bindsParameters_data();
    void bindsParameters();
    void rowsChangedStaysInsideTheReply();
    void overlongConnectionValueIsRefusedNamingTheField();
    void rowSetReportsAnUnknownParameter();
    void lazyRowSetRunsItsStatementOnce();
    void backgroundKeysShowTheFirstPageAndReachEveryRow();
    void backgroundKeysSortChangeDeleteAndAdd();

private:
    struct Connected
    {
        TestProgramFolder folder;
        RecordingMessageService messages;
        std::unique_ptr<TForm_Dados> dados;
    };
    static std::unique_ptr<Connected> connect();
    // A pool of the lottery through the data module's own insert, for contests 1 to 2.
    static bool addPool(TForm_Dados& d, int lottery);
    // Pools 1 and 2 with bets whose keys interleave and leave a gap: pool 1's keys are 1 in 2
    // for its first 2,000 bets, then 11,000 keys of pool 2, then 1,000 in a row. Pool 1's
    // bets are returned by key; each bet's D6 and value follow from its key.
    static std::vector<qint64> addSparseBets(TForm_Dados& d);
    // SDS_Apostas over pool 1 with pages of ten rows, opened with its keys in the background.
    static void openInBackground(RowSet& bets);
};

std::vector<qint64> TestDados::addSparseBets(TForm_Dados& d)
{
    addPool(d, 60);
    addPool(d, 60);
    Fb::Transaction transaction(d.fastPath());
    Fb::Statement insert(transaction, "INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, "
                                      "D6, VAL_APOSTA) VALUES (?, 1, 2, 3, 4, 5, ?, ?)");
    const auto add = [&](int pool, int count) {
        for (int i = 0; i < count; ++i) {
            insert.setInt(0, pool);
            insert.setInt(1, 6 + i % 50);
            insert.setMoney(2, Money::fromCents(100 + (i * 37) % 1000));
            insert.execute();
        }
    };
    for (int i = 0; i < 2000; ++i) {
        add(1, 1);
        add(2, 1);
    }
    add(2, 11000);
    add(1, 1000);
    transaction.commit();
    std::vector<qint64> keys;
    Fb::Transaction reading(d.fastPath());
    Fb::Statement select(reading,
                         "SELECT PK_TAB_240_NUR FROM TAB_240 WHERE FK_TAB_220_NUR = 1 ORDER BY 1");
    select.execute();
    while (select.fetch())
        keys.push_back(select.intAt(0));
    return keys;
}

void TestDados::openInBackground(RowSet& bets)
{
    bets.setFetchSize(10);
    bets.setParam("P_NR_JOGO", 1);
    bets.setParam("P_NR_APOSTA", 0);
    bets.sortBy({});
    QVERIFY(bets.open(RowSet::KeyReading::InBackground));
}

bool TestDados::addPool(TForm_Dados& d, int lottery)
{
    d.SQQ_Jog_Ins.setParam(0, QString("Bolão"));
    d.SQQ_Jog_Ins.setParam(1, lottery);
    d.SQQ_Jog_Ins.setParam(2, QDate(2026, 1, 1));
    d.SQQ_Jog_Ins.setParam(3, 1);
    d.SQQ_Jog_Ins.setParam(4, 2);
    d.SQQ_Jog_Ins.setParam(5, QString());
    return d.SQQ_Jog_Ins.execSql();
}

std::unique_ptr<TestDados::Connected> TestDados::connect()
{
    auto c = std::make_unique<Connected>();
    c->folder.writeDefaultConfig();
    c->folder.createDatabase();
    c->dados = std::make_unique<TForm_Dados>(c->folder.path());
    const auto result = c->dados->create();
    if (result != TForm_Dados::Startup::Connected)
        qWarning() << c->messages.texts();
    return c;
}

void TestDados::connectsFromConfigurationWhateverTheCurrentFolder()
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QDir::rootPath());
    auto c = connect();
    QDir::setCurrent(previous);
    QVERIFY(c->dados->isConnected());
    QVERIFY(c->messages.messages.isEmpty());
    QCOMPARE(c->dados->settings().param("Database"), c->folder.databasePath());

    SqlQuery& q = c->dados->SQQ_Aux;
    q.clear();
    q.add("SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE");
    QVERIFY(q.open());
    QCOMPARE(q.value(0).toString().trimmed(), QString("ZEPHANO"));
    QCOMPARE(q.value(1).toString().trimmed(), QString("ADMIN"));
}

void TestDados::startupMessagesForMissingFiles_data()
{
    QTest::addColumn<bool>("withConfig");
    QTest::addColumn<QString>("message");
    QTest::newRow("configuration")
        << false
        << QString::fromUtf8("O arquivo de configuração (ZEPHANO.CFG) não foi "
                             "localizado.\rFavor, entrar em contato com o suporte "
                             "técnico.");
    QTest::newRow("database") << true
                              << QString::fromUtf8("Não foi possivel conectar a base de "
                                                   "dados.\rFavor, entrar em contato com o "
                                                   "suporte técnico.");
}

void TestDados::startupMessagesForMissingFiles()
{
    QFETCH(bool, withConfig);
    QFETCH(QString, message);
    TestProgramFolder folder;
    if (withConfig)
        folder.writeDefaultConfig();
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Fatal);
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.messages[0].caption, QString("Zephano 2010"));
    QVERIFY(!dados.isConnected());
}

void TestDados::handAddedParametersReachTheConnection()
{
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    ConfigFile config(ConfigFile::pathIn(folder.path()));
    QVERIFY(config.writeString("DBPARAMS", "Custom Option", "valor 1"));
    QVERIFY(config.writeString("dbparams", "user_name", "OUTRO"));
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    QCOMPARE(dados.settings().param("Custom Option"), QString("valor 1"));
    QCOMPARE(dados.settings().param("Password"), QString::fromUtf8(BuildSettings::DbPassword));
    QCOMPARE(dados.settings().params.size(), 14);

    dados.SQQ_Aux.setSql({"SELECT CURRENT_USER FROM RDB$DATABASE"});
    QVERIFY(dados.SQQ_Aux.open());
    QCOMPARE(dados.SQQ_Aux.value(0).toString().trimmed(), QString("OUTRO"));
}

void TestDados::databaseValueResolution_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("connectString");
    QTest::addColumn<bool>("local");
    QTest::newRow("windows relative") << "dados\\zephano.fdb"
                                      << "/prog/dados/zephano.fdb" << true;
    QTest::newRow("relative") << "dados/x.fdb"
                              << "/prog/dados/x.fdb" << true;
    QTest::newRow("absolute") << "/srv/db/x.fdb"
                              << "/srv/db/x.fdb" << true;
    QTest::newRow("host") << "server:/srv/x.fdb"
                          << "server:/srv/x.fdb" << false;
    QTest::newRow("host and port") << "server/3051:/srv/x.fdb"
                                   << "server/3051:/srv/x.fdb" << false;
    QTest::newRow("localhost alias") << "localhost:zephano"
                                     << "localhost:zephano" << false;
    QTest::newRow("url") << "inet://server/srv/x.fdb"
                         << "inet://server/srv/x.fdb" << false;
}

void TestDados::databaseValueResolution()
{
    QFETCH(QString, value);
    QFETCH(QString, connectString);
    QFETCH(bool, local);
    const DatabaseLocation location = DatabaseLocation::resolve("/prog", value);
    QCOMPARE(location.connectString, connectString);
    QCOMPARE(location.local, local);
}

void TestDados::secondProgramOnTheSameFileGetsAClearMessage()
{
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    // Another process holds the file open through its own engine instance.
    QProcess holder;
    QTemporaryDir otherLock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", otherLock.path());
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationDirPath() + "/hold_database",
                 {folder.databasePath()});
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("attached"));

    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::NotConnected);
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].icon, MessageService::Icon::Error);
    QVERIFY2(messages.messages[0].text.contains(QString::fromUtf8("já está aberta por outro")),
             qPrintable(messages.messages[0].text));
}

void TestDados::databaseThatIsNoFileIsNamed_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("device") << "../../../../../../../../../../dev/null"
                            << "/dev/null";
    QTest::newRow("folder") << "dados"
                            << "dados";
}

// A Database value naming a device or a folder is said to be no database file, not blamed on
// another program.
void TestDados::databaseThatIsNoFileIsNamed()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    QVERIFY(
        ConfigFile(ConfigFile::pathIn(folder.path())).writeString("DBPARAMS", "Database", value));
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());

    QVERIFY(dados.create() != TForm_Dados::Startup::Connected);

    QVERIFY(!messages.messages.isEmpty());
    const QString text = messages.messages.first().text;
    QVERIFY2(text.contains(shown) && text.contains(QString::fromUtf8("não é um arquivo")) &&
                 !text.contains(QString::fromUtf8("já está aberta")),
             qPrintable(text));
}

void TestDados::namedAndPositionalParametersAndRowsAffected()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QCOMPARE(d.SQQ_Ins_Res.parameterCount(), 18);
    for (int draw : {1, 2}) {
        const QList<QVariant> values = {2001,
                                        draw,
                                        QDate(2020, 1, 2),
                                        1,
                                        2,
                                        3,
                                        4,
                                        5,
                                        6,
                                        0,
                                        1,
                                        2,
                                        3,
                                        Money().toVariant(),
                                        Money::fromCents(100).toVariant(),
                                        Money::fromCents(200).toVariant(),
                                        Money::fromCents(300).toVariant(),
                                        QString("Estimativa: R$ 1.000,00")};
        for (int i = 0; i < values.size(); ++i)
            d.SQQ_Ins_Res.setParam(i, values[i]);
        QVERIFY(d.SQQ_Ins_Res.execSql());
        QCOMPARE(d.SQQ_Ins_Res.rowsAffected(), 1);
    }
    // The same contest number for the other lottery coexists.
    d.SQQ_Ins_Res.setParam("P_SORTEIO", 60);
    QVERIFY(d.SQQ_Ins_Res.execSql());
    // ... but not a second row for the same draw.
    QVERIFY(!d.SQQ_Ins_Res.execSql());
    QCOMPARE(c->messages.messages.size(), 1);
    c->messages.messages.clear();

    d.SQQ_Res.setParam("PARM_CONC", 2001);
    d.SQQ_Res.setParam("PARM_SORT", 2);
    QVERIFY(d.SQQ_Res.open());
    QVERIFY(!d.SQQ_Res.eof());
    QCOMPARE(d.SQQ_Res.value(1).toInt(), 2001);
    QCOMPARE(d.SQQ_Res.value("SORTEIO").toInt(), 2);
    QCOMPARE(d.SQQ_Res.value(3).toDate(), QDate(2020, 1, 2));
    QCOMPARE(d.SQQ_Res.money("VAL_P25"), Money::fromCents(200));
    QCOMPARE(d.SQQ_Res.value("OBSERV").toString(), QString("Estimativa: R$ 1.000,00"));
    d.SQQ_Res.next();
    QVERIFY(d.SQQ_Res.eof());

    d.SQQ_Del_Res.setParam("PARM_CONC", 2001);
    d.SQQ_Del_Res.setParam("PARM_SORT1", 1);
    d.SQQ_Del_Res.setParam("PARM_SORT2", 2);
    QVERIFY(d.SQQ_Del_Res.execSql());
    QCOMPARE(d.SQQ_Del_Res.rowsAffected(), 2);
    QVERIFY(c->messages.messages.isEmpty());
}

void TestDados::moneyRoundTripIsExact_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::newRow("one cent") << qint64(1);
    QTest::newRow("millions") << qint64(123456789);
    QTest::newRow("largest") << qint64(99999999999999);
    QTest::newRow("0.29") << qint64(29);
    QTest::newRow("negative") << qint64(-1005);
}

void TestDados::moneyRoundTripIsExact()
{
    QFETCH(qint64, cents);
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QVERIFY(addPool(d, 60));

    SqlQuery& q = d.SQQ_Apostas_Aux;
    q.setSql({"INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, D6, VAL_APOSTA)",
              "VALUES (1, 1, 2, 3, 4, 5, 6, :P_VAL)"});
    q.setParam("P_VAL", Money::fromCents(cents));
    QVERIFY(q.execSql());

    q.setSql({"SELECT VAL_APOSTA FROM TAB_240"});
    QVERIFY(q.open());
    QCOMPARE(q.money(0).cents(), cents);
    q.close();

    Fb::Transaction transaction(d.fastPath());
    Fb::Statement read(transaction, "SELECT VAL_APOSTA FROM TAB_240");
    read.execute();
    QVERIFY(read.fetch());
    QCOMPARE(read.moneyAt(0).cents(), cents);
}

void TestDados::textsKeepTheirAccents()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    const QString name = QString::fromUtf8("JOÃO CONCEIÇÃO ÁÉÍÓÚ €");
    d.SQQ_Pes_Aux.setSql({"INSERT INTO TAB_210 (NOME) VALUES (:P_NOME)"});
    d.SQQ_Pes_Aux.setParam("P_NOME", name);
    QVERIFY(d.SQQ_Pes_Aux.execSql());
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction, "INSERT INTO TAB_210 (NOME) VALUES (?)");
        insert.setText(0, name.toLower());
        insert.execute();
        transaction.commit();
    }
    // Stored as Windows-1252, one byte per character, whichever way it arrived.
    d.SQQ_Aux.setSql({"SELECT OCTET_LENGTH(NOME) FROM TAB_210"});
    QVERIFY(d.SQQ_Aux.open());
    QCOMPARE(d.SQQ_Aux.value(0).toInt(), name.size());
    d.SQQ_Aux.next();
    QCOMPARE(d.SQQ_Aux.value(0).toInt(), name.size());
    d.SQQ_Aux.close();

    QVERIFY(d.SDS_Pessoas->open());
    QCOMPARE(d.SDS_Pessoas->rowCount(), 2);
    QCOMPARE(d.SDS_Pessoas->value(0, "NOME").toString(), name);
    QCOMPARE(d.SDS_Pessoas->value(1, 1).toString(), name.toLower());
}

void TestDados::failedStatementShowsServerTextAndClosesTheQuery()
{
    auto c = connect();
    SqlQuery& q = c->dados->SQQ_Aux;
    q.setSql({"SELECT * FROM TAB_999"});
    QVERIFY(!q.open());
    QVERIFY(!q.isActive());
    QVERIFY(q.eof());
    QCOMPARE(c->messages.messages.size(), 1);
    QCOMPARE(c->messages.messages[0].icon, MessageService::Icon::Error);
    QVERIFY2(c->messages.messages[0].text.contains("TAB_999"),
             qPrintable(c->messages.messages[0].text));

    // A parameter the statement does not hold is reported, not silently ignored.
    q.setSql({"SELECT * FROM TAB_100 WHERE CONCURSO = :PARM_CONC"});
    q.setParam("PARM_OUTRO", 1);
    QVERIFY(!q.open());
    QCOMPARE(c->messages.messages.size(), 2);
}

void TestDados::batchTransactionRollsBackAsAWhole()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QVERIFY(d.beginTransaction());
    d.SQQ_Aux.setSql({"INSERT INTO TAB_210 (NOME) VALUES ('A')"});
    QVERIFY(d.SQQ_Aux.execSql());
    QVERIFY(d.SQQ_Aux.execSql());
    QVERIFY(d.rollback());
    d.SQQ_Aux.setSql({"SELECT COUNT(*) FROM TAB_210"});
    QVERIFY(d.SQQ_Aux.open());
    QCOMPARE(d.SQQ_Aux.value(0).toInt(), 0);
}

void TestDados::fastPathBatchIsAllOrNothing()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction, "INSERT INTO TAB_110 (D1, SORTEIO, QUANT, DTA_ULT, "
                                          "OBSERV) VALUES (?, ?, 0, ?, '000000')");
        for (int number = 1; number <= 60; ++number) {
            insert.setInt(0, number);
            insert.setInt(1, 60);
            insert.setDate(2, QDate(2009, 1, 1));
            insert.execute();
        }
        QCOMPARE(insert.rowsAffected(), 1);
        transaction.commit();
    }
    try {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction,
                             "INSERT INTO TAB_110 (D1, SORTEIO, QUANT) VALUES (?, 1, 0)");
        for (int number = 1; number <= 3; ++number) {
            insert.setInt(0, number == 3 ? 1 : number);
            insert.execute();
        }
        QFAIL("a repeated number and draw must be refused");
    } catch (const Fb::Error& error) {
        QVERIFY2(error.message().contains("UK_TAB_110"), qPrintable(error.message()));
    }
    d.SQQ_Aux.setSql({"SELECT COUNT(*), MIN(PK_TAB_110_NUR) FROM TAB_110"});
    QVERIFY(d.SQQ_Aux.open());
    QCOMPARE(d.SQQ_Aux.value(0).toInt(), 60);
    QCOMPARE(d.SQQ_Aux.value(1).toInt(), 1);
}

void TestDados::textLongerThanItsColumnIsRefusedNamingTheField_data()
{
    QTest::addColumn<bool>("clientApi");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("stored");
    for (const bool clientApi : {true, false}) {
        const char* path = clientApi ? "client API" : "driver";
        // Accented letters take two bytes on the driver's UTF8 connection: the limit is in
        // characters.
        QTest::addRow("%s: column size", path) << clientApi << 100 << true;
        QTest::addRow("%s: one more", path) << clientApi << 101 << false;
        QTest::addRow("%s: over 16 bits signed", path) << clientApi << 32756 << false;
        QTest::addRow("%s: over 16 bits", path) << clientApi << 65574 << false;
    }
}

void TestDados::textLongerThanItsColumnIsRefusedNamingTheField()
{
    QFETCH(bool, clientApi);
    QFETCH(int, length);
    QFETCH(bool, stored);
    auto c = connect();
    TForm_Dados& d = *c->dados;
    const QString text = QString("é").repeated(length);
    QString refusal;
    if (clientApi) {
        try {
            Fb::Transaction transaction(d.fastPath());
            Fb::Statement insert(transaction, "INSERT INTO TAB_100 (CONCURSO, SORTEIO, OBSERV) "
                                              "VALUES (1, 60, ?)");
            insert.setText(0, text);
            insert.execute();
            transaction.commit();
        } catch (const Fb::Error& error) {
            refusal = error.message();
        }
    } else {
        d.SQQ_Aux.setSql(
            {"INSERT INTO TAB_100 (CONCURSO, SORTEIO, OBSERV)", "VALUES (1, 60, :P_OBSERV)"});
        d.SQQ_Aux.setParam("P_OBSERV", text);
        if (!d.SQQ_Aux.execSql()) {
            refusal = d.SQQ_Aux.lastError();
            QCOMPARE(c->messages.texts(), QStringList{refusal});
        }
    }
    d.SQQ_Aux.setSql({"SELECT OBSERV FROM TAB_100"});
    QVERIFY(d.SQQ_Aux.open());
    if (stored) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(d.SQQ_Aux.value(0).toString(), text);
    } else {
        QVERIFY(d.SQQ_Aux.eof());
        QVERIFY2(refusal.contains("OBSERV") && refusal.contains(QString::number(length)) &&
                     refusal.contains("100"),
                 qPrintable(refusal.left(300)));
    }
}

// A row the engine cannot produce (here a division by zero in the third row) ends the read
// with an error; the rows before it are not taken for the whole answer. A query reads a short
// answer whole when it opens, so the open itself fails.
void TestDados::failedFetchIsAnErrorNotTheEndOfTheRows()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    for (int contest = 1; contest <= 5; ++contest) {
        d.SQQ_Aux.setSql({"INSERT INTO TAB_100 (CONCURSO, SORTEIO) VALUES (:P_CONC, 60)"});
        d.SQQ_Aux.setParam("P_CONC", contest);
        QVERIFY(d.SQQ_Aux.execSql());
    }

    SqlQuery& q = d.SQQ_Con_Res;
    q.setSql({"SELECT 1 / (CONCURSO - 3) FROM TAB_100 ORDER BY CONCURSO"});
    QVERIFY(!q.open());
    QVERIFY(q.eof());
    int rows = 0;
    QVERIFY(!q.lastError().isEmpty());
    QCOMPARE(c->messages.texts(), QStringList{q.lastError()});

    // A failure on the first row fails the open itself.
    q.setSql({"SELECT MAX(1 / (CONCURSO - CONCURSO)) FROM TAB_100"});
    QVERIFY(!q.open());
    QVERIFY(q.eof());
    QCOMPARE(c->messages.messages.size(), 2);

    try {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement select(transaction,
                             "SELECT 1 / (CONCURSO - 3) FROM TAB_100 ORDER BY CONCURSO");
        select.execute();
        rows = 0;
        while (select.fetch())
            ++rows;
        QFAIL("the third row must fail");
    } catch (const Fb::Error& error) {
        QCOMPARE(rows, 2);
        QVERIFY2(error.message().contains("divide", Qt::CaseInsensitive) ||
                     error.message().contains("zero"),
                 qPrintable(error.message()));
    }
}

// Old record versions are removed by the statement that meets them. With the engine's default
// policy a background collector also visits the pages and each of them is written twice.
void TestDados::rewritingRowsAgainWritesNoPageTwice()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction,
                             "INSERT INTO TAB_130 (D1, D2, D3, SORTEIO, QUANT, "
                             "ULT_CONC, OBSERV) VALUES (?, ?, ?, 60, 1000, 2999, '002999')");
        for (int a = 1; a <= 40; ++a)
            for (int b = a + 1; b <= 40; ++b)
                for (int e = b + 1; e <= 40; ++e) {
                    insert.setInt(0, a);
                    insert.setInt(1, b);
                    insert.setInt(2, e);
                    insert.execute();
                }
        transaction.commit();
    }
    std::vector<qint64> passes;
    for (int pass = 0; pass < 3; ++pass) {
        const qint64 before = pageWrites(d);
        d.SQQ_Aux.setSql({"UPDATE TAB_130 SET QUANT = QUANT + 1"});
        QVERIFY(d.SQQ_Aux.execSql());
        passes.push_back(pageWrites(d) - before);
    }
    // The first pass leaves nothing to collect; the later ones collect what the previous left.
    QVERIFY2(passes[2] <= passes[0] + passes[0] / 8,
             qPrintable(QStringLiteral("páginas gravadas: %1, %2, %3")
                            .arg(passes[0])
                            .arg(passes[1])
                            .arg(passes[2])));
}

void TestDados::rowSetFetchesInBatchesAndSorts()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QVERIFY(addPool(d, 26));
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction, "INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, "
                                          "D5, D6, VAL_APOSTA) VALUES (1, ?, 2, 3, 4, 5, 6, ?)");
        for (int i = 0; i < 300; ++i) {
            insert.setInt(0, 1 + (i * 7) % 50);
            insert.setMoney(1, Money::fromCents(250 + i));
            insert.execute();
        }
        transaction.commit();
    }
    RowSet& bets = *d.SDS_Apostas;
    bets.setParam("P_NR_JOGO", 1);
    bets.setParam("P_NR_APOSTA", 0);
    QVERIFY(bets.open());
    // Every row counts at once; the values of a row are read with its page.
    QCOMPARE(bets.rowCount(), 300);
    QCOMPARE(bets.data(bets.index(0, 1)).toString(), QString("01"));
    QCOMPARE(bets.data(bets.index(1, 7)).toString(), QString("2,51"));
    QCOMPARE(bets.data(bets.index(299, 7)).toString(), QString("5,49"));
    bets.sortBy({"D1"});
    QCOMPARE(bets.rowCount(), 300);
    // Pages came through the client API: same value types per column.
    for (int row = 0; row < 300; ++row)
        for (int column = 0; column < bets.columnCount(); ++column)
            QCOMPARE(bets.value(row, column).typeId(), bets.value(0, column).typeId());
    QCOMPARE(bets.value(0, "D1").toInt(), 1);
    QCOMPARE(bets.value(299, "D1").toInt(), 50);
    // Stable: equal numbers keep the bet order.
    QVERIFY(bets.value(0, 0).toInt() < bets.value(1, 0).toInt());
    bets.sortBy({"VAL_APOSTA"}, Qt::DescendingOrder);
    QCOMPARE(bets.money(0, "VAL_APOSTA"), Money::fromCents(549));
    QCOMPARE(bets.money(299, "VAL_APOSTA"), Money::fromCents(250));
    bets.close();

    // Fixed-length texts come without their padding.
    d.SDS_Jogos->setParam("PARM_NUR", 1);
    QVERIFY(d.SDS_Jogos->open());
    QCOMPARE(d.SDS_Jogos->value(0, "DESCRICAO").toString(), QString("Bolão"));
    d.SDS_Jogos->setColumnTitle("DESCRICAO", "Descrição");
    QCOMPARE(d.SDS_Jogos->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Descrição"));
}

void TestDados::largeRowSetKeepsFewRowsAndGivesMemoryBack()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QVERIFY(addPool(d, 60));
    constexpr int Bets = 20000;
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction, "INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, "
                                          "D5, D6, VAL_APOSTA) VALUES (1, 1, 2, 3, 4, 5, ?, 2)");
        for (int i = 0; i < Bets; ++i) {
            insert.setInt(0, 6 + i % 54);
            insert.execute();
        }
        transaction.commit();
    }
    // Memory in use through the allocator.
    const auto inUseBytes = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    RowSet& bets = *d.SDS_Apostas;
    bets.setParam("P_NR_JOGO", 1);
    bets.setParam("P_NR_APOSTA", 0);
    const qint64 before = inUseBytes();
    QVERIFY(bets.open());
    // Every row shown once, as scrolling to the end would.
    qint64 sum = 0;
    for (int row = 0; row < bets.rowCount(); ++row)
        sum += bets.value(row, "D6").toInt();
    QVERIFY(sum > 0);
    // All the rows' values would take several megabytes; the pages kept take far less.
    const qint64 grown = inUseBytes() - before;
    QVERIFY2(grown < 3 * 1024 * 1024, qPrintable(QString::number(grown)));
    bets.close();
    QVERIFY2(inUseBytes() - before < 1024 * 1024,
             qPrintable(QString::number(inUseBytes() - before)));
}

void TestDados::bindsParameters_data()
{
    QTest::addColumn<QString>("type");
    // Bound one after another into the one parameter of the same prepared statement.
    QTest::addColumn<QVariantList>("values");
    // What the engine read each time, as text; "<null>" for null.
    QTest::addColumn<QStringList>("read");
    const QString longText(8000, QLatin1Char('y'));
    const QDate day(2026, 12, 17);
    QTest::newRow("integers") << "BIGINT" << QVariantList{42, qint64(-9000000000000000)}
                              << QStringList{"42", "-9000000000000000"};
    QTest::newRow("null after a value, a value after null")
        << "INTEGER" << QVariantList{7, QVariant(), 8} << QStringList{"7", "<null>", "8"};
    QTest::newRow("money") << "NUMERIC(18,2)"
                           << QVariantList{Money::fromCents(1234567).toVariant(),
                                           Money::fromCents(-5).toVariant()}
                           << QStringList{"12345.67", "-0.05"};
    QTest::newRow("date") << "DATE" << QVariantList{day, QDate()}
                          << QStringList{"2026-12-17", "<null>"};
    // An empty text leaves the smallest buffer; an integer or a date after it needs its own.
    QTest::newRow("empty text, then an integer")
        << "VARCHAR(40)" << QVariantList{QString(""), qint64(1234567890123)}
        << QStringList{"", "1234567890123"};
    QTest::newRow("short text, then a date")
        << "VARCHAR(40)" << QVariantList{QString("a"), day} << QStringList{"a", "2026-12-17"};
    QTest::newRow("integer, then a text")
        << "VARCHAR(40)" << QVariantList{5, QString("cinco")} << QStringList{"5", "cinco"};
    QTest::newRow("long text after a short one, then a short one")
        << "VARCHAR(8000)" << QVariantList{QString("x"), longText, QString("z")}
        << QStringList{"x", longText, "z"};
    QTest::newRow("failing prepare") << "NO_SUCH_TYPE" << QVariantList{} << QStringList{};
}

void TestDados::bindsParameters()
{
    QFETCH(QString, type);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, read);
    auto c = connect();
    Fb::Transaction transaction(c->dados->fastPath());
    const QString sql =
        QStringLiteral("SELECT CAST(CAST(? AS %1) AS VARCHAR(8000)) FROM RDB$DATABASE").arg(type);
    if (values.isEmpty()) {
        // Memory in use through the allocator.
        const auto inUseBytes = [] {
            const struct mallinfo2 info = mallinfo2();
            return qint64(info.uordblks + info.hblkhd);
        };
        // A statement that cannot be prepared throws and leaves no descriptor or handle behind.
        constexpr int Attempts = 2000;
        qint64 before = 0;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            // The first attempts warm the engine's caches.
            if (attempt == 100)
                before = inUseBytes();
            try {
                Fb::Statement statement(transaction, sql);
                QFAIL("the statement must be refused");
            } catch (const Fb::Error& error) {
                QVERIFY2(error.message().contains("NO_SUCH_TYPE"), qPrintable(error.message()));
            }
        }
        const qint64 grown = inUseBytes() - before;
        QVERIFY2(grown < 64 * 1024, qPrintable(QString::number(grown)));
        return;
    }
    Fb::Statement statement(transaction, sql);
    for (int i = 0; i < values.size(); ++i) {
        statement.set(0, values[i]);
        statement.execute();
        QVERIFY(statement.fetch());
        QCOMPARE(statement.isNull(0) ? QString("<null>") : statement.textAt(0), read[i]);
        QVERIFY(!statement.fetch());
    }
}

void TestDados::rowsChangedStaysInsideTheReply()
{
    // A reply of 10 bytes whose one item claims more than there is, followed in memory by
    // bytes that read as another insert count: only the reply counts.
    const char memory[] = {isc_info_sql_records,
                           7,
                           0,
                           isc_info_req_insert_count,
                           4,
                           0,
                           3,
                           0,
                           0,
                           0,
                           isc_info_req_insert_count,
                           4,
                           0,
                           1,
                           0,
                           0,
                           0,
                           isc_info_end};
    QCOMPARE(Fb::rowsChanged(memory, sizeof memory), 4);
    QCOMPARE(Fb::rowsChanged(memory, 10), 3);
    QCOMPARE(Fb::rowsChanged(memory, 8), 0);
    // No end marker at all.
    const char noEnd[] = {isc_info_sql_records, 7, 0, isc_info_req_update_count, 1, 0, 2};
    QCOMPARE(Fb::rowsChanged(noEnd, sizeof noEnd), 2);
}

void TestDados::overlongConnectionValueIsRefusedNamingTheField()
{
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    folder.createDatabase();
    Fb::ConnectParams params;
    params.database = folder.databasePath();
    params.user = QStringLiteral("ZEPHANO");
    params.password = QByteArray(300, 'k');
    try {
        Fb::Database::attach(params);
        QFAIL("a password of 300 bytes cannot be passed whole");
    } catch (const Fb::Error& error) {
        QCOMPARE(error.message(), Fb::parameterItemRefusal("senha", 300));
        QVERIFY(error.message().contains("255"));
    }
}

void TestDados::rowSetReportsAnUnknownParameter()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QVERIFY(addPool(d, 26));
    RowSet& bets = *d.SDS_Apostas;
    bets.setParam("P_NR_JOGO", 1);
    bets.setParam("P_NR_APSTA", 0);
    QVERIFY(!bets.open());
    QCOMPARE(c->messages.texts(),
             QStringList{"SDS_Apostas: parâmetro 'P_NR_APSTA' não encontrado"});
    // A new statement forgets the name.
    bets.setSql(bets.sql());
    bets.setParam("P_NR_JOGO", 1);
    bets.setParam("P_NR_APOSTA", 0);
    QVERIFY(bets.open());
}

void TestDados::lazyRowSetRunsItsStatementOnce()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    QVERIFY(addPool(d, 26));
    {
        Fb::ConnectParams owner;
        owner.database = c->folder.databasePath();
        owner.user = QStringLiteral("SYSDBA");
        const auto database = Fb::Database::attach(owner);
        database->executeImmediate("CREATE SEQUENCE G_RUNS");
        database->executeImmediate("GRANT USAGE ON SEQUENCE G_RUNS TO PUBLIC");
    }
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction, "INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, "
                                          "D5, D6, VAL_APOSTA) VALUES (1, 1, 2, 3, 4, 5, ?, 2)");
        for (int i = 0; i < 40; ++i) {
            insert.setInt(0, 6 + i);
            insert.execute();
        }
        transaction.commit();
    }
    // Each row the statement reads steps the sequence; the sort reads them all when it runs.
    RowSet bets(d, "SDS_Contadas",
                {"SELECT PK_TAB_240_NUR, D6, VAL_APOSTA FROM TAB_240",
                 "WHERE FK_TAB_220_NUR = :P_NR_JOGO AND GEN_ID(G_RUNS, 1) > 0", "ORDER BY D6 DESC"},
                10);
    bets.setParam("P_NR_JOGO", 1);
    QVERIFY(bets.open());
    QCOMPARE(bets.rowCount(), 40);
    d.SQQ_Aux.setSql({"SELECT GEN_ID(G_RUNS, 0) FROM RDB$DATABASE"});
    QVERIFY(d.SQQ_Aux.open());
    QCOMPARE(d.SQQ_Aux.value(0).toInt(), 40);
    // The columns as Qt's driver names and types them.
    QCOMPARE(bets.fieldName(1), QString("D6"));
    QCOMPARE(bets.value(0, "D6").toInt(), 45);
    QCOMPARE(bets.value(0, "D6").typeId(), int(QMetaType::Int));
    QCOMPARE(bets.value(0, "VAL_APOSTA").typeId(), int(QMetaType::Double));
    QVERIFY(c->messages.messages.isEmpty());
}

void TestDados::backgroundKeysShowTheFirstPageAndReachEveryRow()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    const std::vector<qint64> keys = addSparseBets(d);
    QCOMPARE(int(keys.size()), 3000);
    RowSet& bets = *d.SDS_Apostas;
    openInBackground(bets);
    // The first page only: not counted, no key past it.
    QCOMPARE(bets.rowCount(), 10);
    QVERIFY(!bets.rowsCounted());
    QVERIFY(!bets.keysComplete());
    QCOMPARE(bets.keyAt(9), keys[9]);
    bets.countRows();
    QCOMPARE(bets.rowCount(), 3000);
    QVERIFY(!bets.keysComplete());
    // Rows far from every key read: the end, pages before it, pages after the gap in the keys,
    // before it, and by position in the middle; each row is the statement's at its place.
    for (int row : {2999, 2985, 2005, 1995, 1500, 11, 2500})
        QCOMPARE(bets.value(row, "PK_TAB_240_NUR").toLongLong(), keys[std::size_t(row)]);
    QCOMPARE(bets.rowOfKey(keys[2200]), 2200);
    // A key of the other pool, between two of this one.
    QCOMPARE(bets.rowOfKey(keys[1500] + 1), -1);
    QVERIFY(!bets.keysComplete());
    // The keys come between the events, in steps.
    int steps = 0;
    while (!bets.keysComplete() && steps < 1000) {
        QCoreApplication::processEvents();
        ++steps;
    }
    QVERIFY(bets.keysComplete());
    QVERIFY(steps > 2);
    QCOMPARE(bets.rowCount(), 3000);
    for (int row = 0; row < 3000; ++row)
        QCOMPARE(bets.keyAt(row), keys[std::size_t(row)]);
    QCOMPARE(bets.value(2999, "D6").toInt(), 6 + 999 % 50);
    QVERIFY(c->messages.messages.isEmpty());
    bets.close();
}

void TestDados::backgroundKeysSortChangeDeleteAndAdd()
{
    auto c = connect();
    TForm_Dados& d = *c->dados;
    std::vector<qint64> keys = addSparseBets(d);
    RowSet& bets = *d.SDS_Apostas;

    // A sort before the count reads every row: the order holds across every page.
    openInBackground(bets);
    bets.sortBy({"VAL_APOSTA"}, Qt::DescendingOrder);
    QVERIFY(bets.keysComplete());
    QCOMPARE(bets.rowCount(), 3000);
    for (int row = 1; row < 3000; ++row)
        QVERIFY(bets.money(row - 1, "VAL_APOSTA").cents() >= bets.money(row, "VAL_APOSTA").cents());
    QCOMPARE(bets.money(0, "VAL_APOSTA"), Money::fromCents(1099));

    // Changed before its key is read: the row keeps its place and shows its new value.
    openInBackground(bets);
    bets.countRows();
    const qint64 changed = bets.keyAt(2500);
    QCOMPARE(changed, keys[2500]);
    d.SQQ_Aux.setSql({"UPDATE TAB_240 SET VAL_APOSTA = 12.34 WHERE PK_TAB_240_NUR = :P"});
    d.SQQ_Aux.setParam(0, changed);
    QVERIFY(d.SQQ_Aux.execSql());
    QVERIFY(bets.refreshRow(changed));
    QCOMPARE(bets.rowOfKey(changed), 2500);
    QCOMPARE(bets.money(2500, "VAL_APOSTA"), Money::fromCents(1234));
    QVERIFY(!bets.keysComplete());

    // Deleted: the rows after it move up, also those whose keys are still unread.
    d.SQQ_Aux.setSql({"DELETE FROM TAB_240 WHERE PK_TAB_240_NUR = :P"});
    d.SQQ_Aux.setParam(0, keys[1000]);
    QVERIFY(d.SQQ_Aux.execSql());
    QVERIFY(bets.refreshRow(keys[1000]));
    keys.erase(keys.begin() + 1000);
    QCOMPARE(bets.rowCount(), 2999);
    for (int row : {999, 1000, 2499, 2998})
        QCOMPARE(bets.keyAt(row), keys[std::size_t(row)]);

    // Added: after the others, as the statement orders them.
    {
        Fb::Transaction transaction(d.fastPath());
        Fb::Statement insert(transaction, "INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, "
                                          "D5, D6, VAL_APOSTA) VALUES (1, 1, 2, 3, 4, 5, 60, 9)");
        insert.execute();
        transaction.commit();
    }
    QVERIFY(bets.refreshNewRows());
    QCOMPARE(bets.rowCount(), 3000);
    QCOMPARE(bets.value(2999, "D6").toInt(), 60);
    keys.push_back(bets.keyAt(2999));
    QVERIFY(keys.back() > keys[keys.size() - 2]);

    const QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!bets.keysComplete() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    QVERIFY(bets.keysComplete());
    QCOMPARE(bets.rowCount(), 3000);
    for (int row = 0; row < 3000; ++row)
        QCOMPARE(bets.keyAt(row), keys[std::size_t(row)]);
    QCOMPARE(bets.money(2500 - 1, "VAL_APOSTA"), Money::fromCents(1234));
    QVERIFY(c->messages.messages.isEmpty());
    bets.close();
}

QTEST_GUILESS_MAIN(TestDados)
#include "tst_dados.moc"

// The database objects as the program's user sees them through the data module.
#include "data/Unid_Dados.h"
#include "data/database_care.h"
#include "data/firebird_client.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// Each test function, and each data row of a data-driven one, runs on a new program folder holding
// a default configuration and a new database. The test reaches that database through a new
// TForm_Dados opened on the folder. Statements that fail are checked through the texts collected
// in m_messages.
class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; prepareTestEngine is called here and not in init, so it is
    // not repeated for each row.
    void initTestCase();
    void cleanupTestCase() { m_dados.reset(); }
    // Qt Test calls this before every test function and before every data row, so no test sees
    // rows, keys or messages left by another.
    void init();
    void columnsInBindingOrder_data();
    void columnsInBindingOrder();
    void keysComeFromGeneratorsInInsertOrder();
    void hitsGeneratorRestartsAtOne();
    void programUserSetsNoGenerator_data();
    void programUserSetsNoGenerator();
    void poolProcedure_data();
    void poolProcedure();
    void uniqueKeysRefuseDuplicates_data();
    void uniqueKeysRefuseDuplicates();
    void deletingAPoolIsNotBlockedByItsHits();
    void upgradeBringsAnOlderFileToThisVersion();
    void criabaseOptionsCreateNothing_data();
    void criabaseOptionsCreateNothing();

private:
    // Executes one statement with no result set on SQQ_Aux and returns whether it succeeded; the
    // tests read failure texts from m_messages.
    bool run(const QString& sql);
    // Returns the first column of the first row, or an invalid QVariant when the query does not
    // open.
    QVariant scalar(const QString& sql);
    // Adds one pool, which takes key 1 on a fresh database; the tests rely on this when they write
    // FK_TAB_220_NUR = 1.
    void insertPool();

    // A new folder per test, so each test opens its own database file.
    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<RecordingMessageService> m_messages;
    std::unique_ptr<TForm_Dados> m_dados;
};

void TestSchema::initTestCase()
{
    prepareTestEngine();
}

void TestSchema::init()
{
    // The old data module was opened on the old folder's path, so it is destroyed before the next
    // line replaces and destroys that folder.
    m_dados.reset();
    m_folder = std::make_unique<TestProgramFolder>();
    m_folder->writeDefaultConfig();
    m_folder->createDatabase();
    // Resetting first and then creating a new service gives every test an empty message list to
    // count from.
    m_messages.reset();
    m_messages = std::make_unique<RecordingMessageService>();
    m_dados = std::make_unique<TForm_Dados>(m_folder->path());
    // A test cannot run unless the data module reaches its database; init fails here otherwise.
    QCOMPARE(m_dados->create(), TForm_Dados::Startup::Connected);
}

bool TestSchema::run(const QString& sql)
{
    // setSql takes a list of lines; the whole statement goes in as one line.
    m_dados->SQQ_Aux.setSql({sql});
    return m_dados->SQQ_Aux.execSql();
}

QVariant TestSchema::scalar(const QString& sql)
{
    // This is a different query object from the one run() uses.
    SqlQuery& q = m_dados->SQQ_Con_Res;
    q.setSql({sql});
    // An invalid QVariant reads as 0 through toInt() and as null through isNull(). A failed read
    // therefore looks the same as a NULL column.
    if (!q.open())
        return {};
    const QVariant value = q.value(0);
    // Closing leaves SQQ_Con_Res ready for the next setSql.
    q.close();
    return value;
}

void TestSchema::insertPool()
{
    QVERIFY(run("INSERT INTO TAB_220 (DESCRICAO, TIP_JOGO, DTA_JOGO, CONC_INICIAL, CONC_FINAL) "
                "VALUES ('Bolão', 60, '2026-01-01', 3000, 3001)"));
}

void TestSchema::columnsInBindingOrder_data()
{
    // Each row gives a table and its column names joined by single spaces, in the order the
    // positional readers use.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::newRow("TAB_100") << "TAB_100"
                             << "PK_TAB_100_NUR CONCURSO SORTEIO DTA_SORTEIO D1 D2 D3 D4 D5 D6 "
                                "QTD_P16 QTD_P26 QTD_P25 QTD_P24 VAL_P16 VAL_P26 VAL_P25 VAL_P24 "
                                "OBSERV";
    QTest::newRow("TAB_110") << "TAB_110"
                             << "PK_TAB_110_NUR D1 SORTEIO QUANT ULT_CONC DTA_ULT OBSERV";
    QTest::newRow("TAB_120") << "TAB_120"
                             << "PK_TAB_120_NUR D1 D2 SORTEIO QUANT ULT_CONC DTA_ULT OBSERV";
    QTest::newRow("TAB_130") << "TAB_130"
                             << "PK_TAB_130_NUR D1 D2 D3 SORTEIO QUANT ULT_CONC DTA_ULT OBSERV";
    QTest::newRow("TAB_140") << "TAB_140"
                             << "PK_TAB_140_NUR D1 D2 D3 D4 SORTEIO QUANT ULT_CONC DTA_ULT "
                                "OBSERV";
    QTest::newRow("TAB_210") << "TAB_210"
                             << "PK_TAB_210_NUR NOME CPF DTA_NASC SEXO TELEFONE COD_BANCO "
                                "COD_AGENC COD_CONTA EMAIL OBSERV";
    QTest::newRow("TAB_220") << "TAB_220"
                             << "PK_TAB_220_NUR DESCRICAO TIP_JOGO DTA_JOGO CONC_INICIAL "
                                "CONC_FINAL QTD_APOSTAS QTD_JOGADORES QTD_COTAS VAL_BOLAO "
                                "VAL_COTA VAL_PREMIO OBSERV";
    QTest::newRow("TAB_230") << "TAB_230"
                             << "PK_TAB_230_NUR FK_TAB_220_NUR FK_TAB_210_NUR QTD_COTAS IND_PAGTO";
    QTest::newRow("TAB_240") << "TAB_240"
                             << "PK_TAB_240_NUR FK_TAB_220_NUR D1 D2 D3 D4 D5 D6 VAL_APOSTA "
                                "CONF_CONC CONF_ACERTO CONF_PREMIO";
    QTest::newRow("TAB_250") << "TAB_250"
                             << "PK_TAB_250_NUR FK_TAB_220_NUR FK_TAB_240_NUR CONF_CONC "
                                "CONF_SORTEIO CONF_VALOR CONF_TIPO OBSERV";
    QTest::newRow("TAB_310") << "TAB_310"
                             << "PK_TAB_310_NUR TIP_FILTRO COD_FILTRO DESCRICAO PARM_MIN "
                                "PARM_MAX PARM_STR IND_ATIVO";
}

void TestSchema::columnsInBindingOrder()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    // "SELECT *" gives the columns in table order, as the positional readers expect.
    SqlQuery& q = m_dados->SQQ_Aux;
    // A new column in the middle of a table would shift every later position. It would show up
    // here as a changed string.
    q.setSql({"SELECT * FROM " + table});
    QVERIFY(q.open());
    QStringList names;
    for (int i = 0; i < q.columnCount(); ++i)
        names << q.columnName(i);
    QCOMPARE(names.join(' '), columns);
}

void TestSchema::keysComeFromGeneratorsInInsertOrder()
{
    // Three players are added without a key, so the key comes from the table's generator.
    for (const char* name : {"A", "B", "C"})
        QVERIFY(run(QString("INSERT INTO TAB_210 (NOME) VALUES ('%1')").arg(name)));
    // Joining key and name shows which key each insert took: A got 1, B got 2 and C got 3.
    QCOMPARE(scalar("SELECT LIST(PK_TAB_210_NUR || NOME, ',') FROM "
                    "(SELECT * FROM TAB_210 ORDER BY 1)")
                 .toString(),
             QString("1A,2B,3C"));
}

void TestSchema::hitsGeneratorRestartsAtOne()
{
    // The three hits take keys 1 to 3. They name pool 1 and bet 1, but neither row exists in this
    // test.
    for (int i = 0; i < 3; ++i)
        QVERIFY(run("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                    "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV) "
                    "VALUES (1, 1, 10, 60, 0, 3, 'Zephano')"));
    // Deleting the rows does not move the generator back, so without the next step the next hit
    // would get key 4.
    QVERIFY(run("DELETE FROM TAB_250"));
    // Run as the program's user through its role: the procedure restarts the numbering.
    QVERIFY(run("EXECUTE PROCEDURE PROC_TAB_250"));
    QVERIFY(run("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, CONF_SORTEIO, "
                "CONF_VALOR, CONF_TIPO, OBSERV) VALUES (1, 1, 10, 60, 0, 3, 'Zephano')"));
    // The key is 1 rather than 4, so the procedure restarted the numbering.
    QCOMPARE(scalar("SELECT PK_TAB_250_NUR FROM TAB_250").toInt(), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestSchema::programUserSetsNoGenerator_data()
{
    // Each row is one way of changing or reading a generator directly.
    QTest::addColumn<QString>("statement");
    QTest::newRow("set generator") << "SET GENERATOR TAB_241_GEN TO 0";
    QTest::newRow("alter sequence") << "ALTER SEQUENCE TAB_221_GEN RESTART WITH 0";
    QTest::newRow("step back") << "SELECT GEN_ID(TAB_241_GEN, -1) FROM RDB$DATABASE";
    // Even a read, with step 0, changes nothing and is refused.
    QTest::newRow("read") << "SELECT GEN_ID(TAB_211_GEN, 0) FROM RDB$DATABASE";
}

// The key generators are the triggers' own: a client that could set one back would give new
// bets the numbers of old ones.
void TestSchema::programUserSetsNoGenerator()
{
    QFETCH(QString, statement);
    // Each statement must fail and leave exactly one message, naming the missing permission.
    QVERIFY(!run(statement));
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY2(m_messages->messages[0].text.contains("no permission"),
             qPrintable(m_messages->messages[0].text));
}

void TestSchema::poolProcedure_data()
{
    // One participant row is written per entry of shares. The bet lists are paired by index, so
    // betPrices and betPrizes must have the same length.
    QTest::addColumn<QList<int>>("shares");
    QTest::addColumn<QStringList>("betPrices");
    QTest::addColumn<QStringList>("betPrizes");
    QTest::addColumn<QString>("expected"); // bets players shares pool share prize
    QTest::newRow("no participants") << QList<int>{} << QStringList{"3.50", "3.50"}
                                     << QStringList{"0", "0"} << "2 0 0 7.00 0.00 0.00";
    QTest::newRow("no bets, no participants")
        << QList<int>{} << QStringList{} << QStringList{} << "0 0 0 0.00 0.00 0.00";
    QTest::newRow("share rounded up to the cent")
        << QList<int>{1, 2} << QStringList{"5.00", "5.00"} << QStringList{"1234.56", "0.01"}
        << "2 2 3 10.00 3.34 1234.57";
    QTest::newRow("exact share") << QList<int>{4} << QStringList{"6.00"} << QStringList{"0"}
                                 << "1 1 4 6.00 1.50 0.00";
    // More than 100 shares: a quotient cut to two decimals before rounding up came out short.
    QTest::newRow("414.08 over 4140 shares") << QList<int>{4000, 140} << QStringList{"414.08"}
                                             << QStringList{"0"} << "1 2 4140 414.08 0.11 0.00";
    // The quotient is 10001 / 200 = 50.005 cents. Cut first it gives 0.50; rounded up it gives
    // 0.51.
    QTest::newRow("100.01 over 200 shares") << QList<int>{200} << QStringList{"100.01"}
                                            << QStringList{"0"} << "1 1 200 100.01 0.51 0.00";
    // The quotient is 1 / 101 = 0.0099 cents. Cut first it gives 0.00; rounded up it gives 0.01.
    QTest::newRow("one cent over 101 shares")
        << QList<int>{101} << QStringList{"0.01"} << QStringList{"0"} << "1 1 101 0.01 0.01 0.00";
    QTest::newRow("exact over 250 shares") << QList<int>{250} << QStringList{"1000.00"}
                                           << QStringList{"0"} << "1 1 250 1000.00 4.00 0.00";
    // The quotient is 1187550 / 30000 = 39.585, which rounds up to 39.59.
    QTest::newRow("large pool over 30000 shares")
        << QList<int>{30000} << QStringList{"1187550.00"} << QStringList{"0"}
        << "1 1 30000 1187550.00 39.59 0.00";
}

void TestSchema::poolProcedure()
{
    QFETCH(QList<int>, shares);
    QFETCH(QStringList, betPrices);
    QFETCH(QStringList, betPrizes);
    QFETCH(QString, expected);
    insertPool();
    // On a fresh database, player i takes key i + 1, so each participant row points at its own
    // player in pool 1.
    for (int i = 0; i < shares.size(); ++i) {
        QVERIFY(run(QString("INSERT INTO TAB_210 (NOME) VALUES ('P%1')").arg(i)));
        QVERIFY(run(QString("INSERT INTO TAB_230 (FK_TAB_220_NUR, FK_TAB_210_NUR, QTD_COTAS, "
                            "IND_PAGTO) VALUES (1, %1, %2, 0)")
                        .arg(i + 1)
                        .arg(shares[i])));
    }
    for (int i = 0; i < betPrices.size(); ++i)
        QVERIFY(run(QString("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, D6, "
                            "VAL_APOSTA, CONF_PREMIO) VALUES (1, 1, 2, 3, 4, 5, 6, %1, %2)")
                        .arg(betPrices[i], betPrizes[i])));

    // The procedure is run through the data module's own query with action UPD, so it runs as the
    // program user would run it.
    SqlQuery& procedure = m_dados->STP_Atualiza;
    procedure.setParam("P_ACAO", QString("UPD"));
    procedure.setParam("P_NUM_BOLAO", 1);
    QVERIFY(procedure.execSql());

    SqlQuery& q = m_dados->SQQ_Jog_Cons;
    q.setParam("PARM_NUR", 1);
    QVERIFY(q.open());
    // The three counts are read as plain values and the three sums through money(). This gives
    // texts such as "2 2 3 10.00 3.34 1234.57".
    const QString actual = QStringList{q.value(6).toString(),       q.value(7).toString(),
                                       q.value(8).toString(),       q.money(9).toDecimalText(),
                                       q.money(10).toDecimalText(), q.money(11).toDecimalText()}
                               .join(' ');
    QCOMPARE(actual, expected);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestSchema::uniqueKeysRefuseDuplicates_data()
{
    QTest::addColumn<QString>("insert");
    // Each insert repeats a combination that one unique key covers.
    QTest::newRow("one row per contest and draw")
        << "INSERT INTO TAB_100 (CONCURSO, SORTEIO, D1) VALUES (7, 1, 1)";
    QTest::newRow("one frequency row per numbers and draw")
        << "INSERT INTO TAB_120 (D1, D2, SORTEIO) VALUES (1, 2, 60)";
    QTest::newRow("a player once per pool")
        << "INSERT INTO TAB_230 (FK_TAB_220_NUR, FK_TAB_210_NUR) VALUES (1, 1)";
    QTest::newRow("one filter row per lottery and code")
        << "INSERT INTO TAB_310 (TIP_FILTRO, COD_FILTRO) VALUES (26, 4)";
}

void TestSchema::uniqueKeysRefuseDuplicates()
{
    QFETCH(QString, insert);
    // The pool and player A both get key 1, so the TAB_230 row names rows that exist.
    insertPool();
    QVERIFY(run("INSERT INTO TAB_210 (NOME) VALUES ('A')"));
    QVERIFY(run(insert));
    // The identical second insert must fail, with one message that names a UK_TAB_ constraint.
    QVERIFY(!run(insert));
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->messages[0].text.contains("UK_TAB_"));
}

void TestSchema::deletingAPoolIsNotBlockedByItsHits()
{
    insertPool();
    // One bet in pool 1, followed by a hit naming that pool and bet.
    QVERIFY(run("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, D6, VAL_APOSTA) "
                "VALUES (1, 1, 2, 3, 4, 5, 6, 3.5)"));
    QVERIFY(run("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, CONF_SORTEIO, "
                "CONF_VALOR, CONF_TIPO) VALUES (1, 1, 3000, 60, 0, 3)"));
    // The pool's bets and participants are deleted first, and then the pool itself.
    QVERIFY(run("DELETE FROM TAB_240 WHERE FK_TAB_220_NUR = 1"));
    QVERIFY(run("DELETE FROM TAB_230 WHERE FK_TAB_220_NUR = 1"));
    QVERIFY(run("DELETE FROM TAB_220 WHERE PK_TAB_220_NUR = 1"));
    // The hit row survives, so TAB_250 neither blocks the pool's deletion nor is removed along
    // with it.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TAB_250").toInt(), 1);
}

void TestSchema::upgradeBringsAnOlderFileToThisVersion()
{
    // A file made by an earlier version: its procedure cut the quotient to two decimals
    // before rounding up, and a pool holds totals computed by it. Its frequency tables were
    // never built, but for one counted Mega-Sena row.
    QVERIFY(run("INSERT INTO TAB_110 (D1, SORTEIO, QUANT, ULT_CONC) VALUES (7, 60, 5, 3)"));
    insertPool();
    QVERIFY(run("INSERT INTO TAB_210 (NOME) VALUES ('A')"));
    QVERIFY(run("INSERT INTO TAB_230 (FK_TAB_220_NUR, FK_TAB_210_NUR, QTD_COTAS, IND_PAGTO) "
                "VALUES (1, 1, 4140, 1)"));
    QVERIFY(run("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, D6, VAL_APOSTA) "
                "VALUES (1, 1, 2, 3, 4, 5, 6, 414.08)"));
    // A second pool with no bets or participants. It is never summed, so its VAL_COTA stays NULL.
    QVERIFY(run("INSERT INTO TAB_220 (DESCRICAO, TIP_JOGO) VALUES ('Nunca somado', 26)"));
    // The program's data module is released before the file is changed as its owner and upgraded,
    // and it is created again afterwards.
    m_dados.reset();
    {
        Fb::ConnectParams params;
        params.database = m_folder->databasePath();
        params.user = QStringLiteral("SYSDBA");
        // The owner is attached directly, with no config, so that it can replace the procedure and
        // grant rights the program user lacks.
        auto owner = Fb::Database::attach(params);
        // This procedure divides V_BOLAO * 100 by an integer, which cuts the quotient to two
        // decimals before CEILING.
        owner->executeImmediate(
            "ALTER PROCEDURE PROC_TAB_220 (P_ACAO CHAR(3), P_NUM_BOLAO INTEGER) AS\n"
            "DECLARE VARIABLE V_BOLAO NUMERIC(18,2);\n"
            "DECLARE VARIABLE V_COTAS INTEGER;\n"
            "BEGIN\n"
            "  SELECT SUM(VAL_APOSTA) FROM TAB_240 WHERE FK_TAB_220_NUR = :P_NUM_BOLAO\n"
            "    INTO :V_BOLAO;\n"
            "  SELECT SUM(QTD_COTAS) FROM TAB_230 WHERE FK_TAB_220_NUR = :P_NUM_BOLAO\n"
            "    INTO :V_COTAS;\n"
            "  UPDATE TAB_220 SET QTD_COTAS = :V_COTAS, VAL_BOLAO = :V_BOLAO,\n"
            "    VAL_COTA = CEILING(:V_BOLAO * 100 / :V_COTAS) / 100.00\n"
            "    WHERE PK_TAB_220_NUR = :P_NUM_BOLAO;\n"
            "END");
        // Pool 1 now holds the old totals: 414.08 over 4140 shares gives a share of 0.10.
        owner->executeImmediate("EXECUTE PROCEDURE PROC_TAB_220('UPD', 1)");
        // Its role could set any generator.
        owner->executeImmediate("GRANT ALTER ANY GENERATOR TO \"ADMIN\"");
    }

    QProcess upgrade;
    upgrade.start(QStringLiteral(CRIABASE_PROGRAM), {"--atualiza", m_folder->databasePath()});
    // Waits up to 600000 ms, that is ten minutes, for the upgrade to finish.
    QVERIFY(upgrade.waitForFinished(600000));
    // On a non-zero exit, the upgrade's error output becomes the failure text.
    QVERIFY2(upgrade.exitCode() == 0, upgrade.readAllStandardError().constData());
    // The data as it was before the upgrade, kept among the automatic copies.
    QCOMPARE(DatabaseCare::automaticCopies(m_folder->databasePath()).size(), 1);

    m_dados = std::make_unique<TForm_Dados>(m_folder->path());
    QCOMPARE(m_dados->create(), TForm_Dados::Startup::Connected);
    // The same data now gives 0.11 instead of 0.10, so the upgrade recomputed pool 1.
    QCOMPARE(scalar("SELECT VAL_COTA FROM TAB_220 WHERE PK_TAB_220_NUR = 1").toString(),
             QString("0.11"));
    QVERIFY(scalar("SELECT VAL_COTA FROM TAB_220 WHERE PK_TAB_220_NUR = 2").isNull());
    // The program's user still runs the replaced procedure.
    QVERIFY(run("UPDATE TAB_240 SET VAL_APOSTA = 100.01"));
    QVERIFY(run("UPDATE TAB_230 SET QTD_COTAS = 200"));
    SqlQuery& procedure = m_dados->STP_Atualiza;
    procedure.setParam("P_ACAO", QString("UPD"));
    procedure.setParam("P_NUM_BOLAO", 1);
    QVERIFY(procedure.execSql());
    QCOMPARE(scalar("SELECT VAL_COTA FROM TAB_220 WHERE PK_TAB_220_NUR = 1").toString(),
             QString("0.51"));
    // No generator is the program user's to set any more; the numbering of hits restarts.
    QVERIFY(run("EXECUTE PROCEDURE PROC_TAB_250"));
    QVERIFY(m_messages->messages.isEmpty());
    // The role was granted ALTER ANY GENERATOR before the upgrade. The refusal therefore shows the
    // upgrade took that right away.
    QVERIFY(!run("SET GENERATOR TAB_241_GEN TO 0"));
    QCOMPARE(m_messages->messages.size(), 1);
    // Cleared so that the check at the end covers only the steps that follow.
    m_messages->messages.clear();
    // The tables a lottery lacked are built, zeroed; a table that held its rows is left alone.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TAB_110 WHERE SORTEIO < 60").toInt(), 100);
    QCOMPARE(
        scalar("SELECT COUNT(*) || '/' || SUM(QUANT) FROM TAB_110 WHERE SORTEIO = 60").toString(),
        QString("1/5"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM TAB_120").toInt(), 2450 + 1770);
    QCOMPARE(scalar("SELECT COUNT(*) FROM TAB_130").toInt(), 39200 + 34220);
    QCOMPARE(scalar("SELECT COUNT(*) FROM TAB_140").toInt(), 460600 + 487635);
    // All the built rows start with QUANT 0, ULT_CONC 0 and OBSERV '000000'.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TAB_140 WHERE QUANT <> 0 OR ULT_CONC <> 0 "
                    "OR OBSERV <> '000000'")
                 .toInt(),
             0);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestSchema::criabaseOptionsCreateNothing_data()
{
    // Each row gives the arguments, the exit code and a text the output must contain: 0 with usage
    // for help, 2 for an unknown option or no arguments.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "uso:";
    // Help is honoured even when a file name comes before it.
    QTest::newRow("help after the file") << QStringList{"base.fdb", "--help"} << 0 << "uso:";
    QTest::newRow("unknown option")
        << QStringList{"--ajuda"} << 2 << QString::fromUtf8("opção desconhecida: --ajuda");
    QTest::newRow("option before a file")
        << QStringList{"-v", "base.fdb"} << 2 << QString::fromUtf8("opção desconhecida: -v");
    // A following --help is taken as an option and not as the file to upgrade.
    QTest::newRow("upgrade of an option") << QStringList{"--atualiza", "--help"} << 0 << "uso:";
    QTest::newRow("nothing") << QStringList{} << 2 << "uso:";
}

// An option, known or not, prints the usage or an error and creates no database, in the
// current folder or elsewhere.
void TestSchema::criabaseOptionsCreateNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    // Running in an empty temporary folder means any file the program makes there shows up.
    QTemporaryDir folder;
    QProcess criabase;
    criabase.setWorkingDirectory(folder.path());
    criabase.start(QStringLiteral(CRIABASE_PROGRAM), arguments);
    QVERIFY(criabase.waitForFinished(600000));
    QCOMPARE(criabase.exitCode(), exitCode);
    const QString output =
        QString::fromUtf8(criabase.readAllStandardOutput() + criabase.readAllStandardError());
    QVERIFY2(output.contains(says), qPrintable(output));
    // The folder must still be empty, so no database was created in the working folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

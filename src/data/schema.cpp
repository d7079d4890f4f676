/*
 * Builds the SQL text of the lottery database's objects and runs it through Fb::Database.
 * statements() lists the tables, their indexes, a generator and before-insert trigger per keyed
 * table, the two procedures, the role and its grants, ordered so each object exists before a later
 * statement names it. create() executes that list in order, and createDatabase() wraps it in a new
 * database plus an optional filler. upgrade() is for an existing database: it replaces both
 * procedures, revokes older generator rights while ignoring failures, grants rights() again and
 * recomputes pool totals. rights() and poolProcedure() serve both paths, so new and upgraded files
 * get the same text.
 */
#include "data/schema.h"

#include "data/firebird_client.h"

#include <QFile>

namespace {

// Tables with their key column; the generator of TAB_nn0 is TAB_nn1_GEN, which gives
// TAB_251_GEN for TAB_250 as the checking expects.
const char* const KeyedTables[] = {"TAB_100", "TAB_110", "TAB_120", "TAB_130", "TAB_140", "TAB_210",
                                   "TAB_220", "TAB_230", "TAB_240", "TAB_250", "TAB_310"};

// Keeps the first six characters and appends "1_GEN", so TAB_100 gives TAB_101_GEN and TAB_250
// gives TAB_251_GEN; it only fits seven-character names of the form TAB_nn0, as every entry of
// KeyedTables is.
QString generatorOf(const QString& table)
{
    return table.left(6) + QStringLiteral("1_GEN");
}

// Size n gives table TAB_1(n*10) with columns D1..Dn. For example, size 2 gives TAB_120 with key
// PK_TAB_120_NUR, columns D1 and D2, and UK_TAB_120 UNIQUE (D1, D2, SORTEIO), so each number
// combination appears once per lottery.
QString frequencyTable(int size)
{
    const QString table = QStringLiteral("TAB_1%1").arg(size * 10);
    QString numbers;
    QStringList numberNames;
    for (int i = 1; i <= size; ++i) {
        numbers += QStringLiteral("  D%1 SMALLINT NOT NULL,\n").arg(i);
        numberNames << QStringLiteral("D%1").arg(i);
    }
    // The three-argument arg() fills %1, %2 and %3 in one pass, so text already substituted is not
    // scanned again; %1 appears several times and every occurrence becomes the table name.
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "  PK_%1_NUR INTEGER NOT NULL PRIMARY KEY,\n"
                          "%2"
                          "  SORTEIO SMALLINT NOT NULL,\n"
                          "  QUANT INTEGER DEFAULT 0 NOT NULL,\n"
                          "  ULT_CONC INTEGER DEFAULT 0 NOT NULL,\n"
                          "  DTA_ULT DATE,\n"
                          "  OBSERV VARCHAR(6),\n"
                          "  CONSTRAINT UK_%1 UNIQUE (%3, SORTEIO))")
        .arg(table, numbers, numberNames.join(QStringLiteral(", ")));
}

} // namespace

namespace {

// The checking leaves the numbering of the hits at the last row it stored (0 when it stores
// none), so the next hit gets the number after it: the program's user may run this, but may
// not set any generator itself.
QString hitsNumberingProcedure()
{
    // GEN_ID moves the generator by P_ULTIMO minus its current value, which sets it to P_ULTIMO.
    // For example, at 40 with P_ULTIMO 25 the step is -15 and the generator ends at 25; the
    // default 0 resets it. V_ANTES only receives the call's result.
    return QStringLiteral("CREATE OR ALTER PROCEDURE PROC_TAB_250 (P_ULTIMO BIGINT = 0) AS\n"
                          "DECLARE VARIABLE V_ANTES BIGINT;\n"
                          "BEGIN\n"
                          "  V_ANTES = GEN_ID(TAB_251_GEN, :P_ULTIMO - GEN_ID(TAB_251_GEN, 0));\n"
                          "END");
}

} // namespace

// For each of the eleven keyed tables, the role gets the four data rights and only the table's _BI
// trigger gets the generator. The named procedures must already exist when these run, which is why
// statements() appends them after the procedures.
QStringList Schema::rights()
{
    QStringList sql;
    for (const char* name : KeyedTables) {
        const QString table = QString::fromLatin1(name);
        sql << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO \"ADMIN\"").arg(table);
        sql << QStringLiteral("GRANT USAGE ON GENERATOR %1 TO TRIGGER %2_BI")
                   .arg(generatorOf(table), table);
    }
    sql << QStringLiteral("GRANT EXECUTE ON PROCEDURE PROC_TAB_220 TO \"ADMIN\"");
    sql << QStringLiteral("GRANT USAGE ON GENERATOR TAB_251_GEN TO PROCEDURE PROC_TAB_250");
    sql << QStringLiteral("GRANT EXECUTE ON PROCEDURE PROC_TAB_250 TO \"ADMIN\"");
    return sql;
}

// Only the 'UPD' action does anything. For example, a pool of 100.00 over 3 shares is 10000 cents,
// (10000 + 2) / 3 = 3334, so the share is 33.34. Zero shares leave the share at 0, and a
// non-positive amount uses plain integer division without rounding up.
QString Schema::poolProcedure()
{
    // The share value is the pool's cents divided by the shares, rounded up to a whole cent
    // in integers, so the shares always pay for the bets (a decimal quotient would be cut to
    // two places before any rounding).
    return QStringLiteral(
        "CREATE OR ALTER PROCEDURE PROC_TAB_220 (P_ACAO CHAR(3), P_NUM_BOLAO INTEGER)\n"
        "AS\n"
        "DECLARE VARIABLE V_APOSTAS INTEGER;\n"
        "DECLARE VARIABLE V_JOGADORES INTEGER;\n"
        "DECLARE VARIABLE V_COTAS INTEGER;\n"
        "DECLARE VARIABLE V_BOLAO NUMERIC(18,2);\n"
        "DECLARE VARIABLE V_COTA NUMERIC(18,2);\n"
        "DECLARE VARIABLE V_PREMIO NUMERIC(18,2);\n"
        "DECLARE VARIABLE V_CENTAVOS BIGINT;\n"
        "BEGIN\n"
        "  IF (P_ACAO = 'UPD') THEN\n"
        "  BEGIN\n"
        "    SELECT COUNT(*), COALESCE(SUM(VAL_APOSTA), 0), COALESCE(SUM(CONF_PREMIO), 0)\n"
        "      FROM TAB_240 WHERE FK_TAB_220_NUR = :P_NUM_BOLAO\n"
        "      INTO :V_APOSTAS, :V_BOLAO, :V_PREMIO;\n"
        "    SELECT COUNT(*), COALESCE(SUM(QTD_COTAS), 0)\n"
        "      FROM TAB_230 WHERE FK_TAB_220_NUR = :P_NUM_BOLAO\n"
        "      INTO :V_JOGADORES, :V_COTAS;\n"
        "    V_COTA = 0;\n"
        "    IF (V_COTAS > 0) THEN\n"
        "    BEGIN\n"
        "      V_CENTAVOS = CAST(V_BOLAO * 100 AS BIGINT);\n"
        "      IF (V_CENTAVOS > 0) THEN\n"
        "        V_CENTAVOS = (V_CENTAVOS + V_COTAS - 1) / V_COTAS;\n"
        "      ELSE\n"
        "        V_CENTAVOS = V_CENTAVOS / V_COTAS;\n"
        "      V_COTA = CAST(V_CENTAVOS AS NUMERIC(18,2)) / 100;\n"
        "    END\n"
        "    UPDATE TAB_220 SET\n"
        "      QTD_APOSTAS = :V_APOSTAS, QTD_JOGADORES = :V_JOGADORES, QTD_COTAS = :V_COTAS,\n"
        "      VAL_BOLAO = :V_BOLAO, VAL_COTA = :V_COTA, VAL_PREMIO = :V_PREMIO\n"
        "    WHERE PK_TAB_220_NUR = :P_NUM_BOLAO;\n"
        "  END\n"
        "END");
}

// The order is required: TAB_220 precedes TAB_230 and TAB_240, which reference it; generators
// precede their triggers; procedures and the role precede the grants. programUser is inserted
// unquoted into the final GRANT.
QStringList Schema::statements(const QString& programUser)
{
    QStringList sql;
    sql << QStringLiteral(
        "CREATE TABLE TAB_100 (\n"
        "  PK_TAB_100_NUR INTEGER NOT NULL PRIMARY KEY,\n"
        "  CONCURSO INTEGER NOT NULL,\n"
        "  SORTEIO SMALLINT NOT NULL,\n"
        "  DTA_SORTEIO DATE,\n"
        "  D1 SMALLINT, D2 SMALLINT, D3 SMALLINT, D4 SMALLINT, D5 SMALLINT, D6 SMALLINT,\n"
        "  QTD_P16 INTEGER, QTD_P26 INTEGER, QTD_P25 INTEGER, QTD_P24 INTEGER,\n"
        "  VAL_P16 NUMERIC(18,2), VAL_P26 NUMERIC(18,2), VAL_P25 NUMERIC(18,2),\n"
        "  VAL_P24 NUMERIC(18,2),\n"
        "  OBSERV VARCHAR(100),\n"
        "  CONSTRAINT UK_TAB_100 UNIQUE (CONCURSO, SORTEIO))");
    // Lottery bounds and per-lottery ranges read by draw code, then contest.
    sql << QStringLiteral("CREATE INDEX IX_TAB_100_SORTEIO ON TAB_100 (SORTEIO, CONCURSO)");
    // Sizes 1 to 4 give the frequency tables TAB_110 to TAB_140, each indexed by SORTEIO.
    for (int size = 1; size <= 4; ++size) {
        sql << frequencyTable(size);
        // A reset or a count works on the rows of one lottery: its draw codes.
        sql << QStringLiteral("CREATE INDEX IX_TAB_1%1_SORTEIO ON TAB_1%1 (SORTEIO)")
                   .arg(size * 10);
    }
    sql << QStringLiteral("CREATE TABLE TAB_210 (\n"
                          "  PK_TAB_210_NUR INTEGER NOT NULL PRIMARY KEY,\n"
                          "  NOME VARCHAR(60),\n"
                          "  CPF VARCHAR(11),\n"
                          "  DTA_NASC DATE,\n"
                          "  SEXO CHAR(1),\n"
                          "  TELEFONE VARCHAR(20),\n"
                          "  COD_BANCO VARCHAR(3),\n"
                          "  COD_AGENC VARCHAR(4),\n"
                          "  COD_CONTA VARCHAR(9),\n"
                          "  EMAIL VARCHAR(100),\n"
                          "  OBSERV VARCHAR(30))");
    sql << QStringLiteral("CREATE INDEX IX_TAB_210_NOME ON TAB_210 (NOME)");
    sql << QStringLiteral("CREATE TABLE TAB_220 (\n"
                          "  PK_TAB_220_NUR INTEGER NOT NULL PRIMARY KEY,\n"
                          "  DESCRICAO CHAR(30),\n"
                          "  TIP_JOGO SMALLINT,\n"
                          "  DTA_JOGO DATE,\n"
                          "  CONC_INICIAL INTEGER,\n"
                          "  CONC_FINAL INTEGER,\n"
                          "  QTD_APOSTAS INTEGER,\n"
                          "  QTD_JOGADORES INTEGER,\n"
                          "  QTD_COTAS INTEGER,\n"
                          "  VAL_BOLAO NUMERIC(18,2),\n"
                          "  VAL_COTA NUMERIC(18,2),\n"
                          "  VAL_PREMIO NUMERIC(18,2),\n"
                          "  OBSERV CHAR(30))");
    sql << QStringLiteral("CREATE TABLE TAB_230 (\n"
                          "  PK_TAB_230_NUR INTEGER NOT NULL PRIMARY KEY,\n"
                          "  FK_TAB_220_NUR INTEGER NOT NULL REFERENCES TAB_220 (PK_TAB_220_NUR),\n"
                          "  FK_TAB_210_NUR INTEGER NOT NULL REFERENCES TAB_210 (PK_TAB_210_NUR),\n"
                          "  QTD_COTAS SMALLINT,\n"
                          "  IND_PAGTO SMALLINT,\n"
                          "  CONSTRAINT UK_TAB_230 UNIQUE (FK_TAB_220_NUR, FK_TAB_210_NUR))");
    sql << QStringLiteral(
        "CREATE TABLE TAB_240 (\n"
        "  PK_TAB_240_NUR INTEGER NOT NULL PRIMARY KEY,\n"
        "  FK_TAB_220_NUR INTEGER NOT NULL REFERENCES TAB_220 (PK_TAB_220_NUR),\n"
        "  D1 SMALLINT, D2 SMALLINT, D3 SMALLINT, D4 SMALLINT, D5 SMALLINT, D6 SMALLINT,\n"
        "  VAL_APOSTA NUMERIC(18,2),\n"
        "  CONF_CONC INTEGER,\n"
        "  CONF_ACERTO INTEGER,\n"
        "  CONF_PREMIO NUMERIC(18,2))");
    // TAB_250 keeps the last checking of every pool; it holds no constraint towards the
    // pools or bets, since deleting a pool leaves these rows behind.
    sql << QStringLiteral("CREATE TABLE TAB_250 (\n"
                          "  PK_TAB_250_NUR INTEGER NOT NULL PRIMARY KEY,\n"
                          "  FK_TAB_220_NUR INTEGER,\n"
                          "  FK_TAB_240_NUR INTEGER,\n"
                          "  CONF_CONC INTEGER,\n"
                          "  CONF_SORTEIO SMALLINT,\n"
                          "  CONF_VALOR NUMERIC(18,2),\n"
                          "  CONF_TIPO SMALLINT,\n"
                          "  OBSERV VARCHAR(30))");
    sql << QStringLiteral("CREATE INDEX IX_TAB_250_JOGO ON TAB_250 (FK_TAB_220_NUR)");
    sql << QStringLiteral("CREATE INDEX IX_TAB_250_APOSTA ON TAB_250 (FK_TAB_240_NUR)");
    sql << QStringLiteral("CREATE TABLE TAB_310 (\n"
                          "  PK_TAB_310_NUR INTEGER NOT NULL PRIMARY KEY,\n"
                          "  TIP_FILTRO INTEGER NOT NULL,\n"
                          "  COD_FILTRO INTEGER NOT NULL,\n"
                          "  DESCRICAO VARCHAR(30),\n"
                          "  PARM_MIN INTEGER,\n"
                          "  PARM_MAX INTEGER,\n"
                          "  PARM_STR VARCHAR(10),\n"
                          "  IND_ATIVO CHAR(1),\n"
                          "  CONSTRAINT UK_TAB_310 UNIQUE (TIP_FILTRO, COD_FILTRO))");

    // Each trigger, TAB_nnn_BI as rights() names it, fills the key from the generator only when
    // the insert leaves it NULL, so an explicit key is kept and the generator does not advance.
    for (const char* name : KeyedTables) {
        const QString table = QString::fromLatin1(name);
        const QString generator = generatorOf(table);
        sql << QStringLiteral("CREATE GENERATOR %1").arg(generator);
        sql << QStringLiteral("CREATE TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS\n"
                              "BEGIN\n"
                              "  IF (NEW.PK_%1_NUR IS NULL) THEN\n"
                              "    NEW.PK_%1_NUR = GEN_ID(%2, 1);\n"
                              "END")
                   .arg(table, generator);
    }

    sql << Schema::poolProcedure();
    sql << hitsNumberingProcedure();

    // The role must exist before rights() grants to it and before it is granted to programUser.
    sql << QStringLiteral("CREATE ROLE \"ADMIN\"");
    sql << Schema::rights();
    sql << QStringLiteral("GRANT \"ADMIN\" TO %1").arg(programUser);
    return sql;
}

// Statements run in list order; the first one that throws stops the rest and the error reaches the
// caller.
void Schema::create(Fb::Database& database, const QString& programUser)
{
    for (const QString& statement : statements(programUser))
        database.executeImmediate(statement);
}

// CREATE OR ALTER keeps the rights already granted on the procedures, so replacing them first
// loses nothing. The recomputation runs last, with the new PROC_TAB_220.
void Schema::upgrade(Fb::Database& database)
{
    database.executeImmediate(poolProcedure());
    database.executeImmediate(hitsNumberingProcedure());
    // Rights of earlier versions that let any client set the key generators go; a right
    // this file never had is no error.
    QStringList revoked{QStringLiteral("REVOKE ALTER ANY GENERATOR FROM \"ADMIN\"")};
    for (const char* name : KeyedTables)
        revoked << QStringLiteral("REVOKE USAGE ON GENERATOR %1 FROM \"ADMIN\"")
                       .arg(generatorOf(QString::fromLatin1(name)));
    // Each revoke has its own try, so a right that was never granted does not stop the other
    // revokes.
    for (const QString& statement : revoked) {
        try {
            database.executeImmediate(statement);
        } catch (const Fb::Error&) {
        }
    }
    for (const QString& statement : rights())
        database.executeImmediate(statement);
    // Totals already computed by an earlier procedure are computed again; a pool whose
    // totals were never computed keeps them unset.
    database.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE VARIABLE V_JOGO INTEGER;\n"
        "BEGIN\n"
        "  FOR SELECT PK_TAB_220_NUR FROM TAB_220 WHERE VAL_COTA IS NOT NULL INTO :V_JOGO DO\n"
        "    EXECUTE PROCEDURE PROC_TAB_220('UPD', :V_JOGO);\n"
        "END"));
}

// A path without ':' counts as a local file. Any "host:path" string counts as a server database,
// whose file is never removed here.
void Schema::createDatabase(const Fb::ConnectParams& params, const QString& programUser,
                            const std::function<void(Fb::Database&)>& fillNew)
{
    const bool local = !params.database.contains(QLatin1Char(':'));
    try {
        // The database object is declared inside the try, so it leaves scope before the catch
        // removes the file.
        auto database = Fb::Database::create(params);
        create(*database, programUser);
        if (fillNew)
            fillNew(*database);
    } catch (const Fb::Error&) {
        // The removal also runs when Database::create itself failed. The original error is
        // rethrown in every case.
        if (local)
            QFile::remove(params.database);
        throw;
    }
}

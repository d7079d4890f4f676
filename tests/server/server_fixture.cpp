/*
 * Builds a private Firebird test database that several program users share, and gives the tests
 * ways to connect users, crash and restart the server, and inspect it as administrator. prepare
 * loads the fixture's server, recreates ZEPHANO with the test password, then calls newDatabase.
 * newDatabase stores a fresh connect string and creates the schema there. userFolder, attachAdmin,
 * executeAsAdmin and transactionsOfTheProgram all read that stored string, so folders written
 * before a later newDatabase keep pointing at the older database.
 */
#include "server_fixture.h"

#include "build_settings.h"
#include "common/config_file.h"
#include "common/password_codec.h"
#include "data/schema.h"
#include "zephano_user_setup.h"

#include <QProcess>
#include <QUuid>

namespace {
// The password the administrator gave ZEPHANO in Credenciador for these tests.
const QString UserPassword = QStringLiteral("Varios-Usuarios-9k");
} // namespace

QString ServerDatabase::prepare()
{
    if (!m_server.load())
        return QStringLiteral("the firebird_server fixture did not run");
    // ZEPHANO is removed first so the setup starts without the user; any outcome other than
    // Created counts as a failure.
    if (!m_server.removeUser(QStringLiteral("ZEPHANO")))
        return QStringLiteral("ZEPHANO could not be removed");
    credenciador::test::RecordingMessageService messages;
    credenciador::ZephanoUserSetup setup(messages);
    if (setup.include(m_server.admin(), UserPassword) !=
        credenciador::ZephanoUserSetup::Outcome::Created)
        return QStringLiteral("ZEPHANO was not created");
    return newDatabase();
}

QString ServerDatabase::newDatabase()
{
    m_connectString =
        QStringLiteral("%1/%2:%3/%4.fdb")
            .arg(m_server.value("FIREBIRD_TEST_HOST"), m_server.value("FIREBIRD_TEST_PORT"),
                 m_server.value("FIREBIRD_TEST_DATA_DIR"),
                 QUuid::createUuid().toString(QUuid::WithoutBraces));
    try {
        Fb::ConnectParams admin;
        admin.database = m_connectString;
        admin.user = m_server.value("FIREBIRD_TEST_DBA_USER");
        admin.password = m_server.dbaPassword().toUtf8();
        auto database = Fb::Database::create(admin);
        Schema::create(*database, QString::fromUtf8(BuildSettings::DbUser));
    } catch (const Fb::Error& error) {
        // Any Fb::Error from creating the database or its schema comes back as text, so an empty
        // result means success.
        return error.message();
    }
    return {};
}

std::unique_ptr<TestProgramFolder>
ServerDatabase::userFolder(const ConfigFile::Pairs& settings) const
{
    auto folder = std::make_unique<TestProgramFolder>();
    folder->writeDefaultConfig();
    ConfigFile config(ConfigFile::pathIn(folder->path()));
    config.writeString("DBPARAMS", "Database", m_connectString);
    // The encoding of the same password ZEPHANO was created with, as the configuration keeps it.
    config.writeString("DBPARAMS", "Password", storedPassword());
    // Extra pairs are written after the defaults, so a "Password" pair here replaces the one
    // written above.
    for (const auto& [key, value] : settings)
        config.writeString(QStringLiteral("DBPARAMS"), key, value);
    return folder;
}

QString ServerDatabase::storedPassword()
{
    return QString::fromLatin1(CodificaTexto(UserPassword.toLatin1()));
}

std::unique_ptr<TForm_Dados> ServerDatabase::connect(const TestProgramFolder& folder) const
{
    auto dados = std::make_unique<TForm_Dados>(folder.path());
    // A start-up that ends in anything but Connected yields nullptr, which callers check.
    if (dados->create() != TForm_Dados::Startup::Connected)
        return nullptr;
    return dados;
}

bool ServerDatabase::runScript(const char* action) const
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    // The script gets the action and the environment path from FIREBIRD_SERVER_ENV; forwarded
    // channels put its output in the test log.
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(FIREBIRD_SERVER_SCRIPT), QString::fromLatin1(action),
                  qEnvironmentVariable("FIREBIRD_SERVER_ENV")});
    // Success needs the script to finish within 120 seconds, exit normally and return 0; a timeout
    // gives false.
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

bool ServerDatabase::killServer() const
{
    return runScript("kill");
}

bool ServerDatabase::reviveServer() const
{
    return runScript("revive");
}

std::unique_ptr<Fb::Database> ServerDatabase::attachAdmin() const
{
    Fb::ConnectParams admin;
    admin.database = m_connectString;
    admin.user = m_server.value("FIREBIRD_TEST_DBA_USER");
    admin.password = m_server.dbaPassword().toUtf8();
    return Fb::Database::attach(admin);
}

QStringList ServerDatabase::transactionsOfTheProgram() const
{
    QStringList lines;
    try {
        auto admin = attachAdmin();
        Fb::Transaction transaction(*admin, Fb::Transaction::Access::Read);
        // Only attachments of ZEPHANO are listed, so the administrator's own read transaction here
        // is left out.
        Fb::Statement statement(
            transaction,
            QStringLiteral("SELECT T.MON$TRANSACTION_ID, T.MON$ISOLATION_MODE, T.MON$READ_ONLY, "
                           "CAST(T.MON$TIMESTAMP AS VARCHAR(30)) FROM MON$TRANSACTIONS T "
                           "JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
                           "WHERE A.MON$USER = 'ZEPHANO' ORDER BY 1"));
        statement.execute();
        // Isolation modes of the monitoring tables.
        const QStringList isolation{QStringLiteral("consistency"), QStringLiteral("snapshot"),
                                    QStringLiteral("read committed record version"),
                                    QStringLiteral("read committed no record version")};
        while (statement.fetch())
            lines << QStringLiteral("transaction %1: %2%3, started %4")
                         .arg(statement.intAt(0))
                         .arg(isolation.value(int(statement.intAt(1))),
                              statement.intAt(2) ? QStringLiteral(" read-only") : QString(),
                              statement.textAt(3));
    } catch (const Fb::Error& error) {
        // A failure becomes a line of its own, so an error makes the list non-empty.
        lines << error.message();
    }
    return lines;
}

void ServerDatabase::executeAsAdmin(const QStringList& statements) const
{
    auto admin = attachAdmin();
    for (const QString& sql : statements)
        admin->executeImmediate(sql);
}

int poolWithBets(TForm_Dados& dados, int bets)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql({"INSERT INTO TAB_220 (DESCRICAO, TIP_JOGO, DTA_JOGO, CONC_INICIAL, CONC_FINAL)",
                  "VALUES ('BOLAO DA FIRMA', 60, CURRENT_DATE, 1, 10)"});
    if (!query.execSql())
        return 0;
    // The highest key is taken as the new pool's number, which holds while no other user inserts
    // into TAB_220 in between.
    query.setSql({"SELECT MAX(PK_TAB_220_NUR) FROM TAB_220"});
    if (!query.open())
        return 0;
    const int pool = query.value(0).toInt();
    query.setSql({QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO "
                                 "BEGIN INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, "
                                 "D6, VAL_APOSTA) VALUES (%2, 1, 2, 3, 4, 5, 6, 1); I = I + 1; "
                                 "END END")
                      .arg(bets)
                      .arg(pool)});
    // 0 after any failure.
    return query.execSql() ? pool : 0;
}

int count(TForm_Dados& dados, const QString& sql)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql({sql});
    // -1 marks a failure, apart from a real count of 0.
    return query.open() ? query.value(0).toInt() : -1;
}

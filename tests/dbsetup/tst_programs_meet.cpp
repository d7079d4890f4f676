// Credenciador creates ZEPHANO on a Firebird server; Apurador, with its default configuration
// pointed at that server, then connects as ZEPHANO through the role "Admin" and reads a table.
#include "test_server.h"
#include "zephano_user_setup.h"

#include "build_settings.h"
#include "common/config_file.h"
#include "common/password_codec.h"
#include "data/Unid_Dados.h"
#include "data/database_care.h"
#include "data/firebird_client.h"
#include "data/schema.h"
#include "data/sql_query.h"
#include "pools/jogadores.h"
#include "support/test_support.h"

#include <QTest>

using namespace credenciador;

namespace {
// The password the administrator chose for ZEPHANO in Credenciador.
const QString MeetPassword = QStringLiteral("Escolhida-7Qx2");
} // namespace

// The slots run in the order they are declared, so initTestCase has created the user and the
// database before any other slot runs.
class TestProgramsMeet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void apuradorConnectsAsTheCreatedUser();
    void wrongPasswordReportsTheServerText();
    void accentedTextRoundTripsOnTheServer();
    void backupOnTheServerIsLeftToTheOwner();

private:
    // Remote database path built from the fixture's host, port and data directory.
    QString databaseOnServer() const;
    // Apurador's default configuration in the folder, with the database on the server.
    void pointAtServer(const TestProgramFolder& folder) const;
    // Loaded once in initTestCase and read by every slot.
    test::TestServer m_server;
};

// Removes any old user, creates it again through ZephanoUserSetup with the chosen password, and
// then, as administrator, creates meet.fdb on the server with Schema::create given
// BuildSettings::DbUser. A failing step here stops the whole run.
void TestProgramsMeet::initTestCase()
{
    QVERIFY2(m_server.load(), "the firebird_server fixture did not run");
    // A literal name here, where the other tests use the build constant.
    QVERIFY(m_server.removeUser("ZEPHANO"));
    test::RecordingMessageService messages;
    ZephanoUserSetup setup(messages);
    QCOMPARE(setup.include(m_server.admin(), MeetPassword), ZephanoUserSetup::Outcome::Created);

    Fb::ConnectParams admin;
    admin.database = databaseOnServer();
    admin.user = m_server.value("FIREBIRD_TEST_DBA_USER");
    admin.password = m_server.dbaPassword().toUtf8();
    auto database = Fb::Database::create(admin);
    Schema::create(*database, QString::fromUtf8(BuildSettings::DbUser));
}

QString TestProgramsMeet::databaseOnServer() const
{
    return QStringLiteral("%1/%2:%3/meet.fdb")
        .arg(m_server.value("FIREBIRD_TEST_HOST"), m_server.value("FIREBIRD_TEST_PORT"),
             m_server.value("FIREBIRD_TEST_DATA_DIR"));
}

// Writes the default configuration and then overrides only the database path and the password. The
// password is stored after passing its Latin-1 bytes through CodificaTexto, the form the
// configuration file holds.
void TestProgramsMeet::pointAtServer(const TestProgramFolder& folder) const
{
    ConfigFile config(ConfigFile::pathIn(folder.path()));
    QVERIFY(config.writeDefaults());
    QVERIFY(config.writeString("DBPARAMS", "Database", databaseOnServer()));
    // The password chosen in Credenciador, as the options dialog keeps it.
    QVERIFY(config.writeString("DBPARAMS", "Password",
                               QString::fromLatin1(CodificaTexto(MeetPassword.toLatin1()))));
}

// A remote connection must log in as the created user with the ADMIN role, which the query reports
// as CURRENT_USER and CURRENT_ROLE. The count from TAB_100 proves the user can read an application
// table, which is empty in a fresh database. No message may have been shown.
void TestProgramsMeet::apuradorConnectsAsTheCreatedUser()
{
    TestProgramFolder folder;
    pointAtServer(folder);
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    QVERIFY(!dados.location().local);

    SqlQuery& q = dados.SQQ_Aux;
    q.setSql(
        {"SELECT CURRENT_USER, CURRENT_ROLE, (SELECT COUNT(*) FROM TAB_100)", "FROM RDB$DATABASE"});
    QVERIFY(q.open());
    QCOMPARE(q.value(0).toString().trimmed(), QString("ZEPHANO"));
    QCOMPARE(q.value(1).toString().trimmed(), QString("ADMIN"));
    QCOMPARE(q.value(2).toInt(), 0);
    QVERIFY(messages.messages.isEmpty());
}

void TestProgramsMeet::wrongPasswordReportsTheServerText()
{
    TestProgramFolder folder;
    pointAtServer(folder);
    // This overwrites the correct password written by pointAtServer, so the server rejects the
    // login.
    ConfigFile(ConfigFile::pathIn(folder.path()))
        .writeString("DBPARAMS", "Password", QString::fromLatin1(CodificaTexto("errada")));
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::NotConnected);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].icon, ::MessageService::Icon::Error);
    // Only a fragment of the server's text is required, so wording changes elsewhere in the
    // message do not break the test.
    QVERIFY2(messages.messages[0].text.contains("password"), qPrintable(messages.messages[0].text));
}

// Through the server the driver's attachment is UTF8 as well: a name stored by a statement of
// the driver and one stored by the client-API path come back identical both ways, and as
// Windows-1252 bytes in the file.
void TestProgramsMeet::accentedTextRoundTripsOnTheServer()
{
    TestProgramFolder folder;
    pointAtServer(folder);
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);

    // Accented capitals and small letters plus the ordinal signs, all of which the file's
    // character set can hold.
    const QString typed = QString::fromUtf8("ÁÂÃÀÇÉÊÍÓÔÕÚÜ áâãàçéêíóôõúü ºª");
    const QString fastPathName = QString::fromUtf8("CONCEIÇÃO Nº 1");
    Jogadores::Jogador jogador;
    jogador.nome = typed;
    QVERIFY(Jogadores::grava(*TForm_Dados::instance(), 0, jogador));
    {
        Fb::Transaction transaction(dados.fastPath());
        QVERIFY(dados.fastPath().utf8Texts());
        Fb::Statement insert(transaction, "INSERT INTO TAB_210 (NOME) VALUES (?)");
        insert.setText(0, fastPathName);
        insert.execute();
        transaction.commit();
    }
    const QString select = QStringLiteral("SELECT NOME, OCTET_LENGTH(NOME) FROM TAB_210 "
                                          "WHERE NOME IN (:P_1, :P_2) ORDER BY PK_TAB_210_NUR");
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql({select});
    query.setParam(QStringLiteral("P_1"), typed);
    query.setParam(QStringLiteral("P_2"), fastPathName);
    QVERIFY2(query.open(), qPrintable(query.lastError()));
    QCOMPARE(query.value(0).toString(), typed);
    // OCTET_LENGTH equal to the character count means each character takes one byte in storage.
    QCOMPARE(query.value(1).toInt(), typed.size());
    query.next();
    QCOMPARE(query.value(0).toString(), fastPathName);
    QCOMPARE(query.value(1).toInt(), fastPathName.size());
    query.close();

    Fb::Transaction transaction(dados.fastPath());
    // Uses the text returned by parse, whose parameters are then bound by position 0 and 1 in
    // place of the names P_1 and P_2.
    Fb::Statement read(transaction, ParsedStatement::parse(select).text);
    read.setText(0, typed);
    read.setText(1, fastPathName);
    read.execute();
    QVERIFY(read.fetch());
    QCOMPARE(read.textAt(0), typed);
    QVERIFY(read.fetch());
    QCOMPARE(read.textAt(0), fastPathName);
    transaction.commit();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

// Through the server's services only the database's owner may copy, restore or check it: the
// program's user is told so in words, the administrator's task, and nothing changes.
void TestProgramsMeet::backupOnTheServerIsLeftToTheOwner()
{
    // The backup file is deleted first, so the final existence check proves that neither backup
    // nor restore wrote anything. Each must throw Fb::Error with the advice to ask the server's
    // administrator, reaching QFAIL only if no exception is thrown. The connection has to survive
    // both attempts.
    TestProgramFolder folder;
    pointAtServer(folder);
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    const QString file = m_server.value("FIREBIRD_TEST_DATA_DIR") + QStringLiteral("/meet.fbk");
    QFile::remove(file);
    for (const bool restoring : {false, true}) {
        try {
            if (restoring)
                DatabaseCare::restore(dados, file, {});
            else
                DatabaseCare::backup(DatabaseCare::targetFor(dados), file, {});
            QFAIL("the program's user did what only the owner may");
        } catch (const Fb::Error& error) {
            QVERIFY2(error.message().contains(QStringLiteral("Peça ao administrador do servidor")),
                     qPrintable(error.message()));
        }
    }
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(dados.isConnected());
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

QTEST_GUILESS_MAIN(TestProgramsMeet)
#include "tst_programs_meet.moc"

// Several users on one server database, as a pool organiser and a helper share one register:
// each user a data module with a connection of its own; the server killed and started again
// for a lost connection.
#include "common/config_file.h"
#include "common/password_codec.h"
#include "server_fixture.h"

#include <QTableView>
#include <QTest>

namespace {

const QString LostText = QStringLiteral("A conexão com o servidor foi perdida");
const QString ConflictText =
    QStringLiteral("Outro usuário está alterando estes dados. Tente de novo em instantes.");

} // namespace

class TestServerData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // A test that failed with the server down leaves it running for the next.
    void cleanup() { QVERIFY(m_server.reviveServer()); }
    void nothingHeldOpenWhileTheUserLooks();
    void idleUserConnectsAgainUnnoticed();
    void lostConnectionIsOneBoxWhileTheGridPages();
    void batchCutByALostConnectionStoresNothing();
    void rowHeldByAnotherUserIsAConflictInWords_data();
    void rowHeldByAnotherUserIsAConflictInWords();
    void passwordNotYetGivenIsToldOnceAndThenUsed();

private:
    ServerDatabase m_server;
};

void TestServerData::initTestCase()
{
    const QString failure = m_server.prepare();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A window leaves its query on the row it shows and its lists open while the user looks: the
// program holds no transaction on the server meanwhile, which would keep old record versions of
// every user from being collected.
void TestServerData::nothingHeldOpenWhileTheUserLooks()
{
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto dados = m_server.connect(*folder);
    QVERIFY(dados);
    const int pool = poolWithBets(*dados, 600);
    QVERIFY(pool > 0);
    SqlQuery& shown = dados->SQQ_Jog_Cons;
    shown.setParam("PARM_NUR", pool);
    QVERIFY(shown.open());
    SqlQuery& bets = dados->SQQ_Apostas_Aux;
    bets.setSql({"SELECT * FROM TAB_240 ORDER BY 1"});
    QVERIFY(bets.open());
    for (int row = 0; row < 300; ++row)
        bets.next();
    bets.close();
    RowSet& apostas = *dados->SDS_Apostas;
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 0);
    QVERIFY(apostas.open(RowSet::KeyReading::InBackground));
    QVERIFY(dados->SDS_Pessoas->open());
    QVERIFY(dados->beginTransaction());
    QVERIFY(dados->commit());
    QVERIFY2(m_server.transactionsOfTheProgram().isEmpty(),
             qPrintable(m_server.transactionsOfTheProgram().join('\n')));
    QVERIFY(messages.messages.isEmpty());
}

// The server restarted while the user only looked: the next operation connects again by
// itself, and the list shown is read again from the new connection.
void TestServerData::idleUserConnectsAgainUnnoticed()
{
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto dados = m_server.connect(*folder);
    QVERIFY(dados);
    RowSet& pessoas = *dados->SDS_Pessoas;
    QVERIFY(pessoas.open());
    const int shown = pessoas.rowCount();

    QVERIFY(m_server.killServer());
    QVERIFY(m_server.reviveServer());
    m_server.executeAsAdmin({"INSERT INTO TAB_210 (NOME) VALUES ('CHEGOU DEPOIS')"});
    QCOMPARE(count(*dados, "SELECT COUNT(*) FROM TAB_210"), shown + 1);
    QCOMPARE(pessoas.rowCount(), shown + 1);
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

// A grid paging through a long list after the server died: one box, however many pages it
// asks for; once the server is back the next operation connects and the grid reads again.
void TestServerData::lostConnectionIsOneBoxWhileTheGridPages()
{
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto dados = m_server.connect(*folder);
    QVERIFY(dados);
    const int pool = poolWithBets(*dados, 3000);
    QVERIFY(pool > 0);
    RowSet& apostas = *dados->SDS_Apostas;
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 0);
    QVERIFY(apostas.open());
    QTableView grid;
    grid.setModel(&apostas);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();

    QVERIFY(m_server.killServer());
    // Each key moves the grid, which paints the rows it then shows.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    grid.grab();
    for (int page = 0; page < 5; ++page) {
        QTest::keyClick(&grid, Qt::Key_PageUp);
        grid.grab();
    }
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    grid.grab();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.startsWith(LostText), qPrintable(messages.texts()[0]));

    QVERIFY(m_server.reviveServer());
    QCOMPARE(
        count(*dados,
              QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = %1").arg(pool)),
        3000);
    QCOMPARE(apostas.rowCount(), 3000);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    grid.grab();
    const QModelIndex last = grid.currentIndex();
    QCOMPARE(last.row(), 2999);
    QCOMPARE(apostas.data(apostas.index(last.row(), apostas.fieldIndex("D6"))).toString(),
             QStringLiteral("06"));
    QCOMPARE(messages.messages.size(), 1);
}

// A run of several statements in one transaction, cut by the server's death: one box that
// says so, nothing of it stored, and the next operation works.
void TestServerData::batchCutByALostConnectionStoresNothing()
{
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto dados = m_server.connect(*folder);
    QVERIFY(dados);
    const int before = count(*dados, "SELECT COUNT(*) FROM TAB_210");
    QVERIFY(dados->beginTransaction());
    SqlQuery& insert = dados->SQQ_Pes_Aux;
    insert.setSql({"INSERT INTO TAB_210 (NOME) VALUES ('PRIMEIRO DO LOTE')"});
    QVERIFY(insert.execSql());
    QVERIFY(m_server.killServer());
    QVERIFY(m_server.reviveServer());
    insert.setSql({"INSERT INTO TAB_210 (NOME) VALUES ('SEGUNDO DO LOTE')"});
    QVERIFY(!insert.execSql());
    // What the lost connection held is gone with it, whatever the rollback answers.
    dados->rollback();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.startsWith(LostText), qPrintable(messages.texts()[0]));
    QVERIFY(messages.messages[0].text.contains(QStringLiteral("desfeito")));

    QCOMPARE(count(*dados, "SELECT COUNT(*) FROM TAB_210"), before);
    QCOMPARE(messages.messages.size(), 1);
}

void TestServerData::rowHeldByAnotherUserIsAConflictInWords_data()
{
    QTest::addColumn<QString>("waitOnLocks");
    QTest::newRow("waiting a second for the lock") << QStringLiteral("True");
    QTest::newRow("not waiting") << QStringLiteral("False");
}

// B changes a pool and has not finished; A's change of the same pool, once it waited as the
// configuration says, fails in words, the engine's text only as the detail; after B is done,
// A's change goes through.
void TestServerData::rowHeldByAnotherUserIsAConflictInWords()
{
    QFETCH(QString, waitOnLocks);
    RecordingMessageService messages;
    const auto folderB = m_server.userFolder();
    const auto b = m_server.connect(*folderB);
    const auto folderA = m_server.userFolder(
        {{QStringLiteral("WaitOnLocks"), waitOnLocks}, {QStringLiteral("LockTimeout"), "1"}});
    const auto a = m_server.connect(*folderA);
    QVERIFY(a && b);
    const int pool = poolWithBets(*a, 1);
    QVERIFY(pool > 0);

    QVERIFY(b->beginTransaction());
    b->SQQ_Upd.setSql({"UPDATE TAB_220 SET OBSERV = 'DE B' WHERE PK_TAB_220_NUR = :P_NUR"});
    b->SQQ_Upd.setParam("P_NUR", pool);
    QVERIFY(b->SQQ_Upd.execSql());

    SqlQuery& update = a->SQQ_Upd;
    update.setSql({"UPDATE TAB_220 SET OBSERV = 'DE A' WHERE PK_TAB_220_NUR = :P_NUR"});
    update.setParam("P_NUR", pool);
    QVERIFY(!update.execSql());
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.startsWith(ConflictText), qPrintable(messages.texts()[0]));
    QVERIFY(messages.messages[0].text.contains(QStringLiteral("Mensagem do Firebird:")));

    QVERIFY(b->commit());
    update.setParam("P_NUR", pool);
    QVERIFY(update.execSql());
    QCOMPARE(update.rowsAffected(), 1);
    QCOMPARE(messages.messages.size(), 1);
}

// The guide's order: Database pointed at the server, the password not given yet. The start-up
// says once, in words, what to do; once the password is saved, the next operation connects.
void TestServerData::passwordNotYetGivenIsToldOnceAndThenUsed()
{
    RecordingMessageService messages;
    const auto folder = m_server.userFolder(
        {{QStringLiteral("Password"), QString::fromLatin1(CodificaTexto("ainda-nao"))}});
    TForm_Dados dados(folder->path());
    QCOMPARE(dados.create(), TForm_Dados::Startup::NotConnected);
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_210"), -1);
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].text.contains(
                 QString::fromUtf8("Opções (F8), página \"Base de Dados\"")) &&
                 messages.messages[0].text.contains(QStringLiteral("Credenciador")),
             qPrintable(messages.messages[0].text));

    ConfigFile(ConfigFile::pathIn(folder->path()))
        .writeString("DBPARAMS", "Password", ServerDatabase::storedPassword());
    QVERIFY(count(dados, "SELECT COUNT(*) FROM TAB_210") >= 0);
    QCOMPARE(messages.messages.size(), 1);
}

QTEST_MAIN(TestServerData)
#include "tst_server_data.moc"

// The windows of several users on one server database: nothing held open once they close, a
// change of another user told instead of overwritten, lists read again with F5.
#include "gui/window_openers.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Apostas_Altera.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Participantes.h"
#include "pools/Unid_Participantes_Altera.h"
#include "pools_fixture.h"
#include "server_fixture.h"
#include "shell/Unid_Principal.h"
#include "shell/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Presses Esc on every window shown modally while it lives: each window opened is closed as
// a user would leave it.
class EscapeEveryWindow
{
public:
    EscapeEveryWindow()
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            if (QWidget* window = QApplication::activeModalWidget())
                QTest::keyClick(window, Qt::Key_Escape);
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

// Clicks a row of a grid, as a user picks it.
void clickRow(QTableView* grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestServerUsers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void noTransactionStaysOpenAfterTheWindowsClose();
    void savingARowAnotherUserChangedSaysSo_data();
    void savingARowAnotherUserChangedSaysSo();
    void betsListShowsAnotherUsersValueWithF5();
    void playerWithACpfAlreadyStoredIsAsked();

private:
    ServerDatabase m_server;
};

void TestServerUsers::initTestCase()
{
    const QString failure = m_server.prepare();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Reads in short read-only transactions, writes in one per action: once the windows are
// closed the program holds no transaction on the server, which would keep old record versions
// of every user from being collected.
void TestServerUsers::noTransactionStaysOpenAfterTheWindowsClose()
{
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto dados = m_server.connect(*folder);
    QVERIFY(dados);
    SqlQuery& query = dados->SQQ_Aux;
    query.setSql({"INSERT INTO TAB_220 (DESCRICAO, TIP_JOGO, DTA_JOGO, CONC_INICIAL, CONC_FINAL)",
                  "VALUES ('BOLAO DA FIRMA', 60, CURRENT_DATE, 1, 10)"});
    QVERIFY(query.execSql());
    query.setSql({"INSERT INTO TAB_210 (NOME, CPF) VALUES ('ANA', '191')"});
    QVERIFY(query.execSql());

    Startup::setProcessValues(folder->path(), LoginSettings());
    WindowOpeners::clear();
    registerWindowOpeners();
    TForm_Principal principal(folder->path());
    WindowOpeners::open(QString::fromLatin1(WindowOpeners::StartupResultsMatrix), &principal);
    principal.show();
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    {
        EscapeEveryWindow escape;
        for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6,
                                  Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            QTest::keyClick(&principal, key);
    }
    QVERIFY2(m_server.transactionsOfTheProgram().isEmpty(),
             qPrintable(m_server.transactionsOfTheProgram().join('\n')));
}

void TestServerUsers::savingARowAnotherUserChangedSaysSo_data()
{
    QTest::addColumn<QString>("otherUser");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("deleted") << QStringLiteral("DELETE FROM TAB_230")
                             << QStringList{QString::fromUtf8("excluído por outro usuário")};
    QTest::newRow("changed") << QStringLiteral("UPDATE TAB_230 SET QTD_COTAS = 5")
                             << QStringList{QStringLiteral("alterado por outro usuário"),
                                            QStringLiteral("Cotas: 5")};
}

// A has the shares of BRUNO open; B deletes him from the pool, or changes his shares; A's
// "Cotas = 7" is then not stored, and A is told what happened, with the values stored now.
void TestServerUsers::savingARowAnotherUserChangedSaysSo()
{
    QFETCH(QString, otherUser);
    QFETCH(QStringList, told);
    QVERIFY(m_server.newDatabase().isEmpty());
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto a = m_server.connect(*folder);
    QVERIFY(a);
    const int pool = poolWithBets(*a, 1);
    m_server.executeAsAdmin(
        {"INSERT INTO TAB_210 (NOME) VALUES ('BRUNO')",
         QStringLiteral("INSERT INTO TAB_230 (FK_TAB_220_NUR, FK_TAB_210_NUR, QTD_COTAS, "
                        "IND_PAGTO) SELECT %1, PK_TAB_210_NUR, 2, 0 FROM TAB_210")
             .arg(pool)});

    QWidget principal;
    principal.show();
    whenModal<TForm_Jogos>([&](TForm_Jogos* jogos) {
        // A window's keys reach it once it is the active one, as under a user.
        jogos->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(jogos));
        whenModal<TForm_Participantes>([&](TForm_Participantes* lista) {
            // A window's keys reach it once it is the active one, as under a user.
            lista->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(lista));
            whenModal<TForm_Participantes_Altera>([&](TForm_Participantes_Altera* dialog) {
                m_server.executeAsAdmin({otherUser});
                QTest::keyClicks(dialog->LED_Quant_Cotas, "7");
                QTest::keyClick(dialog->LED_Quant_Cotas, Qt::Key_Return);
            });
            clickRow(lista->DBG_Participantes, 0);
            QTest::keyClick(lista->DBG_Participantes, Qt::Key_Return);
            QTest::keyClick(lista, Qt::Key_Escape);
        });
        QTest::keyClick(jogos, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(jogos, Qt::Key_Escape);
    });
    openJogos(&principal);

    QCOMPARE(count(*a, "SELECT COUNT(*) FROM TAB_230 WHERE QTD_COTAS = 7"), 0);
    const QString shown = messages.texts().join('\n');
    for (const QString& text : told)
        QVERIFY2(shown.contains(text), qPrintable(shown));
}

// B stores 5,00 for the bet A's list shows at 1,00: F5 shows B's value; A's change of the
// value in a dialog opened before B's next change is not stored and names B's value.
void TestServerUsers::betsListShowsAnotherUsersValueWithF5()
{
    QVERIFY(m_server.newDatabase().isEmpty());
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto a = m_server.connect(*folder);
    QVERIFY(a);
    poolWithBets(*a, 3);
    const auto shownValue = [&a] {
        RowSet& apostas = *a->SDS_Apostas;
        return apostas.data(apostas.index(0, apostas.fieldIndex("VAL_APOSTA"))).toString();
    };
    QString before;
    QString afterF5;
    QWidget principal;
    principal.show();
    whenModal<TForm_Jogos>([&](TForm_Jogos* jogos) {
        // A window's keys reach it once it is the active one, as under a user.
        jogos->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(jogos));
        whenModal<TForm_Apostas>([&](TForm_Apostas* lista) {
            // A window's keys reach it once it is the active one, as under a user.
            lista->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(lista));
            before = shownValue();
            m_server.executeAsAdmin({"UPDATE TAB_240 SET VAL_APOSTA = 5"});
            QTest::keyClick(lista, Qt::Key_F5);
            // A button's key presses it as a click does, after its short press animation.
            QTRY_VERIFY_WITH_TIMEOUT(shownValue() != before, kLoadedMachineWaitMs);
            afterF5 = shownValue();
            whenModal<TForm_Apostas_Altera>([&](TForm_Apostas_Altera* dialog) {
                m_server.executeAsAdmin({"UPDATE TAB_240 SET VAL_APOSTA = 7"});
                QTest::keyClicks(dialog->LED_Valor, "3");
                QTest::keyClick(dialog->LED_Valor, Qt::Key_Return);
            });
            clickRow(lista->DBG_Apostas, 0);
            QTest::keyClick(lista->DBG_Apostas, Qt::Key_Return);
            QTest::keyClick(lista, Qt::Key_Escape);
        });
        QTest::keyClick(jogos, Qt::Key_J, Qt::ControlModifier);
        QTest::keyClick(jogos, Qt::Key_Escape);
    });
    openJogos(&principal);

    QCOMPARE(before, RowSet::formatted(1.0, "##0.00"));
    QCOMPARE(afterF5, RowSet::formatted(5.0, "##0.00"));
    QCOMPARE(count(*a, "SELECT COUNT(*) FROM TAB_240 WHERE VAL_APOSTA = 7"), 3);
    const QString shown = messages.texts().join('\n');
    QVERIFY2(shown.contains("alterado por outro usuário") &&
                 shown.contains(QString::fromUtf8("Valor Aposta R$: 7,00")),
             qPrintable(shown));
}

// A new player whose CPF another player has already: the question names that player, and its
// default answer stores nothing.
void TestServerUsers::playerWithACpfAlreadyStoredIsAsked()
{
    QVERIFY(m_server.newDatabase().isEmpty());
    RecordingMessageService messages;
    const auto folder = m_server.userFolder();
    const auto a = m_server.connect(*folder);
    QVERIFY(a);
    m_server.executeAsAdmin({"INSERT INTO TAB_210 (NOME, CPF) VALUES ('ANA', '191')"});
    QWidget principal;
    principal.show();
    whenModal<TForm_Jogadores>([&](TForm_Jogadores* lista) {
        lista->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lista));
        whenModal<TForm_Jogadores_Cad>([&](TForm_Jogadores_Cad* dialog) {
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::keyClicks(dialog->LED_CPF, "191");
            QTest::keyClicks(dialog->LED_Nome, "OUTRA ANA");
            QTest::keyClick(dialog->LED_Nome, Qt::Key_Return);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::keyClick(lista, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(lista, Qt::Key_Escape);
    });
    openJogadores(&principal);

    QCOMPARE(count(*a, "SELECT COUNT(*) FROM TAB_210"), 1);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].icon, MessageService::Icon::Question);
    QVERIFY2(messages.messages[0].text.contains(QString::fromUtf8("ANA (código 1)")),
             qPrintable(messages.messages[0].text));
}

QTEST_MAIN(TestServerUsers)
#include "tst_server_users.moc"

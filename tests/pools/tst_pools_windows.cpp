// The windows of players, pools, participants and bets, driven through their controls on a
// real embedded database.
#include "data/shared_routines.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Apostas_Altera.h"
#include "pools/Unid_Apostas_Importa.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Participantes.h"
#include "pools/Unid_Participantes_Altera.h"
#include "pools/Unid_Participantes_Cad.h"
#include "pools/current_pool.h"
#include "pools_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Answer = MessageService::Answer;

// A column of a grid, top to bottom, as shown.
QStringList shownColumn(const QAbstractItemModel* rows, int column)
{
    QStringList values;
    for (int row = 0; row < rows->rowCount(); ++row)
        values << rows->data(rows->index(row, column), Qt::DisplayRole).toString();
    return values;
}

QStringList shownColumn(const RowSet& rows, int column)
{
    return shownColumn(&rows, column);
}

QStringList enabledActions(QWidget* window)
{
    QStringList names;
    for (QAction* act : window->actions())
        if (act->isEnabled())
            names << act->objectName();
    return names;
}

} // namespace

class TestPoolsWindows : public QObject
{
    Q_OBJECT
private slots:
    void alterarOnAnEmptyListInserts();
    void sortByNameKeptAfterRereadAndReopen();
    void playerInAPoolIsNotDeleted();
    void navigationOverPoolsWithGaps();
    void deletingTheOnlyPool();
    void noToDeleteStillMovesToTheLowest();
    void cancelledNewPoolMovesToTheHighest();
    void lotteryChoiceFillsTheDescription();
    void totalsShownAfterTheBetsWindowCloses();
    void participantsOfferedAndShown();
    void everyPlayerInThePoolLeavesThePlaceholder();
    void emptyShareChangeStoresZero();
    void betsSortByAllNumbersAndChangeValueWithCents();
    void importDialogSwitchesTheLottery();
};

void TestPoolsWindows::alterarOnAnEmptyListInserts()
{
    PoolsDatabase db;
    RowSet& pessoas = *db.dados().SDS_Pessoas;
    pessoas.open();
    TForm_Jogadores window;
    QString caption;
    whenModal<TForm_Jogadores_Cad>([&](TForm_Jogadores_Cad* dialog) {
        caption = dialog->windowTitle();
        QTest::keyClicks(dialog->LED_Nome, "ze");
        QTest::keyClicks(dialog->LED_CPF, "191x");
        dialog->BIB_Salvar->click();
    });
    window.ACT_Alterar->trigger();
    QCOMPARE(caption, QStringLiteral(".: Cadastro de Jogadores - ALTERAR :."));
    QCOMPARE(db.rows("SELECT NOME, CPF, TELEFONE FROM TAB_210"), QStringList{"ZE|191|0"});
    QCOMPARE(pessoas.rowCount(), 1);
    pessoas.close();
}

void TestPoolsWindows::sortByNameKeptAfterRereadAndReopen()
{
    PoolsDatabase db;
    for (const char* name : {"CARLA", "ANA", "BETO"})
        db.addPlayer(name);
    RowSet& pessoas = *db.dados().SDS_Pessoas;
    pessoas.open();
    {
        TForm_Jogadores window;
        window.DBG_JogadoresTitleClick(pessoas.fieldIndex("NOME"));
        QCOMPARE(shownColumn(pessoas, 1), (QStringList{"ANA", "BETO", "CARLA"}));
        whenModal<TForm_Jogadores_Cad>([](TForm_Jogadores_Cad* dialog) {
            dialog->LED_Nome->setText("ABEL");
            dialog->BIB_Salvar->click();
        });
        window.ACT_Incluir->trigger();
        QCOMPARE(shownColumn(pessoas, 1), (QStringList{"ABEL", "ANA", "BETO", "CARLA"}));
    }
    pessoas.close();
    pessoas.open();
    QCOMPARE(shownColumn(pessoas, 1), (QStringList{"ABEL", "ANA", "BETO", "CARLA"}));
    pessoas.close();
}

void TestPoolsWindows::playerInAPoolIsNotDeleted()
{
    PoolsDatabase db;
    db.addParticipant(db.addPool(26), db.addPlayer("ANA"), 1, false);
    db.addPlayer("BETO");
    RowSet& pessoas = *db.dados().SDS_Pessoas;
    pessoas.open();
    TForm_Jogadores window;
    window.ACT_Excluir->trigger(); // ANA, the first row
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].caption, QStringLiteral("Excluir Jogador"));
    QVERIFY(db.messages.messages[0].text.contains(QString::fromUtf8("não pode ser excluído")));

    window.DBG_Jogadores->setCurrentIndex(window.DBG_Jogadores->model()->index(1, 1));
    db.messages.answers = {Answer::Yes};
    window.ACT_Excluir->trigger();
    QCOMPARE(shownColumn(pessoas, 1), QStringList{"ANA"});

    window.EDT_Localizar->setText("na");
    window.ACT_Localizar->trigger();
    QCOMPARE(window.DBG_Jogadores->currentIndex().row(), 0);
    pessoas.close();
}

void TestPoolsWindows::navigationOverPoolsWithGaps()
{
    PoolsDatabase db;
    db.keepPools(5, {1, 2, 5});
    TForm_Jogos window;
    window.show();
    QCOMPARE(window.LED_Numero->text(), "1");
    QStringList shown;
    for (QAction* act :
         {window.ACT_Seguinte, window.ACT_Seguinte, window.ACT_Seguinte, window.ACT_Anterior,
          window.ACT_Ultimo, window.ACT_Anterior, window.ACT_Primeiro}) {
        act->trigger();
        shown << window.LED_Numero->text();
    }
    QCOMPARE(shown, (QStringList{"2", "5", "1", "5", "5", "2", "1"}));
    QCOMPARE(window.LED_Descricao->text(), "BOLAO 1");
    QCOMPARE(window.LED_Conc_Final->text(), "2");
}

void TestPoolsWindows::deletingTheOnlyPool()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    TForm_Jogos window;
    window.show();
    QVERIFY(window.RDG_Tipo_Jogo->findChildren<QRadioButton*>().at(1)->isChecked());
    db.messages.answers = {Answer::Yes};
    window.ACT_Excluir->trigger();
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_220"), 0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 0);
    QCOMPARE(window.LED_Numero->text(), QString());
    QCOMPARE(window.LED_Descricao->text(), QString());
    QCOMPARE(enabledActions(&window), (QStringList{"ACT_Incluir", "ACT_Fechar"}));
}

void TestPoolsWindows::noToDeleteStillMovesToTheLowest()
{
    PoolsDatabase db;
    db.keepPools(5, {2, 5});
    TForm_Jogos window;
    window.show();
    window.ACT_Ultimo->trigger();
    db.messages.answers = {Answer::No};
    window.ACT_Excluir->trigger();
    QCOMPARE(db.messages.messages.last().caption, QStringLiteral("Excluir Jogo"));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_220"), 2);
    QCOMPARE(window.LED_Numero->text(), "2");
}

void TestPoolsWindows::cancelledNewPoolMovesToTheHighest()
{
    PoolsDatabase db;
    TForm_Jogos window;
    window.show();
    QCOMPARE(db.messages.texts(),
             QStringList{QString::fromUtf8("Não existe nenhum bolão cadastrado!\rUse a opção "
                                           "para incluir um novo jogo (bolão).")});
    whenModal<TForm_Jogos_Cad>([](TForm_Jogos_Cad* dialog) {
        dialog->CBX_Tipo_Jogo->setCurrentIndex(0);
        dialog->BIB_Salvar->click();
    });
    window.ACT_Incluir->trigger();
    QCOMPARE(window.LED_Numero->text(), "1");
    QVERIFY(window.ACT_Apostas->isEnabled());

    db.addPool(26);
    db.addPool(26);
    whenModal<TForm_Jogos_Cad>([](TForm_Jogos_Cad* dialog) { dialog->BIB_Cancelar->click(); });
    window.ACT_Incluir->trigger();
    QCOMPARE(window.LED_Numero->text(), "3");
}

void TestPoolsWindows::lotteryChoiceFillsTheDescription()
{
    PoolsDatabase db;
    TForm_Jogos_Cad dialog;
    QVERIFY(!dialog.BIB_Salvar->isEnabled());
    dialog.CBX_Tipo_Jogo->setCurrentIndex(1);
    QCOMPARE(dialog.LED_Descricao->text(), QString::fromUtf8("INFORME A DESCRIÇÃO DO JOGO"));
    QVERIFY(dialog.BIB_Salvar->isEnabled());

    TForm_Jogos_Cad typed;
    QTest::keyClicks(typed.LED_Descricao, "bolao do escritorio");
    typed.CBX_Tipo_Jogo->setCurrentIndex(0);
    QCOMPARE(typed.LED_Descricao->text(), QStringLiteral("BOLAO DO ESCRITORIO"));
}

void TestPoolsWindows::totalsShownAfterTheBetsWindowCloses()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addParticipant(pool, db.addPlayer("ANA"), 2, true);
    db.addParticipant(pool, db.addPlayer("BETO"), 1, false);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 250);
    db.addBet(pool, {1, 2, 3, 4, 5, 7}, 250);
    TForm_Jogos window;
    window.show();
    QCOMPARE(window.LED_Quant_Apostas->text(), QString());
    int rowsShown = -1;
    whenModal<TForm_Apostas>([&](TForm_Apostas* bets) {
        rowsShown = bets->DBG_Apostas->model()->rowCount();
        QVERIFY(bets->BIB_Incluir->isEnabled());
        QVERIFY(!bets->BIB_Conferir->isEnabled());
        bets->BIB_Sair->click();
    });
    window.ACT_Apostas->trigger();
    QCOMPARE(rowsShown, 2);
    QCOMPARE(JogoAtual::numero(), pool);
    QCOMPARE(JogoAtual::tipoJogo(), 60);
    QCOMPARE(window.LED_Quant_Apostas->text(), "2");
    QCOMPARE(window.LED_Quant_Jogadores->text(), "2");
    QCOMPARE(window.LED_Quant_Cotas->text(), "3");
    QCOMPARE(window.LED_Valor_Bolao->text(), "5,00");
    QCOMPARE(window.LED_Valor_Cota->text(), "1,67");
    QVERIFY(!db.dados().SDS_Apostas->isActive());
}

void TestPoolsWindows::participantsOfferedAndShown()
{
    PoolsDatabase db;
    for (int i = 1; i <= 11; ++i)
        db.addPlayer(QStringLiteral("JOGADOR %1").arg(i));
    const int twelve = db.addPlayer("DOZE");
    const int pool = db.addPool(26);
    for (int player = 1; player <= 11; ++player)
        db.addParticipant(pool, player, 1, player % 2 == 1);
    RowSet& participantes = *db.dados().SDS_Particip;
    participantes.setParam("P_NR_JOGO", pool);
    participantes.open();
    TForm_Participantes window(pool);
    whenModal<TForm_Participantes_Cad>([&](TForm_Participantes_Cad* dialog) {
        QCOMPARE(dialog->CBX_Participantes->count(), 1);
        QCOMPARE(dialog->CBX_Participantes->currentText(), QStringLiteral("000012 : DOZE"));
        dialog->LED_Quant_Cotas->setText("-1");
        dialog->BIB_Salvar->click(); // refused: the dialog stays
        dialog->LED_Quant_Cotas->setText("3");
        dialog->BIB_Salvar->click();
    });
    window.BIB_IncluirClick();
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.rows(QStringLiteral("SELECT QTD_COTAS, IND_PAGTO FROM TAB_230 WHERE "
                                    "FK_TAB_210_NUR = %1")
                         .arg(twelve)),
             QStringList{"3|0"});
    const int paid = participantes.fieldIndex("CASE");
    QCOMPARE(shownColumn(window.DBG_Participantes->model(), paid).mid(0, 2),
             (QStringList{"SIM", "NAO"}));
    participantes.close();
}

void TestPoolsWindows::everyPlayerInThePoolLeavesThePlaceholder()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer("ANA"), 1, true);
    TForm_Participantes_Cad dialog(pool);
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].caption, QStringLiteral("Incluir Participantes"));
    QCOMPARE(db.messages.messages[0].icon, MessageService::Icon::Warning);
    QCOMPARE(dialog.CBX_Participantes->count(), 1);
    QCOMPARE(dialog.CBX_Participantes->currentText(),
             QString::fromUtf8("000 : Nenhum jogador a ser incluído."));
    QVERIFY(!dialog.CBX_Participantes->isEnabled());
    QVERIFY(!dialog.BIB_Salvar->isEnabled());
}

void TestPoolsWindows::emptyShareChangeStoresZero()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer("ANA"), 4, true);
    RowSet& participantes = *db.dados().SDS_Particip;
    participantes.setParam("P_NR_JOGO", pool);
    participantes.open();
    TForm_Participantes window(pool);
    whenModal<TForm_Participantes_Altera>([](TForm_Participantes_Altera* dialog) {
        QCOMPARE(dialog->LED_Quant_Cotas->text(), QString());
        dialog->BIB_Salvar->click();
    });
    window.BIB_AlterarClick();
    QCOMPARE(db.rows("SELECT QTD_COTAS, IND_PAGTO FROM TAB_230"), QStringList{"0|0"});
    QCOMPARE(shownColumn(window.DBG_Participantes->model(), participantes.fieldIndex("CASE")),
             QStringList{"NAO"});
    participantes.close();
}

void TestPoolsWindows::betsSortByAllNumbersAndChangeValueWithCents()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBet(pool, {2, 3, 4, 5, 6, 7}, 300);
    db.addBet(pool, {1, 2, 3, 4, 5, 9}, 100);
    db.addBet(pool, {1, 2, 3, 4, 5, 8}, 200);
    RowSet& apostas = *db.dados().SDS_Apostas;
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 1);
    apostas.open();
    TForm_Apostas window;
    window.DBG_ApostasTitleClick(apostas.fieldIndex("D4"));
    QCOMPARE(shownColumn(apostas, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(shownColumn(apostas, apostas.fieldIndex("D6")), (QStringList{"08", "09", "07"}));

    window.DBG_Apostas->setCurrentIndex(window.DBG_Apostas->model()->index(1, 0)); // bet 2
    whenModal<TForm_Apostas_Altera>([](TForm_Apostas_Altera* dialog) {
        QTest::keyClicks(dialog->LED_Valor, "12,5,7");
        dialog->BIB_Salvar->click();
    });
    window.BIB_AlterarClick();
    QCOMPARE(db.rows("SELECT VAL_APOSTA FROM TAB_240 WHERE PK_TAB_240_NUR = 2"),
             QStringList{"12.57"});
    window.DBG_ApostasTitleClick(apostas.fieldIndex("VAL_APOSTA"));
    QCOMPARE(shownColumn(apostas, apostas.fieldIndex("VAL_APOSTA")),
             (QStringList{"2,00", "3,00", "12,57"}));

    window.DBG_Apostas->setCurrentIndex(window.DBG_Apostas->model()->index(0, 0)); // bet 3
    db.messages.answers = {Answer::Yes};
    window.BIB_ExcluirClick();
    QCOMPARE(db.messages.messages.last().caption, QStringLiteral("Excluir Aposta"));
    QCOMPARE(shownColumn(apostas, 0), (QStringList{"1", "2"}));
    apostas.close();
}

void TestPoolsWindows::importDialogSwitchesTheLottery()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, JogoAtual::DuplaSena);
    QTemporaryDir folder;
    const QString input = folder.filePath("apostas.txt");
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("010203040551\n");
    file.close();

    TForm_Apostas_Importa dialog;
    QCOMPARE(dialog.LED_Jogo->text(), ZerosEsquerda(pool, 6));
    QCOMPARE(dialog.LED_Valor->text(), QStringLiteral("1,00"));
    QVERIFY(!dialog.BIB_Processar->isEnabled());
    dialog.escolheTipoJogo(1);
    QCOMPARE(JogoAtual::tipoJogo(), JogoAtual::MegaSena);
    QCOMPARE(dialog.LED_Valor->text(), QStringLiteral("2,00"));
    db.messages.fileNames = {input};
    dialog.SPB_ArquivoClick();
    QCOMPARE(dialog.LED_Arquivo->text(), input);
    QVERIFY(dialog.BIB_Processar->isEnabled());
    dialog.BIB_Processar->click();
    QCOMPARE(db.messages.messages.last().caption,
             QStringLiteral("Resultado do Processamento - Importa Apostas"));
    QCOMPARE(db.messages.messages.last().text,
             QStringLiteral("Total de Registros: 1\rRegistros Importados: 1\rRegistros "
                            "Rejeitados: 0"));
    QCOMPARE(db.rows("SELECT D6, VAL_APOSTA FROM TAB_240"), QStringList{"51|2.00"});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestPoolsWindows)
#include "tst_pools_windows.moc"

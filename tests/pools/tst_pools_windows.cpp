// The windows of players, pools, participants and bets, driven through their controls on a
// real embedded database.
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "gui/widget_kit.h"
#include "gui/widget_message_service.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Apostas_Altera.h"
#include "pools/Unid_Apostas_Importa.h"
#include "pools/Unid_Garantia.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Participantes.h"
#include "pools/Unid_Participantes_Altera.h"
#include "pools/Unid_Participantes_Cad.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"
#include "pools_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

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

// A RowSet is itself an item model, so this overload only passes its address to the one above.
QStringList shownColumn(const RowSet& rows, int column)
{
    return shownColumn(&rows, column);
}

// The grid's column that shows a field; -1 when none does.
int gridColumn(QTableView* grid, const QString& field)
{
    // Goes by the data field each column is bound to, not by its header title, so the result
    // follows the grid's layout. Callers pass the result straight into index(), where -1 gives an
    // invalid index.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (WidgetKit::fieldAt(grid, column) == field)
            return column;
    return -1;
}

// Participants by their shares and paid flag.
using Shares = QList<QPair<int, bool>>;

// A pool whose bets cost `betCents` in all and won `prizeCents`, its totals computed as the
// pools window does; the participants' list opened on it.
int poolWithPrize(PoolsDatabase& db, qint64 betCents, qint64 prizeCents, const Shares& participants)
{
    // The fresh pool gets a single bet; its totals come only from that bet and the participants
    // added below.
    const int pool = db.addPool(26);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, betCents);
    // The update has no WHERE clause, so it sets the prize on every bet in the database, which
    // here is the single bet just added.
    db.execute("UPDATE TAB_240 SET CONF_PREMIO = ?",
               {QVariant::fromValue(Money::fromCents(prizeCents))});
    // Players are named JOGADOR 1, JOGADOR 2 and so on, in the order the shares are given.
    for (int i = 0; i < participants.size(); ++i)
        db.addParticipant(pool, db.addPlayer(QStringLiteral("JOGADOR %1").arg(i + 1)),
                          participants[i].first, participants[i].second);
    // Totals are computed before any participants window exists, so a window built on the pool
    // afterwards finds them ready.
    Jogos::atualizaTotais(*TForm_Dados::instance(), pool);
    // The shared participants list is left open on this pool; each caller closes it before
    // returning.
    RowSet& participantes = *db.dados().SDS_Particip;
    participantes.setParam("P_NR_JOGO", pool);
    participantes.open();
    return pool;
}

// The labels in the order leftover, paid total, unpaid total, matching the rows of the data tables
// below.
QStringList shownTotals(const TForm_Participantes& window)
{
    return {window.LAB_Resto->text(), window.LAB_Pago->text(), window.LAB_NaoPago->text()};
}

// Names follow the order actions() lists them in, so a comparison also checks that order.
QStringList enabledActions(QWidget* window)
{
    QStringList names;
    for (QAction* act : window->actions())
        if (act->isEnabled())
            names << act->objectName();
    return names;
}

} // namespace

// Each slot is one case that QTest runs in declaration order. Every case builds its own
// PoolsDatabase, while the data module's row sets are reached through one shared instance, so
// cases that open a row set close it before returning.
class TestPoolsWindows : public QObject
{
    Q_OBJECT
private slots:
    void alterarOnAnEmptyListInserts();
    void sortByNameKeptAfterRereadAndReopen();
    void playerTitlesShowWholeBesideTheSortArrow();
    void playerInAPoolIsNotDeleted();
    void navigationOverPoolsWithGaps();
    void deletingTheOnlyPool();
    void noToDeleteStillMovesToTheLowest();
    void cancelledNewPoolMovesToTheHighest();
    void emptyPoolsWindowIsReadyForTheFirstPool();
    void lotteryChoiceFillsTheDescription();
    void totalsShownAfterTheBetsWindowCloses();
    void participantsOfferedAndShown();
    void everyPlayerInThePoolLeavesThePlaceholder();
    void emptyShareChangeStoresZero();
    // Each _data slot fills a table whose rows QTest runs, one at a time, through the slot of the
    // same name.
    void prizePerParticipant_data();
    void prizePerParticipant();
    void prizeFollowsANewParticipant();
    void betsSortByAllNumbersAndChangeValueWithCents();
    void garantiaOfThePoolsBets();
    void importDialogSwitchesTheLottery();
    void betsGridKnowsEveryRowAndReachesTheLast();
    void betsListKeepsOrderAndPlaceAfterActions();
    void betsWindowShowsTheFirstRowsBeforeReadingTheKeys();
    void betColumnsShowLargeAmountsWhole();
    void poolFieldsAreReadOnlyAndReadable();
    void emptyDatesShowBlank();
    void cpfKeepsTheDigitsOfWhatIsPasted_data();
    void cpfKeepsTheDigitsOfWhatIsPasted();
    void gaugePercentageIsApartFromThePie_data();
    void gaugePercentageIsApartFromThePie();
};

void TestPoolsWindows::alterarOnAnEmptyListInserts()
{
    PoolsDatabase db;
    RowSet& pessoas = *db.dados().SDS_Pessoas;
    pessoas.open();
    // The list is open but empty when the window is built.
    TForm_Jogadores window;
    QString caption;
    // The handler is set before the action because the dialog it answers opens inside that action.
    // It types a lowercase name and a CPF that contains a letter.
    whenModal<TForm_Jogadores_Cad>([&](TForm_Jogadores_Cad* dialog) {
        caption = dialog->windowTitle();
        QTest::keyClicks(dialog->LED_Nome, "ze");
        QTest::keyClicks(dialog->LED_CPF, "191x");
        dialog->BIB_Salvar->click();
    });
    // With no current row, Alterar still opens the form under the ALTERAR caption, yet it saves a
    // new player.
    window.ACT_Alterar->trigger();
    QCOMPARE(caption, QStringLiteral(".: Cadastro de Jogadores - ALTERAR :."));
    // The name is stored upper-cased, the CPF keeps only its digits (191 from "191x"), and the
    // phone, never typed, is stored as 0.
    QCOMPARE(db.rows("SELECT NOME, CPF, TELEFONE FROM TAB_210"), QStringList{"ZE|191|0"});
    // The open list shows the new row without being reopened.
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
        // Column 1 of the row set is the name, as the checks below read it. Clicking the NOME
        // title orders the rows by it.
        window.DBG_JogadoresTitleClick(gridColumn(window.DBG_Jogadores, "NOME"));
        QCOMPARE(shownColumn(pessoas, 1), (QStringList{"ANA", "BETO", "CARLA"}));
        whenModal<TForm_Jogadores_Cad>([](TForm_Jogadores_Cad* dialog) {
            dialog->LED_Nome->setText("ABEL");
            dialog->BIB_Salvar->click();
        });
        // ABEL is added after the sort and lands first, so an insert keeps the chosen order.
        window.ACT_Incluir->trigger();
        QCOMPARE(shownColumn(pessoas, 1), (QStringList{"ABEL", "ANA", "BETO", "CARLA"}));
    }
    // The window is gone by now. Closing and reopening the same row set still shows name order, so
    // the sort is held by the row set, not by the window.
    pessoas.close();
    pessoas.open();
    QCOMPARE(shownColumn(pessoas, 1), (QStringList{"ABEL", "ANA", "BETO", "CARLA"}));
    pessoas.close();
}

void TestPoolsWindows::playerTitlesShowWholeBesideTheSortArrow()
{
    PoolsDatabase db;
    RowSet& pessoas = *db.dados().SDS_Pessoas;
    pessoas.open();
    TForm_Jogadores window;
    // Sorting by CPF puts the sort arrow in a header, so the width check below covers a title with
    // an arrow beside it.
    window.DBG_JogadoresTitleClick(gridColumn(window.DBG_Jogadores, "CPF"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A zero maximum means the shown grid needs no horizontal scrolling.
    QCOMPARE(window.DBG_Jogadores->horizontalScrollBar()->maximum(), 0);
    const QHeaderView* header = window.DBG_Jogadores->horizontalHeader();
    // Titles are measured in bold, plus the style's sort-arrow size, so each section must fit its
    // title drawn that way with the arrow beside it.
    QFont bold = header->font();
    bold.setBold(true);
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    for (int section = 0; section < header->count(); ++section) {
        const QString title =
            window.DBG_Jogadores->model()->headerData(section, Qt::Horizontal).toString();
        // The failing title is named in the message.
        QVERIFY2(header->sectionSize(section) >=
                     QFontMetrics(bold).horizontalAdvance(title) + arrow,
                 qPrintable(title));
    }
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
    // A refused deletion gives one message and asks nothing, so no answer is queued before the
    // first trigger.
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].caption, QStringLiteral("Excluir Jogador"));
    QVERIFY(db.messages.messages[0].text.contains(QString::fromUtf8("não pode ser excluído")));

    // Row 1 is BETO, who is in no pool. His deletion asks first, and the queued Yes answers it.
    window.DBG_Jogadores->setCurrentIndex(window.DBG_Jogadores->model()->index(1, 1));
    db.messages.answers = {Answer::Yes};
    window.ACT_Excluir->trigger();
    // Only ANA remains.
    QCOMPARE(shownColumn(pessoas, 1), QStringList{"ANA"});

    // A lowercase part of the name still finds ANA, on row 0.
    window.EDT_Localizar->setText("na");
    window.ACT_Localizar->trigger();
    QCOMPARE(window.DBG_Jogadores->currentIndex().row(), 0);
    pessoas.close();
}

void TestPoolsWindows::navigationOverPoolsWithGaps()
{
    PoolsDatabase db;
    // The walk below only ever lands on pool numbers 1, 2 and 5, so navigation steps over the
    // numbers keepPools leaves out.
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
    // Trace: from 1, Seguinte goes to 2 and then 5, and past the highest wraps to 1. Anterior from
    // 1 wraps to 5, Ultimo stays on 5, Anterior gives 2 and Primeiro gives 1.
    QCOMPARE(shown, (QStringList{"2", "5", "1", "5", "5", "2", "1"}));
    QCOMPARE(window.LED_Descricao->text(), "BOLAO 1");
    QCOMPARE(window.LED_Conc_Final->text(), "2");
}

void TestPoolsWindows::deletingTheOnlyPool()
{
    PoolsDatabase db;
    // A pool made with 60 shows the second lottery radio button checked, as the next line checks.
    const int pool = db.addPool(60);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    TForm_Jogos window;
    window.show();
    QVERIFY(window.RDG_Tipo_Jogo->findChildren<QRadioButton*>().at(1)->isChecked());
    // The confirmation is answered Yes ahead of the trigger.
    db.messages.answers = {Answer::Yes};
    window.ACT_Excluir->trigger();
    // Deleting the pool also removes its bet, so both tables end empty.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_220"), 0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 0);
    QCOMPARE(window.LED_Numero->text(), QString());
    QCOMPARE(window.LED_Descricao->text(), QString());
    // With no pool left, only Incluir and Fechar stay enabled, in that order.
    QCOMPARE(enabledActions(&window), (QStringList{"ACT_Incluir", "ACT_Fechar"}));
}

void TestPoolsWindows::noToDeleteStillMovesToTheLowest()
{
    PoolsDatabase db;
    // Only pools 2 and 5 exist.
    db.keepPools(5, {2, 5});
    TForm_Jogos window;
    window.show();
    // Moves to pool 5 before the refused deletion.
    window.ACT_Ultimo->trigger();
    db.messages.answers = {Answer::No};
    window.ACT_Excluir->trigger();
    QCOMPARE(db.messages.messages.last().caption, QStringLiteral("Excluir Jogo"));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_220"), 2);
    // Answering No keeps both pools, yet the window still moves to the lowest one, 2.
    QCOMPARE(window.LED_Numero->text(), "2");
}

void TestPoolsWindows::cancelledNewPoolMovesToTheHighest()
{
    PoolsDatabase db;
    TForm_Jogos window;
    window.show();
    // The empty-table warning may come after show() returns, so it is polled with a long timeout
    // rather than read at once.
    QTRY_COMPARE_WITH_TIMEOUT(
        db.messages.texts(),
        QStringList{QString::fromUtf8("Não existe nenhum bolão cadastrado!\rUse a opção "
                                      "para incluir um novo jogo (bolão).")},
        kLoadedMachineWaitMs);
    whenModal<TForm_Jogos_Cad>([](TForm_Jogos_Cad* dialog) {
        // Index 0 is the first lottery in the dialog's list. Saving creates pool 1, which the
        // window then shows.
        dialog->CBX_Tipo_Jogo->setCurrentIndex(0);
        dialog->BIB_Salvar->click();
    });
    window.ACT_Incluir->trigger();
    QCOMPARE(window.LED_Numero->text(), "1");
    // Once a pool exists, the bets action is enabled.
    QVERIFY(window.ACT_Apostas->isEnabled());

    // Two pools added straight to the database, behind the window's back, make 3 the highest
    // number.
    db.addPool(26);
    db.addPool(26);
    whenModal<TForm_Jogos_Cad>([](TForm_Jogos_Cad* dialog) { dialog->BIB_Cancelar->click(); });
    window.ACT_Incluir->trigger();
    // Cancelling the new-pool dialog lands on the highest pool, 3, although the window had shown
    // only 1.
    QCOMPARE(window.LED_Numero->text(), "3");
}

// The first pool is made from here: the warning comes over the window laid out with its
// controls, and the window's keys work from every field.
void TestPoolsWindows::emptyPoolsWindowIsReadyForTheFirstPool()
{
    PoolsDatabase db;
    // A real message box service replaces the recording one, so the warning is a true QMessageBox
    // that can be caught while it is up.
    WidgetMessageService boxes;
    MessageService::install(&boxes);
    TForm_Jogos window;
    QSize sizeUnderTheBox;
    bool onScreenUnderTheBox = false;
    QString warning;
    // While the box is up, the window's size and whether it is already exposed are recorded; then
    // Ok closes the box.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        sizeUnderTheBox = window.size();
        onScreenUnderTheBox = window.windowHandle() && window.windowHandle()->isExposed();
        warning = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!warning.isEmpty(), kLoadedMachineWaitMs);
    // The recording service goes back in once the box is gone, so later messages are recorded, not
    // shown.
    MessageService::install(&db.messages);
    QVERIFY(warning.startsWith(QString::fromUtf8("Não existe nenhum bolão cadastrado!")));
    QVERIFY(onScreenUnderTheBox);
    // The window already had its laid-out size under the warning, and it keeps that size
    // afterwards.
    QCOMPARE(sizeUnderTheBox, window.sizeHint());
    QCOMPARE(window.size(), window.sizeHint());
    auto* incluir = window.findChild<QToolButton*>(QStringLiteral("BIB_Incluir"));
    QVERIFY(incluir->isVisible());
    // Focus starts on the Incluir button.
    QCOMPARE(window.focusWidget(), incluir);

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus moves to a read-only field, away from the button, before the shortcut is pressed.
    window.LED_Numero->setFocus();
    int newPools = 0;
    whenModal<TForm_Jogos_Cad>([&](TForm_Jogos_Cad* dialog) {
        ++newPools;
        dialog->BIB_Cancelar->click();
    });
    // Ctrl+Insert opens the new-pool dialog exactly once; the handler cancels it.
    QTest::keyClick(window.LED_Numero, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(newPools, 1);
}

void TestPoolsWindows::lotteryChoiceFillsTheDescription()
{
    PoolsDatabase db;
    TForm_Jogos_Cad dialog;
    // Saving stays disabled until a lottery is chosen.
    QVERIFY(!dialog.BIB_Salvar->isEnabled());
    // With the description empty, choosing a lottery fills in a prompt text.
    dialog.CBX_Tipo_Jogo->setCurrentIndex(1);
    QCOMPARE(dialog.LED_Descricao->text(), QString::fromUtf8("INFORME A DESCRIÇÃO DO JOGO"));
    QVERIFY(dialog.BIB_Salvar->isEnabled());

    TForm_Jogos_Cad typed;
    // A typed description is upper-cased and kept when a lottery is chosen afterwards.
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
    // Two bets of 250 cents make the pool worth 5,00.
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 250);
    db.addBet(pool, {1, 2, 3, 4, 5, 7}, 250);
    TForm_Jogos window;
    window.show();
    // The totals stay blank until the bets window has run.
    QCOMPARE(window.LED_Quant_Apostas->text(), QString());
    int rowsShown = -1;
    // The bets window opens modal on the pool's two bets, with its actions enabled, and Sair
    // closes it.
    whenModal<TForm_Apostas>([&](TForm_Apostas* bets) {
        rowsShown = bets->DBG_Apostas->model()->rowCount();
        QVERIFY(bets->BIB_Incluir->isEnabled());
        QVERIFY(bets->BIB_Conferir->isEnabled());
        bets->BIB_Sair->click();
    });
    window.ACT_Apostas->trigger();
    QCOMPARE(rowsShown, 2);
    // Opening the bets also sets the current pool and its lottery, 60 here.
    QCOMPARE(JogoAtual::numero(), pool);
    QCOMPARE(JogoAtual::tipoJogo(), 60);
    QCOMPARE(window.LED_Quant_Apostas->text(), "2");
    QCOMPARE(window.LED_Quant_Jogadores->text(), "2");
    // There are 2 + 1 = 3 shares from two players, so one share is 5,00 / 3 = 1,666..., shown as
    // 1,67.
    QCOMPARE(window.LED_Quant_Cotas->text(), "3");
    QCOMPARE(window.LED_Valor_Bolao->text(), "5,00");
    QCOMPARE(window.LED_Valor_Cota->text(), "1,67");
    // The bets list is closed again once the bets window is gone.
    QVERIFY(!db.dados().SDS_Apostas->isActive());
}

void TestPoolsWindows::participantsOfferedAndShown()
{
    PoolsDatabase db;
    // Players 1 to 11 are the JOGADOR ones and all join the pool, the odd-numbered ones as paid.
    for (int i = 1; i <= 11; ++i)
        db.addPlayer(QStringLiteral("JOGADOR %1").arg(i));
    // DOZE is the only player left outside the pool.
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
        // The offered entry pairs the player's number, zero-padded to six digits, with the name.
        QCOMPARE(dialog->CBX_Participantes->currentText(), QStringLiteral("000012 : DOZE"));
        dialog->LED_Quant_Cotas->setText("-1");
        dialog->BIB_Salvar->click(); // refused: the dialog stays
        dialog->LED_Quant_Cotas->setText("3");
        dialog->BIB_Salvar->click();
    });
    window.BIB_IncluirClick();
    // The refused negative share count produced exactly one message.
    QCOMPARE(db.messages.messages.size(), 1);
    // DOZE joined with 3 shares and unpaid.
    QCOMPARE(db.rows(QStringLiteral("SELECT QTD_COTAS, IND_PAGTO FROM TAB_230 WHERE "
                                    "FK_TAB_210_NUR = %1")
                         .arg(twelve)),
             QStringList{"3|0"});
    // The paid column is bound to a field called CASE. It shows SIM for player 1, who paid, and
    // NAO for player 2.
    const int paid = gridColumn(window.DBG_Participantes, "CASE");
    QCOMPARE(shownColumn(window.DBG_Participantes->model(), paid).mid(0, 2),
             (QStringList{"SIM", "NAO"}));
    participantes.close();
}

void TestPoolsWindows::everyPlayerInThePoolLeavesThePlaceholder()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer("ANA"), 1, true);
    // The dialog is built for a pool that already holds every player, ANA being the only one.
    TForm_Participantes_Cad dialog(pool);
    // The warning comes from the constructor, before any action.
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].caption, QStringLiteral("Incluir Participantes"));
    QCOMPARE(db.messages.messages[0].icon, MessageService::Icon::Warning);
    QCOMPARE(dialog.CBX_Participantes->count(), 1);
    QCOMPARE(dialog.CBX_Participantes->currentText(),
             QString::fromUtf8("000 : Nenhum jogador a ser incluído."));
    // The placeholder entry carries number 000, and nothing can be chosen or saved.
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
    // The change dialog opens with the shares field empty even though 4 are stored, and saving it
    // untouched writes that emptiness as 0.
    whenModal<TForm_Participantes_Altera>([](TForm_Participantes_Altera* dialog) {
        QCOMPARE(dialog->LED_Quant_Cotas->text(), QString());
        dialog->BIB_Salvar->click();
    });
    window.BIB_AlterarClick();
    // Both the shares and the paid flag become 0, and the grid shows NAO.
    QCOMPARE(db.rows("SELECT QTD_COTAS, IND_PAGTO FROM TAB_230"), QStringList{"0|0"});
    QCOMPARE(shownColumn(window.DBG_Participantes->model(),
                         gridColumn(window.DBG_Participantes, "CASE")),
             QStringList{"NAO"});
    participantes.close();
}

void TestPoolsWindows::prizePerParticipant_data()
{
    // The columns are the bet total and prize in cents, the participants, the expected prize
    // column top to bottom and the three total labels.
    QTest::addColumn<qint64>("betCents");
    QTest::addColumn<qint64>("prizeCents");
    QTest::addColumn<Shares>("participants");
    QTest::addColumn<QStringList>("parts");
    // First row: 1 + 2 + 4 = 7 shares, and each part is 100.000 cents times its shares over 7, cut
    // to the cent: 14.285, 28.571 and 57.142, which leave 2 cents. 700 cents of bets over 7 shares
    // is 1,00 a share, so the paid 1 + 4 shares give 5,00 and the unpaid 2 give 2,00.
    QTest::addColumn<QStringList>("totals");
    // 1.000,00 in sevenths: every part rounded down, two cents left over.
    QTest::newRow("prize not divisible by the shares")
        << qint64(700) << qint64(100000) << Shares{{1, true}, {2, false}, {4, true}}
        << QStringList{"142,85", "285,71", "571,42"}
        << QStringList{"Resto - R$: 0,02", "Total SIM - R$: 5,00", "Total NAO - R$: 2,00"};
    // 1.234.567,89 goes whole to the only participant. The unpaid total 12.345,69 is three shares
    // of 4.115,23, that is 12.345,67 / 3 = 4.115,2233 taken up to the next cent.
    QTest::newRow("one participant")
        << qint64(1234567) << qint64(123456789) << Shares{{3, false}} << QStringList{"1.234.567,89"}
        << QStringList{"Resto - R$: 0,00", "Total SIM - R$: 0,00", "Total NAO - R$: 12.345,69"};
    // With nothing bet or won, every part and total reads 0,00.
    QTest::newRow("zero prize") << qint64(0) << qint64(0) << Shares{{1, true}, {2, false}}
                                << QStringList{"0,00", "0,00"}
                                << QStringList{"Resto - R$: 0,00", "Total SIM - R$: 0,00",
                                               "Total NAO - R$: 0,00"};
}

void TestPoolsWindows::prizePerParticipant()
{
    QFETCH(qint64, betCents);
    QFETCH(qint64, prizeCents);
    QFETCH(Shares, participants);
    QFETCH(QStringList, parts);
    QFETCH(QStringList, totals);
    PoolsDatabase db;
    // The helper leaves the participants list open on this pool; it is closed at the end.
    const int pool = poolWithPrize(db, betCents, prizeCents, participants);
    TForm_Participantes window(pool);
    QTableView* grid = window.DBG_Participantes;
    // The prize is the grid's last column.
    const int prize = grid->model()->columnCount() - 1;
    QCOMPARE(grid->model()->headerData(prize, Qt::Horizontal).toString(),
             QString::fromUtf8("Prêmio - R$"));
    QCOMPARE(shownColumn(grid->model(), prize), parts);
    QCOMPARE(shownTotals(window), totals);
    // Each total label's accessible name equals its visible text, so a screen reader announces the
    // figures that are shown.
    for (QLabel* total : {window.LAB_Resto, window.LAB_Pago, window.LAB_NaoPago})
        QCOMPARE(QAccessible::queryAccessibleInterface(total)->text(QAccessible::Name),
                 total->text());
    // Shown, never stored.
    QCOMPARE(db.rows("SELECT VAL_PREMIO FROM TAB_220"),
             QStringList{Money::fromCents(prizeCents).toDecimalText()});
    db.dados().SDS_Particip->close();
}

void TestPoolsWindows::prizeFollowsANewParticipant()
{
    PoolsDatabase db;
    // Two participants with one share each, one of them paid, 6,00 bet and a 100,00 prize.
    const int pool = poolWithPrize(db, 600, 10000, {{1, true}, {1, false}});
    // CARLA exists but is not in the pool yet, so she is the one the dialog offers.
    db.addPlayer("CARLA");
    TForm_Participantes window(pool);
    QTableView* grid = window.DBG_Participantes;
    const int prize = grid->model()->columnCount() - 1;
    QCOMPARE(shownColumn(grid->model(), prize), (QStringList{"50,00", "50,00"}));
    QCOMPARE(shownTotals(window),
             (QStringList{"Resto - R$: 0,00", "Total SIM - R$: 3,00", "Total NAO - R$: 3,00"}));
    whenModal<TForm_Participantes_Cad>([](TForm_Participantes_Cad* dialog) {
        // She joins with one share, left unpaid.
        dialog->LED_Quant_Cotas->setText("1");
        dialog->BIB_Salvar->click();
    });
    window.BIB_IncluirClick();
    // Three shares now: each costs 2,00 and wins a third of 100,00.
    QCOMPARE(shownColumn(grid->model(), prize), (QStringList{"33,33", "33,33", "33,33"}));
    // Three thirds of 100,00 make 99,99, leaving 0,01. The paid share costs 2,00, and the two
    // unpaid shares make 4,00.
    QCOMPARE(shownTotals(window),
             (QStringList{"Resto - R$: 0,01", "Total SIM - R$: 2,00", "Total NAO - R$: 4,00"}));
    db.dados().SDS_Particip->close();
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
    // The D4 click sorts by the numbers in turn, not by D4 alone. Bets 2 and 3 both have 4 there,
    // and only their sixth numbers, 9 against 8, put 3 first; bet 1's D4 of 5 puts it last.
    window.DBG_ApostasTitleClick(gridColumn(window.DBG_Apostas, "D4"));
    QCOMPARE(shownColumn(apostas, 0), (QStringList{"3", "2", "1"}));
    // Numbers are shown with two digits.
    QCOMPARE(shownColumn(apostas, apostas.fieldIndex("D6")), (QStringList{"08", "09", "07"}));

    window.DBG_Apostas->setCurrentIndex(window.DBG_Apostas->model()->index(1, 0)); // bet 2
    whenModal<TForm_Apostas_Altera>([](TForm_Apostas_Altera* dialog) {
        // Typing 12,5,7 keeps a single decimal comma, so 12,57 is saved, which the database holds
        // with a dot.
        QTest::keyClicks(dialog->LED_Valor, "12,5,7");
        dialog->BIB_Salvar->click();
    });
    window.BIB_AlterarClick();
    QCOMPARE(db.rows("SELECT VAL_APOSTA FROM TAB_240 WHERE PK_TAB_240_NUR = 2"),
             QStringList{"12.57"});
    // By value the order becomes bet 3 (2,00), bet 1 (3,00), bet 2 (12,57).
    window.DBG_ApostasTitleClick(gridColumn(window.DBG_Apostas, "VAL_APOSTA"));
    QCOMPARE(shownColumn(apostas, apostas.fieldIndex("VAL_APOSTA")),
             (QStringList{"2,00", "3,00", "12,57"}));

    window.DBG_Apostas->setCurrentIndex(window.DBG_Apostas->model()->index(0, 0)); // bet 3
    db.messages.answers = {Answer::Yes};
    window.BIB_ExcluirClick();
    QCOMPARE(db.messages.messages.last().caption, QStringLiteral("Excluir Aposta"));
    // Bet 3 is gone, and bets 1 and 2 keep their value order.
    QCOMPARE(shownColumn(apostas, 0), (QStringList{"1", "2"}));
    apostas.close();
}

// Two bets over disjoint numbers 01-06 and 07-12: with five or six of the twelve drawn one of
// them holds three; with three or four drawn, the subsets split across both are the holes.
void TestPoolsWindows::garantiaOfThePoolsBets()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 100);
    db.addBet(pool, {7, 8, 9, 10, 11, 12}, 100);
    db.addBet(db.addPool(26), {13, 14, 15, 16, 17, 18}, 100); // another pool's
    // The current pool and lottery are set directly, without going through the pools window.
    JogoAtual::set(pool, Lottery::DuplaSena);
    RowSet& apostas = *db.dados().SDS_Apostas;
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 1);
    apostas.open();
    TForm_Apostas window;
    // The button carries an accessible name.
    QCOMPARE(window.BIB_Garantia->accessibleName(), "Garantia");
    QStringList cells;
    QString sentence;
    whenModal<TForm_Garantia>([&](TForm_Garantia* dialog) {
        sentence = dialog->LAB_Frase->text();
        // The table cannot be edited.
        QCOMPARE(dialog->TBL_Garantia->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Only the top-left 4 x 4 cells are read, row by row.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                cells << dialog->TBL_Garantia->item(row, column)->text();
        QTest::keyClick(dialog->BIB_Fechar, Qt::Key_Escape);
    });
    window.BIB_Garantia->setFocus();
    // Space on the focused button opens the dialog, so it works from the keyboard.
    QTest::keyClick(window.BIB_Garantia, Qt::Key_Space);
    QCOMPARE(sentence, QString::fromUtf8("Se k das suas 12 dezenas forem sorteadas, ao menos uma "
                                         "aposta terá t acertos ou mais."));
    // The counts match subsets of the twelve numbers. 180 three-number sets take two from one bet
    // and one from the other (15 x 6 x 2), and 225 four-number sets split two and two (15 x 15).
    // 465 is all 495 four-number sets but the 30 inside one bet. 600, 780, 400, 850 and 922 follow
    // the same way.
    QCOMPARE(cells, (QStringList{"180 furos\n(ex.: 01 02 07)", "-", "-", "-", //
                                 "225 furos\n(ex.: 01 02 07 08)", "465 furos\n(ex.: 01 02 03 07)",
                                 "-", "-", //
                                 "garantido", "600 furos\n(ex.: 01 02 03 07 08)",
                                 "780 furos\n(ex.: 01 02 03 04 07)", "-", //
                                 "garantido", "400 furos\n(ex.: 01 02 03 07 08 09)",
                                 "850 furos\n(ex.: 01 02 03 04 07 08)",
                                 "922 furos\n(ex.: 01 02 03 04 05 07)"}));
    apostas.close();
}

void TestPoolsWindows::importDialogSwitchesTheLottery()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    JogoAtual::set(pool, Lottery::DuplaSena);
    QTemporaryDir folder;
    const QString input = folder.filePath("apostas.txt");
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("010203040551\n");
    file.close();

    TForm_Apostas_Importa dialog;
    // The pool number is shown zero-padded to six digits, and the bet value starts at 1,00 for the
    // lottery set above.
    QCOMPARE(dialog.LED_Jogo->text(), ZerosEsquerda(pool, 6));
    QCOMPARE(dialog.LED_Valor->text(), QStringLiteral("1,00"));
    // Processing stays disabled until a file is chosen.
    QVERIFY(!dialog.BIB_Processar->isEnabled());
    // Choosing index 1 switches the current lottery to Mega Sena and the default value to 2,00.
    dialog.escolheTipoJogo(1);
    QCOMPARE(JogoAtual::tipoJogo(), Lottery::MegaSena);
    QCOMPARE(dialog.LED_Valor->text(), QStringLiteral("2,00"));
    // The recording service answers the file dialog with the prepared file.
    db.messages.fileNames = {input};
    dialog.SPB_ArquivoClick();
    QCOMPARE(dialog.LED_Arquivo->text(), input);
    QVERIFY(dialog.BIB_Processar->isEnabled());
    QTest::mouseClick(dialog.BIB_Processar, Qt::LeftButton);
    QCOMPARE(db.messages.messages.last().caption,
             QStringLiteral("Resultado do Processamento - Importa Apostas"));
    QCOMPARE(db.messages.messages.last().text,
             QStringLiteral("Total de Registros: 1\rRegistros Importados: 1\rRegistros "
                            "Rejeitados: 0"));
    // The single line is imported with 51 as its sixth number and the value 2.00 chosen after the
    // switch.
    QCOMPARE(db.rows("SELECT D6, VAL_APOSTA FROM TAB_240"), QStringList{"51|2.00"});
    // The dialog finishes accepted.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

namespace {

// The bets of a pool in the data module's list, and the bets window over it.
struct BetsWindow
{
    // Sets Mega Sena as the current lottery and opens the shared bets list for the pool from bet
    // 1, with any sort left by an earlier case cleared, before the window is built over it.
    explicit BetsWindow(PoolsDatabase& db, int pool) : apostas(*db.dados().SDS_Apostas)
    {
        JogoAtual::set(pool, Lottery::MegaSena);
        apostas.setParam("P_NR_JOGO", pool);
        apostas.setParam("P_NR_APOSTA", 1);
        apostas.sortBy({});
        apostas.open();
        window = std::make_unique<TForm_Apostas>();
        window->show();
    }
    // The window goes before the list it shows is closed.
    ~BetsWindow()
    {
        window.reset();
        apostas.close();
    }
    QTableView* grid() const { return window->DBG_Apostas; }
    int currentRow() const { return grid()->currentIndex().row(); }
    void goTo(int row) const { grid()->setCurrentIndex(grid()->model()->index(row, 0)); }
    // True when the value never falls from one row to the next; equal neighbours are allowed, and
    // an empty or one-row list counts as sorted.
    bool sortedByValue() const
    {
        for (int row = 1; row < apostas.rowCount(); ++row)
            if (apostas.money(row - 1, "VAL_APOSTA").cents() >
                apostas.money(row, "VAL_APOSTA").cents())
                return false;
        return true;
    }

    RowSet& apostas;
    // Held by pointer so that the destructor can destroy it before closing the list.
    std::unique_ptr<TForm_Apostas> window;
};

} // namespace

void TestPoolsWindows::betsGridKnowsEveryRowAndReachesTheLast()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBets(pool, 1000);
    BetsWindow bets(db, pool);
    // Every bet counts from the start: far more than one page of rows.
    QCOMPARE(bets.grid()->model()->rowCount(), 1000);
    bets.grid()->setFocus();
    // Ctrl+End reaches row 999, which holds the highest key, so the unsorted list runs in key
    // order.
    QTest::keyClick(bets.grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bets.currentRow(), 999);
    const QString last = db.rows("SELECT MAX(PK_TAB_240_NUR) FROM TAB_240").value(0);
    QCOMPARE(bets.grid()->model()->index(999, 0).data().toString(), last);
    QCOMPARE(bets.grid()->model()->index(999, gridColumn(bets.grid(), "D6")).data().toString(),
             db.rows("SELECT D6 FROM TAB_240 WHERE PK_TAB_240_NUR = " + last).value(0));
    // Ctrl+Home returns to the first bet, whose sixth number is 06.
    QTest::keyClick(bets.grid(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bets.grid()->model()->index(0, gridColumn(bets.grid(), "D6")).data().toString(),
             QString("06"));
}

void TestPoolsWindows::betsListKeepsOrderAndPlaceAfterActions()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBets(pool, 500);
    BetsWindow bets(db, pool);
    // The list is sorted by value first, and each step below checks that the order survives.
    bets.window->DBG_ApostasTitleClick(gridColumn(bets.grid(), "VAL_APOSTA"));
    QVERIFY(bets.sortedByValue());
    bets.goTo(300);
    // The bet under row 300 is remembered by its number.
    const int chosen = bets.window->apostaAtual();

    // A cancelled change leaves the list as it was.
    whenModal<TForm_Apostas_Altera>([](TForm_Apostas_Altera* dialog) { dialog->reject(); });
    bets.window->BIB_AlterarClick();
    QCOMPARE(bets.currentRow(), 300);
    QCOMPARE(bets.window->apostaAtual(), chosen);

    // A new value moves the bet to its place in the order, the cursor with it.
    whenModal<TForm_Apostas_Altera>([](TForm_Apostas_Altera* dialog) {
        QTest::keyClicks(dialog->LED_Valor, "0,5");
        dialog->BIB_Salvar->click();
    });
    bets.window->BIB_AlterarClick();
    QCOMPARE(bets.window->apostaAtual(), chosen);
    // 0,50 is below every other value, so the bet moves to row 0 and stays selected there.
    QCOMPARE(bets.currentRow(), 0);
    QVERIFY(bets.grid()->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(bets.grid()->model()->index(0, gridColumn(bets.grid(), "VAL_APOSTA")).data(),
             QVariant("0,50"));
    QCOMPARE(bets.apostas.rowCount(), 500);
    QVERIFY(bets.sortedByValue());

    // A deleted bet leaves its place to the next one.
    bets.goTo(250);
    // The bet that follows row 250 is read before the deletion takes row 250 away.
    const int next = int(bets.apostas.keyAt(251));
    db.messages.answers = {Answer::Yes};
    bets.window->BIB_ExcluirClick();
    QCOMPARE(bets.apostas.rowCount(), 499);
    QCOMPARE(bets.currentRow(), 250);
    QCOMPARE(bets.window->apostaAtual(), next);

    // Imported bets join the list at their place; the cursor stays on its bet.
    QTemporaryDir folder;
    const QString input = folder.filePath("novas.txt");
    writeFileBytes(input, "515253545556\n515253545557\n");
    whenModal<TForm_Apostas_Importa>([&](TForm_Apostas_Importa* dialog) {
        dialog->LED_Arquivo->setText(input);
        dialog->LED_Valor->setText("0,01");
        dialog->ValidaArquivo();
        // The import's result message is answered Ok.
        db.messages.answers = {Answer::Ok};
        QTest::mouseClick(dialog->BIB_Processar, Qt::LeftButton);
    });
    bets.window->BIB_ImportarClick();
    QCOMPARE(bets.apostas.rowCount(), 501);
    QCOMPARE(bets.window->apostaAtual(), next);
    // The two new bets of 0,01 sort ahead of all others, so the remembered bet moves down two
    // rows, from 250 to 252.
    QCOMPARE(bets.currentRow(), 252);
    QVERIFY(bets.sortedByValue());
    QCOMPARE(bets.grid()->model()->index(0, gridColumn(bets.grid(), "D1")).data(), QVariant("51"));
}

void TestPoolsWindows::betsWindowShowsTheFirstRowsBeforeReadingTheKeys()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBets(pool, 2000);
    const QStringList bets = db.rows("SELECT PK_TAB_240_NUR FROM TAB_240 ORDER BY 1");
    RowSet& apostas = *db.dados().SDS_Apostas;
    // Rows are fetched ten at a time.
    apostas.setFetchSize(10);
    JogoAtual::set(pool, Lottery::MegaSena);
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 1);
    apostas.sortBy({});
    // Keys are read in the background, so the window opens before the rows are counted.
    QVERIFY(apostas.open(RowSet::KeyReading::InBackground));
    TForm_Apostas window;
    window.show();
    QTableView* grid = window.DBG_Apostas;
    const auto shownBet = [grid](int row) {
        return grid->model()->index(row, 0).data().toString();
    };
    // The first page shows before the rows are counted.
    QVERIFY(!apostas.rowsCounted());
    // At first only the first page of ten rows is there.
    QCOMPARE(grid->model()->rowCount(), 10);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->model()->index(0, gridColumn(grid, "D6")).data().toString(), "06");

    // Ctrl+End goes to the true last bet at once; the reader hears every row.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End reaches row 1999 before all keys are read, and the accessible table already reports
    // 2000 rows.
    QCOMPARE(grid->currentIndex().row(), 1999);
    QCOMPARE(shownBet(1999), bets.last());
    QCOMPARE(QAccessible::queryAccessibleInterface(grid)->tableInterface()->rowCount(), 2000);
    QVERIFY(!apostas.keysComplete());
    QTest::keyClick(grid, Qt::Key_PageUp);
    const int above = grid->currentIndex().row();
    QVERIFY(above < 1999);
    // Rows reached by paging still hold the bet of the same position in key order.
    QCOMPARE(shownBet(above), bets[above]);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_PageDown);
    const int below = grid->currentIndex().row();
    QVERIFY(below > 0);
    QCOMPARE(shownBet(below), bets[below]);

    // A bet changed in the middle keeps its row and shows its new value.
    grid->setCurrentIndex(grid->model()->index(1200, 0));
    QCOMPARE(QString::number(window.apostaAtual()), bets[1200]);
    whenModal<TForm_Apostas_Altera>([](TForm_Apostas_Altera* dialog) {
        QTest::keyClicks(dialog->LED_Valor, "7");
        dialog->BIB_Salvar->click();
    });
    window.BIB_AlterarClick();
    // With no sort, the changed bet keeps row 1200.
    QCOMPARE(grid->currentIndex().row(), 1200);
    QCOMPARE(QString::number(window.apostaAtual()), bets[1200]);
    QCOMPARE(grid->model()->index(1200, gridColumn(grid, "VAL_APOSTA")).data(), QVariant("7,00"));

    // Sorted by value: in order across every page, the cursor on its bet.
    window.DBG_ApostasTitleClick(gridColumn(grid, "VAL_APOSTA"));
    // Sorting needs every key, so afterwards the keys are complete and all 2000 rows are counted.
    QVERIFY(apostas.keysComplete());
    QCOMPARE(apostas.rowCount(), 2000);
    for (int row = 1; row < 2000; ++row)
        QVERIFY(apostas.money(row - 1, "VAL_APOSTA").cents() <=
                apostas.money(row, "VAL_APOSTA").cents());
    QCOMPARE(QString::number(window.apostaAtual()), bets[1200]);
    QCOMPARE(
        grid->model()->index(grid->currentIndex().row(), gridColumn(grid, "VAL_APOSTA")).data(),
        QVariant("7,00"));
    apostas.close();
}

void TestPoolsWindows::betColumnsShowLargeAmountsWhole()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 12345678900);
    db.execute("UPDATE TAB_240 SET CONF_PREMIO = 999999999.99");
    BetsWindow bets(db, pool);
    for (const char* column : {"VAL_APOSTA", "CONF_PREMIO"}) {
        const int section = gridColumn(bets.grid(), column);
        const QString shown = bets.grid()->model()->index(0, section).data().toString();
        // Each amount is narrower than its column, so none is cut.
        QVERIFY2(bets.grid()->fontMetrics().horizontalAdvance(shown) <
                     bets.grid()->columnWidth(section),
                 qPrintable(shown));
    }
    // All columns together fit the viewport without scrolling.
    QVERIFY(bets.grid()->horizontalHeader()->length() <= bets.grid()->viewport()->width());
}

void TestPoolsWindows::poolFieldsAreReadOnlyAndReadable()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    // A share value of 1.5 must read back as 1,50.
    db.execute("UPDATE TAB_220 SET VAL_COTA = 1.5 WHERE PK_TAB_220_NUR = ?", {pool});
    TForm_Jogos window;
    window.show();
    const QList<QLineEdit*> edits =
        window.PAN_Apostas->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    // Eleven line edits sit directly on the panel.
    QCOMPARE(edits.size(), 11);
    for (QLineEdit* edit : edits) {
        // Enabled, so drawn in the normal colours, and still not editable.
        QVERIFY(edit->isEnabled());
        QVERIFY(edit->isReadOnly());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QVERIFY(accessible->state().readOnly);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(window.LED_Valor_Cota)->text(QAccessible::Value),
             QString("1,50"));
    // Typing into the field changes nothing.
    QTest::keyClicks(window.LED_Valor_Cota, "9");
    QCOMPARE(window.LED_Valor_Cota->text(), QString("1,50"));
    QVERIFY(window.DTP_Data_Bolao->isEnabled());
    QVERIFY(window.DTP_Data_Bolao->isReadOnly());
    // Radio 1 is the one checked for pools made with 60. This pool was made with 26, so radio 0 is
    // checked, and clicking radio 1 leaves it unchecked.
    auto* megaSena = window.RDG_Tipo_Jogo->findChildren<QRadioButton*>().value(1);
    QVERIFY(megaSena->isEnabled());
    megaSena->click();
    QVERIFY(!megaSena->isChecked());
    QVERIFY(window.RDG_Tipo_Jogo->findChildren<QRadioButton*>().value(0)->isChecked());
}

void TestPoolsWindows::emptyDatesShowBlank()
{
    PoolsDatabase db;
    {
        // Ok answers the empty-table warning.
        db.messages.answers = {Answer::Ok};
        TForm_Jogos window;
        window.show();
        QVERIFY(window.DTP_Data_Bolao->text().trimmed().isEmpty());
    }
    db.addPool(26);
    {
        TForm_Jogos window;
        window.show();
        QCOMPARE(window.DTP_Data_Bolao->text(), QString("01/05/2010"));
        db.messages.answers = {Answer::Yes};
        // Deleting the only pool leaves no lowest pool (menor() gives 0) and a blank date.
        window.ACT_Excluir->trigger();
        QCOMPARE(window.menor(), 0);
        QVERIFY(window.DTP_Data_Bolao->text().trimmed().isEmpty());
    }
    // A new player's birth date starts empty and is stored as none.
    TForm_Jogadores_Cad dialog(0);
    QVERIFY(dialog.DTP_Nascimento->text().trimmed().isEmpty());
    QTest::keyClicks(dialog.LED_Nome, "ze");
    // Only the name is filled before saving.
    dialog.BIB_Salvar->click();
    QCOMPARE(db.rows("SELECT NOME, IIF(DTA_NASC IS NULL, 'nenhuma', 'data') FROM TAB_210"),
             QStringList{"ZE|nenhuma"});
}

void TestPoolsWindows::cpfKeepsTheDigitsOfWhatIsPasted_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Pasting keeps only the digits, eleven at most.
    QTest::newRow("formatted") << "529.982.247-25"
                               << "52998224725";
    QTest::newRow("with blanks") << " 529 982 247 25 "
                                 << "52998224725";
    QTest::newRow("more than eleven digits") << "529.982.247-2599"
                                             << "52998224725";
    // With no digit, the field stays empty.
    QTest::newRow("no digit") << "abc"
                              << "";
}

void TestPoolsWindows::cpfKeepsTheDigitsOfWhatIsPasted()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    PoolsDatabase db;
    TForm_Jogadores_Cad dialog(0);
    QGuiApplication::clipboard()->setText(pasted);
    dialog.LED_CPF->setFocus();
    dialog.LED_CPF->paste();
    QCOMPARE(dialog.LED_CPF->text(), shown);
    // Typing still keeps digits only, eleven at most.
    dialog.LED_CPF->clear();
    // Letters and signs drop and the digits stop at eleven: 12345678901.
    QTest::keyClicks(dialog.LED_CPF, "1a2.3-456789012345");
    QCOMPARE(dialog.LED_CPF->text(), QString("12345678901"));
}

void TestPoolsWindows::gaugePercentageIsApartFromThePie_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("50%") << 50;
    QTest::newRow("58%") << 58;
    QTest::newRow("65%") << 65;
    QTest::newRow("100%") << 100;
}

void TestPoolsWindows::gaugePercentageIsApartFromThePie()
{
    QFETCH(int, percent);
    // A 100 x 100 gauge with a maximum of 100 takes the percentage directly as its progress.
    PieGauge gauge;
    gauge.setFixedSize(100, 100);
    gauge.setMaxValue(100);
    gauge.setProgress(percent);
    const QImage image = gauge.grab().toImage();
    // The text rectangle is clipped to the image, so every pixel read lies inside it.
    const QRect text = gauge.textRect().toAlignedRect().intersected(image.rect());
    QVERIFY(!gauge.pieRect().intersects(gauge.textRect()));
    // The text is drawn in the window's text colour over the window, never over the slice.
    int written = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel of the slice colour inside the text rectangle would mean the slice was drawn
            // under the text.
            QVERIFY(pixel != QColor(0, 0, 128));
            // Pixels that differ from the window colour count as drawn text, and at least one is
            // required, so the text was actually painted.
            written += pixel != gauge.palette().color(QPalette::Window);
        }
    QVERIFY(written > 0);
}

// QTEST_MAIN builds the application object and runs every slot. The moc include supplies the
// Q_OBJECT code for this class, which is declared in this source file.
QTEST_MAIN(TestPoolsWindows)
#include "tst_pools_windows.moc"

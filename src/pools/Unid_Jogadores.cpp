/*
 * Shows the players held in the data module's SDS_Pessoas row set in a grid and runs the actions
 * on them: add, change, delete, find by part of the name, reread and close. Adding and changing
 * both go through editaJogador, which opens TForm_Jogadores_Cad and rereads the list afterwards.
 * Deletion and the checks before it go through the Jogadores functions. openJogadores opens the
 * row set before the window is built and closes it only after the window is gone, so every method
 * here expects SDS_Pessoas to be open.
 */
#include "pools/Unid_Jogadores.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "gui/widget_kit.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/jogadores.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Every method reaches the one players row set through TForm_Dados::instance(), so its rows and
// its order are shared with anything else that uses it.
RowSet& pessoas()
{
    return *TForm_Dados::instance()->SDS_Pessoas;
}
} // namespace

TForm_Jogadores::TForm_Jogadores(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Jogadores"));
    setWindowTitle(QStringLiteral(".: Cadastro de Jogadores :."));

    DBG_Jogadores = new QTableView(this);
    DBG_Jogadores->setObjectName(QStringLiteral("DBG_Jogadores"));
    DBG_Jogadores->setAccessibleName(QStringLiteral("Jogadores"));
    WidgetKit::showRowSet(DBG_Jogadores, &pessoas(),
                          {{QStringLiteral("PK_TAB_210_NUR"), QString::fromUtf8("Código"), 60},
                           {QStringLiteral("NOME"), QStringLiteral("Nome do Participante"), 360},
                           {QStringLiteral("CPF"), QString::fromUtf8("Número do CPF"), 105}});
    // Every column whole, the CPF's title included, without scrolling sideways.
    DBG_Jogadores->setMinimumSize(std::max(560, WidgetKit::gridWidth(DBG_Jogadores)), 320);
    // A click on a title sorts the row set itself, and the grid reorders through its model.
    connect(DBG_Jogadores->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TForm_Jogadores::DBG_JogadoresTitleClick);

    WidgetKit::addActions(
        this,
        {{&ACT_Incluir, "ACT_Incluir", QStringLiteral("&Incluir"),
          QKeySequence(Qt::CTRL | Qt::Key_Insert),
          QStringLiteral("Incluir|Cadastrar um novo jogador."), [this] { ACT_IncluirExecute(); }},
         {&ACT_Excluir, "ACT_Excluir", QStringLiteral("&Excluir"),
          QKeySequence(Qt::CTRL | Qt::Key_Delete),
          QStringLiteral("Excluir|Excluir o jogador atual."), [this] { ACT_ExcluirExecute(); }},
         {&ACT_Alterar, "ACT_Alterar", QStringLiteral("&Alterar"),
          QKeySequence(Qt::CTRL | Qt::Key_A),
          QStringLiteral("Alterar|Altera os dados do jogador atual."),
          [this] { ACT_AlterarExecute(); }},
         {&ACT_Localizar, "ACT_Localizar", QStringLiteral("&Localizar"),
          QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("Localizar|Localiza um jogador."),
          [this] { ACT_LocalizarExecute(); }},
         {&ACT_Reler, "ACT_Reler", QStringLiteral("&Reler"), QKeySequence(Qt::Key_F5),
          QString::fromUtf8("Reler|Lê a lista de novo, com o que outros usuários gravaram."),
          [this] { releLista(); }},
         {&ACT_Fechar, "ACT_Fechar", QStringLiteral("&Fechar"), QKeySequence(Qt::Key_Escape),
          QStringLiteral("Fechar|Fecha a janela atual e retorna..."), [this] { reject(); }}});
    // Enter or a double click on the list changes the current player.
    connect(DBG_Jogadores, &QAbstractItemView::activated, ACT_Alterar, &QAction::trigger);

    EDT_Localizar = new QLineEdit(this);
    EDT_Localizar->setObjectName(QStringLiteral("EDT_Localizar"));
    EDT_Localizar->setPlaceholderText(QStringLiteral("Parte do nome"));
    auto* findLabel = new QLabel(QStringLiteral("Nome a localizar:"), this);
    findLabel->setBuddy(EDT_Localizar);
    EDT_Localizar->setAccessibleName(QStringLiteral("Nome a localizar"));
    connect(EDT_Localizar, &QLineEdit::returnPressed, ACT_Localizar, &QAction::trigger);

    auto* find = new QHBoxLayout;
    find->addWidget(findLabel);
    find->addWidget(EDT_Localizar);
    auto* buttons = new QHBoxLayout;
    for (QAction* act :
         {ACT_Incluir, ACT_Excluir, ACT_Alterar, ACT_Localizar, ACT_Reler, ACT_Fechar})
        buttons->addWidget(WidgetKit::button(this, act));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBG_Jogadores);
    layout->addLayout(find);
    layout->addLayout(buttons);
    // The window takes the size of its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_Jogadores::DBG_JogadoresTitleClick(int column)
{
    // WidgetKit::fieldAt maps the clicked grid column to its row set field, so the sort follows
    // the field and not the column's position.
    pessoas().sortBy({WidgetKit::fieldAt(DBG_Jogadores, column)});
}

void TForm_Jogadores::releLista()
{
    pessoas().refresh();
}

void TForm_Jogadores::editaJogador(int chave, const QString& caption)
{
    // The player as stored now, not as the list read him a while ago.
    if (chave != 0) {
        // A key of 0 is a new player and skips this check. For an existing player, refreshRow
        // rereads just that row; if it fails, the user has already seen why. If the row is gone
        // after the reread, the player was deleted elsewhere and the dialog does not open.
        if (!pessoas().refreshRow(chave))
            return; // the failure was shown
        if (pessoas().rowOfKey(chave) < 0) {
            MessageService::warning(RowCheck::caption(), RowCheck::deletedText());
            return;
        }
    }
    // The dialog gets the key so it knows whether to insert or update. It is filled from the row
    // found again by key after the refresh, not from the grid's current row.
    TForm_Jogadores_Cad dialog(chave, this);
    dialog.setWindowTitle(caption);
    if (chave != 0)
        dialog.mostraJogador(pessoas().rowOfKey(chave));
    dialog.exec();
    // The list is reread whether the dialog saved or was cancelled.
    releLista();
}

void TForm_Jogadores::ACT_IncluirExecute()
{
    editaJogador(0, QStringLiteral(".: Cadastro de Jogadores - INCLUIR :."));
}

void TForm_Jogadores::ACT_AlterarExecute()
{
    // On an empty list there is no current player: the dialog adds one.
    const int row = WidgetKit::currentRow(DBG_Jogadores);
    // Column 0 of the row set holds the key. The ALTERAR title stays even when key 0 turns the
    // dialog into an insertion.
    editaJogador(row < 0 ? 0 : pessoas().value(row, 0).toInt(),
                 QStringLiteral(".: Cadastro de Jogadores - ALTERAR :."));
}

void TForm_Jogadores::ACT_ExcluirExecute()
{
    const int row = WidgetKit::currentRow(DBG_Jogadores);
    if (row < 0)
        return;
    const int chave = pessoas().value(row, 0).toInt();
    // Column 1 holds the name used in both messages below.
    const QString nome = pessoas().value(row, 1).toString();
    // A player that Jogadores::participa reports is refused before any confirmation, so the user
    // is never asked about a deletion that will not happen.
    if (Jogadores::participa(*TForm_Dados::instance(), chave)) {
        MessageService::warning(
            QStringLiteral("Excluir Jogador"),
            QString::fromUtf8("O jogador %1 participa de um bolão e não pode ser excluído.\r"
                              "Retire-o antes dos participantes do bolão.")
                .arg(nome));
        return;
    }
    if (!MessageService::askYesNo(
            QStringLiteral("Excluir Jogador"),
            QString::fromUtf8("Confirma a exclusão do jogador %1?").arg(nome)))
        return;
    Jogadores::exclui(*TForm_Dados::instance(), chave);
    // Rereading after the deletion drops the removed player from the grid.
    releLista();
}

void TForm_Jogadores::ACT_LocalizarExecute()
{
    const QString trecho = EDT_Localizar->text().trimmed();
    // A blank search only puts the focus back in the field, with no message.
    if (trecho.isEmpty()) {
        EDT_Localizar->setFocus();
        return;
    }
    // The search starts on the row after the current one, so pressing Enter again moves on to the
    // next match. With no current row, -1 + 1 starts at row 0.
    const int found =
        Jogadores::localiza(pessoas(), trecho, WidgetKit::currentRow(DBG_Jogadores) + 1);
    if (found < 0) {
        MessageService::plain(QString::fromUtf8("Nenhum jogador com \"%1\" no nome.").arg(trecho));
        return;
    }
    // The match becomes the current row, selected on its name column.
    DBG_Jogadores->setCurrentIndex(DBG_Jogadores->model()->index(found, 1));
}

void openJogadores(QWidget* parent)
{
    RowSet& lista = pessoas();
    lista.open();
    {
        // The inner block destroys the window, and with it the grid over these rows, before the
        // row set is closed.
        TForm_Jogadores window(parent);
        window.exec();
    }
    lista.close();
}

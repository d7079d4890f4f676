/*
 * Lists the participants of one pool in a grid over the shared SDS_Particip row set, with each
 * one's part of the prize and three totals beneath. calculaPremios recomputes parts and totals
 * through Participantes::premios whenever that row set resets, changes layout, or gains, loses or
 * changes rows, and the grid's last column reads those stored parts by row. The Include, Change
 * and Delete buttons run their dialog or deletion, then releLista updates the pool's totals and
 * refreshes the row set, whose signals set off the recomputation.
 */
#include "pools/Unid_Participantes.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "gui/accessibility.h"
#include "gui/widget_kit.h"
#include "pools/Unid_Participantes_Altera.h"
#include "pools/Unid_Participantes_Cad.h"
#include "pools/jogos.h"
#include "pools/participantes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Every use goes to the single row set held by TForm_Dados; this window neither opens nor closes
// it.
RowSet& participantes()
{
    return *TForm_Dados::instance()->SDS_Particip;
}
} // namespace

TForm_Participantes::TForm_Participantes(int jogo, QWidget* parent) : QDialog(parent), m_jogo(jogo)
{
    setObjectName(QStringLiteral("TForm_Participantes"));
    setWindowTitle(QString::fromUtf8(".: Participantes do Bolão :."));
    DBG_Participantes = new QTableView(this);
    DBG_Participantes->setObjectName(QStringLiteral("DBG_Participantes"));
    DBG_Participantes->setAccessibleName(QStringLiteral("Participantes"));
    LAB_Resto = new QLabel(this);
    LAB_Resto->setObjectName(QStringLiteral("LAB_Resto"));
    LAB_Pago = new QLabel(this);
    LAB_Pago->setObjectName(QStringLiteral("LAB_Pago"));
    LAB_NaoPago = new QLabel(this);
    LAB_NaoPago->setObjectName(QStringLiteral("LAB_NaoPago"));
    Accessibility::showsData(LAB_Resto, QString::fromUtf8("Centavos do prêmio que sobram"));
    Accessibility::showsData(LAB_Pago, QStringLiteral("Valor das cotas pagas"));
    Accessibility::showsData(LAB_NaoPago, QStringLiteral("Valor das cotas a pagar"));
    // Computed once for the rows already loaded, so the labels and the prize column are filled
    // before any signal arrives.
    calculaPremios();
    // Connected before the grid's model is: the parts are computed again before the grid
    // hears of a changed list.
    RowSet* lista = &participantes();
    connect(lista, &RowSet::modelReset, this, &TForm_Participantes::calculaPremios);
    connect(lista, &RowSet::layoutChanged, this, &TForm_Participantes::calculaPremios);
    connect(lista, &RowSet::rowsInserted, this, &TForm_Participantes::calculaPremios);
    connect(lista, &RowSet::rowsRemoved, this, &TForm_Participantes::calculaPremios);
    connect(lista, &RowSet::dataChanged, this, &TForm_Participantes::calculaPremios);
    // The prize column has no field name: its text comes from m_premios at the same row index, and
    // a row beyond the stored parts gets a default-constructed entry's text.
    WidgetKit::showRowSet(
        DBG_Participantes, lista,
        {{QStringLiteral("NOME"), QStringLiteral("Nome do Participante"), 280},
         {QStringLiteral("QTD_COTAS"), QStringLiteral("Qtd. Cotas"), 80},
         {QStringLiteral("CASE"), QStringLiteral("PAG"), 45, true},
         {QString(), QString::fromUtf8("Prêmio - R$"), 100, false, QStringLiteral("999.999.999,99"),
          [this](int row) { return m_premios.prizes.value(row).toDisplayText(); }}});
    // The width fits every column at the current font; the height is fixed at 280 pixels.
    DBG_Participantes->setMinimumSize(WidgetKit::gridWidth(DBG_Participantes), 280);

    WidgetKit::addButtons(
        this, {{&BIB_Incluir,
                "BIB_Incluir",
                QStringLiteral("&Incluir"),
                {},
                [this] { BIB_IncluirClick(); }},
               {&BIB_Excluir,
                "BIB_Excluir",
                QStringLiteral("&Excluir"),
                {},
                [this] { BIB_ExcluirClick(); }},
               {&BIB_Alterar,
                "BIB_Alterar",
                QStringLiteral("&Alterar"),
                {},
                [this] { BIB_AlterarClick(); }},
               {&BIB_Reler, "BIB_Reler", QStringLiteral("&Reler"), {}, [this] { releLista(); }},
               {&BIB_Sair, "BIB_Sair", QStringLiteral("&Sair"), {}, [this] { reject(); }}});
    // F5 reads the list again, with what other users stored.
    BIB_Reler->setShortcut(QKeySequence(Qt::Key_F5));
    BIB_Reler->setToolTip(QString::fromUtf8("Reler (F5)"));
    // Enter (on the list too) changes the current participant; it never deletes one.
    BIB_Alterar->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BIB_Incluir, BIB_Excluir, BIB_Alterar, BIB_Reler, BIB_Sair})
        buttons->addWidget(button);
    auto* totals = new QHBoxLayout;
    for (QLabel* total : {LAB_Resto, LAB_Pago, LAB_NaoPago})
        totals->addWidget(total);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBG_Participantes);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TForm_Participantes::participacaoAtual() const
{
    const int row = WidgetKit::currentRow(DBG_Participantes);
    // The first column of the current row is taken as the participation key; with no current row
    // the result is 0, which the Change and Delete paths pass on as it is.
    return row < 0 ? 0 : participantes().value(row, 0).toInt();
}

void TForm_Participantes::BIB_IncluirClick()
{
    {
        // The dialog lives in an inner block so it is destroyed before the list is read again.
        TForm_Participantes_Cad dialog(m_jogo, this);
        dialog.exec();
    }
    // The list is read again even after Cancel, which also brings in other users' changes.
    releLista();
}

void TForm_Participantes::BIB_AlterarClick()
{
    {
        TForm_Participantes_Altera dialog(participacaoAtual(), this);
        dialog.exec();
    }
    releLista();
}

void TForm_Participantes::BIB_ExcluirClick()
{
    // Declining returns before anything is deleted or read again.
    if (!MessageService::askYesNo(QStringLiteral("Excluir Participante"),
                                  QString::fromUtf8("Confirma a exclusão do Participante?\rEsta "
                                                    "opção irá excluir apenas este registro.")))
        return;
    Participantes::exclui(*TForm_Dados::instance(), participacaoAtual());
    releLista();
}

void TForm_Participantes::releLista()
{
    // Totals are updated before the refresh, so they are current when the refresh's signals call
    // calculaPremios.
    Jogos::atualizaTotais(*TForm_Dados::instance(), m_jogo);
    participantes().refresh();
}

void TForm_Participantes::calculaPremios()
{
    m_premios = Participantes::premios(*TForm_Dados::instance(), m_jogo, participantes());
    const QStringList totais = Participantes::textosTotais(m_premios);
    // The three texts are expected in this order: left-over cents, paid value, unpaid value.
    LAB_Resto->setText(totais[0]);
    LAB_Pago->setText(totais[1]);
    LAB_NaoPago->setText(totais[2]);
}

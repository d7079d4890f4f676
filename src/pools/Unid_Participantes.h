#pragma once
#include "pools/prize_shares.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// The participants of the pool shown in the pools window (SDS_Particip, opened by it).
class TForm_Participantes : public QDialog
{
    Q_OBJECT
public:
    TForm_Participantes(int jogo, QWidget* parent = nullptr);

    QTableView* DBG_Participantes;
    QPushButton* BIB_Incluir;
    QPushButton* BIB_Excluir;
    QPushButton* BIB_Alterar;
    QPushButton* BIB_Reler;
    QPushButton* BIB_Sair;
    // Under the grid: the cents of the prize left over by the parts, and the shares' value
    // paid ("SIM") and unpaid ("NAO").
    QLabel* LAB_Resto;
    QLabel* LAB_Pago;
    QLabel* LAB_NaoPago;

    void BIB_IncluirClick();
    void BIB_AlterarClick();
    void BIB_ExcluirClick();

private:
    // The participation of the grid's current row; 0 when the list is empty.
    int participacaoAtual() const;
    // The pool's totals follow the shares changed, then the list is read again.
    void releLista();
    // Each participant's part of the prize and the totals, from the list as it now stands.
    void calculaPremios();
    int m_jogo;
    PrizeShares::Split m_premios;
};

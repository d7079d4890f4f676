#pragma once
#include <QDialog>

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
    QPushButton* BIB_Sair;

    void BIB_IncluirClick();
    void BIB_AlterarClick();
    void BIB_ExcluirClick();

private:
    // The participation of the grid's current row; 0 when the list is empty.
    int participacaoAtual() const;
    int m_jogo;
};

#pragma once
#include <QDialog>

class QPushButton;
class QTableView;

// The bets of the current pool (SDS_Apostas, opened by the pools window), read from the server
// a batch at a time as the grid scrolls.
class TForm_Apostas : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Apostas(QWidget* parent = nullptr);

    QTableView* DBG_Apostas;
    QPushButton* BIB_Incluir;
    QPushButton* BIB_Excluir;
    QPushButton* BIB_Alterar;
    QPushButton* BIB_Importar;
    QPushButton* BIB_Conferir;
    QPushButton* BIB_Sair;

    void DBG_ApostasTitleClick(int column);
    void BIB_IncluirClick();
    void BIB_ExcluirClick();
    void BIB_AlterarClick();
    void BIB_ImportarClick();

private:
    // The bet of the grid's current row; 0 when the list is empty.
    int apostaAtual() const;
};

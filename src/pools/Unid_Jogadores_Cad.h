#pragma once
#include "data/row_check.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The player entry dialog: a new player (key 0) or the current row of SDS_Pessoas.
class TForm_Jogadores_Cad : public QDialog
{
    Q_OBJECT
public:
    TForm_Jogadores_Cad(int chave, QWidget* parent = nullptr);

    QLineEdit* LED_CPF;
    QLineEdit* LED_Nome;
    QGroupBox* RDG_Sexo;
    QDateEdit* DTP_Nascimento;
    QLineEdit* LED_Telefone;
    QLineEdit* LED_Banco;
    QLineEdit* LED_Agencia;
    QLineEdit* LED_Conta;
    QLineEdit* LED_Email;
    QLineEdit* LED_Observ;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    // Fills the controls from row `row` of SDS_Pessoas.
    void mostraJogador(int row);
    void BIB_SalvarClick();

private:
    int m_chave;
    // The player as the dialog read him (an existing one): a save after another user's change
    // says so.
    std::unique_ptr<RowCheck> m_registro;
    QButtonGroup* m_sexo;
};

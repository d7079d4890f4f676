/*
 * Declares the new-pool dialog: the constructor builds the widgets, ValidaDados enables Save once
 * a lottery is chosen, and BIB_SalvarClick stores the pool.
 */
#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The new-pool dialog: saving needs a lottery choice.
class TForm_Jogos_Cad : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Jogos_Cad(QWidget* parent = nullptr);

    QLineEdit* LED_Descricao;
    QDateEdit* DTP_Data_Jogo;
    QLineEdit* LED_Conc_Inicial;
    QLineEdit* LED_Conc_Final;
    QComboBox* CBX_Tipo_Jogo;
    QLineEdit* LED_Observ;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    void ValidaDados();
    void BIB_SalvarClick();
};

#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Adds a participation: one of the players not yet in the pool, the shares and the paid flag.
class TForm_Participantes_Cad : public QDialog
{
    Q_OBJECT
public:
    TForm_Participantes_Cad(int jogo, QWidget* parent = nullptr);

    QWidget* PAN_Particip_Cad;
    QLabel* LAB_Participantes;
    QComboBox* CBX_Participantes;
    QLineEdit* LED_Quant_Cotas;
    QCheckBox* CKB_Pagamento;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    void BIB_SalvarClick();

private:
    void FormCreate();
    int m_jogo;
};

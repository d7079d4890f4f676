#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

// Changes the value of one bet.
class TForm_Apostas_Altera : public QDialog
{
    Q_OBJECT
public:
    TForm_Apostas_Altera(int aposta, QWidget* parent = nullptr);

    QWidget* PAN_Valor;
    QLineEdit* LED_Valor;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    void BIB_SalvarClick();

private:
    int m_aposta;
};

#pragma once
#include "data/row_check.h"

#include <QDialog>

#include <memory>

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
    // The row as the dialog read it: a save after another user's change says so.
    std::unique_ptr<RowCheck> m_registro;
};

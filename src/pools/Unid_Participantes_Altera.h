#pragma once
#include "data/row_check.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Changes the shares and the paid flag of a participation; it opens empty.
class TForm_Participantes_Altera : public QDialog
{
    Q_OBJECT
public:
    TForm_Participantes_Altera(int participacao, QWidget* parent = nullptr);

    QLineEdit* LED_Quant_Cotas;
    QCheckBox* CKB_Pagamento;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    void BIB_SalvarClick();

private:
    int m_participacao;
    // The row as the dialog read it: a save after another user's change says so.
    std::unique_ptr<RowCheck> m_registro;
};

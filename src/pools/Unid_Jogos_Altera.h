#pragma once
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

// The edit dialog of a pool; the lottery of a pool cannot be changed.
class TForm_Jogos_Altera : public QDialog
{
    Q_OBJECT
public:
    // `numero` is the pool edited (the dialog's tag).
    TForm_Jogos_Altera(int numero, QWidget* parent = nullptr);

    QLineEdit* LED_ADescricao;
    QDateEdit* DTP_AData_Jogo;
    QLineEdit* LED_AConc_Inicial;
    QLineEdit* LED_AConc_Final;
    QLineEdit* LED_AObserv;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    void BIB_SalvarClick();

private:
    int m_numero;
};

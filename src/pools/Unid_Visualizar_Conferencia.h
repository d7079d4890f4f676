#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// The checking rows of a pool (SDS_Confere, opened by the checking window): bet, contest,
// draw, hits and prize. Read only.
class TForm_Visualizar_Conferencia : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Visualizar_Conferencia(int jogo, QWidget* parent = nullptr);

    QTableView* DBG_Confere;
    QLabel* LAB_Jogo;
    QPushButton* BIB_Fechar;
};

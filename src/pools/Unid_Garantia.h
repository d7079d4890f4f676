#pragma once
#include "pools/guarantee.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// What a pool's bets guarantee, read only: rows k = 3..6 numbers drawn among the n numbers
// the bets use, columns t = 3..6 hits; each cell "garantido" or its holes with one example.
class TForm_Garantia : public QDialog
{
    Q_OBJECT
public:
    TForm_Garantia(const Guarantee::Table& table, QWidget* parent = nullptr);

    QLabel* LAB_Frase;
    QTableWidget* TBL_Garantia;
    QPushButton* BIB_Fechar;

    // The text of one cell: "garantido", "-" where it does not apply, or
    // "12 furos" and under it "(ex.: 01 02 07)".
    static QString textoCelula(const Guarantee::Cell& cell);
};

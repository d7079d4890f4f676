#pragma once
#include "results/result_entry_window.h"

// Manual entry of a Mega-Sena contest: one grid of 60 numbers, one row.
class TForm_Resultado_MSCad : public ResultEntryWindow
{
    Q_OBJECT
public:
    explicit TForm_Resultado_MSCad(QWidget* parent = nullptr);

    QLineEdit* LED_Ganhador16;
    QLineEdit* LED_Premio16;
    QLineEdit* LED_Ganhador25;
    QLineEdit* LED_Premio25;
    QLineEdit* LED_Ganhador24;
    QLineEdit* LED_Premio24;

protected:
    ContestEntry entry() const override;
};

#pragma once
#include "results/result_entry_window.h"

// Manual entry of a Dupla Sena contest: two grids of 50 numbers, one row per draw.
class TForm_Resultado_DSCad : public ResultEntryWindow
{
    Q_OBJECT
public:
    explicit TForm_Resultado_DSCad(QWidget* parent = nullptr);

    QLineEdit* LED_Ganhador16;
    QLineEdit* LED_Premio16;
    QLineEdit* LED_Ganhador26;
    QLineEdit* LED_Premio26;
    QLineEdit* LED_Ganhador15;
    QLineEdit* LED_Premio15;
    QLineEdit* LED_Ganhador25;
    QLineEdit* LED_Premio25;
    QLineEdit* LED_Ganhador14;
    QLineEdit* LED_Premio14;
    QLineEdit* LED_Ganhador24;
    QLineEdit* LED_Premio24;

protected:
    ContestEntry entry() const override;
};

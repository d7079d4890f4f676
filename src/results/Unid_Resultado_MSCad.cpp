/*
 * Manual entry window for a Mega-Sena contest, built on ResultEntryWindow. The base supplies the
 * contest and date fields, the edit factories, place() and the bottom controls; this class adds
 * the number grid, the winners and prize of the three tiers, and the accumulated value. entry()
 * packs the tiers into the contest's single draw.
 */
#include "results/Unid_Resultado_MSCad.h"

#include "data/lottery.h"
#include "results/results_browser.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Resultado_MSCad::TForm_Resultado_MSCad(QWidget* parent)
    : ResultEntryWindow(Lottery::MegaSena,
                        QStringLiteral(".: Inserir Novo Resultado - MEGA SENA:."), parent)
{
    setObjectName(QStringLiteral("TForm_Resultado_MSCad"));
    // A grid of 60 numbers with 40 by 25 cells, in the given light blue.
    QFrame* grid = addGrid("PAN_Sorteio1", QStringLiteral("Sorteio"), 60, QSize(40, 25),
                           QColor(0xa6, 0xca, 0xf0));

    LED_Ganhador16 = winnersEdit("LED_Ganhador16", QStringLiteral("Ganhador Sena:"));
    LED_Premio16 = prizeEdit("LED_Premio16", QString::fromUtf8("Prêmio Sena:"));
    LED_Ganhador25 = winnersEdit("LED_Ganhador25", QStringLiteral("Ganhador Quina:"));
    LED_Premio25 = prizeEdit("LED_Premio25", QString::fromUtf8("Prêmio Quina:"));
    LED_Ganhador24 = winnersEdit("LED_Ganhador24", QStringLiteral("Ganhador Quadra:"));
    LED_Premio24 = prizeEdit("LED_Premio24", QString::fromUtf8("Prêmio Quadra:"));
    LED_Acumulado = prizeEdit("LED_Acumulado", QStringLiteral("Valor Acumulado:"));

    auto* fields = new QGridLayout;
    place(fields, LED_Concurso, 0, 0);
    fields->addWidget(LAB_Data_Conc, 0, 2);
    fields->addWidget(DTP_Data_Conc, 0, 3);
    place(fields, LED_Ganhador16, 1, 0);
    place(fields, LED_Premio16, 1, 2);
    place(fields, LED_Ganhador25, 2, 0);
    place(fields, LED_Premio25, 2, 2);
    place(fields, LED_Ganhador24, 3, 0);
    place(fields, LED_Premio24, 3, 2);
    place(fields, LED_Acumulado, 4, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(fields);
    layout->addLayout(bottomControls());
}

ContestEntry TForm_Resultado_MSCad::entry() const
{
    ContestEntry contest;
    // Mega-Sena has one draw, so draws holds a single tiers() value built from the three winner
    // and prize pairs.
    contest.draws = {tiers(LED_Ganhador16, LED_Premio16, LED_Ganhador25, LED_Premio25,
                           LED_Ganhador24, LED_Premio24)};
    // The accumulated value is kept as text, not parsed: a field holding 1.000,00 gives
    // "Estimativa: R$ 1.000,00".
    contest.observ = QStringLiteral("Estimativa: R$ ") + LED_Acumulado->text();
    return contest;
}

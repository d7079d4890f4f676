/*
 * Builds the manual entry window for a Dupla Sena contest on top of ResultEntryWindow and turns
 * its fields into a ContestEntry. The constructor adds two grids of 50 numbers, one per draw, each
 * with a legend of the same colour, then a winners and a prize edit for Sena, Quina and Quadra of
 * each draw and the accumulated value. The fields are laid out with the first draw on the left and
 * the second on the right. entry() groups the edits by draw, Sena, Quina and Quadra in that order,
 * and passes the accumulated text as the observation.
 */
#include "results/Unid_Resultado_DSCad.h"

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

namespace {

// The first draw's grid and legend share SkyBlue, the second's share MoneyGreen, so the legend
// tells which grid is which draw.
const QColor SkyBlue(0xa6, 0xca, 0xf0);
const QColor MoneyGreen(0xc0, 0xdc, 0xc0);

// A centred caption on a coloured face; setAutoFillBackground is what makes the label paint the
// Window colour set in its palette.
QLabel* legend(const char* name, const QString& caption, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette background = label->palette();
    background.setColor(QPalette::Window, colour);
    label->setPalette(background);
    return label;
}

} // namespace

TForm_Resultado_DSCad::TForm_Resultado_DSCad(QWidget* parent)
    : ResultEntryWindow(Lottery::DuplaSena, QStringLiteral(".: Inserir Novo Resultado :."), parent)
{
    setObjectName(QStringLiteral("TForm_Resultado_DSCad"));
    QFrame* first =
        addGrid("PAN_Sorteio1", QString::fromUtf8("1º sorteio"), 50, QSize(30, 20), SkyBlue);
    QLabel* firstLegend = legend("PAN_Legenda1", QStringLiteral("Primeiro Sorteio"), SkyBlue, this);
    QFrame* second =
        addGrid("PAN_Sorteio2", QString::fromUtf8("2º sorteio"), 50, QSize(30, 20), MoneyGreen);
    QLabel* secondLegend =
        legend("PAN_Legenda2", QStringLiteral("Segundo Sorteio"), MoneyGreen, this);

    // Tab order follows creation: Sena 1, Sena 2, Quina 1, Quina 2, Quadra 1, Quadra 2.
    LED_Ganhador16 = winnersEdit("LED_Ganhador16", QStringLiteral("Ganhador Sena 1:"));
    LED_Premio16 = prizeEdit("LED_Premio16", QString::fromUtf8("Prêmio Sena 1:"));
    LED_Ganhador26 = winnersEdit("LED_Ganhador26", QStringLiteral("Ganhador Sena 2:"));
    LED_Premio26 = prizeEdit("LED_Premio26", QString::fromUtf8("Prêmio Sena 2:"));
    LED_Ganhador15 = winnersEdit("LED_Ganhador15", QStringLiteral("Ganhador Quina 1:"));
    LED_Premio15 = prizeEdit("LED_Premio15", QString::fromUtf8("Prêmio Quina 1:"));
    LED_Ganhador25 = winnersEdit("LED_Ganhador25", QStringLiteral("Ganhador Quina 2:"));
    LED_Premio25 = prizeEdit("LED_Premio25", QString::fromUtf8("Prêmio Quina 2:"));
    LED_Ganhador14 = winnersEdit("LED_Ganhador14", QStringLiteral("Ganhador Quadra 1:"));
    LED_Premio14 = prizeEdit("LED_Premio14", QString::fromUtf8("Prêmio Quadra 1:"));
    LED_Ganhador24 = winnersEdit("LED_Ganhador24", QStringLiteral("Ganhador Quadra 2:"));
    LED_Premio24 = prizeEdit("LED_Premio24", QString::fromUtf8("Prêmio Quadra 2:"));
    LED_Acumulado = labelledEdit("LED_Acumulado", QStringLiteral("Valor Acumulado:"));
    // The edit starts with this prefix, and entry() passes whatever text is there as the
    // observation, prefix included if it is left.
    LED_Acumulado->setText(QStringLiteral("Estimativa: R$ "));

    auto* grids = new QGridLayout;
    grids->addWidget(first, 0, 0);
    grids->addWidget(firstLegend, 1, 0);
    grids->addWidget(second, 0, 1);
    grids->addWidget(secondLegend, 1, 1);

    auto* fields = new QGridLayout;
    place(fields, LED_Concurso, 0, 0);
    fields->addWidget(LAB_Data_Conc, 0, 2);
    fields->addWidget(DTP_Data_Conc, 0, 3);
    const QList<QPair<QLineEdit*, QLineEdit*>> tiers{
        {LED_Ganhador16, LED_Premio16}, {LED_Ganhador26, LED_Premio26},
        {LED_Ganhador15, LED_Premio15}, {LED_Ganhador25, LED_Premio25},
        {LED_Ganhador14, LED_Premio14}, {LED_Ganhador24, LED_Premio24}};
    for (int i = 0; i < tiers.size(); ++i) {
        // First draw on the left, second draw on the right.
        const int row = 1 + i / 2 * 2;
        // Even i (first draw) gives column 0, odd i (second draw) column 4, to the right of the
        // date in columns 2 and 3.
        const int column = i % 2 * 4;
        place(fields, tiers[i].first, row, column);
        place(fields, tiers[i].second, row + 1, column);
    }
    place(fields, LED_Acumulado, 7, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(fields);
    layout->addLayout(bottomControls());
}

ContestEntry TForm_Resultado_DSCad::entry() const
{
    ContestEntry contest;
    // The first list holds the first draw, the second list the second draw; each is built Sena,
    // Quina, Quadra, not in the tab order of creation.
    contest.draws = {tiers(LED_Ganhador16, LED_Premio16, LED_Ganhador15, LED_Premio15,
                           LED_Ganhador14, LED_Premio14),
                     tiers(LED_Ganhador26, LED_Premio26, LED_Ganhador25, LED_Premio25,
                           LED_Ganhador24, LED_Premio24)};
    contest.observ = LED_Acumulado->text();
    return contest;
}

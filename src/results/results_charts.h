#pragma once
#include "results/results_statistics.h"
#include "statistics/bar_chart.h"

#include <QList>

namespace ResultsCharts {

// Frequency and delay of every number of a lottery over a run of draws (ordered by contest).
struct NumberSeries
{
    int highest = 0;
    int draws = 0;
    int contests = 0;
    // Index number - 1.
    QList<int> frequency;
    // How many contests of the selection came after the last one that drew the number; every
    // contest of the selection when it was not drawn.
    QList<int> delay;
    // draws x 6 / highest: what each number would have with an even share.
    double expected = 0;
    // What was counted, added to the charts' titles (empty: nothing is added).
    QString selection;
};

// The lottery, the draws and the contests counted: "Dupla Sena, sorteio 2, concursos 1000 a
// 1400"; "nenhum concurso" when there is no draw.
QString selectionText(StatisticsDraws kind, const QList<ContestDraw>& draws);

NumberSeries numberSeries(const QList<ContestDraw>& draws, int highest);
// The series of the draws of a selection, named by selectionText.
NumberSeries numberSeries(const QList<ContestDraw>& draws, StatisticsDraws kind);
BarChart frequencyChart(const NumberSeries& series);
BarChart delayChart(const NumberSeries& series);
NumberHistoryChart numberHistory(const QList<ContestDraw>& draws, int number, StatisticsDraws kind);

// The highest number of the lottery whose draws the statistics count.
int highestNumber(StatisticsDraws draws);

} // namespace ResultsCharts

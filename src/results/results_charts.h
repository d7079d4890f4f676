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
};

NumberSeries numberSeries(const QList<ContestDraw>& draws, int highest);
BarChart frequencyChart(const NumberSeries& series);
BarChart delayChart(const NumberSeries& series);
NumberHistoryChart numberHistory(const QList<ContestDraw>& draws, int number, int highest);

// The highest number of the lottery whose draws the statistics count.
int highestNumber(StatisticsDraws draws);

} // namespace ResultsCharts

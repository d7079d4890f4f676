#pragma once
#include "results/results_statistics.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// A bar chart described without widgets: what the chart windows draw, the data table a screen
// reader reads and what the printed listing shows.
struct BarChart
{
    enum class Mark
    {
        None,
        High, // the most drawn, or the longest absent
        Low   // the least drawn
    };

    QString title;
    QString categoryTitle;
    QString valueTitle;
    // What one unit of a value is called when a bar is read aloud ("vezes", "concursos").
    QString unit;
    QStringList labels;
    QList<int> values;
    QList<Mark> marks;
    // What the marked bars are ("mais sorteada", "menos sorteada"): legend and spoken text.
    QString highName;
    QString lowName;
    // Bars from left to right, or from the top down.
    bool horizontal = false;
    // A reference value drawn across the bars, with its name (the expected frequency).
    std::optional<double> reference;
    QString referenceName;
    // The data as a table: its column titles and one row per bar.
    QStringList tableHeader;
    QList<QStringList> tableRows;

    int size() const { return int(values.size()); }
    // "Dezena 05: 312 vezes, mais sorteada".
    QString barText(int index) const;
};

// A line chart of one number over the contests of a selection.
struct NumberHistoryChart
{
    QString title;
    // x the contest, y the count up to and including it.
    QList<QPointF> cumulative;
    // x the contest, y what an even share of the draws would give by then.
    QList<QPointF> expected;
};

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

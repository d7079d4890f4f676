#pragma once
#include "statistics/bar_chart.h"

#include <QList>

#include <optional>

class TForm_Dados;

// The most drawn combinations of a frequency table, for its chart.
namespace CombinationRanking {

struct RankedCombination
{
    QList<int> numbers;
    int count = 0;
};

// The combinations of a table (size 1 to 4) most often drawn in a lottery, the counts of its
// draw codes added together: most drawn first, ties by their numbers; at most `limit`. Empty
// after a database failure, shown in the error box.
std::optional<QList<RankedCombination>> topCombinations(TForm_Dados& dados, int size, int lottery,
                                                        int limit);

// The last contest counted into a table for a lottery (0: none). Empty after a database
// failure, shown in the error box.
std::optional<int> lastCountedContest(TForm_Dados& dados, int size, int lottery);

// The ranking as horizontal bars, the most drawn at the top, titled with the lottery, the draws
// added together and the last contest counted.
BarChart combinationsChart(int size, int lottery, int lastContest,
                           const QList<RankedCombination>& ranking);

} // namespace CombinationRanking

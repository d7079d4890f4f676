/*
 * Builds number statistics and bar charts from a list of draws. numberSeries counts each number's
 * frequency and delay, treating adjacent draws with the same contest as one contest.
 * frequencyChart and delayChart turn a series into a BarChart with labels, a table and marks, and
 * numberHistory traces one number's running count against the expected one. The draws must come
 * ordered by contest for the contest grouping, the delays and the title ranges to hold.
 */
#include "results/results_charts.h"

#include "data/shared_routines.h"

#include <algorithm>

namespace ResultsCharts {

namespace {

// Two-digit labels, for example 5 becomes "05".
QString numberLabel(int number)
{
    return ZerosEsquerda(number, 2);
}

// The numbers of every table row: number, frequency, delay.
void fillTable(BarChart& chart, const NumberSeries& series)
{
    chart.tableHeader = {QStringLiteral("Dezena"), QString::fromUtf8("Frequência"),
                         QStringLiteral("Atraso")};
    // Row i describes number i + 1.
    for (int i = 0; i < series.highest; ++i)
        chart.tableRows << QStringList{numberLabel(i + 1), QString::number(series.frequency[i]),
                                       QString::number(series.delay[i])};
}

// "Frequência das dezenas - Mega Sena, concursos 1 a 2700".
QString titled(const QString& title, const QString& selection)
{
    // An empty selection leaves the title alone.
    return selection.isEmpty() ? title : title + QStringLiteral(" - ") + selection;
}

BarChart numberChart(const NumberSeries& series, const QList<int>& values)
{
    BarChart chart;
    chart.categoryTitle = QStringLiteral("Dezena");
    for (int i = 0; i < series.highest; ++i)
        chart.labels << numberLabel(i + 1);
    chart.values = values;
    // Every bar starts unmarked; frequencyChart and delayChart set High and Low afterwards.
    chart.marks = QList<BarChart::Mark>(series.highest, BarChart::Mark::None);
    fillTable(chart, series);
    return chart;
}

} // namespace

int highestNumber(StatisticsDraws draws)
{
    // Every Dupla Sena selection uses numbers 1 to 50.
    return draws == StatisticsDraws::MegaSena ? 60 : 50;
}

QString selectionText(StatisticsDraws kind, const QList<ContestDraw>& draws)
{
    QString text;
    switch (kind) {
    case StatisticsDraws::Sorteio1:
        text = QStringLiteral("Dupla Sena, sorteio 1");
        break;
    case StatisticsDraws::Sorteio2:
        text = QStringLiteral("Dupla Sena, sorteio 2");
        break;
    case StatisticsDraws::Ambos:
        text = QStringLiteral("Dupla Sena, sorteios 1 e 2");
        break;
    case StatisticsDraws::MegaSena:
        text = QStringLiteral("Mega Sena");
        break;
    }
    if (draws.isEmpty())
        return text + QStringLiteral(", nenhum concurso");
    // The range comes from the first and last draw in list order.
    return text + QStringLiteral(", concursos %1 a %2")
                      .arg(draws.first().contest)
                      .arg(draws.last().contest);
}

NumberSeries numberSeries(const QList<ContestDraw>& draws, int highest)
{
    NumberSeries series;
    series.highest = highest;
    series.draws = int(draws.size());
    series.frequency = QList<int>(highest, 0);
    // The index (among the contests of the selection) of the last contest of each number.
    QList<int> lastSeen(highest, -1);
    int contestIndex = -1;
    int previousContest = -1;
    for (const ContestDraw& draw : draws) {
        // Only adjacent draws of the same contest share an index, for example both Dupla Sena
        // draws of one contest.
        if (draw.contest != previousContest) {
            ++contestIndex;
            previousContest = draw.contest;
        }
        for (int number : draw.numbers) {
            // Numbers outside 1..highest are skipped and do not count.
            if (number < 1 || number > highest)
                continue;
            ++series.frequency[number - 1];
            lastSeen[number - 1] = contestIndex;
        }
    }
    series.contests = contestIndex + 1;
    series.delay.reserve(highest);
    for (int i = 0; i < highest; ++i)
        series.delay << series.contests - 1 - lastSeen[i];
    // Counts draws, not contests, so both draws of a Dupla Sena contest add 6 each. For example,
    // 100 draws over 60 numbers expect 10.0.
    series.expected = highest > 0 ? series.draws * 6.0 / highest : 0;
    return series;
}

NumberSeries numberSeries(const QList<ContestDraw>& draws, StatisticsDraws kind)
{
    NumberSeries series = numberSeries(draws, highestNumber(kind));
    series.selection = selectionText(kind, draws);
    return series;
}

BarChart frequencyChart(const NumberSeries& series)
{
    BarChart chart = numberChart(series, series.frequency);
    chart.title = titled(QString::fromUtf8("Frequência das dezenas"), series.selection);
    chart.valueTitle = QString::fromUtf8("Frequência");
    chart.unit = QStringLiteral("vezes");
    chart.highName = QStringLiteral("mais sorteada");
    chart.lowName = QStringLiteral("menos sorteada");
    chart.reference = series.expected;
    chart.referenceName = QStringLiteral("Esperada (%1)").arg(BarChart::decimal(series.expected));
    // Ties all get a mark. High is tested first, so when every frequency is equal, every bar is
    // High.
    if (series.draws > 0) {
        const auto [lowest, highest] =
            std::minmax_element(series.frequency.cbegin(), series.frequency.cend());
        for (int i = 0; i < series.highest; ++i) {
            if (series.frequency[i] == *highest)
                chart.marks[i] = BarChart::Mark::High;
            else if (series.frequency[i] == *lowest)
                chart.marks[i] = BarChart::Mark::Low;
        }
    }
    return chart;
}

BarChart delayChart(const NumberSeries& series)
{
    BarChart chart = numberChart(series, series.delay);
    chart.title = titled(QStringLiteral("Atraso das dezenas"), series.selection);
    chart.valueTitle = QStringLiteral("Concursos sem sair");
    chart.unit = QStringLiteral("concursos");
    chart.highName = QStringLiteral("maior atraso");
    if (series.contests > 0) {
        const int longest = *std::max_element(series.delay.cbegin(), series.delay.cend());
        for (int i = 0; i < series.highest; ++i)
            if (series.delay[i] == longest && longest > 0)
                chart.marks[i] = BarChart::Mark::High;
    }
    return chart;
}

NumberHistoryChart numberHistory(const QList<ContestDraw>& draws, int number, StatisticsDraws kind)
{
    const int highest = highestNumber(kind);
    NumberHistoryChart chart;
    chart.title =
        titled(QString::fromUtf8("Frequência acumulada da dezena %1").arg(numberLabel(number)),
               selectionText(kind, draws));
    int count = 0;
    int drawCount = 0;
    for (int i = 0; i < draws.size(); ++i) {
        const ContestDraw& draw = draws[i];
        ++drawCount;
        count += int(std::count(draw.numbers.cbegin(), draw.numbers.cend(), number));
        // One point per contest, after its last draw.
        if (i + 1 < draws.size() && draws[i + 1].contest == draw.contest)
            continue;
        chart.cumulative << QPointF(draw.contest, count);
        // For example, after 30 draws over 50 numbers the expected count is 3.6.
        chart.expected << QPointF(draw.contest, drawCount * 6.0 / highest);
    }
    return chart;
}

} // namespace ResultsCharts

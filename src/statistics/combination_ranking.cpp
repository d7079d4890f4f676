/*
 * Reads the frequency table of one combination size for a lottery through the shared auxiliary
 * query and turns the ranking into a bar chart. Both queries share one row condition, and
 * setDrawCodes binds the lottery's first and last draw codes into it. Each query closes the query
 * before setting its text, and closes it again only when every step succeeded. combinationsChart
 * then fills labels, values, marks and table rows in the ranking's order, so entry i of each list
 * describes the same combination.
 */
#include "statistics/combination_ranking.h"

#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "statistics/frequency_tables.h"

namespace CombinationRanking {

namespace {

const char* const Titles[] = {"Dezenas mais sorteadas", "Duques mais sorteados",
                              "Ternos mais sorteados", "Quadras mais sorteadas"};
const char* const SizeName[] = {"Dezena", "Duque", "Terno", "Quadra"};

// The rows of a lottery: the condition, and its two draw codes set on the query.
const char* const LotteryRows = "WHERE ( SORTEIO = :P_SRT1 OR SORTEIO = :P_SRT2 )";
// When the lottery has a single draw code, front() and back() are the same code, so both
// parameters hold it and the condition matches only that draw.
void setDrawCodes(SqlQuery& query, int lottery)
{
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    query.setParam(QStringLiteral("P_SRT1"), codes.front());
    query.setParam(QStringLiteral("P_SRT2"), codes.back());
}

} // namespace

std::optional<int> lastCountedContest(TForm_Dados& dados, int size, int lottery)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.close();
    query.setSql({QStringLiteral("SELECT MAX(ULT_CONC)"),
                  QStringLiteral("FROM ") + Frequencias::tableName(size),
                  QLatin1String(LotteryRows)});
    setDrawCodes(query, lottery);
    if (!query.open())
        return std::nullopt;
    // A result with no row is reported as 0, meaning no contest counted; lastError is checked
    // after reading so that a failed fetch still yields an empty result.
    const int last = query.eof() ? 0 : query.value(0).toInt();
    if (!query.lastError().isEmpty())
        return std::nullopt;
    query.close();
    return last;
}

std::optional<QList<RankedCombination>> topCombinations(TForm_Dados& dados, int size, int lottery,
                                                        int limit)
{
    QStringList columns;
    for (int i = 1; i <= size; ++i)
        columns << QStringLiteral("D%1").arg(i);
    const QString numbers = columns.join(QStringLiteral(", "));
    SqlQuery& query = dados.SQQ_Aux;
    query.close();
    // ORDER BY uses the SUM column's position: for size 2 it reads "ORDER BY 3 DESC, D1, D2", so
    // ties fall back to the numbers ascending. ROWS caps the result at limit rows.
    query.setSql({QStringLiteral("SELECT %1, SUM(QUANT)").arg(numbers),
                  QStringLiteral("FROM ") + Frequencias::tableName(size),
                  QLatin1String(LotteryRows), QStringLiteral("GROUP BY ") + numbers,
                  QStringLiteral("ORDER BY %1 DESC, %2").arg(size + 1).arg(numbers),
                  QStringLiteral("ROWS %1").arg(limit)});
    setDrawCodes(query, lottery);
    if (!query.open())
        return std::nullopt;
    QList<RankedCombination> ranking;
    // The first size columns of a row are the numbers and column size holds the summed count.
    for (; !query.eof(); query.next()) {
        RankedCombination combination;
        for (int i = 0; i < size; ++i)
            combination.numbers << query.value(i).toInt();
        combination.count = query.value(size).toInt();
        ranking << combination;
    }
    if (!query.lastError().isEmpty())
        return std::nullopt; // a row could not be read; the error was shown
    query.close();
    return ranking;
}

BarChart combinationsChart(int size, int lottery, int lastContest,
                           const QList<RankedCombination>& ranking)
{
    BarChart chart;
    // size must be 1 to 4 to index Titles and SizeName; any lottery other than Mega Sena is titled
    // as Dupla Sena.
    chart.title =
        QLatin1String(Titles[size - 1]) +
        (lottery == Lottery::MegaSena ? QStringLiteral(" - Mega Sena")
                                      : QStringLiteral(" - Dupla Sena, sorteios 1 e 2 somados")) +
        (lastContest > 0 ? QString::fromUtf8(", até o concurso %1").arg(lastContest)
                         : QStringLiteral(", nenhum concurso contado"));
    chart.categoryTitle = QLatin1String(SizeName[size - 1]);
    chart.valueTitle = QString::fromUtf8("Frequência");
    chart.unit = QStringLiteral("vezes");
    chart.horizontal = true;
    chart.tableHeader = {chart.categoryTitle, chart.valueTitle};
    for (const RankedCombination& combination : ranking) {
        QStringList texts;
        for (int number : combination.numbers)
            texts << ZerosEsquerda(number, 2);
        chart.labels << texts.join(QLatin1Char('-'));
        chart.values << combination.count;
        chart.marks << BarChart::Mark::None;
        // The table row repeats the bar's label and count, so the table reads the same as the
        // chart.
        chart.tableRows << QStringList{chart.labels.back(), QString::number(combination.count)};
    }
    return chart;
}

} // namespace CombinationRanking

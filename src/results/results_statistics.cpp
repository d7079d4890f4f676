/*
 * Counts how often numbers, grid lines and grid columns were drawn, and reads from TAB_100 the
 * draws to count. Range texts become contest limits, the limits and the draw selection become one
 * query ordered by contest and draw, and the rows become ContestDraw values. countDrawNumbers
 * feeds these into ResultsCounts, and findExtremes picks the most and least frequent entries of
 * such counts.
 */
#include "results/results_statistics.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"

void ResultsCounts::add(const std::array<int, 6>& draw)
{
    for (int number : draw) {
        if (number < 1 || number > 60)
            continue;
        ++numbers[number];
        ++lines[(number - 1) / 10];
        ++columns[(number - 1) % 10];
    }
}

Extremes findExtremes(const int* counts, int size, bool maximumStartsOnFirst)
{
    Extremes found;
    int highest = 0;
    if (maximumStartsOnFirst)
        found.maximum = 0;
    for (int i = 0; i < size; ++i) {
        // Strict comparison keeps the first of equal counts: for {3, 5, 5, 1} the maximum is index
        // 1 and the minimum index 3. All zeros without maximumStartsOnFirst leave the maximum at
        // -1.
        if (counts[i] > highest) {
            highest = counts[i];
            found.maximum = i;
        }
    }
    int lowest = 9999;
    // Seeding the minimum with the maximum only decides the result for an empty run, where both
    // stay equal.
    found.minimum = found.maximum;
    for (int i = 0; i < size; ++i) {
        if (counts[i] < lowest) {
            lowest = counts[i];
            found.minimum = i;
        }
    }
    return found;
}

namespace {

std::optional<int> rangeLimit(const QString& text)
{
    bool converted = false;
    // Blank text reads as 0, meaning no limit; text such as "-3" becomes "0-3", which fails to
    // convert and is reported.
    const int limit = (QLatin1Char('0') + text.trimmed()).toInt(&converted);
    if (converted)
        return limit;
    MessageService::error(QString::fromUtf8("'%1' não é um número inteiro válido.").arg(text));
    return std::nullopt;
}

} // namespace

std::optional<QList<ContestDraw>> readResultDraws(TForm_Dados& dados, StatisticsDraws draws,
                                                  int firstContest, int lastContest)
{
    // Mega-Sena keeps 60 for both codes, and a single Dupla Sena draw repeats its code, so both
    // terms of the OR match the same rows.
    int firstDraw = 60;
    int secondDraw = 60;
    switch (draws) {
    case StatisticsDraws::Sorteio1:
        firstDraw = secondDraw = 1;
        break;
    case StatisticsDraws::Sorteio2:
        firstDraw = secondDraw = 2;
        break;
    case StatisticsDraws::Ambos:
        firstDraw = 1;
        secondDraw = 2;
        break;
    case StatisticsDraws::MegaSena:
        break;
    }

    SqlQuery& query = dados.SQQ_Aux;
    query.setSql(
        {QStringLiteral("SELECT CONCURSO, D1, D2, D3, D4, D5, D6"), QStringLiteral("FROM TAB_100"),
         QStringLiteral("WHERE"), QStringLiteral("( SORTEIO = :P_SORT1 OR SORTEIO = :P_SORT2 )"),
         QStringLiteral("AND CONCURSO >= :P_CONC1"), QStringLiteral("AND CONCURSO <= :P_CONC2"),
         QStringLiteral("ORDER BY CONCURSO, SORTEIO")});
    query.setParam(QStringLiteral("P_SORT1"), firstDraw);
    query.setParam(QStringLiteral("P_SORT2"), secondDraw);
    query.setParam(QStringLiteral("P_CONC1"), firstContest);
    query.setParam(QStringLiteral("P_CONC2"), lastContest);
    if (!query.open())
        return std::nullopt;
    QList<ContestDraw> result;
    for (; !query.eof(); query.next()) {
        ContestDraw draw;
        draw.contest = query.value(0).toInt();
        for (int i = 0; i < 6; ++i)
            draw.numbers[i] = query.value(1 + i).toInt();
        result << draw;
    }
    if (!query.lastError().isEmpty())
        return std::nullopt; // a row could not be read; the error was shown
    query.close();
    return result;
}

std::optional<QList<ContestDraw>> readResultDraws(TForm_Dados& dados, StatisticsDraws draws,
                                                  bool withRange, const QString& fromText,
                                                  const QString& toText)
{
    int firstContest = 1;
    int lastContest = 999999;
    if (withRange) {
        const std::optional<int> from = rangeLimit(fromText);
        // The upper limit is read only when the lower one converted, so one bad text shows one
        // error.
        const std::optional<int> to = from ? rangeLimit(toText) : std::nullopt;
        if (!to)
            return std::nullopt;
        // A limit of 0 keeps the default bound on its side, 1 or 999999.
        if (*from > 0)
            firstContest = *from;
        if (*to > 0)
            lastContest = *to;
    }
    return readResultDraws(dados, draws, firstContest, lastContest);
}

ResultsCounts countDrawNumbers(const QList<ContestDraw>& draws)
{
    ResultsCounts counts;
    for (const ContestDraw& draw : draws)
        counts.add(draw.numbers);
    return counts;
}

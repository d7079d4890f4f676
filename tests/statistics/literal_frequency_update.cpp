/*
 * Counts contests first to last into the frequency table of tuples of `size` numbers. For each
 * contest and each draw code of the lottery, the data module's SQQ_Res yields that draw's six
 * numbers; each combination of `size` of them is then looked up in SQQ_Aux and written back with
 * QUANT one higher through SQQ_Upd. All three queries are shared members of the data module, so
 * the statements set here replace whatever they held before, and a progress text goes to the
 * message area once per contest.
 */
#include "literal_frequency_update.h"

#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "statistics/combinations.h"
#include "statistics/frequency_tables.h"

namespace {

// Equality conditions on D1 to D4 for tables of 2, 3 or 4 numbers; any size above 3 gets all four
// columns, and size 1 returns nothing because both callers write their own D1 condition.
QStringList numberConditions(int size)
{
    switch (size) {
    case 1:
        return {};
    case 2:
        return {QStringLiteral(" WHERE D1 = :P_D1 AND D2 = :P_D2")};
    case 3:
        return {QStringLiteral(" WHERE D1 = :P_D1 AND D2 = :P_D2"),
                QStringLiteral("   AND D3 = :P_D3")};
    default:
        return {QStringLiteral(" WHERE D1 = :P_D1 AND D2 = :P_D2"),
                QStringLiteral("   AND D3 = :P_D3 AND D4 = :P_D4")};
    }
}

QStringList lookupLines(int size)
{
    QStringList sql{QStringLiteral("SELECT QUANT"),
                    QStringLiteral("  FROM ") + Frequencias::tableName(size)};
    sql << (size == 1 ? QStringList{QStringLiteral(" WHERE D1 = :P_D1")} : numberConditions(size));
    sql << QStringLiteral("   AND SORTEIO = :P_ST");
    return sql;
}

QStringList updateLines(int size)
{
    QStringList sql{QStringLiteral("UPDATE ") + Frequencias::tableName(size),
                    QStringLiteral("SET QUANT    = :P_QTD"),
                    QStringLiteral("  , ULT_CONC = :P_ULT"),
                    QStringLiteral("  , SORTEIO  = :P_SORT"),
                    QStringLiteral("  , DTA_ULT  = :P_DTA"),
                    QStringLiteral("  , OBSERV   = :P_OBS")};
    // The SORTEIO condition reuses :P_SORT, the same value the SET clause writes, so a row's draw
    // code never changes.
    sql << (size == 1 ? QStringList{QStringLiteral("    WHERE D1 = :P_D1")}
                      : numberConditions(size));
    sql << QStringLiteral(" AND SORTEIO = :P_SORT");
    return sql;
}

} // namespace

void literalFrequencyUpdate(int size, int first, int last, int lottery)
{
    TForm_Dados& dados = *TForm_Dados::instance();
    // Every row updated in this run gets the same OBSERV, taken from the last contest of the range
    // and not from the contest being counted.
    const QString observ = ZerosEsquerda(last, 6);
    dados.SQQ_Aux.setSql(lookupLines(size));
    dados.SQQ_Upd.setSql(updateLines(size));
    // The statements are set even for an empty range.
    if (last < first)
        return;
    for (int contest = first; contest <= last; ++contest) {
        MessageArea::set(QStringLiteral("Processando registro: ") + ZerosEsquerda(contest, 6) +
                         QStringLiteral(" de ") + observ);
        for (int code : Lottery(lottery).drawCodes()) {
            SqlQuery& result = dados.SQQ_Res;
            result.close();
            result.setParam(QStringLiteral("PARM_CONC"), contest);
            result.setParam(QStringLiteral("PARM_SORT"), code);
            result.open();
            // Columns 4 to 9 hold the six numbers, column 1 the contest and column 3 the date;
            // when the draw is missing the numbers stay zero and the contest and date are null,
            // written as contest 0 and a null date.
            const bool found = !result.eof();
            int numbers[6] = {};
            for (int i = 0; i < 6 && found; ++i)
                numbers[i] = result.value(4 + i).toInt();
            const QVariant drawContest = found ? result.value(1) : QVariant();
            const QVariant drawDate = found ? result.value(3) : QVariant();
            // Positions count from 1, as the code subtracts one: for size 2 there are 15 position
            // pairs, and {1, 3} picks the first and third numbers of the draw.
            Combinations::forEach(6, size, [&](const Combinations::Tuple& positions) {
                dados.SQQ_Aux.close();
                for (int i = 0; i < size; ++i)
                    dados.SQQ_Aux.setParam(QStringLiteral("P_D%1").arg(i + 1),
                                           numbers[positions[i] - 1]);
                dados.SQQ_Aux.setParam(QStringLiteral("P_ST"), code);
                dados.SQQ_Aux.open();
                // A missing row reads as QUANT 0, but the UPDATE only changes rows that exist, so
                // an absent combination stays absent.
                const int quant = dados.SQQ_Aux.eof() ? 0 : dados.SQQ_Aux.value(0).toInt();
                for (int i = 0; i < size; ++i)
                    dados.SQQ_Upd.setParam(QStringLiteral("P_D%1").arg(i + 1),
                                           numbers[positions[i] - 1]);
                dados.SQQ_Upd.setParam(QStringLiteral("P_QTD"), quant + 1);
                dados.SQQ_Upd.setParam(QStringLiteral("P_ULT"), drawContest.toInt());
                dados.SQQ_Upd.setParam(QStringLiteral("P_DTA"), drawDate);
                dados.SQQ_Upd.setParam(QStringLiteral("P_OBS"), observ);
                dados.SQQ_Upd.setParam(QStringLiteral("P_SORT"), code);
                dados.SQQ_Upd.execSql();
            });
        }
    }
}

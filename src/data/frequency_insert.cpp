/*
 * Builds the INSERT of one frequency row as text pieces to be joined: one number column and
 * parameter per size step, then draw code, counters, date and remark. Size 2 gives D1, D2 and
 * :P_D1, :P_D2.
 */
#include "data/frequency_insert.h"

QStringList frequencyInsertSql(int size)
{
    QStringList sql;
    // The 1 is literal, so size 3 names table TAB_130.
    sql << QStringLiteral("INSERT INTO TAB_1%1 (").arg(size * 10);
    for (int i = 1; i <= size; ++i)
        sql << QStringLiteral("D%1 ,").arg(i);
    sql << QStringLiteral("SORTEIO ,") << QStringLiteral("QUANT ,") << QStringLiteral("ULT_CONC ,")
        << QStringLiteral("DTA_ULT ,") << QStringLiteral("OBSERV )") << QStringLiteral("VALUES (");
    for (int i = 1; i <= size; ++i)
        sql << QStringLiteral(":P_D%1 ,").arg(i);
    sql << QStringLiteral(":P_SORTEIO ,") << QStringLiteral(":P_QUANT ,")
        << QStringLiteral(":P_ULT_CONC ,") << QStringLiteral(":P_DTA_ULT ,")
        << QStringLiteral(":P_OBSERV )");
    return sql;
}

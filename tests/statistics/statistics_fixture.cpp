/*
 * Writes draws and frequency rows straight into the test database through the data module's fast
 * path, each call in one transaction committed at its end, and reads rows back as text so that
 * tests can compare whole tables with string lists. RecordedMessageArea routes the message area's
 * texts into its own list for as long as it lives.
 */
#include "statistics_fixture.h"

#include "common/message_area.h"
#include "data/firebird_client.h"
#include "statistics/frequency_tables.h"

#include <QTest>

void StatisticsDatabase::addDraw(int contest, int drawCode, const QDate& date,
                                 const std::array<int, 6>& numbers)
{
    Fb::Transaction transaction(dados().fastPath());
    Fb::Statement insert(transaction,
                         "INSERT INTO TAB_100 (CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, "
                         "D5, D6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.setInt(0, contest);
    insert.setInt(1, drawCode);
    insert.setDate(2, date);
    for (int i = 0; i < 6; ++i)
        insert.setInt(3 + i, numbers[i]);
    insert.execute();
    transaction.commit();
}

void StatisticsDatabase::addRows(int size, const std::vector<Row>& rows)
{
    QStringList columns;
    for (int i = 1; i <= size; ++i)
        columns << QStringLiteral("D%1").arg(i);
    Fb::Transaction transaction(dados().fastPath());
    // For size 2 the placeholders read "?, ?, ?, ?, ?, ?, ?": one per number, then SORTEIO, QUANT,
    // ULT_CONC, DTA_ULT and OBSERV at indexes size to size + 4.
    Fb::Statement insert(
        transaction,
        QStringLiteral("INSERT INTO %1 (%2, SORTEIO, QUANT, ULT_CONC, DTA_ULT, "
                       "OBSERV) VALUES (%3?, ?, ?, ?, ?)")
            .arg(Frequencias::tableName(size), columns.join(", "), QString("?, ").repeated(size)));
    // All rows share one prepared statement and one transaction; none is visible until the commit
    // after the loop.
    for (const Row& row : rows) {
        for (int i = 0; i < size; ++i)
            insert.setInt(i, row.numbers[i]);
        insert.setInt(size, row.drawCode);
        insert.setInt(size + 1, row.quant);
        insert.setInt(size + 2, row.lastContest);
        insert.setDate(size + 3, row.lastDate);
        insert.setText(size + 4, row.observ);
        insert.execute();
    }
    transaction.commit();
}

QString StatisticsDatabase::rowText(const QList<int>& numbers, int drawCode, int quant,
                                    int lastContest, const QDate& lastDate, const QString& observ)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number).rightJustified(2, '0');
    // Numbers are padded to two digits and joined by spaces; the last arg call fills %5 and %6
    // together.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(texts.join(' '))
        .arg(drawCode)
        .arg(quant)
        .arg(lastContest)
        .arg(lastDate.toString(Qt::ISODate), observ);
}

QStringList StatisticsDatabase::rows(int size, const QString& where)
{
    QStringList columns;
    for (int i = 1; i <= size; ++i)
        columns << QStringLiteral("D%1").arg(i);
    Fb::Transaction transaction(dados().fastPath());
    // %1 stands twice, in the column list and in ORDER BY, and arg replaces both; `where` goes in
    // raw after WHERE, so callers pass plain SQL such as "QUANT <> 0".
    Fb::Statement select(transaction,
                         QStringLiteral("SELECT %1, SORTEIO, QUANT, ULT_CONC, DTA_ULT, OBSERV "
                                        "FROM %2 %3 ORDER BY %1, SORTEIO")
                             .arg(columns.join(", "), Frequencias::tableName(size),
                                  where.isEmpty() ? QString() : "WHERE " + where));
    select.execute();
    QStringList result;
    while (select.fetch()) {
        QList<int> numbers;
        for (int i = 0; i < size; ++i)
            numbers << int(select.intAt(i));
        result << rowText(numbers, int(select.intAt(size)), int(select.intAt(size + 1)),
                          int(select.intAt(size + 2)), select.dateAt(size + 3),
                          select.textAt(size + 4));
    }
    return result;
}

namespace {
void record(const QString& text, void* context)
{
    // The context is the QStringList the constructor passed in.
    static_cast<QStringList*>(context)->append(text);
}
} // namespace

RecordedMessageArea::RecordedMessageArea()
{
    MessageArea::install(record, &texts);
}

RecordedMessageArea::~RecordedMessageArea()
{
    // Uninstalling stops the message area from writing into texts once this object is gone.
    MessageArea::install(nullptr, nullptr);
}

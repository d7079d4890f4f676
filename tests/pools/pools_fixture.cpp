/*
 * Fills the pool tables of a PoolsDatabase and reads them back. addPlayer, addPool and
 * addParticipant each insert one row through execute and return the table's highest key as the new
 * row's key. addBet inserts one bet with its amount and optional hits, and addBets writes many
 * bets through one prepared statement. rows turns any query into text lines that tests compare,
 * and resultDraw builds the HistoryDraw rows that tests store as results.
 */
#include "pools_fixture.h"

#include "data/firebird_client.h"

#include <QTest>

// Opens its own transaction on the fast path and commits it only after every row is fetched; each
// column becomes null, a Money in decimal text such as 9000.00, or trimmed text, so trailing
// padding never reaches the comparisons.
QStringList PoolsDatabase::rows(const QString& sql)
{
    Fb::Transaction transaction(dados().fastPath());
    Fb::Statement statement(transaction, sql);
    statement.execute();
    QStringList result;
    while (statement.fetch()) {
        QStringList columns;
        for (int c = 0; c < statement.columnCount(); ++c) {
            const QVariant value = statement.valueAt(c);
            if (value.isNull())
                columns << QStringLiteral("null");
            else if (value.typeId() == qMetaTypeId<Money>())
                columns << value.value<Money>().toDecimalText();
            else
                columns << statement.textAt(c).trimmed();
        }
        result << columns.join(QLatin1Char('|'));
    }
    transaction.commit();
    return result;
}

int PoolsDatabase::addPlayer(const QString& name)
{
    execute(QStringLiteral("INSERT INTO TAB_210 (NOME, CPF, SEXO) VALUES (?, '', 'M')"), {name});
    // The new row's key is taken as the table's highest key, which holds only while keys grow and
    // nothing else inserts in between.
    return scalar(QStringLiteral("SELECT MAX(PK_TAB_210_NUR) FROM TAB_210")).toInt();
}

int PoolsDatabase::addPool(int lottery, const QString& description)
{
    execute(QStringLiteral("INSERT INTO TAB_220 (DESCRICAO, TIP_JOGO, DTA_JOGO, CONC_INICIAL, "
                           "CONC_FINAL) VALUES (?, ?, ?, 1, 2)"),
            {description, lottery, QDate(2010, 5, 1)});
    return scalar(QStringLiteral("SELECT MAX(PK_TAB_220_NUR) FROM TAB_220")).toInt();
}

int PoolsDatabase::addParticipant(int pool, int player, int shares, bool paid)
{
    execute(QStringLiteral("INSERT INTO TAB_230 (FK_TAB_220_NUR, FK_TAB_210_NUR, QTD_COTAS, "
                           "IND_PAGTO) VALUES (?, ?, ?, ?)"),
            {pool, player, shares, paid ? 1 : 0});
    return scalar(QStringLiteral("SELECT MAX(PK_TAB_230_NUR) FROM TAB_230")).toInt();
}

void PoolsDatabase::addBet(int pool, const std::array<int, 6>& numbers, qint64 cents,
                           std::optional<int> hits)
{
    QVariantList values{pool};
    for (int number : numbers)
        values << number;
    values << QVariant::fromValue(Money::fromCents(cents));
    // Without hits, CONF_ACERTO is stored as null.
    values << (hits ? QVariant(*hits) : QVariant());
    execute(QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, D6, "
                           "VAL_APOSTA, CONF_ACERTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
}

void PoolsDatabase::addBets(int pool, int count)
{
    // One transaction and one prepared statement serve every bet, and the transaction is committed
    // once after the last insert.
    Fb::Transaction transaction(dados().fastPath());
    Fb::Statement insert(transaction, QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, "
                                                     "D3, D4, D5, D6, VAL_APOSTA) VALUES (?, ?, "
                                                     "?, ?, ?, ?, ?, ?)"));
    std::array<int, 6> numbers{1, 2, 3, 4, 5, 6};
    for (int bet = 0; bet < count; ++bet) {
        insert.setInt(0, pool);
        for (int i = 0; i < 6; ++i)
            insert.setInt(i + 1, numbers[i]);
        // Amounts out of step with the numbers, so that sorting by value reorders the bets.
        insert.setMoney(7, Money::fromCents(100 + (bet * 37) % 1000));
        // For example, bet 1 costs 137 cents, bet 27 costs 1099 and bet 28 wraps back to 136.
        insert.execute();
        // The next combination of six numbers out of 1..60.
        int i = 5;
        // Moves back from the last position while it holds its highest value, 55 + i, then raises
        // that number and restarts the later ones right after it: {1, 2, 3, 4, 5, 60} becomes {1,
        // 2, 3, 4, 6, 7}.
        while (numbers[i] == 60 - (5 - i))
            --i;
        ++numbers[i];
        for (int j = i + 1; j < 6; ++j)
            numbers[j] = numbers[j - 1] + 1;
    }
    transaction.commit();
}

void PoolsDatabase::keepPools(int highest, const QList<int>& kept)
{
    for (int number = 1; number <= highest; ++number)
        addPool(26, QStringLiteral("BOLAO %1").arg(number));
    // Deletes by a key equal to the pool number, so the pools just created must have taken keys 1
    // to highest, as they do in an empty table.
    for (int number = 1; number <= highest; ++number)
        if (!kept.contains(number))
            execute(QStringLiteral("DELETE FROM TAB_220 WHERE PK_TAB_220_NUR = ?"), {number});
}

HistoryDraw resultDraw(int contest, int drawCode, const std::array<int, 6>& numbers, qint64 four,
                       qint64 five, qint64 six)
{
    HistoryDraw result;
    result.contest = contest;
    result.drawCode = drawCode;
    // Dates grow by one day per contest from a fixed start, and each tier has one winner with the
    // prize given in cents.
    result.date = QDate(2010, 1, 1).addDays(contest);
    result.numbers = numbers;
    result.four = HistoryDraw::Tier{1, Money::fromCents(four)};
    result.five = HistoryDraw::Tier{1, Money::fromCents(five)};
    result.six = HistoryDraw::Tier{1, Money::fromCents(six)};
    return result;
}

// The checking of a pool's bets against the results, on a real embedded database: the rows it
// writes, each bet's best result, one transaction per run, and the same outcome as a plain
// loop that matches numbers as texts.
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "pools/conferencia.h"
#include "pools/som.h"
#include "pools_fixture.h"
#include "support/results_history.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

// Registers the vector of draws as a meta type so that it can be a column of the data tables and
// be fetched with QFETCH.
Q_DECLARE_METATYPE(std::vector<HistoryDraw>)

namespace {

using Numbers = std::array<int, 6>;

// Each bet's best contest, hits and prize as the checking leaves them on the bets, in key order.
const QString BestResults =
    QStringLiteral("SELECT PK_TAB_240_NUR, CONF_CONC, CONF_ACERTO, CONF_PREMIO FROM TAB_240 "
                   "ORDER BY 1");
// Every checking row with its pool, bet, contest, draw code, prize, hits and observation, in key
// order.
const QString CheckingRows =
    QStringLiteral("SELECT PK_TAB_250_NUR, FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                   "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV FROM TAB_250 ORDER BY 1");

// The checking done the plain way: the drawn numbers as a text of pairs, each looked for in
// the bet written as "(nn)" six times, bet after bet, draw after draw.
struct Reference
{
    QStringList bestResults;  // as BestResults reads them
    QStringList checkingRows; // as CheckingRows reads them

    // The expected rows are built without the database: checking-row keys count from 1 in draw
    // order, then in bet order within a draw, and a row is written only for three or more hits.
    Reference(int pool, const std::vector<std::pair<int, Numbers>>& bets,
              const std::vector<HistoryDraw>& draws)
    {
        struct Best
        {
            // With no draw at all, a bet stays at contest 0, 0 hits and a prize printed as 0.00.
            int contest = 0, hits = 0;
            Money prize;
        };
        std::vector<Best> best(bets.size());
        int key = 0;
        for (const HistoryDraw& result : draws) {
            // For {1, 2, 3, 4, 40, 50} the text is 010203044050, and each pair is read back with
            // mid(2 * i, 2).
            QString drawn;
            for (int number : result.numbers)
                drawn += ZerosEsquerda(number, 2);
            for (std::size_t b = 0; b < bets.size(); ++b) {
                QString bet;
                for (int number : bets[b].second)
                    bet += QLatin1Char('(') + ZerosEsquerda(number, 2) + QLatin1Char(')');
                int hits = 0;
                for (int i = 0; i < 6; ++i)
                    hits += bet.contains(drawn.mid(2 * i, 2)) ? 1 : 0;
                // Below four hits the six tier is picked, but the next line then zeroes the prize;
                // an empty tier also pays nothing.
                std::optional<HistoryDraw::Tier> tier = hits == 4   ? result.four
                                                        : hits == 5 ? result.five
                                                                    : result.six;
                const Money prize = hits >= 4 && tier ? tier->prize : Money();
                if (hits > 2)
                    checkingRows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|Zephano")
                                        .arg(++key)
                                        .arg(pool)
                                        .arg(bets[b].first)
                                        .arg(result.contest)
                                        .arg(result.drawCode)
                                        .arg(prize.toDecimalText())
                                        .arg(hits);
                // A tie replaces the earlier best, so the later of equal results stays and a bet
                // without hits ends on the last draw processed.
                if (hits >= best[b].hits)
                    best[b] = {result.contest, hits, prize};
            }
        }
        // Bets are listed in the order received, which is key order as addRandomBets hands them
        // out.
        for (std::size_t b = 0; b < bets.size(); ++b)
            bestResults << QStringLiteral("%1|%2|%3|%4")
                               .arg(bets[b].first)
                               .arg(best[b].contest)
                               .arg(best[b].hits)
                               .arg(best[b].prize.toDecimalText());
    }
};

// 400 random bets of the pool, and some drawn ones so that every kind of hit shows up; every
// third one has a twin in the other pool, stored before it with 2 hits. The pool's bets with
// their keys (the first bets of the database).
std::vector<std::pair<int, Numbers>> addRandomBets(PoolsDatabase& db, int lottery, int pool,
                                                   int other, const std::vector<HistoryDraw>& drawn)
{
    // Counts every bet stored, twins included, so these keys match the database only when it held
    // no bets before.
    int key = 0;
    const int highest = lottery == 26 ? 50 : 60;
    // A fixed seed per lottery gives the same bets on every run.
    QRandomGenerator random(20100900 + lottery);
    std::vector<std::pair<int, Numbers>> bets;
    for (int b = 0; b < 400; ++b) {
        Numbers numbers{};
        // Bets 0, 40, 80 and so on copy a drawn result; of these, bets 40, 120, 200 and so on
        // clear one number, at positions 0, 1, 2 and on, to be chosen again below.
        if (b % 40 == 0) {
            numbers = drawn[random.bounded(int(drawn.size()))].numbers;
            if (b % 80 == 40)
                numbers[b / 80 % 6] = 0; // five of the six, the sixth at random
        }
        std::vector<int> chosen(numbers.begin(), numbers.end());
        // The cleared number is dropped, and the loop adds distinct random numbers until six
        // remain.
        chosen.erase(std::remove(chosen.begin(), chosen.end(), 0), chosen.end());
        while (chosen.size() < 6) {
            const int number = random.bounded(1, highest + 1);
            if (std::find(chosen.begin(), chosen.end(), number) == chosen.end())
                chosen.push_back(number);
        }
        std::sort(chosen.begin(), chosen.end());
        std::copy(chosen.begin(), chosen.end(), numbers.begin());
        // Bets 0, 3, 6 and so on up to 399 get a twin, 134 in all; because the twin is stored
        // first, bet 0 takes key 2 and bet 1 takes key 3.
        if (b % 3 == 0) {
            db.addBet(other, numbers, 100, 2);
            ++key;
        }
        db.addBet(pool, numbers);
        bets.push_back({++key, numbers});
    }
    return bets;
}

// The draws of the history in contests first..last.
std::vector<HistoryDraw> drawsIn(const std::vector<HistoryDraw>& history, int first, int last)
{
    std::vector<HistoryDraw> inRange;
    // Both ends of the range are included, and the history's order is kept.
    std::copy_if(history.begin(), history.end(), std::back_inserter(inRange),
                 [&](const HistoryDraw& d) { return d.contest >= first && d.contest <= last; });
    return inRange;
}

// The key and record version of each row of the table (of the pool's bets), in key order: a
// write gives a row a new version.
QStringList versions(PoolsDatabase& db, const QString& table, int pool = 0)
{
    // A zero pool reads the whole table; the key column is named after the table, as
    // PK_TAB_240_NUR for TAB_240.
    return db.rows(
        QStringLiteral("SELECT PK_%1_NUR, RDB$RECORD_VERSION FROM %1 %2 ORDER BY 1")
            .arg(table, pool ? QStringLiteral("WHERE FK_TAB_220_NUR = %1").arg(pool) : QString()));
}

} // namespace

class TestChecking : public QObject
{
    Q_OBJECT
private slots:
    void bestResultAndRows_data();
    void bestResultAndRows();
    void checkingOnePoolEmptiesEveryOther();
    void failureLeavesThePreviousChecking();
    void sameAsThePlainLoopOnRealResults_data();
    void sameAsThePlainLoopOnRealResults();
    void aSecondCheckingWritesOnlyWhatChanged_data();
    void aSecondCheckingWritesOnlyWhatChanged();
    void playableSound_data();
    void playableSound();
};

void TestChecking::bestResultAndRows_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<std::vector<HistoryDraw>>("draws");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("bestResults");
    QTest::addColumn<QStringList>("checkingRows");

    // In the first row the sena pays 900000 cents, shown as 9000.00, and the quadra of draw 2 pays
    // 1500 cents, shown as 15.00; the six hits stay the best result.
    const Numbers bet{1, 2, 3, 4, 5, 6};
    // The bet of the pool is always {1, 2, 3, 4, 5, 6}, marked -99 by the filters.
    QTest::newRow("sena in draw 1, quadra in draw 2")
        << 26
        << std::vector<HistoryDraw>{resultDraw(7, 1, bet, 10, 20, 900000),
                                    resultDraw(7, 2, {1, 2, 3, 4, 40, 50}, 1500, 25000, 700000)}
        << 7 << 7 << QStringList{"1|7|6|9000.00"}
        << QStringList{"1|1|1|7|1|9000.00|6|Zephano", "2|1|1|7|2|15.00|4|Zephano"};
    // Three hits write a checking row and a best result, both with a zero prize, even though the
    // draw has prizes for four to six hits.
    QTest::newRow("a terno pays nothing")
        << 60 << std::vector<HistoryDraw>{resultDraw(5, 60, {1, 2, 3, 40, 50, 60}, 10, 20, 30)} << 5
        << 5 << QStringList{"1|5|3|0.00"} << QStringList{"1|1|1|5|60|0.00|3|Zephano"};
    // None of contests 10 to 12 reaches three hits, so no row is written and the best result stays
    // at contest 12; contest 13 would hit all six but lies outside the range.
    QTest::newRow("no hit keeps the last draw processed")
        << 26 << std::vector<HistoryDraw>{resultDraw(10, 1, {11, 12, 13, 14, 15, 16}),
                                          resultDraw(10, 2, {21, 22, 23, 24, 25, 26}),
                                          resultDraw(11, 1, {31, 32, 33, 34, 35, 36}),
                                          resultDraw(11, 2, {41, 42, 43, 44, 45, 46}),
                                          resultDraw(12, 1, {11, 22, 33, 44, 45, 46}),
                                          resultDraw(12, 2, {12, 23, 34, 45, 47, 48}),
                                          resultDraw(13, 1, {1, 2, 3, 4, 5, 6})}
        << 10 << 12 << QStringList{"1|12|0|0.00"} << QStringList{};
    // Contests 4 and 5 both give five hits, and the later one, paying 777.00, wins; contest 3 pays
    // its quadra of 40.00 and contest 6 gives a terno that pays nothing.
    QTest::newRow("the later of equal draws stays")
        << 60
        << std::vector<HistoryDraw>{resultDraw(3, 60, {1, 2, 3, 4, 50, 60}, 4000),
                                    resultDraw(4, 60, {1, 2, 3, 4, 5, 60}, 1, 88800),
                                    resultDraw(5, 60, {1, 2, 3, 4, 5, 59}, 2, 77700),
                                    resultDraw(6, 60, {1, 2, 3, 50, 51, 52})}
        << 3 << 6 << QStringList{"1|5|5|777.00"}
        << QStringList{"1|1|1|3|60|40.00|4|Zephano", "2|1|1|4|60|888.00|5|Zephano",
                       "3|1|1|5|60|777.00|5|Zephano", "4|1|1|6|60|0.00|3|Zephano"};
}

void TestChecking::bestResultAndRows()
{
    QFETCH(int, lottery);
    QFETCH(std::vector<HistoryDraw>, draws);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, bestResults);
    QFETCH(QStringList, checkingRows);
    PoolsDatabase db;
    const int pool = db.addPool(lottery);
    // The checking must replace the stale -99 in the bet's hits.
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 100, -99);
    ResultsHistory::insert(draws);

    const std::optional<Conferencia::Contagem> counts =
        Conferencia::confere(*TForm_Dados::instance(), pool, lottery, first, last);
    QVERIFY(counts);
    QCOMPARE(db.rows(BestResults), bestResults);
    QCOMPARE(db.rows(CheckingRows), checkingRows);
    // Section 6 of a checking row holds its hits, so each count in the result must match the
    // number of expected rows with that many hits.
    for (int hits = 3; hits <= 6; ++hits)
        QCOMPARE(
            (*counts)[hits],
            int(std::count_if(checkingRows.begin(), checkingRows.end(), [hits](const QString& row) {
                return row.section(QLatin1Char('|'), 6, 6).toInt() == hits;
            })));
    // A successful checking reports no message.
    QVERIFY(db.messages.messages.isEmpty());
}

void TestChecking::checkingOnePoolEmptiesEveryOther()
{
    PoolsDatabase db;
    const int poolA = db.addPool(60);
    const int poolB = db.addPool(60);
    db.addBet(poolA, {1, 2, 3, 10, 11, 12});
    db.addBet(poolB, {1, 2, 3, 4, 20, 21});
    db.addBet(poolB, {1, 2, 3, 4, 5, 21});
    ResultsHistory::insert({resultDraw(8, 60, {1, 2, 3, 4, 5, 6}, 500, 60000)});

    // Pool B's two bets hit four and five numbers, which gives two rows.
    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), poolB, 60, 8, 8));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_250"), 2);
    // Checking pool A leaves only pool A's rows in TAB_250.
    const std::optional<Conferencia::Contagem> counts =
        Conferencia::confere(*TForm_Dados::instance(), poolA, 60, 8, 8);
    QVERIFY(counts);
    QCOMPARE((*counts)[3], 1);
    // Numbering starts again at 1; pool B's bets keep their best results.
    QCOMPARE(db.rows(CheckingRows),
             QStringList{QStringLiteral("1|%1|1|8|60|0.00|3|Zephano").arg(poolA)});
    // Pool B's four and five hits keep their prizes of 500 and 60000 cents, shown as 5.00 and
    // 600.00.
    QCOMPARE(db.rows(BestResults), (QStringList{"1|8|3|0.00", "2|8|4|5.00", "3|8|5|600.00"}));

    // After limpa empties the rows, a new checking numbers them from 1 again.
    QVERIFY(Conferencia::limpa(*TForm_Dados::instance()));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_250"), 0);
    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), poolB, 60, 8, 8));
    QCOMPARE(db.rows("SELECT PK_TAB_250_NUR FROM TAB_250 ORDER BY 1"), (QStringList{"1", "2"}));
}

void TestChecking::failureLeavesThePreviousChecking()
{
    PoolsDatabase db;
    const int poolA = db.addPool(26);
    const int poolB = db.addPool(26);
    db.addBet(poolB, {1, 2, 3, 7, 8, 9});           // bet 1
    db.addBet(poolA, {1, 2, 3, 4, 8, 9}, 100, -99); // bet 2
    db.addBet(poolA, {1, 2, 3, 4, 5, 9}, 100, -99); // bet 3
    ResultsHistory::insert({resultDraw(20, 1, {1, 2, 3, 4, 5, 6}, 100, 2000),
                            resultDraw(20, 2, {30, 31, 32, 33, 34, 35})});
    // Bet 1 hits three numbers in draw 1, so pool B has one row.
    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), poolB, 26, 20, 20));
    const QStringList rowsBefore = db.rows(CheckingRows);
    const QStringList bestBefore = db.rows(BestResults);
    QCOMPARE(rowsBefore.size(), 1);
    // The second checking row of pool A fails, after every best result is written.
    db.executeAsOwner({"CREATE EXCEPTION CHECKING_FAULT 'checking row refused'",
                       "CREATE TRIGGER TAB_250_FAULT FOR TAB_250 BEFORE INSERT AS BEGIN "
                       "IF (NEW.FK_TAB_240_NUR = 3) THEN EXCEPTION CHECKING_FAULT; END",
                       "GRANT USAGE ON EXCEPTION CHECKING_FAULT TO PUBLIC"});

    // The refused row makes the whole checking fail: one message carries the exception text, while
    // pool B's row, every best result and pool A's -99 marks stay as before, so all writes of a
    // run share one transaction.
    QVERIFY(!Conferencia::confere(*TForm_Dados::instance(), poolA, 26, 20, 20));
    QCOMPARE(db.messages.messages.size(), 1);
    QVERIFY(db.messages.messages[0].text.contains("checking row refused"));
    QCOMPARE(db.rows(CheckingRows), rowsBefore);
    QCOMPARE(db.rows(BestResults), bestBefore);
    QCOMPARE(db.rows("SELECT CONF_ACERTO FROM TAB_240 WHERE PK_TAB_240_NUR > 1"),
             (QStringList{"-99", "-99"}));
}

void TestChecking::sameAsThePlainLoopOnRealResults_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("Dupla Sena") << 26 << 1000 << 1199;
    QTest::newRow("Mega-Sena") << 60 << 1500 << 1899;
}

void TestChecking::sameAsThePlainLoopOnRealResults()
{
    QFETCH(int, lottery);
    QFETCH(int, first);
    QFETCH(int, last);
    PoolsDatabase db;
    const std::vector<HistoryDraw> history = ResultsHistory::load(lottery);
    ResultsHistory::insert(history);
    const std::vector<HistoryDraw> inRange = drawsIn(history, first, last);
    // An empty range would let both sides agree with nothing checked.
    QVERIFY(!inRange.empty());

    const int pool = db.addPool(lottery);
    // Bets of another pool lie between this pool's and keep their results.
    const int other = db.addPool(lottery);
    const std::vector<std::pair<int, Numbers>> bets =
        addRandomBets(db, lottery, pool, other, inRange);

    const Reference reference(pool, bets, inRange);
    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), pool, lottery, first, last));
    const QString ofPool = QStringLiteral("SELECT PK_TAB_240_NUR, CONF_CONC, CONF_ACERTO, "
                                          "CONF_PREMIO FROM TAB_240 WHERE FK_TAB_220_NUR = %1 "
                                          "ORDER BY 1");
    QCOMPARE(db.rows(ofPool.arg(pool)), reference.bestResults);
    // The other pool's 134 twins keep a null contest, 2 hits and a null prize.
    QCOMPARE(db.rows(ofPool.arg(other)).filter("|null|2|null").size(), 134);
    QCOMPARE(db.rows(CheckingRows), reference.checkingRows);
    // Four, five and six hits must each occur, so the seeded bets exercise every prize tier.
    for (int hits : {4, 5, 6})
        QVERIFY2(std::any_of(reference.checkingRows.begin(), reference.checkingRows.end(),
                             [hits](const QString& row) {
                                 return row.section(QLatin1Char('|'), 6, 6).toInt() == hits;
                             }),
                 qPrintable(QStringLiteral("no row of %1 hits").arg(hits)));
}

void TestChecking::aSecondCheckingWritesOnlyWhatChanged_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("againFirst");
    QTest::addColumn<int>("againLast");
    // Cents added to the quadra prize of every result before the second checking.
    QTest::addColumn<int>("raisedQuadra");
    // The second checking repeats the range, narrows it, widens it, or follows a raised quadra
    // prize.
    QTest::newRow("the same contests again") << 1500 << 1699 << 1500 << 1699 << 0;
    QTest::newRow("fewer contests") << 1500 << 1699 << 1500 << 1599 << 0;
    QTest::newRow("more contests") << 1500 << 1599 << 1500 << 1699 << 0;
    QTest::newRow("a prize changed") << 1500 << 1699 << 1500 << 1699 << 1;
}

void TestChecking::aSecondCheckingWritesOnlyWhatChanged()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, againFirst);
    QFETCH(int, againLast);
    QFETCH(int, raisedQuadra);
    PoolsDatabase db;
    std::vector<HistoryDraw> history = ResultsHistory::load(60);
    ResultsHistory::insert(history);
    const int pool = db.addPool(60);
    const int other = db.addPool(60);
    const auto bets = addRandomBets(db, 60, pool, other, drawsIn(history, first, last));
    const QString ofPool = QStringLiteral("SELECT PK_TAB_240_NUR, CONF_CONC, CONF_ACERTO, "
                                          "CONF_PREMIO FROM TAB_240 WHERE FK_TAB_220_NUR = %1 "
                                          "ORDER BY 1")
                               .arg(pool);
    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), pool, 60, first, last));
    const QStringList bestBefore = db.rows(ofPool);
    const QStringList rowsBefore = db.rows(CheckingRows);
    // Record versions are taken after the first checking, to tell which rows the second checking
    // rewrites.
    const QStringList betVersions = versions(db, "TAB_240", pool);
    const QStringList rowVersions = versions(db, "TAB_250");
    if (raisedQuadra > 0) {
        // The stored quadra prizes are raised by the given cents, and the in-memory history is
        // raised to match, so the reference expects the new prizes.
        db.executeAsOwner({QStringLiteral("UPDATE TAB_100 SET VAL_P24 = VAL_P24 + %1 / 100.00")
                               .arg(raisedQuadra)});
        for (HistoryDraw& draw : history)
            if (draw.four)
                draw.four->prize = draw.four->prize + Money::fromCents(raisedQuadra);
    }

    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), pool, 60, againFirst, againLast));
    const Reference reference(pool, bets, drawsIn(history, againFirst, againLast));
    QCOMPARE(db.rows(ofPool), reference.bestResults);
    QCOMPARE(db.rows(CheckingRows), reference.checkingRows);

    // A bet or checking row whose values stay as they were is not written again.
    const auto kept = [](const QStringList& before, const QStringList& after,
                         const QStringList& versionsBefore, const QStringList& versionsAfter) {
        // Counts the rows whose text is unchanged at the same position; if such a row has a new
        // record version, the lambda returns -1 - i, so a failure at position 4 gives -5 and the
        // message below recovers 4.
        int count = 0;
        // Only positions present in both lists are compared, because a changed range can add or
        // drop rows.
        for (int i = 0; i < before.size() && i < after.size(); ++i) {
            if (before[i] != after[i])
                continue;
            if (versionsAfter.value(i) != versionsBefore[i])
                return -1 - i;
            ++count;
        }
        return count;
    };
    const int keptBets =
        kept(bestBefore, reference.bestResults, betVersions, versions(db, "TAB_240", pool));
    const int keptRows =
        kept(rowsBefore, reference.checkingRows, rowVersions, versions(db, "TAB_250"));
    QVERIFY2(keptBets >= 0, qPrintable(bestBefore.value(-1 - keptBets)));
    QVERIFY2(keptRows >= 0, qPrintable(rowsBefore.value(-1 - keptRows)));
    // With nothing changed, every bet and every row must keep its version; with any change, at
    // least one bet must be rewritten.
    if (againFirst == first && againLast == last && raisedQuadra == 0) {
        QCOMPARE(keptBets, int(bets.size()));
        QCOMPARE(keptRows, rowsBefore.size());
    } else {
        QVERIFY(keptBets < int(bets.size()));
    }

    // The numbering goes on after the last row.
    db.execute("INSERT INTO TAB_250 (OBSERV) VALUES ('x')");
    QCOMPARE(db.count("SELECT MAX(PK_TAB_250_NUR) FROM TAB_250"),
             int(reference.checkingRows.size()) + 1);
}

void TestChecking::playableSound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("playable");
    const QByteArray sound = readFileBytes(ResultsHistory::fixturesFolder() +
                                           QStringLiteral("/../../../assets/Audios/Ganhou.wav"));
    QVERIFY(sound.size() > 1000);
    // Both chunk offsets assume the format chunk comes before the data chunk, which the reordered
    // copy and the cut at dataAt both rely on.
    const qsizetype formatAt = sound.indexOf("fmt ");
    const qsizetype dataAt = sound.indexOf("data");
    QByteArray noChannels = sound;
    // The channel count follows the chunk id, the chunk size and the two-byte format tag, at
    // offset 10; only its low byte is cleared.
    noChannels[formatAt + 10] = 0;
    QByteArray compressed = sound;
    // Offset 8 holds the format tag, which is 1 for plain PCM.
    compressed[formatAt + 8] = 2; // ADPCM
    QByteArray dataFirst =
        sound.left(12) + sound.mid(dataAt) + sound.mid(formatAt, dataAt - formatAt);

    QTest::newRow("the program's sound") << sound << true;
    // Dropping the last byte leaves fewer samples than the data chunk declares.
    QTest::newRow("samples cut short") << sound.left(sound.size() - 1) << false;
    QTest::newRow("no data chunk") << sound.left(dataAt) << false;
    QTest::newRow("data before format") << dataFirst << false;
    QTest::newRow("no channel") << noChannels << false;
    QTest::newRow("compressed") << compressed << false;
    QTest::newRow("not RIFF") << QByteArray("ID3\x03\x00 not a wave file") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestChecking::playableSound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, playable);
    // tocavel must accept only the unchanged file.
    QCOMPARE(Som::tocavel(bytes), playable);
}

// Supplies main, which runs each private slot once for every row of its _data slot.
QTEST_MAIN(TestChecking)
#include "tst_checking.moc"

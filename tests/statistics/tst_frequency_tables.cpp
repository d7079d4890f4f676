// Building the frequency tables: recreate and reset, on a real embedded database.
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "statistics_fixture.h"

#include <QTest>

// Tests of Frequencias::recreateTable and Frequencias::resetTable against the StatisticsDatabase
// fixture. They check row counts, zeroed counters, key order, progress texts and the single
// message left when a call fails.
class TestFrequencyTables : public QObject
{
    Q_OBJECT
private slots:
    void recreateInsertsEveryCombinationInOrder_data();
    void recreateInsertsEveryCombinationInOrder();
    void recreateOverExistingRowsLeavesNothing();
    void recreateLeavesOtherRowsAlone();
    void resetZeroesOnlyTheChosenLottery();
};

// Each row gives a table size, a lottery code, the expected row count, the first three rows and
// the first and last progress texts. Counts are combinations times draw codes: the 1225 pairs of
// 50 numbers, times draw codes 1 and 2, give 2450. Mega-Sena has the single draw code 60, so its
// singles give 60 rows and its triples C(60,3) = 34220.
void TestFrequencyTables::recreateInsertsEveryCombinationInOrder_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("firstRows");
    QTest::addColumn<QStringList>("progressEnds");

    // The date that every new row of each lottery carries in DTA_ULT; the test matches it against
    // Frequencias::recreateDate.
    const QDate dupla(2001, 11, 1);
    const QDate mega(1993, 3, 11);
    QTest::newRow("TAB_120 Dupla Sena")
        << 2 << 26 << 2450
        << QStringList{StatisticsDatabase::rowText({1, 2}, 1, 0, 0, dupla, "000000"),
                       StatisticsDatabase::rowText({1, 2}, 2, 0, 0, dupla, "000000"),
                       StatisticsDatabase::rowText({1, 3}, 1, 0, 0, dupla, "000000")}
        << QStringList{"Montando TAB_120 - Registro: 01 de 50",
                       "Montando TAB_120 - Registro: 50 de 50"};
    QTest::newRow("TAB_110 Mega-Sena")
        << 1 << 60 << 60
        << QStringList{StatisticsDatabase::rowText({1}, 60, 0, 0, mega, "000000"),
                       StatisticsDatabase::rowText({2}, 60, 0, 0, mega, "000000"),
                       StatisticsDatabase::rowText({3}, 60, 0, 0, mega, "000000")}
        << QStringList{"Montando TAB_110 - Registro: 01 de 60",
                       "Montando TAB_110 - Registro: 60 de 60"};
    // The first rows show the last number changing fastest: 1-2-3, then 1-2-4, then 1-2-5.
    QTest::newRow("TAB_130 Mega-Sena")
        << 3 << 60 << 34220
        << QStringList{StatisticsDatabase::rowText({1, 2, 3}, 60, 0, 0, mega, "000000"),
                       StatisticsDatabase::rowText({1, 2, 4}, 60, 0, 0, mega, "000000"),
                       StatisticsDatabase::rowText({1, 2, 5}, 60, 0, 0, mega, "000000")}
        << QStringList{"Montando TAB_130 - Registro: 01 de 60",
                       "Montando TAB_130 - Registro: 60 de 60"};
}

void TestFrequencyTables::recreateInsertsEveryCombinationInOrder()
{
    QFETCH(int, size);
    QFETCH(int, lottery);
    QFETCH(int, rows);
    QFETCH(QStringList, firstRows);
    QFETCH(QStringList, progressEnds);
    StatisticsDatabase db;
    QStringList progress;

    // The callback records each progress text. One text is expected per number up to the lottery's
    // highest, from "01 de 60" to "60 de 60".
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), size, lottery,
                                       [&](const QString& text) { progress << text; }));

    const QString table = Frequencias::tableName(size);
    // Creation order is key order.
    QStringList columns;
    for (int i = 1; i <= size; ++i)
        columns << QStringLiteral("D%1").arg(i);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), rows);
    // Every row must carry fresh counters, so this filtered count has to equal the total count.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUANT = 0 AND ULT_CONC = 0 "
                                     "AND DTA_ULT = '%2' AND OBSERV = '000000'")
                          .arg(table, Frequencias::recreateDate(lottery).toString(Qt::ISODate))),
             rows);
    QCOMPARE(db.rows(size).mid(0, 3), firstRows);
    // Numbers the rows once by their D columns then SORTEIO, and once by primary key. No row where
    // the two numberings differ means the keys were handed out in that order; for size 2 the
    // columns are "D1, D2".
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT PK_%1_NUR, ROW_NUMBER() OVER "
                                     "(ORDER BY %2, SORTEIO) R, ROW_NUMBER() OVER (ORDER BY "
                                     "PK_%1_NUR) K FROM %1) WHERE R <> K")
                          .arg(table, columns.join(", "))),
             0);
    QCOMPARE(progress.size(), Lottery(lottery).highestNumber());
    QCOMPARE((QStringList{progress.first(), progress.last()}), progressEnds);
}

void TestFrequencyTables::recreateOverExistingRowsLeavesNothing()
{
    StatisticsDatabase db;
    db.addDraw(1, 60, QDate(1996, 3, 11), {4, 5, 30, 33, 41, 52});
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 60, [](const QString&) {}));
    // Counts contest 1, so the table holds non-zero rows that the failed second recreate must
    // leave as they are.
    QVERIFY(AtualizaDezenas(*TForm_Dados::instance(), 1, 1, 60));
    const QStringList before = db.rows(1);

    // Rebuilding on top of existing rows collides with the unique key UK_TAB_110, so the call
    // reports failure.
    QVERIFY(!Frequencias::recreateTable(*TForm_Dados::instance(), 1, 60, [](const QString&) {}));

    QCOMPARE(db.rows(1), before);
    // Exactly one message is shown, and it names the violated key.
    QCOMPARE(db.messages.messages.size(), 1);
    QVERIFY2(db.messages.messages[0].text.contains("UK_TAB_110"),
             qPrintable(db.messages.messages[0].text));
}

// Rows are laid out at counted width and zeroed afterwards: only the ones just created.
void TestFrequencyTables::recreateLeavesOtherRowsAlone()
{
    StatisticsDatabase db;
    // A code 1 pair with counters already set, inserted before the recreate.
    db.execute("INSERT INTO TAB_120 (D1, D2, SORTEIO, QUANT, ULT_CONC, DTA_ULT, OBSERV) "
               "VALUES (50, 51, 1, 7, 1234, '2010-01-02', '001234')");

    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, 26, [](const QString&) {}));

    // 2450 new rows plus the one inserted beforehand.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_120"), 2451);
    // The earlier row keeps its counters, so the zeroing covered only the rows just created.
    QCOMPARE(db.scalar("SELECT QUANT || ' ' || ULT_CONC || ' ' || OBSERV FROM TAB_120 WHERE "
                       "D2 = 51")
                 .toString(),
             QStringLiteral("7 1234 001234"));
}

void TestFrequencyTables::resetZeroesOnlyTheChosenLottery()
{
    StatisticsDatabase db;
    db.addDraw(1, 60, QDate(1996, 3, 11), {4, 5, 30, 33, 41, 52});
    db.addDraw(1, 1, QDate(2001, 11, 6), {7, 15, 24, 41, 48, 50});
    db.addDraw(1, 2, QDate(2001, 11, 6), {9, 37, 41, 43, 44, 49});
    // Both lotteries get a triples table counted from contest 1, so both hold non-zero rows before
    // the reset.
    for (int lottery : {26, 60}) {
        QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 3, lottery,
                                           [](const QString&) {}));
        QVERIFY(AtualizaTernos(*TForm_Dados::instance(), 1, 1, lottery));
    }
    // Rows below draw code 60 are those of Dupla Sena's draws 1 and 2.
    const QStringList dupla = db.rows(3, "SORTEIO < 60");

    QVERIFY(Frequencias::resetTable(*TForm_Dados::instance(), 3, 60));

    QCOMPARE(db.rows(3, "SORTEIO < 60"), dupla);
    // All 34220 Mega-Sena rows are zeroed and dated 1996-03-11, which differs from the 1993-03-11
    // that recreate writes.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_130 WHERE SORTEIO = 60 AND QUANT = 0 AND "
                      "ULT_CONC = 0 AND DTA_ULT = '1996-03-11' AND OBSERV = '000000'"),
             34220);
    // A successful reset shows no message.
    QVERIFY(db.messages.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestFrequencyTables)
#include "tst_frequency_tables.moc"

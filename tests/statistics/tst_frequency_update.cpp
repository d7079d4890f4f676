// Counting draws into the frequency tables, on a real embedded database.
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "literal_frequency_update.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "statistics_fixture.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using Numbers = std::array<int, 6>;
// Draw dates of the history that countsOnlyTheDrawsOfTheRange inserts; the expected rows carry
// them in DTA_ULT.
const QDate Dupla1234(2013, 1, 5);
const QDate Dupla1236(2013, 1, 12);
const QDate Mega3(1996, 3, 25);
const QDate Mega1234(2010, 9, 4);
const QDate Mega1235(2010, 9, 8);

// The progress text for one contest, with both numbers zero-padded to six digits: progress(3, 500)
// gives "Processando registro: 000003 de 000500".
QString progress(int contest, int last)
{
    return QStringLiteral("Processando registro: %1 de %2")
        .arg(contest, 6, 10, QChar('0'))
        .arg(last, 6, 10, QChar('0'));
}

// The rows of every combination of `size` numbers of one draw, counted `quant` times.
QStringList combinationRows(int size, const Numbers& draw, int drawCode, int quant, int contest,
                            const QDate& date, const QString& observ)
{
    QStringList rows;
    // Positions come 1-based, hence the -1. Six numbers give 6 singles, 15 pairs or 20 triples.
    Combinations::forEach(6, size, [&](const Combinations::Tuple& positions) {
        QList<int> numbers;
        for (int i = 0; i < size; ++i)
            numbers << draw[positions[i] - 1];
        rows << StatisticsDatabase::rowText(numbers, drawCode, quant, contest, date, observ);
    });
    return rows;
}

// One row per number, for tables of size 1.
QStringList singles(const QList<int>& numbers, int drawCode, int quant, int contest,
                    const QDate& date, const QString& observ)
{
    QStringList rows;
    for (int number : numbers)
        rows << StatisticsDatabase::rowText({number}, drawCode, quant, contest, date, observ);
    return rows;
}

// Table rows come in the order of numbers, then draw code.
QStringList sorted(QStringList rows)
{
    // Plain string order, so that expected rows built from several draws can be compared with
    // db.rows.
    rows.sort();
    return rows;
}

} // namespace

// Tests of atualizaFrequencias, AtualizaDuques and recountFrequencies. The last two tests are also
// compared against literalFrequencyUpdate on the same starting table.
class TestFrequencyUpdate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // init gives each test function a fresh database, and this drops it afterwards.
    void cleanup() { m_db.reset(); }
    void countsOnlyTheDrawsOfTheRange_data();
    void countsOnlyTheDrawsOfTheRange();
    void failureLeavesTheTableAsBefore();
    void matchesThePlainLoop_data();
    void matchesThePlainLoop();
    void recountIsResetThenCount_data();
    void recountIsResetThenCount();

private:
    std::function<void()> randomHistory(int size, int lottery);
    std::unique_ptr<StatisticsDatabase> m_db;
};

void TestFrequencyUpdate::init()
{
    m_db = std::make_unique<StatisticsDatabase>();
}

// History: Dupla Sena 1234 (both draws) and 1236 (draw 1 only, 1235 missing); Mega-Sena 3,
// 1234 and 1235. Tables of numbers and pairs built for both lotteries.
void TestFrequencyUpdate::countsOnlyTheDrawsOfTheRange_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("changedRows");

    // Draws 1 and 2 of Dupla Sena contest 1234, the same numbers the test inserts.
    const Numbers d1234{2, 5, 11, 23, 40, 47};
    const Numbers d1234b{1, 2, 3, 4, 5, 6};
    QTest::newRow("Dupla Sena 1234, pairs of both draws")
        << 2 << 26 << 1234 << 1234 << 1
        << sorted(combinationRows(2, d1234, 1, 1, 1234, Dupla1234, "001234") +
                  combinationRows(2, d1234b, 2, 1, 1234, Dupla1234, "001234"));

    // The number 5 is in both 1234 and 1235, so its row counts 2 with last contest 1235. Every
    // touched row holds the range's last contest, 001235, in OBSERV, and Dupla draws of the same
    // contests stay untouched.
    QTest::newRow("Mega-Sena touches only draw 60")
        << 1 << 60 << 1234 << 1235 << 1
        << sorted(singles({2, 11, 23, 40, 47}, 60, 1, 1234, Mega1234, "001235") +
                  singles({5}, 60, 2, 1235, Mega1235, "001235") +
                  singles({6, 7, 8, 9, 10}, 60, 1, 1235, Mega1235, "001235"));
    // Only contest 3 exists in 1..500 for Mega-Sena, so ULT_CONC is 3 while OBSERV records the
    // run's end, 500.
    QTest::newRow("run 1-500 writes 000500 on rows of contest 3")
        << 1 << 60 << 1 << 500 << 1 << singles({1, 2, 3, 4, 5, 6}, 60, 1, 3, Mega3, "000500");
    // Code 50 counts draw codes 1 and 2. In draw 1, the numbers 2 and 40 appear in both 1234 and
    // 1236, so they count 2 with last contest 1236. Contest 1235 does not exist, and 1236 has no
    // draw 2.
    QTest::newRow("code 50 counts draws 1 and 2, gap and missing draw change nothing")
        << 1 << 50 << 1234 << 1236 << 1
        << sorted(singles({5, 11, 23, 47}, 1, 1, 1234, Dupla1234, "001236") +
                  singles({2, 40}, 1, 2, 1236, Dupla1236, "001236") +
                  singles({10, 20, 30, 50}, 1, 1, 1236, Dupla1236, "001236") +
                  singles({1, 2, 3, 4, 5, 6}, 2, 1, 1234, Dupla1234, "001236"));
    // Two runs over contest 1234 add its numbers twice, because a repeated range is counted again.
    QTest::newRow("same contest twice counts twice")
        << 1 << 60 << 1234 << 1234 << 2
        << singles({2, 5, 11, 23, 40, 47}, 60, 2, 1234, Mega1234, "001234");
    // When first is above last, no row changes and no progress text is expected.
    QTest::newRow("last below first does nothing") << 2 << 26 << 1236 << 1234 << 1 << QStringList();
}

void TestFrequencyUpdate::countsOnlyTheDrawsOfTheRange()
{
    QFETCH(int, size);
    QFETCH(int, lottery);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, runs);
    QFETCH(QStringList, changedRows);

    m_db->addDraw(1234, 1, Dupla1234, {2, 5, 11, 23, 40, 47});
    m_db->addDraw(1234, 2, Dupla1234, {1, 2, 3, 4, 5, 6});
    m_db->addDraw(1236, 1, Dupla1236, {2, 10, 20, 30, 40, 50});
    m_db->addDraw(3, 60, Mega3, {1, 2, 3, 4, 5, 6});
    m_db->addDraw(1234, 60, Mega1234, {2, 5, 11, 23, 40, 47});
    m_db->addDraw(1235, 60, Mega1235, {5, 6, 7, 8, 9, 10});
    // Tables are built for both lotteries so the test can show that a run on one lottery leaves
    // the other's rows alone.
    for (int code : {26, 60})
        QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), size, code,
                                           [](const QString&) {}));

    // Collects the progress texts the runs write; at the end it must hold one text per contest of
    // the range for each run.
    RecordedMessageArea area;
    for (int run = 0; run < runs; ++run)
        QVERIFY(atualizaFrequencias(*TForm_Dados::instance(), size, first, last, lottery));

    // The rows a run touched are exactly those whose OBSERV is no longer 000000.
    QCOMPARE(m_db->rows(size, "OBSERV <> '000000'"), changedRows);
    // Every other row must still be zero: the untouched rows plus the changed rows make up the
    // whole table.
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUANT = 0 AND ULT_CONC = 0 "
                                        "AND OBSERV = '000000'")
                             .arg(Frequencias::tableName(size))) +
                 changedRows.size(),
             m_db->count("SELECT COUNT(*) FROM " + Frequencias::tableName(size)));
    QStringList expectedProgress;
    for (int run = 0; run < runs; ++run)
        for (int contest = first; contest <= last; ++contest)
            expectedProgress << progress(contest, last);
    QCOMPARE(area.texts, expectedProgress);
    QVERIFY(m_db->messages.messages.isEmpty());
}

void TestFrequencyUpdate::failureLeavesTheTableAsBefore()
{
    // Contest 1233, three days before 1234, is counted below so the table holds non-zero rows
    // before the failing run.
    m_db->addDraw(1233, 1, Dupla1234.addDays(-3), {1, 2, 3, 4, 5, 6});
    m_db->addDraw(1234, 1, Dupla1234, {2, 5, 11, 23, 40, 47});
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, 26, [](const QString&) {}));
    QVERIFY(AtualizaDuques(*TForm_Dados::instance(), 1233, 1233, 26));
    // The pair 40-47 is written after the other pairs of the draw.
    m_db->executeAsOwner({"CREATE EXCEPTION E_PAR_RECUSADO 'par 40-47 recusado'",
                          "GRANT USAGE ON EXCEPTION E_PAR_RECUSADO TO PUBLIC",
                          "CREATE TRIGGER T_PAR_RECUSADO FOR TAB_120 BEFORE UPDATE AS BEGIN "
                          "IF (NEW.D1 = 40) THEN EXCEPTION E_PAR_RECUSADO; END"});
    // Snapshot taken after the trigger exists and before the failing call.
    const QStringList before = m_db->rows(2);

    // The run over 1233-1234 writes the other pairs of 1234 before the trigger rejects 40-47. The
    // table can equal the snapshot only if those earlier writes are undone as well.
    QVERIFY(!AtualizaDuques(*TForm_Dados::instance(), 1233, 1234, 26));

    QCOMPARE(m_db->rows(2), before);
    // One message, carrying the exception's text.
    QCOMPARE(m_db->messages.messages.size(), 1);
    QVERIFY2(m_db->messages.messages[0].text.contains("par 40-47 recusado"),
             qPrintable(m_db->messages.messages[0].text));
}

void TestFrequencyUpdate::matchesThePlainLoop_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lottery");
    // Eight rows: sizes 1 to 4 for each of the two lotteries, each named after its table.
    for (int size = 1; size <= 4; ++size)
        for (int lottery : {26, 60}) {
            const QByteArray name =
                Frequencias::tableName(size).toLatin1() + " lottery " + QByteArray::number(lottery);
            QTest::newRow(name.constData()) << size << lottery;
        }
}

// A small random history over numbers 1..12 with a gap and a missing second draw, and a
// table of the given size holding only the combinations of 1..10 (the rest have no row).
// Returns what builds that table again, with counters already running.
std::function<void()> TestFrequencyUpdate::randomHistory(int size, int lottery)
{
    // The seed depends on size and lottery, so each data row has its own history and every run of
    // that row gets the same one.
    QRandomGenerator random(20100 + size * 100 + lottery);
    const QDate start(2009, 1, 3);
    // Contest 4 is skipped and contest 7 has no draw 2, so counting must cope with a gap and a
    // missing draw.
    for (int contest = 1; contest <= 9; ++contest) {
        if (contest == 4)
            continue;
        for (int code : {1, 2, 60}) {
            if (contest == 7 && code == 2)
                continue;
            Numbers draw{};
            quint32 mask = 0;
            // Picks six distinct numbers from 1..12 (bounded excludes its upper end), using one
            // bit per number to reject repeats.
            for (int i = 0; i < 6; ++i) {
                int number;
                do
                    number = int(random.bounded(1, 13));
                while (mask & (1u << number));
                mask |= 1u << number;
            }
            // Reading the mask from 1 to 12 stores the six numbers in ascending order.
            for (int number = 1, i = 0; number <= 12; ++number)
                if (mask & (1u << number))
                    draw[i++] = number;
            m_db->addDraw(contest, code, start.addDays(contest * 7), draw);
        }
    }
    // The returned builder captures this, so it may only be called while the test's database
    // lives.
    return [this, size, start] {
        m_db->dados().SQQ_Aux.setSql({"DELETE FROM " + Frequencias::tableName(size)});
        QVERIFY(m_db->dados().SQQ_Aux.execSql());
        // Seeded by size alone, so every call writes the same counters and both methods start from
        // equal tables.
        QRandomGenerator counters(size);
        std::vector<StatisticsDatabase::Row> rows;
        Combinations::forEach(10, size, [&](const Combinations::Tuple& numbers) {
            for (int code : {1, 2, 60}) {
                // quant is 0, 1 or 2. Counted rows get contest 2 and remark 000002; the others get
                // the zero values.
                const int quant = int(counters.bounded(3));
                rows.push_back(
                    {numbers, code, quant, quant ? 2 : 0, start, quant ? "000002" : "000000"});
            }
        });
        m_db->addRows(size, rows);
    };
}

// Two overlapping ranges are counted by both methods.
void TestFrequencyUpdate::matchesThePlainLoop()
{
    QFETCH(int, size);
    QFETCH(int, lottery);
    const std::function<void()> buildTable = randomHistory(size, lottery);
    buildTable();
    RecordedMessageArea plainArea;
    // The plain loop runs 1-6 and then 3-9, so contests 3 to 6 are counted twice.
    literalFrequencyUpdate(size, 1, 6, lottery);
    literalFrequencyUpdate(size, 3, 9, lottery);
    const QStringList plain = m_db->rows(size);
    const QStringList plainProgress = plainArea.texts;

    // Rebuilds the same starting table before the method under test runs.
    buildTable();
    RecordedMessageArea fastArea;
    QVERIFY(atualizaFrequencias(*TForm_Dados::instance(), size, 1, 6, lottery));
    QVERIFY(atualizaFrequencias(*TForm_Dados::instance(), size, 3, 9, lottery));

    QCOMPARE(m_db->rows(size), plain);
    // Both methods must also write the same progress texts.
    QCOMPARE(fastArea.texts, plainProgress);
    QVERIFY(m_db->messages.messages.isEmpty());
}

void TestFrequencyUpdate::recountIsResetThenCount_data()
{
    // Reuses the same eight size and lottery rows.
    matchesThePlainLoop_data();
}

// A recount leaves what the window's reset statement followed by the plain loop over the whole
// history leaves, with the same progress; a second recount writes no row, and one after the
// remarks of counted rows were changed puts them right.
void TestFrequencyUpdate::recountIsResetThenCount()
{
    QFETCH(int, size);
    QFETCH(int, lottery);
    const std::function<void()> buildTable = randomHistory(size, lottery);
    const QString table = Frequencias::tableName(size);
    // The last contest of the random history.
    const int highest = 9;

    buildTable();
    const bool mega = lottery == Lottery::MegaSena;
    // The reference reset touches only the lottery's draw codes, 60 for Mega-Sena and 1 and 2
    // otherwise, and dates rows with Frequencias::resetDate.
    m_db->dados().SQQ_Aux.setSql(
        {"UPDATE " + table + " SET QUANT = 0, ULT_CONC = 0, DTA_ULT = '" +
         Frequencias::resetDate(lottery).toString(Qt::ISODate) + "', OBSERV = '000000'" +
         (mega ? " WHERE SORTEIO = 60" : " WHERE SORTEIO = 1 OR SORTEIO = 2")});
    QVERIFY(m_db->dados().SQQ_Aux.execSql());
    RecordedMessageArea plainArea;
    literalFrequencyUpdate(size, 1, highest, lottery);
    const QStringList plain = m_db->rows(size);
    const QStringList plainProgress = plainArea.texts;

    buildTable();
    RecordedMessageArea recountArea;
    // Starts from the same table again; a recount of contests 1..9 must equal the reset followed
    // by the plain loop.
    QVERIFY(recountFrequencies(*TForm_Dados::instance(), size, highest, lottery));
    QCOMPARE(m_db->rows(size), plain);
    QCOMPARE(recountArea.texts, plainProgress);

    // RDB$RECORD_VERSION is Firebird's per-row version marker. If both the number of distinct
    // values and the maximum stay the same, the second recount wrote no row.
    const QString versions = "SELECT COUNT(DISTINCT RDB$RECORD_VERSION) || '/' || "
                             "MAX(RDB$RECORD_VERSION) FROM " +
                             table;
    const QString before = m_db->scalar(versions).toString();
    QVERIFY(recountFrequencies(*TForm_Dados::instance(), size, highest, lottery));
    QCOMPARE(m_db->rows(size), plain);
    QCOMPARE(m_db->scalar(versions).toString(), before);

    // Counted rows whose counters are right but whose remark is another text, or none.
    m_db->dados().SQQ_Aux.setSql(
        {"UPDATE " + table + " SET OBSERV = IIF(MOD(D1, 2) = 0, NULL, '000001') WHERE QUANT > 0" +
         (mega ? " AND SORTEIO = 60" : " AND SORTEIO IN (1, 2)")});
    QVERIFY(m_db->dados().SQQ_Aux.execSql());
    // The recount must restore the remarks even where the counters were already right.
    QVERIFY(recountFrequencies(*TForm_Dados::instance(), size, highest, lottery));
    QCOMPARE(m_db->rows(size), plain);
    QVERIFY(m_db->messages.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestFrequencyUpdate)
#include "tst_frequency_update.moc"

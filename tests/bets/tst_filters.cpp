// The filter routines: the rows of TAB_310, and the test of a bet against the active filters,
// in memory and through the rows.
#include "bets/filtros.h"
#include "data/Unid_Dados.h"
#include "pools_fixture.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

using Apostas::Dezenas;

// Splits the text on single spaces and reads the first six parts as integers, so "05" gives 5. The
// text must hold at least six parts, and neither order nor range is checked.
Dezenas aposta(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    Dezenas numbers{};
    for (int i = 0; i < 6; ++i)
        numbers[i] = parts[i].toInt();
    return numbers;
}

// The test as a bet of six ascending numbers is checked one filter at a time, counting
// failures over arrays: the plain form the bit operations must agree with.
int failures(const Filtros::Filtro& f, const Dezenas& b)
{
    // A value fails when it is below minimo or above maximo. A filter whose minimo exceeds maximo
    // therefore rejects every value, which the "min above max" rows depend on.
    const auto outside = [&](int value) { return value < f.minimo || value > f.maximo; };
    int lines[6] = {};
    int columns[10] = {};
    for (int d : b) {
        ++lines[(d - 1) / 10];
        ++columns[(d - 1) % 10];
    }
    // Only codes 4 and 8 add to this counter. The caller treats any count above zero as a failure.
    int failed = 0;
    switch (f.codigo) {
    case 1:
        return outside(b[0]);
    case 2:
        return outside(b[5]);
    case 4:
        // Lines with no number are skipped, so a minimo of 1 does not reject a bet for the lines
        // it leaves empty.
        for (int count : lines)
            failed += count != 0 && outside(count);
        return failed;
    case 8:
        for (int count : columns)
            failed += count != 0 && outside(count);
        return failed;
    case 16:
    // Codes 16 and 32 share one body, and each loop adds only when its code matches. So 16 counts
    // the lines in use and 32 the columns: 01 12 23 34 45 56 uses six of each.
    case 32: {
        int used = 0;
        for (int count : lines)
            used += f.codigo == 16 && count != 0;
        for (int count : columns)
            used += f.codigo == 32 && count != 0;
        return outside(used);
    }
    case 64: {
        // The run starts at 1, so a bet with no neighbours has a longest run of 1. For 07 08 09 20
        // 30 40 it reaches 3.
        int run = 1;
        int longest = 1;
        for (int i = 1; i < 6; ++i) {
            run = b[i] == b[i - 1] + 1 ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        return outside(longest);
    }
    default:
        // Code 128 scans six lines; any other code reaching here scans ten columns. The bet fails
        // at the first marked line or column that holds a number, and minimo and maximo are never
        // read.
        for (int i = 0; i < (f.codigo == 128 ? 6 : 10); ++i)
            if ((f.codigo == 128 ? lines[i] : columns[i]) != 0 && f.marcas[i] == QLatin1Char('1'))
                return 1;
        return 0;
    }
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_db = std::make_unique<PoolsDatabase>(); }
    // QTest calls init before each test and each data row, so every row starts with an empty
    // TAB_310. The stored-row checks in oneFilter would otherwise see rows from earlier rows.
    void init() { m_db->execute(QStringLiteral("DELETE FROM TAB_310")); }
    void oneFilter_data();
    void oneFilter();
    void bitsAgreeWithThePlainTest();
    void everyActiveFilterIsEvaluated();
    void inactiveRowsAndOtherLotteriesPassEverything();
    void rowsFoundByStateAndUpdated();

private:
    std::unique_ptr<PoolsDatabase> m_db;
};

// Each row is one filter and one bet. min and max bound the value the code measures, and flags
// matter only to codes 128 and 256.
void TestFilters::oneFilter_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("bet");
    QTest::addColumn<bool>("passes");
    const QString none = QStringLiteral("0000000000");
    QTest::newRow("001 smallest inside") << 1 << 1 << 10 << none << "05 12 23 34 45 50" << true;
    QTest::newRow("001 smallest above") << 1 << 1 << 10 << none << "11 12 23 34 45 50" << false;
    QTest::newRow("001 lower bound inclusive")
        << 1 << 5 << 10 << none << "05 12 23 34 45 50" << true;
    QTest::newRow("002 upper bound inclusive")
        << 2 << 40 << 50 << none << "05 12 23 34 45 50" << true;
    QTest::newRow("002 largest above") << 2 << 40 << 49 << none << "05 12 23 34 45 50" << false;
    // 01 02 03 put three numbers on the first line (01-10), above the maximum of 2.
    QTest::newRow("004 three on line 1") << 4 << 1 << 2 << none << "01 02 03 15 27 39" << false;
    QTest::newRow("004 two at most") << 4 << 1 << 2 << none << "01 02 13 15 27 39" << true;
    QTest::newRow("008 two in column 1") << 8 << 0 << 1 << none << "01 11 23 34 45 56" << false;
    QTest::newRow("008 unused columns ignored")
        << 8 << 1 << 1 << none << "01 12 23 34 45 56" << true;
    QTest::newRow("016 one line") << 16 << 4 << 6 << none << "01 02 03 04 05 06" << false;
    QTest::newRow("016 six lines") << 16 << 4 << 6 << none << "01 12 23 34 45 56" << true;
    // All six numbers share the first column, so only one column is used, below the minimum of 2.
    QTest::newRow("032 one column") << 32 << 2 << 10 << none << "01 11 21 31 41 51" << false;
    QTest::newRow("032 six columns") << 32 << 6 << 6 << none << "01 12 23 34 45 56" << true;
    QTest::newRow("064 run of three") << 64 << 1 << 2 << none << "07 08 09 20 30 40" << false;
    QTest::newRow("064 run of two") << 64 << 1 << 2 << none << "07 08 10 20 30 40" << true;
    QTest::newRow("064 no neighbours is a run of 1")
        << 64 << 1 << 1 << none << "01 03 05 07 09 11" << true;
    QTest::newRow("128 line 6 marked") << 128 << 0 << 0 << "0000010000"
                                       << "01 02 03 04 05 51" << false;
    QTest::newRow("128 line 6 marked, bet below") << 128 << 0 << 0 << "0000010000"
                                                  << "01 02 03 04 05 50" << true;
    QTest::newRow("128 no line marked") << 128 << 0 << 0 << none << "51 52 53 54 55 56" << true;
    QTest::newRow("256 column 0 marked") << 256 << 0 << 0 << "0000000001"
                                         << "01 02 03 04 05 60" << false;
    QTest::newRow("256 column 0 marked, bet elsewhere") << 256 << 0 << 0 << "0000000001"
                                                        << "01 02 03 04 05 06" << true;
    QTest::newRow("min above max fails") << 1 << 10 << 5 << none << "07 12 23 34 45 50" << false;
    // Every used line holds one number, yet with minimo 3 above maximo 1 each count fails.
    QTest::newRow("004 min above max fails") << 4 << 3 << 1 << none << "01 12 23 34 45 56" << false;
}

void TestFilters::oneFilter()
{
    QFETCH(int, code);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, flags);
    QFETCH(QString, bet);
    QFETCH(bool, passes);

    Filtros::FilterSet filters;
    filters.add({code, min, max, flags, true});
    const Filtros::Mascara mask = Filtros::mascara(aposta(bet));
    QCOMPARE(filters.passes(mask), passes);
    // rejections ORs the codes of the failing filters, so with one filter it is either 0 or that
    // code.
    QCOMPARE(filters.rejections(mask), passes ? 0 : code);

    // The same answer through the stored row, for either lottery.
    QVERIFY(Filtros::IncluiFiltro(*TForm_Dados::instance(), 60, code, min,
                                  QStringLiteral("60") + Filtros::legenda(code),
                                  QStringLiteral("S"), flags, max));
    // Lottery 60 reads the row just inserted and must give the same answer as the in-memory set.
    QCOMPARE(Filtros::AplicaFiltros(*TForm_Dados::instance(), aposta(bet), 60), passes);
    // The row was stored for 60 only, so for 26 the same bet passes.
    QVERIFY(Filtros::AplicaFiltros(*TForm_Dados::instance(), aposta(bet), 26));
    QVERIFY(m_db->messages.messages.isEmpty());
}

void TestFilters::bitsAgreeWithThePlainTest()
{
    // A fixed seed repeats the same 300 rounds on every run, so a failing case can be replayed.
    std::mt19937 random(20101);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Filtros::Filtro> active;
        Filtros::FilterSet filters;
        for (int code : Filtros::Codigos) {
            if (between(0, 2) == 0)
                continue;
            Filtros::Filtro filtro{code, between(0, code <= 2 ? 60 : 6), 0, QString(), true};
            // The added step can be -1, which puts maximo below minimo and gives an empty range
            // that every bet fails.
            filtro.maximo = filtro.minimo + between(-1, code <= 2 ? 40 : 4);
            for (int i = 0; i < 10; ++i)
                filtro.marcas += between(0, 4) == 0 ? QLatin1Char('1') : QLatin1Char('0');
            active.push_back(filtro);
            filters.add(filtro);
        }
        for (int draw = 0; draw < 200; ++draw) {
            // Shuffling 1..60 and taking six gives distinct numbers. They are sorted into the
            // ascending form that mascara and failures expect.
            std::vector<int> pool(60);
            std::iota(pool.begin(), pool.end(), 1);
            std::shuffle(pool.begin(), pool.end(), random);
            Dezenas bet{};
            std::copy_n(pool.begin(), 6, bet.begin());
            std::sort(bet.begin(), bet.end());
            // The plain test ORs the code of each failing filter, which is the value rejections
            // must equal.
            int expectedCodes = 0;
            for (const Filtros::Filtro& filtro : active)
                if (failures(filtro, bet) > 0)
                    expectedCodes |= filtro.codigo;
            QCOMPARE(filters.rejections(Filtros::mascara(bet)), expectedCodes);
            QCOMPARE(filters.passes(Filtros::mascara(bet)), expectedCodes == 0);
        }
    }
}

void TestFilters::everyActiveFilterIsEvaluated()
{
    // Each filter fails on the first bet: its smallest, 01, is below 20; 01 02 03 is a run of 3;
    // and 01 sits in the marked first column. All three codes must come back, not only the first.
    Filtros::FilterSet filters;
    filters.add({1, 20, 60, {}, true});
    filters.add({64, 1, 2, {}, true});
    filters.add({256, 0, 0, QStringLiteral("1000000000"), true});
    QCOMPARE(filters.rejections(Filtros::mascara(aposta("01 02 03 20 30 40"))), 1 | 64 | 256);
    // In 22 23 25 30 42 50 the smallest is 22 and the longest run is 2. None of the numbers falls
    // in the first column.
    QCOMPARE(filters.rejections(Filtros::mascara(aposta("22 23 25 30 42 50"))), 0);
}

void TestFilters::inactiveRowsAndOtherLotteriesPassEverything()
{
    // These rows for 26 are inactive, with range 99..99 and every flag set, so they would reject
    // any bet if they were applied.
    for (int code : Filtros::Codigos)
        QVERIFY(Filtros::IncluiFiltro(*TForm_Dados::instance(), 26, code, 99, QStringLiteral("26"),
                                      QStringLiteral("N"), QStringLiteral("1111111111"), 99));
    QVERIFY(Filtros::IncluiFiltro(*TForm_Dados::instance(), 60, 1, 50, QStringLiteral("60"),
                                  QStringLiteral("S"), QStringLiteral("0000000000"), 60));
    QVERIFY(Filtros::AplicaFiltros(*TForm_Dados::instance(), aposta("01 02 03 04 05 06"), 26));
    // Inactive rows are left out on loading, so the set for 26 comes back present but empty. The
    // active row for 60 rejects 01 as a smallest below 50.
    const std::optional<Filtros::FilterSet> dupla =
        Filtros::FilterSet::load(*TForm_Dados::instance(), 26);
    QVERIFY(dupla && dupla->empty());
    QVERIFY(!Filtros::AplicaFiltros(*TForm_Dados::instance(), aposta("01 02 03 04 05 06"), 60));
}

void TestFilters::rowsFoundByStateAndUpdated()
{
    // LocalizaFiltro positions this query, and the values checked at the end are read from it
    // after the last search.
    SqlQuery& row = m_db->dados().SQQ_Filtro;
    QVERIFY(!Filtros::LocalizaFiltro(*TForm_Dados::instance(), 26, 4, 0));
    QVERIFY(!Filtros::AlteraFiltro(*TForm_Dados::instance(), 26, 4, 1, QStringLiteral("26"),
                                   QStringLiteral("S"), QStringLiteral("0000000000"), 2));
    QVERIFY(Filtros::IncluiFiltro(*TForm_Dados::instance(), 26, 4, 1,
                                  QStringLiteral("26004: Dezenas por Linha"), QStringLiteral("N"),
                                  QStringLiteral("0000000000"), 2));
    // The inserted row is inactive ("N"): states 0 and 2 find it, and state 1 does not.
    QVERIFY(Filtros::LocalizaFiltro(*TForm_Dados::instance(), 26, 4, 0));
    QVERIFY(Filtros::LocalizaFiltro(*TForm_Dados::instance(), 26, 4, 2));
    QVERIFY(!Filtros::LocalizaFiltro(*TForm_Dados::instance(), 26, 4, 1));
    QVERIFY(Filtros::AlteraFiltro(*TForm_Dados::instance(), 26, 4, 3,
                                  QStringLiteral("26004: Dezenas por Linha"), QStringLiteral("S"),
                                  QStringLiteral("0000000000"), 5));
    // Once AlteraFiltro has set it to "S", state 1 finds it, and the row carries the new limits 3
    // and 5.
    QVERIFY(Filtros::LocalizaFiltro(*TForm_Dados::instance(), 26, 4, 1));
    QCOMPARE(row.value(QStringLiteral("PARM_MIN")).toInt(), 3);
    QCOMPARE(row.value(QStringLiteral("PARM_MAX")).toInt(), 5);
    QCOMPARE(row.value(QStringLiteral("DESCRICAO")).toString(), "26004: Dezenas por Linha");
}

QTEST_GUILESS_MAIN(TestFilters)
#include "tst_filters.moc"

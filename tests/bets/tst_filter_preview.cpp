// The filter preview: the count of every combination that passes a set of filters, and the
// back-test of the filters over the real result history.
#include "bets/filter_preview.h"
#include "support/results_history.h"

#include <QTest>

#include <algorithm>

namespace {

Filtros::Filtro filtro(int codigo, int minimo, int maximo,
                       const QString& marcas = QStringLiteral("0000000000"))
{
    Filtros::Filtro f;
    f.codigo = codigo;
    f.minimo = minimo;
    f.maximo = maximo;
    f.marcas = marcas;
    f.ativo = true;
    return f;
}

int longestRun(const std::array<int, 6>& numbers)
{
    int run = 1;
    int longest = 1;
    for (int i = 1; i < 6; ++i) {
        run = numbers[i] == numbers[i - 1] + 1 ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

class TestFilterPreview : public QObject
{
    Q_OBJECT

private slots:
    void countAgreesWithAPlainLoop();
    void countsOfSingleFilters_data();
    void countsOfSingleFilters();
    void backTestOverTheRealHistory();
};

// Smallest number 3..12 and no run of three or more, checked on arrays over every
// combination of 01-50 in lexicographic order.
void TestFilterPreview::countAgreesWithAPlainLoop()
{
    Filtros::FilterSet filters;
    filters.add(filtro(1, 3, 12));
    filters.add(filtro(64, 1, 2));

    std::int64_t expected = 0;
    std::int64_t all = 0;
    std::array<int, 6> c{1, 2, 3, 4, 5, 6};
    while (true) {
        ++all;
        expected += c[0] >= 3 && c[0] <= 12 && longestRun(c) <= 2;
        int i = 5;
        while (i >= 0 && c[i] == 50 - 5 + i)
            --i;
        if (i < 0)
            break;
        ++c[i];
        for (int j = i + 1; j < 6; ++j)
            c[j] = c[j - 1] + 1;
    }
    QCOMPARE(all, FilterPreview::combinations(50));
    QVERIFY(expected > 0 && expected < all);
    QCOMPARE(FilterPreview::countPassing(filters, 50), expected);
}

void TestFilterPreview::countsOfSingleFilters_data()
{
    QTest::addColumn<int>("highest");
    QTest::addColumn<QList<Filtros::Filtro>>("rules");
    QTest::addColumn<qint64>("expected");
    using L = QList<Filtros::Filtro>;
    QTest::newRow("no filter, 01-50") << 50 << L{} << qint64(15'890'700);
    QTest::newRow("no filter, 01-60") << 60 << L{} << qint64(50'063'860);
    // Every number at most 40: C(40, 6).
    QTest::newRow("greatest 1..40") << 50 << L{filtro(2, 1, 40)} << qint64(3'838'380);
    QTest::newRow("line 41-50 forbidden")
        << 50 << L{filtro(128, 0, 0, "000010")} << qint64(3'838'380);
    // Column 1 (01 11 21 31 41) forbidden: C(45, 6).
    QTest::newRow("column 1 forbidden")
        << 50 << L{filtro(256, 0, 0, "1000000000")} << qint64(8'145'060);
    // Smallest number 45: only 45..50.
    QTest::newRow("smallest exactly 45") << 50 << L{filtro(1, 45, 45)} << qint64(1);
    QTest::newRow("smallest 46") << 50 << L{filtro(1, 46, 60)} << qint64(0);
    // Six in a run: 45 runs in 01-50.
    QTest::newRow("run of six") << 50 << L{filtro(64, 6, 6)} << qint64(45);
    // Both: the greatest at most 40 and a run of six: 35 runs.
    QTest::newRow("two filters") << 50 << L{filtro(2, 1, 40), filtro(64, 6, 6)} << qint64(35);
}

void TestFilterPreview::countsOfSingleFilters()
{
    QFETCH(int, highest);
    QFETCH(QList<Filtros::Filtro>, rules);
    QFETCH(qint64, expected);
    Filtros::FilterSet filters;
    for (const Filtros::Filtro& rule : rules)
        filters.add(rule);
    QCOMPARE(FilterPreview::countPassing(filters, highest), expected);
}

// The greatest number at most 49 and no two numbers in a row: the last draws of the Dupla
// Sena history are 2997 (draw 1: 20 23 25 28 41 50) and 2998 (05 11 24 30 31 36 and
// 06 08 20 21 45 46).
void TestFilterPreview::backTestOverTheRealHistory()
{
    const std::vector<HistoryDraw> history = ResultsHistory::load(26);
    QVERIFY(history.size() > 5000);
    std::vector<FilterPreview::Draw> draws;
    int expectedPassing = 0;
    for (const HistoryDraw& h : history) {
        draws.push_back({h.contest, h.drawCode, h.numbers});
        expectedPassing += h.numbers[5] <= 49 && longestRun(h.numbers) == 1;
    }
    QCOMPARE(history.back().contest, 2998);

    Filtros::FilterSet filters;
    filters.add(filtro(2, 1, 49));
    filters.add(filtro(64, 1, 1));
    const FilterPreview::BackTest result = FilterPreview::backTest(filters, draws);
    QCOMPARE(result.draws, int(history.size()));
    QCOMPARE(result.passing, expectedPassing);
    QCOMPARE(int(result.lastRejected.size()), 10);
    QCOMPARE(result.lastRejected[0].draw.contest, 2998);
    QCOMPARE(result.lastRejected[0].draw.drawCode, 2);
    QCOMPARE(result.lastRejected[0].codes, 64);
    QCOMPARE(result.lastRejected[1].draw.contest, 2998);
    QCOMPARE(result.lastRejected[1].draw.drawCode, 1);
    QCOMPARE(result.lastRejected[1].codes, 64);
    QCOMPARE(result.lastRejected[2].draw.contest, 2997);
    QCOMPARE(result.lastRejected[2].draw.drawCode, 1);
    QCOMPARE(result.lastRejected[2].codes, 2);
    QCOMPARE(result.lastRejected[2].draw.numbers, (std::array<int, 6>{20, 23, 25, 28, 41, 50}));
    // The ten are the latest rejected ones, latest first.
    int rejectedSeen = 0;
    for (auto it = history.rbegin(); rejectedSeen < 10; ++it) {
        if (it->numbers[5] <= 49 && longestRun(it->numbers) == 1)
            continue;
        QCOMPARE(result.lastRejected[rejectedSeen].draw.contest, it->contest);
        QCOMPARE(result.lastRejected[rejectedSeen].draw.drawCode, it->drawCode);
        ++rejectedSeen;
    }
    // Without filters every draw passes.
    const FilterPreview::BackTest none = FilterPreview::backTest(Filtros::FilterSet(), draws);
    QCOMPARE(none.passing, none.draws);
    QVERIFY(none.lastRejected.empty());
}

QTEST_GUILESS_MAIN(TestFilterPreview)
#include "tst_filter_preview.moc"

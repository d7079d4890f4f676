// The guarantee of a set of bets against a plain loop over every drawn subset.
#include "pools/guarantee.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

namespace {
using Masks = std::vector<std::uint64_t>;

// Number n sets bit n − 1, so numbers 1 to 64 fit. For example, {4, 8} sets bits 3 and 7, the
// value 0x88.
std::uint64_t maskOf(std::initializer_list<int> numbers)
{
    std::uint64_t mask = 0;
    for (int number : numbers)
        mask |= std::uint64_t{1} << (number - 1);
    return mask;
}

// Every 6-number bet out of the given numbers.
Masks everyCombination(const QList<int>& numbers)
{
    Masks bets;
    const int n = int(numbers.size());
    // Strictly rising indices produce each 6-number combination once; 8 numbers give 28 bets.
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e)
                        for (int f = e + 1; f < n; ++f)
                            bets.push_back(maskOf({numbers[a], numbers[b], numbers[c], numbers[d],
                                                   numbers[e], numbers[f]}));
    return bets;
}

// The plain question for every k-subset of the used numbers: does some bet reach t hits?
void compareWithReference(const Masks& bets)
{
    // The subsets are taken over table.numbers, the numbers the table found among the bets, not
    // over 1 to 60.
    const Guarantee::Table table = Guarantee::compute(bets);
    const QList<int> numbers = table.numbers;
    const int n = int(numbers.size());
    for (int k = 3; k <= 6; ++k) {
        std::vector<std::uint64_t> subsets;
        std::vector<int> pick(k);
        // Builds every k-subset as a mask by picking rising indices, so subsets come in
        // lexicographic index order. That order decides which hole counts as the first.
        std::function<void(int, int, std::uint64_t)> walk = [&](int from, int depth,
                                                                std::uint64_t mask) {
            if (depth == k) {
                subsets.push_back(mask);
                return;
            }
            for (int i = from; i < n; ++i)
                walk(i + 1, depth + 1, mask | (std::uint64_t{1} << (numbers[i] - 1)));
        };
        walk(0, 0, 0);
        for (int t = 3; t <= 6; ++t) {
            const Guarantee::Cell& cell = table.cell(k, t);
            // A cell applies only when t hits fit in a k-subset and there are at least k numbers
            // to choose from.
            QCOMPARE(cell.applies, t <= k && k <= n);
            if (!cell.applies)
                continue;
            qint64 holes = 0;
            std::uint64_t firstHole = 0;
            for (std::uint64_t subset : subsets) {
                bool reached = false;
                // A subset is covered when any bet shares at least t numbers with it. The loop
                // stops at the first such bet.
                for (std::uint64_t bet : bets)
                    if (__builtin_popcountll(subset & bet) >= t) {
                        reached = true;
                        break;
                    }
                // The post-increment keeps only the first uncovered subset as the expected
                // example.
                if (!reached && holes++ == 0)
                    firstHole = subset;
            }
            QCOMPARE(cell.subsets, qint64(subsets.size()));
            QCOMPARE(cell.holes, holes);
            QCOMPARE(cell.guaranteed, holes == 0);
            std::uint64_t example = 0;
            for (int number : cell.example)
                example |= std::uint64_t{1} << (number - 1);
            // With no holes the example must be empty, since firstHole stays zero.
            QCOMPARE(example, firstHole);
        }
    }
}
} // namespace

class TestGuarantee : public QObject
{
    Q_OBJECT
private slots:
    void oneBetGuaranteesWhatIsDrawnOfIt();
    void everyCombinationGuaranteesAllHits();
    void randomPoolsAgreeWithThePlainLoop_data();
    void randomPoolsAgreeWithThePlainLoop();
};

void TestGuarantee::oneBetGuaranteesWhatIsDrawnOfIt()
{
    // A single bet covers every subset of its own numbers. So each cell that applies is
    // guaranteed, with no holes and no example.
    const Guarantee::Table table = Guarantee::compute({maskOf({4, 8, 15, 16, 23, 42})});
    QCOMPARE(table.numbers, (QList<int>{4, 8, 15, 16, 23, 42}));
    for (int k = 3; k <= 6; ++k)
        for (int t = 3; t <= 6; ++t) {
            const Guarantee::Cell& cell = table.cell(k, t);
            QCOMPARE(cell.applies, t <= k);
            if (cell.applies) {
                QVERIFY(cell.guaranteed);
                QCOMPARE(cell.holes, 0);
                QVERIFY(cell.example.isEmpty());
            }
        }
}

void TestGuarantee::everyCombinationGuaranteesAllHits()
{
    const QList<int> numbers{1, 7, 12, 19, 33, 41, 50, 60};
    const Guarantee::Table table = Guarantee::compute(everyCombination(numbers));
    QCOMPARE(table.numbers, numbers);
    for (int k = 3; k <= 6; ++k) {
        // Every k-subset with k ≤ 6 sits inside some 6-combination of the same 8 numbers, so k
        // hits are always reached.
        QVERIFY(table.cell(k, k).guaranteed);
        // With 8 numbers the subsets number C(8,3) = 56, C(8,4) = 70, C(8,5) = 56 and C(8,6) = 28.
        QCOMPARE(table.cell(k, k).subsets, qint64(k == 3 ? 56 : k == 4 ? 70 : k == 5 ? 56 : 28));
    }
}

void TestGuarantee::randomPoolsAgreeWithThePlainLoop_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("bets");
    QTest::newRow("9 numbers, 5 bets") << 9 << 5;
    QTest::newRow("14 numbers, 20 bets") << 14 << 20;
    QTest::newRow("20 numbers, 60 bets") << 20 << 60;
}

void TestGuarantee::randomPoolsAgreeWithThePlainLoop()
{
    QFETCH(int, numbers);
    QFETCH(int, bets);
    // A seed made from both parameters gives each row the same pool and bets on every run.
    QRandomGenerator random(numbers * 1000 + bets);
    QList<int> pool;
    while (pool.size() < numbers) {
        // bounded(1, 61) yields 1 to 60, with the upper end excluded.
        const int number = int(random.bounded(1, 61));
        if (!pool.contains(number))
            pool << number;
    }
    Masks masks;
    while (int(masks.size()) < bets) {
        std::uint64_t mask = 0;
        // Picks from the pool until six different bits are set. A repeated number ORs into a bit
        // already set and does not count. Whole bets may repeat across the list.
        while (__builtin_popcountll(mask) < 6)
            mask |= std::uint64_t{1} << (pool[int(random.bounded(numbers))] - 1);
        masks.push_back(mask);
    }
    compareWithReference(masks);
}

QTEST_GUILESS_MAIN(TestGuarantee)
#include "tst_guarantee.moc"

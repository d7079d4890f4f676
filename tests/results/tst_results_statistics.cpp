// Counting numbers, lines and columns over stored results, on a real embedded database.
#include "data/Unid_Dados.h"
#include "results/results_charts.h"
#include "results/results_statistics.h"
#include "results_fixture.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Builds a stored draw dated 2010-01-01 plus `contest` days, so each contest gets its own date.
HistoryDraw stored(int contest, int drawCode, const std::array<int, 6>& numbers)
{
    HistoryDraw draw;
    draw.contest = contest;
    draw.drawCode = drawCode;
    draw.date = QDate(2010, 1, 1).addDays(contest);
    draw.numbers = numbers;
    return draw;
}

} // namespace

class TestResultsStatistics : public QObject
{
    Q_OBJECT
private slots:
    void extremes_data();
    void extremes();
    void countsTheSelection_data();
    void countsTheSelection();
    void badRangeCountsNothing();
    void chartsMatchTheHistory_data();
    void chartsMatchTheHistory();
};

// Each row gives a count array, whether the maximum search starts with the first entry as its
// candidate, and the indices expected. Ties resolve to the lowest index: in {6,6,0,0,0} the
// maximum is 0 and the minimum 2. With all counts zero, starting on the first entry makes index 0
// both extremes; not starting on it leaves the maximum at -1.
void TestResultsStatistics::extremes_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<bool>("maximumStartsOnFirst");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("minimum");

    QTest::newRow("ties go to the lowest") << QList<int>{6, 6, 0, 0, 0} << true << 0 << 2;
    QTest::newRow("all zero: one panel is both") << QList<int>{0, 0, 0} << true << 0 << 0;
    QTest::newRow("all zero, no first candidate") << QList<int>{0, 0, 0} << false << -1 << 0;
    QTest::newRow("maximum later") << QList<int>{1, 3, 3, 2} << false << 1 << 0;
}

void TestResultsStatistics::extremes()
{
    QFETCH(QList<int>, counts);
    QFETCH(bool, maximumStartsOnFirst);
    QFETCH(int, maximum);
    QFETCH(int, minimum);
    const Extremes found = findExtremes(counts.constData(), counts.size(), maximumStartsOnFirst);
    QCOMPARE(found.maximum, maximum);
    QCOMPARE(found.minimum, minimum);
}

void TestResultsStatistics::countsTheSelection_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<bool>("withRange");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("numbersOnce");
    QTest::addColumn<QList<int>>("lines");

    const auto ambos = int(StatisticsDraws::Ambos);
    QTest::newRow("Ambos, one contest")
        << ambos << true << "1"
        << "1" << QList<int>{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}
        << QList<int>{6, 6, 0, 0, 0, 0};
    // An empty "from" starts at the first contest, and " 1 " is read despite its spaces, so only
    // contest 1's draw 2 is counted.
    QTest::newRow("Sorteio 2 only")
        << int(StatisticsDraws::Sorteio2) << true << ""
        << " 1 " << QList<int>{11, 12, 13, 14, 15, 16} << QList<int>{0, 6, 0, 0, 0, 0};
    // A "to" of 0 reaches the last contest, so the Sorteio 1 rows of 1000 and 1001 are counted.
    // Contest 1 and the draw-2 rows fall outside.
    QTest::newRow("range 1000 to 0 counts to the last contest")
        << int(StatisticsDraws::Sorteio1) << true << "1000"
        << "0" << QList<int>{21, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35, 36}
        << QList<int>{0, 0, 6, 6, 0, 0};
    // Without a range the texts are ignored, and MegaSena picks only the row with draw code 60.
    QTest::newRow("Mega-Sena without range")
        << int(StatisticsDraws::MegaSena) << false << "5"
        << "5" << QList<int>{51, 52, 53, 54, 55, 60} << QList<int>{0, 0, 0, 0, 0, 6};
}

// The fixture holds Dupla Sena contests 1, 1000 and 1001 with both draws, plus one Mega-Sena row.
// Their numbers are disjoint, except that the draw-2 rows of 1000 and 1001 repeat each other, and
// no row selects both, so every expected number is counted once. numbers is indexed by the number
// itself, 1 to 60. Each counted number falls in one column, so the column counts add up to the
// count of numbers.
void TestResultsStatistics::countsTheSelection()
{
    QFETCH(int, draws);
    QFETCH(bool, withRange);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, numbersOnce);
    QFETCH(QList<int>, lines);
    ResultsDatabase db;
    db.add({stored(1, 1, {1, 2, 3, 4, 5, 6}), stored(1, 2, {11, 12, 13, 14, 15, 16}),
            stored(1000, 1, {21, 22, 23, 24, 25, 26}), stored(1000, 2, {41, 42, 43, 44, 45, 46}),
            stored(1001, 1, {31, 32, 33, 34, 35, 36}), stored(1001, 2, {41, 42, 43, 44, 45, 46}),
            stored(1, 60, {51, 52, 53, 54, 55, 60})});

    const std::optional<QList<ContestDraw>> read =
        readResultDraws(*TForm_Dados::instance(), StatisticsDraws(draws), withRange, from, to);

    QVERIFY(read.has_value());
    const std::optional<ResultsCounts> counts = countDrawNumbers(*read);
    for (int number = 1; number <= 60; ++number)
        QCOMPARE(counts->numbers[number], numbersOnce.contains(number) ? 1 : 0);
    for (int line = 0; line < 6; ++line)
        QCOMPARE(counts->lines[line], lines[line]);
    int columnTotal = 0;
    for (int column : counts->columns)
        columnTotal += column;
    QCOMPARE(columnTotal, int(numbersOnce.size()));
}

// "12a" is not a contest number, so the read is refused with one error message and nothing is
// counted.
void TestResultsStatistics::badRangeCountsNothing()
{
    ResultsDatabase db;
    QVERIFY(!readResultDraws(*TForm_Dados::instance(), StatisticsDraws::Ambos, true,
                             QStringLiteral("12a"), QString()));
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].icon, MessageService::Icon::Error);
}

// A last contest of 999999 covers the whole stored history. `counted` is the part of the titles
// that names the lottery and draws.
void TestResultsStatistics::chartsMatchTheHistory_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // What the titles say was counted, before the contests.
    QTest::addColumn<QString>("counted");
    QTest::newRow("Mega-Sena, whole history")
        << 60 << int(StatisticsDraws::MegaSena) << 1 << 999999 << "Mega Sena";
    QTest::newRow("Mega-Sena, contests 1500 to 2000")
        << 60 << int(StatisticsDraws::MegaSena) << 1500 << 2000 << "Mega Sena";
    QTest::newRow("Dupla Sena, both draws")
        << 26 << int(StatisticsDraws::Ambos) << 1 << 999999 << "Dupla Sena, sorteios 1 e 2";
    QTest::newRow("Dupla Sena, draw 2 of 1000 to 1400")
        << 26 << int(StatisticsDraws::Sorteio2) << 1000 << 1400 << "Dupla Sena, sorteio 2";
}

// Frequency, delay and the history of a number, counted here straight from the fixture.
void TestResultsStatistics::chartsMatchTheHistory()
{
    QFETCH(int, lottery);
    QFETCH(int, draws);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, counted);
    const std::vector<HistoryDraw> history = ResultsHistory::load(lottery);
    ResultsDatabase db;
    db.add(history);
    // Dupla Sena numbers run to 50 and Mega-Sena's to 60, which is also the expected number of
    // bars.
    const int highest = lottery == 60 ? 60 : 50;
    // chosen mirrors the selection. Ambos and MegaSena accept any draw code, Sorteio 1 and 2
    // accept only their own, and the contest must lie within first..last.
    const auto chosen = [&](const HistoryDraw& draw) {
        const bool code = draws == int(StatisticsDraws::Ambos) ||
                          (draws == int(StatisticsDraws::Sorteio1) && draw.drawCode == 1) ||
                          (draws == int(StatisticsDraws::Sorteio2) && draw.drawCode == 2) ||
                          draws == int(StatisticsDraws::MegaSena);
        return code && draw.contest >= first && draw.contest <= last;
    };
    std::map<int, int> frequency;
    std::map<int, int> lastContest;
    std::set<int> contests;
    int drawCount = 0;
    // For each chosen draw, the loop counts each number, keeps the highest contest the number
    // appeared in and gathers the distinct contests. lastContest starts at 0 through operator[],
    // which is below any contest.
    for (const HistoryDraw& draw : history) {
        if (!chosen(draw))
            continue;
        ++drawCount;
        contests.insert(draw.contest);
        for (int number : draw.numbers) {
            ++frequency[number];
            lastContest[number] = std::max(lastContest[number], draw.contest);
        }
    }
    // Requiring more than 100 draws keeps the comparisons from resting on a tiny sample.
    QVERIFY(drawCount > 100);

    const auto read =
        readResultDraws(*TForm_Dados::instance(), StatisticsDraws(draws), first, last);
    QVERIFY(read);
    const ResultsCharts::NumberSeries series =
        ResultsCharts::numberSeries(*read, StatisticsDraws(draws));
    const BarChart frequencyBars = ResultsCharts::frequencyChart(series);
    const BarChart delayBars = ResultsCharts::delayChart(series);
    QCOMPARE(frequencyBars.size(), highest);
    QCOMPARE(delayBars.size(), highest);
    QCOMPARE(series.contests, int(contests.size()));
    // The reference is the expected count per number: six numbers per draw spread over `highest`
    // numbers. For example, 200 Mega-Sena draws give 1200 / 60 = 20.
    QCOMPARE(*frequencyBars.reference, drawCount * 6.0 / highest);
    // The titles and the names of saved files say what was counted; decimals have a comma.
    const QString range =
        QStringLiteral("concursos %1 a %2").arg(*contests.begin()).arg(*contests.rbegin());
    // The range in the titles comes from the contests actually selected, not from first and last,
    // so the whole-history rows show the history's own first and last contests.
    QCOMPARE(frequencyBars.title,
             QString::fromUtf8("Frequência das dezenas - %1, %2").arg(counted, range));
    QCOMPARE(delayBars.title, QStringLiteral("Atraso das dezenas - %1, %2").arg(counted, range));
    // File names lower-case the counted part, drop commas and turn spaces into underscores. If
    // 1000 and 1400 are the first and last selected contests, "Dupla Sena, sorteio 2" gives
    // "frequencia_das_dezenas_dupla_sena_sorteio_2_concursos_1000_a_1400".
    QCOMPARE(frequencyBars.fileName(),
             QStringLiteral("frequencia_das_dezenas_%1_%2")
                 .arg(counted.toLower()
                          .remove(QLatin1Char(','))
                          .replace(QLatin1Char(' '), QLatin1Char('_')),
                      QString(range).replace(QLatin1Char(' '), QLatin1Char('_'))));
    // The reference name prints one decimal with a comma, so 20 becomes "Esperada (20,0)".
    QCOMPARE(frequencyBars.referenceName,
             QStringLiteral("Esperada (%1)")
                 .arg(QString::number(drawCount * 6.0 / highest, 'f', 1)
                          .replace(QLatin1Char('.'), QLatin1Char(','))));
    int most = 0;
    for (const auto& [number, count] : frequency)
        most = std::max(most, count);
    // A bar's index is its number minus one, and labels are two digits, zero-padded.
    for (int number = 1; number <= highest; ++number) {
        const int index = number - 1;
        QCOMPARE(frequencyBars.labels[index],
                 QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
        QCOMPARE(frequencyBars.values[index], frequency[number]);
        const auto seen = lastContest.find(number);
        // Delay is the count of selected contests after a number's last appearance. With contests
        // {10, 11, 12} and a last appearance in 11, upper_bound gives 12 and the delay is 1. A
        // number never drawn in the selection gets the full count of contests.
        const int delay =
            seen == lastContest.end()
                ? int(contests.size())
                : int(std::distance(contests.upper_bound(seen->second), contests.end()));
        QCOMPARE(delayBars.values[index], delay);
        // Every number tied at the highest frequency must carry the High mark, and no other number
        // may.
        QCOMPARE(frequencyBars.marks[index] == BarChart::Mark::High, frequency[number] == most);
        QCOMPARE(frequencyBars.tableRows[index],
                 (QStringList{frequencyBars.labels[index], QString::number(frequency[number]),
                              QString::number(delayBars.values[index])}));
    }
    // The history of the most drawn number climbs to its count, one point per contest.
    const int hot = int(std::find(frequencyBars.marks.cbegin(), frequencyBars.marks.cend(),
                                  BarChart::Mark::High) -
                        frequencyBars.marks.cbegin()) +
                    1;
    // hot is the first High mark's index plus one, which is the lowest of the most drawn numbers.
    // Its cumulative line has one point per selected contest, starts at the first contest and ends
    // at that number's frequency. The expected line ends at the reference value.
    const NumberHistoryChart line =
        ResultsCharts::numberHistory(*read, hot, StatisticsDraws(draws));
    QVERIFY2(line.title.endsWith(counted + QStringLiteral(", ") + range), qPrintable(line.title));
    QCOMPARE(line.cumulative.size(), qsizetype(contests.size()));
    QCOMPARE(int(line.cumulative.last().y()), most);
    QCOMPARE(line.cumulative.first().x(), double(*contests.begin()));
    QCOMPARE(line.expected.last().y(), drawCount * 6.0 / highest);
}

QTEST_GUILESS_MAIN(TestResultsStatistics)
#include "tst_results_statistics.moc"

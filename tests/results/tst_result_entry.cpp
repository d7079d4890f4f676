// Manual entry without its window: marks on a grid and the save of a contest, on a real
// embedded database.
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "results/result_entry.h"
#include "results/results_browser.h"
#include "results/results_navigation.h"
#include "results_fixture.h"
#include "statistics/frequency_tables.h"

#include <QTest>

namespace {

// A draw with the given numbers, with every winner count and prize "0" except the Sena prize.
// Tests override single fields as text, as they would be typed.
DrawEntry draw(const std::array<int, 6>& numbers, const QString& senaPrize = QStringLiteral("0"))
{
    DrawEntry entry;
    entry.numbers = numbers;
    entry.senaWinners = entry.quinaWinners = entry.quadraWinners = QStringLiteral("0");
    entry.senaPrize = senaPrize;
    entry.quinaPrize = entry.quadraPrize = QStringLiteral("0");
    return entry;
}

// A contest holding the draws in order. The remark is fixed, so stored rows end in "Estimativa: R$
// ".
ContestEntry contest(int lottery, int number, const QDate& date, std::vector<DrawEntry> draws)
{
    ContestEntry entry;
    entry.lottery = lottery;
    entry.contest = number;
    entry.date = date;
    entry.draws = std::move(draws);
    entry.observ = QStringLiteral("Estimativa: R$ ");
    return entry;
}

// First is the ascending order of the numbers toggled in the marks test. Second shares the number
// 3 with it, which the frequency test checks per draw.
const std::array<int, 6> First{3, 9, 17, 22, 40, 50};
const std::array<int, 6> Second{1, 2, 3, 4, 5, 6};

} // namespace

class TestResultEntry : public QObject
{
    Q_OBJECT
private slots:
    void marksAtMostSixInAscendingOrder();
    void storesEachDrawWithItsOwnTiers();
    void refusesWhatIsNotAfterTheLastContest_data();
    void refusesWhatIsNotAfterTheLastContest();
    void proposesContestOneOnAnEmptyTable();
    void storesPrizeTexts_data();
    void storesPrizeTexts();
    void countsTheContestIntoTheFrequencyTables();
    void refusedSaveStoresNothing_data();
    void refusedSaveStoresNothing();
};

void TestResultEntry::marksAtMostSixInAscendingOrder()
{
    NumberMarks marks;
    // Toggled out of order, yet numbers() returns them in ascending order.
    for (int number : {40, 3, 17, 9, 50, 22})
        QVERIFY(marks.toggle(number));
    QVERIFY(marks.isComplete());
    QVERIFY(!marks.toggle(1)); // the seventh is refused
    QVERIFY(!marks.isMarked(1));
    QCOMPARE(marks.numbers(), First);
    QVERIFY(marks.toggle(17)); // unmarking frees a place
    QCOMPARE(marks.count(), 5);
    QVERIFY(marks.toggle(60));
    // The freed place goes to 60, which sorts last.
    QCOMPARE(marks.numbers(), (std::array<int, 6>{3, 9, 22, 40, 50, 60}));
}

void TestResultEntry::storesEachDrawWithItsOwnTiers()
{
    ResultsDatabase db;
    // Browser state seeded for Dupla Sena. The checks below show that the save sets the last
    // contest to 10 and the first to 1.
    ResultsBrowser::state() = {26, 5, 9};
    DrawEntry first = draw(First);
    first.senaWinners = QStringLiteral("2");
    first.senaPrize = QStringLiteral("1234567,89");
    first.quinaWinners = QStringLiteral("31");
    first.quinaPrize = QStringLiteral("12,5");
    first.quadraWinners = QStringLiteral("40000");
    // Surrounding spaces are accepted: this prize is stored as 123456.00.
    first.quadraPrize = QStringLiteral(" 123456 ");
    DrawEntry second = draw(Second);
    second.quadraWinners = QStringLiteral("7");

    QCOMPARE(
        saveContest(*TForm_Dados::instance(), contest(26, 10, QDate(2013, 1, 5), {first, second})),
        SaveOutcome::Saved);

    // Each row reads contest|draw|date|numbers|winners|prizes|remark. The Sena winner count and
    // the Sena prize each appear twice. The second draw keeps its own tiers, so its only nonzero
    // count is 7 Quadra winners.
    QCOMPARE(db.rows(),
             (QStringList{
                 "10|1|2013-01-05|3 9 17 22 40 50|2 2 31 40000|1234567.89 "
                 "1234567.89 12.50 123456.00|Estimativa: R$ ",
                 "10|2|2013-01-05|1 2 3 4 5 6|0 0 0 7|0.00 0.00 0.00 0.00|Estimativa: R$ ",
             }));
    QCOMPARE(ResultsBrowser::state().lastContest, 10);
    QCOMPARE(ResultsBrowser::state().firstContest, 1);
    QVERIFY(db.messages.messages.isEmpty());
}

void TestResultEntry::refusesWhatIsNotAfterTheLastContest_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("number");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    // The same-date case must be refused, so this must equal the date that addContests gives
    // contest 8.
    const QDate lastDate = QDate(2000, 1, 1).addDays(8);
    const QString contestText =
        QString::fromUtf8("Número de concurso inválido!\rDeve ser maior que o último registrado.");
    const QString dateText = QString::fromUtf8(
        "Data de concurso inválida!\rData deve ser maior que a última registrada.");
    // Contest cases use a date three days later, so only the number is wrong. Date cases use
    // contest 9, so only the date is wrong.
    QTest::newRow("Dupla Sena, same contest")
        << 26 << 8 << lastDate.addDays(3) << int(SaveOutcome::InvalidContest) << contestText;
    QTest::newRow("Mega-Sena, older contest")
        << 60 << 7 << lastDate.addDays(3) << int(SaveOutcome::InvalidContest) << contestText;
    QTest::newRow("Dupla Sena, same date")
        << 26 << 9 << lastDate << int(SaveOutcome::InvalidDate) << dateText;
    QTest::newRow("Mega-Sena, earlier date")
        << 60 << 9 << lastDate.addDays(-1) << int(SaveOutcome::InvalidDate) << dateText;
}

void TestResultEntry::refusesWhatIsNotAfterTheLastContest()
{
    QFETCH(int, lottery);
    QFETCH(int, number);
    QFETCH(QDate, date);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    ResultsDatabase db;
    // Contests 7 and 8 are already stored, so a save is accepted only past 8 and after lastDate.
    db.addContests(lottery, {7, 8});
    const QStringList before = db.rows();
    std::vector<DrawEntry> draws{draw(First)};
    // A Dupla Sena contest needs both of its draws.
    if (lottery == 26)
        draws.push_back(draw(Second));

    QCOMPARE(int(saveContest(*TForm_Dados::instance(), contest(lottery, number, date, draws))),
             outcome);

    // A refused save leaves the table unchanged and shows exactly one error box.
    QCOMPARE(db.rows(), before);
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].caption, QString::fromUtf8("Atenção!"));
    QCOMPARE(db.messages.messages[0].icon, MessageService::Icon::Error);
    QCOMPARE(db.messages.messages[0].text, message);
}

void TestResultEntry::proposesContestOneOnAnEmptyTable()
{
    ResultsDatabase db;
    ResultsNavigator navigator(*TForm_Dados::instance());
    // With Mega-Sena selected on an empty table, the proposed number is 1.
    navigator.changeLottery(60);
    QCOMPARE(proposedContest(), 1);

    // The first contest on an empty table is accepted even dated 1900-01-01.
    QCOMPARE(
        saveContest(*TForm_Dados::instance(), contest(60, 1, QDate(1900, 1, 1), {draw(First)})),
        SaveOutcome::Saved);
    QCOMPARE(db.rows().size(), 1);
}

void TestResultEntry::storesPrizeTexts_data()
{
    QTest::addColumn<QString>("secondDrawPrize");
    QTest::addColumn<QString>("stored");

    QTest::newRow("cents") << "1000,50"
                           << "1000.50";
    // A missing whole part reads as zero: ",5" is stored as 0.50.
    QTest::newRow("no digit before the comma") << ",5"
                                               << "0.50";
    // Typed amounts are digits and one decimal comma: "2.50" is not read as 250.
    QTest::newRow("dot stores nothing") << "2.50" << QString();
    QTest::newRow("letters and signs store nothing") << "1a.b-2" << QString();
    QTest::newRow("no digit stores nothing") << "abc" << QString();
    QTest::newRow("two commas store nothing") << "1,0,5" << QString();
    // More than two decimals after the comma is refused.
    QTest::newRow("three decimals store nothing") << "1,005" << QString();
}

void TestResultEntry::storesPrizeTexts()
{
    QFETCH(QString, secondDrawPrize);
    QFETCH(QString, stored);
    ResultsDatabase db;

    // The prize under test belongs to the second draw, so a refusal must also discard the first
    // draw's valid row.
    const SaveOutcome outcome = saveContest(
        *TForm_Dados::instance(),
        contest(26, 1, QDate(2013, 1, 5), {draw(First), draw(Second, secondDrawPrize)}));

    if (stored.isEmpty()) {
        // The first draw's row is not stored either: a contest is never stored in part.
        QCOMPARE(outcome, SaveOutcome::Failed);
        QCOMPARE(db.rows(), QStringList());
        QCOMPARE(db.messages.messages.size(), 1);
        QCOMPARE(db.messages.messages[0].icon, MessageService::Icon::Error);
        const QString text = db.messages.messages[0].text;
        // The message quotes the typed text and names the field as Prêmio Sena 2.
        QVERIFY2(text.contains(secondDrawPrize) &&
                     text.contains(QString::fromUtf8("Prêmio Sena 2")),
                 qPrintable(text));
        // Nothing was stored, so the browser's last contest stays 0.
        QCOMPARE(ResultsBrowser::state().lastContest, 0);
    } else {
        QCOMPARE(outcome, SaveOutcome::Saved);
        // The stored prize appears twice, then the zero Quina and Quadra prizes.
        QCOMPARE(db.rows("SORTEIO = 2")[0].section('|', 5, 5),
                 QStringLiteral("%1 %1 0.00 0.00").arg(stored));
    }
}

void TestResultEntry::countsTheContestIntoTheFrequencyTables()
{
    ResultsDatabase db;
    // Frequency tables of sizes 1 to 4 are built for Dupla Sena, so the save has tables to count
    // into.
    for (int size = 1; size <= 4; ++size)
        QVERIFY(
            Frequencias::recreateTable(*TForm_Dados::instance(), size, 26, [](const QString&) {}));
    ContestEntry entry = contest(26, 1, QDate(2013, 1, 5), {draw(First), draw(Second)});
    entry.updateStatistics = true;

    QCOMPARE(saveContest(*TForm_Dados::instance(), entry), SaveOutcome::Saved);

    const QString counted =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUANT = 1 AND ULT_CONC = 1");
    // Counts are kept per draw: 6 numbers × 2 draws = 12 singles, 15 pairs × 2 = 30, 20 triples ×
    // 2 = 40 and 15 quadruples × 2 = 30. Number 3 is in both draws yet makes two rows, one per
    // SORTEIO.
    QCOMPARE(db.count(counted.arg("TAB_110")), 12);
    QCOMPARE(db.count(counted.arg("TAB_120")), 30);
    QCOMPARE(db.count(counted.arg("TAB_130")), 40);
    QCOMPARE(db.count(counted.arg("TAB_140")), 30);
    // Number 3 in draw 1 holds a count of exactly 1.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE D1 = 3 AND SORTEIO = 1 AND QUANT = 1"),
             1);
}

void TestResultEntry::refusedSaveStoresNothing_data()
{
    QTest::addColumn<QString>("observ");
    QTest::addColumn<bool>("countFails");
    QTest::addColumn<QString>("message");
    QTest::newRow("count refused") << "Estimativa: R$ " << true << "par recusado";
    // A remark of 150 characters overflows its 100-character column, and the message gives both
    // lengths.
    QTest::newRow("remark longer than its column")
        << QString(150, QLatin1Char('9')) << false
        << "Valor Acumulado: o texto tem 150 caracteres; cabem 100. Nada foi gravado.";
}

// The rows of a contest and its counts are one transaction: a refusal leaves neither.
void TestResultEntry::refusedSaveStoresNothing()
{
    QFETCH(QString, observ);
    QFETCH(bool, countFails);
    QFETCH(QString, message);
    ResultsDatabase db;
    for (int size : {1, 2})
        QVERIFY(
            Frequencias::recreateTable(*TForm_Dados::instance(), size, 26, [](const QString&) {}));
    // A trigger that raises on any update of TAB_120 makes the pair counts fail during the save.
    if (countFails)
        db.executeAsOwner({"CREATE EXCEPTION E_PAR_RECUSADO 'par recusado'",
                           "GRANT USAGE ON EXCEPTION E_PAR_RECUSADO TO PUBLIC",
                           "CREATE TRIGGER T_PAR_RECUSADO FOR TAB_120 BEFORE UPDATE AS BEGIN "
                           "EXCEPTION E_PAR_RECUSADO; END"});
    ContestEntry entry = contest(26, 1, QDate(2013, 1, 5), {draw(First), draw(Second)});
    entry.observ = observ;
    entry.updateStatistics = true;

    QCOMPARE(saveContest(*TForm_Dados::instance(), entry), SaveOutcome::Failed);

    QCOMPARE(db.messages.messages.size(), 1);
    QVERIFY2(db.messages.messages[0].text.contains(message),
             qPrintable(db.messages.messages[0].text));
    // Neither contest rows nor any single count remain, and the browser's last contest stays 0.
    QCOMPARE(db.rows(), QStringList());
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT <> 0"), 0);
    QCOMPARE(ResultsBrowser::state().lastContest, 0);
}

QTEST_GUILESS_MAIN(TestResultEntry)
#include "tst_result_entry.moc"

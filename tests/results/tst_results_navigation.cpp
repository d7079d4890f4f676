// Moving through stored results and deleting the last contest, on a real embedded database.
#include "data/Unid_Dados.h"
#include "results/results_browser.h"
#include "results/results_navigation.h"
#include "results_fixture.h"

#include <QTest>

using Choice = ResultsNavigator::DrawChoice;
using Contests = std::vector<int>;
// Registers std::vector<int> with the meta-type system so QTest data columns and QFETCH can carry
// lists of contest numbers.
Q_DECLARE_METATYPE(Contests)

namespace {

// Runs "first", "last", "prev", "next", "sorteio1", "sorteio2", "ambos", "conc:<text>" and
// "sort:<text>" in order.
void run(ResultsNavigator& navigator, const QStringList& steps)
{
    // Steps are applied in list order, each on the state the previous one left, so a row's result
    // depends on the whole sequence. The "conc:" and "sort:" prefixes are five characters, so
    // mid(5) passes on only the typed text, which is empty for a bare "conc:". An unrecognised
    // step makes QFAIL record the failure and return from run, so the steps after it are skipped.
    for (const QString& step : steps) {
        if (step == QLatin1String("first"))
            navigator.primeiro();
        else if (step == QLatin1String("last"))
            navigator.ultimo();
        else if (step == QLatin1String("prev"))
            navigator.anterior();
        else if (step == QLatin1String("next"))
            navigator.seguinte();
        else if (step == QLatin1String("sorteio1"))
            navigator.choose(Choice::Sorteio1);
        else if (step == QLatin1String("sorteio2"))
            navigator.choose(Choice::Sorteio2);
        else if (step == QLatin1String("ambos"))
            navigator.choose(Choice::Ambos);
        else if (step.startsWith(QLatin1String("conc:")))
            navigator.typeContest(step.mid(5));
        else if (step.startsWith(QLatin1String("sort:")))
            navigator.typeDraw(step.mid(5));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

class TestResultsNavigation : public QObject
{
    Q_OBJECT
private slots:
    void movesAndFallsBack_data();
    void movesAndFallsBack();
    void emptyLotteryWarnsAndHasNoBounds();
    void deletesOnlyTheLastContest_data();
    void deletesOnlyTheLastContest();
};

// Each row stores contest numbers for lottery codes 26 and 60, switches to `lottery`, runs the
// steps and expects the contest and draw code shown. Dupla Sena draws are 1 or 2, and Mega-Sena
// rows carry 60. Traced from the rows: under Ambos the start is 1/1, and "next" gives 1/2 and then
// 2/1. "last" keeps the draw, so "last, next, next" goes 3/1, then 3/2, then wraps to 1/1.
void TestResultsNavigation::movesAndFallsBack_data()
{
    QTest::addColumn<Contests>("duplaSena");
    QTest::addColumn<Contests>("megaSena");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("contest");
    QTest::addColumn<int>("draw");

    const Contests three{1, 2, 3};
    const QStringList none;
    QTest::newRow("opens on the first contest, draw 1")
        << three << Contests{} << 26 << none << 1 << 1;
    QTest::newRow("Ambos walks every draw")
        << three << Contests{} << 26 << QStringList{"next", "next"} << 2 << 1;
    QTest::newRow("Ambos: next after the last draw 2 wraps to the first")
        << three << Contests{} << 26 << QStringList{"last", "next", "next"} << 1 << 1;
    QTest::newRow("Ambos: prev from contest 1 draw 1 wraps to the last draw 2")
        << three << Contests{} << 26 << QStringList{"prev"} << 3 << 2;
    QTest::newRow("Sorteio 2: next keeps draw 2")
        << three << Contests{} << 26 << QStringList{"sorteio2", "next"} << 2 << 2;
    QTest::newRow("Sorteio 2: prev keeps draw 2")
        << three << Contests{} << 26 << QStringList{"sorteio2", "last", "prev"} << 2 << 2;
    QTest::newRow("Sorteio 1: next steps a contest")
        << three << Contests{} << 26 << QStringList{"sorteio1", "next"} << 2 << 1;
    QTest::newRow("Ambos: last keeps the draw")
        << three << Contests{} << 26 << QStringList{"next", "last"} << 3 << 2;
    // The 500 rows check that moving below the first contest falls back to the lowest stored
    // contest, not to contest 1, and that under Sorteio 2 the fallback keeps draw 2.
    QTest::newRow("first contest 500: prev falls back to 500 draw 1")
        << Contests{500, 501} << Contests{} << 26 << QStringList{"prev"} << 500 << 1;
    QTest::newRow("first contest 500, Sorteio 2: the fallback stays on draw 2")
        << Contests{500, 501} << Contests{} << 26 << QStringList{"sorteio2", "prev"} << 500 << 2;
    // Typed contests outside the stored span behave differently by side: 0 jumps to the last
    // contest, while 9, above 3, goes to the first. A typed draw code of 3, which Dupla Sena
    // lacks, falls back to contest 1 draw 1.
    QTest::newRow("typed 0 shows the last contest")
        << three << Contests{} << 26 << QStringList{"conc:0"} << 3 << 1;
    QTest::newRow("typed above the last shows the first")
        << three << Contests{} << 26 << QStringList{"last", "conc:9"} << 1 << 1;
    QTest::newRow("cleared contest edit changes nothing")
        << three << Contests{} << 26 << QStringList{"next", "conc:"} << 1 << 2;
    QTest::newRow("typed draw 3 falls back to the first contest, draw 1")
        << three << Contests{} << 26 << QStringList{"last", "sort:3"} << 1 << 1;
    // With contests 1 and 3 only, Sorteio 1 "next" asks for the missing contest 2, and the
    // navigator falls back to the first contest rather than skipping ahead to 3.
    QTest::newRow("gap in the contests falls back to the first")
        << Contests{1, 3} << Contests{} << 26 << QStringList{"sorteio1", "next"} << 1 << 1;
    QTest::newRow("Mega-Sena: next from the last wraps to the first")
        << Contests{} << Contests{7, 8} << 60 << QStringList{"last", "next"} << 7 << 60;
    QTest::newRow("Mega-Sena: prev from the first falls back to it")
        << Contests{} << Contests{7, 8} << 60 << QStringList{"prev"} << 7 << 60;
    // Both lotteries store a contest 1000, so these two rows show that a typed contest is looked
    // up within the chosen lottery. Under Mega-Sena it gives draw 60. Under Dupla Sena, 1000
    // followed by "next" under Ambos gives its draw 2.
    QTest::newRow("Mega-Sena 1000 beside Dupla Sena 1000")
        << Contests{999, 1000} << Contests{1000, 1001} << 60 << QStringList{"conc:1000"} << 1000
        << 60;
    QTest::newRow("Dupla Sena 1000 beside Mega-Sena 1000")
        << Contests{999, 1000} << Contests{1000, 1001} << 26 << QStringList{"conc:1000", "next"}
        << 1000 << 2;
}

// The database is rebuilt for each row, and both lotteries are always filled, even from an empty
// list, so every lookup must keep to the chosen lottery. The shown row's numbers and date are
// compared with what the fixture derives from contest and draw: a date of 2000-01-01 plus
// `contest` days. The final check proves that no fallback raised a message.
void TestResultsNavigation::movesAndFallsBack()
{
    QFETCH(Contests, duplaSena);
    QFETCH(Contests, megaSena);
    QFETCH(int, lottery);
    QFETCH(QStringList, steps);
    QFETCH(int, contest);
    QFETCH(int, draw);
    ResultsDatabase db;
    db.addContests(26, duplaSena);
    db.addContests(60, megaSena);

    ResultsNavigator navigator(*TForm_Dados::instance());
    QVERIFY(navigator.changeLottery(lottery));
    run(navigator, steps);

    QCOMPARE(navigator.contest(), contest);
    QCOMPARE(navigator.draw(), draw);
    QVERIFY(navigator.shown().has_value());
    QCOMPARE(navigator.shown()->contest, contest);
    QCOMPARE(navigator.shown()->drawCode, draw);
    QCOMPARE(navigator.shown()->numbers, ResultsDatabase::numbersOf(contest, draw));
    QCOMPARE(navigator.shown()->date, QDate(2000, 1, 1).addDays(contest));
    QVERIFY(db.messages.messages.isEmpty());
}

// Only Mega-Sena has a result, so switching to Dupla Sena (26) finds nothing. changeLottery
// returns false, the shared browser state keeps both bounds at 0, and exactly one warning is
// raised, with "\r" between its two sentences.
void TestResultsNavigation::emptyLotteryWarnsAndHasNoBounds()
{
    ResultsDatabase db;
    db.addContests(60, {1});
    ResultsNavigator navigator(*TForm_Dados::instance());

    QVERIFY(!navigator.changeLottery(26));

    QCOMPARE(ResultsBrowser::state().firstContest, 0);
    QCOMPARE(ResultsBrowser::state().lastContest, 0);
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages[0].caption, QStringLiteral("Matriz de Resultados"));
    QCOMPARE(db.messages.messages[0].icon, MessageService::Icon::Warning);
    QCOMPARE(db.messages.messages[0].text,
             QString::fromUtf8(
                 "Nenhum resultado encontrado!\rVocê deve cadastrar ou importar resultados."));
}

// Both lotteries hold contests 999 and 1000, and the navigator sits on the last one. `typed` is
// the contest named for deletion, `yes` the answer to the confirmation, and `lastAfter` the last
// contest the browser state reports afterwards. The report counts deleted rows in three digits: a
// Dupla Sena contest has two draw rows, giving 002, and a Mega-Sena contest has one, giving 001.
void TestResultsNavigation::deletesOnlyTheLastContest_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("lastAfter");

    // Outcomes are carried as int, so the data columns need no meta-type for the Deletion enum.
    const auto deleted = int(ResultsNavigator::Deletion::Deleted);
    QTest::newRow("Dupla Sena: both draws")
        << 26 << "1000" << true << deleted << QString::fromUtf8("Registros Excluídos: 002") << 999;
    QTest::newRow("Mega-Sena: one row")
        << 60 << "1000" << true << deleted << QString::fromUtf8("Registros Excluídos: 001") << 999;
    QTest::newRow("not the last contest")
        << 26 << "999" << true << int(ResultsNavigator::Deletion::NotLast)
        << QString::fromUtf8("Apenas o último resultado por ser Excluído!") << 1000;
    QTest::newRow("question answered No")
        << 60 << "1000" << false << int(ResultsNavigator::Deletion::Declined) << QString() << 1000;
}

// The other lottery's rows are read before and after the deletion and must match, so removing one
// lottery's contest 1000 cannot touch the other's. Mega-Sena rows are selected with SORTEIO = 60,
// and Dupla Sena rows, whose draw codes are 1 and 2, with SORTEIO < 60. The single queued answer
// is what the confirmation question receives.
void TestResultsNavigation::deletesOnlyTheLastContest()
{
    QFETCH(int, lottery);
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(int, outcome);
    QFETCH(QString, report);
    QFETCH(int, lastAfter);
    ResultsDatabase db;
    db.addContests(26, {999, 1000});
    db.addContests(60, {999, 1000});
    const int otherLottery = lottery == 26 ? 60 : 26;
    const QString otherRows = otherLottery == 60 ? "SORTEIO = 60" : "SORTEIO < 60";
    const QStringList otherBefore = db.rows(otherRows);
    ResultsNavigator navigator(*TForm_Dados::instance());
    navigator.changeLottery(lottery);
    navigator.ultimo();
    db.messages.answers = {yes ? MessageService::Answer::Yes : MessageService::Answer::No};

    QCOMPARE(int(navigator.excluirUltimo(typed)), outcome);

    QCOMPARE(ResultsBrowser::state().lastContest, lastAfter);
    QCOMPARE(db.rows(otherRows), otherBefore);
    const QStringList texts = db.messages.texts();
    // NotLast is refused before any question is asked, so only the other outcomes open with the
    // confirmation message. A declined deletion leaves that question as the only message.
    if (outcome != int(ResultsNavigator::Deletion::NotLast)) {
        QCOMPARE(db.messages.messages[0].caption, QString::fromUtf8("Excluir Último Resultado"));
        QCOMPARE(texts[0], QString::fromUtf8("Confirma a exclusão deste Registro?\rUse esta "
                                             "opção para excluir registro inválido."));
    }
    if (!report.isEmpty())
        QCOMPARE(texts.last(), report);
    else
        QCOMPARE(texts.size(), 1);
    if (outcome == int(ResultsNavigator::Deletion::Deleted))
        QCOMPARE(navigator.contest(), 999); // the refresh shows the first contest again
}

// The tests open no window, so a core application without widgets is enough.
QTEST_GUILESS_MAIN(TestResultsNavigation)
#include "tst_results_navigation.moc"

// Actions killed with SIGKILL in the middle: afterwards the database opens, holds the whole
// action or none of it, and the same action then succeeds.
#include "bets/geracao.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "pools/apostas.h"
#include "pools/conferencia.h"
#include "pools/jogos.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "support/killed_run.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <memory>
#include <numeric>

namespace {

// Long enough to be killed in the middle, short enough to be run again at each kill.
constexpr int BetNumbers = 25;
constexpr int AllBets = 177100; // every bet of six numbers out of 1..25
constexpr int GeneratedNumbers = 23;
constexpr int AllBetsOf23 = 100947;
constexpr int CheckedNumbers = 20; // 38,760 bets

// Moments a run is killed at: a marker line of its output, then a delay in milliseconds.
using KillMoments = QList<QPair<QByteArray, int>>;

// A program folder whose data module is opened and closed around the runs of the helper
// program: an embedded database has one process at a time.
class FaultFolder
{
public:
    FaultFolder()
    {
        prepareTestEngine();
        m_folder.writeDefaultConfig();
        m_folder.createDatabase();
    }

    TForm_Dados& open()
    {
        if (!m_dados) {
            m_dados = std::make_unique<TForm_Dados>(m_folder.path());
            if (m_dados->create() != TForm_Dados::Startup::Connected)
                qFatal("the database does not open: %s", qPrintable(messages.texts().join('\n')));
        }
        return *m_dados;
    }
    void close() { m_dados.reset(); }

    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // The errors a full validation of the closed database file finds.
    QStringList validationErrors()
    {
        close();
        return ::validationErrors(m_folder.databasePath());
    }

    KilledRun killAt(const QStringList& action, const QByteArray& marker, int delayMs)
    {
        close();
        return KilledRun::killAt(FAULT_ACTION, QStringList{m_folder.path()} + action, marker,
                                 delayMs);
    }
    KilledRun runToEnd(const QStringList& action)
    {
        close();
        return KilledRun::toEnd(FAULT_ACTION, QStringList{m_folder.path()} + action);
    }

    // Rows of a statement, columns joined by "|".
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        Fb::Transaction transaction(open().fastPath());
        Fb::Statement select(transaction, sql);
        for (int i = 0; i < values.size(); ++i)
            select.set(i, values[i]);
        select.execute();
        QStringList result;
        while (select.fetch()) {
            QStringList columns;
            for (int c = 0; c < select.columnCount(); ++c)
                columns << select.valueAt(c).toString();
            result << columns.join('|');
        }
        return result;
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        return rows(sql, values).value(0).toInt();
    }
    void execute(const QString& sql, const QVariantList& values = {})
    {
        Fb::Transaction transaction(open().fastPath());
        Fb::Statement statement(transaction, sql);
        for (int i = 0; i < values.size(); ++i)
            statement.set(i, values[i]);
        statement.execute();
        transaction.commit();
    }

    RecordingMessageService messages;

private:
    TestProgramFolder m_folder;
    std::unique_ptr<TForm_Dados> m_dados;
};

// What a run's output says, for the failure messages.
QByteArray describe(const KilledRun& run)
{
    return "killed=" + QByteArray::number(run.killed) +
           " exit=" + QByteArray::number(run.exitCode) + "\n" + run.output.right(300) + "\n" +
           run.errors.right(500);
}

// The triples of the Mega-Sena draws in TAB_100 counted from scratch, as TAB_130 rows
// "D1|D2|D3|QUANT|ULT_CONC" in key order.
QStringList triplesRecount(FaultFolder& folder)
{
    QMap<QString, QPair<int, int>> counts;
    for (const QString& row :
         folder.rows("SELECT CONCURSO, D1, D2, D3, D4, D5, D6 FROM TAB_100 WHERE SORTEIO = 60 "
                     "ORDER BY CONCURSO")) {
        const QStringList fields = row.split('|');
        QList<int> numbers;
        for (int i = 1; i <= 6; ++i)
            numbers << fields[i].toInt();
        std::sort(numbers.begin(), numbers.end());
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                for (int c = b + 1; c < 6; ++c) {
                    const QString key =
                        QString::asprintf("%02d|%02d|%02d", numbers[a], numbers[b], numbers[c]);
                    counts[key].first += 1;
                    counts[key].second = fields[0].toInt();
                }
    }
    QStringList expected;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QStringList numbers = it.key().split('|');
        expected << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(numbers[0].toInt())
                        .arg(numbers[1].toInt())
                        .arg(numbers[2].toInt())
                        .arg(it.value().first)
                        .arg(it.value().second);
    }
    return expected;
}

QStringList countedTriples(FaultFolder& folder)
{
    return folder.rows("SELECT D1, D2, D3, QUANT, ULT_CONC FROM TAB_130 WHERE SORTEIO = 60 AND "
                       "(QUANT <> 0 OR ULT_CONC <> 0) ORDER BY D1, D2, D3");
}

// Every bet of six numbers out of 1..BetNumbers, one line each, numbers ascending.
void writeAllBets(const QString& path)
{
    QByteArray text;
    std::array<int, 6> bet{1, 2, 3, 4, 5, 6};
    for (;;) {
        for (int n : bet)
            text += QByteArray::number(n).rightJustified(2, '0');
        text += '\n';
        int i = 5;
        while (i >= 0 && bet[i] == BetNumbers - 5 + i)
            --i;
        if (i < 0)
            break;
        ++bet[i];
        for (int k = i + 1; k < 6; ++k)
            bet[k] = bet[k - 1] + 1;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

int newPool(FaultFolder& folder)
{
    folder.execute("INSERT INTO TAB_220 (DESCRICAO, TIP_JOGO, DTA_JOGO, CONC_INICIAL, CONC_FINAL) "
                   "VALUES ('TODAS DE 01 A 25', 60, '2010-01-01', 1, 2)");
    return folder.count("SELECT MAX(PK_TAB_220_NUR) FROM TAB_220");
}

// Kills the action at the moment (a marker line, then a delay); unless told not to, the
// database then validates. Counts in killedMidway whether the action still ran when killed.
void killAndValidate(FaultFolder& folder, const QStringList& action, const QByteArray& marker,
                     int delayMs, int& killedMidway, bool validate = true)
{
    const KilledRun run = folder.killAt(action, marker, delayMs);
    QVERIFY2(run.sawMarker, describe(run));
    killedMidway += run.killed ? 1 : 0;
    const QStringList errors = validate ? folder.validationErrors() : QStringList();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

// Kills a run that adds `added` bets to a pool at each moment (a marker line, then a delay):
// afterwards the database validates and the pool holds the bets it held before, with the run's
// all there or none of them (a whole run is removed again). Then the run goes to its end.
void killBetRunAtEachMoment(FaultFolder& folder, const QStringList& action, int pool, int added,
                            const KillMoments& moments)
{
    const QString bets = QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = ?");
    const int before = folder.count(bets, {pool});
    const int lastBefore = folder.count("SELECT COALESCE(MAX(PK_TAB_240_NUR), 0) FROM TAB_240");
    int killedMidway = 0;
    for (const auto& [marker, delay] : moments) {
        killAndValidate(folder, action, marker, delay, killedMidway);
        if (QTest::currentTestFailed())
            return;
        const int stored = folder.count(bets, {pool});
        QVERIFY2(stored == before || stored == before + added,
                 qPrintable(QString("after a kill at %1 + %2 ms: %3 bets")
                                .arg(QString::fromUtf8(marker))
                                .arg(delay)
                                .arg(stored)));
        if (stored != before)
            folder.execute("DELETE FROM TAB_240 WHERE PK_TAB_240_NUR > ?", {lastBefore});
    }
    QVERIFY2(killedMidway > 0, "every run ended before its kill: nothing was tested");

    const KilledRun run = folder.runToEnd(action);
    QVERIFY2(run.finished && run.exitCode == 0, describe(run));
    QCOMPARE(folder.count(bets, {pool}), before + added);
    QCOMPARE(folder.count("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = ? AND "
                          "PK_TAB_240_NUR <= ?",
                          {pool, lastBefore}),
             before);
}

// Every bet of six of the numbers 1..numbers, stored in the pool by the generator in this
// process.
void generateAllBets(int pool, int numbers)
{
    std::vector<int> dezenas(std::size_t(numbers), 0);
    std::iota(dezenas.begin(), dezenas.end(), 1);
    QVERIFY(Geracao::executa(*TForm_Dados::instance(), pool, QStringLiteral("2,00"),
                             [&](const Geracao::Grava& grava) {
                                 Geracao::todasCombinacoes(dezenas, nullptr, grava, {});
                             }));
}

// The checking rows of every pool and the best results of a pool's bets, summed up.
QStringList checkingState(FaultFolder& folder, int pool)
{
    return folder.rows("SELECT COUNT(*), MIN(PK_TAB_250_NUR), MAX(PK_TAB_250_NUR), "
                       "SUM(FK_TAB_240_NUR), SUM(CONF_CONC), SUM(CONF_SORTEIO), SUM(CONF_TIPO), "
                       "CAST(SUM(CONF_VALOR) AS VARCHAR(24)) FROM TAB_250") +
           folder.rows(
               "SELECT CONF_ACERTO, COUNT(*), SUM(CONF_CONC), SUM(PK_TAB_240_NUR), "
               "CAST(SUM(CONF_PREMIO) AS VARCHAR(24)) FROM TAB_240 WHERE FK_TAB_220_NUR = ? "
               "GROUP BY CONF_ACERTO ORDER BY CONF_ACERTO",
               {pool});
}

} // namespace

Q_DECLARE_METATYPE(KillMoments)

class TestFaultKills : public QObject
{
    Q_OBJECT
private slots:
    void recountKilledMidwayCountsAllOrNothing();
    void betImportKilledMidwayImportsAllOrNothing();
    void poolDeletionKilledMidwayDeletesAllOrNothing();
    void generationKilledMidwayStoresAllOrNothing();
    void checkingKilledMidwayKeepsOneWholeChecking_data();
    void checkingKilledMidwayKeepsOneWholeChecking();
};

void TestFaultKills::recountKilledMidwayCountsAllOrNothing()
{
    FaultFolder folder;
    folder.open();
    ResultsHistory::insert(ResultsHistory::load(60));
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 3, 60, [](const QString&) {}));
    const QStringList recount = triplesRecount(folder);
    QVERIFY(recount.size() > 10000);
    const QStringList action{"recontagem", "3", "60"};

    int killedMidway = 0;
    for (const int delay : {0, 200, 600, 1200, 2500}) {
        const KilledRun run = folder.killAt(action, "inicio", delay);
        QVERIFY2(run.sawMarker, describe(run));
        killedMidway += run.killed ? 1 : 0;
        const QStringList counted = countedTriples(folder);
        QVERIFY2(counted.isEmpty() || counted == recount,
                 qPrintable(QString("after a kill %1 ms in: %2 rows counted of %3")
                                .arg(delay)
                                .arg(counted.size())
                                .arg(recount.size())));
        if (!counted.isEmpty())
            QVERIFY(Frequencias::resetTable(*TForm_Dados::instance(), 3,
                                            60)); // counted in full: start again from zero
    }
    QVERIFY2(killedMidway > 0, "every run ended before its kill: nothing was tested");

    const KilledRun run = folder.runToEnd(action);
    QVERIFY2(run.finished && run.exitCode == 0, describe(run));
    QCOMPARE(countedTriples(folder), recount);
}

void TestFaultKills::betImportKilledMidwayImportsAllOrNothing()
{
    FaultFolder folder;
    const int pool = newPool(folder);
    const QString betFile = folder.filePath("apostas.txt");
    writeAllBets(betFile);
    // Early (the first block of lines read), midway, and about when the last rows go in and
    // the transaction commits; the import reports every 4,096 lines.
    killBetRunAtEachMoment(folder, {"importa-apostas", betFile, QString::number(pool)}, pool,
                           AllBets,
                           {{"progresso lidas 4096", 0},
                            {"progresso lidas 86016", 0},
                            {"progresso lidas 172032", 300}});
}

void TestFaultKills::poolDeletionKilledMidwayDeletesAllOrNothing()
{
    FaultFolder folder;
    const int pool = newPool(folder);
    const QString betFile = folder.filePath("apostas.txt");
    writeAllBets(betFile);
    const auto imported = Apostas::importa(*TForm_Dados::instance(), betFile, QString::number(pool),
                                           60, QStringLiteral("2,00"), {});
    QVERIFY(imported && imported->importadas == AllBets);
    folder.execute("INSERT INTO TAB_210 (NOME, CPF, SEXO) VALUES ('JOGADOR', '', 'M')");
    folder.execute("INSERT INTO TAB_230 (FK_TAB_220_NUR, FK_TAB_210_NUR, QTD_COTAS, IND_PAGTO) "
                   "SELECT ?, MAX(PK_TAB_210_NUR), 1, 1 FROM TAB_210",
                   {pool});
    const QStringList action{"exclui-bolao", QString::number(pool)};
    const QString state =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM TAB_220 WHERE PK_TAB_220_NUR = ?), "
                       "(SELECT COUNT(*) FROM TAB_230 WHERE FK_TAB_220_NUR = ?), "
                       "(SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = ?) FROM RDB$DATABASE");
    const QString whole = QStringLiteral("1|1|%1").arg(AllBets);

    int killedMidway = 0;
    for (const int delay : {0, 300, 1000, 2500}) {
        const KilledRun run = folder.killAt(action, "inicio", delay);
        killedMidway += run.killed ? 1 : 0;
        const QString after = folder.rows(state, {pool, pool, pool}).value(0);
        if (after != whole) {
            QCOMPARE(after, QString("0|0|0"));
            break; // deleted in full: nothing left to kill
        }
    }
    QVERIFY2(killedMidway > 0, "every run ended before its kill: nothing was tested");

    const KilledRun run = folder.runToEnd(action);
    QVERIFY2(run.finished && run.exitCode == 0, describe(run));
    QCOMPARE(folder.rows(state, {pool, pool, pool}).value(0), QString("0|0|0"));
}

void TestFaultKills::generationKilledMidwayStoresAllOrNothing()
{
    FaultFolder folder;
    const int pool = newPool(folder);
    // Bets of an earlier run stay whatever happens to the next one.
    QCOMPARE(Geracao::executa(*TForm_Dados::instance(), pool, QStringLiteral("2,00"),
                              [](const Geracao::Grava& grava) {
                                  Geracao::matriz09({1, 2, 3, 4, 5, 6, 7, 8, 9}, grava);
                              }),
             std::optional<int>(12));
    // A few blocks in, midway, late, and about when the last blocks go in and the transaction
    // commits.
    killBetRunAtEachMoment(
        folder, {"gera-apostas", QString::number(pool), QString::number(GeneratedNumbers)}, pool,
        AllBetsOf23,
        {{"progresso geradas 300", 0},
         {"progresso geradas 30000", 0},
         {"progresso geradas 80000", 0},
         {"progresso geradas 80000", 300}});
}

void TestFaultKills::checkingKilledMidwayKeepsOneWholeChecking_data()
{
    QTest::addColumn<int>("randomBets"); // 0: every bet of CheckedNumbers numbers
    QTest::addColumn<int>("previousFinal");
    QTest::addColumn<int>("final"); // 0: the last contest
    QTest::addColumn<KillMoments>("moments");
    // Whether the file validates right after each kill, or only once the next run has ended.
    QTest::addColumn<bool>("validEachKill");
    // After the first range of best results, while the best results are written, while the
    // checking rows are, and about the commit.
    QTest::newRow("every bet of 20 numbers") << 0 << 40 << 120
                                             << KillMoments{{"progresso gravadas 2000", 0},
                                                            {"progresso gravadas 20000", 0},
                                                            {"progresso gravadas 60000", 0},
                                                            {"progresso gravadas 60000", 500}}
                                             << true;
    // A pool of random bets checked over one contest, then over every contest, killed again
    // and again early: each run first has the engine take out what the previous one left, and
    // the previous checking's old versions, writing those pages in its careful order while the
    // pointer page that lists them waits in its cache. A kill then leaves a pointer page
    // behind its data pages ("Data page ... is not in PP"), whatever the write settings: the
    // rows are right, and the next run puts the pointer page right.
    QTest::newRow("random bets, killed early") << 4999 << 1 << 0
                                               << KillMoments{{"inicio", 1000},
                                                              {"progresso gravadas 1000", 0},
                                                              {"progresso gravadas 4000", 0},
                                                              {"progresso gravadas 20000", 0}}
                                               << false;
}

void TestFaultKills::checkingKilledMidwayKeepsOneWholeChecking()
{
    QFETCH(int, randomBets);
    QFETCH(int, previousFinal);
    QFETCH(int, final);
    QFETCH(KillMoments, moments);
    QFETCH(bool, validEachKill);
    FaultFolder folder;
    folder.open();
    ResultsHistory::insert(ResultsHistory::load(60));
    const int pool = newPool(folder);
    if (randomBets == 0) {
        generateAllBets(pool, CheckedNumbers);
    } else {
        Geracao::Aleatorio::fixaSemente(11);
        QVERIFY(Geracao::executa(*TForm_Dados::instance(), pool, QStringLiteral("2,00"),
                                 [&](const Geracao::Grava& grava) {
                                     Geracao::Aleatorio aleatorio;
                                     Geracao::aleatorias(randomBets, 60, nullptr, aleatorio, grava,
                                                         {});
                                 }));
        Geracao::Aleatorio::fixaSemente(std::nullopt);
    }
    if (final == 0)
        final = folder.count("SELECT MAX(CONCURSO) FROM TAB_100 WHERE SORTEIO = 60");
    QVERIFY(Conferencia::confere(*TForm_Dados::instance(), pool, 60, 1, previousFinal));
    const QStringList previous = checkingState(folder, pool);
    const QStringList action{"confere", QString::number(pool), "60", "1", QString::number(final)};

    int killedMidway = 0;
    QList<QStringList> afterKills;
    for (const auto& [marker, delay] : moments) {
        killAndValidate(folder, action, marker, delay, killedMidway, validEachKill);
        if (QTest::currentTestFailed())
            return;
        afterKills << checkingState(folder, pool);
    }
    QVERIFY2(killedMidway > 0, "every run ended before its kill: nothing was tested");

    const KilledRun run = folder.runToEnd(action);
    QVERIFY2(run.finished && run.exitCode == 0, describe(run));
    const QStringList checked = checkingState(folder, pool);
    QVERIFY(checked != previous);
    // Each kill left the previous checking or this run's whole one, never a part of it.
    for (int i = 0; i < afterKills.size(); ++i)
        QVERIFY2(afterKills[i] == previous || afterKills[i] == checked,
                 qPrintable(
                     QString("after a kill at %1 + %2 ms:\n%3\nprevious:\n%4\nnew:\n%5")
                         .arg(QString::fromUtf8(moments[i].first))
                         .arg(moments[i].second)
                         .arg(afterKills[i].join('\n'), previous.join('\n'), checked.join('\n'))));
    const QStringList errors = folder.validationErrors();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}

QTEST_GUILESS_MAIN(TestFaultKills)
#include "tst_fault_kills.moc"

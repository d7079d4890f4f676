// Results from the operator's web service: a stand-in service on 127.0.0.1 answering JSON
// built from the real result history, a real embedded database, and the window.
#include "common/config_file.h"
#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "results/Unid_Resultado_Web.h"
#include "results/web_results.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/startup.h"
#include "statistics/frequency_tables.h"
#include "tst_result_import_support.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Each history is loaded once, on first use, into a function-local static and reused by every
// later call in every test. Any code other than 60 gives the Dupla Sena history.
const std::vector<HistoryDraw>& history(int lottery)
{
    static const std::vector<HistoryDraw> dupla = ResultsHistory::load(26);
    static const std::vector<HistoryDraw> mega = ResultsHistory::load(60);
    return lottery == 60 ? mega : dupla;
}

// Slices the cached history to contests first..last, the form the import fixtures build answers
// and expected rows from.
std::vector<HistoryDraw> contests(int lottery, int first, int last)
{
    return ImportFixtures::contests(history(lottery), first, last);
}

// The service's answer for one contest of the history.
QByteArray answerOf(int lottery, int contest)
{
    const std::vector<HistoryDraw> draws = contests(lottery, contest, contest);
    return ImportFixtures::serviceAnswer(lottery, draws[0], lottery == 60 ? nullptr : &draws[1]);
}

// A 2-second time-out keeps the stall cases short; the expected stall message quotes those 2
// seconds.
WebResults::Options options(const ResultsService& service)
{
    WebResults::Options options;
    options.baseAddress = service.baseAddress();
    options.timeoutSeconds = 2;
    return options;
}

// A button pressed from the keyboard.
void press(QPushButton* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

// Counts every row of TAB_100, which these tests read as the stored results of both lotteries.
int tableRows(ImportDatabase& db)
{
    return db.count("SELECT COUNT(*) FROM TAB_100");
}

} // namespace

// Each test that touches results builds its own ImportDatabase and, where needed, its own
// ResultsService, so no stored row carries over from one test to the next.
class TestWebResults : public QObject
{
    Q_OBJECT
private slots:
    void moneyOfNumber_data();
    void moneyOfNumber();
    void refusedAnswers_data();
    void refusedAnswers();
    void answerAfterAByteOrderMark();
    void firstContestsIntoAnEmptyDatabase();
    void latestContestsOfTheHistory();
    void failuresStoreNothing_data();
    void failuresStoreNothing();
    void serviceBehindTheDatabase();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void windowFetchesAndShowsProgress();
    void optionsAndStartUpCheck();
};

// cents is the exact amount expected, or -1 when the text must be refused. The rows expect decimal
// parsing, not a double: "0.3" gives 30, and "97.165" gives 9717, the half cent rounding up. The
// largest accepted value is 9999999999999999.99, or 999999999999999999 cents. 1E17 would be 10^19
// cents, past qint64, so it is refused. "-1.0" also expects -1, meaning refusal, since an accepted
// value would be -100 cents.
void TestWebResults::moneyOfNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("two decimals") << "2317.59" << qint64(231759);
    QTest::newRow("one decimal") << "1500.5" << qint64(150050);
    QTest::newRow("zero") << "0.0" << qint64(0);
    QTest::newRow("whole") << "12" << qint64(1200);
    // 0.1 + 0.2 in binary floating point would not come back as 0.30.
    QTest::newRow("not a double") << "0.3" << qint64(30);
    QTest::newRow("exponent") << "3.5E7" << qint64(3500000000);
    QTest::newRow("long mantissa") << "1.23456789E7" << qint64(1234567890);
    QTest::newRow("exponent sign") << "2.5e+1" << qint64(2500);
    QTest::newRow("negative exponent") << "125e-2" << qint64(125);
    QTest::newRow("third decimal rounds up") << "97.165" << qint64(9717);
    QTest::newRow("third decimal rounds down") << "97.164" << qint64(9716);
    QTest::newRow("vanishing") << "1E-30" << qint64(0);
    QTest::newRow("largest") << "9999999999999999.99" << qint64(999999999999999999);
    QTest::newRow("negative") << "-1.0" << qint64(-1);
    QTest::newRow("too large") << "1E17" << qint64(-1);
    QTest::newRow("far too large") << "1E300" << qint64(-1);
}

// An empty optional maps to -1, the value the refused rows expect.
void TestWebResults::moneyOfNumber()
{
    QFETCH(QString, number);
    QFETCH(qint64, cents);
    const std::optional<Money> money = WebResults::moneyOfNumber(number);
    QCOMPARE(money ? money->cents() : -1, cents);
}

// Each row replaces one snippet of a valid answer with `to` and expects `failure` inside the
// reason given. "contest missing" renames the key, and "date" makes the date value start with a 3.
// "numbers as one text" turns the list into an empty string and moves its elements under a key
// "x", so the JSON still parses. "truncated" drops the final closing brace.
void TestWebResults::refusedAnswers_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("failure");
    const QByteArray dupla = answerOf(26, 1600);
    QTest::newRow("contest missing") << 26 << QByteArray("\"numero\":1600") << QByteArray("\"n\":1")
                                     << "campo \"numero\": ausente";
    QTest::newRow("contest as text")
        << 26 << QByteArray("\"numero\":1600") << QByteArray("\"numero\":\"1600\"")
        << QString::fromUtf8("campo \"numero\": texto em vez de número");
    QTest::newRow("contest with a fraction")
        << 26 << QByteArray("\"numero\":1600") << QByteArray("\"numero\":1600.5")
        << QString::fromUtf8("campo \"numero\": 1600.5 não é um número inteiro válido");
    QTest::newRow("date") << 26 << QByteArray("\"dataApuracao\":\"")
                          << QByteArray("\"dataApuracao\":\"3") << "campo \"dataApuracao\"";
    QTest::newRow("numbers as one text")
        << 60 << QByteArray("\"listaDezenas\":[") << QByteArray("\"listaDezenas\":\"\",\"x\":[")
        << QString::fromUtf8("campo \"listaDezenas\": texto em vez de lista");
    QTest::newRow("second draw missing")
        << 26 << QByteArray("\"listaDezenasSegundoSorteio\"") << QByteArray("\"outra\"")
        << "campo \"listaDezenasSegundoSorteio\": ausente";
    QTest::newRow("number out of range")
        << 26 << QByteArray("\"listaDezenas\":[\"") << QByteArray("\"listaDezenas\":[\"5")
        << QString::fromUtf8("campo \"listaDezenas\": dezena inválida");
    QTest::newRow("prize as text")
        << 60 << QByteArray("\"valorPremio\":") << QByteArray("\"valorPremio\":\"1\",\"x\":")
        << QString::fromUtf8("valorPremio\": texto em vez de número");
    QTest::newRow("negative winners")
        << 60 << QByteArray("\"numeroDeGanhadores\":") << QByteArray("\"numeroDeGanhadores\":-")
        << "numeroDeGanhadores\": -";
    QTest::newRow("estimate missing")
        << 60 << QByteArray("\"valorEstimadoProximoConcurso\"") << QByteArray("\"outro\"")
        << "campo \"valorEstimadoProximoConcurso\": ausente";
    QTest::newRow("truncated") << 26 << QByteArray("}") << QByteArray("")
                               << QString::fromUtf8("JSON inválido na posição");
    QTest::newRow("not an object")
        << 26 << QByteArray("{") << QByteArray("[{") << QString::fromUtf8("JSON inválido");
    Q_UNUSED(dupla);
}

// The untouched answer is first checked to be accepted, so a refusal can only come from the edit.
// A "}" snippet is searched from the end, so the outer object's closing brace is the one removed;
// other snippets replace their first occurrence.
void TestWebResults::refusedAnswers()
{
    QFETCH(int, lottery);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, failure);
    const int contest = lottery == 60 ? 2000 : 1600;
    QString why;
    QVERIFY(WebResults::readContest(answerOf(lottery, contest), lottery, &why));
    QByteArray answer = answerOf(lottery, contest);
    const qsizetype at = from == "}" ? answer.lastIndexOf(from) : answer.indexOf(from);
    QVERIFY(at >= 0);
    answer.replace(at, from.size(), to);
    QVERIFY(!WebResults::readContest(answer, lottery, &why));
    QVERIFY2(why.contains(failure), qPrintable(why));
}

// A service that starts its answer with a UTF-8 byte-order mark is read as without it.
void TestWebResults::answerAfterAByteOrderMark()
{
    QString why;
    const std::optional<WebResults::Contest> contest =
        WebResults::readContest(QByteArray("\xEF\xBB\xBF") + answerOf(26, 1600), 26, &why);
    QVERIFY2(contest, qPrintable(why));
    QCOMPARE(contest->contest, 1600);
}

// The first contests of both lotteries fetched into an empty database with their counts;
// every field of every draw is the history's. A second run finds nothing new; later contests
// come in from the last stored one on.
void TestWebResults::firstContestsIntoAnEmptyDatabase()
{
    ImportDatabase db;
    // Frequency tables for one and two numbers of each lottery are rebuilt, so the run's
    // statistics can be compared with the stored rows afterwards.
    for (int lottery : {26, 60})
        for (int size : {1, 2})
            QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), size, lottery,
                                               [](const QString&) {}));
    ResultsService service;
    // 120 Dupla Sena and 110 Mega-Sena contests make 230. Progress counts contests across both
    // lotteries, from (1, 230) to (230, 230), and lotteries[0] is Dupla Sena, with nothing stored
    // before the run.
    service.publish(26, history(26), 1, 120);
    service.publish(60, history(60), 1, 110);
    QStringList log;
    std::vector<std::pair<int, int>> progress;
    WebResults::Options first = options(service);
    first.log = [&log](const QString& line) { log << line; };
    first.progress = [&progress](int done, int total) { progress.emplace_back(done, total); };

    const WebResults::Run run = WebResults::run(*TForm_Dados::instance(), first);

    QCOMPARE(run.failure, QString());
    QVERIFY(run.outcome == WebResults::Run::Outcome::Stored);
    QCOMPARE(run.stored, 230);
    QCOMPARE(run.lotteries.size(), std::size_t(2));
    QCOMPARE(run.lotteries[0].lastStored, 0);
    QCOMPARE(run.lotteries[0].latestPublished, 120);
    QCOMPARE(run.lotteries[1].latestPublished, 110);
    QCOMPARE(progress.front(), std::make_pair(1, 230));
    QCOMPARE(progress.back(), std::make_pair(230, 230));
    QCOMPARE(db.rows(26), ImportFixtures::expectedServiceRows(contests(26, 1, 120)));
    QCOMPARE(db.rows(60), ImportFixtures::expectedServiceRows(contests(60, 1, 110)));
    for (int lottery : {26, 60})
        for (int size : {1, 2})
            QCOMPARE(db.frequencyMismatches(lottery, size), QStringList());
    QVERIFY(log.contains(QString::fromUtf8("230 concursos gravados.")));

    // Nothing new: nothing stored.
    const WebResults::Run again = WebResults::run(*TForm_Dados::instance(), options(service));
    QVERIFY(again.outcome == WebResults::Run::Outcome::Stored);
    QCOMPARE(again.stored, 0);

    // Three new Dupla Sena and two new Mega-Sena contests give 5 stored. The earlier contests are
    // not fetched again, and the two-number tables still match the rows.
    service.publish(26, history(26), 121, 123);
    service.publish(60, history(60), 111, 112);
    const WebResults::Run later = WebResults::run(*TForm_Dados::instance(), options(service));
    QCOMPARE(later.failure, QString());
    QCOMPARE(later.stored, 5);
    QCOMPARE(db.rows(26), ImportFixtures::expectedServiceRows(contests(26, 1, 123)));
    QCOMPARE(db.rows(60), ImportFixtures::expectedServiceRows(contests(60, 1, 112)));
    for (int lottery : {26, 60})
        QCOMPARE(db.frequencyMismatches(lottery, 2), QStringList());
}

// The latest contests of the history, with every tier of both Dupla Sena draws and estimates
// the service writes with an exponent ("5.0E7"), after the older ones already stored.
void TestWebResults::latestContestsOfTheHistory()
{
    // Older contests go straight into the database, so the run starts after the last stored one.
    // It fetches the last 150 contests of each lottery, 300 in all. Only rows from the first
    // fetched contest on are compared.
    ImportDatabase db;
    ResultsService service;
    const int lastDupla = history(26).back().contest;
    const int lastMega = history(60).back().contest;
    ResultsHistory::insert(contests(26, 1, lastDupla - 150));
    ResultsHistory::insert(contests(60, 1, lastMega - 150));
    service.publish(26, history(26), lastDupla - 149, lastDupla);
    service.publish(60, history(60), lastMega - 149, lastMega);
    WebResults::Options latest = options(service);
    latest.statistics = false;

    const WebResults::Run run = WebResults::run(*TForm_Dados::instance(), latest);

    QCOMPARE(run.failure, QString());
    QCOMPARE(run.stored, 300);
    QCOMPARE(db.rows(26, lastDupla - 149),
             ImportFixtures::expectedServiceRows(contests(26, lastDupla - 149, lastDupla)));
    QCOMPARE(db.rows(60, lastMega - 149),
             ImportFixtures::expectedServiceRows(contests(60, lastMega - 149, lastMega)));
}

void TestWebResults::failuresStoreNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("failure");
    // Dupla Sena 1..4 are fetched first; Mega-Sena contest 2 then fails.
    QTest::newRow("403 abroad, latest") << "megasena/latest.status" << QByteArray("403")
                                        << QString::fromUtf8("recusou o pedido (HTTP 403)");
    QTest::newRow("403 midway") << "megasena/2.status" << QByteArray("403")
                                << QString::fromUtf8("Ele só atende conexões feitas do Brasil");
    QTest::newRow("404") << "megasena/2.status" << QByteArray("404")
                         << QString::fromUtf8("O concurso 0002 da Mega-Sena ainda não foi "
                                              "publicado (HTTP 404).");
    QTest::newRow("500") << "megasena/2.status" << QByteArray("500")
                         << QString::fromUtf8("O serviço respondeu HTTP 500 ao pedido do "
                                              "concurso 0002 da Mega-Sena.");
    QTest::newRow("truncated") << "megasena/2" << answerOf(60, 2).left(200)
                               << QString::fromUtf8("Resposta inválida do concurso 0002 da "
                                                    "Mega-Sena: JSON inválido na posição 200");
    QTest::newRow("wrong type") << "megasena/2"
                                << answerOf(60, 2).replace("\"numero\":2,", "\"numero\":[2],")
                                << QString::fromUtf8(
                                       "Resposta inválida do concurso 0002 da Mega-Sena: campo "
                                       "\"numero\": lista em vez de número.");
    // Contest 1's answer, served for contest 2, is refused because its numero field does not match
    // the contest requested.
    QTest::newRow("another contest")
        << "megasena/2" << answerOf(60, 1) << QString::fromUtf8("campo \"numero\": 1 em vez de 2");
    QTest::newRow("50 MB") << "megasena/2.big" << QByteArray("50")
                           << QString::fromUtf8("A resposta do concurso 0002 da Mega-Sena passa "
                                                "de 1024 KB");
    QTest::newRow("stalls") << "megasena/2.stall" << QByteArray()
                            << QString::fromUtf8("Tempo de espera esgotado: o serviço não "
                                                 "respondeu em 2 segundos ao pedido do "
                                                 "concurso 0002 da Mega-Sena.");
    QTest::newRow("redirect to another scheme")
        << "megasena/2.redirect" << QByteArray("ftp://127.0.0.1/megasena/2")
        << QString::fromUtf8("Falha ao buscar o resultado do concurso 0002 da Mega-Sena: "
                             "redirecionamento para outro tipo de endereço recusado (");
    QTest::newRow("answer cut short")
        << "megasena/2.cut" << QByteArray()
        << QString::fromUtf8("Falha ao buscar o resultado do concurso 0002 da Mega-Sena: "
                             "conexão interrompida: resposta recebida incompleta (");
    QTest::newRow("no network") << "" << QByteArray()
                                << QString::fromUtf8("Sem conexão com o serviço de resultados: "
                                                     "conexão recusada pelo servidor (");
}

// The frequency table is rebuilt so the TAB_110 check can show that no count was written. After a
// failure nothing of either lottery is kept, including the Dupla Sena contests fetched before it.
void TestWebResults::failuresStoreNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(QString, failure);
    ImportDatabase db;
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 26, [](const QString&) {}));
    ResultsService service;
    service.publish(26, history(26), 1, 4);
    service.publish(60, history(60), 1, 3);
    WebResults::Options broken = options(service);
    if (path.isEmpty())
        broken.baseAddress = QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort());
    else
        service.put(path, content);
    QElapsedTimer timer;
    timer.start();

    const WebResults::Run run = WebResults::run(*TForm_Dados::instance(), broken);

    QVERIFY(run.outcome == WebResults::Run::Outcome::Failed);
    QVERIFY2(run.failure.contains(failure), qPrintable(run.failure));
    QCOMPARE(run.stored, 0);
    QCOMPARE(tableRows(db), 0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT <> 0"), 0);
    // A stalling server costs the time-out, not the hour it stalls.
    QVERIFY(timer.elapsed() < 30000);
    // With the fault gone the same run stores everything.
    if (!path.isEmpty()) {
        // Republishing Mega-Sena restores any answer the row overwrote, and removing the marker
        // files clears the fault. The repeat run then stores Dupla Sena 1..4 and Mega-Sena 1..3,
        // seven contests, which shows the failed run kept none of them.
        service.publish(60, history(60), 1, 3);
        for (const char* marker : {".status", ".big", ".stall", ".redirect", ".cut"}) {
            // section('.', 0, 0) strips the suffix, so "megasena/2.status" gives "megasena/2", and
            // every marker of that contest is removed whether it exists or not.
            const QString base = path.section('.', 0, 0);
            QFile::remove(QDir(service.folder()).filePath(base + QLatin1String(marker)));
        }
        const WebResults::Run repaired =
            WebResults::run(*TForm_Dados::instance(), options(service));
        QCOMPARE(repaired.failure, QString());
        QCOMPARE(repaired.stored, 7);
    }
}

// A service whose latest contest is older than the newest stored one has nothing to give for
// that lottery: the log says so, and the other lottery is fetched as usual.
void TestWebResults::serviceBehindTheDatabase()
{
    // Mega-Sena 1..16 is already stored while the service only reaches 10. So only Dupla Sena's 3
    // contests are stored, Mega-Sena keeps its 16 rows, and the log must not show the negative
    // difference 10 - 16 = -6.
    ImportDatabase db;
    ResultsService service;
    ResultsHistory::insert(contests(60, 1, 16));
    service.publish(26, history(26), 1, 3);
    service.publish(60, history(60), 1, 10);
    QStringList log;
    WebResults::Options behind = options(service);
    behind.log = [&log](const QString& line) { log << line; };

    const WebResults::Run run = WebResults::run(*TForm_Dados::instance(), behind);

    QCOMPARE(run.failure, QString());
    QCOMPARE(run.stored, 3);
    QVERIFY2(log.contains(QString::fromUtf8("Mega-Sena: o serviço informa o concurso 0010, "
                                            "anterior ao último gravado (0016): nada a "
                                            "buscar.")),
             qPrintable(log.join('\n')));
    QVERIFY2(!log.join('\n').contains(QStringLiteral("-6")), qPrintable(log.join('\n')));
    QCOMPARE(db.rows(60).size(), 16);
    QCOMPARE(db.rows(26), ImportFixtures::expectedServiceRows(contests(26, 1, 3)));
}

void TestWebResults::cancelStoresNothing_data()
{
    QTest::addColumn<bool>("stall");
    QTest::newRow("between contests") << false;
    QTest::newRow("while the service stalls") << true;
}

// A cancel, between two contests or while an answer is awaited, stores nothing of the run.
void TestWebResults::cancelStoresNothing()
{
    QFETCH(bool, stall);
    ImportDatabase db;
    ResultsService service;
    service.publish(26, history(26), 1, 30);
    // With contest 20 stalling under a 60-second time-out, only the cancel can end that wait; only
    // Dupla Sena is fetched.
    if (stall)
        service.put("duplasena/20.stall", QByteArray());
    WebResults::Options cancelled = options(service);
    cancelled.timeoutSeconds = 60;
    cancelled.lotteries = {26};
    int reached = 0;
    QElapsedTimer waiting;
    // progress records the last contest done and starts the clock once the 20th is reported.
    cancelled.progress = [&](int done, int) {
        reached = done;
        if (done == 20)
            waiting.start();
    };
    // Without a stall, the run is cancelled once 15 contests are done, between two fetches. With a
    // stall, it is cancelled 300 ms after contest 20 began to be awaited.
    cancelled.cancelled = [&] {
        return stall ? waiting.isValid() && waiting.elapsed() > 300 : reached >= 15;
    };

    const WebResults::Run run = WebResults::run(*TForm_Dados::instance(), cancelled);

    QVERIFY(run.outcome == WebResults::Run::Outcome::Cancelled);
    QCOMPARE(run.failure, QString::fromUtf8("Busca cancelada: nenhum concurso foi gravado."));
    QCOMPARE(tableRows(db), 0);
    // The clock starts only on the stall path, since the plain cancel at 15 comes before contest
    // 20. Under the stall, ending well within 10 seconds shows that the cancel cut the 60-second
    // wait short.
    QVERIFY(waiting.isValid() == stall);
    if (stall)
        QVERIFY(waiting.elapsed() < 10000);
}

// The window from the keyboard: the counts of both lotteries, "Buscar", progress "n de m",
// the log as plain text, and "Cancelar" (Esc) stopping a run with nothing stored.
void TestWebResults::windowFetchesAndShowsProgress()
{
    ImportDatabase db;
    ResultsService service;
    service.publish(26, history(26), 1, 6);
    service.publish(60, history(60), 1, 4);
    ResultsHistory::insert(contests(60, 1, 2));
    const QString config = ConfigFile::pathIn(db.folder().path());
    QVERIFY(ConfigFile(config).writeString("WEBSERVICE", "Endereco_Base", service.baseAddress()));

    TForm_Resultado_Web window(config);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // "—" marks a lottery with nothing stored or not yet looked up; contest numbers show four
    // digits.
    QCOMPARE(window.LAB_DS_Gravado->text(), QString::fromUtf8("—"));
    QCOMPARE(window.LAB_MS_Gravado->text(), QStringLiteral("0002"));
    QCOMPARE(window.LAB_MS_Publicado->text(), QString::fromUtf8("—"));
    // Each listed control must have an accessible name or a visible text.
    for (QWidget* control : std::initializer_list<QWidget*>{
             window.CKB_DuplaSena, window.CKB_MegaSena, window.CKB_Estatistica, window.PGB_Busca,
             window.MEM_Registro, window.BIB_Verificar, window.BIB_Buscar, window.BIB_Cancelar,
             window.BIB_Fechar})
        QVERIFY2(!control->accessibleName().isEmpty() ||
                     !control->property("text").toString().isEmpty(),
                 qPrintable(control->objectName()));

    // "Verificar" looks up the latest contests without storing.
    press(window.BIB_Verificar);
    // The published contests are shown, while the table still holds only the two stored rows.
    QCOMPARE(window.LAB_DS_Publicado->text(), QStringLiteral("0006"));
    QCOMPARE(window.LAB_MS_Publicado->text(), QStringLiteral("0004"));
    QCOMPARE(tableRows(db), 2);

    // A failure: a warning box, the cause in the log, nothing stored.
    service.put("duplasena/3.status", "500");
    // Dupla Sena contest 3 answers HTTP 500, so the run fails after contests 1 and 2. It raises
    // one warning, and the table still has two rows.
    press(window.BIB_Buscar);
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages.last().icon, MessageService::Icon::Warning);
    QVERIFY(window.MEM_Registro->toPlainText().contains("HTTP 500"));
    QCOMPARE(tableRows(db), 2);

    QFile::remove(QDir(service.folder()).filePath("duplasena/3.status"));
    // Enter on a check box presses the default button, "Verificar", which stores nothing;
    // on "Buscar" it fetches.
    QTest::keyClick(window.CKB_Estatistica, Qt::Key_Return);
    QCOMPARE(tableRows(db), 2);
    window.BIB_Buscar->setFocus();
    QTest::keyClick(window.BIB_Buscar, Qt::Key_Return);
    // Dupla Sena 1..6 and Mega-Sena 3..4 make 8 contests; the final message counts them in six
    // digits.
    QCOMPARE(window.lastRun().stored, 8);
    QCOMPARE(window.PGB_Busca->text(), QStringLiteral("8 de 8"));
    QCOMPARE(db.messages.texts().last(), QStringLiteral("Total de concursos gravados: 000008"));
    QCOMPARE(window.LAB_DS_Gravado->text(), QStringLiteral("0006"));
    QCOMPARE(window.LAB_MS_Gravado->text(), QStringLiteral("0004"));
    QCOMPARE(db.rows(26), ImportFixtures::expectedServiceRows(contests(26, 1, 6)));

    // Esc during a run cancels it: the service stalls on contest 8 and the key arrives then.
    service.publish(26, history(26), 7, 9);
    // Contest 7 is fetched before 8 stalls. The 60-second time-out leaves the single-shot Escape
    // at 1.5 s as the only way out. During the run, Buscar is disabled and Cancelar enabled.
    service.put("duplasena/8.stall", QByteArray());
    window.timeoutSeconds = 60;
    QTimer::singleShot(1500, &window, [&window] {
        QVERIFY(window.BIB_Cancelar->isEnabled());
        QVERIFY(!window.BIB_Buscar->isEnabled());
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    press(window.BIB_Buscar);
    QVERIFY(window.lastRun().outcome == WebResults::Run::Outcome::Cancelled);
    QVERIFY(window.isVisible());
    QVERIFY(window.MEM_Registro->toPlainText().endsWith(
        QString::fromUtf8("Busca cancelada: nenhum concurso foi gravado.")));
    // Twelve Dupla Sena rows are contests 1..6 with two draws each, so contest 7, though fetched,
    // was not kept.
    QCOMPARE(db.rows(26).size(), 12);
    QVERIFY(window.BIB_Buscar->isEnabled());
    QVERIFY(!window.BIB_Cancelar->isEnabled());
    // With no run going, the same key closes the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

// The options page writes the address and the start-up switch; the check at start-up says
// how many contests wait and, answered Yes, fetches them.
void TestWebResults::optionsAndStartUpCheck()
{
    ImportDatabase db;
    ResultsService service;
    service.publish(26, history(26), 1, 3);
    service.publish(60, history(60), 1, 2);
    const QString config = ConfigFile::pathIn(db.folder().path());
    Startup::setProcessValues(db.folder().path(), LoginSettings{});

    // Off by default: no question, nothing asked of the service.
    checkWebResultsAtStart(config, nullptr);
    // The start-up check is off by default, so no question is asked.
    QCOMPARE(db.messages.messages.size(), 0);

    {
        // The options dialog starts with the default address and the check off. Saving an ftp
        // address is refused with one message; the service address and the switched-on check are
        // then saved, and both are read back from the config file.
        TForm_Configura_Opcoes options(config);
        QCOMPARE(options.LED_EnderecoServico->text(),
                 QString::fromLatin1(WebResults::Settings::DefaultBaseAddress));
        QVERIFY(!options.CKB_VerificaInicio->isChecked());
        options.PGC_Configuracoes->setCurrentWidget(options.TBS_Internet);
        options.LED_EnderecoServico->setText("ftp://127.0.0.1/");
        options.BIB_Salvar->click();
        QCOMPARE(db.messages.messages.size(), 1);
        options.LED_EnderecoServico->setText(service.baseAddress());
        QTest::keyClick(options.CKB_VerificaInicio, Qt::Key_Space);
        options.BIB_Salvar->click();
    }
    const WebResults::Settings saved = WebResults::Settings::read(config);
    QCOMPARE(saved.baseAddress, service.baseAddress());
    QVERIFY(saved.checkAtStart);

    db.messages.messages.clear();
    db.messages.answers = {MessageService::Answer::No};
    // Answered No, the question counts 3 Dupla Sena and 2 Mega-Sena contests waiting, with "\r"
    // before "Buscar agora?", and nothing is fetched.
    checkWebResultsAtStart(config, nullptr);
    QCOMPARE(db.messages.texts(), QStringList(QString::fromUtf8(
                                      "Há 5 concursos novos no serviço da Caixa (Dupla Sena: 3, "
                                      "Mega-Sena: 2).\rBuscar agora?")));
    QCOMPARE(tableRows(db), 0);

    // Without the service only the message area tells.
    QVERIFY(ConfigFile(config).writeString(
        "WEBSERVICE", "Endereco_Base", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())));
    db.messages.messages.clear();
    checkWebResultsAtStart(config, nullptr);
    QCOMPARE(db.messages.messages.size(), 0);
}

// Unlike the other result tests, this one opens windows and dialogs, so it needs a full widget
// application.
QTEST_MAIN(TestWebResults)
#include "tst_web_results.moc"

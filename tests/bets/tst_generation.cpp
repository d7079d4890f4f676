// Producing bets: the wheels, the combinations, random bets, bets from a text and from the
// frequency tables, and the storing of a run in one transaction.
#include "bets/estatistica.h"
#include "bets/geracao.h"
#include "bets/texto_apostas.h"
#include "data/Unid_Dados.h"
#include "pools_fixture.h"
#include "statistics/frequency_tables.h"
#include "statistics_fixture.h"

#include <QTest>

#include <set>

namespace {

using Geracao::Aposta;

// Each number is written as two digits with a leading zero, and the numbers are joined by spaces,
// so {1, 23} gives "01 23". The padding makes text order follow numeric order, which the sorting
// and range checks rely on.
QString texto(const Aposta& aposta)
{
    QStringList numbers;
    for (int d : aposta)
        numbers << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    return numbers.join(QLatin1Char(' '));
}

// A sink that keeps the bets as text.
struct Coleta
{
    QStringList apostas;
    // The callback captures this, so the Coleta must outlive every call made through the returned
    // Grava.
    Geracao::Grava grava()
    {
        return [this](const Aposta& aposta) { apostas << texto(aposta); };
    }
};

// Gives N consecutive values starting at first: sequencia<9>(1) is 1..9.
template <std::size_t N> std::array<int, N> sequencia(int first)
{
    std::array<int, N> numbers{};
    for (std::size_t i = 0; i < N; ++i)
        numbers[i] = first + int(i);
    return numbers;
}

QString betsOf(PoolsDatabase& db, int pool)
{
    // Returns the bets of one pool in key order, joined by ';'. Each row is rendered with '|'
    // between fields, as 1|2|3|4|5|6|1500.50 shows.
    return db
        .rows(QStringLiteral("SELECT D1, D2, D3, D4, D5, D6, VAL_APOSTA FROM TAB_240 WHERE "
                             "FK_TAB_220_NUR = %1 ORDER BY PK_TAB_240_NUR")
                  .arg(pool))
        .join(QLatin1Char(';'));
}

} // namespace

class TestGeneration : public QObject
{
    Q_OBJECT
private slots:
    // Clears the seed after each test, so a seed fixed in one test cannot carry into the next.
    void cleanup() { Geracao::Aleatorio::fixaSemente(std::nullopt); }
    void wheelOfNine();
    void wheelOf27();
    void combinationsInOrderAndFiltered();
    void randomBetsAreDistinctAndSeeded();
    void limpaTexto_data();
    void limpaTexto();
    void digitStringOfPlainLetters();
    void readingTheDigits_data();
    void readingTheDigits();
    void pairsByFrequency();
    void triplesByAbsenceOfTheSecondDraw();
    void mediaLimit_data();
    void mediaLimit();
    void mediaReadsFromTheLimitUp();
    void pairsRunOutOfRows();
    void chosenNumbersNeverRepeat();
    void runStoredInOneTransaction();
    void failedRunStoresNothing();
};

void TestGeneration::wheelOfNine()
{
    Coleta coleta;
    // Nine numbers give twelve bets, counted both by the return value and by the sink.
    QCOMPARE(Geracao::matriz09(sequencia<9>(1), coleta.grava()), 12);
    QCOMPARE(coleta.apostas.size(), 12);
    QCOMPARE(coleta.apostas.first(), "01 02 03 04 05 06");
    QCOMPARE(coleta.apostas.last(), "01 02 04 06 08 09");
    // Each bet leaves out a different triple.
    QCOMPARE(std::set<QString>(coleta.apostas.begin(), coleta.apostas.end()).size(), 12u);
}

void TestGeneration::wheelOf27()
{
    const std::array<int, 9> group8 = Geracao::MatrizLCD27(8, sequencia<27>(1));
    QCOMPARE(group8, (std::array<int, 9>{10, 11, 12, 22, 23, 24, 7, 8, 9}));
    // The wheel of nine picks by position: bet 3 of group 8 is positions 7 8 9 1 2 3.
    QCOMPARE(Geracao::MatrizLCD09(3, group8), (Aposta{7, 8, 9, 10, 11, 12}));
    Coleta coleta;
    // Numbers 31..57 go through the full wheel of 27, giving 144 bets, all distinct.
    QCOMPARE(Geracao::matriz27(sequencia<27>(31), coleta.grava()), 144);
    QCOMPARE(std::set<QString>(coleta.apostas.begin(), coleta.apostas.end()).size(), 144u);
}

void TestGeneration::combinationsInOrderAndFiltered()
{
    // Nine marked numbers give C(9, 6) = 84 bets, in position order. The second bet swaps the last
    // number for the next marked one, 44.
    const std::vector<int> marked{3, 8, 15, 22, 31, 40, 44, 49, 50};
    Coleta todas;
    QCOMPARE(Geracao::todasCombinacoes(marked, nullptr, todas.grava(), {}), 84);
    QCOMPARE(todas.apostas.size(), 84);
    QCOMPARE(todas.apostas.first(), "03 08 15 22 31 40");
    QCOMPARE(todas.apostas[1], "03 08 15 22 31 44");
    QCOMPARE(todas.apostas.last(), "22 31 40 44 49 50");
    QVERIFY(std::is_sorted(todas.apostas.begin(), todas.apostas.end()));

    Filtros::FilterSet filters;
    filters.add({1, 1, 3, {}, true}); // the bets that start with 03
    Coleta filtradas;
    int last = 0;
    // A smallest number of at most 3 leaves only bets that contain 03, so C(8, 5) = 56 bets pass.
    // The progress callback still sees all 84 combinations, so it counts those examined, not those
    // stored.
    QCOMPARE(Geracao::todasCombinacoes(marked, &filters, filtradas.grava(),
                                       [&](int i, int n) {
                                           QCOMPARE(n, 84);
                                           last = i;
                                       }),
             56);
    QCOMPARE(last, 84);
    for (const QString& aposta : filtradas.apostas)
        QVERIFY(aposta.startsWith("03 "));
}

void TestGeneration::randomBetsAreDistinctAndSeeded()
{
    // With seed 7 fixed, each Aleatorio built afterwards gives the same 200 bets. The first one
    // lives in its own block and is gone before the second is built.
    Geracao::Aleatorio::fixaSemente(7);
    Coleta first;
    {
        Geracao::Aleatorio aleatorio;
        QCOMPARE(Geracao::aleatorias(200, 50, nullptr, aleatorio, first.grava(), {}), 200);
    }
    for (const QString& aposta : first.apostas) {
        const QStringList numbers = aposta.split(' ');
        QCOMPARE(std::set<QString>(numbers.begin(), numbers.end()).size(), 6u);
        QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
        // Because the text is zero-padded, comparing it with "01" and "50" bounds the numbers
        // correctly.
        QVERIFY(numbers.first() >= "01" && numbers.last() <= "50");
    }
    Coleta again;
    Geracao::Aleatorio aleatorio;
    Geracao::aleatorias(200, 50, nullptr, aleatorio, again.grava(), {});
    QCOMPARE(again.apostas, first.apostas);

    // Rejected bets are not replaced: the attempts still run to the end.
    Filtros::FilterSet nothing;
    // minimo 2 above maximo 1 rejects every bet, so none is stored. Progress still runs through
    // all twelve attempts to 12/12.
    nothing.add({1, 2, 1, {}, true});
    QStringList progress;
    Coleta none;
    QCOMPARE(Geracao::aleatorias(12, 60, &nothing, aleatorio, none.grava(),
                                 [&](int i, int n) { progress << QString("%1/%2").arg(i).arg(n); }),
             0);
    QVERIFY(none.apostas.isEmpty());
    QCOMPARE(progress.size(), 12);
    QCOMPARE(progress.last(), "12/12");
}

void TestGeneration::limpaTexto_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // CR, LF, tab and NUL are dropped, and letters are upper-cased, accented ones included. Other
    // control characters such as U+0001 are kept.
    QTest::newRow("line break, accents, last character kept")
        << QString::fromUtf8("abc\r\ndéf") << QString::fromUtf8("ABCDÉF");
    QTest::newRow("tab and NUL") << QStringLiteral("a\tb") + QChar(0) + QStringLiteral("ç")
                                 << QString::fromUtf8("ABÇ");
    QTest::newRow("other control characters stay")
        << QStringLiteral("a") + QChar(1) + QStringLiteral("b")
        << QStringLiteral("A") + QChar(1) + QStringLiteral("B");
}

void TestGeneration::limpaTexto()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(TextoApostas::LimpaTexto(text), cleaned);
}

void TestGeneration::digitStringOfPlainLetters()
{
    QString letters;
    for (int i = 0; i < 60; ++i)
        letters += QChar('A' + i % 26);
    Geracao::Aleatorio aleatorio;
    const QString cadeia = TextoApostas::cadeiaDeDigitos(letters, 50, aleatorio);
    // The result has 122 digits: a leading pair plus two digits for each of the sixty letters, 2 +
    // 60 × 2.
    QCOMPARE(cadeia.size(), 122);
    QCOMPARE(TextoApostas::planejadas(cadeia), 10);
    const int first = cadeia.left(2).toInt();
    QVERIFY(first >= 1 && first <= 50);
    for (int i = 0; i < 60; ++i) {
        // Each letter's pair, read from position 2 onward, lies within 31 below its code. For 'A'
        // (65) that is 34..65.
        const int value = cadeia.mid(2 + 2 * i, 2).toInt();
        const int code = 'A' + i % 26;
        QVERIFY2(value <= code && value >= code - 31, qPrintable(cadeia));
    }
    // Accented capitals (codes above 130) give three digits.
    QCOMPARE(TextoApostas::cadeiaDeDigitos(QString::fromUtf8("ÉÉ"), 50, aleatorio).size(), 8);
}

void TestGeneration::readingTheDigits_data()
{
    QTest::addColumn<QString>("cadeia");
    QTest::addColumn<QStringList>("bets");
    // 73 is above 50, so reading moves one character and takes 31. Then 02..06 complete the bet,
    // sorted as 02 03 04 05 06 31.
    QTest::newRow("73 above 50 moves one character")
        << "731020304050699999" << QStringList{"02 03 04 05 06 31"};
    QTest::newRow("00 moves two characters")
        << "000102030405069999" << QStringList{"01 02 03 04 05 06"};
    QTest::newRow("repeats skipped") << "01010203040506999999" << QStringList{"01 02 03 04 05 06"};
    QTest::newRow("digits spent before the bet is complete") << "01020304050699" << QStringList{};
    QTest::newRow("a negative pair is skipped")
        << "-5010203040506999999" << QStringList{"01 02 03 04 05 06"};
}

void TestGeneration::readingTheDigits()
{
    QFETCH(QString, cadeia);
    QFETCH(QStringList, bets);
    Coleta coleta;
    // The return value counts the bets handed to the sink, and it must match the expected list.
    QCOMPARE(TextoApostas::geraDaCadeia(cadeia, 50, nullptr, coleta.grava(), {}), int(bets.size()));
    QCOMPARE(coleta.apostas, bets);
}

void TestGeneration::pairsByFrequency()
{
    StatisticsDatabase db;
    const QDate date(2010, 1, 1);
    // The second field is matched against the fourth argument (1 here), so the 11 12 row with 2 is
    // left out despite its count of 99.
    db.addRows(2, {{{10, 23}, 1, 9, 1, date, ""},
                   {{5, 10}, 1, 8, 1, date, ""},
                   {{23, 41}, 1, 7, 1, date, ""},
                   {{3, 7}, 1, 6, 1, date, ""},
                   {{1, 2}, 1, 5, 1, date, ""},
                   {{4, 6}, 1, 4, 1, date, ""},
                   {{8, 9}, 1, 3, 1, date, ""},
                   {{11, 12}, 2, 99, 1, date, ""}});
    Coleta coleta;
    QCOMPARE(Estatistica::GeraPorEstatistica(*TForm_Dados::instance(), 2, Estatistica::Frequencia,
                                             1, 5, nullptr, coleta.grava()),
             2);
    // Pairs are taken by falling count, and numbers already in the bet are skipped. 10 23 comes
    // first, then 5 from 5 10, 41 from 23 41, then 3 7, making 03 05 07 10 23 41. The remaining
    // three pairs make the second bet.
    QCOMPARE(coleta.apostas, (QStringList{"03 05 07 10 23 41", "01 02 04 06 08 09"}));
}

void TestGeneration::triplesByAbsenceOfTheSecondDraw()
{
    StatisticsDatabase db;
    const QDate date(2010, 1, 1);
    // Only rows with 2 are used. 04 05 06, last seen at 40, comes first. Of the two rows at 50, 20
    // 21 22 has the earlier record and fills the bet, leaving 10 11 12 without a full bet.
    db.addRows(3, {{{1, 2, 3}, 1, 1, 1, date, ""},
                   {{20, 21, 22}, 2, 1, 50, date, ""},
                   {{10, 11, 12}, 2, 1, 50, date, ""},
                   {{4, 5, 6}, 2, 1, 40, date, ""}});
    Coleta coleta;
    QCOMPARE(Estatistica::GeraPorEstatistica(*TForm_Dados::instance(), 3, Estatistica::Ausencia, 2,
                                             9, nullptr, coleta.grava()),
             1);
    // Ties on the last contest come in the order of the record numbers.
    QCOMPARE(coleta.apostas, QStringList{"04 05 06 20 21 22"});
}

void TestGeneration::mediaLimit_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("limit");
    QTest::newRow("3..9") << 3 << 9 << 3;
    QTest::newRow("4..5") << 4 << 5 << 1;
    QTest::newRow("equal") << 5 << 5 << 0;
    QTest::newRow("empty table") << 0 << 0 << 0;
}

void TestGeneration::mediaLimit()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, limit);
    QCOMPARE(Estatistica::limiteMedio(min, max), limit);
}

void TestGeneration::mediaReadsFromTheLimitUp()
{
    StatisticsDatabase db;
    const QDate date(2010, 1, 1);
    // QUANT 0..9: the limit is 9 div 2 = 4.
    db.addRows(2, {{{1, 2}, 60, 0, 1, date, ""},
                   {{3, 4}, 60, 2, 1, date, ""},
                   {{5, 6}, 60, 9, 1, date, ""},
                   {{7, 8}, 60, 4, 1, date, ""},
                   {{9, 10}, 60, 5, 1, date, ""},
                   {{11, 12}, 60, 7, 1, date, ""},
                   {{13, 14}, 60, 3, 1, date, ""}});
    Coleta coleta;
    QCOMPARE(Estatistica::GeraPorEstatistica(*TForm_Dados::instance(), 2, Estatistica::Media, 60, 3,
                                             nullptr, coleta.grava()),
             1);
    // With a limit of 4, the counts are read upward from 4. The pairs with counts 4, 5 and 7 fill
    // the bet before the pair with 9 is reached.
    QCOMPARE(coleta.apostas, QStringList{"07 08 09 10 11 12"});
}

void TestGeneration::pairsRunOutOfRows()
{
    StatisticsDatabase db;
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, 26, [](const QString&) {}));
    Coleta coleta;
    // 1225 is C(50, 2), every pair of 01-50. Each bet takes at least three pairs, so at most 1225
    // / 3 = 408 bets can come out.
    const int stored = Estatistica::GeraPorEstatistica(
        *TForm_Dados::instance(), 2, Estatistica::Ausencia, 1, 1225, nullptr, coleta.grava());
    QVERIFY(stored > 0 && stored <= 408);
    QCOMPARE(coleta.apostas.size(), stored);
    QCOMPARE(coleta.apostas.first(), "01 02 03 04 05 06");
    // An empty table makes nothing.
    Coleta none;
    QCOMPARE(Estatistica::GeraPorEstatistica(*TForm_Dados::instance(), 4, Estatistica::Frequencia,
                                             60, 10, nullptr, none.grava()),
             0);
}

void TestGeneration::chosenNumbersNeverRepeat()
{
    StatisticsDatabase db;
    std::vector<StatisticsDatabase::Row> rows;
    // Number d: last drawn d days after 2000-01-01 and d times, so the longest absent are also
    // the least frequent and the "Média" groups overlap.
    for (int d = 1; d <= 50; ++d)
        rows.push_back({{d}, 1, d, d, QDate(2000, 1, 1).addDays(d), ""});
    db.addRows(1, rows);
    // Média gives 27 numbers, 1..18 then 50 down to 42, and no number appears twice although the
    // groups overlap.
    const std::optional<std::vector<int>> media =
        Estatistica::EscolheDezenas(*TForm_Dados::instance(), Estatistica::Media, 1);
    QVERIFY(media);
    std::vector<int> expected;
    for (int d = 1; d <= 18; ++d)
        expected.push_back(d);
    for (int d = 50; d >= 42; --d)
        expected.push_back(d);
    QCOMPARE(*media, expected);
    const auto frequencia =
        Estatistica::EscolheDezenas(*TForm_Dados::instance(), Estatistica::Frequencia, 1);
    // Frequencia also gives 27 numbers, led by 50, the number drawn most often.
    QVERIFY(frequencia && frequencia->size() == 27 && frequencia->front() == 50);
    // The rows are all for 1, so asking for 60 gives an empty list rather than no answer.
    QCOMPARE(
        Estatistica::EscolheDezenas(*TForm_Dados::instance(), Estatistica::Ausencia, 60)->size(),
        0u);
}

void TestGeneration::runStoredInOneTransaction()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    // The value "1500,5" is stored as 1500.50. Fifteen numbers give C(15, 6) = 5005 bets, all
    // written in one run.
    const std::optional<int> stored = Geracao::executa(
        *TForm_Dados::instance(), pool, QStringLiteral("1500,5"), [](const Geracao::Grava& grava) {
            Geracao::todasCombinacoes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, nullptr,
                                      grava, {});
        });
    QCOMPARE(stored, std::optional<int>(5005));
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM TAB_240")), 5005);
    // Counting distinct six-number keys shows that no bet was stored twice.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(DISTINCT D1 || '-' || D2 || '-' || D3 || '-' "
                                     "|| D4 || '-' || D5 || '-' || D6) FROM TAB_240")),
             5005);
    QVERIFY(betsOf(db, pool).startsWith("1|2|3|4|5|6|1500.50;1|2|3|4|5|7|1500.50;"));
    QVERIFY(db.messages.messages.isEmpty());
}

void TestGeneration::failedRunStoresNothing()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    const auto nineNumbers = [](const Geracao::Grava& grava) {
        Geracao::todasCombinacoes({1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr, grava, {});
    };
    // A value without digits, or with a dot that would read as thousands.
    QStringList refusals;
    // Each refused value raises a message naming it, and executa returns no count.
    for (const QString& valor : {QString(), QStringLiteral(","), QStringLiteral("2.50")}) {
        QVERIFY(!Geracao::executa(*TForm_Dados::instance(), pool, valor, nineNumbers));
        refusals << QString::fromUtf8("Valor Aposta: \"%1\" não é um valor em reais. Use só "
                                      "algarismos e, para os centavos, uma vírgula (por exemplo "
                                      "2,50).")
                        .arg(valor);
    }
    QCOMPARE(db.messages.texts(), refusals);

    // A pair of the digits that is not a number, after a first complete bet.
    QVERIFY(!Geracao::executa(
        *TForm_Dados::instance(), pool, QStringLiteral("1,00"), [](const Geracao::Grava& grava) {
            // The first twelve digits make 01..06. The pair "5-" then fails conversion, so the
            // whole run is refused.
            TextoApostas::geraDaCadeia("0102030405065-0000000000", 50, nullptr, grava, {});
        }));
    QVERIFY(db.messages.texts().last().startsWith("'5-' is not a valid integer value"));

    // The database refuses a bet in the middle of the run (the 29th of 84).
    db.executeAsOwner({"CREATE TRIGGER T_RECUSA FOR TAB_240 BEFORE INSERT AS BEGIN IF (NEW.D1 = "
                       "1 AND NEW.D2 = 3 AND NEW.D3 = 4 AND NEW.D4 = 5) THEN NEW.D6 = 1 / 0; "
                       "END"});
    // The trigger divides by zero for any bet starting 01 03 04 05, so this run fails after
    // earlier bets have already been inserted.
    QVERIFY(!Geracao::executa(*TForm_Dados::instance(), pool, QStringLiteral("1,00"), nineNumbers));
    QVERIFY2(db.messages.texts().last().contains("divide by zero"),
             qPrintable(db.messages.texts().last()));
    // No bet from any refused run remains, not even those sent before the failure.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM TAB_240")), 0);
}

QTEST_GUILESS_MAIN(TestGeneration)
#include "tst_generation.moc"

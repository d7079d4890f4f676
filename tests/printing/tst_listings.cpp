// The checking report, the results listing and the results statistics drawn on a recording
// page from a real database.
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "printing/listings.h"
#include "printing/print_resources.h"
#include "printing/recorded_pages.h"
#include "printing_fixture.h"
#include "support/results_history.h"

#include <QTest>

namespace {

// The texts of a page drawn at a left edge, in drawing order.
QStringList textsAt(const RecordingPaintDevice& device, int x, int page = -1)
{
    // Keeps only the texts whose left edge, rounded to a whole device unit, equals x, so a column
    // is picked out by its edge alone; rounding lets an edge recorded as 499.6 still match 500.
    // The page argument goes straight to itemsOf, and the result keeps the order itemsOf returns.
    QStringList result;
    for (const DrawnItem& item : device.itemsOf(DrawnItem::Kind::Text, page))
        if (qRound(item.rect.left()) == x)
            result << item.text;
    return result;
}

} // namespace

// Each slot builds its own PrintingDatabase and RecordingPaintDevice, so nothing passes from one
// test to the next; printed texts are then found by their left edge or by their opening
// characters.
class TestListings : public QObject
{
    Q_OBJECT
private slots:
    void checkingEntriesTwoALine();
    void checkingReportPages();
    void resultsListingDrawColumn();
    void statisticsOfMegaSenaOneToTen();
    void statisticsWithoutRange();
    void rankingTies();
};

// Seven checking rows are added but five are expected: the row with 3 hits and the row of a second
// pool are left out. The entries are laid two to a line, so in reading order they run 3, 7 with 1,
// 7 with 2, 9 and 12; the left column at 500 gets the first, third and fifth, and the right column
// at 2450 gets the second and fourth. The odd fifth entry leaves a dash rule in the right half of
// the last line.
void TestListings::checkingEntriesTwoALine()
{
    PrintingDatabase db;
    const int pool = db.addPool(26);
    db.addCheckingRow(pool, 7, 1201, 2, 4, 123456);
    db.addCheckingRow(pool, 7, 1201, 1, 5, 500000);
    db.addCheckingRow(pool, 3, 1202, 1, 4, 2500);
    // Prizes are in cents: 123456789 prints as 1.234.567,89, 123456 as 1.234,56 and 2500 as 25,00.
    // A 60 in the fourth argument leaves the third column blank, where 1 and 2 print as
    // themselves.
    db.addCheckingRow(pool, 9, 1203, 60, 6, 123456789);
    db.addCheckingRow(pool, 12, 1203, 1, 4, 100);
    // A terno is not listed, nor a row of another pool.
    db.addCheckingRow(pool, 1, 1203, 1, 3, 0);
    db.addCheckingRow(db.addPool(26), 1, 1203, 1, 5, 0);

    // The returned value is checked before it is dereferenced, and its size of 5 shows that the
    // filtering was done before printing.
    const auto entries = Listings::checkingEntries(db.dados(), pool);
    QVERIFY(entries);
    QCOMPARE(entries->size(), 5);
    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        ListingPrinter(db.pictures).printChecking(sink, pool, *entries);
    });
    QCOMPARE(device.pageCount(), 1);
    // The left column also holds the header lines above the entries, so the rows are found by
    // skipping to the first text that opens with a zero-padded bet number. first > 0 proves that
    // something was drawn ahead of them, and on failure the whole column is printed joined by
    // bars.
    const QStringList left = textsAt(device, 500);
    int first = 0;
    while (first < left.size() && !left[first].startsWith(QStringLiteral("0000")))
        ++first;
    QVERIFY2(first > 0, qPrintable(left.join(QLatin1Char('|'))));
    QCOMPARE(left.mid(first, 3),
             QStringList({QStringLiteral("000003  1202  1  04           25,00"),
                          QStringLiteral("000007  1201  2  04        1.234,56"),
                          QStringLiteral("000012  1203  1  04            1,00")}));
    // Only entries and the closing dash rule start at 2450, so the whole right column is compared
    // as it stands.
    QCOMPARE(textsAt(device, 2450),
             QStringList({QStringLiteral("000007  1201  1  05        5.000,00"),
                          QStringLiteral("000009  1203     06    1.234.567,89"),
                          QStringLiteral("------  ----  -  --  --------------")}));
    // The end marker is the last text at the left edge, after every entry line.
    QCOMPARE(left.last(), QString::fromUtf8("*** Fim de Relatório ***"));
    // The expected title is built with ZerosEsquerda, which pads the pool number to three digits.
    QVERIFY(device.texts().contains(
        QString::fromUtf8("*** Extrato de Conferência de Jogo - Número: %1 ***")
            .arg(ZerosEsquerda(pool, 3))));
    QCOMPARE(device.itemsOf(DrawnItem::Kind::Image).size(), 2);
}

// 166 entries at two to a line make 83 lines. At 41 lines a page that is 41 + 41 + 1, hence three
// pages. The dashed footer with its three-digit page number appears on the first two pages,
// indexes 0 and 1, and not on the last one, while every page repeats the header.
void TestListings::checkingReportPages()
{
    PrintingDatabase db;
    QList<CheckingEntry> entries;
    // 41 lines fit a page (1580 to 6380): 83 lines take three pages.
    for (int i = 0; i < 166; ++i)
        entries << CheckingEntry{i + 1, 10, 1, 4, Money::fromCents(100)};
    RecordingPaintDevice device;
    record(device,
           [&](PageSink& sink) { ListingPrinter(db.pictures).printChecking(sink, 5, entries); });
    QCOMPARE(device.pageCount(), 3);
    // The footer is 74 dashes followed by the page label. The page index given to textsStarting is
    // zero-based, while the printed number starts at 001.
    const QString footer = RepeteCaracter(QLatin1Char('-'), 74) + QString::fromUtf8(" Pág: ");
    QCOMPARE(textsStarting(device, footer, 0), QStringList{footer + QStringLiteral("001")});
    QCOMPARE(textsStarting(device, footer, 1), QStringList{footer + QStringLiteral("002")});
    QVERIFY(textsStarting(device, footer, 2).isEmpty());
    // Each page starts with its header.
    QCOMPARE(textsStarting(device, QStringLiteral("ZEPHANO 2010")).size(), 3);
}

// Contest 12 of the 60 lottery is inserted before contest 11, yet the listing shows 11 first, so
// rows come in contest order. The three draws of the other lottery stay out of the Mega Sena
// listing. A Mega Sena row prints a dash where a draw number would go, and a draw added without a
// prize prints 0,00.
void TestListings::resultsListingDrawColumn()
{
    PrintingDatabase db;
    db.addDraw(12, 60, {4, 8, 15, 16, 23, 42}, 2, 123456789);
    db.addDraw(11, 60, {1, 2, 3, 4, 5, 6});
    db.addDraw(11, 2, {7, 8, 9, 10, 11, 12});
    db.addDraw(11, 1, {1, 12, 23, 34, 45, 50}, 1, 50);

    // The first field selects Mega Sena; zeros in the other three leave the draw and the contest
    // range open.
    ResultsSelection mega{true, 0, 0, 0};
    const auto lines = Listings::resultLines(db.dados(), mega);
    QVERIFY(lines);
    RecordingPaintDevice device;
    record(device,
           [&](PageSink& sink) { ListingPrinter(db.pictures).printResults(sink, mega, *lines); });
    QStringList rows = textsStarting(device, QStringLiteral("0000"));
    QCOMPARE(rows,
             QStringList({QStringLiteral("000011  -  12/01/2010  01 02 03 04 05 06     0      "
                                         "0       0            0,00"),
                          QStringLiteral("000012  -  13/01/2010  04 08 15 16 23 42     2      "
                                         "0       0    1.234.567,89")}));
    QVERIFY(device.texts().contains(QStringLiteral("*** Listagem de Resultados - Mega Sena ***")));

    // Dupla Sena in contest and draw order; the second draw alone.
    const auto both = Listings::resultLines(db.dados(), ResultsSelection{false, 0, 11, 11});
    QCOMPARE(both->size(), 2);
    QCOMPARE(both->at(0).draw, 1);
    QCOMPARE(both->at(1).draw, 2);
    // Draw 2 alone, with no contest range, keeps a single line, and its text shows the contest and
    // then the draw number in the second column.
    const auto second = Listings::resultLines(db.dados(), ResultsSelection{false, 2, 0, 0});
    QCOMPARE(second->size(), 1);
    QVERIFY(second->first().text().startsWith(QStringLiteral("000011  2  ")));
}

// Twelve stored draws of the 60 lottery go into the database, but the selection keeps contests 1
// to 10. Ten draws of six numbers give 60, so a sum of 60 proves that contests 11 and 12 were left
// out. The same 60 must come back from the printed grid, from the six decade lines and from the
// ten final-digit lines.
void TestListings::statisticsOfMegaSenaOneToTen()
{
    PrintingDatabase db;
    std::vector<HistoryDraw> draws = ResultsHistory::load(60);
    draws.resize(12);
    ResultsHistory::insert(draws);
    const ResultsSelection selection{true, 0, 1, 10};
    const auto counts = Listings::countDraws(*TForm_Dados::instance(), selection);
    QVERIFY(counts);
    int numbers = 0;
    for (int n = 1; n <= 60; ++n)
        numbers += counts->numbers[n];
    QCOMPARE(numbers, 60);

    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        ListingPrinter(db.pictures).printStatistics(sink, selection, *counts);
    });
    QCOMPARE(device.pageCount(), 1);
    // The printed grid, lines and columns each add up to the 60 numbers drawn.
    int grid = 0;
    // Grid cells are three-character texts with a left edge past 520 and equal to 220 modulo 300,
    // that is 820, 1120 and so on, and with a top between 2200 and 3600.
    for (const DrawnItem& item : device.itemsOf(DrawnItem::Kind::Text))
        if (qRound(item.rect.left()) > 520 && qRound(item.rect.left()) % 300 == 220 &&
            item.text.size() == 3 && item.rect.top() > 2200 && item.rect.top() < 3600)
            grid += item.text.toInt();
    QCOMPARE(grid, 60);
    int lines = 0;
    int columns = 0;
    // Each decade line and each final-digit line ends in a four-digit count, read from its last
    // four characters. Every number drawn falls in exactly one decade and in exactly one final
    // digit, so both sums are 60.
    for (const QString& text : device.texts()) {
        if (text.contains(QStringLiteral("(Dezenas ")))
            lines += text.right(4).toInt();
        if (text.contains(QStringLiteral("(Coluna Final = ")))
            columns += text.right(4).toInt();
    }
    QCOMPARE(lines, 60);
    QCOMPARE(columns, 60);
    QVERIFY(device.texts().contains(QStringLiteral("Concursos Avaliados...: 0001 a 0010")));
    QVERIFY(device.texts().contains(QString::fromUtf8("Sorteios Avaliados....: Único")));
    QVERIFY(device.texts().contains(
        QStringLiteral("06 (Dezenas 51 a 60): %1").arg(ZerosEsquerda(counts->lines[5], 4))));
    QVERIFY(device.texts().contains(
        QStringLiteral("10 (Coluna Final = 0): %1").arg(ZerosEsquerda(counts->columns[9], 4))));
}

// With no contest range, the header prints 0001 a 999999, and draw 1 alone is named Sorteio 1.
// With the first field false the statistics stop at the fifth decade, 41 to 50, with no line for
// 51 to 60. No draws are stored, so each count prints as 0000.
void TestListings::statisticsWithoutRange()
{
    PrintingDatabase db;
    const ResultsSelection selection{false, 1, 0, 0};
    const auto counts = Listings::countDraws(*TForm_Dados::instance(), selection);
    QVERIFY(counts);
    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        ListingPrinter(db.pictures).printStatistics(sink, selection, *counts);
    });
    const QStringList texts = device.texts();
    QVERIFY(texts.contains(QStringLiteral("Concursos Avaliados...: 0001 a 999999")));
    QVERIFY(texts.contains(QStringLiteral("Sorteios Avaliados....: Sorteio 1")));
    QVERIFY(texts.contains(QStringLiteral("05 (Dezenas 41 a 50): 0000")));
    QVERIFY(!texts.contains(QStringLiteral("06 (Dezenas 51 a 60): 0000")));
    QCOMPARE(texts.last(), QString::fromUtf8("*** Fim de Relatório ***"));
}

// All fifty counts start at 5, then 3 and 7 get 1200, 9 gets 999, and 20 and 40 get 0. Ranked by
// count ascending, with the lower number first among equals, the list opens 20, 40, 1 and closes
// 9, 3, 7. The most-drawn column at 500 reads the list from its end: 7, 3, 9, then 50. The
// least-drawn column at 2210 reads it from the start. Counts are padded to three digits, and 1200
// keeps all four.
void TestListings::rankingTies()
{
    ResultsCounts counts;
    for (int n = 1; n <= 50; ++n)
        counts.numbers[n] = 5;
    counts.numbers[7] = counts.numbers[3] = 1200; // four digits
    counts.numbers[9] = 999;
    counts.numbers[40] = counts.numbers[20] = 0;
    const QList<int> ranked = rankNumbers(counts, 50);
    // Least drawn first, lower number first among equals; most drawn from the end.
    QCOMPARE(ranked.mid(0, 3), QList<int>({20, 40, 1}));
    QCOMPARE(ranked.mid(47), QList<int>({9, 3, 7}));

    PrintingDatabase db;
    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        // The counts are handed in directly, so a default selection and an empty database are
        // enough to print them.
        ListingPrinter(db.pictures).printStatistics(sink, ResultsSelection{}, counts);
    });
    QCOMPARE(textsAt(device, 500).filter(QStringLiteral(" Vezes")).mid(0, 4),
             QStringList({QStringLiteral("007 = 1200 Vezes"), QStringLiteral("003 = 1200 Vezes"),
                          QStringLiteral("009 = 999 Vezes"), QStringLiteral("050 = 005 Vezes")}));
    QCOMPARE(textsAt(device, 2210).filter(QStringLiteral(" Vezes")).mid(0, 3),
             QStringList({QStringLiteral("020 = 000 Vezes"), QStringLiteral("040 = 000 Vezes"),
                          QStringLiteral("001 = 005 Vezes")}));
}

QTEST_MAIN(TestListings)
#include "tst_listings.moc"

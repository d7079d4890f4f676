// Slip geometry and slip sheets drawn on a recording page, and the quick-game text.
#include "printing/print_resources.h"
#include "printing/recorded_pages.h"
#include "printing/slips.h"
#include "printing_fixture.h"

#include <QTest>

// Registering SlipLayout as a metatype lets it be used as a QTest data column with addColumn and
// QFETCH.
Q_DECLARE_METATYPE(SlipLayout)

namespace {

// Bet i (counting from 0) gets the number first + i and the numbers 1 to 5 plus a sixth of 6 + i %
// 40. With the counts used here (at most 40), every bet's sixth number is different. For example,
// numberedBets(40) gives bet 13 the sixth number 18.
QList<SlipBet> numberedBets(int count, int first = 1)
{
    QList<SlipBet> bets;
    for (int i = 0; i < count; ++i)
        bets << SlipBet{first + i, {1, 2, 3, 4, 5, 6 + i % 40}};
    return bets;
}

// Marks of a slip position that are not row or option marks: the numbers of its bets.
int marksOnSheet(const RecordingPaintDevice& device, int page)
{
    return int(marksOf(device, page).size());
}

} // namespace

// Each private slot is a QtTest test function, and each *_data slot supplies the rows for the test
// of the same name.
class TestSlips : public QObject
{
    Q_OBJECT
private slots:
    void numberMarks_data();
    void numberMarks();
    void thirteenBetsTakeTwoSheets();
    void pageRangeDrawsOnlyItsSheets();
    void optionRows_data();
    void optionRows();
    void singleBetSlipCarriesEveryRowMark();
    void quickGameSlipsNumberedByLine();
    void quickGameText_data();
    void quickGameText();
    void betsFromATypedNumberOn();
    void missingPictureIsNamed();
};

void TestSlips::numberMarks_data()
{
    QTest::addColumn<SlipLayout>("layout");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("number");
    QTest::addColumn<QRect>("mark");
    // All expected marks are 94 by 40. Slip positions in these rows run from 1 to 4 and areas from
    // 0 to 2.
    QTest::newRow("Dupla Sena, area 2 of slip 4, 50")
        << SlipLayout::DuplaSena << 4 << 2 << 50 << QRect(3735, 5507, 94, 40);
    QTest::newRow("Mega Sena, area 1 of slip 1, 60")
        << SlipLayout::MegaSena << 1 << 1 << 60 << QRect(1640, 1517, 94, 40);
    QTest::newRow("Virada as Mega Sena, area 0 of slip 2, 01")
        << SlipLayout::MegaVirada << 2 << 0 << 1 << QRect(2385, 594, 94, 40);
    QTest::newRow("Dupla Sena, area 0 of slip 3, 11")
        << SlipLayout::DuplaSena << 3 << 0 << 11 << QRect(290, 4185, 94, 40);
}

void TestSlips::numberMarks()
{
    QFETCH(SlipLayout, layout);
    QFETCH(int, position);
    QFETCH(int, area);
    QFETCH(int, number);
    QFETCH(QRect, mark);
    // The computed rectangle is checked first, then the drawing, so the geometry and the painter
    // must agree on the same place.
    QCOMPARE(SlipGeometry::numberMark(layout, position, area, number), mark);

    // Drawn as a solid black rectangle of exactly that place.
    PrintingDatabase db;
    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        // The last two options are the Surpresinha and Teimosinha counts, as in optionRows_data.
        // Only the first number of the bet is looked for among the drawn marks.
        SlipPrinter(SlipOptions{layout, 0, 0}, db.pictures)
            .drawBet(sink.painter(), position, area, {number, 0, 0, 0, 0, 0});
    });
    QVERIFY(marksOf(device).contains(mark));
}

void TestSlips::thirteenBetsTakeTwoSheets()
{
    PrintingDatabase db;
    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        // The labels 000001, 000004, 000007 and 000010 show three bets per slip (areas 0 to 2) and
        // four slips per sheet, so 12 bets fill a sheet and the 13th opens a second one.
        SlipPrinter(SlipOptions{}, db.pictures).printPoolSlips(sink, numberedBets(13));
    });
    QCOMPARE(device.pageCount(), 2);
    // The fixed marks of slip position 1 serve as the count for every slip position.
    const int perSlip = int(SlipGeometry::slipMarks(SlipOptions{}, 1).size());
    // Sheet 0 has 4 slips of fixed marks plus 6 number marks for each of 12 bets. Sheet 1 has one
    // slip with a single bet.
    QCOMPARE(marksOnSheet(device, 0), 4 * perSlip + 12 * 6);
    QCOMPARE(marksOnSheet(device, 1), perSlip + 6);
    QCOMPARE(
        textsStarting(device, QString::fromUtf8("Número"), 0),
        QStringList({QString::fromUtf8("Número: 000001"), QString::fromUtf8("Número: 000004"),
                     QString::fromUtf8("Número: 000007"), QString::fromUtf8("Número: 000010")}));
    QCOMPARE(textsStarting(device, QString::fromUtf8("Número"), 1),
             QStringList{QString::fromUtf8("Número: 000013")});
    // The last text on each sheet is its page label, placed 600 units left of the right edge and
    // 300 above the bottom. The top is rounded because the page height is an integer.
    for (int page = 0; page < 2; ++page) {
        const QList<DrawnItem> texts = device.itemsOf(DrawnItem::Kind::Text, page);
        const DrawnItem& last = texts.last();
        QCOMPARE(last.text, QString::fromUtf8("Página: %1").arg(page + 1));
        QCOMPARE(last.rect.left(), device.pageSize().width() - 600.0);
        QCOMPARE(qRound(last.rect.top()), device.pageSize().height() - 300);
    }
}

void TestSlips::pageRangeDrawsOnlyItsSheets()
{
    PrintingDatabase db;
    RecordingPaintDevice device;
    const QList<SlipBet> bets = numberedBets(40);
    record(device, [&](PageSink& sink) {
        // With 40 bets, sheets 2 and 3 hold bets 13 to 24 and 25 to 36. Only those two pages are
        // recorded, yet their labels keep the sheet numbers 2 and 3. Slip labels run 13, 16, …,
        // 34.
        SlipPrinter(SlipOptions{}, db.pictures).printPoolSlips(sink, bets, 2, 3);
    });
    QCOMPARE(device.pageCount(), 2);
    QCOMPARE(textsStarting(device, QString::fromUtf8("Página")),
             QStringList({QString::fromUtf8("Página: 2"), QString::fromUtf8("Página: 3")}));
    QCOMPARE(textsStarting(device, QString::fromUtf8("Número")).first(),
             QString::fromUtf8("Número: 000013"));
    QCOMPARE(textsStarting(device, QString::fromUtf8("Número")).last(),
             QString::fromUtf8("Número: 000034"));
    // Bets 13 to 36, whose sixth numbers are 18 to 41: each marked in its place.
    const QList<QRect> marks = marksOf(device);
    // Here i counts from 0. The slip position is onSheet / 3 + 1 and the area is onSheet % 3, so i
    // = 12 gives slip 1, area 0, number 18, and i = 35 gives slip 4, area 2, number 41. The
    // default options are taken to use the Dupla Sena layout.
    for (int i = 12; i < 36; ++i) {
        const int onSheet = i % 12;
        const QRect expected = SlipGeometry::numberMark(SlipLayout::DuplaSena, onSheet / 3 + 1,
                                                        onSheet % 3, bets[i].numbers[5]);
        // The failure message names the bet, counting from 1.
        QVERIFY2(marks.contains(expected), qPrintable(QString::number(i + 1)));
    }
}

void TestSlips::optionRows_data()
{
    QTest::addColumn<SlipLayout>("layout");
    QTest::addColumn<int>("surpresinha");
    QTest::addColumn<int>("teimosinha");
    QTest::addColumn<QList<QRect>>("present");
    QTest::addColumn<QList<QRect>>("absent");
    // Offsets are taken from x and y of slip position 1: the Surpresinha row is at y + 2002 and
    // the Teimosinha row at y + 2212. The mark at x is the row's left-column mark, and the marks
    // further right stand for the chosen value.
    const int x = 5;
    const int y = 500;
    QTest::newRow("Surpresinha 3 - Apostas, Teimosinha 8 - Sorteios")
        << SlipLayout::MegaSena << 3 << 3
        << QList<QRect>{{x, y + 2002, 94, 40},
                        {x + 585, y + 2002, 94, 40},
                        {x, y + 2212, 94, 40},
                        {x + 885, y + 2212, 94, 40}}
        << QList<QRect>{};
    QTest::newRow("nothing chosen: only the left-column marks")
        << SlipLayout::DuplaSena << 0 << 0
        << QList<QRect>{{x, y + 2002, 94, 40}, {x, y + 2212, 94, 40}}
        << QList<QRect>{{x + 285, y + 2002, 94, 40}, {x + 285, y + 2212, 94, 40}};
    // Choosing 3 for Teimosinha still draws nothing in that row, not even the left mark.
    QTest::newRow("Mega Sena da Virada has no Teimosinha row")
        << SlipLayout::MegaVirada << 1 << 3 << QList<QRect>{{x + 285, y + 2002, 94, 40}}
        << QList<QRect>{{x, y + 2212, 94, 40}, {x + 885, y + 2212, 94, 40}};
}

void TestSlips::optionRows()
{
    QFETCH(SlipLayout, layout);
    QFETCH(int, surpresinha);
    QFETCH(int, teimosinha);
    QFETCH(QList<QRect>, present);
    QFETCH(QList<QRect>, absent);
    // Only membership is checked here, not the total number of marks.
    const QList<QRect> marks = SlipGeometry::slipMarks({layout, surpresinha, teimosinha}, 1);
    for (const QRect& mark : present)
        QVERIFY(marks.contains(mark));
    for (const QRect& mark : absent)
        QVERIFY(!marks.contains(mark));
}

void TestSlips::singleBetSlipCarriesEveryRowMark()
{
    PrintingDatabase db;
    RecordingPaintDevice device;
    // Dupla Sena with Surpresinha 2 and Teimosinha 1 puts marks in both option rows.
    const SlipOptions options{SlipLayout::DuplaSena, 2, 1};
    record(device, [&](PageSink& sink) {
        SlipPrinter(options, db.pictures).printPoolSlips(sink, numberedBets(1));
    });
    const QList<QRect> marks = marksOf(device);
    // Four top marks, six row marks for each of the three areas, two quantity marks, two
    // Surpresinha and two Teimosinha marks, and the six numbers.
    QCOMPARE(marks.size(), 4 + 3 * 6 + 2 + 2 + 2 + 6);
    // Row marks step 550 units per area and 74 per row, starting 121 below the area. For example,
    // area 1, row 0 is at y = 500 + 550 + 121 = 1171.
    for (int area = 0; area < 3; ++area)
        for (int k = 0; k < 6; ++k)
            QVERIFY(marks.contains(QRect(5, 500 + 550 * area + 121 + 74 * k, 94, 40)));
    // These are the two quantity marks, 1812 below the slip top at x 5 and 290.
    QVERIFY(marks.contains(QRect(5, 500 + 1812, 94, 40)));
    QVERIFY(marks.contains(QRect(290, 500 + 1812, 94, 40)));
    // Header and footer of the one slip.
    QCOMPARE(device.itemsOf(DrawnItem::Kind::Image).size(), 2);
    QVERIFY(device.texts().contains(QStringLiteral("DUPLA SENA")));
    QCOMPARE(textsStarting(device, QString::fromUtf8("Número")),
             QStringList{QString::fromUtf8("Número: 000001")});
}

void TestSlips::quickGameSlipsNumberedByLine()
{
    PrintingDatabase db;
    // Four bets, one per line, with a final line break.
    const QuickGameText text = QuickGameText::read(
        QStringLiteral("01-02-03-04-05-06\n11-12-13-14-15-16\n21-22-23-24-25-26\n"
                       "31-32-33-34-35-36\n"),
        SlipLayout::MegaVirada);
    QVERIFY2(text.ok(), qPrintable(text.error));
    RecordingPaintDevice device;
    record(device, [&](PageSink& sink) {
        SlipPrinter(SlipOptions{SlipLayout::MegaVirada, 0, 0}, db.pictures)
            .printQuickGame(sink, text.bets);
    });
    // Four bets fill two slips of one sheet, and the layout name is printed once per slip. Unlike
    // pool slips, quick-game sheets carry no page label.
    QCOMPARE(device.pageCount(), 1);
    QCOMPARE(
        textsStarting(device, QString::fromUtf8("Número")),
        QStringList({QString::fromUtf8("Número: 000001"), QString::fromUtf8("Número: 000004")}));
    QCOMPARE(textsStarting(device, QStringLiteral("MEGA VIRADA")).size(), 2);
    QVERIFY(textsStarting(device, QString::fromUtf8("Página")).isEmpty());
    // The fourth bet opens the second slip, area 0.
    QVERIFY(marksOf(device).contains(SlipGeometry::numberMark(SlipLayout::MegaVirada, 2, 0, 36)));
}

void TestSlips::quickGameText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SlipLayout>("layout");
    QTest::addColumn<int>("bets");
    QTest::addColumn<QString>("named");
    const QString instructions =
        QString::fromUtf8("Para gerar as cartelas observe o seguinte:\n1. Informe uma aposta por "
                          "linha;\n");
    QTest::newRow("one bet") << "05-12-23-34-45-50" << SlipLayout::DuplaSena << 1 << QString();
    QTest::newRow("final line break, other separators") << "05 12 23 34 45 50\n01/02/03/04/05/06\n"
                                                        << SlipLayout::DuplaSena << 2 << QString();
    // 55 is accepted on Mega Sena but rejected on Dupla Sena.
    QTest::newRow("55 on Mega Sena")
        << "01-02-03-04-05-55" << SlipLayout::MegaSena << 1 << QString();
    QTest::newRow("instructions left in place")
        << instructions << SlipLayout::DuplaSena << 0 << "linha 1 ";
    QTest::newRow("empty line in the middle")
        << "01-02-03-04-05-06\n\n07-08-09-10-11-12" << SlipLayout::DuplaSena << 0 << "linha 2 ";
    QTest::newRow("00") << "00-02-03-04-05-06" << SlipLayout::MegaSena << 0 << "linha 1 ";
    QTest::newRow("55 on Dupla Sena")
        << "01-02-03-04-05-06\n01-02-03-04-05-55" << SlipLayout::DuplaSena << 0 << "linha 2 ";
    QTest::newRow("number repeated")
        << "01-02-03-04-06-06" << SlipLayout::MegaSena << 0 << "linha 1 ";
    QTest::newRow("one digit") << "1-02-03-04-05-06" << SlipLayout::MegaSena << 0 << "linha 1 ";
    QString thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen += QStringLiteral("01-02-03-04-05-06\n");
    // Thirteen valid lines are refused as a whole, with the line count named.
    QTest::newRow("13 lines") << thirteen << SlipLayout::MegaSena << 0 << "13 linhas";
}

void TestSlips::quickGameText()
{
    QFETCH(QString, text);
    QFETCH(SlipLayout, layout);
    QFETCH(int, bets);
    QFETCH(QString, named);
    const QuickGameText read = QuickGameText::read(text, layout);
    // The bet count is compared in every row. Reading counts as ok exactly when no error name is
    // expected.
    QCOMPARE(read.bets.size(), bets);
    QCOMPARE(read.ok(), named.isEmpty());
    if (!named.isEmpty()) {
        // A failing read must name the line or count and also contain "cancelado".
        QVERIFY2(read.error.contains(named), qPrintable(read.error));
        QVERIFY(read.error.contains(QStringLiteral("cancelado")));
    }
}

void TestSlips::betsFromATypedNumberOn()
{
    PrintingDatabase db;
    const int pool = db.addPool(26);
    const int other = db.addPool(26);
    // Every tenth bet (i = 9, 19, 29) goes to the other pool, leaving 27 in the tested pool. Bet
    // numbers follow the insertion order from 1, so i = 24 is bet 25, whose sixth number is 30.
    for (int i = 0; i < 30; ++i)
        db.addBet(i % 10 == 9 ? other : pool, {1, 2, 3, 4, 5, 6 + i % 40});
    // The starting number is inclusive: bets 25 to 29 are returned, and bet 30 belongs to the
    // other pool.
    const QList<SlipBet> bets = poolSlipBets(db.dados(), pool, 25);
    QList<int> numbers;
    for (const SlipBet& bet : bets)
        numbers << bet.number;
    QCOMPARE(numbers, QList<int>({25, 26, 27, 28, 29}));
    QCOMPARE(bets.first().numbers, (SlipNumbers{1, 2, 3, 4, 5, 30}));
    // Starting from 0 returns every bet of the pool.
    QCOMPARE(poolSlipBets(db.dados(), pool, 0).size(), 27);
}

void TestSlips::missingPictureIsNamed()
{
    PrintingDatabase db;
    // Removing one picture file makes load fail, and the error must name that file.
    QFile::remove(db.folder().filePath(QStringLiteral("imagens/corvane_peq.bmp")));
    PrintPictures pictures;
    QVERIFY(!pictures.load(db.folder().path(), SlipPrinter::pictureNames()));
    QVERIFY2(pictures.error().contains(QStringLiteral("corvane_peq.bmp")),
             qPrintable(pictures.error()));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSlips)
#include "tst_slips.moc"

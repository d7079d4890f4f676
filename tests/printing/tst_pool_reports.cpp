// The reports of a pool: pages in memory, and their files read back.
#include "data/Unid_Dados.h"
#include "pools/jogos.h"
#include "printing/pool_reports.h"
#include "printing/report_document.h"
#include "printing_fixture.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Decodes the whole file as UTF-8, so accented headings compare equal to QString::fromUtf8
// literals.
QString fileText(const QString& path)
{
    return QString::fromUtf8(readFileBytes(path));
}

} // namespace

class TestPoolReports : public QObject
{
    Q_OBJECT
private slots:
    void betsReportRunsOverSeveralPages();
    void participantsReport();
    void unknownPoolGivesNoReport();
    void savedFormats_data();
    void savedFormats();
    void printsAPageRangeAsManyTimesAsCopies();
    void participantsColumnsOnTheTextExport();
    void headingsNeverRunIntoEachOther_data();
    void headingsNeverRunIntoEachOther();
    void saveOnAFullDiskKeepsThePreviousFile_data();
    void saveOnAFullDiskKeepsThePreviousFile();
};

// 300 bets whose sixth number is 7 + i % 50 cover 7 to 56, six bets for each value: the text
// -05-07 followed by two blanks occurs only for i = 0, 50, ..., 250. At 450 cents a bet the total
// is 300 × 4,50 = 1.350,00. Every page must carry the pool's description and end with its own
// Página n de N, with n counted from 1.
void TestPoolReports::betsReportRunsOverSeveralPages()
{
    PrintingDatabase db;
    const int pool = db.addPool(60, QStringLiteral("BOLAO DA FIRMA"));
    for (int i = 0; i < 300; ++i)
        db.addBet(pool, {1, 2, 3, 4, 5, 7 + i % 50}, 450,
                  i == 0 ? std::optional<int>(4) : std::nullopt);
    const auto report = PoolReports::bets(db.dados(), pool);
    QVERIFY(report);
    QVERIFY(report->pageCount() > 4);
    const QList<QStringList> pages = report->textPages();
    for (int page = 0; page < pages.size(); ++page) {
        QVERIFY(pages[page].join(QLatin1Char('\n')).contains(QStringLiteral("BOLAO DA FIRMA")));
        QVERIFY(pages[page].last().endsWith(
            QString::fromUtf8("Página %1 de %2").arg(page + 1).arg(pages.size())));
    }
    // The lambda runs at once and flattens every page into one string, so the counts span page
    // breaks.
    const QString all = [&] {
        QStringList lines;
        for (const QStringList& page : pages)
            lines << page;
        return lines.join(QLatin1Char('\n'));
    }();
    QCOMPARE(all.count(QStringLiteral("-05-07  ")), 6);
    QVERIFY(all.contains(QStringLiteral("01-02-03-04-05-07          4,50")));
    QVERIFY(all.contains(QStringLiteral("Total de apostas: 300    Valor total: R$ 1.350,00")));
    QVERIFY(all.contains(QStringLiteral("Loteria: Mega-Sena")));
}

// João holds 3 paid shares and Maria 1 unpaid, 4 in all. A 4,00 bet makes a share cost 1,00, so
// the paid total is 3,00 and the unpaid total 1,00. A 10,01 prize over 4 shares is 2,5025 each:
// João's 7,5075 prints as 7,50 and Maria's as 2,50, and the 0,01 left over is reported as Resto.
void TestPoolReports::participantsReport()
{
    PrintingDatabase db;
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer(QString::fromUtf8("JOÃO DA SILVA")), 3, true);
    db.addParticipant(pool, db.addPlayer(QStringLiteral("MARIA")), 1, false);
    // Bets of 4,00 that won 10,01: a share costs 1,00; a quarter of the prize is 2,5025.
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 400);
    // The UPDATE has no WHERE, so it sets CONF_PREMIO on every row of TAB_240.
    db.execute("UPDATE TAB_240 SET CONF_PREMIO = 10.01");
    // The pool's totals are recomputed after the prize is set and before the report is built.
    Jogos::atualizaTotais(*TForm_Dados::instance(), pool);
    const auto report = PoolReports::participants(db.dados(), pool);
    QVERIFY(report);
    QCOMPARE(report->pageCount(), 1);
    QCOMPARE(report->title, QStringLiteral("Listagem de Participantes de Um Jogo"));
    const QString text = report->textPages().first().join(QLatin1Char('\n'));
    // The regular expressions accept any run of blanks between name and shares and between paid
    // flag and prize, because that padding depends on the column widths.
    QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8("JOÃO DA SILVA +3  SIM +7,50"))),
             qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("MARIA +1  NAO +2,50"))));
    QVERIFY(text.contains(QStringLiteral("Total de participantes: 2    Total de cotas: 4")));
    QVERIFY(text.contains(
        QStringLiteral("Resto - R$: 0,01    Total SIM - R$: 3,00    Total NAO - R$: 1,00")));
}

// Pool 42 was never added, so both builders return a value that tests false instead of a report.
void TestPoolReports::unknownPoolGivesNoReport()
{
    PrintingDatabase db;
    QVERIFY(!PoolReports::bets(db.dados(), 42));
    QVERIFY(!PoolReports::participants(db.dados(), 42));
}

// Each row gives a format, a file name and the text the saved file must start with. The empty
// prefix for PDF and TXT always matches. PDF is checked through the text pdfText extracts, and TXT
// through its first line further on.
void TestPoolReports::savedFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("PDF") << int(ReportExport::Format::Pdf) << "apostas.pdf"
                         << "";
    QTest::newRow("TXT") << int(ReportExport::Format::Text) << "apostas.txt"
                         << "";
    QTest::newRow("HTML") << int(ReportExport::Format::Html) << "apostas.html"
                          << "<!DOCTYPE html>";
    QTest::newRow("RTF") << int(ReportExport::Format::Rtf) << "apostas.rtf"
                         << "{\\rtf1";
}

void TestPoolReports::savedFormats()
{
    QFETCH(int, format);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    PrintingDatabase db;
    const int pool = db.addPool(26, QString::fromUtf8("BOLÃO"));
    for (int i = 0; i < 60; ++i)
        db.addBet(pool, {10, 20, 30, 40, 45, 50}, 250000);
    const auto report = PoolReports::bets(db.dados(), pool);
    QVERIFY(report);
    QCOMPARE(report->pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(ReportExport::save(*report, ReportExport::Format(format), path));
    const QString text = format == int(ReportExport::Format::Pdf) ? pdfText(path) : fileText(path);
    // pdftotext keeps the columns apart but not their exact blanks.
    QVERIFY2(text.simplified().contains(QStringLiteral("000060 10-20-30-40-45-50 2.500,00")),
             qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("Página 2 de 2")) ||
            text.contains(QStringLiteral("P\\u225?gina 2 de 2")));
    QVERIFY(text.startsWith(expected));
    if (format == int(ReportExport::Format::Text)) {
        // Two pages, the columns in place.
        QCOMPARE(text.count(QLatin1Char('\f')), 1);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY(lines.first().startsWith(QStringLiteral("ZEPHANO 2010")));
        // The description is left-justified to 39 characters, so the date starts at a fixed
        // column.
        QVERIFY(lines.contains(QString::fromUtf8("Descrição: BOLÃO").leftJustified(39) +
                               QStringLiteral("Data: 01/05/2010")));
        QVERIFY(lines.contains(QStringLiteral("000060  10-20-30-40-45-50      2.500,00")));
    }
    // The sem/pasta subfolder is never created, so this save must return false.
    QVERIFY(!ReportExport::save(*report, ReportExport::Format(format),
                                dir.filePath(QStringLiteral("sem/pasta/") + fileName)));
}

// 200 bets give at least four pages. Printing pages 2 and 3 with 2 copies must give each of those
// labels twice and four labels in all, so no other page gets in. The writer sits in its own block,
// so its destructor finishes the PDF before pdfText reads it.
void TestPoolReports::printsAPageRangeAsManyTimesAsCopies()
{
    PrintingDatabase db;
    const int pool = db.addPoolOfBets(200);
    const auto report = PoolReports::bets(db.dados(), pool);
    QVERIFY(report && report->pageCount() >= 4);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copias.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        report->print(writer, report->pageRange(2, 3), 2);
    }
    const QString text = pdfText(path);
    const QString last = QString::number(report->pageCount());
    QCOMPARE(text.count(QString::fromUtf8("Página 2 de ") + last), 2);
    QCOMPARE(text.count(QString::fromUtf8("Página 3 de ") + last), 2);
    QCOMPARE(text.count(QString::fromUtf8("Página ")), 4);
}

// The rule of dashes under the column titles marks each column's span. The title line is the one
// above the rule, the first participant row is the one below, and each run of dashes cuts a cell
// from both at the same offsets. The rule must not be the first line, or there would be no titles
// above it.
void TestPoolReports::participantsColumnsOnTheTextExport()
{
    PrintingDatabase db;
    const int pool = db.addPool(26);
    const QString longName =
        QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DE ALBUQUERQUE");
    // The 58-character name is longer than its column, so it comes back as its first 37 characters
    // plus an ellipsis, and the cells after it must still sit under their dashes.
    QCOMPARE(longName.size(), 58);
    db.addParticipant(pool, db.addPlayer(longName), 12, true);
    const auto report = PoolReports::participants(db.dados(), pool);
    QVERIFY(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("participantes.txt"));
    QVERIFY(ReportExport::save(*report, ReportExport::Format::Text, path));
    const QStringList lines = fileText(path).split(QLatin1Char('\n'));
    const auto ruleAt = std::find_if(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QStringLiteral("------  "));
    });
    QVERIFY(ruleAt != lines.cbegin() && ruleAt != lines.cend());
    const QString rules = *ruleAt;
    const QString titles = *(ruleAt - 1);
    const QString row = *(ruleAt + 1);
    // Each title stands within the dashes of its column; the cells too.
    QStringList titleCells;
    QStringList rowCells;
    const QRegularExpression dashes(QStringLiteral("-+"));
    for (auto it = dashes.globalMatch(rules); it.hasNext();) {
        const QRegularExpressionMatch column = it.next();
        titleCells << titles.mid(column.capturedStart(), column.capturedLength()).trimmed();
        rowCells << row.mid(column.capturedStart(), column.capturedLength()).trimmed();
    }
    QCOMPARE(titleCells, (QStringList{QString::fromUtf8("Nº"), QStringLiteral("Participante"),
                                      QStringLiteral("Cotas"), QStringLiteral("Pago"),
                                      QString::fromUtf8("Prêmio R$")}));
    // The name longer than its column ends in an ellipsis, the columns after it in place.
    QCOMPARE(rowCells.value(0), QStringLiteral("0001"));
    QCOMPARE(rowCells.value(1), longName.left(37) + QChar(0x2026));
    QCOMPARE(rowCells.value(2), QStringLiteral("12"));
    QCOMPARE(rowCells.value(3), QStringLiteral("SIM"));
}

// The same two headings are checked three ways: the preview's text pages, a TXT file and a PDF
// file.
void TestPoolReports::headingsNeverRunIntoEachOther_data()
{
    QTest::addColumn<QString>("shown");
    QTest::newRow("preview") << "preview";
    QTest::newRow("TXT") << "relatorio.txt";
    QTest::newRow("PDF") << "relatorio.pdf";
}

// The longest description and remark, accented, stay whole and apart from the next heading,
// within the width of the page, in both reports.
void TestPoolReports::headingsNeverRunIntoEachOther()
{
    QFETCH(QString, shown);
    PrintingDatabase db;
    // Both texts are 30 characters with several accented letters; the size checks keep that true
    // if the literals are edited.
    const QString description = QString::fromUtf8("BOLÃO DA CONCEIÇÃO SÃO JOSÉ ÉÇ");
    const QString remark = QString::fromUtf8("AÇÃO ENTRE AMIGOS DE SÃO JOSÉ!");
    QCOMPARE(description.size(), 30);
    QCOMPARE(remark.size(), 30);
    const int pool = db.addPool(26, description);
    // The remark is bound as a parameter and stored on the pool just added.
    db.execute(QStringLiteral("UPDATE TAB_220 SET OBSERV = ? WHERE PK_TAB_220_NUR = ?"),
               {remark, pool});
    db.addParticipant(pool, db.addPlayer(QStringLiteral("ANA")), 2, true);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    // Both reports are built from the same pool, and each goes through the chosen route.
    for (const auto& report :
         {PoolReports::bets(db.dados(), pool), PoolReports::participants(db.dados(), pool)}) {
        QVERIFY(report);
        QString text;
        if (shown == QLatin1String("preview")) {
            text = report->textPages().value(0).join(QLatin1Char('\n'));
        } else {
            // The temporary folder exists only for this branch; the text is read into memory
            // before the folder is removed.
            QTemporaryDir dir;
            const QString path = dir.filePath(shown);
            const auto format = shown.endsWith(QLatin1String("pdf")) ? ReportExport::Format::Pdf
                                                                     : ReportExport::Format::Text;
            QVERIFY(ReportExport::save(*report, format, path));
            text = format == ReportExport::Format::Pdf ? pdfText(path) : fileText(path);
        }
        // Simplifying collapses the blanks, so only blank space may stand between the description
        // and its date.
        QVERIFY2(text.simplified().contains(
                     QString::fromUtf8("Descrição: %1 Data: 01/05/2010").arg(description)),
                 qPrintable(text));
        QVERIFY2(text.simplified().contains(QString::fromUtf8("Observação: %1").arg(remark)),
                 qPrintable(text));
        // Only the preview and TXT texts are held to 78 characters a line; the PDF's extracted
        // text is not measured.
        if (shown != QLatin1String("relatorio.pdf"))
            for (const QString& line : text.split(QLatin1Char('\n')))
                QVERIFY2(line.size() <= 78, qPrintable(line));
    }
}

void TestPoolReports::saveOnAFullDiskKeepsThePreviousFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("PDF") << int(ReportExport::Format::Pdf) << "apostas.pdf";
    QTest::newRow("TXT") << int(ReportExport::Format::Text) << "apostas.txt";
    QTest::newRow("HTML") << int(ReportExport::Format::Html) << "apostas.html";
    QTest::newRow("RTF") << int(ReportExport::Format::Rtf) << "apostas.rtf";
}

// A small report, as a whole file smaller than the write buffer is the case that went unseen.
void TestPoolReports::saveOnAFullDiskKeepsThePreviousFile()
{
    QFETCH(int, format);
    QFETCH(QString, fileName);
    PrintingDatabase db;
    const auto report = PoolReports::bets(db.dados(), db.addPoolOfBets(3));
    QVERIFY(report);
    FullDisk disk(FullDisk::Kind::FileSystem);
    if (!disk.isAvailable())
        QSKIP("mounting a small file system needs root");
    const QString path = disk.filePath(fileName);
    QVERIFY(ReportExport::save(*report, ReportExport::Format(format), path));
    const QByteArray before = readFileBytes(path);
    QVERIFY(!before.isEmpty());
    disk.fill();
    QVERIFY(!ReportExport::save(*report, ReportExport::Format(format), path));
    disk.release();
    QCOMPARE(readFileBytes(path), before);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{fileName});
}

QTEST_MAIN(TestPoolReports)
#include "tst_pool_reports.moc"

// Import of the operator result page, its ZIP archive, and the results table and web page
// windows, on a real embedded database with pages built from the real result history.
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "gui/widget_message_service.h"
#include "pools/apostas.h"
#include "printing/slips.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Internet.h"
#include "results/Unid_Resultado_Tabela.h"
#include "results/operator_page.h"
#include "results/update_file.h"
#include "results/zip_extract.h"
#include "statistics/frequency_tables.h"
#include "support/full_disk.h"
#include "tst_result_import_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <random>

using ImportFixtures::asLines;
using ImportFixtures::expectedRows;
using ImportFixtures::pageCells;
using ImportFixtures::writeFile;

// Exercises the import of lottery results end to end: reading the operator's HTML page cell by
// cell, storing contests and their frequency counts on an embedded database, unpacking the ZIP
// archive beside itself, and the results table and web address windows. Most tests build a fresh
// ImportDatabase, write a page made from real result history with ImportFixtures, then either
// click the window's buttons or call ResultImport::importOperatorPage directly, and check the
// recorded messages and stored rows. Messages go to a recording service, so boxes are captured and
// scripted answers are replayed instead of shown. Failure cases check that a refused page or
// archive leaves the database and the old files as they were. FullDisk::Kind is declared a
// metatype so it can be a column of test data.
Q_DECLARE_METATYPE(FullDisk::Kind)

class TestResultImport : public QObject
{
    Q_OBJECT
private slots:
    // QTest pairs each slot ending in _data with the slot of the same name and runs that slot once
    // per row it adds, so the order of declaration here does not matter.
    void cellOfALine_data();
    void cellOfALine();
    void lotteryOfTheTitle_data();
    void lotteryOfTheTitle();
    void wholeHistoryPageImportsOnce_data();
    void wholeHistoryPageImportsOnce();
    void pageRulesOfTheCellStream();
    void onlyContestsAboveTheStoredOneWithStatistics();
    void progressGoesOnWhileStoringAndCounting();
    void gapAfterTheNewestStoredAsksFirst_data();
    void gapAfterTheNewestStoredAsksFirst();
    void badCellStoresNothing_data();
    void badCellStoresNothing();
    void pageInAnyOrderCountsItsContests_data();
    void pageInAnyOrderCountsItsContests();
    void refusalNamesLineContestAndField_data();
    void refusalNamesLineContestAndField();
    void failedCountStoresNothing();
    void unpackBesideTheArchive_data();
    void unpackBesideTheArchive();
    void unpackNeverWritesThroughALink_data();
    void unpackNeverWritesThroughALink();
    void unpackRefusesALinkMemberLeavingNothing();
    void unpackOfManyMembersHoldsFewHandles();
    void failedUnpackKeepsTheOldFiles_data();
    void failedUnpackKeepsTheOldFiles();
    void fullDiskMidExtractionKeepsTheOldPage_data();
    void fullDiskMidExtractionKeepsTheOldPage();
    void pageImportOnAFullDiskStoresNothing_data();
    void pageImportOnAFullDiskStoresNothing();
    void buttonsFollowTheFiles();
    void tableShowsThePageOfTheLottery();
    void webPageAddressBar();
    void outsideTextIsShownAsWritten_data();
    void pageImportSaysWhyNothingWasStored_data();
    void pageImportSaysWhyNothingWasStored();
    void outsideTextIsShownAsWritten();
};

void TestResultImport::cellOfALine_data()
{
    // The rows fix what the cell reader sees: only a bare <td> with a closing tag yields text,
    // only the first cell of a line counts, and anything else yields an empty string.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "<td>07</td>"
                           << "07";
    // Blanks, tabs, a carriage return and the control character around the number are all dropped,
    // leaving "07".
    QTest::newRow("blanks and controls") << " \t<td> \x01"
                                            "07\t \r</td>"
                                         << "07";
    QTest::newRow("two cells, the first") << "<td>07</td><td>08</td>"
                                          << "07";
    // A cell with attributes is not recognised at all, so its content is lost rather than read.
    QTest::newRow("attributes not seen") << "<td rowspan=\"1\">07</td>"
                                         << "";
    QTest::newRow("header cell") << "<th>Concurso</th>"
                                 << "";
    QTest::newRow("no closing tag") << "<td>07"
                                    << "";
    QTest::newRow("empty") << "<td></td>"
                           << "";
    // HTML entities are not decoded; the text between the tags comes back as written.
    QTest::newRow("entity kept") << "<td>S&atilde;o</td>"
                                 << "S&atilde;o";
}

void TestResultImport::cellOfALine()
{
    QFETCH(QString, line);
    QFETCH(QString, cell);
    // cellOf works on one line at a time, which is why the page fixtures put each cell on its own
    // line.
    QCOMPARE(OperatorPage::cellOf(line), cell);
}

void TestResultImport::lotteryOfTheTitle_data()
{
    // The title line decides the lottery: 60 for Mega-sena and 26 for Dupla Sena, 0 when neither
    // is found.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lottery");
    QTest::newRow("Mega-sena") << "<title>Resultado da Mega-sena</title>" << 60;
    // The match is case sensitive: "Mega-Sena" with a capital S is not recognised and gives 0.
    QTest::newRow("Mega-Sena, other case") << "<title>Resultado da Mega-Sena</title>" << 0;
    QTest::newRow("Dupla Sena") << "<title>Resultado da Dupla Sena</title>" << 26;
    // When a title names both lotteries, Mega-sena wins and the page is read as lottery 60.
    QTest::newRow("both: Mega-Sena") << "<title>Dupla Sena e Mega-sena</title>" << 60;
    QTest::newRow("other lottery") << "<title>Resultado da Quina</title>" << 0;
    QTest::newRow("no title") << "<head>" << 0;
}

void TestResultImport::lotteryOfTheTitle()
{
    QFETCH(QString, line);
    QFETCH(int, lottery);
    QCOMPARE(OperatorPage::lotteryOfTitle(line), lottery);
}

void TestResultImport::wholeHistoryPageImportsOnce_data()
{
    // Each row imports a whole history page twice, with a different line ending, so both CR and LF
    // splitting are covered.
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("Mega-Sena, CR") << 60 << QByteArray("\r") << "003047" << 3047;
    // Dupla Sena stores two rows per contest, one per draw: 2998 contests give 5996 rows.
    QTest::newRow("Dupla Sena, LF") << 26 << QByteArray("\n") << "002998" << 5996;
}

void TestResultImport::wholeHistoryPageImportsOnce()
{
    QFETCH(int, lottery);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QString, total);
    QFETCH(int, rowCount);
    ImportDatabase db;
    const std::vector<HistoryDraw> history = ResultsHistory::load(lottery);
    const QString page = db.folder().filePath(QStringLiteral("dados/pagina.htm"));
    // The page is written under dados/, the folder of the program's data, built from every contest
    // of the real history.
    writeFile(page, ImportFixtures::operatorPage(lottery, history, lineEnd));

    TForm_Resultado_Importa window;
    // Statistics are off so only the contest rows are written and the two clicks stay quick.
    window.CKB_Estatistica->setChecked(false);
    window.LED_Arq_Res->setText(page);
    // The first click stores every contest; the second finds each one already stored and must
    // store none, proving the import never duplicates.
    window.BIB_Importar->click();
    window.BIB_Importar->click();

    // The second import stores nothing and says why: the history runs from contest 1.
    QCOMPARE(db.messages.texts(),
             QStringList({"Total de Registros Importados: " + total,
                          QString::fromUtf8("Total de Registros Importados: 000000\rOs %1 "
                                            "concursos da página, até o %2, já estavam gravados.")
                              .arg(total.toInt())
                              .arg(ZerosEsquerda(total.toInt(), 4))}));
    // Row count and content are both checked, so a repeated import that added or altered rows
    // would fail here.
    QCOMPARE(db.rows(lottery).size(), rowCount);
    QCOMPARE(db.rows(lottery), expectedRows(lottery, history));
    // The progress bar shows only while an import runs; it must be hidden again once the click
    // returns.
    QVERIFY(window.PGB_Importa->isHidden());
}

void TestResultImport::pageRulesOfTheCellStream()
{
    ImportDatabase db;
    // Only contests 1 and 2 are taken, so the stream holds two records of cells.
    const std::vector<HistoryDraw> history =
        ImportFixtures::contests(ResultsHistory::load(60), 1, 2);
    QStringList lines = asLines(pageCells(60, history));
    // Contest 1 draws 43, 07, 12, 01, 38, 22 in this order.
    const QStringList drawn{"43", "07", "12", "01", "38", "22"};
    for (int i = 0; i < 6; ++i)
        lines[2 + i] = QStringLiteral("<td>%1</td>").arg(drawn[i]);
    // Not seen: a second cell on a line, an empty cell, a cell with attributes, a header.
    lines[2] += QStringLiteral("<td>99</td>");
    // The three inserted lines yield no cell, so the stream of cells, and with it each record's
    // alignment, is unchanged.
    lines.insert(3, QStringLiteral("<td></td>"));
    lines.insert(4, QStringLiteral("<td class=\"x\">5</td>"));
    lines.insert(5, QStringLiteral("<th>Dezena</th>"));
    const QString page = db.folder().filePath(QStringLiteral("regras.htm"));
    writeFile(page, ImportFixtures::pageWithCells("Resultado da Mega-sena", lines));

    // Called directly with statistics off, so only the rows of TAB_100 are affected.
    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), page, false);

    QCOMPARE(result.stored, 2);
    const QStringList rows = db.rows(60);
    QCOMPARE(rows.size(), 2);
    // Field 3 of the stored row holds the numbers sorted ascending: 43 07 12 01 38 22 becomes "1 7
    // 12 22 38 43".
    QCOMPARE(rows[0].section('|', 3, 3), QStringLiteral("1 7 12 22 38 43"));
    // Contest 2 was left as the fixture wrote it and must match the expected row exactly.
    QCOMPARE(rows[1], expectedRows(60, history)[1]);
}

void TestResultImport::onlyContestsAboveTheStoredOneWithStatistics()
{
    ImportDatabase db;
    const std::vector<HistoryDraw> history =
        ImportFixtures::contests(ResultsHistory::load(26), 1, 4);
    // Contest 2 typed in before: 1 stays out (below it), 3 and 4 come in.
    ResultsHistory::insert(ImportFixtures::contests(history, 2, 2));
    // The size-1 frequency table for lottery 26 is created empty so the import has counts to
    // update.
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 26, [](const QString&) {}));
    const QString page = db.folder().filePath(QStringLiteral("dupla.htm"));
    writeFile(page, ImportFixtures::operatorPage(26, history));

    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), page, true);

    // Only contests 3 and 4 are above the stored contest 2, so two are stored and contest 1 on the
    // page is skipped.
    QCOMPARE(result.stored, 2);
    // Six rows: contest 2 typed in before plus contests 3 and 4, each with two draws.
    QCOMPARE(db.rows(26).size(), 6);
    QCOMPARE(db.rows(26, 3, 4), expectedRows(26, ImportFixtures::contests(history, 3, 4)));
    // Every number of contests 3 and 4 counted once per draw holding it, each row with the
    // contest that last held it.
    QCOMPARE(db.count("SELECT SUM(QUANT) FROM TAB_110"), 24);
    // For every number that was counted, OBSERV must be its last contest padded to six digits,
    // e.g. ULT_CONC 4 gives "000004".
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT > 0 AND "
                      "OBSERV <> LPAD(ULT_CONC, 6, '0')"),
             0);
    // Twelve numbers are expected to have contest 4, the newest imported, as their last contest.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE ULT_CONC = 4"), 12);
}

void TestResultImport::gapAfterTheNewestStoredAsksFirst_data()
{
    QTest::addColumn<int>("firstNew");
    QTest::addColumn<bool>("asked");
    // "": the box's default button is pressed.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("stored");
    // Contests 1 to 3 are stored, so a first new contest of 104 leaves 4 to 103 out: 100 missing
    // contests, still stored without asking.
    QTest::newRow("gap of 100: stored without a word") << 104 << false << "" << 2;
    // At 105 the gap is 101 contests, so the question appears; with no scripted answer its default
    // button, No, is taken.
    QTest::newRow("gap of 101: the question defaults to No") << 105 << true << "" << 0;
    QTest::newRow("gap of 101 answered No") << 105 << true << "No" << 0;
    QTest::newRow("gap of 101 answered Yes") << 105 << true << "Yes" << 2;
}

// Contests are read only above the newest stored one: a page that jumps far past it would
// leave the contests between out for good, so the user is asked first.
void TestResultImport::gapAfterTheNewestStoredAsksFirst()
{
    QFETCH(int, firstNew);
    QFETCH(bool, asked);
    QFETCH(QString, answer);
    QFETCH(int, stored);
    ImportDatabase db;
    std::vector<HistoryDraw> history = ImportFixtures::contests(ResultsHistory::load(60), 1, 5);
    ResultsHistory::insert(ImportFixtures::contests(history, 1, 3));
    // The last two fixture contests are renumbered so the page jumps from 3 straight to firstNew
    // and firstNew + 1.
    history[3].contest = firstNew;
    history[4].contest = firstNew + 1;
    const QString page = db.folder().filePath(QStringLiteral("mega.htm"));
    writeFile(page, ImportFixtures::operatorPage(60, history));
    // Only a row that names an answer queues one; an empty answer leaves the recorder to press the
    // default button.
    if (!answer.isEmpty())
        db.messages.answers = {answer == "Yes" ? MessageService::Answer::Yes
                                               : MessageService::Answer::No};

    TForm_Resultado_Importa window;
    window.LED_Arq_Res->setText(page);
    window.BIB_Importar->click();

    const QList<RecordingMessageService::Message> messages = db.messages.messages;
    // One message when not asked (the total), one when asked and refused (the question only), two
    // when asked and accepted (question then total).
    QCOMPARE(messages.size(), asked && stored == 0 ? 1 : asked ? 2 : 1);
    if (asked) {
        QCOMPARE(messages[0].caption, QStringLiteral("Lacuna nos Concursos"));
        QCOMPARE(messages[0].icon, MessageService::Icon::Question);
        // The text numbers the gap and pads contests to four digits: for firstNew 105 it reads a
        // gap of 101, first new 0105, and contests 0004 to 0104 lost.
        QCOMPARE(messages[0].text,
                 QString::fromUtf8("Lacuna de %1 concursos: o último concurso cadastrado da "
                                   "Mega-Sena é o 0003 e o primeiro novo deste arquivo é o %2.\r"
                                   "Os concursos 0004 a %3 não poderão ser importados depois, "
                                   "pois só se importam concursos acima do último cadastrado.\r"
                                   "Gravar mesmo assim?")
                     .arg(firstNew - 4)
                     .arg(ZerosEsquerda(firstNew, 4), ZerosEsquerda(firstNew - 1, 4)));
    }
    if (stored > 0)
        QCOMPARE(messages.last().text, QStringLiteral("Total de Registros Importados: 000002"));
    // Rows from contest 4 up must be the two renumbered contests when stored, and none when
    // refused; mid(0, stored) trims the expected list to match.
    QCOMPARE(db.rows(60, 4),
             expectedRows(60, ImportFixtures::contests(history, 4, 1 << 20)).mid(0, stored));
}

// The window answers only when the import calls back: storing and counting a long page must
// call back too, not only reading it.
void TestResultImport::progressGoesOnWhileStoringAndCounting()
{
    // Six hundred contests with statistics on make storing and counting long enough to need
    // callbacks of their own.
    ImportDatabase db;
    const std::vector<HistoryDraw> history =
        ImportFixtures::contests(ResultsHistory::load(60), 1, 600);
    const QString page = db.folder().filePath(QStringLiteral("mega.htm"));
    writeFile(page, ImportFixtures::operatorPage(60, history));
    int callsAfterReading = 0;

    const ResultImport::PageImport result = ResultImport::importOperatorPage(
        *TForm_Dados::instance(), page, true, [&](int position, int total) {
            if (position == total)
                ++callsAfterReading;
        });

    QCOMPARE(result.stored, 600);
    // At least one per block of rows stored and one per contest counted in each table.
    QVERIFY2(callsAfterReading > 4 * 600, qPrintable(QString::number(callsAfterReading)));
}

void TestResultImport::badCellStoresNothing_data()
{
    // cell is the 1-based position within a 19-cell record; text replaces that cell in the third
    // record.
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Cells of contest 3 (the third record, from line 8 + 2 * 19 + 1 of the page).
    QTest::newRow("contest") << 1 << "3x"
                             << "(concurso 3x, célula 1): \"3x\" não é um número";
    QTest::newRow("date") << 2 << "31/02/1996"
                          << "célula 2): \"31/02/1996\" não é uma data";
    // The range is checked per lottery: Mega-sena numbers run from 1 to 60, so 61 is refused.
    QTest::newRow("number") << 5 << "61"
                            << "célula 5): 61 fora do intervalo de 1 a 60";
    QTest::newRow("winners") << 12 << "dez"
                             << "célula 12): \"dez\" não é um número";
    QTest::newRow("prize") << 13 << "R$"
                           << "célula 13): \"R$\" não é um valor em reais";
}

void TestResultImport::badCellStoresNothing()
{
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    ImportDatabase db;
    QStringList cells = pageCells(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 5));
    // Index 2 × 19 + cell − 1 is that cell of the third record; cell 5 gives index 42.
    cells[2 * 19 + cell - 1] = text;
    const QString page = db.folder().filePath(QStringLiteral("erro.htm"));
    writeFile(page, ImportFixtures::pageWithCells("Resultado da Mega-sena", asLines(cells)));

    TForm_Resultado_Importa window;
    window.LED_Arq_Res->setText(page);
    window.BIB_Importar->click();

    // A single error box and nothing else: the import stops at the first bad cell without a
    // success message.
    QCOMPARE(db.messages.messages.size(), 1);
    const QString message = db.messages.messages.first().text;
    QCOMPARE(db.messages.messages.first().icon, MessageService::Icon::Error);
    QVERIFY2(message.startsWith(QStringLiteral("Linha %1 ").arg(7 + 2 * 19 + cell)),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // One bad cell refuses the whole page, so TAB_100 stays empty rather than holding the contests
    // before it.
    QVERIFY(message.contains(QString::fromUtf8("Nenhum resultado deste arquivo foi gravado")));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 0);
    QVERIFY(window.PGB_Importa->isHidden());
}

void TestResultImport::unpackBesideTheArchive_data()
{
    // member is the path of the page inside the archive; the rows vary it to include names that
    // point outside the destination.
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("firstMessage");
    QTest::newRow("page") << "D_MEGASC.HTM" << false << "Arquivo Descompactado com Sucesso!";
    QTest::newRow("damaged archive")
        << "D_MEGASC.HTM" << true
        << QString::fromUtf8("O arquivo não é um arquivo ZIP (Not a zip archive)");
    QTest::newRow("climbs out") << "../evil.htm" << false
                                << "caminho inseguro, recusado: ../evil.htm";
    // Backslashes are treated as separators too: sub\..\..\evil.htm climbs one level above the
    // destination and must be refused.
    QTest::newRow("climbs out, backslash")
        << "sub\\..\\..\\evil.htm" << false << "recusado: sub\\..";
    QTest::newRow("absolute") << "/tmp/evil.htm" << false << "recusado: /tmp/evil.htm";
}

void TestResultImport::unpackBesideTheArchive()
{
    QFETCH(QString, member);
    QFETCH(bool, damaged);
    QFETCH(QString, firstMessage);
    ImportDatabase db;
    const QByteArray page =
        ImportFixtures::operatorPage(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 3));
    const QString archiveFolder = db.folder().filePath(QStringLiteral("baixados/zip"));
    QDir().mkpath(archiveFolder);
    const QString archive = QDir(archiveFolder).filePath(QStringLiteral("D_MEGASC.ZIP"));
    // LEIA.TXT comes first in the archive, so a refusal of the later member also shows whether
    // earlier members were kept.
    ImportFixtures::writeZip(archive, {{QStringLiteral("LEIA.TXT"), "leia"}, {member, page}});
    if (damaged)
        QVERIFY(QFile::resize(archive, QFileInfo(archive).size() / 2));

    TForm_Resultado_Importa window;
    window.LED_Arq_Zip->setText(archive);
    // The unpack button is enabled as soon as the field names an existing file.
    QVERIFY(window.BIB_Descompactar->isEnabled());
    window.BIB_Descompactar->click();

    const QStringList texts = db.messages.texts();
    QVERIFY2(texts.first().contains(firstMessage), qPrintable(texts.join(" / ")));
    const QStringList besides = QDir(archiveFolder).entryList(QDir::Files);
    // Only the plain page row succeeds; every other row must end in the same error.
    if (firstMessage.startsWith(QStringLiteral("Arquivo Descompactado"))) {
        QCOMPARE(texts.size(), 1);
        // Members are written beside the archive, in the folder holding it, and nothing else
        // appears there.
        QCOMPARE(besides, QStringList({"D_MEGASC.HTM", "D_MEGASC.ZIP", "LEIA.TXT"}));
        QFile extracted(QDir(archiveFolder).filePath(member));
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), page);
        // The page waits in the import field, and the message says where it went.
        const QString unpacked = QDir(archiveFolder).filePath(member);
        // After a successful unpack the page's path is placed in the import field, enabling the
        // import without another dialog.
        QCOMPARE(window.LED_Arq_Res->text(), unpacked);
        QVERIFY(texts.first().endsWith(QString::fromUtf8("Página de resultados gravada em ") +
                                       unpacked));
        QVERIFY(window.BIB_Importar->isEnabled());
        return;
    }
    // On any refusal the last message is the generic error, following the specific reason.
    QCOMPARE(texts.last(), QString::fromUtf8("Erro na Descompactação do Arquivo!"));
    // Only the archive remains: even LEIA.TXT, which has a plain name, is not written when another
    // member is refused.
    QCOMPARE(besides, QStringList({"D_MEGASC.ZIP"}));
    // baixados/evil.htm is where ../evil.htm would land from baixados/zip; it must not exist, nor
    // /tmp/evil.htm.
    QVERIFY(!QFile::exists(db.folder().filePath(QStringLiteral("baixados/evil.htm"))));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.htm")));
}

void TestResultImport::pageInAnyOrderCountsItsContests_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("newest first") << "descending";
    QTest::newRow("shuffled") << "shuffled";
}

// Whatever the order of the page, the frequency tables end as a count of the stored
// contests from the lowest to the highest.
void TestResultImport::pageInAnyOrderCountsItsContests()
{
    QFETCH(QString, order);
    ImportDatabase db;
    // Fifty contests, fed to the page either newest first or in a shuffled order.
    std::vector<HistoryDraw> history = ImportFixtures::contests(ResultsHistory::load(60), 1, 50);
    if (order == QLatin1String("descending"))
        std::reverse(history.begin(), history.end());
    else
        std::shuffle(history.begin(), history.end(), std::mt19937(2010));
    // Frequency tables of sizes 1 and 2 are created so both are counted during the import.
    for (int size : {1, 2})
        QVERIFY(
            Frequencias::recreateTable(*TForm_Dados::instance(), size, 60, [](const QString&) {}));
    const QString page = db.folder().filePath(QStringLiteral("mega.htm"));
    writeFile(page, ImportFixtures::operatorPage(60, history));

    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), page, true);

    QCOMPARE(result.stored, 50);
    // Fifty contests of six numbers give 300 counted occurrences regardless of the order read.
    QCOMPARE(db.count("SELECT SUM(QUANT) FROM TAB_110"), 300);
    // frequencyMismatches returns every number whose stored count differs from a recount of the
    // stored contests; empty lists mean both tables agree.
    QCOMPARE(db.frequencyMismatches(60, 1), QStringList());
    QCOMPARE(db.frequencyMismatches(60, 2), QStringList());
}

void TestResultImport::refusalNamesLineContestAndField_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    // The second row replaces the first cell of record 4 with "3", giving the page two contests
    // numbered 3.
    QTest::addColumn<QString>("message");
    // Cells of the stream of contests 1 to 5; a record's first cell is on line 8 + 19 * index.
    QTest::newRow("estimate longer than its column")
        << 2 * 19 + 19 << QString(150, QLatin1Char('9'))
        << QString::fromUtf8("Linha 46 (concurso 0003, estimativa): o texto tem 162 caracteres; "
                             "cabem 100.");
    QTest::newRow("contest repeated")
        << 3 * 19 + 1 << "3"
        << QString::fromUtf8("Linha 65 (concurso 0003, célula 1, número do "
                             "concurso): o concurso 3 (sorteio 60) já está "
                             "gravado ou aparece duas vezes.");
}

void TestResultImport::refusalNamesLineContestAndField()
{
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ImportDatabase db;
    QStringList cells = pageCells(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 5));
    // cell is 1-based here and counted over the whole stream, not within a record.
    cells[cell - 1] = text;
    const QString page = db.folder().filePath(QStringLiteral("recusa.htm"));
    writeFile(page, ImportFixtures::pageWithCells("Resultado da Mega-sena", asLines(cells)));

    TForm_Resultado_Importa window;
    window.LED_Arq_Res->setText(page);
    window.BIB_Importar->click();

    // Exactly one message is expected, with no success total, and TAB_100 stays empty.
    QCOMPARE(db.messages.texts().size(), 1);
    QVERIFY2(db.messages.texts().first().startsWith(message),
             qPrintable(db.messages.texts().first()));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 0);
}

// The contests and their counts are one transaction: a count that fails leaves neither.
void TestResultImport::failedCountStoresNothing()
{
    ImportDatabase db;
    for (int size : {1, 2})
        QVERIFY(
            Frequencias::recreateTable(*TForm_Dados::instance(), size, 60, [](const QString&) {}));
    // Run as owner: the exception and trigger make every update of TAB_120 fail, so counting fails
    // after contests have been written.
    db.executeAsOwner({"CREATE EXCEPTION E_PAR_RECUSADO 'par recusado'",
                       "GRANT USAGE ON EXCEPTION E_PAR_RECUSADO TO PUBLIC",
                       "CREATE TRIGGER T_PAR_RECUSADO FOR TAB_120 BEFORE UPDATE AS BEGIN "
                       "EXCEPTION E_PAR_RECUSADO; END"});
    const QString page = db.folder().filePath(QStringLiteral("mega.htm"));
    writeFile(page, ImportFixtures::operatorPage(
                        60, ImportFixtures::contests(ResultsHistory::load(60), 1, 5)));

    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), page, true);

    // The failure is reported in the result rather than as a stored count.
    QCOMPARE(result.outcome, ResultImport::PageImport::Outcome::Failed);
    // The database's exception text reaches the failure message unchanged.
    QVERIFY2(result.failure.contains(QStringLiteral("par recusado")), qPrintable(result.failure));
    // No contest stays in TAB_100 and no count in TAB_110 moved, so the contests and counts were
    // rolled back together.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT <> 0"), 0);
}

void TestResultImport::unpackNeverWritesThroughALink_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("link");
    // In the first row the member's own path is a link to a file outside; in the second, the
    // folder the member goes into is a link to the outside folder.
    QTest::newRow("file is a link") << "D_MEGASC.HTM"
                                    << "D_MEGASC.HTM";
    QTest::newRow("folder is a link") << "zs/D_MEGASC.HTM"
                                      << "zs";
}

void TestResultImport::unpackNeverWritesThroughALink()
{
    QFETCH(QString, member);
    QFETCH(QString, link);
    ImportDatabase db;
    const QDir archiveFolder(db.folder().filePath(QStringLiteral("baixados")));
    const QDir outside(db.folder().filePath(QStringLiteral("fora")));
    QDir().mkpath(archiveFolder.path());
    QDir().mkpath(outside.path());
    writeFile(outside.filePath(QStringLiteral("alvo.htm")), "original");
    // A file link targets alvo.htm itself; a folder link targets the outside folder, so a write
    // through it would create fora/D_MEGASC.HTM.
    const QString target =
        link == member ? outside.filePath(QStringLiteral("alvo.htm")) : outside.path();
    // The link is made inside baixados, where the archive unpacks, before the archive exists.
    QVERIFY(QFile::link(target, archiveFolder.filePath(link)));
    const QString archive = archiveFolder.filePath(QStringLiteral("D_MEGASC.ZIP"));
    ImportFixtures::writeZip(archive, {{QStringLiteral("LEIA.TXT"), "leia"}, {member, "nova"}});

    TForm_Resultado_Importa window;
    window.LED_Arq_Zip->setText(archive);
    window.BIB_Descompactar->click();

    const QStringList texts = db.messages.texts();
    QVERIFY2(texts.first().contains(QString::fromUtf8("é um link simbólico")),
             qPrintable(texts.join(" / ")));
    QCOMPARE(texts.last(), QString::fromUtf8("Erro na Descompactação do Arquivo!"));
    // The target outside keeps its content, so nothing was written through the link.
    QCOMPARE(readFileBytes(outside.filePath(QStringLiteral("alvo.htm"))), QByteArray("original"));
    // No new file, hidden or not, appears outside, which covers the folder-link case.
    QCOMPARE(outside.entryList(QDir::Files | QDir::Hidden), QStringList({"alvo.htm"}));
    // LEIA.TXT, the first member, is absent too: the link is detected before any member is
    // written.
    QVERIFY(!archiveFolder.exists(QStringLiteral("LEIA.TXT")));
}

// A member that is itself a symbolic link is never made: the archive is refused, saying so,
// before a file or folder is written.
void TestResultImport::unpackRefusesALinkMemberLeavingNothing()
{
    QTemporaryDir folder;
    const QString archive = QDir(folder.path()).filePath(QStringLiteral("D_MEGASC.ZIP"));
    // The last argument lists members to store as symbolic links; dados/atalho becomes a link
    // whose target is /etc.
    ImportFixtures::writeZip(archive,
                             {{QStringLiteral("LEIA.TXT"), "leia"},
                              {QStringLiteral("dados/atalho"), "/etc"},
                              {QStringLiteral("dados/D_MEGASC.HTM"), "nova"}},
                             {QStringLiteral("dados/atalho")});

    const ZipExtract::Result result = ZipExtract::extractAll(archive, folder.path());

    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QString::fromUtf8("link simbólico")) &&
                 result.message.contains(QStringLiteral("dados/atalho")),
             qPrintable(result.message));
    // Only the archive is left: not even the dados folder is created, since the refusal comes
    // before any write.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"D_MEGASC.ZIP"});
}

// Members wait beside their destination until all are written: that must not keep a handle
// open per member, or an archive of more members than the process may open fails.
void TestResultImport::unpackOfManyMembersHoldsFewHandles()
{
    QTemporaryDir folder;
    QList<QPair<QString, QByteArray>> members;
    // One thousand top-level files plus 300 in their own folders: 1300 members, far more than the
    // 64 spare handles allowed below.
    for (int i = 0; i < 1000; ++i)
        members.append({QStringLiteral("m%1.htm").arg(i, 4, 10, QLatin1Char('0')), "x"});
    for (int i = 0; i < 300; ++i)
        members.append({QStringLiteral("pasta%1/m.htm").arg(i), "y"});
    const QString archive = QDir(folder.path()).filePath(QStringLiteral("muitos.zip"));
    ImportFixtures::writeZip(archive, members);
    const QString target = QDir(folder.path()).filePath(QStringLiteral("destino"));
    QVERIFY(QDir().mkpath(target));

    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &previous), 0);
    const auto openNow =
        rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size());
    rlimit limited = previous;
    // The soft limit allows only 64 more descriptors than are open now, so holding one per member
    // would fail.
    limited.rlim_cur = openNow + 64;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limited), 0);
    const ZipExtract::Result result = ZipExtract::extractAll(archive, target);
    // The old limit is restored right after the call, before any check that could end the test
    // early and leave the process limited.
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &previous), 0);

    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.written.size(), 1300);
    QCOMPARE(readFileBytes(QDir(target).filePath(QStringLiteral("m0999.htm"))), QByteArray("x"));
    QCOMPARE(readFileBytes(QDir(target).filePath(QStringLiteral("pasta299/m.htm"))),
             QByteArray("y"));
    // Exactly 1000 files at the top, hidden ones included, so no temporary file is left beside the
    // extracted members.
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 1000);
}

void TestResultImport::failedUnpackKeepsTheOldFiles_data()
{
    // limit is the maximum unpacked size passed to extractAll; diskRoom, when not zero, caps the
    // size any file can reach.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("diskRoom");
    QTest::addColumn<QString>("message");
    const qint64 megabyte = 1024 * 1024;
    // The 3 MB page exceeds a 1 MB limit, so the archive is refused by its size before writing.
    QTest::newRow("expands past the limit")
        << megabyte << qint64(0)
        << QString::fromUtf8("O arquivo ZIP descompactado passaria de 1 MB, o limite por "
                             "arquivo: recusado.");
    // With the default limit the page is allowed, but only 1 MB of file size is available, so
    // writing it fails.
    QTest::newRow("disk full") << ZipExtract::DefaultLimitBytes << megabyte
                               << QString::fromUtf8(
                                      "Não foi possível gravar o arquivo \"%1\": arquivo maior "
                                      "que o permitido (");
}

// A failed extraction leaves every old file as it was and no stray file beside them.
void TestResultImport::failedUnpackKeepsTheOldFiles()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, diskRoom);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    writeFile(dir.filePath(QStringLiteral("LEIA.TXT")), "antigo");
    writeFile(dir.filePath(QStringLiteral("D_MEGASC.HTM")), "antiga");
    const QString archive = dir.filePath(QStringLiteral("D_MEGASC.ZIP"));
    // Both old files exist before unpacking, so the test can check they survive a failed
    // extraction unchanged.
    ImportFixtures::writeZip(archive, {{QStringLiteral("LEIA.TXT"), "novo"},
                                       {QStringLiteral("D_MEGASC.HTM"), QByteArray(3 << 20, '0')}});

    ZipExtract::Result result;
    {
        // The size cap lives only inside this block; it ends before the files are read back for
        // the checks.
        std::optional<FileSizeLimit> room;
        if (diskRoom)
            room.emplace(diskRoom);
        result = ZipExtract::extractAll(archive, folder.path(), limit);
    }

    QVERIFY(!result.ok);
    // Only the disk-full message names the file, and it must be the destination path of the page.
    if (message.contains(QStringLiteral("%1")))
        message = message.arg(dir.filePath(QStringLiteral("D_MEGASC.HTM")));
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("LEIA.TXT"))), QByteArray("antigo"));
    QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("D_MEGASC.HTM"))), QByteArray("antiga"));
    // The folder holds exactly the two old files and the archive, with no leftovers, hidden or
    // not.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden),
             QStringList({"D_MEGASC.HTM", "D_MEGASC.ZIP", "LEIA.TXT"}));
}

void TestResultImport::fullDiskMidExtractionKeepsTheOldPage_data()
{
    QTest::addColumn<FullDisk::Kind>("kind");
    QTest::addColumn<QString>("cause");
    // Two ways for the disk to fill: a small file system that runs out, and a file size limit.
    QTest::newRow("full file system") << FullDisk::Kind::FileSystem << "disco cheio";
    QTest::newRow("file size limit")
        << FullDisk::Kind::FileSizeLimit << "arquivo maior que o permitido";
}

// The disk fills up while the page is being written, after the first member: the window says
// which file and why, reports no success, and the old page and text stay as they were.
void TestResultImport::fullDiskMidExtractionKeepsTheOldPage()
{
    QFETCH(FullDisk::Kind, kind);
    QFETCH(QString, cause);
    FullDisk disk(kind);
    // Some machines cannot provide the small file system, so the test is skipped there instead of
    // failing.
    if (!disk.isAvailable())
        QSKIP("no small file system can be mounted here");
    ImportDatabase db;
    const std::vector<HistoryDraw> history = ResultsHistory::load(60);
    const QByteArray oldPage =
        ImportFixtures::operatorPage(60, ImportFixtures::contests(history, 1, 10));
    // The new page holds the whole history; the old one only contests 1 to 10.
    const QByteArray newPage = ImportFixtures::operatorPage(60, history);
    // The new page does not fit in the small file system; its archive does.
    QVERIFY(newPage.size() > FullDisk::FileSystemBytes);
    const QString page = disk.filePath(QStringLiteral("D_MEGASC.HTM"));
    writeFile(page, oldPage);
    writeFile(disk.filePath(QStringLiteral("LEIA.TXT")), "antigo");
    const QString archive = disk.filePath(QStringLiteral("D_MEGASC.ZIP"));
    ImportFixtures::writeZip(
        archive, {{QStringLiteral("LEIA.TXT"), "novo"}, {QStringLiteral("D_MEGASC.HTM"), newPage}});
    // The file list before unpacking is kept to prove no stray file is left afterwards.
    const QStringList filesBefore = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);

    TForm_Resultado_Importa window;
    window.LED_Arq_Zip->setText(archive);
    // The file system is full once the page outgrows it; the size limit is lowered at once,
    // above the first member.
    if (kind == FullDisk::Kind::FileSizeLimit)
        disk.fill();
    window.BIB_Descompactar->click();
    // Released right after the click, so later reads and the cleanup have room again.
    disk.release();

    const QStringList texts = db.messages.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(
        texts.first().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": %2 (")
                                     .arg(QDir::toNativeSeparators(page), cause)),
        qPrintable(texts.first()));
    QCOMPARE(texts.last(), QString::fromUtf8("Erro na Descompactação do Arquivo!"));
    QCOMPARE(readFileBytes(page), oldPage);
    // LEIA.TXT could have been written, yet it keeps its old text: no member replaces an old file
    // unless every member was written.
    QCOMPARE(readFileBytes(disk.filePath(QStringLiteral("LEIA.TXT"))), QByteArray("antigo"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

void TestResultImport::pageImportOnAFullDiskStoresNothing_data()
{
    QTest::addColumn<bool>("statistics");
    QTest::newRow("contests") << false;
    QTest::newRow("contests and their counts") << true;
}

// The database cannot grow: the import names the database file and the cause, stores none
// of the page, and with room again the same import stores it whole.
void TestResultImport::pageImportOnAFullDiskStoresNothing()
{
    QFETCH(bool, statistics);
    // The database is built by hand instead of with ImportDatabase, because its folder must be on
    // the small file system created below.
    prepareTestEngine();
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("dados"))));
    // A 64 MB file system is put under dados before the database is created, so the database file
    // lives on it.
    FullDisk disk(FullDisk::Kind::FileSystem, folder.filePath(QStringLiteral("dados")),
                  qint64(64) * 1024 * 1024);
    if (!disk.isAvailable())
        QSKIP("no small file system can be mounted here");
    folder.createDatabase();
    RecordingMessageService messages;
    TForm_Dados dados(folder.path());
    // TForm_Dados connects to the new database; the rest of the test uses it through instance().
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 60, [](const QString&) {}));
    const std::vector<HistoryDraw> history = ResultsHistory::load(60);
    const QString page = folder.filePath(QStringLiteral("D_MEGASC.HTM"));
    writeFile(page, ImportFixtures::operatorPage(60, history));
    // Counts through the auxiliary query of this connection; -1 means the query could not be
    // opened.
    const auto count = [&dados](const QString& sql) {
        SqlQuery& query = dados.SQQ_Aux;
        query.close();
        query.setSql({sql});
        const int count = query.open() ? query.value(0).toInt() : -1;
        query.close();
        return count;
    };

    TForm_Resultado_Importa window;
    window.CKB_Estatistica->setChecked(statistics);
    window.LED_Arq_Res->setText(page);
    // The file system is filled just before the click, so the database cannot grow while the page
    // is stored.
    disk.fill();
    window.BIB_Importar->click();
    disk.release();

    const QStringList texts = messages.texts();
    // One message only, naming the database file and the lack of free space.
    QVERIFY2(texts.size() == 1 && texts.first().contains(folder.databasePath()) &&
                 texts.first().contains(QString::fromUtf8("não há espaço livre no disco")),
             qPrintable(texts.join(" / ")));
    // Neither contests nor counts are stored when the database cannot grow, with or without
    // statistics.
    QCOMPARE(count("SELECT COUNT(*) FROM TAB_100"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT <> 0"), 0);

    // Same window and field, clicked again now that the disk has room.
    window.BIB_Importar->click();
    QCOMPARE(messages.texts().last(),
             "Total de Registros Importados: " + ZerosEsquerda(int(history.size()), 6));
    QCOMPARE(count("SELECT COUNT(*) FROM TAB_100"), int(history.size()));
    if (statistics)
        QCOMPARE(frequencyMismatches(dados, 60, 1), QStringList());
}

void TestResultImport::buttonsFollowTheFiles()
{
    ImportDatabase db;
    const QString page = db.folder().filePath(QStringLiteral("existe.htm"));
    writeFile(page, "x");
    TForm_Resultado_Importa window;
    // With both fields empty, neither button can be used.
    QVERIFY(!window.BIB_Descompactar->isEnabled());
    QVERIFY(!window.BIB_Importar->isEnabled());
    window.LED_Arq_Res->setText(page);
    // Import follows the page field alone; the unpack button still depends on its own field.
    QVERIFY(window.BIB_Importar->isEnabled());
    QVERIFY(!window.BIB_Descompactar->isEnabled());
    // A path that does not exist disables the import again.
    window.LED_Arq_Res->setText(page + QStringLiteral(".nao"));
    QVERIFY(!window.BIB_Importar->isEnabled());

    // The first dialog starts in the user's downloads, the next where the last one chose.
    FreshHome home;
    const QString downloads = QDir(home.path()).filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(downloads));
    window.show();
    // Mouse clicks are sent only once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The recorder will answer the next file dialog with the page's path.
    db.messages.fileNames << page;
    QTest::mouseClick(window.SPB_Arq_Zip, Qt::LeftButton);
    QCOMPARE(window.LED_Arq_Zip->text(), page);
    QVERIFY(window.BIB_Descompactar->isEnabled());
    QTest::mouseClick(window.SPB_Arq_Res, Qt::LeftButton);
    // The first dialog opened in Downloads; the second opened in the folder of the file chosen by
    // the first.
    QCOMPARE(db.messages.fileFolders, QStringList({downloads, db.folder().path()}));
}

void TestResultImport::tableShowsThePageOfTheLottery()
{
    ImportDatabase db;
    writeFile(
        db.folder().filePath(QStringLiteral("dados/D_MEGASC.HTM")),
        ImportFixtures::operatorPage(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 3)));

    // The table window is given the program folder and the lottery, and reads the page from dados.
    TForm_Resultado_Tabela mega(db.folder().path(), 60);
    // Before loading, the title is generic; loading replaces it with the page's own title.
    QCOMPARE(mega.windowTitle(), QStringLiteral(".: Tabela de Resultados :."));
    mega.BIB_Carrega->click();
    QCOMPARE(mega.windowTitle(), QStringLiteral(".: Resultado da Mega-sena :."));
    // Column 1 of the first row holds the date of contest 1.
    QCOMPARE(mega.FRV_Resultado->model()->index(0, 1).data().toString(),
             QStringLiteral("11/03/1996"));
    // The load progress bar is hidden again when loading ends.
    QVERIFY(mega.PGB_Carga->isHidden());

    // No Dupla Sena page was written, so loading must fail.
    TForm_Resultado_Tabela dupla(db.folder().path(), 26);
    dupla.BIB_Carrega->click();
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages.first().icon, MessageService::Icon::Error);
    // The error names the missing file, and the title stays generic.
    QVERIFY(db.messages.texts().first().contains(QStringLiteral("d_dplsen.htm")));
    QCOMPARE(dupla.windowTitle(), QStringLiteral(".: Tabela de Resultados :."));
}

void TestResultImport::webPageAddressBar()
{
    RecordingMessageService messages;
    QList<QUrl> opened;
    bool browserStarts = true;
    // setNavigator replaces the way addresses are opened and returns the previous one, restored at
    // the end.
    const auto previous = TForm_Resultado_Internet::setNavigator([&](const QUrl& url) {
        opened << url;
        return browserStarts;
    });
    {
        // The window lives in this block so it is destroyed before the navigator is restored.
        TForm_Resultado_Internet window;
        window.show();
        // Showing the window opens the home address at once.
        QCOMPARE(opened, QList<QUrl>({QUrl(TForm_Resultado_Internet::HomeAddress)}));
        QVERIFY(window.BIB_Endereco->isEnabled());
        window.EDT_Endereco->clear();
        QVERIFY(!window.BIB_Endereco->isEnabled());
        window.EDT_Endereco->setText(QStringLiteral("   "));
        // An address made only of blanks does not enable the button.
        QVERIFY(!window.BIB_Endereco->isEnabled());
        window.EDT_Endereco->setText(QStringLiteral("www.example.com/resultados"));
        window.BIB_Endereco->click();
        QCOMPARE(opened.last(), QUrl(QStringLiteral("http://www.example.com/resultados")));
        window.BIB_Home->click();
        QCOMPARE(window.EDT_Endereco->text(), QString(TForm_Resultado_Internet::HomeAddress));
        // Three opens: the home address on show, the typed address, and the home button.
        QCOMPARE(opened.size(), 3);
        QVERIFY(messages.messages.isEmpty());

        // No browser: the window and a box say so, with the address to copy.
        browserStarts = false;
        window.EDT_Endereco->setFocus();
        window.EDT_Endereco->selectAll();
        QTest::keyClicks(window.EDT_Endereco, QStringLiteral("loterias.caixa.gov.br/x"));
        // Return in the address field opens the address just as the button does.
        QTest::keyClick(window.EDT_Endereco, Qt::Key_Return);
        QCOMPARE(opened.size(), 4);
        const QString address = QStringLiteral("http://loterias.caixa.gov.br/x");
        QCOMPARE(messages.texts(),
                 QStringList{QString::fromUtf8("Não foi possível abrir o navegador do sistema."
                                               "\rEndereço: ") +
                             address});
        // The window's panel repeats the failure and the address so it can be copied.
        QVERIFY(window.PAN_Cliente->text().contains(
            QString::fromUtf8("Não foi possível abrir o navegador do sistema.")));
        QVERIFY(window.PAN_Cliente->text().endsWith(address));
        // The panel text is selectable by keyboard, so the address can be copied without a mouse.
        QVERIFY(window.PAN_Cliente->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }
    TForm_Resultado_Internet::setNavigator(previous);
}

void TestResultImport::outsideTextIsShownAsWritten_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("markup");
    // A picture that would be read from a device without end, and text styled by the file.
    const QString picture = QStringLiteral("<img src=\"/dev/zero\">");
    const QString styled = QStringLiteral("<b style=\"font-size:90px;color:red\">X</b>");
    QTest::newRow("operator page cell") << "page" << picture;
    // A field of the update file holds six characters.
    QTest::newRow("update file field") << "update" << QStringLiteral("<hr>");
    QTest::newRow("bet file name") << "bets" << styled;
    QTest::newRow("quick-game text") << "quick game" << picture;
}

// Every reader's failure quotes what it read; the box shows it as written, never as markup.
void TestResultImport::outsideTextIsShownAsWritten()
{
    QFETCH(QString, reader);
    QFETCH(QString, markup);
    ImportDatabase db;
    // A real box service replaces the recorder for this test, so the boxes are true QMessageBox
    // widgets; install returns the one it replaces.
    WidgetMessageService boxes;
    MessageService* const recording = MessageService::install(&boxes);
    QStringList texts;
    QList<Qt::TextFormat> formats;
    QTimer answer;
    // Every 10 ms the active modal box, if any, has its text and format recorded and is closed
    // with OK, letting the blocking call return.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            formats << box->textFormat();
            box->done(QMessageBox::Ok);
        }
    });
    answer.start(10);
    if (reader == "page") {
        QStringList cells = pageCells(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 2));
        // The reader quotes a bad cell as the line holds it, tags and all.
        cells[1] = markup;
        const QString page = db.folder().filePath(QStringLiteral("marcada.htm"));
        writeFile(page, ImportFixtures::pageWithCells("Resultado da Mega-sena", asLines(cells)));
        TForm_Resultado_Importa window;
        window.LED_Arq_Res->setText(page);
        window.BIB_Importar->click();
    } else if (reader == "update") {
        QString reason;
        QString line = ImportFixtures::updateLine(ResultsHistory::load(60).front());
        // The start of the line is overwritten with "<hr>", short enough to fit the field.
        line.replace(0, markup.size(), markup);
        // toRow must refuse the line and give its reason, shown below through the box service.
        QVERIFY(!UpdateFile::toRow(line, 60, &reason));
        MessageService::error(reason);
    } else if (reader == "bets") {
        // The bet file's name carries the styled markup; the file does not exist, so the import
        // must fail and quote the name.
        QVERIFY(!Apostas::importa(*TForm_Dados::instance(), db.folder().filePath(markup + ".txt"),
                                  "1", 60, "1,00", {}));
    } else {
        // The quick-game reader fails on the picture tag and returns its reason in error.
        const QuickGameText quickGame = QuickGameText::read(markup, SlipLayout::MegaSena);
        MessageService::warning(QString::fromUtf8("Jogo Rápido"), quickGame.error);
    }
    // The previous service is put back before the checks so a failed check does not leave real
    // boxes installed.
    MessageService::install(recording);
    QCOMPARE(texts.size(), 1);
    // The box shows plain text, so the markup appears as written, neither rendered nor loaded.
    QCOMPARE(formats.first(), Qt::PlainText);
    QVERIFY2(texts.first().contains(markup), qPrintable(texts.first()));
}

void TestResultImport::pageImportSaysWhyNothingWasStored_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("reason");
    // A file one byte larger than the maximum page size must be refused before it is read in full.
    QTest::newRow("larger than a page") << "large" << true << "mais de 64 MB";
    // Reading from a device with no end must stop at the same bound.
    QTest::newRow("a device without end") << "/dev/zero" << true << "mais de 64 MB";
    // An empty page is not a failure: it imports nothing and says why.
    QTest::newRow("no contest") << "empty" << false
                                << QString::fromUtf8("A página não tem nenhum concurso");
    QTest::newRow("every contest stored already")
        << "twice" << false
        << QString::fromUtf8("Os 5 concursos da página, até o 0005, já estavam gravados.");
}

void TestResultImport::pageImportSaysWhyNothingWasStored()
{
    QFETCH(QString, page);
    QFETCH(bool, failed);
    QFETCH(QString, reason);
    ImportDatabase db;
    QString path = page;
    // Paths starting with a slash are used as given; the other rows write their page into
    // pagina.htm.
    if (!page.startsWith('/')) {
        path = db.folder().filePath(QStringLiteral("pagina.htm"));
        const auto draws = ImportFixtures::contests(ResultsHistory::load(60), 1, 5);
        writeFile(path, page == "empty"
                            ? ImportFixtures::pageWithCells("Resultado da Mega-sena", {})
                            : ImportFixtures::operatorPage(60, draws));
        // Without data written: the size alone is read up to the bound.
        if (page == "large")
            QVERIFY(QFile::resize(path, ResultImport::MaxPageBytes + 1));
        // The five contests are stored once first, so the import below finds every one already
        // stored.
        if (page == "twice")
            QCOMPARE(ResultImport::importOperatorPage(*TForm_Dados::instance(), path, false).stored,
                     5);
    }
    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), path, false);
    // Too large a page fails; an empty or already stored one imports with nothing stored.
    QCOMPARE(result.outcome, failed ? ResultImport::PageImport::Outcome::Failed
                                    : ResultImport::PageImport::Outcome::Imported);
    QCOMPARE(result.stored, 0);
    // The reason is in failure when the import failed and in note when it did not.
    const QString why = failed ? result.failure : result.note;
    QVERIFY2(why.contains(reason), qPrintable(why));
    if (!failed) {
        TForm_Resultado_Importa window;
        window.LED_Arq_Res->setText(path);
        window.BIB_Importar->click();
        // The window adds the reason after the total of 000000, on a line of its own.
        QCOMPARE(db.messages.texts(),
                 QStringList{QStringLiteral("Total de Registros Importados: 000000\r") + why});
    }
}

// Creates the application the tests need and runs every slot of TestResultImport.
QTEST_MAIN(TestResultImport)
#include "tst_result_import.moc"

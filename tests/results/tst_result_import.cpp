// Import of the operator result page, its ZIP archive, and the results table and web page
// windows, on a real embedded database with pages built from the real result history.
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Internet.h"
#include "results/Unid_Resultado_Tabela.h"
#include "results/operator_page.h"
#include "statistics/frequency_tables.h"
#include "tst_result_import_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

using ImportFixtures::asLines;
using ImportFixtures::expectedRows;
using ImportFixtures::pageCells;
using ImportFixtures::writeFile;

class TestResultImport : public QObject
{
    Q_OBJECT
private slots:
    void cellOfALine_data();
    void cellOfALine();
    void lotteryOfTheTitle_data();
    void lotteryOfTheTitle();
    void wholeHistoryPageImportsOnce_data();
    void wholeHistoryPageImportsOnce();
    void pageRulesOfTheCellStream();
    void onlyContestsAboveTheStoredOneWithStatistics();
    void badCellStoresNothing_data();
    void badCellStoresNothing();
    void unpackBesideTheArchive_data();
    void unpackBesideTheArchive();
    void buttonsFollowTheFiles();
    void tableShowsThePageOfTheLottery();
    void webPageAddressBar();
};

void TestResultImport::cellOfALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "<td>07</td>"
                           << "07";
    QTest::newRow("blanks and controls") << " \t<td> \x01"
                                            "07\t \r</td>"
                                         << "07";
    QTest::newRow("two cells, the first") << "<td>07</td><td>08</td>"
                                          << "07";
    QTest::newRow("attributes not seen") << "<td rowspan=\"1\">07</td>"
                                         << "";
    QTest::newRow("header cell") << "<th>Concurso</th>"
                                 << "";
    QTest::newRow("no closing tag") << "<td>07"
                                    << "";
    QTest::newRow("empty") << "<td></td>"
                           << "";
    QTest::newRow("entity kept") << "<td>S&atilde;o</td>"
                                 << "S&atilde;o";
}

void TestResultImport::cellOfALine()
{
    QFETCH(QString, line);
    QFETCH(QString, cell);
    QCOMPARE(OperatorPage::cellOf(line), cell);
}

void TestResultImport::lotteryOfTheTitle_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lottery");
    QTest::newRow("Mega-sena") << "<title>Resultado da Mega-sena</title>" << 60;
    QTest::newRow("Mega-Sena, other case") << "<title>Resultado da Mega-Sena</title>" << 0;
    QTest::newRow("Dupla Sena") << "<title>Resultado da Dupla Sena</title>" << 26;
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
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("Mega-Sena, CR") << 60 << QByteArray("\r") << "003047" << 3047;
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
    writeFile(page, ImportFixtures::operatorPage(lottery, history, lineEnd));

    TForm_Resultado_Importa window;
    window.CKB_Estatistica->setChecked(false);
    window.LED_Arq_Res->setText(page);
    window.BIB_Importar->click();
    window.BIB_Importar->click();

    QCOMPARE(db.messages.texts(), QStringList({"Total de Registros Importados: " + total,
                                               "Total de Registros Importados: 000000"}));
    QCOMPARE(db.rows(lottery).size(), rowCount);
    QCOMPARE(db.rows(lottery), expectedRows(lottery, history));
    QVERIFY(window.PGB_Importa->isHidden());
}

void TestResultImport::pageRulesOfTheCellStream()
{
    ImportDatabase db;
    const std::vector<HistoryDraw> history =
        ImportFixtures::contests(ResultsHistory::load(60), 1, 2);
    QStringList lines = asLines(pageCells(60, history));
    // Contest 1 draws 43, 07, 12, 01, 38, 22 in this order.
    const QStringList drawn{"43", "07", "12", "01", "38", "22"};
    for (int i = 0; i < 6; ++i)
        lines[2 + i] = QStringLiteral("<td>%1</td>").arg(drawn[i]);
    // Not seen: a second cell on a line, an empty cell, a cell with attributes, a header.
    lines[2] += QStringLiteral("<td>99</td>");
    lines.insert(3, QStringLiteral("<td></td>"));
    lines.insert(4, QStringLiteral("<td class=\"x\">5</td>"));
    lines.insert(5, QStringLiteral("<th>Dezena</th>"));
    const QString page = db.folder().filePath(QStringLiteral("regras.htm"));
    writeFile(page, ImportFixtures::pageWithCells("Resultado da Mega-sena", lines));

    const ResultImport::PageImport result = ResultImport::importOperatorPage(page, false);

    QCOMPARE(result.stored, 2);
    const QStringList rows = db.rows(60);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].section('|', 3, 3), QStringLiteral("1 7 12 22 38 43"));
    QCOMPARE(rows[1], expectedRows(60, history)[1]);
}

void TestResultImport::onlyContestsAboveTheStoredOneWithStatistics()
{
    ImportDatabase db;
    const std::vector<HistoryDraw> history =
        ImportFixtures::contests(ResultsHistory::load(26), 1, 4);
    // Contest 2 typed in before: 1 stays out (below it), 3 and 4 come in.
    ResultsHistory::insert(ImportFixtures::contests(history, 2, 2));
    QVERIFY(Frequencias::recreateTable(1, 26, [](const QString&) {}));
    const QString page = db.folder().filePath(QStringLiteral("dupla.htm"));
    writeFile(page, ImportFixtures::operatorPage(26, history));

    const ResultImport::PageImport result = ResultImport::importOperatorPage(page, true);

    QCOMPARE(result.stored, 2);
    QCOMPARE(db.rows(26).size(), 6);
    QCOMPARE(db.rows(26, 3, 4), expectedRows(26, ImportFixtures::contests(history, 3, 4)));
    // Every number of contests 3 and 4 counted once per draw holding it, each row with the
    // contest that last held it.
    QCOMPARE(db.count("SELECT SUM(QUANT) FROM TAB_110"), 24);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT > 0 AND "
                      "OBSERV <> LPAD(ULT_CONC, 6, '0')"),
             0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE ULT_CONC = 4"), 12);
}

void TestResultImport::badCellStoresNothing_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Cells of contest 3 (the third record, from line 8 + 2 * 19 + 1 of the page).
    QTest::newRow("contest") << 1 << "3x"
                             << "(concurso 3x, célula 1): \"3x\" não é um número";
    QTest::newRow("date") << 2 << "31/02/1996"
                          << "célula 2): \"31/02/1996\" não é uma data";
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
    cells[2 * 19 + cell - 1] = text;
    const QString page = db.folder().filePath(QStringLiteral("erro.htm"));
    writeFile(page, ImportFixtures::pageWithCells("Resultado da Mega-sena", asLines(cells)));

    TForm_Resultado_Importa window;
    window.LED_Arq_Res->setText(page);
    window.BIB_Importar->click();

    QCOMPARE(db.messages.messages.size(), 1);
    const QString message = db.messages.messages.first().text;
    QCOMPARE(db.messages.messages.first().icon, MessageService::Icon::Error);
    QVERIFY2(message.startsWith(QStringLiteral("Linha %1 ").arg(7 + 2 * 19 + cell)),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(message.contains(QString::fromUtf8("Nenhum resultado deste arquivo foi gravado")));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 0);
    QVERIFY(window.PGB_Importa->isHidden());
}

void TestResultImport::unpackBesideTheArchive_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("firstMessage");
    QTest::newRow("page") << "D_MEGASC.HTM" << false << "Arquivo Descompactado com Sucesso!";
    QTest::newRow("damaged archive") << "D_MEGASC.HTM" << true << "Not a zip archive";
    QTest::newRow("climbs out") << "../evil.htm" << false
                                << "caminho inseguro, recusado: ../evil.htm";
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
    ImportFixtures::writeZip(archive, {{QStringLiteral("LEIA.TXT"), "leia"}, {member, page}});
    if (damaged)
        QVERIFY(QFile::resize(archive, QFileInfo(archive).size() / 2));

    TForm_Resultado_Importa window;
    window.LED_Arq_Zip->setText(archive);
    QVERIFY(window.BIB_Descompactar->isEnabled());
    window.BIB_Descompactar->click();

    const QStringList texts = db.messages.texts();
    QVERIFY2(texts.first().contains(firstMessage), qPrintable(texts.join(" / ")));
    const QStringList besides = QDir(archiveFolder).entryList(QDir::Files);
    if (firstMessage.startsWith(QStringLiteral("Arquivo Descompactado"))) {
        QCOMPARE(texts.size(), 1);
        QCOMPARE(besides, QStringList({"D_MEGASC.HTM", "D_MEGASC.ZIP", "LEIA.TXT"}));
        QFile extracted(QDir(archiveFolder).filePath(member));
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), page);
        return;
    }
    QCOMPARE(texts.last(), QString::fromUtf8("Erro na Descompactação do Arquivo!"));
    QCOMPARE(besides, QStringList({"D_MEGASC.ZIP"}));
    QVERIFY(!QFile::exists(db.folder().filePath(QStringLiteral("baixados/evil.htm"))));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.htm")));
}

void TestResultImport::buttonsFollowTheFiles()
{
    ImportDatabase db;
    const QString page = db.folder().filePath(QStringLiteral("existe.htm"));
    writeFile(page, "x");
    TForm_Resultado_Importa window;
    QVERIFY(!window.BIB_Descompactar->isEnabled());
    QVERIFY(!window.BIB_Importar->isEnabled());
    window.LED_Arq_Res->setText(page);
    QVERIFY(window.BIB_Importar->isEnabled());
    QVERIFY(!window.BIB_Descompactar->isEnabled());
    window.LED_Arq_Res->setText(page + QStringLiteral(".nao"));
    QVERIFY(!window.BIB_Importar->isEnabled());

    db.messages.fileNames << page;
    window.SPB_Arq_Zip->click();
    QCOMPARE(window.LED_Arq_Zip->text(), page);
    QVERIFY(window.BIB_Descompactar->isEnabled());
}

void TestResultImport::tableShowsThePageOfTheLottery()
{
    ImportDatabase db;
    writeFile(
        db.folder().filePath(QStringLiteral("dados/D_MEGASC.HTM")),
        ImportFixtures::operatorPage(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 3)));

    TForm_Resultado_Tabela mega(db.folder().path(), 60);
    QCOMPARE(mega.windowTitle(), QStringLiteral(".: Tabela de Resultados :."));
    mega.BIB_Carrega->click();
    QCOMPARE(mega.windowTitle(), QStringLiteral(".: Resultado da Mega-sena :."));
    QCOMPARE(mega.FRV_Resultado->model()->index(0, 1).data().toString(),
             QStringLiteral("11/03/1996"));
    QVERIFY(mega.PGB_Carga->isHidden());

    TForm_Resultado_Tabela dupla(db.folder().path(), 26);
    dupla.BIB_Carrega->click();
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.messages.messages.first().icon, MessageService::Icon::Error);
    QVERIFY(db.messages.texts().first().contains(QStringLiteral("d_dplsen.htm")));
    QCOMPARE(dupla.windowTitle(), QStringLiteral(".: Tabela de Resultados :."));
}

void TestResultImport::webPageAddressBar()
{
    RecordingMessageService messages;
    QList<QUrl> opened;
    bool browserStarts = true;
    const auto previous = TForm_Resultado_Internet::setNavigator([&](const QUrl& url) {
        opened << url;
        return browserStarts;
    });
    {
        TForm_Resultado_Internet window;
        window.show();
        QCOMPARE(opened, QList<QUrl>({QUrl(TForm_Resultado_Internet::HomeAddress)}));
        QVERIFY(window.BIB_Endereco->isEnabled());
        window.EDT_Endereco->clear();
        QVERIFY(!window.BIB_Endereco->isEnabled());
        window.EDT_Endereco->setText(QStringLiteral("   "));
        QVERIFY(!window.BIB_Endereco->isEnabled());
        window.EDT_Endereco->setText(QStringLiteral("www.example.com/resultados"));
        window.BIB_Endereco->click();
        QCOMPARE(opened.last(), QUrl(QStringLiteral("http://www.example.com/resultados")));
        window.BIB_Home->click();
        QCOMPARE(window.EDT_Endereco->text(), QString(TForm_Resultado_Internet::HomeAddress));
        QCOMPARE(opened.size(), 3);
        QVERIFY(messages.messages.isEmpty());

        // No browser: the window and a box say so, with the address to copy.
        browserStarts = false;
        window.EDT_Endereco->setFocus();
        window.EDT_Endereco->selectAll();
        QTest::keyClicks(window.EDT_Endereco, QStringLiteral("loterias.caixa.gov.br/x"));
        QTest::keyClick(window.EDT_Endereco, Qt::Key_Return);
        QCOMPARE(opened.size(), 4);
        const QString address = QStringLiteral("http://loterias.caixa.gov.br/x");
        QCOMPARE(messages.texts(),
                 QStringList{QString::fromUtf8("Não foi possível abrir o navegador do sistema."
                                               "\rEndereço: ") +
                             address});
        QVERIFY(window.PAN_Cliente->text().contains(
            QString::fromUtf8("Não foi possível abrir o navegador do sistema.")));
        QVERIFY(window.PAN_Cliente->text().endsWith(address));
        QVERIFY(window.PAN_Cliente->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }
    TForm_Resultado_Internet::setNavigator(previous);
}

QTEST_MAIN(TestResultImport)
#include "tst_result_import.moc"

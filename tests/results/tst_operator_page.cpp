// The operator page in both layouts, told apart whether or not the older one carries a header
// row (the real Mega-Sena page and pages built from the real history), pages with huge or
// out-of-range cells, and the results table that shows a page, imported and viewed through their
// windows on a real embedded database.
#include "common/win1252.h"
#include "data/Unid_Dados.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Tabela.h"
#include "results/operator_page.h"
#include "results/page_table.h"
#include "tst_result_import_support.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <tuple>

using ImportFixtures::asLines;
using ImportFixtures::expectedRows;
using ImportFixtures::pageCells;
using ImportFixtures::writeFile;

namespace {

// Path of the real Mega-Sena page among the fixtures, one folder above the results history. Both
// tests that use it copy the page into the test database's folder and open the copy.
QString realMegaSenaPage()
{
    return QDir(ResultsHistory::fixturesFolder())
        .filePath(QStringLiteral("../operator-pages/d_megasc_2340.htm"));
}

// Formats one prize tier as a later-layout cell. With prize set it gives the tier's prize as
// display text, otherwise the winner count. An absent tier gives "0,00" or 0, so a draw without
// that tier still fills its column.
QString tier(const std::optional<HistoryDraw::Tier>& t, bool prize)
{
    if (prize)
        return t ? t->prize.toDisplayText() : QStringLiteral("0,00");
    return QString::number(t ? t->winners : 0);
}

// Column names of the later layout. Mega-Sena (60) has 21 fixed names. Any other lottery gets two
// draws of columns, for 2 + 15 + 12 + 2 = 31 names. laterPage and laterCells both follow this
// order by index, so a name added or moved here must be matched in laterCells.
QStringList laterHeader(int lottery)
{
    if (lottery == 60)
        return {"Concurso",
                "Data Sorteio",
                "1ª Dezena",
                "2ª Dezena",
                "3ª Dezena",
                "4ª Dezena",
                "5ª Dezena",
                "6ª Dezena",
                "Arrecadacao_Total",
                "Ganhadores_Sena",
                "Cidade",
                "UF",
                "Rateio_Sena",
                "Ganhadores_Quina",
                "Rateio_Quina",
                "Ganhadores_Quadra",
                "Rateio_Quadra",
                "Acumulado",
                "Valor_Acumulado",
                "Estimativa_Prêmio",
                "Acumulado_Mega_da_Virada"};
    QStringList header{"Concurso", "Data Sorteio"};
    // Each draw gets six numbered Dezena columns, its Sena winners and five tier columns. Only
    // draw 1 adds Arrecadacao_Total and the Cidade and UF pair, in the places laterCells writes
    // them.
    for (int draw = 1; draw <= 2; ++draw) {
        for (int i = 1; i <= 6; ++i)
            header << QStringLiteral("%1ª Dezena %2º Sorteio").arg(i).arg(draw);
        if (draw == 1)
            header << "Arrecadacao_Total";
        header << QStringLiteral("Ganhadores_Sena_%1º_Sorteio").arg(draw);
        if (draw == 1)
            header << "Cidade"
                   << "UF";
        for (const char* name : {"Rateio_Sena", "Ganhadores_Quina", "Rateio_Quina",
                                 "Ganhadores_Quadra", "Rateio_Quadra"})
            header << QStringLiteral("%1_%2º_Sorteio").arg(QLatin1String(name)).arg(draw);
    }
    // Acumulado and Estimativa_Prêmio close the Dupla Sena row, under the "NÃO" and estimate cells
    // that laterCells appends last.
    return header << "Acumulado"
                  << "Estimativa_Prêmio";
}

// The cells of one contest in the later layout, in the order of laterHeader().
QStringList laterCells(int lottery, const HistoryDraw& first, const HistoryDraw* second)
{
    QStringList cells{QString::number(first.contest), first.date.toString("dd/MM/yyyy")};
    // Appends one draw: six zero-padded numbers, then, for the first draw only, a fixed collection
    // amount. Next come the Sena winners, the city pair for the first draw, the Sena prize and the
    // Quina and Quadra winners and prizes. With winners the city pair is an empty Cidade and "SP".
    // Without winners both are the operator's "&nbsp", so a page carries both kinds of blank city
    // cell.
    const auto draw = [&](const HistoryDraw& d, bool withCity) {
        for (int n : d.numbers)
            cells << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (withCity)
            cells << "1.234.567,89";
        cells << tier(d.six, false);
        if (withCity)
            cells << (d.six && d.six->winners > 0 ? QString() : QStringLiteral("&nbsp"))
                  << (d.six && d.six->winners > 0 ? QStringLiteral("SP") : QStringLiteral("&nbsp"));
        cells << tier(d.six, true) << tier(d.five, false) << tier(d.five, true)
              << tier(d.four, false) << tier(d.four, true);
    };
    // The estimate comes from the second draw when there is one, since both draws of a Dupla Sena
    // contest share one row.
    const HistoryDraw& last = second ? *second : first;
    const QString estimate =
        last.estimate ? last.estimate->toDisplayText() : QStringLiteral("0,00");
    draw(first, true);
    // Mega-Sena closes with Acumulado "SIM", a zero Valor_Acumulado, the estimate and a zero Mega
    // da Virada. That gives 2 + 15 + 4 = 21 cells, one per header name.
    if (lottery == 60)
        return cells << "SIM"
                     << "0,00" << estimate << "0,00";
    // Dupla Sena needs second to be non-null. Its draw adds 12 cells, then "NÃO" and the estimate,
    // for 31 cells in all.
    draw(*second, false);
    return cells << "NÃO" << estimate;
}

// The header row of the older layout as the operator's pages of that time carry it: one
// "<th>" per cell of the record. The Mega-Sena estimate is the last cell, under a column that
// is not the one headed "Estimativa_Prêmio".
QByteArray olderHeaderRow(int lottery)
{
    QStringList names{"Concurso", "Data Sorteio"};
    const auto numbers = [&names](const QString& suffix) {
        for (int i = 1; i <= 6; ++i)
            names << QStringLiteral("%1ª Dezena%2").arg(i).arg(suffix);
    };
    if (lottery == 60) {
        numbers(QString());
        names << "Arrecadacao_Total"
              << "Ganhadores_Sena"
              << "Rateio_Sena"
              << "Ganhadores_Quina"
              << "Rateio_Quina"
              << "Ganhadores_Quadra"
              << "Rateio_Quadra"
              << "Acumulado"
              << "Valor_Acumulado"
              << "Estimativa_Prêmio"
              << "Acumulado_Mega_da_Virada";
    } else {
        numbers(QStringLiteral(" 1º Sorteio"));
        names << "Arrecadacao_Total"
              << "Ganhadores_Sena_1º_Sorteio"
              << "Rateio_Sena_1º_Sorteio"
              << "Cidade"
              << "UF";
        numbers(QStringLiteral(" 2º Sorteio"));
        names << "Ganhadores_Sena_2º_Sorteio"
              << "Rateio_Sena_2º_Sorteio"
              << "Ganhadores_Quina"
              << "Rateio_Quina"
              << "Ganhadores_Quadra"
              << "Rateio_Quadra"
              << "Estimativa_Prêmio";
    }
    // 19 names for Mega-Sena (2 + 6 + 11) and 26 for Dupla Sena (2 + 6 + 5 + 6 + 7). The assert
    // catches a name dropped or added here.
    Q_ASSERT(names.size() == (lottery == 60 ? 19 : 26));
    // Encoded with Win1252 as laterPage encodes its pages, so the ª and º in the names are bytes
    // of that encoding when the test splices this row into a page.
    return Win1252::encode(QStringLiteral("<tr><th>") + names.join("</th><th>") +
                           QStringLiteral("</th></tr>"));
}

// A page in the operator's later layout: the head, a header row naming the columns, then a
// row per contest whose cells carry "rowspan", with a further row per winning city.
QByteArray laterPage(int lottery, const std::vector<HistoryDraw>& draws)
{
    // The lottery is named by the title on the third line, where the reader looks for it, as the
    // "neither layout" case expects.
    QStringList lines{"<html>",
                      "<head>",
                      lottery == 60 ? "<title>Resultado da Mega-sena</title>"
                                    : "<title>Resultado da Dupla Sena</title>",
                      "</head>",
                      "<body>",
                      "<table border=\"0\">",
                      "<tr>"};
    for (const QString& name : laterHeader(lottery))
        lines << QStringLiteral(
                     "<th width=\"80\"><small><font face=\"Arial\">%1</font></small></th>")
                     .arg(name);
    lines << "</tr>";
    // Mega-Sena has one draw per contest and Dupla Sena two. For Dupla Sena, draws must therefore
    // hold both draws of each contest back to back, in an even count, because draws[i + 1] is read
    // without a check.
    const std::size_t step = lottery == 60 ? 1 : 2;
    for (std::size_t i = 0; i < draws.size(); i += step) {
        const HistoryDraw& first = draws[i];
        // Up to three winning cities per contest. A contest with 2 Sena winners gets rowspan 2 and
        // one extra city row, and one with 5 winners gets rowspan 3 and two extra rows. A contest
        // with no winners still spans 1.
        const int cities = first.six ? std::min(first.six->winners, 3) : 0;
        const int span = std::max(1, cities);
        lines << "<tr bgcolor=#D9E6F4>";
        const QStringList cells = laterCells(lottery, first, step == 2 ? &draws[i + 1] : nullptr);
        const QStringList header = laterHeader(lottery);
        for (int c = 0; c < cells.size(); ++c) {
            // Cidade and UF cells do not span and carry a CRLF before their closing tag. Every
            // other cell follows an empty line and carries the span, so the reader must gather
            // cells across blank lines and line breaks.
            const bool city = header[c] == "Cidade" || header[c] == "UF";
            if (city)
                lines << QStringLiteral("<td>%1\r\n</td>").arg(cells[c]);
            else
                lines << "" << QStringLiteral("<td rowspan=\"%1\">%2</td>").arg(span).arg(cells[c]);
        }
        lines << "</tr>";
        // Each further city row holds an empty cell and a UF cell "RJ" whose closing tag is on the
        // next line.
        for (int city = 1; city < span; ++city)
            lines << "<tr><td></td>"
                  << "<td>RJ"
                  << "</td></tr>";
    }
    lines << "</table>"
          << "</body>"
          << "</html>";
    // Lines are joined with a bare carriage return, while city cells hold CRLF, so one page mixes
    // both line ends.
    return Win1252::encode(lines.join("\r"));
}

} // namespace

class TestOperatorPage : public QObject
{
    Q_OBJECT
private slots:
    void realLaterPageStoresTheHistory();
    void bothLayoutsOfBothLotteries_data();
    void bothLayoutsOfBothLotteries();
    void badPagesStoreNothing_data();
    void badPagesStoreNothing();
    void tableShowsTheRealPage();
    void cellsDecodeEntities_data();
    void cellsDecodeEntities();
};

void TestOperatorPage::realLaterPageStoresTheHistory()
{
    ImportDatabase db;
    const QString page = db.folder().filePath(QStringLiteral("dados/D_MEGASC.HTM"));
    QDir().mkpath(QFileInfo(page).absolutePath());
    // The real page is placed under the database's dados folder as D_MEGASC.HTM, and its path is
    // typed into the window below.
    QVERIFY(QFile::copy(realMegaSenaPage(), page));

    TForm_Resultado_Importa window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A Space on the focused statistics box toggles it, and the check confirms the box is
    // unchecked before the import starts.
    window.CKB_Estatistica->setFocus();
    QTest::keyClick(window.CKB_Estatistica, Qt::Key_Space);
    QVERIFY(!window.CKB_Estatistica->isChecked());
    window.LED_Arq_Res->setFocus();
    QTest::keyClicks(window.LED_Arq_Res, page);
    window.BIB_Importar->setFocus();
    QTest::keyClick(window.BIB_Importar, Qt::Key_Space);

    // The only message is the total, zero-padded to six digits: the 2340 contests of the real
    // page.
    QCOMPARE(db.messages.texts(), QStringList{"Total de Registros Importados: 002340"});
    // Every stored row must equal the history's contests 1 to 2340, so the whole real page matches
    // the history.
    QCOMPARE(db.rows(60),
             expectedRows(60, ImportFixtures::contests(ResultsHistory::load(60), 1, 2340)));
}

void TestOperatorPage::bothLayoutsOfBothLotteries_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("layout");
    // Mega-Sena 1-140 and Dupla Sena 1-400 both hold contests with several winners, and
    // Mega-Sena announces estimates from contest 106 on.
    for (const auto& [lottery, last, name] :
         {std::tuple{60, 140, "Mega-Sena"}, std::tuple{26, 400, "Dupla Sena"}}) {
        // Each lottery runs in all three layouts, six rows in all.
        for (const char* layout : {"older", "older with header row", "later"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, layout)))
                << lottery << last << QString::fromLatin1(layout);
    }
}

void TestOperatorPage::bothLayoutsOfBothLotteries()
{
    QFETCH(int, lottery);
    QFETCH(int, last);
    QFETCH(QString, layout);
    ImportDatabase db;
    const std::vector<HistoryDraw> draws =
        ImportFixtures::contests(ResultsHistory::load(lottery), 1, last);
    const QString page = db.folder().filePath(QStringLiteral("pagina.htm"));
    QByteArray content;
    if (layout == "later") {
        content = laterPage(lottery, draws);
        // Confirms that the built page holds a contest with two cities and a blank city cell, so
        // both the spanning path and the blank path are exercised.
        QVERIFY(content.contains("rowspan=\"2\"") && content.contains("&nbsp"));
    } else {
        content = ImportFixtures::operatorPage(lottery, draws);
        // The fixture's one-cell header row is swapped for the full one. The next check fails if
        // the swap did not happen, since only the full row names Data Sorteio.
        if (layout == "older with header row")
            content.replace("<tr><th>Concurso</th></tr>", olderHeaderRow(lottery));
        QVERIFY(content.contains("<th>Data Sorteio</th>") == (layout != "older"));
    }
    writeFile(page, content);

    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), page, false);

    QCOMPARE(int(result.outcome), int(ResultImport::PageImport::Outcome::Imported));
    // stored counts contests, not draws: a Dupla Sena page of 400 contests and 800 draws stores
    // 400.
    QCOMPARE(result.stored, last);
    QCOMPARE(db.rows(lottery), expectedRows(lottery, draws));
}

void TestOperatorPage::badPagesStoreNothing_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("message");
    const std::vector<HistoryDraw> draws = ImportFixtures::contests(ResultsHistory::load(60), 1, 3);
    const QByteArray later = laterPage(60, draws);
    const QString title = QStringLiteral("Resultado da Mega-sena");
    // Replaces one cell of the second contest. Each Mega-Sena record here has 19 cells, so cell 13
    // is index 19 + 12 = 31. Cells are numbered from 1 as in the messages, which name "concurso
    // 0002".
    auto olderWith = [&](int cell, const QString& text) {
        QStringList cells = pageCells(60, draws);
        cells[19 + cell - 1] = text;
        return ImportFixtures::pageWithCells(title, asLines(cells));
    };

    // 20 << 20 is 20,971,520 nines, yet the message quotes only the first 60 and an ellipsis.
    QTest::newRow("older, 20 MB cell")
        << olderWith(13, QString(20 << 20, QLatin1Char('9')))
        << "célula com mais de 1000 caracteres: \"" + QString(60, QLatin1Char('9')) + "…\"";
    QTest::newRow("older, cell of 900 characters")
        << olderWith(12, QString(900, QLatin1Char('x')))
        << "(concurso 0002, célula 12): \"" + QString(60, QLatin1Char('x')) +
               "…\" não é um número inteiro válido.";
    // The cell closes at once, and its line then runs on with 1,048,576 spaces. It is the line,
    // not the cell, that exceeds the 1000-character limit.
    QTest::newRow("older, 1 MB line")
        << olderWith(5, QStringLiteral("05</td>") + QString(1 << 20, QLatin1Char(' ')) + "<br>")
        << "caracteres (o máximo é 1000): \"<td>05</td>    ";
    QTest::newRow("older, contest 99999999")
        << olderWith(1, QStringLiteral("99999999"))
        << "(concurso 99999999, célula 1): 99999999 fora do intervalo de 1 a 9999.";
    // Messages pad contest numbers to four digits, hence "0000", while 99999999 is shown whole.
    QTest::newRow("older, contest 0")
        << olderWith(1, QStringLiteral("0"))
        << "(concurso 0000, célula 1): 0 fora do intervalo de 1 a 9999.";
    QByteArray farContest = later;
    // Only a rowspan-1 cell whose text is 2 matches, which in this three-contest page is contest
    // 2's number.
    farContest.replace("<td rowspan=\"1\">2</td>", "<td rowspan=\"1\">99999999</td>");
    QTest::newRow("later, contest 99999999")
        << farContest << "(concurso 99999999, coluna \"Concurso\"): 99999999 fora do intervalo";
    QByteArray badPrize = later;
    // The prize cell becomes "R$", which the message places under Rateio_Quina of contest 1.
    badPrize.replace("<td rowspan=\"1\">39.158,92</td>", "<td rowspan=\"1\">R$</td>");
    QTest::newRow("later, prize") << badPrize
                                  << "(concurso 0001, coluna \"Rateio_Quina\"): \"R$\" não é um "
                                     "valor em reais.";
    QByteArray noQuina = later;
    noQuina.replace("Rateio_Quina", "Premio_Cinco");
    QTest::newRow("later, column missing")
        << noQuina
        << "Formato de página não reconhecido: a linha de cabeçalho (linha 7) não tem as colunas "
           "Rateio_Quina.";
    QByteArray shortRow = later;
    // Dropping contest 2's number cell leaves 20 cells against the 21 header columns.
    shortRow.replace("<td rowspan=\"1\">2</td>", "");
    QTest::newRow("later, row short of a cell")
        << shortRow << "a linha da tabela tem 20 células e o cabeçalho tem 21 colunas.";
    QTest::newRow("neither layout")
        << ImportFixtures::pageWithCells(QStringLiteral("Resultado da Quina"),
                                         asLines(pageCells(60, draws)))
        << "Arquivo de Resultado Inválido!\rFormato de página não reconhecido: esperava-se o "
           "título \"Dupla Sena\" ou \"Mega-sena\" na terceira linha";
}

void TestOperatorPage::badPagesStoreNothing()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, message);
    ImportDatabase db;
    const QString path = db.folder().filePath(QStringLiteral("ruim.htm"));
    writeFile(path, page);

    TForm_Resultado_Importa window;
    // The path is set and the button clicked directly, without showing the window.
    window.LED_Arq_Res->setText(path);
    window.BIB_Importar->click();

    // A page of neither layout is reported, then its total of nothing imported.
    const bool invalid = message.startsWith(QStringLiteral("Arquivo de Resultado")) ||
                         message.startsWith(QStringLiteral("Formato"));
    // Invalid-page cases give two messages and every other case gives one, with the error first.
    QCOMPARE(db.messages.messages.size(), invalid ? 2 : 1);
    if (invalid)
        QCOMPARE(db.messages.texts().last(),
                 QStringLiteral("Total de Registros Importados: 000000"));
    const QString text = db.messages.messages.first().text;
    // On failure only the first 400 characters are printed, enough to read the message without
    // dumping a 20 MB cell.
    QVERIFY2(text.contains(message), qPrintable(text.left(400)));
    // A box that fits on the screen: no value is quoted whole.
    QVERIFY2(text.size() < 600, qPrintable(QString::number(text.size())));
    // No row reaches the table in any of these cases.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 0);
}

void TestOperatorPage::tableShowsTheRealPage()
{
    ImportDatabase db;
    const QString page = db.folder().filePath(QStringLiteral("dados/d_megasc.htm"));
    QDir().mkpath(QFileInfo(page).absolutePath());
    QVERIFY(QFile::copy(realMegaSenaPage(), page));
    // The window opens on the database folder, under which the page was copied, for lottery 60.
    TForm_Resultado_Tabela window(db.folder().path(), 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A Space on the load button fills the table from the page.
    QTest::keyClick(window.BIB_Carrega, Qt::Key_Space);

    QCOMPARE(window.windowTitle(), QStringLiteral(".: Resultado da Mega-sena :."));
    const QAbstractItemModel* model = window.FRV_Resultado->model();
    // 2340 contests and 277 rows of further winning cities.
    QCOMPARE(model->rowCount(), 2340 + 277);
    // 21 columns, the Mega-Sena header of the later layout.
    QCOMPARE(model->columnCount(), 21);
    QCOMPARE(model->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Rateio_Sena"));
    // Header texts keep their ª, so the page's Windows-1252 bytes are decoded.
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("1ª Dezena"));
    // Contest 2: whole texts, one per cell.
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("2"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("18/03/1996"));
    // Column 12 is Rateio_Sena, as checked above, and keeps its thousands dots and decimal comma.
    QCOMPARE(model->index(1, 12).data().toString(), QStringLiteral("2.307.162,23"));
    // Contest 3 had winners in two cities: its cells span both rows, the city row holds SP.
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("3"));
    // Row 2 is contest 3. Its Concurso cell spans two rows, while Cidade (column 10) spans one.
    // Row 3 is the city row, with UF "SP" in column 11, which pushes contest 4 down to row 4.
    QCOMPARE(window.FRV_Resultado->rowSpan(2, 0), 2);
    QCOMPARE(window.FRV_Resultado->rowSpan(2, 10), 1);
    QCOMPARE(model->index(3, 11).data().toString(), QStringLiteral("SP"));
    QCOMPARE(model->index(4, 0).data().toString(), QStringLiteral("4"));
    // Without word wrap, each column must be wide enough for its texts, as the next checks
    // require.
    QVERIFY(!window.FRV_Resultado->wordWrap());
    // Every column is as wide as its header and its texts need.
    const QFontMetrics metrics(window.FRV_Resultado->font());
    QVERIFY(window.FRV_Resultado->columnWidth(12) >=
            metrics.horizontalAdvance(QStringLiteral("2.307.162,23")));
    QVERIFY(window.FRV_Resultado->horizontalHeader()->sectionSize(16) >=
            window.FRV_Resultado->horizontalHeader()->fontMetrics().horizontalAdvance(
                QStringLiteral("Rateio_Quadra")));
    // Loading the real page raises no message.
    QVERIFY(db.messages.messages.isEmpty());
}

void TestOperatorPage::cellsDecodeEntities_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    // "&nbsp" without its semicolon decodes as the operator's pages write it, while "&nbspx" in
    // the unknown-name row stays as typed.
    QTest::newRow("blank as the operator writes it") << "&nbsp"
                                                     << "";
    QTest::newRow("blank with its semicolon") << "&nbsp;"
                                              << "";
    QTest::newRow("accents") << "S&atilde;o Jos&eacute; do Rio Preto"
                             << QString::fromUtf8("São José do Rio Preto");
    QTest::newRow("any HTML entity") << "&euro; 5 &copy; &Uuml;" << QString::fromUtf8("€ 5 © Ü");
    QTest::newRow("numeric") << "&#233;&#xE7;&#XE3;" << QString::fromUtf8("éçã");
    // Entities decode once: "&amp;nbsp;" becomes "&nbsp;" and is not decoded again, and a bare &
    // stays as it is.
    QTest::newRow("escaped ampersand") << "&amp;nbsp; R&D"
                                       << "&nbsp; R&D";
    QTest::newRow("unknown name") << "&nbspx &zz;"
                                  << "&nbspx &zz;";
    // Numeric references with no digits are left unchanged.
    QTest::newRow("no digits") << "&#; &#x; &#"
                               << "&#; &#x; &#";
}

// Cells as the results table shows them and the import reads them; the last one ends its line.
void TestOperatorPage::cellsDecodeEntities()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);
    const PageTable::Table table = PageTable::read(
        {"<table>", "<tr><td>1</td><td>" + cell + "</td><td>" + cell, "</td></tr>", "</table>"});
    QCOMPARE(table.rows.size(), std::size_t(1));
    QCOMPARE(table.rows[0].cells.size(), std::size_t(3));
    QCOMPARE(table.rows[0].cells[1].text, text);
    QCOMPARE(table.rows[0].cells[2].text, text);
    // A read without errors reports no failure.
    QVERIFY(table.failure.isEmpty());
}

QTEST_MAIN(TestOperatorPage)
#include "tst_operator_page.moc"

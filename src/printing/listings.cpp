/*
 * Reads checking entries and draw results through dados.SQQ_Aux, formats each row as a fixed-width
 * text line, and paints paged listings with ListingPrinter on a PageSink. The Listings functions
 * return std::nullopt when the query fails to open or a row fails to read, and otherwise return
 * the rows in query order. ListingPrinter draws in page dots: header() draws the top of each page,
 * and nextLine() advances the line, closing a full page with a footer and starting the next one
 * with the header again. ResultsSelection turns the lottery, contest range and draw choice into
 * the codes the queries bind and the statistics use.
 */
#include "printing/listings.h"

#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "printing/print_resources.h"
#include "printing/recorded_pages.h"
#include "printing/slips.h"

#include <QPainter>

#include <algorithm>

namespace {

// Printed after the last line of every listing.
const char* const EndOfReport = "*** Fim de Relatório ***";

// "%Nd": right-aligned in a field of the width.
QString padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

// "%14.2n": two decimals and thousands grouping in Brazilian Portuguese, right-aligned.
QString amount(Money value)
{
    // The 14-character field is a minimum; a longer text is kept whole.
    return value.toDisplayText().rightJustified(14, QLatin1Char(' '));
}

QStringList lines(std::initializer_list<const char*> texts)
{
    // Each string becomes one line of the SQL text passed to setSql.
    QStringList result;
    for (const char* text : texts)
        result << QString::fromUtf8(text);
    return result;
}

std::array<int, 6> numbersOf(const SqlQuery& query)
{
    // Columns D1 to D6 go to indexes 0 to 5.
    std::array<int, 6> numbers{};
    for (int k = 0; k < 6; ++k)
        numbers[k] = query.intValue(QStringLiteral("D%1").arg(k + 1));
    return numbers;
}

// The results selection as statement parameters; 0 for the last contest means no limit.
void bindRange(SqlQuery& query, const char* firstName, const char* lastName, int first, int last,
               const ResultsSelection& selection)
{
    // A last contest of 0 or below is bound as 999999. The two draw codes come from drawCode1()
    // and drawCode2().
    query.setParam(QLatin1String(firstName), first);
    query.setParam(QLatin1String(lastName), last > 0 ? last : 999999);
    query.setParam(QStringLiteral("P_SORT1"), selection.drawCode1());
    query.setParam(QStringLiteral("P_SORT2"), selection.drawCode2());
}

} // namespace

QString CheckingEntry::text() const
{
    // The fields follow the headings header() draws for a checking listing. A draw of 60, the code
    // used for Mega-Sena, shows as a blank because that lottery has a single draw.
    return ZerosEsquerda(bet, 6) + QStringLiteral("  ") + ZerosEsquerda(contest, 4) +
           QStringLiteral("  ") + (draw == 60 ? QStringLiteral(" ") : QString::number(draw)) +
           QStringLiteral("  ") + ZerosEsquerda(hits, 2) + QStringLiteral("  ") + amount(prize);
}

QString ResultLine::text() const
{
    QStringList drawn;
    for (int number : numbers)
        drawn << ZerosEsquerda(number, 2);
    // A draw of 60 shows as "-". The winner counts are padded to 4, 5 and 6 characters to sit
    // under the SENA, QUINA and QUADRA headings.
    return ZerosEsquerda(contest, 6) + QStringLiteral("  ") +
           (draw == 60 ? QStringLiteral("-") : QString::number(draw)) + QStringLiteral("  ") +
           date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
           drawn.join(QLatin1Char(' ')) + QStringLiteral("  ") + padded(sixWinners, 4) +
           QStringLiteral("  ") + padded(fiveWinners, 5) + QStringLiteral("  ") +
           padded(fourWinners, 6) + QStringLiteral("  ") + amount(sixPrize);
}

QString ResultsSelection::lotteryText() const
{
    return lottery().name();
}

QString ResultsSelection::drawsText() const
{
    // The draws value is clamped to 0..2: 0 "Ambos", 1 "Sorteio 1", 2 "Sorteio 2". Mega-Sena has
    // its own text.
    if (megaSena)
        return QString::fromUtf8("Único");
    const char* texts[] = {"Ambos", "Sorteio 1", "Sorteio 2"};
    return QLatin1String(texts[std::clamp(draws, 0, 2)]);
}

int ResultsSelection::drawCode1() const
{
    // Mega-Sena gives (60, 60); draws 1 gives (1, 1); draws 2 gives (2, 2); anything else gives
    // (1, 2). The query's "SORTEIO = :P_SORT1 OR SORTEIO = :P_SORT2" so selects one draw or both.
    return megaSena ? 60 : (draws == 2 ? 2 : 1);
}

int ResultsSelection::drawCode2() const
{
    return megaSena ? 60 : (draws == 1 ? 1 : 2);
}

StatisticsDraws ResultsSelection::statisticsDraws() const
{
    // Any value other than 1 or 2 counts as both draws, the same default as the draw codes.
    if (megaSena)
        return StatisticsDraws::MegaSena;
    return draws == 1 ? StatisticsDraws::Sorteio1
                      : (draws == 2 ? StatisticsDraws::Sorteio2 : StatisticsDraws::Ambos);
}

// Numbers 1..highest sorted by ascending count, with counts.numbers indexed by the number itself.
// The stable sort keeps ties in ascending number order. For example, counts 1→2, 2→5, 3→5 give
// [1,2,3].
QList<int> rankNumbers(const ResultsCounts& counts, int highest)
{
    QList<int> numbers;
    for (int n = 1; n <= highest; ++n)
        numbers << n;
    std::stable_sort(numbers.begin(), numbers.end(),
                     [&](int a, int b) { return counts.numbers[a] < counts.numbers[b]; });
    return numbers;
}

namespace Listings {

std::optional<QList<CheckingEntry>> checkingEntries(TForm_Dados& dados, int pool)
{
    // SQQ_Aux is shared through dados, so it is closed first in case an earlier use left it open.
    SqlQuery& query = dados.SQQ_Aux;
    query.close();
    // By bet, contest and draw: the two draws of a Dupla Sena contest in their order.
    query.setSql(lines({"SELECT *", "FROM TAB_250", "WHERE FK_TAB_220_NUR = :P_JOGO",
                        "AND CONF_TIPO >= 4", "ORDER BY 3, 4, 2, 5"}));
    query.setParam(QStringLiteral("P_JOGO"), pool);
    if (!query.open())
        return std::nullopt;
    QList<CheckingEntry> entries;
    for (; !query.eof(); query.next()) {
        CheckingEntry entry;
        entry.bet = query.intValue(QStringLiteral("FK_TAB_240_NUR"));
        entry.contest = query.intValue(QStringLiteral("CONF_CONC"));
        entry.draw = query.intValue(QStringLiteral("CONF_SORTEIO"));
        entry.hits = query.intValue(QStringLiteral("CONF_TIPO"));
        entry.prize = query.money(QStringLiteral("CONF_VALOR"));
        entries << entry;
    }
    // The loop ends at eof both at the real end and after a failed row; only lastError tells the
    // two apart.
    if (!query.lastError().isEmpty())
        return std::nullopt; // a row could not be read; the error was shown
    query.close();
    return entries;
}

std::optional<QList<ResultLine>> resultLines(TForm_Dados& dados, const ResultsSelection& selection)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.close();
    // Both contest bounds are inclusive. Rows come ordered by contest and then by draw, so a
    // contest's two draws are adjacent.
    query.setSql(lines({"SELECT *", "FROM TAB_100", "WHERE CONCURSO >= :P_INIC",
                        "  AND CONCURSO <= :P_FINAL", "  AND ( SORTEIO = :P_SORT1",
                        "   OR SORTEIO = :P_SORT2 )", "ORDER BY CONCURSO, SORTEIO"}));
    bindRange(query, "P_INIC", "P_FINAL", selection.first, selection.last, selection);
    if (!query.open())
        return std::nullopt;
    QList<ResultLine> result;
    for (; !query.eof(); query.next()) {
        ResultLine line;
        line.contest = query.intValue(QStringLiteral("CONCURSO"));
        line.draw = query.intValue(QStringLiteral("SORTEIO"));
        line.date = query.value(QStringLiteral("DTA_SORTEIO")).toDate();
        line.numbers = numbersOf(query);
        line.sixWinners = query.intValue(QStringLiteral("QTD_P26"));
        line.fiveWinners = query.intValue(QStringLiteral("QTD_P25"));
        line.fourWinners = query.intValue(QStringLiteral("QTD_P24"));
        line.sixPrize = query.money(QStringLiteral("VAL_P26"));
        result << line;
    }
    if (!query.lastError().isEmpty())
        return std::nullopt; // a row could not be read; the error was shown
    query.close();
    return result;
}

// Returns nullopt when reading the draws fails; otherwise it counts the numbers of the draws read.
std::optional<ResultsCounts> countDraws(TForm_Dados& dados, const ResultsSelection& selection)
{
    const auto draws = statisticsDraws(dados, selection);
    if (!draws)
        return std::nullopt;
    return countDrawNumbers(*draws);
}

std::optional<QList<ContestDraw>> statisticsDraws(TForm_Dados& dados,
                                                  const ResultsSelection& selection)
{
    // A first contest of 0 becomes 1 and a last of 0 becomes 999999, the same bounds bindRange and
    // the statistics header use.
    return readResultDraws(dados, selection.statisticsDraws(),
                           selection.first > 0 ? selection.first : 1,
                           selection.last > 0 ? selection.last : 999999);
}

} // namespace Listings

QStringList ListingPrinter::pictureNames()
{
    // The two pictures header() draws, which the caller must supply through PrintPictures.
    return {QLatin1String(PrintPictures::ProductMark), QLatin1String(PrintPictures::Logo)};
}

ListingPrinter::ListingPrinter(const PrintPictures& pictures) : m_pictures(pictures) {}

// Coordinates are page dots. The rule is 62 characters for checking listings and 64 for the
// others. Only checking and results listings get column headings; statistics and charts lay out
// their own body.
void ListingPrinter::header(QPainter& painter, Kind kind, const QString& detail) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawImage(QPoint(500, 500), m_pictures.picture(PrintPictures::ProductMark));
    QFont font = PrintFonts::mono(12);
    font.setBold(true);
    painter.setFont(font);
    drawTextAt(painter, 1200, 500, QStringLiteral("ZEPHANO 2010"));
    drawTextAt(painter, 1200, 620, QString::fromUtf8("Corvane Informática"));
    painter.drawImage(QPoint(3650, 300), m_pictures.picture(PrintPictures::Logo));

    const int rule = kind == Kind::Checking ? 62 : 64;
    drawTextAt(painter, Left, 860, RepeteCaracter(QLatin1Char('='), rule));
    switch (kind) {
    case Kind::Checking:
        drawTextAt(painter, 800, 980,
                   QString::fromUtf8("*** Extrato de Conferência de Jogo - Número: ") + detail +
                       QStringLiteral(" ***"));
        break;
    case Kind::Results:
        drawTextAt(painter, 1120, 980,
                   QStringLiteral("*** Listagem de Resultados - ") + detail +
                       QStringLiteral(" ***"));
        break;
    case Kind::Statistics:
        drawTextAt(painter, 1240, 980,
                   QString::fromUtf8("*** Estatística de Resultados - ") + detail +
                       QStringLiteral(" ***"));
        break;
    case Kind::Charts:
        drawTextAt(painter, 1240, 980,
                   QString::fromUtf8("*** Gráficos de Resultados - ") + detail +
                       QStringLiteral(" ***"));
        break;
    }
    drawTextAt(painter, Left, 1100, RepeteCaracter(QLatin1Char('='), rule));
    // The body font is left set at 10 points, which the callers' following text relies on,
    // including after a page break.
    painter.setFont(PrintFonts::mono(10));
    if (kind == Kind::Checking) {
        drawTextAt(painter, Left, 1340,
                   QStringLiteral("APOSTA  CONC  S  CF   VALOR PREMIO     APOSTA  CONC  S  CF   "
                                  "VALOR PREMIO "));
        drawTextAt(painter, Left, 1460,
                   QStringLiteral("======  ====  =  ==  ==============    ======  ====  =  ==  "
                                  "=============="));
    } else if (kind == Kind::Results) {
        drawTextAt(painter, Left, 1340,
                   QStringLiteral("CONC #  S  DATA        D1 D2 D3 D4 D5 D6  SENA  QUINA  QUADRA  "
                                  "PREMIO SENA R$"));
        drawTextAt(painter, Left, 1460,
                   QStringLiteral("======  =  ==========  == == == == == ==  ====  =====  ======  "
                                  "=============="));
    }
}

// While y stays within LastLine, only the step is taken. Past it, the footer is drawn at the
// overflowing y, the sink starts a new page, the page number rises, the header is repeated and y
// returns to FirstLine.
void ListingPrinter::nextLine(PageSink& sink, int& y, int& page, Kind kind,
                              const QString& detail) const
{
    y += LineStep;
    if (y <= LastLine)
        return;
    QPainter& painter = sink.painter();
    // The footer shows the number of the page being closed, before the increment.
    drawTextAt(painter, Left, y,
               RepeteCaracter(QLatin1Char('-'), 74) + QString::fromUtf8(" Pág: ") +
                   ZerosEsquerda(page, 3));
    sink.newPage();
    ++page;
    header(painter, kind, detail);
    y = FirstLine;
}

void ListingPrinter::printChecking(PageSink& sink, int pool,
                                   const QList<CheckingEntry>& entries) const
{
    QPainter& painter = sink.painter();
    const QString detail = ZerosEsquerda(pool, 3);
    int page = 1;
    header(painter, Kind::Checking, detail);
    int y = FirstLine;
    // Two entries a line, the right one a dash text when the entries run out.
    for (int i = 0; i < entries.size(); i += 2) {
        drawTextAt(painter, Left, y, entries[i].text());
        drawTextAt(painter, 2450, y,
                   i + 1 < entries.size() ? entries[i + 1].text()
                                          : QStringLiteral("------  ----  -  --  --------------"));
        nextLine(sink, y, page, Kind::Checking, detail);
    }
    // After nextLine, y is already the next free line, so this leaves one blank line before the
    // marker. With no entries the page has only the header and the marker.
    drawTextAt(painter, Left, y + LineStep, QString::fromUtf8(EndOfReport));
}

void ListingPrinter::printResults(PageSink& sink, const ResultsSelection& selection,
                                  const QList<ResultLine>& lines) const
{
    QPainter& painter = sink.painter();
    const QString detail = selection.lotteryText();
    int page = 1;
    header(painter, Kind::Results, detail);
    int y = FirstLine;
    for (const ResultLine& line : lines) {
        drawTextAt(painter, Left, y, line.text());
        nextLine(sink, y, page, Kind::Results, detail);
    }
    // The marker sits at a fixed y of 6600, whatever line the listing reached.
    drawTextAt(painter, Left, 6600, QString::fromUtf8(EndOfReport));
}

void ListingPrinter::chartsHeader(QPainter& painter, const ResultsSelection& selection) const
{
    // Draws only the page header; the charts themselves are drawn elsewhere.
    header(painter, Kind::Charts, selection.lotteryText());
}

void ListingPrinter::printStatistics(PageSink& sink, const ResultsSelection& selection,
                                     const ResultsCounts& counts) const
{
    QPainter& painter = sink.painter();
    header(painter, Kind::Statistics, selection.lotteryText());
    const int highest = selection.lottery().highestNumber();
    // For example, highest 60 gives 6 rows of ten numbers, 1 to 60, under the title row.
    const int gridLines = highest / 10;

    int y = 1340;
    drawTextAt(painter, Left, y,
               QStringLiteral("Tipo de Loteria.......: ") + selection.lotteryText());
    y += 120;
    drawTextAt(painter, Left, y,
               QStringLiteral("Concursos Avaliados...: ") +
                   ZerosEsquerda(selection.first > 0 ? selection.first : 1, 4) +
                   QStringLiteral(" a ") +
                   ZerosEsquerda(selection.last > 0 ? selection.last : 999999, 4));
    y += 120;
    drawTextAt(painter, Left, y,
               QStringLiteral("Sorteios Avaliados....: ") + selection.drawsText());
    y += 240;
    drawTextAt(painter, Left, y, QStringLiteral("1. PERFORMANCE DAS DEZENAS:"));
    y += 120;
    drawTextAt(painter, Left, y, QStringLiteral("---------------------------"));
    y += 200;

    // The grid: a title row and one row per line of ten numbers.
    const int gridTop = y;
    // The loop draws gridLines + 1 rows of 11 boxes, each 200x150 dots, 300 dots apart across and
    // 200 dots apart down. The first column is for row labels and the first row for column titles.
    for (int row = 0; row <= gridLines; ++row) {
        for (int k = 0; k <= 10; ++k)
            painter.drawRect(500 + 300 * k, y, 200, 150);
        y += 200;
    }
    drawTextAt(painter, 520, gridTop + 32, QStringLiteral("L/C"));
    for (int k = 1; k <= 10; ++k)
        drawTextAt(painter, 520 + 300 * k, gridTop + 32, ZerosEsquerda(k, 3));
    for (int i = 0; i < gridLines; ++i) {
        // Row i's text goes into grid row i + 1, 32 dots below that box's top edge.
        const int lineY = gridTop + 232 + 200 * i;
        drawTextAt(painter, 520, lineY, ZerosEsquerda(i, 3));
        for (int k = 1; k <= 10; ++k)
            drawTextAt(painter, 520 + 300 * k, lineY, ZerosEsquerda(counts.numbers[10 * i + k], 3));
    }

    y += 200;
    drawTextAt(painter, Left, y,
               QStringLiteral("2. DEZENAS MAIS SORTEADAS:        3. DEZENAS MENOS SORTEADAS:"));
    y += 100;
    const QString dashes =
        QStringLiteral("--------------------------        ---------------------------");
    drawTextAt(painter, Left, y, dashes);
    y += 100;
    // Ranked ascending, so the left column reads from the end (most drawn) and the right from the
    // start (least drawn), nine of each.
    const QList<int> ranked = rankNumbers(counts, highest);
    const auto rankText = [&](int number) {
        return ZerosEsquerda(number, 3) + QStringLiteral(" = ") +
               ZerosEsquerda(counts.numbers[number], 3) + QStringLiteral(" Vezes");
    };
    for (int i = 0; i < 9; ++i) {
        drawTextAt(painter, 500, y + 100 * i, rankText(ranked[ranked.size() - 1 - i]));
        drawTextAt(painter, 2210, y + 100 * i, rankText(ranked[i]));
    }
    // Nine lines of 100 dots plus a 200-dot gap.
    y += 900 + 200;

    drawTextAt(painter, Left, y,
               QStringLiteral("4. PERFORMANCE DAS LINHAS:        5. PERFORMANCE DAS COLUNAS:"));
    y += 100;
    drawTextAt(painter, Left, y, dashes);
    y += 100;
    // The row counts are listed by lines of ten numbers, and the column counts by final digit: (j
    // + 1) % 10 gives 1 to 9 and then 0 for the tenth column.
    for (int i = 0; i < gridLines; ++i)
        drawTextAt(painter, 500, y + 100 * i,
                   ZerosEsquerda(i + 1, 2) + QStringLiteral(" (Dezenas ") +
                       ZerosEsquerda(10 * i + 1, 2) + QStringLiteral(" a ") +
                       ZerosEsquerda(10 * i + 10, 2) + QStringLiteral("): ") +
                       ZerosEsquerda(counts.lines[i], 4));
    for (int j = 0; j < 10; ++j)
        drawTextAt(painter, 2210, y + 100 * j,
                   ZerosEsquerda(j + 1, 2) + QStringLiteral(" (Coluna Final = ") +
                       QString::number((j + 1) % 10) + QStringLiteral("): ") +
                       ZerosEsquerda(counts.columns[j], 4));
    // Printed at the same fixed y as the results listing's marker.
    drawTextAt(painter, Left, 6600, QString::fromUtf8(EndOfReport));
}

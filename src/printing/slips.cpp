/*
 * Works out where the filled marks of the betting slips go, and draws slips onto a PageSink.
 * SlipGeometry maps a slip's position on the sheet, a bet area and a number to rectangles in
 * 600-dpi dots. SlipPrinter draws each slip's frame with its pictures and texts, the fixed marks
 * for the options, and one black mark per chosen number. Bets come either from a quick-game text
 * checked by QuickGameText::read or from a pool's rows read by poolSlipBets. The pictures named by
 * pictureNames() must be loaded into PrintPictures before printing.
 */
#include "printing/slips.h"

#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "printing/print_resources.h"
#include "printing/recorded_pages.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int MarkWidth = 94;
constexpr int MarkHeight = 40;

bool isDuplaSena(SlipLayout layout)
{
    return layout == SlipLayout::DuplaSena;
}

// Top of the first grid line of a bet area, and the height of an area.
int areaTop(SlipLayout layout, int origin, int area)
{
    // Areas lie 550 dots apart below a 121-dot offset on DuplaSena slips, and 553 apart below 94
    // on the other layouts: area 2 of a MegaSena slip whose origin is at y 500 starts at 500 +
    // 1106 + 94 = 1700.
    return isDuplaSena(layout) ? origin + 550 * area + 121 : origin + 553 * area + 94;
}

} // namespace

namespace SlipGeometry {

QPoint markOrigin(int position)
{
    // Odd positions lie on the left half and even ones on the right; positions up to 2 lie at the
    // top. Position 3, for example, gives (5, 3990).
    return {position % 2 == 1 ? 5 : 2100, position <= 2 ? 500 : 3990};
}

QPoint frameOrigin(int position)
{
    // Uses the same quadrant rule as markOrigin with the frame's own offsets: position 2 gives
    // (2205, 10).
    return {position % 2 == 1 ? 105 : 2205, position <= 2 ? 10 : 3500};
}

QRect mark(int left, int top)
{
    return {left, top, MarkWidth, MarkHeight};
}

QRect numberMark(SlipLayout layout, int position, int area, int number)
{
    // Lines of ten (row 1 for 1-10 ... 7 above 60); 0 lies left of the first column.
    const int row = number <= 0 ? 1 : std::min((number - 1) / 10 + 1, 7);
    // Number 23 is row 3, column 3; on a MegaSena slip at position 1, area 0, its mark is at x 5 +
    // 285 + 300 = 590, y 500 + 94 + 148 = 742. Number 0 gets column 0, at x origin + 135. Above 70
    // the row stays 7 and the column passes 10: 75 gives column 15.
    const int column = number - 10 * (row - 1);
    const QPoint origin = markOrigin(position);
    return mark(origin.x() + 285 + 150 * (column - 1),
                areaTop(layout, origin.y(), area) + 74 * (row - 1));
}

QList<QRect> slipMarks(const SlipOptions& options, int position)
{
    const QPoint origin = markOrigin(position);
    const int x = origin.x();
    const int y = origin.y();
    QList<QRect> marks;
    QList<int> topMarks;
    switch (options.layout) {
    case SlipLayout::DuplaSena:
        topMarks = {0, 135, 585, 1035};
        break;
    case SlipLayout::MegaSena:
        topMarks = {0, 135, 285, 435, 585};
        break;
    case SlipLayout::MegaVirada:
        topMarks = {0, 135, 285, 585, 1635};
        break;
    }
    // Every layout has its own set of marks along the top edge of the slip, offset from the slip's
    // left mark column.
    for (int offset : topMarks)
        marks << mark(x + offset, y);
    // Each area gets one mark per grid row in the left column, 74 dots apart as in numberMark(): 6
    // rows on DuplaSena slips, 7 on the other layouts.
    const int rowMarks = isDuplaSena(options.layout) ? 6 : 7;
    for (int area = 0; area < AreasPerSlip; ++area)
        for (int k = 0; k < rowMarks; ++k)
            marks << mark(x, areaTop(options.layout, y, area) + 74 * k);
    // Six numbers per bet.
    marks << mark(x, y + 1812) << mark(x + 285, y + 1812);
    marks << mark(x, y + 2002);
    // A surpresinha of 1 or more marks that column, 150 dots apart like the numbers; 0 adds no
    // mark.
    if (options.surpresinha >= 1)
        marks << mark(x + 285 + 150 * (options.surpresinha - 1), y + 2002);
    // MegaVirada slips have no teimosinha row. On the other layouts its columns lie 300 dots
    // apart, and a value of 0 adds no mark.
    if (options.layout != SlipLayout::MegaVirada) {
        marks << mark(x, y + 2212);
        if (options.teimosinha >= 1)
            marks << mark(x + 285 + 300 * (options.teimosinha - 1), y + 2212);
    }
    return marks;
}

} // namespace SlipGeometry

int highestNumber(SlipLayout layout)
{
    // Both Mega layouts take the highest number of Lottery::MegaSena.
    return Lottery(isDuplaSena(layout) ? Lottery::DuplaSena : Lottery::MegaSena).highestNumber();
}

QuickGameText QuickGameText::read(const QString& text, SlipLayout layout)
{
    QuickGameText result;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() > MaximumBets) {
        result.error = QString::fromUtf8("O Jogo Rápido aceita no máximo 12 (doze) apostas e o "
                                         "texto tem %1 linhas.\rO processo foi cancelado.")
                           .arg(lines.size());
        return result;
    }
    const int highest = highestNumber(layout);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Trailing whitespace, including the '\r' of a CRLF line break, is stripped before the
        // length check.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        SlipNumbers numbers{};
        bool valid = line.size() == 17;
        // Each line must hold six two-digit numbers starting at characters 0, 3, 6, 9, 12 and 15,
        // each of the first five followed by a non-digit: "01-02-03-04-05-06" passes, and so does
        // any other non-digit separator. Every number must lie from 1 to the layout's highest
        // number, and none may repeat an earlier one on the line.
        for (int k = 0; valid && k < 6; ++k) {
            const QString digits = line.mid(3 * k, 2);
            valid = digits.size() == 2 && digits[0].isDigit() && digits[1].isDigit() &&
                    (k == 5 || !line[3 * k + 2].isDigit());
            numbers[k] = digits.toInt();
            valid = valid && numbers[k] >= 1 && numbers[k] <= highest &&
                    std::count(numbers.begin(), numbers.begin() + k, numbers[k]) == 0;
        }
        if (!valid) {
            result.error = QString::fromUtf8("A linha %1 do Jogo Rápido não é uma aposta válida:"
                                             "\r\"%2\"\rInforme seis dezenas diferentes de 01 a "
                                             "%3, com dois dígitos, separadas por um traço (-)."
                                             "\rO processo foi cancelado.")
                               .arg(i + 1)
                               .arg(line, ZerosEsquerda(highest, 2));
            // The first bad line ends the read and drops the bets already accepted, so the result
            // holds either every bet or none.
            result.bets.clear();
            return result;
        }
        result.bets << numbers;
    }
    return result;
}

QList<SlipBet> poolSlipBets(TForm_Dados& dados, int pool, int first)
{
    RowSet& apostas = *dados.SDS_Apostas;
    // The query is closed before its parameters change, so that opening it again runs with the new
    // values. If it cannot be opened, the list is empty.
    apostas.close();
    apostas.setParam(QStringLiteral("P_NR_JOGO"), pool);
    apostas.setParam(QStringLiteral("P_NR_APOSTA"), first);
    QList<SlipBet> bets;
    if (!apostas.open())
        return bets;
    const int numberColumn = apostas.fieldIndex(QStringLiteral("PK_TAB_240_NUR"));
    const int firstNumberColumn = apostas.fieldIndex(QStringLiteral("D1"));
    for (int row = 0; row < apostas.rowCount(); ++row) {
        SlipBet bet;
        bet.number = apostas.value(row, numberColumn).toInt();
        // The six numbers are read from the D1 column and the five columns after it, in column
        // order.
        for (int k = 0; k < 6; ++k)
            bet.numbers[k] = apostas.value(row, firstNumberColumn + k).toInt();
        bets << bet;
    }
    return bets;
}

void drawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    // y is the top of the text. The ascent, measured for the painter's device so that it is in
    // that device's dots, is added to get the baseline.
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

QStringList SlipPrinter::pictureNames()
{
    return {QLatin1String(PrintPictures::Clover), QLatin1String(PrintPictures::ProductMark)};
}

SlipPrinter::SlipPrinter(const SlipOptions& options, const PrintPictures& pictures)
    : m_options(options), m_pictures(pictures)
{
}

void SlipPrinter::drawFrame(QPainter& painter, int position, int slipNumber) const
{
    const QPoint origin = SlipGeometry::frameOrigin(position);
    const int f = origin.x();
    const int g = origin.y();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);

    // Header.
    painter.drawImage(QPoint(f + 25, g + 60), m_pictures.picture(PrintPictures::Clover));
    const bool virada = m_options.layout == SlipLayout::MegaVirada;
    QFont title = PrintFonts::heavySans(virada ? 20 : 22);
    title.setItalic(true);
    painter.setFont(title);
    const char* titles[] = {"DUPLA SENA", "MEGA SENA", "MEGA VIRADA"};
    // The title is chosen by the layout's enum value, so this array must follow the order of
    // SlipLayout.
    drawTextAt(painter, f + 395, g + 20, QLatin1String(titles[int(m_options.layout)]));
    title.setPointSize(12);
    painter.setFont(title);
    drawTextAt(painter, f + 395, g + 220, QStringLiteral("ZEPHANO"));
    painter.drawLine(f + 1900, g, f + 1900, g + 400);
    painter.drawRect(f, g, 1795, 400);

    // Footer.
    const int h = g + 2900;
    painter.drawImage(QPoint(f + 25, h + 30), m_pictures.picture(PrintPictures::ProductMark));
    QFont footer = PrintFonts::serif(10);
    footer.setBold(true);
    footer.setItalic(true);
    painter.setFont(footer);
    drawTextAt(painter, f + 660, h + 50, QStringLiteral("www.zephano.com.br"));
    drawTextAt(painter, f + 660, h + 160,
               QString::fromUtf8("Número: ") + ZerosEsquerda(slipNumber, 6));
    // Only slips at positions 1 and 2 get this line at the bottom of their frame.
    if (position <= 2)
        painter.drawLine(f, g + 3400, f + 1900, g + 3400);
    painter.drawLine(f + 1900, h, f + 1900, h + 300);
    painter.drawRect(f, h, 1795, 300);
}

void SlipPrinter::drawSlip(QPainter& painter, int position, int slipNumber) const
{
    drawFrame(painter, position, slipNumber);
    // The frame and the fixed option marks are drawn once per slip; drawBet() adds the number
    // marks of each area.
    for (const QRect& mark : SlipGeometry::slipMarks(m_options, position))
        painter.fillRect(mark, Qt::black);
}

void SlipPrinter::drawBet(QPainter& painter, int position, int area,
                          const SlipNumbers& numbers) const
{
    for (int number : numbers)
        painter.fillRect(SlipGeometry::numberMark(m_options.layout, position, area, number),
                         Qt::black);
}

void SlipPrinter::printQuickGame(PageSink& sink, const QList<SlipNumbers>& bets) const
{
    QPainter& painter = sink.painter();
    // Bets beyond one sheet are not printed, and no new page is started. Bet i goes to position i
    // / AreasPerSlip + 1, area i % AreasPerSlip, and a slip's frame is drawn with its first bet,
    // numbered i + 1.
    for (int i = 0; i < bets.size() && i < SlipGeometry::BetsPerSheet; ++i) {
        const int position = i / SlipGeometry::AreasPerSlip + 1;
        const int area = i % SlipGeometry::AreasPerSlip;
        if (area == 0)
            drawSlip(painter, position, i + 1);
        drawBet(painter, position, area, bets[i]);
    }
}

void SlipPrinter::printPoolSlips(PageSink& sink, const QList<SlipBet>& bets, int fromPage,
                                 int toPage) const
{
    QPainter& painter = sink.painter();
    const auto printed = [&](int page) {
        // fromPage 0 selects every page; otherwise only pages fromPage to toPage, each page
        // holding BetsPerSheet bets.
        return fromPage == 0 || (page >= fromPage && page <= toPage);
    };
    bool anyPagePrinted = false;
    for (int first = 0; first < bets.size(); first += SlipGeometry::BetsPerSheet) {
        const int page = first / SlipGeometry::BetsPerSheet + 1;
        if (fromPage != 0 && page > toPage)
            break;
        if (!printed(page))
            continue;
        // newPage() comes before each printed page except the first, so skipped pages leave no
        // blank sheets.
        if (anyPagePrinted)
            sink.newPage();
        anyPagePrinted = true;
        const int last = std::min<int>(first + SlipGeometry::BetsPerSheet, bets.size());
        for (int i = first; i < last; ++i) {
            const int onSheet = i - first;
            const int position = onSheet / SlipGeometry::AreasPerSlip + 1;
            const int area = onSheet % SlipGeometry::AreasPerSlip;
            if (area == 0)
                drawSlip(painter, position, bets[i].number);
            drawBet(painter, position, area, bets[i].numbers);
        }
        painter.setFont(PrintFonts::serif(10));
        // The page number is placed 600 dots left of the surface's right edge and 300 dots above
        // its bottom, in the sink's own dots.
        drawTextAt(painter, sink.width() - 600, sink.height() - 300,
                   QString::fromUtf8("Página: ") + QString::number(page));
    }
}

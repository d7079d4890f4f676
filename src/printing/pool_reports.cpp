/*
 * Builds the printed reports of one pool, the list of its bets and the list of its participants,
 * as monospaced text tables. Each report function reads the pool's row through addPoolHeadings,
 * declares its columns, then walks its own data-module query, adding one row of cells per record
 * and closing lines with the totals. TableReport only collects headings, columns, rows and closing
 * lines. Its render method lays them out on numbered pages of a recording device and returns those
 * pages with the text metrics. Each report function returns an empty optional, before anything is
 * drawn, when the pool row is missing or a query fails to open.
 */
#include "printing/pool_reports.h"

#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "pools/participantes.h"
#include "printing/print_resources.h"
#include "printing/slips.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Margins and line spacing in the recording device's dots. Each printed line, header or body,
// moves y down by LineStep.
constexpr int Left = 500;
constexpr int Top = 450;
constexpr int LineStep = 120;
constexpr int FontSize = 10;
// Characters of a line: the width of the page between margins.
constexpr int LineWidth = 78;

// The lottery's display name for the code stored in TIP_JOGO.
QString loteria(int code)
{
    return Lottery(code).displayName();
}

// The cell as text with leading and trailing blanks removed.
QString cell(const RowSet& rows, int row, const QString& column)
{
    return rows.value(row, column).toString().trimmed();
}

// Opens the pool row and reads its heading data into the report; false when the pool is not
// there or the database failed.
bool addPoolHeadings(TForm_Dados& dados, int pool, TableReport& report)
{
    // The pool's row is fetched by closing the shared query, setting PARM_NUR and reopening it.
    // Only row 0 is read.
    RowSet& jogos = *dados.SDS_Jogos;
    jogos.close();
    jogos.setParam(QStringLiteral("PARM_NUR"), pool);
    if (!jogos.open())
        return false;
    if (jogos.rowCount() == 0)
        return false;
    // Money headings print as "R$ " followed by the amount's display text.
    const auto money = [&](const char* column) {
        return QStringLiteral("R$ ") + jogos.money(0, QLatin1String(column)).toDisplayText();
    };
    report.addHeading(QStringLiteral("Jogo"), ZerosEsquerda(pool, 4));
    report.addHeading(QStringLiteral("Loteria"),
                      loteria(jogos.value(0, QStringLiteral("TIP_JOGO")).toInt()));
    report.addHeading(QString::fromUtf8("Descrição"), cell(jogos, 0, QStringLiteral("DESCRICAO")));
    report.addHeading(
        QStringLiteral("Data"),
        jogos.value(0, QStringLiteral("DTA_JOGO")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // For example, contests 12 to 15 print as "0012 a 0015".
    report.addHeading(QStringLiteral("Concursos"),
                      ZerosEsquerda(jogos.value(0, QStringLiteral("CONC_INICIAL")).toInt(), 4) +
                          QStringLiteral(" a ") +
                          ZerosEsquerda(jogos.value(0, QStringLiteral("CONC_FINAL")).toInt(), 4));
    report.addHeading(QStringLiteral("Apostas"),
                      QString::number(jogos.value(0, QStringLiteral("QTD_APOSTAS")).toInt()));
    report.addHeading(QStringLiteral("Jogadores"),
                      QString::number(jogos.value(0, QStringLiteral("QTD_JOGADORES")).toInt()));
    report.addHeading(QStringLiteral("Cotas"),
                      QString::number(jogos.value(0, QStringLiteral("QTD_COTAS")).toInt()));
    report.addHeading(QString::fromUtf8("Valor do bolão"), money("VAL_BOLAO"));
    report.addHeading(QStringLiteral("Valor da cota"), money("VAL_COTA"));
    report.addHeading(QString::fromUtf8("Prêmio"), money("VAL_PREMIO"));
    report.addHeading(QString::fromUtf8("Observação"), cell(jogos, 0, QStringLiteral("OBSERV")));
    return true;
}

} // namespace

TableReport::TableReport(QString title) : m_title(std::move(title)) {}

void TableReport::addHeading(const QString& label, const QString& value)
{
    m_headings.append({label, value});
}

void TableReport::addColumn(const QString& title, int width, bool alignRight)
{
    m_columns.append({title, width, alignRight});
}

void TableReport::addRow(const QStringList& cells)
{
    m_rows << cells;
}

void TableReport::addClosingLine(const QString& text)
{
    m_closingLines << text;
}

QStringList TableReport::headingLines() const
{
    // Two headings to a line, each in its half; one that does not fit its half, with a blank
    // before the next, takes a line of its own and goes on in the lines below, under its value.
    constexpr int Half = LineWidth / 2;
    const auto text = [this](int i) {
        return m_headings[i].first + QStringLiteral(": ") + m_headings[i].second;
    };
    QStringList lines;
    for (int i = 0; i < m_headings.size();) {
        const QString left = text(i);
        const bool paired = i + 1 < m_headings.size();
        // A pair needs the left text under 39 characters, so at least one blank follows it in its
        // half, and the right text within the other 39. For example, "Jogo: 0012" is padded to 39
        // and the next heading follows. When the left fits but the right does not, the left goes
        // alone through the wrapping path below, which keeps it whole.
        if (left.size() < Half && (!paired || text(i + 1).size() <= LineWidth - Half)) {
            lines << (paired ? left.leftJustified(Half, QLatin1Char(' ')) + text(i + 1) : left);
            i += paired ? 2 : 1;
            continue;
        }
        // Continuation lines are meant to start under the value: the label plus ": ". For example,
        // "Observação" gives 12 blanks.
        const QString indent(m_headings[i].first.size() + 2, QLatin1Char(' '));
        QString rest = left;
        while (rest.size() > LineWidth) {
            // At the last blank that keeps the line within the width, else at the width.
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), LineWidth);
            // lastIndexOf searches back from index 78 and returns -1 when there is no blank. A
            // missing blank, or one inside the indent, forces a hard cut at 78 characters, so
            // every pass shortens rest.
            if (cut <= indent.size())
                cut = LineWidth;
            lines << rest.left(cut).trimmed();
            rest = indent + rest.mid(cut).trimmed();
        }
        lines << rest;
        ++i;
    }
    return lines;
}

QString TableReport::rowText(const QStringList& cells) const
{
    QStringList parts;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        // A text longer than its column ends in "…", so the cut shows.
        QString text = cells.value(i);
        // For example, width 6 turns "1234567" into "12345…", exactly the width. A missing cell
        // prints blank, and cells past the last column are ignored.
        if (text.size() > column.width)
            text = text.left(column.width - 1) + QChar(0x2026);
        parts << (column.alignRight ? text.rightJustified(column.width, QLatin1Char(' '))
                                    : text.leftJustified(column.width, QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral("  "));
}

ReportDocument TableReport::render() const
{
    // The lines of the page header, then what the table needs on every page.
    QStringList headLines;
    headLines << QStringLiteral("ZEPHANO 2010") + QString::fromUtf8(" - Corvane Informática");
    headLines << m_title;
    headLines << QString(LineWidth, QLatin1Char('='));
    headLines << headingLines();
    headLines << QString(LineWidth, QLatin1Char('='));
    QStringList titles;
    QStringList rules;
    for (const Column& column : m_columns) {
        titles << column.title;
        rules << QString(column.width, QLatin1Char('-'));
    }
    // Only the blanks after the last title go: those before a right-aligned title place it.
    QString titleLine = rowText(titles);
    while (titleLine.endsWith(QLatin1Char(' ')))
        titleLine.chop(1);
    headLines << QString() << titleLine << rowText(rules);

    RecordingPaintDevice device;
    // Lines per page are the page height less the top margin and 600 dots, in steps of 120. A page
    // 7016 dots high would give (7016 - 450 - 600) / 120 = 49.
    const int pageLines = (device.pageSize().height() - Top - 600) / LineStep;
    // The header repeats on every page, so only the remaining lines carry rows. The minimum of one
    // keeps the division below valid even when the header fills the page.
    const int bodyLines = std::max(1, int(pageLines - headLines.size()));
    QStringList body;
    for (const QStringList& row : m_rows)
        body << rowText(row);
    // A blank line separates the last row from the closing lines, which may therefore fall on a
    // further page.
    body << QString() << m_closingLines;
    // Ceiling division: 100 body lines at 36 per page give 3 pages. An empty report still gets one
    // page.
    const int pageCount = std::max(1, int((body.size() + bodyLines - 1) / bodyLines));

    const QString printed = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    {
        // The sink and its painter exist only inside this block, which ends before the device's
        // pages are taken for the document.
        PageSink sink(device);
        QPainter& painter = sink.painter();
        painter.setPen(QPen(Qt::black, 1));
        painter.setFont(PrintFonts::mono(FontSize));
        for (int page = 0; page < pageCount; ++page) {
            // Only pages after the first are opened with newPage.
            if (page > 0)
                sink.newPage();
            int y = Top;
            for (const QString& line : headLines) {
                drawTextAt(painter, Left, y, line);
                y += LineStep;
            }
            // This page's slice of the body runs from page*bodyLines to the next page's start,
            // capped at the body's end. Empty lines are not drawn but still take their line.
            for (int i = page * bodyLines; i < std::min<int>((page + 1) * bodyLines, body.size());
                 ++i) {
                if (!body[i].isEmpty())
                    drawTextAt(painter, Left, y, body[i]);
                y += LineStep;
            }
            // The footer sits one line below the last line a page can hold, whatever the body
            // used, so it has the same place on every page. Its rule is drawn 30 dots above the
            // text and is 3900 dots wide.
            const int footer = Top + pageLines * LineStep + LineStep;
            painter.drawLine(Left, footer - 30, Left + 3900, footer - 30);
            const QString pageText =
                QString::fromUtf8("Página %1 de %2").arg(page + 1).arg(pageCount);
            drawTextAt(painter, Left, footer, QStringLiteral("Impresso em ") + printed);
            // Right-aligned by assuming 50 dots per character, so the text ends at the rule's
            // right end.
            drawTextAt(painter, Left + 3900 - 50 * int(pageText.size()), footer, pageText);
        }
    }

    ReportDocument document;
    document.title = m_title;
    document.pageSize = device.pageSize();
    document.pages = device.pages();
    document.left = Left;
    // The character width is measured on the digit '0' of the same font on the device.
    const QFontMetricsF metrics(PrintFonts::mono(FontSize), &device);
    document.charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    document.lineHeight = LineStep;
    return document;
}

namespace PoolReports {

QString betsTitle()
{
    return QStringLiteral("Listagem de Apostas de Um Jogo");
}

QString participantsTitle()
{
    return QStringLiteral("Listagem de Participantes de Um Jogo");
}

std::optional<ReportDocument> bets(TForm_Dados& dados, int pool)
{
    TableReport report(betsTitle());
    if (!addPoolHeadings(dados, pool, report))
        return std::nullopt;
    // Widths fit the cells: six two-digit numbers and five hyphens make the 17 characters of
    // "Dezenas".
    report.addColumn(QStringLiteral("Aposta"), 6, true);
    report.addColumn(QStringLiteral("Dezenas"), 17);
    report.addColumn(QStringLiteral("Valor R$"), 12, true);
    report.addColumn(QStringLiteral("Conc."), 6, true);
    report.addColumn(QStringLiteral("Acertos"), 9, true);
    report.addColumn(QString::fromUtf8("Prêmio R$"), 14, true);

    RowSet& apostas = *dados.SDS_Apostas;
    apostas.close();
    apostas.setParam(QStringLiteral("P_NR_JOGO"), pool);
    apostas.setParam(QStringLiteral("P_NR_APOSTA"), 0);
    if (!apostas.open())
        return std::nullopt;
    Money total;
    for (int row = 0; row < apostas.rowCount(); ++row) {
        QStringList numbers;
        for (int k = 1; k <= 6; ++k)
            numbers << ZerosEsquerda(apostas.value(row, QStringLiteral("D%1").arg(k)).toInt(), 2);
        const Money value = apostas.money(row, QStringLiteral("VAL_APOSTA"));
        // The total sums every bet's value for the closing line.
        total += value;
        const QVariant contest = apostas.value(row, QStringLiteral("CONF_CONC"));
        const QVariant hits = apostas.value(row, QStringLiteral("CONF_ACERTO"));
        QString hitsText;
        // Checking cells stay blank while null. A hits value of -99 prints "Rejeitada", and any
        // other value prints as two digits.
        if (hits.isValid() && !hits.isNull())
            hitsText =
                hits.toInt() == -99 ? QStringLiteral("Rejeitada") : ZerosEsquerda(hits.toInt(), 2);
        const QVariant prize = apostas.value(row, QStringLiteral("CONF_PREMIO"));
        report.addRow(
            {ZerosEsquerda(apostas.value(row, QStringLiteral("PK_TAB_240_NUR")).toInt(), 6),
             numbers.join(QLatin1Char('-')), value.toDisplayText(),
             contest.isNull() ? QString() : ZerosEsquerda(contest.toInt(), 4), hitsText,
             prize.isNull() ? QString() : Money::fromVariant(prize).toDisplayText()});
    }
    report.addClosingLine(QStringLiteral("Total de apostas: %1    Valor total: R$ %2")
                              .arg(apostas.rowCount())
                              .arg(total.toDisplayText()));
    return report.render();
}

std::optional<ReportDocument> participants(TForm_Dados& dados, int pool)
{
    TableReport report(participantsTitle());
    if (!addPoolHeadings(dados, pool, report))
        return std::nullopt;
    report.addColumn(QString::fromUtf8("Nº"), 6, true);
    report.addColumn(QStringLiteral("Participante"), 38);
    report.addColumn(QStringLiteral("Cotas"), 6, true);
    report.addColumn(QStringLiteral("Pago"), 4);
    report.addColumn(QString::fromUtf8("Prêmio R$"), 14, true);

    RowSet& particip = *dados.SDS_Particip;
    particip.close();
    particip.setParam(QStringLiteral("P_NR_JOGO"), pool);
    if (!particip.open())
        return std::nullopt;
    // One prize per participant row, in query order. QList::value gives a default Money for a row
    // past the list's end. The same split supplies the closing totals.
    const PrizeShares::Split prizes = Participantes::premios(dados, pool, particip);
    int shares = 0;
    for (int row = 0; row < particip.rowCount(); ++row) {
        // Columns are read by position: 0 number, 1 name, 2 shares, 3 paid flag. The shares are
        // summed for the closing line.
        shares += particip.value(row, 2).toInt();
        report.addRow({ZerosEsquerda(particip.value(row, 0).toInt(), 4),
                       particip.value(row, 1).toString().trimmed(),
                       QString::number(particip.value(row, 2).toInt()),
                       particip.value(row, 3).toString().trimmed(),
                       prizes.prizes.value(row).toDisplayText()});
    }
    report.addClosingLine(QStringLiteral("Total de participantes: %1    Total de cotas: %2")
                              .arg(particip.rowCount())
                              .arg(shares));
    // The split's total texts share one line, four blanks apart.
    report.addClosingLine(Participantes::textosTotais(prizes).join(QStringLiteral("    ")));
    return report.render();
}

} // namespace PoolReports

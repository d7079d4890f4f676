/*
 * Turns the lines of the operator's result page into contests, one ResultRow per draw. parse first
 * reads the lines as an HTML table through PageTable::read. A header row naming Concurso and a
 * date, with more cells than the older record, leads to parseLaterLayout, which maps columns by
 * name onto older-record cell positions through ColumnMap; otherwise parseOlderLayout gathers one
 * "<td>" cell per line until a record is full. Both paths hand each record's cells and their line
 * indexes to Record, whose conversions throw CellError at the first bad cell. That error becomes
 * the page's failure, and the contests read so far are dropped.
 */
#include "results/operator_page.h"

#include "data/lottery.h"
#include "data/shared_routines.h"
#include "results/page_table.h"

#include <algorithm>
#include <optional>

namespace {

// Matched literally, so a line whose cell opens with attributes, such as "<td class=x>", yields no
// cell in the older layout.
const QString CellOpen = QStringLiteral("<td>");
const QString CellClose = QStringLiteral("</td>");

// A failed conversion: the cell (1-based within its record) and why.
struct CellError
{
    // This is the 1-based position in the older record, even for the later layout, where
    // parseLaterLayout turns it back into a column through the cell map.
    int cell;
    QString reason;
};

// The cells of one record with the line each came from.
class Record
{
public:
    // Keeps references to the cell and line lists, so the lists must outlive the record; each
    // record here lives only within one loop pass. cells[i] and lines[i] describe cell i + 1, and
    // lines hold 0-based line indexes.
    Record(int lottery, const QStringList& cells, const std::vector<int>& lines)
        : m_lottery(lottery), m_cells(cells), m_lines(lines)
    {
    }

    // Both accessors take the 1-based cell number, which must lie within the list.
    int lineOf(int cell) const { return m_lines[cell - 1]; }
    const QString& text(int cell) const { return m_cells[cell - 1]; }

    // Reads the cell in base 10 and checks the closed range low..high. With low 1, "0" throws the
    // out-of-range error and "7a" the not-a-number error, each naming the cell given.
    int integer(int cell, int low, int high) const
    {
        bool ok = false;
        const int value = text(cell).toInt(&ok, 10);
        if (!ok)
            throw CellError{cell, QStringLiteral("%1 não é um número inteiro válido")
                                      .arg(PageTable::quoted(text(cell)))};
        if (value < low || value > high)
            throw CellError{
                cell,
                QStringLiteral("%1 fora do intervalo de %2 a %3").arg(value).arg(low).arg(high)};
        return value;
    }

    // "7/3/1996" converts, while an impossible date such as "31/2/2000" is not valid and throws.
    QDate date(int cell) const
    {
        const QDate value = QDate::fromString(text(cell), QStringLiteral("d/M/yyyy"));
        if (!value.isValid())
            throw CellError{
                cell,
                QStringLiteral("%1 não é uma data válida").arg(PageTable::quoted(text(cell)))};
        return value;
    }

    // Money::fromText decides which texts are sums in reais; any text it rejects throws with this
    // cell's number.
    Money prize(int cell) const
    {
        const std::optional<Money> value = Money::fromText(text(cell));
        if (!value)
            throw CellError{
                cell,
                QStringLiteral("%1 não é um valor em reais").arg(PageTable::quoted(text(cell)))};
        return *value;
    }

    // Six numbers from `first` on, ascending; repeated numbers make no draw.
    std::array<int, 6> numbers(int first) const
    {
        // Each number must lie between 1 and the lottery's highest number. Sorting first lets
        // adjacent_find spot a repeat: {5, 9, 5, ...} sorts to {5, 5, 9, ...} and throws, naming
        // the first of the six cells rather than the repeated one.
        const int highest = Lottery(m_lottery).highestNumber();
        std::array<int, 6> values{};
        for (int i = 0; i < 6; ++i)
            values[i] = integer(first + i, 1, highest);
        std::sort(values.begin(), values.end());
        if (std::adjacent_find(values.begin(), values.end()) != values.end())
            throw CellError{first, QStringLiteral("dezena repetida no sorteio")};
        return values;
    }

    // Converts in a fixed order and stops at the first bad cell. Mega-Sena reads cells 1, 2, 3 to
    // 8, 10 to 15 and 19. Dupla Sena reads 1, 2, 10, 11, the second draw's numbers 14 to 19, then
    // 22 to 26, the first draw's numbers 3 to 8, and last 20 and 21; with several bad cells, the
    // first one checked is reported. Cells not listed, such as 9, are never read.
    OperatorPage::Contest contest() const
    {
        // The largest int: a winner count may be any non-negative int.
        constexpr int MaxCount = 2147483647;
        OperatorPage::Contest result;
        ResultRow row;
        row.contest = integer(1, 1, OperatorPage::HighestContest);
        result.contest = row.contest;
        row.date = date(2);
        row.winners16 = integer(10, 0, MaxCount);
        row.prize16 = prize(11);
        if (m_lottery == Lottery::MegaSena) {
            // Mega-Sena's single draw copies its six-hit figures into winners26 and prize26 as
            // well, the pair each Dupla Sena row fills from its own draw.
            row.drawCode = 60;
            row.numbers = numbers(3);
            row.winners26 = row.winners16;
            row.prize26 = row.prize16;
            row.winners25 = integer(12, 0, MaxCount);
            row.prize25 = prize(13);
            row.winners24 = integer(14, 0, MaxCount);
            row.prize24 = prize(15);
            row.observ = QStringLiteral("Estimativa: ") + text(19);
            result.rows.push_back(row);
            return result;
        }
        // Converted before the first draw's numbers; the order only decides which bad cell is
        // reported first.
        const std::array<int, 6> second = numbers(14);
        row.winners25 = integer(22, 0, MaxCount);
        row.prize25 = prize(23);
        row.winners24 = integer(24, 0, MaxCount);
        row.prize24 = prize(25);
        row.observ = QStringLiteral("Estimativa: ") + text(26);
        // Each row carries the six-hit figures of its own draw, which the checking of bets
        // pays; the first draw's figures are also kept in the P16 pair of both rows.
        row.drawCode = 1;
        row.numbers = numbers(3);
        row.winners26 = row.winners16;
        row.prize26 = row.prize16;
        result.rows.push_back(row);
        // push_back stored a copy, so this second row starts from the first and only the draw
        // code, numbers and six-hit pair change.
        row.drawCode = 2;
        row.numbers = second;
        row.winners26 = integer(20, 0, MaxCount);
        row.prize26 = prize(21);
        result.rows.push_back(row);
        return result;
    }

private:
    int m_lottery;
    // References, not copies: the lists belong to the caller, as the constructor notes.
    const QStringList& m_cells;
    const std::vector<int>& m_lines;
};

// Removes these four characters anywhere in the text, then trims from both ends every character at
// or below the blank, which covers the other control characters too; inner blanks stay. For
// example "\t 12 3\r" becomes "12 3".
QString dropLineCharacters(QString text)
{
    text.remove(QChar(0));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) <= QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) <= QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// "Linha 12 (concurso 0007, célula 3): reason." for a record that does not convert; `place`
// names the cell ("célula 3") or the column ("coluna "Rateio_Sena"").
QString recordFailure(const Record& record, const CellError& error, const QString& place)
{
    // When the first cell reads as a number, it is shown through ZerosEsquerda with width 4;
    // otherwise its shortened text is shown. The line is that of the failing cell, made 1-based.
    bool known = false;
    const int contest = record.text(1).toInt(&known);
    return QStringLiteral("Linha %1 (concurso %2, %3): %4.")
        .arg(record.lineOf(error.cell) + 1)
        .arg(known ? ZerosEsquerda(contest, 4) : PageTable::shortened(record.text(1)))
        .arg(place, error.reason);
}

// Wraps a title already taken out of its tags so lotteryOfTitle can look for the lottery names; an
// empty title gives 0.
int lotteryOfTitleText(const QString& title)
{
    return OperatorPage::lotteryOfTitle(QStringLiteral("<title>") + title +
                                        QStringLiteral("</title>"));
}

// Used when no lottery can be told from the page; parse also puts it before a reading failure in
// that case.
const QString NeitherLayout = QString::fromUtf8(
    "Formato de página não reconhecido: esperava-se o título \"Dupla Sena\" ou \"Mega-sena\" na "
    "terceira linha, seguido de uma célula <td> por linha, ou uma tabela cuja linha de "
    "cabeçalho nomeia as colunas Concurso, Data Sorteio, as dezenas, Ganhadores_Sena, "
    "Rateio_Sena, Ganhadores_Quina, Rateio_Quina, Ganhadores_Quadra, Rateio_Quadra e "
    "Estimativa_Prêmio.");

// A header name as it is matched: lower case, without accents ("1ª" reads "1a"), words
// separated by single blanks.
QString columnKey(const QString& name)
{
    // NFKD splits accented letters into a base letter and a combining mark and turns "ª" into "a";
    // marks are then dropped and any other non-alphanumeric character becomes a blank.
    // "Estimativa_Prêmio" gives "estimativa premio", and "1ª  Dezena" gives "1a dezena".
    const QString decomposed = name.normalized(QString::NormalizationForm_KD).toLower();
    QString key;
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue;
        key += c.isLetterOrNumber() ? c : QChar(QLatin1Char(' '));
    }
    return key.simplified();
}

// Where the later layout's columns go in the cells of an older record (1-based), found by
// their header names. Dupla Sena lists the six numbers of both draws and the six-hit figures
// of both draws in draw order; the older record holds one set of five- and four-hit figures,
// those listed last.
class ColumnMap
{
public:
    // Sorts each header column by its key, with the tests tried in order, so a key holding
    // "dezena" is never taken as a prize column. "concurso" must be the whole key, and the last
    // such column wins, as for "estimativa"; the date is the first key starting with "data".
    // Number and prize columns keep the page's left-to-right order, which cellColumns relies on.
    ColumnMap(const PageTable::Row& header, int lottery) : m_lottery(lottery)
    {
        for (int column = 0; column < static_cast<int>(header.cells.size()); ++column) {
            const QString key = columnKey(header.cells[column].text);
            const auto has = [&key](const char* word) { return key.contains(QLatin1String(word)); };
            if (key == QLatin1String("concurso"))
                m_contest = column;
            else if (key.startsWith(QLatin1String("data")) && m_date < 0)
                m_date = column;
            else if (has("dezena"))
                m_numbers.push_back(column);
            else if (has("estimativa"))
                m_estimate = column;
            else if (has("ganhadores") || has("rateio")) {
                // Index 1 for "rateio" (prize per winner), 0 for "ganhadores"; a key naming none
                // of sena, quina or quadra is ignored.
                const int prize = has("rateio") ? 1 : 0;
                if (has("sena"))
                    m_six[prize].push_back(column);
                else if (has("quina"))
                    m_five[prize].push_back(column);
                else if (has("quadra"))
                    m_four[prize].push_back(column);
            }
        }
    }

    // Empty when every column is there; otherwise what is missing.
    QString missing() const
    {
        // The numbers need exactly 6 columns per draw; the six-hit pairs need one column per draw,
        // and the five- and four-hit pairs at least one each. An empty result is what
        // parseLaterLayout requires before calling cellColumns, which then indexes the lists
        // without checks.
        const bool dupla = m_lottery == Lottery::DuplaSena;
        const std::size_t draws = dupla ? 2 : 1;
        QStringList absent;
        if (m_contest < 0)
            absent << QStringLiteral("Concurso");
        if (m_date < 0)
            absent << QStringLiteral("Data Sorteio");
        if (m_numbers.size() != 6 * draws)
            absent << (dupla ? QString::fromUtf8("1ª a 6ª Dezena de cada sorteio (12 colunas)")
                             : QString::fromUtf8("1ª a 6ª Dezena (6 colunas)"));
        const char* const names[3][2] = {{"Ganhadores_Sena", "Rateio_Sena"},
                                         {"Ganhadores_Quina", "Rateio_Quina"},
                                         {"Ganhadores_Quadra", "Rateio_Quadra"}};
        // Each entry points at a two-element array, so tiers[tier][prize] is the column list of
        // that tier and kind.
        const std::vector<int>* tiers[3] = {m_six, m_five, m_four};
        for (int tier = 0; tier < 3; ++tier)
            for (int prize = 0; prize < 2; ++prize)
                if (tiers[tier][prize].size() < (tier == 0 ? draws : 1))
                    absent << QLatin1String(names[tier][prize]) +
                                  (tier == 0 && dupla ? QStringLiteral(" de cada sorteio")
                                                      : QString());
        if (m_estimate < 0)
            absent << QString::fromUtf8("Estimativa_Prêmio");
        return absent.join(QStringLiteral(", "));
    }

    // The column of each cell of the older record; -1 for the cells it does not use.
    std::vector<int> cellColumns() const
    {
        // Example: Mega-Sena numbers in columns 2 to 7 put columns 2 to 7 in cells 3 to 8. Six-hit
        // figures come from the first matching column, or from the first two in order for Dupla
        // Sena; five- and four-hit figures come from the last.
        const bool dupla = m_lottery == Lottery::DuplaSena;
        std::vector<int> columns(dupla ? OperatorPage::DuplaSenaCells : OperatorPage::MegaSenaCells,
                                 -1);
        const auto put = [&columns](int cell, int column) { columns[cell - 1] = column; };
        put(1, m_contest);
        put(2, m_date);
        for (int i = 0; i < 6; ++i)
            put(3 + i, m_numbers[i]);
        put(10, m_six[0].front());
        put(11, m_six[1].front());
        if (!dupla) {
            put(12, m_five[0].back());
            put(13, m_five[1].back());
            put(14, m_four[0].back());
            put(15, m_four[1].back());
            put(19, m_estimate);
            return columns;
        }
        for (int i = 0; i < 6; ++i)
            put(14 + i, m_numbers[6 + i]);
        put(20, m_six[0][1]);
        put(21, m_six[1][1]);
        put(22, m_five[0].back());
        put(23, m_five[1].back());
        put(24, m_four[0].back());
        put(25, m_four[1].back());
        put(26, m_estimate);
        return columns;
    }

private:
    int m_lottery;
    int m_contest = -1;
    int m_date = -1;
    int m_estimate = -1;
    std::vector<int> m_numbers;
    // [0]: winners, [1]: prize per winner.
    std::vector<int> m_six[2];
    std::vector<int> m_five[2];
    std::vector<int> m_four[2];
};

// Any lottery other than Mega-Sena, including 0 for an unknown title, gets the Dupla Sena size.
int olderRecordSize(int lottery)
{
    return lottery == Lottery::MegaSena ? OperatorPage::MegaSenaCells
                                        : OperatorPage::DuplaSenaCells;
}

// The header row of the later layout: header cells naming "Concurso" and a date, more of them
// than the older record has cells (the later layout adds the winners' city and state to
// Mega-Sena and each draw's five- and four-hit figures to Dupla Sena). The older layout's own
// header row names one column per cell of its record: its cells are read by position.
const PageTable::Row* laterHeader(const PageTable::Table& table, int lottery)
{
    // Only rows made entirely of header cells count, and the first one naming both Concurso and a
    // date decides. When its cell count equals the older record size, no other row is tried; with
    // an unknown title, it is compared with 26.
    for (const PageTable::Row& row : table.rows) {
        if (!row.isHeader())
            continue;
        bool contest = false;
        bool date = false;
        for (const PageTable::Cell& cell : row.cells) {
            const QString key = columnKey(cell.text);
            contest = contest || key == QLatin1String("concurso");
            date = date || key.startsWith(QLatin1String("data"));
        }
        if (!contest || !date)
            continue;
        if (static_cast<int>(row.cells.size()) == olderRecordSize(lottery))
            return nullptr;
        return &row;
    }
    return nullptr;
}

OperatorPage::Page parseLaterLayout(const PageTable::Table& table, const PageTable::Row& header)
{
    OperatorPage::Page page;
    // The lottery comes from the table's title alone; 0 marks the page as of neither layout.
    page.lottery = lotteryOfTitleText(table.title);
    if (page.lottery == 0) {
        page.failure = QString::fromUtf8("Formato de página não reconhecido: o título %1 não "
                                         "nomeia a \"Dupla Sena\" nem a \"Mega-sena\".")
                           .arg(PageTable::quoted(table.title));
        return page;
    }
    const ColumnMap map(header, page.lottery);
    const QString missing = map.missing();
    if (!missing.isEmpty()) {
        // Set back to 0 so the page reads as of neither layout, with the missing columns as what
        // was expected.
        page.lottery = 0;
        page.failure = QString::fromUtf8("Formato de página não reconhecido: a linha de "
                                         "cabeçalho (linha %1) não tem as colunas %2.")
                           .arg(header.line + 1)
                           .arg(missing);
        return page;
    }
    const std::vector<int> cellColumns = map.cellColumns();
    const std::size_t columnCount = header.cells.size();
    // Rows still covered by a "rowspan" of the last contest row: the further winning cities.
    int cityRows = 0;
    // The header points into table.rows, so its offset from data() gives its index; reading starts
    // on the row after it.
    auto row = table.rows.begin() + (&header - table.rows.data()) + 1;
    for (; row != table.rows.end(); ++row) {
        // A row of only empty cells, or any further header row, is skipped wherever it stands.
        const bool blank =
            std::all_of(row->cells.begin(), row->cells.end(),
                        [](const PageTable::Cell& cell) { return cell.text.isEmpty(); });
        if (row->isHeader() || blank)
            continue;
        // Example: a contest row whose used cells carry rowspan="3" sets cityRows to 2, so the
        // next two rows with fewer cells than the header are skipped as further cities. A row as
        // wide as the header is read as a contest even then.
        if (cityRows > 0 && row->cells.size() < columnCount) {
            --cityRows;
            continue;
        }
        // Any other width ends the reading, with no contest kept.
        if (row->cells.size() != columnCount) {
            page.failure = QString::fromUtf8("Linha %1: a linha da tabela tem %2 células e o "
                                             "cabeçalho tem %3 colunas.")
                               .arg(row->line + 1)
                               .arg(row->cells.size())
                               .arg(columnCount);
            page.contests.clear();
            return page;
        }
        cityRows = 0;
        QStringList cells;
        std::vector<int> lines;
        // There is one entry per older-record cell: an unused cell gets empty text and the row's
        // line. Only the spans of used cells set cityRows, to the largest minus one.
        for (int column : cellColumns) {
            const PageTable::Cell* cell = column < 0 ? nullptr : &row->cells[column];
            cells << (cell ? cell->text : QString());
            lines.push_back(cell ? cell->line : row->line);
            if (cell)
                cityRows = std::max(cityRows, cell->rowSpan - 1);
        }
        const Record record(page.lottery, cells, lines);
        try {
            page.contests.push_back(record.contest());
            page.contests.back().line = record.lineOf(1) + 1;
        } catch (const CellError& error) {
            // Every cell contest() reads has a column in the map, so the index here is never -1.
            const QString column = header.cells[cellColumns[error.cell - 1]].text;
            page.failure =
                recordFailure(record, error, QStringLiteral("coluna ") + PageTable::quoted(column));
            page.contests.clear();
            return page;
        }
    }
    return page;
}

OperatorPage::Page parseOlderLayout(const QStringList& lines)
{
    OperatorPage::Page page;
    // The older layout names its lottery on the third line, index 2. Fewer lines, or a title
    // naming neither lottery, give the general layout failure.
    page.lottery = lines.size() < 3 ? 0 : OperatorPage::lotteryOfTitle(lines.at(2));
    if (page.lottery == 0) {
        page.failure = NeitherLayout;
        return page;
    }
    const int recordSize = olderRecordSize(page.lottery);
    QStringList cells;
    std::vector<int> cellLines;
    const int lineCount = static_cast<int>(lines.size());
    for (int index = 0; index < lineCount; ++index) {
        const QString& line = lines.at(index);
        // Only the first "<td>" cell of a line counts. A line with no cell, or an empty one, adds
        // nothing, so the next non-empty cell takes that position.
        const QString cell = OperatorPage::cellOf(line);
        if (cell.isEmpty())
            continue;
        // Checked only on lines holding a cell; the whole line, tags included, is measured.
        if (line.size() > OperatorPage::MaxLineLength) {
            page.failure = QString::fromUtf8("Linha %1: linha com %2 caracteres (o máximo é %3): "
                                             "%4.")
                               .arg(index + 1)
                               .arg(line.size())
                               .arg(OperatorPage::MaxLineLength)
                               .arg(PageTable::quoted(line.trimmed()));
            page.contests.clear();
            return page;
        }
        cells << cell;
        cellLines.push_back(index);
        // Each time recordSize cells are collected they form one record; cells left after the last
        // full record are not converted.
        if (cells.size() < recordSize)
            continue;
        const Record record(page.lottery, cells, cellLines);
        try {
            page.contests.push_back(record.contest());
            page.contests.back().line = record.lineOf(1) + 1;
        } catch (const CellError& error) {
            page.failure =
                recordFailure(record, error, QStringLiteral("célula %1").arg(error.cell));
            page.contests.clear();
            return page;
        }
        // Cleared only after conversion, since Record holds references to these lists.
        cells.clear();
        cellLines.clear();
    }
    return page;
}

} // namespace

// Looks for "</title>" after the first "<title>" on the same line; 7 is the length of "<title>".
// Both names match only in this exact case, so a title reading "Mega-Sena" fails the first test.
int OperatorPage::lotteryOfTitle(const QString& line)
{
    const qsizetype open = line.indexOf(QStringLiteral("<title>"));
    const qsizetype close = open < 0 ? -1 : line.indexOf(QStringLiteral("</title>"), open);
    if (close < 0)
        return 0;
    const QString title = line.mid(open + 7, close - open - 7);
    // Mega-Sena wins when both names occur.
    if (title.contains(QStringLiteral("Mega-sena")))
        return Lottery::MegaSena;
    if (title.contains(QStringLiteral("Dupla Sena")))
        return Lottery::DuplaSena;
    return 0;
}

// Both tags must be on this line, the closing one after the opening: "<tr><td> 0012 </td></tr>"
// gives "0012".
QString OperatorPage::cellOf(const QString& line)
{
    const qsizetype open = line.indexOf(CellOpen);
    if (open < 0)
        return {};
    const qsizetype start = open + CellOpen.size();
    const qsizetype close = line.indexOf(CellClose, start);
    if (close < 0)
        return {};
    return dropLineCharacters(line.mid(start, close - start));
}

OperatorPage::Page OperatorPage::parse(const QStringList& lines,
                                       const std::function<void(int, int)>& progress)
{
    // Progress is reported only during this reading; the older layout's later pass over the lines
    // reports none.
    const PageTable::Table table = PageTable::read(lines, progress);
    if (!table.failure.isEmpty()) {
        Page page;
        // When the reading stopped, the table may be partial, so the lottery is tried from the
        // third line first, as in the older layout, then from whatever title was read.
        page.lottery = lines.size() < 3 ? 0 : lotteryOfTitle(lines.at(2));
        if (page.lottery == 0)
            page.lottery = lotteryOfTitleText(table.title);
        page.failure = table.failure;
        // A page too damaged to tell its lottery is of neither layout.
        if (page.lottery == 0)
            page.failure = NeitherLayout + QLatin1Char(' ') + table.failure;
        return page;
    }
    // The header test uses the lottery of the table's title. When no later header is found, the
    // raw lines are parsed again by position, with the lottery taken from the third line.
    if (const PageTable::Row* header = laterHeader(table, lotteryOfTitleText(table.title)))
        return parseLaterLayout(table, *header);
    return parseOlderLayout(lines);
}

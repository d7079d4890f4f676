#include "results/operator_page.h"

#include "data/shared_routines.h"

#include <algorithm>
#include <optional>

namespace {

const QString CellOpen = QStringLiteral("<td>");
const QString CellClose = QStringLiteral("</td>");

// A failed conversion: the cell (1-based within its record) and why.
struct CellError
{
    int cell;
    QString reason;
};

// The cells of one record with the line each came from.
class Record
{
public:
    Record(int lottery, const QStringList& cells, const std::vector<int>& lines)
        : m_lottery(lottery), m_cells(cells), m_lines(lines)
    {
    }

    int lineOf(int cell) const { return m_lines[cell - 1]; }
    const QString& text(int cell) const { return m_cells[cell - 1]; }

    int integer(int cell, int low, int high) const
    {
        bool ok = false;
        const int value = text(cell).toInt(&ok, 10);
        if (!ok)
            throw CellError{
                cell, QStringLiteral("\"%1\" não é um número inteiro válido").arg(text(cell))};
        if (value < low || value > high)
            throw CellError{
                cell,
                QStringLiteral("%1 fora do intervalo de %2 a %3").arg(value).arg(low).arg(high)};
        return value;
    }

    QDate date(int cell) const
    {
        const QDate value = QDate::fromString(text(cell), QStringLiteral("d/M/yyyy"));
        if (!value.isValid())
            throw CellError{cell, QStringLiteral("\"%1\" não é uma data válida").arg(text(cell))};
        return value;
    }

    Money prize(int cell) const
    {
        const std::optional<Money> value = Money::fromText(text(cell));
        if (!value)
            throw CellError{cell, QStringLiteral("\"%1\" não é um valor em reais").arg(text(cell))};
        return *value;
    }

    // Six numbers from `first` on, ascending; repeated numbers make no draw.
    std::array<int, 6> numbers(int first) const
    {
        const int highest = m_lottery == ResultImport::MegaSena ? 60 : 50;
        std::array<int, 6> values{};
        for (int i = 0; i < 6; ++i)
            values[i] = integer(first + i, 1, highest);
        std::sort(values.begin(), values.end());
        if (std::adjacent_find(values.begin(), values.end()) != values.end())
            throw CellError{first, QStringLiteral("dezena repetida no sorteio")};
        return values;
    }

    OperatorPage::Contest contest() const
    {
        constexpr int MaxCount = 2147483647;
        OperatorPage::Contest result;
        ResultRow row;
        row.contest = integer(1, 1, MaxCount);
        result.contest = row.contest;
        row.date = date(2);
        row.winners16 = integer(10, 0, MaxCount);
        row.prize16 = prize(11);
        if (m_lottery == ResultImport::MegaSena) {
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
        row.drawCode = 2;
        row.numbers = second;
        row.winners26 = integer(20, 0, MaxCount);
        row.prize26 = prize(21);
        result.rows.push_back(row);
        return result;
    }

private:
    int m_lottery;
    const QStringList& m_cells;
    const std::vector<int>& m_lines;
};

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

} // namespace

int OperatorPage::lotteryOfTitle(const QString& line)
{
    const qsizetype open = line.indexOf(QStringLiteral("<title>"));
    const qsizetype close = open < 0 ? -1 : line.indexOf(QStringLiteral("</title>"), open);
    if (close < 0)
        return 0;
    const QString title = line.mid(open + 7, close - open - 7);
    // Mega-Sena wins when both names occur.
    if (title.contains(QStringLiteral("Mega-sena")))
        return ResultImport::MegaSena;
    if (title.contains(QStringLiteral("Dupla Sena")))
        return ResultImport::DuplaSena;
    return 0;
}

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
    Page page;
    if (lines.size() < 3)
        return page;
    page.lottery = lotteryOfTitle(lines.at(2));
    if (page.lottery == 0)
        return page;
    const int recordSize = page.lottery == ResultImport::MegaSena ? MegaSenaCells : DuplaSenaCells;
    QStringList cells;
    std::vector<int> cellLines;
    const int lineCount = static_cast<int>(lines.size());
    for (int index = 0; index < lineCount; ++index) {
        if (progress)
            progress(index, lineCount);
        const QString cell = cellOf(lines.at(index));
        if (cell.isEmpty())
            continue;
        cells << cell;
        cellLines.push_back(index);
        if (cells.size() < recordSize)
            continue;
        const Record record(page.lottery, cells, cellLines);
        try {
            page.contests.push_back(record.contest());
            page.contests.back().line = record.lineOf(1) + 1;
        } catch (const CellError& error) {
            bool known = false;
            const int contest = cells.first().toInt(&known);
            page.failure = QStringLiteral("Linha %1 (concurso %2, célula %3): %4.")
                               .arg(record.lineOf(error.cell) + 1)
                               .arg(known ? ZerosEsquerda(contest, 4) : cells.first())
                               .arg(error.cell)
                               .arg(error.reason);
            page.contests.clear();
            return page;
        }
        cells.clear();
        cellLines.clear();
    }
    return page;
}

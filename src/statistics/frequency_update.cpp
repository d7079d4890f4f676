#include "statistics/frequency_update.h"

#include "common/message_area.h"
#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "statistics/combinations.h"
#include "statistics/frequency_tables.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int NumbersPerDraw = 6;

struct Draw
{
    int contest = 0;
    int drawCode = 0;
    QDate date;
    Combinations::Tuple numbers{};
};

// The counters of one run, kept only for combinations that occurred.
struct TouchedRow
{
    Combinations::Tuple numbers{};
    int drawCode = 0;
    int occurrences = 0;
    int lastContest = 0;
    QDate lastDate;
};

bool inKeyOrder(const TouchedRow& a, const TouchedRow& b)
{
    return a.numbers != b.numbers ? a.numbers < b.numbers : a.drawCode < b.drawCode;
}

class Counter
{
public:
    Counter(int size, const std::vector<int>& codes)
        : m_size(size), m_codes(codes),
          m_touchedByRank(
              codes.size(),
              std::vector<std::int32_t>(Combinations::binomial(Combinations::MaxNumber, size), -1))
    {
        Combinations::forEach(NumbersPerDraw, size, [&](const Combinations::Tuple& positions) {
            m_positions.push_back(positions);
        });
    }

    // Draws come in ascending contest order, so the latest contest writes last.
    void add(const Draw& draw)
    {
        const auto code = std::find(m_codes.begin(), m_codes.end(), draw.drawCode);
        std::vector<std::int32_t>& rowOfRank = m_touchedByRank[code - m_codes.begin()];
        for (const Combinations::Tuple& positions : m_positions) {
            Combinations::Tuple numbers{};
            for (int i = 0; i < m_size; ++i)
                numbers[i] = draw.numbers[positions[i] - 1];
            // A combination no table row can hold (a number out of range, or numbers not
            // strictly ascending) matches nothing.
            if (!storable(numbers))
                continue;
            std::int32_t& touchedIndex = rowOfRank[Combinations::rank(numbers, m_size)];
            if (touchedIndex < 0) {
                touchedIndex = static_cast<std::int32_t>(m_touched.size());
                m_touched.push_back({numbers, draw.drawCode, 0, 0, {}});
            }
            TouchedRow& row = m_touched[touchedIndex];
            ++row.occurrences;
            row.lastContest = draw.contest;
            row.lastDate = draw.date;
        }
    }

    // In the order of the table's unique key, which is also the order rows were created in.
    std::vector<TouchedRow> rowsInKeyOrder()
    {
        std::sort(m_touched.begin(), m_touched.end(), inKeyOrder);
        return std::move(m_touched);
    }

private:
    bool storable(const Combinations::Tuple& numbers) const
    {
        for (int i = 0; i < m_size; ++i) {
            const int low = i == 0 ? 1 : numbers[i - 1] + 1;
            if (numbers[i] < low || numbers[i] > Combinations::MaxNumber)
                return false;
        }
        return true;
    }

    int m_size;
    std::vector<int> m_codes;
    std::vector<Combinations::Tuple> m_positions;
    std::vector<std::vector<std::int32_t>> m_touchedByRank;
    std::vector<TouchedRow> m_touched;
};

std::vector<Draw> readDraws(Fb::Transaction& transaction, int first, int last,
                            const std::vector<int>& codes)
{
    Fb::Statement select(transaction,
                         QStringLiteral("SELECT CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, "
                                        "D5, D6 FROM TAB_100 WHERE CONCURSO BETWEEN ? AND ? "
                                        "AND SORTEIO IN (?, ?) ORDER BY CONCURSO, SORTEIO"));
    select.setInt(0, first);
    select.setInt(1, last);
    select.setInt(2, codes.front());
    select.setInt(3, codes.back());
    select.execute();
    std::vector<Draw> draws;
    while (select.fetch()) {
        Draw draw;
        draw.contest = static_cast<int>(select.intAt(0));
        draw.drawCode = static_cast<int>(select.intAt(1));
        draw.date = select.dateAt(2);
        for (int i = 0; i < NumbersPerDraw; ++i)
            draw.numbers[i] = select.isNull(3 + i) ? 0 : static_cast<int>(select.intAt(3 + i));
        draws.push_back(draw);
    }
    return draws;
}

// Parameters per row: occurrences, contest, date, the numbers and the draw code.
int parametersPerRow(int size)
{
    return 4 + size;
}

// How a row is written: its count added with the run's last contest as OBSERV (a count over a
// range), added with the row's own last contest (what one count per imported contest leaves),
// or set outright (a recount, where a row with no contest gets the reset's remark).
enum class Remark
{
    RunLast,
    RowLast,
    Recount
};

// The update of one row; parameter(i) names the i-th parameter of the row.
QString updateText(int size, Remark remark, const std::function<QString(int)>& parameter)
{
    QStringList numbers;
    for (int i = 0; i < size; ++i)
        numbers << QStringLiteral("D%1 = %2").arg(i + 1).arg(parameter(3 + i));
    const QString code = parameter(3 + size);
    QString observ = QStringLiteral(":OBS");
    if (remark == Remark::RowLast)
        observ = QStringLiteral("LPAD(%1, 6, '0')").arg(parameter(1));
    else if (remark == Remark::Recount)
        observ =
            QStringLiteral("IIF(%1 = 0, '%2', :OBS)").arg(parameter(1), Frequencias::zeroRemark());
    const QString quant = remark == Remark::Recount ? QString() : QStringLiteral("QUANT + ");
    return QStringLiteral("UPDATE %1 SET QUANT = %2%3, ULT_CONC = %4, SORTEIO = %5, "
                          "DTA_ULT = %6, OBSERV = %7 WHERE %8 AND SORTEIO = %9")
        .arg(Frequencias::tableName(size), quant, parameter(0), parameter(1), code, parameter(2),
             observ, numbers.join(QStringLiteral(" AND ")), code);
}

// One block updating `rows` rows per execution, so that the statement overhead is paid once
// per block instead of once per row. Unless each row has its own remark, the run's remark is
// the first parameter.
QString updateBlock(int size, int rows, Remark remark)
{
    static const char* const types[] = {"INTEGER", "INTEGER", "DATE", "SMALLINT"};
    QStringList parameters;
    if (remark != Remark::RowLast)
        parameters << QStringLiteral("OBS VARCHAR(6) = ?");
    QStringList statements;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < parametersPerRow(size); ++i) {
            const char* type = types[std::min(i, 3)];
            parameters
                << QStringLiteral("R%1_%2 %3 = ?").arg(row).arg(i).arg(QString::fromLatin1(type));
        }
        statements << updateText(size, remark, [row](int i) {
                          return QStringLiteral(":R%1_%2").arg(row).arg(i);
                      }) + QLatin1Char(';');
    }
    return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END")
        .arg(parameters.join(QStringLiteral(", ")), statements.join(QLatin1Char(' ')));
}

void bindRow(Fb::Statement& statement, int first, int size, const TouchedRow& row)
{
    statement.setInt(first, row.occurrences);
    statement.setInt(first + 1, row.lastContest);
    statement.setDate(first + 2, row.lastDate);
    for (int i = 0; i < size; ++i)
        statement.setInt(first + 3 + i, row.numbers[i]);
    statement.setInt(first + 3 + size, row.drawCode);
}

// Writes the rows from `next` on in blocks of rowsPerBlock rows, as long as a whole block
// remains. `observ` is the run's remark unless Remark::RowLast; keepAlive, when set, runs after
// each block.
void writeBlocks(Fb::Transaction& transaction, int size, int rowsPerBlock,
                 const std::vector<TouchedRow>& rows, std::size_t& next, Remark remark,
                 const QString& observ, const std::function<void()>& keepAlive)
{
    const auto remaining = [&] { return rows.size() - next; };
    if (rowsPerBlock == 0 || remaining() < static_cast<std::size_t>(rowsPerBlock))
        return;
    Fb::Statement block(transaction, updateBlock(size, rowsPerBlock, remark));
    const int firstRowParameter = remark == Remark::RowLast ? 0 : 1;
    if (remark != Remark::RowLast)
        block.setText(0, observ);
    while (remaining() >= static_cast<std::size_t>(rowsPerBlock)) {
        for (int row = 0; row < rowsPerBlock; ++row)
            bindRow(block, firstRowParameter + row * parametersPerRow(size), size, rows[next++]);
        block.execute();
        if (keepAlive)
            keepAlive();
    }
}

void writeRows(Fb::Transaction& transaction, int size, const std::vector<TouchedRow>& rows,
               Remark remark, const QString& observ, const std::function<void()>& keepAlive = {})
{
    constexpr int RowsPerBlock = 32;
    std::size_t next = 0;
    writeBlocks(transaction, size, RowsPerBlock, rows, next, remark, observ, keepAlive);
    // The last few rows go in one block of their own size.
    writeBlocks(transaction, size, static_cast<int>(rows.size() - next), rows, next, remark, observ,
                keepAlive);
}

void showProgress(qint64 contest, const QString& lastText)
{
    MessageArea::set(QStringLiteral("Processando registro: ") + ZerosEsquerda(contest, 6) +
                     QStringLiteral(" de ") + lastText);
}

} // namespace

namespace {

// Counts the draws of contests first..last in memory, showing progress per contest; the rows
// come in the order of the table's unique key.
std::vector<TouchedRow> countRange(Fb::Transaction& transaction, int size, int first, int last,
                                   const std::vector<int>& codes, const QString& lastText,
                                   const std::function<void()>& keepAlive)
{
    const std::vector<Draw> draws = readDraws(transaction, first, last, codes);
    Counter counter(size, codes);
    auto next = draws.begin();
    for (qint64 contest = first; contest <= last; ++contest) {
        showProgress(contest, lastText);
        if (keepAlive)
            keepAlive();
        for (; next != draws.end() && next->contest == contest; ++next)
            counter.add(*next);
    }
    return counter.rowsInKeyOrder();
}

// A stored row that differs from what a reset leaves, and whether its remark is the run's.
struct StoredRow
{
    TouchedRow values;
    bool runRemark = false;
};

// A remark as a literal of the columns' character set: compared with a parameter (which
// travels in the attachment's character set) the engine would convert every row's OBSERV,
// which costs about as much as reading the row. Remarks are contest numbers written with six
// digits; quotes are doubled all the same, so no text can end the literal.
QString remarkLiteral(const QString& remark)
{
    QString quoted = remark;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("_WIN1252 '%1'").arg(quoted);
}

// The lottery's rows not as a reset leaves them (QUANT 0, ULT_CONC 0, the reset date, OBSERV
// "000000"), in key order: after a recount, about the rows that a draw holds; the rest of the
// table stays on the server. Their remarks are compared with `remark` by the engine, so that
// no text travels per row.
std::vector<StoredRow> readRowsNotAtZero(Fb::Transaction& transaction, int size, int lottery,
                                         const QString& remark,
                                         const std::function<void()>& keepAlive)
{
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    QStringList numbers;
    for (int i = 0; i < size; ++i)
        numbers << QStringLiteral("D%1").arg(i + 1);
    Fb::Statement select(
        transaction,
        QStringLiteral("SELECT QUANT, ULT_CONC, DTA_ULT, IIF(OBSERV = %1, 1, 0), SORTEIO, %2 "
                       "FROM %3 WHERE (SORTEIO = ? OR SORTEIO = ?) AND (QUANT <> 0 OR "
                       "ULT_CONC <> 0 OR DTA_ULT IS DISTINCT FROM ? OR OBSERV IS DISTINCT FROM "
                       "%4)")
            .arg(remarkLiteral(remark), numbers.join(QStringLiteral(", ")),
                 Frequencias::tableName(size), remarkLiteral(Frequencias::zeroRemark())));
    select.setInt(0, codes.front());
    select.setInt(1, codes.back());
    select.setDate(2, Frequencias::resetDate(lottery));
    select.execute();
    std::vector<StoredRow> rows;
    while (select.fetch()) {
        StoredRow row;
        // A null counter never equals a count: the row gets written.
        row.values.occurrences = select.isNull(0) ? -1 : static_cast<int>(select.intAt(0));
        row.values.lastContest = select.isNull(1) ? -1 : static_cast<int>(select.intAt(1));
        row.values.lastDate = select.dateAt(2);
        row.runRemark = select.intAt(3) == 1;
        row.values.drawCode = static_cast<int>(select.intAt(4));
        for (int i = 0; i < size; ++i)
            row.values.numbers[i] = static_cast<int>(select.intAt(5 + i));
        rows.push_back(row);
        // After a recreate every row of a table may differ from a reset's.
        if (keepAlive && rows.size() % 4096 == 0)
            keepAlive();
    }
    // Rows come in storage order, which is the key order unless rows were added later.
    const auto byKey = [](const StoredRow& a, const StoredRow& b) {
        return inKeyOrder(a.values, b.values);
    };
    if (!std::is_sorted(rows.begin(), rows.end(), byKey))
        std::sort(rows.begin(), rows.end(), byKey);
    return rows;
}

// The rows a recount must write, in key order: counted rows whose stored values differ (or
// that are stored as a reset leaves them), and stored rows no draw holds, set back to zero.
std::vector<TouchedRow> recountChanges(const std::vector<TouchedRow>& counted,
                                       const std::vector<StoredRow>& stored, const QDate& resetDate)
{
    std::vector<TouchedRow> changes;
    auto next = stored.begin();
    const auto zeroed = [&](const StoredRow& row) {
        changes.push_back({row.values.numbers, row.values.drawCode, 0, 0, resetDate});
    };
    for (const TouchedRow& row : counted) {
        for (; next != stored.end() && inKeyOrder(next->values, row); ++next)
            zeroed(*next);
        const bool same = next != stored.end() && !inKeyOrder(row, next->values);
        if (!same || next->values.occurrences != row.occurrences ||
            next->values.lastContest != row.lastContest || next->values.lastDate != row.lastDate ||
            !next->runRemark)
            changes.push_back(row);
        if (same)
            ++next;
    }
    for (; next != stored.end(); ++next)
        zeroed(*next);
    return changes;
}

// Runs `work` in one transaction of the fast path, committed at its end; a failure rolls it
// back, goes to the error box and gives false.
bool inOneTransaction(TForm_Dados& dados, const std::function<void(Fb::Transaction&)>& work)
{
    try {
        Fb::Transaction transaction(dados.fastPath());
        work(transaction);
        transaction.commit();
        return true;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return false;
    }
}

} // namespace

bool atualizaFrequencias(TForm_Dados& dados, int size, int first, int last, int lottery,
                         const std::function<void()>& keepAlive)
{
    if (last < first)
        return true;
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    const QString lastText = ZerosEsquerda(last, 6);
    return inOneTransaction(dados, [&](Fb::Transaction& transaction) {
        writeRows(transaction, size,
                  countRange(transaction, size, first, last, codes, lastText, keepAlive),
                  Remark::RunLast, lastText, keepAlive);
    });
}

bool recountFrequencies(TForm_Dados& dados, int size, int last, int lottery,
                        const std::function<void()>& keepAlive)
{
    const QString lastText = ZerosEsquerda(last, 6);
    return inOneTransaction(dados, [&](Fb::Transaction& transaction) {
        const std::vector<TouchedRow> counted = countRange(
            transaction, size, 1, last, Lottery(lottery).drawCodes(), lastText, keepAlive);
        writeRows(transaction, size,
                  recountChanges(counted,
                                 readRowsNotAtZero(transaction, size, lottery, lastText, keepAlive),
                                 Frequencias::resetDate(lottery)),
                  Remark::Recount, lastText, keepAlive);
    });
}

bool Frequencias::resetTable(TForm_Dados& dados, int size, int lottery,
                             const std::function<void()>& keepAlive)
{
    // A recount of no contest.
    return recountFrequencies(dados, size, 0, lottery, keepAlive);
}

void countImportedContests(Fb::Transaction& transaction, const std::vector<int>& contests,
                           int lottery, const std::function<void()>& keepAlive)
{
    if (contests.empty())
        return;
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    const std::vector<Draw> inRange =
        readDraws(transaction, contests.front(), contests.back(), codes);
    std::vector<Draw> draws;
    for (const Draw& draw : inRange)
        if (std::binary_search(contests.begin(), contests.end(), draw.contest))
            draws.push_back(draw);
    for (int size = 1; size <= 4; ++size) {
        Counter counter(size, codes);
        auto next = draws.begin();
        for (int contest : contests) {
            showProgress(contest, ZerosEsquerda(contest, 6));
            for (; next != draws.end() && next->contest == contest; ++next)
                counter.add(*next);
            if (keepAlive)
                keepAlive();
        }
        writeRows(transaction, size, counter.rowsInKeyOrder(), Remark::RowLast, QString(),
                  keepAlive);
    }
}

bool AtualizaDezenas(TForm_Dados& dados, int first, int last, int lottery)
{
    return atualizaFrequencias(dados, 1, first, last, lottery);
}

bool AtualizaDuques(TForm_Dados& dados, int first, int last, int lottery)
{
    return atualizaFrequencias(dados, 2, first, last, lottery);
}

bool AtualizaTernos(TForm_Dados& dados, int first, int last, int lottery)
{
    return atualizaFrequencias(dados, 3, first, last, lottery);
}

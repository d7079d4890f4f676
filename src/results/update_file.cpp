/*
 * Parses the fixed-width lines of a result update file and indexes them by contest and record
 * code. Index::load reads the file up to a size bound, decodes it as UTF-8 after a byte-order mark
 * or else as Windows-1252, and splits it into lines. The constructor keeps the first whole line of
 * each key and sets cut or unreadable lines apart with their line numbers. Callers look a record
 * up with find, convert it with toRow, which checks each field and reports the first failure, and
 * ask cutLineAbove for a damaged line at or beyond a contest.
 */
#include "results/update_file.h"

#include "common/win1252.h"
#include "data/lottery.h"

#include <QFile>

#include <algorithm>

namespace {

// Positions are 1-based and inclusive, as the file layout gives them.
QString field(const QString& padded, int from, int to)
{
    // Example: field(padded, 10, 17) takes mid(9, 8), the eight characters of the date.
    return padded.mid(from - 1, to - from + 1);
}

std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

struct Field
{
    int from, to;
    const char* name;
};

// The fields are listed in file order, which cutReason relies on to name the first field a short
// line fails to reach.
const Field Fields[] = {{1, 6, "número do concurso"},
                        {7, 9, "código do registro"},
                        {10, 17, "data"},
                        {18, 29, "dezenas"},
                        {30, 32, "ganhadores da sena"},
                        {33, 38, "ganhadores da quina"},
                        {39, 47, "ganhadores da quadra"},
                        {48, 61, "prêmio da sena"},
                        {62, 75, "prêmio da quina"},
                        {76, 89, "prêmio da quadra"}};

} // namespace

QString UpdateFile::cutReason(const QString& line)
{
    const int length = static_cast<int>(line.size());
    if (length >= RecordLength)
        return {};
    // Example: a line of 20 characters ends inside "dezenas" (18 to 29), the first field whose end
    // it does not reach. A line that reaches position 89 but is shorter than RecordLength gets no
    // reason.
    for (const Field& field : Fields)
        if (length < field.to)
            return QString::fromUtf8("linha cortada com %1 caracteres, antes do fim do campo "
                                     "%2 (posições %3 a %4)")
                .arg(length)
                .arg(QString::fromUtf8(field.name))
                .arg(field.from)
                .arg(field.to);
    return {};
}

int UpdateFile::recordCode(int drawCode)
{
    // Dupla Sena draws 1 and 2 become 261 and 262 and Mega-Sena becomes 600, the three codes Index
    // accepts.
    return drawCode == Lottery::MegaSena ? 600 : 260 + drawCode;
}

QString UpdateFile::paddedLine(const QString& line)
{
    // Padding with '0' lets short fields read as zeros; leftJustified leaves longer lines whole.
    return line.trimmed().leftJustified(LineWidth, QLatin1Char('0'));
}

std::optional<ResultRow> UpdateFile::toRow(const QString& line, int drawCode, QString* reason)
{
    // reason must point to a string, since every failure writes it.
    auto fail = [reason](const QString& why) {
        *reason = why;
        return std::nullopt;
    };
    const QString padded = paddedLine(line);
    // The cut check uses the trimmed line without padding, because padding would hide how short it
    // is.
    const QString cut = cutReason(line.trimmed());
    if (!cut.isEmpty())
        return fail(cut);
    ResultRow row;
    row.drawCode = drawCode;
    const auto contest = number(field(padded, 1, 6));
    if (!contest || *contest == 0)
        return fail(QStringLiteral("concurso inválido \"%1\"").arg(field(padded, 1, 6)));
    if (*contest > HighestContest)
        return fail(QString::fromUtf8("concurso %1 fora do intervalo de 1 a %2")
                        .arg(*contest)
                        .arg(HighestContest));
    row.contest = *contest;
    const auto year = number(field(padded, 10, 13));
    const auto month = number(field(padded, 14, 15));
    const auto day = number(field(padded, 16, 17));
    // The date is year, month and day at 10 to 17; a missing part or an impossible date such as
    // month 13 leaves an invalid QDate.
    row.date = year && month && day ? QDate(*year, *month, *day) : QDate();
    if (!row.date.isValid())
        return fail(QStringLiteral("data inválida \"%1\"").arg(field(padded, 10, 17)));
    const int highest = Lottery::ofDrawCode(drawCode).highestNumber();
    for (int i = 0; i < 6; ++i) {
        // Two digits per number: the first at 18 to 19, the sixth at 28 to 29, each within 1 and
        // the lottery's highest number.
        const auto value = number(field(padded, 18 + 2 * i, 19 + 2 * i));
        if (!value || *value < 1 || *value > highest)
            return fail(QStringLiteral("dezena inválida \"%1\"")
                            .arg(field(padded, 18 + 2 * i, 19 + 2 * i)));
        row.numbers[i] = *value;
    }
    // The frequency tables and the checking expect the numbers ascending.
    std::sort(row.numbers.begin(), row.numbers.end());
    // After sorting, a repeated number sits next to its twin, so adjacent_find finds every
    // duplicate.
    if (std::adjacent_find(row.numbers.begin(), row.numbers.end()) != row.numbers.end())
        return fail(QStringLiteral("dezena repetida"));
    const struct
    {
        int from, to;
        int* target;
    } winners[] = {{30, 32, &row.winners26}, {33, 38, &row.winners25}, {39, 47, &row.winners24}};
    for (const auto& w : winners) {
        const auto value = number(field(padded, w.from, w.to));
        if (!value)
            return fail(
                QStringLiteral("ganhadores inválidos \"%1\"").arg(field(padded, w.from, w.to)));
        *w.target = *value;
    }
    const struct
    {
        int from, to;
        Money* target;
    } prizes[] = {{48, 61, &row.prize26}, {62, 75, &row.prize25}, {76, 89, &row.prize24}};
    for (const auto& p : prizes) {
        const auto value = Money::fromText(field(padded, p.from, p.to));
        if (!value)
            return fail(QStringLiteral("prêmio inválido \"%1\"").arg(field(padded, p.from, p.to)));
        *p.target = *value;
    }
    row.observ = field(padded, 90, 119);
    return row;
}

UpdateFile::Index::Index(const QStringList& lines) : m_lineCount(static_cast<int>(lines.size()))
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const QString padded = paddedLine(line);
        const bool last = i == lines.size() - 1;
        // The contest is read before the cut check, but a cut line keeps it only when the line
        // reaches position 6, so a partial contest field is never recorded.
        const auto contest = number(field(padded, 1, 6));
        const auto code = number(field(padded, 7, 9));
        // Only the file's final line sets m_lastContest, to 0 when its contest is unreadable.
        if (last)
            m_lastContest = contest.value_or(0);
        // Blank lines are neither cut nor indexed.
        QString cut = line.isEmpty() ? QString() : cutReason(line);
        // A record whose contest or code cannot be read may be any record: never skipped.
        const bool knownCode = code && (*code == 261 || *code == 262 || *code == 600);
        if (cut.isEmpty() && !line.isEmpty() && (!contest || !knownCode))
            cut = QString::fromUtf8("concurso ou código do registro ilegível \"%1\"")
                      .arg(field(padded, 1, 9));
        if (!cut.isEmpty()) {
            // Its key may be cut too: it is kept apart, never taken for another record.
            m_cut.push_back(
                Cut{CutLine{i + 1, cut}, line.size() >= 6 ? contest : std::nullopt, last});
            continue;
        }
        // The first line of a key wins, as a scan from the top would find it.
        if (!line.isEmpty() && !m_records.contains(key(*contest, *code)))
            m_records.insert(key(*contest, *code), Entry{line, i + 1});
    }
}

std::optional<UpdateFile::Index> UpdateFile::Index::load(const QString& path, QString* reason)
{
    // Reading stops at MaxFileBytes; a failure leaves its text in reason.
    const std::optional<QByteArray> content = ResultImport::readBounded(path, MaxFileBytes, reason);
    if (!content)
        return std::nullopt;
    // A byte-order mark says the file is UTF-8; without one it is Windows-1252.
    const QByteArray mark("\xEF\xBB\xBF");
    return Index(ResultImport::textLines(content->startsWith(mark)
                                             ? QString::fromUtf8(content->mid(mark.size()))
                                             : Win1252::decode(*content)));
}

const QString* UpdateFile::Index::find(int contest, int recordCode) const
{
    const auto it = m_records.constFind(key(contest, recordCode));
    // The pointer refers to the index's own copy of the line, and is null when the key is absent.
    return it == m_records.constEnd() ? nullptr : &it->line;
}

std::optional<UpdateFile::Index::CutLine> UpdateFile::Index::cutLineAbove(int contest) const
{
    // Cut lines are scanned in file order, and the first that is the final line, has no readable
    // contest, or names a contest above the given one is returned.
    for (const Cut& cut : m_cut)
        if (cut.last || !cut.contest || *cut.contest > contest)
            return cut.line;
    return std::nullopt;
}

int UpdateFile::Index::lineNumber(int contest, int recordCode) const
{
    // An absent key yields the line number of a default-constructed Entry.
    return m_records.value(key(contest, recordCode)).lineNumber;
}

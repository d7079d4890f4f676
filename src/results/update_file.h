#pragma once
#include "results/result_import.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The fixed-width update file: one draw per line, trimmed and extended with "0" to 120
// characters before its fields are cut. Positions (1-based): 1-6 contest, 7-9 record code
// (261 and 262 Dupla Sena draws 1 and 2, 600 Mega-Sena), 10-17 date YYYYMMDD, 18-29 the six
// numbers, 30-32, 33-38, 39-47 winners of 6, 5 and 4 hits, 48-61, 62-75, 76-89 their prizes
// as money text, 90-119 free text. Only the free text may be missing: a line that ends inside
// an earlier field is a cut record, and one whose contest or record code cannot be read is an
// unreadable one; both stop a run that may need them. Contests are 1 to 9999. A file that starts
// with a UTF-8 byte-order mark is read as UTF-8, any other as Windows-1252.
namespace UpdateFile {

constexpr int LineWidth = 120;
// A record reaches at least the end of its last prize field.
constexpr int RecordLength = 89;
constexpr int HighestContest = 9999;
// The largest update file downloaded or read: a whole history of fixed-width records is far
// smaller.
constexpr qint64 MaxFileBytes = qint64(16) * 1024 * 1024;

// The record code of a draw code: 1 -> 261, 2 -> 262, 60 -> 600.
int recordCode(int drawCode);

// A line trimmed of blanks and padded on the right with "0" to 120 characters.
QString paddedLine(const QString& line);

// Why a line (trimmed) ends inside a field, naming the field; empty when it holds every field
// up to the free text.
QString cutReason(const QString& line);

// The row of a line; nullopt with the reason when it is cut or a field does not convert.
std::optional<ResultRow> toRow(const QString& line, int drawCode, QString* reason);

// The file read once: the contest of its last line and, per contest and record code, the
// first line that holds them (the one a scan from the top finds).
class Index
{
public:
    explicit Index(const QStringList& lines);
    // Reads the file; nullopt with the reason when it cannot be read.
    static std::optional<Index> load(const QString& path, QString* reason);

    // Positions 1-6 of the last line; 0 for an empty file or one ending with an empty line.
    int lastContest() const { return m_lastContest; }
    int lineCount() const { return m_lineCount; }
    // The line of the record, trimmed; nullptr when the file has none.
    const QString* find(int contest, int recordCode) const;
    // 1-based line number of a record found by find().
    int lineNumber(int contest, int recordCode) const;

    // A cut or unreadable line that may belong to contests above `contest`: its contest is
    // above it or cannot be read, or it is the last line (which gives the file's last contest).
    struct CutLine
    {
        int lineNumber = 0;
        QString reason;
    };
    std::optional<CutLine> cutLineAbove(int contest) const;

private:
    struct Entry
    {
        QString line;
        int lineNumber = 0;
    };
    struct Cut
    {
        CutLine line;
        std::optional<int> contest;
        bool last = false;
    };
    std::vector<Cut> m_cut;
    static qint64 key(int contest, int recordCode) { return qint64(contest) * 1000 + recordCode; }
    QHash<qint64, Entry> m_records;
    int m_lastContest = 0;
    int m_lineCount = 0;
};

} // namespace UpdateFile

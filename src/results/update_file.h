#pragma once
#include "results/result_import.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed-width update file: one draw per line, trimmed and extended with "0" to 120
// characters before its fields are cut. Positions (1-based): 1-6 contest, 7-9 record code
// (261 and 262 Dupla Sena draws 1 and 2, 600 Mega-Sena), 10-17 date YYYYMMDD, 18-29 the six
// numbers, 30-32, 33-38, 39-47 winners of 6, 5 and 4 hits, 48-61, 62-75, 76-89 their prizes
// as money text, 90-119 free text.
namespace UpdateFile {

constexpr int LineWidth = 120;

// The record code of a draw code: 1 -> 261, 2 -> 262, 60 -> 600.
int recordCode(int drawCode);

// A line trimmed of blanks and padded on the right with "0" to 120 characters.
QString paddedLine(const QString& line);

// The row of a padded line; nullopt with the reason when a field does not convert.
std::optional<ResultRow> toRow(const QString& padded, int drawCode, QString* reason);

// The file read once: the contest of its last line and, per contest and record code, the
// first line that holds them (the one a scan from the top finds).
class Index
{
public:
    explicit Index(const QStringList& lines);
    // Reads the file (Windows-1252); nullopt with the reason when it cannot be read.
    static std::optional<Index> load(const QString& path, QString* reason);

    // Positions 1-6 of the last line; 0 for an empty file or one ending with an empty line.
    int lastContest() const { return m_lastContest; }
    // The padded line of the record; nullptr when the file has none.
    const QString* find(int contest, int recordCode) const;
    // 1-based line number of a record found by find().
    int lineNumber(int contest, int recordCode) const;

private:
    struct Entry
    {
        QString padded;
        int lineNumber = 0;
    };
    static qint64 key(int contest, int recordCode) { return qint64(contest) * 1000 + recordCode; }
    QHash<qint64, Entry> m_records;
    int m_lastContest = 0;
};

} // namespace UpdateFile

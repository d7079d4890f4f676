#pragma once
#include "results/result_import.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The operator's result page in either of its layouts:
// - the older one: the title on the third line, then a stream of one-line "<td>" cells, 26 per
//   Dupla Sena contest and 19 per Mega-Sena contest;
// - the later one: a table whose header row names the columns ("Concurso", "Data Sorteio",
//   "1ª Dezena" ...), cells with attributes and "rowspan", and an extra row per further
//   winning city. Its columns are mapped by name onto the cells of the older record, so both
//   layouts store the same rows.
// The older layout may carry a header row too, naming one column per cell of its record: what
// tells the later layout is a header with more columns than that.
namespace OperatorPage {

constexpr int DuplaSenaCells = 26;
constexpr int MegaSenaCells = 19;
// Contests are shown with 4 to 6 digits and stored in 6-character texts.
constexpr int HighestContest = 9999;
// A line of the older layout holding a cell longer than this is no result line.
constexpr int MaxLineLength = 1000;

// 26 or 60 from the title between "<title>" and "</title>" of the line; 0 for any other.
int lotteryOfTitle(const QString& line);

// The text between the first "<td>" of the line and the "</td>" after it, with NUL, tab,
// LF and CR dropped and blanks and control characters trimmed; empty when there is none.
QString cellOf(const QString& line);

struct Contest
{
    int contest = 0;
    // 1-based line of the record's first cell.
    int line = 0;
    // Two rows for Dupla Sena (draws 1 and 2), one for Mega-Sena; numbers ascending.
    std::vector<ResultRow> rows;
};

struct Page
{
    // 0: the page is of neither layout, and `failure` says what was expected.
    int lottery = 0;
    std::vector<Contest> contests;
    // Set when a cell does not convert: "Linha 12 (concurso 0007, célula 3): ..." (the later
    // layout names the column instead of the cell).
    QString failure;
};

// Reads every record of the page; stops at the first cell that does not convert, and stores
// no contest then. progress(lineIndex, lineCount) is called as lines are read.
Page parse(const QStringList& lines, const std::function<void(int, int)>& progress = {});

} // namespace OperatorPage

#pragma once
#include "results/result_import.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The operator's result page in its one-cell-per-line layout: the title on the third line,
// then a stream of "<td>" cells, 26 per Dupla Sena contest and 19 per Mega-Sena contest.
namespace OperatorPage {

constexpr int DuplaSenaCells = 26;
constexpr int MegaSenaCells = 19;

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
    int lottery = 0; // 0: the title names neither lottery
    std::vector<Contest> contests;
    // Set when a cell does not convert: "Linha 12 (concurso 0007, célula 3): ..."
    QString failure;
};

// Reads every record of the page; stops at the first cell that does not convert.
// progress(lineIndex, lineCount) is called as lines are read.
Page parse(const QStringList& lines, const std::function<void(int, int)>& progress = {});

} // namespace OperatorPage

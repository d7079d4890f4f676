#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The table of an HTML page as rows of cell texts: what the results table shows and what the
// operator page reader maps by column names. libxml2's HTML parser reads the markup, wherever
// lines break; text inside a cell loses its inner tags, character entities are decoded (named
// ones with or without the semicolon: "&nbsp") and blanks are collapsed.
namespace PageTable {

// A cell longer than this is no result cell: reading stops with a failure.
constexpr int MaxCellLength = 1000;

struct Cell
{
    QString text;
    int line = 0; // 0-based line where the cell opens
    int rowSpan = 1;
    int colSpan = 1;
    bool header = false; // <th>
};

struct Row
{
    std::vector<Cell> cells;
    int line = 0;
    bool isHeader() const;
};

struct Table
{
    QString title; // the text of the first <title>
    std::vector<Row> rows;
    // Set when reading stopped: "Linha 12: célula com 20000000 caracteres ..."
    QString failure;
};

// progress(lineIndex, lineCount) is called as lines are read.
Table read(const QStringList& lines, const std::function<void(int, int)>& progress = {});

// The text cut after 60 characters with "…" after it, so that a message quoting it stays short.
QString shortened(const QString& text);
// The shortened text in double quotes: how messages quote a value.
QString quoted(const QString& text);

} // namespace PageTable

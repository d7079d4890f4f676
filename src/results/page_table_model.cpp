/*
 * Lays a page table read by PageTable out on a grid for a Qt table view. setTable walks the rows
 * once and keeps, for each column, how many rows a cell above still covers, so each cell lands in
 * the first free column and spanning cells are recorded for QTableView::setSpan. Header rows only
 * name the columns, and only when they come before any data row. The view then reads the grid
 * through rowCount, columnCount, data and headerData, and longestText serves column sizing.
 */
#include "results/page_table_model.h"

#include <algorithm>

void PageTableModel::setTable(const PageTable::Table& table)
{
    beginResetModel();
    m_rows.clear();
    m_header.clear();
    m_spans.clear();
    m_columns = 0;
    // Rows still taken in each column by a cell of a row above.
    std::vector<int> taken;
    for (const PageTable::Row& row : table.rows) {
        if (row.isHeader()) {
            // Only the first header row before any data row names the columns; every other header
            // row is dropped and is not shown as data.
            if (m_header.isEmpty() && m_rows.empty())
                for (const PageTable::Cell& cell : row.cells)
                    m_header << cell.text;
            continue;
        }
        std::vector<QString> texts;
        int column = 0;
        for (const PageTable::Cell& cell : row.cells) {
            // Skips the columns still held from above. Example: a cell with rowSpan 2 in column 0
            // sets taken[0] to 2, the countdown after its row leaves 1, so the next row's first
            // cell starts at column 1.
            while (column < static_cast<int>(taken.size()) && taken[column] > 0)
                ++column;
            const int end = column + cell.colSpan;
            if (static_cast<int>(taken.size()) < end)
                taken.resize(end, 0);
            if (static_cast<int>(texts.size()) < end)
                texts.resize(end);
            // Only the first column of a span gets the text; the covered places stay empty strings
            // under the span.
            texts[column] = cell.text;
            for (int i = column; i < end; ++i)
                taken[i] = cell.rowSpan;
            if (cell.rowSpan > 1 || cell.colSpan > 1)
                m_spans.push_back(
                    {static_cast<int>(m_rows.size()), column, cell.rowSpan, cell.colSpan});
            column = end;
        }
        // The countdown after each row frees a column once its spanning cell's last row has
        // passed; max keeps it at 0.
        for (int& rows : taken)
            rows = std::max(0, rows - 1);
        m_columns = std::max(m_columns, static_cast<int>(texts.size()));
        m_rows.push_back(std::move(texts));
    }
    m_columns = std::max(m_columns, static_cast<int>(m_header.size()));
    // A span never reaches past the table.
    const int rowCount = static_cast<int>(m_rows.size());
    // Example: a rowSpan of 5 starting at row 8 of 10 rows is cut to 2.
    for (Span& span : m_spans)
        span.rows = std::min(span.rows, rowCount - span.row);
    endResetModel();
}

QString PageTableModel::longestText(int column) const
{
    QString longest = column < m_header.size() ? m_header.at(column) : QString();
    const auto index = static_cast<std::size_t>(column);
    for (const std::vector<QString>& row : m_rows)
        if (index < row.size() && row[index].size() > longest.size())
            longest = row[index];
    return longest;
}

int PageTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PageTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant PageTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const std::vector<QString>& row = m_rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    return column < row.size() ? row[column] : QString();
}

QVariant PageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // Columns past the header's names are numbered from 1.
    return section < m_header.size() ? m_header.at(section) : QString::number(section + 1);
}

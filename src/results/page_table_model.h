#pragma once
#include "results/page_table.h"

#include <QAbstractTableModel>
#include <QSize>

#include <vector>

// A page's table laid out as the browser lays it out: cells spanning rows or columns leave
// their places free in the rows and columns they cover. The first header row names the
// columns.
class PageTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Span
    {
        int row;
        int column;
        int rows;
        int columns;
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setTable(const PageTable::Table& table);
    // Where cells span more than one place, for QTableView::setSpan.
    const std::vector<Span>& spans() const { return m_spans; }
    // The longest text of a column, header included: what its width must show.
    QString longestText(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<std::vector<QString>> m_rows;
    QStringList m_header;
    int m_columns = 0;
    std::vector<Span> m_spans;
};

#pragma once
#include "data/money.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <memory>
#include <vector>

class TForm_Dados;

// A client row set of the data module: the rows of a query held in memory for a grid, read
// from the server a batch at a time, re-read by refresh() and sorted in memory by columns.
class RowSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    RowSet(TForm_Dados& owner, QString name, QStringList lines, int fetchSize = 0);
    ~RowSet() override;

    const QString& name() const { return m_name; }
    const QStringList& sql() const { return m_lines; }
    void setSql(const QStringList& lines);

    void setParam(const QString& name, const QVariant& value);
    // A display format of a column: "00" pads to two digits; "##0.00" shows two decimals;
    // "###,##0.00" and "###,###.00" add thousands grouping.
    void setDisplayFormat(const QString& column, const QString& format);
    // The caption a grid shows over a column; the column name when none is set.
    void setColumnTitle(const QString& column, const QString& title);

    bool open();
    void close();
    bool refresh();
    bool isActive() const { return m_active; }

    int fieldIndex(const QString& column) const;
    QString fieldName(int column) const { return m_columns.value(column); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    Money money(int row, const QString& column) const;
    // Every row read, for callers that walk the whole set.
    int fetchedRows() const { return rowCountStored(); }
    void fetchAll();

    // Stable sort by the given columns, each ascending.
    void sortBy(const QStringList& columns, Qt::SortOrder order = Qt::AscendingOrder);
    const QStringList& sortColumns() const { return m_sortColumns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

    // Text of a value in a display format.
    static QString formatted(const QVariant& value, const QString& format);
    // A value as the row set keeps it: texts without the blanks that pad fixed-length columns.
    static QVariant storedValue(const QVariant& value);

private:
    void fetchBatch(int count);
    // Makes the rows stored since the last call visible to views, in read order.
    void publishRows();
    int rowCountStored() const;

    TForm_Dados& m_owner;
    QString m_name;
    QStringList m_lines;
    int m_fetchSize;
    QStringList m_parameters;
    QList<QVariant> m_paramValues;
    QString m_sqlText;
    QHash<QString, QString> m_formats;
    QHash<QString, QString> m_titles;
    QStringList m_columns;
    QList<QMetaType> m_columnTypes;
    // Row after row as read, columnCount() values each.
    QList<QVariant> m_values;
    // The stored row shown at each position: sorting reorders this, never the values.
    std::vector<int> m_order;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_active = false;
    QStringList m_sortColumns;
};

#pragma once
#include "data/money.h"

#include <QAbstractTableModel>
#include <QBasicTimer>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <limits>
#include <vector>

class TForm_Dados;
namespace Fb {
class Statement;
}

// A client row set of the data module: the rows of a query for a grid, sorted in memory by
// columns. Its first column is the key by which single rows are re-read and pages are read
// (unique in a set that re-reads rows or has a fetch size).
//
// A row set with a fetch size holds, from the open, only the key of every row, so that its
// row count is known at once; the other values are read a page of `fetchSize` rows at a time
// when a row is first shown, and only the pages last used stay in memory. Any other row set
// reads every row when it opens.
//
// A row set with a fetch size whose statement gives its rows in key order can also open with
// its first page only (`KeyReading::InBackground`), for a grid over a list of any length: the
// rows are counted and their keys read afterwards, a step at a time between the events, while
// the rows shown are read by key range or by position.
class RowSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    // When an open of a set with a fetch size reads the keys of the rows.
    enum class KeyReading
    {
        AtOpen,       // every key, before the open returns
        InBackground, // the first page at once; the count and the keys between the events
    };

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

    bool open(KeyReading keyReading = KeyReading::AtOpen);
    // Forgets every row and gives their memory back.
    void close();
    // Runs the statement again, reading the keys as the last open did; the in-memory order
    // stays.
    bool refresh();
    // Rows read at a time by a set with a fetch size; from the next open.
    void setFetchSize(int rows) { m_fetchSize = rows; }
    // Whether every row is counted and every key held: false while an open with
    // `KeyReading::InBackground` still reads them.
    bool rowsCounted() const { return m_counted; }
    bool keysComplete() const { return !m_keysPending; }
    // Counts the rows now when the background reading has not counted them yet (before the
    // cursor goes to the last row).
    void countRows();
    // Reads again the row of one key: its new values stay at its place in the order (the row
    // moves when a sort column changed); a row gone from the statement leaves the list, a
    // new one joins it. Views keep their current row and selection on the same rows.
    bool refreshRow(qint64 key);
    // Adds the rows whose key is above every key held (rows inserted since the open): at
    // their place in the in-memory order, or after the others when there is none.
    bool refreshNewRows();
    bool isActive() const { return m_active; }

    int fieldIndex(const QString& column) const;
    QString fieldName(int column) const { return m_columns.value(column); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    Money money(int row, const QString& column) const;
    // The key (first column) of a row, and the row of a key (-1 when not in the list).
    qint64 keyAt(int row) const;
    int rowOfKey(qint64 key) const;

    // Stable sort by the given columns, each ascending; no column gives the statement's order.
    void sortBy(const QStringList& columns, Qt::SortOrder order = Qt::AscendingOrder);
    const QStringList& sortColumns() const { return m_sortColumns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Text of a value in a display format.
    static QString formatted(const QVariant& value, const QString& format);
    // A value as the row set keeps it: texts without the blanks that pad fixed-length columns.
    static QVariant storedValue(const QVariant& value);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using Row = QList<QVariant>;
    // One typed value per stored row of a sort column: numbers (amounts and dates included)
    // as doubles, texts compared by the locale, nulls first.
    struct SortKey
    {
        int column = -1;
        bool isText = false;
        std::vector<double> numbers;
        std::vector<QString> texts;
        std::vector<char> nulls;
        void set(int stored, const QVariant& value);
    };

    bool lazy() const { return m_fetchSize > 0; }
    // The open of a set without fetch size (every row through Qt's driver) and of a set with
    // one (the keys through the client API); false after the failure was shown.
    bool openRows();
    bool openKeys();
    bool openFirstPage();
    // The names and types of the statement's columns, from the statement prepared.
    bool readColumns();
    // The statement's column names and types; the row set's parameters bound to it, returning
    // the position after them.
    void takeColumns(const Fb::Statement& statement);
    int bindParams(Fb::Statement& statement) const;
    // One step of the background reading: the count first, then the keys.
    void readKeysStep();
    // Counts `limit` more rows, or all the others with 0; the count done, the rows join.
    void countMoreRows(int limit);
    // The keys after those the background reading holds: `limit` of them, or all with 0.
    void readMoreKeys(int limit);
    void completeKeys();
    void stopKeyReading();
    bool keyKnown(int stored) const { return m_keys[std::size_t(stored)] != UnknownKey; }
    // A page whose keys are not all known yet, read after the key before it, before the key
    // after it, or by position.
    void readUnkeyedPage(int first, int last) const;
    // The row of a key the background reading has not reached: the count of the keys below it
    // (the statement gives its rows in key order), checked against the page read there.
    int rowOfUnreadKey(qint64 key) const;
    // The rows of the statement whose keys are below a key; -1 after a failure.
    int rowsBelow(qint64 key) const;
    // A column of the statement inside select(), by position.
    static QString column(int index);
    // Runs the statement, wrapped as "SELECT <what> FROM (statement) R <condition>", on the
    // client API and calls `row` for every row; `extra` are the condition's parameters. A
    // failure is shown and gives false. `what` and `condition` name columns by column().
    bool select(const QString& what, const QString& condition, const QVariantList& extra,
                const std::function<void(const Fb::Statement&)>& row) const;
    // The same with the statement's text given, the wrapped statement put inside `outer` at
    // its %1.
    bool selectWithin(const QString& outer, const QString& statementText, const QString& what,
                      const QString& condition, const QVariantList& extra,
                      const std::function<void(const Fb::Statement&)>& row) const;
    // Every column of the current row of a statement, in the types Qt's driver gives.
    Row readRow(const Fb::Statement& statement) const;
    // The values of a stored row: read already, or read now with its page.
    const Row* storedRow(int stored, int viewRow) const;
    void readPage(int viewRow) const;
    int storedIndexOf(qint64 key) const;
    // Fills the sort keys of the given stored rows (every row when empty).
    bool readSortKeys(const std::vector<int>& stored);
    int compare(int a, int b) const;
    bool lessInOrder(int a, int b) const;
    // Puts the rows in a new order, moving views' current rows and selections with them.
    void reorder(std::vector<int> order);
    // Rows new to the set, at their place in the order; `complete` when they hold every
    // column, not only the key and the sort columns.
    void addRows(const std::vector<std::pair<qint64, Row>>& rows, bool complete);

    // The key of a row counted but not read yet.
    static constexpr qint64 UnknownKey = std::numeric_limits<qint64>::min();

    TForm_Dados& m_owner;
    QString m_name;
    QStringList m_lines;
    int m_fetchSize;
    QStringList m_parameters;
    QList<QVariant> m_paramValues;
    // Set by a parameter name the statement does not have; the next open shows it.
    QString m_paramError;
    QString m_sqlText;
    QString m_unorderedSqlText;
    QHash<QString, QString> m_formats;
    QHash<QString, QString> m_titles;
    QStringList m_columns;
    QList<QMetaType> m_columnTypes;
    // The key of every stored row, in read order; rows are known by their index here. While
    // keys are read in the background a row's index is its position in the statement, and the
    // pages read fill in the keys of the rows they hold.
    mutable std::vector<qint64> m_keys;
    // The values of every stored row (a set without fetch size).
    std::vector<Row> m_rows;
    // The pages read last, by key (a set with a fetch size).
    mutable QHash<qint64, Row> m_cache;
    // The row after the last page read, and that page's length.
    mutable int m_nextPage = -1;
    mutable int m_pageRows = 0;
    // The stored row shown at each position: sorting reorders this, never the rows.
    std::vector<int> m_order;
    bool m_active = false;
    QStringList m_sortColumns;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<SortKey> m_sortKeys;
    KeyReading m_keyReading = KeyReading::AtOpen;
    // The background reading: whether the rows are counted (and the highest key then), the
    // rows counted after the first page so far and the key they end at, how many leading keys
    // it read, whether keys are still unknown, and its step timer.
    bool m_counted = true;
    qint64 m_highestKey = UnknownKey;
    qint64 m_rowsCounted = 0;
    qint64 m_countedUpTo = UnknownKey;
    int m_keysRead = 0;
    bool m_keysPending = false;
    QBasicTimer m_keyTimer;
    // Set when a page could not be read by position: the failure is shown once, not at every
    // repaint.
    mutable bool m_unkeyedFailed = false;
};

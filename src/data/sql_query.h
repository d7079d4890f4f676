#pragma once
#include "data/firebird_client.h"
#include "data/money.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <memory>
#include <vector>

class TForm_Dados;

// Splits ":NAME" parameters out of a statement text: the names in order of appearance and
// the text with "?" markers in their place (string literals and comments are left alone).
struct ParsedStatement
{
    QString text;
    QStringList parameters;
    static ParsedStatement parse(const QString& sql);
};

// A query of the data module: a statement built line by line, parameters set by name or by
// position, run on the program's one connection. A statement commits on its own unless the
// data module holds a transaction open for a batch: a change in a short write transaction, a
// SELECT in a read-only one that ends as soon as its last row is read (a short answer is read
// whole when the query opens, so nothing stays open while it is looked at). A failure is shown
// in the application's error box and leaves the query closed.
class SqlQuery
{
public:
    SqlQuery(TForm_Dados& owner, QString name, QStringList lines = {});

    const QString& name() const { return m_name; }

    // The statement lines; changing them closes the query and forgets the parameters.
    const QStringList& sql() const { return m_lines; }
    void clear();
    void add(const QString& line);
    void setSql(const QStringList& lines);
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

    QStringList parameterNames() const;
    int parameterCount() const;
    // Setting a parameter that the statement does not hold is a programming error: it is
    // reported like a failed statement when the query runs.
    void setParam(const QString& name, const QVariant& value);
    void setParam(int index, const QVariant& value);
    void setParam(const QString& name, Money value) { setParam(name, value.toVariant()); }
    void setParam(int index, Money value) { setParam(index, value.toVariant()); }
    QVariant param(const QString& name) const;

    // Runs a statement that returns rows and stands on the first one (eof() when none); false
    // also when the first row cannot be read.
    bool open();
    // Runs a statement without rows.
    bool execSql();
    void close();
    bool isActive() const { return m_active; }

    bool eof() const { return m_eof; }
    // Moves to the next row. A row that cannot be read is shown in the error box and ends the
    // rows with lastError() set: a loop over the rows checks it before using what it read.
    void next();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    int intValue(const QString& column) const { return value(column).toInt(); }
    Money money(const QString& column) const { return Money::fromVariant(value(column)); }
    Money money(int column) const { return Money::fromVariant(value(column)); }
    // Rows changed by the last execSql().
    int rowsAffected() const { return m_rowsAffected; }
    // The text of the last failure, empty after a success.
    const QString& lastError() const { return m_lastError; }

private:
    using Row = QList<QVariant>;
    bool run(bool expectRows);
    // Reads up to `limit` more rows of the open cursor; at its end the cursor and its own
    // transaction end.
    void readAhead(int limit);
    void endCursor();
    void fail(const QString& message);
    void fail(const Fb::Error& error);
    void parseIfNeeded() const;

    TForm_Dados& m_owner;
    QString m_name;
    QStringList m_lines;
    mutable bool m_parsed = false;
    mutable ParsedStatement m_statement;
    mutable QList<QVariant> m_values;
    // A cursor with more rows than were read ahead, and the transaction of its own it runs in
    // (none inside a batch). Declared so that the statement goes before its transaction.
    std::unique_ptr<Fb::Transaction> m_transaction;
    std::unique_ptr<Fb::Statement> m_cursor;
    QStringList m_columns;
    QList<QMetaType> m_columnTypes;
    std::deque<Row> m_ahead;
    Row m_row;
    bool m_active = false;
    bool m_eof = true;
    int m_rowsAffected = 0;
    QString m_lastError;
    mutable QString m_paramError;
};

// A column of the current row of a statement in the type Qt's driver would give it, and that
// type: row sets and queries hold the same types whichever way their rows came.
QVariant driverValue(const Fb::Statement& statement, int column, QMetaType type);
QMetaType driverType(const Fb::Statement& statement, int column);

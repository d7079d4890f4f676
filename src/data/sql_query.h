#pragma once
#include "data/firebird_client.h"
#include "data/money.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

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
// data module holds a transaction open for a batch. A failure shows the server's text in the
// application's error box and leaves the query closed.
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
    bool run(bool expectRows);
    void fail(const QString& message);
    // The refusal of the first text parameter longer than its column; empty when all fit.
    QString textRefusal() const;
    void parseIfNeeded() const;

    TForm_Dados& m_owner;
    QString m_name;
    QStringList m_lines;
    mutable bool m_parsed = false;
    mutable ParsedStatement m_statement;
    mutable QList<QVariant> m_values;
    std::unique_ptr<QSqlQuery> m_query;
    QSqlRecord m_record;
    bool m_active = false;
    bool m_eof = true;
    int m_rowsAffected = 0;
    QString m_lastError;
    mutable QString m_paramError;
    mutable bool m_shapesKnown = false;
    mutable std::vector<Fb::ParameterShape> m_shapes;
};

// Converts a value into the form Qt's Firebird driver binds exactly; texts in their stored
// form (Fb::storedForm).
QVariant bindableValue(const QVariant& value);

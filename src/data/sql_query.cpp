/*
 * Runs the data module's statements. ParsedStatement swaps :NAME markers for "?" using the shared
 * scanner. SqlQuery keeps the lines and one value per marker and executes the text with an
 * Fb::Statement, in the batch transaction or one of its own, queuing rows read ahead. driverType
 * and driverValue give each column the QVariant type Qt's driver uses. Editing the text marks it
 * unparsed; parseIfNeeded rebuilds the names and empties the values on the next parameter access
 * or run.
 */
#include "data/sql_query.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/row_set.h"
#include "data/sql_piece.h"

#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>

ParsedStatement ParsedStatement::parse(const QString& sql)
{
    ParsedStatement parsed;
    parsed.text.reserve(sql.size());
    for (const SqlPiece& piece : SqlPiece::scan(sql)) {
        if (piece.kind == SqlPiece::Kind::Parameter) {
            // The piece includes its colon, which the name leaves out. A name used twice is listed
            // twice with its own "?": ":A + :a" gives A, a and "? + ?".
            parsed.parameters << sql.mid(piece.begin + 1, piece.end - piece.begin - 1);
            parsed.text += QLatin1Char('?');
        } else {
            parsed.text += QStringView(sql).mid(piece.begin, piece.end - piece.begin);
        }
    }
    return parsed;
}

QMetaType driverType(const Fb::Statement& s, int column)
{
    // A negative scale marks a fixed-point column held in an integer, which is given as Double.
    const bool scaled = s.columnScale(column) < 0;
    switch (s.columnType(column)) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType(QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG:
        return QMetaType(scaled ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64:
        return QMetaType(scaled ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}

QVariant driverValue(const Fb::Statement& s, int column, QMetaType type)
{
    // A null keeps the column's type, so readers can still tell the column type from the null
    // value.
    if (s.isNull(column))
        return QVariant(type, nullptr);
    const int scale = s.columnScale(column);
    switch (s.columnType(column)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Two decimals are read exactly through Money as cents: 1234 cents becomes 12.34.
        if (scale == -2)
            return QVariant(double(s.moneyAt(column).cents()) / 100.0);
        if (scale == 0 && type.id() == QMetaType::Int)
            return QVariant(int(s.intAt(column)));
        break;
    case SQL_TEXT:
    case SQL_VARYING:
        return RowSet::storedValue(s.textAt(column));
    case SQL_BLOB:
        // A text blob as its text, as Qt's driver gives it.
        return s.valueAt(column);
    default:
        break;
    }
    QVariant value = s.valueAt(column);
    if (value.typeId() == qMetaTypeId<Money>())
        return QVariant(double(value.value<Money>().cents()) / 100.0);
    value.convert(type);
    return value;
}

SqlQuery::SqlQuery(TForm_Dados& owner, QString name, QStringList lines)
    : m_owner(owner), m_name(std::move(name)), m_lines(std::move(lines))
{
}

void SqlQuery::clear()
{
    close();
    m_lines.clear();
    m_parsed = false;
}

void SqlQuery::add(const QString& line)
{
    close();
    m_lines << line;
    m_parsed = false;
}

void SqlQuery::setSql(const QStringList& lines)
{
    close();
    m_lines = lines;
    m_parsed = false;
}

void SqlQuery::parseIfNeeded() const
{
    if (m_parsed)
        return;
    m_statement = ParsedStatement::parse(text());
    // One value per marker in text order, matching the positions run passes to Statement::set.
    m_values = QList<QVariant>(m_statement.parameters.size());
    m_paramError.clear();
    m_parsed = true;
}

QStringList SqlQuery::parameterNames() const
{
    parseIfNeeded();
    return m_statement.parameters;
}

int SqlQuery::parameterCount() const
{
    parseIfNeeded();
    return m_statement.parameters.size();
}

void SqlQuery::setParam(const QString& name, const QVariant& value)
{
    parseIfNeeded();
    bool found = false;
    // Every occurrence matching the name, ignoring case, gets the value.
    for (int i = 0; i < m_statement.parameters.size(); ++i)
        if (m_statement.parameters[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_values[i] = value;
            found = true;
        }
    if (!found)
        m_paramError = QStringLiteral("%1: parâmetro '%2' não encontrado").arg(m_name, name);
}

void SqlQuery::setParam(int index, const QVariant& value)
{
    parseIfNeeded();
    if (index < 0 || index >= m_values.size()) {
        m_paramError = QStringLiteral("%1: parâmetro %2 não encontrado").arg(m_name).arg(index);
        return;
    }
    m_values[index] = value;
}

QVariant SqlQuery::param(const QString& name) const
{
    parseIfNeeded();
    for (int i = 0; i < m_statement.parameters.size(); ++i)
        if (m_statement.parameters[i].compare(name, Qt::CaseInsensitive) == 0)
            return m_values[i];
    return {};
}

bool SqlQuery::open()
{
    return run(true);
}

bool SqlQuery::execSql()
{
    return run(false);
}

namespace {

// Rows a query reads when it opens: an answer this short ends its transaction at once.
constexpr int RowsReadAhead = 256;

bool onlyReads(const QString& sql)
{
    // Only a text starting with SELECT or WITH after blanks counts as a read; anything before that
    // keyword, such as a comment, makes it count as a change.
    static const QRegularExpression reads(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return reads.match(sql).hasMatch();
}

} // namespace

bool SqlQuery::run(bool expectRows)
{
    close();
    parseIfNeeded();
    // A parameter error is reported before connecting, so the database is never touched for it.
    if (!m_paramError.isEmpty()) {
        fail(m_paramError);
        return false;
    }
    if (!m_owner.ensureConnected()) {
        m_lastError = m_owner.lastConnectionError();
        return false;
    }
    try {
        Fb::Transaction* transaction = m_owner.batch();
        std::unique_ptr<Fb::Transaction> own;
        if (!transaction) {
            // Outside a batch the statement gets its own transaction, flagged by whether the text
            // only reads; inside one, nothing here commits.
            own = m_owner.startTransaction(onlyReads(m_statement.text));
            transaction = own.get();
        }
        auto statement = std::make_unique<Fb::Statement>(*transaction, m_statement.text);
        for (int i = 0; i < m_values.size(); ++i)
            statement->set(i, m_values[i]);
        statement->execute();
        // Rows are kept only for open() of a read returning columns; execSql, or a statement like
        // a procedure call that has columns but does not start with SELECT or WITH, ends here.
        if (!expectRows || statement->columnCount() == 0 || !onlyReads(m_statement.text)) {
            // Only data changes have a count.
            static const QRegularExpression changesRows(
                QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                QRegularExpression::CaseInsensitiveOption);
            m_rowsAffected =
                changesRows.match(m_statement.text).hasMatch() ? int(statement->rowsAffected()) : 0;
            // The statement is released before its transaction commits.
            statement.reset();
            if (own)
                own->commit();
            return true;
        }
        for (int c = 0; c < statement->columnCount(); ++c) {
            m_columns << statement->columnName(c).simplified();
            m_columnTypes << driverType(*statement, c);
        }
        // Inside a batch own is empty, so m_transaction stays null and endCursor commits nothing.
        m_transaction = std::move(own);
        m_cursor = std::move(statement);
        m_active = true;
        // A fetch error here throws into the catch below. A result of at most 256 rows reaches its
        // end here, so its own transaction is already committed when open returns.
        readAhead(RowsReadAhead);
    } catch (const Fb::Error& error) {
        fail(error);
        return false;
    }
    // Moves the first queued row into the current row, or sets eof when there were none.
    next();
    return m_lastError.isEmpty();
}

void SqlQuery::readAhead(int limit)
{
    // After endCursor has run the cursor is gone, so later calls add nothing and next sees an
    // empty queue.
    if (!m_cursor)
        return;
    for (int read = 0; read < limit; ++read) {
        if (!m_cursor->fetch()) {
            endCursor();
            return;
        }
        Row row;
        row.reserve(m_columns.size());
        // Values are converted while the cursor still stands on the fetched row. Fetch errors are
        // not caught here but go to run or next.
        for (int c = 0; c < m_columns.size(); ++c)
            row << driverValue(*m_cursor, c, m_columnTypes.value(c));
        m_ahead.push_back(std::move(row));
    }
}

void SqlQuery::endCursor()
{
    m_cursor.reset();
    if (m_transaction) {
        // Moved out first, so the member is null even when commit throws.
        std::unique_ptr<Fb::Transaction> transaction = std::move(m_transaction);
        transaction->commit();
    }
}

void SqlQuery::fail(const QString& message)
{
    m_lastError = m_owner.explainedError(message);
    // The cursor goes before its transaction, in the same order as the declarations.
    m_cursor.reset();
    m_transaction.reset();
    m_ahead.clear();
    m_active = false;
    m_eof = true;
    MessageService::error(m_lastError);
}

void SqlQuery::fail(const Fb::Error& error)
{
    m_cursor.reset();
    m_transaction.reset();
    m_ahead.clear();
    m_active = false;
    m_eof = true;
    m_lastError = m_owner.reportFailure(error);
}

void SqlQuery::close()
{
    m_cursor.reset();
    m_transaction.reset();
    m_ahead.clear();
    m_row.clear();
    m_columns.clear();
    m_columnTypes.clear();
    m_active = false;
    m_eof = true;
    // Each run starts without an error; rowsAffected keeps the last count.
    m_lastError.clear();
}

void SqlQuery::next()
{
    if (!m_active) {
        m_eof = true;
        return;
    }
    // The queue is refilled only when empty, 256 rows at a time.
    if (m_ahead.empty()) {
        // A row the engine could not produce (a damaged page, an error in an expression) is a
        // failure, never the end of the rows.
        try {
            readAhead(RowsReadAhead);
        } catch (const Fb::Error& error) {
            fail(error);
            return;
        }
    }
    m_eof = m_ahead.empty();
    if (m_eof) {
        m_row.clear();
        return;
    }
    m_row = std::move(m_ahead.front());
    m_ahead.pop_front();
}

int SqlQuery::columnCount() const
{
    return m_columns.size();
}

QString SqlQuery::columnName(int column) const
{
    return m_columns.value(column);
}

QVariant SqlQuery::value(int column) const
{
    if (m_eof)
        return {};
    // A column out of range gives an invalid QVariant.
    return m_row.value(column);
}

QVariant SqlQuery::value(const QString& column) const
{
    // With duplicate column names the first match, ignoring case, wins.
    for (int index = 0; index < m_columns.size(); ++index)
        if (m_columns[index].compare(column, Qt::CaseInsensitive) == 0)
            return value(index);
    return {};
}

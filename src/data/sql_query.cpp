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
            parsed.parameters << sql.mid(piece.begin + 1, piece.end - piece.begin - 1);
            parsed.text += QLatin1Char('?');
        } else {
            parsed.text += QStringView(sql).mid(piece.begin, piece.end - piece.begin);
        }
    }
    return parsed;
}

QVariant bindableValue(const QVariant& value)
{
    // Qt's driver scales a NUMERIC parameter from a double, rounding to the nearest unit of
    // the last decimal: cents up to 15 significant digits arrive exactly.
    if (value.typeId() == qMetaTypeId<Money>())
        return QVariant(double(value.value<Money>().cents()) / 100.0);
    if (value.typeId() == QMetaType::QString)
        return Fb::storedForm(value.toString());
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
    m_values = QList<QVariant>(m_statement.parameters.size());
    m_paramError.clear();
    m_shapesKnown = false;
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

bool SqlQuery::run(bool expectRows)
{
    close();
    parseIfNeeded();
    if (!m_paramError.isEmpty()) {
        fail(m_paramError);
        return false;
    }
    if (!m_owner.ensureConnected()) {
        m_lastError = m_owner.lastConnectionError();
        return false;
    }
    const QString refusal = textRefusal();
    if (!refusal.isEmpty()) {
        fail(refusal);
        return false;
    }
    m_query = std::make_unique<QSqlQuery>(m_owner.database());
    m_query->setForwardOnly(true);
    if (!m_query->prepare(m_statement.text)) {
        fail(m_query->lastError().text());
        return false;
    }
    for (int i = 0; i < m_values.size(); ++i)
        m_query->bindValue(i, bindableValue(m_values[i]));
    if (!m_query->exec()) {
        fail(m_query->lastError().text());
        return false;
    }
    if (!expectRows || !m_query->isSelect()) {
        // Only data changes have a count; the driver warns when asked about others.
        static const QRegularExpression changesRows(
            QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        m_rowsAffected =
            changesRows.match(m_statement.text).hasMatch() ? m_query->numRowsAffected() : 0;
        // Ending the query ends its transaction: the statement stands committed.
        m_query.reset();
        return true;
    }
    m_record = m_query->record();
    m_active = true;
    next();
    return m_lastError.isEmpty();
}

QString SqlQuery::textRefusal() const
{
    const auto isText = [](const QVariant& value) {
        return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
    };
    if (std::none_of(m_values.begin(), m_values.end(), isText))
        return {};
    // Qt's driver cuts a text to the size it was told and says nothing: the sizes come from
    // the engine, described once per statement text.
    if (!m_shapesKnown) {
        try {
            Fb::Transaction transaction(m_owner.fastPath());
            m_shapes = Fb::Statement(transaction, m_statement.text).parameterShapes();
        } catch (const Fb::Error&) {
            m_shapes.clear(); // the driver reports what is wrong with the statement
        }
        m_shapesKnown = true;
    }
    for (size_t i = 0; i < m_shapes.size() && i < size_t(m_values.size()); ++i)
        if (isText(m_values[qsizetype(i)])) {
            const QString refusal = Fb::textRefusal(m_shapes[i], m_values[qsizetype(i)].toString());
            if (!refusal.isEmpty())
                return refusal;
        }
    return {};
}

void SqlQuery::fail(const QString& message)
{
    m_lastError = m_owner.explainedError(message);
    m_query.reset();
    m_active = false;
    m_eof = true;
    MessageService::error(m_lastError);
}

void SqlQuery::close()
{
    if (m_query)
        m_query->finish();
    m_query.reset();
    m_active = false;
    m_eof = true;
    m_lastError.clear();
}

void SqlQuery::next()
{
    if (!m_active || !m_query) {
        m_eof = true;
        return;
    }
    m_eof = !m_query->next();
    if (!m_eof)
        return;
    // A row the engine could not produce (a damaged page, an error in an expression) is a
    // failure, never the end of the rows.
    if (m_query->lastError().isValid()) {
        fail(m_query->lastError().text());
        return;
    }
    // Let the statement's transaction end as soon as the last row is read.
    m_query->finish();
}

int SqlQuery::columnCount() const
{
    return m_record.count();
}

QString SqlQuery::columnName(int column) const
{
    return m_record.fieldName(column);
}

QVariant SqlQuery::value(int column) const
{
    if (!m_query || m_eof)
        return {};
    return RowSet::storedValue(m_query->value(column));
}

QVariant SqlQuery::value(const QString& column) const
{
    const int index = m_record.indexOf(column);
    return index < 0 ? QVariant() : value(index);
}

#include "data/row_set.h"

#include "data/Unid_Dados.h"
#include "data/sql_query.h"
#include "shell/message_service.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

RowSet::RowSet(TForm_Dados& owner, QString name, QStringList lines, int fetchSize)
    : QAbstractTableModel(&owner), m_owner(owner), m_name(std::move(name)),
      m_lines(std::move(lines)), m_fetchSize(fetchSize)
{
    setSql(m_lines);
}

RowSet::~RowSet() = default;

void RowSet::setSql(const QStringList& lines)
{
    close();
    m_lines = lines;
    const ParsedStatement parsed = ParsedStatement::parse(m_lines.join(QLatin1Char('\n')));
    m_sqlText = parsed.text;
    m_parameters = parsed.parameters;
    m_values = QList<QVariant>(m_parameters.size());
}

void RowSet::setParam(const QString& name, const QVariant& value)
{
    for (int i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].compare(name, Qt::CaseInsensitive) == 0)
            m_values[i] = value;
}

void RowSet::setDisplayFormat(const QString& column, const QString& format)
{
    m_formats.insert(column.toUpper(), format);
}

bool RowSet::open()
{
    close();
    if (!m_owner.ensureConnected())
        return false;
    auto query = std::make_unique<QSqlQuery>(m_owner.database());
    query->setForwardOnly(true);
    if (!query->prepare(m_sqlText)) {
        MessageService::error(query->lastError().text());
        return false;
    }
    for (int i = 0; i < m_values.size(); ++i)
        query->bindValue(i, bindableValue(m_values[i]));
    if (!query->exec()) {
        MessageService::error(query->lastError().text());
        return false;
    }
    beginResetModel();
    const QSqlRecord record = query->record();
    m_columns.clear();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
    m_query = std::move(query);
    m_active = true;
    endResetModel();
    fetchBatch(m_fetchSize > 0 ? m_fetchSize : -1);
    if (!m_sortColumns.isEmpty())
        sortBy(m_sortColumns);
    return true;
}

void RowSet::close()
{
    if (!m_active && m_rows.isEmpty())
        return;
    beginResetModel();
    if (m_query)
        m_query->finish();
    m_query.reset();
    m_rows.clear();
    m_active = false;
    endResetModel();
}

bool RowSet::refresh()
{
    return open();
}

void RowSet::fetchBatch(int count)
{
    if (!m_query)
        return;
    QList<QList<QVariant>> batch;
    const int columns = m_columns.size();
    while (count != 0 && m_query->next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << m_query->value(c);
        batch << row;
        if (count > 0)
            --count;
    }
    if (count != 0) {
        // The last row is read: end the statement's transaction.
        m_query->finish();
        m_query.reset();
    }
    if (batch.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + batch.size() - 1);
    m_rows += batch;
    endInsertRows();
}

void RowSet::fetchAll()
{
    fetchBatch(-1);
}

int RowSet::fieldIndex(const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

QVariant RowSet::value(int row, const QString& column) const
{
    return value(row, fieldIndex(column));
}

Money RowSet::money(int row, const QString& column) const
{
    return Money::fromVariant(value(row, column));
}

void RowSet::sortBy(const QStringList& columns, Qt::SortOrder order)
{
    QList<int> indexes;
    for (const QString& column : columns) {
        const int index = fieldIndex(column);
        if (index >= 0)
            indexes << index;
    }
    m_sortColumns = columns;
    if (indexes.isEmpty())
        return;
    fetchAll();
    const auto less = [&indexes](const QList<QVariant>& a, const QList<QVariant>& b) {
        for (int index : indexes) {
            const QVariant& x = a[index];
            const QVariant& y = b[index];
            if (x.isNull() != y.isNull())
                return x.isNull();
            int comparison = 0;
            if (x.typeId() == QMetaType::QString)
                comparison = QString::localeAwareCompare(x.toString(), y.toString());
            else {
                const QPartialOrdering ordering = QVariant::compare(x, y);
                comparison = ordering == QPartialOrdering::Less      ? -1
                             : ordering == QPartialOrdering::Greater ? 1
                                                                     : 0;
            }
            if (comparison != 0)
                return comparison < 0;
        }
        return false;
    };
    emit layoutAboutToBeChanged();
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&less](const auto& a, const auto& b) { return less(b, a); });
    emit layoutChanged();
}

void RowSet::sort(int column, Qt::SortOrder order)
{
    sortBy({fieldName(column)}, order);
}

int RowSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int RowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant RowSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant raw = value(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        const QString format = m_formats.value(m_columns[index.column()].toUpper());
        return format.isEmpty() ? raw : QVariant(formatted(raw, format));
    }
    if (role == Qt::EditRole)
        return raw;
    if (role == Qt::TextAlignmentRole && raw.typeId() != QMetaType::QString)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RowSet::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_query != nullptr;
}

void RowSet::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        fetchBatch(m_fetchSize > 0 ? m_fetchSize : -1);
}

QString RowSet::formatted(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    if (!format.contains(QLatin1Char('.'))) {
        const int width = int(format.count(QLatin1Char('0')));
        return QStringLiteral("%1").arg(value.toLongLong(), width, 10, QLatin1Char('0'));
    }
    const Money amount = Money::fromVariant(value);
    if (format.contains(QLatin1Char(',')))
        return amount.toDisplayText();
    const qint64 cents = amount.cents();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

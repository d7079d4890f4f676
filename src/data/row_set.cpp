#include "data/row_set.h"

#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/sql_query.h"
#include "shell/message_service.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Reads one column through the client API in the type Qt's driver gives for it (nulls
// included), so that a row set holds one type per column whichever way its rows came.
std::function<QVariant(const Fb::Statement&)> driverColumn(const Fb::Statement& select, int column,
                                                           QMetaType type)
{
    const int scale = select.columnScale(column);
    switch (select.columnType(column)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (scale == -2)
            return [column, type](const Fb::Statement& s) {
                return s.isNull(column) ? QVariant(type, nullptr)
                                        : QVariant(double(s.moneyAt(column).cents()) / 100.0);
            };
        if (scale == 0 && type.id() == QMetaType::Int)
            return [column, type](const Fb::Statement& s) {
                return s.isNull(column) ? QVariant(type, nullptr) : QVariant(int(s.intAt(column)));
            };
        break;
    case SQL_TEXT:
    case SQL_VARYING:
        return [column, type](const Fb::Statement& s) {
            return s.isNull(column) ? QVariant(type, nullptr)
                                    : RowSet::storedValue(s.textAt(column));
        };
    default:
        break;
    }
    return [column, type](const Fb::Statement& s) {
        if (s.isNull(column))
            return QVariant(type, nullptr);
        QVariant value = s.valueAt(column);
        if (value.typeId() == qMetaTypeId<Money>())
            return QVariant(double(value.value<Money>().cents()) / 100.0);
        value.convert(type);
        return value;
    };
}

} // namespace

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
    m_paramValues = QList<QVariant>(m_parameters.size());
}

void RowSet::setParam(const QString& name, const QVariant& value)
{
    for (int i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].compare(name, Qt::CaseInsensitive) == 0)
            m_paramValues[i] = value;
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
        MessageService::error(m_owner.explainedError(query->lastError().text()));
        return false;
    }
    for (int i = 0; i < m_paramValues.size(); ++i)
        query->bindValue(i, bindableValue(m_paramValues[i]));
    if (!query->exec()) {
        MessageService::error(m_owner.explainedError(query->lastError().text()));
        return false;
    }
    beginResetModel();
    const QSqlRecord record = query->record();
    m_columns.clear();
    m_columnTypes.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_columns << record.fieldName(i);
        m_columnTypes << record.field(i).metaType();
    }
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
    if (!m_active && m_values.isEmpty())
        return;
    beginResetModel();
    if (m_query)
        m_query->finish();
    m_query.reset();
    m_values.clear();
    m_order.clear();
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
    const int columns = m_columns.size();
    while (count != 0 && m_query->next()) {
        for (int c = 0; c < columns; ++c)
            m_values << storedValue(m_query->value(c));
        if (count > 0)
            --count;
    }
    if (count != 0 && m_query->lastError().isValid()) {
        // A row that cannot be read is an error: the rows shown are not the whole answer.
        MessageService::error(m_owner.explainedError(m_query->lastError().text()));
        m_query.reset();
    } else if (count != 0) {
        // The last row is read: end the statement's transaction.
        m_query->finish();
        m_query.reset();
    }
    publishRows();
}

void RowSet::publishRows()
{
    const int stored = rowCountStored();
    const int shown = int(m_order.size());
    if (stored == shown)
        return;
    beginInsertRows({}, shown, stored - 1);
    m_order.reserve(stored);
    for (int row = shown; row < stored; ++row)
        m_order.push_back(row);
    endInsertRows();
}

void RowSet::fetchAll()
{
    if (!m_query)
        return;
    // The rest of a large set comes through the client API, several times faster than the
    // driver row by row; the rows already read are skipped.
    m_query->finish();
    m_query.reset();
    try {
        Fb::Transaction transaction(m_owner.fastPath());
        Fb::Statement select(transaction, m_sqlText);
        for (int i = 0; i < m_paramValues.size(); ++i)
            select.set(i, m_paramValues[i]);
        select.execute();
        std::vector<std::function<QVariant(const Fb::Statement&)>> readers;
        for (int c = 0; c < m_columns.size(); ++c)
            readers.push_back(driverColumn(select, c, m_columnTypes.value(c)));
        for (int skip = rowCountStored(); skip > 0 && select.fetch(); --skip) {
        }
        while (select.fetch())
            for (const auto& read : readers)
                m_values << read(select);
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
    }
    publishRows();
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
    if (row < 0 || row >= int(m_order.size()) || column < 0 || column >= m_columns.size())
        return {};
    return m_values[qsizetype(m_order[row]) * m_columns.size() + column];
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
    const int rows = int(m_order.size());
    const int stride = m_columns.size();

    // One typed key per row and sort column, so that comparing does not go through QVariant:
    // numbers (amounts included) as doubles, texts by the locale, nulls first.
    struct Key
    {
        bool isText = false;
        std::vector<double> numbers;
        std::vector<QString> texts;
        std::vector<char> nulls;
    };
    std::vector<Key> keys(indexes.size());
    for (int k = 0; k < indexes.size(); ++k) {
        Key& key = keys[k];
        key.nulls.resize(rows);
        for (int r = 0; r < rows && !key.isText; ++r) {
            const QVariant& v = m_values[qsizetype(r) * stride + indexes[k]];
            key.isText = !v.isNull() && v.typeId() == QMetaType::QString;
        }
        if (key.isText)
            key.texts.resize(rows);
        else
            key.numbers.resize(rows);
        for (int r = 0; r < rows; ++r) {
            const QVariant& v = m_values[qsizetype(r) * stride + indexes[k]];
            key.nulls[r] = v.isNull();
            if (key.isText)
                key.texts[r] = v.toString();
            else if (v.typeId() == qMetaTypeId<Money>())
                key.numbers[r] = double(v.value<Money>().cents()) / 100.0;
            else if (v.typeId() == QMetaType::QDate)
                key.numbers[r] = double(v.toDate().toJulianDay());
            else
                key.numbers[r] = v.toDouble();
        }
    }
    const auto compare = [&keys](int a, int b) {
        for (const Key& key : keys) {
            if (key.nulls[a] != key.nulls[b])
                return key.nulls[a] ? -1 : 1;
            if (key.nulls[a])
                continue;
            const int c = key.isText ? QString::localeAwareCompare(key.texts[a], key.texts[b])
                          : key.numbers[a] < key.numbers[b] ? -1
                          : key.numbers[a] > key.numbers[b] ? 1
                                                            : 0;
            if (c != 0)
                return c;
        }
        return 0;
    };
    // Keys are by stored row; the view order is what gets sorted, the values never move.
    std::vector<int> sorted = m_order;
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const int c = compare(a, b);
        return ascending ? c < 0 : c > 0;
    });
    emit layoutAboutToBeChanged();
    m_order = std::move(sorted);
    emit layoutChanged();
}

void RowSet::sort(int column, Qt::SortOrder order)
{
    sortBy({fieldName(column)}, order);
}

int RowSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowCountStored();
}

int RowSet::rowCountStored() const
{
    return m_columns.isEmpty() ? 0 : int(m_values.size() / m_columns.size());
}

QVariant RowSet::storedValue(const QVariant& value)
{
    // Fixed-length texts arrive padded with blanks; grids and readers want the text itself.
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        if (end != text.size())
            text.truncate(end);
        return text;
    }
    return value;
}

void RowSet::setColumnTitle(const QString& column, const QString& title)
{
    m_titles.insert(column.toUpper(), title);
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
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString name = m_columns.value(section);
        return m_titles.value(name.toUpper(), name);
    }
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

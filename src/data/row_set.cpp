#include "data/row_set.h"

#include "data/Unid_Dados.h"
#include "data/sql_query.h"
#include "shell/message_service.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>
#include <vector>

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
        MessageService::error(query->lastError().text());
        return false;
    }
    for (int i = 0; i < m_paramValues.size(); ++i)
        query->bindValue(i, bindableValue(m_paramValues[i]));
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
    if (!m_active && m_values.isEmpty())
        return;
    beginResetModel();
    if (m_query)
        m_query->finish();
    m_query.reset();
    m_values.clear();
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
    const int before = rowCountStored();
    QList<QVariant> batch;
    while (count != 0 && m_query->next()) {
        for (int c = 0; c < columns; ++c)
            batch << storedValue(m_query->value(c));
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
    const int added = columns > 0 ? int(batch.size() / columns) : 0;
    beginInsertRows({}, before, before + added - 1);
    m_values += batch;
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
    if (row < 0 || row >= rowCountStored() || column < 0 || column >= m_columns.size())
        return {};
    return m_values[qsizetype(row) * m_columns.size() + column];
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
    const int rows = rowCountStored();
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
    std::vector<int> permutation(rows);
    std::iota(permutation.begin(), permutation.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(permutation.begin(), permutation.end(), [&](int a, int b) {
        const int c = compare(a, b);
        return ascending ? c < 0 : c > 0;
    });

    emit layoutAboutToBeChanged();
    QList<QVariant> sorted;
    sorted.reserve(m_values.size());
    for (int r : permutation)
        for (int c = 0; c < stride; ++c)
            sorted << std::move(m_values[qsizetype(r) * stride + c]);
    m_values = std::move(sorted);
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

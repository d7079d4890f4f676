#include "data/row_set.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/sql_query.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimerEvent>

#include <algorithm>
#include <numeric>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Pages kept in memory by a row set with a fetch size: enough for a few screens around the
// rows shown, whatever the size of the list.
constexpr int CachedPages = 16;
// The longest page a reader walking the list in order gets.
constexpr int LongestPage = 1024;
// Rows counted and keys read by one step of the background reading, in pages: a few
// milliseconds each, so that the window paints and answers between them.
constexpr int CountPagesPerStep = 120;
constexpr int KeyPagesPerStep = 32;
// Key ranges tried, each eight times wider, for a page before a known key.
constexpr int KeyRangeAttempts = 3;

// Gives freed memory back to the system: a large list's rows are many small blocks that the
// allocator would otherwise keep for the process.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

RowSet::RowSet(TForm_Dados& owner, QString name, QStringList lines, int fetchSize)
    : QAbstractTableModel(&owner), m_owner(owner), m_name(std::move(name)),
      m_lines(std::move(lines)), m_fetchSize(fetchSize)
{
    setSql(m_lines);
    // A window that shows the rows shows them as they are on the new connection.
    connect(&owner, &TForm_Dados::reconnected, this, [this] {
        if (m_active)
            refresh();
    });
}

RowSet::~RowSet() = default;

void RowSet::setSql(const QStringList& lines)
{
    close();
    m_lines = lines;
    const ParsedStatement parsed = ParsedStatement::parse(m_lines.join(QLatin1Char('\n')));
    m_sqlText = parsed.text;
    // Without a closing order by columns (nothing after them), for counting.
    static const QRegularExpression closingOrder(
        QStringLiteral(
            "\\s+ORDER\\s+BY\\s+[\\w.]+(\\s+(ASC|DESC))?(\\s*,\\s*[\\w.]+(\\s+(ASC|DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    m_unorderedSqlText = QString(m_sqlText).remove(closingOrder);
    m_parameters = parsed.parameters;
    m_paramValues = QList<QVariant>(m_parameters.size());
    m_paramError.clear();
}

void RowSet::setParam(const QString& name, const QVariant& value)
{
    bool found = false;
    for (int i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_paramValues[i] = value;
            found = true;
        }
    if (!found)
        m_paramError = QStringLiteral("%1: parâmetro '%2' não encontrado").arg(m_name, name);
}

void RowSet::setDisplayFormat(const QString& column, const QString& format)
{
    m_formats.insert(column.toUpper(), format);
}

bool RowSet::open(KeyReading keyReading)
{
    close();
    m_keyReading = keyReading;
    // A parameter name the statement does not have would leave its own parameter null and
    // the grid silently empty.
    if (!m_paramError.isEmpty()) {
        MessageService::error(m_owner.explainedError(m_paramError));
        return false;
    }
    if (!m_owner.ensureConnected())
        return false;
    beginResetModel();
    const bool read = !lazy()                                  ? openRows()
                      : keyReading == KeyReading::InBackground ? openFirstPage()
                                                               : openKeys();
    m_order.resize(m_keys.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_active = read;
    endResetModel();
    if (!read) {
        close();
        return false;
    }
    if (m_keysPending)
        m_keyTimer.start(0, this);
    if (!m_sortColumns.isEmpty())
        sortBy(m_sortColumns, m_sortOrder);
    return true;
}

bool RowSet::openRows()
{
    // Every row is read before the open returns, in a read-only transaction that ends with it.
    try {
        const auto transaction = m_owner.startTransaction(true);
        Fb::Statement statement(*transaction, m_sqlText);
        takeColumns(statement);
        bindParams(statement);
        statement.execute();
        while (statement.fetch()) {
            Row row = readRow(statement);
            m_keys.push_back(row.value(0).toLongLong());
            m_rows.push_back(std::move(row));
        }
        transaction->commit();
    } catch (const Fb::Error& error) {
        m_owner.reportFailure(error);
        return false;
    }
    return true;
}

void RowSet::takeColumns(const Fb::Statement& statement)
{
    for (int c = 0; c < statement.columnCount(); ++c) {
        m_columns << statement.columnName(c).simplified();
        m_columnTypes << driverType(statement, c);
    }
}

int RowSet::bindParams(Fb::Statement& statement) const
{
    int parameter = 0;
    for (const QVariant& value : m_paramValues)
        statement.set(parameter++, value);
    return parameter;
}

bool RowSet::readColumns()
{
    try {
        const auto transaction = m_owner.startTransaction(true);
        const Fb::Statement statement(*transaction, m_sqlText);
        takeColumns(statement);
    } catch (const Fb::Error& error) {
        m_owner.reportFailure(error);
        return false;
    }
    return true;
}

bool RowSet::openKeys()
{
    // The columns come from the statement prepared, not run: it runs once, for the keys.
    return readColumns() && select(column(0), QString(), {}, [this](const Fb::Statement& s) {
               m_keys.push_back(s.intAt(0));
           });
}

bool RowSet::openFirstPage()
{
    // The statement itself, prepared once for its columns and its first rows; its cursor
    // closes after them.
    try {
        const auto transaction = m_owner.startTransaction(true);
        Fb::Statement statement(*transaction, m_sqlText);
        takeColumns(statement);
        bindParams(statement);
        statement.execute();
        while (int(m_keys.size()) < m_fetchSize && statement.fetch()) {
            const qint64 key = statement.intAt(0);
            m_keys.push_back(key);
            m_cache.insert(key, readRow(statement));
        }
    } catch (const Fb::Error& error) {
        m_owner.reportFailure(error);
        return false;
    }
    m_keysRead = int(m_keys.size());
    // A short first page is the whole list.
    m_keysPending = m_keysRead == m_fetchSize;
    m_counted = !m_keysPending;
    m_rowsCounted = 0;
    if (m_keysPending)
        m_countedUpTo = m_keys.back();
    return true;
}

void RowSet::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_keyTimer.timerId())
        readKeysStep();
    else
        QAbstractTableModel::timerEvent(event);
}

void RowSet::readKeysStep()
{
    if (!m_keysPending)
        stopKeyReading();
    else if (!m_counted)
        countMoreRows(CountPagesPerStep * m_fetchSize);
    else
        readMoreKeys(KeyPagesPerStep * m_fetchSize);
}

void RowSet::countRows()
{
    if (!m_counted)
        countMoreRows(0);
}

void RowSet::countMoreRows(int limit)
{
    // The engine counts the rows after the last key counted and gives the key they end at:
    // nothing but two numbers comes back. A step counts the next rows in key order; the rest is
    // counted in any order, which spares the engine the walk along the key.
    qint64 counted = 0;
    qint64 highest = UnknownKey;
    const auto keep = [&](const Fb::Statement& s) {
        counted = s.intAt(0);
        highest = s.isNull(1) ? UnknownKey : s.intAt(1);
    };
    const QString after = QStringLiteral("WHERE %1 > ?").arg(column(0));
    const bool read =
        limit > 0
            ? selectWithin(QStringLiteral("SELECT COUNT(*), MAX(%1) FROM (%2) K").arg(column(0)),
                           m_sqlText, column(0), after + QStringLiteral(" ROWS %1").arg(limit),
                           {m_countedUpTo}, keep)
            : selectWithin(QStringLiteral("%1"), m_unorderedSqlText,
                           QStringLiteral("COUNT(*), MAX(%1)").arg(column(0)), after,
                           {m_countedUpTo}, keep);
    if (!read) {
        // The rows read stay the list.
        m_counted = true;
        stopKeyReading();
        return;
    }
    m_rowsCounted += counted;
    if (highest != UnknownKey)
        m_countedUpTo = highest;
    if (limit > 0 && counted == limit)
        return;
    m_counted = true;
    m_highestKey = m_countedUpTo;
    if (m_rowsCounted == 0)
        return;
    // Counting ends before anything changes the list: the rows held are the first page.
    const int held = int(m_keys.size());
    const int all = held + int(m_rowsCounted);
    beginInsertRows({}, held, all - 1);
    m_keys.resize(std::size_t(all), UnknownKey);
    m_order.resize(std::size_t(all));
    std::iota(m_order.begin() + held, m_order.end(), held);
    endInsertRows();
}

void RowSet::readMoreKeys(int limit)
{
    // The statement gives its rows in key order: the next keys are those above the last read.
    QString condition;
    QVariantList after;
    if (m_keysRead > 0) {
        condition = QStringLiteral("WHERE %1 > ?").arg(column(0));
        after << m_keys[std::size_t(m_keysRead - 1)];
    }
    if (limit > 0)
        condition += QStringLiteral(" ROWS %1").arg(limit);
    std::vector<qint64> keys;
    if (!select(column(0), condition, after,
                [&keys](const Fb::Statement& s) { keys.push_back(s.intAt(0)); })) {
        stopKeyReading();
        return;
    }
    const int held = int(m_keys.size());
    const int fitting = std::min(int(keys.size()), held - m_keysRead);
    std::copy(keys.begin(), keys.begin() + fitting, m_keys.begin() + m_keysRead);
    // Rows beyond the count joined the list since it was counted.
    if (fitting < int(keys.size())) {
        beginInsertRows({}, held, held + int(keys.size()) - fitting - 1);
        m_keys.insert(m_keys.end(), keys.begin() + fitting, keys.end());
        m_order.resize(m_keys.size());
        std::iota(m_order.begin() + held, m_order.end(), held);
        endInsertRows();
    }
    m_keysRead += int(keys.size());
    if (limit > 0 && int(keys.size()) == limit)
        return;
    // The end of the list: rows counted but gone since leave it.
    if (m_keysRead < int(m_keys.size())) {
        beginRemoveRows({}, m_keysRead, int(m_keys.size()) - 1);
        m_keys.resize(std::size_t(m_keysRead));
        m_order.resize(std::size_t(m_keysRead));
        endRemoveRows();
    }
    m_keysPending = false;
    stopKeyReading();
}

void RowSet::completeKeys()
{
    countRows();
    if (m_keysPending)
        readMoreKeys(0);
}

void RowSet::stopKeyReading()
{
    m_keyTimer.stop();
}

void RowSet::close()
{
    if (!m_active && m_keys.empty() && m_columns.isEmpty())
        return;
    beginResetModel();
    const bool large = m_keys.size() > std::size_t(16 * 1024);
    // Swapped with empty ones: clearing would keep their capacity.
    std::vector<qint64>().swap(m_keys);
    std::vector<Row>().swap(m_rows);
    std::vector<int>().swap(m_order);
    std::vector<SortKey>().swap(m_sortKeys);
    m_cache = QHash<qint64, Row>();
    m_columns.clear();
    m_columnTypes.clear();
    m_active = false;
    stopKeyReading();
    m_counted = true;
    m_highestKey = UnknownKey;
    m_countedUpTo = UnknownKey;
    m_rowsCounted = 0;
    m_keysRead = 0;
    m_keysPending = false;
    m_unkeyedFailed = false;
    endResetModel();
    if (large)
        releaseFreedMemory();
}

bool RowSet::refresh()
{
    return open(m_keyReading);
}

bool RowSet::select(const QString& what, const QString& condition, const QVariantList& extra,
                    const std::function<void(const Fb::Statement&)>& row) const
{
    return selectWithin(QStringLiteral("%1"), m_sqlText, what, condition, extra, row);
}

bool RowSet::selectWithin(const QString& outer, const QString& statementText, const QString& what,
                          const QString& condition, const QVariantList& extra,
                          const std::function<void(const Fb::Statement&)>& row) const
{
    // Reads that repaint a window wait, after a lost connection, for the next operation.
    if (m_owner.connectionLost())
        return false;
    try {
        Fb::Transaction transaction(m_owner.fastPath(), Fb::Transaction::Access::Read);
        // The derived table names its columns by position: C0, C1...
        QStringList names;
        for (int c = 0; c < m_columns.size(); ++c)
            names << column(c);
        Fb::Statement statement(
            transaction,
            outer.arg(QStringLiteral("SELECT %1 FROM (%2) R (%3) %4")
                          .arg(what, statementText, names.join(QLatin1Char(',')), condition)));
        int parameter = bindParams(statement);
        for (const QVariant& value : extra)
            statement.set(parameter++, value);
        statement.execute();
        while (statement.fetch())
            row(statement);
        return true;
    } catch (const Fb::Error& error) {
        m_owner.reportFailure(error);
        return false;
    }
}

QString RowSet::column(int index)
{
    return QStringLiteral("C%1").arg(index);
}

RowSet::Row RowSet::readRow(const Fb::Statement& statement) const
{
    Row row;
    row.reserve(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        row << driverValue(statement, c, m_columnTypes.value(c));
    return row;
}

void RowSet::readPage(int viewRow) const
{
    if (m_keysPending) {
        const int first = viewRow - viewRow % m_fetchSize;
        const int last = std::min(first + m_fetchSize, int(m_order.size()));
        for (int r = first; r < last; ++r)
            if (!keyKnown(m_order[r])) {
                readUnkeyedPage(first, last);
                return;
            }
        // Keys known: the page as one key range, not longer, since the keys after it may not be.
        m_nextPage = -1;
    }
    // A reader walking the list in order (a report) gets longer and longer pages.
    const bool following = viewRow == m_nextPage;
    m_pageRows = following ? std::min(m_pageRows * 2, LongestPage) : m_fetchSize;
    const int first = following ? viewRow : viewRow - viewRow % m_fetchSize;
    int last = std::min(first + m_pageRows, int(m_order.size()));
    bool ascending = true;
    for (int r = first + 1; r < last && ascending; ++r)
        ascending = m_keys[m_order[r]] > m_keys[m_order[r - 1]];
    // Keys out of order are asked one by one: a page of them at most.
    if (!ascending)
        last = std::min(last, first + m_fetchSize);
    m_nextPage = last;
    if (m_cache.size() + (last - first) > std::max(CachedPages * m_fetchSize, 2 * LongestPage))
        m_cache.clear();
    QVariantList keys;
    QStringList markers;
    for (int r = first; r < last; ++r) {
        const qint64 key = m_keys[m_order[r]];
        if (!ascending) {
            keys << key;
            markers << QStringLiteral("?");
        }
        // A row the statement no longer gives shows empty rather than being asked again.
        m_cache.insert(key, Row(m_columns.size()));
    }
    const auto keep = [this](const Fb::Statement& s) { m_cache.insert(s.intAt(0), readRow(s)); };
    if (ascending && m_keyReading == KeyReading::InBackground && m_sortKeys.empty())
        // The statement gives its rows in key order and the list shows them so: the page is the
        // rows from its first key on. (The engine walks the key only from a lower bound.)
        select(QStringLiteral("*"),
               QStringLiteral("WHERE %1 >= ? ROWS %2").arg(column(0)).arg(last - first),
               {m_keys[m_order[first]]}, keep);
    else if (ascending)
        // Keys in order: one range; the rows of the list between them are the page.
        select(QStringLiteral("*"), QStringLiteral("WHERE %1 BETWEEN ? AND ?").arg(column(0)),
               {m_keys[m_order[first]], m_keys[m_order[last - 1]]}, keep);
    else
        select(QStringLiteral("*"),
               QStringLiteral("WHERE %1 IN (%2)").arg(column(0), markers.join(QLatin1Char(','))),
               keys, keep);
}

void RowSet::readUnkeyedPage(int first, int last) const
{
    if (m_unkeyedFailed)
        return;
    // While keys are read in the background the order is the statement's: a row's index is
    // its position.
    const int rows = last - first;
    std::vector<std::pair<qint64, Row>> read;
    const auto keep = [&](const Fb::Statement& s) { read.emplace_back(s.intAt(0), readRow(s)); };
    const QString key = column(0);
    int at = first;
    bool done = false;
    if (first == 0) {
        done = select(QStringLiteral("*"), QStringLiteral("ROWS %1").arg(rows), {}, keep);
    } else if (keyKnown(first - 1)) {
        done =
            select(QStringLiteral("*"), QStringLiteral("WHERE %1 > ? ROWS %2").arg(key).arg(rows),
                   {m_keys[std::size_t(first - 1)]}, keep);
    } else {
        // Before a known key or the end of the list: the rows of a range of keys just below
        // the key after the last unknown one (or the highest counted), wider and wider until
        // it holds the page (a pool's keys are mostly dense).
        int end = last;
        while (keyKnown(end - 1))
            --end;
        const qint64 upper = end < int(m_keys.size())     ? m_keys[std::size_t(end)]
                             : m_highestKey != UnknownKey ? m_highestKey + 1
                                                          : UnknownKey;
        qint64 span = 2 * rows;
        for (int attempt = 0; attempt < KeyRangeAttempts && upper != UnknownKey && !done;
             ++attempt, span *= 8) {
            read.clear();
            // A lower bound only, which the engine walks the key from; keys are distinct
            // integers, so no more than `span` rows lie below `upper`.
            if (!select(QStringLiteral("*"),
                        QStringLiteral("WHERE %1 >= ? ROWS %2").arg(key).arg(span), {upper - span},
                        keep))
                break;
            while (!read.empty() && read.back().first >= upper)
                read.pop_back();
            done = int(read.size()) >= end - first || int(read.size()) >= end;
            at = end - int(read.size());
        }
        if (!done) {
            // Far from every key known: by position, the engine stepping over the rows before.
            read.clear();
            at = first;
            done = select(QStringLiteral("*"),
                          QStringLiteral("ROWS %1 TO %2").arg(first + 1).arg(last), {}, keep);
        }
    }
    if (!done) {
        m_unkeyedFailed = true;
        return;
    }
    if (m_cache.size() + rows > std::max(CachedPages * m_fetchSize, 2 * LongestPage))
        m_cache.clear();
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int row = at + int(i);
        if (row < 0 || row >= int(m_keys.size()))
            continue;
        m_keys[std::size_t(row)] = read[i].first;
        if (row >= first && row < last)
            m_cache.insert(read[i].first, std::move(read[i].second));
    }
}

int RowSet::rowsBelow(qint64 key) const
{
    qint64 below = -1;
    select(QStringLiteral("COUNT(*)"), QStringLiteral("WHERE %1 < ?").arg(column(0)), {key},
           [&below](const Fb::Statement& s) { below = s.intAt(0); });
    return int(below);
}

int RowSet::rowOfUnreadKey(qint64 key) const
{
    const int row = rowsBelow(key);
    if (row < 0 || row >= int(m_keys.size()))
        return -1;
    storedRow(row, row);
    return m_keys[std::size_t(row)] == key ? row : -1;
}

const RowSet::Row* RowSet::storedRow(int stored, int viewRow) const
{
    if (!lazy())
        return &m_rows[stored];
    auto cached = m_cache.constFind(m_keys[stored]);
    if (cached == m_cache.constEnd()) {
        readPage(viewRow);
        cached = m_cache.constFind(m_keys[stored]);
    }
    return cached == m_cache.constEnd() ? nullptr : &cached.value();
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
    const Row* values = storedRow(m_order[row], row);
    return values ? values->value(column) : QVariant();
}

QVariant RowSet::value(int row, const QString& column) const
{
    return value(row, fieldIndex(column));
}

Money RowSet::money(int row, const QString& column) const
{
    return Money::fromVariant(value(row, column));
}

qint64 RowSet::keyAt(int row) const
{
    if (row < 0 || row >= int(m_order.size()))
        return 0;
    const int stored = m_order[row];
    if (!keyKnown(stored))
        storedRow(stored, row);
    return keyKnown(stored) ? m_keys[stored] : 0;
}

int RowSet::storedIndexOf(qint64 key) const
{
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    return found == m_keys.end() ? -1 : int(found - m_keys.begin());
}

int RowSet::rowOfKey(qint64 key) const
{
    const int stored = storedIndexOf(key);
    if (stored < 0)
        return m_keysPending ? rowOfUnreadKey(key) : -1;
    const auto found = std::find(m_order.begin(), m_order.end(), stored);
    return found == m_order.end() ? -1 : int(found - m_order.begin());
}

void RowSet::SortKey::set(int stored, const QVariant& value)
{
    nulls[stored] = value.isNull();
    if (isText)
        texts[stored] = value.toString();
    else if (value.typeId() == qMetaTypeId<Money>())
        numbers[stored] = double(value.value<Money>().cents()) / 100.0;
    else if (value.typeId() == QMetaType::QDate)
        numbers[stored] = double(value.toDate().toJulianDay());
    else
        numbers[stored] = value.toDouble();
}

bool RowSet::readSortKeys(const std::vector<int>& stored)
{
    // Sorting reads every row's key with its sort columns: the keys still unread come with
    // them, by position.
    const bool readingKeys = m_keysPending && stored.empty();
    if (readingKeys) {
        stopKeyReading();
        countRows();
    }
    const std::size_t rows = m_keys.size();
    for (SortKey& key : m_sortKeys) {
        key.nulls.resize(rows);
        if (key.isText)
            key.texts.resize(rows);
        else
            key.numbers.resize(rows);
    }
    if (!lazy()) {
        const auto fill = [this](int row) {
            for (SortKey& key : m_sortKeys)
                key.set(row, m_rows[row].value(key.column));
        };
        if (stored.empty())
            for (int row = 0; row < int(rows); ++row)
                fill(row);
        for (int row : stored)
            fill(row);
        return true;
    }
    // Only the sort columns of the rows, by key: the rows themselves stay unread.
    QStringList columns{column(0)};
    for (const SortKey& key : m_sortKeys)
        columns << column(key.column);
    QString condition;
    QVariantList keys;
    if (!stored.empty()) {
        QStringList markers;
        for (int row : stored) {
            keys << m_keys[row];
            markers << QStringLiteral("?");
        }
        condition =
            QStringLiteral("WHERE %1 IN (%2)").arg(column(0), markers.join(QLatin1Char(',')));
    }
    // Rows come in read order, mostly: the key is checked and looked up when it differs.
    int next = 0;
    const bool read =
        select(columns.join(QStringLiteral(", ")), condition, keys, [&](const Fb::Statement& s) {
            const qint64 key = s.intAt(0);
            if (readingKeys) {
                // Rows beyond the count joined since it was taken: the next refresh shows them.
                if (next >= int(rows))
                    return;
                m_keys[std::size_t(next)] = key;
            }
            int row = stored.empty() && next < int(rows) && m_keys[next] == key
                          ? next
                          : storedIndexOf(key);
            next = row + 1;
            if (row < 0)
                return;
            for (std::size_t k = 0; k < m_sortKeys.size(); ++k)
                m_sortKeys[k].set(
                    row, driverValue(s, int(k) + 1, m_columnTypes.value(m_sortKeys[k].column)));
        });
    if (readingKeys && read) {
        // Rows counted but gone since leave the list.
        if (next < int(rows)) {
            beginRemoveRows({}, next, int(rows) - 1);
            m_keys.resize(std::size_t(next));
            m_order.resize(std::size_t(next));
            endRemoveRows();
        }
        m_keysRead = next;
        m_keysPending = false;
    }
    return read;
}

int RowSet::compare(int a, int b) const
{
    for (const SortKey& key : m_sortKeys) {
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
}

bool RowSet::lessInOrder(int a, int b) const
{
    if (m_sortKeys.empty())
        return a < b;
    const int c = compare(a, b);
    if (c != 0)
        return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
    // Equal rows keep their read order: the sort is stable.
    return a < b;
}

void RowSet::sortBy(const QStringList& columns, Qt::SortOrder order)
{
    m_sortColumns = columns;
    m_sortOrder = order;
    std::vector<SortKey>().swap(m_sortKeys);
    for (const QString& column : columns) {
        const int index = fieldIndex(column);
        if (index < 0)
            continue;
        SortKey key;
        key.column = index;
        const QMetaType type = m_columnTypes.value(index);
        key.isText = type.id() == QMetaType::QString;
        m_sortKeys.push_back(std::move(key));
    }
    if (!m_active)
        return;
    if (!m_sortKeys.empty() && !readSortKeys({}))
        return;
    std::vector<int> sorted = m_order;
    std::sort(sorted.begin(), sorted.end(), [this](int a, int b) { return lessInOrder(a, b); });
    reorder(std::move(sorted));
}

void RowSet::sort(int column, Qt::SortOrder order)
{
    sortBy({fieldName(column)}, order);
}

void RowSet::reorder(std::vector<int> order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> storedBefore;
    storedBefore.reserve(before.size());
    for (const QModelIndex& index : before)
        storedBefore.push_back(m_order[index.row()]);
    m_order = std::move(order);
    if (!before.isEmpty()) {
        std::vector<int> rowOf(m_keys.size(), -1);
        for (int row = 0; row < int(m_order.size()); ++row)
            rowOf[m_order[row]] = row;
        QModelIndexList after;
        for (int i = 0; i < before.size(); ++i) {
            const int row = rowOf[storedBefore[i]];
            after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RowSet::addRows(const std::vector<std::pair<qint64, Row>>& rows, bool complete)
{
    if (rows.empty())
        return;
    const int first = int(m_keys.size());
    std::vector<int> added;
    for (const auto& [key, values] : rows) {
        added.push_back(int(m_keys.size()));
        m_keys.push_back(key);
        if (!lazy())
            m_rows.push_back(values);
        else if (complete)
            m_cache.insert(key, values);
    }
    const int shown = int(m_order.size());
    beginInsertRows({}, shown, shown + int(added.size()) - 1);
    m_order.insert(m_order.end(), added.begin(), added.end());
    endInsertRows();
    if (m_sortKeys.empty())
        return;
    if (!lazy()) {
        readSortKeys(added);
    } else {
        for (SortKey& key : m_sortKeys) {
            key.nulls.resize(m_keys.size());
            if (key.isText)
                key.texts.resize(m_keys.size());
            else
                key.numbers.resize(m_keys.size());
            for (std::size_t i = 0; i < rows.size(); ++i)
                key.set(first + int(i), rows[i].second.value(key.column));
        }
    }
    // The new rows are sorted among themselves, then merged into the sorted list.
    std::vector<int> order = m_order;
    const auto less = [this](int a, int b) { return lessInOrder(a, b); };
    std::sort(order.begin() + shown, order.end(), less);
    std::inplace_merge(order.begin(), order.begin() + shown, order.end(), less);
    reorder(std::move(order));
}

bool RowSet::refreshRow(qint64 key)
{
    if (!m_active)
        return false;
    std::vector<std::pair<qint64, Row>> found;
    if (!select(QStringLiteral("*"), QStringLiteral("WHERE %1 = ?").arg(column(0)), {key},
                [&](const Fb::Statement& s) { found.emplace_back(key, readRow(s)); }))
        return false;
    int row = -1;
    if (!m_keysPending || storedIndexOf(key) >= 0) {
        // A row read already changes or leaves in place, counted or not.
        row = rowOfKey(key);
    } else {
        countRows();
        if (!found.empty()) {
            row = rowOfUnreadKey(key);
            if (row < 0) {
                // A row new to the list belongs at its place in the statement's order.
                completeKeys();
                row = rowOfKey(key);
            }
        } else {
            // Gone before its key was read: it stood after the rows whose keys are below it,
            // at a place no page read since.
            const int below = rowsBelow(key);
            if (below >= 0 && below < int(m_keys.size()) && !keyKnown(below))
                row = below;
        }
    }
    const int stored = row < 0 ? -1 : m_order[row];
    if (found.empty()) {
        if (row >= 0) {
            beginRemoveRows({}, row, row);
            m_order.erase(m_order.begin() + row);
            m_cache.remove(key);
            if (m_keysPending) {
                // Indexes are positions while keys are read: the rows after it move up.
                m_keys.erase(m_keys.begin() + stored);
                std::iota(m_order.begin() + row, m_order.end(), row);
                if (stored < m_keysRead)
                    --m_keysRead;
            }
            endRemoveRows();
        }
        return true;
    }
    if (row < 0) {
        addRows(found, true);
        return true;
    }
    if (lazy())
        m_cache.insert(key, found.front().second);
    else
        m_rows[stored] = found.front().second;
    int shownAt = row;
    if (!m_sortKeys.empty()) {
        for (SortKey& sortKey : m_sortKeys)
            sortKey.set(stored, found.front().second.value(sortKey.column));
        // The row moves to where its new values belong among the others.
        std::vector<int> order = m_order;
        order.erase(order.begin() + row);
        const auto place = std::lower_bound(order.begin(), order.end(), stored,
                                            [this](int a, int b) { return lessInOrder(a, b); });
        shownAt = int(place - order.begin());
        if (shownAt != row) {
            order.insert(place, stored);
            reorder(std::move(order));
        }
    }
    emit dataChanged(index(shownAt, 0), index(shownAt, columnCount() - 1));
    return true;
}

bool RowSet::refreshNewRows()
{
    if (!m_active)
        return false;
    // An empty list has no position or selection to keep.
    if (m_keys.empty())
        return refresh();
    // Rows not counted yet are counted with the new ones.
    if (!m_counted) {
        countRows();
        return true;
    }
    // Keys unread are below the highest counted.
    const qint64 highest = std::max(m_highestKey, *std::max_element(m_keys.begin(), m_keys.end()));
    std::vector<std::pair<qint64, Row>> rows;
    const QString condition = QStringLiteral("WHERE %1 > ?").arg(column(0));
    bool read = false;
    if (!lazy()) {
        read = select(QStringLiteral("*"), condition, {highest}, [&](const Fb::Statement& s) {
            Row row = readRow(s);
            const qint64 key = row.value(0).toLongLong();
            rows.emplace_back(key, std::move(row));
        });
    } else {
        // Only the keys and the sort columns: the rows are read when shown.
        QStringList columns{column(0)};
        for (const SortKey& key : m_sortKeys)
            columns << column(key.column);
        read = select(
            columns.join(QStringLiteral(", ")), condition, {highest}, [&](const Fb::Statement& s) {
                Row row(m_columns.size());
                row[0] = s.intAt(0);
                for (std::size_t k = 0; k < m_sortKeys.size(); ++k)
                    row[m_sortKeys[k].column] =
                        driverValue(s, int(k) + 1, m_columnTypes.value(m_sortKeys[k].column));
                rows.emplace_back(s.intAt(0), std::move(row));
            });
    }
    if (read)
        addRows(rows, !lazy());
    return read;
}

int RowSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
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
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
        return {};
    const QVariant raw = value(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        // A null shows empty; a null number would otherwise read as "0".
        if (raw.isNull())
            return QString();
        const QString format = m_formats.value(m_columns[index.column()].toUpper());
        return format.isEmpty() ? raw : QVariant(formatted(raw, format));
    }
    if (role == Qt::EditRole)
        return raw;
    if (raw.typeId() != QMetaType::QString)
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

#pragma once
#include "data/money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ibase.h>

#include <memory>
#include <stdexcept>
#include <vector>

// A thin layer over the Firebird client API, for what Qt's driver cannot do: creating a
// database file, running DDL, and bulk work (hundreds of thousands of rows through one
// prepared statement in one transaction).
namespace Fb {

class Error : public std::runtime_error
{
public:
    Error(const QString& message, std::vector<ISC_STATUS> codes = {});
    const QString& message() const { return m_message; }
    // True when the status held this Firebird error code anywhere in its chain.
    bool has(ISC_STATUS code) const;
    // The connection to the engine is gone (a server stopped, a network down): the
    // attachment is useless and whatever its transactions held is undone.
    bool connectionLost() const;
    // Another transaction holds or changed the rows (deadlock, update conflict, lock
    // timeout): trying again a moment later may succeed.
    bool conflict() const;

private:
    QString m_message;
    std::vector<ISC_STATUS> m_codes;
};

// Throws Error when the status vector holds an error: a lost connection and a conflict with
// another user in Portuguese words, the client library's text as their detail; given the
// database file, a fault of the file itself (read-only, damaged, full disk) with the message of
// fileFaultMessage(); any other error in the client library's text.
void check(const ISC_STATUS* status, const QString& file = QString());

// The Portuguese message for an engine error that comes from the database file itself, naming
// the file and the cause: read-only (marked so, or no permission to write), damaged, a full
// disk or another read or write failure. Empty for any other error.
QString fileFaultMessage(const QString& engineText, const QString& file);

struct ConnectParams
{
    QString database; // a file path, or "host:path" for a server
    QString user;
    QByteArray password;
    QString role;
    QString charset = QStringLiteral("WIN1252");
    // Engine settings in firebird.conf form; an embedded engine applies them when this
    // attachment is the one that opens the database file.
    QString config;
};

// The longest value a connection or service parameter item holds: its length is one byte.
constexpr int MaxParameterItemBytes = 255;
// The message that refuses a value too long for its parameter item, naming the field.
QString parameterItemRefusal(const QString& field, qsizetype bytes);

// One attachment. Either owned (attached here, detached on destruction) or borrowed from
// Qt's driver, so that bulk work runs on the program's one connection.
class Database
{
public:
    static std::unique_ptr<Database> attach(const ConnectParams& params);
    // Pages of cache a new file asks for: 128 MB with 16 KB pages.
    static constexpr int PageBuffers = 8192;
    // Creates the file (dialect 3, default character set WIN1252, the page cache above) and
    // stays attached to it. Pages are the largest the engine offers: a recount dirties nearly
    // every page of a frequency table, and each dirty page costs one synchronous write.
    static std::unique_ptr<Database> create(const ConnectParams& params, int pageSize = 16384);
    // Borrows an attachment of Qt's QIBASE driver (QSqlDriver::handle()). Texts travel in
    // the attachment's character set, asked of the engine: Qt 6's driver attaches with UTF8
    // whatever ISC_DPB_LC_CTYPE it is given. Throws for a set other than UTF8 (or
    // UNICODE_FSS), WIN1252 or NONE, whose texts would be stored garbled.
    static std::unique_ptr<Database> borrow(isc_db_handle handle, const QString& file);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    isc_db_handle* handle() { return &m_handle; }
    bool utf8Texts() const { return m_utf8; }
    // The database as it was named to the engine: a file path or "host:path".
    const QString& file() const { return m_file; }

    // Runs statements that take no parameters (DDL, grants) each in its own transaction.
    void executeImmediate(const QString& sql);

    // How long a write waits for a row another transaction holds before it fails as a
    // conflict, in seconds; 0 fails at once.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    int lockTimeout() const { return m_lockTimeout; }
    static constexpr int DefaultLockTimeout = 10;

    // Throws Error for a status that holds one; an error that says the connection to the
    // engine is gone marks the attachment lost.
    void check(const ISC_STATUS* status);
    bool lost() const { return m_lost; }

private:
    Database(isc_db_handle handle, bool owned, bool utf8, QString file);
    isc_db_handle m_handle;
    bool m_owned;
    bool m_utf8;
    QString m_file;
    int m_lockTimeout = DefaultLockTimeout;
    bool m_lost = false;
};

// Read committed, never a snapshot, so that no transaction holds old record versions for
// longer than one statement or one user action needs. A write transaction waits on a locked
// row up to the attachment's lock timeout; a read transaction is read-only, which the engine
// treats as committed from its start. Rolls back on destruction unless committed, so a
// failure in the middle of a batch leaves nothing.
class Transaction
{
public:
    enum class Access
    {
        Write,
        Read,
    };
    explicit Transaction(Database& database, Access access = Access::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    isc_tr_handle* handle() { return &m_handle; }
    Database& database() { return m_database; }

private:
    Database& m_database;
    isc_tr_handle m_handle = 0;
};

// What a statement's parameter accepts, as the engine describes it.
struct ParameterShape
{
    // "campo OBSERV" for the column the parameter is written to or compared with, or its
    // position ("parâmetro 3") when the engine names no column.
    QString field;
    // Texts: the column's size in characters; -1 for every other type.
    int maxChars = -1;
};

// A text as it is stored: composed (NFC), so that a letter typed or pasted as a base letter
// and a combining accent ("C" + U+0327) becomes the one Windows-1252 character ("Ç").
QString storedForm(const QString& text);

// The message that refuses a text for its parameter, empty when the text fits: too long, or
// holding a character the database's character set (Windows-1252) cannot hold, which the
// engine would otherwise reject with a bare transliteration error. A text is never cut or
// changed to fit.
QString textRefusal(const ParameterShape& shape, const QString& text);

// Descriptor areas of a statement's parameters or columns, freed with free().
struct DescriptorsFree
{
    void operator()(XSQLDA* descriptors) const;
};
using Descriptors = std::unique_ptr<XSQLDA, DescriptorsFree>;

// A statement handle of the client library, dropped on destruction.
class StatementHandle
{
public:
    StatementHandle() = default;
    ~StatementHandle();
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    isc_stmt_handle* get() { return &m_handle; }

private:
    isc_stmt_handle m_handle = 0;
};

// Rows inserted, updated and deleted as an isc_info_sql_records reply of `size` bytes counts
// them; an item that would run past the reply ends the count.
qint64 rowsChanged(const char* info, std::size_t size);

// A statement prepared once and executed many times. Parameters are "?" markers, set by
// position: integers, Money (exact cents), dates, texts, or null.
class Statement
{
public:
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int parameterCount() const;
    const std::vector<ParameterShape>& parameterShapes() const { return m_inShapes; }
    void setNull(int index);
    void setInt(int index, qint64 value);
    void setMoney(int index, Money value);
    void setDate(int index, const QDate& value);
    // Throws Error, naming the field, for a text longer than its column.
    void setText(int index, const QString& value);
    void set(int index, const QVariant& value);

    // Runs the statement; for a SELECT, opens the cursor for fetch().
    void execute();
    // Next row of an open cursor; false at the end (and the cursor is closed).
    bool fetch();
    int columnCount() const;
    // The column's name as a statement's result names it (its alias when it has one).
    QString columnName(int column) const;
    // The column's SQL type (SQL_LONG, SQL_VARYING...) without the null flag, and its scale.
    int columnType(int column) const;
    int columnScale(int column) const;
    bool isNull(int column) const;
    qint64 intAt(int column) const;
    Money moneyAt(int column) const;
    QDate dateAt(int column) const;
    QString textAt(int column) const;
    QVariant valueAt(int column) const;
    // Rows changed by the last execute of an INSERT, UPDATE or DELETE.
    qint64 rowsAffected();

private:
    void prepareInput(const QStringList& markerColumns);
    void prepareOutput();
    XSQLVAR& input(int index);
    // Gives the parameter a value of the type and size given, in a buffer of its own of that
    // size, and returns the buffer to fill.
    char* bind(int index, ISC_SHORT type, ISC_SHORT scale, std::size_t size);

    Transaction& m_transaction;
    // Declared first so that they are freed last, also when the constructor throws.
    StatementHandle m_handle;
    Descriptors m_in;
    Descriptors m_out;
    std::vector<std::vector<char>> m_inData;
    std::vector<std::vector<char>> m_outData;
    std::vector<short> m_inNull;
    std::vector<ParameterShape> m_inShapes;
    std::vector<short> m_outNull;
    bool m_isSelect = false;
    bool m_cursorOpen = false;
};

// Days between the Firebird date origin (17 Nov 1858) and a date, and back.
ISC_DATE toIscDate(const QDate& date);
QDate fromIscDate(ISC_DATE days);

} // namespace Fb

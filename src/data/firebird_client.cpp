/*
 * Wraps the Firebird client API into Database, Transaction and Statement objects, and turns engine
 * failures into Error exceptions with messages for the user. A Database attaches to, creates or
 * borrows a connection and records whether texts travel as UTF-8 or Windows-1252. A Transaction
 * starts on a Database, and a Statement is prepared inside a Transaction. The Statement owns the
 * output and input descriptor arrays and the buffers they point into, so a Database must outlive
 * its Transactions, and a Transaction must outlive its Statements. Every API status goes through
 * check, which collects the error codes, reads the engine text and picks a clearer message for
 * lost connections, lock conflicts and file faults.
 */
#include "data/firebird_client.h"

#include "common/win1252.h"
#include "data/sql_piece.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Fb {

namespace {

// Allocates a zeroed descriptor array with room for count variables, and for at least one so that
// a zero count still gives a valid array; sqln tells the engine how many slots it may fill.
Descriptors allocateDescriptors(int count)
{
    const int n = count > 0 ? count : 1;
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!da)
        throw std::bad_alloc();
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(n);
    return Descriptors(da);
}

// Doubles each single quote and wraps the text in quotes for the CREATE DATABASE statement, e.g.
// O'Brien becomes 'O''Brien'.
QByteArray quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return ("'" + doubled + "'").toUtf8();
}

// Each connection item is a tag, a one-byte length and the bytes, so a value longer than
// MaxParameterItemBytes is refused before anything is appended; field names the item in the
// refusal message.
void appendDpbText(QByteArray& dpb, char tag, const QByteArray& value, const char* field)
{
    if (value.size() > MaxParameterItemBytes)
        throw Error(parameterItemRefusal(QString::fromUtf8(field), value.size()));
    dpb.append(tag);
    dpb.append(static_cast<char>(value.size()));
    dpb.append(value);
}

// Starts with the version byte and adds only the settings that are given, so empty user, password,
// role, charset or config are left to the engine's defaults.
QByteArray buildDpb(const ConnectParams& params)
{
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    if (!params.user.isEmpty())
        appendDpbText(dpb, isc_dpb_user_name, params.user.toUtf8(), "usuário");
    if (!params.password.isEmpty())
        appendDpbText(dpb, isc_dpb_password, params.password, "senha");
    if (!params.role.isEmpty())
        appendDpbText(dpb, isc_dpb_sql_role_name, params.role.toUtf8(), "papel (role)");
    if (!params.charset.isEmpty())
        appendDpbText(dpb, isc_dpb_lc_ctype, params.charset.toUtf8(), "conjunto de caracteres");
    if (!params.config.isEmpty())
        appendDpbText(dpb, isc_dpb_config, params.config.toUtf8(), "configuração do motor");
    return dpb;
}

// Statement texts and parameters are encoded in the attachment's character set: UTF-8 when the
// Database says so, Windows-1252 otherwise.
QByteArray textBytes(const Database& database, const QString& text)
{
    return database.utf8Texts() ? text.toUtf8() : Win1252::encode(text);
}

// Copies size bytes first because engine text buffers are not null-terminated.
QString bytesText(const Database& database, const char* data, int size)
{
    const QByteArray bytes(data, size);
    return database.utf8Texts() ? QString::fromUtf8(bytes) : Win1252::decode(bytes);
}

// Reads the raw stored integer of a SHORT, LONG or INT64 column without applying its scale; the
// low bit of sqltype only marks nullability, so it is masked off; other types give 0.
qint64 scaledInteger(const XSQLVAR& var)
{
    switch (var.sqltype & ~1) {
    case SQL_SHORT:
        return *reinterpret_cast<const ISC_SHORT*>(var.sqldata);
    case SQL_LONG:
        return *reinterpret_cast<const ISC_LONG*>(var.sqldata);
    case SQL_INT64:
        return *reinterpret_cast<const ISC_INT64*>(var.sqldata);
    default:
        return 0;
    }
}

// Bytes a character may take in a text parameter of the character set (its id in the low
// byte of the subtype): UNICODE_FSS 3, UTF8 4, the single-byte sets 1.
int bytesPerChar(const XSQLVAR& var)
{
    // A VARCHAR(10) in UTF8 has sqllen 40, and 40 / 4 gives 10 characters.
    switch (var.sqlsubtype & 0xFF) {
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 1;
    }
}

// The words, markers and signs of a statement; literals and comments are left out, a quoted
// name keeps its text.
QStringList sqlTokens(const QString& sql)
{
    // Example: WHERE "Name" = :id AND x = 'a' gives WHERE, Name, =, :, ID, AND, X, =, '. Words and
    // parameter names are upper-cased to compare with keywords; quoted names keep their case, and
    // an unclosed one loses only its opening quote.
    QStringList tokens;
    for (const SqlPiece& piece : SqlPiece::scan(sql)) {
        const QString text = sql.mid(piece.begin, piece.end - piece.begin);
        switch (piece.kind) {
        case SqlPiece::Kind::Space:
        case SqlPiece::Kind::Comment:
            break;
        case SqlPiece::Kind::Literal:
            tokens << QStringLiteral("'");
            break;
        case SqlPiece::Kind::QuotedName: {
            const bool closed = text.size() >= 2 && text.endsWith(QLatin1Char('"'));
            tokens << text.mid(1, text.size() - (closed ? 2 : 1));
            break;
        }
        case SqlPiece::Kind::Word:
            tokens << text.toUpper();
            break;
        case SqlPiece::Kind::Parameter:
            tokens << QStringLiteral(":") << text.mid(1).toUpper();
            break;
        case SqlPiece::Kind::Sign:
            tokens << text;
            break;
        }
    }
    return tokens;
}

bool isName(const QString& token)
{
    // A token counts as a column name when it starts with a letter or underscore, which excludes
    // signs, markers and the "'" that stands for a literal.
    return !token.isEmpty() && (token[0].isLetter() || token[0] == QLatin1Char('_'));
}

// The column each "?" marker of a statement is written to or compared with, empty when the
// text does not say: the column in the same place of an INSERT's list, or the name before
// "=", "<>", "<", ">" or LIKE.
QStringList markerColumns(const QString& sql)
{
    // Example: INSERT INTO T (A, B) VALUES (?, ?) gives A and B; UPDATE T SET X = ? WHERE Y LIKE ?
    // gives X and Y; a marker inside an expression such as (? + 1) gives an empty entry. One entry
    // is added per "?", in order, matching the engine's parameter order.
    static const QStringList comparisons{"=", "<>", "!=", "<", ">", "<=", ">=", "LIKE"};
    const QStringList tokens = sqlTokens(sql);
    const bool isInsert = !tokens.isEmpty() && tokens[0] == QLatin1String("INSERT");
    QStringList columns;
    QStringList insertColumns;
    int valueIndex = -1; // place in an INSERT's VALUES list, -1 outside it
    int depth = 0;
    for (qsizetype t = 0; t < tokens.size(); ++t) {
        const QString& token = tokens[t];
        const QString before = t > 0 ? tokens[t - 1] : QString();
        if (token == QLatin1String("(")) {
            ++depth;
            // The column list is taken only from the first parenthesis after INTO name, and only
            // once; an INSERT without a list leaves it empty, so value() later yields an empty
            // name.
            if (isInsert && depth == 1 && insertColumns.isEmpty() && t >= 2 &&
                tokens[t - 2] == QLatin1String("INTO")) {
                for (qsizetype c = t + 1; c < tokens.size() && tokens[c] != QLatin1String(")"); ++c)
                    if (isName(tokens[c]))
                        insertColumns << tokens[c];
            }
            if (isInsert && depth == 1 && before == QLatin1String("VALUES"))
                valueIndex = 0;
        } else if (token == QLatin1String(")")) {
            // Closing the outer parenthesis ends the VALUES list, so markers after it are no
            // longer matched to INSERT columns.
            if (--depth == 0)
                valueIndex = -1;
        } else if (token == QLatin1String(",") && depth == 1 && valueIndex >= 0) {
            ++valueIndex;
        } else if (token == QLatin1String("?")) {
            const QString after = t + 1 < tokens.size() ? tokens[t + 1] : QString();
            // Only a marker that is a whole item of the VALUES list (between "(" or "," and "," or
            // ")") takes the INSERT column; otherwise the name two tokens back is used when a
            // comparison sign sits between them.
            const bool wholeValue =
                valueIndex >= 0 && depth == 1 &&
                (before == QLatin1String("(") || before == QLatin1String(",")) &&
                (after == QLatin1String(",") || after == QLatin1String(")"));
            if (wholeValue)
                columns << insertColumns.value(valueIndex);
            else if (t >= 2 && comparisons.contains(before) && isName(tokens[t - 2]))
                columns << tokens[t - 2];
            else
                columns << QString();
        }
    }
    return columns;
}

// The engine's own column name is preferred, and the name guessed from the text is used only when
// the engine gives none; a parameter with neither is named by its 1-based position.
ParameterShape describedShape(const XSQLVAR& var, int index, const QString& column)
{
    ParameterShape shape;
    const QString name =
        var.sqlname_length > 0 ? QString::fromUtf8(var.sqlname, var.sqlname_length) : column;
    shape.field = name.isEmpty() ? QStringLiteral("parâmetro %1").arg(index + 1)
                                 : QStringLiteral("campo ") + name;
    const int type = var.sqltype & ~1;
    if (type == SQL_TEXT || type == SQL_VARYING)
        shape.maxChars = var.sqllen / bytesPerChar(var);
    return shape;
}

// Characters of a text, a pair of surrogates counting as one.
qsizetype characterCount(const QString& text)
{
    // Each low surrogate closes a pair, so subtracting them counts code points: "a" followed by
    // one emoji has size 3 and count 2.
    qsizetype count = text.size();
    for (const QChar c : text)
        if (c.isLowSurrogate())
            --count;
    return count;
}

} // namespace

QString storedForm(const QString& text)
{
    // Texts are stored in composed form, so an accented letter typed as letter plus combining mark
    // counts and is stored as one character.
    return text.normalized(QString::NormalizationForm_C);
}

QString textRefusal(const ParameterShape& shape, const QString& typed)
{
    // A negative maxChars marks a non-text parameter, which is never refused here.
    if (shape.maxChars < 0)
        return {};
    const QString text = storedForm(typed);
    // The Windows-1252 check comes before the length check and is made on the composed text, so a
    // character that composes into a representable one is accepted.
    const QString refused = Win1252::unrepresentable(text);
    if (!refused.isEmpty())
        return QStringLiteral("O %1 não aceita %2 \"%3\": use letras, números e sinais do "
                              "português (conjunto Windows-1252). Nada foi gravado.")
            .arg(shape.field,
                 characterCount(refused) > 1 ? QStringLiteral("os caracteres")
                                             : QStringLiteral("o caractere"),
                 refused);
    const qsizetype length = characterCount(text);
    // Example: maxChars 10 and a composed text of 11 characters gives the message naming 10 and
    // 11.
    if (length <= shape.maxChars)
        return {};
    return QStringLiteral("Texto longo demais para o %1: no máximo %2 caracteres, e o texto "
                          "informado tem %3. Nada foi gravado.")
        .arg(shape.field)
        .arg(shape.maxChars)
        .arg(length);
}

Error::Error(const QString& message, std::vector<ISC_STATUS> codes)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes))
{
}

// Linear search over the codes taken from the status vector; an Error made from a plain message
// has no codes, so every query on it is false.
bool Error::has(ISC_STATUS code) const
{
    for (ISC_STATUS c : m_codes)
        if (c == code)
            return true;
    return false;
}

bool Error::connectionLost() const
{
    // Any one of these network or shutdown codes anywhere in the vector counts as a lost
    // connection.
    for (ISC_STATUS code : {isc_network_error, isc_net_read_err, isc_net_write_err,
                            isc_lost_db_connection, isc_conn_lost, isc_att_shutdown, isc_shutdown})
        if (has(code))
            return true;
    return false;
}

bool Error::conflict() const
{
    // Deadlocks, update conflicts and lock waits that failed or timed out are all reported to the
    // user as another user changing the same data.
    for (ISC_STATUS code : {isc_deadlock, isc_update_conflict, isc_lock_conflict, isc_lock_timeout})
        if (has(code))
            return true;
    return false;
}

namespace {

QString lockFolderFault(const QString& engineText, const QString& file)
{
    // The engine names the folder ("/tmp/firebird/" after "operating system directive access
    // failed") or one of its files ("for file \"…/fb_init\""). A folder made by another user
    // (the Firebird server's, or root's) refuses this user, whatever the database file allows.
    static const QRegularExpression named(QStringLiteral("(/[^\\s\"]*)"));
    // FIREBIRD_LOCK is used only when it holds an absolute path; an unset variable cleans to an
    // empty string and never matches.
    const QString lockSetting = QDir::cleanPath(qEnvironmentVariable("FIREBIRD_LOCK"));
    QRegularExpressionMatchIterator paths = named.globalMatch(engineText);
    while (paths.hasNext()) {
        const QString path = paths.next().captured(1);
        const QString cleaned = QDir::cleanPath(path);
        // The database file itself is skipped, since the fault being looked for is in the lock
        // folder and not in the file.
        if (cleaned == QDir::cleanPath(file))
            continue;
        QString folder;
        // Example: "/tmp/firebird/fb_init" with no lock setting gives the folder "/tmp/firebird";
        // a path ending in "/" is taken as the folder itself; a path inside the lock setting gives
        // the setting.
        if (lockSetting.startsWith(QLatin1Char('/')) &&
            (cleaned == lockSetting || cleaned.startsWith(lockSetting + QLatin1Char('/'))))
            folder = lockSetting;
        else if (path.endsWith(QLatin1Char('/')))
            folder = cleaned;
        else if (QFileInfo(cleaned).fileName().startsWith(QLatin1String("fb_")))
            folder = QFileInfo(cleaned).path();
        // The first path that names a folder wins; paths matching no rule are passed over.
        if (!folder.isEmpty())
            return QStringLiteral(
                       "A base de dados %1 não foi aberta: a pasta de travas do Firebird %2 não "
                       "pode ser usada por este usuário (sem permissão de gravação; foi criada por "
                       "outro usuário?). Nada foi gravado. Com o programa fechado, dê a este "
                       "usuário permissão de gravação na pasta, ou apague-a: ela é criada de "
                       "novo.\r\rMensagem do Firebird: %3")
                .arg(file, folder, engineText);
    }
    return {};
}

} // namespace

QString fileFaultMessage(const QString& engineText, const QString& file)
{
    const auto holds = [&engineText](const char* text) {
        return engineText.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    // A permission fault is first checked against the lock folder, since that message says more
    // than the plain read-only one below.
    if (holds("Permission denied")) {
        const QString lockFolder = lockFolderFault(engineText, file);
        if (!lockFolder.isEmpty())
            return lockFolder;
    }
    QString cause;
    // The tests run in this order and the first match picks the cause, so a text with both
    // "read-only" and "checksum" is reported as read-only. Matching ignores case.
    if (holds("read-only") || holds("Permission denied"))
        cause = QStringLiteral("o arquivo é somente leitura (marcado assim ou sem permissão de "
                               "gravação), e nada foi gravado");
    else if (holds("No space left on device"))
        cause = QStringLiteral("não há espaço livre no disco, e nada foi gravado");
    else if (holds("not a valid database") || holds("appears corrupt") ||
             holds("wrong page type") || holds("checksum"))
        cause = QStringLiteral("o arquivo está danificado (restaure uma cópia de segurança)");
    else if (holds("I/O error"))
        cause = QStringLiteral("o arquivo não pôde ser lido ou gravado");
    // An empty result tells check to keep the engine's own text.
    if (cause.isEmpty())
        return {};
    return QStringLiteral("Falha na base de dados %1: %2.\r\rMensagem do Firebird: %3")
        .arg(file, cause, engineText);
}

void check(const ISC_STATUS* status, const QString& file)
{
    // The vector holds an error only when it starts with 1 followed by a non-zero code; anything
    // else, including warnings, returns without throwing.
    if (!(status[0] == 1 && status[1] != 0))
        return;
    std::vector<ISC_STATUS> codes;
    // Walks the clustered arguments: a cstring argument carries a length and a pointer, so it
    // takes two slots after its kind, every other kind takes one; only the gds codes are kept.
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(*p);
        if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    QStringList lines;
    const ISC_STATUS* vector = status;
    char buffer[1024];
    // fb_interpret advances vector to the next message each call and returns 0 when none is left,
    // giving one line per message.
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        lines << QString::fromLocal8Bit(buffer);
    QString message = lines.join(QLatin1Char('\n'));
    // A temporary Error is built only to classify the codes; the thrown one carries the final
    // message.
    const Error engineError(message, codes);
    // Lost connection is tested before conflict and file faults, and file faults are looked for
    // only when a file name was given.
    if (engineError.connectionLost())
        message = QStringLiteral("A conexão com o servidor foi perdida: o que estava em andamento "
                                 "foi desfeito, e nada disso ficou gravado. A próxima operação "
                                 "conecta de novo ao servidor.\r\rMensagem do Firebird: %1")
                      .arg(message);
    else if (engineError.conflict())
        message = QStringLiteral("Outro usuário está alterando estes dados. Tente de novo em "
                                 "instantes.\r\rMensagem do Firebird: %1")
                      .arg(message);
    else if (!file.isEmpty()) {
        const QString fault = fileFaultMessage(message, file);
        if (!fault.isEmpty())
            message = fault;
    }
    throw Error(message, std::move(codes));
}

ISC_DATE toIscDate(const QDate& date)
{
    // Firebird dates count days from Julian day 2400001, so that Julian day maps to 0 and the next
    // day to 1.
    return static_cast<ISC_DATE>(date.toJulianDay() - 2400001);
}

QDate fromIscDate(ISC_DATE days)
{
    return QDate::fromJulianDay(qint64(days) + 2400001);
}

// Database ---------------------------------------------------------------------------------

Database::Database(isc_db_handle handle, bool owned, bool utf8, QString file)
    : m_handle(handle), m_owned(owned), m_utf8(utf8), m_file(std::move(file))
{
}

Database::~Database()
{
    // A borrowed handle belongs to its caller and is never detached here; the detach status is
    // ignored because a destructor cannot throw.
    if (m_owned && m_handle) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_handle);
    }
}

std::unique_ptr<Database> Database::attach(const ConnectParams& params)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    // The database path is passed as UTF-8 bytes.
    const QByteArray path = params.database.toUtf8();
    const QByteArray dpb = buildDpb(params);
    isc_attach_database(status, 0, path.constData(), &handle, static_cast<short>(dpb.size()),
                        dpb.constData());
    // A failed attach throws with the database file named, so file faults get the file-specific
    // messages.
    Fb::check(status, params.database);
    // Only the name UTF8, in any case, selects UTF-8 texts; any other charset given here makes
    // texts use Windows-1252.
    const bool utf8 = params.charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
    return std::unique_ptr<Database>(new Database(handle, true, utf8, params.database));
}

std::unique_ptr<Database> Database::create(const ConnectParams& params, int pageSize)
{
    // The database is created with the WIN1252 default character set and the given page size; user
    // and password are added only when given.
    QByteArray sql = "CREATE DATABASE " + quoted(params.database);
    if (!params.user.isEmpty())
        sql += " USER " + quoted(params.user);
    if (!params.password.isEmpty())
        sql += " PASSWORD " + quoted(QString::fromUtf8(params.password));
    sql += " PAGE_SIZE " + QByteArray::number(pageSize) + " DEFAULT CHARACTER SET WIN1252";

    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    // With a zero database handle the engine creates the database and leaves it attached on
    // handle, which is then detached so that it can be attached again with the page-buffer
    // setting.
    isc_dsql_execute_immediate(status, &handle, &transaction, 0, sql.constData(), SQL_DIALECT_V6,
                               nullptr);
    Fb::check(status, params.database);
    isc_detach_database(status, &handle);

    // The page cache is kept in the file's header, so every later attachment (embedded or
    // through a server) gets it: the frequency tables are read and rewritten as a whole, and
    // the default cache of 2048 pages is far smaller than they are.
    QByteArray dpb = buildDpb(params);
    // The page-buffer item is the tag, a length of 4 and PageBuffers in four bytes, lowest byte
    // first.
    dpb.append(static_cast<char>(isc_dpb_set_page_buffers));
    dpb.append(static_cast<char>(4));
    const quint32 buffers = PageBuffers;
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((buffers >> (8 * i)) & 0xFF));
    const QByteArray path = params.database.toUtf8();
    isc_attach_database(status, 0, path.constData(), &handle, static_cast<short>(dpb.size()),
                        dpb.constData());
    Fb::check(status, params.database);
    const bool utf8 = params.charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
    return std::unique_ptr<Database>(new Database(handle, true, utf8, params.database));
}

std::unique_ptr<Database> Database::borrow(isc_db_handle handle, const QString& file)
{
    // The statement below is plain ASCII, the same bytes in every set.
    std::unique_ptr<Database> database(new Database(handle, false, true, file));
    Transaction transaction(*database);
    Statement statement(transaction,
                        QStringLiteral("SELECT MON$CHARACTER_SET_ID FROM MON$ATTACHMENTS "
                                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    statement.execute();
    // No row gives -1, which falls to the refusal below.
    const qint64 charset = statement.fetch() ? statement.intAt(0) : -1;
    transaction.commit();
    // Character set ids of RDB$CHARACTER_SETS.
    constexpr qint64 None = 0, UnicodeFss = 3, Utf8 = 4, Windows1252 = 53;
    // UNICODE_FSS and UTF8 both use UTF-8 texts, NONE and WIN1252 use Windows-1252; any other set
    // is refused, since neither encoding would match it.
    if (charset == Utf8 || charset == UnicodeFss)
        database->m_utf8 = true;
    else if (charset == Windows1252 || charset == None)
        database->m_utf8 = false;
    else
        throw Error(QStringLiteral("A conexão com a base de dados usa o conjunto de caracteres "
                                   "de código %1; o programa trabalha com UTF8 ou WIN1252.")
                        .arg(charset));
    return database;
}

void Database::check(const ISC_STATUS* status)
{
    // Marks the Database as lost when the failure is a lost connection, then rethrows the same
    // Error unchanged.
    try {
        Fb::check(status, m_file);
    } catch (const Error& error) {
        if (error.connectionLost())
            m_lost = true;
        throw;
    }
}

void Database::executeImmediate(const QString& sql)
{
    // Runs the text in its own write transaction and commits it; if execution throws, the
    // Transaction destructor rolls it back.
    Transaction transaction(*this);
    const QByteArray text = textBytes(*this, sql);
    ISC_STATUS_ARRAY status;
    isc_dsql_execute_immediate(status, &m_handle, transaction.handle(), 0, text.constData(),
                               SQL_DIALECT_V6, nullptr);
    check(status);
    transaction.commit();
}

// Transaction ------------------------------------------------------------------------------

Transaction::Transaction(Database& database, Access access) : m_database(database)
{
    // Every transaction reads committed record versions, so reads see the latest committed data
    // without waiting on uncommitted changes.
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(access == Access::Read ? isc_tpb_read : isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    const int timeout = m_database.lockTimeout();
    // Read transactions never wait for locks; write transactions wait only when the Database gives
    // a positive lock timeout, which is sent as four bytes lowest first, e.g. 10 becomes 0A 00 00
    // 00.
    if (access == Access::Read || timeout <= 0) {
        tpb.append(char(isc_tpb_nowait));
    } else {
        tpb.append(char(isc_tpb_wait));
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(4));
        for (int i = 0; i < 4; ++i)
            tpb.append(char((quint32(timeout) >> (8 * i)) & 0xFF));
    }
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_database.handle(), short(tpb.size()),
                          tpb.constData());
    // A failed start throws from the constructor, so no Transaction object exists to roll back.
    m_database.check(status);
}

Transaction::~Transaction()
{
    // Commit and rollback clear the handle on success, so the destructor rolls back only a
    // transaction still open, e.g. when an exception left it uncommitted.
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &m_handle);
    }
}

void Transaction::commit()
{
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    m_database.check(status);
}

void Transaction::rollback()
{
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    m_database.check(status);
}

// Statement --------------------------------------------------------------------------------

void DescriptorsFree::operator()(XSQLDA* descriptors) const
{
    // Descriptor arrays come from calloc in allocateDescriptors, so they are released with free.
    std::free(descriptors);
}

StatementHandle::~StatementHandle()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        // Dropping releases the statement on the server as well as its handle; the status is
        // ignored because a destructor cannot throw.
        isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
}

QString parameterItemRefusal(const QString& field, qsizetype bytes)
{
    // Shared by buildDpb for connection items longer than the one-byte length allows.
    return QString::fromUtf8("O valor de %1 tem %2 bytes; a conexão aceita no máximo %3.")
        .arg(field)
        .arg(bytes)
        .arg(MaxParameterItemBytes);
}

Statement::Statement(Transaction& transaction, const QString& sql) : m_transaction(transaction)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, transaction.database().handle(), m_handle.get());
    m_transaction.database().check(status);
    // Eight output slots are tried first; prepareOutput grows the array when the statement has
    // more columns.
    m_out = allocateDescriptors(8);
    const QByteArray text = textBytes(transaction.database(), sql);
    isc_dsql_prepare(status, transaction.handle(), m_handle.get(), 0, text.constData(),
                     SQL_DIALECT_V6, m_out.get());
    m_transaction.database().check(status);

    const char item = isc_info_sql_stmt_type;
    char info[16];
    isc_dsql_sql_info(status, m_handle.get(), 1, &item, sizeof info, info);
    m_transaction.database().check(status);
    // The reply is the item, a two-byte length and the type; only a SELECT gets a cursor, every
    // other type runs with execute2.
    if (info[0] == isc_info_sql_stmt_type) {
        const int length = isc_vax_integer(info + 1, 2);
        m_isSelect =
            isc_vax_integer(info + 3, static_cast<short>(length)) == isc_info_sql_stmt_select;
    }
    // Output must be described before input, and markerColumns gives each input parameter a column
    // name for refusal messages.
    prepareOutput();
    prepareInput(markerColumns(sql));
}

Statement::~Statement() = default;

void Statement::prepareOutput()
{
    ISC_STATUS_ARRAY status;
    // When prepare found more columns than slots, it filled only sqld, so the array is reallocated
    // to that size and described again.
    if (m_out->sqld > m_out->sqln) {
        m_out = allocateDescriptors(m_out->sqld);
        isc_dsql_describe(status, m_handle.get(), SQL_DIALECT_V6, m_out.get());
        m_transaction.database().check(status);
    }
    m_outData.resize(m_out->sqld);
    m_outNull.assign(m_out->sqld, 0);
    for (int i = 0; i < m_out->sqld; ++i) {
        XSQLVAR& var = m_out->sqlvar[i];
        // A VARYING value has a two-byte length before its bytes, hence two more bytes; every
        // buffer gets one spare byte.
        const int size = (var.sqltype & ~1) == SQL_VARYING ? var.sqllen + 2 : var.sqllen;
        m_outData[i].assign(size_t(size) + 1, 0);
        var.sqldata = m_outData[i].data();
        var.sqlind = &m_outNull[i];
    }
}

void Statement::prepareInput(const QStringList& markerColumns)
{
    ISC_STATUS_ARRAY status;
    m_in = allocateDescriptors(8);
    isc_dsql_describe_bind(status, m_handle.get(), SQL_DIALECT_V6, m_in.get());
    m_transaction.database().check(status);
    // Same grow-and-describe step as for output: the first describe only reports how many
    // parameters there are.
    if (m_in->sqld > m_in->sqln) {
        m_in = allocateDescriptors(m_in->sqld);
        isc_dsql_describe_bind(status, m_handle.get(), SQL_DIALECT_V6, m_in.get());
        m_transaction.database().check(status);
    }
    m_inData.resize(m_in->sqld);
    m_inNull.assign(m_in->sqld, -1);
    m_inShapes.clear();
    for (int i = 0; i < m_in->sqld; ++i) {
        XSQLVAR& var = m_in->sqlvar[i];
        m_inShapes.push_back(describedShape(var, i, markerColumns.value(i)));
        // Every parameter is made nullable with a -1 indicator, so one left unset is sent as null
        // instead of an empty buffer.
        var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);
        var.sqlind = &m_inNull[i];
        // Null until a value is set, with a buffer of the type the engine described.
        const int size = (var.sqltype & ~1) == SQL_VARYING ? var.sqllen + 2 : var.sqllen;
        m_inData[i].assign(size_t(size) + 1, 0);
        var.sqldata = m_inData[i].data();
    }
}

int Statement::parameterCount() const
{
    return m_in->sqld;
}

XSQLVAR& Statement::input(int index)
{
    // Validates the index for every setter, throwing instead of touching the arrays out of range.
    if (index < 0 || index >= m_in->sqld)
        throw Error(QStringLiteral("Parâmetro %1 inexistente").arg(index));
    return m_in->sqlvar[index];
}

char* Statement::bind(int index, ISC_SHORT type, ISC_SHORT scale, std::size_t size)
{
    XSQLVAR& var = input(index);
    std::vector<char>& buffer = m_inData[size_t(index)];
    // One byte more than the value, so that an empty text still has a buffer to point at.
    buffer.assign(size + 1, 0);
    var.sqldata = buffer.data();
    // Adding 1 sets the nullable bit, which lets the null indicator be cleared to 0 to mark a
    // value.
    var.sqltype = static_cast<ISC_SHORT>(type + 1);
    var.sqlscale = scale;
    var.sqllen = static_cast<ISC_SHORT>(size);
    m_inNull[size_t(index)] = 0;
    return buffer.data();
}

void Statement::setNull(int index)
{
    input(index);
    m_inNull[size_t(index)] = -1;
}

void Statement::setInt(int index, qint64 value)
{
    std::memcpy(bind(index, SQL_INT64, 0, sizeof(ISC_INT64)), &value, sizeof value);
}

void Statement::setMoney(int index, Money value)
{
    const qint64 cents = value.cents();
    // Money goes as an INT64 in cents with scale -2, e.g. 12.34 as 1234.
    std::memcpy(bind(index, SQL_INT64, -2, sizeof(ISC_INT64)), &cents, sizeof cents);
}

void Statement::setDate(int index, const QDate& value)
{
    // An invalid or null date is sent as null instead of a date.
    if (!value.isValid()) {
        setNull(index);
        return;
    }
    const ISC_DATE days = toIscDate(value);
    std::memcpy(bind(index, SQL_TYPE_DATE, 0, sizeof(ISC_DATE)), &days, sizeof days);
}

void Statement::setText(int index, const QString& value)
{
    input(index);
    // Refused texts throw before anything is bound, so a previously set value of this parameter
    // stays in place.
    const QString refusal = textRefusal(m_inShapes[size_t(index)], value);
    if (!refusal.isEmpty())
        throw Error(refusal);
    const QByteArray bytes = textBytes(m_transaction.database(), storedForm(value));
    // The descriptor holds a text's length in 16 bits: a longer one cannot be passed whole.
    if (bytes.size() > std::numeric_limits<ISC_SHORT>::max())
        throw Error(QStringLiteral("Texto longo demais para o %1: no máximo %2 bytes, e o texto "
                                   "informado tem %3. Nada foi gravado.")
                        .arg(m_inShapes[size_t(index)].field)
                        .arg(std::numeric_limits<ISC_SHORT>::max())
                        .arg(bytes.size()));
    // Texts are bound as fixed CHAR of their exact byte length, so no length prefix is needed.
    std::memcpy(bind(index, SQL_TEXT, 0, size_t(bytes.size())), bytes.constData(),
                size_t(bytes.size()));
}

void Statement::set(int index, const QVariant& value)
{
    // A null text (QString(), not "") is stored as null, as Qt's driver binds it.
    if (value.isNull() ||
        (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        setNull(index);
        return;
    }
    // Money is tested before the switch because its type id is registered at run time and cannot
    // be a case label.
    if (value.typeId() == qMetaTypeId<Money>()) {
        setMoney(index, value.value<Money>());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        setInt(index, value.toLongLong());
        break;
    case QMetaType::QDate:
        setDate(index, value.toDate());
        break;
    // Every other type, e.g. a double or a QDateTime, is sent as its text form.
    default:
        setText(index, value.toString());
        break;
    }
}

void Statement::execute()
{
    ISC_STATUS_ARRAY status;
    // A cursor left open by an earlier execute is closed first, so the statement can be run again
    // with new parameters.
    if (m_cursorOpen) {
        isc_dsql_free_statement(status, m_handle.get(), DSQL_close);
        m_cursorOpen = false;
    }
    if (m_isSelect) {
        isc_dsql_execute(status, m_transaction.handle(), m_handle.get(), SQL_DIALECT_V6,
                         m_in.get());
        m_transaction.database().check(status);
        m_cursorOpen = true;
    } else {
        isc_dsql_execute2(status, m_transaction.handle(), m_handle.get(), SQL_DIALECT_V6,
                          m_in.get(), m_out->sqld > 0 ? m_out.get() : nullptr);
        m_transaction.database().check(status);
    }
}

bool Statement::fetch()
{
    if (!m_cursorOpen)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result = isc_dsql_fetch(status, m_handle.get(), SQL_DIALECT_V6, m_out.get());
    // 100 is the API's end-of-cursor result; the cursor is closed here so that later fetches
    // return false without calling the engine.
    if (result == 100) {
        isc_dsql_free_statement(status, m_handle.get(), DSQL_close);
        m_cursorOpen = false;
        return false;
    }
    m_transaction.database().check(status);
    return true;
}

int Statement::columnCount() const
{
    return m_out->sqld;
}

QString Statement::columnName(int column) const
{
    const XSQLVAR& var = m_out->sqlvar[column];
    return QString::fromUtf8(var.aliasname, var.aliasname_length);
}

int Statement::columnType(int column) const
{
    return m_out->sqlvar[column].sqltype & ~1;
}

int Statement::columnScale(int column) const
{
    return m_out->sqlvar[column].sqlscale;
}

bool Statement::isNull(int column) const
{
    // Only a nullable column with a negative indicator is null; a non-nullable column always has a
    // value.
    return (m_out->sqlvar[column].sqltype & 1) && m_outNull[column] < 0;
}

qint64 Statement::intAt(int column) const
{
    if (isNull(column))
        return 0;
    const XSQLVAR& var = m_out->sqlvar[column];
    // Each negative scale step divides by ten and truncates toward zero: 12345 at scale -2 gives
    // 123.
    qint64 value = scaledInteger(var);
    for (int s = var.sqlscale; s < 0; ++s)
        value /= 10;
    return value;
}

Money Statement::moneyAt(int column) const
{
    if (isNull(column))
        return Money();
    const XSQLVAR& var = m_out->sqlvar[column];
    qint64 value = scaledInteger(var);
    int scale = var.sqlscale;
    // Brings the value to scale -2 so it counts cents: 123456 at scale -4 gives 1234, and 5 at
    // scale 0 gives 500.
    for (; scale < -2; ++scale)
        value /= 10;
    for (; scale > -2; --scale)
        value *= 10;
    return Money::fromCents(value);
}

QDate Statement::dateAt(int column) const
{
    if (isNull(column))
        return {};
    const XSQLVAR& var = m_out->sqlvar[column];
    switch (var.sqltype & ~1) {
    case SQL_TYPE_DATE:
        return fromIscDate(*reinterpret_cast<const ISC_DATE*>(var.sqldata));
    case SQL_TIMESTAMP:
        return fromIscDate(reinterpret_cast<const ISC_TIMESTAMP*>(var.sqldata)->timestamp_date);
    default:
        return {};
    }
}

QString Statement::textAt(int column) const
{
    if (isNull(column))
        return {};
    const XSQLVAR& var = m_out->sqlvar[column];
    const Database& database = m_transaction.database();
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        // CHAR values are read at their full declared length, so any trailing padding is kept.
        return bytesText(database, var.sqldata, var.sqllen);
    case SQL_VARYING: {
        // A VARYING value starts with its length in two bytes, and only that many bytes follow as
        // text.
        const auto length = *reinterpret_cast<const ISC_USHORT*>(var.sqldata);
        return bytesText(database, var.sqldata + 2, length);
    }
    default:
        return valueAt(column).toString();
    }
}

namespace {

// The whole contents of a blob of the current row.
QByteArray blobBytes(Database& database, isc_tr_handle* transaction, ISC_QUAD id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    // The blob id in the row opens the blob in the statement's transaction.
    isc_open_blob2(status, database.handle(), transaction, &blob, &id, 0, nullptr);
    database.check(status);
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        // isc_segment only means the segment was larger than the buffer; the rest comes in the
        // next call, so both results keep reading.
        if (result != 0 && result != isc_segment)
            break;
        bytes.append(segment, length);
    }
    // The loop ends normally only at end of blob; any other status is an error, raised after the
    // blob is closed so its handle is released.
    const bool failed = status[1] != isc_segstr_eof;
    ISC_STATUS_ARRAY closing;
    isc_close_blob(closing, &blob);
    if (failed)
        database.check(status);
    database.check(closing);
    return bytes;
}

} // namespace

QVariant Statement::valueAt(int column) const
{
    if (isNull(column))
        return {};
    const XSQLVAR& var = m_out->sqlvar[column];
    switch (var.sqltype & ~1) {
    case SQL_BLOB: {
        // A text blob (LIST(), a long remark) in the attachment's character set.
        const QByteArray bytes = blobBytes(m_transaction.database(), m_transaction.handle(),
                                           *reinterpret_cast<const ISC_QUAD*>(var.sqldata));
        // Subtype 1 marks a text blob, decoded like other texts; other blobs come back as raw
        // bytes.
        if (var.sqlsubtype == 1)
            return bytesText(m_transaction.database(), bytes.constData(), int(bytes.size()));
        return bytes;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Scale -2 is read as Money, other negative scales as a double, e.g. 12345 at scale -3
        // gives 12.345, and scale 0 as an integer.
        if (var.sqlscale == -2)
            return moneyAt(column).toVariant();
        if (var.sqlscale < 0)
            return double(scaledInteger(var)) / std::pow(10.0, -var.sqlscale);
        return intAt(column);
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return dateAt(column);
    case SQL_TEXT:
    case SQL_VARYING:
        return textAt(column);
    case SQL_DOUBLE:
        return *reinterpret_cast<const double*>(var.sqldata);
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float*>(var.sqldata));
    default:
        return {};
    }
}

qint64 Statement::rowsAffected()
{
    const char item = isc_info_sql_records;
    char info[64];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, m_handle.get(), 1, &item, sizeof info, info);
    m_transaction.database().check(status);
    // The reply is read by rowsChanged, kept apart so that the parsing can be tested without a
    // connection.
    return rowsChanged(info, sizeof info);
}

qint64 rowsChanged(const char* info, std::size_t size)
{
    const char* p = info;
    const char* const end = info + size;
    // The reply must start with the records item; its first three bytes, the item and its total
    // length, are skipped to reach the counts.
    if (end - p < 3 || *p != isc_info_sql_records)
        return 0;
    p += 3;
    qint64 count = 0;
    // Each item is its kind, a length in two bytes and a value of that length; an item that
    // would run past the reply ends the walk.
    while (end - p >= 3 && *p != isc_info_end) {
        const char kind = *p++;
        const short length = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        // A negative length, one over eight bytes or one running past the reply stops the walk,
        // keeping the count made so far.
        if (length < 0 || length > 8 || end - p < length)
            break;
        // Inserts, updates and deletes are summed; a select count is left out.
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count ||
            kind == isc_info_req_delete_count)
            count += isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), length);
        p += length;
    }
    return count;
}

} // namespace Fb

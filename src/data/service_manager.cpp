#include "data/service_manager.h"

#include "data/Unid_Dados.h"
#include "data/firebird_client.h"

#include <QDir>

#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace Fb {

namespace {

void appendByte(QByteArray& block, int value)
{
    block.append(static_cast<char>(value & 0xFF));
}

// Items of the attachment block: one-byte length.
void appendShortItem(QByteArray& block, int tag, const QByteArray& value, const char* field)
{
    if (value.size() > MaxParameterItemBytes)
        throw Error(parameterItemRefusal(QString::fromUtf8(field), value.size()));
    appendByte(block, tag);
    appendByte(block, static_cast<int>(value.size()));
    block.append(value);
}

// Items of the action blocks: two-byte length, least significant byte first.
void appendTextItem(QByteArray& block, int tag, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > 0xFFFF)
        throw Error(QStringLiteral("Caminho longo demais para o Firebird: %1").arg(value));
    appendByte(block, tag);
    appendByte(block, static_cast<int>(bytes.size()));
    appendByte(block, static_cast<int>(bytes.size() >> 8));
    block.append(bytes);
}

// Numbers of the action blocks: four bytes, least significant first.
void appendNumberItem(QByteArray& block, int tag, quint32 value)
{
    appendByte(block, tag);
    for (int shift = 0; shift < 32; shift += 8)
        appendByte(block, static_cast<int>(value >> shift));
}

unsigned readUnsigned(const char* data, int length)
{
    unsigned value = 0;
    for (int i = 0; i < length; ++i)
        value |= static_cast<unsigned>(static_cast<unsigned char>(data[i])) << (8 * i);
    return value;
}

// Room for one answer of the services manager.
constexpr int AnswerSize = 16384;
// Seconds a query waits for output before it answers with a pause.
constexpr quint32 QueryWaitSeconds = 1;

// The in-process engine asks on the terminal for the next volume of a backup that ends early
// (or that cannot be written whole) and waits for the answer. While a service of it runs, the
// process reads from /dev/null instead: the question fails at once, and so does the service.
class NoTerminalInput
{
public:
    explicit NoTerminalInput(bool active)
    {
        if (!active)
            return;
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing < 0)
            return;
        m_saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
        if (m_saved >= 0)
            ::dup2(nothing, 0);
        ::close(nothing);
    }
    ~NoTerminalInput()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, 0);
        ::close(m_saved);
    }
    NoTerminalInput(const NoTerminalInput&) = delete;
    NoTerminalInput& operator=(const NoTerminalInput&) = delete;

private:
    int m_saved = -1;
};

} // namespace

ServiceTarget ServiceTarget::of(const QString& connectString)
{
    ServiceTarget target;
    const DatabaseLocation location = DatabaseLocation::resolve(QDir::rootPath(), connectString);
    target.local = location.local;
    if (location.local) {
        target.serviceName = QStringLiteral("service_mgr");
        target.databasePath = location.connectString;
        return target;
    }
    // "host:path" or "host/port:path": the services manager of the same host and port.
    const qsizetype colon = connectString.indexOf(QLatin1Char(':'));
    target.serviceName = connectString.left(colon) + QStringLiteral(":service_mgr");
    target.databasePath = connectString.mid(colon + 1);
    return target;
}

ServiceManager::ServiceManager(ServiceTarget target) : m_target(std::move(target))
{
    QByteArray block;
    appendByte(block, isc_spb_version);
    appendByte(block, isc_spb_current_version);
    if (!m_target.user.isEmpty())
        appendShortItem(block, isc_spb_user_name, m_target.user.toUtf8(), "usuário");
    if (!m_target.password.isEmpty())
        appendShortItem(block, isc_spb_password, m_target.password, "senha");
    if (!m_target.role.isEmpty())
        appendShortItem(block, isc_spb_sql_role_name, m_target.role.toUtf8(), "papel (role)");
    const QByteArray service = m_target.serviceName.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_service_attach(status, static_cast<unsigned short>(service.size()), service.constData(),
                       &m_handle, static_cast<unsigned short>(block.size()), block.constData());
    block.fill('\0'); // the password does not outlive the call
    check(status);
}

ServiceManager::~ServiceManager()
{
    detach();
}

void ServiceManager::detach()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status{};
    isc_service_detach(status, &m_handle);
    m_handle = 0;
}

void ServiceManager::start(const QByteArray& request)
{
    ISC_STATUS_ARRAY status{};
    isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()),
                      request.constData());
    check(status);
}

void ServiceManager::run(const QByteArray& request, const QString& database,
                         const ServiceLines& lines)
{
    const NoTerminalInput noInput(m_target.local);
    start(request);
    try {
        readLines(lines);
    } catch (const Error&) {
        throw;
    } catch (...) {
        // Asked to stop: the service's attachments end, and what it still says is read to its
        // end, so that nothing of it runs on once this returns.
        const std::exception_ptr stop = std::current_exception();
        try {
            endAttachments(database);
        } catch (const Error&) {
        }
        try {
            readLines([](const QString&) {});
        } catch (const Error&) {
        }
        std::rethrow_exception(stop);
    }
}

void ServiceManager::endAttachments(const QString& database)
{
    ConnectParams params;
    params.database = m_target.local ? database
                                     : m_target.serviceName.section(QLatin1Char(':'), 0, 0) +
                                           QLatin1Char(':') + database;
    params.user = m_target.user;
    params.password = m_target.password;
    params.role = m_target.role;
    auto attachment = Database::attach(params);
    // A service's attachment is made inside the engine (no network protocol), as the user the
    // service runs as.
    attachment->executeImmediate(
        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                       "AND MON$USER = CURRENT_USER AND MON$REMOTE_PROTOCOL IS NULL "
                       "AND MON$SYSTEM_FLAG = 0"));
}

void ServiceManager::readLines(const ServiceLines& lines)
{
    // The wait in seconds, an item with a two-byte length.
    QByteArray send;
    appendByte(send, isc_info_svc_timeout);
    appendByte(send, 4);
    appendByte(send, 0);
    for (int shift = 0; shift < 32; shift += 8)
        appendByte(send, static_cast<int>(QueryWaitSeconds >> shift));
    const char items[] = {isc_info_svc_line};
    QByteArray answer(AnswerSize, '\0');
    for (;;) {
        ISC_STATUS_ARRAY status{};
        answer.fill('\0');
        isc_service_query(status, &m_handle, nullptr, static_cast<unsigned short>(send.size()),
                          send.constData(), sizeof items, items,
                          static_cast<unsigned short>(answer.size()), answer.data());
        check(status);
        // The line item (an empty one once the service has nothing more to say), then a mark
        // when the wait ran out first.
        const char* at = answer.constData();
        const char* const end = at + answer.size();
        bool line = false;
        bool empty = false;
        bool paused = false;
        while (at < end && *at != isc_info_end) {
            const int item = static_cast<unsigned char>(*at++);
            if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                paused = true;
                continue;
            }
            if (item == isc_info_truncated)
                continue;
            if (item != isc_info_svc_line || at + 2 > end)
                break;
            const auto length = static_cast<qsizetype>(readUnsigned(at, 2));
            at += 2;
            if (at + length > end)
                break;
            line = true;
            if (length == 0)
                empty = true;
            else
                lines(QString::fromUtf8(at, length));
            at += length;
        }
        if (paused)
            lines(QString());
        else if (empty || !line)
            return;
    }
}

void ServiceManager::backup(const QString& backupFile, const ServiceLines& lines)
{
    QByteArray request;
    appendByte(request, isc_action_svc_backup);
    appendTextItem(request, isc_spb_dbname, m_target.databasePath);
    appendTextItem(request, isc_spb_bkp_file, backupFile);
    appendByte(request, isc_spb_verbose);
    run(request, m_target.databasePath, lines);
}

void ServiceManager::restore(const QString& backupFile, const QString& databaseFile,
                             const ServiceLines& lines)
{
    QByteArray request;
    appendByte(request, isc_action_svc_restore);
    appendTextItem(request, isc_spb_bkp_file, backupFile);
    appendTextItem(request, isc_spb_dbname, databaseFile);
    appendNumberItem(request, isc_spb_options, isc_spb_res_create);
    // The page cache kept in the file, as a new file gets it.
    appendNumberItem(request, isc_spb_res_buffers, Database::PageBuffers);
    appendByte(request, isc_spb_verbose);
    run(request, databaseFile, lines);
}

void ServiceManager::validateOnline(const ServiceLines& lines)
{
    QByteArray request;
    appendByte(request, isc_action_svc_validate);
    appendTextItem(request, isc_spb_dbname, m_target.databasePath);
    run(request, m_target.databasePath, lines);
}

void ServiceManager::validateFull(bool mend, const ServiceLines& lines)
{
    QByteArray request;
    appendByte(request, isc_action_svc_repair);
    appendTextItem(request, isc_spb_dbname, m_target.databasePath);
    quint32 options = isc_spb_rpr_validate_db | isc_spb_rpr_full;
    options |= mend ? isc_spb_rpr_mend_db : isc_spb_rpr_check_db;
    appendNumberItem(request, isc_spb_options, options);
    run(request, m_target.databasePath, lines);
}

} // namespace Fb

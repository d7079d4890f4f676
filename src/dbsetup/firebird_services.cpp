#include "firebird_services.h"

#include "common/quit_signals.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <dlfcn.h>
#include <ibase.h>

#include <type_traits>

namespace credenciador {

static_assert(std::is_same_v<isc_svc_handle, unsigned int>,
              "the attachment handle is kept as unsigned int");

namespace {

// Room for the answers of the services manager: a full user list arrives in pieces of
// at most this size.
constexpr int kAnswerSize = 32000;
// Guards against a server that never says it has finished.
constexpr int kMaxQueries = 10000;

void appendByte(QByteArray& block, int value)
{
    block.append(static_cast<char>(value & 0xFF));
}

// Items of the attachment block: one-byte length.
constexpr qsizetype kMaxItemBytes = 255;

// A value longer than kMaxItemBytes is refused before the block is built.
void appendShortItem(QByteArray& block, int tag, const QByteArray& value)
{
    appendByte(block, tag);
    appendByte(block, static_cast<int>(value.size()));
    block.append(value);
}

// Items of the action blocks: two-byte length, least significant byte first.
void appendStringItem(QByteArray& block, int tag, const QString& value)
{
    const QByteArray bytes = value.toUtf8().left(0xFFFF);
    appendByte(block, tag);
    appendByte(block, static_cast<int>(bytes.size()));
    appendByte(block, static_cast<int>(bytes.size() >> 8));
    block.append(bytes);
}

void appendNumberItem(QByteArray& block, int tag, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    appendByte(block, tag);
    for (int shift = 0; shift < 32; shift += 8)
        appendByte(block, static_cast<int>(bits >> shift));
}

unsigned readUnsigned(const QByteArray& data, qsizetype at, int length)
{
    unsigned value = 0;
    for (int i = 0; i < length; ++i)
        value |= static_cast<unsigned>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    return value;
}

// The records of isc_action_svc_display_user: each starts with the user name, followed by
// the names and the numbers of the user.
QList<UserRecord> parseUsers(const QByteArray& data)
{
    QList<UserRecord> users;
    qsizetype at = 0;
    while (at < data.size()) {
        const int tag = static_cast<unsigned char>(data[at++]);
        switch (tag) {
        case isc_spb_sec_username:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname: {
            if (at + 2 > data.size())
                return users;
            const auto length = static_cast<qsizetype>(readUnsigned(data, at, 2));
            at += 2;
            if (at + length > data.size())
                return users;
            const QString text = QString::fromUtf8(data.mid(at, length));
            at += length;
            if (tag == isc_spb_sec_username)
                users.append(UserRecord{text, {}, {}, {}, 0, 0});
            else if (users.isEmpty())
                break;
            else if (tag == isc_spb_sec_firstname)
                users.last().firstName = text;
            else if (tag == isc_spb_sec_middlename)
                users.last().middleName = text;
            else
                users.last().lastName = text;
            break;
        }
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
        case isc_spb_sec_admin: {
            if (at + 4 > data.size())
                return users;
            const auto value = static_cast<std::int32_t>(readUnsigned(data, at, 4));
            at += 4;
            if (users.isEmpty())
                break;
            if (tag == isc_spb_sec_userid)
                users.last().userId = value;
            else if (tag == isc_spb_sec_groupid)
                users.last().groupId = value;
            break;
        }
        default:
            // An item this program does not know: its length is unknown, stop here.
            return users;
        }
    }
    return users;
}

} // namespace

// The entry points of one loaded client library. The library stays loaded for the rest of
// the process: unloading libfbclient while its threads and exit handlers live is unsafe,
// and loading the same name again only raises its reference count.
struct FirebirdServices::Client
{
    QString libraryName;
    void* library = nullptr;
    decltype(&::isc_service_attach) attach = nullptr;
    decltype(&::isc_service_detach) detach = nullptr;
    decltype(&::isc_service_start) start = nullptr;
    decltype(&::isc_service_query) query = nullptr;
    decltype(&::fb_interpret) interpret = nullptr;
};

FirebirdServices::FirebirdServices() = default;

FirebirdServices::~FirebirdServices()
{
    detach();
}

QString FirebirdServices::serviceName(Protocol protocol, const QString& hostName)
{
    switch (protocol) {
    case Protocol::LocalHost: {
        // A port other than 3050 goes after the host, or alone: "localhost/3051", "3051".
        static const QRegularExpression port(QStringLiteral("(?:^|/)(\\d+)$"));
        const QRegularExpressionMatch match = port.match(hostName.trimmed());
        if (match.hasMatch())
            return QStringLiteral("localhost/%1:service_mgr").arg(match.captured(1));
        break;
    }
    case Protocol::TCPIP:
        return hostName + QLatin1String(":service_mgr");
    case Protocol::NetBEUI:
        return QLatin1String("\\\\") + hostName + QLatin1String("\\service_mgr");
    }
    // The server of this machine through the loopback network (any other host name is
    // ignored): a bare "service_mgr" would
    // reach the embedded engine of this process instead, with its own security database and
    // no password check for the operating system's Firebird user.
    return QStringLiteral("localhost:service_mgr");
}

void FirebirdServices::configure(const ServiceSettings& settings)
{
    detach();
    m_settings = settings;
}

bool FirebirdServices::isAttached() const
{
    return m_handle != 0;
}

bool FirebirdServices::fail(const QString& text)
{
    m_lastError = text;
    detach();
    return false;
}

bool FirebirdServices::failWithStatus(const void* status)
{
    QStringList lines;
    if (m_client && m_client->interpret) {
        const auto* vector = static_cast<const ISC_STATUS*>(status);
        char line[1024];
        while (m_client->interpret(line, sizeof line, &vector) > 0)
            lines.append(QString::fromLocal8Bit(line));
    }
    return fail(lines.isEmpty() ? QStringLiteral("Erro desconhecido da biblioteca cliente.")
                                : lines.join(QLatin1Char('\n')));
}

bool FirebirdServices::loadClient()
{
    if (m_client && m_client->libraryName == m_settings.libraryName)
        return true;
    m_client.reset();

    const QByteArray file = m_settings.libraryName.trimmed().toLocal8Bit();
    if (file.isEmpty())
        return fail(QStringLiteral("Informe o nome da biblioteca cliente do Firebird"));
    dlerror();
    void* library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        return fail(
            reason
                ? QString::fromLocal8Bit(reason)
                : QStringLiteral("%1: cannot open shared object file").arg(m_settings.libraryName));
    }

    auto client = std::make_unique<Client>();
    client->libraryName = m_settings.libraryName;
    client->library = library;
    QString missing;
    auto resolve = [&](auto& function, const char* name) {
        dlerror();
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && missing.isEmpty()) {
            const char* reason = dlerror();
            missing = reason ? QString::fromLocal8Bit(reason)
                             : QStringLiteral("%1: undefined symbol: %2")
                                   .arg(m_settings.libraryName, QLatin1String(name));
        }
    };
    resolve(client->attach, "isc_service_attach");
    resolve(client->detach, "isc_service_detach");
    resolve(client->start, "isc_service_start");
    resolve(client->query, "isc_service_query");
    resolve(client->interpret, "fb_interpret");
    if (!missing.isEmpty())
        return fail(missing);
    m_client = std::move(client);
    return true;
}

bool FirebirdServices::attach()
{
    if (isAttached())
        return true;
    if (!loadClient())
        return false;

    const QByteArray name = m_settings.adminName.toUtf8();
    QByteArray password = m_settings.adminPassword.toUtf8();
    const qsizetype longest = qMax(name.size(), password.size());
    password.fill('\0');
    // A value is one item of at most 255 bytes: a longer one would be cut without a word.
    if (longest > kMaxItemBytes)
        return fail(QStringLiteral("O valor de %1 tem %2 bytes; o servidor aceita no máximo %3.")
                        .arg(name.size() > kMaxItemBytes ? QStringLiteral("DBA Name")
                                                         : QStringLiteral("DBA Password"))
                        .arg(longest)
                        .arg(kMaxItemBytes));

    QByteArray block;
    appendByte(block, isc_spb_version);
    appendByte(block, isc_spb_current_version);
    appendShortItem(block, isc_spb_user_name, name);
    appendShortItem(block, isc_spb_password, m_settings.adminPassword.toUtf8());

    const QByteArray service =
        serviceName(m_settings.protocol, m_settings.hostName).toLocal8Bit().left(0xFFFF);
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = 0;
    m_client->attach(status, static_cast<unsigned short>(service.size()), service.constData(),
                     &handle, static_cast<unsigned short>(block.size()), block.constData());
    block.fill('\0'); // the password does not outlive the call
    // The client library takes SIGTERM and SIGINT over on its first attach.
    QuitSignals::reinstall();
    if (status[0] == 1 && status[1] != 0)
        return failWithStatus(status);
    m_handle = handle;
    return true;
}

void FirebirdServices::detach()
{
    if (!isAttached())
        return;
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = m_handle;
    m_client->detach(status, &handle);
    m_handle = 0;
}

bool FirebirdServices::startAction(const QByteArray& request)
{
    if (!attach())
        return false;
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = m_handle;
    m_client->start(status, &handle, nullptr, static_cast<unsigned short>(request.size()),
                    request.constData());
    if (status[0] == 1 && status[1] != 0)
        return failWithStatus(status);
    return true;
}

// Reads what the running action writes, as the given item, until the server has no more:
// this also waits for the action to end, and its errors reach the client with the answers.
std::optional<QByteArray> FirebirdServices::readOutput(int item)
{
    const char items[] = {static_cast<char>(item)};
    QByteArray output;
    QByteArray answer(kAnswerSize, '\0');
    for (int query = 0; query < kMaxQueries; ++query) {
        ISC_STATUS_ARRAY status{};
        isc_svc_handle handle = m_handle;
        answer.fill('\0');
        m_client->query(status, &handle, nullptr, 0, nullptr, sizeof items, items,
                        static_cast<unsigned short>(answer.size()), answer.data());
        if (status[0] == 1 && status[1] != 0) {
            failWithStatus(status);
            return std::nullopt;
        }
        // The answer: the item, a two-byte length, the data.
        if (static_cast<unsigned char>(answer[0]) != item)
            break;
        const auto length = static_cast<qsizetype>(readUnsigned(answer, 1, 2));
        if (length == 0 || length > answer.size() - 3)
            break;
        output.append(answer.mid(3, length));
    }
    return output;
}

std::optional<QList<UserRecord>> FirebirdServices::listUsers()
{
    QByteArray request;
    appendByte(request, isc_action_svc_display_user);
    if (!startAction(request))
        return std::nullopt;
    const auto output = readOutput(isc_info_svc_get_users);
    if (!output)
        return std::nullopt;
    return parseUsers(*output);
}

bool FirebirdServices::addUser(const UserRecord& user, const QString& password)
{
    QByteArray request;
    appendByte(request, isc_action_svc_add_user);
    appendStringItem(request, isc_spb_sec_username, user.userName);
    appendStringItem(request, isc_spb_sec_password, password);
    appendStringItem(request, isc_spb_sec_firstname, user.firstName);
    appendStringItem(request, isc_spb_sec_middlename, user.middleName);
    appendStringItem(request, isc_spb_sec_lastname, user.lastName);
    appendNumberItem(request, isc_spb_sec_userid, user.userId);
    appendNumberItem(request, isc_spb_sec_groupid, user.groupId);
    const bool started = startAction(request);
    request.fill('\0');
    return started && readOutput(isc_info_svc_line).has_value();
}

bool FirebirdServices::deleteUser(const QString& userName)
{
    QByteArray request;
    appendByte(request, isc_action_svc_delete_user);
    appendStringItem(request, isc_spb_sec_username, userName);
    return startAction(request) && readOutput(isc_info_svc_line).has_value();
}

} // namespace credenciador

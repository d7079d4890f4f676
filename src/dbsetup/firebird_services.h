#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace credenciador {

// How the services manager of the server is reached.
enum class Protocol
{
    LocalHost,
    NetBEUI,
    TCPIP,
};

// The client library this platform ships (the Windows build names "fbclient.dll").
inline constexpr char kDefaultClientLibrary[] = "libfbclient.so.2";

struct ServiceSettings
{
    QString adminName;
    QString adminPassword;
    Protocol protocol = Protocol::LocalHost;
    QString hostName;
    QString libraryName = QString::fromLatin1(kDefaultClientLibrary);
};

// One entry of the server's security database.
struct UserRecord
{
    QString userName;
    QString firstName;
    QString middleName;
    QString lastName;
    std::int32_t userId = 0;
    std::int32_t groupId = 0;
};

// User management through the services manager of a Firebird server (legacy isc_service_*
// calls). The client library is the one named in the settings, loaded at run time.
// Every failure leaves the client library's own text (or the loader's) in lastError()
// and detaches, so the next action attaches anew.
class FirebirdServices
{
public:
    FirebirdServices();
    ~FirebirdServices();
    FirebirdServices(const FirebirdServices&) = delete;
    FirebirdServices& operator=(const FirebirdServices&) = delete;

    // "localhost:service_mgr" for the server of this machine, "host:service_mgr" over TCP/IP,
    // "\\host\service_mgr" over a Windows named pipe.
    static QString serviceName(Protocol protocol, const QString& hostName);

    // Takes new settings; an open attachment is closed first.
    void configure(const ServiceSettings& settings);
    const ServiceSettings& settings() const { return m_settings; }

    // Attaches as the configured user (no-op when attached already).
    bool attach();
    void detach();
    bool isAttached() const;

    std::optional<QList<UserRecord>> listUsers();
    bool addUser(const UserRecord& user, const QString& password);
    bool deleteUser(const QString& userName);

    const QString& lastError() const { return m_lastError; }

private:
    struct Client;

    bool loadClient();
    bool startAction(const QByteArray& request);
    std::optional<QByteArray> readOutput(int item);
    bool fail(const QString& text);
    bool failWithStatus(const void* status);

    ServiceSettings m_settings;
    std::unique_ptr<Client> m_client;
    unsigned int m_handle = 0;
    QString m_lastError;
};

} // namespace credenciador

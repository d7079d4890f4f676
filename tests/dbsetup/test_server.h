// What the tests of credenciador share: the private Firebird server started by the
// firebird_server fixture, and a message service that records instead of showing.
#pragma once

#include "firebird_services.h"
#include "message_service.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace credenciador::test {

// Reads the file the fixture wrote (path in FIREBIRD_SERVER_ENV) and points the client
// library of this process at that server. Call before the client library is first loaded.
class TestServer
{
public:
    bool load()
    {
        QFile file(qEnvironmentVariable("FIREBIRD_SERVER_ENV"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).chopped(1);
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                m_values.insert(line.left(equals), line.mid(equals + 1));
        }
        if (value("FIREBIRD_TEST_CLIENT_DIR").isEmpty())
            return false;
        qputenv("FIREBIRD", value("FIREBIRD_TEST_CLIENT_DIR").toLocal8Bit());
        return true;
    }

    QString value(const char* key) const { return m_values.value(QLatin1String(key)); }
    QString dbaPassword() const { return value("FIREBIRD_TEST_DBA_PASSWORD"); }

    ServiceSettings admin(Protocol protocol = Protocol::TCPIP) const
    {
        ServiceSettings s;
        s.adminName = value("FIREBIRD_TEST_DBA_USER");
        s.adminPassword = dbaPassword();
        s.protocol = protocol;
        s.hostName = value("FIREBIRD_TEST_HOST");
        return s;
    }

    // Users on the server, listed by the administrator; empty when listing fails.
    QStringList userNames() const
    {
        FirebirdServices services;
        services.configure(admin());
        QStringList names;
        if (const auto users = services.listUsers()) {
            for (const UserRecord& user : *users)
                names.append(user.userName);
        }
        return names;
    }

    bool removeUser(const QString& name) const
    {
        if (!userNames().contains(name))
            return true;
        FirebirdServices services;
        services.configure(admin());
        return services.deleteUser(name);
    }

private:
    QHash<QString, QString> m_values;
};

class RecordingMessageService : public MessageService
{
public:
    QList<Message> shown;

protected:
    void present(const Message& message) override { shown.append(message); }
};

} // namespace credenciador::test

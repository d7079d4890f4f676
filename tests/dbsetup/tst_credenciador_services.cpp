// The services-manager side of credenciador, without a window, against the private server.

#include "credenciador_settings.h"
#include "firebird_services.h"
#include "test_server.h"
#include "zephano_user_setup.h"

#include <QTest>

#include <algorithm>

using namespace credenciador;
using credenciador::test::RecordingMessageService;

Q_DECLARE_METATYPE(credenciador::Protocol)

namespace {

// Taken from the build constant, so the tests follow whatever user name the program is built with.
const QString kZephano = QString::fromUtf8(build::kZephanoUser);
// The password the administrator chose in the window.
const QString kZephanoPassword = QStringLiteral("Escolhida-7Qx2");
const QString kIncluirCaption = QStringLiteral("Incluir Novo Usuário");
// A user without administrator rights, for the "no right" case.
const QString kGuest = QStringLiteral("CONVIDADO");
const QString kGuestPassword = QStringLiteral("convidado");

} // namespace

class TestCredenciadorServices : public QObject
{
    Q_OBJECT

private:
    test::TestServer m_server;

    // Attaches to the services manager as kZephano with the given password. It reuses admin() for
    // host and protocol, so only the credentials differ from the administrator's, and the result
    // is whether attach() succeeded.
    bool zephanoCanLogIn(const QString& password)
    {
        FirebirdServices services;
        ServiceSettings s = m_server.admin();
        s.adminName = kZephano;
        s.adminPassword = password;
        services.configure(s);
        return services.attach();
    }

private slots:
    // The guest user is removed and then added again, so addUser never meets an existing account;
    // lastError() is shown when adding fails.
    void initTestCase()
    {
        QVERIFY2(m_server.load(), "firebird_server fixture not running (FIREBIRD_SERVER_ENV)");
        QVERIFY(m_server.removeUser(kGuest));
        FirebirdServices services;
        services.configure(m_server.admin());
        QVERIFY2(services.addUser(UserRecord{kGuest, {}, {}, {}, 0, 0}, kGuestPassword),
                 qPrintable(services.lastError()));
    }

    // Removing kZephano both before and after each test gives every test a server without it, even
    // after an earlier test aborted halfway.
    void init() { QVERIFY(m_server.removeUser(kZephano)); }
    void cleanup() { QVERIFY(m_server.removeUser(kZephano)); }
    // The result is ignored here: a failed removal at the end should not fail the whole run.
    void cleanupTestCase() { m_server.removeUser(kGuest); }

    // Each row maps a protocol and the host field's text to the services-manager name. Under
    // LocalHost a bare host is dropped for localhost, but a port is kept: " 3052 " is trimmed and
    // becomes "localhost/3052:service_mgr". NetBEUI gives the pipe form "\\servidor\service_mgr".
    void serviceName_data()
    {
        QTest::addColumn<Protocol>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        // The server of this machine through the loopback network, never the embedded engine.
        QTest::newRow("local, host ignored") << Protocol::LocalHost << "servidor"
                                             << "localhost:service_mgr";
        QTest::newRow("local, port") << Protocol::LocalHost << "localhost/3051"
                                     << "localhost/3051:service_mgr";
        QTest::newRow("local, port alone") << Protocol::LocalHost << " 3052 "
                                           << "localhost/3052:service_mgr";
        QTest::newRow("tcp/ip") << Protocol::TCPIP << "127.0.0.1"
                                << "127.0.0.1:service_mgr";
        QTest::newRow("tcp/ip, port") << Protocol::TCPIP << "srv/3051"
                                      << "srv/3051:service_mgr";
        QTest::newRow("named pipe") << Protocol::NetBEUI << "servidor"
                                    << "\\\\servidor\\service_mgr";
    }
    void serviceName()
    {
        QFETCH(Protocol, protocol);
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QCOMPARE(FirebirdServices::serviceName(protocol, host), expected);
    }

    // The first include creates the user and reports with a Warning icon. The listing then shows
    // the names stored with it, and only the chosen password logs in. A second include reports
    // AlreadyThere with an Error icon, and the server still holds exactly one such user.
    void includeTwice()
    {
        RecordingMessageService messages;
        ZephanoUserSetup setup(messages);

        QCOMPARE(setup.include(m_server.admin(), kZephanoPassword),
                 ZephanoUserSetup::Outcome::Created);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, kIncluirCaption);
        QCOMPARE(messages.shown[0].icon, MessageIcon::Warning);
        QCOMPARE(messages.shown[0].text,
                 QStringLiteral("Firebird Data Base 2.1\nUsuário: ZEPHANO incluído com sucesso!"));

        FirebirdServices services;
        services.configure(m_server.admin());
        const auto users = services.listUsers();
        QVERIFY2(users, qPrintable(services.lastError()));
        // Searches the administrator's listing for the new user, so the check does not depend on
        // the order in which users come back.
        const auto found = std::find_if(users->cbegin(), users->cend(),
                                        [](const UserRecord& u) { return u.userName == kZephano; });
        QVERIFY(found != users->cend());
        QCOMPARE(found->firstName, QStringLiteral("Zephano"));
        QCOMPARE(found->middleName, QStringLiteral("2010"));
        QCOMPARE(found->lastName, QStringLiteral("Corvane"));

        // The user logs in with the password Apurador's configuration holds, and only with it.
        QVERIFY(zephanoCanLogIn(kZephanoPassword));
        // One extra character must be refused, which shows the server stored exactly the password
        // that was passed in.
        QVERIFY(!zephanoCanLogIn(kZephanoPassword + QLatin1Char('x')));

        QCOMPARE(setup.include(m_server.admin(), kZephanoPassword),
                 ZephanoUserSetup::Outcome::AlreadyThere);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[1].caption, kIncluirCaption);
        QCOMPARE(messages.shown[1].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[1].text,
                 QStringLiteral("Firebird Data Base 2.1\nUsuário: ZEPHANO já estava cadastrado!"));
        QCOMPARE(m_server.userNames().count(kZephano), 1);
    }

    // Two windows offer two passwords; an empty one creates no user.
    void chosenPassword()
    {
        // Two calls must give different 16-character passwords; a fixed or repeated value would
        // fail this check.
        const QString offered = ZephanoUserSetup::randomPassword();
        QCOMPARE(offered.size(), 16);
        QVERIFY(offered != ZephanoUserSetup::randomPassword());
        RecordingMessageService messages;
        ZephanoUserSetup setup(messages);
        // An empty password is refused before the server is asked: there is one message, the
        // outcome is Failed, and no user appears.
        QCOMPARE(setup.include(m_server.admin(), QString()), ZephanoUserSetup::Outcome::Failed);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QStringLiteral("Informe a senha do usuário ZEPHANO."));
        QVERIFY(!m_server.userNames().contains(kZephano));
        QCOMPARE(setup.include(m_server.admin(), offered), ZephanoUserSetup::Outcome::Created);
        QVERIFY(zephanoCanLogIn(offered));
    }

    void localHostIgnoresHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("prompt left in the field") << "A Informar (127.0.0.1)";
        QTest::newRow("unknown host") << "servidor.inexistente.invalid";
    }
    // With LocalHost, text in the host field that names no reachable host, such as the leftover
    // prompt or an unresolvable name, must not stop the user from being created.
    void localHostIgnoresHost()
    {
        QFETCH(QString, host);
        RecordingMessageService messages;
        ZephanoUserSetup setup(messages);
        ServiceSettings settings = m_server.admin(Protocol::LocalHost);
        settings.hostName = host;
        QCOMPARE(setup.include(settings, kZephanoPassword), ZephanoUserSetup::Outcome::Created);
        QVERIFY(zephanoCanLogIn(kZephanoPassword));
    }

    // Each row pairs settings that must fail with a piece of text the error message has to
    // contain. Some rows expect the server's own wording, others the program's message, or the bad
    // value echoed back.
    void failureAddsNothing_data()
    {
        QTest::addColumn<QString>("adminName");
        QTest::addColumn<QString>("adminPassword");
        QTest::addColumn<Protocol>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("expected");

        const QString dba = m_server.value("FIREBIRD_TEST_DBA_USER");
        const QString password = m_server.dbaPassword();
        const QString host = m_server.value("FIREBIRD_TEST_HOST");
        // Every row except the library rows keeps the default client library, so only one setting
        // is wrong per row.
        const QString library = QString::fromLatin1(kDefaultClientLibrary);
        QTest::newRow("wrong administrator password")
            << dba << password + QLatin1String("-errada") << Protocol::TCPIP << host << library
            << "Your user name and password are not defined";
        // Under TCPIP the prompt is taken as a host name, and the message must quote it back to
        // the user.
        QTest::newRow("prompt left in the host field")
            << dba << password << Protocol::TCPIP << "A Informar (127.0.0.1)" << library
            << "A Informar (127.0.0.1)";
        // Port 1 on the loopback address is expected to refuse the connection, which gives the
        // network error.
        QTest::newRow("server not reachable") << dba << password << Protocol::TCPIP << "127.0.0.1/1"
                                              << library << "Unable to complete network request";
        QTest::newRow("named pipe on this platform")
            << dba << password << Protocol::NetBEUI << "A Informar" << library << "service_mgr";
        QTest::newRow("client library missing")
            << dba << password << Protocol::TCPIP << host << "libfbclient-ausente.so.9"
            << "libfbclient-ausente.so.9";
        // A library name of blank spaces counts as none at all and is reported in words, instead
        // of as a failed load.
        QTest::newRow("client library not named")
            << dba << password << Protocol::TCPIP << host << "  "
            << "Informe o nome da biblioteca cliente do Firebird";
        QTest::newRow("wrong administrator password, local server")
            << dba << password + QLatin1String("-errada") << Protocol::LocalHost << host << library
            << "Your user name and password are not defined";
        // A password of 300 bytes exceeds the 255-byte limit stated in the message, which reports
        // both numbers.
        QTest::newRow("administrator password longer than an item")
            << dba << QString(300, QLatin1Char('k')) << Protocol::TCPIP << host << library
            << "O valor de DBA Password tem 300 bytes; o servidor aceita no máximo 255.";
        // The guest can log in but lacks the right to add users, so the failure comes from the
        // server after a successful attach.
        QTest::newRow("no right to add users")
            << kGuest << kGuestPassword << Protocol::TCPIP << host << library << "no permission";
    }
    void failureAddsNothing()
    {
        QFETCH(QString, adminName);
        QFETCH(QString, adminPassword);
        QFETCH(Protocol, protocol);
        QFETCH(QString, host);
        QFETCH(QString, library);
        QFETCH(QString, expected);

        RecordingMessageService messages;
        ZephanoUserSetup setup(messages);
        // Aggregate order: administrator name, password, protocol, host, then client library.
        const ServiceSettings wrong{adminName, adminPassword, protocol, host, library};
        QCOMPARE(setup.include(wrong, kZephanoPassword), ZephanoUserSetup::Outcome::Failed);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, applicationTitle());
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        QVERIFY2(messages.shown[0].text.contains(expected), qPrintable(messages.shown[0].text));
        QVERIFY(!messages.shown[0].text.trimmed().isEmpty());
        // Whatever the failure, the message must never echo the administrator password that was
        // typed.
        QVERIFY(!messages.shown[0].text.contains(adminPassword));
        // The same setup object then succeeds with correct settings, so a failure leaves nothing
        // behind that blocks a retry.
        QVERIFY(!m_server.userNames().contains(kZephano));

        // The same window corrects the fields and tries again.
        QCOMPARE(setup.include(m_server.admin(), kZephanoPassword),
                 ZephanoUserSetup::Outcome::Created);
    }
};

QTEST_GUILESS_MAIN(TestCredenciadorServices)
#include "tst_credenciador_services.moc"

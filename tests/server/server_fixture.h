// Users sharing one database on the private Firebird server of the firebird_server fixture
// (tests/dbsetup/firebird_server.sh): each user is a program folder whose configuration points
// at that database, with a data module, i.e. a connection, of its own.
#pragma once
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "support/test_support.h"
#include "test_server.h"

#include <QStringList>

#include <memory>

class ServerDatabase
{
public:
    // Creates the user ZEPHANO with a password of the test and a new database with every
    // object of the program; empty, or what failed.
    QString prepare();
    // Another new database, which the next folders point at; empty, or what failed.
    QString newDatabase();

    // "127.0.0.1/port:/…/name.fdb".
    QString connectString() const { return m_connectString; }

    // A program folder whose configuration points at the server database; `settings` are
    // further DBPARAMS pairs.
    std::unique_ptr<TestProgramFolder> userFolder(const ConfigFile::Pairs& settings = {}) const;
    // One user: a data module connected through the folder's configuration (the last one
    // made is the one the windows use).
    std::unique_ptr<TForm_Dados> connect(const TestProgramFolder& folder) const;

    // The server crashes (SIGKILL) and comes back on the same port.
    bool killServer() const;
    bool reviveServer() const;

    // The transactions the program's user holds on the server, one line each (isolation,
    // start), as the monitoring tables show them; the administrator's own are left out.
    QStringList transactionsOfTheProgram() const;

    // The password of the test's ZEPHANO, encoded as the configuration keeps it.
    static QString storedPassword();

    // Runs statements as the administrator, each committed.
    void executeAsAdmin(const QStringList& statements) const;

private:
    bool runScript(const char* action) const;
    std::unique_ptr<Fb::Database> attachAdmin() const;

    credenciador::test::TestServer m_server;
    QString m_connectString;
};

// A pool of the user's with `bets` bets, stored by the user; its number, 0 after a failure.
int poolWithBets(TForm_Dados& dados, int bets);
// The first column of the first row of a statement run by the user; -1 after a failure.
int count(TForm_Dados& dados, const QString& sql);

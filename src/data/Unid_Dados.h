#pragma once
#include "common/config_file.h"
#include "data/row_set.h"
#include "data/sql_query.h"

#include <QObject>
#include <QSqlDatabase>

#include <memory>
#include <vector>

namespace Fb {
class Database;
class Error;
class Transaction;
} // namespace Fb

// The settings of the connection CON_Loterias: every DBPARAMS pair as the driver receives it
// (Password decoded, Database resolved). The DBCONFIG section names a client driver that this
// program does not use, and is not read.
struct ConnectionSettings
{
    ConfigFile::Pairs params;

    QString param(const QString& name) const;
};

// Where a Database value points: a value naming a host ("server:/path", "server/3050:path")
// goes to a Firebird server as it is; anything else is a file under the program folder,
// opened in-process, with "\" read as the path separator.
struct DatabaseLocation
{
    QString connectString;
    bool local = true;

    static DatabaseLocation resolve(const QString& programFolder, const QString& value);
};

// The data module: the program's one connection and every shared query, row set and the
// pool procedure. Windows fill parameters of a member, run it and read its rows.
class TForm_Dados : public QObject
{
    Q_OBJECT
public:
    enum class Startup
    {
        Connected,
        // The connection failed; its error was shown and start-up goes on without it.
        NotConnected,
        // The configuration or the database file is missing: the message was shown and the
        // program must end.
        Fatal,
    };

    explicit TForm_Dados(QString programFolder, QObject* parent = nullptr);
    ~TForm_Dados() override;

    // Runs the creation steps: configuration, parameters, database file, connection, report
    // project. Messages go through the message service.
    Startup create();

    // The data module of the running program (the last one created).
    static TForm_Dados* instance();

    const QString& programFolder() const { return m_programFolder; }
    const ConnectionSettings& settings() const { return m_settings; }
    const DatabaseLocation& location() const { return m_location; }

    QSqlDatabase database() const;
    bool isConnected() const;
    // Connects when not connected, and again when the connection was lost; a failure is shown
    // in the error box.
    bool ensureConnected();
    // The connection was lost and not made again yet: reads that only repaint a window wait
    // for the next operation, which connects again.
    bool connectionLost() const;
    // A transaction on the program's connection. One that cannot start because the connection
    // was lost (a server restarted, a network back) connects again and starts on the new one:
    // nothing was done on the old one.
    std::unique_ptr<Fb::Transaction> startTransaction(bool readOnly);
    // Closes every query and row set and the connection itself, so that the database file can
    // be replaced; ensureConnected() opens it again.
    void closeConnection();
    const QString& lastConnectionError() const { return m_lastConnectionError; }
    // An engine error as the user reads it: a fault of the database file (read-only, damaged,
    // full disk) named with the file and its cause in Portuguese; any other error unchanged.
    QString explainedError(const QString& engineText) const;

    // A batch of ordinary statements in one transaction; rollback() leaves nothing of it.
    bool beginTransaction();
    bool commit();
    bool rollback();
    // The transaction of the batch in progress; null outside one.
    Fb::Transaction* batch() const { return m_batch.get(); }

    // Shows a failure of the engine in the error box, and returns its text. A lost connection
    // is shown once, however many reads meet it, until the connection is made again.
    QString reportFailure(const Fb::Error& error);

signals:
    // The connection was made again after it was lost: every open row set has read its rows
    // again.
    void reconnected();

public:
    // The fast path for bulk work: the client API on the same attachment.
    Fb::Database& fastPath();

    // Members.
    SqlQuery SQQ_Res;
    SqlQuery SQQ_Ins_Res;
    SqlQuery SQQ_Del_Res;
    SqlQuery SQQ_Ins_1;
    SqlQuery SQQ_Ins_2;
    SqlQuery SQQ_Ins_3;
    SqlQuery SQQ_Ins_4;
    SqlQuery SQQ_Jog_Cons;
    SqlQuery SQQ_Jog_Ins;
    SqlQuery SQQ_Con_Res;
    SqlQuery SQQ_Aux;
    SqlQuery SQQ_Upd;
    SqlQuery SQQ_Jog_Aux;
    SqlQuery SQQ_Pes_Aux;
    SqlQuery SQQ_Particip_Aux;
    SqlQuery SQQ_Apostas_Aux;
    SqlQuery SQQ_Filtro;
    // PROC_TAB_220 with P_ACAO and P_NUM_BOLAO.
    SqlQuery STP_Atualiza;

    RowSet* SDS_Pessoas;
    RowSet* SDS_Particip;
    RowSet* SDS_Apostas;
    RowSet* SDS_Particip_Selec;
    RowSet* SDS_Jogos;
    RowSet* SDS_Confere;

private:
    // Commits (keep) or rolls back the batch; a failure is shown, and the batch ends either way.
    bool endBatch(bool keep);
    bool openConnection();
    bool reconnect();
    QList<SqlQuery*> queries();
    std::unique_ptr<Fb::Database> openEmbeddedFile(const QByteArray& password,
                                                   const QString& role) const;
    bool readSettings();

    QString m_programFolder;
    QString m_connectionName;
    ConnectionSettings m_settings;
    DatabaseLocation m_location;
    QString m_lastConnectionError;
    std::unique_ptr<Fb::Database> m_fastPath;
    std::unique_ptr<Fb::Transaction> m_batch;
    // Attachments lost and replaced: kept until the end, as a transaction of an engine may
    // still refer to one.
    std::vector<std::unique_ptr<Fb::Database>> m_lost;
    bool m_lossShown = false;
};

// Points the in-process database engine at a lock folder beside the program; must run before
// the first database call of the process. A folder already set in FIREBIRD_LOCK is kept.
void prepareEmbeddedEngine(const QString& programFolder);

/*
 * Builds the program's one database module: at construction each shared query and row set gets its
 * fixed statement text and the connection gets a name of its own. `create()` then reads DBPARAMS
 * from the configuration file and opens the named QIBASE connection. For a local file, a
 * client-API attachment opens the file first so that its engine settings apply. Bulk work and
 * batches use a fast path borrowed from Qt's own handle. When that path reports the connection
 * lost, `reconnect()` closes the cursors, sets the old attachment aside in `m_lost`, opens again
 * and emits `reconnected()`. `m_lastConnectionError` and `m_lossShown` keep one failure from
 * showing more than one box.
 */
#include "data/Unid_Dados.h"

#include "common/message_service.h"
#include "common/password_codec.h"
#include "data/firebird_client.h"
#include "data/frequency_insert.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

#include <atomic>

namespace {

// The module `instance()` returns: each constructor sets it, and a destructor clears it only while
// it still points to that module.
TForm_Dados* currentModule = nullptr;
// Gives each module its own connection name, so two modules never share one QSqlDatabase entry:
// the second one built is "CON_Loterias#2".
std::atomic<int> connectionCounter{0};

// Turns UTF-8 literals into the lines of a statement's text.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Builds the TAB_100 insert from one column list, so the columns and their :P_ parameters always
// match in order. With OBSERV added, both lists have 18 entries: "CONCURSO ," … "OBSERV )", then
// "VALUES (", ":P_CONCURSO ," … ":P_OBSERV )".
QStringList resultInsert()
{
    const QStringList columns =
        lines({"CONCURSO", "SORTEIO", "DTA_SORTEIO", "D1", "D2", "D3", "D4", "D5", "D6", "QTD_P16",
               "QTD_P26", "QTD_P25", "QTD_P24", "VAL_P16", "VAL_P26", "VAL_P25", "VAL_P24"});
    QStringList sql{QStringLiteral("INSERT INTO TAB_100 (")};
    for (const QString& column : columns)
        sql << column + QStringLiteral(" ,");
    sql << QStringLiteral("OBSERV )") << QStringLiteral("VALUES (");
    for (const QString& column : columns)
        sql << QStringLiteral(":P_") + column + QStringLiteral(" ,");
    sql << QStringLiteral(":P_OBSERV )");
    return sql;
}

// The stored text goes through Latin-1 both ways; Qt's toLatin1 turns any character outside
// Latin-1 into '?' before decoding.
QString decodedPassword(const QString& stored)
{
    return QString::fromLatin1(DecodificaSenha(stored.toLatin1()));
}

} // namespace

// Linear, case-insensitive lookup where the first matching pair wins. A missing key gives an empty
// string, which `openConnection()` reads as "not set" for ServerCharSet and RoleName.
QString ConnectionSettings::param(const QString& name) const
{
    for (const auto& [key, value] : params)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Worked cases: "server/3050:/db/x.fdb" matches hostForm ("server", then "/3050", then ':') and
// stays remote as it is. "dados\x.fdb" matches neither form, becomes "dados/x.fdb", is relative,
// and so resolves to programFolder + "/dados/x.fdb".
DatabaseLocation DatabaseLocation::resolve(const QString& programFolder, const QString& value)
{
    // A host is a name of two or more characters before ':' (one letter is a drive), possibly
    // with "/port", or an URL-like "inet://" form.
    static const QRegularExpression hostForm(QStringLiteral("^[^:/\\\\]{2,}(/\\d+)?:"));
    static const QRegularExpression urlForm(QStringLiteral("^[A-Za-z]+://"));
    // A remote value is never checked on disk and gets no embedded opener, because both of those
    // depend on `local`.
    if (hostForm.match(value).hasMatch() || urlForm.match(value).hasMatch())
        return {value, false};
    QString path = value;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path))
        return {QDir::cleanPath(path), true};
    return {QDir::cleanPath(QDir(programFolder).filePath(path)), true};
}

void prepareEmbeddedEngine(const QString& programFolder)
{
    // An existing FIREBIRD_LOCK wins, so the engine's lock folder can be moved without changing
    // the program.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = QDir(programFolder).filePath(QStringLiteral("firebird"));
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

TForm_Dados::TForm_Dados(QString programFolder, QObject* parent)
    : QObject(parent), SQQ_Res(*this, QStringLiteral("SQQ_Res"),
                               lines({"SELECT * FROM TAB_100", "WHERE CONCURSO = :PARM_CONC",
                                      "AND SORTEIO = :PARM_SORT", "ORDER BY 2 , 3"})),
      SQQ_Ins_Res(*this, QStringLiteral("SQQ_Ins_Res"), resultInsert()),
      SQQ_Del_Res(*this, QStringLiteral("SQQ_Del_Res"),
                  lines({"DELETE FROM TAB_100", "WHERE CONCURSO = :PARM_CONC",
                         "AND ( SORTEIO = :PARM_SORT1", "OR SORTEIO = :PARM_SORT2 )"})),
      SQQ_Ins_1(*this, QStringLiteral("SQQ_Ins_1"), frequencyInsertSql(1)),
      SQQ_Ins_2(*this, QStringLiteral("SQQ_Ins_2"), frequencyInsertSql(2)),
      SQQ_Ins_3(*this, QStringLiteral("SQQ_Ins_3"), frequencyInsertSql(3)),
      SQQ_Ins_4(*this, QStringLiteral("SQQ_Ins_4"), frequencyInsertSql(4)),
      SQQ_Jog_Cons(*this, QStringLiteral("SQQ_Jog_Cons"),
                   lines({"SELECT *", "FROM TAB_220", "WHERE PK_TAB_220_NUR = :PARM_NUR"})),
      SQQ_Jog_Ins(*this, QStringLiteral("SQQ_Jog_Ins"),
                  lines({"INSERT INTO TAB_220 (", "DESCRICAO ,", "TIP_JOGO ,", "DTA_JOGO ,",
                         "CONC_INICIAL ,", "CONC_FINAL ,", "OBSERV )", "VALUES (", ":P_DESCRICAO ,",
                         ":P_TIP_JOGO ,", ":P_DTA_JOGO ,", ":P_CONC_INI ,", ":P_CONC_FIM ,",
                         ":P_OBSERV )"})),
      SQQ_Con_Res(*this, QStringLiteral("SQQ_Con_Res")), SQQ_Aux(*this, QStringLiteral("SQQ_Aux")),
      SQQ_Upd(*this, QStringLiteral("SQQ_Upd")), SQQ_Jog_Aux(*this, QStringLiteral("SQQ_Jog_Aux")),
      SQQ_Pes_Aux(*this, QStringLiteral("SQQ_Pes_Aux")),
      SQQ_Particip_Aux(*this, QStringLiteral("SQQ_Particip_Aux")),
      SQQ_Apostas_Aux(*this, QStringLiteral("SQQ_Apostas_Aux")),
      SQQ_Filtro(*this, QStringLiteral("SQQ_Filtro")),
      STP_Atualiza(*this, QStringLiteral("STP_Atualiza"),
                   lines({"EXECUTE PROCEDURE PROC_TAB_220 ( :P_ACAO , :P_NUM_BOLAO )"})),
      m_programFolder(std::move(programFolder))
{
    // Row sets are built on the heap and receive the module, unlike the query members, which are
    // built in the initializer list.
    SDS_Pessoas =
        new RowSet(*this, QStringLiteral("SDS_Pessoas"), lines({"SELECT * FROM TAB_210"}));
    SDS_Particip = new RowSet(
        *this, QStringLiteral("SDS_Particip"),
        lines({"SELECT P.PK_TAB_230_NUR, J.NOME , P.QTD_COTAS , IIF (P.IND_PAGTO = 1,  'SIM' , "
               "'NAO')",
               "FROM TAB_210 J , TAB_220 B , TAB_230 P", "WHERE B.PK_TAB_220_NUR = :P_NR_JOGO",
               "AND   P.FK_TAB_210_NUR = J.PK_TAB_210_NUR",
               "AND   P.FK_TAB_220_NUR = B.PK_TAB_220_NUR"}));
    SDS_Apostas = new RowSet(*this, QStringLiteral("SDS_Apostas"),
                             lines({"SELECT PK_TAB_240_NUR,", "D1, D2, D3, D4, D5, D6, VAL_APOSTA,",
                                    "CONF_CONC , CONF_ACERTO, CONF_PREMIO", "FROM TAB_240",
                                    "WHERE FK_TAB_220_NUR = :P_NR_JOGO",
                                    "AND PK_TAB_240_NUR >= :P_NR_APOSTA", "ORDER BY 1"}),
                             140);
    // Display formats are set by column name, so they must match the names the SELECT above
    // returns.
    for (const char* column : {"D1", "D2", "D3", "D4", "D5", "D6"})
        SDS_Apostas->setDisplayFormat(QString::fromLatin1(column), QStringLiteral("00"));
    SDS_Apostas->setDisplayFormat(QStringLiteral("VAL_APOSTA"), QStringLiteral("##0.00"));
    SDS_Apostas->setDisplayFormat(QStringLiteral("CONF_PREMIO"), QStringLiteral("###,##0.00"));
    SDS_Particip_Selec = new RowSet(
        *this, QStringLiteral("SDS_Particip_Selec"),
        lines({"SELECT PK_TAB_210_NUR , NOME", "FROM TAB_210", "WHERE NOT PK_TAB_210_NUR IN (",
               "SELECT FK_TAB_210_NUR", "FROM TAB_230", "WHERE FK_TAB_220_NUR = :PARM_NUR_JOG )"}));
    SDS_Jogos = new RowSet(*this, QStringLiteral("SDS_Jogos"),
                           lines({"SELECT *", "FROM TAB_220", "WHERE PK_TAB_220_NUR = :PARM_NUR"}));
    for (const char* column : {"VAL_BOLAO", "VAL_COTA", "VAL_PREMIO"})
        SDS_Jogos->setDisplayFormat(QString::fromLatin1(column), QStringLiteral("###,###.00"));
    SDS_Confere = new RowSet(*this, QStringLiteral("SDS_Confere"),
                             lines({"SELECT", "FK_TAB_240_NUR,", "CONF_CONC,", "CONF_SORTEIO,",
                                    "CONF_TIPO,", "CONF_VALOR", "FROM TAB_250",
                                    "WHERE FK_TAB_220_NUR = :P_JOGO", "ORDER BY 1, 2, 3"}));
    SDS_Confere->setDisplayFormat(QStringLiteral("CONF_VALOR"), QStringLiteral("###,###.00"));

    // Named after the row sets exist; `closeConnection()` and the destructor look the connection
    // up by this name.
    m_connectionName = QStringLiteral("CON_Loterias#%1").arg(++connectionCounter);
    currentModule = this;
}

// The 18 query members that `closeConnection()` and `reconnect()` close; a new query member left
// out of this list keeps its cursor across a reconnect.
QList<SqlQuery*> TForm_Dados::queries()
{
    return {&SQQ_Res,         &SQQ_Ins_Res, &SQQ_Del_Res,  &SQQ_Ins_1,   &SQQ_Ins_2,
            &SQQ_Ins_3,       &SQQ_Ins_4,   &SQQ_Jog_Cons, &SQQ_Jog_Ins, &SQQ_Con_Res,
            &SQQ_Aux,         &SQQ_Upd,     &SQQ_Jog_Aux,  &SQQ_Pes_Aux, &SQQ_Particip_Aux,
            &SQQ_Apostas_Aux, &SQQ_Filtro,  &STP_Atualiza};
}

// Everything on the connection is closed before the entry is removed. Qt removes a connection
// cleanly only when no query or handle still uses it.
TForm_Dados::~TForm_Dados()
{
    closeConnection();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    if (currentModule == this)
        currentModule = nullptr;
}

// The order matters. Cursors close first, then the batch, whose transaction runs on the fast path,
// then the fast path, which borrows Qt's handle, and only then Qt's connection itself. `m_lost` is
// kept as it is.
void TForm_Dados::closeConnection()
{
    for (SqlQuery* query : queries())
        query->close();
    for (RowSet* rowSet :
         {SDS_Pessoas, SDS_Particip, SDS_Apostas, SDS_Particip_Selec, SDS_Jogos, SDS_Confere})
        rowSet->close();
    m_batch.reset();
    m_fastPath.reset();
    // Passing false to `database()` only fetches the entry; it never opens a closed connection
    // here.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::database(m_connectionName, false).close();
}

TForm_Dados* TForm_Dados::instance()
{
    return currentModule;
}

// Worked case: DBPARAMS with no Database key leaves `m_location` local with an empty path, which
// does not exist, so start-up ends as Fatal. A remote location skips the file check and goes
// straight to the connection attempt.
TForm_Dados::Startup TForm_Dados::create()
{
    if (!readSettings())
        return Startup::Fatal;
    if (m_location.local && !QFileInfo::exists(m_location.connectString)) {
        MessageService::plain(QString::fromUtf8(
            "Não foi possivel conectar a base de dados.\rFavor, entrar em contato com o suporte "
            "técnico."));
        return Startup::Fatal;
    }
    if (!openConnection())
        return Startup::NotConnected;
    return Startup::Connected;
}

// Fails only when the file is missing. Each call replaces every pair, but `m_location` changes
// only when a Database key is present.
bool TForm_Dados::readSettings()
{
    ConfigFile config(ConfigFile::pathIn(m_programFolder));
    if (!config.exists()) {
        MessageService::plain(
            QString::fromUtf8("O arquivo de configuração (ZEPHANO.CFG) não foi localizado.\rFavor, "
                              "entrar em contato com o suporte técnico."));
        return false;
    }
    m_settings.params = config.readSection(QStringLiteral("DBPARAMS"));
    for (auto& [key, value] : m_settings.params) {
        // Decoded in place, so `param("Password")` returns the text the driver and the opener
        // need.
        if (key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            value = decodedPassword(value);
        else if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0) {
            // The pair is rewritten with the resolved string, so `params` shows the same target as
            // `m_location`.
            m_location = DatabaseLocation::resolve(m_programFolder, value);
            value = m_location.connectString;
        }
    }
    return true;
}

std::unique_ptr<Fb::Database> TForm_Dados::openEmbeddedFile(const QByteArray& password,
                                                            const QString& role) const
{
    // The embedded engine takes its settings from the attachment that opens the file, and
    // Qt's driver cannot pass any: this attachment opens it first and is let go once Qt's is
    // in. Old record versions are then removed by the statement that meets them; with the
    // default policy a background collector visits every page a recount has changed and the
    // engine writes each of them twice, with forced writes one synchronous write each time.
    Fb::ConnectParams params;
    params.database = m_location.connectString;
    params.user = m_settings.param(QStringLiteral("User_Name"));
    params.password = password;
    params.role = role;
    // The engine setting from the comment above, carried by this first attachment's connection
    // parameters.
    params.config = QStringLiteral("GCPolicy = cooperative");
    try {
        return Fb::Database::attach(params);
    } catch (const Fb::Error&) {
        // A null opener only means Qt's attempt below opens the file without these settings.
        return nullptr; // Qt's own attempt reports what is wrong
    }
}

bool TForm_Dados::openConnection()
{
    // A device or a folder would be reported by the engine as a file another program holds.
    const QFileInfo file(m_location.connectString);
    // A path that does not exist is left to the engine, which names the file in its own error.
    if (m_location.local && file.exists() && !file.isFile()) {
        m_lastConnectionError =
            QString::fromUtf8("A base de dados %1 (chave Database da seção DBPARAMS do arquivo "
                              "ZEPHANO.CFG) não é um arquivo: é %2.\rCorrija a chave Database e "
                              "tente novamente.")
                .arg(QDir::toNativeSeparators(file.canonicalFilePath()),
                     file.isDir() ? QStringLiteral("uma pasta") : QStringLiteral("um dispositivo"));
        MessageService::error(m_lastConnectionError);
        return false;
    }
    prepareEmbeddedEngine(m_programFolder);
    // The existing entry is reused, so retries and reconnects never add a second connection under
    // the same name.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setDatabaseName(m_location.connectString);
    db.setUserName(m_settings.param(QStringLiteral("User_Name")));
    db.setPassword(m_settings.param(QStringLiteral("Password")));
    QStringList options;
    const QString charset = m_settings.param(QStringLiteral("ServerCharSet"));
    if (!charset.isEmpty())
        options << QStringLiteral("ISC_DPB_LC_CTYPE=") + charset;
    const QString role = m_settings.param(QStringLiteral("RoleName"));
    if (!role.isEmpty())
        options << QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role;
    db.setConnectOptions(options.join(QLatin1Char(';')));
    // Held until this function returns, so the opener stays attached while `db.open()` runs and is
    // let go right after.
    const std::unique_ptr<Fb::Database> opener =
        m_location.local ? openEmbeddedFile(db.password().toUtf8(), role) : nullptr;
    if (db.open()) {
        m_lastConnectionError.clear();
        return true;
    }
    // Kept so that the same failure met again shows no second box.
    const QString previous = m_lastConnectionError;
    const QString engineText = db.lastError().text();
    m_lastConnectionError = explainedError(engineText);
    // Only for a server: the remote credential error gets a message telling the user where to set
    // the password.
    if (!m_location.local &&
        engineText.contains(QLatin1String("user name and password are not defined"))) {
        const QString user = m_settings.param(QStringLiteral("User_Name"));
        m_lastConnectionError =
            QString::fromUtf8(
                "O servidor da base de dados %1 não aceitou o usuário %2 com a senha desta "
                "configuração.\rInforme a senha que o usuário %2 recebeu no Credenciador nas "
                "Opções (F8), página \"Base de Dados\", campo \"Senha da Base de Dados\", e "
                "grave: a próxima operação conecta de novo, sem reiniciar o programa. Se o "
                "usuário %2 ainda não existe no servidor, crie-o com o Credenciador.\r\r"
                "Mensagem do Firebird: %3")
                .arg(m_location.connectString, user, engineText);
    }
    // Checked on the explained text, because `explainedError()` leaves texts that are not file
    // faults unchanged.
    if (m_location.local && m_lastConnectionError.contains(QLatin1String("already opened"))) {
        m_lastConnectionError =
            QString::fromUtf8(
                "A base de dados %1 já está aberta por outro programa (outra cópia do Apurador?).\r"
                "Feche-o e tente novamente.")
                .arg(QDir::toNativeSeparators(m_location.connectString));
    }
    // One box for one failure: the same failure again (the next step of the start-up, the
    // next window) is not shown again.
    if (m_lastConnectionError != previous)
        MessageService::error(m_lastConnectionError);
    return false;
}

QString TForm_Dados::explainedError(const QString& engineText) const
{
    // An empty fault means `Fb::fileFaultMessage` found no file fault in the text, so the engine's
    // own words are kept.
    const QString fault = Fb::fileFaultMessage(engineText, m_location.connectString);
    return fault.isEmpty() ? engineText : fault;
}

QSqlDatabase TForm_Dados::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TForm_Dados::isConnected() const
{
    // A fast path marked lost counts as not connected, even while Qt still reports the connection
    // open.
    return QSqlDatabase::contains(m_connectionName) && database().isOpen() && !connectionLost();
}

bool TForm_Dados::connectionLost() const
{
    return m_fastPath && m_fastPath->lost();
}

// The order matters: a lost connection is rebuilt first, a live one is kept, and only a closed one
// re-reads the configuration before opening.
bool TForm_Dados::ensureConnected()
{
    if (connectionLost())
        return reconnect();
    if (isConnected())
        return true;
    // The configuration as it is now: a password saved in the options since the last attempt
    // is used without a restart.
    if (!readSettings())
        return false;
    return openConnection();
}

// Row sets are left open here, and only the query cursors and the batch are dropped.
bool TForm_Dados::reconnect()
{
    // What the lost attachment held went with it: the cursors of the queries and a batch.
    for (SqlQuery* query : queries())
        query->close();
    m_batch.reset();
    // The old attachment moves to `m_lost` and is not destroyed, because a transaction may still
    // refer to it.
    m_lost.push_back(std::move(m_fastPath));
    {
        // The scope ends this QSqlDatabase copy before `openConnection()` reuses the entry.
        QSqlDatabase db = database();
        db.close();
    }
    if (!openConnection())
        return false;
    // Reset only after success, so failures while the connection is still lost stay silent after
    // the first box.
    m_lossShown = false;
    emit reconnected();
    return true;
}

// Retries once, and only for a lost connection that `reconnect()` could restore; any other error,
// or a second failure, goes to the caller.
std::unique_ptr<Fb::Transaction> TForm_Dados::startTransaction(bool readOnly)
{
    const auto access = readOnly ? Fb::Transaction::Access::Read : Fb::Transaction::Access::Write;
    try {
        return std::make_unique<Fb::Transaction>(fastPath(), access);
    } catch (const Fb::Error& error) {
        if (!error.connectionLost() || !reconnect())
            throw;
    }
    return std::make_unique<Fb::Transaction>(fastPath(), access);
}

bool TForm_Dados::beginTransaction()
{
    if (!ensureConnected())
        return false;
    try {
        // A batch already in progress is replaced by the new transaction.
        m_batch = startTransaction(false);
    } catch (const Fb::Error& error) {
        reportFailure(error);
        return false;
    }
    return true;
}

bool TForm_Dados::commit()
{
    return endBatch(true);
}

bool TForm_Dados::rollback()
{
    return endBatch(false);
}

// Without a batch there is nothing to end, so it returns true. `m_batch` is reset on both paths,
// so `batch()` is null afterwards even when commit or rollback fails.
bool TForm_Dados::endBatch(bool keep)
{
    if (!m_batch)
        return true;
    try {
        if (keep)
            m_batch->commit();
        else
            m_batch->rollback();
        m_batch.reset();
    } catch (const Fb::Error& error) {
        m_batch.reset();
        reportFailure(error);
        return false;
    }
    return true;
}

// Worked case: the first read that meets a lost connection shows a box and sets `m_lossShown`.
// Later reads only return the text until `reconnect()` succeeds and clears the flag.
QString TForm_Dados::reportFailure(const Fb::Error& error)
{
    if (error.connectionLost()) {
        if (m_lossShown)
            return error.message();
        m_lossShown = true;
    }
    // A connection that could not be made was shown when it failed.
    if (!m_lastConnectionError.isEmpty() && error.message() == m_lastConnectionError)
        return error.message();
    MessageService::error(error.message());
    return error.message();
}

// Borrowed lazily on the first call after each connect. It is built on Qt's own attachment, so
// both share transactions' view of the same connection.
Fb::Database& TForm_Dados::fastPath()
{
    if (connectionLost() && !reconnect())
        throw Fb::Error(m_lastConnectionError);
    if (!m_fastPath) {
        if (!ensureConnected())
            throw Fb::Error(m_lastConnectionError);
        // The handle Qt's driver exposes as a QVariant; any other type means this connection
        // cannot be reached through the client API.
        const QVariant handle = database().driver()->handle();
        // Qt's driver hands out its isc_db_handle, an unsigned integer.
        if (handle.metaType() != QMetaType::fromType<isc_db_handle>())
            throw Fb::Error(QStringLiteral("Conexão sem acesso direto ao Firebird"));
        m_fastPath = Fb::Database::borrow(*static_cast<const isc_db_handle*>(handle.constData()),
                                          m_location.connectString);
        // WaitOnLocks=True: a write waits for a row another user holds, LockTimeout seconds at
        // most, before it fails as a conflict.
        const bool wait = m_settings.param(QStringLiteral("WaitOnLocks"))
                              .compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
        // Worked cases: WaitOnLocks "false" gives 0, so a locked row fails at once. With
        // WaitOnLocks missing and LockTimeout "10", the wait is 10. With LockTimeout missing or
        // "abc", `given` is false and `DefaultLockTimeout` applies.
        bool given = false;
        const int timeout = m_settings.param(QStringLiteral("LockTimeout")).toInt(&given);
        m_fastPath->setLockTimeout(!wait ? 0 : given ? timeout : Fb::Database::DefaultLockTimeout);
    }
    return *m_fastPath;
}

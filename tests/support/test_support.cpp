/*
 * Test scaffolding around the data module. RecordingMessageService stands in for the installed
 * message service for its lifetime, answering dialogs from queues and logging them. FreshHome
 * swaps the home variables and restores them. TestProgramFolder copies a template database, built
 * once per process, into each temporary folder. TestDatabase joins these, connects a data module
 * and runs SQL directly, while the gfix and page-write helpers check a database file.
 */
#include "test_support.h"

#include "build_settings.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// Reinstalls what install returned in the destructor, so nested recorders must end in reverse
// order.
RecordingMessageService::RecordingMessageService() : m_previous(MessageService::install(this)) {}

RecordingMessageService::~RecordingMessageService()
{
    MessageService::install(m_previous);
}

MessageService::Answer RecordingMessageService::show(const QString& caption, Icon icon,
                                                     const QString& text, QList<Answer> buttons)
{
    messages.append({caption, icon, text});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Queued answers come first, then the first offered button, then Ok when none is offered.
    return buttons.isEmpty() ? Answer::Ok : buttons.first();
}

QString RecordingMessageService::openFileName(const QString& caption, const QString& folder,
                                              const QString&)
{
    fileFolders << folder;
    // The placeholder puts file dialogs into texts() in order among the message boxes.
    messages.append({caption, Icon::None, QStringLiteral("<open file>")});
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString RecordingMessageService::saveFileName(const QString& caption, const QString& folder,
                                              const QString&)
{
    fileFolders << folder;
    proposed << folder;
    messages.append({caption, Icon::None, QStringLiteral("<save file>")});
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QStringList RecordingMessageService::texts() const
{
    QStringList list;
    for (const Message& message : messages)
        list << message.text;
    return list;
}

namespace {
const char* const HomeVariables[] = {"HOME",           "XDG_CONFIG_HOME",   "XDG_DATA_HOME",
                                     "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR"};
}

FreshHome::FreshHome()
{
    for (const char* name : HomeVariables) {
        // A null value marks a variable that was unset, so the destructor unsets it again.
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        qunsetenv(name);
    }
    // Only HOME is set again; the XDG variables stay unset so they fall back to HOME.
    qputenv("HOME", QFile::encodeName(m_dir.path()));
}

FreshHome::~FreshHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

TestProgramFolder::TestProgramFolder()
{
    QVERIFY(m_dir.isValid());
}

void TestProgramFolder::writeDefaultConfig()
{
    ConfigFile config(ConfigFile::pathIn(path()));
    QVERIFY(config.writeDefaults());
}

void TestProgramFolder::createDatabase()
{
    // The template is built on the first call in the process and reused; its folder lives until
    // the program exits, and its handle closes when the block ends, before any copy.
    static QTemporaryDir templateDir;
    static QString templatePath;
    if (templatePath.isEmpty()) {
        prepareTestEngine();
        templatePath = templateDir.filePath(QStringLiteral("template.fdb"));
        Fb::ConnectParams params;
        params.database = templatePath;
        params.user = QStringLiteral("SYSDBA");
        auto database = Fb::Database::create(params);
        Schema::create(*database, QString::fromUtf8(BuildSettings::DbUser));
    }
    QDir().mkpath(filePath(QStringLiteral("dados")));
    // QFile::copy does not overwrite, so an earlier file goes first.
    QFile::remove(databasePath());
    QVERIFY(QFile::copy(templatePath, databasePath()));
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void prepareTestEngine()
{
    // One lock folder per process, so repeated calls set the same path.
    static QTemporaryDir lockDir;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir.path()));
}

QString validationReport(const QString& databasePath)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    // -no_update: report only; a plain validation also mends what it finds.
    gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-no_update"),
                QStringLiteral("-user"), QStringLiteral("SYSDBA"), databasePath});
    if (!gfix.waitForFinished(300000))
        return QStringLiteral("gfix did not end: ") + gfix.errorString();
    const QString report = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        return QStringLiteral("gfix ended with %1: %2").arg(gfix.exitCode()).arg(report);
    return report;
}

QStringList validationErrors(const QString& databasePath)
{
    QStringList errors;
    // Drops empty lines, the summary and warning lines; a failure text from validationReport
    // survives, so a gfix that cannot run still counts as an error.
    for (const QString& line : validationReport(databasePath).split('\n'))
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Summary of validation")) &&
            !line.contains(QLatin1String("warnings")))
            errors << line;
    return errors;
}

qint64 pageWrites(TForm_Dados& dados)
{
    SqlQuery& query = dados.SQQ_Aux;
    // SQQ_Aux is shared, so it is closed before and after use.
    query.close();
    query.setSql({QStringLiteral("SELECT MON$PAGE_WRITES FROM MON$IO_STATS"),
                  QStringLiteral("WHERE MON$STAT_GROUP = 0")});
    // -1 when the query cannot open.
    const qint64 writes = query.open() ? query.value(0).toLongLong() : -1;
    query.close();
    return writes;
}

TestDatabase::TestDatabase()
{
    // messages is declared before m_folder and m_dados, so it records startup messages that qFatal
    // prints.
    prepareTestEngine();
    m_folder.writeDefaultConfig();
    m_folder.createDatabase();
    m_dados = std::make_unique<TForm_Dados>(m_folder.path());
    if (m_dados->create() != TForm_Dados::Startup::Connected)
        qFatal("no connection: %s", qPrintable(messages.texts().join('\n')));
}

// The data module goes first, then the folder with its database, then the recorder restores the
// previous service.
TestDatabase::~TestDatabase() = default;

void TestDatabase::execute(const QString& sql, const QVariantList& values)
{
    Fb::Transaction transaction(m_dados->fastPath());
    Fb::Statement statement(transaction, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.set(i, values[i]);
    statement.execute();
    transaction.commit();
}

QVariant TestDatabase::scalar(const QString& sql)
{
    Fb::Transaction transaction(m_dados->fastPath());
    Fb::Statement statement(transaction, sql);
    statement.execute();
    const QVariant value = statement.fetch() ? statement.valueAt(0) : QVariant();
    // Drains the remaining rows so the cursor is finished before the commit.
    while (statement.fetch()) {
    }
    transaction.commit();
    return value;
}

void TestDatabase::executeAsOwner(const QStringList& statements)
{
    Fb::ConnectParams params;
    params.database = m_folder.databasePath();
    params.user = QStringLiteral("SYSDBA");
    // A separate SYSDBA attachment to the same file, closed when owner goes out of scope.
    auto owner = Fb::Database::attach(params);
    for (const QString& statement : statements)
        owner->executeImmediate(statement);
}

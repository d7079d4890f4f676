/*
 * Runs the engine's backup, restore and validation services for the program's database and keeps a
 * folder of timestamped automatic copies beside it. A local backup is written under a side name
 * and renamed into place. A restore is also made beside the database, checked by restoredFault,
 * preceded by an automatic copy, and then renamed over the database while the data module's
 * connection is closed. ReportReader turns the engine's validation lines into a CheckReport for
 * checkOnline and checkFull, and repairFile runs a mending full validation followed by a plain
 * one. atStart uses the run marker and CopySettings to decide on a check after an unfinished run
 * and on the weekly copy, and writes this run's marker last.
 */
#include "data/database_care.h"

#include "common/config_file.h"
#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace DatabaseCare {

namespace {

// The file's owner, as the in-process engine runs the services for a local file.
const char* const LocalServiceUser = "SYSDBA";

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A file beside `file` that does not exist yet, for a result that takes its place only when
// whole.
QString sideName(const QString& file, const char* what)
{
    // The process id keeps two processes apart: file "/d/zephano.fdb", what "parcial" and pid 4321
    // give "/d/zephano.fdb.parcial-4321".
    return QStringLiteral("%1.%2-%3")
        .arg(file, QLatin1String(what))
        .arg(QCoreApplication::applicationPid());
}

// Progress of a backup or restore from the engine's lines ("gbak:writing data for table
// TAB_100", "gbak:20000 records written").
Progress tableProgress(const Progress& progress, const QString& doing)
{
    // `table` is captured by value in a mutable lambda, so the last table named carries over to
    // later lines: "writing data for table TAB_100" then "20000 records written" gives "Copiando:
    // tabela TAB_100, 20000 registros".
    return [progress, doing, table = QString()](const QString& line) mutable {
        // Static, so each pattern is compiled once for all calls; quotes around a table name are
        // dropped after the match.
        static const QRegularExpression tableLine(
            QStringLiteral("(?:writing data for table|restoring data for table|table) (\\S+)"));
        static const QRegularExpression countLine(QStringLiteral("(\\d+) records"));
        const QRegularExpressionMatch named = tableLine.match(line);
        if (named.hasMatch())
            table = named.captured(1).remove(QLatin1Char('"'));
        const QRegularExpressionMatch counted = countLine.match(line);
        QString text = doing;
        if (!table.isEmpty())
            text += QStringLiteral(": tabela %1").arg(table);
        if (counted.hasMatch())
            text += QStringLiteral(", %1 registros").arg(counted.captured(1));
        // The line is still parsed when no callback was given, so the remembered table stays
        // current.
        if (progress)
            progress(text);
    };
}

// An engine error of a service, in words, with the engine's own text as the detail.
[[noreturn]] void failed(const QString& what, const Fb::Error& error)
{
    // The engine's text follows two "\r" separators; being [[noreturn]], a call can end a catch
    // block with no return after it.
    throw Fb::Error(QStringLiteral("%1\r\rMensagem do Firebird: %2").arg(what, error.message()));
}

} // namespace

Fb::ServiceTarget targetFor(const QString& connectString, const QString& user,
                            const QByteArray& password, const QString& role)
{
    // For a local file the given user, password and role are ignored, and the services run as
    // LocalServiceUser with no password set here.
    Fb::ServiceTarget target = Fb::ServiceTarget::of(connectString);
    if (target.local) {
        target.user = QString::fromLatin1(LocalServiceUser);
        return target;
    }
    target.user = user;
    target.password = password;
    target.role = role;
    return target;
}

Fb::ServiceTarget targetFor(const TForm_Dados& dados)
{
    const ConnectionSettings& settings = dados.settings();
    // Credentials come from the data module's connection parameters User_Name, Password (as UTF-8)
    // and RoleName.
    return targetFor(dados.location().connectString, settings.param(QStringLiteral("User_Name")),
                     settings.param(QStringLiteral("Password")).toUtf8(),
                     settings.param(QStringLiteral("RoleName")));
}

QString backupFileName(const QDate& day)
{
    return QStringLiteral("Apurador-%1.fbk").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString defaultBackupPath(const QDate& day)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(backupFileName(day));
}

void backup(const Fb::ServiceTarget& target, const QString& file, const Progress& progress)
{
    // Only a local target gets the side name; a server writes straight to `file` on its own
    // machine, so nothing is renamed for it.
    const QString written = target.local ? sideName(file, "parcial") : file;
    const Progress lines = tableProgress(progress, QStringLiteral("Copiando"));
    try {
        Fb::ServiceManager services(target);
        services.backup(written, lines);
    } catch (const Fb::Error& error) {
        // Any partial local file is removed on every failure path; catch (...) also covers an
        // exception thrown by the progress callback, which is rethrown unchanged.
        if (target.local)
            QFile::remove(written);
        // Engine text naming "SYSDBA or owner" becomes the owner-rights explanation; every other
        // engine error goes through failed.
        if (error.message().contains(QLatin1String("SYSDBA or owner")))
            throw Fb::Error(ownerRightsNeeded(target.databasePath, QStringLiteral("copiá-la")) +
                            QStringLiteral("\r\rMensagem do Firebird: ") + error.message());
        failed(QStringLiteral("A cópia de segurança para %1 não foi feita.").arg(nativePath(file)),
               error);
    } catch (...) {
        if (target.local)
            QFile::remove(written);
        throw;
    }
    if (target.local && std::rename(QFile::encodeName(written).constData(),
                                    QFile::encodeName(file).constData()) != 0) {
        // errno is saved before QFile::remove, which could overwrite it.
        const int cause = errno;
        QFile::remove(written);
        throw Fb::Error(QStringLiteral("A cópia de segurança não pôde ser gravada como %1: %2.")
                            .arg(nativePath(file), QString::fromLocal8Bit(std::strerror(cause))));
    }
}

QString ownerRightsNeeded(const QString& database, const QString& doing)
{
    return QStringLiteral("A base de dados %1 está num servidor: %2 exige os direitos do dono da "
                          "base. Peça ao administrador do servidor.")
        .arg(nativePath(database), doing);
}

// restoredFault refuses a restored file unless all eleven of these names are among its user
// tables.
QStringList programTables()
{
    return {QStringLiteral("TAB_100"), QStringLiteral("TAB_110"), QStringLiteral("TAB_120"),
            QStringLiteral("TAB_130"), QStringLiteral("TAB_140"), QStringLiteral("TAB_210"),
            QStringLiteral("TAB_220"), QStringLiteral("TAB_230"), QStringLiteral("TAB_240"),
            QStringLiteral("TAB_250"), QStringLiteral("TAB_310")};
}

namespace {

// Why a restored file cannot take the database's place, empty when it can: a restore that
// ended early leaves the file shut down, and a backup of another database lacks the program's
// tables.
QString restoredFault(const QString& file, const QString& backupFile)
{
    // The file is opened in-process as the file's owner with no password; restore reaches this
    // only for a local target.
    Fb::ConnectParams params;
    params.database = file;
    params.user = QString::fromLatin1(LocalServiceUser);
    auto database = Fb::Database::attach(params);
    Fb::Transaction transaction(*database);
    Fb::Statement state(transaction, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
    state.execute();
    // A missing row counts as a fault just like a non-zero shutdown mode.
    if (!state.fetch() || state.intAt(0) != 0)
        return QStringLiteral("O arquivo %1 não é uma cópia de segurança completa: está cortado ou "
                              "danificado. Nada foi alterado.")
            .arg(nativePath(backupFile));
    // A null system flag is taken as 0, so only user tables are listed; TRIM removes the padding
    // of the stored names.
    Fb::Statement tables(transaction,
                         QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    tables.execute();
    QStringList missing = programTables();
    while (tables.fetch())
        missing.removeAll(tables.textAt(0));
    transaction.commit();
    if (missing.isEmpty())
        return {};
    return QStringLiteral("O arquivo %1 é uma cópia de segurança de outra base de dados, não da "
                          "base do Apurador (faltam as tabelas %2). Nada foi alterado.")
        .arg(nativePath(backupFile), missing.join(QStringLiteral(", ")));
}

} // namespace

QString restore(TForm_Dados& dados, const QString& backupFile, const Progress& progress)
{
    const Fb::ServiceTarget target = targetFor(dados);
    // A server database is refused before anything is written.
    if (!target.local)
        throw Fb::Error(
            ownerRightsNeeded(target.databasePath, QStringLiteral("restaurar uma cópia")));
    const QString database = target.databasePath;
    const QString restored = sideName(database, "restaurada");
    // Clears whatever sits under the side name, so the check further on reads only this restore;
    // discard is called on every failure path after this.
    QFile::remove(restored);
    const auto discard = [&restored] { QFile::remove(restored); };
    try {
        Fb::ServiceManager services(target);
        services.restore(backupFile, restored,
                         tableProgress(progress, QStringLiteral("Lendo a cópia")));
    } catch (const Fb::Error& error) {
        discard();
        // Any engine error during the restore itself is reported as a backup the engine cannot
        // read.
        failed(QStringLiteral("O arquivo %1 não é uma cópia de segurança que o Firebird possa "
                              "ler. Nada foi alterado.")
                   .arg(nativePath(backupFile)),
               error);
    } catch (...) {
        discard();
        throw;
    }
    QString fault;
    try {
        // Opening the restored file can itself throw, which is reported separately from a file
        // that opened but failed the checks.
        fault = restoredFault(restored, backupFile);
    } catch (const Fb::Error& error) {
        discard();
        failed(QStringLiteral("A cópia %1 não pôde ser conferida. Nada foi alterado.")
                   .arg(nativePath(backupFile)),
               error);
    }
    if (!fault.isEmpty()) {
        discard();
        throw Fb::Error(fault);
    }

    QString copy;
    try {
        // The copy of the current state is taken before anything is replaced; if it fails, the
        // restored file is discarded and the database is untouched.
        copy = automaticCopy(
            database, CopySettings::read(ConfigFile::pathIn(dados.programFolder())).kept, progress);
    } catch (...) {
        discard();
        throw;
    }
    if (progress)
        progress(QStringLiteral("Substituindo a base de dados"));
    // The program's own connection is closed before the rename, since the old file is still
    // attached while it is open.
    dados.closeConnection();
    const bool replaced = std::rename(QFile::encodeName(restored).constData(),
                                      QFile::encodeName(database).constData()) == 0;
    // errno is read right after rename, before discard and the reconnect can change it; after a
    // successful rename discard finds nothing left under the side name.
    const int cause = errno;
    discard();
    // The reconnect runs whether or not the rename worked, so the program stays connected to the
    // old or to the new file; a rename failure is reported ahead of a reconnect failure.
    const bool reopened = dados.ensureConnected();
    if (!replaced)
        throw Fb::Error(
            QStringLiteral("A base de dados %1 não pôde ser substituída: %2. Ela "
                           "continua como estava.")
                .arg(nativePath(database), QString::fromLocal8Bit(std::strerror(cause))));
    if (!reopened)
        throw Fb::Error(dados.lastConnectionError());
    return copy;
}

QString CheckReport::words() const
{
    // Errors, and any value not listed, fall through to the error text after the switch.
    switch (verdict) {
    case Verdict::Sound:
        return QStringLiteral("A base de dados não tem nenhum problema.");
    case Verdict::WarningsOnly:
        return QStringLiteral("A base de dados tem apenas avisos (%1): espaço não aproveitado, "
                              "nenhum dado em risco.")
            .arg(warnings);
    case Verdict::Errors:
        break;
    }
    return QStringLiteral("A base de dados tem erros (%1).").arg(errors);
}

namespace {

// Reads the counts of the engine's report: "Number of record level errors: 2", "... warnings:
// 3" (full validation), "Relation 128 (TAB_100) : 3 ERRORS found", "2 WARNINGS found"
// (validation in use).
class ReportReader
{
public:
    // The callback may be empty; the counts are gathered either way.
    explicit ReportReader(const Progress& progress) : m_progress(progress) {}

    // Blank lines are skipped. "Relation 128 (TAB_100) : 3 ERRORS found" shows "Verificando:
    // tabela TAB_100" and adds 3 errors; "Number of record level errors: 2" adds 2 errors. A
    // "Number of" line is checked first and wins over "found".
    void operator()(const QString& line)
    {
        static const QRegularExpression relation(QStringLiteral("Relation \\d+ \\((\\S+)\\)"));
        static const QRegularExpression numbered(
            QStringLiteral("Number of (.*?)(errors|warnings)\\s*:\\s*(\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression found(QStringLiteral("(\\d+) (ERRORS|WARNINGS) found"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QString text = line.trimmed();
        if (text.isEmpty())
            return;
        const QRegularExpressionMatch table = relation.match(text);
        if (table.hasMatch() && m_progress)
            m_progress(QStringLiteral("Verificando: tabela %1").arg(table.captured(1)));
        const QRegularExpressionMatch number = numbered.match(text);
        const QRegularExpressionMatch total = found.match(text);
        if (number.hasMatch()) {
            count(number.captured(2), number.captured(3).toInt(), text);
        } else if (total.hasMatch()) {
            count(total.captured(2), total.captured(1).toInt(), text);
        }
    }

    // Errors outrank warnings; with both counts at zero the default verdict Sound is kept. The
    // report is a copy, so more lines can still be read in afterwards.
    CheckReport report() const
    {
        CheckReport report = m_report;
        if (report.errors > 0)
            report.verdict = CheckReport::Verdict::Errors;
        else if (report.warnings > 0)
            report.verdict = CheckReport::Verdict::WarningsOnly;
        return report;
    }

private:
    void count(const QString& kind, int n, const QString& text)
    {
        // A zero count adds neither a number nor a detail line, so "0 ERRORS found" leaves the
        // report Sound.
        if (n == 0)
            return;
        // Only the kinds "errors" and "warnings" reach here from the patterns, so whatever does
        // not start with "error" is a warning.
        if (kind.startsWith(QLatin1String("error"), Qt::CaseInsensitive))
            m_report.errors += n;
        else
            m_report.warnings += n;
        m_report.details << text;
    }

    Progress m_progress;
    CheckReport m_report;
};

} // namespace

CheckReport checkOnline(const Fb::ServiceTarget& target, const Progress& progress)
{
    ReportReader reader(progress);
    try {
        Fb::ServiceManager services(target);
        // std::ref passes this reader itself, so the counts build up here and not in a copy held
        // by the service call.
        services.validateOnline(std::ref(reader));
    } catch (const Fb::Error& error) {
        failed(QStringLiteral("A verificação da base de dados não foi feita."), error);
    }
    return reader.report();
}

CheckReport checkFull(const Fb::ServiceTarget& target, bool mend, const Progress& progress)
{
    ReportReader reader(progress);
    try {
        Fb::ServiceManager services(target);
        services.validateFull(mend, std::ref(reader));
    } catch (const Fb::Error& error) {
        // What the full validation found comes back as the service's status.
        if (error.message().contains(QLatin1String("Summary of validation"))) {
            for (const QString& line : error.message().split(QLatin1Char('\n')))
                reader(line);
            return reader.report();
        }
        // The wording depends on whether this run was a mend or only a check.
        failed(mend ? QStringLiteral("O reparo da base de dados não foi feito.")
                    : QStringLiteral("A verificação da base de dados não foi feita."),
               error);
    }
    return reader.report();
}

QString Repair::words() const
{
    return QStringLiteral("A base de dados foi reparada; a cópia feita antes do reparo está em "
                          "%1.\rDepois do reparo: %2")
        .arg(nativePath(copy), after.words());
}

Repair repairFile(const QString& databaseFile, int kept, const Progress& progress)
{
    // Empty credentials: for a local file targetFor replaces the user anyway.
    const Fb::ServiceTarget target = targetFor(databaseFile, {}, {}, {});
    Repair repair;
    // The copy comes first; if it throws, the mend never starts.
    repair.copy = automaticCopy(databaseFile, kept, progress);
    if (progress)
        progress(QStringLiteral("Reparando a base de dados"));
    // The mending run's own report is not kept; `after` comes from a second validation without
    // mend.
    checkFull(target, true, progress);
    repair.after = checkFull(target, false, progress);
    return repair;
}

Repair repair(TForm_Dados& dados, const Progress& progress)
{
    const Fb::ServiceTarget target = targetFor(dados);
    if (!target.local)
        throw Fb::Error(ownerRightsNeeded(target.databasePath, QStringLiteral("repará-la")));
    // The copy count is read while the data module is still usable, before its connection is
    // closed.
    const int kept = CopySettings::read(ConfigFile::pathIn(dados.programFolder())).kept;
    // The full validation needs the file closed by everyone, the program included.
    dados.closeConnection();
    std::optional<Repair> repaired;
    QString failure;
    try {
        repaired = repairFile(target.databasePath, kept, progress);
    } catch (const Fb::Error& error) {
        // An Fb::Error is held back so that the reconnect below runs before it is thrown.
        failure = error.message();
    }
    // A failed reconnect is reported in preference to a failed repair.
    if (!dados.ensureConnected())
        throw Fb::Error(dados.lastConnectionError());
    if (!repaired)
        throw Fb::Error(failure);
    return *repaired;
}

CopySettings CopySettings::read(const QString& configPath)
{
    const ConfigFile config(configPath);
    const QString section = QLatin1String(Section);
    CopySettings settings;
    // Only an exact "0" turns the weekly copy off; a missing key reads as "1".
    settings.weekly = config.readString(section, QStringLiteral("Semanal"), QStringLiteral("1")) !=
                      QLatin1String("0");
    bool number = false;
    // A value that is not a number, or is below 1, keeps the default of 5: "0" and "abc" give 5,
    // "3" gives 3.
    const int kept =
        config.readString(section, QStringLiteral("Manter"), QStringLiteral("5")).toInt(&number);
    if (number && kept >= 1)
        settings.kept = kept;
    // A missing or malformed date leaves `last` invalid, which weeklyCopyDue treats as due.
    settings.last =
        QDate::fromString(config.readString(section, QStringLiteral("Ultima"), QString()),
                          QStringLiteral("yyyyMMdd"));
    return settings;
}

bool CopySettings::write(const QString& configPath, QString* error) const
{
    ConfigFile config(configPath);
    const QString section = QLatin1String(Section);
    // All three keys go in one call; an invalid `last` is written as an empty string and reads
    // back as invalid.
    const bool saved = config.writeStrings({
        {section, QStringLiteral("Semanal"), weekly ? QStringLiteral("1") : QStringLiteral("0")},
        {section, QStringLiteral("Manter"), QString::number(kept)},
        {section, QStringLiteral("Ultima"), last.toString(QStringLiteral("yyyyMMdd"))},
    });
    if (!saved && error)
        *error = config.lastError();
    return saved;
}

bool CopySettings::weeklyCopyDue(const QDate& today) const
{
    // A date in the future (the clock set back) also makes the copy due; with `last` on a Monday,
    // the following Sunday is 6 days on and not due, the following Monday is 7 and due.
    return weekly && (!last.isValid() || last.daysTo(today) >= 7 || last > today);
}

namespace {
// An automatic copy's name: the date and time it is taken, so that the names sort as the copies.
QString copyName(const QString& format = QStringLiteral("yyyy-MM-dd-HHmmss"))
{
    // Every field is zero-padded from year down to second, so comparing names compares times.
    return QStringLiteral("Apurador-%1.fbk").arg(QDateTime::currentDateTime().toString(format));
}
} // namespace

QString copiesFolder(const QString& databaseFile)
{
    return QFileInfo(databaseFile).dir().filePath(QStringLiteral("copias"));
}

// Only files matching Apurador-*.fbk are listed, so anything else in the folder is never counted
// or removed; a name with milliseconds sorts after the plain one of the same second because '.'
// comes before any digit.
QList<QFileInfo> automaticCopies(const QString& databaseFile)
{
    // The names sort as the dates they hold.
    return QDir(copiesFolder(databaseFile))
        .entryInfoList({QStringLiteral("Apurador-*.fbk")}, QDir::Files,
                       QDir::Name | QDir::Reversed);
}

qint64 copiesSize(const QString& databaseFile)
{
    qint64 total = 0;
    for (const QFileInfo& copy : automaticCopies(databaseFile))
        total += copy.size();
    return total;
}

QString automaticCopy(const QString& databaseFile, int kept, const Progress& progress)
{
    const QString folder = copiesFolder(databaseFile);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Fb::Error(QStringLiteral("A pasta das cópias automáticas %1 não pôde ser criada.")
                            .arg(nativePath(folder)));
    QString file = QDir(folder).filePath(copyName());
    // A second copy in the same second: its milliseconds make it the newer name.
    if (QFileInfo::exists(file))
        file = QDir(folder).filePath(copyName(QStringLiteral("yyyy-MM-dd-HHmmsszzz")));
    // If the backup throws, nothing is pruned.
    backup(targetFor(databaseFile, {}, {}, {}), file, progress);
    const QList<QFileInfo> copies = automaticCopies(databaseFile);
    // The list is newest first, so the entries from index `kept` on are the oldest: kept 5 with 7
    // copies removes indices 5 and 6. The new copy is included in the count.
    for (qsizetype i = kept; i < copies.size(); ++i)
        QFile::remove(copies[i].filePath());
    return file;
}

QString copyBeforeUpgrade(const QString& connectString, const QString& user,
                          const QByteArray& password, int kept, const Progress& progress)
{
    const Fb::ServiceTarget target = targetFor(connectString, user, password, {});
    if (target.local)
        return automaticCopy(target.databasePath, kept, progress);
    // The server writes the copy in the database's directory: "/srv/db/zephano.fdb" gives
    // "/srv/db/Apurador-….fbk"; with no slash, left(0) leaves the bare name. Copies on a server
    // are not pruned.
    const qsizetype slash = target.databasePath.lastIndexOf(QLatin1Char('/'));
    const QString file = target.databasePath.left(slash + 1) + copyName();
    backup(target, file, progress);
    return file;
}

namespace RunMarker {

QString path(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("APURADOR.RUN"));
}

// An unreadable or absent marker is Ended; content that is not a positive number is Unfinished;
// this process's own id is Ended.
Previous previous(const QString& programFolder)
{
    QFile marker(path(programFolder));
    if (!marker.open(QIODevice::ReadOnly))
        return Previous::Ended;
    bool number = false;
    const qint64 pid = QString::fromLatin1(marker.readAll()).trimmed().toLongLong(&number);
    if (!number || pid <= 0)
        return Previous::Unfinished;
    if (pid == QCoreApplication::applicationPid())
        return Previous::Ended;
    // A process of that number still running this same program: another copy, not a run
    // that ended badly.
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // canonicalFilePath is empty for a process that is gone, so only a live process running the
    // same executable counts as StillRunning; a reused id of another program is Unfinished.
    return !running.isEmpty() && running == self ? Previous::StillRunning : Previous::Unfinished;
}

void markStart(const QString& programFolder)
{
    QFile marker(path(programFolder));
    // A marker that cannot be opened is skipped without any report.
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write(QByteArray::number(QCoreApplication::applicationPid()));
}

void markEnd(const QString& programFolder)
{
    QFile marker(path(programFolder));
    if (!marker.open(QIODevice::ReadOnly))
        return;
    // The marker is removed only when it holds this process's id, so one run never deletes the
    // marker of another copy.
    const bool ours =
        marker.readAll().trimmed() == QByteArray::number(QCoreApplication::applicationPid());
    marker.close();
    if (ours)
        marker.remove();
}

} // namespace RunMarker

namespace {

DatabaseLocation databaseOf(const QString& programFolder)
{
    const ConfigFile config(ConfigFile::pathIn(programFolder));
    // With no Database key the default "dados\zephano.fdb" is resolved against the program folder.
    return DatabaseLocation::resolve(
        programFolder, config.readString(QStringLiteral("DBPARAMS"), QStringLiteral("Database"),
                                         QStringLiteral("dados\\zephano.fdb")));
}

void checkAfterUnfinishedRun(const QString& programFolder, const DatabaseLocation& location,
                             const Progress& progress)
{
    const QString caption = QStringLiteral("Verificar Base de Dados");
    const QString database = location.connectString;
    // A server database only gets a warning; its full validation needs owner rights.
    if (!location.local) {
        MessageService::warning(
            caption, QStringLiteral("O Apurador não terminou normalmente da última vez.\r") +
                         ownerRightsNeeded(database, QStringLiteral("verificá-la")));
        return;
    }
    const Fb::ServiceTarget target = targetFor(database, {}, {}, {});
    try {
        // A plain full validation, no mend; without errors the finding is only shown.
        const CheckReport found = checkFull(target, false, progress);
        const QString opening = QStringLiteral("O Apurador não terminou normalmente da última vez "
                                               "e verificou a base de dados %1.\r")
                                    .arg(nativePath(database));
        if (found.verdict != CheckReport::Verdict::Errors) {
            MessageService::instance().show(caption, MessageService::Icon::Information,
                                            opening + found.words(), {MessageService::Answer::Ok});
            return;
        }
        // The engine's detail lines follow the question; answering no leaves the database as it
        // is.
        if (!MessageService::askYesNo(
                caption, opening + found.words() +
                             QStringLiteral("\r\rReparar a base de dados agora? Antes do reparo "
                                            "é feita uma cópia de segurança dela.\r\r") +
                             found.details.join(QLatin1Char('\r'))))
            return;
        const Repair repaired = repairFile(
            database, CopySettings::read(ConfigFile::pathIn(programFolder)).kept, progress);
        // The result gets a warning icon when errors remain after the mend.
        MessageService::instance().show(caption,
                                        repaired.after.verdict == CheckReport::Verdict::Errors
                                            ? MessageService::Icon::Warning
                                            : MessageService::Icon::Information,
                                        repaired.words(), {MessageService::Answer::Ok});
    } catch (const Fb::Error& error) {
        // Engine failures are shown here and not thrown, so start-up goes on.
        MessageService::error(error.message());
    }
}

} // namespace

void atStart(const QString& programFolder, const Progress& progress)
{
    const RunMarker::Previous previous = RunMarker::previous(programFolder);
    // While another copy runs, nothing is checked, copied or marked.
    if (previous == RunMarker::Previous::StillRunning)
        return;
    prepareEmbeddedEngine(programFolder);
    const DatabaseLocation location = databaseOf(programFolder);
    // A missing file is the data module's to report.
    const bool fileThere = !location.local || QFileInfo(location.connectString).isFile();
    if (previous == RunMarker::Previous::Unfinished && fileThere)
        checkAfterUnfinishedRun(programFolder, location, progress);
    const QString configPath = ConfigFile::pathIn(programFolder);
    CopySettings settings = CopySettings::read(configPath);
    const QString database = location.connectString;
    if (location.local && fileThere && settings.weeklyCopyDue(QDate::currentDate())) {
        try {
            automaticCopy(database, settings.kept, progress);
            // The date is recorded only after the copy succeeded, so a failed copy is tried again
            // at the next start.
            settings.last = QDate::currentDate();
            QString error;
            if (!settings.write(configPath, &error))
                MessageService::error(error);
        } catch (const Fb::Error& error) {
            MessageService::error(error.message());
        }
    }
    // The marker is written last: if start-up stops during the check, the previous run's marker
    // still names a dead process and the next start checks again.
    RunMarker::markStart(programFolder);
}

} // namespace DatabaseCare

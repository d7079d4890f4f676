#pragma once
#include "data/service_manager.h"

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TForm_Dados;

// Backups, restores and checks of the program's database through the engine's services, and
// the automatic copies kept in the data folder. Nothing here shows a window: progress goes
// to a callback (which may throw RunCancelled to stop), failures are thrown as Fb::Error with
// Portuguese words.
namespace DatabaseCare {

// What a long service run shows while it works, one short text at a time.
using Progress = std::function<void(const QString& text)>;

// The services of the database a connect string names, as the program may run them: the
// engine of this process runs them for a local file as the file's owner (the in-process
// engine asks no password, the file's permissions guard it), a server as the program's user.
Fb::ServiceTarget targetFor(const QString& connectString, const QString& user,
                            const QByteArray& password, const QString& role);
// The same for the database the data module is connected to.
Fb::ServiceTarget targetFor(const TForm_Dados& dados);

// "Apurador-AAAA-MM-DD.fbk".
QString backupFileName(const QDate& day);
// That name in the user's documents folder.
QString defaultBackupPath(const QDate& day);

// A backup of the database into `file`. A local file is written under a temporary name and
// put in place only when whole, so a failure or a stop keeps whatever was there; on a server
// the server writes the file itself, at that path of the server's machine.
void backup(const Fb::ServiceTarget& target, const QString& file, const Progress& progress);

// The words for what only the database's owner may do on a server (`doing`: "restaurar uma
// cópia"), left to the server's administrator.
QString ownerRightsNeeded(const QString& database, const QString& doing);

// The tables of the program a restored file must hold.
QStringList programTables();

// Replaces the database the data module uses by the contents of a backup file, the program's
// connection closed meanwhile and opened again on the restored data. The file is first
// restored beside the database and checked: a file that is not a backup, or not one of this
// program's database, is refused (thrown) with nothing changed. Then a copy of the current
// state goes to the automatic copies (its path is returned), and the restored file takes the
// database's place. Only for a database opened in-process.
QString restore(TForm_Dados& dados, const QString& backupFile, const Progress& progress);

// What a validation found.
struct CheckReport
{
    enum class Verdict
    {
        Sound,
        WarningsOnly,
        Errors,
    };
    Verdict verdict = Verdict::Sound;
    int errors = 0;
    int warnings = 0;
    // The engine's own lines that name a problem.
    QStringList details;

    // The finding in words: no problem, warnings only, or errors.
    QString words() const;
};

// Validation of the database in use (the program's connection stays open).
CheckReport checkOnline(const Fb::ServiceTarget& target, const Progress& progress);
// The full validation of a database nobody has open; `mend` repairs what it finds.
CheckReport checkFull(const Fb::ServiceTarget& target, bool mend, const Progress& progress);

// A repair of a local database (the engine's mend) after a copy of it.
struct Repair
{
    QString copy;      // the copy taken first
    CheckReport after; // a full validation after the mend
    // What was done, in words.
    QString words() const;
};
// Nobody may have the file open.
Repair repairFile(const QString& databaseFile, int kept, const Progress& progress);
// The database the data module uses, its connection closed meanwhile and opened again.
Repair repair(TForm_Dados& dados, const Progress& progress);

// The automatic copies of a database file: a folder "copias" beside it, one file a copy,
// named by the date and time it was taken.
struct CopySettings
{
    // Section and keys in ZEPHANO.CFG.
    static constexpr const char* Section = "COPIAS";
    bool weekly = true; // a copy at start-up once a week
    int kept = 5;       // the last N copies are kept
    QDate last;         // when the last automatic copy was taken

    static CopySettings read(const QString& configPath);
    // False with the file's error shown by the caller through lastError.
    bool write(const QString& configPath, QString* error) const;
    bool weeklyCopyDue(const QDate& today) const;
};

QString copiesFolder(const QString& databaseFile);
// The copies there, newest first.
QList<QFileInfo> automaticCopies(const QString& databaseFile);
qint64 copiesSize(const QString& databaseFile);
// Takes a copy of a local database into its copies folder and removes the oldest beyond
// `kept`; returns the copy's path.
QString automaticCopy(const QString& databaseFile, int kept, const Progress& progress);

// The copy taken before the schema of a database is brought to a new version: for a local
// file an automatic copy; on a server, as `user`, a file the server writes beside the database
// on its own machine. Returns the copy's path.
QString copyBeforeUpgrade(const QString& connectString, const QString& user,
                          const QByteArray& password, int kept, const Progress& progress);

// The note that a run of the program has started and not yet ended, beside the configuration.
namespace RunMarker {
QString path(const QString& programFolder);
enum class Previous
{
    Ended,        // no marker: the last run ended normally (or there was none)
    Unfinished,   // the marker of a process that is not running any more
    StillRunning, // another copy of the program is running on this folder
};
Previous previous(const QString& programFolder);
void markStart(const QString& programFolder);
void markEnd(const QString& programFolder);
} // namespace RunMarker

// What the start-up does for the data's safety before the program connects: after a run that
// did not end, a full validation of a local database (the result told, a repair offered on
// errors, after a copy); the weekly automatic copy when due. Messages go through the message
// service. Then this run is marked as started. Nothing is done while another copy of the
// program runs on the same folder.
void atStart(const QString& programFolder, const Progress& progress);

} // namespace DatabaseCare

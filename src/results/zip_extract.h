#pragma once
#include <QString>
#include <QStringList>

// Extraction of every member of a ZIP archive into a folder, overwriting files of the same
// name. Refused before anything is written: a member whose name is absolute or climbs out of
// the folder ("..", with either slash), a member that is a symbolic link, a member that would
// write through or over a symbolic link in the folder, and an archive that would write more
// than the limit. Every member is
// written complete beside its destination first (each write, flush and close checked); only
// when all are complete do they replace the old files, so a failure keeps every old file. The
// members waiting hold no open descriptor, whatever their number.
namespace ZipExtract {

// Far above any real result page; a small archive that expands past it is refused.
constexpr qint64 DefaultLimitBytes = qint64(200) * 1024 * 1024;

struct Result
{
    bool ok = false;
    // On failure, the reason in Portuguese, with libzip's or the system's text after it.
    QString message;
    // Files written, relative to the folder.
    QStringList written;
};

// True when the member name stays inside the target folder.
bool isSafeMemberName(const QString& name);

Result extractAll(const QString& archivePath, const QString& folder,
                  qint64 limitBytes = DefaultLimitBytes);

} // namespace ZipExtract

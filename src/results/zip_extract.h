#pragma once
#include <QString>
#include <QStringList>

// Extraction of every member of a ZIP archive into a folder, overwriting files of the same
// name. A member whose name is absolute or climbs out of the folder ("..", with either slash)
// refuses the whole archive before anything is written.
namespace ZipExtract {

struct Result
{
    bool ok = false;
    // On failure, the reason: libzip's own text, or the refused member.
    QString message;
    // Files written, relative to the folder.
    QStringList written;
};

// True when the member name stays inside the target folder.
bool isSafeMemberName(const QString& name);

Result extractAll(const QString& archivePath, const QString& folder);

} // namespace ZipExtract

#pragma once
#include <QByteArray>
#include <QString>

// Replaces a whole small file (configuration, first-start marker) so that a good file is only
// ever replaced by a complete new one. The new content goes to a temporary file in the same
// folder: every write, the flush to disk and the close are checked, and only then does it take
// the file's name. An existing file keeps its permissions; a new one is readable by its owner
// only (the configuration holds passwords).
//
// When the folder does not let a temporary file be created, or the file belongs to another
// user and this process cannot give a new file back to that owner, but the file itself is
// writable, it is rewritten in place: the room the new content needs is reserved first, so a
// full disk leaves the old content as it was.
namespace SafeFile {
struct Outcome
{
    bool ok = true;
    // Why it failed, in Portuguese ("disco cheio", "permissão negada").
    QString cause;
};

Outcome replace(const QString& path, const QByteArray& content);

// The whole content of a file; the cause when it cannot be opened or read.
Outcome read(const QString& path, QByteArray* content);

// The Portuguese text of a system error number.
QString describeError(int errorNumber);

// "Não foi possível gravar <file>: <cause>." and its reading twin, for the message boxes.
QString writeFailure(const QString& path, const QString& cause);
// "Não foi possível gravar o arquivo …": a save or export the user asked for that failed.
QString writeFailure(const QString& path);
QString readFailure(const QString& path, const QString& cause);
} // namespace SafeFile

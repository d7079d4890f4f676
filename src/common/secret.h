#pragma once
#include <QByteArray>
#include <QString>

// Passwords in memory: once used, the buffers that held them are cleared before they are given
// back, so that no copy stays readable in the process's freed memory.
namespace Secret {

// Overwrites the text's characters with zeros when this is its only holder, and empties it.
// A text shared with another holder is only let go: the last holder clears it.
void wipe(QString& text);
void wipe(QByteArray& bytes);

} // namespace Secret

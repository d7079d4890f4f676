#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252 is the character set of the configuration file, the database and the
// operator's files. Qt's own converters do not cover it without ICU, so the 32 codes that
// differ from Latin-1 are mapped here.
namespace Win1252 {
QString decode(const QByteArray& bytes);
// Characters outside the set become '?'.
QByteArray encode(const QString& text);
// The characters of a text that the set cannot hold (the five undefined codes included), each
// once, in order of appearance.
QString unrepresentable(const QString& text);
} // namespace Win1252

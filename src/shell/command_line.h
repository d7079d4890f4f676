#pragma once
#include <QString>
#include <QStringList>

// The few options the program takes before any window exists, so they work without a display.
namespace CommandLine {
// What the program folder, configuration and database of this run are, as a text of lines.
QString describe(const QString& programFolder, bool perUserFolder);
// The text for --version or --help (both give the same facts; --help adds the options), or
// an empty text when the arguments name neither and the program starts normally.
QString answer(const QStringList& arguments, const QString& programFolder, bool perUserFolder);
} // namespace CommandLine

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
// --avisa-pronto: the program writes the line "pronto" to its standard output the first time
// it waits for the user with its database attached, for scripts that drive it.
bool wantsReadyLine(const QStringList& arguments);
inline constexpr char ReadyLine[] = "pronto";
} // namespace CommandLine

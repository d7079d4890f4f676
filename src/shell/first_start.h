#pragma once
#include <QString>

// The first-start marker, in place of the registry value "Versão": a small file beside
// ZEPHANO.CFG. The installer (the run command) leaves "20100900" in it, which means a fresh
// installation: the first start writes the default configuration file and only once that is
// safely on disk replaces the marker by the date of that start, "YYYYMMDD", so a start that
// cannot write the configuration stays a first start. A marker file that is absent is an
// absent value (not a first start); one that exists but cannot be read and written ends the
// start with a message naming the file and the cause.
namespace FirstStart {
constexpr const char* MarkerFileName = "ZEPHANO.VER";
constexpr const char* FreshInstallation = "20100900";
QString markerPath(const QString& programFolder);

enum class Result
{
    FirstStart, // the marker held "20100900": date and default configuration written
    Existing,   // not a first start and the configuration file exists
    Failed,     // the message was shown; the program must end
};
// Steps 3.2 to 3.4 of the start-up up to the existence check of the configuration file.
Result check(const QString& programFolder);
// Kept for callers that only want to know whether to go on.
inline bool run(const QString& programFolder)
{
    return check(programFolder) != Result::Failed;
}
} // namespace FirstStart

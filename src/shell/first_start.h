#pragma once
#include <QString>

// The first-start marker: a small file beside ZEPHANO.CFG holding the installed version.
// "20100900" means a fresh installation: the default configuration is written and the
// marker gets the date of the first start, "YYYYMMDD".
namespace FirstStart {
constexpr const char* MarkerFileName = "ZEPHANO.VER";
constexpr const char* FreshInstallation = "20100900";
QString markerPath(const QString& programFolder);
// Runs the marker and configuration steps; false (after its message) ends the program.
bool run(const QString& programFolder);
} // namespace FirstStart

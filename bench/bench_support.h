#pragma once
// What the benchmarks share: timing, failing loudly, peak memory, and a program folder with
// a new database and its configuration.
#include <QString>

#include <functional>
#include <memory>

namespace Fb {
class Database;
}

namespace Bench {
// Wall-clock seconds taken by the work.
double seconds(const std::function<void()>& work);
// Ends the benchmark with a message when a step did not do what it should.
void require(bool ok, const char* what);
// Peak resident memory of the process so far, in megabytes.
double peakRssMb();
// A new database file with every object of the program, attached as its owner.
std::unique_ptr<Fb::Database> createDatabase(const QString& path);
// Points the embedded engine at the folder, writes the default configuration and creates
// dados/zephano.fdb.
void prepareProgramFolder(const QString& folder);
} // namespace Bench

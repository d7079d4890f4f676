#pragma once
// What the benchmarks share: timing, failing loudly, peak memory, and a program folder with
// a new database and its configuration.
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace Fb {
class Database;
}
class TForm_Dados;

namespace Bench {
// Wall-clock seconds taken by the work.
double seconds(const std::function<void()>& work);
// Processor seconds the process has used so far, every thread (the embedded engine's too).
double cpuSeconds();
// Ends the benchmark with a message when a step did not do what it should.
void require(bool ok, const char* what);
// Windows of a benchmark are drawn offscreen unless a platform is chosen; call before the
// application object exists.
void useOffscreenUnlessChosen();
// Prints the machine's load average over the last minute as load_avg_1m_<when>=value: the
// figures of a shared machine vary with it.
void printLoad(const char* when);
// Peak resident memory of the process so far, in megabytes.
double peakRssMb();
// Processor seconds of the whole process (the embedded engine included) taken by the work:
// beside the wall-clock time, what is left is waiting for the disk.
double cpuSeconds(const std::function<void()>& work);
// A new database file with every object of the program, attached as its owner.
std::unique_ptr<Fb::Database> createDatabase(const QString& path);

// The engine's own counters of the whole database since it was opened: page input and output,
// and record work (reads, writes, and the old versions taken out: purges and expunges by
// garbage collection, backouts of a transaction's own changes).
struct EngineCounters
{
    qint64 pageReads = 0;
    qint64 pageWrites = 0;
    qint64 pageFetches = 0;
    qint64 pageMarks = 0;
    qint64 sequentialReads = 0;
    qint64 indexedReads = 0;
    qint64 inserts = 0;
    qint64 updates = 0;
    qint64 deletes = 0;
    qint64 backouts = 0;
    qint64 purges = 0;
    qint64 expunges = 0;

    static EngineCounters read(TForm_Dados& dados);
    EngineCounters operator-(const EngineCounters& before) const;
    // One line naming every counter.
    QString text() const;
};

// A temporary program folder (the embedded engine pointed at it, the default configuration,
// a new dados/zephano.fdb) with the data module connected to it.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_folder.path(); }
    QString databaseFile() const;
    TForm_Dados& dados() { return *m_dados; }
    // Lets the database go, so that another process can open it (an embedded database has one
    // process at a time), and opens it again.
    void disconnect();
    void connect();
    // A second attachment to the database as its owner, for the work tables of a floor.
    std::unique_ptr<Fb::Database> attachAsOwner() const;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TForm_Dados> m_dados;
};
} // namespace Bench

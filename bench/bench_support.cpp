/*
 * Shared helpers for the benchmarks: two ways of timing work, a stop on the first failing step,
 * load and memory readings, and a throwaway program folder. ProgramFolder builds that folder in a
 * fixed order (engine, configuration, database, connection) and keeps the data module it
 * connected. EngineCounters::read takes a snapshot of the engine's monitoring counters through
 * that module, and subtracting an earlier snapshot from a later one leaves the work done in
 * between.
 */
#include "bench_support.h"

#include "build_settings.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

double Bench::seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

double Bench::cpuSeconds()
{
    // getrusage for RUSAGE_SELF covers every thread of the process. User and system time are added
    // together, so time spent inside the embedded engine's calls counts too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

void Bench::require(bool ok, const char* what)
{
    // The message goes to stderr, so the name=value lines on stdout stay unmixed. Exit status 1
    // stops the run at the first failing step.
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", what);
        std::exit(1);
    }
}

void Bench::useOffscreenUnlessChosen()
{
    // The variable is set only when it is unset or empty, so a platform named on the command line
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void Bench::printLoad(const char* when)
{
    double load[1] = {};
    // getloadavg returns how many samples it filled; on failure nothing is printed.
    if (getloadavg(load, 1) == 1)
        std::printf("load_avg_1m_%s=%.2f\n", when, load[0]);
}

double Bench::peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // For example, 2048 kilobytes gives 2.0.
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

double Bench::cpuSeconds(const std::function<void()>& work)
{
    // std::clock measures processor time of the whole process, not wall time.
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

std::unique_ptr<Fb::Database> Bench::createDatabase(const QString& path)
{
    // The file's folder must exist before the engine can create the file in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Fb::ConnectParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    auto database = Fb::Database::create(params);
    Schema::create(*database, QString::fromUtf8(BuildSettings::DbUser));
    return database;
}

Bench::EngineCounters Bench::EngineCounters::read(TForm_Dados& dados)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement select(
        transaction,
        QStringLiteral("SELECT I.MON$PAGE_READS, I.MON$PAGE_WRITES, I.MON$PAGE_FETCHES, "
                       "I.MON$PAGE_MARKS, R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS, "
                       "R.MON$RECORD_INSERTS, R.MON$RECORD_UPDATES, R.MON$RECORD_DELETES, "
                       "R.MON$RECORD_BACKOUTS, R.MON$RECORD_PURGES, R.MON$RECORD_EXPUNGES FROM "
                       "MON$DATABASE D JOIN MON$IO_STATS I ON I.MON$STAT_ID = D.MON$STAT_ID "
                       "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = D.MON$STAT_ID"));
    select.execute();
    require(select.fetch(), "contadores do motor");
    EngineCounters counters;
    // The order of these pointers matches the order of the columns in the SELECT, and the loop
    // reads exactly those twelve columns.
    qint64* fields[] = {&counters.pageReads, &counters.pageWrites,      &counters.pageFetches,
                        &counters.pageMarks, &counters.sequentialReads, &counters.indexedReads,
                        &counters.inserts,   &counters.updates,         &counters.deletes,
                        &counters.backouts,  &counters.purges,          &counters.expunges};
    for (int i = 0; i < 12; ++i)
        *fields[i] = select.intAt(i);
    // Any further rows are read through so the result is finished before the commit.
    while (select.fetch()) {
    }
    transaction.commit();
    return counters;
}

Bench::EngineCounters Bench::EngineCounters::operator-(const EngineCounters& before) const
{
    // Subtracts field by field: 1500 page reads after and 1200 before gives 300 for the work in
    // between.
    EngineCounters d;
    d.pageReads = pageReads - before.pageReads;
    d.pageWrites = pageWrites - before.pageWrites;
    d.pageFetches = pageFetches - before.pageFetches;
    d.pageMarks = pageMarks - before.pageMarks;
    d.sequentialReads = sequentialReads - before.sequentialReads;
    d.indexedReads = indexedReads - before.indexedReads;
    d.inserts = inserts - before.inserts;
    d.updates = updates - before.updates;
    d.deletes = deletes - before.deletes;
    d.backouts = backouts - before.backouts;
    d.purges = purges - before.purges;
    d.expunges = expunges - before.expunges;
    return d;
}

QString Bench::EngineCounters::text() const
{
    return QStringLiteral("páginas lidas %1, gravadas %2, buscadas %3, marcadas %4; registros "
                          "lidos em sequência %5, pelo índice %6, incluídos %7, alterados %8, "
                          "excluídos %9, desfeitos %10, versões antigas removidas %11 e %12")
        .arg(pageReads)
        .arg(pageWrites)
        .arg(pageFetches)
        .arg(pageMarks)
        .arg(sequentialReads)
        .arg(indexedReads)
        .arg(inserts)
        .arg(updates)
        .arg(deletes)
        .arg(backouts)
        .arg(purges)
        .arg(expunges);
}

Bench::ProgramFolder::ProgramFolder()
{
    require(m_folder.isValid(), "pasta temporária");
    // The engine is pointed at the folder before any database is made in it.
    prepareEmbeddedEngine(m_folder.path());
    require(ConfigFile(ConfigFile::pathIn(m_folder.path())).writeDefaults(), "ZEPHANO.CFG");
    // The returned attachment is a temporary that is destroyed at the end of this statement, so it
    // is released before the data module connects.
    createDatabase(databaseFile());
    connect();
}

void Bench::ProgramFolder::disconnect()
{
    // Destroying the data module lets the database go.
    m_dados.reset();
}

void Bench::ProgramFolder::connect()
{
    // Replaces any data module already held. The benchmark stops unless startup reports Connected.
    m_dados = std::make_unique<TForm_Dados>(m_folder.path());
    require(m_dados->create() == TForm_Dados::Startup::Connected, "conexão");
}

QString Bench::ProgramFolder::databaseFile() const
{
    // This is the same file the constructor created.
    return QDir(m_folder.path()).filePath(QStringLiteral("dados/zephano.fdb"));
}

std::unique_ptr<Fb::Database> Bench::ProgramFolder::attachAsOwner() const
{
    Fb::ConnectParams params;
    params.database = databaseFile();
    params.user = QStringLiteral("SYSDBA");
    // Uses the same owner user that createDatabase uses.
    return Fb::Database::attach(params);
}

// Members are destroyed in reverse order, so the data module lets the database go before the
// temporary folder is removed.
Bench::ProgramFolder::~ProgramFolder() = default;

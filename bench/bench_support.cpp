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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

void Bench::require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", what);
        std::exit(1);
    }
}

void Bench::useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

double Bench::peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

double Bench::cpuSeconds(const std::function<void()>& work)
{
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

std::unique_ptr<Fb::Database> Bench::createDatabase(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Fb::ConnectParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    auto database = Fb::Database::create(params);
    Schema::create(*database, QString::fromUtf8(BuildSettings::DbUser));
    return database;
}

Bench::ProgramFolder::ProgramFolder()
{
    require(m_folder.isValid(), "pasta temporária");
    prepareEmbeddedEngine(m_folder.path());
    require(ConfigFile(ConfigFile::pathIn(m_folder.path())).writeDefaults(), "ZEPHANO.CFG");
    createDatabase(QDir(m_folder.path()).filePath(QStringLiteral("dados/zephano.fdb")));
    connect();
}

void Bench::ProgramFolder::disconnect()
{
    m_dados.reset();
}

void Bench::ProgramFolder::connect()
{
    m_dados = std::make_unique<TForm_Dados>(m_folder.path());
    require(m_dados->create() == TForm_Dados::Startup::Connected, "conexão");
}

Bench::ProgramFolder::~ProgramFolder() = default;

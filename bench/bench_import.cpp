// Speed of the operator page import on the real result history, in a fresh embedded
// database whose frequency tables exist: the whole Mega-Sena page and the whole Dupla Sena
// page, each with the frequency update of every contest.
// Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "results/result_import.h"
#include "statistics/frequency_tables.h"
#include "tst_result_import_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using Bench::peakRssMb;
using Bench::require;
using Bench::seconds;

namespace {

// Seconds to import the whole page of a lottery; the stored contests must be all of them.
double importPage(const QString& folder, int lottery)
{
    const std::vector<HistoryDraw> history = ResultsHistory::load(lottery);
    const QString page = QDir(folder).filePath(lottery == 60 ? "d_megasc.htm" : "d_dplsen.htm");
    QFile file(page);
    require(file.open(QIODevice::WriteOnly), "página");
    file.write(ImportFixtures::operatorPage(lottery, history));
    file.close();
    QElapsedTimer timer;
    timer.start();
    const ResultImport::PageImport result =
        ResultImport::importOperatorPage(*TForm_Dados::instance(), page, true);
    const double seconds = timer.nsecsElapsed() / 1e9;
    require(result.outcome == ResultImport::PageImport::Outcome::Imported, "importação");
    require(result.stored == history.back().contest, "concursos importados");
    std::printf("Importação %s: %d concursos em %.2f s\n",
                lottery == 60 ? "Mega-Sena" : "Dupla Sena", result.stored, seconds);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::ProgramFolder folder;
    for (int lottery : {60, 26})
        for (int size = 1; size <= 4; ++size)
            require(Frequencias::recreateTable(*TForm_Dados::instance(), size, lottery,
                                               [](const QString&) {}),
                    "recriar tabela");

    const double mega = importPage(folder.path(), 60);
    const double dupla = importPage(folder.path(), 26);
    const double rss = peakRssMb();
    std::printf("Memória máxima: %.1f MB\n", rss);
    std::printf("import_page_ms_s=%.3f\n", mega);
    std::printf("import_page_ds_s=%.3f\n", dupla);
    std::printf("peak_rss_mb=%.1f\n", rss);
    return 0;
}

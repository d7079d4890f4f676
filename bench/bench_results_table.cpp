// Speed of the results table window on whole operator pages: the Dupla Sena page of the real
// history and the real Mega-Sena page in the later layout, each loaded and painted once.
// The floor is reading and decoding the same file; the window should open the whole history
// in well under a second.
// Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "common/win1252.h"
#include "results/Unid_Resultado_Tabela.h"
#include "results/result_import.h"
#include "tst_result_import_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <cstdio>
#include <ctime>

using Bench::require;
using Bench::seconds;

namespace {

struct Figures
{
    double open;
    double floor;
    double openCpu; // processor time of the opening: the shared machine stretches wall time
};

double cpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

Figures openTable(const QString& folder, int lottery)
{
    const QString page = TForm_Resultado_Tabela::pageFile(folder, lottery);
    Figures figures{};
    const double cpuBefore = cpuSeconds();
    figures.open = seconds([&] {
        TForm_Resultado_Tabela window(folder, lottery);
        window.show();
        window.BIB_Carrega->click();
        window.FRV_Resultado->viewport()->repaint();
        require(window.FRV_Resultado->model()->rowCount() > 2000, "linhas da tabela");
    });
    figures.openCpu = cpuSeconds() - cpuBefore;
    figures.floor = seconds([&] {
        QFile file(page);
        require(file.open(QIODevice::ReadOnly), "página");
        require(!ResultImport::textLines(Win1252::decode(file.readAll())).isEmpty(),
                "linhas da página");
    });
    std::printf("Tabela %s: %.3f s, processador %.3f s (leitura do arquivo %.3f s)\n",
                lottery == 60 ? "Mega-Sena" : "Dupla Sena", figures.open, figures.openCpu,
                figures.floor);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString dados = QDir(folder.path()).filePath(QStringLiteral("dados"));
    require(QDir().mkpath(dados), "pasta dados");
    QFile dupla(QDir(dados).filePath(QStringLiteral("d_dplsen.htm")));
    require(dupla.open(QIODevice::WriteOnly), "página da Dupla Sena");
    dupla.write(ImportFixtures::operatorPage(26, ResultsHistory::load(26)));
    dupla.close();
    require(QFile::copy(QDir(ResultsHistory::fixturesFolder())
                            .filePath(QStringLiteral("../operator-pages/d_megasc_2340.htm")),
                        QDir(dados).filePath(QStringLiteral("d_megasc.htm"))),
            "página da Mega-Sena");

    const Figures ds = openTable(folder.path(), 26);
    const Figures ms = openTable(folder.path(), 60);
    std::printf("results_table_ds_s=%.3f\n", ds.open);
    std::printf("results_table_ds_cpu_s=%.3f\n", ds.openCpu);
    std::printf("results_table_ds_read_floor_s=%.3f\n", ds.floor);
    std::printf("results_table_ms_s=%.3f\n", ms.open);
    std::printf("results_table_ms_cpu_s=%.3f\n", ms.openCpu);
    std::printf("results_table_ms_read_floor_s=%.3f\n", ms.floor);
    return 0;
}

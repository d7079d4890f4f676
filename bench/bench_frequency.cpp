// Speed of the frequency tables on the real result history, in a fresh embedded database:
// Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "literal_frequency_update.h"
#include "statistics/combinations.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using Bench::peakRssMb;
using Bench::require;
using Bench::seconds;

namespace {

constexpr int Recounts = 5;
// Contests counted by the plain loop per lottery and table; its time per draw is
// extrapolated to the whole history.
constexpr int LiteralSlice = 40;

// The ceiling of a recreate: the same rows through one prepared statement in one
// transaction, every parameter bound for every row.
void plainInsertLoop(Fb::Database& database, int lottery)
{
    Fb::Transaction transaction(database);
    Fb::Statement insert(transaction,
                         QStringLiteral("INSERT INTO TAB_140 (D1, D2, D3, D4, SORTEIO, QUANT, "
                                        "ULT_CONC, DTA_ULT, OBSERV) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?)"));
    const QDate date = Frequencias::recreateDate(lottery);
    Combinations::forEach(Lottery(lottery).highestNumber(), 4,
                          [&](const Combinations::Tuple& numbers) {
                              for (int code : Lottery(lottery).drawCodes()) {
                                  for (int i = 0; i < 4; ++i)
                                      insert.setInt(i, numbers[i]);
                                  insert.setInt(4, code);
                                  insert.setInt(5, 0);
                                  insert.setInt(6, 0);
                                  insert.setDate(7, date);
                                  insert.setText(8, QStringLiteral("000000"));
                                  insert.execute();
                              }
                          });
    transaction.commit();
}

// The engine's floor for a recount from zero: the rows it writes (those of both lotteries' draw
// codes that hold a count) rewritten by one plain statement per table and lottery, each
// committed on its own as each table's recount is.
void rewriteCountedRows(TForm_Dados& dados)
{
    for (int lottery : {Lottery::MegaSena, Lottery::DuplaSena}) {
        QStringList codes;
        for (int code : Lottery(lottery).drawCodes())
            codes << QString::number(code);
        for (int size = 1; size <= 4; ++size) {
            Fb::Transaction transaction(dados.fastPath());
            Fb::Statement update(
                transaction,
                QStringLiteral("UPDATE %1 SET QUANT = QUANT WHERE SORTEIO IN (%2) "
                               "AND QUANT > 0")
                    .arg(Frequencias::tableName(size), codes.join(QStringLiteral(", "))));
            update.execute();
            transaction.commit();
        }
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::ProgramFolder folder;
    TForm_Dados& dados = folder.dados();
    const auto mega = ResultsHistory::load(Lottery::MegaSena);
    const auto dupla = ResultsHistory::load(Lottery::DuplaSena);
    ResultsHistory::insert(mega);
    ResultsHistory::insert(dupla);
    std::printf("Resultados carregados: %zu sorteios da Mega-Sena, %zu da Dupla Sena\n",
                mega.size(), dupla.size());
    const auto noProgress = [](const QString&) {};

    // Recreate of the quadruples against the plain insert loop, each into an empty table.
    auto ceilingDatabase =
        Bench::createDatabase(QDir(folder.path()).filePath(QStringLiteral("dados/teto.fdb")));
    double ours[2] = {};
    double ceiling[2] = {};
    const int lotteries[2] = {Lottery::MegaSena, Lottery::DuplaSena};
    for (int i = 0; i < 2; ++i) {
        ceiling[i] = seconds([&] { plainInsertLoop(*ceilingDatabase, lotteries[i]); });
        ours[i] = seconds([&] {
            require(
                Frequencias::recreateTable(*TForm_Dados::instance(), 4, lotteries[i], noProgress),
                "recriar TAB_140");
        });
    }
    ceilingDatabase.reset();
    const double recreateRatio = (ours[0] + ours[1]) / (ceiling[0] + ceiling[1]);
    std::printf("Recriar TAB_140: Mega-Sena %.2f s (teto %.2f s), Dupla Sena %.2f s (teto %.2f "
                "s); razão %.2f\n",
                ours[0], ceiling[0], ours[1], ceiling[1], recreateRatio);

    for (int lottery : lotteries)
        for (int size = 1; size <= 3; ++size)
            require(Frequencias::recreateTable(*TForm_Dados::instance(), size, lottery, noProgress),
                    "recriar tabela");

    // "Atualizar Estatística" on every table of both lotteries: a recount from zero (the tables
    // just reset), then the same recount on tables already right, which writes nothing.
    const auto recountAll = [&] {
        for (int lottery : lotteries) {
            const int highest = Frequencias::maiorConcurso(*TForm_Dados::instance(), lottery);
            for (int size = 1; size <= 4; ++size)
                require(recountFrequencies(*TForm_Dados::instance(), size, highest, lottery),
                        "recontar");
        }
    };
    std::vector<double> recounts;
    std::vector<double> recountCpu;
    std::vector<double> resets;
    std::vector<double> writes;
    std::vector<double> agains;
    std::vector<double> againCpu;
    for (int run = 0; run < Recounts; ++run) {
        resets.push_back(seconds([&] {
            for (int lottery : lotteries)
                for (int size = 1; size <= 4; ++size)
                    require(Frequencias::resetTable(*TForm_Dados::instance(), size, lottery),
                            "zerar tabela");
        }));
        const qint64 writesBefore = pageWrites(dados);
        const double cpuBefore = Bench::cpuSeconds();
        recounts.push_back(seconds(recountAll));
        recountCpu.push_back(Bench::cpuSeconds() - cpuBefore);
        writes.push_back(static_cast<double>(pageWrites(dados) - writesBefore));
        const qint64 againWritesBefore = pageWrites(dados);
        const double againCpuBefore = Bench::cpuSeconds();
        agains.push_back(seconds(recountAll));
        againCpu.push_back(Bench::cpuSeconds() - againCpuBefore);
        std::printf("Recontagem %d: do zero %.2f s (CPU %.2f s, %.0f páginas gravadas; zerar antes "
                    "%.2f s), de novo %.2f s (CPU %.2f s, %lld páginas gravadas)\n",
                    run + 1, recounts.back(), recountCpu.back(), writes.back(), resets.back(),
                    agains.back(), againCpu.back(),
                    static_cast<long long>(pageWrites(dados) - againWritesBefore));
    }
    const double recount = median(recounts);
    const double resetMedian = median(resets);
    const double recountAgain = median(agains);

    std::vector<double> floors;
    std::vector<double> floorCpu;
    std::vector<double> floorWrites;
    for (int run = 0; run < Recounts; ++run) {
        const qint64 writesBefore = pageWrites(dados);
        const double cpuBefore = Bench::cpuSeconds();
        floors.push_back(seconds([&] { rewriteCountedRows(dados); }));
        floorCpu.push_back(Bench::cpuSeconds() - cpuBefore);
        floorWrites.push_back(static_cast<double>(pageWrites(dados) - writesBefore));
    }
    const double recountFloor = median(floors);
    const double floorRatio = recount / recountFloor;
    std::printf("Piso da recontagem (UPDATE ... SET QUANT = QUANT por tabela e loteria): mediana "
                "%.2f s; razão %.2f\n",
                recountFloor, floorRatio);

    // The plain loop on the first contests, extrapolated per draw; the resets are the same.
    double literal = resetMedian;
    for (int lottery : lotteries) {
        const int highest = Frequencias::maiorConcurso(*TForm_Dados::instance(), lottery);
        for (int size = 1; size <= 4; ++size) {
            require(Frequencias::resetTable(*TForm_Dados::instance(), size, lottery),
                    "zerar tabela");
            const double slice =
                seconds([&] { literalFrequencyUpdate(size, 1, LiteralSlice, lottery); });
            literal += slice / LiteralSlice * highest;
            std::printf("Laço simples %s %s: %.3f s em %d concursos\n",
                        qPrintable(Frequencias::tableName(size)),
                        lottery == Lottery::MegaSena ? "Mega-Sena" : "Dupla Sena", slice,
                        LiteralSlice);
        }
    }
    const double recountRatio = literal / recount;
    std::printf("Recontagem completa: mediana %.2f s de %d; laço simples estimado %.0f s; razão "
                "%.0f\n",
                recount, Recounts, literal, recountRatio);
    const double rss = peakRssMb();
    std::printf("Memória máxima: %.1f MB\n", rss);

    std::printf("recreate_tab140_ms_s=%.3f\n", ours[0]);
    std::printf("recreate_tab140_ds_s=%.3f\n", ours[1]);
    std::printf("ceiling_tab140_ms_s=%.3f\n", ceiling[0]);
    std::printf("ceiling_tab140_ds_s=%.3f\n", ceiling[1]);
    std::printf("recreate_ratio_vs_ceiling=%.3f\n", recreateRatio);
    std::printf("recount_all_s=%.3f\n", recount);
    std::printf("recount_cpu_s=%.3f\n", median(recountCpu));
    std::printf("recount_again_s=%.3f\n", recountAgain);
    std::printf("recount_again_cpu_s=%.3f\n", median(againCpu));
    std::printf("recount_reset_s=%.3f\n", resetMedian);
    std::printf("recount_page_writes=%.0f\n", median(writes));
    std::printf("recount_floor_s=%.3f\n", recountFloor);
    std::printf("recount_floor_cpu_s=%.3f\n", median(floorCpu));
    std::printf("recount_floor_page_writes=%.0f\n", median(floorWrites));
    std::printf("recount_ratio_vs_floor=%.3f\n", floorRatio);
    std::printf("literal_recount_all_s=%.1f\n", literal);
    std::printf("recount_ratio_vs_literal=%.1f\n", recountRatio);
    std::printf("peak_rss_mb=%.1f\n", rss);
    return 0;
}

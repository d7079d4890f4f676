// Speed of the frequency tables on the real result history, in a fresh embedded database: the
// recreate of the quadruples against a plain insert loop, and "Atualizar Estatística" on every
// table of both lotteries against the engine writing the same final counts by itself, from the
// same zeroed tables. Prints the figures, then one name=value line each so runs can be compared.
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
#include <utility>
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

// The old floor of a recount: the rows it writes (those of both lotteries' draw codes that hold
// a count) rewritten with their own values by one plain statement per table and lottery, each
// committed on its own as each table's recount is. The engine stores such rows as empty changes,
// so it writes less than a recount does; kept for comparison.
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

// The work table holding the final values of a frequency table's counted rows, by key.
QString finalTable(int size)
{
    return QStringLiteral("FINAL_%1").arg(Frequencias::tableName(size));
}

// Keeps the values of every counted row of the tables as they are now (right after a recount)
// in work tables, in key order; they have no index, so that a floor reads them in that order
// and finds each table row by its key.
void keepFinalCounts(Fb::Database& owner, TForm_Dados& dados)
{
    for (int size = 1; size <= 4; ++size) {
        owner.executeImmediate(QStringLiteral("CREATE TABLE %1 (PK INTEGER NOT NULL, QUANT "
                                              "INTEGER, ULT_CONC INTEGER, DTA_ULT DATE, OBSERV "
                                              "VARCHAR(6))")
                                   .arg(finalTable(size)));
        owner.executeImmediate(QStringLiteral("GRANT ALL ON %1 TO PUBLIC").arg(finalTable(size)));
    }
    Fb::Transaction transaction(dados.fastPath());
    for (int size = 1; size <= 4; ++size) {
        const QString table = Frequencias::tableName(size);
        Fb::Statement(transaction,
                      QStringLiteral("INSERT INTO %1 SELECT PK_%2_NUR, QUANT, ULT_CONC, DTA_ULT, "
                                     "OBSERV FROM %2 WHERE QUANT <> 0 ORDER BY PK_%2_NUR")
                          .arg(finalTable(size), table))
            .execute();
    }
    transaction.commit();
}

// Counted rows of the tables that do not hold their kept final values, and counted rows in all.
std::pair<qint64, qint64> rowsOffFinal(TForm_Dados& dados)
{
    qint64 off = 0;
    qint64 counted = 0;
    Fb::Transaction transaction(dados.fastPath());
    for (int size = 1; size <= 4; ++size) {
        const QString table = Frequencias::tableName(size);
        Fb::Statement select(
            transaction,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 T WHERE QUANT <> 0 AND NOT EXISTS "
                           "(SELECT 1 FROM %2 F WHERE F.PK = T.PK_%1_NUR AND F.QUANT = T.QUANT "
                           "AND F.ULT_CONC = T.ULT_CONC AND F.DTA_ULT = T.DTA_ULT AND F.OBSERV "
                           "= T.OBSERV)), (SELECT COUNT(*) FROM %2) FROM RDB$DATABASE")
                .arg(table, finalTable(size)));
        select.execute();
        require(select.fetch(), "comparação com as contagens finais");
        off += select.intAt(0);
        counted += select.intAt(1);
    }
    transaction.commit();
    return {off, counted};
}

// The floor of a recount from zero: the plainest way for the engine to make the same changes
// from tables zeroed as the recount finds them; one statement per table writes each counted
// row's final values from the work table, each committed on its own.
void writeFinalCounts(TForm_Dados& dados)
{
    for (int size = 1; size <= 4; ++size) {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement(transaction,
                      QStringLiteral("MERGE INTO %1 T USING %2 F ON T.PK_%1_NUR = F.PK WHEN "
                                     "MATCHED THEN UPDATE SET QUANT = F.QUANT, ULT_CONC = "
                                     "F.ULT_CONC, DTA_ULT = F.DTA_ULT, OBSERV = F.OBSERV")
                          .arg(Frequencias::tableName(size), finalTable(size)))
            .execute();
        transaction.commit();
    }
}

void resetAll()
{
    for (int lottery : {Lottery::MegaSena, Lottery::DuplaSena})
        for (int size = 1; size <= 4; ++size)
            require(Frequencias::resetTable(*TForm_Dados::instance(), size, lottery),
                    "zerar tabela");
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
    Bench::printLoad("start");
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
        resets.push_back(seconds(resetAll));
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

    // The floor: from tables zeroed as the recount finds them, each counted row's final values
    // written by one statement per table.
    const auto owner = folder.attachAsOwner();
    keepFinalCounts(*owner, dados);
    std::vector<double> floors;
    std::vector<double> floorCpu;
    std::vector<double> floorWrites;
    for (int run = 0; run < Recounts; ++run) {
        resetAll();
        const qint64 writesBefore = pageWrites(dados);
        const double cpuBefore = Bench::cpuSeconds();
        floors.push_back(seconds([&] { writeFinalCounts(dados); }));
        floorCpu.push_back(Bench::cpuSeconds() - cpuBefore);
        floorWrites.push_back(static_cast<double>(pageWrites(dados) - writesBefore));
    }
    const auto [offFinal, countedRows] = rowsOffFinal(dados);
    require(offFinal == 0 && countedRows > 0, "o piso grava as contagens da recontagem");
    const double recountFloor = median(floors);
    const double floorRatio = recount / recountFloor;
    std::printf("Piso da recontagem (um MERGE por tabela das %lld linhas contadas, sobre as "
                "tabelas zeradas): mediana %.2f s; razão %.2f\n",
                static_cast<long long>(countedRows), recountFloor, floorRatio);

    // The old floor, on the tables as the last floor left them (right).
    std::vector<double> oldFloors;
    std::vector<double> oldFloorWrites;
    for (int run = 0; run < Recounts; ++run) {
        const qint64 writesBefore = pageWrites(dados);
        oldFloors.push_back(seconds([&] { rewriteCountedRows(dados); }));
        oldFloorWrites.push_back(static_cast<double>(pageWrites(dados) - writesBefore));
    }
    const double oldFloor = median(oldFloors);
    std::printf("Piso antigo (UPDATE ... SET QUANT = QUANT por tabela e loteria): mediana %.2f s; "
                "razão %.2f\n",
                oldFloor, recount / oldFloor);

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
    std::printf("recount_old_floor_s=%.3f\n", oldFloor);
    std::printf("recount_old_floor_page_writes=%.0f\n", median(oldFloorWrites));
    std::printf("recount_ratio_vs_old_floor=%.3f\n", recount / oldFloor);
    std::printf("literal_recount_all_s=%.1f\n", literal);
    std::printf("recount_ratio_vs_literal=%.1f\n", recountRatio);
    std::printf("peak_rss_mb=%.1f\n", rss);
    Bench::printLoad("end");
    return 0;
}

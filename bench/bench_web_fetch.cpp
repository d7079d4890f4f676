// Every Dupla Sena contest fetched from a stand-in of the operator's results service on
// 127.0.0.1 into an empty database, with the frequency update, against its floor: the import
// of the operator page holding the same contests, into the same empty tables, in this run.
// Prints the figures, then one name=value line each.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "results/result_import.h"
#include "results/web_results.h"
#include "statistics/frequency_tables.h"
#include "tst_result_import_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using Bench::require;

namespace {

// No Dupla Sena contest stored and every frequency table of the lottery at zero.
void emptyTables()
{
    {
        Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
        for (const char* table : {"TAB_100", "TAB_110", "TAB_120", "TAB_130", "TAB_140"})
            Fb::Statement(transaction, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))
                .execute();
        transaction.commit();
    }
    for (int size = 1; size <= 4; ++size)
        require(
            Frequencias::recreateTable(*TForm_Dados::instance(), size, 26, [](const QString&) {}),
            "recriar tabela");
}

int storedRows()
{
    Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
    Fb::Statement count(transaction, QStringLiteral("SELECT COUNT(*) FROM TAB_100"));
    count.execute();
    require(count.fetch(), "contagem");
    const int rows = static_cast<int>(count.intAt(0));
    transaction.commit();
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::ProgramFolder folder;
    const std::vector<HistoryDraw> history = ResultsHistory::load(26);
    const int last = history.back().contest;
    ResultsService service;
    service.publish(26, history, 1, last);

    emptyTables();
    WebResults::Options options;
    options.baseAddress = service.baseAddress();
    options.lotteries = {26};
    // Where the time goes: receiving the answers, then storing and counting.
    QElapsedTimer clock;
    double received = 0;
    options.storing = [&clock, &received] { received = clock.nsecsElapsed() / 1e9; };
    clock.start();
    const double web = Bench::seconds([&options, last] {
        const WebResults::Run run = WebResults::run(*TForm_Dados::instance(), options);
        require(run.outcome == WebResults::Run::Outcome::Stored && run.stored == last,
                "busca no serviço");
    });
    require(storedRows() == 2 * last, "concursos da busca");
    std::printf("Serviço da Caixa (local): %d concursos em %.2f s (%.2f s para receber)\n", last,
                web, received);

    emptyTables();
    const QString page = QDir(folder.path()).filePath(QStringLiteral("d_dplsen.htm"));
    QFile file(page);
    require(file.open(QIODevice::WriteOnly), "página");
    file.write(ImportFixtures::operatorPage(26, history));
    file.close();
    const double pageImport = Bench::seconds([&page, last] {
        const ResultImport::PageImport result =
            ResultImport::importOperatorPage(*TForm_Dados::instance(), page, true);
        require(result.outcome == ResultImport::PageImport::Outcome::Imported &&
                    result.stored == last,
                "importação da página");
    });
    std::printf("Página da Caixa: %d concursos em %.2f s\n", last, pageImport);

    std::printf("web_fetch_ds_2998_s=%.3f\n", web);
    std::printf("web_fetch_receive_ds_s=%.3f\n", received);
    std::printf("web_fetch_page_import_ds_s=%.3f\n", pageImport);
    std::printf("web_fetch_ratio_vs_page_import=%.2f\n", web / pageImport);
    return 0;
}

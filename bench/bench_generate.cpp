// Speed of "Análise Combinatória" of 30 numbers (593,775 bets) through the generator window,
// without and with five active filters, against the plainest client-API loop storing the same
// rows (one prepared insert, one transaction) in the same run; and the same generation again
// into a pool whose previous run was killed half way (the program's own process killed with
// SIGKILL, its rows left dead in the file) against the same generation into a new pool just
// before, three times for the median and the spread, and the first count of that pool's bets,
// which meets the dead rows. Prints the figures, then one name=value line each.
#include "bench_support.h"
#include "bets/Unid_Apostas_Cad.h"
#include "bets/filtros.h"
#include "bets/geracao.h"
#include "bets/number_grid.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"
#include "support/killed_run.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

using Bench::cpuSeconds;
using Bench::peakRssMb;
using Bench::require;
using Bench::seconds;

namespace {

constexpr int Numbers = 30;
constexpr int Bets = 593775;
// Generations killed half way, each followed by the same generation again.
constexpr int KilledRounds = 3;

int newPool(const char* description)
{
    Jogos::NovoJogo novo;
    novo.descricao = QString::fromLatin1(description);
    novo.tipoJogo = Lottery::MegaSena;
    novo.data = QDate(2010, 1, 1);
    require(Jogos::inclui(*TForm_Dados::instance(), novo), "novo bolão");
    return Jogos::maiorJogo(*TForm_Dados::instance());
}

int betsOf(TForm_Dados& dados, int pool)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement count(transaction,
                        QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = ?"));
    count.setInt(0, pool);
    count.execute();
    require(count.fetch(), "contagem");
    return int(count.intAt(0));
}

// The window's way: option, 30 numbers, every number marked, "Processa".
double generate(int pool, bool filtered)
{
    JogoAtual::set(pool, Lottery::MegaSena);
    TForm_Apostas_Cad window;
    window.show();
    QApplication::processEvents();
    window.escolheOpcao(TForm_Apostas_Cad::Combinatoria);
    window.LED_Valor->setText(QStringLiteral("2,00"));
    window.LED_Dezenas->setText(QString::number(Numbers));
    window.LED_DezenasExit();
    window.CKB_Filtro->setChecked(filtered);
    window.BIB_NovoClick();
    for (int number = 1; number <= Numbers; ++number)
        window.PAN_Cartela->celula(number)->click();
    require(window.marcadas() == Numbers, "dezenas marcadas");
    return seconds([&] { window.BIB_ProcessaClick(); });
}

// Every combination through one prepared insert, one row per call, one transaction.
double ceiling(TForm_Dados& dados, int pool)
{
    return seconds([&] {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement insert(transaction,
                             QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, "
                                            "D5, D6, VAL_APOSTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        insert.setInt(0, pool);
        insert.setMoney(7, Money::fromCents(200));
        int d[6];
        for (d[0] = 1; d[0] <= Numbers; ++d[0])
            for (d[1] = d[0] + 1; d[1] <= Numbers; ++d[1])
                for (d[2] = d[1] + 1; d[2] <= Numbers; ++d[2])
                    for (d[3] = d[2] + 1; d[3] <= Numbers; ++d[3])
                        for (d[4] = d[3] + 1; d[4] <= Numbers; ++d[4])
                            for (d[5] = d[4] + 1; d[5] <= Numbers; ++d[5]) {
                                for (int i = 0; i < 6; ++i)
                                    insert.setInt(i + 1, d[i]);
                                insert.execute();
                            }
        transaction.commit();
    });
}

// The child process of the killed run: generates every bet of the numbers into the pool of the
// program folder, saying "metade" once half of them is stored in its transaction.
constexpr const char* KilledRunOption = "--geracao-morta";

int generateUntilKilled(const QString& programFolder, int pool)
{
    TForm_Dados dados(programFolder);
    require(dados.create() == TForm_Dados::Startup::Connected, "conexão do processo morto");
    std::vector<int> numbers(Numbers);
    std::iota(numbers.begin(), numbers.end(), 1);
    bool saidHalf = false;
    const auto stored =
        Geracao::executa(dados, pool, QStringLiteral("2,00"), [&](const Geracao::Grava& grava) {
            Geracao::todasCombinacoes(numbers, nullptr, grava, [&](int done, int) {
                if (!saidHalf && done >= Bets / 2) {
                    saidHalf = true;
                    std::printf("metade\n");
                    std::fflush(stdout);
                }
            });
        });
    return stored ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], KilledRunOption) == 0)
        return generateUntilKilled(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    Bench::printLoad("start");
    Bench::ProgramFolder folder;
    TForm_Dados& dados = folder.dados();

    // Page writes of each run: with forced writes each is one synchronous write, the figure
    // that tells the engine's share of the time from the program's.
    qint64 writes = pageWrites(folder.dados());
    const auto writesSince = [&] {
        const qint64 before = writes;
        writes = pageWrites(folder.dados());
        return writes - before;
    };
    const int ceilingPool = newPool("LACO SIMPLES");
    writesSince();
    double ceilingSeconds = 0;
    const double ceilingCpu = cpuSeconds([&] { ceilingSeconds = ceiling(dados, ceilingPool); });
    const qint64 ceilingWrites = writesSince();
    require(betsOf(dados, ceilingPool) == Bets, "laço simples");
    std::printf("Laço simples da API: %d apostas em %.2f s (%.2f s de processador), %lld páginas "
                "gravadas\n",
                Bets, ceilingSeconds, ceilingCpu, static_cast<long long>(ceilingWrites));

    const int plainPool = newPool("COMBINATORIA 30");
    writesSince();
    double plainSeconds = 0;
    const double plainCpu = cpuSeconds([&] { plainSeconds = generate(plainPool, false); });
    const qint64 plainWrites = writesSince();
    require(betsOf(dados, plainPool) == Bets, "análise combinatória");
    std::printf("Análise combinatória: %d apostas em %.2f s (%.2f s de processador), %lld páginas "
                "gravadas\n",
                Bets, plainSeconds, plainCpu, static_cast<long long>(plainWrites));

    // Five filters a user might keep for Mega-Sena.
    const QString none = QStringLiteral("0000000000");
    for (const auto& [code, min, max] :
         {std::array<int, 3>{1, 1, 20}, {2, 20, 60}, {4, 1, 3}, {16, 2, 6}, {64, 1, 3}})
        require(Filtros::IncluiFiltro(*TForm_Dados::instance(), 60, code, min, QStringLiteral("60"),
                                      QStringLiteral("S"), none, max),
                "filtro");
    const int filteredPool = newPool("COMBINATORIA 30 FILTRADA");
    const double filteredSeconds = generate(filteredPool, true);
    const int kept = betsOf(dados, filteredPool);
    require(kept > 0 && kept < Bets, "filtros");
    std::printf("Com cinco filtros: %d de %d apostas gravadas em %.2f s\n", kept, Bets,
                filteredSeconds);

    // A generation killed half way, then the same generation into the same pool; against the
    // same generation into a new pool run just before it. Three rounds, for the median and the
    // spread of the ratio.
    struct KilledRound
    {
        double floorSeconds = 0;
        double killedSeconds = 0;
        double afterKillSeconds = 0;
        double afterKillCpu = 0;
        qint64 afterKillWrites = 0;
        double afterKillCountSeconds = 0;
        double cleanCountSeconds = 0;
        double ratio() const { return afterKillSeconds / floorSeconds; }
    };
    std::vector<KilledRound> rounds(KilledRounds);
    for (KilledRound& round : rounds) {
        const int floorPool = newPool("COMBINATORIA 30 ANTES DA QUEDA");
        round.floorSeconds = generate(floorPool, false);
        require(betsOf(folder.dados(), floorPool) == Bets, "geração antes da queda");
        const int killedPool = newPool("COMBINATORIA 30 APOS QUEDA");
        folder.disconnect();
        QElapsedTimer killedClock;
        killedClock.start();
        const KilledRun killed = KilledRun::killAt(
            QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(KilledRunOption), folder.path(), QString::number(killedPool)},
            "metade", 0);
        require(killed.sawMarker && killed.killed, "geração morta na metade");
        round.killedSeconds = killedClock.elapsed() / 1000.0;
        folder.connect();
        writesSince();
        round.afterKillCpu =
            cpuSeconds([&] { round.afterKillSeconds = generate(killedPool, false); });
        round.afterKillWrites = writesSince();
        // The first statement that reads the pool's bets meets the dead half and has the
        // engine take it out; the same count over a pool without dead rows is its floor.
        round.cleanCountSeconds = seconds([&] { betsOf(folder.dados(), floorPool); });
        int afterKillBets = 0;
        round.afterKillCountSeconds =
            seconds([&] { afterKillBets = betsOf(folder.dados(), killedPool); });
        require(afterKillBets == Bets, "geração após a queda");
        std::printf("Geração morta na metade após %.2f s; a mesma geração depois: %.2f s (%.2f s "
                    "de processador), %lld páginas gravadas, contra %.2f s num bolão novo logo "
                    "antes (razão %.2f); a primeira contagem das apostas depois: %.2f s (sem "
                    "apostas mortas: %.2f s)\n",
                    round.killedSeconds, round.afterKillSeconds, round.afterKillCpu,
                    static_cast<long long>(round.afterKillWrites), round.floorSeconds,
                    round.ratio(), round.afterKillCountSeconds, round.cleanCountSeconds);
    }
    std::sort(rounds.begin(), rounds.end(),
              [](const KilledRound& a, const KilledRound& b) { return a.ratio() < b.ratio(); });
    const KilledRound& median = rounds[rounds.size() / 2];

    std::printf("gen_c30_s=%.2f\n", plainSeconds);
    std::printf("gen_c30_filtered_s=%.2f\n", filteredSeconds);
    std::printf("gen_ceiling_s=%.2f\n", ceilingSeconds);
    std::printf("gen_ratio_vs_ceiling=%.2f\n", plainSeconds / ceilingSeconds);
    std::printf("gen_c30_cpu_s=%.2f\n", plainCpu);
    std::printf("gen_ceiling_cpu_s=%.2f\n", ceilingCpu);
    std::printf("gen_c30_page_writes=%lld\n", static_cast<long long>(plainWrites));
    std::printf("gen_ceiling_page_writes=%lld\n", static_cast<long long>(ceilingWrites));
    // The round of the median ratio; the spread is the highest ratio less the lowest.
    std::printf("after_kill_gen_s=%.2f\n", median.afterKillSeconds);
    std::printf("after_kill_floor_s=%.2f\n", median.floorSeconds);
    std::printf("after_kill_ratio=%.2f\n", median.ratio());
    std::printf("after_kill_ratio_min=%.2f\n", rounds.front().ratio());
    std::printf("after_kill_ratio_max=%.2f\n", rounds.back().ratio());
    std::printf("after_kill_ratio_spread=%.2f\n", rounds.back().ratio() - rounds.front().ratio());
    std::printf("after_kill_page_writes=%lld\n", static_cast<long long>(median.afterKillWrites));
    std::printf("after_kill_first_count_s=%.2f\n", median.afterKillCountSeconds);
    std::printf("clean_count_s=%.2f\n", median.cleanCountSeconds);
    std::printf("peak_rss_mb=%.0f\n", peakRssMb());
    Bench::printLoad("end");
    return 0;
}

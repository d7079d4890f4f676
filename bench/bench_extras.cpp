// Speed of the filter preview and of the guarantee table. The preview counts every Mega-Sena
// combination against five active filters; its floor is the same enumeration on both cores
// with no filter test, in the same run. The guarantee is that of the 27 x 9 x 12 wheel (144
// bets over 27 numbers), and that of a large pool (48,564 bets spread over all 60 numbers)
// against the same enumeration, with the peak memory. Prints one name=value line per figure.
#include "bench_support.h"
#include "bets/filter_preview.h"
#include "bets/geracao.h"
#include "pools/guarantee.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <thread>

using Bench::require;
using Bench::seconds;

namespace {

Filtros::Filtro filtro(int codigo, int minimo, int maximo)
{
    Filtros::Filtro f;
    f.codigo = codigo;
    f.minimo = minimo;
    f.maximo = maximo;
    f.ativo = true;
    return f;
}

// Every combination of 01-60 built with the same incremental masks and the same split by
// first number, folded into a checksum instead of tested.
std::uint64_t enumerationFloor()
{
    std::atomic<int> nextFirst{1};
    std::atomic<std::uint64_t> folded{0};
    const auto work = [&] {
        std::uint64_t mine = 0;
        for (int a = nextFirst++; a <= 55; a = nextFirst++)
            for (int b = a + 1; b <= 56; ++b)
                for (int c = b + 1; c <= 57; ++c)
                    for (int d = c + 1; d <= 58; ++d)
                        for (int e = d + 1; e <= 59; ++e) {
                            const std::uint64_t m5 =
                                (1ull << a) | (1ull << b) | (1ull << c) | (1ull << d) | (1ull << e);
                            for (int f = e + 1; f <= 60; ++f)
                                mine += (m5 | (1ull << f)) >> 7;
                        }
        folded += mine;
    };
    std::thread other(work);
    work();
    other.join();
    return folded;
}

// Distinct random bets over 01-60, always the same ones.
std::vector<std::uint64_t> largePool(int count)
{
    QRandomGenerator random(48564);
    std::set<std::uint64_t> bets;
    while (int(bets.size()) < count) {
        std::uint64_t mask = 0;
        while (__builtin_popcountll(mask) < 6)
            mask |= std::uint64_t{1} << random.bounded(60);
        bets.insert(mask);
    }
    return {bets.begin(), bets.end()};
}

} // namespace

int main()
{
    Filtros::FilterSet filters;
    filters.add(filtro(1, 1, 20));
    filters.add(filtro(2, 40, 60));
    filters.add(filtro(4, 1, 3));
    filters.add(filtro(32, 4, 6));
    filters.add(filtro(64, 1, 2));
    std::int64_t passing = 0;
    const double previewSeconds =
        seconds([&] { passing = FilterPreview::countPassing(filters, 60); });
    require(passing > 0 && passing < FilterPreview::combinations(60), "contagem dos filtros");
    std::uint64_t folded = 0;
    const double floorSeconds = seconds([&] { folded = enumerationFloor(); });
    require(folded != 0, "enumeração");

    std::array<int, 27> vinteSete{};
    for (int i = 0; i < 27; ++i)
        vinteSete[i] = i + 1;
    std::vector<std::uint64_t> bets;
    for (int g = 1; g <= 12; ++g) {
        const std::array<int, 9> nove = Geracao::MatrizLCD27(g, vinteSete);
        for (int k = 1; k <= 12; ++k) {
            std::uint64_t mask = 0;
            for (int number : Geracao::MatrizLCD09(k, nove))
                mask |= std::uint64_t(1) << (number - 1);
            bets.push_back(mask);
        }
    }
    Guarantee::Table table;
    const double guaranteeSeconds = seconds([&] { table = Guarantee::compute(bets); });
    require(table.numbers.size() == 27, "dezenas da matriz");

    constexpr int PoolBets = 48564;
    const std::vector<std::uint64_t> pool = largePool(PoolBets);
    int progressCalls = 0;
    const double cpuBefore = Bench::cpuSeconds();
    const double poolSeconds =
        seconds([&] { table = Guarantee::compute(pool, [&](int, int) { ++progressCalls; }); });
    const double poolCpu = Bench::cpuSeconds() - cpuBefore;
    require(table.numbers.size() == 60 && progressCalls > 0, "garantia do bolão grande");

    std::printf("Filter preview: %lld of 50,063,860 pass five filters in %.2f s (enumeration "
                "alone %.2f s)\n",
                static_cast<long long>(passing), previewSeconds, floorSeconds);
    std::printf("Guarantee of the 27 x 144 wheel: %.2f s\n", guaranteeSeconds);
    std::printf("preview_ms_all_s=%.2f\n", previewSeconds);
    std::printf("preview_floor_s=%.2f\n", floorSeconds);
    std::printf("preview_ratio_vs_floor=%.2f\n", previewSeconds / floorSeconds);
    std::printf(
        "Guarantee of %d bets over 60 numbers: %.2f s (CPU %.2f s), against the enumeration "
        "of every drawn set %.2f s\n",
        PoolBets, poolSeconds, poolCpu, floorSeconds);
    std::printf("guarantee_27x144_s=%.2f\n", guaranteeSeconds);
    std::printf("guarantee_pool_48564_s=%.2f\n", poolSeconds);
    std::printf("guarantee_pool_cpu_s=%.2f\n", poolCpu);
    std::printf("guarantee_pool_ratio_vs_enumeration=%.2f\n", poolSeconds / floorSeconds);
    std::printf("peak_rss_mb=%.1f\n", Bench::peakRssMb());
    return 0;
}

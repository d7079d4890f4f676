/*
 * Counts how many six-number combinations out of 1..highest a FilterSet accepts, and replays
 * stored past draws against it. countPassing splits the full enumeration across threads by
 * smallest number; countFrom walks the remaining five numbers in nested loops, building the bit
 * mask one number per level so each level reuses the one above. backTest turns each draw into the
 * same mask form and records which filter codes reject it. storedDraws supplies those draws from
 * the database in contest order.
 */
#include "bets/filter_preview.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "pools/conferencia.h"

#include <algorithm>
#include <atomic>
#include <thread>

std::int64_t FilterPreview::combinations(int highest)
{
    // Multiplying before dividing keeps each step exact, because the product of i+1 consecutive
    // integers divides by (i+1)!. For 50: 50, 1225, 19600, 230300, 2118760, 15890700.
    std::int64_t count = 1;
    for (int i = 0; i < 6; ++i)
        count = count * (highest - i) / (i + 1);
    return count;
}

namespace {

using Filtros::Mascara;

constexpr Mascara bit(int number)
{
    return Mascara(1) << number;
}

// Every combination whose smallest number is `first`, the masks built up loop by loop.
std::int64_t countFrom(const Filtros::FilterSet& filters, int first, int highest)
{
    std::int64_t passing = 0;
    const Mascara m1 = bit(first);
    // Each upper bound leaves room for the numbers still to come. With highest 60, b stops at 56
    // so that c, d, e and f can still be 57..60.
    for (int b = first + 1; b <= highest - 4; ++b) {
        const Mascara m2 = m1 | bit(b);
        for (int c = b + 1; c <= highest - 3; ++c) {
            const Mascara m3 = m2 | bit(c);
            for (int d = c + 1; d <= highest - 2; ++d) {
                const Mascara m4 = m3 | bit(d);
                for (int e = d + 1; e <= highest - 1; ++e) {
                    const Mascara m5 = m4 | bit(e);
                    for (int f = e + 1; f <= highest; ++f)
                        passing += filters.passes(m5 | bit(f));
                }
            }
        }
    }
    return passing;
}

} // namespace

std::int64_t FilterPreview::countPassing(const Filtros::FilterSet& filters, int highest)
{
    // With no rules every combination passes, so the enumeration is skipped.
    if (filters.empty())
        return combinations(highest);
    // The first numbers are handed out one at a time, smallest (the most work) first, so the
    // cores stay busy to the end.
    std::atomic<int> nextFirst{1};
    std::atomic<std::int64_t> passing{0};
    const auto work = [&] {
        std::int64_t mine = 0;
        // Each fetch-and-increment gives a distinct first number to exactly one thread. Values
        // above highest-5 cannot start six distinct numbers, so the thread stops there.
        for (int first = nextFirst++; first <= highest - 5; first = nextFirst++)
            mine += countFrom(filters, first, highest);
        // Each thread sums into a local value and touches the shared atomic only once.
        passing += mine;
    };
    // hardware_concurrency may report 0, hence the floor of 1. The calling thread is one of the
    // workers, so only workers-1 threads are started.
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    // The lambda captures locals by reference, so every thread must be joined before they go out
    // of scope.
    for (std::thread& thread : threads)
        thread.join();
    return passing;
}

FilterPreview::BackTest FilterPreview::backTest(const Filtros::FilterSet& filters,
                                                const std::vector<Draw>& draws, int keep)
{
    BackTest result;
    result.draws = int(draws.size());
    // Walking from the end means lastRejected fills with the newest rejections first, and stops
    // growing at `keep`.
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        Mascara mask = 0;
        for (int number : it->numbers)
            mask |= bit(number);
        const int codes = filters.rejections(mask);
        if (codes == 0)
            ++result.passing;
        else if (int(result.lastRejected.size()) < keep)
            result.lastRejected.push_back({*it, codes});
    }
    return result;
}

std::optional<std::vector<FilterPreview::Draw>> FilterPreview::storedDraws(TForm_Dados& dados,
                                                                           int lottery)
{
    try {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement select(transaction,
                             QStringLiteral("SELECT CONCURSO, SORTEIO, D1, D2, D3, D4, D5, D6 "
                                            "FROM TAB_100 WHERE SORTEIO = ? OR SORTEIO = ? "
                                            "ORDER BY CONCURSO, SORTEIO"));
        // The lottery maps to two draw codes, and both are bound into the OR.
        const std::array<int, 2> codes = Conferencia::codigosSorteio(lottery);
        select.setInt(0, codes[0]);
        select.setInt(1, codes[1]);
        select.execute();
        std::vector<Draw> draws;
        while (select.fetch()) {
            Draw draw;
            draw.contest = int(select.intAt(0));
            draw.drawCode = int(select.intAt(1));
            for (int i = 0; i < 6; ++i)
                draw.numbers[i] = int(select.intAt(2 + i));
            draws.push_back(draw);
        }
        // The commit is reached only after every row has been fetched. A database error skips it
        // and yields no value.
        transaction.commit();
        return draws;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    }
}

#include "pools/guarantee.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "statistics/combinations.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {
constexpr int MaxNumbers = Combinations::MaxNumber;

std::int64_t choose(int n, int k)
{
    return Combinations::binomial(n, k);
}

// Rank of ascending indices in the combinatorial number system.
std::int64_t rankOf(const int* indices, int size)
{
    std::int64_t rank = 0;
    for (int j = 0; j < size; ++j)
        rank += choose(indices[j], j + 1);
    return rank;
}

// Calls visit(indices) for every ascending subset of `size` values of 0..n-1 whose first
// index is `first`.
template <typename Visit> void forEachWithFirst(int n, int size, int first, Visit&& visit)
{
    int indices[Guarantee::MaxSize];
    indices[0] = first;
    if (size == 1) {
        visit(indices);
        return;
    }
    for (int i = 1; i < size; ++i)
        indices[i] = first + i;
    if (indices[size - 1] >= n)
        return;
    for (;;) {
        visit(static_cast<const int*>(indices));
        int i = size - 1;
        while (i >= 1 && indices[i] == n - size + i)
            --i;
        if (i < 1)
            return;
        ++indices[i];
        for (int j = i + 1; j < size; ++j)
            indices[j] = indices[j - 1] + 1;
    }
}

// Positions of every t-subset of k positions, ascending, as lists of t positions.
std::vector<std::array<int, Guarantee::MaxSize>> positionSubsets(int k, int t)
{
    std::vector<std::array<int, Guarantee::MaxSize>> subsets;
    Combinations::forEach(k, t, [&](const Combinations::Tuple& tuple) {
        std::array<int, Guarantee::MaxSize> subset{};
        for (int j = 0; j < t; ++j)
            subset[j] = tuple[j] - 1;
        subsets.push_back(subset);
    });
    return subsets;
}

struct Partial
{
    std::int64_t holes = 0;
    std::array<int, Guarantee::MaxSize> example{}; // the first hole this worker met
};
} // namespace

Guarantee::Table Guarantee::compute(const std::vector<std::uint64_t>& bets)
{
    Table table;
    std::uint64_t used = 0;
    for (std::uint64_t bet : bets)
        used |= bet;
    int indexOf[MaxNumbers + 1] = {};
    for (int number = 1; number <= MaxNumbers; ++number)
        if (used & (std::uint64_t{1} << (number - 1))) {
            indexOf[number] = int(table.numbers.size());
            table.numbers << number;
        }
    const int n = int(table.numbers.size());

    // Each bet's numbers as indices among the used numbers.
    std::vector<std::array<int, 6>> betIndices;
    betIndices.reserve(bets.size());
    for (std::uint64_t bet : bets) {
        std::array<int, 6> indices{};
        int size = 0;
        for (std::uint64_t rest = bet; rest && size < 6; rest &= rest - 1)
            indices[size++] = indexOf[__builtin_ctzll(rest) + 1];
        if (size == 6)
            betIndices.push_back(indices);
    }

    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    for (int hits = MinSize; hits <= MaxSize; ++hits) {
        // The t-subsets that lie inside some bet.
        std::vector<bool> covered(std::size_t(choose(n, hits)), false);
        const auto inBet = positionSubsets(6, hits);
        for (const auto& indices : betIndices)
            for (const auto& positions : inBet) {
                int subset[MaxSize];
                for (int j = 0; j < hits; ++j)
                    subset[j] = indices[positions[j]];
                covered[std::size_t(rankOf(subset, hits))] = true;
            }

        for (int drawn = hits; drawn <= MaxSize && drawn <= n; ++drawn) {
            const auto inDraw = positionSubsets(drawn, hits);
            std::vector<Partial> partials(workers);
            std::atomic<int> nextFirst{0};
            auto work = [&](Partial& partial) {
                for (int first = nextFirst++; first < n; first = nextFirst++)
                    forEachWithFirst(n, drawn, first, [&](const int* subset) {
                        for (const auto& positions : inDraw) {
                            int part[MaxSize];
                            for (int j = 0; j < hits; ++j)
                                part[j] = subset[positions[j]];
                            if (covered[std::size_t(rankOf(part, hits))])
                                return;
                        }
                        // A worker takes first numbers in ascending order and visits each
                        // one's subsets in lexicographic order: its first hole is its least.
                        if (partial.holes++ == 0) {
                            std::copy(subset, subset + drawn, partial.example.begin());
                        }
                    });
            };
            std::vector<std::thread> threads;
            for (unsigned w = 1; w < workers; ++w)
                threads.emplace_back(work, std::ref(partials[w]));
            work(partials[0]);
            for (auto& thread : threads)
                thread.join();

            Cell& cell = table.cells[drawn - MinSize][hits - MinSize];
            cell.applies = true;
            cell.subsets = choose(n, drawn);
            const Partial* first = nullptr;
            for (const Partial& partial : partials) {
                cell.holes += partial.holes;
                if (partial.holes > 0 &&
                    (!first || std::lexicographical_compare(
                                   partial.example.begin(), partial.example.begin() + drawn,
                                   first->example.begin(), first->example.begin() + drawn)))
                    first = &partial;
            }
            cell.guaranteed = cell.holes == 0;
            if (first)
                for (int j = 0; j < drawn; ++j)
                    cell.example << table.numbers[first->example[j]];
        }
    }
    return table;
}

std::optional<std::vector<std::uint64_t>> Guarantee::poolBets(int pool)
{
    try {
        Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
        Fb::Statement select(transaction, QStringLiteral("SELECT D1, D2, D3, D4, D5, D6 FROM "
                                                         "TAB_240 WHERE FK_TAB_220_NUR = ?"));
        select.setInt(0, pool);
        select.execute();
        std::vector<std::uint64_t> bets;
        while (select.fetch()) {
            std::uint64_t mask = 0;
            for (int i = 0; i < 6; ++i) {
                const std::int64_t number = select.intAt(i);
                if (number >= 1 && number <= MaxNumbers)
                    mask |= std::uint64_t(1) << (number - 1);
            }
            bets.push_back(mask);
        }
        transaction.commit();
        return bets;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    }
}

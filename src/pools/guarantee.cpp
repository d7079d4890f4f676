#include "pools/guarantee.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "statistics/combinations.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
constexpr int MaxNumbers = Combinations::MaxNumber;
constexpr int MaxSize = Guarantee::MaxSize;

// C(n, k) for n <= 60, k <= 6, looked up in the inner loops. Built by Pascal's rule, as it may
// be built before any other file's tables.
struct Binomials
{
    std::int64_t value[MaxNumbers + 1][MaxSize + 1] = {};
    Binomials()
    {
        for (int n = 0; n <= MaxNumbers; ++n) {
            value[n][0] = 1;
            for (int k = 1; k <= MaxSize && k <= n; ++k)
                value[n][k] = value[n - 1][k - 1] + value[n - 1][k];
        }
    }
};
const Binomials binomials;

std::int64_t choose(int n, int k)
{
    return binomials.value[n][k];
}

// Positions of every subset of `size` of the first `count` positions, ascending.
std::vector<std::array<int, MaxSize>> positionSubsets(int count, int size)
{
    std::vector<std::array<int, MaxSize>> subsets;
    Combinations::forEach(count, size, [&](const Combinations::Tuple& tuple) {
        std::array<int, MaxSize> subset{};
        for (int j = 0; j < size; ++j)
            subset[j] = tuple[j] - 1;
        subsets.push_back(subset);
    });
    return subsets;
}

// The share of the number at `place` (1-based, ascending) of a subset of `size` of 0..n-1 in
// the subset's rank: the combinatorial number system over the numbers counted from the top, so
// that subsets differing only in their highest number sit next to each other (the walk below
// looks them up in that order).
std::int64_t rankShare(int n, int number, int place, int size)
{
    return choose(n - 1 - number, size - place + 1);
}

// For t hits: for every (t - 1)-subset S of the used numbers (by rank), the numbers a such
// that S with a lies inside some bet. A drawn set reaches t hits in some bet exactly when one
// of its (t - 1)-subsets has another of its numbers here.
std::vector<std::uint64_t> completions(const std::vector<std::array<int, 6>>& bets, int n, int hits)
{
    std::vector<std::uint64_t> masks(std::size_t(choose(n, hits - 1)), 0);
    const auto inBet = positionSubsets(6, hits);
    for (const auto& bet : bets)
        for (const auto& positions : inBet)
            for (int left = 0; left < hits; ++left) {
                std::int64_t rank = 0;
                for (int j = 0, place = 0; j < hits; ++j)
                    if (j != left)
                        rank += rankShare(n, bet[positions[j]], ++place, hits - 1);
                masks[std::size_t(rank)] |= std::uint64_t{1} << bet[positions[left]];
            }
    return masks;
}

// Every drawn set of one cell (k drawn, t hits) whose first number is given, walked in
// lexicographic order. A prefix is followed only while no t-subset of it lies in a bet, and
// the last number is counted for all candidates at once.
class HoleWalk
{
public:
    // `stop`, once set, ends the walk early, its counts then meaning nothing.
    HoleWalk(int n, int drawn, int hits, const std::vector<std::uint64_t>& completions,
             const std::atomic<bool>& stop)
        : m_n(n), m_drawn(drawn), m_hits(hits), m_completions(completions), m_stop(stop)
    {
        for (int count = 0; count < MaxSize; ++count)
            m_earlier[count] = positionSubsets(count, hits - 2);
    }

    void run(int first)
    {
        m_chosen[0] = first;
        walk(1, 0);
    }

    std::int64_t holes = 0;
    std::array<int, MaxSize> example{}; // the first hole met, the least of this first number

private:
    // Numbers above `after` that still leave room for the rest of the set.
    std::uint64_t candidates(int after, int depth) const
    {
        const int last = m_n - (m_drawn - depth); // the highest number position depth may take
        if (last <= after)
            return 0;
        const std::uint64_t upTo = last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
        return upTo & ~((std::uint64_t{2} << after) - 1);
    }

    // The numbers that, with `number` and t - 2 of the chosen ones, would make t hits.
    std::uint64_t completedWith(int depth, int number) const
    {
        // Never true (a set has at most MaxSize numbers), but it tells the optimizer, which
        // inlines the walk into itself, that depth indexes m_earlier.
        if (std::size_t(depth) >= m_earlier.size())
            return 0;
        std::uint64_t blocked = 0;
        const std::int64_t numberRank = rankShare(m_n, number, m_hits - 1, m_hits - 1);
        for (const auto& positions : m_earlier[depth]) {
            std::int64_t rank = numberRank;
            for (int j = 0; j < m_hits - 2; ++j)
                rank += rankShare(m_n, m_chosen[positions[j]], j + 1, m_hits - 1);
            blocked |= m_completions[std::size_t(rank)];
        }
        return blocked;
    }

    // m_chosen[0..depth) is chosen; `blocked` holds the numbers that would complete t hits.
    void walk(int depth, std::uint64_t blocked)
    {
        blocked |= completedWith(depth - 1, m_chosen[depth - 1]);
        const std::uint64_t open = candidates(m_chosen[depth - 1], depth) & ~blocked;
        if (depth == m_drawn - 1) {
            if (open && holes == 0) {
                std::copy(m_chosen.begin(), m_chosen.begin() + depth, example.begin());
                example[depth] = __builtin_ctzll(open);
            }
            holes += __builtin_popcountll(open);
            return;
        }
        for (std::uint64_t rest = open; rest; rest &= rest - 1) {
            // Looked at only near the top: a few thousand subsets between two looks.
            if (depth <= 2 && m_stop.load(std::memory_order_relaxed))
                return;
            m_chosen[depth] = __builtin_ctzll(rest);
            walk(depth + 1, blocked);
        }
    }

    int m_n;
    int m_drawn;
    int m_hits;
    const std::vector<std::uint64_t>& m_completions;
    const std::atomic<bool>& m_stop;
    std::array<int, MaxSize> m_chosen{};
    // For each count of chosen numbers, the position sets of t - 2 of them.
    std::array<std::vector<std::array<int, MaxSize>>, MaxSize> m_earlier;
};

// One cell and first number: the unit of work shared among the threads.
struct Task
{
    int drawn = 0;
    int hits = 0;
    int first = 0;
    std::int64_t holes = 0;
    std::array<int, MaxSize> example{};
};
} // namespace

Guarantee::Table Guarantee::compute(const std::vector<std::uint64_t>& bets,
                                    const std::function<void(int, int)>& progress)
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

    // Each bet's numbers as ascending indices among the used numbers.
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

    std::array<std::vector<std::uint64_t>, MaxSize + 1> completionsOf;
    std::vector<Task> tasks;
    for (int hits = MinSize; hits <= MaxSize && hits <= n; ++hits) {
        completionsOf[hits] = completions(betIndices, n, hits);
        for (int drawn = hits; drawn <= MaxSize && drawn <= n; ++drawn)
            for (int first = 0; first + drawn <= n; ++first)
                tasks.push_back({drawn, hits, first, 0, {}});
    }

    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        for (int i = next++; i < int(tasks.size()); i = next++) {
            Task& task = tasks[std::size_t(i)];
            HoleWalk walk(n, task.drawn, task.hits, completionsOf[task.hits], stop);
            walk.run(task.first);
            task.holes = walk.holes;
            task.example = walk.example;
            ++done;
        }
    };
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = progress ? 0 : 1; w < workers; ++w)
        threads.emplace_back(work);
    if (progress) {
        // This thread only reports, so that its caller can keep its windows alive.
        const int total = int(tasks.size());
        try {
            for (int finished = done; finished < total; finished = done) {
                progress(finished, total);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            progress(total, total);
        } catch (...) {
            // The caller stopped the count: no task starts any more, the running ones end.
            next = int(tasks.size());
            stop = true;
            for (auto& thread : threads)
                thread.join();
            throw;
        }
    } else {
        work();
    }
    for (auto& thread : threads)
        thread.join();

    // Tasks come in ascending first number per cell: the first one with a hole holds the
    // cell's least.
    for (const Task& task : tasks) {
        Cell& cell = table.cells[task.drawn - MinSize][task.hits - MinSize];
        if (!cell.applies) {
            cell.applies = true;
            cell.subsets = choose(n, task.drawn);
        }
        if (task.holes > 0 && cell.holes == 0)
            for (int j = 0; j < task.drawn; ++j)
                cell.example << table.numbers[task.example[j]];
        cell.holes += task.holes;
    }
    for (auto& row : table.cells)
        for (Cell& cell : row)
            cell.guaranteed = cell.applies && cell.holes == 0;
    return table;
}

std::optional<std::vector<std::uint64_t>> Guarantee::poolBets(TForm_Dados& dados, int pool)
{
    try {
        Fb::Transaction transaction(dados.fastPath());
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

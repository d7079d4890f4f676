#pragma once
#include <QList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TForm_Dados;

// What a set of bets really guarantees: for the n numbers the bets use, and for k of those
// numbers drawn (k = 3..6), whether at least one bet always gets t or more hits (t = 3..6),
// and otherwise how many k-subsets are left uncovered ("furos") with one of them as an
// example. Exact over every k-subset: a k-subset is covered when one of its t-subsets lies
// inside some bet. The k-subsets are walked in lexicographic order and a prefix that already
// holds such a t-subset is left with all its extensions.
namespace Guarantee {

constexpr int MinSize = 3;
constexpr int MaxSize = 6;

struct Cell
{
    // False where the question has no answer: t > k, or fewer than k numbers in use.
    bool applies = false;
    bool guaranteed = false;
    std::int64_t subsets = 0; // C(n, k)
    std::int64_t holes = 0;   // k-subsets where no bet reaches t hits
    QList<int> example;       // the first hole in lexicographic order, ascending numbers
};

struct Table
{
    QList<int> numbers; // the numbers the bets use, ascending
    // cells[k - 3][t - 3]
    std::array<std::array<Cell, 4>, 4> cells{};

    const Cell& cell(int drawn, int hits) const { return cells[drawn - MinSize][hits - MinSize]; }
};

// Bets as 64-bit masks, bit d - 1 for number d (1..60). Uses every core of the machine. With
// progress set, the calling thread does none of the counting: it calls progress(done, total)
// every few milliseconds until the work is done, last with done == total. An exception thrown
// by progress stops the count within milliseconds and goes on to the caller.
Table compute(const std::vector<std::uint64_t>& bets,
              const std::function<void(int, int)>& progress = {});

// The masks of a pool's stored bets (TAB_240), read in one statement. No value after a
// database failure (already shown in the error box).
std::optional<std::vector<std::uint64_t>> poolBets(TForm_Dados& dados, int pool);

} // namespace Guarantee

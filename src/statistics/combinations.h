#pragma once
#include "data/lottery.h"

#include <array>
#include <cstdint>

// Combinations of lottery numbers: enumeration in lexicographic order and a dense rank, so
// that counters can live in plain arrays indexed by combination.
namespace Combinations {

constexpr int MaxNumber = Lottery::MaxNumber;
constexpr int MaxSize = 6;
using Tuple = std::array<int, MaxSize>;

// Binomial coefficient C(n, k) for 0 <= n <= MaxNumber, 0 <= k <= MaxSize.
std::int64_t binomial(int n, int k);

// Rank of an ascending tuple of k numbers out of 1..MaxNumber in the combinatorial number
// system: 0 .. C(MaxNumber, k) - 1, dense whatever the lottery.
std::int32_t rank(const Tuple& tuple, int k);

// Calls visit(tuple) for every ascending tuple of k values out of 1..n, in lexicographic
// order; with k = 0 it visits the empty tuple once.
template <typename Visit> void forEach(int n, int k, Visit&& visit)
{
    if (k < 0 || k > n || k > MaxSize)
        return;
    Tuple tuple{};
    for (int i = 0; i < k; ++i)
        tuple[i] = i + 1;
    for (;;) {
        visit(static_cast<const Tuple&>(tuple));
        int i = k - 1;
        while (i >= 0 && tuple[i] == n - k + i + 1)
            --i;
        if (i < 0)
            return;
        ++tuple[i];
        for (int j = i + 1; j < k; ++j)
            tuple[j] = tuple[j - 1] + 1;
    }
}

} // namespace Combinations

/*
 * Builds binomial coefficients once by Pascal's rule and ranks ascending tuples with them.
 */
#include "statistics/combinations.h"

namespace {

struct BinomialTable
{
    std::int64_t values[Combinations::MaxNumber + 1][Combinations::MaxSize + 1] = {};
    BinomialTable()
    {
        for (int n = 0; n <= Combinations::MaxNumber; ++n) {
            values[n][0] = 1;
            for (int k = 1; k <= Combinations::MaxSize && k <= n; ++k)
                values[n][k] = values[n - 1][k - 1] + (k <= n - 1 ? values[n - 1][k] : 0);
        }
    }
};

const BinomialTable table;

} // namespace

std::int64_t Combinations::binomial(int n, int k)
{
    return table.values[n][k];
}

std::int32_t Combinations::rank(const Tuple& tuple, int k)
{
    std::int64_t result = 0;
    // Sum of C(tuple[i]-1, i+1): {1,2} gives 0+0 = 0, {1,3} gives 0+C(2,2) = 1, {2,3} gives
    // C(1,1)+C(2,2) = 2.
    for (int i = 0; i < k; ++i)
        result += binomial(tuple[i] - 1, i + 1);
    return static_cast<std::int32_t>(result);
}

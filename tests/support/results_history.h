#pragma once
#include "data/money.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The real result history of both lotteries kept in tests/fixtures/results (megasena.csv,
// duplasena.csv), for realistic fixtures and benchmarks.
struct HistoryDraw
{
    struct Tier
    {
        int winners = 0;
        Money prize;
    };

    int contest = 0;
    int drawCode = 0; // 1 and 2 for Dupla Sena, 60 for Mega-Sena
    QDate date;
    std::array<int, 6> numbers{};
    // Six, five and four hits; empty where the source does not have the tier.
    std::optional<Tier> six, five, four;
    std::optional<Money> estimate;
};

namespace ResultsHistory {
// The fixtures folder of the source tree.
QString fixturesFolder();
// Every draw of a lottery (26 or 60) in file order: contest, then draw.
std::vector<HistoryDraw> load(int lottery);
// Stores the draws in TAB_100 through the running data module, in one transaction, the way
// an import stores them: tiers the source lacks as 0, the estimate as
// "Estimativa: R$ 1.234,56" (empty when unknown), QTD_P16/VAL_P16 as the six-hit tier of the
// contest's first draw.
void insert(const std::vector<HistoryDraw>& draws);
} // namespace ResultsHistory

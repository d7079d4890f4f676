#pragma once
#include "bets/filtros.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TForm_Dados;

// How a set of filters would fare: how many of all the lottery's combinations pass it, and
// how many of the real past draws it would have let through. Read only.
namespace FilterPreview {

// C(highest, 6): 15,890,700 for 01-50, 50,063,860 for 01-60.
std::int64_t combinations(int highest);

// How many combinations of six numbers out of 1..highest pass the filters. The work is split
// by first number over every core of the machine.
std::int64_t countPassing(const Filtros::FilterSet& filters, int highest);

struct Draw
{
    int contest = 0;
    int drawCode = 0; // 1 and 2 for Dupla Sena, 60 for Mega-Sena
    std::array<int, 6> numbers{};
};

struct Rejected
{
    Draw draw;
    int codes = 0; // the codes of the filters that reject it, or-ed together
};

struct BackTest
{
    int draws = 0;
    int passing = 0;
    std::vector<Rejected> lastRejected; // the latest rejected draws, latest first
};

// Tests each past draw (in history order, oldest first) against the filters; keeps the last
// `keep` rejected ones.
BackTest backTest(const Filtros::FilterSet& filters, const std::vector<Draw>& draws, int keep = 10);

// The lottery's stored draws (TAB_100; Dupla Sena both draws) in contest and draw order, read
// in one statement. No value after a database failure (already shown in the error box).
std::optional<std::vector<Draw>> storedDraws(TForm_Dados& dados, int lottery);

} // namespace FilterPreview

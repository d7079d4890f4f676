#pragma once
#include <QList>
#include <QString>

#include <array>
#include <optional>

class TForm_Dados;

// How often each number, and each line and column of the number grid, was drawn over a
// selection of stored draws. Number d lies in line (d - 1) / 10 and column (d - 1) % 10.
struct ResultsCounts
{
    std::array<int, 61> numbers{}; // index 1 to 60
    std::array<int, 6> lines{};
    std::array<int, 10> columns{};

    void add(const std::array<int, 6>& draw);
};

// The most and the least frequent of a run of counts, as indexes into it (-1: none). The
// maximum is the first count above every earlier one, starting from 0 with the first entry as
// candidate, or with no candidate at all (then all zeros mark no maximum); the minimum is the
// first count below every earlier one, starting from 9999 with the maximum as candidate.
struct Extremes
{
    int maximum = -1;
    int minimum = -1;
};
Extremes findExtremes(const int* counts, int size, bool maximumStartsOnFirst);

// Which draws the results statistics count.
enum class StatisticsDraws
{
    Sorteio1,
    Sorteio2,
    Ambos,
    MegaSena
};

// A stored draw: its contest and six numbers.
struct ContestDraw
{
    int contest = 0;
    std::array<int, 6> numbers{};
};

// The stored draws of the selection between two contests (inclusive), ordered by contest and
// draw. Empty after a database failure, shown in the error box.
std::optional<QList<ContestDraw>> readResultDraws(TForm_Dados& dados, StatisticsDraws draws,
                                                  int firstContest, int lastContest);

// The stored draws of the selection between two contests typed as texts ("0" followed by the
// trimmed text; 0 means no limit on that side; without a range every contest counts). Empty
// after a text that is not a number or a database failure, shown in the error box.
std::optional<QList<ContestDraw>> readResultDraws(TForm_Dados& dados, StatisticsDraws draws,
                                                  bool withRange, const QString& fromText,
                                                  const QString& toText);
// How often each number, line and column occurs in the draws.
ResultsCounts countDrawNumbers(const QList<ContestDraw>& draws);

#pragma once
#include <QString>

#include <array>
#include <vector>

// One of the two lotteries, known in the database and everywhere else by its code: 26 for
// Dupla Sena (numbers 1 to 50, two draws a contest, stored under draw codes 1 and 2) and 60 for
// Mega-Sena (numbers 1 to 60, one draw, stored under draw code 60). A code other than 60 is
// taken as Dupla Sena.
class Lottery
{
public:
    static constexpr int DuplaSena = 26;
    static constexpr int MegaSena = 60;
    // The highest number of either lottery (Mega-Sena's): the size of a grid of all numbers.
    static constexpr int MaxNumber = 60;

    constexpr explicit Lottery(int code) : m_code(code) {}
    // The lottery of a stored draw: draw code 60 is Mega-Sena, 1 and 2 are Dupla Sena.
    static constexpr Lottery ofDrawCode(int drawCode)
    {
        return Lottery(drawCode == MegaSena ? MegaSena : DuplaSena);
    }

    constexpr int code() const { return m_code; }
    constexpr bool isMegaSena() const { return m_code == MegaSena; }
    // 60 for Mega-Sena, 50 for Dupla Sena.
    constexpr int highestNumber() const { return isMegaSena() ? MaxNumber : 50; }
    // {60} for Mega-Sena, {1, 2} for Dupla Sena.
    std::vector<int> drawCodes() const;
    // "Dupla Sena" or "Mega Sena", as the windows and listings name it.
    QString name() const;
    // "Dupla Sena" or "Mega-Sena", as the pool reports write it.
    QString displayName() const;

private:
    int m_code;
};

namespace Apostas {
// The six numbers of a bet, ascending.
using Dezenas = std::array<int, 6>;
} // namespace Apostas

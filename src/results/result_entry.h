#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class TForm_Dados;

// The numbers marked on the grid of one draw: at most six, read in ascending order.
class NumberMarks
{
public:
    static constexpr int DrawSize = 6;

    bool isMarked(int number) const { return (m_mask >> number) & 1U; }
    int count() const;
    bool isComplete() const { return count() == DrawSize; }
    // Marks an unmarked number unless six are marked already, unmarks a marked one; true when
    // the mark changed.
    bool toggle(int number);
    std::array<int, DrawSize> numbers() const;

private:
    quint64 m_mask = 0;
};

// One row of a contest as typed: its numbers and the winner and prize texts of its six-, five-
// and four-hit tiers (prizes as typed amounts, TypedMoney; winners as decimal integers).
struct DrawEntry
{
    std::array<int, NumberMarks::DrawSize> numbers{};
    QString senaWinners, senaPrize;
    QString quinaWinners, quinaPrize;
    QString quadraWinners, quadraPrize;
};

// A contest typed in by hand: one row (Mega-Sena) or two (Dupla Sena, draws 1 and 2).
struct ContestEntry
{
    int lottery = 0;
    int contest = 0;
    QDate date;
    std::vector<DrawEntry> draws;
    QString observ;
    bool updateStatistics = false;
};

// The greatest key, contest and draw date stored for a lottery (0, 0 and a null date without
// rows).
struct LastStoredResult
{
    int key = 0;
    int contest = 0;
    QDate date;
};

// The contest number manual entry proposes: the browser state's last contest plus one.
int proposedContest();

enum class SaveOutcome
{
    Saved,
    // Refused with its message; nothing was written.
    InvalidContest,
    InvalidDate,
    // A text that does not convert or a database failure, shown in the error box; nothing was
    // written.
    Failed
};

// Checks the contest and its date against the last stored contest of the lottery, converts
// every winner and prize text, then inserts all rows of the contest and, with
// updateStatistics, its counts in the four frequency tables in one transaction (a contest is
// never stored in part, nor without its counts). Afterwards the browser state's last contest is
// the saved one and its first contest 1.
SaveOutcome saveContest(TForm_Dados& dados, const ContestEntry& entry);

// The bounds query of manual entry; false after a failure shown in the error box.
bool readLastStoredResult(TForm_Dados& dados, int lottery, LastStoredResult& last);

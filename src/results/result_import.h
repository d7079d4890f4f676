#pragma once
#include "data/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// One TAB_100 row as the import paths write it, in the parameter order of SQQ_Ins_Res.
struct ResultRow
{
    int contest = 0;
    int drawCode = 0;
    QDate date;
    std::array<int, 6> numbers{};
    int winners16 = 0;
    int winners26 = 0;
    int winners25 = 0;
    int winners24 = 0;
    Money prize16;
    Money prize26;
    Money prize25;
    Money prize24;
    QString observ;
};

namespace ResultImport {

constexpr int DuplaSena = 26;
constexpr int MegaSena = 60;

// "DUPLA SENA..." / "MEGA SENA...", as the logs name a lottery.
QString lotteryLogName(int lottery);

// The lines of a text whatever its line ends (CR LF, LF or CR); a line end at the very end
// of the text does not open another line.
QStringList textLines(const QString& text);

// The highest contest stored for the lottery (draw codes up to 26 for Dupla Sena, from 60 up
// for Mega-Sena); 0 when none, -1 after a failure already shown in the error box.
int highestStoredContest(int lottery);

// Inserts the rows in one transaction through the statement of SQQ_Ins_Res. On failure
// nothing is stored and the server's text is returned; empty on success.
QString storeRows(const std::vector<ResultRow>& rows);

// Contests of the lottery within first..last that TAB_100 already holds, ascending.
std::vector<int> storedContests(int lottery, int first, int last);

// Runs AtualizaDezenas, AtualizaDuques, AtualizaTernos and AtualizaQuadras for one contest.
// False after a failure (already shown in the error box).
bool updateFrequencies(int contest, int lottery);
// The same for the contests first..last, all stored by this run above every other contest of
// the lottery: the rows end as one call per contest leaves them, in one pass per table.
bool updateFrequencies(int first, int last, int lottery);

struct PageImport
{
    enum class Outcome
    {
        Imported,
        InvalidTitle,
        Failed
    };
    Outcome outcome = Outcome::Imported;
    int stored = 0;
    // For Failed: where and why, meant for the user; for InvalidTitle: what was expected.
    QString failure;
};

// Imports the operator result page at `path`: every contest above the highest stored one, all
// rows in one transaction, then the frequency update per stored contest when `statistics`.
// A bad cell stores nothing of the file. progress(position, total) follows the lines read.
PageImport importOperatorPage(const QString& path, bool statistics,
                              const std::function<void(int, int)>& progress = {});

} // namespace ResultImport

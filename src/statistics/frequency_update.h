#pragma once
#include <functional>
#include <vector>

class TForm_Dados;

namespace Fb {
class Transaction;
} // namespace Fb

// Adds the draws of contests first..last to a frequency table: every row whose combination a
// draw of the range holds gets QUANT raised by the number of such draws, ULT_CONC/DTA_ULT of
// the latest of them, OBSERV = last contest as six digits; other rows stay as they were.
// A lottery code of 60 counts the Mega-Sena draw, anything else the two Dupla Sena draws.
// Progress "Processando registro: 000123 de 000500" goes to the message area per contest.
//
// The whole call is one transaction: after a failure (shown in the error box, false
// returned) the table is exactly as before, so the same range can simply be run again.
// Counting the same range twice counts it twice.
bool AtualizaDezenas(TForm_Dados& dados, int first, int last, int lottery);
bool AtualizaDuques(TForm_Dados& dados, int first, int last, int lottery);
bool AtualizaTernos(TForm_Dados& dados, int first, int last, int lottery);

// The same for the table of combinations of size 1 to 4 (TAB_110 .. TAB_140). keepAlive, when
// set, runs between the contests counted and between the blocks of rows written.
bool atualizaFrequencias(TForm_Dados& dados, int size, int first, int last, int lottery,
                         const std::function<void()>& keepAlive = {});

// Counts contests 1..last of the lottery from zero into the table of combinations of size 1 to
// 4, in one transaction: the lottery's rows end as a reset followed by atualizaFrequencias
// over 1..last leaves them, so running it again changes nothing. Counting is done in memory;
// only the rows whose stored values differ are written, each once. Progress and keepAlive as
// in atualizaFrequencias; after a failure (shown in the error box, false returned) the table
// is as before.
bool recountFrequencies(TForm_Dados& dados, int size, int last, int lottery,
                        const std::function<void()>& keepAlive = {});

namespace Frequencias {
// Sets the counters of the lottery's rows back to zero (QUANT 0, ULT_CONC 0, the reset date,
// OBSERV "000000"), in one transaction, writing only the rows not already so; rows of the other
// lottery are untouched. keepAlive as in recountFrequencies.
bool resetTable(TForm_Dados& dados, int size, int lottery,
                const std::function<void()>& keepAlive = {});
} // namespace Frequencias

// Counts the draws of the contests an import has just stored (ascending, each once) into the
// four tables within the import's own transaction, so that the contests and their counts are
// committed together or not at all. Each touched row ends as one call of atualizaFrequencias
// per table and contest, in ascending order, leaves it: ULT_CONC/DTA_ULT of its latest contest
// and OBSERV that contest as six digits. Progress as the routines show it, once per table and
// contest; keepAlive, when set, as in atualizaFrequencias. Throws Fb::Error; nothing is committed
// or rolled back here.
void countImportedContests(Fb::Transaction& transaction, const std::vector<int>& contests,
                           int lottery, const std::function<void()>& keepAlive = {});

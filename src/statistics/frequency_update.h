#pragma once
#include <functional>
#include <vector>

namespace Fb {
class Transaction;
}

// Adds the draws of contests first..last to a frequency table: every row whose combination a
// draw of the range holds gets QUANT raised by the number of such draws, ULT_CONC/DTA_ULT of
// the latest of them, OBSERV = last contest as six digits; other rows stay as they were.
// A lottery code of 60 counts the Mega-Sena draw, anything else the two Dupla Sena draws.
// Progress "Processando registro: 000123 de 000500" goes to the message area per contest.
//
// The whole call is one transaction: after a failure (shown in the error box, false
// returned) the table is exactly as before, so the same range can simply be run again.
// Counting the same range twice counts it twice.
bool AtualizaDezenas(int first, int last, int lottery);
bool AtualizaDuques(int first, int last, int lottery);
bool AtualizaTernos(int first, int last, int lottery);
bool AtualizaQuadras(int first, int last, int lottery);

// The same for the table of combinations of size 1 to 4 (TAB_110 .. TAB_140). keepAlive, when
// set, runs between the contests counted and between the blocks of rows written.
bool atualizaFrequencias(int size, int first, int last, int lottery,
                         const std::function<void()>& keepAlive = {});

// Counts the draws of the contests an import has just stored (ascending, each once) into the
// four tables within the import's own transaction, so that the contests and their counts are
// committed together or not at all. Each touched row ends as one call of the four routines per
// contest, in ascending order, leaves it: ULT_CONC/DTA_ULT of its latest contest and OBSERV
// that contest as six digits. Progress as the routines show it, once per table and contest;
// keepAlive, when set, as in atualizaFrequencias. Throws Fb::Error; nothing is committed or
// rolled back here.
void countImportedContests(Fb::Transaction& transaction, const std::vector<int>& contests,
                           int lottery, const std::function<void()>& keepAlive = {});

#pragma once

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

// The same for the table of combinations of size 1 to 4 (TAB_110 .. TAB_140).
bool atualizaFrequencias(int size, int first, int last, int lottery);

#pragma once

// The pool whose bets are being worked on: set by the pools window when it opens the bets
// window, read by the bet generator, the bet import and the checking. It outlives the windows
// and is replaced the next time a bets window is opened.
namespace JogoAtual {
int numero();
// 26 (Dupla Sena) or 60 (Mega-Sena).
int tipoJogo();
void set(int numero, int tipoJogo);
// The bet import may switch the lottery of the rest of the bets window's life.
void setTipoJogo(int tipoJogo);
// The highest number of the current lottery: 50 or 60.
int maiorDezena();
} // namespace JogoAtual

#pragma once
#include "data/money.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TForm_Dados;
namespace Fb {
class Transaction;
}

// Checking the bets of a pool against the results of a range of contests: the hits of every
// bet in every draw, a checking row (TAB_250) for three hits or more, and each bet's best
// result (CONF_CONC, CONF_ACERTO and CONF_PREMIO of TAB_240).
namespace Conferencia {

// A set of numbers from 1 to 63: bit d stands for the number d.
using Dezenas = quint64;
// Numbers outside 1 to 63 (a missing number reads as 0) take no part.
Dezenas mascara(const std::array<int, 6>& dezenas);
inline int acertos(Dezenas aposta, Dezenas sorteio)
{
    return __builtin_popcountll(aposta & sorteio);
}

// The best result a bet row holds: CONF_CONC, CONF_ACERTO and CONF_PREMIO.
struct Guardado
{
    int concurso = 0;
    int acertos = 0;
    Money premio;
};

struct Aposta
{
    int numero = 0; // PK_TAB_240_NUR
    Dezenas dezenas = 0;
    // Empty when one of the three is empty.
    std::optional<Guardado> guardado;
};

// One result row of TAB_100.
struct Sorteio
{
    int concurso = 0;
    int codigo = 0; // 1 and 2 for the draws of Dupla Sena, 60 for Mega-Sena
    Dezenas dezenas = 0;
    Money quadra; // VAL_P24
    Money quina;  // VAL_P25
    Money sena;   // VAL_P26
    // The prize of a bet with this many hits in the draw: nothing below four.
    Money premio(int acertos) const;
};

// A bet with three hits or more in a draw: one checking row.
struct Acerto
{
    int aposta = 0;
    int concurso = 0;
    int sorteio = 0;
    int acertos = 0;
    Money valor;
};

// A bet's best result over the draws of a run.
struct Melhor
{
    int concurso = 0;
    int sorteio = 0; // the draw code of Sorteio
    int acertos = 0;
    Money premio;
};

// Checking rows by hits, at index 3 to 6.
using Contagem = std::array<int, 7>;

struct Apuracao
{
    std::vector<Melhor> melhores; // one per bet, in the order of the bets
    std::vector<Acerto> acertos;  // draw by draw, each in the order of the bets
    Contagem porAcertos{};
};

// Every bet against every draw, the draws in the order given. A draw becomes a bet's best
// result when the bet has at least as many hits in it as in its best so far: the first draw
// sets every bet, even with no hit, and of draws with as many hits the last one stays.
Apuracao apura(const std::vector<Aposta>& apostas, const std::vector<Sorteio>& sorteios);

// The two draw codes of a lottery's result rows: 1 and 2 for Dupla Sena (26), otherwise the
// lottery code twice.
std::array<int, 2> codigosSorteio(int tipoJogo);
// Draws per contest: 2 for Dupla Sena, 1 for Mega-Sena.
int sorteiosPorConcurso(int tipoJogo);

// The bets of pool `jogo` in key order, as the checking reads them.
std::vector<Aposta> leApostas(Fb::Transaction& transaction, int jogo);
// The result rows of the lottery's contests `inicial` to `final`, by contest and draw code.
std::vector<Sorteio> leSorteios(Fb::Transaction& transaction, int tipoJogo, int inicial, int final);

// The bets of pool `jogo`.
int quantidadeApostas(TForm_Dados& dados, int jogo);
// The first and last contest pool `jogo` plays; 0 for a contest it does not name.
std::array<int, 2> concursosDoJogo(TForm_Dados& dados, int jogo);
// How a checking row names its draw: "1º sorteio" and "2º sorteio" of Dupla Sena, "Mega-Sena".
QString nomeSorteio(int codigo);
// Whether the contest has its result: for Dupla Sena its first draw.
bool existeResultado(TForm_Dados& dados, int concurso, int tipoJogo);

// Work done and all the work of a run, in the same unit.
using Progresso = std::function<void(qint64 feito, qint64 total)>;

// Checks every bet of pool `jogo` (lottery 26 or 60) against the result rows of the contests
// `inicial` to `final`, processed in contest order and then by draw code. One transaction:
// the checking rows of every pool give way to the rows of this run, numbered from 1, and the
// pool's -99 marks and previous results give way to each bet's best result; a failure shows
// the database's text and leaves all of it as it was (no value then). Only what differs is
// written: a bet row that holds its best result already, and a checking row stored with the
// same number and values, are left as they are, so that checking the same contests again
// writes nothing. A progress callback that throws RunCancelled stops the run the same
// way, showing nothing.
std::optional<Contagem> confere(TForm_Dados& dados, int jogo, int tipoJogo, int inicial, int final,
                                const Progresso& progresso = {});

// Removes the checking rows of every pool and restarts their numbering.
bool limpa(TForm_Dados& dados);

} // namespace Conferencia

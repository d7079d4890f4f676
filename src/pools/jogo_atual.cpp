/*
 * Holds the current pool's number and lottery code in variables that last for the whole run; set
 * and setTipoJogo overwrite them.
 */
#include "pools/jogo_atual.h"

#include "data/lottery.h"

namespace {
int currentNumber = 0;
// Until the first set, the number is 0 and the lottery is Dupla Sena.
int currentLottery = Lottery::DuplaSena;
} // namespace

int JogoAtual::numero()
{
    return currentNumber;
}

int JogoAtual::tipoJogo()
{
    return currentLottery;
}

void JogoAtual::set(int numero, int tipoJogo)
{
    currentNumber = numero;
    currentLottery = tipoJogo;
}

void JogoAtual::setTipoJogo(int tipoJogo)
{
    currentLottery = tipoJogo;
}

int JogoAtual::maiorDezena()
{
    return Lottery(currentLottery).highestNumber();
}

#pragma once
#include "bets/geracao.h"

#include <optional>
#include <vector>

class TForm_Dados;

// Bets and numbers chosen from the frequency tables (TAB_110 to TAB_140), in the order of a
// method: longest absent first, a mix, or most frequent first.
namespace Estatistica {

enum Metodo
{
    Ausencia = 0,
    Media = 1,
    Frequencia = 2
};

// Up to 27 distinct numbers of the draw code's single-number table: "Ausência" the 27 absent
// longest; "Média" the 9 absent longest, then the 9 least and the 9 most frequent not yet
// taken; "Frequência" the 27 most frequent. Fewer when the table holds fewer rows; no value
// after a database failure (shown).
std::optional<std::vector<int>> EscolheDezenas(TForm_Dados& dados, int metodo, int sorteio);

// The lower bound of QUANT for "Média": the spread MAX - MIN when it is 0 or 1, else half of it.
int limiteMedio(int minimo, int maximo);

// Up to `pedidas` bets filled with the numbers of successive rows of the pair, triple or
// quadruple table (`tamanho` 2, 3 or 4) of the draw code, walked once in the method's order;
// ends early when the rows run out. Bets the filters reject still use their rows. Returns the
// bets handed to the sink; a database failure (shown) throws Geracao::Falha.
int GeraPorEstatistica(TForm_Dados& dados, int tamanho, int metodo, int sorteio, int pedidas,
                       const Filtros::FilterSet* filtros, const Geracao::Grava& grava);

} // namespace Estatistica

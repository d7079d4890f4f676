#pragma once
#include "bets/filtros.h"
#include "data/lottery.h"
#include "data/money.h"
#include "pools/guarantee.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

class TForm_Dados;

// The ways of producing bets for a pool, on numbers in memory: random bets, every combination
// of chosen numbers, the two fixed wheels. Each produced bet is handed to a sink (after the
// filters, when given); a run is stored by Geracao::executa in one transaction.
namespace Geracao {

using Aposta = Apostas::Dezenas;
// Receives each bet to be stored.
using Grava = std::function<void(const Aposta&)>;
// Bet i of n is done.
using Progresso = std::function<void(int i, int n)>;

// A run that cannot go on; nothing of it is stored. An empty text: the reason was shown.
class Falha : public std::runtime_error
{
public:
    explicit Falha(const QString& texto);
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// Uniform integers from a generator seeded from the clock at each run; a test can fix the
// seed of every later run.
class Aleatorio
{
public:
    Aleatorio();
    int entre(int menor, int maior);
    static void fixaSemente(std::optional<quint32> semente);

private:
    std::mt19937 m_gerador;
};

// Sorts the six numbers ascending in place.
void OrdenaAposta(Aposta& aposta);
// The value per bet typed: digits and a decimal comma ("1500,5" -> 1500.50); no value for any
// other text (TypedMoney).
std::optional<Money> ValorAposta(const QString& texto);
// Bet k (1..12) of the 9 x 12 wheel: six of the nine numbers, by position.
Aposta MatrizLCD09(int k, const std::array<int, 9>& nove);
// Group g (1..12) of the 27 x 9 x 12 wheel: nine of the 27 numbers, in wheel order.
std::array<int, 9> MatrizLCD27(int g, const std::array<int, 27>& vinteSete);
// The guarantee of the 9 x 12 wheel (numeros 9) or of the 27 x 9 x 12 wheel (numeros 27): it
// does not depend on which numbers fill the wheel, so it is computed once over 1..numeros.
const Guarantee::Table& garantiaMatrizLCD(int numeros);
// One line for the generator: for each k drawn, the most hits always reached.
QString resumoGarantia(const Guarantee::Table& tabela);
// Sorts the bet and hands it to the sink when there are no filters or they pass it; true
// when handed over.
bool entrega(Aposta aposta, const Filtros::FilterSet* filtros, const Grava& grava);
// C(n, 6).
qint64 combinacoes(int n);

// n random bets of numbers 1..maior. Bets the filters reject are not replaced. Returns the
// bets handed to the sink.
int aleatorias(int n, int maior, const Filtros::FilterSet* filtros, Aleatorio& aleatorio,
               const Grava& grava, const Progresso& progresso);
// Every bet of six of the given ascending numbers, in lexicographic order.
int todasCombinacoes(const std::vector<int>& dezenas, const Filtros::FilterSet* filtros,
                     const Grava& grava, const Progresso& progresso);
// The 12 bets of the 9 x 12 wheel and the 144 of the 27 x 9 x 12 wheel, sorted.
int matriz09(const std::array<int, 9>& nove, const Grava& grava);
int matriz27(const std::array<int, 27>& vinteSete, const Grava& grava);

// Stores one run for pool `jogo` at the value typed, in one transaction: `gera` produces the
// bets into the sink it receives. Returns the bets stored; no value, and nothing stored, when
// the value does not convert, the database fails or the run fails (the reason was shown), or
// when `gera` throws RunCancelled (nothing shown).
std::optional<int> executa(TForm_Dados& dados, int jogo, const QString& valor,
                           const std::function<void(const Grava&)>& gera);

} // namespace Geracao

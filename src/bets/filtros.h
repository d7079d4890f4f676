#pragma once
#include "data/lottery.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class TForm_Dados;

// The nine filters a user keeps per lottery (TAB_310): what an acceptable bet looks like on
// the bet slip. Every bounded test is inclusive at both ends; every active filter is
// evaluated.
namespace Filtros {

inline constexpr std::array<int, 9> Codigos{1, 2, 4, 8, 16, 32, 64, 128, 256};

// "001: Menor Dezena" ... "256: Apostas com as Colunas"; empty for another code.
QString legenda(int codigo);
// "A menor dezena deve estar entre..." ...
QString dica(int codigo);

// A bet as a set of numbers: bit d stands for number d (1..60).
using Mascara = quint64;
Mascara mascara(const Apostas::Dezenas& aposta);

// One filter row as the program writes it.
struct Filtro
{
    int codigo = 0;
    int minimo = 0;
    int maximo = 0;
    // "0"/"1" per line (code 128, characters 1..6) or column (code 256, characters 1..10).
    QString marcas = QStringLiteral("0000000000");
    bool ativo = false;
};

// The active filters of one lottery, held in memory: a bet is tested with a few bit operations
// and no database access, so that whole runs (and counts over every combination) stay cheap.
class FilterSet
{
public:
    // Reads the lottery's active rows in one statement; no value after a database failure
    // (already shown in the error box).
    static std::optional<FilterSet> load(TForm_Dados& dados, int lottery);

    void add(const Filtro& filtro);
    bool empty() const { return m_rules.empty(); }

    bool passes(Mascara bet) const;
    // The codes of the filters that reject the bet, or-ed together; 0 when it passes.
    int rejections(Mascara bet) const;

private:
    struct Rule
    {
        int code;
        int min;
        int max;
        Mascara forbidden; // codes 128 and 256: the numbers of the marked lines or columns
    };
    static bool rulePasses(const Rule& rule, Mascara bet);
    std::vector<Rule> m_rules;
};

// Opens the filter row on SQQ_Filtro; state 0 any, 1 active only, 2 inactive only. True when
// a row was found; the row stays open for the caller to read.
bool LocalizaFiltro(TForm_Dados& dados, int tipo, int codigo, int estado);
// Insert and update of one row by lottery and filter code; true when a row was written.
bool IncluiFiltro(TForm_Dados& dados, int tipo, int codigo, int minimo, const QString& descricao,
                  const QString& ativo, const QString& marcas, int maximo);
bool AlteraFiltro(TForm_Dados& dados, int tipo, int codigo, int minimo, const QString& descricao,
                  const QString& ativo, const QString& marcas, int maximo);
// True when the bet (ascending) passes every active filter of the lottery; false also when
// the filters cannot be read (the failure was shown).
bool AplicaFiltros(TForm_Dados& dados, const Apostas::Dezenas& aposta, int tipo);

// The nine rows of a lottery in code order; codes without a row keep the defaults. `existe`
// says whether the lottery had any row. No value after a database failure.
struct Definicao
{
    std::array<Filtro, 9> filtros;
    bool existe = false;
};
std::optional<Definicao> carrega(TForm_Dados& dados, int tipo);
// Writes the nine rows in one transaction: inserts when `inclui`, otherwise updates. A failure
// leaves the rows as they were.
bool salva(TForm_Dados& dados, int tipo, const std::array<Filtro, 9>& filtros, bool inclui);

// Marks with CONF_ACERTO = -99, in one transaction, the bets of a pool that the lottery's
// active filters reject; returns how many were marked. No value after a failure (shown), and
// then nothing is marked.
std::optional<int> marcaRejeitadas(TForm_Dados& dados, int jogo, int tipo);
// Marks every bet of a pool equal to another of lower number; one transaction likewise.
std::optional<int> marcaRepetidas(TForm_Dados& dados, int jogo);

} // namespace Filtros

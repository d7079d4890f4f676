/*
 * Generates bets and writes them to a pool inside a single transaction. The generators are random
 * draws, every combination of a chosen list, and the fixed 12- and 144-bet matrices. Each
 * generated bet goes through entrega, which sorts it, optionally checks it against a FilterSet,
 * and passes it to the Grava callback. executa validates the bet value, opens the transaction and
 * the GravadorApostas, hands the generator a Grava that writes through it, and commits only after
 * conclui. garantiaMatrizLCD computes the guarantee tables of the two matrix layouts once, and
 * resumoGarantia condenses a table into text.
 */
#include "bets/geracao.h"

#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/typed_money.h"
#include "pools/conversoes.h"
#include "pools/gravador_apostas.h"

#include <QDateTime>

#include <bitset>

namespace {

// When set, every Aleatorio constructed afterwards starts from this seed, so runs repeat exactly.
// Generators that already exist are not affected.
std::optional<quint32> sementeFixa;

// Each row lists six 1-based positions into the nine chosen numbers, one row for each of the 12
// bets.
constexpr int Posicoes09[12][6] = {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}, {7, 8, 9, 1, 2, 3},
                                   {1, 2, 4, 5, 7, 8}, {2, 3, 5, 6, 8, 9}, {3, 4, 6, 7, 9, 1},
                                   {2, 3, 4, 6, 7, 8}, {5, 6, 7, 9, 1, 2}, {8, 9, 1, 3, 4, 5},
                                   {3, 5, 7, 9, 2, 4}, {6, 8, 1, 3, 5, 7}, {9, 2, 4, 6, 8, 1}};

// Each row lists nine 1-based positions into the 27 numbers, one row for each of the 12 groups
// that matriz27 expands.
constexpr int Posicoes27[12][9] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9},          {10, 11, 12, 13, 14, 15, 16, 17, 18},
    {19, 20, 21, 22, 23, 24, 25, 26, 27}, {1, 2, 3, 10, 11, 12, 19, 20, 21},
    {4, 5, 6, 13, 14, 15, 22, 23, 24},    {7, 8, 9, 16, 17, 18, 25, 26, 27},
    {1, 2, 3, 13, 14, 15, 25, 26, 27},    {10, 11, 12, 22, 23, 24, 7, 8, 9},
    {19, 20, 21, 4, 5, 6, 16, 17, 18},    {7, 8, 9, 13, 14, 15, 19, 20, 21},
    {16, 17, 18, 22, 23, 24, 1, 2, 3},    {25, 26, 27, 4, 5, 6, 10, 11, 12}};

} // namespace

Geracao::Falha::Falha(const QString& texto)
    : std::runtime_error(texto.toStdString()), m_texto(texto)
{
}

Geracao::Aleatorio::Aleatorio()
    : m_gerador(sementeFixa ? *sementeFixa
                            : quint32(QDateTime::currentMSecsSinceEpoch() ^
                                      (QDateTime::currentMSecsSinceEpoch() >> 32)))
{
}

int Geracao::Aleatorio::entre(int menor, int maior)
{
    // Both bounds are inclusive.
    return std::uniform_int_distribution<int>(menor, maior)(m_gerador);
}

void Geracao::Aleatorio::fixaSemente(std::optional<quint32> semente)
{
    sementeFixa = semente;
}

void Geracao::OrdenaAposta(Aposta& aposta)
{
    // Bubble sort into ascending order. It stops after the first pass that makes no swap.
    bool trocou = true;
    while (trocou) {
        trocou = false;
        for (std::size_t i = 0; i + 1 < aposta.size(); ++i)
            if (aposta[i] > aposta[i + 1]) {
                std::swap(aposta[i], aposta[i + 1]);
                trocou = true;
            }
    }
}

std::optional<Money> Geracao::ValorAposta(const QString& texto)
{
    return TypedMoney::parse(texto);
}

Geracao::Aposta Geracao::MatrizLCD09(int k, const std::array<int, 9>& nove)
{
    Aposta aposta{};
    for (int i = 0; i < 6; ++i)
        aposta[i] = nove[Posicoes09[k - 1][i] - 1];
    return aposta;
}

std::array<int, 9> Geracao::MatrizLCD27(int g, const std::array<int, 27>& vinteSete)
{
    std::array<int, 9> grupo{};
    for (int i = 0; i < 9; ++i)
        grupo[i] = vinteSete[Posicoes27[g - 1][i] - 1];
    return grupo;
}

bool Geracao::entrega(Aposta aposta, const Filtros::FilterSet* filtros, const Grava& grava)
{
    // Sorting comes first so that both the filter mask and the stored bet see the numbers in
    // ascending order.
    OrdenaAposta(aposta);
    if (filtros && !filtros->passes(Filtros::mascara(aposta)))
        return false;
    grava(aposta);
    return true;
}

qint64 Geracao::combinacoes(int n)
{
    if (n < 6)
        return 0;
    // The product of six consecutive integers divided by 6! = 720. Example: n=10 gives 151200/720
    // = 210.
    return qint64(n) * (n - 1) * (n - 2) * (n - 3) * (n - 4) * (n - 5) / 720;
}

int Geracao::aleatorias(int n, int maior, const Filtros::FilterSet* filtros, Aleatorio& aleatorio,
                        const Grava& grava, const Progresso& progresso)
{
    int gravadas = 0;
    for (int i = 1; i <= n; ++i) {
        std::bitset<64> usadas;
        Aposta aposta{};
        for (int& dezena : aposta) {
            // Redraws until the number is new in this bet. This needs maior of at least 6, and
            // below 64 to fit the bitset.
            do
                dezena = aleatorio.entre(1, maior);
            while (usadas[std::size_t(dezena)]);
            usadas.set(std::size_t(dezena));
        }
        // The bool result adds 1 only when the bet was written. Progress still counts every
        // attempt, including bets the filters rejected.
        gravadas += entrega(aposta, filtros, grava);
        if (progresso)
            progresso(i, n);
    }
    return gravadas;
}

int Geracao::todasCombinacoes(const std::vector<int>& dezenas, const Filtros::FilterSet* filtros,
                              const Grava& grava, const Progresso& progresso)
{
    const int n = int(dezenas.size());
    if (n < 6)
        return 0;
    const int total = int(combinacoes(n));
    int posicao[6] = {0, 1, 2, 3, 4, 5};
    int gravadas = 0;
    for (int i = 1; i <= total; ++i) {
        Aposta aposta{};
        for (int j = 0; j < 6; ++j)
            aposta[j] = dezenas[std::size_t(posicao[j])];
        gravadas += entrega(aposta, filtros, grava);
        if (progresso)
            progresso(i, total);
        // Next choice of positions in lexicographic order.
        int j = 5;
        // Finds the rightmost position that can still advance, where position j can reach at most
        // n-6+j. Example with n=8: {0,1,2,3,4,5} becomes {0,1,2,3,4,6}, and after {2,3,4,5,6,7} j
        // drops below 0.
        while (j >= 0 && posicao[j] == n - 6 + j)
            --j;
        if (j < 0)
            break;
        ++posicao[j];
        for (int k = j + 1; k < 6; ++k)
            posicao[k] = posicao[k - 1] + 1;
    }
    return gravadas;
}

int Geracao::matriz09(const std::array<int, 9>& nove, const Grava& grava)
{
    // The matrices bypass the filters, so all 12 bets are always written.
    for (int k = 1; k <= 12; ++k) {
        Aposta aposta = MatrizLCD09(k, nove);
        OrdenaAposta(aposta);
        grava(aposta);
    }
    return 12;
}

int Geracao::matriz27(const std::array<int, 27>& vinteSete, const Grava& grava)
{
    // 12 groups of nine numbers, each expanded into 12 bets, gives 144.
    for (int g = 1; g <= 12; ++g)
        matriz09(MatrizLCD27(g, vinteSete), grava);
    return 144;
}

std::optional<int> Geracao::executa(TForm_Dados& dados, int jogo, const QString& valor,
                                    const std::function<void(const Grava&)>& gera)
{
    const std::optional<Money> valorAposta = ValorAposta(valor);
    if (!valorAposta) {
        MessageService::error(TypedMoney::refusal(QStringLiteral("Valor Aposta"), valor));
        return std::nullopt;
    }
    // A refused confirmation returns no value without showing a message.
    if (!TypedMoney::confirmBetValue(*valorAposta))
        return std::nullopt;
    try {
        Fb::Transaction transaction(dados.fastPath());
        GravadorApostas gravador(transaction, jogo, *valorAposta);
        // Each bet the generator produces is written through the same gravador, so every write
        // belongs to this one transaction.
        gera([&](const Aposta& aposta) { gravador.grava(aposta); });
        gravador.conclui();
        transaction.commit();
        return gravador.gravadas();
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
    } catch (const Falha& falha) {
        // A Falha with empty text, or a RunCancelled, ends the run silently. As with a database
        // error, nothing is committed and no value is returned.
        if (!falha.texto().isEmpty())
            MessageService::error(falha.texto());
    } catch (const RunCancelled&) {
    }
    return std::nullopt;
}

const Guarantee::Table& Geracao::garantiaMatrizLCD(int numeros)
{
    const auto calcula = [](bool vinteSete) {
        // Placeholder numbers 1..27 stand for matrix positions, and number d sets bit d-1 in the
        // mask.
        std::array<int, 27> todas{};
        for (int i = 0; i < 27; ++i)
            todas[i] = i + 1;
        std::vector<std::uint64_t> apostas;
        for (int g = 1; g <= (vinteSete ? 12 : 1); ++g) {
            std::array<int, 9> nove{};
            if (vinteSete)
                nove = MatrizLCD27(g, todas);
            else
                std::copy_n(todas.begin(), 9, nove.begin());
            for (int k = 1; k <= 12; ++k) {
                std::uint64_t mascara = 0;
                for (int dezena : MatrizLCD09(k, nove))
                    mascara |= std::uint64_t(1) << (dezena - 1);
                apostas.push_back(mascara);
            }
        }
        return Guarantee::compute(apostas);
    };
    // Function statics compute each table once, on the first call, and then reuse it. Any count
    // other than 27 gets the nine-number table.
    static const Guarantee::Table nove = calcula(false);
    static const Guarantee::Table vinteSete = calcula(true);
    return numeros == 27 ? vinteSete : nove;
}

QString Geracao::resumoGarantia(const Guarantee::Table& tabela)
{
    QStringList partes;
    for (int k = Guarantee::MinSize; k <= Guarantee::MaxSize; ++k) {
        int melhor = 0;
        // Keeps the largest t up to k whose cell applies and is guaranteed. 0 means no hit count
        // is guaranteed when k numbers are drawn.
        for (int t = Guarantee::MinSize; t <= k; ++t)
            if (tabela.cell(k, t).applies && tabela.cell(k, t).guaranteed)
                melhor = t;
        partes << (melhor == 0 ? QStringLiteral("%1 sorteadas: sem garantia").arg(k)
                               : QStringLiteral("%1 sorteadas: %2 acertos").arg(k).arg(melhor));
    }
    return QStringLiteral("Garantia (%1 dezenas) - ").arg(tabela.numbers.size()) +
           partes.join(QStringLiteral("; "));
}

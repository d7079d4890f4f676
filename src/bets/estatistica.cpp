/*
 * Chooses numbers and builds bets from the frequency tables through the shared query
 * dados.SQQ_Aux. abre sets the SQL and :P_SORT and opens it. toma walks the open rows and collects
 * distinct D1 values. EscolheDezenas chains up to three ordered queries on TAB_110.
 * GeraPorEstatistica opens one ordered query on TAB_1x0 and fills six-number bets from consecutive
 * rows, handing each one to Geracao::entrega.
 */
#include "bets/estatistica.h"

#include "data/Unid_Dados.h"

#include <bitset>

namespace {

// Returns open()'s result; callers abandon the method on false.
bool abre(SqlQuery& query, const QStringList& sql, int sorteio)
{
    query.setSql(sql);
    query.setParam(QStringLiteral("P_SORT"), sorteio);
    return query.open();
}

// Takes numbers of the open rows, in order, that are not yet taken until `quantas` more are.
void toma(SqlQuery& query, std::vector<int>& tomadas, int quantas)
{
    // The target is relative, so each call adds up to `quantas` numbers to those already taken.
    const std::size_t alvo = tomadas.size() + std::size_t(quantas);
    // Numbers already taken are skipped without counting, so the walk goes on until `quantas` new
    // ones are found or the rows end.
    for (; tomadas.size() < alvo && !query.eof(); query.next()) {
        const int dezena = query.value(QStringLiteral("D1")).toInt();
        if (std::find(tomadas.begin(), tomadas.end(), dezena) == tomadas.end())
            tomadas.push_back(dezena);
    }
}

} // namespace

std::optional<std::vector<int>> Estatistica::EscolheDezenas(TForm_Dados& dados, int metodo,
                                                            int sorteio)
{
    const QStringList inicio{"SELECT *", "FROM TAB_110", "WHERE SORTEIO = :P_SORT"};
    // One query object serves every step; each abre replaces the previous result.
    SqlQuery& query = dados.SQQ_Aux;
    std::vector<int> tomadas;
    if (metodo == Frequencia) {
        if (!abre(query, inicio + QStringList{"ORDER BY 4", "DESCENDING"}, sorteio))
            return std::nullopt;
        toma(query, tomadas, 27);
        return tomadas;
    }
    if (!abre(query, inicio + QStringList{"ORDER BY 6"}, sorteio))
        return std::nullopt;
    // Every method other than Frequencia and Media, Ausencia included, takes 27 numbers in the
    // order of the sixth column.
    if (metodo != Media) {
        toma(query, tomadas, 27);
        return tomadas;
    }
    // For Media: 9 numbers by the sixth column, then 9 by the fourth ascending, then 9 by the
    // fourth descending, each skipping numbers already taken.
    toma(query, tomadas, 9);
    if (!abre(query, inicio + QStringList{"ORDER BY 4"}, sorteio))
        return std::nullopt;
    toma(query, tomadas, 9);
    if (!abre(query, inicio + QStringList{"ORDER BY 4", "DESCENDING"}, sorteio))
        return std::nullopt;
    toma(query, tomadas, 9);
    return tomadas;
}

int Estatistica::limiteMedio(int minimo, int maximo)
{
    const int spread = maximo - minimo;
    // E.g. MIN 3 and MAX 10 give spread 7 and limit 3; MIN 5 and MAX 6 give 1; equal values give
    // 0.
    return spread <= 1 ? spread : spread / 2;
}

int Estatistica::GeraPorEstatistica(TForm_Dados& dados, int tamanho, int metodo, int sorteio,
                                    int pedidas, const Filtros::FilterSet* filtros,
                                    const Geracao::Grava& grava)
{
    // tamanho 2 reads TAB_120, 3 reads TAB_130, 4 reads TAB_140.
    const QString from = QStringLiteral("FROM TAB_1%1").arg(tamanho * 10);
    const QString where = QStringLiteral("WHERE SORTEIO = :P_SORT");
    SqlQuery& query = dados.SQQ_Aux;
    bool aberta = false;
    if (metodo == Media) {
        if (!abre(query, {"SELECT MIN(QUANT), MAX(QUANT)", from, where}, sorteio))
            throw Geracao::Falha(QString());
        const int limite = limiteMedio(query.value(0).toInt(), query.value(1).toInt());
        // The ordering column moves with tamanho, e.g. column 5 for pairs.
        query.setSql({"SELECT *", from, where, "AND QUANT >= :P_MED",
                      QStringLiteral("ORDER BY %1").arg(tamanho + 3)});
        query.setParam(QStringLiteral("P_SORT"), sorteio);
        query.setParam(QStringLiteral("P_MED"), limite);
        aberta = query.open();
    } else if (metodo == Frequencia) {
        aberta = abre(
            query,
            {"SELECT *", from, where, QStringLiteral("ORDER BY %1 DESCENDING").arg(tamanho + 3)},
            sorteio);
    } else {
        aberta = abre(query,
                      {"SELECT *", from, where, QStringLiteral("ORDER BY %1, 1").arg(tamanho + 4)},
                      sorteio);
    }
    if (!aberta)
        throw Geracao::Falha(QString());

    int gravadas = 0;
    for (int i = 1; i <= pedidas; ++i) {
        // Reset for each bet, so repeats are refused only within one bet; values outside 1..63 are
        // always skipped.
        std::bitset<64> usadas;
        Geracao::Aposta aposta{};
        std::size_t dezenas = 0;
        while (dezenas < 6) {
            // Running out mid-bet ends the run; the partial bet is not delivered.
            if (query.eof())
                return gravadas;
            // Columns 1..tamanho of each row are read. A row's leftover numbers are lost when the
            // bet fills, because next() still moves on. With tamanho 4, a bet takes 4 numbers from
            // one row and 2 from the next, and the following bet starts on a fresh row.
            for (int j = 1; j <= tamanho && dezenas < 6; ++j) {
                const int dezena = query.value(j).toInt();
                if (dezena < 1 || dezena > 63 || usadas[std::size_t(dezena)])
                    continue;
                usadas.set(std::size_t(dezena));
                aposta[dezenas++] = dezena;
            }
            query.next();
        }
        // Adds whatever entrega returns for this bet; the rows it used are spent either way.
        gravadas += Geracao::entrega(aposta, filtros, grava);
    }
    return gravadas;
}

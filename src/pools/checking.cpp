/*
 * Checks the bets of one pool against the draws of a range of contests and stores the outcome.
 * Numbers are held as bit masks, one bit per number, so that apura can compare each bet with each
 * draw. apura collects a row for every hit of three or more, plus the best result of each bet.
 * confere runs the whole check in one transaction: it removes the checking rows of every pool,
 * reads bets and draws, writes each bet's best result into TAB_240, inserts the checking rows into
 * TAB_250 and commits. Progress is reported over bets plus rows.
 */
#include "pools/checking.h"

#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "shell/message_service.h"

#include <map>
#include <tuple>

namespace {

using namespace Conferencia;

// Keys per execution of the best-result update: below the engine's limit of 1500 values in
// an IN list.
constexpr int KeysPerUpdate = 1000;
// Checking rows per execution of the insert block.
constexpr int RowsPerBlock = 128;

// The remark stored in OBSERV of every checking row written here.
const QString Observacao = QStringLiteral("Zephano");

// Bets come in key order, which is the order apura keeps in its best results, so index i of both
// refers to the same bet.
std::vector<Aposta> leApostas(Fb::Transaction& transaction, int jogo)
{
    Fb::Statement select(
        transaction, QStringLiteral("SELECT PK_TAB_240_NUR, D1, D2, D3, D4, D5, D6 FROM TAB_240 "
                                    "WHERE FK_TAB_220_NUR = ? ORDER BY 1"));
    select.setInt(0, jogo);
    select.execute();
    std::vector<Aposta> apostas;
    while (select.fetch()) {
        std::array<int, 6> dezenas{};
        for (int i = 0; i < 6; ++i)
            dezenas[i] = int(select.intAt(1 + i));
        apostas.push_back({int(select.intAt(0)), mascara(dezenas)});
    }
    return apostas;
}

// Draws of both codes of the lottery type, in contest then draw order. VAL_P24 to VAL_P26 are the
// prizes for four, five and six hits.
std::vector<Sorteio> leSorteios(Fb::Transaction& transaction, int tipoJogo, int inicial, int final)
{
    Fb::Statement select(
        transaction,
        QStringLiteral("SELECT CONCURSO, SORTEIO, D1, D2, D3, D4, D5, D6, VAL_P24, VAL_P25, "
                       "VAL_P26 FROM TAB_100 WHERE CONCURSO >= ? AND CONCURSO <= ? AND "
                       "(SORTEIO = ? OR SORTEIO = ?) ORDER BY CONCURSO, SORTEIO"));
    const std::array<int, 2> codigos = codigosSorteio(tipoJogo);
    select.setInt(0, inicial);
    select.setInt(1, final);
    select.setInt(2, codigos[0]);
    select.setInt(3, codigos[1]);
    select.execute();
    std::vector<Sorteio> sorteios;
    while (select.fetch()) {
        Sorteio sorteio;
        sorteio.concurso = int(select.intAt(0));
        sorteio.codigo = int(select.intAt(1));
        std::array<int, 6> dezenas{};
        for (int i = 0; i < 6; ++i)
            dezenas[i] = int(select.intAt(2 + i));
        sorteio.dezenas = mascara(dezenas);
        sorteio.quadra = select.moneyAt(8);
        sorteio.quina = select.moneyAt(9);
        sorteio.sena = select.moneyAt(10);
        sorteios.push_back(sorteio);
    }
    return sorteios;
}

// count placeholders joined by commas: 3 gives "?, ?, ?".
QString parameterList(int count)
{
    QStringList markers;
    for (int i = 0; i < count; ++i)
        markers << QStringLiteral("?");
    return markers.join(QStringLiteral(", "));
}

// Bets sharing one best result are updated together, a list of keys per statement; the
// results of a run take few distinct values (a contest, a number of hits, a prize).
void gravaMelhores(Fb::Transaction& transaction, int jogo, const std::vector<Aposta>& apostas,
                   const std::vector<Melhor>& melhores, const std::function<void(qint64)>& feito)
{
    if (apostas.empty())
        return;
    if (melhores.empty()) {
        // No draw in the run: every bet goes back to no result.
        Fb::Statement zera(transaction,
                           QStringLiteral("UPDATE TAB_240 SET CONF_CONC = 0, CONF_ACERTO = 0, "
                                          "CONF_PREMIO = 0 WHERE FK_TAB_220_NUR = ?"));
        zera.setInt(0, jogo);
        zera.execute();
        return;
    }
    // Keys are grouped by contest, hits and prize in cents, since each group needs one set of
    // values for the update. This expects melhores to hold one entry per bet, as apura gives
    // whenever there is a draw.
    std::map<std::tuple<int, int, qint64>, std::vector<int>> grupos;
    for (std::size_t i = 0; i < apostas.size(); ++i) {
        const Melhor& melhor = melhores[i];
        grupos[{melhor.concurso, melhor.acertos, melhor.premio.cents()}].push_back(
            apostas[i].numero);
    }
    // Prepared once with KeysPerUpdate markers and reused for every group and chunk.
    Fb::Statement update(transaction,
                         QStringLiteral("UPDATE TAB_240 SET CONF_CONC = ?, CONF_ACERTO = ?, "
                                        "CONF_PREMIO = ? WHERE PK_TAB_240_NUR IN (%1)")
                             .arg(parameterList(KeysPerUpdate)));
    qint64 gravadas = 0;
    for (const auto& [melhor, chaves] : grupos) {
        update.setInt(0, std::get<0>(melhor));
        update.setInt(1, std::get<1>(melhor));
        update.setMoney(2, Money::fromCents(std::get<2>(melhor)));
        // Keys go in chunks of KeysPerUpdate: 2500 keys run as 1000, 1000 and 500. The last chunk
        // fills its remaining 500 markers with its last key, which only updates that bet again
        // with the same values.
        for (std::size_t first = 0; first < chaves.size(); first += KeysPerUpdate) {
            // A short last list repeats its last key.
            for (std::size_t k = 0; k < std::size_t(KeysPerUpdate); ++k)
                update.setInt(3 + int(k), chaves[std::min(first + k, chaves.size() - 1)]);
            update.execute();
            // Progress counts bets written, not markers sent, so the padding does not inflate it.
            gravadas += qint64(std::min(chaves.size() - first, std::size_t(KeysPerUpdate)));
            feito(gravadas);
        }
    }
}

// One block inserting rows checking rows. Parameter 0 is the remark, and row r takes parameters 1
// + 5r to 5 + 5r (bet, contest, draw, prize, hits). The pool number goes into the text as a
// literal.
QString insertBlock(int jogo, int rows)
{
    QStringList parameters;
    QStringList inserts;
    for (int row = 0; row < rows; ++row) {
        parameters << QStringLiteral("A%1 INTEGER = ?, C%1 INTEGER = ?, S%1 SMALLINT = ?, "
                                     "V%1 NUMERIC(18,2) = ?, T%1 SMALLINT = ?")
                          .arg(row);
        inserts << QStringLiteral("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, "
                                  "CONF_CONC, CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV) "
                                  "VALUES (%1, :A%2, :C%2, :S%2, :V%2, :T%2, :OBS);")
                       .arg(jogo)
                       .arg(row);
    }
    return QStringLiteral("EXECUTE BLOCK (OBS VARCHAR(30) = ?, %1) AS BEGIN %2 END")
        .arg(parameters.join(QStringLiteral(", ")), inserts.join(QLatin1Char(' ')));
}

// The checking rows in their order, a block of rows per execution; the last few rows go in a
// block of their own size.
void gravaAcertos(Fb::Transaction& transaction, int jogo, const std::vector<Acerto>& acertos,
                  const std::function<void(qint64)>& feito)
{
    std::size_t next = 0;
    while (next < acertos.size()) {
        // With 300 rows, a block of 128 is prepared and run twice. The 44 rows left fail the inner
        // test, so a block of 44 is prepared and run once.
        const int rows = int(std::min(acertos.size() - next, std::size_t(RowsPerBlock)));
        Fb::Statement block(transaction, insertBlock(jogo, rows));
        block.setText(0, Observacao);
        while (acertos.size() - next >= std::size_t(rows)) {
            for (int row = 0; row < rows; ++row) {
                const Acerto& acerto = acertos[next++];
                const int first = 1 + row * 5;
                block.setInt(first, acerto.aposta);
                block.setInt(first + 1, acerto.concurso);
                block.setInt(first + 2, acerto.sorteio);
                block.setMoney(first + 3, acerto.valor);
                block.setInt(first + 4, acerto.acertos);
            }
            block.execute();
            // feito gets the count of rows written so far.
            feito(qint64(next));
        }
    }
}

// The checking rows of every pool go and their numbering restarts at 1.
void removeAcertos(Fb::Transaction& transaction)
{
    Fb::Statement(transaction, QStringLiteral("DELETE FROM TAB_250")).execute();
    Fb::Statement(transaction, QStringLiteral("SET GENERATOR TAB_251_GEN TO 0")).execute();
}

} // namespace

// Sets bit n for each number n from 1 to 63; other values, such as 0, add no bit.
Conferencia::Dezenas Conferencia::mascara(const std::array<int, 6>& dezenas)
{
    Dezenas mascara = 0;
    for (int dezena : dezenas)
        if (dezena >= 1 && dezena <= 63)
            mascara |= Dezenas(1) << dezena;
    return mascara;
}

// The prize for 4, 5 or 6 hits; any other count gets a default Money.
Money Conferencia::Sorteio::premio(int acertos) const
{
    switch (acertos) {
    case 4:
        return quadra;
    case 5:
        return quina;
    case 6:
        return sena;
    default:
        return Money();
    }
}

Conferencia::Apuracao Conferencia::apura(const std::vector<Aposta>& apostas,
                                         const std::vector<Sorteio>& sorteios)
{
    Apuracao apuracao;
    // With no draw, melhores stays empty, and gravaMelhores takes that as resetting every bet of
    // the pool.
    if (sorteios.empty())
        return apuracao;
    apuracao.melhores.resize(apostas.size());
    for (const Sorteio& sorteio : sorteios) {
        for (std::size_t i = 0; i < apostas.size(); ++i) {
            const int hits = acertos(apostas[i].dezenas, sorteio.dezenas);
            const Money premio = sorteio.premio(hits);
            // Only three hits or more make a checking row and count in porAcertos; three hits
            // carries a default prize.
            if (hits >= 3) {
                apuracao.acertos.push_back(
                    {apostas[i].numero, sorteio.concurso, sorteio.codigo, hits, premio});
                ++apuracao.porAcertos[hits];
            }
            Melhor& melhor = apuracao.melhores[i];
            // With >=, a tie goes to the later draw, since draws arrive ordered by contest and
            // draw code.
            if (hits >= melhor.acertos)
                melhor = {sorteio.concurso, hits, premio};
        }
    }
    return apuracao;
}

std::array<int, 2> Conferencia::codigosSorteio(int tipoJogo)
{
    // Type 26 has two draws per contest, codes 1 and 2. Any other type's single draw code is the
    // type itself, given twice so that the two-code query works unchanged.
    if (tipoJogo == 26)
        return {1, 2};
    return {tipoJogo, tipoJogo};
}

int Conferencia::sorteiosPorConcurso(int tipoJogo)
{
    return tipoJogo == 26 ? 2 : 1;
}

int Conferencia::quantidadeApostas(int jogo)
{
    SqlQuery& query = TForm_Dados::instance()->SQQ_Aux;
    query.setSql(
        {"SELECT COUNT(PK_TAB_240_NUR)", "FROM TAB_240", "WHERE FK_TAB_220_NUR = :P_JOGO"});
    query.setParam(QStringLiteral("P_JOGO"), jogo);
    // 0 when the query fails to open or returns no row.
    const int quantidade = query.open() && !query.eof() ? query.value(0).toInt() : 0;
    query.close();
    return quantidade;
}

bool Conferencia::existeResultado(int concurso, int tipoJogo)
{
    // Only the contest and the first draw code of the type are passed; true when the query yields
    // a row.
    SqlQuery& query = TForm_Dados::instance()->SQQ_Res;
    query.setParam(QStringLiteral("PARM_CONC"), concurso);
    query.setParam(QStringLiteral("PARM_SORT"), codigosSorteio(tipoJogo)[0]);
    const bool existe = query.open() && !query.eof();
    query.close();
    return existe;
}

std::optional<Conferencia::Contagem> Conferencia::confere(int jogo, int tipoJogo, int inicial,
                                                          int final, const Progresso& progresso)
{
    try {
        Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
        // Removal comes first and shares the transaction with the writes, so a failure before the
        // commit leaves the previous checking in place.
        removeAcertos(transaction);
        const std::vector<Aposta> apostas = leApostas(transaction, jogo);
        const Apuracao apuracao = apura(apostas, leSorteios(transaction, tipoJogo, inicial, final));
        // Progress runs over bets, then rows. Rows are reported offset by the bet count, so the
        // value climbs from 0 to total.
        const qint64 total = qint64(apostas.size() + apuracao.acertos.size());
        const auto informa = [&](qint64 feito) {
            if (progresso)
                progresso(feito, total);
        };
        gravaMelhores(transaction, jogo, apostas, apuracao.melhores, informa);
        gravaAcertos(transaction, jogo, apuracao.acertos,
                     [&](qint64 feito) { informa(qint64(apostas.size()) + feito); });
        transaction.commit();
        informa(total);
        return apuracao.porAcertos;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    }
}

// Clears the checking rows of every pool on its own; returns false after showing the database
// error.
bool Conferencia::limpa()
{
    try {
        Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
        removeAcertos(transaction);
        transaction.commit();
        return true;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return false;
    }
}

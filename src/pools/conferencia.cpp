#include "pools/conferencia.h"

#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"

#include <algorithm>
#include <tuple>

namespace {

using namespace Conferencia;

// Checking rows per execution of the insert block.
constexpr int RowsPerBlock = 128;

const QString Observacao = QStringLiteral("Zephano");

std::vector<Aposta> leApostas(Fb::Transaction& transaction, int jogo)
{
    Fb::Statement select(
        transaction, QStringLiteral("SELECT PK_TAB_240_NUR, D1, D2, D3, D4, D5, D6 FROM TAB_240 "
                                    "WHERE FK_TAB_220_NUR = ?"));
    select.setInt(0, jogo);
    select.execute();
    std::vector<Aposta> apostas;
    while (select.fetch()) {
        std::array<int, 6> dezenas{};
        for (int i = 0; i < 6; ++i)
            dezenas[i] = int(select.intAt(1 + i));
        apostas.push_back({int(select.intAt(0)), mascara(dezenas)});
    }
    // Read in storage order and sorted here: an ORDER BY would walk the key index and fetch
    // the rows one by one, which costs a third more than the whole read.
    std::sort(apostas.begin(), apostas.end(),
              [](const Aposta& a, const Aposta& b) { return a.numero < b.numero; });
    return apostas;
}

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

// The best results are written set-wise, each bet row once: every execution updates a range of
// keys along the bets in key order, and a text parameter holds the values of every key of the
// range (an update by key lists would make the engine compare every row with every key of its
// list). A prize is read from the result row in the same statement, only for four hits or more.
namespace Melhores {

// Keys per range: four characters per key in a text of 8,000, the longest that passes in
// a UTF8 attachment.
constexpr int KeysPerRange = 2000;
// A value in base 64 as printable characters, from "0" on.
constexpr int Base = 64;
constexpr char Zero = '0';
// The fourth character holds the hits, plus this for the second draw of a contest.
constexpr int SecondDraw = 8;

// Character i (from 0) of the bet's four, as a number.
QString digit(int i)
{
    return QStringLiteral("(ASCII_VAL(SUBSTRING(:CODIGOS FROM 4 * (PK_TAB_240_NUR - :PRIMEIRA) + "
                          "%1 FOR 1)) - %2)")
        .arg(i + 1)
        .arg(int(Zero));
}

QString rangeBlock()
{
    const QString contest = QStringLiteral("(:BASE + %1 * %4 + %2 * %5 + %3)")
                                .arg(digit(0), digit(1), digit(2))
                                .arg(Base * Base)
                                .arg(Base);
    const QString hits = QStringLiteral("MOD(%1, %2)").arg(digit(3)).arg(SecondDraw);
    return QStringLiteral(
               "EXECUTE BLOCK (CODIGOS VARCHAR(8000) CHARACTER SET ASCII = ?, JOGO INTEGER = ?, "
               "PRIMEIRA INTEGER = ?, ULTIMA INTEGER = ?, BASE INTEGER = ?, SORTEIO1 INTEGER = ?, "
               "SORTEIO2 INTEGER = ?) AS BEGIN "
               "UPDATE TAB_240 SET CONF_CONC = %1, CONF_ACERTO = %2, CONF_PREMIO = CASE WHEN %2 "
               "< 4 THEN 0 ELSE (SELECT COALESCE(CASE %2 WHEN 4 THEN VAL_P24 WHEN 5 THEN VAL_P25 "
               "ELSE VAL_P26 END, 0) FROM TAB_100 WHERE CONCURSO = %1 AND SORTEIO = IIF(%3 >= %4, "
               ":SORTEIO2, :SORTEIO1)) END "
               // "+ 0" keeps the engine on the key range instead of every key of the pool.
               "WHERE FK_TAB_220_NUR + 0 = :JOGO AND PK_TAB_240_NUR BETWEEN :PRIMEIRA AND "
               ":ULTIMA; END")
        .arg(contest, hits, digit(3))
        .arg(SecondDraw);
}

// The contest (from the base), the draw and the hits of a bet in four characters.
void append(QByteArray& codes, int contest, bool secondDraw, int hits)
{
    codes += char(Zero + contest / (Base * Base) % Base);
    codes += char(Zero + contest / Base % Base);
    codes += char(Zero + contest % Base);
    codes += char(Zero + hits + (secondDraw ? SecondDraw : 0));
}

} // namespace Melhores

void gravaMelhores(Fb::Transaction& transaction, int jogo, int tipoJogo, int base,
                   const std::vector<Aposta>& apostas, const std::vector<Melhor>& melhores,
                   const std::function<void(qint64)>& feito)
{
    using namespace Melhores;
    const std::array<int, 2> codigos = codigosSorteio(tipoJogo);
    Fb::Statement block(transaction, rangeBlock());
    block.setInt(1, jogo);
    block.setInt(4, base);
    block.setInt(5, codigos[0]);
    block.setInt(6, codigos[1]);
    QByteArray codes;
    for (std::size_t first = 0; first < apostas.size();) {
        const int primeira = apostas[first].numero;
        codes.clear();
        std::size_t next = first;
        for (; next < apostas.size() && apostas[next].numero - primeira < KeysPerRange; ++next) {
            // Keys of other pools between this pool's bets keep a filler.
            while (codes.size() < 4 * (apostas[next].numero - primeira))
                append(codes, 0, false, 0);
            const Melhor& melhor = melhores[next];
            append(codes, melhor.concurso - base,
                   codigos[0] != codigos[1] && melhor.sorteio == codigos[1], melhor.acertos);
        }
        block.setText(0, QString::fromLatin1(codes));
        block.setInt(2, primeira);
        block.setInt(3, apostas[next - 1].numero);
        block.execute();
        feito(qint64(next));
        first = next;
    }
}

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

Conferencia::Dezenas Conferencia::mascara(const std::array<int, 6>& dezenas)
{
    Dezenas mascara = 0;
    for (int dezena : dezenas)
        if (dezena >= 1 && dezena <= 63)
            mascara |= Dezenas(1) << dezena;
    return mascara;
}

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
    // Without a draw every bet has no result: contest, hits and prize 0.
    apuracao.melhores.resize(apostas.size());
    for (const Sorteio& sorteio : sorteios) {
        for (std::size_t i = 0; i < apostas.size(); ++i) {
            const int hits = acertos(apostas[i].dezenas, sorteio.dezenas);
            const Money premio = sorteio.premio(hits);
            if (hits >= 3) {
                apuracao.acertos.push_back(
                    {apostas[i].numero, sorteio.concurso, sorteio.codigo, hits, premio});
                ++apuracao.porAcertos[hits];
            }
            Melhor& melhor = apuracao.melhores[i];
            if (hits >= melhor.acertos)
                melhor = {sorteio.concurso, sorteio.codigo, hits, premio};
        }
    }
    return apuracao;
}

std::array<int, 2> Conferencia::codigosSorteio(int tipoJogo)
{
    if (tipoJogo == Lottery::DuplaSena)
        return {1, 2};
    return {tipoJogo, tipoJogo};
}

int Conferencia::sorteiosPorConcurso(int tipoJogo)
{
    return tipoJogo == Lottery::DuplaSena ? 2 : 1;
}

int Conferencia::quantidadeApostas(TForm_Dados& dados, int jogo)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql(
        {"SELECT COUNT(PK_TAB_240_NUR)", "FROM TAB_240", "WHERE FK_TAB_220_NUR = :P_JOGO"});
    query.setParam(QStringLiteral("P_JOGO"), jogo);
    const int quantidade = query.open() && !query.eof() ? query.value(0).toInt() : 0;
    query.close();
    return quantidade;
}

bool Conferencia::existeResultado(TForm_Dados& dados, int concurso, int tipoJogo)
{
    SqlQuery& query = dados.SQQ_Res;
    query.setParam(QStringLiteral("PARM_CONC"), concurso);
    query.setParam(QStringLiteral("PARM_SORT"), codigosSorteio(tipoJogo)[0]);
    const bool existe = query.open() && !query.eof();
    query.close();
    return existe;
}

std::optional<Conferencia::Contagem> Conferencia::confere(TForm_Dados& dados, int jogo,
                                                          int tipoJogo, int inicial, int final,
                                                          const Progresso& progresso)
{
    try {
        Fb::Transaction transaction(dados.fastPath());
        removeAcertos(transaction);
        const std::vector<Aposta> apostas = leApostas(transaction, jogo);
        const std::vector<Sorteio> sorteios = leSorteios(transaction, tipoJogo, inicial, final);
        const Apuracao apuracao = apura(apostas, sorteios);
        const qint64 total = qint64(apostas.size() + apuracao.acertos.size());
        const auto informa = [&](qint64 feito) {
            if (progresso)
                progresso(feito, total);
        };
        // Contests are written from the first one read: far fewer than 64^3 contests apart.
        const int base = sorteios.empty() ? 0 : sorteios.front().concurso;
        informa(0);
        gravaMelhores(transaction, jogo, tipoJogo, base, apostas, apuracao.melhores, informa);
        gravaAcertos(transaction, jogo, apuracao.acertos,
                     [&](qint64 feito) { informa(qint64(apostas.size()) + feito); });
        // The last word of the progress comes before the commit: a stop asked then still
        // keeps the previous checking, and once committed nothing can undo the run.
        informa(total);
        transaction.commit();
        return apuracao.porAcertos;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    } catch (const RunCancelled&) {
        return std::nullopt;
    }
}

bool Conferencia::limpa(TForm_Dados& dados)
{
    try {
        Fb::Transaction transaction(dados.fastPath());
        removeAcertos(transaction);
        transaction.commit();
        return true;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return false;
    }
}

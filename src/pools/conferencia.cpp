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

// Checking rows per execution of a block of inserts or updates.
constexpr int RowsPerBlock = 128;

const QString Observacao = QStringLiteral("Zephano");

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
// A fourth character that leaves its key alone: a bet that holds its best result already, or
// a key of another pool.
constexpr int Keep = 2 * SecondDraw;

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
               ":ULTIMA AND %3 <> %5; END")
        .arg(contest, hits, digit(3))
        .arg(SecondDraw)
        .arg(Keep);
}

// The contest (from the base), the draw and the hits of a bet in four characters.
void append(QByteArray& codes, int contest, bool secondDraw, int hits)
{
    codes += char(Zero + contest / (Base * Base) % Base);
    codes += char(Zero + contest / Base % Base);
    codes += char(Zero + contest % Base);
    codes += char(Zero + hits + (secondDraw ? SecondDraw : 0));
}

void appendKeep(QByteArray& codes)
{
    codes += QByteArray(3, Zero);
    codes += char(Zero + Keep);
}

} // namespace Melhores

bool jaGuardado(const Aposta& aposta, const Melhor& melhor)
{
    return aposta.guardado && aposta.guardado->concurso == melhor.concurso &&
           aposta.guardado->acertos == melhor.acertos && aposta.guardado->premio == melhor.premio;
}

// Writes the best result of every bet that does not hold it already, in ranges of keys that
// start at such a bet.
void gravaMelhores(Fb::Transaction& transaction, int jogo, int tipoJogo, int base,
                   const std::vector<Aposta>& apostas, const std::vector<Melhor>& melhores,
                   const std::function<void(qint64)>& feito)
{
    using namespace Melhores;
    const std::array<int, 2> codigos = codigosSorteio(tipoJogo);
    const auto alterada = [&](std::size_t i) { return !jaGuardado(apostas[i], melhores[i]); };
    std::optional<Fb::Statement> block;
    QByteArray codes;
    std::size_t first = 0;
    while (first < apostas.size() && !alterada(first))
        ++first;
    while (first < apostas.size()) {
        const int primeira = apostas[first].numero;
        codes.clear();
        std::size_t next = first;
        std::size_t last = first;
        for (; next < apostas.size() && apostas[next].numero - primeira < KeysPerRange; ++next) {
            if (!alterada(next))
                continue;
            // Keys between that are left alone keep a filler.
            while (codes.size() < 4 * (apostas[next].numero - primeira))
                appendKeep(codes);
            const Melhor& melhor = melhores[next];
            append(codes, melhor.concurso - base,
                   codigos[0] != codigos[1] && melhor.sorteio == codigos[1], melhor.acertos);
            last = next;
        }
        if (!block) {
            block.emplace(transaction, rangeBlock());
            block->setInt(1, jogo);
            block->setInt(4, base);
            block->setInt(5, codigos[0]);
            block->setInt(6, codigos[1]);
        }
        block->setText(0, QString::fromLatin1(codes));
        block->setInt(2, primeira);
        block->setInt(3, apostas[last].numero);
        block->execute();
        while (next < apostas.size() && !alterada(next))
            ++next;
        feito(qint64(next));
        first = next;
    }
}

// The values of a checking row, as stored or to be stored.
struct Linha
{
    int jogo = 0;
    Acerto acerto;

    bool operator==(const Linha& other) const
    {
        return jogo == other.jogo && acerto.aposta == other.acerto.aposta &&
               acerto.concurso == other.acerto.concurso && acerto.sorteio == other.acerto.sorteio &&
               acerto.acertos == other.acerto.acertos && acerto.valor == other.acerto.valor;
    }
};

// A stored checking row of a number: its values, empty when one of them is empty or its remark
// is not the program's own.
struct Guardada
{
    bool existe = false;
    std::optional<Linha> linha;
};

// The stored checking rows numbered 1 to `quantidade`, by number less one.
std::vector<Guardada> leLinhas(Fb::Transaction& transaction, int quantidade)
{
    std::vector<Guardada> linhas(static_cast<std::size_t>(quantidade));
    Fb::Statement select(
        transaction,
        QStringLiteral("SELECT PK_TAB_250_NUR, FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                       "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, IIF(OBSERV = _WIN1252 '%1', 1, 0) "
                       "FROM TAB_250 WHERE PK_TAB_250_NUR BETWEEN 1 AND ?")
            .arg(Observacao));
    select.setInt(0, quantidade);
    select.execute();
    while (select.fetch()) {
        Guardada& guardada = linhas[std::size_t(select.intAt(0) - 1)];
        guardada.existe = true;
        bool vazio = select.intAt(7) != 1;
        for (int i = 1; i < 7; ++i)
            vazio = vazio || select.isNull(i);
        if (!vazio)
            guardada.linha = Linha{int(select.intAt(1)),
                                   {int(select.intAt(2)), int(select.intAt(3)),
                                    int(select.intAt(4)), int(select.intAt(6)), select.moneyAt(5)}};
    }
    return linhas;
}

// A block writing `rows` checking rows per execution by their numbers: inserted, or updated
// where a row of that number is stored.
QString linhasBlock(int rows, bool update)
{
    QStringList parameters;
    QStringList statements;
    for (int row = 0; row < rows; ++row) {
        parameters << QStringLiteral("K%1 INTEGER = ?, J%1 INTEGER = ?, A%1 INTEGER = ?, C%1 "
                                     "INTEGER = ?, S%1 SMALLINT = ?, V%1 NUMERIC(18,2) = ?, T%1 "
                                     "SMALLINT = ?")
                          .arg(row);
        statements << (update ? QStringLiteral("UPDATE TAB_250 SET FK_TAB_220_NUR = :J%1, "
                                               "FK_TAB_240_NUR = :A%1, CONF_CONC = :C%1, "
                                               "CONF_SORTEIO = :S%1, CONF_VALOR = :V%1, "
                                               "CONF_TIPO = :T%1, OBSERV = :OBS WHERE "
                                               "PK_TAB_250_NUR = :K%1;")
                              : QStringLiteral("INSERT INTO TAB_250 (PK_TAB_250_NUR, "
                                               "FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                                               "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV) "
                                               "VALUES (:K%1, :J%1, :A%1, :C%1, :S%1, :V%1, "
                                               ":T%1, :OBS);"))
                          .arg(row);
    }
    return QStringLiteral("EXECUTE BLOCK (OBS VARCHAR(30) = ?, %1) AS BEGIN %2 END")
        .arg(parameters.join(QStringLiteral(", ")), statements.join(QLatin1Char(' ')));
}

// Writes the given rows of `acertos` (indexes in order), a block of rows per execution; the
// last few rows go in a block of their own size.
void gravaLinhas(Fb::Transaction& transaction, int jogo, const std::vector<Acerto>& acertos,
                 const std::vector<std::size_t>& indices, bool update,
                 const std::function<void(qint64)>& feito)
{
    std::size_t next = 0;
    while (next < indices.size()) {
        const int rows = int(std::min(indices.size() - next, std::size_t(RowsPerBlock)));
        Fb::Statement block(transaction, linhasBlock(rows, update));
        block.setText(0, Observacao);
        while (indices.size() - next >= std::size_t(rows)) {
            for (int row = 0; row < rows; ++row) {
                const std::size_t i = indices[next++];
                const Acerto& acerto = acertos[i];
                const int first = 1 + row * 7;
                block.setInt(first, qint64(i) + 1);
                block.setInt(first + 1, jogo);
                block.setInt(first + 2, acerto.aposta);
                block.setInt(first + 3, acerto.concurso);
                block.setInt(first + 4, acerto.sorteio);
                block.setMoney(first + 5, acerto.valor);
                block.setInt(first + 6, acerto.acertos);
            }
            block.execute();
            feito(qint64(indices[next - 1]) + 1);
        }
    }
}

// The checking rows of every pool give way to this run's, numbered from 1 in their order and
// the numbering left at the last of them: a row stored with the same number and values stays,
// one with other values is updated, a missing one inserted, and any other row removed.
void gravaAcertos(Fb::Transaction& transaction, int jogo, const std::vector<Acerto>& acertos,
                  const std::function<void(qint64)>& feito)
{
    const int quantidade = int(acertos.size());
    Fb::Statement remove(transaction, QStringLiteral("DELETE FROM TAB_250 WHERE PK_TAB_250_NUR "
                                                     "NOT BETWEEN 1 AND ?"));
    remove.setInt(0, quantidade);
    remove.execute();
    const std::vector<Guardada> guardadas = leLinhas(transaction, quantidade);
    std::vector<std::size_t> alteradas;
    std::vector<std::size_t> novas;
    for (std::size_t i = 0; i < acertos.size(); ++i) {
        const Guardada& guardada = guardadas[i];
        if (!guardada.existe)
            novas.push_back(i);
        else if (!guardada.linha || !(*guardada.linha == Linha{jogo, acertos[i]}))
            alteradas.push_back(i);
    }
    gravaLinhas(transaction, jogo, acertos, alteradas, true, feito);
    gravaLinhas(transaction, jogo, acertos, novas, false, feito);
    Fb::Statement numbering(transaction, QStringLiteral("EXECUTE PROCEDURE PROC_TAB_250(?)"));
    numbering.setInt(0, quantidade);
    numbering.execute();
}

// The checking rows of every pool go and their numbering restarts at 1.
void removeAcertos(Fb::Transaction& transaction)
{
    Fb::Statement(transaction, QStringLiteral("DELETE FROM TAB_250")).execute();
    Fb::Statement(transaction, QStringLiteral("EXECUTE PROCEDURE PROC_TAB_250")).execute();
}

} // namespace

std::vector<Conferencia::Aposta> Conferencia::leApostas(Fb::Transaction& transaction, int jogo)
{
    Fb::Statement select(transaction,
                         QStringLiteral("SELECT PK_TAB_240_NUR, D1, D2, D3, D4, D5, D6, CONF_CONC, "
                                        "CONF_ACERTO, CONF_PREMIO FROM TAB_240 WHERE "
                                        "FK_TAB_220_NUR = ?"));
    select.setInt(0, jogo);
    select.execute();
    std::vector<Aposta> apostas;
    while (select.fetch()) {
        std::array<int, 6> dezenas{};
        for (int i = 0; i < 6; ++i)
            dezenas[i] = int(select.intAt(1 + i));
        Aposta aposta{int(select.intAt(0)), mascara(dezenas), {}};
        if (!select.isNull(7) && !select.isNull(8) && !select.isNull(9))
            aposta.guardado =
                Guardado{int(select.intAt(7)), int(select.intAt(8)), select.moneyAt(9)};
        apostas.push_back(aposta);
    }
    // Read in storage order and sorted here: an ORDER BY would walk the key index and fetch
    // the rows one by one, which costs a third more than the whole read.
    std::sort(apostas.begin(), apostas.end(),
              [](const Aposta& a, const Aposta& b) { return a.numero < b.numero; });
    return apostas;
}

std::vector<Conferencia::Sorteio> Conferencia::leSorteios(Fb::Transaction& transaction,
                                                          int tipoJogo, int inicial, int final)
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

std::array<int, 2> Conferencia::concursosDoJogo(TForm_Dados& dados, int jogo)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql(
        {"SELECT CONC_INICIAL, CONC_FINAL", "FROM TAB_220", "WHERE PK_TAB_220_NUR = :P_JOGO"});
    query.setParam(QStringLiteral("P_JOGO"), jogo);
    std::array<int, 2> concursos{};
    if (query.open() && !query.eof())
        concursos = {query.value(0).toInt(), query.value(1).toInt()};
    query.close();
    return concursos;
}

QString Conferencia::nomeSorteio(int codigo)
{
    if (Lottery::ofDrawCode(codigo).isMegaSena())
        return Lottery(Lottery::MegaSena).displayName();
    return QString::fromUtf8("%1º sorteio").arg(codigo);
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

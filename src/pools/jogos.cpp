/*
 * Reads and writes the pools table. Single-value reads, altera, exclui and eliminaApostasMarcadas
 * share SQQ_Jog_Aux. carregaJogo opens SQQ_Jog_Cons and jogoCarregado reads its current row, so
 * carregaJogo must run first. inclui only sets parameters on the prepared SQQ_Jog_Ins, and
 * atualizaTotais does the same on STP_Atualiza. seguinte and anterior keep no state: the caller
 * passes the bounds and a test for whether a number exists.
 */
#include "pools/jogos.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "pools/conversoes.h"

namespace {

// Gives 0 when the open fails or no row comes back. It also gives 0 for a NULL, which MIN and MAX
// return over an empty table, and that is how both bounds come out as 0 when there are no pools.
int singleValue(TForm_Dados& dados, const QStringList& sql)
{
    SqlQuery& query = dados.SQQ_Jog_Aux;
    query.setSql(sql);
    const int value = query.open() && !query.eof() ? query.value(0).toInt() : 0;
    query.close();
    return value;
}

// Prefixing "0" makes an empty or blank field parse as 0; "12" becomes "012", which is 12. Text
// that is not a number also gives 0, because toInt returns 0 when it fails.
int fromZeroPrefixed(const QString& text)
{
    return (QStringLiteral("0") + text.trimmed()).toInt();
}

} // namespace

int Jogos::menorJogo(TForm_Dados& dados)
{
    return singleValue(dados, {"SELECT MIN (PK_TAB_220_NUR)", "FROM TAB_220"});
}

int Jogos::maiorJogo(TForm_Dados& dados)
{
    return singleValue(dados, {"SELECT MAX (PK_TAB_220_NUR)", "FROM TAB_220"});
}

bool Jogos::carregaJogo(TForm_Dados& dados, int numero)
{
    SqlQuery& query = dados.SQQ_Jog_Cons;
    query.close();
    query.setParam(QStringLiteral("PARM_NUR"), numero);
    // A failed open and an empty result both report the pool as missing.
    return query.open() && !query.eof();
}

Jogos::Jogo Jogos::jogoCarregado(TForm_Dados& dados)
{
    const SqlQuery& query = dados.SQQ_Jog_Cons;
    Jogo jogo;
    // With no open row, a default Jogo with numero 0 is returned.
    if (!query.isActive() || query.eof())
        return jogo;
    jogo.numero = query.value(0).toInt();
    jogo.descricao = query.value(1).toString().trimmed();
    jogo.tipoJogo = query.value(2).toInt();
    jogo.data = query.value(3).toDate();
    // Counts, contests and money stay as QVariant, so a NULL column stays null instead of becoming
    // 0.
    jogo.concursoInicial = query.value(4);
    jogo.concursoFinal = query.value(5);
    jogo.quantApostas = query.value(6);
    jogo.quantJogadores = query.value(7);
    jogo.quantCotas = query.value(8);
    jogo.valorBolao = query.value(9);
    jogo.valorCota = query.value(10);
    jogo.valorPremio = query.value(11);
    jogo.observ = query.value(12).toString().trimmed();
    return jogo;
}

int Jogos::seguinte(int atual, int menor, int maior, const std::function<bool(int)>& existe)
{
    // A lowest number of 0 means there are no pools, so nothing can be browsed.
    if (menor <= 0 || maior < menor)
        return 0;
    int numero = atual;
    // One lap at most: a number that is found, or none when every pool has gone meanwhile.
    for (int steps = maior - menor + 1; steps >= 0; --steps) {
        // Past maior the walk wraps to menor; an atual outside the range starts at one end.
        numero = numero + 1 > maior ? menor : numero + 1;
        if (existe(numero))
            return numero;
    }
    return 0;
}

int Jogos::anterior(int atual, int menor, int maior, const std::function<bool(int)>& existe)
{
    if (menor <= 0 || maior < menor)
        return 0;
    int numero = atual;
    for (int steps = maior - menor + 1; steps >= 0; --steps) {
        // Mirror of seguinte: below menor the walk wraps to maior.
        numero = numero - 1 < menor ? maior : numero - 1;
        if (existe(numero))
            return numero;
    }
    return 0;
}

bool Jogos::inclui(TForm_Dados& dados, const NovoJogo& jogo)
{
    SqlQuery& query = dados.SQQ_Jog_Ins;
    query.setParam(0, jogo.descricao);
    query.setParam(1, jogo.tipoJogo);
    query.setParam(2, jogo.data);
    // Unlike altera, a contest that is not a number is stored as 0 rather than refused.
    query.setParam(3, fromZeroPrefixed(jogo.concursoInicial));
    query.setParam(4, fromZeroPrefixed(jogo.concursoFinal));
    query.setParam(5, jogo.observ);
    return query.execSql();
}

bool Jogos::altera(TForm_Dados& dados, int numero, const QString& descricao, const QDate& data,
                   const QString& concursoInicial, const QString& concursoFinal,
                   const QString& observ)
{
    // Both contests are checked before any write, and only the first bad one is reported.
    for (const QString& text : {concursoInicial, concursoFinal}) {
        if (!Conversoes::inteiro(text)) {
            MessageService::error(Conversoes::inteiroInvalido(text));
            return false;
        }
    }
    SqlQuery& query = dados.SQQ_Jog_Aux;
    query.setSql({"UPDATE TAB_220", "SET DESCRICAO = :P_DES", ", DTA_JOGO = :P_DTA",
                  ", CONC_INICIAL = :P_INI", ", CONC_FINAL = :P_FIM", ", OBSERV = :P_OBS",
                  "WHERE PK_TAB_220_NUR = :P_NUR"});
    query.setParam(QStringLiteral("P_DES"), descricao);
    query.setParam(QStringLiteral("P_DTA"), data);
    // Both values were checked above, so each optional holds a number here.
    query.setParam(QStringLiteral("P_INI"), *Conversoes::inteiro(concursoInicial));
    query.setParam(QStringLiteral("P_FIM"), *Conversoes::inteiro(concursoFinal));
    query.setParam(QStringLiteral("P_OBS"), observ);
    query.setParam(QStringLiteral("P_NUR"), numero);
    return query.execSql();
}

bool Jogos::exclui(TForm_Dados& dados, int numero)
{
    // If no transaction can be started, nothing is deleted.
    if (!dados.beginTransaction())
        return false;
    SqlQuery& query = dados.SQQ_Jog_Aux;
    // The bets and participants that name the pool in FK_TAB_220_NUR are deleted first, and the
    // pool row last.
    for (const QStringList& sql :
         {QStringList{"DELETE FROM TAB_240", "WHERE FK_TAB_220_NUR = :P_JOG"},
          QStringList{"DELETE FROM TAB_230", "WHERE FK_TAB_220_NUR = :P_JOG"},
          QStringList{"DELETE FROM TAB_220", "WHERE PK_TAB_220_NUR = :P_JOG"}}) {
        query.setSql(sql);
        query.setParam(QStringLiteral("P_JOG"), numero);
        if (!query.execSql()) {
            // Rolling back restores any deletes already done in this loop.
            dados.rollback();
            return false;
        }
    }
    // The result depends on the commit as well, not only on the deletes.
    return dados.commit();
}

bool Jogos::eliminaApostasMarcadas(TForm_Dados& dados, int numero)
{
    SqlQuery& query = dados.SQQ_Jog_Aux;
    // Only rows whose CONF_ACERTO holds the marker -99 are removed; the pool's other bets stay.
    query.setSql({"DELETE FROM TAB_240", "WHERE FK_TAB_220_NUR = :P_JOG", "AND CONF_ACERTO = -99"});
    query.setParam(QStringLiteral("P_JOG"), numero);
    return query.execSql();
}

bool Jogos::atualizaTotais(TForm_Dados& dados, int numero)
{
    SqlQuery& query = dados.STP_Atualiza;
    // The action code "UPD" is the only parameter besides the pool number.
    query.setParam(QStringLiteral("P_ACAO"), QStringLiteral("UPD"));
    query.setParam(QStringLiteral("P_NUM_BOLAO"), numero);
    return query.execSql();
}

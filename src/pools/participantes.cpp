/*
 * Builds what the participants window shows and stores. It provides the list of players to offer
 * from SDS_Particip_Selec and parses share counts from typed text. It splits the prize using the
 * pool's prize and share value, and it runs the TAB_230 insert, update and delete. Each item
 * carries the player number before the separator, so jogadorDoItem can read it back from the
 * chosen text. premios reads the pool's two values on SQQ_Aux and passes them, with each row's
 * shares and paid flag, to PrizeShares::split.
 */
#include "pools/participantes.h"

#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "pools/conversoes.h"

namespace {

// The same separator is used to build items and to parse them, so changing it affects both.
const QString Separador = QStringLiteral(" : ");

// converted is the text that is parsed and quoted in a parse error, and typed is echoed in the
// negative-count message. erro must point to a string whenever the count fails.
std::optional<int> shares(const QString& converted, const QString& typed, QString* erro)
{
    const std::optional<int> count = Conversoes::inteiro(converted);
    if (!count) {
        *erro = Conversoes::inteiroInvalido(converted);
        return std::nullopt;
    }
    // A negative count would make the share value of the pool negative.
    if (*count < 0) {
        *erro = QString::fromUtf8("A quantidade de cotas não pode ser negativa: %1.").arg(typed);
        return std::nullopt;
    }
    return count;
}

} // namespace

QString Participantes::itemNenhum()
{
    // The digits before the separator parse to 0, which stands for no player.
    return QString::fromUtf8("000 : Nenhum jogador a ser incluído.");
}

QStringList Participantes::jogadoresOferecidos(TForm_Dados& dados, int jogo)
{
    RowSet& selecao = *dados.SDS_Particip_Selec;
    selecao.setParam(QStringLiteral("PARM_NUR_JOG"), jogo);
    QStringList items;
    if (selecao.open()) {
        for (int row = 0; row < selecao.rowCount(); ++row)
            items << ZerosEsquerda(selecao.value(row, 0).toInt(), 6) + Separador +
                         selecao.value(row, 1).toString();
    }
    // Closed even after a failed open, which yields an empty list.
    selecao.close();
    return items;
}

int Participantes::jogadorDoItem(const QString& item)
{
    // If there is no separator, left(-1) keeps the whole text, which is parsed as a whole.
    return item.left(item.indexOf(Separador)).toInt();
}

std::optional<int> Participantes::cotasIncluir(const QString& text, QString* erro)
{
    return shares(text, text, erro);
}

std::optional<int> Participantes::cotasAlterar(const QString& text, QString* erro)
{
    // "12" becomes "000012", which is 12, and an empty field becomes "0000", which is 0.
    return shares(QStringLiteral("0000") + text.trimmed(), text, erro);
}

PrizeShares::Split Participantes::premios(TForm_Dados& dados, int jogo, const RowSet& participantes)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql(
        {"SELECT VAL_PREMIO , VAL_COTA", "FROM TAB_220", "WHERE PK_TAB_220_NUR = :P_JOGO"});
    query.setParam(QStringLiteral("P_JOGO"), jogo);
    // Both values keep their defaults when the pool row cannot be read.
    Money premio;
    Money cota;
    if (query.open() && !query.eof()) {
        premio = query.money(0);
        cota = query.money(1);
    }
    query.close();
    QList<PrizeShares::Participant> cotas;
    for (int row = 0; row < participantes.rowCount(); ++row)
        cotas << PrizeShares::Participant{participantes.value(row, 2).toInt(),
                                          participantes.value(row, 3).toString() ==
                                              QLatin1String("SIM")};
    return PrizeShares::split(premio, cota, cotas);
}

QStringList Participantes::textosTotais(const PrizeShares::Split& premios)
{
    return {QStringLiteral("Resto - R$: ") + premios.remainder.toDisplayText(),
            QStringLiteral("Total SIM - R$: ") + premios.paid.toDisplayText(),
            QStringLiteral("Total NAO - R$: ") + premios.unpaid.toDisplayText()};
}

bool Participantes::inclui(TForm_Dados& dados, int jogo, int jogador, int cotas, bool pago)
{
    SqlQuery& query = dados.SQQ_Particip_Aux;
    query.setSql({"INSERT INTO TAB_230 (", "FK_TAB_220_NUR ,", "FK_TAB_210_NUR ,", "QTD_COTAS ,",
                  "IND_PAGTO )", "VALUES (", ":P_NUR_JOGO ,", ":P_NUR_PART ,", ":P_QTD_COTAS ,",
                  ":P_IND_PAGTO )"});
    query.setParam(QStringLiteral("P_NUR_JOGO"), jogo);
    query.setParam(QStringLiteral("P_NUR_PART"), jogador);
    query.setParam(QStringLiteral("P_QTD_COTAS"), cotas);
    // The paid flag is stored as 1 or 0.
    query.setParam(QStringLiteral("P_IND_PAGTO"), pago ? 1 : 0);
    return query.execSql();
}

bool Participantes::altera(TForm_Dados& dados, int participacao, int cotas, bool pago)
{
    SqlQuery& query = dados.SQQ_Particip_Aux;
    query.setSql({"UPDATE TAB_230", "SET", "QTD_COTAS = :P_QTD_COTAS ,", "IND_PAGTO = :P_IND_PAGTO",
                  "WHERE", "    PK_TAB_230_NUR = :P_NUR_PART"});
    query.setParam(QStringLiteral("P_QTD_COTAS"), cotas);
    query.setParam(QStringLiteral("P_IND_PAGTO"), pago ? 1 : 0);
    query.setParam(QStringLiteral("P_NUR_PART"), participacao);
    return query.execSql();
}

bool Participantes::exclui(TForm_Dados& dados, int participacao)
{
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql({"DELETE FROM TAB_230", "WHERE PK_TAB_230_NUR = :P_PART"});
    query.setParam(QStringLiteral("P_PART"), participacao);
    return query.execSql();
}

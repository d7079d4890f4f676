/*
 * Turns a player typed in the entry dialog, or read from a row of the people list, into the values
 * stored in TAB_210, and runs the registry's statements. Every statement here uses the one shared
 * SQQ_Pes_Aux query, so each function sets its own SQL and parameters and must finish before the
 * next begins. comPadroes fills the defaults that grava then stores. outroComCpf and participa are
 * checks that can run before saving or deleting, and exclui calls participa itself. localiza only
 * searches rows already loaded and does not touch the database.
 */
#include "pools/jogadores.h"

#include "data/Unid_Dados.h"
#include "data/row_set.h"
#include "data/shared_routines.h"

namespace {
// The CPF stored when the typed one fails its check; outroComCpf skips it, so players holding it
// are never reported as duplicates.
const QString CpfPadrao = QStringLiteral("00000000191");

// Only an empty text falls back; a text of spaces is kept as it is.
QString orDefault(const QString& text, const char* fallback)
{
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}
} // namespace

QString Jogadores::cpfGravado(const QString& typed)
{
    // Eleven zeros go in front of the trimmed text and the last eleven characters are kept, so
    // "123" becomes "00000000123", and a longer text keeps only its last eleven.
    const QString padded = (RepeteCaracter(QLatin1Char('0'), 11) + typed.trimmed()).right(11);
    // When the check passes, the text is returned exactly as typed, untrimmed and unpadded, not
    // the padded form that was checked.
    return ValidaCPF(padded) ? typed : CpfPadrao;
}

Jogadores::Jogador Jogadores::comPadroes(Jogador jogador)
{
    jogador.cpf = cpfGravado(jogador.cpf);
    jogador.banco = orDefault(jogador.banco, "1");
    jogador.agencia = orDefault(jogador.agencia, "1");
    jogador.conta = orDefault(jogador.conta, "1");
    jogador.telefone = orDefault(jogador.telefone, "0");
    return jogador;
}

Jogadores::Jogador Jogadores::daLinha(const RowSet& pessoas, int row)
{
    // Columns are read by position; column 0 is never read here.
    const auto text = [&](int column) { return pessoas.value(row, column).toString(); };
    Jogador jogador;
    jogador.nome = text(1);
    jogador.cpf = text(2);
    // An empty date column gives an invalid QDate, which grava stores as null again. For the sex
    // column below, every value except a trimmed "M" reads as female, an empty one included.
    jogador.dataNascimento = pessoas.value(row, 3).toDate();
    // CHAR columns arrive padded to their width.
    jogador.feminino = text(4).trimmed() != QLatin1String("M");
    jogador.telefone = text(5);
    jogador.banco = text(6);
    jogador.agencia = text(7);
    jogador.conta = text(8);
    jogador.email = text(9);
    jogador.observ = text(10);
    return jogador;
}

bool Jogadores::grava(TForm_Dados& dados, int chave, const Jogador& typed)
{
    // Defaults are applied here, so raw typed values are never written.
    const Jogador jogador = comPadroes(typed);
    SqlQuery& query = dados.SQQ_Pes_Aux;
    query.clear();
    // A key of 0 means a new player; the INSERT lists no key column, so the database supplies
    // PK_TAB_210_NUR.
    if (chave == 0)
        query.setSql({"INSERT INTO TAB_210 (",
                      "NOME ,",
                      "CPF ,",
                      "DTA_NASC ,",
                      "SEXO ,",
                      "TELEFONE ,",
                      "COD_BANCO ,",
                      "COD_AGENC ,",
                      "COD_CONTA ,",
                      "EMAIL,",
                      "OBSERV )",
                      "VALUES (",
                      ":P_NOME ,",
                      ":P_CPF ,",
                      ":P_DTA_NASC ,",
                      ":P_SEXO ,",
                      ":P_FONE ,",
                      ":P_COD_BANCO ,",
                      ":P_COD_AGENC ,",
                      ":P_COD_CONTA ,",
                      ":P_EMAIL ,",
                      ":P_OBSERV )"});
    else
        query.setSql({"UPDATE TAB_210", "SET NOME      = :P_NOME ,", "    CPF       = :P_CPF ,",
                      "    DTA_NASC  = :P_DTA_NASC ,", "    SEXO      = :P_SEXO ,",
                      "    TELEFONE  = :P_FONE ,", "    COD_BANCO = :P_COD_BANCO ,",
                      "    COD_AGENC = :P_COD_AGENC ,", "    COD_CONTA = :P_COD_CONTA ,",
                      "    EMAIL     = :P_EMAIL ,", "    OBSERV    = :P_OBSERV",
                      "WHERE PK_TAB_210_NUR = :P_NUR"});
    // Parameters are set by position, in the placeholders' order, which is the same in both
    // statements. Only the UPDATE has an eleventh placeholder, P_NUR, so index 10 is set only for
    // a nonzero key.
    query.setParam(0, jogador.nome);
    query.setParam(1, jogador.cpf);
    // No birth date picked is stored as none.
    query.setParam(2, jogador.dataNascimento.isValid() ? QVariant(jogador.dataNascimento)
                                                       : QVariant(QMetaType::fromType<QDate>()));
    query.setParam(3, jogador.feminino ? QStringLiteral("F") : QStringLiteral("M"));
    query.setParam(4, jogador.telefone);
    query.setParam(5, jogador.banco);
    query.setParam(6, jogador.agencia);
    query.setParam(7, jogador.conta);
    query.setParam(8, jogador.email);
    query.setParam(9, jogador.observ);
    if (chave != 0)
        query.setParam(10, chave);
    return query.execSql();
}

QString Jogadores::outroComCpf(TForm_Dados& dados, const QString& cpf, int chave)
{
    // An empty CPF or the placeholder returns at once without a query, because many players can
    // share them.
    if (cpf.trimmed().isEmpty() || cpf == CpfPadrao)
        return {};
    SqlQuery& query = dados.SQQ_Pes_Aux;
    query.setSql({"SELECT PK_TAB_210_NUR, NOME", "FROM TAB_210", "WHERE CPF = :P_CPF",
                  "AND PK_TAB_210_NUR <> :P_NUR", "ORDER BY 1"});
    query.setParam(QStringLiteral("P_CPF"), cpf);
    query.setParam(QStringLiteral("P_NUR"), chave);
    QString outro;
    // Only the first row is used; a failed open reads as no other player.
    if (query.open() && !query.eof())
        outro = QString::fromUtf8("%1 (código %2)")
                    .arg(query.value(1).toString())
                    .arg(query.value(0).toInt());
    // Closing frees the shared query for the next statement.
    query.close();
    return outro;
}

bool Jogadores::participa(TForm_Dados& dados, int chave)
{
    SqlQuery& query = dados.SQQ_Pes_Aux;
    query.setSql({"SELECT COUNT(*)", "FROM TAB_230", "WHERE FK_TAB_210_NUR = :P_NUR"});
    query.setParam(QStringLiteral("P_NUR"), chave);
    // A failed open counts as taking part in no pool.
    const bool takesPart = query.open() && query.value(0).toInt() > 0;
    query.close();
    return takesPart;
}

Jogadores::Exclusao Jogadores::exclui(TForm_Dados& dados, int chave)
{
    // A player found in TAB_230 is refused before any DELETE is sent.
    if (participa(dados, chave))
        return Exclusao::Participa;
    SqlQuery& query = dados.SQQ_Pes_Aux;
    query.setSql({"DELETE FROM TAB_210", "WHERE PK_TAB_210_NUR = :P_NUR"});
    query.setParam(QStringLiteral("P_NUR"), chave);
    return query.execSql() ? Exclusao::Excluido : Exclusao::Falhou;
}

int Jogadores::localiza(const RowSet& pessoas, const QString& trecho, int inicio)
{
    const QString wanted = trecho.trimmed();
    const int rows = pessoas.rowCount();
    if (wanted.isEmpty() || rows == 0)
        return -1;
    // Each row is visited once, starting at inicio and wrapping. With 5 rows and inicio 3 the
    // order is 3, 4, 0, 1, 2, and inicio 7 starts at 2. A negative inicio starts at 0.
    for (int step = 0; step < rows; ++step) {
        const int row = (qMax(inicio, 0) + step) % rows;
        // Column 1 is the name, as in daLinha.
        if (pessoas.value(row, 1).toString().contains(wanted, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

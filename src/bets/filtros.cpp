/*
 * Keeps the per-lottery filter rows of TAB_310, turns them into in-memory rules, and applies those
 * rules to bets. A bet is a 64-bit mask with bit d set for number d. Slip lines and columns are
 * precomputed masks, so each rule is a popcount, a bit scan or an AND. FilterSet::load reads the
 * active rows, and add compiles each row into a Rule. passes and rejections then run without
 * database access. carrega, salva, LocalizaFiltro and the Inclui/Altera pair read and write the
 * raw rows. marca applies a rejection test to a pool's stored bets and flags them with CONF_ACERTO
 * = -99 inside one transaction.
 */
#include "bets/filtros.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"

#include <QtAlgorithms>

#include <functional>

namespace {

struct Descricao
{
    int codigo;
    const char* legenda;
    const char* dica;
};

// The codes are distinct powers of two, so rejections can OR several of them into one value and
// each can still be recovered.
constexpr std::array<Descricao, 9> Descricoes{{
    {1, "001: Menor Dezena", "A menor dezena deve estar entre..."},
    {2, "002: Maior Dezena", "A maior dezena deve estar entre..."},
    {4, "004: Dezenas por Linha", "Quantidade de dezenas por linha."},
    {8, "008: Dezenas por Coluna", "Quantidade de dezenas por coluna."},
    {16, "016: Número de Linhas", "Número de linhas por aposta."},
    {32, "032: Número de Colunas", "Número de colunas por aposta."},
    {64, "064: Sequência de Dezenas", "Números em sequência..."},
    {128, "128: Apostas com as Linhas", "Eliminar apostas com as Linhas..."},
    {256, "256: Apostas com as Colunas", "Eliminar apostas com as Colunas..."},
}};

// A linear search over the nine entries. It returns nullptr for an unknown code, and add relies on
// that to drop such rows.
const Descricao* descricao(int codigo)
{
    for (const Descricao& d : Descricoes)
        if (d.codigo == codigo)
            return &d;
    return nullptr;
}

constexpr Filtros::Mascara bit(int number)
{
    return Filtros::Mascara(1) << number;
}

// The numbers of slip line i (0..5): 10i+1 .. 10i+10.
constexpr Filtros::Mascara lineMask(int line)
{
    Filtros::Mascara mask = 0;
    for (int d = line * 10 + 1; d <= line * 10 + 10; ++d)
        mask |= bit(d);
    return mask;
}

// The numbers of slip column i (0..9): i+1, i+11, ... i+51.
constexpr Filtros::Mascara columnMask(int column)
{
    Filtros::Mascara mask = 0;
    // Column 3, for example, covers 4, 14, 24 and so on, up to Lottery::MaxNumber.
    for (int d = column + 1; d <= Lottery::MaxNumber; d += 10)
        mask |= bit(d);
    return mask;
}

constexpr std::array<Filtros::Mascara, 6> Lines{lineMask(0), lineMask(1), lineMask(2),
                                                lineMask(3), lineMask(4), lineMask(5)};
constexpr std::array<Filtros::Mascara, 10> Columns{
    columnMask(0), columnMask(1), columnMask(2), columnMask(3), columnMask(4),
    columnMask(5), columnMask(6), columnMask(7), columnMask(8), columnMask(9)};

bool within(int value, int min, int max)
{
    return value >= min && value <= max;
}

// Every non-empty group holds min..max of the bet's numbers.
template <std::size_t N>
bool groupsWithin(const std::array<Filtros::Mascara, N>& groups, Filtros::Mascara bet, int min,
                  int max)
{
    for (Filtros::Mascara group : groups) {
        const int count = int(qPopulationCount(bet & group));
        // Groups the bet does not touch are skipped. A minimum of 1 therefore never rejects a bet
        // for the lines or columns it leaves empty.
        if (count != 0 && !within(count, min, max))
            return false;
    }
    return true;
}

template <std::size_t N>
int groupsUsed(const std::array<Filtros::Mascara, N>& groups, Filtros::Mascara bet)
{
    int used = 0;
    for (Filtros::Mascara group : groups)
        used += (bet & group) != 0;
    return used;
}

// The longest run of consecutive numbers: each step keeps the numbers whose predecessor is
// also held, so the number of steps until nothing is left is the longest run.
int longestRun(Filtros::Mascara bet)
{
    // Example with {3,4,5,9}: the first step leaves {3,4}, the second {3}, and the third nothing,
    // giving a run of 3. An empty bet gives 0.
    int run = 0;
    while (bet != 0) {
        bet &= bet >> 1;
        ++run;
    }
    return run;
}

template <std::size_t N>
Filtros::Mascara marked(const std::array<Filtros::Mascara, N>& groups, const QString& flags)
{
    Filtros::Mascara mask = 0;
    // Character i marks group i. A shorter string leaves the remaining groups unmarked, and
    // characters beyond N are ignored.
    for (std::size_t i = 0; i < N && int(i) < flags.size(); ++i)
        if (flags[int(i)] == QLatin1Char('1'))
            mask |= groups[i];
    return mask;
}

QString textoFiltro(const QVariant& value)
{
    // Surrounding whitespace is removed so that stored values compare equal to "S" and to the
    // marks strings.
    return value.toString().trimmed();
}

bool grava(TForm_Dados& dados, const QStringList& sql, int tipo, int codigo, int minimo,
           const QString& descricao, const QString& ativo, const QString& marcas, int maximo)
{
    // Both insert and update share SQQ_Aux and the same seven parameters. This function returns
    // false when nothing was written, even without an error, and salva tells the two cases apart
    // through lastError.
    SqlQuery& query = dados.SQQ_Aux;
    query.setSql(sql);
    query.setParam(QStringLiteral("P_TIP"), tipo);
    query.setParam(QStringLiteral("P_COD"), codigo);
    query.setParam(QStringLiteral("P_MIN"), minimo);
    query.setParam(QStringLiteral("P_MAX"), maximo);
    query.setParam(QStringLiteral("P_TEX"), marcas);
    query.setParam(QStringLiteral("P_IND"), ativo);
    query.setParam(QStringLiteral("P_DES"), descricao);
    return query.execSql() && query.rowsAffected() > 0;
}

struct ApostaGravada
{
    qint64 numero;
    Apostas::Dezenas dezenas;
};

// The bets of a pool with their numbers, in the given order.
std::vector<ApostaGravada> apostasDoJogo(Fb::Transaction& transaction, int jogo,
                                         const QString& ordem)
{
    Fb::Statement select(transaction,
                         QStringLiteral("SELECT PK_TAB_240_NUR, D1, D2, D3, D4, D5, D6 FROM "
                                        "TAB_240 WHERE FK_TAB_220_NUR = ?") +
                             ordem);
    select.setInt(0, jogo);
    select.execute();
    std::vector<ApostaGravada> apostas;
    while (select.fetch()) {
        ApostaGravada aposta{select.intAt(0), {}};
        for (int i = 0; i < 6; ++i)
            aposta.dezenas[i] = int(select.intAt(i + 1));
        apostas.push_back(aposta);
    }
    return apostas;
}

std::optional<int> marca(
    TForm_Dados& dados, int jogo, const QString& ordem,
    const std::function<bool(const ApostaGravada& aposta, const ApostaGravada* anterior)>& rejeita)
{
    try {
        Fb::Transaction transaction(dados.fastPath());
        // All the bets are read before any update runs. The update statement is then prepared once
        // and rebound for each bet in the same transaction.
        const std::vector<ApostaGravada> apostas = apostasDoJogo(transaction, jogo, ordem);
        Fb::Statement update(transaction,
                             QStringLiteral("UPDATE TAB_240 SET CONF_ACERTO = -99 WHERE "
                                            "PK_TAB_240_NUR = ?"));
        int marcadas = 0;
        for (std::size_t i = 0; i < apostas.size(); ++i) {
            // The predicate receives the previous bet in the read order, or null for the first
            // one, so comparisons between neighbours work.
            if (!rejeita(apostas[i], i == 0 ? nullptr : &apostas[i - 1]))
                continue;
            update.setInt(0, apostas[i].numero);
            update.execute();
            ++marcadas;
        }
        // Commit is reached only when every update succeeded. Any Fb::Error instead reports the
        // message and returns no value.
        transaction.commit();
        return marcadas;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    }
}

const QStringList UpdateSql{"UPDATE TAB_310",
                            "SET PARM_MIN = :P_MIN",
                            "  , PARM_MAX = :P_MAX",
                            "  , PARM_STR = :P_TEX",
                            "  , IND_ATIVO = :P_IND",
                            "  , DESCRICAO = :P_DES",
                            "WHERE TIP_FILTRO = :P_TIP",
                            "  AND COD_FILTRO = :P_COD"};
const QStringList InsertSql{"INSERT INTO TAB_310",
                            "( TIP_FILTRO",
                            ", COD_FILTRO",
                            ", DESCRICAO",
                            ", PARM_MIN",
                            ", PARM_MAX",
                            ", PARM_STR",
                            ", IND_ATIVO )",
                            "VALUES (:P_TIP, :P_COD, :P_DES, :P_MIN, :P_MAX, :P_TEX, :P_IND )"};

} // namespace

QString Filtros::legenda(int codigo)
{
    const Descricao* d = descricao(codigo);
    return d ? QString::fromUtf8(d->legenda) : QString();
}

QString Filtros::dica(int codigo)
{
    const Descricao* d = descricao(codigo);
    return d ? QString::fromUtf8(d->dica) : QString();
}

Filtros::Mascara Filtros::mascara(const Apostas::Dezenas& aposta)
{
    Mascara mask = 0;
    for (int d : aposta)
        if (d >= 1 && d <= 63)
            mask |= bit(d);
    return mask;
}

std::optional<Filtros::FilterSet> Filtros::FilterSet::load(TForm_Dados& dados, int lottery)
{
    SqlQuery& query = dados.SQQ_Filtro;
    // SQQ_Filtro is shared with LocalizaFiltro, so any previous result is closed before the SQL is
    // replaced.
    query.close();
    query.setSql({"SELECT COD_FILTRO, PARM_MIN, PARM_MAX, PARM_STR", "FROM TAB_310",
                  "WHERE TIP_FILTRO = :P_TIP", "AND IND_ATIVO = :P_ATV"});
    query.setParam(QStringLiteral("P_TIP"), lottery);
    query.setParam(QStringLiteral("P_ATV"), QStringLiteral("S"));
    if (!query.open())
        return std::nullopt;
    FilterSet filters;
    for (; !query.eof(); query.next()) {
        Filtro filtro;
        filtro.codigo = query.value(0).toInt();
        filtro.minimo = query.value(1).toInt();
        filtro.maximo = query.value(2).toInt();
        filtro.marcas = textoFiltro(query.value(3));
        filtro.ativo = true;
        // Only active rows are read. add discards any code outside the nine known ones.
        filters.add(filtro);
    }
    query.close();
    return filters;
}

void Filtros::FilterSet::add(const Filtro& filtro)
{
    if (!descricao(filtro.codigo))
        return;
    Mascara forbidden = 0;
    // Only codes 128 and 256 use a forbidden mask. Every other rule keeps 0 there and is judged by
    // min and max instead.
    if (filtro.codigo == 128)
        forbidden = marked(Lines, filtro.marcas);
    else if (filtro.codigo == 256)
        forbidden = marked(Columns, filtro.marcas);
    m_rules.push_back({filtro.codigo, filtro.minimo, filtro.maximo, forbidden});
}

// The group counts are population counts: the x86-64 baseline has no popcount instruction, so
// a second copy that uses it is chosen at load time where the processor has one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
bool Filtros::FilterSet::rulePasses(const Rule& rule, Mascara bet)
{
    switch (rule.code) {
    case 1:
        // Bit d stands for number d, so the trailing zeros give the smallest number. Example: {5,
        // 12, ...} yields 5.
        return within(int(qCountTrailingZeroBits(bet)), rule.min, rule.max);
    case 2:
        // The index of the highest set bit is the largest number. For a largest number of 58 there
        // are 5 leading zeros, and 63-5 = 58.
        return within(63 - int(qCountLeadingZeroBits(bet)), rule.min, rule.max);
    case 4:
        return groupsWithin(Lines, bet, rule.min, rule.max);
    case 8:
        return groupsWithin(Columns, bet, rule.min, rule.max);
    case 16:
        return within(groupsUsed(Lines, bet), rule.min, rule.max);
    case 32:
        return within(groupsUsed(Columns, bet), rule.min, rule.max);
    case 64:
        return within(longestRun(bet), rule.min, rule.max);
    // add stores only the nine known codes, so only 128 and 256 reach this branch. The bet fails
    // when it holds any number of a marked line or column.
    default: // 128, 256
        return (bet & rule.forbidden) == 0;
    }
}

bool Filtros::FilterSet::passes(Mascara bet) const
{
    // Stops at the first failing rule, which is cheaper than rejections when only a yes or no is
    // needed.
    for (const Rule& rule : m_rules)
        if (!rulePasses(rule, bet))
            return false;
    return true;
}

int Filtros::FilterSet::rejections(Mascara bet) const
{
    int codes = 0;
    // Every rule is evaluated here. Example: failing codes 2 and 64 gives 66, and 0 means the bet
    // passes.
    for (const Rule& rule : m_rules)
        if (!rulePasses(rule, bet))
            codes |= rule.code;
    return codes;
}

bool Filtros::LocalizaFiltro(TForm_Dados& dados, int tipo, int codigo, int estado)
{
    SqlQuery& query = dados.SQQ_Filtro;
    query.close();
    // SELECT * lets carrega read the columns by name from the row left open.
    QStringList sql{"SELECT *", "FROM TAB_310", "WHERE TIP_FILTRO = :P_TIP",
                    "AND COD_FILTRO = :P_COD"};
    // Any other state adds no condition, so the row is found whether it is active or not.
    if (estado == 1 || estado == 2)
        sql << QStringLiteral("AND IND_ATIVO = :P_ATV");
    query.setSql(sql);
    query.setParam(QStringLiteral("P_TIP"), tipo);
    query.setParam(QStringLiteral("P_COD"), codigo);
    if (estado == 1 || estado == 2)
        query.setParam(QStringLiteral("P_ATV"),
                       estado == 1 ? QStringLiteral("S") : QStringLiteral("N"));
    return query.open() && !query.eof();
}

bool Filtros::IncluiFiltro(TForm_Dados& dados, int tipo, int codigo, int minimo,
                           const QString& descricao, const QString& ativo, const QString& marcas,
                           int maximo)
{
    return grava(dados, InsertSql, tipo, codigo, minimo, descricao, ativo, marcas, maximo);
}

bool Filtros::AlteraFiltro(TForm_Dados& dados, int tipo, int codigo, int minimo,
                           const QString& descricao, const QString& ativo, const QString& marcas,
                           int maximo)
{
    return grava(dados, UpdateSql, tipo, codigo, minimo, descricao, ativo, marcas, maximo);
}

bool Filtros::AplicaFiltros(TForm_Dados& dados, const Apostas::Dezenas& aposta, int tipo)
{
    const std::optional<FilterSet> filters = FilterSet::load(dados, tipo);
    return filters && filters->passes(mascara(aposta));
}

std::optional<Filtros::Definicao> Filtros::carrega(TForm_Dados& dados, int tipo)
{
    Definicao definicao;
    for (std::size_t i = 0; i < Codigos.size(); ++i) {
        Filtro& filtro = definicao.filtros[i];
        filtro.codigo = Codigos[i];
        // A missing row and a failed query both return false here. Only a non-empty lastError
        // makes the whole load fail, and a plain miss keeps the defaults.
        if (!LocalizaFiltro(dados, tipo, filtro.codigo, 0)) {
            if (!dados.SQQ_Filtro.lastError().isEmpty())
                return std::nullopt;
            continue;
        }
        const SqlQuery& row = dados.SQQ_Filtro;
        filtro.minimo = row.value(QStringLiteral("PARM_MIN")).toInt();
        filtro.maximo = row.value(QStringLiteral("PARM_MAX")).toInt();
        filtro.marcas = textoFiltro(row.value(QStringLiteral("PARM_STR")));
        filtro.ativo = textoFiltro(row.value(QStringLiteral("IND_ATIVO"))) == QLatin1String("S");
        // Set when any one of the nine codes has a row.
        definicao.existe = true;
    }
    return definicao;
}

bool Filtros::salva(TForm_Dados& dados, int tipo, const std::array<Filtro, 9>& filtros, bool inclui)
{
    if (!dados.beginTransaction())
        return false;
    const QString prefixo = QString::number(tipo);
    for (const Filtro& filtro : filtros) {
        // The lottery number is prefixed to the caption. For example, lottery 2 with code 4 gives
        // "2004: Dezenas por Linha".
        const QString descricao = prefixo + legenda(filtro.codigo);
        const QString ativo = filtro.ativo ? QStringLiteral("S") : QStringLiteral("N");
        const bool gravou = inclui ? IncluiFiltro(dados, tipo, filtro.codigo, filtro.minimo,
                                                  descricao, ativo, filtro.marcas, filtro.maximo)
                                   : AlteraFiltro(dados, tipo, filtro.codigo, filtro.minimo,
                                                  descricao, ativo, filtro.marcas, filtro.maximo);
        // A write that changed no row but reported no error, such as an update with no matching
        // row, is passed over. Only a real error rolls back all nine.
        if (!gravou && !dados.SQQ_Aux.lastError().isEmpty()) {
            dados.rollback();
            return false;
        }
    }
    return dados.commit();
}

std::optional<int> Filtros::marcaRejeitadas(TForm_Dados& dados, int jogo, int tipo)
{
    // The filters are loaded once and then tested in memory for every bet of the pool.
    const std::optional<FilterSet> filters = FilterSet::load(dados, tipo);
    if (!filters)
        return std::nullopt;
    return marca(dados, jogo, QString(), [&](const ApostaGravada& aposta, const ApostaGravada*) {
        return !filters->passes(mascara(aposta.dezenas));
    });
}

std::optional<int> Filtros::marcaRepetidas(TForm_Dados& dados, int jogo)
{
    // Ordering by the six numbers and then by the key puts equal bets next to each other, lowest
    // number first. Each copy after the first equals its predecessor and is marked.
    return marca(dados, jogo, QStringLiteral(" ORDER BY 2, 3, 4, 5, 6, 7, 1"),
                 [](const ApostaGravada& aposta, const ApostaGravada* anterior) {
                     return anterior && anterior->dezenas == aposta.dezenas;
                 });
}

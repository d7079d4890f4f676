#include "statistics/frequency_tables.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/frequency_insert.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "statistics/combinations.h"

namespace {

// A zeroed row packs smaller than a counted one: the engine compresses runs of equal bytes,
// and zero counters and "000000" are such runs. A page filled with zeroed rows has no room
// for them to grow, so counting nearly every row of a table splits most of them across two
// pages, and every later count and reset writes both. Singles, pairs and triples nearly all
// get counted, so their rows are stored first with values as wide as counted ones (no run of
// equal bytes) and zeroed in the same transaction (only the rows it created: a row of some
// other origin keeps its counters): each page keeps the room its rows grow
// back into. Only a small share of the quadruples ever occurs (after 3,000 contests, 44,000
// of the 487,635 Mega-Sena rows); the engine's per-page reserve holds their growth.
constexpr int CountedWidthQuant = 4321;
constexpr int CountedWidthContest = 4321;
const QString CountedWidthObserv = QStringLiteral("012345");

// By first number, so that the windows are kept alive between the parts.
void zeroCounters(Fb::Transaction& transaction, const QString& table, const std::vector<int>& codes,
                  int highest, const std::function<void()>& keepAlive)
{
    Fb::Statement zero(transaction,
                       QStringLiteral("UPDATE %1 SET QUANT = 0, ULT_CONC = 0, OBSERV = ? "
                                      "WHERE D1 = ? AND (SORTEIO = ? OR SORTEIO = ?) "
                                      "AND RDB$RECORD_VERSION = CURRENT_TRANSACTION")
                           .arg(table));
    zero.setText(0, Frequencias::zeroRemark());
    zero.setInt(2, codes.front());
    zero.setInt(3, codes.back());
    for (int first = 1; first <= highest; ++first) {
        zero.setInt(1, first);
        zero.execute();
        if (keepAlive)
            keepAlive();
    }
}

SqlQuery& insertQuery(TForm_Dados& dados, int size)
{
    switch (size) {
    case 1:
        return dados.SQQ_Ins_1;
    case 2:
        return dados.SQQ_Ins_2;
    case 3:
        return dados.SQQ_Ins_3;
    default:
        return dados.SQQ_Ins_4;
    }
}

// One zeroed row for every combination of `size` numbers and every draw code of the lottery,
// through `insertSql` (the text of SQQ_Ins_n), in one transaction. Throws Fb::Error.
void insertZeroedRows(Fb::Database& database, const QString& insertSql, int size, int lottery,
                      const std::function<void(const QString&)>& progress,
                      const std::function<void()>& keepAlive)
{
    const ParsedStatement insert = ParsedStatement::parse(insertSql);
    const auto parameter = [&](const QString& name) {
        return static_cast<int>(insert.parameters.indexOf(name));
    };
    const int sorteio = parameter(QStringLiteral("P_SORTEIO"));
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    const int highest = Lottery(lottery).highestNumber();
    const QString table = Frequencias::tableName(size);
    Fb::Transaction transaction(database);
    Fb::Statement statement(transaction, insert.text);
    // Counters, date and remark are the same on every row: bound once. Rows of tables
    // that get mostly counted are first laid out at counted width (CountedWidthQuant).
    const bool countedWidth = size < 4;
    statement.setInt(parameter(QStringLiteral("P_QUANT")), countedWidth ? CountedWidthQuant : 0);
    statement.setInt(parameter(QStringLiteral("P_ULT_CONC")),
                     countedWidth ? CountedWidthContest : 0);
    statement.setDate(parameter(QStringLiteral("P_DTA_ULT")), Frequencias::recreateDate(lottery));
    statement.setText(parameter(QStringLiteral("P_OBSERV")),
                      countedWidth ? CountedWidthObserv : Frequencias::zeroRemark());
    int numberParameter[Combinations::MaxSize];
    for (int i = 0; i < size; ++i)
        numberParameter[i] = parameter(QStringLiteral("P_D%1").arg(i + 1));

    // The first numbers' shares of a table are far from even (a quarter of the quadruples
    // start with 1 to 4), so the windows are kept alive by rows, not by first number.
    constexpr int RowsBetweenKeepAlive = 2048;
    int inserted = 0;
    for (int first = 1; first <= highest; ++first) {
        progress(QStringLiteral("Montando %1 - Registro: %2 de %3")
                     .arg(table, ZerosEsquerda(first, 2))
                     .arg(highest));
        statement.setInt(numberParameter[0], first);
        Combinations::forEach(highest - first, size - 1, [&](const Combinations::Tuple& rest) {
            for (int i = 1; i < size; ++i)
                statement.setInt(numberParameter[i], first + rest[i - 1]);
            for (int code : codes) {
                statement.setInt(sorteio, code);
                statement.execute();
            }
            if (keepAlive && ++inserted % RowsBetweenKeepAlive == 0)
                keepAlive();
        });
    }
    if (countedWidth)
        zeroCounters(transaction, table, codes, highest, keepAlive);
    transaction.commit();
}

} // namespace

QString Frequencias::tableName(int size)
{
    return QStringLiteral("TAB_1%1").arg(size * 10);
}

QDate Frequencias::recreateDate(int lottery)
{
    return lottery == Lottery::MegaSena ? QDate(1993, 3, 11) : QDate(2001, 11, 1);
}

QDate Frequencias::resetDate(int lottery)
{
    return lottery == Lottery::MegaSena ? QDate(1996, 3, 11) : QDate(2001, 11, 1);
}

QString Frequencias::zeroRemark()
{
    return QStringLiteral("000000");
}

int Frequencias::maiorConcurso(TForm_Dados& dados, int lottery)
{
    SqlQuery& query = dados.SQQ_Con_Res;
    query.close();
    query.setSql({QStringLiteral("SELECT MAX(CONCURSO) FROM TAB_100"),
                  QStringLiteral("WHERE SORTEIO = :P_SORT")});
    query.setParam(QStringLiteral("P_SORT"), Lottery(lottery).drawCodes().front());
    if (!query.open())
        return -1;
    const int highest = query.eof() ? 0 : query.value(0).toInt();
    query.close();
    return highest;
}

std::optional<bool> Frequencias::hasRows(TForm_Dados& dados, int size, int lottery)
{
    const std::vector<int> codes = Lottery(lottery).drawCodes();
    SqlQuery& query = dados.SQQ_Con_Res;
    query.close();
    query.setSql({QStringLiteral("SELECT FIRST 1 SORTEIO FROM ") + tableName(size),
                  QStringLiteral("WHERE SORTEIO = :P_SRT1 OR SORTEIO = :P_SRT2")});
    query.setParam(QStringLiteral("P_SRT1"), codes.front());
    query.setParam(QStringLiteral("P_SRT2"), codes.back());
    if (!query.open())
        return std::nullopt;
    const bool found = !query.eof();
    query.close();
    return found;
}

bool Frequencias::recreateTable(TForm_Dados& dados, int size, int lottery,
                                const std::function<void(const QString&)>& progress,
                                const std::function<void()>& keepAlive)
{
    try {
        insertZeroedRows(dados.fastPath(), insertQuery(dados, size).text(), size, lottery, progress,
                         keepAlive);
        return true;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return false;
    }
}

void Frequencias::buildMissingTables(Fb::Database& database,
                                     const std::function<void(const BuildProgress&)>& progress)
{
    struct Missing
    {
        int lottery;
        int size;
    };
    std::vector<Missing> missing;
    qint64 total = 0;
    for (int lottery : {Lottery::DuplaSena, Lottery::MegaSena}) {
        const std::vector<int> codes = Lottery(lottery).drawCodes();
        for (int size = 1; size <= 4; ++size) {
            Fb::Transaction transaction(database);
            Fb::Statement probe(transaction, QStringLiteral("SELECT FIRST 1 SORTEIO FROM %1 "
                                                            "WHERE SORTEIO = ? OR SORTEIO = ?")
                                                 .arg(tableName(size)));
            probe.setInt(0, codes.front());
            probe.setInt(1, codes.back());
            probe.execute();
            if (!probe.fetch()) {
                missing.push_back({lottery, size});
                total += Combinations::binomial(Lottery(lottery).highestNumber(), size) *
                         qint64(codes.size());
            }
        }
    }
    static const char* const Combination[] = {"dezenas", "duplas", "ternos", "quadras"};
    BuildProgress state;
    state.total = total;
    for (const Missing& table : missing) {
        const Lottery lottery(table.lottery);
        const int highest = lottery.highestNumber();
        const qint64 perFirst = qint64(lottery.drawCodes().size());
        state.words =
            QString::fromUtf8("Preparando a contagem de %1 da %2")
                .arg(QString::fromLatin1(Combination[table.size - 1]), lottery.displayName());
        // The rows of the table written before each first number's.
        qint64 before = state.done;
        int first = 0;
        insertZeroedRows(database, frequencyInsertSql(table.size).join(QLatin1Char('\n')),
                         table.size, table.lottery,
                         [&](const QString&) {
                             if (first > 0)
                                 before += Combinations::binomial(highest - first, table.size - 1) *
                                           perFirst;
                             ++first;
                             state.done = before;
                             progress(state);
                         },
                         {});
        state.done = before + Combinations::binomial(highest - first, table.size - 1) * perFirst;
    }
    state.done = total;
    progress(state);
}

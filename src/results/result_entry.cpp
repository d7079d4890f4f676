#include "results/result_entry.h"

#include "data/Unid_Dados.h"
#include "results/results_browser_state.h"
#include "results/results_navigation.h"
#include "shell/message_service.h"
#include "statistics/frequency_update.h"

#include <optional>

int NumberMarks::count() const
{
    return qPopulationCount(m_mask);
}

bool NumberMarks::toggle(int number)
{
    if (!isMarked(number) && isComplete())
        return false;
    m_mask ^= quint64(1) << number;
    return true;
}

std::array<int, NumberMarks::DrawSize> NumberMarks::numbers() const
{
    std::array<int, DrawSize> marked{};
    int next = 0;
    for (int number = 1; number < 64 && next < DrawSize; ++number)
        if (isMarked(number))
            marked[next++] = number;
    return marked;
}

int proposedContest()
{
    return ResultsBrowser::state().lastContest + 1;
}

bool readLastStoredResult(int lottery, LastStoredResult& last)
{
    SqlQuery& query = TForm_Dados::instance()->SQQ_Con_Res;
    query.setSql({QStringLiteral("SELECT MAX(PK_TAB_100_NUR),"),
                  QStringLiteral("MAX(CONCURSO), MAX(DTA_SORTEIO)"), QStringLiteral("FROM TAB_100"),
                  QStringLiteral("WHERE SORTEIO = :P_SORTEIO")});
    query.setParam(QStringLiteral("P_SORTEIO"), contestDrawCode(lottery));
    if (!query.open())
        return false;
    last = LastStoredResult{};
    if (!query.eof()) {
        last.key = query.value(0).toInt();
        last.contest = query.value(1).toInt();
        last.date = query.value(2).toDate();
    }
    query.close();
    return true;
}

namespace {

struct Tier
{
    int winners = 0;
    Money prize;
};

// A row's values, all converted before the first insert.
struct RowValues
{
    int drawCode = 0;
    std::array<int, 6> numbers{};
    Tier sena, quina, quadra;
};

void refuse(const QString& text)
{
    MessageService::instance().show(QString::fromUtf8("Atenção!"), MessageService::Icon::Error,
                                    text, {MessageService::Answer::Ok});
}

std::optional<int> winnersOf(const QString& text)
{
    bool converted = false;
    const int winners = text.trimmed().toInt(&converted);
    if (converted && winners >= 0)
        return winners;
    MessageService::error(QString::fromUtf8("'%1' não é um número inteiro válido.").arg(text));
    return std::nullopt;
}

std::optional<Money> prizeOf(const QString& text)
{
    if (const std::optional<Money> prize = Money::fromText(text))
        return prize;
    MessageService::error(QString::fromUtf8("'%1' não é um valor válido.").arg(text));
    return std::nullopt;
}

std::optional<Tier> tierOf(const QString& winners, const QString& prize)
{
    const std::optional<int> count = winnersOf(winners);
    if (!count)
        return std::nullopt;
    const std::optional<Money> amount = prizeOf(prize);
    if (!amount)
        return std::nullopt;
    return Tier{*count, *amount};
}

std::optional<std::vector<RowValues>> convert(const ContestEntry& entry)
{
    std::vector<RowValues> rows;
    for (std::size_t i = 0; i < entry.draws.size(); ++i) {
        const DrawEntry& draw = entry.draws[i];
        const std::optional<Tier> sena = tierOf(draw.senaWinners, draw.senaPrize);
        const std::optional<Tier> quina =
            sena ? tierOf(draw.quinaWinners, draw.quinaPrize) : std::nullopt;
        const std::optional<Tier> quadra =
            quina ? tierOf(draw.quadraWinners, draw.quadraPrize) : std::nullopt;
        if (!quadra)
            return std::nullopt;
        const int drawCode =
            entry.lottery == ResultsBrowser::MegaSena ? 60 : static_cast<int>(i) + 1;
        rows.push_back(RowValues{drawCode, draw.numbers, *sena, *quina, *quadra});
    }
    return rows;
}

// SQQ_Ins_Res by position: contest, draw, date, D1..D6, QTD_P16, QTD_P26, QTD_P25, QTD_P24,
// VAL_P16, VAL_P26, VAL_P25, VAL_P24, OBSERV. Each row carries its own six-hit tier twice.
bool insertRow(int contest, const QDate& date, const RowValues& row, const QString& observ)
{
    SqlQuery& insert = TForm_Dados::instance()->SQQ_Ins_Res;
    insert.setParam(0, contest);
    insert.setParam(1, row.drawCode);
    insert.setParam(2, date);
    for (int i = 0; i < 6; ++i)
        insert.setParam(3 + i, row.numbers[i]);
    insert.setParam(9, row.sena.winners);
    insert.setParam(10, row.sena.winners);
    insert.setParam(11, row.quina.winners);
    insert.setParam(12, row.quadra.winners);
    insert.setParam(13, row.sena.prize);
    insert.setParam(14, row.sena.prize);
    insert.setParam(15, row.quina.prize);
    insert.setParam(16, row.quadra.prize);
    insert.setParam(17, observ);
    return insert.execSql();
}

bool insertContest(const ContestEntry& entry, const std::vector<RowValues>& rows)
{
    TForm_Dados& dados = *TForm_Dados::instance();
    if (!dados.beginTransaction())
        return false;
    for (const RowValues& row : rows) {
        if (!insertRow(entry.contest, entry.date, row, entry.observ)) {
            dados.rollback();
            return false;
        }
    }
    return dados.commit();
}

} // namespace

SaveOutcome saveContest(const ContestEntry& entry)
{
    LastStoredResult last;
    if (!readLastStoredResult(entry.lottery, last))
        return SaveOutcome::Failed;
    if (entry.contest <= last.contest) {
        refuse(QString::fromUtf8(
            "Número de concurso inválido!\rDeve ser maior que o último registrado."));
        return SaveOutcome::InvalidContest;
    }
    if (last.date.isValid() && entry.date <= last.date) {
        refuse(QString::fromUtf8(
            "Data de concurso inválida!\rData deve ser maior que a última registrada."));
        return SaveOutcome::InvalidDate;
    }
    const std::optional<std::vector<RowValues>> rows = convert(entry);
    if (!rows || !insertContest(entry, *rows))
        return SaveOutcome::Failed;

    ResultsBrowser::State& state = ResultsBrowser::state();
    state.lastContest = entry.contest;
    state.firstContest = 1;

    // The frequency routines read the contest in their own transaction: it is committed above.
    if (entry.updateStatistics) {
        for (auto* atualiza :
             {&AtualizaDezenas, &AtualizaDuques, &AtualizaTernos, &AtualizaQuadras})
            if (!atualiza(entry.contest, entry.contest, entry.lottery))
                break;
    }
    return SaveOutcome::Saved;
}

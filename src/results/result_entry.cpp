/*
 * Checks and stores one contest typed in by hand. NumberMarks keeps a draw's marked numbers as the
 * bits of a 64-bit mask. saveContest reads the lottery's last stored contest and date and refuses
 * a contest or date that is not later. It then converts every winner and prize text before
 * anything is written and passes the rows to ResultImport::storeContests, the same transactional
 * insert the imports use. Only after a save does it move the results browser's bounds.
 */
#include "results/result_entry.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/typed_money.h"
#include "results/result_import.h"
#include "results/results_browser.h"
#include "results/results_navigation.h"

#include <optional>

int NumberMarks::count() const
{
    // The number of marks is the number of set bits.
    return qPopulationCount(m_mask);
}

bool NumberMarks::toggle(int number)
{
    // A seventh mark is refused, but a marked number can always be unmarked, so a complete grid
    // can still change.
    if (!isMarked(number) && isComplete())
        return false;
    // Bit n stands for number n; the shift needs numbers below 64.
    m_mask ^= quint64(1) << number;
    return true;
}

std::array<int, NumberMarks::DrawSize> NumberMarks::numbers() const
{
    std::array<int, DrawSize> marked{};
    int next = 0;
    // Scanning from 1 upward yields the numbers in ascending order; with fewer than six marks the
    // rest of the array stays 0.
    for (int number = 1; number < 64 && next < DrawSize; ++number)
        if (isMarked(number))
            marked[next++] = number;
    return marked;
}

int proposedContest()
{
    return ResultsBrowser::state().lastContest + 1;
}

bool readLastStoredResult(TForm_Dados& dados, int lottery, LastStoredResult& last)
{
    SqlQuery& query = dados.SQQ_Con_Res;
    query.setSql({QStringLiteral("SELECT MAX(PK_TAB_100_NUR),"),
                  QStringLiteral("MAX(CONCURSO), MAX(DTA_SORTEIO)"), QStringLiteral("FROM TAB_100"),
                  QStringLiteral("WHERE SORTEIO = :P_SORTEIO")});
    query.setParam(QStringLiteral("P_SORTEIO"), contestDrawCode(lottery));
    if (!query.open())
        return false;
    // Reset before reading, so the fields read from the row are the only ones set.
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
    // Trimmed first, so " 12 " passes; a negative count, or a text such as "1.000" that toInt
    // cannot read, is refused with its own message.
    const int winners = text.trimmed().toInt(&converted);
    if (converted && winners >= 0)
        return winners;
    MessageService::error(QString::fromUtf8("'%1' não é um número inteiro válido.").arg(text));
    return std::nullopt;
}

// `field` names the prize edit in the refusal ("Prêmio Quina 2").
std::optional<Money> prizeOf(const QString& text, const QString& field)
{
    if (const std::optional<Money> prize = TypedMoney::parse(text))
        return prize;
    MessageService::error(TypedMoney::refusal(field, text));
    return std::nullopt;
}

std::optional<Tier> tierOf(const QString& winners, const QString& prize, const QString& field)
{
    // Stops at the first text that fails, so a single error box is shown for a row.
    const std::optional<int> count = winnersOf(winners);
    if (!count)
        return std::nullopt;
    const std::optional<Money> amount = prizeOf(prize, field);
    if (!amount)
        return std::nullopt;
    return Tier{*count, *amount};
}

std::optional<std::vector<RowValues>> convert(const ContestEntry& entry)
{
    std::vector<RowValues> rows;
    for (std::size_t i = 0; i < entry.draws.size(); ++i) {
        const DrawEntry& draw = entry.draws[i];
        // The captions of the prize edits: "Prêmio Sena" or, with two draws, "Prêmio Sena 1".
        const auto field = [&entry, i](const char* tier) {
            const QString name = QString::fromUtf8("Prêmio ") + QLatin1String(tier);
            return entry.draws.size() > 1 ? name + QStringLiteral(" %1").arg(i + 1) : name;
        };
        const std::optional<Tier> sena = tierOf(draw.senaWinners, draw.senaPrize, field("Sena"));
        // Each tier is converted only when the one before it succeeded, so a missing quadra means
        // some tier of this draw failed and the whole contest is refused.
        const std::optional<Tier> quina =
            sena ? tierOf(draw.quinaWinners, draw.quinaPrize, field("Quina")) : std::nullopt;
        const std::optional<Tier> quadra =
            quina ? tierOf(draw.quadraWinners, draw.quadraPrize, field("Quadra")) : std::nullopt;
        if (!quadra)
            return std::nullopt;
        // A Mega-Sena row is stored under Lottery::MegaSena as its draw code; Dupla Sena rows get
        // 1 and 2 by their position.
        const int drawCode =
            Lottery(entry.lottery).isMegaSena() ? Lottery::MegaSena : static_cast<int>(i) + 1;
        rows.push_back(RowValues{drawCode, draw.numbers, *sena, *quina, *quadra});
    }
    return rows;
}

// The rows of one contest and, when asked, its frequency counts in one transaction, through
// the same insert as the imports. Each row carries its own six-hit tier twice (QTD_P16/VAL_P16
// and QTD_P26/VAL_P26).
bool insertContest(TForm_Dados& dados, const ContestEntry& entry,
                   const std::vector<RowValues>& values)
{
    std::vector<ResultRow> rows;
    for (const RowValues& value : values) {
        ResultRow row;
        row.contest = entry.contest;
        row.drawCode = value.drawCode;
        row.date = entry.date;
        row.numbers = value.numbers;
        row.winners16 = row.winners26 = value.sena.winners;
        row.winners25 = value.quina.winners;
        row.winners24 = value.quadra.winners;
        row.prize16 = row.prize26 = value.sena.prize;
        row.prize25 = value.quina.prize;
        row.prize24 = value.quadra.prize;
        row.observ = entry.observ;
        rows.push_back(row);
    }
    const std::optional<ResultImport::Refusal> refusal =
        ResultImport::storeContests(dados, rows, entry.lottery, entry.updateStatistics);
    if (!refusal)
        return true;
    using Cause = ResultImport::Refusal::Cause;
    // The refusal is shown under the caption of the field to check: the OBSERV causes under "Valor
    // Acumulado", a repeated contest under "Concurso", any other cause with no field.
    const bool observ =
        refusal->cause == Cause::ObservTooLong || refusal->cause == Cause::ObservCharacter;
    const QString field = observ ? QStringLiteral("Valor Acumulado")
                          : refusal->cause == Cause::ContestRepeated ? QStringLiteral("Concurso")
                                                                     : QString();
    MessageService::error((field.isEmpty() ? QString() : field + QStringLiteral(": ")) +
                          refusal->reason + QString::fromUtf8(". Nada foi gravado."));
    return false;
}

} // namespace

SaveOutcome saveContest(TForm_Dados& dados, const ContestEntry& entry)
{
    LastStoredResult last;
    if (!readLastStoredResult(dados, entry.lottery, last))
        return SaveOutcome::Failed;
    // With no stored rows last.contest is 0, so any positive contest passes this check.
    if (entry.contest <= last.contest) {
        refuse(QString::fromUtf8(
            "Número de concurso inválido!\rDeve ser maior que o último registrado."));
        return SaveOutcome::InvalidContest;
    }
    // The date is compared only when a date is stored.
    if (last.date.isValid() && entry.date <= last.date) {
        refuse(QString::fromUtf8(
            "Data de concurso inválida!\rData deve ser maior que a última registrada."));
        return SaveOutcome::InvalidDate;
    }
    // Every text is converted before the insert, so a text that does not convert leaves the
    // database untouched.
    const std::optional<std::vector<RowValues>> rows = convert(entry);
    if (!rows || !insertContest(dados, entry, *rows))
        return SaveOutcome::Failed;

    ResultsBrowser::State& state = ResultsBrowser::state();
    state.lastContest = entry.contest;
    // Together with lastContest, this sets the browser's range to run from contest 1 through the
    // new contest.
    state.firstContest = 1;
    return SaveOutcome::Saved;
}

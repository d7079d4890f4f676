/*
 * Stores result rows in the database and imports an operator page of results. Every write goes
 * through storeContests: inOneTransaction opens one transaction, storeInto checks every row's
 * OBSERV, inserts the rows with the statement of SQQ_Ins_Res and, when asked, updates the
 * frequency counts. A failure anywhere is turned into a Refusal and the transaction is not
 * committed. importOperatorPage reads the file with a size bound, decodes it as Windows-1252,
 * parses it, keeps the contests above the highest stored one, asks before leaving a gap and maps a
 * refused row back to its page line for the message.
 */
#include "results/result_import.h"

#include "common/message_service.h"
#include "common/win1252.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "results/operator_page.h"
#include "statistics/frequency_update.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// The draw codes of a lottery as a range: up to 26 for Dupla Sena, from 60 up for Mega-Sena.
QString drawCodeRange(int lottery)
{
    return lottery == Lottery::MegaSena ? QStringLiteral("SORTEIO >= 60")
                                        : QStringLiteral("SORTEIO <= 26");
}

} // namespace

QString ResultImport::lotteryLogName(int lottery)
{
    return Lottery(lottery).isMegaSena() ? QStringLiteral("MEGA SENA...")
                                         : QStringLiteral("DUPLA SENA...");
}

QStringList ResultImport::textLines(const QString& text)
{
    // Static, so the pattern is built once; "\r\n" is tried first so a Windows line end splits
    // once instead of leaving an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    // A final line break leaves one empty last item, and only that item is dropped: "a\nb\n" gives
    // two lines, while blank lines inside the text stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int ResultImport::highestStoredContest(TForm_Dados& dados, int lottery)
{
    SqlQuery& query = dados.SQQ_Con_Res;
    // The shared query is closed and cleared before it is rebuilt.
    query.close();
    query.clear();
    query.add(QStringLiteral("SELECT MAX(CONCURSO)"));
    query.add(QStringLiteral("FROM TAB_100"));
    query.add(Lottery(lottery).isMegaSena() ? QStringLiteral("WHERE SORTEIO >= :P_SORTEIO")
                                            : QStringLiteral("WHERE SORTEIO <= :P_SORTEIO"));
    query.setParam(QStringLiteral("P_SORTEIO"), lottery);
    // -1 tells a failed query apart from 0, the result for a lottery with no stored rows.
    if (!query.open())
        return -1;
    const int highest = query.eof() ? 0 : query.value(0).toInt();
    query.close();
    return highest;
}

namespace {

// Rows stored between two calls of the keep-alive callback.
constexpr std::size_t RowsPerKeepAlive = 256;

void insertRows(TForm_Dados& dados, Fb::Transaction& transaction,
                const std::vector<ResultRow>& rows, const std::function<void()>& keepAlive)
{
    using ResultImport::Refusal;
    // Every OBSERV is checked before the first insert, so a text that is too long or cannot be
    // encoded refuses the batch before any row is sent.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // The length is measured on the stored form, what the column will hold, not on the typed
        // text.
        const QString observ = Fb::storedForm(rows[index].observ);
        if (observ.size() > ResultImport::ObservLength)
            throw Refusal{Refusal::Cause::ObservTooLong, index,
                          QString::fromUtf8("o texto tem %1 caracteres; cabem %2")
                              .arg(observ.size())
                              .arg(ResultImport::ObservLength)};
        // A non-empty result holds the characters outside Windows-1252, which the refusal quotes.
        const QString refused = Win1252::unrepresentable(observ);
        if (!refused.isEmpty())
            throw Refusal{Refusal::Cause::ObservCharacter, index,
                          QString::fromUtf8("o texto tem \"%1\", fora das letras, números e "
                                            "sinais do português (conjunto Windows-1252)")
                              .arg(refused)};
    }
    // The statement of SQQ_Ins_Res with its parameters as markers, in the same order.
    const QString insertText = ParsedStatement::parse(dados.SQQ_Ins_Res.text()).text;
    // Built once and executed for each row with new parameters.
    Fb::Statement insert(transaction, insertText);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ResultRow& row = rows[index];
        // Parameter positions follow the marker order of SQQ_Ins_Res's text: contest, draw code,
        // date, six numbers, four winner counts, four prizes, OBSERV.
        insert.setInt(0, row.contest);
        insert.setInt(1, row.drawCode);
        insert.setDate(2, row.date);
        for (int i = 0; i < 6; ++i)
            insert.setInt(3 + i, row.numbers[i]);
        insert.setInt(9, row.winners16);
        insert.setInt(10, row.winners26);
        insert.setInt(11, row.winners25);
        insert.setInt(12, row.winners24);
        insert.setMoney(13, row.prize16);
        insert.setMoney(14, row.prize26);
        insert.setMoney(15, row.prize25);
        insert.setMoney(16, row.prize24);
        insert.setText(17, row.observ);
        try {
            insert.execute();
        } catch (const Fb::Error& error) {
            // A duplicate key means this contest and draw are stored already or appear twice in
            // the batch; the refusal carries the row index so callers can point at it.
            if (error.has(isc_unique_key_violation) || error.has(isc_no_dup))
                throw Refusal{Refusal::Cause::ContestRepeated, index,
                              QString::fromUtf8("o concurso %1 (sorteio %2) já está gravado "
                                                "ou aparece duas vezes")
                                  .arg(row.contest)
                                  .arg(row.drawCode)};
            throw Refusal{
                Refusal::Cause::Other, index,
                QString::fromUtf8("a base de dados recusou o registro (%1)").arg(error.message())};
        }
        // Example: with 600 rows keepAlive runs after the 256th and the 512th row.
        if (keepAlive && (index + 1) % RowsPerKeepAlive == 0)
            keepAlive();
    }
}

} // namespace

namespace {

// Stores and, with `statistics`, counts the contests of one lottery inside the transaction.
void storeInto(TForm_Dados& dados, Fb::Transaction& transaction, const std::vector<ResultRow>& rows,
               int lottery, bool statistics, const std::function<void()>& keepAlive)
{
    insertRows(dados, transaction, rows, keepAlive);
    if (!statistics)
        return;
    // Contests, not rows, are counted: the two Dupla Sena rows of a contest leave one entry after
    // sort and unique.
    std::vector<int> contests;
    for (const ResultRow& row : rows)
        contests.push_back(row.contest);
    std::sort(contests.begin(), contests.end());
    contests.erase(std::unique(contests.begin(), contests.end()), contests.end());
    countImportedContests(transaction, contests, lottery, keepAlive);
}

// Runs the work in one transaction committed at its end; the refusal of a row or of the
// database otherwise, with nothing stored.
std::optional<ResultImport::Refusal>
inOneTransaction(TForm_Dados& dados, std::size_t rowCount,
                 const std::function<void(Fb::Transaction&)>& work)
{
    using ResultImport::Refusal;
    try {
        // Commit is the last step; a throw from the work or from the counting skips it.
        Fb::Transaction transaction(dados.fastPath());
        work(transaction);
        transaction.commit();
        return std::nullopt;
    } catch (const Refusal& refusal) {
        // A row's Refusal passes through as thrown, keeping its row index and cause.
        return refusal;
    } catch (const Fb::Error& error) {
        // Not a row of its own: the counting or the commit failed.
        return Refusal{Refusal::Cause::Other, rowCount,
                       QString::fromUtf8("falha na base de dados (%1)").arg(error.message())};
    }
}

} // namespace

std::optional<ResultImport::Refusal>
ResultImport::storeContests(TForm_Dados& dados, const std::vector<ResultRow>& rows, int lottery,
                            bool statistics, const std::function<void()>& keepAlive)
{
    return inOneTransaction(dados, rows.size(), [&](Fb::Transaction& transaction) {
        storeInto(dados, transaction, rows, lottery, statistics, keepAlive);
    });
}

std::optional<ResultImport::Refusal>
ResultImport::storeContests(TForm_Dados& dados, const std::vector<LotteryRows>& batches,
                            bool statistics, const std::function<void()>& keepAlive)
{
    // A failure that is no row's own names no row of any batch.
    return inOneTransaction(dados, std::numeric_limits<std::size_t>::max(),
                            [&](Fb::Transaction& transaction) {
                                for (std::size_t batch = 0; batch < batches.size(); ++batch) {
                                    // All batches share one transaction, so a refusal in a later
                                    // batch also discards the earlier ones; the catch only stamps
                                    // the batch index and rethrows.
                                    try {
                                        storeInto(dados, transaction, batches[batch].rows,
                                                  batches[batch].lottery, statistics, keepAlive);
                                    } catch (Refusal& refusal) {
                                        refusal.batch = batch;
                                        throw;
                                    }
                                }
                            });
}

QString ResultImport::storeRows(TForm_Dados& dados, const std::vector<ResultRow>& rows)
{
    const std::optional<Refusal> refusal =
        storeContests(dados, rows, rows.empty() ? 0 : rows.front().drawCode, false);
    // An empty string means stored; otherwise the refusal's reason alone, without row or batch.
    return refusal ? refusal->reason : QString();
}

bool ResultImport::acceptGap(int lottery, int newestStored, int firstNew)
{
    // Counts the contests strictly between the two: stored 100 and first new 105 give a gap of 4
    // (101 to 104), and 100 and 101 give 0.
    const int gap = firstNew - newestStored - 1;
    // Gaps up to QuietGap pass without a question.
    if (gap <= QuietGap)
        return true;
    const QString question =
        QString::fromUtf8("Lacuna de %1 concursos: o último concurso cadastrado da %2 é o %3 e o "
                          "primeiro novo deste arquivo é o %4.\rOs concursos %5 a %6 não poderão "
                          "ser importados depois, pois só se importam concursos acima do último "
                          "cadastrado.\rGravar mesmo assim?")
            .arg(gap)
            .arg(lottery == Lottery::MegaSena ? QStringLiteral("Mega-Sena")
                                              : QStringLiteral("Dupla Sena"),
                 ZerosEsquerda(newestStored, 4), ZerosEsquerda(firstNew, 4),
                 ZerosEsquerda(newestStored + 1, 4), ZerosEsquerda(firstNew - 1, 4));
    // Storing cannot be undone by an import: "Não" is the default.
    return MessageService::instance().show(
               QStringLiteral("Lacuna nos Concursos"), MessageService::Icon::Question, question,
               {MessageService::Answer::No, MessageService::Answer::Yes}) ==
           MessageService::Answer::Yes;
}

std::vector<int> ResultImport::storedContests(TForm_Dados& dados, int lottery, int first, int last)
{
    std::vector<int> contests;
    Fb::Transaction transaction(dados.fastPath());
    // drawCodeRange picks the lottery's rows; DISTINCT lists a contest with two draws once, in
    // ascending order.
    Fb::Statement select(transaction, QStringLiteral("SELECT DISTINCT CONCURSO FROM TAB_100 "
                                                     "WHERE %1 AND CONCURSO BETWEEN ? AND ? "
                                                     "ORDER BY 1")
                                          .arg(drawCodeRange(lottery)));
    select.setInt(0, first);
    select.setInt(1, last);
    select.execute();
    while (select.fetch())
        contests.push_back(static_cast<int>(select.intAt(0)));
    transaction.commit();
    return contests;
}

std::optional<QByteArray> ResultImport::readBounded(const QString& path, qint64 maxBytes,
                                                    QString* failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure =
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Reading one byte past the bound tells a file of exactly maxBytes from a longer one without
    // reading a larger file whole: with maxBytes 8, a read that returns 9 bytes means too large.
    QByteArray content = file.read(maxBytes + 1);
    if (content.size() > maxBytes) {
        *failure = QString::fromUtf8("O arquivo %1 tem mais de %2 MB, mais do que um arquivo de "
                                     "resultados tem: confira se é o arquivo certo.")
                       .arg(path)
                       .arg(maxBytes / (1024 * 1024));
        return std::nullopt;
    }
    // read returns what it got even when it fails partway, so the device error is checked as well.
    if (file.error() != QFileDevice::NoError) {
        *failure =
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return content;
}

ResultImport::PageImport
ResultImport::importOperatorPage(TForm_Dados& dados, const QString& path, bool statistics,
                                 const std::function<void(int, int)>& progress)
{
    PageImport result;
    const std::optional<QByteArray> content = readBounded(path, MaxPageBytes, &result.failure);
    if (!content) {
        result.outcome = PageImport::Outcome::Failed;
        return result;
    }
    const QStringList lines = textLines(Win1252::decode(*content));
    const OperatorPage::Page page = OperatorPage::parse(lines, progress);
    // Lottery 0 means the page was not recognized as a page of either lottery; the parser's
    // failure text is passed on.
    if (page.lottery == 0) {
        result.outcome = PageImport::Outcome::InvalidTitle;
        result.failure = page.failure;
        return result;
    }
    const int lottery = page.lottery;
    const int highest = highestStoredContest(dados, lottery);
    // The bounds query failed; result.failure is left as it is here.
    if (highest < 0) {
        result.outcome = PageImport::Outcome::Failed;
        return result;
    }
    // A parse failure is reported only after the lottery was recognized and the bounds query
    // succeeded.
    if (!page.failure.isEmpty()) {
        result.outcome = PageImport::Outcome::Failed;
        result.failure = page.failure;
        return result;
    }
    std::vector<ResultRow> rows;
    // contestOfRow runs parallel to rows, so a refusal's row index leads back to its contest and
    // page line.
    std::vector<const OperatorPage::Contest*> contestOfRow;
    for (const OperatorPage::Contest& contest : page.contests) {
        // Contests up to the highest stored are skipped, not refused; result.stored counts
        // contests, not rows.
        if (contest.contest <= highest)
            continue;
        for (const ResultRow& row : contest.rows) {
            rows.push_back(row);
            contestOfRow.push_back(&contest);
        }
        ++result.stored;
    }
    // A page without contests gives a note, not a failure; the outcome stays at its default.
    if (page.contests.empty()) {
        result.note = QString::fromUtf8("A página não tem nenhum concurso: nenhuma de suas %1 "
                                        "linhas forma um registro de resultado.")
                          .arg(lines.size());
        return result;
    }
    // Every contest on the page was stored already; the note names the newest of them.
    if (rows.empty()) {
        const auto newest =
            std::max_element(page.contests.begin(), page.contests.end(),
                             [](const auto& a, const auto& b) { return a.contest < b.contest; });
        result.note = QString::fromUtf8("Os %1 concursos da página, até o %2, já estavam gravados.")
                          .arg(page.contests.size())
                          .arg(ZerosEsquerda(newest->contest, 4));
        return result;
    }
    // The lowest new contest decides the gap, even when the page lists contests out of order.
    const auto first =
        std::min_element(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
            return a.contest < b.contest;
        });
    if (!acceptGap(lottery, highest, first->contest)) {
        result.outcome = PageImport::Outcome::Declined;
        // Reset because the loop counted contests that are now not written.
        result.stored = 0;
        return result;
    }
    // During the store, keepAlive reports progress as total of total, so the progress callback
    // keeps being called without moving backwards.
    const auto stillWorking = [&progress, total = int(lines.size())] {
        if (progress)
            progress(total, total);
    };
    if (const std::optional<Refusal> refusal =
            storeContests(dados, rows, lottery, statistics, stillWorking)) {
        result.outcome = PageImport::Outcome::Failed;
        result.stored = 0;
        result.failure = refusal->reason + QLatin1Char('.');
        // A row index of rows.size() or more belongs to no row (the counting or the commit
        // failed), and then only the reason is shown.
        if (refusal->row < rows.size()) {
            const OperatorPage::Contest& contest = *contestOfRow[refusal->row];
            // Names the page cell behind the refusal: the estimate for the OBSERV causes, the
            // contest number cell for a repeat, otherwise the draw of the refused row.
            const QString field =
                refusal->cause == Refusal::Cause::ObservTooLong ||
                        refusal->cause == Refusal::Cause::ObservCharacter
                    ? QStringLiteral("estimativa")
                : refusal->cause == Refusal::Cause::ContestRepeated
                    ? QString::fromUtf8("célula 1, número do concurso")
                    : QStringLiteral("sorteio %1").arg(rows[refusal->row].drawCode);
            result.failure = QStringLiteral("Linha %1 (concurso %2, %3): %4")
                                 .arg(contest.line)
                                 .arg(ZerosEsquerda(contest.contest, 4), field, result.failure);
        }
    }
    return result;
}

#include "results/result_import.h"

#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/win1252.h"
#include "results/operator_page.h"
#include "shell/message_service.h"
#include "statistics/frequency_update.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The draw codes of a lottery as a range: up to 26 for Dupla Sena, from 60 up for Mega-Sena.
QString drawCodeRange(int lottery)
{
    return lottery == ResultImport::MegaSena ? QStringLiteral("SORTEIO >= 60")
                                             : QStringLiteral("SORTEIO <= 26");
}

} // namespace

QString ResultImport::lotteryLogName(int lottery)
{
    return lottery == MegaSena ? QStringLiteral("MEGA SENA...") : QStringLiteral("DUPLA SENA...");
}

QStringList ResultImport::textLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int ResultImport::highestStoredContest(int lottery)
{
    SqlQuery& query = TForm_Dados::instance()->SQQ_Con_Res;
    query.close();
    query.clear();
    query.add(QStringLiteral("SELECT MAX(CONCURSO)"));
    query.add(QStringLiteral("FROM TAB_100"));
    query.add(lottery == MegaSena ? QStringLiteral("WHERE SORTEIO >= :P_SORTEIO")
                                  : QStringLiteral("WHERE SORTEIO <= :P_SORTEIO"));
    query.setParam(QStringLiteral("P_SORTEIO"), lottery);
    if (!query.open())
        return -1;
    const int highest = query.eof() ? 0 : query.value(0).toInt();
    query.close();
    return highest;
}

QString ResultImport::storeRows(const std::vector<ResultRow>& rows)
{
    // The statement of SQQ_Ins_Res with its parameters as markers, in the same order.
    const QString insertText =
        ParsedStatement::parse(TForm_Dados::instance()->SQQ_Ins_Res.text()).text;
    try {
        Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
        Fb::Statement insert(transaction, insertText);
        for (const ResultRow& row : rows) {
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
            insert.execute();
        }
        transaction.commit();
        return {};
    } catch (const Fb::Error& error) {
        return error.message();
    }
}

std::vector<int> ResultImport::storedContests(int lottery, int first, int last)
{
    std::vector<int> contests;
    Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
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

bool ResultImport::updateFrequencies(int contest, int lottery)
{
    return AtualizaDezenas(contest, contest, lottery) &&
           AtualizaDuques(contest, contest, lottery) && AtualizaTernos(contest, contest, lottery) &&
           AtualizaQuadras(contest, contest, lottery);
}

bool ResultImport::updateFrequencies(int first, int last, int lottery)
{
    if (!(AtualizaDezenas(first, last, lottery) && AtualizaDuques(first, last, lottery) &&
          AtualizaTernos(first, last, lottery) && AtualizaQuadras(first, last, lottery)))
        return false;
    // One call per contest would leave on each row the contest that last held it, which is
    // its ULT_CONC; a call over the range writes the range's last contest everywhere.
    const QString drawCodes =
        lottery == MegaSena ? QStringLiteral("SORTEIO = 60") : QStringLiteral("SORTEIO IN (1, 2)");
    try {
        Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
        for (int size = 1; size <= 4; ++size) {
            Fb::Statement update(transaction,
                                 QStringLiteral("UPDATE TAB_1%1 SET OBSERV = LPAD(ULT_CONC, 6, "
                                                "'0') WHERE %2 AND ULT_CONC BETWEEN ? AND ?")
                                     .arg(size * 10)
                                     .arg(drawCodes));
            update.setInt(0, first);
            update.setInt(1, last);
            update.execute();
        }
        transaction.commit();
        return true;
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return false;
    }
}

ResultImport::PageImport
ResultImport::importOperatorPage(const QString& path, bool statistics,
                                 const std::function<void(int, int)>& progress)
{
    PageImport result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = PageImport::Outcome::Failed;
        result.failure =
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
        return result;
    }
    const QStringList lines = textLines(Win1252::decode(file.readAll()));
    file.close();
    const OperatorPage::Page page = OperatorPage::parse(lines, progress);
    if (page.lottery == 0) {
        result.outcome = PageImport::Outcome::InvalidTitle;
        result.failure = page.failure;
        return result;
    }
    const int lottery = page.lottery;
    const int highest = highestStoredContest(lottery);
    if (highest < 0) {
        result.outcome = PageImport::Outcome::Failed;
        return result;
    }
    if (!page.failure.isEmpty()) {
        result.outcome = PageImport::Outcome::Failed;
        result.failure = page.failure;
        return result;
    }
    std::vector<ResultRow> rows;
    std::vector<int> contests;
    for (const OperatorPage::Contest& contest : page.contests) {
        if (contest.contest <= highest)
            continue;
        rows.insert(rows.end(), contest.rows.begin(), contest.rows.end());
        contests.push_back(contest.contest);
    }
    const QString refused = storeRows(rows);
    if (!refused.isEmpty()) {
        result.outcome = PageImport::Outcome::Failed;
        result.failure = refused;
        return result;
    }
    result.stored = static_cast<int>(contests.size());
    if (statistics && !contests.empty())
        updateFrequencies(contests.front(), contests.back(), lottery);
    return result;
}

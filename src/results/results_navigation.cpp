/*
 * Reads contest bounds and single draws from TAB_100 through the data module's queries, and moves
 * a cursor of contest and draw over them for the results matrix. The bounds live in the shared
 * browser state: readBounds fills them, refreshBounds puts the cursor on the first contest, and
 * every movement ends in goTo. goTo reads the draw at the cursor and, when that row is not stored,
 * rereads the bounds and falls back to the first contest. Dupla Sena steps by draw inside a
 * contest and Mega-Sena by contest; moving past the last contest wraps to the first, and reaching
 * contest 0 wraps to the last.
 */
#include "results/results_navigation.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "results/results_browser.h"

namespace {

// Runs the aggregate (MIN or MAX) only over rows carrying the code that stands for the whole
// contest, so Dupla Sena's two rows per contest count once. A result with no row reads as 0, which
// callers take as no results; a failed open gives no value.
std::optional<int> readContestBound(TForm_Dados& dados, const char* aggregate, int lottery)
{
    SqlQuery& query = dados.SQQ_Con_Res;
    query.setSql({QStringLiteral("SELECT %1(CONCURSO)").arg(QLatin1String(aggregate)),
                  QStringLiteral("FROM TAB_100"), QStringLiteral("WHERE SORTEIO = :P_SORTEIO")});
    query.setParam(QStringLiteral("P_SORTEIO"), contestDrawCode(lottery));
    if (!query.open())
        return std::nullopt;
    const int contest = query.eof() ? 0 : query.value(0).toInt();
    query.close();
    return contest;
}

// An integer typed by the user: "0" followed by the trimmed text.
int typedInteger(const QString& text)
{
    // The leading '0' makes blank text read as 0 instead of failing, and text that is still not a
    // number also gives 0, as QString::toInt returns on failure. Example: " 12 " becomes "012",
    // giving 12; "-3" becomes "0-3", which fails and gives 0.
    return (QLatin1Char('0') + text.trimmed()).toInt();
}

} // namespace

int contestDrawCode(int lottery)
{
    return Lottery(lottery).drawCodes().front();
}

std::optional<int> readFirstContest(TForm_Dados& dados, int lottery)
{
    return readContestBound(dados, "MIN", lottery);
}

std::optional<int> readLastContest(TForm_Dados& dados, int lottery)
{
    return readContestBound(dados, "MAX", lottery);
}

std::optional<ResultDraw> readDraw(TForm_Dados& dados, int contest, int drawCode)
{
    SqlQuery& query = dados.SQQ_Res;
    query.close();
    query.setParam(QStringLiteral("PARM_CONC"), contest);
    query.setParam(QStringLiteral("PARM_SORT"), drawCode);
    // A failed open leaves its lastError() for the caller to tell a failure from no row.
    if (!query.open())
        return std::nullopt;
    if (query.eof()) {
        query.close();
        return std::nullopt;
    }
    ResultDraw draw;
    // Column 0 is not read; contest, draw code, date and the six numbers follow from column 1.
    draw.contest = query.value(1).toInt();
    draw.drawCode = query.value(2).toInt();
    draw.date = query.value(3).toDate();
    for (int i = 0; i < 6; ++i)
        draw.numbers[i] = query.value(4 + i).toInt();
    query.close();
    return draw;
}

bool ResultsNavigator::isMegaSena() const
{
    return ResultsBrowser::state().lottery == Lottery::MegaSena;
}

int ResultsNavigator::choiceDraw() const
{
    // Mega-Sena has one draw per contest, so its constant serves as the draw code whatever the
    // choice.
    if (isMegaSena())
        return Lottery::MegaSena;
    return m_choice == DrawChoice::Sorteio2 ? 2 : 1;
}

int ResultsNavigator::drawStep() const
{
    return m_choice == DrawChoice::Ambos ? 1 : 2;
}

bool ResultsNavigator::changeLottery(int lottery)
{
    m_choice = DrawChoice::Ambos;
    ResultsBrowser::state().lottery = lottery;
    // After a failed read its message alone is shown: no invitation to import into a file
    // that cannot be read.
    return readBounds() && refreshBounds();
}

bool ResultsNavigator::readBounds()
{
    ResultsBrowser::State& state = ResultsBrowser::state();
    const std::optional<int> first = readFirstContest(m_dados, state.lottery);
    // The last contest is read only after the first succeeded, so a failed first read stops there.
    const std::optional<int> last = first ? readLastContest(m_dados, state.lottery) : std::nullopt;
    // The draw follows the choice even when the bounds fail, so S never keeps a draw code of the
    // lottery left behind, such as 60 after switching to Dupla Sena.
    m_draw = choiceDraw();
    if (!last) {
        // Bounds that could not be read are none: nothing is shown or moved to.
        state.firstContest = state.lastContest = 0;
        return false;
    }
    state.firstContest = *first;
    state.lastContest = *last;
    return true;
}

bool ResultsNavigator::refreshBounds()
{
    const ResultsBrowser::State& state = ResultsBrowser::state();
    // A first contest of 0 stands both for an empty table and for a failed read, as readBounds
    // stores it.
    if (state.firstContest == 0) {
        MessageService::warning(
            QStringLiteral("Matriz de Resultados"),
            QString::fromUtf8(
                "Nenhum resultado encontrado!\rVocê deve cadastrar ou importar resultados."));
        return false;
    }
    m_contest = state.firstContest;
    m_draw = choiceDraw();
    goTo();
    return true;
}

void ResultsNavigator::goTo()
{
    m_shown = readDraw(m_dados, m_contest, m_draw);
    // A failed read was shown: the movement stops there.
    if (m_shown || !m_dados.SQQ_Res.lastError().isEmpty())
        return;
    // A contest or draw that is not stored: back to the first contest, on the draw of the
    // choice, so that "Sorteio 2" keeps showing second draws.
    if (!readBounds())
        return;
    // The fallback is read once: if the first contest lacks the chosen draw too, m_shown stays
    // empty instead of looping.
    m_contest = ResultsBrowser::state().firstContest;
    m_shown = readDraw(m_dados, m_contest, m_draw);
}

void ResultsNavigator::primeiro()
{
    m_contest = ResultsBrowser::state().firstContest;
    // With "Ambos" the current draw is kept, so moving to the first contest from draw 2 asks for
    // its draw 2.
    if (!isMegaSena() && m_choice != DrawChoice::Ambos)
        m_draw = choiceDraw();
    goTo();
}

void ResultsNavigator::ultimo()
{
    m_contest = ResultsBrowser::state().lastContest;
    if (!isMegaSena() && m_choice != DrawChoice::Ambos)
        m_draw = choiceDraw();
    goTo();
}

void ResultsNavigator::anterior()
{
    if (isMegaSena()) {
        --m_contest;
    } else {
        // Dupla Sena examples: on "Ambos", draw 1 minus 1 is 0, giving draw 2 of the previous
        // contest; on "Sorteio 1", draw 1 minus 2 is -1, giving its draw 1; on "Sorteio 2", draw 2
        // minus 2 is 0, giving its draw 2.
        m_draw -= drawStep();
        if (m_draw < 1) {
            --m_contest;
            m_draw = m_draw < 0 ? 1 : 2;
        }
    }
    // Only contest 0 wraps to the last one; a contest below the first but above 0 reaches goTo,
    // which falls back to the first contest when it is not stored.
    if (m_contest == 0)
        m_contest = ResultsBrowser::state().lastContest;
    goTo();
}

void ResultsNavigator::seguinte()
{
    if (isMegaSena()) {
        ++m_contest;
    } else {
        // Examples: on "Ambos", draw 2 plus 1 is 3, giving draw 1 of the next contest; on "Sorteio
        // 1", 1 plus 2 is 3, again draw 1; on "Sorteio 2", 2 plus 2 is 4, staying on draw 2.
        m_draw += drawStep();
        if (m_draw > 2) {
            ++m_contest;
            m_draw = m_draw == 3 ? 1 : 2;
        }
    }
    if (m_contest > ResultsBrowser::state().lastContest)
        m_contest = ResultsBrowser::state().firstContest;
    goTo();
}

void ResultsNavigator::typeContest(const QString& text)
{
    if (text.isEmpty())
        return;
    const ResultsBrowser::State& state = ResultsBrowser::state();
    m_contest = typedInteger(text);
    // Zero, and any text that is not a number, lands on the last contest; a contest beyond the
    // last lands on the first.
    if (m_contest <= 0)
        m_contest = state.lastContest;
    if (m_contest > state.lastContest)
        m_contest = state.firstContest;
    goTo();
}

void ResultsNavigator::typeDraw(const QString& text)
{
    if (text.isEmpty())
        return;
    // Any integer is taken as the draw; one that is not stored sends goTo to its fallback on the
    // first contest.
    m_draw = typedInteger(text);
    goTo();
}

void ResultsNavigator::choose(DrawChoice choice)
{
    m_choice = choice;
    if (choice == DrawChoice::Ambos)
        return;
    m_draw = choiceDraw();
    goTo();
}

ResultsNavigator::Deletion ResultsNavigator::excluirUltimo(const QString& contestText)
{
    ResultsBrowser::State& state = ResultsBrowser::state();
    // The last contest is read again: contests imported since the bounds were read would
    // otherwise let an older contest pass for the last one.
    const std::optional<int> last = readLastContest(m_dados, state.lottery);
    if (!last)
        return Deletion::Failed;
    // The reread bound replaces the stored one even when the deletion is then refused.
    state.lastContest = *last;
    const int contest = typedInteger(contestText);
    if (contest != state.lastContest) {
        MessageService::plain(QString::fromUtf8("Apenas o último resultado por ser Excluído!"));
        return Deletion::NotLast;
    }
    if (!MessageService::askYesNo(QString::fromUtf8("Excluir Último Resultado"),
                                  QString::fromUtf8("Confirma a exclusão deste Registro?\rUse esta "
                                                    "opção para excluir registro inválido.")))
        return Deletion::Declined;

    SqlQuery& remove = m_dados.SQQ_Del_Res;
    const std::vector<int> codes = Lottery(ResultsBrowser::state().lottery).drawCodes();
    remove.setParam(QStringLiteral("PARM_CONC"), contest);
    // Both the first and the last draw code of the lottery are passed, so rows of either code for
    // the contest can go in one statement.
    remove.setParam(QStringLiteral("PARM_SORT1"), codes.front());
    remove.setParam(QStringLiteral("PARM_SORT2"), codes.back());
    if (!remove.execSql())
        return Deletion::Failed;
    MessageService::plain(QString::fromUtf8("Registros Excluídos: ") +
                          ZerosEsquerda(remove.rowsAffected(), 3));
    // The bounds are reread so the cursor moves to the new first contest; after a failed read
    // refreshBounds is skipped, so no import warning follows the error.
    if (readBounds())
        refreshBounds();
    return Deletion::Deleted;
}

// Speed of the checking on the real result history: a Dupla Sena pool of every bet of 30
// numbers (593,775 bets) against one contest, and a Mega-Sena pool of 4,999 bets against 100
// contests. The floor is the plainest way for the engine to make the same changes from the
// same state: on a pool of the same bets, one statement writes each bet's best result and one
// inserts the same checking rows, both from work tables filled beforehand. The same checking
// is run a second time right after the first, then a checking of the contest before it, and a
// full update of the checked pool's bets is set against the same update of a pool never
// checked. The old floor (one UPDATE writing the same three values into every bet, and as many
// checking rows inserted by a loop) is printed too. Prints the figures, then one name=value
// line each so runs can be compared.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "pools/conferencia.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <optional>

using Bench::cpuSeconds;
using Bench::peakRssMb;
using Bench::require;
using Bench::seconds;

namespace {

int novoJogo(int tipoJogo)
{
    Jogos::NovoJogo novo;
    novo.descricao = QStringLiteral("CONFERENCIA");
    novo.tipoJogo = tipoJogo;
    novo.data = QDate(2010, 1, 1);
    require(Jogos::inclui(*TForm_Dados::instance(), novo), "novo bolão");
    return Jogos::maiorJogo(*TForm_Dados::instance());
}

// Stores the bets in one transaction; `proxima` fills the next one and says whether there was one.
int gravaApostas(TForm_Dados& dados, int jogo,
                 const std::function<bool(std::array<int, 6>&)>& proxima)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement insert(transaction,
                         QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, "
                                        "D6, VAL_APOSTA) VALUES (?, ?, ?, ?, ?, ?, ?, 2)"));
    insert.setInt(0, jogo);
    std::array<int, 6> aposta{};
    int quantidade = 0;
    while (proxima(aposta)) {
        for (int i = 0; i < 6; ++i)
            insert.setInt(1 + i, aposta[i]);
        insert.execute();
        ++quantidade;
    }
    transaction.commit();
    return quantidade;
}

// The combinations of six out of 1..30 in ascending order, one after the other.
bool proximaCombinacao(std::array<int, 6>& aposta)
{
    constexpr int Dezenas = 30;
    if (aposta[0] == 0) {
        for (int i = 0; i < 6; ++i)
            aposta[i] = i + 1;
        return true;
    }
    int i = 5;
    while (i >= 0 && aposta[i] == Dezenas - 5 + i)
        --i;
    if (i < 0)
        return false;
    ++aposta[i];
    for (int j = i + 1; j < 6; ++j)
        aposta[j] = aposta[j - 1] + 1;
    return true;
}

qint64 contagem(TForm_Dados& dados, const QString& sql)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement select(transaction, sql);
    select.execute();
    require(select.fetch(), "contagem");
    const qint64 value = select.intAt(0);
    transaction.commit();
    return value;
}

// Reads every bet of the pool, so that the engine takes out the old versions its last
// change left, as the first statement that reads them after a run would.
void lePool(TForm_Dados& dados, int jogo)
{
    contagem(dados,
             QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = %1").arg(jogo));
}

void executa(TForm_Dados& dados, const QString& sql)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement(transaction, sql).execute();
    transaction.commit();
}

// Each bet's best result and the checking rows of a run, as the checking makes them from the
// same bets and contest, kept in work tables without index in the order the checking writes
// them: the floor reads them in that order and finds each bet by its key.
void guardaResultados(Fb::Database& owner, TForm_Dados& dados, int jogo, int concurso)
{
    owner.executeImmediate(QStringLiteral(
        "CREATE TABLE MELHOR_FINAL (PK INTEGER NOT NULL, CONC INTEGER, ACERTO INTEGER, "
        "PREMIO NUMERIC(18,2))"));
    owner.executeImmediate(QStringLiteral(
        "CREATE TABLE ACERTO_FINAL (JOGO INTEGER, APOSTA INTEGER, CONC INTEGER, SORTEIO "
        "SMALLINT, VALOR NUMERIC(18,2), TIPO SMALLINT)"));
    owner.executeImmediate(QStringLiteral("GRANT ALL ON MELHOR_FINAL TO PUBLIC"));
    owner.executeImmediate(QStringLiteral("GRANT ALL ON ACERTO_FINAL TO PUBLIC"));
    Fb::Transaction transaction(dados.fastPath());
    const std::vector<Conferencia::Aposta> apostas = Conferencia::leApostas(transaction, jogo);
    const Conferencia::Apuracao apuracao = Conferencia::apura(
        apostas, Conferencia::leSorteios(transaction, Lottery::DuplaSena, concurso, concurso));
    Fb::Statement melhor(transaction,
                         QStringLiteral("INSERT INTO MELHOR_FINAL VALUES (?, ?, ?, ?)"));
    for (std::size_t i = 0; i < apostas.size(); ++i) {
        melhor.setInt(0, apostas[i].numero);
        melhor.setInt(1, apuracao.melhores[i].concurso);
        melhor.setInt(2, apuracao.melhores[i].acertos);
        melhor.setMoney(3, apuracao.melhores[i].premio);
        melhor.execute();
    }
    Fb::Statement acerto(transaction,
                         QStringLiteral("INSERT INTO ACERTO_FINAL VALUES (?, ?, ?, ?, ?, ?)"));
    acerto.setInt(0, jogo);
    for (const Conferencia::Acerto& linha : apuracao.acertos) {
        acerto.setInt(1, linha.aposta);
        acerto.setInt(2, linha.concurso);
        acerto.setInt(3, linha.sorteio);
        acerto.setMoney(4, linha.valor);
        acerto.setInt(5, linha.acertos);
        acerto.execute();
    }
    transaction.commit();
}

// The floor: the changes of a checking of the pool whose results were kept, made by the engine
// alone in one transaction, after removing the checking rows and restarting their numbering as
// the checking does.
void escreveResultados(TForm_Dados& dados)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement(transaction, QStringLiteral("DELETE FROM TAB_250")).execute();
    Fb::Statement(transaction, QStringLiteral("EXECUTE PROCEDURE PROC_TAB_250")).execute();
    Fb::Statement(transaction,
                  QStringLiteral("MERGE INTO TAB_240 T USING MELHOR_FINAL M ON "
                                 "T.PK_TAB_240_NUR = M.PK WHEN MATCHED THEN UPDATE SET "
                                 "CONF_CONC = M.CONC, CONF_ACERTO = M.ACERTO, CONF_PREMIO = "
                                 "M.PREMIO"))
        .execute();
    Fb::Statement(transaction,
                  QStringLiteral("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                                 "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV) SELECT JOGO, "
                                 "APOSTA, CONC, SORTEIO, VALOR, TIPO, 'Zephano' FROM ACERTO_FINAL"))
        .execute();
    transaction.commit();
}

// A full update of a pool's bets: every bet's value changed.
void atualizaValores(TForm_Dados& dados, int jogo)
{
    executa(dados, QStringLiteral("UPDATE TAB_240 SET VAL_APOSTA = VAL_APOSTA + 1 WHERE "
                                  "FK_TAB_220_NUR = %1")
                       .arg(jogo));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::printLoad("start");
    Bench::ProgramFolder folder;
    TForm_Dados& dados = folder.dados();

    const std::vector<HistoryDraw> duplaSena = ResultsHistory::load(Lottery::DuplaSena);
    const std::vector<HistoryDraw> megaSena = ResultsHistory::load(Lottery::MegaSena);
    ResultsHistory::insert(duplaSena);
    ResultsHistory::insert(megaSena);

    // The latest Dupla Sena contest whose two draws hold the most numbers up to 30: the most
    // checking rows for the pools below.
    int concurso = 0;
    int maisDezenas = -1;
    for (std::size_t i = 0; i + 1 < duplaSena.size(); i += 2) {
        int dezenas = 0;
        for (std::size_t d : {i, i + 1})
            dezenas += int(std::count_if(duplaSena[d].numbers.begin(), duplaSena[d].numbers.end(),
                                         [](int n) { return n <= 30; }));
        if (dezenas >= maisDezenas) {
            maisDezenas = dezenas;
            concurso = duplaSena[i].contest;
        }
    }

    // Three pools of the same bets: the floor's, the checked one, and one never checked.
    const int piso = novoJogo(Lottery::DuplaSena);
    const int apostas = gravaApostas(dados, piso, proximaCombinacao);
    require(apostas == 593775, "apostas de 30 dezenas");
    const int conferido = novoJogo(Lottery::DuplaSena);
    require(gravaApostas(dados, conferido, proximaCombinacao) == apostas, "segundo bolão");
    const int nuncaConferido = novoJogo(Lottery::DuplaSena);
    require(gravaApostas(dados, nuncaConferido, proximaCombinacao) == apostas, "terceiro bolão");
    const int pisoAntigo = novoJogo(Lottery::DuplaSena);
    require(gravaApostas(dados, pisoAntigo, proximaCombinacao) == apostas, "quarto bolão");
    for (int jogo : {piso, conferido, nuncaConferido, pisoAntigo})
        lePool(dados, jogo);

    // The engine's counters and the wall-clock time of each step, printed after it.
    Bench::EngineCounters counters = Bench::EngineCounters::read(dados);
    QElapsedTimer clock;
    clock.start();
    const auto writesSince = [&](const char* step) {
        const double elapsed = clock.nsecsElapsed() / 1e9;
        const Bench::EngineCounters before = counters;
        counters = Bench::EngineCounters::read(dados);
        const Bench::EngineCounters done = counters - before;
        std::printf("%s (%.2f s): %s\n", step, elapsed, qPrintable(done.text()));
        clock.restart();
        return done.pageWrites;
    };

    // The floor, on its own pool as the checking finds its own.
    const auto owner = folder.attachAsOwner();
    guardaResultados(*owner, dados, piso, concurso);
    writesSince("antes");
    double pisoSeconds = 0;
    const double pisoCpu =
        cpuSeconds([&] { pisoSeconds = seconds([&] { escreveResultados(dados); }); });
    const qint64 pisoWrites = writesSince("piso");
    const qint64 acertosPiso = contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));
    lePool(dados, piso);
    // The checking finds the table of checking rows empty, as the floor did.
    executa(dados, QStringLiteral("DELETE FROM TAB_250"));
    contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));
    writesSince("leitura do bolão após o piso, linhas de acerto removidas");

    // A full update of a pool never checked: the floor of the same update after a checking.
    writesSince("antes");
    const double atualizaNuncaSeconds = seconds([&] { atualizaValores(dados, nuncaConferido); });
    const qint64 atualizaNuncaWrites = writesSince("atualização sem conferência");
    lePool(dados, nuncaConferido);

    // The checking, then the same checking again right after it.
    std::optional<Conferencia::Contagem> linhas;
    const auto confereConcurso = [&](int numero) {
        linhas = Conferencia::confere(dados, conferido, Lottery::DuplaSena, numero, numero);
        require(linhas.has_value(), "conferência de 593.775 apostas");
    };
    writesSince("antes");
    const auto confere = [&] { confereConcurso(concurso); };
    double todasSeconds = 0;
    const double todasCpu = cpuSeconds([&] { todasSeconds = seconds(confere); });
    const qint64 todasWrites = writesSince("conferência");
    const qint64 acertos = contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));
    require(acertos == acertosPiso, "o piso insere as linhas de acerto da conferência");
    double denovoSeconds = 0;
    const double denovoCpu = cpuSeconds([&] { denovoSeconds = seconds(confere); });
    const qint64 denovoWrites = writesSince("conferência de novo");
    require(contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250")) == acertos,
            "a segunda conferência");
    // Both wrote every bet's result as the floor did.
    const qint64 diferentes = contagem(
        dados,
        QStringLiteral("SELECT COUNT(*) FROM MELHOR_FINAL M JOIN TAB_240 B ON B.PK_TAB_240_NUR = "
                       "M.PK + %1 WHERE B.CONF_CONC IS DISTINCT FROM M.CONC OR B.CONF_ACERTO IS "
                       "DISTINCT FROM M.ACERTO OR B.CONF_PREMIO IS DISTINCT FROM M.PREMIO")
            .arg(contagem(dados, QStringLiteral("SELECT MIN(PK_TAB_240_NUR) FROM TAB_240 WHERE "
                                                "FK_TAB_220_NUR = %1")
                                     .arg(conferido)) -
                 contagem(dados, QStringLiteral("SELECT MIN(PK_TAB_240_NUR) FROM TAB_240 WHERE "
                                                "FK_TAB_220_NUR = %1")
                                     .arg(piso))));
    require(diferentes == 0, "o piso grava os melhores resultados da conferência");
    writesSince("leitura dos resultados");

    // Then a checking of the contest before, which changes every bet's result.
    const int outro = concurso - 1;
    writesSince("antes");
    const double outroSeconds = seconds([&] { confereConcurso(outro); });
    const qint64 outroWrites = writesSince("conferência de outro concurso");

    // A full update of the checked pool right after its checking.
    const double atualizaDepoisSeconds = seconds([&] { atualizaValores(dados, conferido); });
    const qint64 atualizaDepoisWrites = writesSince("atualização após a conferência");

    // The old floor, on a pool of its own as it was measured before: an UPDATE writing the same
    // three values into every bet, run twice and the second timed, plus as many checking rows
    // inserted by a loop of the engine into the table emptied again.
    const auto teto = [&] {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement update(transaction,
                             QStringLiteral("UPDATE TAB_240 SET CONF_CONC = ?, CONF_ACERTO = ?, "
                                            "CONF_PREMIO = ? WHERE FK_TAB_220_NUR = ?"));
        update.setInt(0, concurso);
        update.setInt(1, 1);
        update.setMoney(2, Money::fromCents(0));
        update.setInt(3, pisoAntigo);
        update.execute();
        require(update.rowsAffected() == apostas, "teto");
        transaction.commit();
    };
    const double primeiroTetoSeconds = seconds(teto);
    writesSince("piso antigo, primeiro UPDATE");
    lePool(dados, pisoAntigo);
    writesSince("leitura do bolão");
    const double tetoSeconds = seconds(teto);
    writesSince("piso antigo, segundo UPDATE");
    lePool(dados, pisoAntigo);
    writesSince("leitura do bolão");
    executa(dados, QStringLiteral("DELETE FROM TAB_250"));
    contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));
    const qint64 primeiraAposta = contagem(
        dados, QStringLiteral("SELECT MIN(PK_TAB_240_NUR) FROM TAB_240 WHERE FK_TAB_220_NUR = %1")
                   .arg(pisoAntigo));
    const double insercaoSeconds = seconds([&] {
        executa(dados, QStringLiteral(
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                           "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV) VALUES (%2, %3 + MOD(:I, "
                           "%4), %5, 1, 0, 3, 'Zephano'); I = I + 1; END END")
                           .arg(acertosPiso)
                           .arg(pisoAntigo)
                           .arg(primeiraAposta)
                           .arg(apostas)
                           .arg(concurso));
    });
    const double pisoAntigoSeconds = tetoSeconds + insercaoSeconds;
    writesSince("piso antigo, linhas de acerto");
    executa(dados, QStringLiteral("DELETE FROM TAB_250"));
    contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));

    std::printf(
        "Dupla Sena, %d apostas, concurso %d: %lld linhas de acerto (%d ternos, %d quadras, %d "
        "quinas, %d senas) em %.2f s (%.2f s de processador, %lld páginas gravadas); de novo "
        "logo depois: %.2f s (%.2f s de processador, %lld páginas gravadas)\n",
        apostas, concurso, acertos, (*linhas)[3], (*linhas)[4], (*linhas)[5], (*linhas)[6],
        todasSeconds, todasCpu, static_cast<long long>(todasWrites), denovoSeconds, denovoCpu,
        static_cast<long long>(denovoWrites));
    std::printf("Conferência do concurso %d logo depois: %.2f s (%lld páginas gravadas)\n", outro,
                outroSeconds, static_cast<long long>(outroWrites));
    std::printf("Piso (um MERGE dos melhores resultados e um INSERT das linhas de acerto, "
                "guardados antes): %.2f s (%.2f s de processador, %lld páginas gravadas)\n",
                pisoSeconds, pisoCpu, static_cast<long long>(pisoWrites));
    std::printf("Piso antigo: um UPDATE dos mesmos valores em todas as apostas %.2f s (o "
                "primeiro: %.2f s), mais as linhas de acerto inseridas: %.2f s\n",
                tetoSeconds, primeiroTetoSeconds, pisoAntigoSeconds);
    std::printf("Valor de todas as apostas alterado logo após a conferência: %.2f s (%lld "
                "páginas gravadas); num bolão nunca conferido: %.2f s (%lld páginas gravadas)\n",
                atualizaDepoisSeconds, static_cast<long long>(atualizaDepoisWrites),
                atualizaNuncaSeconds, static_cast<long long>(atualizaNuncaWrites));

    // 4,999 random bets against the latest 100 Mega-Sena contests.
    const int jogoMega = novoJogo(Lottery::MegaSena);
    QRandomGenerator random(20100900);
    int restantes = 4999;
    gravaApostas(dados, jogoMega, [&](std::array<int, 6>& aposta) {
        if (restantes-- == 0)
            return false;
        quint64 escolhidas = 0;
        for (int& dezena : aposta) {
            do
                dezena = random.bounded(1, 61);
            while (escolhidas & (quint64(1) << dezena));
            escolhidas |= quint64(1) << dezena;
        }
        std::sort(aposta.begin(), aposta.end());
        return true;
    });
    const int ultimo = megaSena.back().contest;
    const double megaSeconds = seconds([&] {
        linhas = Conferencia::confere(dados, jogoMega, Lottery::MegaSena, ultimo - 99, ultimo);
    });
    require(linhas.has_value(), "conferência de 4.999 apostas");
    std::printf("Mega-Sena, 4999 apostas, concursos %d a %d: %d ternos, %d quadras em %.2f s\n",
                ultimo - 99, ultimo, (*linhas)[3], (*linhas)[4], megaSeconds);

    std::printf("check_593775x1_ds_s=%.2f\n", todasSeconds);
    std::printf("check_4999x100_ms_s=%.2f\n", megaSeconds);
    std::printf("check_floor_s=%.2f\n", pisoSeconds);
    std::printf("check_ratio_vs_floor=%.2f\n", todasSeconds / pisoSeconds);
    std::printf("check_593775x1_ds_cpu_s=%.2f\n", todasCpu);
    std::printf("check_floor_cpu_s=%.2f\n", pisoCpu);
    std::printf("check_page_writes=%lld\n", static_cast<long long>(todasWrites));
    std::printf("check_floor_page_writes=%lld\n", static_cast<long long>(pisoWrites));
    std::printf("check_again_s=%.2f\n", denovoSeconds);
    std::printf("check_again_ratio=%.2f\n", denovoSeconds / todasSeconds);
    std::printf("check_again_cpu_s=%.2f\n", denovoCpu);
    std::printf("check_again_page_writes=%lld\n", static_cast<long long>(denovoWrites));
    std::printf("check_two_in_a_row_s=%.2f\n", todasSeconds + denovoSeconds);
    std::printf("check_other_contest_s=%.2f\n", outroSeconds);
    std::printf("check_other_contest_ratio=%.2f\n", outroSeconds / todasSeconds);
    std::printf("check_other_contest_page_writes=%lld\n", static_cast<long long>(outroWrites));
    std::printf("update_after_check_s=%.2f\n", atualizaDepoisSeconds);
    std::printf("update_never_checked_s=%.2f\n", atualizaNuncaSeconds);
    std::printf("update_after_check_ratio=%.2f\n", atualizaDepoisSeconds / atualizaNuncaSeconds);
    std::printf("update_after_check_page_writes=%lld\n",
                static_cast<long long>(atualizaDepoisWrites));
    std::printf("update_never_checked_page_writes=%lld\n",
                static_cast<long long>(atualizaNuncaWrites));
    // The old floors: the same values written into every bet, which the engine stores as
    // empty changes after the first time, and the rows inserted by a loop.
    std::printf("check_ceiling_s=%.2f\n", tetoSeconds);
    std::printf("check_ceiling_first_s=%.2f\n", primeiroTetoSeconds);
    std::printf("check_ratio_vs_ceiling=%.2f\n", todasSeconds / tetoSeconds);
    std::printf("check_old_floor_s=%.2f\n", pisoAntigoSeconds);
    std::printf("check_ratio_vs_old_floor=%.2f\n", todasSeconds / pisoAntigoSeconds);
    std::printf("peak_rss_mb=%.0f\n", peakRssMb());
    Bench::printLoad("end");
    return 0;
}

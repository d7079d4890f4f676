// Speed of the checking on the real result history: a Dupla Sena pool of every bet of 30
// numbers (593,775 bets) against one contest, and a Mega-Sena pool of 4,999 bets against 100
// contests. The ceiling is one UPDATE of the 593,775 bets' three result columns; the floor adds
// as many checking rows as the run writes, inserted by the engine alone; both in the same run.
// Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "pools/conferencia.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"
#include "support/results_history.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::ProgramFolder folder;
    TForm_Dados& dados = folder.dados();

    const std::vector<HistoryDraw> duplaSena = ResultsHistory::load(Lottery::DuplaSena);
    const std::vector<HistoryDraw> megaSena = ResultsHistory::load(Lottery::MegaSena);
    ResultsHistory::insert(duplaSena);
    ResultsHistory::insert(megaSena);

    // The latest Dupla Sena contest whose two draws hold the most numbers up to 30: the most
    // checking rows for the pool below.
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

    const int todas = novoJogo(Lottery::DuplaSena);
    const int apostas = gravaApostas(dados, todas, proximaCombinacao);
    require(apostas == 593775, "apostas de 30 dezenas");

    // The floor: one UPDATE of the three result columns of every bet. It runs twice and the
    // second is timed, so that it meets the table as the checking does: rows updated before,
    // their old versions removed (by the full read that follows each write), free space
    // scattered over the pages.
    const QString lePool =
        QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = %1").arg(todas);
    const auto teto = [&] {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement update(transaction,
                             QStringLiteral("UPDATE TAB_240 SET CONF_CONC = ?, CONF_ACERTO = ?, "
                                            "CONF_PREMIO = ? WHERE FK_TAB_220_NUR = ?"));
        update.setInt(0, concurso);
        update.setInt(1, 1);
        update.setMoney(2, Money::fromCents(0));
        update.setInt(3, todas);
        update.execute();
        require(update.rowsAffected() == apostas, "teto");
        transaction.commit();
    };
    const double primeiroTetoSeconds = seconds(teto);
    contagem(dados, lePool);
    double tetoSeconds = 0;
    double pisoCpu = cpuSeconds([&] { tetoSeconds = seconds(teto); });
    contagem(dados, lePool);

    std::optional<Conferencia::Contagem> linhas;
    double todasSeconds = 0;
    const double todasCpu = cpuSeconds([&] {
        todasSeconds = seconds([&] {
            linhas = Conferencia::confere(*TForm_Dados::instance(), todas, Lottery::DuplaSena,
                                          concurso, concurso);
        });
    });
    require(linhas.has_value(), "conferência de 593.775 apostas");
    const qint64 acertos = contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));

    // The rest of the floor: the same number of checking rows inserted by one block of the
    // engine, no value passing through the client, into the table emptied again.
    {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement(transaction, QStringLiteral("DELETE FROM TAB_250")).execute();
        transaction.commit();
    }
    contagem(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_250"));
    const qint64 primeiraAposta = contagem(
        dados, QStringLiteral("SELECT MIN(PK_TAB_240_NUR) FROM TAB_240 WHERE FK_TAB_220_NUR = %1")
                   .arg(todas));
    double insercaoSeconds = 0;
    pisoCpu += cpuSeconds([&] {
        insercaoSeconds = seconds([&] {
            Fb::Transaction transaction(dados.fastPath());
            Fb::Statement(
                transaction,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                    "INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                    "CONF_SORTEIO, CONF_VALOR, CONF_TIPO, OBSERV) VALUES (%2, %3 + MOD(:I, "
                    "%4), %5, 1, 0, 3, 'Zephano'); I = I + 1; END END")
                    .arg(acertos)
                    .arg(todas)
                    .arg(primeiraAposta)
                    .arg(apostas)
                    .arg(concurso))
                .execute();
            transaction.commit();
        });
    });
    const double pisoSeconds = tetoSeconds + insercaoSeconds;
    std::printf(
        "Dupla Sena, %d apostas, concurso %d: %lld linhas de acerto (%d ternos, %d "
        "quadras, %d quinas, %d senas) em %.2f s (%.2f s de processador); um UPDATE das "
        "apostas: %.2f s (o primeiro, sobre as apostas recém-incluídas: %.2f s), mais as linhas "
        "de acerto inseridas: %.2f s (%.2f s de processador)\n",
        apostas, concurso, acertos, (*linhas)[3], (*linhas)[4], (*linhas)[5], (*linhas)[6],
        todasSeconds, todasCpu, tetoSeconds, primeiroTetoSeconds, pisoSeconds, pisoCpu);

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
        linhas = Conferencia::confere(*TForm_Dados::instance(), jogoMega, Lottery::MegaSena,
                                      ultimo - 99, ultimo);
    });
    require(linhas.has_value(), "conferência de 4.999 apostas");
    std::printf("Mega-Sena, 4999 apostas, concursos %d a %d: %d ternos, %d quadras em %.2f s\n",
                ultimo - 99, ultimo, (*linhas)[3], (*linhas)[4], megaSeconds);

    std::printf("check_593775x1_ds_s=%.2f\n", todasSeconds);
    std::printf("check_4999x100_ms_s=%.2f\n", megaSeconds);
    std::printf("check_ceiling_s=%.2f\n", tetoSeconds);
    std::printf("check_ratio_vs_ceiling=%.2f\n", todasSeconds / tetoSeconds);
    std::printf("check_floor_s=%.2f\n", pisoSeconds);
    std::printf("check_ratio_vs_floor=%.2f\n", todasSeconds / pisoSeconds);
    std::printf("check_593775x1_ds_cpu_s=%.2f\n", todasCpu);
    std::printf("check_floor_cpu_s=%.2f\n", pisoCpu);
    // The same UPDATE on the rows as they were inserted: packed pages, for comparison.
    std::printf("check_ceiling_first_s=%.2f\n", primeiroTetoSeconds);
    std::printf("peak_rss_mb=%.0f\n", peakRssMb());
    return 0;
}

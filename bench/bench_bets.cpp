// Speed of a pool of 593,775 bets (every combination of 30 numbers) in a fresh embedded
// database: the import of its bet file against the plainest client-API insert loop of the same
// bets, the bets window's first rows, its last row, a sort by value and one bet changed in the
// sorted list. Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "pools/Unid_Apostas.h"
#include "pools/apostas.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <functional>

using Bench::peakRssMb;
using Bench::require;
using Bench::seconds;

namespace {

constexpr int Numbers = 30;

// Calls `bet` with every bet of six numbers out of 1..Numbers, in order.
void everyBet(const std::function<void(const int*)>& bet)
{
    int d[6];
    for (d[0] = 1; d[0] <= Numbers; ++d[0])
        for (d[1] = d[0] + 1; d[1] <= Numbers; ++d[1])
            for (d[2] = d[1] + 1; d[2] <= Numbers; ++d[2])
                for (d[3] = d[2] + 1; d[3] <= Numbers; ++d[3])
                    for (d[4] = d[3] + 1; d[4] <= Numbers; ++d[4])
                        for (d[5] = d[4] + 1; d[5] <= Numbers; ++d[5])
                            bet(d);
}

// Every bet, one line each; returns the line count.
int writeBetFile(const QString& path)
{
    QByteArray text;
    int lines = 0;
    everyBet([&](const int* d) {
        for (int i = 0; i < 6; ++i) {
            text += char('0' + d[i] / 10);
            text += char('0' + d[i] % 10);
        }
        text += '\n';
        ++lines;
    });
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(text) == text.size(), "arquivo");
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    TForm_Dados& dados = folder.dados();

    Jogos::NovoJogo novo;
    novo.descricao = QStringLiteral("TODAS AS DEZENAS DE 01 A 30");
    novo.tipoJogo = Lottery::MegaSena;
    novo.data = QDate(2010, 1, 1);
    require(Jogos::inclui(*TForm_Dados::instance(), novo), "bolão de referência");
    const int ceilingPool = Jogos::maiorJogo(*TForm_Dados::instance());
    require(Jogos::inclui(*TForm_Dados::instance(), novo), "novo bolão");
    const int pool = Jogos::maiorJogo(*TForm_Dados::instance());

    const QString betFile = QDir(folder.path()).filePath(QStringLiteral("apostas.txt"));
    const int lines = writeBetFile(betFile);

    // The floor: the same bets through one prepared insert, one call per bet, one
    // transaction; run first, so the import meets the larger table.
    const double ceilingSeconds = seconds([&] {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement insert(transaction,
                             QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, "
                                            "D5, D6, VAL_APOSTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        everyBet([&](const int* d) {
            insert.setInt(0, ceilingPool);
            for (int i = 0; i < 6; ++i)
                insert.setInt(i + 1, d[i]);
            insert.setMoney(7, Money::fromCents(200));
            insert.execute();
        });
        transaction.commit();
    });
    std::printf("Laço simples da API: %d apostas em %.2f s\n", lines, ceilingSeconds);
    std::optional<Apostas::Resultado> imported;
    const double importSeconds = seconds([&] {
        imported = Apostas::importa(*TForm_Dados::instance(), betFile, QString::number(pool),
                                    Lottery::MegaSena, QStringLiteral("2,00"), {});
    });
    require(imported && imported->importadas == lines, "importação");
    std::printf("Importação: %d apostas em %.2f s\n", lines, importSeconds);

    // The pools window's way into the bets window, up to the first rows on screen.
    JogoAtual::set(pool, Lottery::MegaSena);
    RowSet& apostas = *dados.SDS_Apostas;
    TForm_Apostas* window = nullptr;
    const double firstRowsSeconds = seconds([&] {
        apostas.setParam(QStringLiteral("P_NR_JOGO"), pool);
        apostas.setParam(QStringLiteral("P_NR_APOSTA"), 1);
        apostas.sortBy({});
        require(apostas.open(), "abrir apostas");
        window = new TForm_Apostas;
        window->show();
        QApplication::processEvents();
    });
    QTableView* grid = window->DBG_Apostas;
    require(grid->model()->rowCount() == lines, "todas as linhas contadas");
    std::printf("Janela de apostas: %d linhas, primeiras em %.3f s\n", grid->model()->rowCount(),
                firstRowsSeconds);
    window->close();
    delete window;
    apostas.close();

    // Opening the window again and going to its last bet (Ctrl+End), up to the row painted.
    const double lastRowSeconds = seconds([&] {
        require(apostas.open(), "abrir apostas");
        window = new TForm_Apostas;
        window->show();
        QApplication::processEvents();
        window->DBG_Apostas->setFocus();
        QTest::keyClick(window->DBG_Apostas, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
    });
    grid = window->DBG_Apostas;
    require(grid->currentIndex().row() == lines - 1 &&
                grid->model()->index(lines - 1, 6).data().toString() == QStringLiteral("30"),
            "última aposta");
    std::printf("Janela de apostas até a última: %.3f s\n", lastRowSeconds);

    const double sortSeconds = seconds([&] {
        window->DBG_ApostasTitleClick(apostas.fieldIndex(QStringLiteral("VAL_APOSTA")));
        QApplication::processEvents();
    });
    require(apostas.rowCount() == lines, "ordenar");
    std::printf("Ordenar por valor: %.2f s\n", sortSeconds);

    // One bet in the middle of the sorted list gets a new value, shown where it now belongs.
    grid->setCurrentIndex(grid->model()->index(lines / 2, 0));
    const int changed = window->apostaAtual();
    const double refreshSeconds = seconds([&] {
        require(Apostas::alteraValor(*TForm_Dados::instance(), changed, Money::fromCents(150)),
                "alterar");
        window->atualizaLista(TForm_Apostas::Alteracao::Aposta, changed);
        QApplication::processEvents();
    });
    require(window->apostaAtual() == changed && grid->currentIndex().row() == 0, "alterada");
    std::printf("Alterar uma aposta na lista ordenada: %.3f s\n", refreshSeconds);
    delete window;
    apostas.close();

    std::printf("bets_import_s=%.2f\n", importSeconds);
    std::printf("bets_import_ceiling_s=%.2f\n", ceilingSeconds);
    std::printf("bets_import_ratio_vs_ceiling=%.2f\n", importSeconds / ceilingSeconds);
    std::printf("bets_first_rows_s=%.3f\n", firstRowsSeconds);
    std::printf("bets_goto_last_s=%.3f\n", lastRowSeconds);
    std::printf("bets_sort_s=%.2f\n", sortSeconds);
    std::printf("bets_refresh_after_edit_s=%.3f\n", refreshSeconds);
    std::printf("peak_rss_mb=%.0f\n", peakRssMb());
    return 0;
}

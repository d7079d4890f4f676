// Speed of a pool of 593,775 bets (every combination of 30 numbers) in a fresh embedded
// database: the import of its bet file, the bets window's first rows and a sort by value.
// Prints the figures, then one name=value line each so runs can be compared.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "pools/Unid_Apostas.h"
#include "pools/bets.h"
#include "pools/current_pool.h"
#include "pools/pools.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include <cstdio>
#include <functional>

using Bench::peakRssMb;
using Bench::require;
using Bench::seconds;

namespace {

constexpr int Numbers = 30;

// Every bet of six numbers out of 1..Numbers, one line each; returns the line count.
int writeBetFile(const QString& path)
{
    QByteArray text;
    int lines = 0;
    int d[6];
    for (d[0] = 1; d[0] <= Numbers; ++d[0])
        for (d[1] = d[0] + 1; d[1] <= Numbers; ++d[1])
            for (d[2] = d[1] + 1; d[2] <= Numbers; ++d[2])
                for (d[3] = d[2] + 1; d[3] <= Numbers; ++d[3])
                    for (d[4] = d[3] + 1; d[4] <= Numbers; ++d[4])
                        for (d[5] = d[4] + 1; d[5] <= Numbers; ++d[5]) {
                            for (int n : d) {
                                text += char('0' + n / 10);
                                text += char('0' + n % 10);
                            }
                            text += '\n';
                            ++lines;
                        }
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(text) == text.size(), "arquivo");
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    TForm_Dados& dados = folder.dados();

    Jogos::NovoJogo novo;
    novo.descricao = QStringLiteral("TODAS AS DEZENAS DE 01 A 30");
    novo.tipoJogo = JogoAtual::MegaSena;
    novo.data = QDate(2010, 1, 1);
    require(Jogos::inclui(novo), "novo bolão");
    const int pool = Jogos::maiorJogo();

    const QString betFile = QDir(folder.path()).filePath(QStringLiteral("apostas.txt"));
    const int lines = writeBetFile(betFile);
    std::optional<Apostas::Resultado> imported;
    const double importSeconds = seconds([&] {
        imported = Apostas::importa(betFile, QString::number(pool), JogoAtual::MegaSena,
                                    QStringLiteral("2,00"), {});
    });
    require(imported && imported->importadas == lines, "importação");
    std::printf("Importação: %d apostas em %.2f s\n", lines, importSeconds);

    // The pools window's way into the bets window, up to the first rows on screen.
    JogoAtual::set(pool, JogoAtual::MegaSena);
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
    require(window->DBG_Apostas->model()->rowCount() > 0, "primeiras linhas");
    std::printf("Janela de apostas: %d linhas lidas, primeiras em %.3f s\n",
                window->DBG_Apostas->model()->rowCount(), firstRowsSeconds);

    const double sortSeconds = seconds([&] {
        window->DBG_ApostasTitleClick(apostas.fieldIndex(QStringLiteral("VAL_APOSTA")));
        QApplication::processEvents();
    });
    require(apostas.rowCount() == lines, "ordenar");
    std::printf("Ordenar por valor: %.2f s\n", sortSeconds);
    delete window;
    apostas.close();

    std::printf("bets_import_s=%.2f\n", importSeconds);
    std::printf("bets_first_rows_s=%.3f\n", firstRowsSeconds);
    std::printf("bets_sort_s=%.2f\n", sortSeconds);
    std::printf("peak_rss_mb=%.0f\n", peakRssMb());
    return 0;
}

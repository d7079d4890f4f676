// Speed of a pool of 593,775 bets (every combination of 30 numbers) in a fresh embedded
// database: the import of its bet file against the plainest client-API insert loop of the same
// bets; the bets window's first rows, its last row, a sort by value and one bet changed in the
// sorted list, each beside the plain client-API read of what it needs. Prints the figures, then
// one name=value line each so runs can be compared.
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
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <functional>
#include <tuple>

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

// Seconds from its start until a widget is first painted.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* widget) : m_widget(widget)
    {
        widget->installEventFilter(this);
        m_clock.start();
    }
    // Processes events until the paint; its time.
    double seconds()
    {
        while (m_seconds < 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return m_seconds;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint && m_seconds < 0)
            m_seconds = double(m_clock.nsecsElapsed()) / 1e9;
        return false;
    }

private:
    QWidget* m_widget;
    QElapsedTimer m_clock;
    double m_seconds = -1;
};

// Seconds of the plainest client-API read of a statement's rows, every column touched.
double plainRead(TForm_Dados& dados, const QString& sql, int pool)
{
    return seconds([&] {
        Fb::Transaction transaction(dados.fastPath());
        Fb::Statement select(transaction, sql);
        select.setInt(0, pool);
        select.execute();
        qint64 sum = 0;
        while (select.fetch())
            for (int c = 0; c < select.columnCount(); ++c)
                sum += select.isNull(c) ? 0 : select.intAt(c);
        require(sum != 0, "leitura simples");
    });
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

    // The floors: the plain client-API reads of what each step needs at least.
    const QString betColumns = QStringLiteral(
        "PK_TAB_240_NUR, D1, D2, D3, D4, D5, D6, VAL_APOSTA, CONF_CONC, CONF_ACERTO, CONF_PREMIO");
    const double firstPageFloor = plainRead(
        dados,
        QStringLiteral("SELECT FIRST 140 %1 FROM TAB_240 WHERE FK_TAB_220_NUR = ? ORDER BY 1")
            .arg(betColumns),
        pool);
    const double countFloor = plainRead(
        dados, QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE FK_TAB_220_NUR = ?"), pool);
    const double sortFloor = plainRead(
        dados,
        QStringLiteral(
            "SELECT PK_TAB_240_NUR, VAL_APOSTA FROM TAB_240 WHERE FK_TAB_220_NUR = ? ORDER BY 1"),
        pool);
    const double keysFloor = plainRead(
        dados,
        QStringLiteral("SELECT PK_TAB_240_NUR FROM TAB_240 WHERE FK_TAB_220_NUR = ? ORDER BY 1"),
        pool);

    // The pools window's way into the bets window, up to the first rows painted.
    JogoAtual::set(pool, Lottery::MegaSena);
    RowSet& apostas = *dados.SDS_Apostas;
    const auto openWindow = [&] {
        TForm_Apostas* window = nullptr;
        const double built = seconds([&] { window = new TForm_Apostas; });
        FirstPaint painted(window->DBG_Apostas->viewport());
        apostas.setParam(QStringLiteral("P_NR_JOGO"), pool);
        apostas.setParam(QStringLiteral("P_NR_APOSTA"), 1);
        apostas.sortBy({});
        require(apostas.open(RowSet::KeyReading::InBackground), "abrir apostas");
        window->show();
        return std::make_pair(window, built + painted.seconds());
    };
    TForm_Apostas* window = nullptr;
    double firstRowsSeconds = 0;
    std::tie(window, firstRowsSeconds) = openWindow();
    QTableView* grid = window->DBG_Apostas;
    std::printf("Janela de apostas: primeiras linhas em %.3f s (leitura simples: %.3f s)\n",
                firstRowsSeconds, firstPageFloor);
    // Then the count and the keys, between the events.
    const double keysSeconds = seconds([&] {
        while (!apostas.keysComplete())
            QApplication::processEvents();
    });
    require(grid->model()->rowCount() == lines, "todas as linhas contadas");
    std::printf("Chaves lidas entre os eventos em %.2f s depois (leitura simples: %.2f s)\n",
                keysSeconds, keysFloor);
    delete window;
    apostas.close();

    // Opening the window again and going to its last bet (Ctrl+End) as soon as the first rows
    // show, before the rows are counted, up to the last row painted.
    double againSeconds = 0;
    std::tie(window, againSeconds) = openWindow();
    grid = window->DBG_Apostas;
    require(!apostas.rowsCounted(), "contagem depois das primeiras linhas");
    grid->setFocus();
    const double lastRowSeconds = seconds([&] {
        FirstPaint painted(grid->viewport());
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        painted.seconds();
    });
    require(grid->currentIndex().row() == lines - 1 &&
                grid->model()->index(lines - 1, 6).data().toString() == QStringLiteral("30"),
            "última aposta");
    // The scroll bar spans the whole list and stands at its end.
    QScrollBar* scrollBar = grid->verticalScrollBar();
    require(scrollBar->maximum() >= lines - 100 && scrollBar->value() == scrollBar->maximum(),
            "barra de rolagem");
    std::printf("Até a última aposta: %.3f s (contagem simples: %.3f s)\n", lastRowSeconds,
                countFloor);

    const double sortSeconds = seconds([&] {
        window->DBG_ApostasTitleClick(apostas.fieldIndex(QStringLiteral("VAL_APOSTA")));
        QApplication::processEvents();
    });
    require(apostas.rowCount() == lines && apostas.keysComplete(), "ordenar");
    std::printf("Ordenar por valor: %.2f s (leitura simples: %.2f s)\n", sortSeconds, sortFloor);

    // One bet in the middle of the sorted list gets a new value, shown where it now belongs.
    grid->setCurrentIndex(grid->model()->index(lines / 2, 0));
    const int changed = window->apostaAtual();
    const double refreshSeconds = seconds([&] {
        require(Apostas::alteraValor(dados, changed, Money::fromCents(150)), "alterar");
        window->atualizaLista(TForm_Apostas::Alteracao::Aposta, changed);
        QApplication::processEvents();
    });
    require(window->apostaAtual() == changed && grid->currentIndex().row() == 0, "alterada");
    std::printf("Alterar uma aposta na lista ordenada: %.3f s\n", refreshSeconds);
    delete window;
    apostas.close();

    // One bet changed as soon as the window shows, before its keys are read.
    std::tie(window, againSeconds) = openWindow();
    grid = window->DBG_Apostas;
    grid->setCurrentIndex(grid->model()->index(70, 0));
    const int early = window->apostaAtual();
    const double earlyRefreshSeconds = seconds([&] {
        require(Apostas::alteraValor(dados, early, Money::fromCents(175)), "alterar");
        window->atualizaLista(TForm_Apostas::Alteracao::Aposta, early);
        QApplication::processEvents();
    });
    require(window->apostaAtual() == early && grid->currentIndex().row() == 70 &&
                grid->model()->index(70, 7).data().toString() == QStringLiteral("1,75"),
            "alterada antes das chaves");
    std::printf("Alterar uma aposta antes das chaves: %.3f s\n", earlyRefreshSeconds);
    delete window;
    apostas.close();

    std::printf("bets_import_s=%.2f\n", importSeconds);
    std::printf("bets_import_ceiling_s=%.2f\n", ceilingSeconds);
    std::printf("bets_import_ratio_vs_ceiling=%.2f\n", importSeconds / ceilingSeconds);
    std::printf("bets_first_rows_s=%.3f\n", firstRowsSeconds);
    std::printf("bets_first_rows_floor_s=%.3f\n", firstPageFloor);
    std::printf("bets_keys_background_s=%.2f\n", keysSeconds);
    std::printf("bets_keys_floor_s=%.2f\n", keysFloor);
    std::printf("bets_goto_last_s=%.3f\n", lastRowSeconds);
    std::printf("bets_count_floor_s=%.3f\n", countFloor);
    std::printf("bets_sort_s=%.2f\n", sortSeconds);
    std::printf("bets_sort_floor_s=%.2f\n", sortFloor);
    std::printf("bets_refresh_after_edit_s=%.3f\n", refreshSeconds);
    std::printf("bets_refresh_before_keys_s=%.3f\n", earlyRefreshSeconds);
    std::printf("peak_rss_mb=%.0f\n", peakRssMb());
    return 0;
}

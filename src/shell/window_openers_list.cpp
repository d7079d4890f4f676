// Every window that is opened from elsewhere: one line per window.
#include "bets/Unid_Apostas_Cad.h"
#include "bets/Unid_Filtros.h"
#include "gui/window_openers.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogos.h"
#include "printing/Unid_Impressao.h"
#include "results/Unid_Atualiza_Resultado.h"
#include "results/Unid_Resultado_Estat.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Internet.h"
#include "results/Unid_Resultado_Matriz.h"
#include "results/Unid_Resultado_Tabela.h"
#include "results/Unid_Resultado_Web.h"
#include "results/results_browser.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Seguranca.h"
#include "shell/Unid_Sobre.h"
#include "shell/startup.h"
#include "statistics/Unid_Estatisticas.h"

namespace {
void openAtualizaResultado(QWidget* parent, int forcedLottery)
{
    TForm_Atualiza_Resultado window(Startup::programFolder(), forcedLottery, parent);
    window.exec();
}
} // namespace

void registerWindowOpeners()
{
    // Options (F8) and about box (F9).
    WindowOpeners::set(QStringLiteral("ACT_Opcoes"), [](QWidget* parent) {
        TForm_Configura_Opcoes dialog(Startup::configPath(), parent);
        dialog.exec();
    });
    WindowOpeners::set(QStringLiteral("ACT_Sobre"), [](QWidget* parent) {
        TForm_Sobre dialog(Startup::programFolder(), parent);
        dialog.exec();
    });

    // The data's safety: backup, restore and check of the database (the options' page
    // "Segurança" and the tools menu).
    WindowOpeners::set(QStringLiteral("ACT_CopiaSeguranca"), openCopiaSeguranca);
    WindowOpeners::set(QStringLiteral("ACT_RestauraCopia"), openRestauraCopia);
    WindowOpeners::set(QStringLiteral("ACT_VerificaBase"), openVerificaBase);

    // Results (F2): the matrix created once at start-up and shown again and again.
    WindowOpeners::set(QString::fromLatin1(WindowOpeners::StartupResultsMatrix),
                       createResultsMatrix);
    WindowOpeners::set(QStringLiteral("ACT_Resultados"), showResultsMatrix);

    // Results from the operator's web service (Ctrl+F2), and its check at start-up.
    WindowOpeners::set(QStringLiteral("ACT_ResultadosWeb"),
                       [](QWidget* parent) { openResultadoWeb(Startup::configPath(), parent); });
    WindowOpeners::set(
        QString::fromLatin1(WindowOpeners::StartupWebResultsCheck),
        [](QWidget* parent) { checkWebResultsAtStart(Startup::configPath(), parent); });

    // Statistics (F5): the frequency tables.
    WindowOpeners::set(QStringLiteral("ACT_Estatisticas"), openEstatisticas);

    // Pools (F3) and players (F4).
    WindowOpeners::set(QStringLiteral("ACT_Jogos"), openJogos);
    WindowOpeners::set(QStringLiteral("ACT_Jogadores"), openJogadores);

    // Filters (F6).
    WindowOpeners::set(QStringLiteral("ACT_Filtros"), [](QWidget* parent) {
        TForm_Filtros dialog(parent);
        dialog.exec();
    });

    // Printing (F7): slips, pool reports and listings.
    WindowOpeners::set(QStringLiteral("ACT_Impressao"), [](QWidget* parent) {
        TForm_Impressao dialog(parent);
        dialog.exec();
    });

    // The automatic update at start-up: no lottery is forced, each runs by its own switch.
    WindowOpeners::set(QString::fromLatin1(WindowOpeners::StartupAutomaticUpdate),
                       [](QWidget* parent) { openAtualizaResultado(parent, 0); });

    // Opened by the results matrix: result import, automatic update, results table and the
    // operator's web page.
    WindowOpeners::OpenedWindows& opened = WindowOpeners::opened();
    opened.resultImport = openResultadoImporta;
    opened.resultUpdate = openAtualizaResultado;
    opened.resultsTable = [](QWidget* parent) {
        TForm_Resultado_Tabela window(Startup::programFolder(), ResultsBrowser::state().lottery,
                                      parent);
        window.exec();
    };
    opened.resultsWebPage = openResultadoInternet;
    opened.resultsService = [](QWidget* parent) {
        openResultadoWeb(Startup::configPath(), parent);
    };

    // Opened by the statistics window's chart of numbers.
    opened.numberHistory = openNumberHistory;

    // Opened by the bets of a pool: the bet generator.
    opened.betGeneration = openApostasCad;
}

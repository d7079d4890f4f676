// Every window that the main window or the start-up opens: one line per window. A window of a
// later issue adds its line here (and its header above); its action is enabled from then on.
#include "bets/Unid_Filtros.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogos.h"
#include "printing/Unid_Impressao.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Matriz.h"
#include "results/Unid_Resultado_Web.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Sobre.h"
#include "shell/startup.h"
#include "shell/window_openers.h"
#include "statistics/Unid_Estatisticas.h"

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

    // Results (F2): the matrix created once at start-up and shown again and again.
    WindowOpeners::set(QString::fromLatin1(WindowOpeners::StartupResultsMatrix),
                       createResultsMatrix);
    WindowOpeners::set(QStringLiteral("ACT_Resultados"), showResultsMatrix);

    // Results from the operator's web service (Ctrl+F2), and its check at start-up.
    WindowOpeners::set(QStringLiteral("ACT_ResultadosWeb"),
                       [](QWidget* parent) { openResultadoWeb(parent); });
    WindowOpeners::set(QString::fromLatin1(WindowOpeners::StartupWebResultsCheck),
                       checkWebResultsAtStart);

    // Statistics (F5): the frequency tables.
    WindowOpeners::set(QStringLiteral("ACT_Estatisticas"), openEstatisticas);

    // Pools (F3) and players (F4).
    WindowOpeners::set(QStringLiteral("ACT_Jogos"), abreJogos);
    WindowOpeners::set(QStringLiteral("ACT_Jogadores"), abreJogadores);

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

    // Result import, automatic update (also at start-up), results table and web page, opened
    // from the results matrix.
    registerResultsImportWindows();
}

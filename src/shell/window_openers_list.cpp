// Every window that the main window or the start-up opens: one line per window. A window of a
// later issue adds its line here (and its header above); its action is enabled from then on.
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Sobre.h"
#include "shell/startup.h"
#include "shell/window_openers.h"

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

    // Later windows, for example:
    // WindowOpeners::set(WindowOpeners::StartupResultsMatrix, ...);   // results matrix, created
    // once WindowOpeners::set(QStringLiteral("ACT_Resultados"), ...);       // shows that results
    // matrix WindowOpeners::set(WindowOpeners::StartupAutomaticUpdate, ...); // automatic results
    // update WindowOpeners::set(QStringLiteral("ACT_Jogos"), ...);            // pools
    // WindowOpeners::set(QStringLiteral("ACT_Jogadores"), ...);        // players (opens
    // SDS_Pessoas) WindowOpeners::set(QStringLiteral("ACT_Estatisticas"), ...);     // statistics
    // WindowOpeners::set(QStringLiteral("ACT_Filtros"), ...);          // filters
    // WindowOpeners::set(QStringLiteral("ACT_Impressao"), ...);        // printing
}

// Every window that the main window or the start-up opens: one line per window. A window of a
// later issue adds its line here (and its header above); its action is enabled from then on.
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Sobre.h"
#include "shell/startup.h"
#include "shell/window_openers.h"

void registerWindowOpeners()
{
    // Part 1.4 (F8) and Part 1.5 (F9).
    WindowOpeners::set(QStringLiteral("ACT_Opcoes"), [](QWidget* parent) {
        TForm_Configura_Opcoes dialog(Startup::configPath(), parent);
        dialog.exec();
    });
    WindowOpeners::set(QStringLiteral("ACT_Sobre"), [](QWidget* parent) {
        TForm_Sobre dialog(Startup::programFolder(), parent);
        dialog.exec();
    });

    // Later windows, for example:
    // WindowOpeners::set(WindowOpeners::StartupResultsMatrix, ...);   // Part 3.1, created once
    // WindowOpeners::set(QStringLiteral("ACT_Resultados"), ...);       // Part 3.1, shows it
    // WindowOpeners::set(WindowOpeners::StartupAutomaticUpdate, ...); // Part 3.4
    // WindowOpeners::set(QStringLiteral("ACT_Jogos"), ...);            // Part 6.2
    // WindowOpeners::set(QStringLiteral("ACT_Jogadores"), ...);        // Part 6.1 (SDS_Pessoas)
    // WindowOpeners::set(QStringLiteral("ACT_Estatisticas"), ...);     // Part 4.2
    // WindowOpeners::set(QStringLiteral("ACT_Filtros"), ...);          // Part 5.3
    // WindowOpeners::set(QStringLiteral("ACT_Impressao"), ...);        // Part 7.1
}

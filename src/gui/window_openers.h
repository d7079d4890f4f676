#pragma once
#include <QString>

#include <functional>

class QWidget;

// The one registry of the windows that are opened from elsewhere: registerWindowOpeners()
// (window_openers_list.cpp) registers them all, one line per window, and a test registers its
// own in their place. Two kinds:
// - by name, the windows that the main window and the start-up open. The main window enables an
//   action only when an opener for the action's name is registered;
// - by slot (OpenedWindows), the windows another window opens but does not build itself.
//
// Names: the action names "ACT_Resultados", "ACT_Jogos", "ACT_Jogadores", "ACT_Estatisticas",
// "ACT_Filtros", "ACT_Impressao", "ACT_Opcoes", "ACT_Sobre", the data's safety
// "ACT_CopiaSeguranca", "ACT_RestauraCopia", "ACT_VerificaBase" (the opener creates its window,
// shows it modally and frees it, also when showing fails), and two start-up steps:
// - StartupResultsMatrix: creates the results matrix once, without showing it, at start-up;
//   its "ACT_Resultados" opener shows that same instance modally again and again;
// - StartupAutomaticUpdate: the automatic update window, run when the update
//   question at start-up is not answered No;
// - StartupWebResultsCheck: the check for new contests on the results service.
// The parent is the main window (null for the update window, which runs before it exists).
namespace WindowOpeners {
using Opener = std::function<void(QWidget* parent)>;
// The automatic update, with the lottery to update (26 or 60) or 0 for each by its own switch.
using UpdateOpener = std::function<void(QWidget* parent, int forcedLottery)>;

// An opener shows its window modally on the given parent and frees it; the window that calls
// it does its own refresh when the opener returns. The results matrix enables its actions only
// while their openers are set, checked on every showing.
struct OpenedWindows
{
    // The results matrix, ACT_ImportaArquivo (Ctrl+I) and the double click on the cell of
    // number 60: import of the operator's result file.
    Opener resultImport;
    // The results matrix, ACT_Importa (F3): automatic update from the FTP server, with the
    // lottery the matrix shows as its forced lottery.
    UpdateOpener resultUpdate;
    // The results matrix, ACT_Tabela (F2): results in a table.
    Opener resultsTable;
    // The results matrix, ACT_Internet (F5): the operator's results web page.
    Opener resultsWebPage;
    // The results matrix, ACT_Servico (F6): results from the operator's results service.
    Opener resultsService;
    // The bets of a pool, "Incluir": the bet generator.
    Opener betGeneration;
    // The statistics window's chart of numbers: a number's cumulative frequency over every
    // stored contest of the lottery (Mega-Sena, or both draws of Dupla Sena).
    std::function<void(QWidget* parent, int number, bool megaSena)> numberHistory;
};
OpenedWindows& opened();

inline constexpr const char* StartupResultsMatrix = "TForm_Resultado_Matriz";
inline constexpr const char* StartupAutomaticUpdate = "TForm_Atualiza_Resultado";
// Run once the main window shows: the check for new contests on the results service, when
// switched on in the options.
inline constexpr const char* StartupWebResultsCheck = "TForm_Resultado_Web";

void set(const QString& name, Opener opener);
bool has(const QString& name);
// Runs the opener; an exception it lets through is shown in the error box. False when no
// opener is registered under the name.
bool open(const QString& name, QWidget* parent);
// Forgets every opener of both kinds (tests).
void clear();
} // namespace WindowOpeners

// Registers every window that exists (window_openers_list.cpp).
void registerWindowOpeners();

#pragma once
#include <QString>

#include <functional>

class QWidget;

// The windows that the main window and the start-up open, by name. The main window enables an
// action only when an opener for the action's name is registered; registerWindowOpeners()
// (window_openers_list.cpp) registers them all, one line per window.
//
// Names: the action names "ACT_Resultados", "ACT_Jogos", "ACT_Jogadores", "ACT_Estatisticas",
// "ACT_Filtros", "ACT_Impressao", "ACT_Opcoes", "ACT_Sobre" (the opener creates its window,
// shows it modally and frees it, also when showing fails), and two start-up steps:
// - StartupResultsMatrix: creates the results matrix once, without showing it, at start-up;
//   its "ACT_Resultados" opener shows that same instance modally again and again;
// - StartupAutomaticUpdate: the automatic update window, run when the update
//   question at start-up is not answered No;
// - StartupWebResultsCheck: the check for new contests on the results service.
// The parent is the main window (null for the update window, which runs before it exists).
namespace WindowOpeners {
using Opener = std::function<void(QWidget* parent)>;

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
// Forgets every opener (tests).
void clear();
} // namespace WindowOpeners

// Registers every window that exists (window_openers_list.cpp).
void registerWindowOpeners();

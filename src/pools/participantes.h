#pragma once
#include "pools/prize_shares.h"

#include <QString>
#include <QStringList>

#include <optional>

class RowSet;
class TForm_Dados;

// The participants of a pool (TAB_230): players with their shares and the paid flag.
namespace Participantes {

// The item shown while no player is left to add; it stands for no player.
QString itemNenhum();
// The players not yet in pool `jogo`, as "000012 : NAME", in the order the database gives.
QStringList jogadoresOferecidos(TForm_Dados& dados, int jogo);
// The player number of an item: the integer before the first " : " (0 for the placeholder).
int jogadorDoItem(const QString& item);

// The share count typed when adding: a whole number, zero or more. `erro` gets the message for
// the user when there is none.
std::optional<int> cotasIncluir(const QString& text, QString* erro);
// The share count typed when changing: "0000" and the trimmed text, so an empty field is 0.
std::optional<int> cotasAlterar(const QString& text, QString* erro);

// Each participant's part of pool `jogo`'s prize (VAL_PREMIO) in the order of a participants'
// list shaped as SDS_Particip (key, name, shares, "SIM"/"NAO"), and what they paid and owe at
// the pool's share value (VAL_COTA). All zero when the pool cannot be read.
PrizeShares::Split premios(TForm_Dados& dados, int jogo, const RowSet& participantes);
// The remainder and the totals paid and unpaid, as shown under the list and in its report.
QStringList textosTotais(const PrizeShares::Split& premios);

bool inclui(TForm_Dados& dados, int jogo, int jogador, int cotas, bool pago);
bool altera(TForm_Dados& dados, int participacao, int cotas, bool pago);
bool exclui(TForm_Dados& dados, int participacao);

} // namespace Participantes

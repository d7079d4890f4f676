#pragma once
#include <QDate>
#include <QString>

class RowSet;
class TForm_Dados;

// The player registry (TAB_210): the rules of the entry dialog and its statements.
namespace Jogadores {

// What the entry dialog holds for one player.
struct Jogador
{
    QString nome;
    QString cpf;
    QDate dataNascimento;
    bool feminino = false;
    QString telefone;
    QString banco;
    QString agencia;
    QString conta;
    QString email;
    QString observ;
};

// The CPF stored for a typed number: the text as typed when, padded with zeros to eleven
// digits, its check digits are right; otherwise "00000000191".
QString cpfGravado(const QString& typed);
// The values stored: the CPF rule, "1" for an empty bank, agency or account, "0" for an empty
// telephone.
Jogador comPadroes(Jogador jogador);
// The player in row `row` of SDS_Pessoas (columns in table order).
Jogador daLinha(const RowSet& pessoas, int row);
// Inserts (key 0) or updates the player with the values of comPadroes(); false when the
// server refused (its message was shown).
bool grava(TForm_Dados& dados, int chave, const Jogador& jogador);

// Another player (not `chave`) stored with the CPF, as "NAME (código N)"; empty when none, for
// an empty CPF and for the placeholder of a CPF that failed its check.
QString outroComCpf(TForm_Dados& dados, const QString& cpf, int chave);

// True while the player takes part in a pool.
bool participa(TForm_Dados& dados, int chave);
enum class Exclusao
{
    Excluido,
    Participa,
    Falhou
};
// Deletes a player who takes part in no pool.
Exclusao exclui(TForm_Dados& dados, int chave);
// The first row from `inicio` on (wrapping to the top) whose name contains `trecho`, ignoring
// case; -1 when none.
int localiza(const RowSet& pessoas, const QString& trecho, int inicio);

} // namespace Jogadores

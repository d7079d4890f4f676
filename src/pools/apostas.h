#pragma once
#include "data/lottery.h"
#include "data/money.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class TForm_Dados;

// The bets of a pool (TAB_240): ordering of the list, delete, change of value, and the import
// of a bet file.
namespace Apostas {

// The columns the list is ordered by when the title of `coluna` is clicked: all six numbers
// for a number column ("D1" to "D6"), otherwise the column alone.
QStringList ordem(const QString& coluna);
bool exclui(TForm_Dados& dados, int aposta);
bool alteraValor(TForm_Dados& dados, int aposta, Money valor);

// The bet of one line of a bet file: six two-digit numbers in the first twelve characters,
// the first at least 1, each greater than the one before, the last at most `maiorDezena`.
// Anything after the twelfth character is ignored. No bet for any other line.
std::optional<Dezenas> apostaDaLinha(const QByteArray& linha, int maiorDezena);
// The text an empty line stands for; it is refused like any other line without a bet.
QByteArray linhaVazia();
// "REJEITADOS_" and the name of the input file, in the input's folder.
QString arquivoRejeitados(const QString& arquivo);

struct Resultado
{
    int lidas = 0;
    int importadas = 0;
    int rejeitadas() const { return lidas - importadas; }
    // "Total de Registros: ...", "Registros Importados: ...", "Registros Rejeitados: ...".
    QString mensagem() const;
};
// The longest line a bet file holds: a bet is its first twelve characters, a remark may follow.
// A longer line is no bet; only this many of its bytes are kept.
constexpr qsizetype ComprimentoMaximoLinha = 1024;
// Calls `linha` with every line of the file, read a piece at a time, whatever its line ends
// (CR, LF or CR LF); a UTF-8 byte-order mark before the first line is skipped. A file that
// starts with a UTF-16 byte-order mark, or without one has a NUL byte in every other place of
// its first bytes (as the digits of UTF-16 have), is read as UTF-16 and given as UTF-8. Lines
// are bytes: the numbers are digits in UTF-8 and Windows-1252 alike. A line longer than
// ComprimentoMaximoLinha comes as its first ComprimentoMaximoLinha bytes with `longa` set,
// so that no line is ever held whole. False when reading failed.
bool leLinhas(QIODevice& arquivo, const std::function<void(const QByteArray&, bool longa)>& linha);

// Lines read so far and lines in the file.
using Progresso = std::function<void(int lidas, int total)>;
// Imports every bet of `arquivo` into pool `jogo` (typed text) with the value typed, in one
// transaction, and writes every refused line to the reject file (a line too long, cut to
// ComprimentoMaximoLinha bytes). The reject file is written beside under another name and
// takes its name once complete: a file or link already there is replaced, never written
// through. The numbers must fit the
// lottery (26 or 60). Nothing is imported when the pool number, the value, reading the
// input, writing the whole reject file or the database fails; the message was shown. Nor when
// `progresso` throws RunCancelled, showing nothing.
std::optional<Resultado> importa(TForm_Dados& dados, const QString& arquivo, const QString& jogo,
                                 int tipoJogo, const QString& valor, const Progresso& progresso);

} // namespace Apostas

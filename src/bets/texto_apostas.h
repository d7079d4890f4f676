#pragma once
#include "bets/geracao.h"

#include <QString>

// Bets derived from a text: the text prepared by the bets-from-text window is turned into a
// string of digits (each character's code minus a random amount) that is read two digits at
// a time.
namespace TextoApostas {

// The text without NUL, tab, line feed and carriage return, in upper case.
QString LimpaTexto(const QString& texto);

// The prepared text, shared between the bets-from-text window and the generator.
const QString& preparado();
void setPreparado(const QString& texto);

// A random number 1..maior (two digits), then for each character of the text its Windows-1252
// code minus a random 0..31, at least two digits each (three from 100; a negative value keeps
// its sign).
QString cadeiaDeDigitos(const QString& texto, int maior, Geracao::Aleatorio& aleatorio);
// Length div 12.
int planejadas(const QString& cadeia);
// Reads the bets out of the digit string: a pair above `maior` moves the reading by one
// character, any other pair by two; out-of-range and repeated numbers are skipped; the run
// ends, dropping the bet in progress, when fewer than three characters remain. A pair that is
// not a number throws Geracao::Falha. Returns the bets handed to the sink.
int geraDaCadeia(const QString& cadeia, int maior, const Filtros::FilterSet* filtros,
                 const Geracao::Grava& grava, const Geracao::Progresso& progresso);

} // namespace TextoApostas

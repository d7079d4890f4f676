/*
 * Turns a text into a string of digits and reads bets back out of that string. cadeiaDeDigitos
 * writes a random first pair and then one shifted code per byte of the text in Windows-1252;
 * geraDaCadeia walks the string pair by pair, collecting six distinct numbers per bet and handing
 * each bet to Geracao::entrega. The prepared text is a single file-scope string read and written
 * through preparado and setPreparado.
 */
#include "bets/texto_apostas.h"

#include "common/win1252.h"
#include "data/shared_routines.h"
#include "pools/conversoes.h"

#include <bitset>

namespace {
// One string for the whole program; preparado returns a reference to it, so a later setPreparado
// changes what a held reference sees.
QString textoPreparado;

QString comDoisDigitos(int value)
{
    // A negative value gets a minus sign before its padded absolute value.
    return value < 0 ? QStringLiteral("-") + ZerosEsquerda(-value, 2) : ZerosEsquerda(value, 2);
}
} // namespace

QString TextoApostas::LimpaTexto(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto)
        if (c != QChar(0) && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            limpo += c;
    return limpo.toUpper();
}

const QString& TextoApostas::preparado()
{
    return textoPreparado;
}

void TextoApostas::setPreparado(const QString& texto)
{
    textoPreparado = texto;
}

QString TextoApostas::cadeiaDeDigitos(const QString& texto, int maior,
                                      Geracao::Aleatorio& aleatorio)
{
    QString cadeia = comDoisDigitos(aleatorio.entre(1, maior));
    for (char byte : Win1252::encode(texto))
        cadeia += comDoisDigitos(int(static_cast<unsigned char>(byte)) - aleatorio.entre(0, 31));
    return cadeia;
}

int TextoApostas::planejadas(const QString& cadeia)
{
    // A 30-character string plans 2 bets.
    return int(cadeia.size() / 12);
}

int TextoApostas::geraDaCadeia(const QString& cadeia, int maior, const Filtros::FilterSet* filtros,
                               const Geracao::Grava& grava, const Geracao::Progresso& progresso)
{
    const int tamanho = int(cadeia.size());
    const int previstas = planejadas(cadeia);
    int p = 0; // the first character of the next pair
    int gravadas = 0;
    for (int i = 1; i <= previstas; ++i) {
        // Indexed by the number itself, marking the numbers already in this bet.
        std::bitset<64> usadas;
        Geracao::Aposta aposta{};
        int dezenas = 0;
        while (dezenas < 6) {
            const QString par = cadeia.mid(p, 2);
            const std::optional<int> x = Conversoes::inteiro(par);
            if (!x)
                throw Geracao::Falha(
                    Conversoes::inteiroInvalido(par) +
                    QStringLiteral("\rO texto contém um caractere de controle; nenhuma aposta "
                                   "desta geração foi gravada."));
            // A pair above maior moves the reading by one character only, so the next pair
            // overlaps it: with maior 60, "75" moves on to the pair starting at its "5".
            p += *x > maior ? 1 : 2;
            // Fewer than three characters left from the new position: the digits are spent.
            if (tamanho - (p + 1) < 2)
                return gravadas;
            if (*x >= 1 && *x <= maior && !usadas[std::size_t(*x)]) {
                usadas.set(std::size_t(*x));
                aposta[std::size_t(dezenas++)] = *x;
            }
        }
        // entrega's bool adds 1 only when the bet reached the sink.
        gravadas += Geracao::entrega(aposta, filtros, grava);
        if (progresso)
            progresso(i, previstas);
    }
    return gravadas;
}

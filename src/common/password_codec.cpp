/*
 * Turns bytes into characters of a 64-character alphabet and back. Each group of three bytes,
 * zero-padded, is read as a 24-bit number whose four 6-bit digits are written lowest first.
 */
#include "common/password_codec.h"

namespace {
// Fixed for good: a file written with one alphabet cannot be read with another.
constexpr char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
static_assert(sizeof(Alphabet) == 65);

int indexOf(char c)
{
    for (int i = 0; i < 64; ++i)
        if (Alphabet[i] == c)
            return i;
    // An unknown character decodes as digit 0 instead of failing.
    return 0;
}
} // namespace

QByteArray CodificaTexto(const QByteArray& text)
{
    QByteArray padded = text;
    while (padded.size() % 3 != 0)
        padded.append('\0');
    QByteArray encoded;
    encoded.reserve(padded.size() / 3 * 4);
    for (int i = 0; i < padded.size(); i += 3) {
        // Example: "A" (65) pads to 65, 0, 0, so n is 65, the digits are 1, 1, 0, 0 and the result
        // is "1100".
        const quint32 n = quint32(quint8(padded[i])) + 256u * quint8(padded[i + 1]) +
                          65536u * quint8(padded[i + 2]);
        encoded.append(Alphabet[n % 64]);
        encoded.append(Alphabet[(n / 64) % 64]);
        encoded.append(Alphabet[(n / 4096) % 64]);
        encoded.append(Alphabet[n / 262144]);
    }
    return encoded;
}

QByteArray DecodificaTexto(const QByteArray& encoded)
{
    QByteArray padded = encoded;
    while (padded.size() % 4 != 0)
        padded.append('\0');
    QByteArray text;
    text.reserve(padded.size() / 4 * 3);
    for (int i = 0; i < padded.size(); i += 4) {
        int e[4];
        for (int k = 0; k < 4; ++k)
            e[k] = indexOf(padded[i + k]);
        // Each step rebuilds one byte from the 6-bit digits: "1100" gives 1 + 64·1 = 65, then 0
        // and 0.
        text.append(char(e[0] + 64 * (e[1] % 4)));
        text.append(char(e[1] / 4 + 16 * (e[2] % 16)));
        text.append(char(e[2] / 16 + 4 * e[3]));
    }
    return text;
}

QByteArray DecodificaSenha(const QByteArray& encoded)
{
    QByteArray text = DecodificaTexto(encoded);
    while (text.endsWith('\0'))
        text.chop(1);
    return text;
}

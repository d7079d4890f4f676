#pragma once
#include <QByteArray>

// Reversible encoding of the passwords kept in ZEPHANO.CFG: every 3 bytes become 4
// characters of a fixed 64-character alphabet, least significant bits first.
QByteArray CodificaTexto(const QByteArray& text);
// Keeps the zero bytes that CodificaTexto appended; callers drop them.
QByteArray DecodificaTexto(const QByteArray& encoded);
// The decoded text without the trailing zero bytes of the encoding.
QByteArray DecodificaSenha(const QByteArray& encoded);

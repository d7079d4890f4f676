// CodificaTexto and DecodificaTexto: decoding an encoded text gives it back (with the zero
// bytes of the padding), and an encoded text of the alphabet survives a decode and encode.
#include "common/password_codec.h"
#include "fuzz_support.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = Fuzz::bytes(data, size);
    const QByteArray encoded = CodificaTexto(text);
    Fuzz::require(encoded.size() == (text.size() + 2) / 3 * 4, "four characters per three bytes");
    const QByteArray decoded = DecodificaTexto(encoded);
    Fuzz::require(decoded.startsWith(text), "round trip");
    Fuzz::require(decoded.mid(text.size()).count('\0') == decoded.size() - text.size(),
                  "only zero bytes of padding");
    if (!text.contains('\0'))
        Fuzz::require(DecodificaSenha(encoded) == text, "password round trip");

    // Any stored text decodes; one made of the alphabet, in groups of four, encodes back.
    const QByteArray again = DecodificaTexto(text);
    static const QByteArray alphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    const bool ofAlphabet =
        std::all_of(text.begin(), text.end(), [](char c) { return alphabet.contains(c); });
    if (ofAlphabet && text.size() % 4 == 0)
        Fuzz::require(CodificaTexto(again) == text, "encoded text round trip");
    return 0;
}

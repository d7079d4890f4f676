/*
 * Checks WAV bytes before they are played. tocavel walks the RIFF chunks after the 12-byte header
 * and remembers whether the latest fmt chunk was playable. It decides at the first data chunk. The
 * helpers read little-endian fields at a byte offset and do no bounds checks of their own.
 */
#include "pools/som.h"

#include <QtEndian>

namespace {

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

bool formatoTocavel(const QByteArray& wav, qsizetype at, quint32 size)
{
    constexpr quint16 Pcm = 1, Float = 3, Extensible = 0xFFFE;
    // The fields read reach byte 15 of the chunk, so a chunk shorter than 16 bytes is refused
    // before any read.
    if (size < 16)
        return false;
    const quint16 format = u16(wav, at);
    const quint16 channels = u16(wav, at + 2);
    const quint32 rate = u32(wav, at + 4);
    const quint16 bits = u16(wav, at + 14);
    return (format == Pcm || format == Float || format == Extensible) && channels >= 1 &&
           channels <= 8 && rate > 0 && bits >= 8 && bits <= 32 && bits % 8 == 0;
}

} // namespace

bool Som::tocavel(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return false;
    bool formato = false;
    // Chunks: a four-letter name, a 32-bit length, the content padded to an even length.
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray nome = wav.mid(at, 4);
        const quint32 tamanho = u32(wav, at + 4);
        const qsizetype conteudo = at + 8;
        // A length that runs past the end of the bytes refuses the file, so every later read
        // inside the chunk stays in bounds.
        if (quint64(tamanho) > quint64(wav.size() - conteudo))
            return false;
        if (nome == "fmt ")
            formato = formatoTocavel(wav, conteudo, tamanho);
        else if (nome == "data")
            return formato && tamanho > 0;
        // Odd lengths skip one pad byte. Example: a 5-byte chunk at 12 moves on to 12 + 8 + 5 + 1
        // = 26.
        at = conteudo + qsizetype(tamanho) + (tamanho & 1);
    }
    return false;
}

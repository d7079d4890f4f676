#include "common/win1252.h"

#include <QList>

#include <array>

namespace {
// Code points of 0x80..0x9F; 0 marks the five codes the set leaves undefined (kept as C1).
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString Win1252::decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F && HighControls[byte - 0x80] != 0)
            text.append(QChar(HighControls[byte - 0x80]));
        else
            text.append(QChar(byte));
    }
    return text;
}

QByteArray Win1252::encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.append(static_cast<char>(code));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (HighControls[i] == code || (HighControls[i] == 0 && code == 0x80 + i)) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes.append(mapped);
    }
    return bytes;
}

QString Win1252::unrepresentable(const QString& text)
{
    QString refused;
    for (const char32_t code : text.toUcs4()) {
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
            continue; // ASCII and Latin-1 letters, the same codes in the set
        const QString character = QString::fromUcs4(&code, 1);
        // No C1 control is in the set: the five codes it leaves undefined pass through decode()
        // and encode() unchanged, but the database refuses them.
        const bool undefined = code >= 0x80 && code <= 0x9F;
        const bool fits = !undefined && decode(encode(character)) == character;
        if (!fits && !refused.contains(character))
            refused += character;
    }
    return refused;
}

/*
 * A recursive-descent JSON reader over raw bytes that builds a JsonText::Value tree, decoding
 * strings from UTF-8 and keeping numbers as their literal text. Parser keeps one byte cursor,
 * m_at, which every parse method advances, and one error message, the first one recorded. When
 * parsing fails, document() reports the cursor where it stopped together with that message.
 * parse() runs one Parser over the text; member() and integerOf() read the finished tree.
 */
#include "results/json_text.h"

#include <cstring>

namespace {

class Parser
{
public:
    // A UTF-8 byte-order mark before the value is skipped, as some services send one.
    explicit Parser(const QByteArray& text)
        : m_text(text), m_at(text.startsWith("\xEF\xBB\xBF") ? 3 : 0)
    {
    }

    std::optional<JsonText::Value> document(QString* failure)
    {
        JsonText::Value value;
        bool ok = parseValue(value, 0);
        skipBlanks();
        // Only blanks may follow the value: "1 2" fails with "texto após o fim" at byte offset 2.
        if (ok && m_at != m_text.size())
            ok = fail("texto após o fim");
        if (ok)
            return value;
        *failure = QString::fromUtf8("JSON inválido na posição %1: %2").arg(m_at).arg(m_error);
        return std::nullopt;
    }

private:
    bool fail(const char* why)
    {
        // Only the first message is kept, and every caller returns false at once, so it names the
        // innermost cause. "[1," ends with "fim inesperado do texto" at offset 3.
        if (m_error.isEmpty())
            m_error = QString::fromUtf8(why);
        return false;
    }

    void skipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool literal(const char* word)
    {
        const qsizetype length = qstrlen(word);
        // The whole word must follow: "tru" or "nul" at the end reads as an unknown value.
        if (m_text.mid(m_at, length) != word)
            return fail("valor desconhecido");
        m_at += length;
        return true;
    }

    bool parseValue(JsonText::Value& value, int depth)
    {
        using Type = JsonText::Value::Type;
        // A value nested inside more than MaxDepth arrays or objects is refused, which bounds the
        // recursion.
        if (depth > JsonText::MaxDepth)
            return fail("aninhamento profundo demais");
        skipBlanks();
        if (m_at >= m_text.size())
            return fail("fim inesperado do texto");
        switch (m_text[m_at]) {
        case '{':
            value.type = Type::Object;
            return parseObject(value, depth);
        case '[':
            value.type = Type::Array;
            return parseArray(value, depth);
        case '"':
            value.type = Type::String;
            return parseString(value.text);
        case 't':
            value.type = Type::Boolean;
            value.boolean = true;
            return literal("true");
        case 'f':
            // false keeps the default boolean false, and null keeps the default type Null.
            value.type = Type::Boolean;
            return literal("false");
        case 'n':
            return literal("null");
        default:
            // Any other first character is tried as a number, so a stray letter fails with "dígito
            // esperado".
            value.type = Type::Number;
            return parseNumber(value.text);
        }
    }

    bool parseObject(JsonText::Value& value, int depth)
    {
        ++m_at;
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != '"')
                return fail("nome de campo esperado");
            // Members keep their order and duplicates are all kept; member() later returns the
            // first of them.
            std::pair<QString, JsonText::Value> member;
            if (!parseString(member.first))
                return false;
            skipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != ':')
                return fail("\":\" esperado");
            ++m_at;
            if (!parseValue(member.second, depth + 1))
                return false;
            value.members.push_back(std::move(member));
            skipBlanks();
            // After a comma another name is required, so the trailing comma in {"a":1,} fails with
            // "nome de campo esperado".
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
                return true;
            }
            return fail("\",\" ou \"}\" esperado");
        }
    }

    bool parseArray(JsonText::Value& value, int depth)
    {
        ++m_at;
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            JsonText::Value item;
            // A trailing comma in an array reaches ']' here, which is tried as a number and fails
            // with "dígito esperado".
            if (!parseValue(item, depth + 1))
                return false;
            value.items.push_back(std::move(item));
            skipBlanks();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                return true;
            }
            return fail("\",\" ou \"]\" esperado");
        }
    }

    int hexDigits(qsizetype at) const
    {
        // The four hex digits must fit before the end. The result is 0..0xFFFF, e.g. "00e9" gives
        // 0xE9 (233); -1 marks a short or non-hex run.
        if (at + 4 > m_text.size())
            return -1;
        int code = 0;
        for (qsizetype i = at; i < at + 4; ++i) {
            const char c = m_text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return -1;
            code = code * 16 + digit;
        }
        return code;
    }

    bool parseString(QString& text)
    {
        ++m_at;
        QByteArray plain;
        for (;;) {
            if (m_at >= m_text.size())
                return fail("texto sem aspas de fechamento");
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                text += QString::fromUtf8(plain);
                return true;
            }
            // Raw bytes below 0x20 are refused; JSON requires them escaped.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("caractere de controle dentro de um texto");
            if (c != '\\') {
                plain += c;
                ++m_at;
                continue;
            }
            if (++m_at >= m_text.size())
                return fail("texto sem aspas de fechamento");
            const char escaped = m_text[m_at++];
            const char* simple = "\"\\/bfnrt";
            const char* meaning = "\"\\/\b\f\n\r\t";
            // A NUL after the backslash is excluded first, because strchr would otherwise match
            // the string's terminator.
            if (const char* found = escaped ? std::strchr(simple, escaped) : nullptr) {
                plain += meaning[found - simple];
                continue;
            }
            if (escaped != 'u')
                return fail("sequência de escape inválida");
            int code = hexDigits(m_at);
            if (code < 0)
                return fail("sequência \\u inválida");
            m_at += 4;
            text += QString::fromUtf8(plain);
            plain.clear();
            // A surrogate pair stays a pair; a lone half becomes the replacement character.
            if (code >= 0xD800 && code <= 0xDBFF && m_text.mid(m_at, 2) == "\\u") {
                const int low = hexDigits(m_at + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    m_at += 6;
                    text += QChar(char16_t(code));
                    text += QChar(char16_t(low));
                    continue;
                }
            }
            // A lone half, or a high half not followed by a low one, becomes U+FFFD; any escape
            // after it is read on the next pass.
            if (code >= 0xD800 && code <= 0xDFFF)
                code = 0xFFFD;
            text += QChar(char16_t(code));
        }
    }

    bool digits()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        // At least one digit is required here.
        return m_at > start || fail("dígito esperado");
    }

    bool parseNumber(QString& text)
    {
        const qsizetype start = m_at;
        // Follows JSON's number shape: an optional minus, a lone 0 or digits, an optional
        // fraction, an optional exponent. "-0.5e+3" is kept as that text, while in "012" only the
        // 0 is taken and the "12" then fails as unexpected text.
        if (m_text[m_at] == '-')
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '0')
            ++m_at;
        else if (!digits())
            return false;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (!digits())
                return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (!digits())
                return false;
        }
        text = QString::fromLatin1(m_text.constData() + start, m_at - start);
        return true;
    }

    // A reference: the input array must outlive the Parser, as it does inside parse().
    const QByteArray& m_text;
    qsizetype m_at = 0;
    QString m_error;
};

} // namespace

const JsonText::Value* JsonText::Value::member(QStringView name) const
{
    // A linear search in member order. A non-object has no members, so it yields null.
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

std::optional<JsonText::Value> JsonText::parse(const QByteArray& text, QString* failure)
{
    return Parser(text).document(failure);
}

std::optional<int> JsonText::integerOf(QStringView number)
{
    bool ok = false;
    // QStringView::toInt fails on "2.5", "1E3" or a value outside int, and each of these gives
    // nullopt.
    const int value = number.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

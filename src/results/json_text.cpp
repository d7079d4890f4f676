#include "results/json_text.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <iterator>

namespace {

// Walks the text for the JSON parser and leaves where it got to, so that a refusal of our own
// (nesting too deep) can say where it happened.
class Reading
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Reading(const char* at, const char** reached) : m_at(at), m_reached(reached) {}
    reference operator*() const { return *m_at; }
    Reading& operator++()
    {
        *m_reached = ++m_at;
        return *this;
    }
    Reading operator++(int)
    {
        Reading before = *this;
        ++*this;
        return before;
    }
    bool operator==(const Reading& other) const { return m_at == other.m_at; }
    bool operator!=(const Reading& other) const { return m_at != other.m_at; }

private:
    const char* m_at;
    const char** m_reached;
};

// Why the JSON parser refused the text, in our words.
const char* causeOf(const std::string& message)
{
    const auto has = [&message](const char* part) {
        return message.find(part) != std::string::npos;
    };
    if (has("unexpected end of input"))
        return "fim inesperado do texto";
    if (has("expected end of input"))
        return "texto após o fim";
    if (has("missing closing quote"))
        return "texto sem aspas de fechamento";
    if (has("control character"))
        return "caractere de controle dentro de um texto";
    if (has("after backslash"))
        return "sequência de escape inválida";
    if (has("\\u") || has("surrogate"))
        return "sequência \\u inválida";
    if (has("UTF-8"))
        return "texto que não é UTF-8";
    if (has("number overflow"))
        return "número grande demais";
    if (has("invalid number"))
        return "dígito esperado";
    if (has("invalid literal") || has("invalid BOM"))
        return "valor desconhecido";
    if (has("expected string literal"))
        return "nome de campo esperado";
    if (has("expected ':'"))
        return "\":\" esperado";
    if (has("expected '}'"))
        return "\",\" ou \"}\" esperado";
    if (has("expected ']'"))
        return "\",\" ou \"]\" esperado";
    return "valor inesperado";
}

// Builds the values as nlohmann's JSON parser reports them. A number comes as the text it was
// written in when it has a fraction or an exponent, and as its value when whole, whose decimal
// text is the one written ("-0" excepted, which reads "0").
class Parser final : public nlohmann::json_sax<nlohmann::json>
{
public:
    // Bytes that are no UTF-8 read as the replacement character, as a text of the answer.
    explicit Parser(const QByteArray& text)
        : m_text(text.isValidUtf8() ? text : QString::fromUtf8(text).toUtf8()),
          m_reached(m_text.constData())
    {
    }

    std::optional<JsonText::Value> document(QString* failure)
    {
        const char* begin = m_text.constData();
        const char* end = begin + m_text.size();
        if (nlohmann::json::sax_parse(Reading(begin, &m_reached), Reading(end, &m_reached), this)) {
            // The parser takes a NUL character for the end of the text.
            if (m_reached == end && !m_text.endsWith('\0'))
                return std::move(m_root);
            m_failedAt = m_reached - begin - 1;
            m_error = QString::fromUtf8("texto após o fim");
        }
        *failure =
            QString::fromUtf8("JSON inválido na posição %1: %2").arg(m_failedAt).arg(m_error);
        return std::nullopt;
    }

    bool null() override { return add(JsonText::Value()) != nullptr; }

    bool boolean(bool value) override
    {
        JsonText::Value item;
        item.type = JsonText::Value::Type::Boolean;
        item.boolean = value;
        return add(std::move(item)) != nullptr;
    }

    bool number_integer(number_integer_t value) override { return number(QString::number(value)); }

    bool number_unsigned(number_unsigned_t value) override
    {
        return number(QString::number(value));
    }

    bool number_float(number_float_t, const string_t& text) override
    {
        return number(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }

    bool string(string_t& text) override
    {
        JsonText::Value item;
        item.type = JsonText::Value::Type::String;
        item.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return add(std::move(item)) != nullptr;
    }

    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(JsonText::Value::Type::Object); }

    bool key(string_t& name) override
    {
        m_key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return true;
    }

    bool end_object() override
    {
        m_open.pop_back();
        return true;
    }

    bool start_array(std::size_t) override { return open(JsonText::Value::Type::Array); }

    bool end_array() override
    {
        m_open.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override
    {
        // The position counts the characters read, the one refused included.
        m_failedAt = position > 0 ? static_cast<qsizetype>(position) - 1 : 0;
        m_error = QString::fromUtf8(causeOf(error.what()));
        return false;
    }

private:
    bool number(QString text)
    {
        JsonText::Value item;
        item.type = JsonText::Value::Type::Number;
        item.text = std::move(text);
        return add(std::move(item)) != nullptr;
    }

    bool open(JsonText::Value::Type type)
    {
        JsonText::Value item;
        item.type = type;
        JsonText::Value* added = add(std::move(item));
        if (added)
            m_open.push_back(added);
        return added != nullptr;
    }

    // The value placed in the open array or object (or as the whole text); null when it lies
    // deeper than MaxDepth. The values still open are never moved: only the innermost one grows.
    JsonText::Value* add(JsonText::Value value)
    {
        if (m_open.size() > static_cast<std::size_t>(JsonText::MaxDepth)) {
            // The parser stands just after the value's first character.
            m_failedAt = m_reached - m_text.constData() - 1;
            m_error = QString::fromUtf8("aninhamento profundo demais");
            return nullptr;
        }
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        JsonText::Value& parent = *m_open.back();
        if (parent.type == JsonText::Value::Type::Array) {
            parent.items.push_back(std::move(value));
            return &parent.items.back();
        }
        parent.members.emplace_back(std::move(m_key), std::move(value));
        return &parent.members.back().second;
    }

    const QByteArray m_text;
    const char* m_reached;
    JsonText::Value m_root;
    std::vector<JsonText::Value*> m_open;
    QString m_key;
    qsizetype m_failedAt = 0;
    QString m_error;
};

} // namespace

const JsonText::Value* JsonText::Value::member(QStringView name) const
{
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
    const int value = number.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

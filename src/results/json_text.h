#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

// A JSON reader (nlohmann's parser, through its events) that keeps every number as the text it
// was written in, so that amounts reach Money without passing through binary floating point
// (QJsonDocument reads them as doubles). Input is bounded by the caller; nesting deeper than
// MaxDepth is refused.
namespace JsonText {

constexpr int MaxDepth = 64;

struct Value
{
    enum class Type
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };
    Type type = Type::Null;
    bool boolean = false;
    // A string's characters, or a number exactly as written ("2317.59", "3.5E7"; "-0" reads
    // "0").
    QString text;
    std::vector<Value> items;
    std::vector<std::pair<QString, Value>> members;

    // The first member of that name; null when absent or when this is no object.
    const Value* member(QStringView name) const;
};

// The whole text as one value, after a UTF-8 byte-order mark if there is one; nullopt with the
// byte offset and the cause in `failure`.
std::optional<Value> parse(const QByteArray& text, QString* failure);

// A JSON number text (as `parse` keeps it) as a whole number; nullopt for a fraction, an
// exponent or a value beyond int.
std::optional<int> integerOf(QStringView number);

} // namespace JsonText

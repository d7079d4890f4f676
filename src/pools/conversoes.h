#pragma once
#include <QString>

#include <optional>

// Conversions of typed texts, with the messages the user sees when a text does not convert.
namespace Conversoes {
// A whole number with an optional sign; no value for anything else.
std::optional<int> inteiro(const QString& text);
// "'abc' is not a valid integer value".
QString inteiroInvalido(const QString& text);
} // namespace Conversoes

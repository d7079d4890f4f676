#pragma once
#include "data/money.h"

#include <QString>

#include <optional>

// An amount typed into a money field: digits, at most one decimal comma and at most two
// decimals after it, blanks around ("2,50", "1000", ",5"). Stricter than the money-text rule
// of the files, which keeps the digits of any text: a typed "2.50" must not become 250,00.
namespace TypedMoney {
// No value for any other text ("2.50", "1a", "R$ 5", "1,005", "").
std::optional<Money> parse(const QString& text);
// True while the text can still become an amount by typing more (an empty text too).
bool isPartial(const QString& text);
// "Valor Aposta: "2.50" não é um valor em reais. ...": the message of a refused amount.
QString refusal(const QString& field, const QString& text);
} // namespace TypedMoney

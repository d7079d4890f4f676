#pragma once
#include "data/money.h"

#include <QString>

#include <optional>

// An amount typed into a money field: digits, at most one decimal comma and at most two
// decimals after it, blanks around ("2,50", "1000", ",5"). Stricter than the money-text rule
// of the files, which keeps the digits of any text: a typed "2.50" must not become 250,00.
// A field takes the dot as the decimal comma while it has no comma (a keypad gives "."); the
// checks below see the text after that.
namespace TypedMoney {
// No value for any other text ("2.50", "1a", "R$ 5", "1,005", "").
std::optional<Money> parse(const QString& text);
// True while the text can still become an amount by typing more (an empty text too).
bool isPartial(const QString& text);
// The text with its first dot as the decimal comma, when it holds no comma ("2.50" → "2,50").
QString withDecimalComma(const QString& text);
// Why a text put into a money field at once (pasted, dropped) is refused whole, naming the
// field and the text put in: empty when the field takes the text it makes (`result`);
// `limit` is the field's length.
QString refusalOfInsert(const QString& field, const QString& inserted, const QString& result,
                        int limit);
// A bet value of 0,00 is kept only when the user answers "Sim" to "Valor da aposta é zero.
// Gravar assim?" ("Não" is the default); any other value is kept without a question.
bool confirmBetValue(Money value);
// "Valor Aposta: "2.50" não é um valor em reais. ...": the message of a refused amount.
QString refusal(const QString& field, const QString& text);
} // namespace TypedMoney

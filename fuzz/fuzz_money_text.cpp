// The money-text rule: only digits and the comma count, and an amount read from a text reads
// back the same from its display form.
#include "data/money.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const std::optional<Money> amount = Money::fromText(text);
    QString kept;
    for (const QChar c : text)
        if (c == QLatin1Char(',') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept += c;
    Fuzz::require(Money::fromText(kept) == amount, "other characters are ignored");
    if (!amount)
        return 0;
    Fuzz::require(amount->cents() >= 0, "never negative");
    Fuzz::require(Money::fromText(amount->toDisplayText()) == amount, "display text round trip");
    Fuzz::require(Money::fromVariant(amount->toVariant()) == *amount, "variant round trip");
    return 0;
}

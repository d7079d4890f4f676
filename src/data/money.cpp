/*
 * Turns typed texts and database values into exact cents, and cents back into a dot-decimal text
 * or a Brazilian display text. Typed amounts are read digit by digit into whole and fraction
 * parts. No floating point is used, except for a database value that arrives as a double.
 */
#include "data/money.h"

#include <QLocale>

#include <cmath>

namespace {
// NUMERIC(18,2) holds at most 16 digits before the comma.
constexpr qint64 MaxCents = 999999999999999999LL;
} // namespace

std::optional<Money> Money::fromText(const QString& text)
{
    qint64 units = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool afterComma = false;
    for (QChar c : text) {
        if (c == QLatin1Char(',')) {
            if (afterComma)
                return std::nullopt;
            afterComma = true;
            continue;
        }
        // Any other character, such as a dot, a blank or "R$", is skipped, so "1.234" reads as
        // 1234 reais.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        anyDigit = true;
        const int digit = c.unicode() - '0';
        if (!afterComma) {
            // Refuses a digit that would push the whole part past MaxCents / 100, which is 16
            // nines, before the multiplication can overflow.
            if (units > (MaxCents / 100 - digit) / 10)
                return std::nullopt;
            units = units * 10 + digit;
        } else if (fractionDigits < 2) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else if (fractionDigits == 2) {
            // A third decimal rounds the cents, half up.
            if (digit >= 5)
                ++fraction;
            ++fractionDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // A single decimal is tenths: "12,5" gives fraction 50 and 1250 cents.
    if (fractionDigits == 1)
        fraction *= 10;
    // The rounding of a third decimal can carry past the largest amount.
    const qint64 cents = units * 100 + fraction;
    if (cents > MaxCents)
        return std::nullopt;
    return Money(cents);
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Integer values are whole reais: 7 becomes 700 cents.
        return Money(value.toLongLong() * 100);
    case QMetaType::QString: {
        // A decimal text with a dot, as the driver gives it under high precision.
        const QString text = value.toString().trimmed();
        const bool negative = text.startsWith(QLatin1Char('-'));
        const QString digits = negative ? text.mid(1) : text;
        const int dot = digits.indexOf(QLatin1Char('.'));
        const QString whole = dot < 0 ? digits : digits.left(dot);
        QString decimals = dot < 0 ? QString() : digits.mid(dot + 1);
        // The decimals are padded or cut to two, without rounding: "3.5" gives 350 cents, and
        // "3.129" gives 312.
        decimals = (decimals + QStringLiteral("00")).left(2);
        const qint64 cents = whole.toLongLong() * 100 + decimals.toLongLong();
        return Money(negative ? -cents : cents);
    }
    default:
        // A value already holding Money comes back as it is. Anything else goes through a double
        // rounded to the nearest cent, so 1.5 gives 150.
        if (value.canConvert<Money>() && value.typeId() == qMetaTypeId<Money>())
            return value.value<Money>();
        return Money(std::llround(value.toDouble() * 100.0));
    }
}

QString Money::toDecimalText() const
{
    // The sign is written apart so that division and remainder work on a positive number: -105
    // cents gives "-1.05".
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toDisplayText() const
{
    // Only the whole part is grouped by the locale: 123456789 cents gives "1.234.567,89".
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2,%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(brazil.toString(magnitude / 100))
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QVariant Money::toVariant() const
{
    return QVariant::fromValue(*this);
}

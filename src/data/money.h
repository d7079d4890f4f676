#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// An amount in reais, held exactly as a whole number of cents. Every amount of the program
// (prizes, bet prices, pool and share values) travels as Money; never as a float.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    // The money-text rule of every field where a user or a file types an amount: keep only
    // the digits and the comma, read the comma as the decimal separator.
    // "R$ 1.234.567,89" -> 1234567.89; "12,5" -> 12.50; "1234.56" -> 123456.00.
    // No value for a text without digits, with two commas or too large.
    static std::optional<Money> fromText(const QString& text);
    // A database value: NUMERIC arrives through Qt as a double (or as a decimal text under
    // high precision); both are brought back to the nearest cent.
    static Money fromVariant(const QVariant& value);

    constexpr qint64 cents() const { return m_cents; }
    // "1234567.89": the decimal text with a dot, as the database and the files take it.
    QString toDecimalText() const;
    // "1.234.567,89": Brazilian Portuguese, with thousands grouping.
    QString toDisplayText() const;
    // For binding as a query parameter.
    QVariant toVariant() const;

    constexpr Money operator+(Money other) const { return Money(m_cents + other.m_cents); }
    constexpr Money operator-(Money other) const { return Money(m_cents - other.m_cents); }
    constexpr Money& operator+=(Money other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr bool operator==(Money other) const { return m_cents == other.m_cents; }
    constexpr bool operator!=(Money other) const { return m_cents != other.m_cents; }
    constexpr bool operator<(Money other) const { return m_cents < other.m_cents; }

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

Q_DECLARE_METATYPE(Money)

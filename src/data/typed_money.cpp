/*
 * Checks and messages for amounts typed into money fields. The pattern in isPartial is the one
 * shape test. parse uses it for a finished value, and refusalOfInsert uses it for a field's text
 * after an insert, once withDecimalComma has turned a keypad dot into a comma. confirmBetValue
 * asks before a zero bet is kept.
 */
#include "data/typed_money.h"

#include "common/message_service.h"

#include <QRegularExpression>

#include <algorithm>

bool TypedMoney::isPartial(const QString& text)
{
    // "", "12," and ",5" match, and so do partial amounts, while "1,005" and "2.50" do not.
    static const QRegularExpression partial(QStringLiteral("^[0-9]*(,[0-9]{0,2})?$"));
    return partial.match(text).hasMatch();
}

QString TypedMoney::withDecimalComma(const QString& text)
{
    QString result = text;
    const qsizetype dot = result.indexOf(QLatin1Char('.'));
    // Only without a comma: "1.000,50" keeps its dot and then fails the shape test.
    if (dot >= 0 && !result.contains(QLatin1Char(',')))
        result[dot] = QLatin1Char(',');
    return result;
}

QString TypedMoney::refusalOfInsert(const QString& field, const QString& inserted,
                                    const QString& result, int limit)
{
    const QString amount = withDecimalComma(result);
    // The shape is checked before the length, so a malformed paste gets the shape message even
    // when it is also too long.
    if (!isPartial(amount))
        return refusal(field, inserted);
    if (amount.size() > limit)
        return QString::fromUtf8("%1: \"%2\" não cabe no campo, que tem até %3 caracteres. O "
                                 "texto não foi colado.")
            .arg(field, inserted)
            .arg(limit);
    return {};
}

std::optional<Money> TypedMoney::parse(const QString& text)
{
    const QString amount = text.trimmed();
    // "" and "," pass the shape test but hold no digit, so they give no value.
    if (!isPartial(amount) ||
        !std::any_of(amount.begin(), amount.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return Money::fromText(amount);
}

QString TypedMoney::refusal(const QString& field, const QString& text)
{
    return QString::fromUtf8("%1: \"%2\" não é um valor em reais. Use só algarismos e, para os "
                             "centavos, uma vírgula (por exemplo 2,50).")
        .arg(field, text);
}

bool TypedMoney::confirmBetValue(Money value)
{
    // The question is asked only for a value equal to a default Money; any other value returns
    // true at once.
    return value != Money() ||
           MessageService::askYesNo(QStringLiteral("Valor Aposta"),
                                    QString::fromUtf8("Valor da aposta é zero. Gravar assim?"));
}

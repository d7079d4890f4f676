#include "data/typed_money.h"

#include <QRegularExpression>

#include <algorithm>

bool TypedMoney::isPartial(const QString& text)
{
    static const QRegularExpression partial(QStringLiteral("^[0-9]*(,[0-9]{0,2})?$"));
    return partial.match(text).hasMatch();
}

std::optional<Money> TypedMoney::parse(const QString& text)
{
    const QString amount = text.trimmed();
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

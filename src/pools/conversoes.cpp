/*
 * Parses a typed whole number and words the message shown for a text that does not parse.
 */
#include "pools/conversoes.h"

#include <QRegularExpression>

std::optional<int> Conversoes::inteiro(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Digits beyond the int range match the pattern but fail here.
    if (!ok)
        return std::nullopt;
    return value;
}

QString Conversoes::inteiroInvalido(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

/*
 * Small text helpers for fixed-width numbers, repeated characters, the CPF check digits and an
 * eight-digit date text; DataTexto builds its text from ZerosEsquerda and TextoData reads that
 * text back.
 */
#include "data/shared_routines.h"

QString ZerosEsquerda(qint64 value, int width)
{
    const QString text = QString::number(value);
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

QString RepeteCaracter(QChar character, int count)
{
    return count > 0 ? QString(count, character) : QString();
}

bool ValidaCPF(const QString& digits)
{
    if (digits.isEmpty())
        return true;
    if (digits.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (!digits[i].isDigit())
            return false;
        d[i] = digits[i].digitValue();
    }
    // s1 weights the first nine digits 10 down to 2 for the first check digit, and s2 weights them
    // 11 down to 3. The first check digit then joins s2 with weight 2. Worked case "11144477735":
    // s1=162, 162%11=8, c1=3; s2=198+6=204, 204%11=6, c2=5, so it passes.
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i) {
        s1 += d[i] * (10 - i);
        s2 += d[i] * (11 - i);
    }
    const int r1 = s1 % 11;
    // A remainder of 0 or 1 gives check digit 0 instead of 11 or 10.
    const int c1 = r1 < 2 ? 0 : 11 - r1;
    s2 += 2 * c1;
    const int r2 = s2 % 11;
    const int c2 = r2 < 2 ? 0 : 11 - r2;
    return d[9] == c1 && d[10] == c2;
}

QString DataTexto(const QDate& date)
{
    return ZerosEsquerda(date.year(), 4) + ZerosEsquerda(date.month(), 2) +
           ZerosEsquerda(date.day(), 2);
}

QDate TextoData(const QString& text)
{
    if (text.size() != 8)
        return {};
    for (QChar c : text)
        if (!c.isDigit())
            return {};
    // Each part is read as a number and QDate rejects impossible parts, so a month of 13 gives an
    // invalid date.
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

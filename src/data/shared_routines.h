#pragma once
#include <QDate>
#include <QString>

// Zero-fills a number to a minimum width; never shortens (7,2 -> "07"; -5,4 -> "00-5").
QString ZerosEsquerda(qint64 value, int width);
// Exactly count copies of one character.
QString RepeteCaracter(QChar character, int count);
// The modulus-11 check digits of an eleven-digit CPF number; an empty text passes.
bool ValidaCPF(const QString& digits);
// The date as "YYYYMMDD".
QString DataTexto(const QDate& date);
// The reverse of DataTexto: an invalid date when the text is not eight digits of a real date.
QDate TextoData(const QString& text);

/*
 * Gives the text forms of chart data: the spoken text of a bar or point, a file name taken from
 * the title, and numbers written with a decimal comma.
 */
#include "statistics/bar_chart.h"

#include <QLocale>

QString BarChart::barText(int index) const
{
    // An index out of range gives an empty text. A missing label reads as empty, and a missing
    // mark reads as Mark::None, the enum's first value.
    if (index < 0 || index >= size())
        return {};
    QString text = QStringLiteral("%1 %2: %3 %4")
                       .arg(categoryTitle, labels.value(index))
                       .arg(values[index])
                       .arg(unit);
    if (marks.value(index) == Mark::High)
        text += QStringLiteral(", ") + highName;
    else if (marks.value(index) == Mark::Low)
        text += QStringLiteral(", ") + lowName;
    return text;
}

QString BarChart::fileName() const
{
    QString name;
    // NFD splits each accented letter into its base letter and a combining mark. Marks are
    // dropped, and any other run of non-alphanumeric characters becomes a single "_", never a
    // leading one. "Frequência das Dezenas" becomes "frequencia_das_dezenas".
    for (const QChar c : title.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit())
            name += c;
        else if (!c.isMark() && !name.isEmpty() && !name.endsWith(QLatin1Char('_')))
            name += QLatin1Char('_');
    }
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

QString BarChart::decimal(double value)
{
    // One decimal in the pt_BR locale: 359.84 gives "359,8".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 1);
}

QString NumberHistoryChart::pointText(int index) const
{
    // expected.value() gives a zero point when the expected list is shorter, which shows as "0,0".
    if (index < 0 || index >= cumulative.size())
        return {};
    return QStringLiteral("Concurso %1: %2 vezes, esperada %3")
        .arg(int(cumulative[index].x()))
        .arg(int(cumulative[index].y()))
        .arg(BarChart::decimal(expected.value(index).y()));
}

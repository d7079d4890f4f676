#include "statistics/bar_chart.h"

QString BarChart::barText(int index) const
{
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

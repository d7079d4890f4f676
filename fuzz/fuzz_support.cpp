/*
 * Splits text at LF and drops one trailing CR per line, as readers receive lines.
 */
#include "fuzz_support.h"

namespace Fuzz {

QStringList lines(const QString& text)
{
    QStringList result = text.split(QLatin1Char('\n'));
    for (QString& line : result)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return result;
}

} // namespace Fuzz

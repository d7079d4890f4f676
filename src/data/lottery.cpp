/*
 * Derives from a lottery code its stored draw codes and two spellings of name; every code but 60
 * gets the Dupla Sena answers.
 */
#include "data/lottery.h"

std::vector<int> Lottery::drawCodes() const
{
    if (isMegaSena())
        return {MegaSena};
    return {1, 2};
}

QString Lottery::name() const
{
    return isMegaSena() ? QStringLiteral("Mega Sena") : QStringLiteral("Dupla Sena");
}

QString Lottery::displayName() const
{
    return isMegaSena() ? QStringLiteral("Mega-Sena") : QStringLiteral("Dupla Sena");
}

/*
 * Cuts a statement text into consecutive pieces by looking at one or two characters at each
 * position. A quote runs to its matching quote, a comment to its line end or closing mark, and a
 * name or parameter over name characters. Anything else is a one- or two-character sign. Each
 * piece starts where the last ended and holds at least one character, so the loop always advances
 * and nothing is skipped.
 */
#include "data/sql_piece.h"

#include <algorithm>

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isTwoCharSign(QStringView pair)
{
    return pair == QLatin1String("<>") || pair == QLatin1String("<=") ||
           pair == QLatin1String(">=") || pair == QLatin1String("!=");
}
} // namespace

std::vector<SqlPiece> SqlPiece::scan(const QString& sql)
{
    std::vector<SqlPiece> pieces;
    const qsizetype size = sql.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = sql[i];
        // A null QChar past the end matches none of the two-character tests below.
        const QChar next = i + 1 < size ? sql[i + 1] : QChar();
        Kind kind = Kind::Sign;
        qsizetype end = i + 1;
        if (c.isSpace()) {
            kind = Kind::Space;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            kind = c == QLatin1Char('"') ? Kind::QuotedName : Kind::Literal;
            while (end < size && sql[end] != c)
                ++end;
            // The scan stops on the closing quote and +1 takes it in, while min keeps an unclosed
            // quote ending at the text's end. A doubled quote as in 'it''s' comes out as two
            // adjacent Literal pieces, 'it' and 's', which together still cover the text.
            end = std::min(end + 1, size);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            kind = Kind::Comment;
            // The newline itself is left out and becomes the next Space piece.
            end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = size;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            kind = Kind::Comment;
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? size : end + 2;
        } else if (c == QLatin1Char(':') && (next.isLetter() || next == QLatin1Char('_'))) {
            kind = Kind::Parameter;
            while (end < size && isNameChar(sql[end]))
                ++end;
        } else if (isNameChar(c)) {
            kind = Kind::Word;
            while (end < size && isNameChar(sql[end]))
                ++end;
        } else if (isTwoCharSign(QStringView(sql).mid(i, 2))) {
            end = i + 2;
        }
        pieces.push_back({kind, i, end});
        i = end;
    }
    return pieces;
}

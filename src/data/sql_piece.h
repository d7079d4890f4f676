#pragma once
#include <QString>

#include <vector>

// One piece of a statement text as the one SQL scanner of the program cuts it: the pieces of
// a text, in order, put together give the whole text back.
struct SqlPiece
{
    enum class Kind
    {
        Space,      // one blank character
        Literal,    // '...' (an unclosed one runs to the end)
        QuotedName, // "..." (likewise)
        Comment,    // -- up to the line end (not included), or /* ... */
        Word,       // letters, digits, "_" and "$"
        Parameter,  // ":" followed by a letter or "_", and the name's characters
        Sign        // "<>", "<=", ">=", "!=" or any other single character
    };
    Kind kind;
    qsizetype begin;
    qsizetype end; // one past the last character

    static std::vector<SqlPiece> scan(const QString& sql);
};

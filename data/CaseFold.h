#pragma once

// Letter case folding for every alphabet, and the casefold() SQL function each connection registers.

#include <QString>

struct sqlite3;

// Letter case for every alphabet. SQLite's NOCASE, the collation of the tables'
// case-insensitive indexes, folds only A-Z; these fold every letter (Unicode simple case
// folding, one character to one), and never go into a table's schema, so the files stay
// readable by any SQLite shell.
namespace data::casefold {

// Each character replaced by its case fold ("Östberg" -> "östberg").
QString folded(const QString& text);

// Every character with the same case fold as `c`, `c` among them, in ascending order
// ("ö" -> "Öö", "k" -> "Kk\u212A"); just `c` for a character without other cases.
QString variants(QChar c);

// True when the text has a letter other than A-Z with another case, which NOCASE does
// not fold.
bool hasFoldBeyondAscii(const QString& text);

// The SQL function casefold(text), folded() for the queries of one connection.
void registerFunction(sqlite3* db);

}  // namespace data::casefold

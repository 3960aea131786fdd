#pragma once

// The escapes that keep a text of several lines in one settings value (TdmService).

#include <QString>

// The service module: carries the escapes by which a text of several lines is kept in one
// settings value. Texts are handled one character at a time; codes from 128 up, and
// beyond, pass through unchanged.
class TdmService {
public:
    // Control characters become C-style escapes ("\r", "\n", "\x01", ...); the double
    // quote and the backslash are escaped; every other character stays as it is.
    static QString EncodeSettingsText(const QString& text);
    // Undoes the escapes, also octal ("\101") and hexadecimal ("\x41") ones; an unknown
    // escape keeps its backslash, and a trailing backslash stays.
    static QString DecodeSettingsText(const QString& value);
};

namespace settings {

// A multi-line edit box gives its text with every line, the last one included, ending in
// carriage return and line feed; that is what the escaped settings store.
QString memoLinesText(const QString& plainText);
// The other way: the lines of a stored text, for a multi-line box ("\n" between lines).
QString memoPlainText(const QString& linesText);

}  // namespace settings

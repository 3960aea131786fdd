/*
 * Turns text into a one-line form by writing control characters, the double quote and the
 * backslash as backslash escapes, and reads such escapes back. It also converts between the CR LF
 * line form that stored memo text uses and plain text with "\n" between lines. Decoding the output
 * of EncodeSettingsText gives back the original text, because every escape it writes is one the
 * decoder reads in full.
 */
#include "settings/Service.h"

#include <QStringList>

namespace {

// Only '0' to '7'; "\8" or "\9" therefore counts as an unknown escape.
bool isOctal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('7'); }

// Returns -1 for anything that is not a hex digit, so callers test for >= 0 before using the
// value.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

}  // namespace

QString TdmService::EncodeSettingsText(const QString& text)
{
    QString out;
    // Reserves the input length; escapes only make the result longer, so this is a lower bound.
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case 7:
            out += QStringLiteral("\\a");
            break;
        case 8:
            out += QStringLiteral("\\b");
            break;
        case 9:
            out += QStringLiteral("\\t");
            break;
        case 10:
            out += QStringLiteral("\\n");
            break;
        case 11:
            out += QStringLiteral("\\v");
            break;
        case 12:
            out += QStringLiteral("\\f");
            break;
        case 13:
            out += QStringLiteral("\\r");
            break;
        case 34:
            out += QStringLiteral("\\\"");
            break;
        case 92:
            out += QStringLiteral("\\\\");
            break;
        default:
            // Other control codes get exactly two lowercase hex digits, for example code 1 becomes
            // "\x01" and code 31 becomes "\x1f". That matches the decoder's limit of two hex
            // digits.
            if (u < 32)
                out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString TdmService::DecodeSettingsText(const QString& value)
{
    QString out;
    out.reserve(value.size());
    const int n = int(value.size());
    int i = 0;
    while (i < n) {
        const QChar c = value[i];
        // Ordinary characters are copied as they are, and so is a backslash that is the last
        // character, since it has nothing to escape.
        if (c != QLatin1Char('\\') || i == n - 1) {
            out += c;
            ++i;
            continue;
        }
        const QChar e = value[i + 1];
        const char16_t u = e.unicode();
        switch (u) {
        case '"':
            out += QLatin1Char('"');
            i += 2;
            continue;
        case '\'':
            out += QLatin1Char('\'');
            i += 2;
            continue;
        case '?':
            out += QLatin1Char('?');
            i += 2;
            continue;
        case '\\':
            out += QLatin1Char('\\');
            i += 2;
            continue;
        case 'a':
            out += QChar(7);
            i += 2;
            continue;
        case 'b':
            out += QChar(8);
            i += 2;
            continue;
        case 'f':
            out += QChar(12);
            i += 2;
            continue;
        case 'n':
            out += QChar(10);
            i += 2;
            continue;
        case 'r':
            out += QChar(13);
            i += 2;
            continue;
        case 't':
            out += QChar(9);
            i += 2;
            continue;
        case 'v':
            out += QChar(11);
            i += 2;
            continue;
        default:
            break;
        }
        // Up to three octal digits are read, so "\101" gives 65 and "\1234" gives 83 followed by a
        // literal '4'. The value is taken mod 256, so "\777" (511) gives 255.
        if (isOctal(e)) {
            int code = 0;
            int j = i + 1;
            for (int k = 0; k < 3 && j < n && isOctal(value[j]); ++k, ++j)
                code = code * 8 + (value[j].unicode() - '0');
            out += QChar(code % 256);
            i = j;
            continue;
        }
        if (u == 'x') {
            // One or two hex digits are read: "\x4" gives 4, "\x41" gives 65, and a third hex
            // digit, as in "\x414", stays literal.
            if (i + 2 < n && hexValue(value[i + 2]) >= 0) {
                int code = hexValue(value[i + 2]);
                int j = i + 3;
                if (j < n && hexValue(value[j]) >= 0) {
                    code = code * 16 + hexValue(value[j]);
                    ++j;
                }
                out += QChar(code);
                i = j;
            } else {
                // "\x" not followed by a hex digit stays, and scanning goes on after it.
                out += QStringLiteral("\\x");
                i += 2;
            }
            continue;
        }
        // An unknown escape such as "\q" keeps both its characters.
        out += c;
        out += e;
        i += 2;
    }
    return out;
}

namespace settings {

QString memoLinesText(const QString& plainText)
{
    // Empty text is stored as nothing, not as a single CR LF.
    if (plainText.isEmpty())
        return QString();
    // Every line the box shows ends with CR LF, an empty last line too: the exact inverse
    // of memoPlainText, so texts with blank lines at the end come back as they were.
    QString text = plainText;
    // Existing CR LF pairs are turned into LF first, so the next replace does not double them into
    // CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Example: "a\n\nb" becomes "a\r\n\r\nb\r\n".
    return text + QStringLiteral("\r\n");
}

QString memoPlainText(const QString& linesText)
{
    QString text = linesText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR also counts as a line break.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one trailing newline is removed, the terminator of the last line: "a\r\n\r\n" becomes
    // "a\n\n" and then "a\n".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

}  // namespace settings

#include "data/CaseFold.h"

#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace data::casefold {

namespace {

// Characters grouped by their fold, for the characters that share it with another.
const QHash<char16_t, QString>& groups()
{
    static const QHash<char16_t, QString> byFold = [] {
        // Counted first, so that only the few shared folds are gathered (about 1 ms, where a
        // string for every character took tens of ms at the first keystroke of a search).
        std::vector<char16_t> foldOf(0x10000);
        std::vector<std::uint8_t> sharing(0x10000);
        for (char32_t u = 1; u <= 0xFFFF; ++u) {
            const QChar c{char16_t(u)};
            if (c.isSurrogate())
                continue;
            foldOf[u] = c.toCaseFolded().unicode();
            if (sharing[foldOf[u]] < 2)
                ++sharing[foldOf[u]];
        }
        QHash<char16_t, QString> shared;
        for (char32_t u = 1; u <= 0xFFFF; ++u)
            if (foldOf[u] != 0 && sharing[foldOf[u]] > 1)
                shared[foldOf[u]].append(QChar(char16_t(u)));  // ascending: filled in code order
        return shared;
    }();
    return byFold;
}

void sqlFold(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(args[0]));
    const int bytes = sqlite3_value_bytes16(args[0]);
    const QString out = folded(QString::fromUtf16(text, bytes / 2));
    sqlite3_result_text16(context, out.utf16(), int(out.size() * 2), SQLITE_TRANSIENT);
}

}  // namespace

QString folded(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (!c.isSurrogate())
            c = c.toCaseFolded();
    return out;
}

QString variants(QChar c)
{
    if (c.isSurrogate())
        return QString(c);
    return groups().value(c.toCaseFolded().unicode(), QString(c));
}

bool hasFoldBeyondAscii(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 128 && variants(c).size() > 1; });
}

void registerFunction(sqlite3* db)
{
    sqlite3_create_function_v2(db, "casefold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, sqlFold, nullptr,
                               nullptr, nullptr);
}

}  // namespace data::casefold

/*
 * Checks the escaping that TdmService applies to settings text, and the memo helpers in settings
 * that turn box text into lines ending in CRLF and back. Encode cases fix which characters become
 * escapes. Decode cases fix how far octal and hex escapes read, and that unknown or cut-off
 * escapes stay as literal text. Two round-trip tests require that decoding an encoding, and a
 * memo's visit to the box, give the input back.
 */
#include "settings/Service.h"

#include <gtest/gtest.h>

namespace {
QString s(const char* latin1) { return QString::fromLatin1(latin1); }
}  // namespace

TEST(SettingsEscapes, Encode)
{
    // In these cases control characters, backslash and double quote become escapes, while
    // apostrophe, question mark, character 127 and 0xE9 pass through unchanged.
    const std::pair<QString, QString> cases[] = {
        {s("A\r\nB"), s("A\\r\\nB")},
        {s("\t\\\""), s("\\t\\\\\\\"")},
        {QString(QChar(1)), s("\\x01")},
        {QString(QChar(31)), s("\\x1f")},
        {QString(QChar(7)) + QChar(8) + QChar(11) + QChar(12), s("\\a\\b\\v\\f")},
        {QString(QChar(0)), s("\\x00")},
        {s("it's ? ok") + QChar(127) + QChar(0xE9), s("it's ? ok") + QChar(127) + QChar(0xE9)},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(TdmService::EncodeSettingsText(text), encoded) << encoded.toStdString();
}

TEST(SettingsEscapes, Decode)
{
    // For example "\\1234" reads the three octal digits 123, which is 83 or "S", and leaves "4" as
    // text; "\\777" is 511, which comes out as character 255.
    const std::pair<QString, QString> cases[] = {
        {s("A\\r\\nB"), s("A\r\nB")},
        {s("\\101"), s("A")},
        {s("\\x41"), s("A")},
        {s("\\x4G"), s("\x04G")},
        {s("\\xG"), s("\\xG")},
        {s("\\x"), s("\\x")},
        {s("\\q"), s("\\q")},
        {s("end\\"), s("end\\")},
        {s("\\777"), QString(QChar(255))},
        {s("\\18"), s("\x01") + s("8")},  // octal stops at a non-octal digit
        {s("\\1234"), s("S4")},           // at most three octal digits
        {s("\\x414"), s("A4")},           // at most two hex digits
        {s("\\'\\?\\\\\\\""), s("'?\\\"")},
        {s("\\a\\b\\f\\v\\t"), QString(QChar(7)) + QChar(8) + QChar(12) + QChar(11) + QChar(9)},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TdmService::DecodeSettingsText(value), text) << value.toStdString();
}

TEST(SettingsEscapes, DecodingAnEncodedTextGivesItBack)
{
    QString all;
    // Codes 0 to 299 cover every control character, all of Latin-1 and some characters beyond it.
    for (int c = 0; c < 300; ++c)
        all += QChar(c);
    EXPECT_EQ(TdmService::DecodeSettingsText(TdmService::EncodeSettingsText(all)), all);
}

TEST(MemoText, LinesEndInCarriageReturnLineFeed)
{
    EXPECT_EQ(settings::memoLinesText(s("A\nB")), s("A\r\nB\r\n"));
    // "A\nB\n" splits into the lines "A", "B" and "", so each of the three gets its own CRLF.
    EXPECT_EQ(settings::memoLinesText(s("A\nB\n")), s("A\r\nB\r\n\r\n"));  // an empty last line stays
    EXPECT_EQ(settings::memoLinesText(s("")), s(""));
    EXPECT_EQ(TdmService::EncodeSettingsText(settings::memoLinesText(s("A\nB"))), s("A\\r\\nB\\r\\n"));
    EXPECT_EQ(settings::memoPlainText(s("A\r\nB\r\n")), s("A\nB"));
    EXPECT_EQ(settings::memoPlainText(s("one line")), s("one line"));
}

TEST(MemoText, StoredTextsComeBackExactlyThroughTheBox)
{
    // Blank lines first, last and in the middle: a visit to the box must change nothing.
    for (const char* stored : {"\r\nX\r\n\r\n", "X\r\n", "\r\n\r\nA\r\n\r\nB\r\n\r\n\r\n", "\r\n\r\n"})
        EXPECT_EQ(settings::memoLinesText(settings::memoPlainText(s(stored))), s(stored)) << stored;
}

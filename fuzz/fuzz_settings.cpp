// The settings file reader and the escapes of multi-line texts. The input is a whole settings
// file. Its [Fuzz] Key is read in every kind; the text it decodes to is encoded, written back and
// read again, and must come back unchanged: escapes undo exactly, and an encoded text never breaks
// its settings line.

#include "Check.h"
#include "TempFile.h"

#include "settings/IniFile.h"
#include "settings/Service.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString section = QStringLiteral("Fuzz");
    const QString key = QStringLiteral("Key");
    const QString path =
        writeFuzzFile(QStringLiteral("fuzz.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    settings::IniFile file(path);
    const QString value = file.readString(section, key, QString());
    (void)file.readInteger(section, key, 0);
    (void)file.readBool(section, key, false);
    (void)file.readDate(section, key, core::Date(), QStringLiteral("yyyy-MM-dd"));

    const QString decoded = TdmService::DecodeSettingsText(value);
    const QString encoded = TdmService::EncodeSettingsText(decoded);
    FUZZ_CHECK(!encoded.contains(QLatin1Char('\n')) && !encoded.contains(QLatin1Char('\r')));
    FUZZ_CHECK(TdmService::DecodeSettingsText(encoded) == decoded);

    QString plain = settings::memoPlainText(decoded);
    plain.remove(QLatin1Char('\r'));
    FUZZ_CHECK(settings::memoPlainText(settings::memoLinesText(plain)) == plain);

    file.writeString(section, key, encoded);
    if (file.updateFile()) {
        const settings::IniFile reread(path);
        FUZZ_CHECK(reread.readString(section, key, QString()) == encoded);
    }
    return 0;
}

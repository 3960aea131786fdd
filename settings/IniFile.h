#pragma once

// A settings file of the INI kind: read whole, written back by merging only the keys changed.

#include "core/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace settings {

// A settings file of the INI kind, held in memory.
//
// The constructor reads the whole file; every read comes from that copy. A UTF-8 byte order
// mark at the start is skipped (and kept when the file is written back). Section and key
// names match without regard to letter case; a value is the rest of the line after the
// first "=". A missing file, section or key, and a value that does not parse, read as the
// caller's default. Lines the format does not know (comments, junk, lines before any
// section) are kept byte for byte.
//
// Writes change the copy and are remembered. updateFile() then re-reads the file as it is
// on disk at that moment, sets only the keys this object has written, and replaces the file
// in one step (a temporary file renamed over it), so another window's keys are never undone
// and a failed write leaves the old file whole.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    bool existedWhenRead() const { return m_existed; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with an optional minus sign, or hexadecimal after "0x"/"0X"; a value outside
    // the key's range (KeyRanges.h) reads as the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer: any non-zero number is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    core::Date readDate(const QString& section, const QString& key, core::Date defaultValue,
                        const QString& shortDateFormat) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Line breaks inside a value would split it into lines of their own; they become blanks.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDate(const QString& section, const QString& key, core::Date value, const QString& shortDateFormat);

    // Writes the file back by the merge rule above. On failure returns false and gives the
    // system's error text; the values in memory stay as set.
    bool updateFile(QString* errorText = nullptr);

    // Parses a settings integer the way readInteger does.
    static bool parseInteger(const QString& text, int* value);

private:
    struct Line {
        QByteArray raw;  // the line as the file holds it, without its line end
        QString key;     // empty for a line that is not a key
        QString value;
    };
    struct Section {
        QByteArray header;  // "[Name]" line as held; empty for the lines before any section
        QString name;
        QList<Line> lines;
    };
    struct Written {
        QString section, key, value;
    };

    static QList<Section> parse(const QByteArray& bytes);
    static QByteArray serialize(const QList<Section>& sections);
    static void set(QList<Section>& sections, const QString& section, const QString& key, const QString& value);
    const Line* find(const QString& section, const QString& key) const;

    QString m_path;
    bool m_existed = false;
    QList<Section> m_sections;
    QList<Written> m_written;
};

}  // namespace settings

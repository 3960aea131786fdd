/*
 * Keeps an INI settings file as sections of lines that hold their raw bytes, so serializing gives
 * back every line that was not changed. parse builds the sections, reads go through find, and
 * writes go through set while being remembered in m_written. updateFile parses the file anew from
 * the disk, replays the remembered writes with the same set, serializes, and commits through
 * QSaveFile. On success the merged sections become the copy that later reads use.
 */
#include "settings/IniFile.h"

#include "settings/KeyRanges.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

namespace settings {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Editors that save "UTF-8 with signature" put these bytes before the first line.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

QByteArray withoutBom(const QByteArray& bytes) { return bytes.startsWith(Utf8Bom) ? bytes.mid(Utf8Bom.size()) : bytes; }

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile file(path);
    m_existed = file.open(QIODevice::ReadOnly);
    m_sections = parse(m_existed ? file.readAll() : QByteArray());
}

QList<IniFile::Section> IniFile::parse(const QByteArray& fileBytes)
{
    const QByteArray bytes = withoutBom(fileBytes);
    QList<Section> sections;
    // This first section has an empty header, so it is never matched by name and never holds keys.
    sections.append(Section{});  // lines before the first section
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = n;
        QByteArray raw = bytes.mid(start, end - start);
        // A CR before the LF is dropped and serialize writes LF only, so a file written back has
        // LF line ends and a newline after its last line.
        if (raw.endsWith('\r'))
            raw.chop(1);
        start = end + 1;

        const QByteArray trimmed = raw.trimmed();
        // Anything after the closing bracket is ignored; the name is what stands between the
        // brackets, trimmed.
        if (trimmed.startsWith('[') && trimmed.indexOf(']') > 0) {
            Section s;
            s.header = raw;
            s.name = QString::fromUtf8(trimmed.mid(1, trimmed.indexOf(']') - 1)).trimmed();
            sections.append(s);
            continue;
        }
        Line line;
        line.raw = raw;
        // eq > 0 keeps a line that starts with "=" an ordinary line. Only the key is trimmed; the
        // value keeps its leading blanks.
        const qsizetype eq = raw.indexOf('=');
        if (eq > 0 && !sections.last().header.isEmpty()) {
            line.key = QString::fromUtf8(raw.left(eq)).trimmed();
            if (!line.key.isEmpty())
                line.value = QString::fromUtf8(raw.mid(eq + 1));
        }
        sections.last().lines.append(line);
    }
    return sections;
}

QByteArray IniFile::serialize(const QList<Section>& sections)
{
    QByteArray out;
    for (const Section& s : sections) {
        if (!s.header.isEmpty()) {
            out += s.header;
            out += '\n';
        }
        for (const Line& l : s.lines) {
            out += l.raw;
            out += '\n';
        }
    }
    return out;
}

void IniFile::set(QList<Section>& sections, const QString& section, const QString& key, const QString& value)
{
    const QByteArray raw = key.toUtf8() + '=' + value.toUtf8();
    Section* firstMatch = nullptr;
    for (Section& s : sections) {
        // With several sections of one name, the first key found in any of them is changed, the
        // same one find reads; a missing key goes into the first such section.
        if (s.header.isEmpty() || !sameName(s.name, section))
            continue;
        if (!firstMatch)
            firstMatch = &s;
        for (Line& l : s.lines) {
            if (!l.key.isEmpty() && sameName(l.key, key)) {
                // The key keeps the file's spelling, but the line is rebuilt, so any blanks around
                // "=" are lost.
                l.raw = l.key.toUtf8() + '=' + value.toUtf8();
                l.value = value;
                return;
            }
        }
    }
    if (!firstMatch) {
        // A new section, set off from what stands before it by an empty line.
        Section& last = sections.last();
        // An empty or missing file holds only the first section, so a new section opens the file
        // with no empty line; a last section holding only its header gets the empty line under
        // that header.
        const bool fileHasContent = sections.size() > 1 || !last.lines.isEmpty();
        if (fileHasContent
            && !(last.lines.isEmpty() ? last.header.isEmpty() : last.lines.last().raw.trimmed().isEmpty()))
            last.lines.append(Line{});
        Section s;
        s.name = section;
        s.header = '[' + section.toUtf8() + ']';
        sections.append(s);
        // The pointer stays valid because nothing is appended to the list after this.
        firstMatch = &sections.last();
    }
    // Add after the section's last key, before any trailing empty lines.
    qsizetype at = firstMatch->lines.size();
    // Example: lines "a=1", "" and "" give at = 1, so the new key follows "a=1" and the empty
    // lines stay before the next section.
    while (at > 0 && firstMatch->lines[at - 1].key.isEmpty() && firstMatch->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    firstMatch->lines.insert(at, Line{raw, key, value});
}

const IniFile::Line* IniFile::find(const QString& section, const QString& key) const
{
    for (const Section& s : m_sections) {
        if (s.header.isEmpty() || !sameName(s.name, section))
            continue;
        for (const Line& l : s.lines)
            if (!l.key.isEmpty() && sameName(l.key, key))
                return &l;
    }
    return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const { return find(section, key) != nullptr; }

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* l = find(section, key);
    return l ? l->value : defaultValue;
}

bool IniFile::parseInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // A bare "0x" is not long enough for this branch, so it goes to the decimal parse and fails
    // there.
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        const QString digits = t.mid(2);
        // Hex digits only: no second sign or prefix inside.
        for (QChar c : digits)
            if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                return false;
        const uint u = digits.toUInt(&ok, 16);
        // Values above the int maximum fail instead of wrapping, so "0xFFFFFFFF" is rejected
        // rather than read as -1.
        ok = ok && u <= uint(std::numeric_limits<int>::max());
        v = int(u);
    } else {
        v = t.toInt(&ok, 10);
    }
    // With a null value pointer the call only checks the text.
    if (ok && value)
        *value = v;
    return ok;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Line* l = find(section, key);
    int v = 0;
    if (!l || !parseInteger(l->value, &v))
        return defaultValue;
    // Only readInteger applies the key ranges; readBool takes any integer.
    const std::optional<IntegerRange> range = integerRange(section, key);
    return !range || range->contains(v) ? v : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const Line* l = find(section, key);
    int v = 0;
    return l && parseInteger(l->value, &v) ? v != 0 : defaultValue;
}

core::Date IniFile::readDate(const QString& section, const QString& key, core::Date defaultValue,
                             const QString& shortDateFormat) const
{
    const Line* l = find(section, key);
    if (!l)
        return defaultValue;
    // A value that does not parse under the given short date format reads as the default.
    return core::Date::parse(l->value, shortDateFormat).value_or(defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    set(m_sections, section, key, clean);
    // Repeated writes of one key keep a single entry, under the spelling first written, holding
    // the latest value.
    for (Written& w : m_written) {
        if (sameName(w.section, section) && sameName(w.key, key)) {
            w.value = clean;
            return;
        }
    }
    m_written.append(Written{section, key, clean});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString& section, const QString& key, core::Date value, const QString& shortDateFormat)
{
    writeString(section, key, value.format(shortDateFormat));
}

bool IniFile::updateFile(QString* errorText)
{
    // Start from the file as it is now, so keys written meanwhile by others stay.
    QList<Section> merged;
    bool bom = false;
    {
        QFile current(m_path);
        const QByteArray bytes = current.open(QIODevice::ReadOnly) ? current.readAll() : QByteArray();
        // The byte order mark is kept or left out as the file on disk has it now, not as it was
        // when read.
        bom = bytes.startsWith(Utf8Bom);
        merged = parse(bytes);
    }
    for (const Written& w : m_written)
        set(merged, w.section, w.key, w.value);

    // QSaveFile writes a temporary file in the same folder, flushes it to the disk and
    // renames it over the old one: a crash or a full disk leaves the old file whole.
    QSaveFile out(m_path);
    // Without the direct-write fallback, a folder where no temporary file can be made fails the
    // write instead of overwriting the file in place.
    out.setDirectWriteFallback(false);
    const QByteArray bytes = (bom ? Utf8Bom : QByteArray()) + serialize(merged);
    // Settings name the company and its bank: readable by the owner only, also when an older
    // version left the file readable by others.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(bytes) != bytes.size() || !out.commit()) {
        // m_written is kept after a failure and also after success, so every later updateFile sets
        // those keys again.
        if (errorText)
            *errorText = out.errorString();
        return false;
    }
    // The merged sections also carry keys that others wrote, so later reads see them.
    m_sections = merged;
    m_existed = true;
    return true;
}

}  // namespace settings

/*
 * Splits an ini text into blocks, one per header line, and each block into raw lines that remember
 * where their key sits. text() joins the same lines again, so comments and rows without a key
 * survive a save. A look-up goes from section name to block through m_sectionIndex, then to a line
 * by scan or by the block's own index, and the value is cut out of the line only when it is read.
 * Changes that move blocks or lines have to bring these indexes up to date before the next
 * look-up.
 */
#include "platform/os/IniFile.h"

#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
    // The minimum of two characters keeps a lone quote from pairing with itself. Nothing is
    // trimmed after this, so spaces inside the quotes stay part of the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    // A file that cannot be opened leaves the single empty block m_blocks starts with, so reads
    // give their defaults and writeString() still has a last block to look at.
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    QByteArray bytes = f.readAll();
    // Left in place, these three bytes would stand before the first row's "[" and its section
    // would not be recognised.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);
    parse(Cp1252::decode(bytes));
}

IniFile IniFile::fromText(const QString &text)
{
    IniFile ini;
    ini.parse(text);
    return ini;
}

void IniFile::parse(const QString &text)
{
    m_blocks.clear();
    // Block 0 exists even for an empty text: rows before a header need a place to go, and
    // writeString() calls back() without checking.
    m_blocks.push_back(Block{});
    // One pass over the text through views: each line costs one copy of its text (and one
    // of its key), however long the file is.
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf(u'\n', pos);
        const bool lastRow = end < 0;
        if (lastRow)
            end = all.size();
        QStringView row = all.sliced(pos, end - pos);
        pos = end + 1;
        if (row.endsWith(u'\r'))
            row.chop(1);
        // Only a lone CR after the last LF ends here; a text that ends in LF has already left the
        // loop.
        if (lastRow && row.isEmpty())
            break;
        const QStringView t = row.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            Block block;
            block.header = row.toString();
            // Text after the "]" is ignored for the name but stays in the header; without a "]"
            // the rest of the row is the name. "[ Main ] x" gives "Main".
            block.name = (close > 0 ? t.sliced(1, close - 1) : t.sliced(1)).trimmed().toString();
            if (block.name.isEmpty())
                block.name = QStringLiteral(" "); // a "[]" line still opens a section
            m_blocks.push_back(std::move(block));
            continue;
        }
        Line line{row.toString()};
        if (!t.startsWith(u';') && !t.startsWith(u'#')) {
            const qsizetype eq = row.indexOf(u'=');
            // A row that starts with "=" has no key; it is kept as plain text.
            if (eq > 0) {
                const QStringView key = row.first(eq).trimmed();
                // The trimmed view still points into the row, so the difference is an offset that
                // stays right for the copy in line.text. For " a = 1" the "=" is at 3, keyBegin is
                // 1 and keyLength 1.
                line.keyBegin = key.data() - row.data();
                line.keyLength = key.size();
            }
        }
        m_blocks.back().lines.push_back(std::move(line));
    }
    for (Block &block : m_blocks)
        block.indexKeys();
    indexSections();
}

void IniFile::Block::indexKeys()
{
    keyIndex.clear();
    indexed = lines.size() > kScannedLines;
    if (!indexed)
        return;
    keyIndex.reserve(qsizetype(lines.size()));
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].isKey())
            keyIndex.insert(Name{lines[i].key().toString()}, i);
    }
}

int IniFile::Block::findKey(const QString &key) const
{
    if (indexed)
        return keyIndex.value(Name{key}, -1);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isKey() && Name::same(lines[i].key(), key))
            return int(i);
    }
    return -1;
}

bool IniFile::Block::hasKeys() const
{
    if (indexed)
        return !keyIndex.isEmpty();
    for (const Line &l : lines) {
        if (l.isKey())
            return true;
    }
    return false;
}

void IniFile::indexSections()
{
    m_sectionIndex.clear();
    m_sectionIndex.reserve(qsizetype(m_blocks.size()));
    // Stops at 1, so keys before the first header belong to no section and cannot be looked up,
    // though text() still writes them. Going backwards makes the first of two equal sections win.
    for (int i = int(m_blocks.size()) - 1; i >= 1; --i)
        m_sectionIndex.insert(Name{m_blocks[i].name}, i);
}

const IniFile::Block *IniFile::findBlock(const QString &section) const
{
    const int i = m_sectionIndex.value(Name{section.trimmed()}, -1);
    return i < 0 ? nullptr : &m_blocks[i];
}

IniFile::Block *IniFile::findBlock(const QString &section)
{
    const int i = m_sectionIndex.value(Name{section.trimmed()}, -1);
    return i < 0 ? nullptr : &m_blocks[i];
}

const IniFile::Line *IniFile::findKey(const QString &section, const QString &key) const
{
    const Block *block = findBlock(section);
    if (!block)
        return nullptr;
    const int i = block->findKey(key.trimmed());
    return i < 0 ? nullptr : &block->lines[i];
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return readValue(section, key).value_or(defaultValue);
}

std::optional<QString> IniFile::readValue(const QString &section, const QString &key) const
{
    const Line *line = findKey(section, key);
    if (!line)
        return std::nullopt;
    // Cuts at the first "=", so a value may hold more of them: "a=b=c" reads as "b=c".
    return unquote(line->text.mid(line->text.indexOf('=') + 1));
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // An absent key, an empty value, trailing letters as in "12abc" and a number beyond int all
    // fail here and give the default.
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return defaultValue;
    // Any other text counts as true, "false" and "no" included.
    return v != QLatin1String("0");
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) != nullptr;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findBlock(section) != nullptr;
}

bool IniFile::sectionHasKeys(const QString &section) const
{
    const Block *block = findBlock(section);
    return block && block->hasKeys();
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (size_t i = 1; i < m_blocks.size(); ++i) {
        const QString t = m_blocks[i].header.trimmed();
        out << t.mid(1, t.indexOf(']') - 1).trimmed();
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const Block *block = findBlock(section);
    if (!block)
        return out;
    for (const Line &l : block->lines) {
        if (l.isKey())
            out << l.key().toString();
    }
    return out;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString name = key.trimmed();
    QString text;
    text.reserve(name.size() + 1 + value.size());
    text += name;
    text += u'=';
    text += value;
    Block *block = findBlock(section);
    if (!block) {
        // A new section follows a blank line.
        const Block &last = m_blocks.back();
        // A block without lines is judged by its header. In an empty ini that header is blank too,
        // so the first section written gets no blank line above it.
        const bool lastLineBlank = last.lines.empty()
                                       ? QStringView(last.header).trimmed().isEmpty()
                                       : QStringView(last.lines.back().text).trimmed().isEmpty();
        if (!lastLineBlank)
            m_blocks.back().lines.push_back({QString(), {}});
        Block added;
        added.header = '[' + section.trimmed() + ']';
        added.name = section.trimmed();
        // Room for the keys a section usually gets, so that writing them moves no line.
        added.lines.reserve(32);
        m_blocks.push_back(std::move(added));
        m_sectionIndex.insert(Name{m_blocks.back().name}, int(m_blocks.size()) - 1);
        // push_back() may move all the blocks, so the pointer is taken again from the vector.
        block = &m_blocks.back();
    } else if (const int k = block->findKey(name); k >= 0) {
        // The line keeps its number, so the index stays right. The whole row is replaced, with the
        // key now spelled as the caller gave it.
        block->lines[k] = Line{text, 0, name.size()};
        return;
    }
    // New keys go after the section's last non-blank line.
    int pos = int(block->lines.size());
    // With the lines "a=1" and "" the new key goes in at 1, so the blank line still separates this
    // section from the next header.
    while (pos > 0 && QStringView(block->lines[pos - 1].text).trimmed().isEmpty())
        --pos;
    block->lines.insert(block->lines.begin() + pos, Line{text, 0, name.size()});
    if (!block->indexed) {
        // The 49th line brings the index into being; it is built after the insertion and so
        // already holds the new key.
        if (block->lines.size() > Block::kScannedLines)
            block->indexKeys();
        return;
    }
    if (pos + 1 < int(block->lines.size())) {
        for (auto it = block->keyIndex.begin(); it != block->keyIndex.end(); ++it) {
            if (it.value() >= pos)
                ++it.value();
        }
    }
    block->keyIndex.insert(Name{name}, pos);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    Block *block = findBlock(section);
    if (!block)
        return;
    const int k = block->findKey(key.trimmed());
    if (k < 0)
        return;
    // Only the first line with this key goes; a later duplicate then becomes the one that is read.
    block->lines.erase(block->lines.begin() + k);
    // The lines behind the erased one have moved up, so the stored numbers are rebuilt; a section
    // back at 48 lines drops its index.
    block->indexKeys();
}

void IniFile::eraseSection(const QString &section)
{
    const int i = m_sectionIndex.value(Name{section.trimmed()}, -1);
    if (i < 0)
        return;
    m_blocks.erase(m_blocks.begin() + i);
    // Later blocks have moved down by one. The rebuild also makes a second section of the same
    // name reachable.
    indexSections();
}

QString IniFile::text() const
{
    qsizetype size = 0;
    for (const Block &block : m_blocks) {
        // The 2 is for CR LF. Block 0 counts it without writing a header, so the reserve is never
        // too small.
        size += block.header.size() + 2;
        for (const Line &l : block.lines)
            size += l.text.size() + 2;
    }
    QString text;
    text.reserve(size);
    for (const Block &block : m_blocks) {
        if (!block.header.isEmpty()) {
            text += block.header;
            text += u"\r\n";
        }
        for (const Line &l : block.lines) {
            text += l.text;
            text += u"\r\n";
        }
    }
    return text;
}

bool IniFile::save() const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result is not checked here because QSaveFile remembers a failed write: commit() then
    // answers false and the old file stays as it was.
    f.write(Cp1252::encode(text()));
    return f.commit();
}

QString IniFile::read(const QString &path, const QString &section, const QString &key)
{
    return IniFile(path).readString(section, key);
}

bool IniFile::write(const QString &path, const QString &section, const QString &key,
                    const QString &value)
{
    // Reads the file first so that its other lines are written back; a missing file starts as an
    // empty ini and is created.
    IniFile ini(path);
    ini.writeString(section, key, value);
    return ini.save();
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A Windows-style ini file: sections and keys compare without regard to case, values are
// trimmed (and lose one pair of enclosing quotes), the file is Windows-1252 text with CR LF
// line ends. Writing keeps every other line of the file as it was; new sections and keys go
// after the ones written before them, so a text built in memory lists them in the order they
// were first written. Sections are found through an index, and so are the keys of a long
// section (a short one is scanned, which costs less than keeping an index for it), so texts
// with thousands of sections read and build in linear time, and a look-up allocates nothing.
class IniFile
{
public:
    explicit IniFile(const QString &path);
    // An ini text held in memory; it has no path, so it is read, not saved.
    static IniFile fromText(const QString &text);

    const QString &path() const { return m_path; }
    bool exists() const { return m_exists; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // The value of a key, or nothing when the key is absent (a key written with nothing
    // after "=" gives the empty text).
    std::optional<QString> readValue(const QString &section, const QString &key) const;
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
    // True when the section exists and holds at least one key.
    bool sectionHasKeys(const QString &section) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Changes the text in memory; save() writes it.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Writes the file, creating its folder when needed; false when it cannot be written.
    bool save() const;
    // The lines of the ini as text, each ending with CR LF.
    QString text() const;

    // One key in one call: missing file, section or key give the empty text.
    static QString read(const QString &path, const QString &section, const QString &key);
    static bool write(const QString &path, const QString &section, const QString &key,
                      const QString &value);

private:
    IniFile() = default;
    void parse(const QString &text);

    // A section or key name as an index key: it compares and hashes without regard to case,
    // so a look-up never builds a lower-case copy of the name it is given. Both fold whole
    // characters (a letter outside the first 65,536 is two UTF-16 units), so a name is found
    // alike in a section scanned and in one looked up through its index.
    struct Name
    {
        QString text;
        static bool same(QStringView a, QStringView b)
        {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
        friend bool operator==(const Name &a, const Name &b) { return same(a.text, b.text); }
        // Folded character by character as the comparison folds them: two spellings of one
        // name hash alike.
        friend size_t qHash(const Name &n, size_t seed = 0) noexcept
        {
            size_t h = seed ^ size_t(n.text.size());
            const qsizetype size = n.text.size();
            for (qsizetype i = 0; i < size; ++i) {
                char32_t u = n.text[i].unicode();
                if (u < 0x80) {
                    u = (u >= 'A' && u <= 'Z') ? (u | 0x20) : u;
                } else {
                    if (QChar::isHighSurrogate(u) && i + 1 < size && n.text[i + 1].isLowSurrogate())
                        u = QChar::surrogateToUcs4(char16_t(u), n.text[++i].unicode());
                    u = QChar::toCaseFolded(u);
                }
                h = (h ^ u) * 0x100000001b3ULL;
            }
            return h;
        }
    };

    struct Line
    {
        QString text;
        // Where the key (trimmed) sits in the text for key lines; empty otherwise.
        qsizetype keyBegin = 0;
        qsizetype keyLength = 0;
        QStringView key() const { return QStringView(text).sliced(keyBegin, keyLength); }
        bool isKey() const { return keyLength > 0; }
    };
    // A section header line and the lines up to the next one. The first block holds the
    // lines before the first header and has no header.
    struct Block
    {
        QString header; // the header line as written; empty for the first block
        QString name;   // the section's name as written
        std::vector<Line> lines;
        // Key -> its first line; kept only for a section of more than kScannedLines lines.
        QHash<Name, int> keyIndex;
        bool indexed = false;
        static constexpr size_t kScannedLines = 48;
        void indexKeys();
        int findKey(const QString &key) const; // the key's first line, or -1
        bool hasKeys() const;
    };
    const Block *findBlock(const QString &section) const;
    Block *findBlock(const QString &section);
    const Line *findKey(const QString &section, const QString &key) const;
    void indexSections();

    QString m_path;
    bool m_exists = false;
    std::vector<Block> m_blocks = std::vector<Block>(1);
    QHash<Name, int> m_sectionIndex; // section -> its first block
};

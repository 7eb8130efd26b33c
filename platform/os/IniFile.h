#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// A Windows-style ini file: sections and keys compare without regard to case, values are
// trimmed (and lose one pair of enclosing quotes), the file is Windows-1252 text with CR LF
// line ends. Writing keeps every other line of the file as it was.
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
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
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

    // One key in one call: missing file, section or key give the empty text.
    static QString read(const QString &path, const QString &section, const QString &key);
    static bool write(const QString &path, const QString &section, const QString &key,
                      const QString &value);

private:
    IniFile() = default;
    void parse(const QString &text);

    struct Line
    {
        QString text;
        QString section; // lower-case name for section lines, empty otherwise
        QString key;     // lower-case key for key lines, empty otherwise
    };
    int findSection(const QString &section) const;
    int findKey(const QString &section, const QString &key) const;
    int sectionEnd(int sectionLine) const;
    void insertLine(int position, const Line &line);

    QString m_path;
    bool m_exists = false;
    std::vector<Line> m_lines;
    // Where each section (lower-case name) first starts, so that reading a file of thousands
    // of sections stays linear; rebuilt after lines are removed.
    mutable QHash<QString, int> m_sectionStart;
    mutable int m_lastSectionLine = -1;
    mutable bool m_indexed = false;
};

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
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    QByteArray bytes = f.readAll();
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
    const QStringList rows = text.split('\n');
    for (int i = 0; i < rows.size(); ++i) {
        QString row = rows[i];
        if (row.endsWith('\r'))
            row.chop(1);
        if (i == rows.size() - 1 && row.isEmpty())
            break;
        Line line{row, {}, {}};
        const QString t = row.trimmed();
        if (t.startsWith('[')) {
            const int close = t.indexOf(']');
            line.section = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed().toLower();
            if (line.section.isEmpty())
                line.section = QStringLiteral(" "); // a "[]" line still opens a section
        } else if (!t.startsWith(';') && !t.startsWith('#')) {
            const int eq = row.indexOf('=');
            if (eq > 0)
                line.key = row.left(eq).trimmed().toLower();
        }
        m_lines.push_back(line);
    }
}

int IniFile::findSection(const QString &section) const
{
    if (!m_indexed) {
        m_sectionStart.clear();
        m_lastSectionLine = -1;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].section.isEmpty())
                continue;
            m_lastSectionLine = int(i);
            if (!m_sectionStart.contains(m_lines[i].section))
                m_sectionStart.insert(m_lines[i].section, int(i));
        }
        m_indexed = true;
    }
    return m_sectionStart.value(section.trimmed().toLower(), -1);
}

void IniFile::insertLine(int position, const Line &line)
{
    m_lines.insert(m_lines.begin() + position, line);
    if (!m_indexed)
        return;
    // Sections after the new line move down by one; a key added to the last section, as
    // files are written, moves none.
    if (position <= m_lastSectionLine) {
        for (auto it = m_sectionStart.begin(); it != m_sectionStart.end(); ++it) {
            if (it.value() >= position)
                ++it.value();
        }
        ++m_lastSectionLine;
    }
    if (!line.section.isEmpty()) {
        m_lastSectionLine = qMax(m_lastSectionLine, position);
        if (!m_sectionStart.contains(line.section))
            m_sectionStart.insert(line.section, position);
    }
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < int(m_lines.size()) && m_lines[i].section.isEmpty())
        ++i;
    return i;
}

int IniFile::findKey(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    if (s < 0)
        return -1;
    const QString k = key.trimmed().toLower();
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        if (m_lines[i].key == k)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QString &row = m_lines[i].text;
    return unquote(row.mid(row.indexOf('=') + 1));
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return defaultValue;
    return v != QLatin1String("0");
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line &l : m_lines) {
        if (!l.section.isEmpty()) {
            const QString t = l.text.trimmed();
            out << t.mid(1, t.indexOf(']') - 1).trimmed();
        }
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        if (!m_lines[i].key.isEmpty())
            out << m_lines[i].text.left(m_lines[i].text.indexOf('=')).trimmed();
    }
    return out;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString text = key.trimmed() + '=' + value;
    const int k = findKey(section, key);
    if (k >= 0) {
        m_lines[k].text = text;
        return;
    }
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
            insertLine(int(m_lines.size()), {QString(), {}, {}});
        insertLine(int(m_lines.size()),
                   {'[' + section.trimmed() + ']', section.trimmed().toLower(), {}});
        s = int(m_lines.size()) - 1;
    }
    // New keys go after the section's last non-blank line.
    int pos = sectionEnd(s);
    while (pos - 1 > s && m_lines[pos - 1].text.trimmed().isEmpty())
        --pos;
    insertLine(pos, Line{text, {}, key.trimmed().toLower()});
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
    const int k = findKey(section, key);
    if (k >= 0) {
        m_lines.erase(m_lines.begin() + k);
        m_indexed = false;
    }
}

void IniFile::eraseSection(const QString &section)
{
    const int s = findSection(section);
    if (s < 0)
        return;
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + sectionEnd(s));
    m_indexed = false;
}

bool IniFile::save() const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString text;
    for (const Line &l : m_lines)
        text += l.text + QStringLiteral("\r\n");
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Cp1252::encode(text));
    return f.commit();
}

QString IniFile::read(const QString &path, const QString &section, const QString &key)
{
    return IniFile(path).readString(section, key);
}

bool IniFile::write(const QString &path, const QString &section, const QString &key,
                    const QString &value)
{
    IniFile ini(path);
    ini.writeString(section, key, value);
    return ini.save();
}

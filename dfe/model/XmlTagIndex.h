#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Where every start and end tag of an XML text stands, gathered by tag name in one reading of
// the text by libxml2. It answers where a search of the text for "<name..." or "</name..."
// would find its pattern first, without searching the text: the reader of the fiscal
// documents looks up thousands of fields in a large document this way.
//
// It stands only for texts in which every "<" opens a tag, a comment, a CDATA section or a
// processing instruction: whole, well-formed documents without a document type, whose
// element names are ASCII without a namespace prefix and whose comments, CDATA sections and
// processing instructions hold no "<". In those, a pattern found by searching the text always
// starts at a tag of its name, so the index finds what the search would.
class XmlTagIndex
{
public:
    // Null when the text is not one the index can stand for.
    static std::shared_ptr<const XmlTagIndex> build(const QString &text);

    const QString &text() const { return m_text; }
    // Whether the string is the indexed text itself (the same characters, held once).
    bool indexes(const QString &text) const
    {
        return text.constData() == m_text.constData() && text.size() == m_text.size();
    }
    const QString &rootName() const { return m_rootName; }
    const QString &rootNamespace() const { return m_rootNamespace; }

    // The first place p in [from, to) where the text reads "<" ("</" when closing), `name`
    // and `suffix`, the whole pattern before `to`; -1 when there is none. Nullopt when the
    // index cannot tell (a name that starts with no name character, or with a character
    // outside ASCII): the text must then be searched. `name` may go on past the tag's name
    // ("det nItem=\"1\""); the suffix ends the pattern.
    std::optional<qsizetype> find(bool closing, QStringView name, QStringView suffix,
                                  qsizetype from, qsizetype to,
                                  Qt::CaseSensitivity cs) const;

    // Two characters compared as the reader compares tags without case: ASCII letters by
    // their lower case, any other character by its case folding.
    static bool sameCharIgnoringCase(QChar a, QChar b);

private:
    friend struct XmlTagIndexBuilder;

    // Places of the "<" of the tags of one name (its ASCII lower case), in text order.
    struct Places
    {
        std::vector<quint32> starts;
        std::vector<quint32> ends;
    };
    QString m_text;
    QString m_rootName;
    QString m_rootNamespace;
    std::unordered_map<std::string, Places> m_byName;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// The filter language of client datasets, parsed into a tree and evaluated against a row:
//   comparisons  =  <>  !=  <  <=  >  >=      (NOME) = 'JOAO'    ID >= 10
//   LIKE with % and _, and ESCAPE              Upper(NOME) LIKE '%SILVA%'
//                                              NOME LIKE '%10\%%' ESCAPE '\'
//   IS [NOT] NULL, IN (...)                    DATA IS NULL       UF IN ('SP', 'RJ')
//   functions Upper, Lower, Trim, TrimLeft, TrimRight, Substring(s, start, len), and
//   Unaccent (the text without its letters' accents, as searches compare it)
//   AND, OR, NOT and parentheses; field names bare or in [brackets]; texts in single quotes.
// A text is never run as code: anything outside this grammar is a syntax error.
class FilterExpression
{
public:
    struct Node;
    using ValueOf = std::function<QVariant(const QString &fieldName)>;

    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    // Throws DataSetError naming the problem when the text is not a valid filter.
    static FilterExpression parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    bool matches(const ValueOf &valueOf, bool caseInsensitive = false) const;
    // Field names the expression reads, in upper case.
    QStringList fieldNames() const;

private:
    std::shared_ptr<Node> m_root;
};

/*
 * Turns the text of a filter into a tree of conditions and tests records against it. parse()
 * splits the text into tokens, and a recursive-descent Parser builds the Node tree from them,
 * throwing DataSetError on text it cannot read. matches() then walks the tree: evalBool decides
 * conditions and asks evalValue for their operands, which fetches field values through the
 * caller's valueOf. Logic here is two-valued: a comparison with a null is simply false, not
 * unknown as in SQL. An expression without a tree accepts every record.
 */
#include "platform/data/FilterExpression.h"

#include "platform/Exceptions.h"
#include "platform/Accents.h"
#include "platform/Format.h"
#include "platform/data/NullValue.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <vector>

// One node of the tree. The order of kids is fixed by the parser and relied on in evaluation: both
// sides for Or, And and Compare; value then pattern for Like; value then the list items for In;
// the arguments in order for Func.
struct FilterExpression::Node
{
    enum Kind { Or, And, Not, Compare, Like, IsNull, In, FieldRef, Literal, Func } kind;
    // For Like it holds the ESCAPE character instead, and is empty when none was given.
    QString op;   // comparison operator or function name (upper case)
    QString name; // field name for FieldRef
    // Stays invalid for the word NULL, which is how evalValue also hands back a null result.
    QVariant literal;
    // Set by NOT LIKE, NOT IN and IS NOT NULL; a NOT in front of a condition gets a Not node of
    // its own.
    bool negate = false;
    std::vector<std::shared_ptr<Node>> kids;
};

namespace {

using NodePtr = std::shared_ptr<FilterExpression::Node>;
using Node = FilterExpression::Node;

// Text is kept ready for use: strings have lost their outer quotes and names their brackets, so
// the type alone tells 'NULL' in quotes from the word NULL.
struct Token
{
    enum Type { End, Ident, String, Number, Op, LParen, RParen, Comma } type;
    QString text;
};

// Scans left to right, each branch leaving i just past what it consumed. Keywords come out as
// plain Ident tokens; the parser tells them apart by their position.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '\'') {
            QString v;
            ++i;
            for (;;) {
                if (i >= n)
                    throw DataSetError(QStringLiteral("Texto sem aspas de fechamento no filtro"));
                if (s[i] == '\'') {
                    // A doubled quote is one quote inside the text: 'D''AGUA' gives D'AGUA. The
                    // pair must be tested before the single quote is taken as the end of the
                    // string.
                    if (i + 1 < n && s[i + 1] == '\'') {
                        v += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            out.push_back({Token::String, v});
        } else if (c == '[') {
            // Brackets let a name hold characters a bare one cannot, such as the space in [NOME
            // PAI]; everything up to the first ']' is the name.
            const int end = s.indexOf(']', i);
            if (end < 0)
                throw DataSetError(QStringLiteral("Nome de campo sem ']' no filtro"));
            out.push_back({Token::Ident, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
            // Dots are taken greedily, so 1.2.3 arrives as one token and is refused later, when
            // operand() converts it.
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == '.'))
                ++j;
            out.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == '_') {
            // A dot belongs to the name, so T.NOME is a single field name and valueOf receives it
            // whole.
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '$' || s[j] == '.'))
                ++j;
            out.push_back({Token::Ident, s.mid(i, j - i)});
            i = j;
        } else if (c == '(') {
            out.push_back({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == ')') {
            out.push_back({Token::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == ',') {
            out.push_back({Token::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == '<' || c == '>' || c == '=' || c == '!') {
            QString op(c);
            if (i + 1 < n && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>')))
                op += s[i + 1];
            if (op == QLatin1String("!"))
                throw DataSetError(QStringLiteral("Operador inválido no filtro: !"));
            // Both spellings of "not equal" become "<>", so evaluation has one form to test. The
            // advance below uses op, which still has the length read from the text.
            out.push_back({Token::Op, op == QLatin1String("!=") ? QStringLiteral("<>") : op});
            i += op.size();
        } else {
            throw DataSetError(QStringLiteral("Caractere inválido no filtro: %1").arg(c));
        }
    }
    // The closing End token is what keeps peek() within the list: the parser never steps past it.
    out.push_back({Token::End, {}});
    return out;
}

// One method per precedence level, loosest first: orExpr, andExpr, notExpr, predicate, operand.
// Each leaves m_pos on the first token it did not use. A Parser serves a single parse, as m_pos is
// never rewound.
class Parser
{
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    NodePtr parse()
    {
        NodePtr n = orExpr();
        // Catches leftovers of a valid beginning: in "A = B = C" the predicate stops after B, and
        // the second "=" is refused here.
        if (peek().type != Token::End)
            fail(QStringLiteral("texto inesperado '%1'").arg(peek().text));
        // "(NOME)" gets through predicate() because of its parentheses, but as a whole filter it
        // decides nothing, so it is refused here.
        if (!isCondition(*n))
            fail(QStringLiteral("esperada uma comparação"));
        return n;
    }

private:
    // Tells nodes that yield true or false from those that yield a value (FieldRef, Literal,
    // Func).
    static bool isCondition(const Node &n)
    {
        return n.kind == Node::Or || n.kind == Node::And || n.kind == Node::Not
               || n.kind == Node::Compare || n.kind == Node::Like || n.kind == Node::IsNull
               || n.kind == Node::In;
    }
    const Token &peek() const { return m_t[m_pos]; }
    Token take() { return m_t[m_pos++]; }
    bool keyword(const char *k) const
    {
        return peek().type == Token::Ident && peek().text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    }
    // Being noreturn, it lets predicate() and operand() end in a call to it without returning a
    // node.
    [[noreturn]] void fail(const QString &what) const
    {
        throw DataSetError(QStringLiteral("Erro de sintaxe no filtro: ") + what);
    }
    void expect(Token::Type type, const char *what)
    {
        if (peek().type != type)
            fail(QStringLiteral("esperado %1").arg(QLatin1String(what)));
        ++m_pos;
    }

    NodePtr make(Node::Kind k)
    {
        auto n = std::make_shared<Node>();
        n->kind = k;
        return n;
    }

    // Chains group to the left: "A=1 OR B=2 OR C=3" becomes Or(Or(A, B), C). As the operands come
    // from andExpr, "A=1 OR B=2 AND C=3" reads as A=1 OR (B=2 AND C=3).
    NodePtr orExpr()
    {
        NodePtr left = andExpr();
        while (keyword("or")) {
            ++m_pos;
            NodePtr n = make(Node::Or);
            n->kids = {left, andExpr()};
            left = n;
        }
        return left;
    }

    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (keyword("and")) {
            ++m_pos;
            NodePtr n = make(Node::And);
            n->kids = {left, notExpr()};
            left = n;
        }
        return left;
    }

    // NOT covers just the predicate after it: "NOT A=1 AND B=2" is (NOT A=1) AND B=2. Recursing
    // into itself permits NOT NOT.
    NodePtr notExpr()
    {
        if (keyword("not")) {
            ++m_pos;
            NodePtr n = make(Node::Not);
            n->kids = {notExpr()};
            return n;
        }
        return predicate();
    }

    // Reads one operand and lets the next token choose the form of the condition. The operand may
    // itself be a whole condition in parentheses.
    NodePtr predicate()
    {
        NodePtr left = operand();
        if (peek().type == Token::Op) {
            NodePtr n = make(Node::Compare);
            n->op = take().text;
            n->kids = {left, operand()};
            return n;
        }
        // This is the NOT written after the operand, as in NOME NOT LIKE 'A%'; a leading NOT was
        // already taken by notExpr(). It must be followed by LIKE or IN.
        bool negate = false;
        if (keyword("not")) {
            ++m_pos;
            negate = true;
        }
        if (keyword("like")) {
            ++m_pos;
            NodePtr n = make(Node::Like);
            n->negate = negate;
            n->kids = {left, operand()};
            // ESCAPE 'c': the character that makes the next % or _ stand for itself.
            if (keyword("escape")) {
                ++m_pos;
                if (peek().type != Token::String || peek().text.size() != 1)
                    fail(QStringLiteral("ESCAPE pede um único caractere entre aspas"));
                // Exactly one character is guaranteed here, so evaluation can take op.front()
                // whenever op is not empty.
                n->op = peek().text;
                ++m_pos;
            }
            return n;
        }
        if (keyword("in")) {
            ++m_pos;
            NodePtr n = make(Node::In);
            n->negate = negate;
            // The tested value goes in first and the list items after it, so evaluation starts its
            // search at index 1. An empty list is a syntax error, since the first item is
            // required.
            n->kids = {left};
            expect(Token::LParen, "(");
            n->kids.push_back(operand());
            while (peek().type == Token::Comma) {
                ++m_pos;
                n->kids.push_back(operand());
            }
            expect(Token::RParen, ")");
            return n;
        }
        if (negate)
            fail(QStringLiteral("NOT sem LIKE ou IN"));
        if (keyword("is")) {
            ++m_pos;
            NodePtr n = make(Node::IsNull);
            if (keyword("not")) {
                ++m_pos;
                n->negate = true;
            }
            if (!keyword("null"))
                fail(QStringLiteral("esperado NULL"));
            ++m_pos;
            n->kids = {left};
            return n;
        }
        // A lone operand stands for itself inside parentheses, "(NOME) = 'X'", or is a
        // parenthesised condition; anywhere else a comparison is missing.
        if (isCondition(*left) || m_parenDepth > 0)
            return left;
        fail(QStringLiteral("esperada uma comparação"));
    }

    // Reads a literal, a field, a function call or a parenthesised expression. A condition can
    // come out of it only through the parentheses.
    NodePtr operand()
    {
        const Token t = peek();
        switch (t.type) {
        case Token::String: {
            ++m_pos;
            NodePtr n = make(Node::Literal);
            n->literal = t.text;
            return n;
        }
        case Token::Number: {
            ++m_pos;
            NodePtr n = make(Node::Literal);
            bool ok = false;
            const double v = t.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("número inválido '%1'").arg(t.text));
            // Both forms count as numbers in compareValues, so an unquoted 10 compares numerically
            // even with a text field.
            n->literal = t.text.contains('.') ? QVariant(v) : QVariant(t.text.toLongLong());
            return n;
        }
        case Token::LParen: {
            ++m_pos;
            // The depth must be raised before the inner expression is read, as predicate()
            // consults it to accept a lone operand, and lowered afterwards so that the rest of the
            // filter is held to the stricter rule.
            ++m_parenDepth;
            NodePtr inner = orExpr();
            --m_parenDepth;
            expect(Token::RParen, ")");
            return inner;
        }
        case Token::Op:
            if (t.text == QLatin1String("-")) {
                fail(QStringLiteral("operador inesperado"));
            }
            fail(QStringLiteral("operador inesperado '%1'").arg(t.text));
        case Token::Ident: {
            ++m_pos;
            // The words null, true and false are taken before functions and fields are considered,
            // in any letter case, so a field with such a name cannot be reached.
            if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                NodePtr n = make(Node::Literal);
                return n;
            }
            if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                NodePtr n = make(Node::Literal);
                n->literal = t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                return n;
            }
            // Only a following "(" makes a name a function; without it UPPER is an ordinary field.
            // A new function needs its name in this list and a branch in evalValue, otherwise it
            // is refused here or evaluates to null.
            if (peek().type == Token::LParen) {
                static const QStringList kFunctions{QStringLiteral("UPPER"), QStringLiteral("LOWER"),
                                                    QStringLiteral("TRIM"), QStringLiteral("TRIMLEFT"),
                                                    QStringLiteral("TRIMRIGHT"),
                                                    QStringLiteral("SUBSTRING"),
                                                    QStringLiteral("UNACCENT")};
                const QString fn = t.text.toUpper();
                if (!kFunctions.contains(fn))
                    fail(QStringLiteral("função desconhecida '%1'").arg(t.text));
                ++m_pos;
                NodePtr n = make(Node::Func);
                n->op = fn;
                if (peek().type != Token::RParen) {
                    n->kids.push_back(operand());
                    while (peek().type == Token::Comma) {
                        ++m_pos;
                        n->kids.push_back(operand());
                    }
                }
                expect(Token::RParen, ")");
                return n;
            }
            NodePtr n = make(Node::FieldRef);
            // Upper case gives valueOf and fieldNames() one spelling for each field, however the
            // filter writes it.
            n->name = t.text.toUpper();
            return n;
        }
        default:
            fail(QStringLiteral("fim inesperado"));
        }
    }

    std::vector<Token> m_t;
    size_t m_pos = 0;
    int m_parenDepth = 0;
};

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

// Brings either side of a date comparison to a QDateTime. A plain date counts as midnight, so a
// value of 14:30 on 10 May is greater than the date 10 May, not equal to it. Text is tried in the
// forms of Format::parseDateTime first, then as ISO; ok reflects the last attempt made.
QDateTime toDateTime(const QVariant &v, bool *ok)
{
    if (v.metaType().id() == QMetaType::QDateTime) {
        *ok = true;
        return v.toDateTime();
    }
    if (v.metaType().id() == QMetaType::QDate) {
        *ok = true;
        return QDateTime(v.toDate(), QTime(0, 0));
    }
    const QString s = v.toString().trimmed();
    QDateTime dt = Format::parseDateTime(s, ok);
    if (!*ok) {
        dt = QDateTime::fromString(s, Qt::ISODate);
        *ok = dt.isValid();
        if (!*ok) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            *ok = d.isValid();
            dt = QDateTime(d, QTime(0, 0));
        }
    }
    return dt;
}

// Drops the padding of fixed-width columns, so that "SP   " equals 'SP'. Only spaces go; tabs and
// line breaks stay.
QString rtrim(QString s)
{
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

// -1, 0, 1, or 2 when the values cannot be compared.
int compareValues(const QVariant &a, const QVariant &b, bool ci)
{
    // The kind of comparison is chosen by either side, numbers before dates, dates before
    // booleans, text last. A text '10' against the number 9 is therefore greater, while as text
    // '10' would sort before '9'.
    if (isNumber(a) || isNumber(b)) {
        bool oka = false, okb = false;
        const double x = isNumber(a) ? a.toDouble(&oka) : Format::parseDecimal(a.toString(), &oka);
        const double y = isNumber(b) ? b.toDouble(&okb) : Format::parseDecimal(b.toString(), &okb);
        if (!oka || !okb)
            return 2;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) || isDate(b)) {
        bool oka = false, okb = false;
        const QDateTime x = toDateTime(a, &oka), y = toDateTime(b, &okb);
        if (!oka || !okb)
            return 2;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // False sorts before true. The other side goes through QVariant::toBool, where a text is false
    // only when it is empty, '0' or 'false'.
    if (a.metaType().id() == QMetaType::Bool || b.metaType().id() == QMetaType::Bool)
        return a.toBool() == b.toBool() ? 0 : (a.toBool() ? 1 : -1);
    const int c = QString::compare(rtrim(a.toString()), rtrim(b.toString()),
                                   ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Computes an operand. A condition used as a value, as in "(A=1) = 1", falls to the default branch
// and yields null.
QVariant evalValue(const Node &n, const FilterExpression::ValueOf &valueOf)
{
    switch (n.kind) {
    case Node::Literal:
        return n.literal;
    case Node::FieldRef:
        return valueOf(n.name);
    case Node::Func: {
        std::vector<QVariant> args;
        for (const auto &k : n.kids)
            args.push_back(evalValue(*k, valueOf));
        // A null first argument makes the result null, so "UPPER(NOME) = 'X'" does not match a
        // record without NOME.
        if (args.empty() || !args[0].isValid() || args[0].isNull())
            return QVariant();
        const QString s = args[0].toString();
        if (n.op == QLatin1String("UPPER"))
            return s.toUpper();
        if (n.op == QLatin1String("LOWER"))
            return s.toLower();
        if (n.op == QLatin1String("UNACCENT"))
            return withoutAccents(s);
        if (n.op == QLatin1String("TRIM"))
            return s.trimmed();
        if (n.op == QLatin1String("TRIMLEFT")) {
            int i = 0;
            while (i < s.size() && s[i].isSpace())
                ++i;
            return s.mid(i);
        }
        if (n.op == QLatin1String("TRIMRIGHT"))
            return rtrim(s);
        if (n.op == QLatin1String("SUBSTRING")) {
            const int start = args.size() > 1 ? args[1].toInt() : 1;
            const int len = args.size() > 2 ? args[2].toInt() : -1;
            // Positions count from 1 as in SQL: SUBSTRING of 'ABCDE' from 2 for 3 is mid(1, 3),
            // 'BCD'. A start below 1 is treated as 1, and the length -1 used when none is given
            // takes the rest of the text.
            return s.mid(qMax(0, start - 1), len);
        }
        return QVariant();
    }
    default:
        return QVariant();
    }
}

using NullValue::isNull;

// Or and And stop as soon as the left side decides, so valueOf may not be called for every field
// of the filter.
bool evalBool(const Node &n, const FilterExpression::ValueOf &valueOf, bool ci)
{
    switch (n.kind) {
    case Node::Or:
        return evalBool(*n.kids[0], valueOf, ci) || evalBool(*n.kids[1], valueOf, ci);
    case Node::And:
        return evalBool(*n.kids[0], valueOf, ci) && evalBool(*n.kids[1], valueOf, ci);
    case Node::Not:
        // A plain inversion: as a comparison with null is false, "NOT A = 1" accepts a record
        // whose A is null, whereas "A <> 1" does not.
        return !evalBool(*n.kids[0], valueOf, ci);
    case Node::IsNull: {
        const QVariant v = evalValue(*n.kids[0], valueOf);
        // An empty text counts as null here, so IS NULL also finds text fields left blank.
        const bool null = isNull(v) || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
        return n.negate ? !null : null;
    }
    case Node::Compare: {
        const QVariant a = evalValue(*n.kids[0], valueOf);
        const QVariant b = evalValue(*n.kids[1], valueOf);
        if (isNull(a) || isNull(b))
            return false;
        const int c = compareValues(a, b, ci);
        // Values that cannot be compared match under no operator, "<>" included.
        if (c == 2)
            return false;
        if (n.op == QLatin1String("="))
            return c == 0;
        if (n.op == QLatin1String("<>"))
            return c != 0;
        if (n.op == QLatin1String("<"))
            return c < 0;
        if (n.op == QLatin1String("<="))
            return c <= 0;
        if (n.op == QLatin1String(">"))
            return c > 0;
        if (n.op == QLatin1String(">="))
            return c >= 0;
        return false;
    }
    case Node::Like: {
        const QVariant a = evalValue(*n.kids[0], valueOf);
        const QVariant p = evalValue(*n.kids[1], valueOf);
        // Returns before negate is applied: NOME NOT LIKE 'A%' is false for a null NOME, although
        // NOT NOME LIKE 'A%' is true.
        if (isNull(a) || isNull(p))
            return false;
        QString rx;
        const QString pattern = p.toString();
        const QChar escape = n.op.isEmpty() ? QChar() : n.op.front();
        // Translates the pattern to a regular expression one character at a time, quoting whatever
        // is not a wildcard. With ESCAPE '!', "10!%%" matches texts beginning with "10%". An
        // escape character at the very end has nothing to protect and stands for itself.
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            QChar c = pattern[i];
            if (!escape.isNull() && c == escape && i + 1 < pattern.size())
                rx += QRegularExpression::escape(QString(pattern[++i]));
            else if (c == '%')
                rx += QStringLiteral(".*");
            else if (c == '_')
                rx += '.';
            else
                rx += QRegularExpression::escape(QString(c));
        }
        // Anchoring makes the pattern cover the whole value, so 'AB' does not match "ABC". The dot
        // option lets % and _ cross line breaks, as in memo texts.
        QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::DotMatchesEverythingOption
                                  | (ci ? QRegularExpression::CaseInsensitiveOption
                                        : QRegularExpression::NoPatternOption));
        const bool m = re.match(rtrim(a.toString())).hasMatch();
        return n.negate ? !m : m;
    }
    case Node::In: {
        const QVariant a = evalValue(*n.kids[0], valueOf);
        bool found = false;
        // A null value is never found and a null item is skipped, so NOT IN is true for a null
        // value, unlike NOT LIKE. The search stops at the first equal item.
        if (!isNull(a)) {
            for (size_t i = 1; i < n.kids.size() && !found; ++i) {
                const QVariant b = evalValue(*n.kids[i], valueOf);
                found = !isNull(b) && compareValues(a, b, ci) == 0;
            }
        }
        return n.negate ? !found : found;
    }
    // Reached by a lone operand among conditions inside parentheses, as ATIVO in "(ATIVO AND A =
    // 1)": it holds when its value is not null and converts to true.
    default: {
        const QVariant v = evalValue(n, valueOf);
        return !isNull(v) && v.toBool();
    }
    }
}

// Visits a node before its kids, so names come out in the order they appear in the filter, each
// once, including those inside function arguments.
void collectFields(const Node &n, QStringList &out)
{
    if (n.kind == Node::FieldRef && !out.contains(n.name))
        out << n.name;
    for (const auto &k : n.kids)
        collectFields(*k, out);
}

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

// Blank text is not an error: it gives an expression without a root. On a syntax error the
// exception leaves before anything is returned, so the caller's current expression is untouched.
FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression e;
    if (text.trimmed().isEmpty())
        return e;
    e.m_root = Parser(tokenize(text)).parse();
    return e;
}

// valueOf receives field names in upper case. caseInsensitive affects text comparisons, LIKE and
// IN, not numbers or dates.
bool FilterExpression::matches(const ValueOf &valueOf, bool caseInsensitive) const
{
    if (!m_root)
        return true;
    return evalBool(*m_root, valueOf, caseInsensitive);
}

// Empty for a blank filter and for one made of literals alone.
QStringList FilterExpression::fieldNames() const
{
    QStringList out;
    if (m_root)
        collectFields(*m_root, out);
    return out;
}

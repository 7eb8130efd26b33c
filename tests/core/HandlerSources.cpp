/*
 * Reads C++ sources as text and joins what it finds with the live objects of a Qt window, to name
 * the controls whose click has no effect. read() hands each file to readFile(), where prepare()
 * blanks what is not code and one pass over the braces fills m_methods, m_methodPlaces and
 * m_lambdas. emptyHandlers() then walks the window's actions and buttons, drops those not offered,
 * and asks first whether a signal has receivers and then, through whyEmpty(), whether the code
 * behind the name is empty. The sources must be read before that call: with nothing read, only
 * controls wired to nothing can be reported.
 */
#include "HandlerSources.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QMetaObject>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

// The helpers live in a namespace of their own: the test programs are compiled in batches.
namespace handler_scan {

// A file's text with comments, preprocessor lines and Qt's declaration macros blanked and the
// contents of string and character literals blanked too (kept aside by position), so braces,
// parentheses and semicolons are the code's own. Positions match the file's.
struct Source
{
    // The bare file name without its folder, as readFile() passes it; the places quoted in
    // findings are built from it.
    QString file;
    QString code;
    QMap<int, QString> literals; // position of a literal's first character -> its text

    int lineOf(int pos) const { return int(QStringView(code).left(pos).count(QLatin1Char('\n'))) + 1; }
};

// Decisions are made on the untouched text while the blanks go into the copy, so looking back at
// text[i - 1] sees the real character even where the copy has been blanked already.
Source prepare(const QString &file, const QString &text)
{
    Source s;
    s.file = file;
    QString code = text;
    const int n = int(code.size());
    // Blanks the half-open range [from, to). Newlines survive, otherwise the line numbers taken
    // from the result would shift.
    auto blank = [&code](int from, int to) {
        for (int k = from; k < to; ++k)
            if (code[k] != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
    };
    // Stays true across leading white space, so an indented "#" or "Q_" still counts as the first
    // thing on its line.
    bool lineStart = true;
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && c.isSpace()) {
            ++i;
            continue;
        }
        if (lineStart && c == QLatin1Char('#')) {
            // A preprocessor line, with its continuations.
            int j = i;
            // A newline right after a backslash does not end the directive, so a macro of several
            // lines is blanked whole and its braces never reach the frame stack.
            while (j < n && !(text[j] == QLatin1Char('\n') && text[j - 1] != QLatin1Char('\\')))
                ++j;
            blank(i, j);
            i = j;
            continue;
        }
        if (lineStart && text.mid(i, 2) == QLatin1String("Q_")) {
            // Q_OBJECT, Q_PROPERTY(...), Q_ENUM(...): declarations without a semicolon.
            int j = i;
            // Takes the macro's name, and below its argument list if a "(" follows after nothing
            // but spaces. "Q_INVOKABLE void f()" therefore loses only its first word, and f is
            // still read as a member.
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
                ++j;
            int k = j;
            while (k < n && text[k] == QLatin1Char(' '))
                ++k;
            if (k < n && text[k] == QLatin1Char('(')) {
                int depth = 0;
                for (; k < n; ++k) {
                    if (text[k] == QLatin1Char('('))
                        ++depth;
                    else if (text[k] == QLatin1Char(')') && --depth == 0) {
                        ++k;
                        break;
                    }
                }
                j = k;
            }
            blank(i, j);
            i = j;
            // What follows the macro on the same line is ordinary code, so a "#" or "Q_" there is
            // no longer treated as the start of a line.
            lineStart = false;
            continue;
        }
        lineStart = false;
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('/')) {
            int j = int(text.indexOf(QLatin1Char('\n'), i));
            if (j < 0)
                j = n;
            blank(i, j);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            int j = int(text.indexOf(QLatin1String("*/"), i + 2));
            // A comment that is never closed runs to the end of the text.
            j = j < 0 ? n : j + 2;
            blank(i, j);
            i = j;
            continue;
        }
        if (c == QLatin1Char('R') && i + 1 < n && text[i + 1] == QLatin1Char('"')
            && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')))) {
            // A raw string ends only at its own delimiter, and backslashes or quotes inside mean
            // nothing. For R"x(ab)x" starting at 0, open is 3, the delimiter is "x", the text "ab"
            // is kept under position 4, and reading resumes at 9. The "(" and ")" stay in the
            // code, one of each, so parentheses still balance.
            const int open = int(text.indexOf(QLatin1Char('('), i + 2));
            const QString delimiter = text.mid(i + 2, open - i - 2);
            const QString close = QLatin1Char(')') + delimiter + QLatin1Char('"');
            int j = int(text.indexOf(close, open));
            j = j < 0 ? n : j;
            s.literals.insert(open + 1, text.mid(open + 1, j - open - 1));
            blank(open + 1, j);
            i = j + int(close.size());
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A digit separator (1'000) is no literal.
            if (c == QLatin1Char('\'') && i > 0 && text[i - 1].isLetterOrNumber() && i + 1 < n
                && text[i + 1].isLetterOrNumber() && text[i - 1].isDigit()) {
                ++i;
                continue;
            }
            int j = i + 1;
            // A backslash takes the next character with it, so the quote inside "a\"b" does not
            // end the literal. A newline does end it, which keeps a stray quote from swallowing
            // the lines below.
            while (j < n && text[j] != c && text[j] != QLatin1Char('\n')) {
                if (text[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            // The key is the position after the quote, and the quotes themselves stay in the code.
            // readFile() relies on both: it finds a call's strings by position, and recognizes
            // extern "C" by the quote left behind.
            s.literals.insert(i + 1, text.mid(i + 1, j - i - 1));
            blank(i + 1, j);
            i = j + 1;
            continue;
        }
        ++i;
    }
    s.code = code;
    return s;
}

// The text before a "{" ends as a lambda's introducer does: "[captures]", then perhaps its
// parameters, "mutable", "noexcept" and a return type.
const QRegularExpression &lambdaHead()
{
    // Anchored at the end of the text, so it matches only when the introducer runs right up to the
    // "{". The look-behind keeps the body of an operator[] from passing for a lambda.
    static const QRegularExpression re(QStringLiteral(
        R"((?<!operator)\[[^\[\]{};]*\]\s*(\([^{};]*\))?\s*(mutable\s*)?(noexcept\s*)?(->\s*[\w:<>\s\*&,]+)?\s*$)"));
    return re;
}

// The last segment of a qualified name ("Report::Band" -> "Band").
QString lastSegment(const QString &name)
{
    // Classes are stored and looked up by this last segment, both from the sources and from the
    // meta-objects, so the two sides meet whatever namespace or outer class was written.
    const int at = int(name.lastIndexOf(QLatin1String("::")));
    return at < 0 ? name : name.mid(at + 2);
}

// Block is whatever is none of the others: control flow, braced initializers, enumerations and
// lambda bodies. Braces inside a function are Blocks too, so the members of a local class are not
// recorded.
enum class Kind { Namespace, Class, Function, Block };

struct Frame
{
    // Decides what the closing "}" does: a Function records a method, a Block with a lambda
    // records that lambda, and a Namespace or Class just starts a new declaration.
    Kind kind;
    QString name;   // Class: its name; Function: the member's name
    QString owner;  // Function: the class it belongs to
    int open = 0;   // the "{"
    int lambda = -1; // Block: the "[" of the lambda whose body it is
};

} // namespace handler_scan

// Results add up over several calls, as nothing is cleared. A path that is not a folder goes to
// readFile(), which passes over a file it cannot open.
void HandlerSources::read(const QStringList &paths)
{
    using namespace handler_scan;
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            QStringList files;
            while (it.hasNext())
                files << it.next();
            // The iterator promises no order. Sorting makes the outcome repeatable, since a later
            // empty definition of a method replaces the place kept for an earlier one.
            files.sort();
            for (const QString &f : files)
                readFile(f);
        } else {
            readFile(path);
        }
    }
}

// Counts distinct names per class, so overloads of one name count once and free functions count
// under the empty class name. A result of 0 tells a caller that no function was recorded.
int HandlerSources::methodCount() const
{
    int n = 0;
    for (const auto &methods : m_methods)
        n += int(methods.size());
    return n;
}

// One pass over the prepared code with a stack of open braces. Outside functions, the text from
// boundary to a "{" is the head that tells what the brace opens; the matching "}" then records
// what was inside.
void HandlerSources::readFile(const QString &file)
{
    using namespace handler_scan;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const Source s = prepare(QFileInfo(file).fileName(), QString::fromUtf8(f.readAll()));
    const QString &code = s.code;
    const int n = int(code.size());

    // prepare() has blanked the C in extern "C", so the pattern asks only for the opening quote.
    static const QRegularExpression namespaceHead(QStringLiteral(R"(^(inline\s+)?namespace\b|^extern\s*")"));
    // The words between the keyword and the name are matched lazily, so "class EXPORT Foo final :
    // public Bar" yields Foo, and "class Foo final" yields Foo and not "final".
    static const QRegularExpression classHead(QStringLiteral(
        R"(^(template\s*<[^{;]*>\s*)?(class|struct|union)\s+(\w+\s+)*?(\w+)\s*(final\s*)?(:[^{;]*)?$)"));
    static const QRegularExpression access(
        QStringLiteral(R"(^(public|protected|private)(\s+slots)?$|^signals$)"));
    static const QRegularExpression calledName(QStringLiteral(R"(([A-Za-z_~][\w:~]*)\s*$)"));
    // The whole body must be one call on the object itself, as "stop();" or "this->stop();". A
    // call through another object, "m_x->stop();", does not match and so counts as real work.
    static const QRegularExpression singleCall(
        QStringLiteral(R"(^(?:this\s*->\s*)?(\w+)\s*\([^;{}]*\)\s*;$)"));
    static const QRegularExpression identifier(QStringLiteral(R"([A-Za-z_]\w*)"));

    QList<Frame> stack;
    QSet<QString> fileClasses;
    QList<Lambda> lambdas;
    int boundary = 0; // where the declaration being read began, outside any function
    // True where a "{" may open a namespace, a class or a function. Inside a function or a Block
    // it is false, and semicolons and colons there leave boundary alone.
    auto outside = [&stack] {
        return stack.isEmpty() || stack.last().kind == Kind::Namespace
               || stack.last().kind == Kind::Class;
    };
    // The innermost function or class decides. A free function stops the search with an empty
    // owner, which is filled in after the whole file is read.
    auto enclosingClass = [&stack] {
        for (int k = int(stack.size()) - 1; k >= 0; --k) {
            if (stack[k].kind == Kind::Function)
                return stack[k].owner;
            if (stack[k].kind == Kind::Class)
                return stack[k].name;
        }
        return QString();
    };
    // The lambda whose introducer ends right before position `at`, as the position of its
    // "[", or -1.
    auto lambdaBefore = [&code](int from, int at) {
        // At most 400 characters before the "{" are searched, so an introducer that begins farther
        // back is not recognized. The from limit keeps the match from reaching back past the
        // enclosing brace or the current declaration.
        const int start = std::max(from, at - 400);
        const QString before = code.mid(start, at - start);
        const QRegularExpressionMatch m = lambdaHead().match(before);
        return m.hasMatch() ? start + int(m.capturedStart()) : -1;
    };

    for (int i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('{')) {
            if (!outside()) {
                Frame b{Kind::Block, {}, {}, i};
                b.lambda = lambdaBefore(stack.last().open + 1, i);
                stack << b;
                continue;
            }
            const QString head = code.mid(boundary, i - boundary).simplified();
            Frame fr{Kind::Block, {}, {}, i};
            QRegularExpressionMatch m;
            // Asked before the tests for classes and functions: in "static X x = make([] {" the
            // head holds a "(", and the brace would otherwise be recorded as the body of a
            // function named make.
            const int lambda = lambdaBefore(boundary, i);
            if (namespaceHead.match(head).hasMatch()) {
                fr.kind = Kind::Namespace;
                boundary = i + 1;
            } else if (lambda >= 0) {
                // boundary is not moved for a Block, here or when it closes, so the head goes on
                // growing until the declaration ends. A constructor's real body after "m_x{1}"
                // still sees the constructor's name this way.
                fr.lambda = lambda;
            } else if (head.isEmpty() || head.endsWith(QLatin1Char('=')) || head.endsWith(QLatin1Char(','))
                       || head.startsWith(QLatin1String("enum"))) {
                // An initializer or an enumeration.
            } else if ((m = classHead.match(head)).hasMatch()) {
                fr.kind = Kind::Class;
                fr.name = m.captured(4);
                boundary = i + 1;
            } else if (head.contains(QLatin1Char('('))) {
                // A member's braced initializer in a constructor's list ("m_x{1}") is no body.
                const int close = int(head.lastIndexOf(QLatin1Char(')')));
                // For "Foo::Foo() : m_x{1} {" the head at the first brace ends in "m_x", a name
                // after the last ")", so that brace stays a Block. At the second the head ends in
                // "}", and the brace opens the body.
                const bool initList = head.indexOf(QRegularExpression(QStringLiteral(R"(\)\s*:[^:])"))) >= 0
                                      && close < head.size() - 1
                                      && (head.back().isLetterOrNumber() || head.back() == QLatin1Char('_')
                                          || head.back() == QLatin1Char('>'));
                if (!initList) {
                    // The name is what stands before the first "(". "int Foo::Inner::bar(int a)"
                    // gives the name bar and the owner Inner; without a "::" the owner is the
                    // class around it. "bool operator==(" gives no name, and its body is not
                    // recorded.
                    const int paren = int(head.indexOf(QLatin1Char('(')));
                    const QRegularExpressionMatch name = calledName.match(head.left(paren));
                    const QString qualified = name.hasMatch() ? name.captured(1) : QString();
                    fr.kind = Kind::Function;
                    const int at = int(qualified.lastIndexOf(QLatin1String("::")));
                    fr.name = at < 0 ? qualified : qualified.mid(at + 2);
                    fr.owner = at < 0 ? enclosingClass() : lastSegment(qualified.left(at));
                }
            }
            stack << fr;
            continue;
        }
        if (c == QLatin1Char('}')) {
            // An unmatched "}" is passed over. prepare() blanks only the directive lines, so the
            // code of both branches of an #if remains and its braces need not balance.
            if (stack.isEmpty())
                continue;
            const Frame fr = stack.takeLast();
            // Comments are blanks by now, so a body holding nothing but a comment trims to an
            // empty one.
            const QString body = code.mid(fr.open + 1, i - fr.open - 1).trimmed();
            if (fr.kind == Kind::Function) {
                if (!fr.name.isEmpty()) {
                    const bool empty = body.isEmpty();
                    auto &methods = m_methods[fr.owner];
                    // One definition with content makes the name count as not empty: after "f()
                    // {}" and "f(int) { g(); }" the value is false, in either order. A control is
                    // thus not reported because of an empty overload.
                    methods[fr.name] = methods.contains(fr.name) ? methods[fr.name] && empty : empty;
                    if (empty)
                        m_methodPlaces[fr.owner][fr.name] =
                            s.file + QLatin1Char(':') + QString::number(s.lineOf(fr.open));
                    if (!fr.owner.isEmpty())
                        fileClasses << fr.owner;
                }
                boundary = i + 1;
            } else if (fr.kind == Kind::Namespace || fr.kind == Kind::Class) {
                boundary = i + 1;
            } else if (fr.lambda >= 0) {
                Lambda l;
                // The lambda's own frame has been taken off the stack already, so this looks at
                // the code around it.
                l.owner = enclosingClass();
                l.empty = body.isEmpty();
                const QRegularExpressionMatch call = singleCall.match(body);
                if (call.hasMatch())
                    l.calls = call.captured(1);
                l.where = s.file + QLatin1Char(':') + QString::number(s.lineOf(fr.lambda));
                // The call the lambda is handed to, and the names it holds besides the lambda.
                int open = -1;
                int depth = 0;
                // Walks back to the "(" that is still open at the lambda, skipping pairs already
                // closed. For "connect(find(a), [this] {})" it passes over the pair of find and
                // stops at that of connect. A ";" or brace at depth 0 means the lambda is no
                // argument, and its names stay empty.
                for (int j = fr.lambda - 1; j >= 0; --j) {
                    const QChar d = code[j];
                    if (d == QLatin1Char(')'))
                        ++depth;
                    else if (d == QLatin1Char('(') && depth-- == 0) {
                        open = j;
                        break;
                    } else if (depth == 0 && (d == QLatin1Char(';') || d == QLatin1Char('{') || d == QLatin1Char('}')))
                        break;
                }
                if (open >= 0) {
                    int close = open;
                    depth = 0;
                    for (int j = open; j < n; ++j) {
                        if (code[j] == QLatin1Char('('))
                            ++depth;
                        else if (code[j] == QLatin1Char(')') && --depth == 0) {
                            close = j;
                            break;
                        }
                    }
                    // The arguments on both sides of the lambda, without its captures and body: a
                    // control merely mentioned inside the body is not tied to it.
                    const QString args = code.mid(open + 1, fr.lambda - open - 1)
                                         + QLatin1Char(' ') + code.mid(i + 1, close - i - 1);
                    for (auto it = identifier.globalMatch(args); it.hasNext();)
                        l.names << it.next().captured();
                    // String contents are blanked in the code, so they are fetched by position.
                    // From 'add("sbFoo", [] { log("x"); })' comes sbFoo but not x, which lies
                    // between the "[" and the "}".
                    for (auto it = s.literals.lowerBound(open); it != s.literals.end() && it.key() < close; ++it)
                        if (it.key() < fr.lambda || it.key() > i)
                            l.names << it.value();
                }
                lambdas << l;
            }
            continue;
        }
        if (!outside())
            continue;
        if (c == QLatin1Char(';')) {
            boundary = i + 1;
        } else if (c == QLatin1Char(':') && !stack.isEmpty() && stack.last().kind == Kind::Class
                   && (i + 1 >= n || code[i + 1] != QLatin1Char(':'))
                   && (i == 0 || code[i - 1] != QLatin1Char(':'))) {
            // After "public:" the next member's head must start fresh. The colon of a bit-field or
            // of a constructor's initializer list does not match and leaves the head whole.
            if (access.match(code.mid(boundary, i - boundary).simplified()).hasMatch())
                boundary = i + 1;
        }
    }
    // A lambda of a free function stands for the classes whose members the file defines.
    for (Lambda &l : lambdas) {
        // Has to wait for the end of the file, since members may be defined below the free
        // function. The joined names are split again in whyEmpty(); if the file defines no members
        // the owner stays empty and the lambda matches no control.
        if (l.owner.isEmpty() && !fileClasses.isEmpty())
            l.owner = QStringList(fileClasses.values()).join(QLatin1Char('|'));
        m_lambdas << l;
    }
}

namespace handler_scan {

// The classes of an object from the most derived, its own and Qt's excluded.
QStringList classesOf(const QObject *o)
{
    QStringList out;
    // The climb ends at the first class named like Qt's, "Q" and a capital. A class without
    // Q_OBJECT does not appear under its own name, because its meta-object is that of its nearest
    // base that has the macro.
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
        const QString name = lastSegment(QString::fromLatin1(m->className()));
        if (name.size() > 1 && name[0] == QLatin1Char('Q') && name[1].isUpper())
            break;
        out << name;
    }
    return out;
}

// The objects a control belongs to, nearest first, up to the screen.
QList<const QObject *> ownersOf(const QObject *control, const QObject *screen)
{
    QList<const QObject *> out;
    // The screen itself is included, the control is not. If the screen is not among the parents,
    // the walk runs to the topmost one.
    for (const QObject *o = control->parent(); o; o = o->parent()) {
        out << o;
        if (o == screen)
            break;
    }
    return out;
}

// Counts what a signal reaches: QObject::receivers is protected, and a pointer to it taken
// through a class of ours may be applied to any object.
struct Receivers : QObject
{
    // The signal is given in SIGNAL() form; the count covers connections made with either style of
    // connect.
    static int of(const QObject *o, const char *signal)
    {
        int (QObject::*count)(const char *) const = &Receivers::receivers;
        return (o->*count)(signal);
    }
};

// Whether the widget is shown when its window is, or would be by a click on a tab: hidden only
// as a tab set's page not chosen, or as a toolbar's item whose action is visible.
bool offered(const QWidget *w, const QWidget *window)
{
    for (; w && w != window; w = w->parentWidget()) {
        // isHidden() is true for a widget hidden in its own right, not for one that is merely
        // inside something hidden, so each level up to the window is asked. The window itself is
        // not.
        if (!w->isHidden())
            continue;
        if (qobject_cast<const QStackedWidget *>(w->parentWidget()))
            continue;
        if (auto *bar = qobject_cast<const QToolBar *>(w->parentWidget())) {
            // A toolbar hides the items it has no room for, so the visibility of the item's action
            // decides and not that of the widget.
            bool shown = false;
            for (QAction *a : bar->actions())
                if (bar->widgetForAction(a) == w)
                    shown = a->isVisible();
            if (shown)
                continue;
        }
        return false;
    }
    return true;
}

// Whether the user can reach the action, now or once the screen enables it: shown on a button
// or in a menu of the window, or given a key there.
bool offered(const QAction *a, const QWidget *window)
{
    // A toolbar's place for a widget, or a separator, is no command.
    if (!a->isVisible() || a->menu() || a->isSeparator() || qobject_cast<const QWidgetAction *>(a))
        return false;
    for (QObject *o : a->associatedObjects()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || (w != window && !window->isAncestorOf(w)) || !offered(w, window))
            continue;
        if (qobject_cast<QToolButton *>(w) || qobject_cast<QMenu *>(w))
            return true;
        if (auto *bar = qobject_cast<QToolBar *>(w)) {
            // The toolbar's button for this action must be offered as well. The cast is needed
            // because widgetForAction() takes a non-const pointer; the action is not changed.
            QWidget *button = bar->widgetForAction(const_cast<QAction *>(a));
            if (button && offered(button, window))
                return true;
            continue;
        }
        // On a plain widget an action has no visible place, so only a shortcut lets the user reach
        // it.
        if (!a->shortcut().isEmpty())
            return true;
    }
    return false;
}

// No receiver on the action itself does not settle it: its group and the menus holding it emit
// their own triggered(QAction *), and one connection there can serve many actions.
bool wiredToNothing(const QAction *a)
{
    if (Receivers::of(a, SIGNAL(triggered(bool))) + Receivers::of(a, SIGNAL(toggled(bool))) > 0)
        return false;
    if (a->actionGroup() && Receivers::of(a->actionGroup(), SIGNAL(triggered(QAction *))) > 0)
        return false;
    for (QObject *o : a->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o))
            if (Receivers::of(menu, SIGNAL(triggered(QAction *))) > 0)
                return false;
    return true;
}

bool wiredToNothing(const QAbstractButton *b)
{
    // A click on such a button triggers the action or opens the menu, so its own signals may well
    // have no receivers.
    if (auto *tool = qobject_cast<const QToolButton *>(b); tool && (tool->defaultAction() || tool->menu()))
        return false;
    return Receivers::of(b, SIGNAL(clicked(bool))) + Receivers::of(b, SIGNAL(pressed()))
               + Receivers::of(b, SIGNAL(released())) + Receivers::of(b, SIGNAL(toggled(bool)))
           == 0;
}

// A control without a name, told by its class, its text and the names of its owners.
QString unnamed(const QObject *control)
{
    QString text;
    if (auto *b = qobject_cast<const QAbstractButton *>(control))
        text = b->text();
    else if (auto *a = qobject_cast<const QAction *>(control))
        text = a->text();
    QStringList path;
    // At most four owners, nearest first, as in: QToolButton "Close" in bar<Report. An owner
    // without a name is told by its class.
    for (const QObject *o = control->parent(); o && path.size() < 4; o = o->parent())
        path << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(control->metaObject()->className()), text, path.join(QLatin1Char('<')));
}

} // namespace handler_scan

// The first class from the most derived that defines the method settles the answer, even if a base
// has a fuller body. The place is written only when the result is 1.
int HandlerSources::bodyOf(const QObject *object, const QString &method, QString *where) const
{
    using namespace handler_scan;
    for (const QString &cls : classesOf(object)) {
        const auto it = m_methods.constFind(cls);
        if (it == m_methods.constEnd() || !it->contains(method))
            continue;
        const bool empty = it->value(method);
        if (empty && where)
            *where = cls + QLatin1String("::") + method + QLatin1String(" (")
                     + m_methodPlaces.value(cls).value(method) + QLatin1Char(')');
        return empty ? 1 : 0;
    }
    return -1;
}

// The nearest owner that knows the method decides; owners farther out are asked only while the
// answer is -1.
int HandlerSources::bodyAlongOwners(const QObject *control, const QObject *screen, const QString &method,
                                    QString *where) const
{
    using namespace handler_scan;
    for (const QObject *owner : ownersOf(control, screen)) {
        const int body = bodyOf(owner, method, where);
        if (body >= 0)
            return body;
    }
    return -1;
}

QString HandlerSources::whyEmpty(const QObject *control, const QObject *screen, const QString &name,
                                 const QString &handler) const
{
    using namespace handler_scan;
    QString where;
    const int named = bodyAlongOwners(control, screen, handler, &where);
    // A handler with a body found by name is enough, and the lambdas are not looked at.
    if (named == 0)
        return {};
    QSet<QString> classes;
    for (const QObject *owner : ownersOf(control, screen))
        for (const QString &cls : classesOf(owner))
            classes << cls;
    QStringList emptyLambdas;
    bool working = false;
    for (const Lambda &l : m_lambdas) {
        if (!l.names.contains(name))
            continue;
        bool ours = false;
        // Two screens may use the same control name, so the lambda must also belong to a class of
        // one of this control's owners.
        for (const QString &owner : l.owner.split(QLatin1Char('|')))
            ours = ours || classes.contains(owner);
        if (!ours)
            continue;
        QString calledWhere;
        // A lambda counts as empty if its body is, or if the one member it calls is known to be
        // empty. A called member not found in the sources (-1) counts as working, so doubt does
        // not produce a finding.
        if (l.empty)
            emptyLambdas << QStringLiteral("an empty lambda (%1)").arg(l.where);
        else if (!l.calls.isEmpty() && bodyAlongOwners(control, screen, l.calls, &calledWhere) == 1)
            emptyLambdas << QStringLiteral("a lambda (%1) that only calls %2").arg(l.where, calledWhere);
        else
            working = true;
    }
    // One working lambda clears the control even when its handler by name is empty.
    if (working)
        return {};
    if (named == 1)
        return QStringLiteral("its handler %1 is empty").arg(where);
    if (!emptyLambdas.isEmpty())
        return QStringLiteral("it runs ") + emptyLambdas.join(QLatin1String(", "));
    // The control has receivers, but the sources tie neither a handler nor a lambda to its name.
    // That is no proof of emptiness, so nothing is reported.
    return {};
}

QList<HandlerSources::Finding> HandlerSources::emptyHandlers(QWidget *window) const
{
    using namespace handler_scan;
    QList<Finding> out;
    // An enabled control must run something. A disabled one may be enabled by the screen later:
    // when it is wired, what it is wired to must do something; one never offered is wired to
    // nothing (Handlers::withdraw).
    for (QAction *a : window->findChildren<QAction *>()) {
        if (!offered(a, window))
            continue;
        const QString name = a->objectName();
        if (wiredToNothing(a)) {
            if (a->isEnabled())
                out << Finding{name.isEmpty() ? unnamed(a) : name, QStringLiteral("its click reaches nothing")};
            continue;
        }
        // It is wired, but without a name it cannot be matched to the sources.
        if (name.isEmpty())
            continue;
        const QString why = whyEmpty(a, window, name, name + QLatin1String("Execute"));
        if (!why.isEmpty())
            out << Finding{name, why};
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            continue; // options the screen reads, not commands
        if (!offered(b, window))
            continue;
        auto *tool = qobject_cast<QToolButton *>(b);
        if (tool && tool->defaultAction())
            continue; // the action it shows is looked at
        const QString name = b->objectName();
        if (wiredToNothing(b)) {
            if (b->isEnabled())
                out << Finding{name.isEmpty() ? unnamed(b) : name, QStringLiteral("its click reaches nothing")};
            continue;
        }
        if (name.isEmpty())
            continue;
        // Same path as for the actions above, except that the handler's name ends in "Click" and
        // not in "Execute".
        const QString why = whyEmpty(b, window, name, name + QLatin1String("Click"));
        if (!why.isEmpty())
            out << Finding{name, why};
    }
    return out;
}

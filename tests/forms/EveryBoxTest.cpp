// Every window of the program, found in its sources (a class added later is walked too; a
// registry with a row begun as a user begins one), and every box in it as a person types:
// - a box that takes a number (a spin box, a box marked for typed numbers or bound to a numeric
//   field, one with a number validator or a mask of digits alone) holds, as it is left, each
//   text of one table as the one reader of typed numbers reads it (and so does its field), or
//   refuses it with the reader's message, keeping what it held;
// - a box that takes only some characters lets through every key that types none, sent as a
//   keyboard sends it: Tab, Shift+Tab, Delete, the arrows, Home, End, copy and paste.
#include "EveryRegistryFixture.h"
#include "support/EveryWindowClass.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/FormBase.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/FieldBinding.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// What a person may type for a number: with the point between thousands, with the comma before
// the decimals, with a keypad's point, in the two ways at once, in scientific notation, and
// longer than any column.
const char *const kTyped[] = {"12.5",     "1.234",    "1.234,56",
                              "1234.56",  "1,234.56", "1e308",
                              "123456789012345678901234567890"};

// The messages a number box gives when it refuses what was typed.
bool isNumberRefusal(const QString &text)
{
    return text.contains(QStringLiteral("O valor informado em"))
           || text.contains(QStringLiteral("não é um valor válido"));
}

// A mask of digit places alone ("9999"): a number, not a code with its punctuation.
bool digitsMask(const QLineEdit *edit)
{
    QString mask = edit->inputMask().section(QLatin1Char(';'), 0, 0);
    if (mask.isEmpty())
        return false;
    for (const QChar c : mask)
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            return false;
    return true;
}

QAbstractSpinBox *spinOf(QWidget *w)
{
    auto *spin = qobject_cast<QAbstractSpinBox *>(w);
    return spin && !qobject_cast<QDateTimeEdit *>(spin) ? spin : nullptr;
}

// A line edit of its own: not the text of a spin box, a date box or a list.
bool plainLineEdit(const QLineEdit *edit)
{
    const QWidget *parent = edit->parentWidget();
    return !qobject_cast<const QAbstractSpinBox *>(parent) && !qobject_cast<const QComboBox *>(parent);
}

bool takesANumber(QWidget *w)
{
    if (spinOf(w))
        return true;
    auto *edit = qobject_cast<QLineEdit *>(w);
    if (!edit || !plainLineEdit(edit))
        return false;
    return edit->property("typedNumber").toBool()
           || qobject_cast<const QIntValidator *>(edit->validator())
           || qobject_cast<const QDoubleValidator *>(edit->validator()) || digitsMask(edit);
}

// The box shown and offered to the user: the pages that hold it made current, enabled and not
// read-only.
bool reachable(QWidget *box)
{
    for (QWidget *child = box; child && child->parentWidget(); child = child->parentWidget())
        if (auto *pages = qobject_cast<QStackedWidget *>(child->parentWidget());
            pages && pages->indexOf(child) >= 0)
            pages->setCurrentWidget(child);
    QApplication::processEvents();
    if (!box->isVisible() || !box->isEnabled())
        return false;
    if (auto *spin = spinOf(box))
        return !spin->isReadOnly();
    return !static_cast<QLineEdit *>(box)->isReadOnly();
}

QString where(const QString &window, const QWidget *box)
{
    return window + QLatin1Char('/') + box->objectName();
}

class EveryBox : public EveryRegistryTest
{
protected:
    // Every window the program makes, shown as the program shows it, then closed; `visit` is
    // given each. A registry is visited once more with a row begun as a user begins one
    // ("Incluir", F1), which offers the boxes of its record.
    void everyWindow(const std::function<void(const QString &name, QWidget &window)> &visit)
    {
        int walked = 0;
        for (const WindowClass &c : everyWindowClass()) {
            std::unique_ptr<QWidget> window(c.make());
            if (!window)
                continue;
            const QString name = QString::fromLatin1(c.name);
            SCOPED_TRACE(c.name);
            m_seen.clear();
            auto *form = qobject_cast<TfFormBase *>(window.get());
            if (form)
                open(*form, QStringLiteral("ac_") + name);
            else {
                window->resize(kPageArea);
                UserInput::showWindow(window.get());
                UserInput::activate(window.get());
            }
            QApplication::processEvents();
            ++walked;
            if (window->isVisible())
                visit(name, *window);
            if (form && form->isVisible() && form->DsPrinc() && form->ac_incluir->isEnabled()
                && form->tbtnIncluir->isVisibleTo(form)) {
                UserInput::activate(form);
                press(*form, Qt::Key_F1);
                if (form->DsPrinc()->isEditing())
                    visit(name, *window);
            }
            if (form && form->DsPrinc() && form->DsPrinc()->isEditing())
                form->ac_cancelarExecute();
            window->close();
            QApplication::processEvents();
        }
        // Of the program's classes, the data modules and the report layouts are no windows; a
        // base whose boxes its screens show, and a few windows without boxes of their own, need
        // more than a document's key to be made.
        EXPECT_GT(walked, 200) << "the program's windows were not found";
    }

    // The window's boxes of a kind not yet visited in it, each shown and offered to the user
    // in turn (and then counted as visited).
    template <typename Box>
    QList<QPointer<Box>> unseen(QWidget &window, const std::function<bool(Box *)> &kind)
    {
        QList<QPointer<Box>> boxes;
        for (Box *b : window.findChildren<Box *>())
            if (!m_seen.contains(b) && kind(b))
                boxes << b;
        return boxes;
    }
    bool reached(QWidget &window, QWidget *box)
    {
        if (!box || !window.isVisible() || !reachable(box))
            return false;
        m_seen.insert(box);
        return true;
    }

    QSet<const QWidget *> m_seen; // the boxes of the window being walked already visited

    // What the box holds as a number: a spin box's value, or its text as the reader reads it.
    static double held(QWidget *box)
    {
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(box))
            return spin->value();
        if (auto *spin = qobject_cast<QSpinBox *>(box))
            return spin->value();
        return Format::typedValue(static_cast<QLineEdit *>(box)->text());
    }

    static int decimalsOf(QWidget *box)
    {
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(box))
            return spin->decimals();
        if (qobject_cast<QSpinBox *>(box))
            return 0;
        // An amount box rounds what it takes to its decimals, as it shows it.
        if (auto *amount = qobject_cast<DecimalEdit *>(box))
            return amount->decimals();
        return -1;
    }

    // What a box and the field it is bound to hold at the moment the focus leaves it: the
    // number it read, before the screen acts on the number (a line total recomputed from its
    // parts, a credit capped by the customer's balance).
    class AtLeaving : public QObject
    {
    public:
        explicit AtLeaving(QWidget *box) : m_box(box) { box->installEventFilter(this); }
        bool left = false;
        double value = 0;
        std::optional<double> field; // the bound field's value, for a bound box
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::FocusOut || left)
                return false;
            left = true;
            value = held(m_box);
            // A window opened here on no document has no row for the box to write into.
            auto *binding = m_box->findChild<FieldBinding *>(QString(), Qt::FindDirectChildrenOnly);
            if (binding && binding->dataSet() && binding->dataSet()->isEditing())
                if (Field *f = binding->dataSet()->findField(binding->fieldName()))
                    field = f->isNull() ? std::nan("") : f->asFloat();
            return false;
        }

    private:
        QWidget *m_box;
    };

    // Types each text of the table into the box and leaves it with Tab; answers what went
    // wrong, one line each.
    QStringList typeTheTable(const QString &window, QWidget *box)
    {
        QStringList wrong;
        for (const char *typed : kTyped) {
            const QString text = QString::fromLatin1(typed);
            const Format::TypedNumber read = Format::readTypedNumber(text);
            messages->clear();
            // A box the screen withdrew when it was left (a credit box closed for a customer
            // with no credit) is no longer typed into.
            if (!reachable(box))
                return wrong;
            UserInput::focus(box);
            if (!box->hasFocus())
                return wrong; // a box the screen keeps from the user
            const double before = held(box);
            QWidget *keys = QApplication::focusWidget();
            if (auto *line = qobject_cast<QLineEdit *>(box))
                line->selectAll();
            UserInput::typeKeys(keys, text);
            const AtLeaving leaving(box);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : keys,
                            Qt::Key_Tab);
            QApplication::processEvents();
            QString refusal;
            for (const QString &m : messages->texts())
                if (isNumberRefusal(m))
                    refusal = m;
            const bool stayed = box->hasFocus();
            const double now = held(box);
            const QString said = messages->texts().join(QStringLiteral(" | "));
            if (!refusal.isEmpty()) {
                if (!stayed)
                    wrong << QStringLiteral("%1: \"%2\" refused but the focus left the box (%3)")
                                 .arg(where(window, box), text, said);
                else if (std::isfinite(before) && now != before)
                    wrong << QStringLiteral("%1: \"%2\" refused but the box holds %3, not %4")
                                 .arg(where(window, box), text)
                                 .arg(now)
                                 .arg(before);
                continue;
            }
            if (!leaving.left) {
                wrong << QStringLiteral("%1: \"%2\" kept the focus in the box (%3)")
                             .arg(where(window, box), text, said);
                continue;
            }
            if (read.reading != Format::TypedNumber::Number) {
                wrong << QStringLiteral("%1: \"%2\" is no number, yet it was taken as %3 (%4)")
                             .arg(where(window, box), text)
                             .arg(leaving.value, 0, 'g', 17)
                             .arg(said);
                continue;
            }
            const int decimals = decimalsOf(box);
            const double expected = decimals >= 0 ? Format::roundHalfAway(read.value, decimals)
                                                  : read.value;
            const auto differs = [&](double v) {
                return !(std::fabs(v - expected) <= 1e-9 * std::max(1.0, std::fabs(expected)));
            };
            if (differs(leaving.value))
                wrong << QStringLiteral("%1: \"%2\" reads %3, yet the box took %4 saying nothing")
                             .arg(where(window, box), text)
                             .arg(expected, 0, 'g', 17)
                             .arg(leaving.value, 0, 'g', 17);
            else if (leaving.field && differs(*leaving.field))
                wrong << QStringLiteral("%1: \"%2\" reads %3, yet its field took %4 saying nothing")
                             .arg(where(window, box), text)
                             .arg(expected, 0, 'g', 17)
                             .arg(*leaving.field, 0, 'g', 17);
        }
        return wrong;
    }

    // The characters a box refuses of a few a person types; empty for a box that takes any.
    static QString refusedOf(QLineEdit *box)
    {
        QString refused;
        for (const QChar c : QStringLiteral("aZ1-,./ ")) {
            box->setText(QString());
            UserInput::focus(box);
            if (!box->hasFocus())
                return QString();
            box->setCursorPosition(0);
            UserInput::typeKeys(box, QString(c));
            if (!box->text().contains(c, Qt::CaseInsensitive))
                refused += c;
        }
        return refused;
    }

    // A key as a keyboard sends it: Delete, Tab and Ctrl with a letter come with the control
    // character they stand for (Delete "\x7f", Ctrl+C "\x03"), the arrows, Home and End with none.
    static void pressAsAKeyboard(QWidget *box, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QString text;
        if (key == Qt::Key_Delete)
            text = QChar(0x7f);
        else if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            text = QStringLiteral("\t");
        else if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(key - Qt::Key_A + 1);
        QTest::sendKeyEvent(QTest::Click, box, key, text, modifiers);
    }

    // The keys that type no character, each doing in the box what it does in any box.
    QStringList keysThatTypeNothing(const QString &window, QLineEdit *box, QChar taken)
    {
        QStringList wrong;
        auto fails = [&](const char *what) {
            wrong << QStringLiteral("%1: %2").arg(where(window, box), QString::fromLatin1(what));
        };
        // What two of the character give, as the box shows them (a phone box shows "(11").
        box->setText(QString());
        UserInput::focus(box);
        UserInput::typeKeys(box, QString(taken) + taken);
        const QString full = box->text();
        const int end = int(full.size());
        if (full.count(taken) != 2)
            return {where(window, box) + QStringLiteral(": takes not \"") + taken + taken
                    + QLatin1Char('"')};
        pressAsAKeyboard(box, Qt::Key_Home);
        if (box->cursorPosition() != 0)
            fails("Home does not go to the start");
        pressAsAKeyboard(box, Qt::Key_End);
        if (box->cursorPosition() != end)
            fails("End does not go to the end");
        pressAsAKeyboard(box, Qt::Key_Left);
        if (box->cursorPosition() != end - 1)
            fails("the left arrow does not move back");
        pressAsAKeyboard(box, Qt::Key_Right);
        if (box->cursorPosition() != end)
            fails("the right arrow does not move on");
        pressAsAKeyboard(box, Qt::Key_Home);
        pressAsAKeyboard(box, Qt::Key_Delete);
        if (box->text().count(taken) != 1)
            fails("Delete erases nothing");
        QApplication::clipboard()->clear();
        pressAsAKeyboard(box, Qt::Key_A, Qt::ControlModifier);
        pressAsAKeyboard(box, Qt::Key_C, Qt::ControlModifier);
        if (QApplication::clipboard()->text() != box->text())
            fails("copy copies nothing");
        pressAsAKeyboard(box, Qt::Key_End);
        pressAsAKeyboard(box, Qt::Key_V, Qt::ControlModifier);
        if (box->text() != full)
            fails("paste pastes nothing");
        box->selectAll();
        pressAsAKeyboard(box, Qt::Key_Tab);
        QApplication::processEvents();
        if (box->hasFocus())
            fails("Tab does not leave the box");
        UserInput::focus(box);
        pressAsAKeyboard(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        if (box->hasFocus())
            fails("Shift+Tab does not leave the box");
        return wrong;
    }
};

} // namespace

TEST_F(EveryBox, ThatTakesANumberReadsItAsTheOneReaderReadsIt)
{
    QStringList wrong;
    QStringList walked;
    everyWindow([&](const QString &name, QWidget &window) {
        for (const QPointer<QWidget> &box : unseen<QWidget>(window, takesANumber)) {
            if (!reached(window, box))
                continue;
            walked << where(name, box);
            wrong << typeTheTable(name, box);
        }
    });
    // The quantity of a packing list's entry and an inventory's count are among them.
    EXPECT_TRUE(walked.contains("TfrmQtdeEntradaProduto/editQtdParcelas")) << walked.join(' ').toStdString();
    EXPECT_TRUE(walked.contains("TfCadInventario/editItemQuantidade")) << walked.join(' ').toStdString();
    EXPECT_GT(walked.size(), 40);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST_F(EveryBox, ThatTakesOnlySomeCharactersLetsThroughTheKeysThatTypeNone)
{
    QStringList wrong;
    QStringList filtered;
    everyWindow([&](const QString &name, QWidget &window) {
        const auto filterable = [](QLineEdit *e) {
            return plainLineEdit(e) && e->inputMask().isEmpty() && !takesANumber(e);
        };
        for (const QPointer<QLineEdit> &box : unseen<QLineEdit>(window, filterable)) {
            if (!reached(window, box))
                continue;
            const QString refused = refusedOf(box);
            if (refused.isEmpty())
                continue;
            filtered << where(name, box);
            QChar taken;
            for (const QChar c : QStringLiteral("1aZ-,"))
                if (!refused.contains(c)) {
                    taken = c;
                    break;
                }
            wrong << keysThatTypeNothing(name, box, taken);
            box->setText(QString());
        }
    });
    // The tax-code boxes of the product registry and of the nota's item, and the consignment
    // seller's barcode and numbers are among them.
    for (const char *box : {"TfCadProduto/DBEditCST", "TfCadProduto/DBEditCST_ENTRADA",
                            "TfNotaFiscal/editItemCST", "TfCadVendedor/edtBarraConsig",
                            "TfCadVendedor/edtIdConsignado"})
        EXPECT_TRUE(filtered.contains(QString::fromLatin1(box)))
            << box << " in " << filtered.join(' ').toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

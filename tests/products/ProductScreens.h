#pragma once

#include "ProductsFixture.h"

#include "platform/ui/Messages.h"

#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QWidget;
class TfFormBase;

// A catalogue screen test: the report modules beside the client modules, modal dialogs
// answered by `onDialog` (a report preview is saved as PDF and its text kept), and the user's
// gestures on a screen.
class ProductScreensTest : public ProductsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows a registry screen as the main window would, on its search page.
    void open(TfFormBase &form, const QString &action);
    // Types into an edit as a user does (the edit gets the focus and keys); leaving it is
    // `leave`.
    static void type(QWidget *edit, const QString &text);
    static void leave(QWidget *edit);
    static void choose(QComboBox *combo, const QString &text);
    // Saves a picture of the window into $BRENTA_SCREENSHOTS, when that is set.
    static void screenshot(QWidget *window, const QString &name);

    std::function<int(QDialog *)> onDialog;
    QString lastPreview;
    int previews = 0;

private:
    ModalRunner::Runner m_previousRunner;
    QString m_dir;
};

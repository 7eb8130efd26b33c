/*
 * Prepares and drives screen tests: it replaces the runner of modal dialogs for the length of a
 * test and offers the gestures a user makes on a form. A report preview that the code under test
 * opens is saved as PDF, turned into text and kept in lastPreview; another dialog goes to
 * onDialog. The replaced runner captures the fixture, so TearDown puts the previous one back
 * before the fixture goes.
 */
#include "ProductScreens.h"

#include "core/FormBase.h"
#include "platform/report/ReportPreview.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

void ProductScreensTest::SetUp()
{
    ProductsTest::SetUp();
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    // The process id keeps test programs that run at the same time out of each other's files.
    m_dir = QDir::temp().filePath(QStringLiteral("brenta-preview-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(m_dir);
    m_previousRunner = ModalRunner::setRunner([this](QDialog *d) {
        // Previews are answered before onDialog is consulted, so a test's handler never receives
        // one.
        if (auto *preview = qobject_cast<ReportPreview *>(d)) {
            ++previews;
            const QString file = QDir(m_dir).filePath(QStringLiteral("preview-%1.pdf").arg(previews));
            preview->saveAsPdf(file);
            QProcess p;
            // The final dash sends the text to standard output, and -layout keeps the columns in
            // place. If pdftotext cannot be started, lastPreview ends up empty.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
            p.waitForFinished(30000);
            lastPreview = QString::fromUtf8(p.readAllStandardOutput());
            return int(QDialog::Accepted);
        }
        if (onDialog)
            return onDialog(d);
        // With no handler set, a dialog counts as cancelled.
        return int(QDialog::Rejected);
    });
}

void ProductScreensTest::TearDown()
{
    ModalRunner::setRunner(m_previousRunner);
    delete DMRelClient;
    delete DMRelServer;
    QDir(m_dir).removeRecursively();
    ProductsTest::TearDown();
}

void ProductScreensTest::open(TfFormBase &form, const QString &action)
{
    form.setNameMenuAction(action);
    form.resize(kPageArea); // the page the main window gives it on a 1366x768 display
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    // Keys and focus need an active window. A failed ASSERT leaves this helper alone; the calling
    // test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void ProductScreensTest::type(QWidget *edit, const QString &text)
{
    UserInput::type(edit, text);
}

// Leaving a box is Tab, which runs the box's own handler through the focus-out event.
void ProductScreensTest::leave(QWidget *edit)
{
    UserInput::press(edit, Qt::Key_Tab);
}

void ProductScreensTest::choose(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    chooseRow(combo, i);
}

void ProductScreensTest::screenshot(QWidget *window, const QString &name)
{
    // Returning before the resize keeps the window's size, and so its layout, unchanged in
    // ordinary runs.
    if (!qEnvironmentVariableIsSet("BRENTA_SCREENSHOTS"))
        return;
    window->resize(1366, 768);
    screenshotIfAsked(window, name);
}

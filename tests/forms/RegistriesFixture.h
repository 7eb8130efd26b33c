#pragma once

#include "FormsFixture.h"

#include "platform/ui/Messages.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class TfFormBase;

// A registry-screen test with the report modules beside the client modules, no pauses, and
// helpers for the rows the company, municipality, carrier and region cases share. Modal
// dialogs (file choosers, report previews, questions of their own) go to `onDialog`.
class RegistriesTest : public FormsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void aMunicipality(int id, const QString &nome, const QString &uf);
    void aSeller(int id, int company, const QString &nome);
    void aCustomer(int id, int company, const QString &nome, int seller, int municipio = -1);
    // A company with a trade name, its CNPJ and municipality.
    void aCompany(int id, const QString &nome, const QString &cnpj = QString(), int municipio = -1);

    // Opens a registry screen as the main window would, on its search page.
    void openScreen(TfFormBase &form, const QString &action);
    // Types into an edit as a user does (the edit gets the focus and keys).
    static void type(QWidget *edit, const QString &text);
    // Chooses a combo's entry by its text, as a click does.
    static void choose(class QComboBox *combo, const QString &text);

    // The text of a report preview saved as PDF; empty when no preview was shown.
    QString previewText();
    // The PDF text of the last preview.
    QString lastPreview;
    int previews = 0;
    // Answers a file dialog with this file (empty: cancel).
    QString fileToChoose;

    std::function<int(QDialog *)> onDialog;

private:
    ModalRunner::Runner m_previousRunner;
    int m_pause = 0;
};

// The text of a PDF file as pdftotext reads it (layout kept).
QString pdfText(const QString &file);

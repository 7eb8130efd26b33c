/*
 * Puts a registry-screen test in a known state and answers its modal dialogs without a user. A
 * report preview is saved as a numbered PDF, read back through pdftotext and kept as text; a file
 * dialog gets the file the test named; what remains goes to the test's own callback, or is
 * rejected if there is none. The row helpers write straight to the database, so a list that is
 * already open has to be reopened to show their rows.
 */
#include "RegistriesFixture.h"

#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/FormBase.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/EventWait.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

// The last "-" sends the text to standard output, and the wait ends after 30 seconds. If pdftotext
// cannot be started the result is an empty string, so a test sees missing text rather than an
// error.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void RegistriesTest::SetUp()
{
    FormsTest::SetUp();
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    m_pause = EventWait::showPauseMs;
    EventWait::showPauseMs = 0;
    // The lambda captures this fixture, so TearDown has to put the previous runner back before the
    // object goes away.
    m_previousRunner = ModalRunner::setRunner([this](QDialog *d) {
        if (auto *preview = qobject_cast<ReportPreview *>(d)) {
            // Counted before the name is built: the first preview sets the counter to 1 and writes
            // preview-1.pdf.
            ++previews;
            const QString file = m_dir.filePath(QStringLiteral("preview-%1.pdf").arg(previews));
            preview->saveAsPdf(file);
            lastPreview = pdfText(file);
            screenshotIfAsked(preview, QStringLiteral("visualizacao-%1").arg(previews));
            return int(QDialog::Accepted);
        }
        if (auto *files = qobject_cast<QFileDialog *>(d)) {
            if (fileToChoose.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(fileToChoose);
            return int(QDialog::Accepted);
        }
        if (onDialog)
            return onDialog(d);
        return int(QDialog::Rejected);
    });
}

void RegistriesTest::TearDown()
{
    ModalRunner::setRunner(m_previousRunner);
    EventWait::showPauseMs = m_pause;
    delete DMRelClient;
    delete DMRelServer;
    FormsTest::TearDown();
}

void RegistriesTest::aMunicipality(int id, const QString &nome, const QString &uf)
{
    // :pa1 fills both the plain and the accented name, so a test that needs the two to differ must
    // insert its own row.
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (:pa0, :pa1, :pa1, :pa2, :pa0)",
                 {id, nome, uf});
}

void RegistriesTest::aSeller(int id, int company, const QString &nome)
{
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values (:pa0, :pa1, :pa2, -1)",
                 {id, company, nome});
}

void RegistriesTest::aCustomer(int id, int company, const QString &nome, int seller, int municipio)
{
    // Update or insert lets several customers be added in one test, since each call rewrites the
    // same type row 1 that the customer refers to.
    db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
    // The placeholders follow the order of the argument list, not of the columns: the municipality
    // is :pa4 although its column comes before the seller's :pa3.
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                 "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
                 "ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                 "values (:pa0, :pa1, 1, :pa2, :pa4, :pa3, 'F', -1, -1, 0, 0, 0, 0, 1)",
                 {id, company, nome, seller, municipio});
}

void RegistriesTest::aCompany(int id, const QString &nome, const QString &cnpj, int municipio)
{
    // An empty CNPJ is stored as null, not as an empty text.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CNPJ, "
                 "TIPO_REGIME, DTCADASTRO) values (:pa0, :pa1, :pa1, :pa2, 'SP', :pa3, 'S', current_date)",
                 {id, nome, municipio, cnpj.isEmpty() ? QVariant() : QVariant(cnpj)});
}

void RegistriesTest::openScreen(TfFormBase &form, const QString &action)
{
    open(form, action);
}

void RegistriesTest::type(QWidget *edit, const QString &text)
{
    UserInput::type(edit, text);
}

void RegistriesTest::choose(QComboBox *combo, const QString &text)
{
    UserInput::choose(combo, text);
}

QString RegistriesTest::previewText()
{
    return lastPreview;
}

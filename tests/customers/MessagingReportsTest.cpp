/*
 * Drives two parameter forms, one for the SMS log and one for birthdays, the way a user would, and
 * checks the report that comes out as PDF text. A test seeds the database, fills in a form and
 * passes its button to the fixture's helper, which clicks it, catches the preview dialog and
 * returns what was printed. The two global report modules must exist before a form asks for a
 * report, so the fixture creates them for each test. Refused input is recognised by a preview
 * count of zero together with the message shown.
 */
#include "support/PdfText.h"
#include "forms/ScreenInput.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"

#include "customers/messaging/ParamRelAniversariantes.h"
#include "customers/messaging/ParamRelSMS.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <iostream>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

class MessagingReports : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // The report modules are globals, created after the base fixture is ready. TearDown
        // deletes them in reverse order and before the base is torn down, then nulls the pointers
        // so that nothing stale reaches the next test.
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
    }
    void TearDown() override
    {
        delete DMRelClient;
        delete DMRelServer;
        DMRelClient = nullptr;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }
    // The report "Visualizar" previews, as the person reads it (its text, its paper); nothing
    // when no preview opened.
    struct Previa
    {
        QString texto;
        // Starts as Custom, so a run in which no preview opened cannot pass a check for Letter
        // paper.
        QPageSize::PageSizeId papel = QPageSize::Custom;
        int vistas = 0;
    };
    // Clicks the button with a temporary dialog handler in place. The handler exports the
    // previewed document to a PDF, reads its text and page size back, and accepts the dialog so
    // that the click can finish. The name becomes the file name, so each call within a test uses a
    // different one.
    Previa visualizar(QWidget *visualizarBotao, const QString &name)
    {
        Previa previa;
        // The handler holds references to this function's local variables. It therefore has to be
        // cleared before returning, or a later dialog would write to variables that are gone.
        onDialog = [&](QDialog *d) {
            auto *p = qobject_cast<ReportPreview *>(d);
            // Any other dialog gets -1 and is not counted as a preview.
            if (!p)
                return -1;
            ++previa.vistas;
            const QString file = m_dir.filePath(name + ".pdf");
            EXPECT_TRUE(p->document().toPdf(file));
            // Kept for a person to look at, as the screens' pictures are.
            const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS");
            if (!pasta.isEmpty())
                QFile::copy(file, QDir(pasta).filePath(name + ".pdf"));
            previa.texto = pdfTextOf(file);
            previa.papel = p->document().pageLayout().pageSize().id();
            return int(QDialog::Accepted);
        };
        UserInput::clickOn(visualizarBotao);
        onDialog = nullptr;
        return previa;
    }
    // The customer row must exist first, because the birth date and address are added by an update
    // on its ID. The fixed address is what the label reports are checked against.
    void bornOn(int id, const QString &nome, const QDate &data, const QString &ativo = "S")
    {
        aCustomer({.id = id, .nome = nome, .ativo = ativo});
        db().execute("update CLIENTE set DTNASCIMENTO = :pa0, ENDERECO = 'RUA DAS FLORES', "
                     "ENDERECONUM = '12', BAIRRO = 'CENTRO', CEP = '01001-000', CONJUGE = 'JOSE' "
                     "where ID = :pa1",
                     {data, id});
    }
};

TEST_F(MessagingReports, TheSmsLogReportsExplainTheAnswersOfThePeriod)
{
    const QDate dia(2026, 3, 9);
    aCustomer({.id = 20, .nome = "ANA ALVES"});
    // One log row per answer: two accepted, one refused, and one code that is neither, which the
    // summary has to show under "Outros retornos". Together they give the expected total of 4.
    const char *retornos[] = {"OK", "OK", "NOK", "XYZ"};
    for (int i = 0; i < 4; ++i)
        db().execute("insert into SMS_CLIENTES (ID_EMPRESA, ID_CLIENTE, DATAENVIO, HORAENVIO, "
                     "MENSAGEM, LOTE, SEUNUMERO, RETORNO, AGENDADO) values (1, 20, :pa0, '10:00', "
                     "'Ofertas', 1, :pa1, :pa2, 'N')",
                     {dia, i + 1, QString::fromLatin1(retornos[i])});

    TfParamRelSMS p;
    p.show();
    screenshotIfAsked(&p, "param_rel_sms");
    // Both ends of the period are the same day, so the rows sent on that day are found only if the
    // limits are inclusive.
    typeDate(p.dtpInicio, dia);
    typeDate(p.dtpFim, dia);
    const QString texto = visualizar(p.bbVisualizar, "detalhe").texto;
    EXPECT_TRUE(texto.contains("Listagem de Sms enviados para Clientes")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Todos os Retornos Período de envio entre: 09/03/2026 até 09/03/2026"));
    EXPECT_TRUE(texto.contains("OK - Mensagem aceita para transmissão"));
    EXPECT_TRUE(texto.contains("NOK - Mensagem não aceita para transmissão"));
    EXPECT_TRUE(texto.contains(QRegularExpression("20 +ANA ALVES")));

    UserInput::clickOn(p.rgTipoRelatorio->button(1));
    const QString resumo = visualizar(p.bbVisualizar, "resumo").texto;
    EXPECT_TRUE(resumo.contains("Resumo de Sms enviados para Clientes")) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains("Outros retornos"));
    EXPECT_TRUE(resumo.contains(QRegularExpression("Total Geral :\\s+4")));

    // A period without messages stops with the message and no report.
    UserInput::clickOn(p.rgTipoRelatorio->button(2));
    // Clearing first ties the message checked below to this click. The typed dates are unchanged;
    // what differs from the previous run is the report type.
    messages->clear();
    EXPECT_EQ(visualizar(p.bbVisualizar, "vazio").vistas, 0);
    EXPECT_TRUE(messages->contains("Atenção.. nenhum registro a ser visualizado para os parâmetros."));
}

TEST_F(MessagingReports, BirthdaysOfTheLastDaysOfFebruaryIncludeTheTwentyNinth)
{
    // Three birthdays around the end of February: the 29th of a leap year, the day just after the
    // month, and an inactive customer on the 28th.
    bornOn(20, "ANA BISSEXTA", QDate(1988, 2, 29));
    bornOn(21, "BRUNO MARCO", QDate(1990, 3, 1));
    bornOn(22, "CARLA INATIVA", QDate(1985, 2, 28), "N");

    TfParamRelAniversariantes p;
    p.show();
    // The form opens on the current month, so the test has to type February itself to give the
    // same result all year round.
    EXPECT_EQ(p.seMes->value(), QDate::currentDate().month());
    UserInput::typeOver(p.seMes, "2");
    QTest::keyClick(p.seMes, Qt::Key_Tab);
    EXPECT_EQ(p.lblNomeMes->text(), "Fevereiro");
    screenshotIfAsked(&p, "param_rel_aniversariantes");
    UserInput::typeOver(p.seDiaInicio, "28");
    QTest::keyClick(p.seDiaInicio, Qt::Key_Tab);
    // Day 31 is accepted although February never has it. The range 28 to 31 must match 28/02 and
    // 29/02 without spilling over into 01/03.
    UserInput::typeOver(p.seDiaFim, "31");
    QTest::keyClick(p.seDiaFim, Qt::Key_Tab);
    // The listing: the inactive customer stays out until "Ativos" is unticked.
    const QString ativos = visualizar(p.bbVisualizar, "aniversariantes_ativos").texto;
    EXPECT_TRUE(ativos.contains("ANA BISSEXTA")) << ativos.toStdString();
    EXPECT_FALSE(ativos.contains("CARLA INATIVA"));
    EXPECT_FALSE(ativos.contains("BRUNO MARCO")); // born on the 1st of March
    UserInput::clickOn(p.chkAtivo);
    // An ASSERT, because the listing and both label runs below rely on inactive customers being
    // included.
    ASSERT_FALSE(p.chkAtivo->isChecked());
    const QString texto = visualizar(p.bbVisualizar, "aniversariantes").texto;
    EXPECT_TRUE(texto.contains("Listegem Aniversáriante - Cliente")) << texto.toStdString();
    // pdftotext reads a run of blanks as one.
    EXPECT_TRUE(texto.simplified().contains("Referênte ao Mês :02-Fevereiro ... Período de dias : 28 à 31 "
                                            "Parâmetros : ( Clientes em Geral"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("29/02/1988"));
    EXPECT_TRUE(texto.contains("ANA BISSEXTA"));
    EXPECT_TRUE(texto.contains("CARLA INATIVA"));

    // The address labels, two and three across, on Letter paper.
    for (const int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        UserInput::clickOn(p.rgTipoRelatorio->button(tipo));
        // The tick box and the day range keep their state from the listing, which is why the
        // inactive customer is expected here too. Types 1 and 2 are saved as etiquetas2 and
        // etiquetas3, after the number of labels across.
        const auto etiquetas = visualizar(p.bbVisualizar, QStringLiteral("etiquetas%1").arg(tipo + 1));
        EXPECT_TRUE(etiquetas.texto.contains("RUA DAS FLORES, 12")) << etiquetas.texto.toStdString();
        EXPECT_TRUE(etiquetas.texto.contains("CARLA INATIVA"));
        EXPECT_EQ(etiquetas.papel, QPageSize::Letter);
    }

    // Start day 10 with end day 5 is refused when the button is clicked. The messages are cleared
    // after typing, and comparing the whole list means that exactly one message may appear.
    UserInput::typeOver(p.seDiaInicio, "10");
    QTest::keyClick(p.seDiaInicio, Qt::Key_Tab);
    UserInput::typeOver(p.seDiaFim, "5");
    QTest::keyClick(p.seDiaFim, Qt::Key_Tab);
    messages->clear();
    EXPECT_EQ(visualizar(p.bbVisualizar, "invertido").vistas, 0);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... o dia inicio deve ser menor ou igual ao dia final."});
}

} // namespace

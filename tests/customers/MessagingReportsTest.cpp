#include "support/PdfText.h"
#include "forms/ScreenInput.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"

#include "customers/messaging/ParamRelAniversariantes.h"
#include "customers/messaging/ParamRelSMS.h"
#include "customers/messaging/RelAniversarioClienteListagem.h"
#include "customers/messaging/RelEtiquetasEnderecoCliente.h"
#include "customers/messaging/RelSms.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/RadioGroup.h"
#include "reports/DMRelClient.h"
#include "reports/DMRelServer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <iostream>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>

namespace {

class MessagingReports : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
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
    template <typename Rel>
    QString pdf(const Rel &rel, const QString &name)
    {
        const QString file = m_dir.filePath(name + ".pdf");
        EXPECT_TRUE(rel.Renderizar().toPdf(file));
        // Kept for a person to look at, as the screens' pictures are.
        const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS");
        if (!pasta.isEmpty())
            QFile::copy(file, QDir(pasta).filePath(name + ".pdf"));
        return pdfTextOf(file);
    }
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
    const char *retornos[] = {"OK", "OK", "NOK", "XYZ"};
    for (int i = 0; i < 4; ++i)
        db().execute("insert into SMS_CLIENTES (ID_EMPRESA, ID_CLIENTE, DATAENVIO, HORAENVIO, "
                     "MENSAGEM, LOTE, SEUNUMERO, RETORNO, AGENDADO) values (1, 20, :pa0, '10:00', "
                     "'Ofertas', 1, :pa1, :pa2, 'N')",
                     {dia, i + 1, QString::fromLatin1(retornos[i])});

    TfParamRelSMS p;
    p.show();
    screenshotIfAsked(&p, "param_rel_sms");
    typeDate(p.dtpInicio, dia);
    typeDate(p.dtpFim, dia);
    ASSERT_TRUE(p.GerarConsulta());
    EXPECT_EQ(p.TextoCabecalho(), "Todos os Retornos Período de envio entre: 09/03/2026 até 09/03/2026");
    TfRelSmsClientesDetalhado detalhe;
    detalhe.RLTextoCabecalho->Caption = p.TextoCabecalho();
    const QString texto = pdf(detalhe, "detalhe");
    EXPECT_TRUE(texto.contains("Listagem de Sms enviados para Clientes"));
    EXPECT_TRUE(texto.contains("OK - Mensagem aceita para transmissão"));
    EXPECT_TRUE(texto.contains("NOK - Mensagem não aceita para transmissão"));
    EXPECT_TRUE(texto.contains(QRegularExpression("20 +ANA ALVES")));
    EXPECT_TRUE(texto.contains("Período de envio entre: 09/03/2026"));

    UserInput::clickOn(p.rgTipoRelatorio->button(1));
    ASSERT_TRUE(p.GerarConsulta());
    const QString resumo = pdf(TfRelSmsClientesResumo(), "resumo");
    EXPECT_TRUE(resumo.contains("Resumo de Sms enviados para Clientes"));
    EXPECT_TRUE(resumo.contains("Outros retornos"));
    EXPECT_TRUE(resumo.contains(QRegularExpression("Total Geral :\\s+4")));

    // A period without messages stops with the message and no report.
    UserInput::clickOn(p.rgTipoRelatorio->button(2));
    messages->clear();
    UserInput::clickOn(p.bbVisualizar);
    EXPECT_TRUE(messages->contains("Atenção.. nenhum registro a ser visualizado para os parâmetros."));
}

TEST_F(MessagingReports, BirthdaysOfTheLastDaysOfFebruaryIncludeTheTwentyNinth)
{
    bornOn(20, "ANA BISSEXTA", QDate(1988, 2, 29));
    bornOn(21, "BRUNO MARCO", QDate(1990, 3, 1));
    bornOn(22, "CARLA INATIVA", QDate(1985, 2, 28), "N");

    TfParamRelAniversariantes p;
    p.show();
    EXPECT_EQ(p.seMes->value(), QDate::currentDate().month());
    UserInput::typeOver(p.seMes, "2");
    QTest::keyClick(p.seMes, Qt::Key_Tab);
    EXPECT_EQ(p.lblNomeMes->text(), "Fevereiro");
    screenshotIfAsked(&p, "param_rel_aniversariantes");
    UserInput::typeOver(p.seDiaInicio, "28");
    QTest::keyClick(p.seDiaInicio, Qt::Key_Tab);
    UserInput::typeOver(p.seDiaFim, "31");
    QTest::keyClick(p.seDiaFim, Qt::Key_Tab);
    ASSERT_TRUE(p.GerarConsulta());
    ClientDataSet *ds = DMRelClient->cdsAniversarioCliente;
    EXPECT_EQ(ds->recordCount(), 1) << "the inactive customer stays out";
    UserInput::clickOn(p.chkAtivo);
    ASSERT_FALSE(p.chkAtivo->isChecked());
    ASSERT_TRUE(p.GerarConsulta());
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(p.TextoPeriodo(), " Referênte ao Mês :02-Fevereiro ... Período de dias : 28 à 31  "
                                "Parâmetros : ( Clientes em Geral ");
    TfRelAniversarioClienteListagem listagem;
    listagem.RLPeriodo->Caption = p.TextoPeriodo();
    const QString texto = pdf(listagem, "aniversariantes");
    EXPECT_TRUE(texto.contains("Listegem Aniversáriante - Cliente"));
    EXPECT_TRUE(texto.contains("29/02/1988"));
    EXPECT_TRUE(texto.contains("ANA BISSEXTA"));

    for (int colunas : {2, 3}) {
        TfRelEtiquetasEnderecoCliente etiquetas(colunas);
        const QString rotulos = pdf(etiquetas, QStringLiteral("etiquetas%1").arg(colunas));
        EXPECT_TRUE(rotulos.contains("RUA DAS FLORES, 12")) << colunas;
        EXPECT_TRUE(rotulos.contains("CARLA INATIVA")) << colunas;
        EXPECT_EQ(etiquetas.RLReport.pageSize.id(), QPageSize::Letter);
    }

    UserInput::typeOver(p.seDiaInicio, "10");
    QTest::keyClick(p.seDiaInicio, Qt::Key_Tab);
    UserInput::typeOver(p.seDiaFim, "5");
    QTest::keyClick(p.seDiaFim, Qt::Key_Tab);
    messages->clear();
    EXPECT_FALSE(p.GerarConsulta());
    EXPECT_TRUE(messages->contains("Atenção... o dia inicio deve ser menor ou igual ao dia final."));
}

} // namespace

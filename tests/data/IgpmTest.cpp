#include "FinanceFixture.h"

#include "data/DMClient2.h"
#include "finance/accounts/BC_IGPM.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "support/LoopbackHttpServer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QByteArray kCaminho = "/wssgs/services/FachadaWSSGS";
const QByteArray kDescricao = "/sgspub/JSP/sgsgeral/FachadaWSSGS.wsdl";

// The service description's service element naming an endpoint for a port.
QByteArray descricao(const QString &porta, const QString &endpoint)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:wsdlsoap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
               "targetNamespace=\"http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br\">"
               "<wsdl:service name=\"OutroService\"><wsdl:port name=\"FachadaWSSGS\">"
               "<wsdlsoap:address location=\"http://127.0.0.1:1/errado\"/></wsdl:port>"
               "</wsdl:service>"
               "<wsdl:service name=\"FachadaWSSGSService\"><wsdl:port name=\"%1\">"
               "<wsdlsoap:address location=\"%2\"/></wsdl:port></wsdl:service>"
               "</wsdl:definitions>")
        .arg(porta, endpoint)
        .toUtf8();
}

// The series document as the central bank writes it, for one month.
QString serie(const QString &valor, const QString &dia, const QString &mes, const QString &ano)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><resposta status=\"2\">"
               "<SERIE ID=\"189\"><NOME>Índice geral de preços do mercado (IGP-M)</NOME>"
               "<CODIGO>189</CODIGO><PERIODICIDADE>M</PERIODICIDADE><UNIDADE>%</UNIDADE>"
               "<DATA><DIA>%1</DIA><MES>%2</MES><ANO>%3</ANO></DATA><VALOR>%4</VALOR></SERIE>"
               "</resposta>")
        .arg(dia, mes, ano, valor);
}

// The SOAP answer of getUltimoValorXML carrying a document as its string.
QByteArray respostaSoap(const QString &documento)
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soapenv:Body>"
               "<ns1:getUltimoValorXMLResponse "
               "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
               "xmlns:ns1=\"http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br\">"
               "<getUltimoValorXMLReturn xsi:type=\"xsd:string\">")
           + documento.toHtmlEscaped().toUtf8()
           + QByteArrayLiteral("</getUltimoValorXMLReturn></ns1:getUltimoValorXMLResponse>"
                               "</soapenv:Body></soapenv:Envelope>");
}

class Igpm : public FinanceTest
{
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        servidor = std::make_unique<LoopbackHttpServer>();
        IniFile ini(ProgramFolder::path() + "ConfigCaminhos.ini");
        ini.writeString("Internet", "ServicoIGPM", servidor->url(kDescricao));
        ASSERT_TRUE(ini.save());
        servidor->answer(kDescricao, 200, descricao("FachadaWSSGS", servidor->url(kCaminho)));
        // The months the new database brings would mix with each case's own.
        db().execute("delete from IGPM");
    }
    void publicado(const QString &valor, int dia, int mes, int ano)
    {
        servidor->answer(kCaminho, 200,
                         respostaSoap(serie(valor, QString::number(dia), QString::number(mes),
                                            QString::number(ano))));
    }
    void aMonth(int ano, int mes, double indice)
    {
        db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                     "values (:pa0, :pa1, :pa2, 0, 0)",
                     {mes, ano, indice});
    }
    double stored(const char *coluna, int ano, int mes)
    {
        return scalar(QStringLiteral("select %1 from IGPM where ANO = :pa0 and MES = :pa1")
                          .arg(QLatin1String(coluna)),
                      {ano, mes})
            .toDouble();
    }
    std::unique_ptr<LoopbackHttpServer> servidor;
};

} // namespace

TEST_F(Igpm, TheClientReadsTheLatestValueAndItsDate)
{
    const struct
    {
        const char *nome;
        QString documento;
        double valor;
        int dia, mes, ano;
    } cases[] = {
        {"decimal comma", serie("0,27", "1", "11", "2025"), 0.27, 1, 11, 2025},
        {"decimal point", serie("-0.5", "1", "2", "2024"), -0.5, 1, 2, 2024},
        {"not a number: 0, the date still read", serie("n/d", "1", "3", "2024"), 0, 1, 3, 2024},
        {"the last series wins",
         serie("1,00", "1", "1", "2024").replace("</resposta>", "")
             + serie("2,00", "1", "2", "2024").section("<resposta status=\"2\">", 1),
         2, 1, 2, 2024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        servidor->answer(kCaminho, 200, respostaSoap(c.documento));
        int dia = 0, mes = 0, ano = 0;
        EXPECT_DOUBLE_EQ(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), c.valor);
        EXPECT_EQ(QList<int>({dia, mes, ano}), QList<int>({c.dia, c.mes, c.ano}));
    }
    EXPECT_EQ(TBC_IGPM::GetInstance()->getXML_UltimoIGPM(), cases[3].documento);
    const QList<LoopbackHttpServer::Request> pedidos = servidor->requests();
    ASSERT_GE(pedidos.size(), 2);
    // Every call reads the description first, then posts to the endpoint it names.
    EXPECT_EQ(pedidos[pedidos.size() - 2].method, "GET");
    EXPECT_EQ(pedidos[pedidos.size() - 2].path, kDescricao);
    const LoopbackHttpServer::Request pedido = pedidos.last();
    EXPECT_EQ(pedido.method, "POST");
    EXPECT_EQ(pedido.path, kCaminho);
    EXPECT_TRUE(pedido.headers.value("content-type").startsWith("text/xml"));
    EXPECT_EQ(pedido.headers.value("soapaction"), "\"\"");
}

TEST_F(Igpm, FailuresOfTheServiceReachTheCaller)
{
    int dia = 0, mes = 0, ano = 0;
    // No series: no date to convert.
    servidor->answer(kCaminho, 200, respostaSoap("<resposta status=\"2\"></resposta>"));
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), ConversionError);
    servidor->answer(
        kCaminho, 500,
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode>"
        "<faultstring>Serie inexistente</faultstring></soapenv:Fault></soapenv:Body>"
        "</soapenv:Envelope>");
    try {
        TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano);
        ADD_FAILURE() << "a fault must raise";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains("Serie inexistente")) << e.message().toStdString();
    }
    servidor->answer(kCaminho, 200, "isto não é XML");
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), Error);
    // A description without the service's port, or no description at all.
    publicado("1,00", 1, 4, 2024);
    servidor->answer(kDescricao, 200, descricao("OutraPorta", servidor->url(kCaminho)));
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), Error);
    servidor->answer(kDescricao, 404, "");
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), Error);
    IniFile ini(ProgramFolder::path() + "ConfigCaminhos.ini");
    ini.writeString("Internet", "ServicoIGPM",
                    QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    ASSERT_TRUE(ini.save());
    EXPECT_THROW(DMClient2->Gravar_IGPM_BancoCentral(), Error);
    EXPECT_THROW(DMClient2->Verifica_IGPM_Mes_Lancado(), Error);
    EXPECT_EQ(count("IGPM"), 0);
    EXPECT_TRUE(messages->texts().isEmpty());

    // One instance, and no other way to make one.
    EXPECT_EQ(TBC_IGPM::GetInstance(), TBC_IGPM::GetInstance());
    try {
        TBC_IGPM outra;
        ADD_FAILURE() << "the constructor must raise";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  "Para obter uma instância de TBC_IGPM utilize TBC_IGPM.GetInstance !");
    }
}

TEST_F(Igpm, TheNewMonthCompoundsItsYearAndTheElevenCalendarMonthsBeforeIt)
{
    aMonth(2024, 1, 1);
    aMonth(2024, 2, 2);
    aMonth(2023, 3, 10); // twelve months before: in neither index
    aMonth(2023, 12, 3); // stored last, highest key: in the twelve months only
    publicado("0,5", 1, 3, 2024);
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral());
    EXPECT_NEAR(stored("INDICE_ANO", 2024, 3), 3.5351, 0.00005);
    EXPECT_NEAR(stored("INDICE_DOZEMESES", 2024, 3), (1.03 * 1.01 * 1.02 * 1.005 - 1) * 100,
                0.000001);
    EXPECT_DOUBLE_EQ(stored("INDICE_MES", 2024, 3), 0.5);
    EXPECT_EQ(scalar("select DT_CAD_IGPM from IGPM where ANO = 2024 and MES = 3").toDate(),
              QDate(2024, 3, 1));
    EXPECT_NEAR(DMClient2->Pegar_IGPM_MesAno(3, 2024), 3.5351, 0.00005);

    // The service answers the same month until the next one: it is not stored twice.
    EXPECT_TRUE(DMClient2->Gravar_IGPM_BancoCentral());
    EXPECT_EQ(count("IGPM", "ANO = 2024 and MES = 3"), 1);
    EXPECT_TRUE(DMClient2->Verifica_IGPM_Mes_Lancado());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

TEST_F(Igpm, AprilAfterThreeMonthsAtOnePercentCompoundsTheYear)
{
    DMClient2->setClock(QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    for (int mes = 1; mes <= 3; ++mes)
        aMonth(2024, mes, 1);
    publicado("1,0", 1, 4, 2024);
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral());
    EXPECT_NEAR(stored("INDICE_ANO", 2024, 4), 4.060401, 0.0000005);
}

TEST_F(Igpm, ADecemberFetchedInJanuaryCompoundsItsOwnYear)
{
    DMClient2->setClock(QDateTime(QDate(2025, 1, 10), QTime(8, 0)));
    for (int mes = 1; mes <= 11; ++mes)
        aMonth(2024, mes, 1);
    publicado("1,00", 1, 12, 2024);
    EXPECT_FALSE(DMClient2->Verifica_IGPM_Mes_Lancado());
    EXPECT_FALSE(DMClient2->Verifica_IGPM_Mes_Lancado_BaseLocal());
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral());
    const double doze = (std::pow(1.01, 12) - 1) * 100;
    EXPECT_NEAR(stored("INDICE_ANO", 2024, 12), doze, 0.000001);
    EXPECT_NEAR(stored("INDICE_DOZEMESES", 2024, 12), doze, 0.000001);
    EXPECT_TRUE(DMClient2->Verifica_IGPM_Mes_Lancado_BaseLocal());
    int mes = 0, ano = 0;
    EXPECT_NEAR(DMClient2->Pegar_IGPM_Ultimo_MesAno(mes, ano), doze, 0.000001);
    EXPECT_EQ(QList<int>({mes, ano}), QList<int>({12, 2024}));
    EXPECT_NEAR(DMClient2->Pegar_IGPM_Ultimos_12meses(), doze, 0.000001);
    EXPECT_NEAR(DMClient2->Pegar_IGPM_AcumuladoDozeMeses(12, 2024), doze, 0.000001);
}

TEST_F(Igpm, TheIndexNotYetAppliedCompoundsFromTheLastReadjustment)
{
    const struct
    {
        const char *nome;
        QList<double> meses; // stored from January 2024 on
        int mesReajuste;
        double esperado;
    } cases[] = {
        {"1.00 and 2.00", {1, 2}, 1, 3.02},
        {"only the readjustment month", {0.5}, 1, 0.5},
        {"a negative month lowers the base", {1, -1}, 1, -0.01},
        {"a month never stored gives nothing", {1, 2}, 5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        db().execute("delete from IGPM");
        for (int i = 0; i < c.meses.size(); ++i)
            aMonth(2024, i + 1, c.meses[i]);
        EXPECT_NEAR(DMClient2->Pegar_IGPM_Nao_Aplicado(c.mesReajuste, 2024), c.esperado, 0.0000001);
    }
    EXPECT_EQ(DMClient2->Pegar_IGPM_Ultimos_12meses(), 0);
    db().execute("delete from IGPM");
    int mes = 7, ano = 7;
    EXPECT_EQ(DMClient2->Pegar_IGPM_Ultimo_MesAno(mes, ano), 0);
    EXPECT_EQ(mes + ano, 0);
}

TEST_F(Igpm, RefinancingPaymentsAndReadjustmentsStillDueThisMonth)
{
    DMClient2->setClock(QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
    aReceivable({.id = 1, .tipo = "L", .vencimento = QDate(2024, 3, 10)}); // waits
    aReceivable({.id = 2, .tipo = "L", .vencimento = QDate(2024, 3, 20)}); // readjusted already
    aReceivable({.id = 3, .tipo = "L", .vencimento = QDate(2024, 4, 10)}); // next month
    aReceivable({.id = 4, .tipo = "L", .vencimento = QDate(2024, 3, 12), .pago = 100}); // paid
    db().execute("update LANCAMENTO_A_RECEBER set LT_REAJUSTE_IGPM = 'S', MES_ANO_REAJUSTE = "
                 "'02/2024', ID_REFINANCIAMENTO = 7");
    db().execute("update LANCAMENTO_A_RECEBER set MES_ANO_REAJUSTE = '03/2024' where ID = 2");
    EXPECT_TRUE(DMClient2->VerificaNecessidadeReajuste_IGPM());
    EXPECT_EQ(ints(DMClient2->cdsConsulta_A_Receber, "ID"), QList<int>({1}));
    setting("CONTA_RECEBER_VER_RAZAO", "S");
    EXPECT_TRUE(DMClient2->VerificaNecessidadeReajuste_IGPM());
    EXPECT_EQ(texts(DMClient2->cdsConsulta_A_Receber, "NOME"), QStringList({"CLIENTE UM LTDA"}));

    EXPECT_DOUBLE_EQ(DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(8), 0);
    EXPECT_DOUBLE_EQ(DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(7), 100);
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 120 where ID = 4");
    EXPECT_DOUBLE_EQ(DMClient2->VerificaLanctoRecRefinanciamento_TotalPago(7), 120);
    EXPECT_EQ(DMClient2->SelecionaMaxRefinanciamento(), 7);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

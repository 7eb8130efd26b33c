/*
 * Runs the IGP-M client, and the receivables code that stores and compounds the index, against an
 * HTTP server on the loopback and a test database. The fixture writes the server's address in
 * ConfigCaminhos.ini; the client reads the service description there, takes the endpoint from it
 * and posts its SOAP request to that. A test therefore sets the server's answers first, seeds
 * earlier months next and calls the code last. Some tests set no answer of their own and work from
 * seeded rows, and the last one hands the endpoint to the service interface directly.
 */
#include "FinanceFixture.h"

#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Exceptions.h"
#include "platform/net/BC_IGPM.h"
#include "platform/net/FachadaWSSGS.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "support/LoopbackHttpServer.h"
#include "data/BusinessClock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The two paths differ so that the request log can tell a read of the description from a call to
// the service.
const QByteArray kCaminho = "/wssgs/services/FachadaWSSGS";
const QByteArray kDescricao = "/sgspub/JSP/sgsgeral/FachadaWSSGS.wsdl";

// The service description's service element naming an endpoint for a port.
QByteArray descricao(const QString &porta, const QString &endpoint)
{
    // The first service is a decoy: it has a port of the usual name but sits under another service
    // name, with an address on port 1. A reader that took the first matching port without checking
    // its service would post to the wrong place.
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
    // The values go in by position, so the amount comes first as a parameter and last in arg().
    // The lone % in UNIDADE survives because no digit follows it.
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
    // Escaping turns the inner document's markup into character data. Unescaped, its XML
    // declaration would stand in the middle of the envelope and make the whole answer malformed.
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

// Gives each test its own server, an empty IGPM table and a settings file that leads to that
// server.
class Igpm : public FinanceTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before anything here touches the program folder or the
        // database.
        FinanceTest::SetUp();
        servidor = std::make_unique<LoopbackHttpServer>();
        IniFile ini(ProgramFolder::path() + "ConfigCaminhos.ini");
        // The setting holds the address of the description, not of the endpoint; the endpoint is
        // known only once the description has been read.
        ini.writeString("Internet", "ServicoIGPM", servidor->url(kDescricao));
        // A fatal failure here keeps the test body from running, so no test goes on with a setting
        // that was not saved.
        ASSERT_TRUE(ini.save());
        // This one answer serves every read of the description in a test until the test replaces
        // it.
        servidor->answer(kDescricao, 200, descricao("FachadaWSSGS", servidor->url(kCaminho)));
        // The months the new database brings would mix with each case's own.
        db().execute("delete from IGPM");
    }
    // The value is passed as text so that a test chooses the decimal mark itself. Day and month go
    // out without a leading zero.
    void publicado(const QString &valor, int dia, int mes, int ano)
    {
        servidor->answer(kCaminho, 200,
                         respostaSoap(serie(valor, QString::number(dia), QString::number(mes),
                                            QString::number(ano))));
    }
    // Seeds a month with both accumulated indexes at 0, so an accumulated figure expected later
    // has to be compounded from INDICE_MES. The parameters are year then month, while the
    // statement binds month first.
    void aMonth(int ano, int mes, double indice)
    {
        db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                     "values (:pa0, :pa1, :pa2, 0, 0)",
                     {mes, ano, indice});
    }
    // A column name cannot be a bound parameter, so it is put in the text; year and month are
    // bound, in that order.
    double stored(const char *coluna, int ano, int mes)
    {
        return scalar(QStringLiteral("select %1 from IGPM where ANO = :pa0 and MES = :pa1")
                          .arg(QLatin1String(coluna)),
                      {ano, mes})
            .toDouble();
    }
    // Google Test builds a new fixture object for each test, so the request log starts afresh with
    // the server.
    std::unique_ptr<LoopbackHttpServer> servidor;
};

} // namespace

TEST_F(Igpm, TheClientReadsTheLatestValueAndItsDate)
{
    const struct
    {
        const char *nome;
        // The fourth document is two documents joined: the first loses its closing tag, and the
        // second gives only what follows its opening tag. That leaves one resposta with 1,00 for
        // January and then 2,00 for February, of which the client must return 2 and 1/2/2024.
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
        // Zeroed for each case, so that a date left over from the case before cannot pass for one
        // just read.
        int dia = 0, mes = 0, ano = 0;
        // The call fills day, month and year through its reference parameters, so the date is
        // compared only after it, in a statement of its own.
        EXPECT_DOUBLE_EQ(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), c.valor);
        EXPECT_EQ(QList<int>({dia, mes, ano}), QList<int>({c.dia, c.mes, c.ano}));
    }
    // The last case's answer is still in place, and the text must come back exactly as it was
    // before escaping. This call also adds the two requests examined below.
    EXPECT_EQ(TBC_IGPM::GetInstance()->getXML_UltimoIGPM(), cases[3].documento);
    const QList<LoopbackHttpServer::Request> pedidos = servidor->requests();
    // Fatal, because the index size minus two would be out of range with fewer requests.
    ASSERT_GE(pedidos.size(), 2);
    // Every call reads the description first, then posts to the endpoint it names.
    EXPECT_EQ(pedidos[pedidos.size() - 2].method, "GET");
    EXPECT_EQ(pedidos[pedidos.size() - 2].path, kDescricao);
    const LoopbackHttpServer::Request pedido = pedidos.last();
    EXPECT_EQ(pedido.method, "POST");
    EXPECT_EQ(pedido.path, kCaminho);
    // Only the start is compared, which leaves a charset parameter free to follow.
    EXPECT_TRUE(pedido.headers.value("content-type").startsWith("text/xml"));
    // The expected value is the two quotation marks themselves: the header is sent, with an empty
    // action.
    EXPECT_EQ(pedido.headers.value("soapaction"), "\"\"");
}

// Each step replaces one answer and leaves the others standing. The faulty service answers come
// while the description is still good; once the description is broken, the call fails before the
// value is read.
TEST_F(Igpm, FailuresOfTheServiceReachTheCaller)
{
    int dia = 0, mes = 0, ano = 0;
    // No series: no date to convert.
    servidor->answer(kCaminho, 200, respostaSoap("<resposta status=\"2\"></resposta>"));
    // The answer is well-formed, so it is the conversion that raises, with its narrower type. A
    // value that is not a number reads as 0, but a missing date is an error.
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), ConversionError);
    servidor->answer(
        kCaminho, 500,
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode>"
        "<faultstring>Serie inexistente</faultstring></soapenv:Fault></soapenv:Body>"
        "</soapenv:Envelope>");
    // Caught by hand to look into the message: the fault text in the body must reach the caller
    // although the HTTP status is 500.
    try {
        TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano);
        ADD_FAILURE() << "a fault must raise";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains("Serie inexistente")) << e.message().toStdString();
    }
    // Status 200 is not enough; a body that cannot be parsed has to raise as well.
    servidor->answer(kCaminho, 200, "isto não é XML");
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), Error);
    // A description without the service's port, or no description at all.
    publicado("1,00", 1, 4, 2024);
    // The endpoint has a valid month again, so the errors that follow come from the description
    // and not from the value.
    servidor->answer(kDescricao, 200, descricao("OutraPorta", servidor->url(kCaminho)));
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), Error);
    servidor->answer(kDescricao, 404, "");
    EXPECT_THROW(TBC_IGPM::GetInstance()->getUltimoIGPM(dia, mes, ano), Error);
    IniFile ini(ProgramFolder::path() + "ConfigCaminhos.ini");
    // From here the setting names a port where nothing listens, so not even the description can be
    // fetched.
    ini.writeString("Internet", "ServicoIGPM",
                    QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    ASSERT_TRUE(ini.save());
    // Both calls need the service, and both let its error pass up instead of returning false.
    EXPECT_THROW(receivablesData().Gravar_IGPM_BancoCentral(), Error);
    EXPECT_THROW(receivablesData().Verifica_IGPM_Mes_Lancado(), Error);
    // A failed fetch must leave no partial row; the table was emptied in SetUp and no month was
    // seeded.
    EXPECT_EQ(count("IGPM"), 0);
    // The error reaches the caller as an exception only, with no message shown to the user on the
    // way.
    EXPECT_TRUE(messages->texts().isEmpty());

    // One instance, and no other way to make one.
    EXPECT_EQ(TBC_IGPM::GetInstance(), TBC_IGPM::GetInstance());
    try {
        // The declaration compiles, so the rule is enforced at run time: the constructor raises
        // even though the single instance exists already.
        TBC_IGPM outra;
        ADD_FAILURE() << "the constructor must raise";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  "Para obter uma instância de TBC_IGPM utilize TBC_IGPM.GetInstance !");
    }
}

// For March 2024 the year's index covers January to March 2024, and the twelve-month index covers
// April 2023 to March 2024. The rows are seeded out of calendar order, so they must be chosen by
// ANO and MES and not by key.
TEST_F(Igpm, TheNewMonthCompoundsItsYearAndTheElevenCalendarMonthsBeforeIt)
{
    aMonth(2024, 1, 1);
    aMonth(2024, 2, 2);
    aMonth(2023, 3, 10); // twelve months before: in neither index
    aMonth(2023, 12, 3); // stored last, highest key: in the twelve months only
    publicado("0,5", 1, 3, 2024);
    // Fatal on failure, since the checks below read the row this call stores.
    ASSERT_TRUE(receivablesData().Gravar_IGPM_BancoCentral());
    // 1.01 * 1.02 * 1.005 = 1.035351, which is 3.5351 percent. Adding the months would give 3.5,
    // far outside the tolerance.
    EXPECT_NEAR(stored("INDICE_ANO", 2024, 3), 3.5351, 0.00005);
    // December's 3 joins in: 1.03 * 1.035351 = 1.06641153, or 6.641153 percent. Taking March 2023
    // as well would give about 17.3.
    EXPECT_NEAR(stored("INDICE_DOZEMESES", 2024, 3), (1.03 * 1.01 * 1.02 * 1.005 - 1) * 100,
                0.000001);
    EXPECT_DOUBLE_EQ(stored("INDICE_MES", 2024, 3), 0.5);
    // The stored date is the one the service gave for the value, 1/3/2024.
    EXPECT_EQ(scalar("select DT_CAD_IGPM from IGPM where ANO = 2024 and MES = 3").toDate(),
              QDate(2024, 3, 1));
    // Takes month then year, the reverse of stored(), and returns the index accumulated in the
    // year, not the month's own 0.5.
    EXPECT_NEAR(receivablesData().Pegar_IGPM_MesAno(3, 2024), 3.5351, 0.00005);

    // The service answers the same month until the next one: it is not stored twice.
    EXPECT_TRUE(receivablesData().Gravar_IGPM_BancoCentral());
    // The repeated call returned true and yet added no row, so true does not mean that a month was
    // inserted.
    EXPECT_EQ(count("IGPM", "ANO = 2024 and MES = 3"), 1);
    // Asks the service for its latest month and finds that month in the table.
    EXPECT_TRUE(receivablesData().Verifica_IGPM_Mes_Lancado());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

TEST_F(Igpm, AprilAfterThreeMonthsAtOnePercentCompoundsTheYear)
{
    // The clock stands in May while the service publishes April; the row must be filed under the
    // published month.
    businessClock().setClock(QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
    for (int mes = 1; mes <= 3; ++mes)
        aMonth(2024, mes, 1);
    publicado("1,0", 1, 4, 2024);
    ASSERT_TRUE(receivablesData().Gravar_IGPM_BancoCentral());
    // 1.01 to the fourth power is 1.04060401, or 4.060401 percent. The tolerance is tight enough
    // to reject an index rounded to 4.0604.
    EXPECT_NEAR(stored("INDICE_ANO", 2024, 4), 4.060401, 0.0000005);
}

// The published month belongs to the year before the clock's. Compounding by the clock's year
// would leave out the eleven months seeded for 2024.
TEST_F(Igpm, ADecemberFetchedInJanuaryCompoundsItsOwnYear)
{
    businessClock().setClock(QDateTime(QDate(2025, 1, 10), QTime(8, 0)));
    for (int mes = 1; mes <= 11; ++mes)
        aMonth(2024, mes, 1);
    publicado("1,00", 1, 12, 2024);
    // The service already has December and the table stops at November, so the month counts as not
    // stored.
    EXPECT_FALSE(receivablesData().Verifica_IGPM_Mes_Lancado());
    // The local check goes by the table and the clock: in January 2025 a table ending in November
    // is not up to date, and storing December makes it so.
    EXPECT_FALSE(receivablesData().Verifica_IGPM_Mes_Lancado_BaseLocal());
    ASSERT_TRUE(receivablesData().Gravar_IGPM_BancoCentral());
    // For a December the calendar year and the last twelve months are the same months, so both
    // indexes come to 1.01 to the twelfth power, about 12.6825 percent.
    const double doze = (std::pow(1.01, 12) - 1) * 100;
    EXPECT_NEAR(stored("INDICE_ANO", 2024, 12), doze, 0.000001);
    EXPECT_NEAR(stored("INDICE_DOZEMESES", 2024, 12), doze, 0.000001);
    EXPECT_TRUE(receivablesData().Verifica_IGPM_Mes_Lancado_BaseLocal());
    int mes = 0, ano = 0;
    // Returns the index and reports through its parameters which month it belongs to. As both
    // accumulated indexes are equal here, this check does not show which one is returned.
    EXPECT_NEAR(receivablesData().Pegar_IGPM_Ultimo_MesAno(mes, ano), doze, 0.000001);
    EXPECT_EQ(QList<int>({mes, ano}), QList<int>({12, 2024}));
    EXPECT_NEAR(receivablesData().Pegar_IGPM_Ultimos_12meses(), doze, 0.000001);
    EXPECT_NEAR(receivablesData().Pegar_IGPM_AcumuladoDozeMeses(12, 2024), doze, 0.000001);
}

// Compounds the monthly indexes from the readjustment month, itself included, up to the last one
// stored.
TEST_F(Igpm, TheIndexNotYetAppliedCompoundsFromTheLastReadjustment)
{
    const struct
    {
        const char *nome;
        QList<double> meses; // stored from January 2024 on
        int mesReajuste;
        // 1.01 * 1.02 = 1.0302 gives 3.02. 1.01 * 0.99 = 0.9999 gives -0.01, so a fall after a
        // rise of the same size does not cancel out. May was never stored, and the result is 0,
        // not an error.
        double esperado;
    } cases[] = {
        {"1.00 and 2.00", {1, 2}, 1, 3.02},
        {"only the readjustment month", {0.5}, 1, 0.5},
        {"a negative month lowers the base", {1, -1}, 1, -0.01},
        {"a month never stored gives nothing", {1, 2}, 5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        // Months left by the case before would be compounded into this one.
        db().execute("delete from IGPM");
        // The position in the list decides the month: index 0 is stored as January.
        for (int i = 0; i < c.meses.size(); ++i)
            aMonth(2024, i + 1, c.meses[i]);
        EXPECT_NEAR(receivablesData().Pegar_IGPM_Nao_Aplicado(c.mesReajuste, 2024), c.esperado,
                    0.0000001);
    }
    // The table still holds January and February of the last case, both seeded with a twelve-month
    // index of 0.
    EXPECT_EQ(receivablesData().Pegar_IGPM_Ultimos_12meses(), 0);
    db().execute("delete from IGPM");
    // Starts at 7 so that the zeros checked below can only have been written by the call;
    // untouched, the sum would be 14.
    int mes = 7, ano = 7;
    EXPECT_EQ(receivablesData().Pegar_IGPM_Ultimo_MesAno(mes, ano), 0);
    EXPECT_EQ(mes + ano, 0);
}

// Selects the instalments due in the clock's month, still unpaid, whose last readjustment was in
// another month. Each of the rows 2, 3 and 4 fails one of these conditions.
TEST_F(Igpm, RefinancingPaymentsAndReadjustmentsStillDueThisMonth)
{
    businessClock().setClock(QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
    // Due on the 10th with the clock on the 15th: the month decides, so a due day already past
    // does not exclude the row.
    aReceivable({.id = 1, .tipo = "L", .vencimento = QDate(2024, 3, 10)}); // waits
    aReceivable({.id = 2, .tipo = "L", .vencimento = QDate(2024, 3, 20)}); // readjusted already
    aReceivable({.id = 3, .tipo = "L", .vencimento = QDate(2024, 4, 10)}); // next month
    aReceivable({.id = 4, .tipo = "L", .vencimento = QDate(2024, 3, 12), .pago = 100}); // paid
    // Has no condition, so it marks all four rows; the next statement then moves row 2 to March
    // and must come after it.
    db().execute("update LANCAMENTO_A_RECEBER set LT_REAJUSTE_IGPM = 'S', MES_ANO_REAJUSTE = "
                 "'02/2024', ID_REFINANCIAMENTO = 7");
    db().execute("update LANCAMENTO_A_RECEBER set MES_ANO_REAJUSTE = '03/2024' where ID = 2");
    EXPECT_TRUE(receivablesData().VerificaNecessidadeReajuste_IGPM());
    // The call leaves the rows it found in this data set, which is how the caller gets them.
    EXPECT_EQ(ints(receivablesData().cdsConsulta_A_Receber, "ID"), QList<int>({1}));
    // The setting affects the name shown, so the selection is run again before NOME is read.
    setting("CONTA_RECEBER_VER_RAZAO", "S");
    EXPECT_TRUE(receivablesData().VerificaNecessidadeReajuste_IGPM());
    EXPECT_EQ(texts(receivablesData().cdsConsulta_A_Receber, "NOME"),
              QStringList({"CLIENTE UM LTDA"}));

    EXPECT_DOUBLE_EQ(receivablesData().VerificaLanctoRecRefinanciamento_TotalPago(8), 0);
    // All four rows belong to refinancing 7, but only row 4 has a payment. Number 8 has no rows
    // and totals 0.
    EXPECT_DOUBLE_EQ(receivablesData().VerificaLanctoRecRefinanciamento_TotalPago(7), 100);
    // The total follows the stored TOTAL_PAGO, so a change to the column shows in the next call.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 120 where ID = 4");
    EXPECT_DOUBLE_EQ(receivablesData().VerificaLanctoRecRefinanciamento_TotalPago(7), 120);
    // Returns the highest number in use, not the next free one.
    EXPECT_EQ(receivablesData().SelecionaMaxRefinanciamento(), 7);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

namespace {

// An RPC-encoded answer as the service's SOAP toolkit writes it: the result points to a
// multiRef element beside the operation's answer, and records point on to others.
QByteArray respostaCodificada(const QString &operacao, const QString &retorno,
                              const QString &multiRefs)
{
    // The operation name fills both the opening and the closing tag. All three texts go in with
    // one arg() call, so a % inside an inserted record is not taken for a place marker.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\"><soapenv:Body>"
               "<ns1:%1Response "
               "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
               "xmlns:ns1=\"http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br\">%2"
               "</ns1:%1Response>%3</soapenv:Body></soapenv:Envelope>")
        .arg(operacao, retorno, multiRefs)
        .toUtf8();
}

// The month is appended to the digits of oid: 11 gives 900000000011, which does not fit in 32
// bits. The same text fills svalor and valor, so a text such as n/d is fine in the first and
// malformed in the second.
QString valorMultiRef(const QString &id, int mes, const QString &valor)
{
    return QStringLiteral(
               "<multiRef id=\"%1\" soapenc:root=\"0\" xsi:type=\"ns3:WSValorSerieVO\" "
               "xmlns:ns3=\"http://comum.ws.casosdeuso.sgs.pec.bcb.gov.br\">"
               "<ano xsi:type=\"xsd:int\">2024</ano><anoFim xsi:type=\"xsd:int\">0</anoFim>"
               "<bloqueado xsi:type=\"xsd:boolean\">false</bloqueado>"
               "<bloqueioLiberado xsi:type=\"xsd:boolean\">true</bloqueioLiberado>"
               "<dia xsi:type=\"xsd:int\">1</dia><diaFim xsi:type=\"xsd:int\">0</diaFim>"
               "<mes xsi:type=\"xsd:int\">%2</mes><mesFim xsi:type=\"xsd:int\">0</mesFim>"
               "<oid xsi:type=\"xsd:long\">9000000000%2</oid>"
               "<oidSerie xsi:type=\"xsd:long\">189</oidSerie>"
               "<svalor xsi:type=\"xsd:string\">%3</svalor>"
               "<valor xsi:type=\"xsd:decimal\">%3</valor></multiRef>")
        .arg(id)
        .arg(mes)
        .arg(valor);
}

// The latest value is given as a bare id and the # is added here, while valores is inserted as it
// is: empty, or a run of reference elements.
QString serieMultiRef(const QString &id, qint64 oid, const QString &ultimo,
                      const QString &valores)
{
    return QStringLiteral(
               "<multiRef id=\"%1\" soapenc:root=\"0\" xsi:type=\"ns2:WSSerieVO\" "
               "xmlns:ns2=\"http://comum.ws.casosdeuso.sgs.pec.bcb.gov.br\">"
               "<anoFim xsi:type=\"xsd:int\">2024</anoFim>"
               "<anoInicio xsi:type=\"xsd:int\">1989</anoInicio>"
               "<aviso xsi:type=\"xsd:string\" xsi:nil=\"true\"/>"
               "<especial xsi:type=\"xsd:boolean\">false</especial>"
               "<fonte xsi:type=\"xsd:string\">FGV</fonte>"
               "<nomeCompleto xsi:type=\"xsd:string\">Índice geral de preços do mercado "
               "(IGP-M)</nomeCompleto><oid xsi:type=\"xsd:long\">%2</oid>"
               "<periodicidadeSigla xsi:type=\"xsd:string\">M</periodicidadeSigla>"
               "<publica xsi:type=\"xsd:boolean\">true</publica>"
               "<ultimoValor href=\"#%3\"/>"
               "<unidadePadrao xsi:type=\"xsd:string\">%</unidadePadrao>"
               "<valores xsi:type=\"soapenc:Array\" "
               "soapenc:arrayType=\"ns2:WSValorSerieVO[]\">%4</valores></multiRef>")
        .arg(id)
        .arg(oid)
        .arg(ultimo, valores);
}

} // namespace

TEST_F(Igpm, TheServiceOperationsReadRecordsThatPointToEachOther)
{
    // The interface gets the endpoint's own address, not that of the description.
    auto fachada = GetFachadaWSSGS(false, servidor->url(kCaminho));

    // One series: the result points to the series, which points to its latest value.
    servidor->answer(kCaminho, 200,
                     respostaCodificada("getUltimoValorVO",
                                        "<getUltimoValorVOReturn href=\"#id0\"/>",
                                        serieMultiRef("id0", 189, "id1", "")
                                            + valorMultiRef("id1", 11, "0.27")));
    // Two references are followed: from the result to id0, and from there to id1.
    const WSSerieVO ultimo = fachada->getUltimoValorVO(189);
    EXPECT_EQ(ultimo.oid, 189);
    EXPECT_EQ(ultimo.fonte, "FGV");
    EXPECT_EQ(ultimo.nomeCompleto, "Índice geral de preços do mercado (IGP-M)");
    // The element is marked nil, which reads as an empty text.
    EXPECT_TRUE(ultimo.aviso.isEmpty());
    EXPECT_TRUE(ultimo.publica);
    EXPECT_EQ(QList<int>({ultimo.anoInicio, ultimo.anoFim}), QList<int>({1989, 2024}));
    // Fatal, because the checks below dereference the optional.
    ASSERT_TRUE(ultimo.ultimoValor.has_value());
    EXPECT_EQ(ultimo.ultimoValor->mes, 11);
    EXPECT_EQ(ultimo.ultimoValor->oid, 900000000011);
    EXPECT_TRUE(ultimo.ultimoValor->bloqueioLiberado);
    EXPECT_EQ(ultimo.ultimoValor->svalor, "0.27");
    EXPECT_EQ(ultimo.ultimoValor->valor, 0.27);
    EXPECT_TRUE(ultimo.valores.isEmpty());
    QString pedido = QString::fromUtf8(servidor->requests().last().body);
    // The code travels as a typed long under the positional name in0.
    EXPECT_TRUE(pedido.contains("<in0 xsi:type=\"xsd:long\">189</in0>")) << pedido.toStdString();

    // Two series with their values, asked by an array of codes.
    servidor->answer(
        kCaminho, 200,
        respostaCodificada(
            "getValoresSeriesVO",
            "<getValoresSeriesVOReturn soapenc:arrayType=\"ns2:WSSerieVO[2]\" "
            "xsi:type=\"soapenc:Array\"><getValoresSeriesVOReturn href=\"#id0\"/>"
            "<getValoresSeriesVOReturn href=\"#id1\"/></getValoresSeriesVOReturn>",
            serieMultiRef("id0", 189, "id2", "<valores href=\"#id2\"/><valores href=\"#id3\"/>")
                + serieMultiRef("id1", 433, "id4", "<valores href=\"#id4\"/>")
                + valorMultiRef("id2", 1, "1.00") + valorMultiRef("id3", 2, "-0.50")
                + valorMultiRef("id4", 1, "0.42")));
    // Here the result element and its items share one name, so they are told apart by nesting. id2
    // is both the latest value and the first of the values of series 189: a target reached twice
    // is not a loop.
    const QList<WSSerieVO> series =
        fachada->getValoresSeriesVO({189, 433}, "01/01/2024", "29/02/2024");
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0].oid, 189);
    ASSERT_EQ(series[0].valores.size(), 2);
    // The values keep the order of their references, so the second is id3 with -0.50.
    EXPECT_EQ(series[0].valores[1].valor, -0.5);
    EXPECT_EQ(series[1].oid, 433);
    ASSERT_EQ(series[1].valores.size(), 1);
    EXPECT_EQ(series[1].valores[0].valor, 0.42);
    pedido = QString::fromUtf8(servidor->requests().last().body);
    // The array declares its length, two, and carries each code as an item element.
    EXPECT_TRUE(pedido.contains("soapenc:arrayType=\"xsd:long[2]\"><item>189</item>"
                                "<item>433</item></in0>"))
        << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("<in2 xsi:type=\"xsd:string\">29/02/2024</in2>"));

    // Decimals read with a point whatever the workstation's separator; nil is no value.
    servidor->answer(kCaminho, 200,
                     respostaCodificada("getValor",
                                        "<getValorReturn xsi:type=\"xsd:decimal\">1234.5678"
                                        "</getValorReturn>",
                                        ""));
    EXPECT_EQ(fachada->getValor(189, "01/11/2025"), 1234.5678);
    servidor->answer(kCaminho, 200,
                     respostaCodificada("getValorEspecial",
                                        "<getValorEspecialReturn xsi:type=\"xsd:decimal\" "
                                        "xsi:nil=\"true\"/>",
                                        ""));
    // Nil has to stay distinct from 0, hence an optional and not a plain number.
    EXPECT_FALSE(fachada->getValorEspecial(189, "01/01/2024", "31/01/2024").has_value());

    // The XML operations hand back the document as text.
    servidor->answer(kCaminho, 200, respostaSoap(serie("0,27", "1", "11", "2025")));
    // The envelope used here is named after another operation, getUltimoValorXML, and the text is
    // still found.
    EXPECT_EQ(fachada->getValoresSeriesXML({189}, "01/11/2025", "30/11/2025"),
              serie("0,27", "1", "11", "2025"));

    // A reference to nothing, a loop of references and a malformed number raise.
    const struct
    {
        // The loop runs from id0 to id1 and back, and must end in an error instead of being
        // followed forever. The malformed decimal raises here, whereas getUltimoIGPM reads the
        // same n/d as 0.
        const char *nome;
        QByteArray resposta;
    } ruins[] = {
        {"dangling reference",
         respostaCodificada("getUltimoValorVO", "<getUltimoValorVOReturn href=\"#id9\"/>", "")},
        {"loop", respostaCodificada("getUltimoValorVO", "<getUltimoValorVOReturn href=\"#id0\"/>",
                                    "<multiRef id=\"id0\" href=\"#id1\"/>"
                                    "<multiRef id=\"id1\" href=\"#id0\"/>")},
        {"not a number",
         respostaCodificada("getUltimoValorVO", "<getUltimoValorVOReturn href=\"#id0\"/>",
                            serieMultiRef("id0", 189, "id1", "")
                                + valorMultiRef("id1", 11, "n/d"))},
    };
    for (const auto &c : ruins) {
        SCOPED_TRACE(c.nome);
        servidor->answer(kCaminho, 200, c.resposta);
        EXPECT_THROW(fachada->getUltimoValorVO(189), Error);
    }
}

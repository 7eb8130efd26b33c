/*
 * Builds service request messages in memory, has GerarXML() write them, and compares the text, the
 * alerts and the file names with the expected ones. On the usual path the fields are set,
 * GerarXML() leaves the XML in Gerador.ArquivoFormatoXML and its complaints in
 * Gerador.ListaDeAlertas, and problemas() validates the text against a schema. The voiding request
 * and the event batches are signed before that validation. Several tests go on using one message
 * object, so a field set for an earlier check stays in force until it is cleared. The time-zone
 * configuration is global state, which the fixture sets before each test.
 */
#include "MessageTestSupport.h"

#include "dfe/services/NFeNamespace.h"
#include "dfe/services/messages/AdmCSCNFCe.h"
#include "dfe/services/messages/ConsCad.h"
#include "dfe/services/messages/ConsReciDFe.h"
#include "dfe/services/messages/ConsSitNFe.h"
#include "dfe/services/messages/ConsStatServ.h"
#include "dfe/services/messages/DistDFeInt.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/messages/InutNFe.h"

#include <QRegularExpression>

using namespace MessageTest;
using nfe_teste::quando;

namespace {

// The fixed offset is applied again before each test because the configuration outlives a test.
// That lets a test switch the detection mode without putting it back.
class MessageWriters : public ::testing::Test
{
protected:
    void SetUp() override { nfe_teste::fusoFixo(); }
};

// The alerts that name a field code.
QStringList alertasDe(const TGerador &g, const QString &codigo)
{
    // Alerts look like "ID:EP05/chNFe(...)". Matching the code together with "ID:" and the slash
    // keeps P30 from also picking up an alert of HP30 or P301.
    QStringList out;
    for (const QString &a : g.ListaDeAlertas) {
        if (a.contains(QLatin1String("ID:") + codigo + QLatin1Char('/')))
            out << a;
    }
    return out;
}

// A batch's only event signed with the test company's certificate, back in its batch.
QString assinarLote(const QString &lote)
{
    // elemento() runs from the first opening tag to the last closing tag, so a batch with two
    // events would come back as one piece holding both. The batch must therefore have a single
    // event. What precedes the event is kept from the original text, while the batch's closing tag
    // is typed again, so anything that followed the event would be lost.
    const QString evento = elemento(lote, QStringLiteral("evento"));
    auto ssl = SecurityTest::facade();
    const QString assinado =
        ssl->Assinar(evento, QStringLiteral("evento"), QStringLiteral("infEvento"));
    return lote.left(lote.indexOf(QLatin1String("<evento"))) + assinado
        + QLatin1String("</envEvento>");
}

// Appends an event to the batch and returns a reference into it, so the caller can go on filling
// it and can read the identifier after GerarXML(). The batch must outlive that reference. The
// organ is not set here: callers that need a given one call SetcOrgao().
TInfEvento &novoEvento(TEventoNFe &lote, TpcnTpEvento tipo, const QString &chave = kChave,
                       int sequencia = 1)
{
    TInfEvento &e = lote.Evento.New()->InfEvento;
    e.tpAmb = taHomologacao;
    e.CNPJ = kCNPJ;
    e.chNFe = chave;
    e.dhEvento = quando(2019, 8, 6, 9, 0, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = sequencia;
    return e;
}

// Layout 1.00 belongs to the events and is separate from the 4.00 of the query services. The batch
// is returned before any event is added, so references from novoEvento() point into the caller's
// own object.
TEventoNFe loteVazio()
{
    TEventoNFe lote;
    lote.idLote = 1;
    lote.Versao = QStringLiteral("1.00");
    return lote;
}

} // namespace

TEST_F(MessageWriters, QueryRequestsAreValidAgainstTheServiceSchemas)
{
    // Layout and namespace go in through the constructor here, while the messages built without
    // arguments below get their layout through Versao. The first GerarXML() is an ASSERT, as
    // comparing the text is pointless once writing has failed.
    TConsStatServ status(QStringLiteral("4.00"), NAME_SPACE_NFE_ATRIBUTO);
    status.tpAmb = taHomologacao;
    status.cUF = 35;
    ASSERT_TRUE(status.GerarXML()) << status.Gerador.ListaDeAlertas.join('\n').toStdString();
    // Comparing the whole text also fixes the order of the elements, the absence of white space
    // between them and the STATUS value, which the test never sets.
    EXPECT_EQ(status.Gerador.ArquivoFormatoXML,
              QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                             "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
                             "</consStatServ>"));
    EXPECT_EQ(problemas(status.Gerador.ArquivoFormatoXML, "consStatServ_v4.00.xsd"), QString());
    // Only the shape of this name is checked, fourteen digits and a suffix. The names of the key
    // and receipt queries below are compared in full because they are built from values that the
    // test sets.
    EXPECT_TRUE(status.ObterNomeArquivo().contains(
        QRegularExpression(QStringLiteral("^\\d{14}-ped-sta\\.xml$"))));
    // A state code of 0 is written as two zeros, without an alert.
    status.cUF = 0;
    EXPECT_TRUE(status.GerarXML());
    EXPECT_TRUE(status.Gerador.ArquivoFormatoXML.contains(QLatin1String("<cUF>00</cUF>")));

    TConsSitNFe situacao;
    situacao.tpAmb = taHomologacao;
    situacao.chNFe = kChave;
    situacao.Versao = QStringLiteral("4.00");
    EXPECT_TRUE(situacao.GerarXML());
    EXPECT_EQ(problemas(situacao.Gerador.ArquivoFormatoXML, "consSitNFe_v4.00.xsd"), QString());
    EXPECT_EQ(situacao.ObterNomeArquivo(), kChave + QLatin1String("-ped-sit.xml"));

    TConsReciDFe recibo(QStringLiteral("4.00"), NAME_SPACE_NFE_ATRIBUTO, QStringLiteral("NFe"));
    recibo.tpAmb = taHomologacao;
    recibo.nRec = QStringLiteral("351000000012345");
    EXPECT_TRUE(recibo.GerarXML());
    EXPECT_EQ(problemas(recibo.Gerador.ArquivoFormatoXML, "consReciNFe_v4.00.xsd"), QString());
    EXPECT_EQ(recibo.ObterNomeArquivo(), QStringLiteral("351000000012345-ped-rec.xml"));

    TConsCad cadastro;
    cadastro.UF = QStringLiteral("SP");
    // The punctuation is deliberate: the schema takes only bare digits, so the validation below
    // also shows that the mask was removed.
    cadastro.CNPJ = QStringLiteral("11.222.333/0001-81");
    cadastro.Versao = QStringLiteral("2.00");
    EXPECT_TRUE(cadastro.GerarXML());
    EXPECT_EQ(problemas(cadastro.Gerador.ArquivoFormatoXML, "consCad_v2.00.xsd"), QString());

    // The two tag names passed here are the ones used for a query by key. With ultNSU filled, the
    // request asks for documents after that number instead, and "123" is padded with zeros to 15
    // digits.
    TDistDFeInt dist(QStringLiteral("1.01"), NAME_SPACE_NFE_ATRIBUTO, QString(),
                     QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
    dist.tpAmb = taHomologacao;
    dist.cUFAutor = 35;
    dist.CNPJCPF = kCNPJ;
    dist.ultNSU = QStringLiteral("123");
    EXPECT_TRUE(dist.GerarXML());
    EXPECT_EQ(problemas(dist.Gerador.ArquivoFormatoXML, "distDFeInt_v1.01.xsd"), QString());
    EXPECT_TRUE(dist.Gerador.ArquivoFormatoXML.contains(
        QLatin1String("<distNSU><ultNSU>000000000000123</ultNSU></distNSU>")));
    // The same object now changes from the number query to the key query. The number is cleared
    // first so that the key is the only thing asked for.
    dist.ultNSU.clear();
    dist.Chave = kChave;
    EXPECT_TRUE(dist.GerarXML());
    EXPECT_EQ(problemas(dist.Gerador.ArquivoFormatoXML, "distDFeInt_v1.01.xsd"), QString());
}

TEST_F(MessageWriters, QueryRequestEdgeCasesGiveTheirAlerts)
{
    // A 43-digit key is written as it is, with one length alert.
    TConsSitNFe situacao;
    // A bad value does not stop the writer: the text is still produced, GerarXML() returns false
    // and the alert list says why. The size is an ASSERT because the next check reads element 0.
    // Exactly one alert also means that the short key is not reported a second time as an invalid
    // key.
    situacao.chNFe = kChave.left(43);
    situacao.Versao = QStringLiteral("4.00");
    EXPECT_FALSE(situacao.GerarXML());
    ASSERT_EQ(situacao.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(situacao.Gerador.ListaDeAlertas[0].contains(
        QStringLiteral("ID:EP05/chNFe(Chave da NFe) - Tamanho menor que o mínimo permitido")));
    EXPECT_TRUE(situacao.Gerador.ArquivoFormatoXML.contains(kChave.left(43)));

    // The registry query writes one identification: IE first, then CNPJ (11 digits: CPF).
    TConsCad cadastro;
    cadastro.UF = QStringLiteral("SP");
    cadastro.IE = QStringLiteral("111111111119");
    cadastro.CNPJ = kCNPJ;
    cadastro.Versao = QStringLiteral("2.00");
    cadastro.GerarXML();
    EXPECT_TRUE(cadastro.Gerador.ArquivoFormatoXML.contains(QLatin1String("<IE>111111111119</IE>")));
    EXPECT_FALSE(cadastro.Gerador.ArquivoFormatoXML.contains(QLatin1String("<CNPJ>")));
    // The IE has to go first, since it would win over the other identification. The 11 digits then
    // placed in the CNPJ field come out under the CPF tag.
    cadastro.IE.clear();
    cadastro.CNPJ = QStringLiteral("52998224725");
    EXPECT_TRUE(cadastro.GerarXML());
    EXPECT_TRUE(cadastro.Gerador.ArquivoFormatoXML.contains(QLatin1String("<CPF>52998224725</CPF>")));

    // Distribution: one NSU wins over a key; a short key with a wrong digit; no author state.
    TDistDFeInt dist(QStringLiteral("1.01"), NAME_SPACE_NFE_ATRIBUTO, QString(),
                     QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
    // The author state is left unset on purpose, which is what the check for a missing cUFAutor
    // relies on. The NSU "7" is padded to 15 digits like the last number in the previous test.
    dist.CNPJCPF = kCNPJ;
    dist.NSU = QStringLiteral("7");
    dist.Chave = kChave;
    EXPECT_TRUE(dist.GerarXML());
    EXPECT_TRUE(dist.Gerador.ArquivoFormatoXML.contains(
        QLatin1String("<consNSU><NSU>000000000000007</NSU></consNSU>")));
    EXPECT_FALSE(dist.Gerador.ArquivoFormatoXML.contains(QLatin1String("consChNFe")));
    EXPECT_FALSE(dist.Gerador.ArquivoFormatoXML.contains(QLatin1String("cUFAutor")));
    dist.NSU.clear();
    // Of the 44 digits 42 are kept and a 9 is added, giving 43. Field A12 is then reported twice,
    // whereas the short key of the situation query above gave a single alert.
    dist.Chave = kChave.left(42) + QLatin1Char('9');
    EXPECT_FALSE(dist.GerarXML());
    EXPECT_EQ(alertasDe(dist.Gerador, QStringLiteral("A12")).size(), 2);
    EXPECT_TRUE(dist.Gerador.ListaDeAlertas.join('\n').contains(QStringLiteral("Chave do DFe inválida")));
}

TEST_F(MessageWriters, VoidingRequestIdentifierAndChecks)
{
    TinutNFe inut;
    inut.tpAmb = taHomologacao;
    inut.cUF = 35;
    // The year is given with four digits and GerarXML() reduces it in the object itself, so
    // afterwards ano holds 19 and not 2019.
    inut.ano = 2019;
    inut.CNPJ = QStringLiteral("11.222.333/0001-81");
    inut.modelo = 55;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 12;
    // The line break is a CR LF pair and must come out as one semicolon, not two.
    inut.xJust = QStringLiteral("Numeracao pulada\r\npor falha do sistema");
    inut.Versao = QStringLiteral("4.00");
    EXPECT_TRUE(inut.GerarXML()) << inut.Gerador.ListaDeAlertas.join('\n').toStdString();
    // The identifier is "ID", state 35, year 19, the 14 digits of the CNPJ, model 55, series 001,
    // and the first and last numbers in nine digits each: 2+2+2+14+2+3+9+9 = 43 characters. The
    // file name further down is the same text without "ID".
    EXPECT_EQ(inut.ID, QStringLiteral("ID35191122233300018155001000000010000000012"));
    EXPECT_EQ(inut.ID.size(), 43);
    EXPECT_EQ(inut.ano, 19);
    const QString xml = inut.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(xml.contains(QLatin1String("<ano>19</ano>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<xJust>Numeracao pulada;por falha do sistema</xJust>")));
    EXPECT_EQ(inut.ObterNomeArquivo(), QStringLiteral("35191122233300018155001000000010000000012-ped-inu.xml"));

    // Signed, the request is what the authority's schema asks for.
    auto ssl = SecurityTest::facade();
    const QString assinado = ssl->Assinar(xml, QStringLiteral("inutNFe"), QStringLiteral("infInut"));
    EXPECT_EQ(problemas(assinado, "inutNFe_v4.00.xsd"), QString());

    // Each row spoils one thing in an otherwise valid request and names the field code and the
    // alert text that must result. The change is a plain function pointer, so the lambdas in the
    // table cannot capture anything.
    struct Caso
    {
        const char *nome;
        void (*mudar)(TinutNFe &);
        const char *codigo;
        const char *alerta;
    } casos[] = {
        {"a CPF makes a 40-character identifier",
         [](TinutNFe &i) { i.CNPJ = QStringLiteral("52998224725"); }, "DP04",
         "ID de inutilização inválido"},
        {"the last number below the first",
         [](TinutNFe &i) { i.nNFIni = 20; i.nNFFin = 10; }, "DP13",
         "O numero final não pode ser menor que o inicial"},
        {"a 14-character justification",
         [](TinutNFe &i) { i.xJust = QStringLiteral("Quatorze chars"); }, "CP14",
         "Tamanho menor que o mínimo permitido"},
        {"a state code that is no state", [](TinutNFe &i) { i.cUF = 99; }, "DP07",
         "Conteúdo inválido"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new request per row keeps one row's change from reaching the next.
        TinutNFe outro;
        outro.cUF = 35;
        outro.ano = 19;
        outro.CNPJ = kCNPJ;
        outro.modelo = 55;
        outro.serie = 1;
        outro.nNFIni = 10;
        outro.nNFFin = 12;
        outro.xJust = QStringLiteral("Justificativa com mais de quinze");
        outro.Versao = QStringLiteral("4.00");
        c.mudar(outro);
        EXPECT_FALSE(outro.GerarXML());
        EXPECT_TRUE(alertasDe(outro.Gerador, QLatin1String(c.codigo)).join('\n').contains(
            QString::fromUtf8(c.alerta)))
            << outro.Gerador.ListaDeAlertas.join('\n').toStdString();
        // The closing tag shows that the document was written to its end in spite of the alert.
        EXPECT_TRUE(outro.Gerador.ArquivoFormatoXML.endsWith(QLatin1String("</inutNFe>")));
    }
    // Nothing but the CPF is filled, yet the length is fixed: the other parts are padded even when
    // they are zero, and 11 digits in place of 14 make 43 - 3 = 40 characters.
    TinutNFe cpf;
    cpf.CNPJ = QStringLiteral("52998224725");
    cpf.GerarXML();
    EXPECT_EQ(cpf.ID.size(), 40);
}

TEST_F(MessageWriters, EventIdentifiersAndTheirLengthCheck)
{
    // The identifier is "ID", the six-digit event type, the key and the sequence in at least two
    // digits: 2+6+44+2 = 54. Sequence 123 is not cut and gives 55, which must pass the length
    // check as well.
    struct Caso
    {
        int sequencia;
        const char *fim;
        qsizetype tamanho;
    } casos[] = {{1, "01", 54}, {12, "12", 54}, {123, "123", 55}};
    for (const Caso &c : casos) {
        TEventoNFe lote = loteVazio();
        TInfEvento &e = novoEvento(lote, teCancelamento, kChave, c.sequencia);
        e.detEvento.nProt = QStringLiteral("135190000000002");
        e.detEvento.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
        lote.GerarXML();
        // GerarXML() computes the identifier and stores it in the event, so it can be read through
        // the reference only after that call.
        EXPECT_EQ(e.id, QLatin1String("ID110111") + kChave + QLatin1String(c.fim));
        EXPECT_EQ(e.id.size(), c.tamanho);
        EXPECT_TRUE(alertasDe(lote.Gerador, QStringLiteral("HP07")).isEmpty());
    }
    // A key without its last digit gives a 53-character identifier.
    TEventoNFe curto = loteVazio();
    // Here the sum is 2+6+43+2 = 53. The one short key is reported under two codes, HP07 for the
    // identifier and HP12 for the key itself.
    novoEvento(curto, teManifDestCiencia, kChave.left(43));
    EXPECT_FALSE(curto.GerarXML());
    EXPECT_TRUE(alertasDe(curto.Gerador, QStringLiteral("HP07")).join('\n').contains(
        QStringLiteral("ID de Evento inválido")));
    EXPECT_TRUE(alertasDe(curto.Gerador, QStringLiteral("HP12")).join('\n').contains(
        QStringLiteral("Chave de NFe inválida")));
}

TEST_F(MessageWriters, EventBatchesOfEachKindAreValidOnceSigned)
{
    // A row pairs a filler with the schema of that kind of event, because the kinds are validated
    // against different files. Fillers receive an empty batch and must add exactly one event, as
    // assinarLote() expects.
    struct Caso
    {
        const char *nome;
        const char *schema;
        void (*preencher)(TEventoNFe &);
    } casos[] = {
        {"cancellation", "envEventoCancNFe_v1.00.xsd",
         [](TEventoNFe &l) {
             TInfEvento &e = novoEvento(l, teCancelamento);
             e.detEvento.nProt = QStringLiteral("135190000000002");
             e.detEvento.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
         }},
        {"correction letter", "envCCe_v1.00.xsd",
         [](TEventoNFe &l) {
             TInfEvento &e = novoEvento(l, teCCe);
             e.detEvento.xCorrecao = QStringLiteral("Endereco de entrega: Rua das Flores, 100");
             e.detEvento.SetxCondUso(QString());
         }},
        {"recipient acknowledgement", "envConfRecebto_v1.00.xsd",
         [](TEventoNFe &l) {
             TInfEvento &e = novoEvento(l, teManifDestOperNaoRealizada);
             e.SetcOrgao(91);
             e.detEvento.xJust = QStringLiteral("Mercadoria nao recebida pelo cliente");
         }},
        {"EPEC of an NF-e", "envEPEC_v1.00.xsd",
         [](TEventoNFe &l) {
             // This event carries a summary of the invoice in its own detail: issue time,
             // direction, recipient and amounts. The other kinds in the table need only a few
             // texts and numbers.
             TInfEvento &e = novoEvento(l, teEPECNFe);
             e.SetcOrgao(91);
             TDetEvento &d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.tpAutor = taEmpresaEmitente;
             d.verAplic = QStringLiteral("Brenta 1.0");
             d.dhEmi = quando(2019, 8, 5, 10, 20);
             d.tpNF = tnSaida;
             d.IE = QStringLiteral("111111111119");
             d.dest.UF = QStringLiteral("PR");
             d.dest.CNPJCPF = QStringLiteral("11444777000161");
             d.vNF = nfe_teste::c(1500.5);
             d.vICMS = nfe_teste::c(270.09);
         }},
        {"cancellation by substitution", "envEventoCancSubst_v1.00.xsd",
         [](TEventoNFe &l) {
             // Two keys are involved: kChave, set by novoEvento(), is the invoice being cancelled,
             // and kChave2 is the one issued in its place.
             TInfEvento &e = novoEvento(l, teCancSubst);
             TDetEvento &d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.verAplic = QStringLiteral("Brenta 1.0");
             d.nProt = QStringLiteral("135190000000002");
             d.xJust = QStringLiteral("Emitida nota substituta por erro no valor");
             d.chNFeRef = kChave2;
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TEventoNFe lote = loteVazio();
        c.preencher(lote);
        EXPECT_TRUE(lote.GerarXML()) << lote.Gerador.ListaDeAlertas.join('\n').toStdString();
        // The schemas require a signature inside the event, so the text from GerarXML() would not
        // validate before assinarLote() has added it.
        EXPECT_EQ(problemas(assinarLote(lote.Gerador.ArquivoFormatoXML), QLatin1String(c.schema)),
                  QString());
    }

    // An empty conditions text is the correction letter's own.
    TEventoNFe cce = loteVazio();
    // Index 1 is the correction letter's row, so a row inserted before it would make this check
    // fill another kind of event.
    casos[1].preencher(cce);
    cce.GerarXML();
    EXPECT_TRUE(cce.Gerador.ArquivoFormatoXML.contains(
        QLatin1String("<xCondUso>") + CONDICOES_USO_CCE + QLatin1String("</xCondUso>")));
    EXPECT_TRUE(cce.Gerador.ArquivoFormatoXML.contains(
        QLatin1String("<descEvento>Carta de Correcao</descEvento>")));
}

TEST_F(MessageWriters, EventAuthorOrganAndRecipientRules)
{
    // This replaces the fixture's fixed -03:00, so that the offset follows the organ or state of
    // the event. Without it the -04:00 check below could not hold.
    TimeZoneConfGlobal().SetModoDeteccao(tzPCN);

    // A 13-digit author writes neither CNPJ nor CPF; organ 0 reads the key's state.
    TEventoNFe lote = loteVazio();
    TInfEvento &e = novoEvento(lote, teManifDestCiencia);
    // Thirteen digits are neither a CNPJ (14) nor a CPF (11), so neither tag is written. The organ
    // is left at 0, and the 35 expected below comes from the first two digits of kChave.
    e.CNPJ = kCNPJ.left(13);
    lote.GerarXML();
    QString xml = lote.Gerador.ArquivoFormatoXML;
    EXPECT_FALSE(xml.contains(QLatin1String("<CNPJ>")));
    EXPECT_FALSE(xml.contains(QLatin1String("<CPF>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<cOrgao>35</cOrgao>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<dhEvento>2019-08-06T09:00:00-03:00</dhEvento>")));

    // The national organs take DF's offset; a state west of it its own.
    e.SetcOrgao(91);
    lote.GerarXML();
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(QLatin1String("-03:00</dhEvento>")));
    // The clock reading stays at 09:00:00 and only the offset changes: the writer labels the local
    // time and does not convert it.
    e.SetcOrgao(13);
    lote.GerarXML();
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(
        QLatin1String("<dhEvento>2019-08-06T09:00:00-04:00</dhEvento>")));

    // NFC-e EPEC without a recipient: no dest, but its amounts.
    TEventoNFe nfce = loteVazio();
    // Nothing but the key tells that this is an NFC-e: its digits 21 and 22 are 65, where kChave
    // has 55.
    TInfEvento &epec = novoEvento(nfce, teEPECNFe,
                                  QStringLiteral("35190811222333000181650010000000601000000123"));
    epec.detEvento.vNF = nfe_teste::c(10);
    epec.detEvento.vICMS = nfe_teste::c(1.8);
    nfce.GerarXML();
    xml = nfce.Gerador.ArquivoFormatoXML;
    EXPECT_FALSE(xml.contains(QLatin1String("<dest>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<vNF>10.00</vNF><vICMS>1.80</vICMS></detEvento>")));

    // NF-e EPEC to a recipient abroad: a foreign id, empty here, and no CNPJ or CPF.
    TEventoNFe exterior = loteVazio();
    TInfEvento &fora = novoEvento(exterior, teEPECNFe);
    fora.detEvento.dest.UF = QStringLiteral("EX");
    fora.detEvento.dest.CNPJCPF = kCNPJ;
    exterior.GerarXML();
    // The text is narrowed to the recipient because the author's CNPJ appears elsewhere in the
    // event and would defeat the check below. UF "EX" decides the form, so the CNPJ set above is
    // left out.
    xml = elemento(exterior.Gerador.ArquivoFormatoXML, QStringLiteral("dest"));
    EXPECT_TRUE(xml.startsWith(QLatin1String("<dest><UF>EX</UF><idEstrangeiro/>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QLatin1String("<CNPJ>")));
    EXPECT_TRUE(alertasDe(exterior.Gerador, QStringLiteral("P30")).join('\n').contains(
        QLatin1String("Nenhum valor informado")));
}

TEST_F(MessageWriters, EventFileNamesAndDescriptions)
{
    // The type passed to ObterNomeArquivo() decides the name, not the type of the event in the
    // batch. Some names use the batch number, 7, and others the event's key, which is why an event
    // is added at all.
    TEventoNFe lote = loteVazio();
    lote.idLote = 7;
    novoEvento(lote, teEPECNFe);
    EXPECT_EQ(lote.ObterNomeArquivo(teManifDestCiencia), QStringLiteral("7-man-des.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teCCe), QStringLiteral("7-cce.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teCancSubst), QStringLiteral("7-can-eve.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teEPECNFe), kChave + QLatin1String("-ped-epec.xml"));
    EXPECT_EQ(lote.ObterNomeArquivo(teCanPedProrrog2), kChave + QLatin1String("-can-prorr.xml"));
    // A type without a file name must throw. Returning normally would reach ADD_FAILURE, and an
    // exception of another type would leave this handler and fail the test too.
    try {
        lote.ObterNomeArquivo(teEncerramento);
        ADD_FAILURE() << "no name expected";
    } catch (const EventoException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }

    // The two lookups treat a type without a text differently: DescricaoTipoEvento() answers "Não
    // Definido", DescricaoCurtaEvento() an empty string.
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teCCe), QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teVistoriaSuframa), QStringLiteral("Vistoria SUFRAMA"));
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teGTV), QStringLiteral("Não Definido"));
    EXPECT_EQ(DescricaoCurtaEvento(teCancSubst), QStringLiteral("Cancelamento por substituicao"));
    EXPECT_EQ(DescricaoCurtaEvento(teAverbacaoExportacao), QString());
}

TEST_F(MessageWriters, CSCAdministrationRequests)
{
    // The operation is left at its default, which writes indOp 1. The code and its identifier are
    // filled in all the same, to show that this operation leaves them out.
    TAdmCSCNFCe adm;
    adm.Versao = QStringLiteral("1.00");
    adm.tpAmb = taHomologacao;
    adm.raizCNPJ = QStringLiteral("11222333");
    adm.idCsc = 1;
    adm.codigoCsc = QStringLiteral("A1B2C3D4E5F6G7H8");
    EXPECT_TRUE(adm.GerarXML());
    EXPECT_EQ(adm.Gerador.ArquivoFormatoXML,
              QStringLiteral("<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                             "versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>"
                             "<raizCNPJ>11222333</raizCNPJ></admCscNFCe>"));

    // Revoking does write the code's group, with the identifier 1 padded to six digits.
    adm.indOP = ioRevogaCSC;
    EXPECT_TRUE(adm.GerarXML());
    EXPECT_TRUE(adm.Gerador.ArquivoFormatoXML.contains(
        QLatin1String("<dadosCsc><idCsc>000001</idCsc><codigoCsc>A1B2C3D4E5F6G7H8</codigoCsc>"
                      "</dadosCsc>")));
    // The code drops from 16 to 15 characters. The root with dots is written as it stands and
    // reported under AP05, unlike the punctuated CNPJ of the registry and voiding requests, which
    // loses its mask.
    adm.codigoCsc.chop(1);
    adm.raizCNPJ = QStringLiteral("11.222.333");
    EXPECT_FALSE(adm.GerarXML());
    EXPECT_TRUE(alertasDe(adm.Gerador, QStringLiteral("AP08")).join('\n').contains(
        QStringLiteral("Tamanho menor que o mínimo permitido")));
    EXPECT_TRUE(adm.Gerador.ArquivoFormatoXML.contains(QLatin1String("<raizCNPJ>11.222.333</raizCNPJ>")));
    EXPECT_FALSE(alertasDe(adm.Gerador, QStringLiteral("AP05")).isEmpty());
}

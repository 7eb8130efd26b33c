/*
 * Writes a document model as NF-e XML and, when the option asks for it, as the matching TXT
 * records, both through one shared Gerador that also gathers the alerts. GerarXml is the way in:
 * it works out the access key, puts the key and the values taken from it back into the model, and
 * then calls the group writers in the order the layout sets. A group writer opens its tag, writes
 * its fields, calls the writers of nested groups and closes the tag; many return at once when the
 * model holds nothing for them, and versao() picks the fields of the layout. Failed checks do not
 * stop the writing: they become alerts, and GerarXml tells whether there were any. The signature
 * comes after infNFe because it is compared with the text already written there.
 */
#include "dfe/model/NFeW.h"
#include "dfe/model/NFeWCampos.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/LayoutTXT.h"
#include "dfe/services/DFeUtilities.h"
#include "platform/Format.h"

#include <QRegularExpression>

// The document frame, identification, parties, totals, transport, billing, payment and the
// closing groups. Items and their taxes are in NFeWItens.cpp and NFeWImpostos.cpp.

using namespace nfe_escrita;

namespace {

// Holds the attribute whole, name and quotes included, so it can be joined straight to a tag text.
// GerarXml puts it on the NFe tag and, for a processed document, on nfeProc as well.
const QString kNamespace = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
// These descriptions serve several groups. The same text goes to wCampo and to the wAlerta of the
// check that follows it, so an alert names the field as its writing does.
const QString kDescUF = QStringLiteral("Sigla da UF");
const QString kDescIE = QStringLiteral("Inscrição Estadual");
const QString kDescCMun = QStringLiteral("Código do Município");
const QString kDescPais = QStringLiteral("Código do País");


// "ISENTO" is kept as it is; any other registration is written as its digits.
QString textoIE(const QString &IE)
{
    // The comparison is exact. Any other text loses everything that is not a digit: "110.042.490"
    // becomes "110042490", while "isento" in lower case becomes an empty text.
    return IE == QLatin1String("ISENTO") ? IE : Format::onlyDigits(IE);
}

// A fiscal date-time with the UTC offset of the state in force at that moment.
QString dataHoraUF(const QDateTime &dataHora, int cUF, const QString &fusoLido = QString())
{
    // The callers pass the offset held beside each date, such as dEmiOffset next to dEmi. The
    // state is the one of the document's cUF, turned from its numeric code into its letters.
    return DataHoraComFuso(dataHora, fusoLido, CodigoUFToUF(cUF));
}

// A value placed between double quotes in a tag text must not end the attribute or the tag.
QString atributo(const QString &valor)
{
    return FiscalText::escapeXml(valor);
}

} // namespace

bool ValidarProdANVISA(const QString &cProdANVISA)
{
    return !(cProdANVISA.size() == 6 && cProdANVISA != QLatin1String("ISENTO"));
}

TNFeW::TNFeW(TNFe &AOwner) : NFe(AOwner)
{
    // The entries stand between bars and repeat the beginning of tag texts that carry attributes,
    // as they are later given to wGrupo: "infNFe versao" is how the text built in GerarInfNFe
    // starts. A change to one of those texts has to be made here too.
    Gerador.IgnorarTagNivel =
        QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
}

QString TNFeW::ObterNomeArquivo() const
{
    // The ID is "NFe" followed by the key, so taking the digits drops the prefix. Before GerarXml
    // has set the ID of a new document, the name is just "-nfe.xml".
    return Format::onlyDigits(NFe.infNFe.ID) + QLatin1String("-nfe.xml");
}

// Writes a rate with the number of decimals of the layout in use. Usar_tcDe4 is set at the start
// of GerarXml, so the result is right only within a run of it. The greatest size grows with the
// two extra decimals, from 5 to 7.
void TNFeW::wTaxa(const QString &id, const QString &tag, int ocorrencias, Currency valor,
                  const QString &descricao)
{
    if (Usar_tcDe4)
        Gerador.wCampo(tcDe4, id, tag, 1, 7, ocorrencias, valor, descricao);
    else
        Gerador.wCampo(tcDe2, id, tag, 1, 5, ocorrencias, valor, descricao);
}

// Only reports. The callers compare the count with the limit themselves and write every entry of
// the list whatever the count is, so the XML can hold more entries than the alert allows.
void TNFeW::alertaMaximo(const QString &id, const QString &tag, const QString &descricao,
                         int maximo)
{
    Gerador.wAlerta(id, tag, descricao,
                    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ")
                        + QString::number(maximo));
}

// Runs a whole generation and can be called again, since alerts and both outputs are cleared on
// the way. It returns true when no alert was raised; on false the XML has still been written in
// full, and the caller decides what to do with it. The model is changed too: infNFe.ID, cDV, cNF
// and possibly the signature.
bool TNFeW::GerarXml()
{
    // Cleared before anything else because the comparison of keys below can already raise an
    // alert, ahead of the first group.
    Gerador.ListaDeAlertas.clear();
    // Has to be set before the groups are written: wTaxa reads it to choose between four and two
    // decimals.
    Usar_tcDe4 = versao() >= 3.10;
    // VersaoStr() is the whole attribute, such as versao="4.00". Its first eight characters are
    // the name, the equals sign and the opening quote, so four characters from position 8 give
    // "4.00", which later selects the TXT template.
    Versao = NFe.infNFe.VersaoStr().mid(8, 4);

    // The key carries the CNPJ of the Avulsa group when there is one, and the issuer's CNPJ or CPF
    // otherwise.
    const QString cnpj = NFe.Avulsa.CNPJ.isEmpty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    ChaveNFe = GerarChaveAcesso(NFe.Ide.cUF, NFe.Ide.dEmi, cnpj, NFe.Ide.serie, NFe.Ide.nNF,
                                TipoEmissaoToStr(NFe.Ide.tpEmis).toInt(), NFe.Ide.cNF,
                                NFe.Ide.modelo);
    // A document that already had a key (read, or written before) whose identification now
    // gives another one is another document: the change is told, never made silently.
    const QString chaveAnterior = Format::onlyDigits(NFe.infNFe.ID);
    // Both sides are bare digits, since the "NFe" prefix was stripped from the old ID. An empty
    // old key means a new document and raises nothing. A difference does not stop the run, but its
    // alert makes GerarXml return false.
    if (!chaveAnterior.isEmpty() && chaveAnterior != ChaveNFe) {
        Gerador.wAlerta(QStringLiteral("A03"), QStringLiteral("Id"),
                        QStringLiteral("Chave de acesso"),
                        QStringLiteral("A chave de acesso calculada do grupo ide (%1) difere da "
                                       "chave do documento (%2)")
                            .arg(ChaveNFe, chaveAnterior));
    }
    // The ID comes first because the next two lines read the check digit and the numeric code out
    // of it. From here on the key is the source of both, which keeps cDV and cNF in the ide group
    // in step with the Id attribute of infNFe.
    NFe.infNFe.ID = QLatin1String("NFe") + ChaveNFe;
    NFe.Ide.cDV = DigitoDaChave(NFe.infNFe.ID);
    NFe.Ide.cNF = CodigoNumericoDaChave(NFe.infNFe.ID);

    // The template stays empty unless the TXT is wanted. It is filled before the first wGrupo
    // because the TXT records are produced alongside the XML, in the same calls.
    Gerador.LayoutArquivoTXT.clear();
    if (Opcoes.GerarTXTSimultaneamente)
        Gerador.LayoutArquivoTXT = FiscalText::splitLines(MontarLayoutTXT(Versao));
    // Without this, a second call would add its text to the first one's, and GerarSignature, which
    // searches this text for the first infNFe, would find the old one.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();

    // A protocol number marks a document that has its authorisation. It is then wrapped in
    // nfeProc, with the protocol placed after the closing NFe tag; otherwise NFe is the outermost
    // element.
    const bool processada = !NFe.procNFe.nProt.isEmpty();
    if (processada)
        Gerador.wGrupo(QLatin1String("nfeProc ") + NFe.infNFe.VersaoStr() + QLatin1Char(' ')
                       + kNamespace);
    Gerador.wGrupo(QLatin1String("NFe ") + kNamespace);
    // The order of these three matters. infNFe is what the signature covers, so it must be
    // complete before GerarSignature measures it, and infNFeSupl stands between the two in the
    // layout.
    GerarInfNFe();
    GerarInfNFeSupl();
    GerarSignature();
    Gerador.wGrupo(QStringLiteral("/NFe"));
    if (processada) {
        // The protocol is already finished XML with its values escaped, so it goes in as plain
        // text and not field by field.
        Gerador.wTexto(ProtocoloNFe());
        Gerador.wGrupo(QStringLiteral("/nfeProc"));
    }
    Gerador.gtAjustarRegistros(NFe.infNFe.ID);
    // The header record of layouts 3.10 and 4.00 carries a group id that no group opens; a
    // TXT file must begin with it, or no reader (ours included) accepts the file.
    const QString cabecalho = QStringLiteral("NOTA FISCAL|1");
    // An empty TXT is left empty, so a run that was not asked for TXT does not end up with a file
    // holding only this header.
    if (!Gerador.ArquivoFormatoTXT.isEmpty() && !Gerador.ArquivoFormatoTXT.startsWith(cabecalho))
        Gerador.ArquivoFormatoTXT.prepend(cabecalho + QLatin1String("\r\n"));
    return Gerador.ListaDeAlertas.isEmpty();
}

// The calls follow the order in which the NF-e schema expects the groups, so a new group has to be
// put at its place in the sequence and not at the end. Most writers decide for themselves whether
// there is anything to write; the tests here depend on the model or the version.
void TNFeW::GerarInfNFe()
{
    Gerador.wGrupo(QLatin1String("infNFe ") + NFe.infNFe.VersaoStr() + QLatin1String(" Id=\"")
                   + NFe.infNFe.ID + QLatin1Char('"'));
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    // A consumer invoice without an identified buyer has no recipient group.
    if (!NFe.Dest.CNPJCPF.isEmpty() || !NFe.Dest.idEstrangeiro.isEmpty()
        || NFe.Dest.EnderDest.UF == UF_EXTERIOR || NFe.Ide.modelo != 65)
        GerarDest();
    GerarRetirada();
    GerarEntrega();
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // From 4.00 on each document model has payments; in the 3.x layouts only models other than 55
    // do. So a model 65 document in 3.10 gets the group, a model 55 one in 3.10 does not, and a
    // model 55 one in 4.00 does.
    if ((versao() >= 3.00 && NFe.Ide.modelo != 55) || versao() >= 4.00)
        GerarPag();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (versao() >= 4.00)
        GerarInfRespTec();
    Gerador.wGrupo(QStringLiteral("/infNFe"));
}

// The group is a sibling of infNFe, written after its closing tag. Its content therefore lies
// outside the text that the signature's digest is taken from. Without a QR text nothing is
// written, not even urlChave.
void TNFeW::GerarInfNFeSupl()
{
    if (NFe.infNFeSupl.qrCode.isEmpty())
        return;
    // A CDATA section ends at the first "]]>": one inside the QR text is split in two sections.
    QString qrCode = NFe.infNFeSupl.qrCode;
    // For example "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "a]]" and the
    // second starts with ">b", so a parser that joins them gets "a]]>b" back.
    qrCode.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    Gerador.wGrupo(QStringLiteral("infNFeSupl"));
    Gerador.wCampo(tcStr, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 100, 600, 1,
                   QLatin1String("<![CDATA[") + qrCode + QLatin1String("]]>"),
                   QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false);
    // The URL is escaped here and handed over in its final form, as the CDATA text above is.
    // Escaping it once more would turn "&amp;" into "&amp;amp;" and spoil the address.
    if (versao() >= 4.00)
        Gerador.wCampo(tcStr, QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1,
                       FiscalText::escapeXml(NFe.infNFeSupl.urlChave),
                       QStringLiteral("URL de consulta por chave de acesso a ser impressa no "
                                      "DANFE NFC-e"),
                       false);
    Gerador.wGrupo(QStringLiteral("/infNFeSupl"));
}

// Decides whether the Signature element is written, and drops a signature that no longer fits the
// content. It must run after GerarInfNFe, because it reads the infNFe text back from the XML
// produced so far.
void TNFeW::GerarSignature()
{
    TSignature &assinatura = NFe.signature;
    // A signature read with the document covers the infNFe it was read with; written anew
    // any other way, the content no longer verifies, so the stale values are dropped.
    if (!assinatura.signedElementDigest.isEmpty()) {
        // This refers to the live output and is not a copy. The view taken from it below is used
        // only inside this block, before anything more is written; it must not be kept beyond
        // that, since a growing text can move.
        const QString &xml = Gerador.ArquivoFormatoXML;
        // The character after the name is required so that "<infNFeSupl", which starts with the
        // same letters, is not taken for the signed element.
        static const QRegularExpression abertura(QStringLiteral("<infNFe[\\s>]"));
        const qsizetype inicio = xml.indexOf(abertura);
        const QString fechamento = QStringLiteral("</infNFe>");
        // If no opening was found, the start is -1 and this result means nothing; the test on the
        // next line discards it.
        const qsizetype fim = xml.indexOf(fechamento, inicio);
        // The range runs from the "<" of the opening tag through the ">" of the closing one. With
        // the opening at 100 and the closing at 5000 the length is 5000 + 9 - 100 = 4909, the 9
        // being the length of "</infNFe>". If either is absent, the view is empty.
        const QStringView escrito = inicio >= 0 && fim > inicio
            ? QStringView(xml).mid(inicio, fim + fechamento.size() - inicio)
            : QStringView();
        // Clearing comes before the state is judged below, so a stale signature counts as no
        // signature: taSomenteSeAssinada then writes nothing, and taSomenteParaNaoAssinada writes
        // an unsigned one.
        if (TSignature::digestOf(escrito) != assinatura.signedElementDigest)
            assinatura.Clear();
    }
    // This and the next flag are not opposites. A signature holding one or two of its three values
    // is neither full nor empty, and both "taSomente" options leave it out.
    const bool cheia = !assinatura.DigestValue.isEmpty() && !assinatura.SignatureValue.isEmpty()
        && !assinatura.X509Certificate.isEmpty();
    const bool vazia = assinatura.DigestValue.isEmpty() && assinatura.SignatureValue.isEmpty()
        && assinatura.X509Certificate.isEmpty();
    bool gerar = false;
    // The two fixed options ignore what the signature holds; the other two follow the flags above.
    // Because gerar starts as false, a value outside these four writes nothing.
    switch (Opcoes.GerarTagAssinatura) {
    case taSempre: gerar = true; break;
    case taNunca: gerar = false; break;
    case taSomenteSeAssinada: gerar = cheia; break;
    case taSomenteParaNaoAssinada: gerar = vazia; break;
    }
    if (!gerar)
        return;
    // The reference must name the Id attribute of infNFe exactly, which is "NFe" plus the key. It
    // is built anew from the ID because GerarXml may have changed the key in this run.
    assinatura.URI = QLatin1String("#NFe") + Format::onlyDigits(NFe.infNFe.ID);
    // The signature has a generator of its own, so the indenting option is copied to keep its text
    // in the same style as the document around it.
    assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    assinatura.GerarXML();
    Gerador.wTexto(assinatura.Gerador.ArquivoFormatoXML);
}

// The authorisation protocol of a processed document. Its values come from the authority's
// answer and are escaped like any other text.
QString TNFeW::ProtocoloNFe() const
{
    const TProcNFe &p = NFe.procNFe;
    const auto esc = [](const QString &s) { return FiscalText::escapeXml(s); };
    // This text has no offset and is 19 characters long; layouts from 3.10 on add the offset of
    // the issuer's state, such as "-03:00", which makes 25.
    QString dhRecbto = DataHoraToStrXML(p.dhRecbto);
    if (versao() >= 3.10)
        dhRecbto += FusoHorarioDaUF(CodigoUFToUF(NFe.Ide.cUF), p.dhRecbto);
    // Built by joining text instead of through wCampo, so none of these values is checked for size
    // or raises an alert. The elements down to xMotivo are written even when their value is empty.
    QString texto = QLatin1String("<protNFe ") + NFe.infNFe.VersaoStr() + QLatin1Char('>')
        + QLatin1String("<infProt>") + QLatin1String("<tpAmb>") + TipoAmbienteToStr(p.tpAmb)
        + QLatin1String("</tpAmb><verAplic>") + esc(p.verAplic)
        + QLatin1String("</verAplic><chNFe>") + esc(p.chNFe)
        + QLatin1String("</chNFe><dhRecbto>") + dhRecbto
        + QLatin1String("</dhRecbto><nProt>") + esc(p.nProt)
        + QLatin1String("</nProt><digVal>") + esc(p.digVal)
        + QLatin1String("</digVal><cStat>") + QString::number(p.cStat)
        + QLatin1String("</cStat><xMotivo>") + esc(p.xMotivo) + QLatin1String("</xMotivo>");
    // The pair goes together: either one being present writes both. A message without a code gives
    // a cMsg of 0.
    if (p.cMsg > 0 || !p.xMsg.isEmpty())
        texto += QLatin1String("<cMsg>") + QString::number(p.cMsg) + QLatin1String("</cMsg><xMsg>")
            + esc(p.xMsg) + QLatin1String("</xMsg>");
    return texto + QLatin1String("</infProt></protNFe>");
}

// Identification ----------------------------------------------------------------------------

void TNFeW::GerarIde()
{
    const TIde &ide = NFe.Ide;
    TGerador &g = Gerador;
    // The version changes this group in three ways: how the dates are written, which indicators
    // exist, and where the references to other documents stand. The boundary for the dates and
    // references is 3.00.
    const double v = versao();
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, ide.cUF,
             QStringLiteral("Código do UF (Unidade da Federação)"));
    // The value has already been written when it is checked. This pattern returns throughout the
    // writers: the field goes out as held and the alert tells that it is wrong.
    if (!ValidarCodigoUF(ide.cUF))
        g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"),
                  QStringLiteral("Código do UF (Unidade da Federação)"), kInvalido);
    // Taken from the key and not from ide.cNF, so the element always agrees with the Id attribute.
    // It is written as text padded to eight digits: 1234 becomes "00001234".
    g.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("cNF"), 8, 8, 1,
             IntToStrZeros(CodigoNumericoDaChave(NFe.infNFe.ID), 8),
             QStringLiteral("Número da Nota Fiscal Eletrônica"));
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, ide.natOp,
             QStringLiteral("Descrição da Natureza da Operação"));
    // From 4.00 on this indicator no longer belongs to the identification; GerarPag writes one
    // with each payment.
    if (v < 4.00)
        g.wCampo(tcStr, QStringLiteral("B05"), QStringLiteral("indPag"), 1, 1, 1,
                 IndicadorPagamentoToStr(ide.indPag),
                 QStringLiteral("Indicador da forma de pagamento"));
    g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("mod"), 2, 2, 1, ide.modelo,
             QStringLiteral("Modelo"));
    g.wCampo(tcInt, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, ide.serie,
             QStringLiteral("Série do Documento Fiscal"));
    g.wCampo(tcInt, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, ide.nNF,
             QStringLiteral("Número do Documento Fiscal"));
    // Layouts from 3.00 on hold date, time and offset in one field of 25 characters. The older
    // ones take a date of 10 characters and keep the time of departure in a field of its own.
    if (v >= 3.00) {
        g.wCampo(tcStr, QStringLiteral("B09"), QStringLiteral("dhEmi"), 25, 25, 1,
                 dataHoraUF(ide.dEmi, ide.cUF, ide.dEmiOffset), QStringLiteral("Data de emissão"));
        // The departure time is written for model 55 only, and only when there is one. For other
        // models a date held in the model is left out.
        if (ide.modelo == 55 && !isEmptyDateTime(ide.dSaiEnt))
            g.wCampo(tcStr, QStringLiteral("B10"), QStringLiteral("dhSaiEnt"), 25, 25, 0,
                     dataHoraUF(ide.dSaiEnt, ide.cUF, ide.dSaiEntOffset),
                     QStringLiteral("Data de saída ou entrada da mercadoria/produto"));
    } else {
        g.wCampo(tcDat, QStringLiteral("B09"), QStringLiteral("dEmi"), 10, 10, 1, ide.dEmi,
                 QStringLiteral("Data de emissão"));
        g.wCampo(tcDat, QStringLiteral("B10"), QStringLiteral("dSaiEnt"), 10, 10, 0, ide.dSaiEnt,
                 QStringLiteral("Data de saída ou entrada da mercadoria/produto"));
        // The time means nothing without its date, so it depends on dSaiEnt and not on its own
        // value.
        if (!isEmptyDateTime(ide.dSaiEnt))
            g.wCampo(tcHor, QStringLiteral("B10a"), QStringLiteral("hSaiEnt"), 8, 8, 0,
                     ide.hSaiEnt,
                     QStringLiteral("Hora de saída ou entrada da mercadoria/produto"));
    }
    g.wCampo(tcStr, QStringLiteral("B11"), QStringLiteral("tpNF"), 1, 1, 1,
             TipoNFeToStr(ide.tpNF), QStringLiteral("Tipo do Documento Fiscal"));
    if (v >= 3.00)
        g.wCampo(tcStr, QStringLiteral("B11a"), QStringLiteral("idDest"), 1, 1, 1,
                 DestinoOperacaoToStr(ide.idDest), QStringLiteral("Destino da Operação"));
    g.wCampo(tcInt, QStringLiteral("B12"), QStringLiteral("cMunFG"), 7, 7, 1, ide.cMunFG,
             QStringLiteral("Código do Município FG"));
    if (!ValidarMunicipio(ide.cMunFG))
        g.wAlerta(QStringLiteral("B12"), QStringLiteral("cMunFG"),
                  QStringLiteral("Código do Município FG"), kInvalido);
    // The TXT fields after cMunFG belong to the identification record again.
    g.IDNivel = QStringLiteral("B01");
    // Before 3.00 the references stand here, between cMunFG and tpImp; from 3.00 on they close the
    // group. They open TXT records of their own, so the level has to be put back to B01 for tpImp
    // and what follows. The later call needs no such step, because only the closing tag comes
    // after it.
    if (v < 3.00) {
        GerarNFref();
        g.IDNivel = QStringLiteral("B01");
    }
    g.wCampo(tcStr, QStringLiteral("B21"), QStringLiteral("tpImp"), 1, 1, 1,
             TipoImpressaoToStr(ide.tpImp),
             QStringLiteral("Formato de Impressão do Documento Auxiliar"));
    g.wCampo(tcStr, QStringLiteral("B22"), QStringLiteral("tpEmis"), 1, 1, 1,
             TipoEmissaoToStr(ide.tpEmis), QStringLiteral("Forma de Emissão do DF-e"));
    g.wCampo(tcInt, QStringLiteral("B23"), QStringLiteral("cDV"), 1, 1, 1, ide.cDV,
             QStringLiteral("Digito Verificador"));
    g.wCampo(tcStr, QStringLiteral("B24"), QStringLiteral("tpAmb"), 1, 1, 1,
             TipoAmbienteToStr(ide.tpAmb), QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("B25"), QStringLiteral("finNFe"), 1, 1, 1,
             FinalidadeNFeToStr(ide.finNFe), QStringLiteral("Finalidade de emissão da NFe"));
    if (v >= 3.00) {
        g.wCampo(tcStr, QStringLiteral("B25a"), QStringLiteral("indFinal"), 1, 1, 1,
                 ConsumidorFinalToStr(ide.indFinal),
                 QStringLiteral("Indicador de Operação com Consumidor Final"));
        g.wCampo(tcStr, QStringLiteral("B25b"), QStringLiteral("indPres"), 1, 1, 1,
                 PresencaCompradorToStr(ide.indPres),
                 QStringLiteral("Indicador de Presença do Consumidor Final"));
    }
    g.wCampo(tcStr, QStringLiteral("B26"), QStringLiteral("procEmi"), 1, 1, 1,
             ProcessoEmissaoToStr(ide.procEmi), QStringLiteral("Processo de emissão do DF-e"));
    g.wCampo(tcStr, QStringLiteral("B27"), QStringLiteral("verProc"), 1, 20, 1, ide.verProc,
             QStringLiteral("Versão do Processo de emissão do DF-e"));
    // Either the date or the reason is enough to write both fields, each as required, so a
    // contingency that has only one of them is not dropped from the document.
    if (!isEmptyDateTime(ide.dhCont) || !ide.xJust.isEmpty()) {
        const QString desc = QStringLiteral("Data e Hora de entrada em contingencia");
        // The sizes differ by the offset: 19 characters for date and time alone, 25 with the six
        // of an offset such as "-03:00".
        if (v >= 3.00)
            g.wCampo(tcStr, QStringLiteral("B28"), QStringLiteral("dhCont"), 25, 25, 1,
                     dataHoraUF(ide.dhCont, ide.cUF, ide.dhContOffset), desc);
        else
            g.wCampo(tcStr, QStringLiteral("B28"), QStringLiteral("dhCont"), 19, 19, 1,
                     DataHoraToStrXML(ide.dhCont), desc);
        g.wCampo(tcStr, QStringLiteral("B29"), QStringLiteral("xJust"), 1, 256, 1, ide.xJust,
                 QStringLiteral("Justificativa de entrada em contingencia"));
    }
    if (v >= 3.00)
        GerarNFref();
    g.wGrupo(QStringLiteral("/ide"));
}

// What a reference is follows from its content, not from a type field: each of the five kinds is
// tested by its own key or number, and those that are filled are written. The writers take the
// index and fetch the entry again from the same list.
void TNFeW::GerarNFref()
{
    const auto &lista = NFe.Ide.NFref;
    for (int i = 0; i < lista.Count(); ++i) {
        const TNFrefCollectionItem &ref = lista[i];
        Gerador.wGrupo(QStringLiteral("NFref"), QStringLiteral("B12a"));
        if (!ref.refNFe.isEmpty())
            GerarRefNFe(i);
        if (ref.RefNF.nNF > 0)
            GerarRefNF(i);
        if (ref.RefNFP.nNF > 0)
            GerarRefNFP(i);
        if (!ref.refCTe.isEmpty())
            GerarRefCTe(i);
        if (!ref.RefECF.nCOO.isEmpty())
            GerarRefECF(i);
        Gerador.wGrupo(QStringLiteral("/NFref"));
    }
    // Tested after the loop, so the alert is raised once and all the entries are in the XML.
    if (lista.Count() > 500)
        alertaMaximo(QStringLiteral("B12a"), QStringLiteral("NFref"),
                     QStringLiteral("Quantidade de Documento Fiscal"), 500);
}

// A referenced document's access key, checked.
void TNFeW::gerarChaveReferenciada(const QString &id, const QString &tag, const QString &chave,
                                   const QString &descricao)
{
    // A key held with spaces or punctuation is written as its digits, which have to number exactly
    // 44.
    Gerador.wCampo(tcEsp, id, tag, 44, 44, 1, Format::onlyDigits(chave), descricao);
    if (!ValidarChaveAcesso(chave))
        Gerador.wAlerta(id, tag, descricao, kInvalido);
}

// The state and month of a referenced paper invoice or producer's invoice, checked.
void TNFeW::gerarUFAnoMesReferenciados(const QString &idUF, const QString &idAAMM, int cUF,
                                       const QString &AAMM)
{
    TGerador &g = Gerador;
    const QString descUF = QStringLiteral("Código do UF (Unidade da Federação)");
    g.wCampo(tcInt, idUF, QStringLiteral("cUF"), 2, 2, 1, cUF, descUF);
    if (!ValidarCodigoUF(cUF))
        g.wAlerta(idUF, QStringLiteral("cUF"), descUF, kInvalido);
    // AAMM is two digits of the year followed by two of the month, so "2403" is March 2024.
    g.wCampo(tcEsp, idAAMM, QStringLiteral("AAMM"), 4, 4, 1, AAMM, QStringLiteral("Ano e Mês"));
    if (!ValidarAnoMes(AAMM))
        g.wAlerta(idAAMM, QStringLiteral("AAMM"), QStringLiteral("Ano e Mês"),
                  QStringLiteral("Periodo inválido"));
}

void TNFeW::GerarRefNFe(int i)
{
    gerarChaveReferenciada(QStringLiteral("B13"), QStringLiteral("refNFe"),
                           NFe.Ide.NFref[i].refNFe,
                           QStringLiteral("Chave de acesso das NF-e referenciadas"));
}

void TNFeW::GerarRefNF(int i)
{
    const TRefNF &ref = NFe.Ide.NFref[i].RefNF;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("refNF"), QStringLiteral("B14"));
    gerarUFAnoMesReferenciados(QStringLiteral("B15"), QStringLiteral("B16"), ref.cUF, ref.AAMM);
    // Both forms of the document share the id B17 here, unlike the producer's invoice below, which
    // has B20d and B20e.
    g.wCampoCNPJCPF(QStringLiteral("B17"), QStringLiteral("B17"), ref.CNPJ, true, true);
    g.wCampo(tcInt, QStringLiteral("B18"), QStringLiteral("mod"), 2, 2, 1, ref.modelo,
             QStringLiteral("Modelo"));
    // Which models may be referenced depends on the layout, so the version goes into the check
    // along with the model.
    if (!ValidarModeloNF(ref.modelo, versao()))
        g.wAlerta(QStringLiteral("B18"), QStringLiteral("mod"), QStringLiteral("Modelo"),
                  QStringLiteral("Modelo de documento inválido"));
    g.wCampo(tcInt, QStringLiteral("B19"), QStringLiteral("serie"), 1, 3, 1, ref.serie,
             QStringLiteral("Série do Documento Fiscal"));
    g.wCampo(tcInt, QStringLiteral("B20"), QStringLiteral("nNF"), 1, 9, 1, ref.nNF,
             QStringLiteral("Número do Documento Fiscal"));
    g.wGrupo(QStringLiteral("/refNF"));
}

void TNFeW::GerarRefNFP(int i)
{
    const TRefNFP &ref = NFe.Ide.NFref[i].RefNFP;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
    gerarUFAnoMesReferenciados(QStringLiteral("B20b"), QStringLiteral("B20c"), ref.cUF, ref.AAMM);
    g.wCampoCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), ref.CNPJCPF, true, true);
    g.wCampo(tcStr, QStringLiteral("B20f"), QStringLiteral("IE"), 1, 14, 1, ref.IE, kDescIE);
    g.wCampo(tcInt, QStringLiteral("B20f"), QStringLiteral("mod"), 2, 2, 1, ref.modelo,
             QStringLiteral("Modelo"));
    g.wCampo(tcInt, QStringLiteral("B20g"), QStringLiteral("serie"), 1, 3, 1, ref.serie,
             QStringLiteral("Série do Documento Fiscal"));
    g.wCampo(tcInt, QStringLiteral("B20h"), QStringLiteral("nNF"), 1, 9, 1, ref.nNF,
             QStringLiteral("Número do Documento Fiscal"));
    g.wGrupo(QStringLiteral("/refNFP"));
}

void TNFeW::GerarRefCTe(int i)
{
    gerarChaveReferenciada(QStringLiteral("B20i"), QStringLiteral("refCTe"),
                           NFe.Ide.NFref[i].refCTe,
                           QStringLiteral("Chave de acesso do CT-e referenciado"));
}

void TNFeW::GerarRefECF(int i)
{
    const TRefECF &ref = NFe.Ide.NFref[i].RefECF;
    Gerador.wGrupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
    Gerador.wCampo(tcStr, QStringLiteral("B20k"), QStringLiteral("mod"), 2, 2, 1,
                   ECFModRefToStr(ref.modelo), QStringLiteral("Modelo"));
    Gerador.wCampo(tcInt, QStringLiteral("B20l"), QStringLiteral("nECF"), 3, 3, 1, ref.nECF,
                   QStringLiteral("Número de ordem seqüencial do ECF"));
    Gerador.wCampo(tcInt, QStringLiteral("B20m"), QStringLiteral("nCOO"), 6, 6, 1, ref.nCOO,
                   QStringLiteral("Número do Contador de Ordem de Operação - COO"));
    Gerador.wGrupo(QStringLiteral("/refECF"));
}

// Parties -----------------------------------------------------------------------------------

void TNFeW::ObterMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais,
                             const QString &UF, const QString &Municipio, int Codigo) const
{
    // 1058 is the code of Brazil. Any other code, 0 included, counts as abroad: state, name and
    // code are then replaced by the fixed values for foreign places, whatever the address holds.
    // Callers for which 0 means "not given" have to turn it into 1058 first.
    if (cPais == 1058) {
        xUF = UF;
        xMun = Municipio;
        cMun = Codigo;
    } else {
        xUF = UF_EXTERIOR;
        xMun = XMUN_EXTERIOR;
        cMun = CMUN_EXTERIOR;
    }
    if (!Opcoes.NormatizarMunicipios)
        return;
    // A place that has a name but no code gets its code from the municipality file. The foreign
    // name is excepted because its code is fixed. The return skips the reverse search, which has
    // nothing to add once the name was the starting point.
    if (cMun == 0 && xMun != XMUN_EXTERIOR) {
        cMun = ObterCodigoMunicipio(xMun, xUF, Opcoes.PathArquivoMunicipios);
        return;
    }
    // The reverse case: the code is known and the name is missing. The foreign code is again left
    // alone, as it stands for no municipality in the file.
    if (xMun.isEmpty() && cMun != CMUN_EXTERIOR)
        xMun = ObterNomeMunicipio(cMun, xUF, Opcoes.PathArquivoMunicipios);
}

void TNFeW::GerarEmit()
{
    const TEmit &emitente = NFe.Emit;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), emitente.CNPJCPF, true, true);
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, emitente.xNome,
             QStringLiteral("Razão Social ou Nome"));
    g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, emitente.xFant,
             QStringLiteral("Nome de Fantasia"));
    GerarEnderEmit();
    // GerarEnderEmit opened the TXT record C05 for the address. The registration and the fields
    // after it belong to the issuer's record again.
    g.IDNivel = QStringLiteral("C01");
    // The element is required but may be empty (smallest size 0), so an issuer without a
    // registration still gets an IE element; whether that is acceptable is judged below.
    g.wCampo(tcStr, QStringLiteral("C17"), QStringLiteral("IE"), 0, 14, 1, textoIE(emitente.IE),
             kDescIE);
    // Documents with procEmi equal to peAvulsaFisco are not checked at all. For the rest a missing
    // registration is an alert too, and a given one is tested against the state of ide.cUF, not
    // against the state in the address.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
        if (emitente.IE.isEmpty())
            g.wAlerta(QStringLiteral("C17"), QStringLiteral("IE"), kDescIE,
                      QStringLiteral("Nenhum valor informado"));
        else if (!ValidarIE(emitente.IE, CodigoUFToUF(NFe.Ide.cUF)))
            g.wAlerta(QStringLiteral("C17"), QStringLiteral("IE"), kDescIE, kInvalido);
    }
    g.wCampo(tcStr, QStringLiteral("C18"), QStringLiteral("IEST"), 2, 14, 0, emitente.IEST,
             QStringLiteral("Inscrição Estadual do Substituto tributário"));
    g.wCampo(tcStr, QStringLiteral("C19"), QStringLiteral("IM"), 1, 15, 0, emitente.IM,
             QStringLiteral("Inscrição Municipal"));
    // The CNAE goes only with a municipal registration: without IM it is left out even when the
    // model has one.
    if (!emitente.IM.isEmpty())
        g.wCampo(tcStr, QStringLiteral("C20"), QStringLiteral("CNAE"), 7, 7, 0, emitente.CNAE,
                 QStringLiteral("Classificação Nacional de Atividades Econômicas"));
    if (versao() >= 2.00)
        g.wCampo(tcStr, QStringLiteral("C21"), QStringLiteral("CRT"), 1, 1, 1,
                 CRTToStr(emitente.CRT), QStringLiteral("Código de Regime Tributário"));
    g.wGrupo(QStringLiteral("/emit"));
}

// The issuer's and the recipient's addresses and the pick-up and delivery places write their
// street to phone alike. The issuer's address is domestic and has rules of its own: a
// neighbourhood of two letters at least, a required CEP, the country always 1058 and never
// checked, a country name of one letter at least.
template <typename Endereco>
void TNFeW::gerarEndereco(const Endereco &ender, QChar letra, int primeiro, const QString &UF,
                          const QString &xMun, int cMun, bool doEmitente)
{
    TGerador &g = Gerador;
    // "C06", "E06", "F03": the ids run on from the first element's.
    const auto id = [&](int n) {
        // The number runs on from the first element and is padded to two digits. With letter C and
        // first 6, id(0) is "C06" and id(10), the phone, is "C16". With F and 3 the phone is
        // "F13", which is why GerarLocal goes on with "14".
        return QString(letra) + QString::number(primeiro + n).rightJustified(2, QLatin1Char('0'));
    };
    g.wCampo(tcStr, id(0), QStringLiteral("xLgr"), 2, 60, 1, ender.xLgr,
             QStringLiteral("Logradouro"));
    g.wCampo(tcStr, id(1), QStringLiteral("nro"), 1, 60, 1,
             CompletarTresDigitos(Opcoes.AjustarTagNro, ender.nro), QStringLiteral("Número"));
    g.wCampo(tcStr, id(2), QStringLiteral("xCpl"), 1, 60, 0, ender.xCpl,
             QStringLiteral("Complemento (Endereço)"));
    g.wCampo(tcStr, id(3), QStringLiteral("xBairro"), doEmitente ? 2 : 1, 60, 1, ender.xBairro,
             QStringLiteral("Bairro"));
    // The code, name and state come from the parameters and not from the address object, because
    // ObterMunicipioUF may have looked them up or replaced them with the foreign values. Reading
    // them from ender would undo that.
    g.wCampo(tcInt, id(4), QStringLiteral("cMun"), 1, 7, 1, cMun, kDescCMun);
    if (!ValidarMunicipio(cMun))
        g.wAlerta(id(4), QStringLiteral("cMun"), kDescCMun, kInvalido);
    g.wCampo(tcStr, id(5), QStringLiteral("xMun"), 2, 60, 1, xMun,
             QStringLiteral("Nome do Município"));
    g.wCampo(tcStr, id(6), QStringLiteral("UF"), 2, 2, 1, UF, kDescUF);
    if (!ValidarUF(UF))
        g.wAlerta(id(6), QStringLiteral("UF"), kDescUF, kInvalido);
    g.wCampo(tcInt, id(7), QStringLiteral("CEP"), 8, 8, doEmitente ? 1 : 0, ender.CEP,
             QStringLiteral("CEP"));
    if (doEmitente) {
        g.wCampo(tcInt, id(8), QStringLiteral("cPais"), 4, 4, 0, 1058, kDescPais);
    } else {
        g.wCampo(tcInt, id(8), QStringLiteral("cPais"), 2, 4, 0, ender.cPais, kDescPais);
        // A country of 0 means none was given and is not checked. ValidarPais reports a known
        // country as 1, so any other result raises the alert.
        if (ender.cPais > 0 && ValidarPais(ender.cPais) != 1)
            g.wAlerta(id(8), QStringLiteral("cPais"), kDescPais, kInvalido);
    }
    g.wCampo(tcStr, id(9), QStringLiteral("xPais"), doEmitente ? 1 : 2, 60, 0, ender.xPais,
             QStringLiteral("Nome do País"));
    // Only digits are kept and the size is judged on them: "(11) 5555-0000" counts as the ten
    // characters "1155550000".
    g.wCampo(tcStr, id(10), QStringLiteral("fone"), 6, 14, 0, Format::onlyDigits(ender.fone),
             QStringLiteral("Telefone"));
}

void TNFeW::GerarEnderEmit()
{
    const TenderEmit &ender = NFe.Emit.EnderEmit;
    TGerador &g = Gerador;
    QString xUF, xMun;
    int cMun = 0;
    // The issuer is always domestic.
    ObterMunicipioUF(xUF, xMun, cMun, 1058, ender.UF, ender.xMun, ender.cMun);
    g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    gerarEndereco(ender, QLatin1Char('C'), 6, xUF, xMun, cMun, true);
    g.wGrupo(QStringLiteral("/enderEmit"));
}

// The CNPJ alone decides whether this group exists; the other fields are not looked at. The same
// CNPJ also replaces the issuer's in the access key.
void TNFeW::GerarAvulsa()
{
    const TAvulsa &a = NFe.Avulsa;
    if (a.CNPJ.trimmed().isEmpty())
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
    g.wCampo(tcStr, QStringLiteral("D02"), QStringLiteral("CNPJ"), 14, 14, 1, a.CNPJ,
             QStringLiteral("CNPJ(MF)"));
    g.wCampo(tcStr, QStringLiteral("D03"), QStringLiteral("xOrgao"), 1, 60, 1, a.xOrgao,
             QStringLiteral("Orgão emitente"));
    g.wCampo(tcStr, QStringLiteral("D04"), QStringLiteral("matr"), 1, 60, 1, a.matr,
             QStringLiteral("Matrícula do agente"));
    g.wCampo(tcStr, QStringLiteral("D05"), QStringLiteral("xAgente"), 1, 60, 1, a.xAgente,
             QStringLiteral("Nome do agente"));
    g.wCampo(tcStr, QStringLiteral("D06"), QStringLiteral("fone"), 6, 14, 0,
             Format::onlyDigits(a.fone), QStringLiteral("Telefone"));
    g.wCampo(tcStr, QStringLiteral("D07"), QStringLiteral("UF"), 2, 2, 1, a.UF, kDescUF);
    if (!ValidarUF(a.UF))
        g.wAlerta(QStringLiteral("D07"), QStringLiteral("UF"), kDescUF, kInvalido);
    g.wCampo(tcStr, QStringLiteral("D08"), QStringLiteral("nDAR"), 1, 60, 0, a.nDAR,
             QStringLiteral("Número do Documento Arrecadação de Receita"));
    g.wCampo(tcDat, QStringLiteral("D09"), QStringLiteral("dEmi"), 10, 10, 0, a.dEmi,
             QStringLiteral("Data de emissão"));
    g.wCampo(tcDe2, QStringLiteral("D10"), QStringLiteral("vDAR"), 1, 15, 0, a.vDAR,
             QStringLiteral("Valor total constante no Documento de arrecadação de Receita"));
    g.wCampo(tcStr, QStringLiteral("D11"), QStringLiteral("repEmi"), 1, 60, 1, a.repEmi,
             QStringLiteral("Repartição Fiscal emitente"));
    g.wCampo(tcDat, QStringLiteral("D12"), QStringLiteral("dPag"), 10, 10, 0, a.dPag,
             QStringLiteral("Data de pagamento do Documento de Arrecadação"));
    g.wGrupo(QStringLiteral("/avulsa"));
}

void TNFeW::GerarDest()
{
    const TDest &dest = NFe.Dest;
    TGerador &g = Gerador;
    // The flag governs three things below: how strictly the CNPJ or CPF is required, whether the
    // name is required, and whether the address is written even without a street.
    const bool modelo55 = NFe.Ide.modelo == 55;
    const double v = versao();
    g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    const int cPais = dest.EnderDest.cPais;
    // From 3.00 on a recipient is foreign when a foreign document is given or the country is
    // neither 0 nor 1058; here 0 means that no country was given. The element may be empty, so a
    // foreigner without a document still gets idEstrangeiro instead of a CNPJ or CPF.
    if (v >= 3.00 && (!dest.idEstrangeiro.isEmpty() || (cPais != 0 && cPais != 1058)))
        g.wCampo(tcStr, QStringLiteral("E03a"), QStringLiteral("idEstrangeiro"), 0, 20, 1,
                 dest.idEstrangeiro, QStringLiteral("Documento de Identificação do Estrangeiro"));
    else
        g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), dest.CNPJCPF, modelo55,
                        true);
    // Outside production the buyer's name is replaced by the fixed text the tax authority demands
    // in its test environment. Only the output changes; the name in the model stays.
    const QString xNome = NFe.Ide.tpAmb == taProducao
        ? dest.xNome
        : QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    g.wCampo(tcStr, QStringLiteral("E04"), QStringLiteral("xNome"), 2, 60, modelo55 ? 1 : 0,
             xNome, QStringLiteral("Razão Social ou Nome"));
    // Filled by GerarEnderDest with the state as written, after any replacement for a foreign
    // place, and needed further down to check the registration. It stays empty when no address is
    // written.
    QString UF;
    if (modelo55 || !dest.EnderDest.xLgr.isEmpty())
        GerarEnderDest(UF);
    g.IDNivel = QStringLiteral("E01");
    // Layouts before 3.10 have no IE indicator: the recipient counts as a taxpayer there.
    const TpcnindIEDest indIEDest = v < 3.10 ? inContribuinte : dest.indIEDest;
    if (v >= 3.10)
        g.wCampo(tcStr, QStringLiteral("E16a"), QStringLiteral("indIEDest"), 1, 1, 1,
                 indIEDestToStr(indIEDest), QStringLiteral("Indicador da IE do Destinatário"));
    // An exempt recipient gets no IE, and from 3.00 on neither does one without a registration. An
    // empty required element is therefore written only before 3.00: version 2.00 with an empty IE
    // gives the element, version 3.10 leaves it out.
    if (indIEDest != inIsento && !(dest.IE.isEmpty() && v >= 3.00)) {
        if (dest.IE.isEmpty())
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, QString(),
                     kDescIE);
        else if (dest.IE == QLatin1String("ISENTO"))
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, dest.IE,
                     kDescIE);
        else if (!(dest.IE.trimmed().isEmpty() && NFe.Ide.modelo == 65))
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1,
                     Format::onlyDigits(dest.IE), kDescIE);
        // The registration is tested by the rules of the recipient's state, which GerarEnderDest
        // has put in UF. An empty one and "ISENTO" have no check digits to test.
        if (Opcoes.ValidarInscricoes && !dest.IE.isEmpty() && dest.IE != QLatin1String("ISENTO")
            && !ValidarIE(dest.IE, UF))
            g.wAlerta(QStringLiteral("E17"), QStringLiteral("IE"), kDescIE, kInvalido);
    }
    g.wCampo(tcStr, QStringLiteral("E18"), QStringLiteral("ISUF"), 8, 9, 0, dest.ISUF,
             QStringLiteral("Inscrição na SUFRAMA"));
    if (Opcoes.ValidarInscricoes && !dest.ISUF.isEmpty() && !ValidarSUFRAMA(dest.ISUF))
        g.wAlerta(QStringLiteral("E18"), QStringLiteral("ISUF"),
                  QStringLiteral("Inscrição na SUFRAMA"), kInvalido);
    g.wCampo(tcStr, QStringLiteral("E18a"), QStringLiteral("IM"), 1, 15, 0, dest.IM,
             QStringLiteral("Inscrição Municipal"));
    g.wCampo(tcStr, QStringLiteral("E19"), QStringLiteral("email"), 1, 60, 0, dest.Email,
             QStringLiteral("Endereço de Email"));
    g.wGrupo(QStringLiteral("/dest"));
}

// UF is a result as well as a value to write: it hands the state back to GerarDest, which tests
// the registration against it.
void TNFeW::GerarEnderDest(QString &UF)
{
    const TenderDest &ender = NFe.Dest.EnderDest;
    TGerador &g = Gerador;
    QString xMun;
    int cMun = 0;
    ObterMunicipioUF(UF, xMun, cMun, ender.cPais, ender.UF, ender.xMun, ender.cMun);
    g.wGrupo(QStringLiteral("enderDest"), QStringLiteral("E05"));
    gerarEndereco(ender, QLatin1Char('E'), 6, UF, xMun, cMun, false);
    g.wGrupo(QStringLiteral("/enderDest"));
}

void TNFeW::GerarRetirada()
{
    // The pickup place is an address of its own: its country (Brazil when not given), not
    // the issuer's, decides whether it lies abroad.
    const TRetirada &r = NFe.Retirada;
    // The street decides whether the group exists. 0 has to become 1058 here: ObterMunicipioUF
    // would take it for a foreign country, and GerarLocal for a request to skip that method.
    if (!r.xLgr.trimmed().isEmpty())
        GerarLocal(r, QLatin1Char('F'), r.cPais == 0 ? 1058 : r.cPais);
}

void TNFeW::GerarEntrega()
{
    if (!NFe.Entrega.xLgr.trimmed().isEmpty())
        GerarLocal(NFe.Entrega, QLatin1Char('G'), 0);
}

// retirada (letter F) and entrega (letter G) have the same elements. A country code runs the
// municipality through ObterMunicipioUF; 0 writes the place's values as held.
void TNFeW::GerarLocal(const TLocal &local, QChar letra, int cPais)
{
    TGerador &g = Gerador;
    const QString L(letra);
    const auto id = [&](const char *sufixo) { return L + QLatin1String(sufixo); };
    // Copies are taken because ObterMunicipioUF may overwrite them, while the place itself is
    // constant and must keep its own values.
    QString UF = local.UF, xMun = local.xMun;
    int cMun = local.cMun;
    if (cPais > 0)
        ObterMunicipioUF(UF, xMun, cMun, cPais, local.UF, local.xMun, local.cMun);
    // The letter chooses both the tag name and the ids, so the two groups differ in nothing else.
    // Any letter other than F gives entrega.
    const QString grupo = letra == QLatin1Char('F') ? QStringLiteral("retirada")
                                                    : QStringLiteral("entrega");
    g.wGrupo(grupo, id("01"));
    g.wCampoCNPJCPF(id("02"), id("02a"), local.CNPJCPF, true, false);
    g.wCampo(tcStr, id("02b"), QStringLiteral("xNome"), 2, 60, 0, local.xNome,
             QStringLiteral("Razão Social ou Nome"));
    gerarEndereco(local, letra, 3, UF, xMun, cMun, false);
    g.wCampo(tcStr, id("14"), QStringLiteral("email"), 1, 60, 0, local.Email,
             QStringLiteral("Endereço de Email"));
    const bool isento = local.IE == QLatin1String("ISENTO");
    // "ISENTO" is written as a required field; any other registration is optional and needs 2 to
    // 14 digits. An empty one is thus simply left out.
    g.wCampo(tcStr, id("15"), QStringLiteral("IE"), isento ? 0 : 2, 14, isento ? 1 : 0,
             textoIE(local.IE), kDescIE);
    g.wGrupo(QLatin1Char('/') + grupo);
}

void TNFeW::GerarAutXML()
{
    for (const TautXMLCollectionItem &aut : NFe.autXML) {
        Gerador.wGrupo(QStringLiteral("autXML"), QStringLiteral("G50"));
        Gerador.wCampoCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), aut.CNPJCPF, true,
                              true);
        Gerador.wGrupo(QStringLiteral("/autXML"));
    }
    // As with the other lists, the count is tested after writing: an eleventh entry is in the XML
    // and raises the alert.
    if (NFe.autXML.Count() > 10)
        alertaMaximo(QStringLiteral("G50"), QStringLiteral("autXML"), QString(), 10);
}

// Totals ------------------------------------------------------------------------------------

namespace {


// The rows stand in the order in which the elements are written, so a new total goes in at its
// place. The numbers are smallest size, largest size and whether the field is required. A last
// value of 3.10 or 4.00 is the first layout that has the field; rows without it are not tied to a
// version.
const Campo<TICMSTot> kICMSTot[] = {
    {tcDe2, "W03", "vBC", 1, 15, 1, "Valor da BC do ICMS", CAMPO(TICMSTot, vBC)},
    {tcDe2, "W04", "vICMS", 1, 15, 1, "Valor do ICMS", CAMPO(TICMSTot, vICMS)},
    {tcDe2, "W04a", "vICMSDeson", 1, 15, 1, "Valor do ICMS Desoneração",
     CAMPO(TICMSTot, vICMSDeson), 3.10},
    {tcDe2, "W04c", "vFCPUFDest", 1, 15, 0, "Valor do ICMS", CAMPO(TICMSTot, vFCPUFDest), 3.10},
    {tcDe2, "W04e", "vICMSUFDest", 1, 15, 0, "Valor do ICMS", CAMPO(TICMSTot, vICMSUFDest), 3.10},
    {tcDe2, "W04g", "vICMSUFRemet", 1, 15, 0, "Valor do ICMS", CAMPO(TICMSTot, vICMSUFRemet), 3.10},
    {tcDe2, "W04h", "vFCP", 1, 15, 1,
     "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", CAMPO(TICMSTot, vFCP), 4.00},
    {tcDe2, "W05", "vBCST", 1, 15, 1, "Valor da BC do ICMS ST", CAMPO(TICMSTot, vBCST)},
    {tcDe2, "W06", "vST", 1, 15, 1, "Valor TOTAL Icms substituição Tributária",
     CAMPO(TICMSTot, vST)},
    {tcDe2, "W06a", "vFCPST", 1, 15, 1, "Valor do FCP retido por Substituição Tributária",
     CAMPO(TICMSTot, vFCPST), 4.00},
    {tcDe2, "W06b", "vFCPSTRet", 1, 15, 1, "Valor do FCP retido por Substituição Tributária",
     CAMPO(TICMSTot, vFCPSTRet), 4.00},
    {tcDe2, "W07", "vProd", 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços",
     CAMPO(TICMSTot, vProd)},
    {tcDe2, "W08", "vFrete", 1, 15, 1, "Valor Total do Frete", CAMPO(TICMSTot, vFrete)},
    {tcDe2, "W09", "vSeg", 1, 15, 1, "Valor Total do Seguro", CAMPO(TICMSTot, vSeg)},
    {tcDe2, "W10", "vDesc", 1, 15, 1, "Valor do desconto", CAMPO(TICMSTot, vDesc)},
    {tcDe2, "W11", "vII", 1, 15, 1, "Valor do Imposto de Importação", CAMPO(TICMSTot, vII)},
    {tcDe2, "W12", "vIPI", 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados",
     CAMPO(TICMSTot, vIPI)},
    {tcDe2, "W12a", "vIPIDevol", 1, 15, 1, "Valor do IPI Devolvido", CAMPO(TICMSTot, vIPIDevol),
     4.00},
    {tcDe2, "W13", "vPIS", 1, 15, 1, "Valor do PIS", CAMPO(TICMSTot, vPIS)},
    {tcDe2, "W14", "vCOFINS", 1, 15, 1, "Valor do COFINS", CAMPO(TICMSTot, vCOFINS)},
    {tcDe2, "W15", "vOutro", 1, 15, 1, "Outras Despesas Acessórias", CAMPO(TICMSTot, vOutro)},
    {tcDe2, "W16", "vNF", 1, 15, 1, "Valor Total do DF-e", CAMPO(TICMSTot, vNF)},
    {tcDe2, "W16a", "vTotTrib", 1, 15, 0, "Valor Aproximado Total de Tributos",
     CAMPO(TICMSTot, vTotTrib)},
};

// Kept apart from the deductions because dCompet, which is a date and always required, has to be
// written between the two sets. These are also the five values that GerarISSQNtot tests to decide
// on the group.
const Campo<TISSQNtot> kISSQNtotValores[] = {
    {tcDe2, "W18", "vServ", 1, 15, 0,
     "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do "
     "Serviço",
     CAMPO(TISSQNtot, vServ)},
    {tcDe2, "W19", "vBC", 1, 15, 0, "Valor da BC do ICMS", CAMPO(TISSQNtot, vBC)},
    {tcDe2, "W20", "vISS", 1, 15, 0, "Valor do Imposto sobre Serviço", CAMPO(TISSQNtot, vISS)},
    {tcDe2, "W21", "vPIS", 1, 15, 0, "Valor do PIS", CAMPO(TISSQNtot, vPIS)},
    {tcDe2, "W22", "vCOFINS", 1, 15, 0, "Valor do COFINS", CAMPO(TISSQNtot, vCOFINS)},
};

// No row names a version because the caller writes the whole table only from 3.10 on.
const Campo<TISSQNtot> kISSQNtotDeducoes[] = {
    {tcDe2, "W22b", "vDeducao", 1, 15, 0, "Valor da Dedução", CAMPO(TISSQNtot, vDeducao)},
    {tcDe2, "W22c", "vOutro", 1, 15, 0, "Valor Outras Deduções", CAMPO(TISSQNtot, vOutro)},
    {tcDe2, "W22d", "vDescIncond", 1, 15, 0, "Valor Desconto Incondicionado",
     CAMPO(TISSQNtot, vDescIncond)},
    {tcDe2, "W22e", "vDescCond", 1, 15, 0, "Valor Desconto Condicionado",
     CAMPO(TISSQNtot, vDescCond)},
    {tcDe2, "W22f", "vISSRet", 1, 15, 0, "Valor Retenção ISS", CAMPO(TISSQNtot, vISSRet)},
};

// Serves twice in GerarRetTrib: as the list of values to test and as the list of fields to write.
// A row added here also becomes a reason to write the group.
const Campo<TretTrib> kRetTrib[] = {
    {tcDe2, "W24", "vRetPIS", 1, 15, 0, "Valor Retido do PIS", CAMPO(TretTrib, vRetPIS)},
    {tcDe2, "W25", "vRetCOFINS", 1, 15, 0, "Valor Retido do COFINS", CAMPO(TretTrib, vRetCOFINS)},
    {tcDe2, "W26", "vRetCSLL", 1, 15, 0,
     "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO", CAMPO(TretTrib, vRetCSLL)},
    {tcDe2, "W27", "vBCIRRF", 1, 15, 0, "Base de Cálculo do IRRF", CAMPO(TretTrib, vBCIRRF)},
    {tcDe2, "W28", "vIRRF", 1, 15, 0, "Valor do Imposto de Renda Retido na Fonte",
     CAMPO(TretTrib, vIRRF)},
    {tcDe2, "W29", "vBCRetPrev", 1, 15, 0, "Base de Cálculo da Retenção da Previdência Social",
     CAMPO(TretTrib, vBCRetPrev)},
    {tcDe2, "W30", "vRetPrev", 1, 15, 0, "Valor da Retenção da Previdência Social",
     CAMPO(TretTrib, vRetPrev)},
};


} // namespace

void TNFeW::GerarTotal()
{
    Gerador.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    GerarICMSTot();
    GerarISSQNtot();
    GerarRetTrib();
    Gerador.wGrupo(QStringLiteral("/total"));
}

// There is no test for empty totals as in the two groups that follow: a document whose totals are
// all zero has this group too.
void TNFeW::GerarICMSTot()
{
    Gerador.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    escreverCampos(Gerador, NFe.Total.ICMSTot, kICMSTot, versao());
    Gerador.wGrupo(QStringLiteral("/ICMSTot"));
}

void TNFeW::GerarISSQNtot()
{
    const TISSQNtot &t = NFe.Total.ISSQNtot;
    // One positive value among these five is enough. The deductions, the date and the regime are
    // not looked at, so they do not open the group by themselves.
    if (!(positivo(t.vServ) || positivo(t.vBC) || positivo(t.vISS) || positivo(t.vPIS)
          || positivo(t.vCOFINS)))
        return;
    Gerador.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
    escreverCampos(Gerador, t, kISSQNtotValores, versao());
    if (versao() >= 3.10) {
        Gerador.wCampo(tcDat, QStringLiteral("W22a"), QStringLiteral("dCompet"), 10, 10, 1,
                       t.dCompet, QStringLiteral("Data da Prestação do Serviço"));
        escreverCampos(Gerador, t, kISSQNtotDeducoes, versao());
        // RTISSNenhum stands for no special regime, so the field is left out instead of being
        // written with a code.
        if (t.cRegTrib != RTISSNenhum)
            Gerador.wCampo(tcStr, QStringLiteral("W22g"), QStringLiteral("cRegTrib"), 1, 1, 0,
                           RegTribISSQNToStr(t.cRegTrib),
                           QStringLiteral("Código do Regime Especial de Tributação"));
    }
    Gerador.wGrupo(QStringLiteral("/ISSQNtot"));
}

void TNFeW::GerarRetTrib()
{
    const TretTrib &r = NFe.Total.retTrib;
    bool algum = false;
    // Reads each value through the accessor in its table row. A single positive one is enough, and
    // a document without withholdings gets no empty retTrib element.
    for (const Campo<TretTrib> &c : kRetTrib)
        algum = algum || positivo(c.valor(r).value<Currency>());
    if (!algum)
        return;
    Gerador.wGrupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
    escreverCampos(Gerador, r, kRetTrib, versao());
    Gerador.wGrupo(QStringLiteral("/retTrib"));
}

// Transport, billing and payment -----------------------------------------------------------

void TNFeW::GerarTransp()
{
    // The group is written for every document, since modFrete is required; the nested writers
    // leave out whatever the model lacks. Their order is that of the elements within transp.
    const TTransp &t = NFe.Transp;
    Gerador.wGrupo(QStringLiteral("transp"), QStringLiteral("X01"));
    Gerador.wCampo(tcStr, QStringLiteral("X02"), QStringLiteral("modFrete"), 1, 1, 1,
                   ModalidadeFreteToStr(t.modFrete), QStringLiteral("Modalidade do Frete"));
    GerarTransporta();
    GerarRetTransp();
    GerarVeicTransp();
    GerarReboque();
    Gerador.wCampo(tcStr, QStringLiteral("X25a"), QStringLiteral("vagao"), 1, 20, 0, t.vagao,
                   QStringLiteral("Identificação do vagão"));
    Gerador.wCampo(tcStr, QStringLiteral("X25b"), QStringLiteral("balsa"), 1, 20, 0, t.balsa,
                   QStringLiteral("Identificação da balsa"));
    GerarVol();
    Gerador.wGrupo(QStringLiteral("/transp"));
}

void TNFeW::GerarTransporta()
{
    const TTransporta &t = NFe.Transp.Transporta;
    // One field with more than blanks in it is enough to write the carrier, so a carrier known
    // only by name is kept.
    if (t.CNPJCPF.trimmed().isEmpty() && t.xNome.trimmed().isEmpty()
        && t.IE.trimmed().isEmpty() && t.xEnder.trimmed().isEmpty()
        && t.xMun.trimmed().isEmpty() && t.UF.trimmed().isEmpty())
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("transporta"), QStringLiteral("X03"));
    // A carrier need not have a CNPJ or CPF, so the field is passed on only when there is one.
    if (!t.CNPJCPF.trimmed().isEmpty())
        g.wCampoCNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), t.CNPJCPF, true, true);
    g.wCampo(tcStr, QStringLiteral("X06"), QStringLiteral("xNome"), 1, 60, 0, t.xNome,
             QStringLiteral("Razão Social ou Nome"));
    if (t.IE.trimmed() == QLatin1String("ISENTO")) {
        g.wCampo(tcStr, QStringLiteral("X07"), QStringLiteral("IE"), 2, 14, 0, t.IE, kDescIE);
    } else {
        g.wCampo(tcStr, QStringLiteral("X07"), QStringLiteral("IE"), 2, 14, 0,
                 Format::onlyDigits(t.IE), kDescIE);
        // The carrier's registration is checked against the carrier's own state, which may differ
        // from the issuer's. "ISENTO" never gets here, having been handled in the first branch.
        if (Opcoes.ValidarInscricoes && !t.IE.isEmpty() && !ValidarIE(t.IE, t.UF))
            g.wAlerta(QStringLiteral("X07"), QStringLiteral("IE"), kDescIE, kInvalido);
    }
    g.wCampo(tcStr, QStringLiteral("X08"), QStringLiteral("xEnder"), 1, 60, 0, t.xEnder,
             QStringLiteral("Endereço Completo"));
    g.wCampo(tcStr, QStringLiteral("X09"), QStringLiteral("xMun"), 1, 60, 0, t.xMun,
             QStringLiteral("Nome do Município"));
    // The state is optional for a carrier. Testing for it first keeps ValidarUF from raising an
    // alert about a state that was not given.
    if (!t.UF.trimmed().isEmpty()) {
        g.wCampo(tcStr, QStringLiteral("X10"), QStringLiteral("UF"), 1, 2, 0, t.UF, kDescUF);
        if (!ValidarUF(t.UF))
            g.wAlerta(QStringLiteral("X10"), QStringLiteral("UF"), kDescUF, kInvalido);
    }
    g.wGrupo(QStringLiteral("/transporta"));
}

void TNFeW::GerarRetTransp()
{
    const TretTransp &r = NFe.Transp.retTransp;
    // Any one of the six values opens the group, and then all of them are written as required. A
    // retention with only a CFOP thus also has its amounts passed on as zero, and its municipality
    // checked.
    if (!(positivo(r.vServ) || positivo(r.vBCRet) || positivo(r.pICMSRet)
          || positivo(r.vICMSRet) || !r.CFOP.trimmed().isEmpty() || r.cMunFG > 0))
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
    g.wCampo(tcDe2, QStringLiteral("X12"), QStringLiteral("vServ"), 1, 15, 1, r.vServ,
             QStringLiteral("Valor total dos Serviços sob não incidência ou não Tributados "
                            "pelo ICMS  / Valor do Serviço"));
    g.wCampo(tcDe2, QStringLiteral("X13"), QStringLiteral("vBCRet"), 1, 15, 1, r.vBCRet,
             QStringLiteral("BC da Retenção do ICMS"));
    g.wCampo(tcDe2, QStringLiteral("X14"), QStringLiteral("pICMSRet"), 1, 5, 1, r.pICMSRet,
             QStringLiteral("Alíquota da Retenção"));
    g.wCampo(tcDe2, QStringLiteral("X15"), QStringLiteral("vICMSRet"), 1, 15, 1, r.vICMSRet,
             QStringLiteral("Valor do ICMS Retido"));
    g.wCampo(tcEsp, QStringLiteral("X16"), QStringLiteral("CFOP"), 4, 4, 1,
             Format::onlyDigits(r.CFOP), QStringLiteral("CFOP"));
    g.wCampo(tcStr, QStringLiteral("X17"), QStringLiteral("cMunFG"), 7, 7, 1,
             QString::number(r.cMunFG), QStringLiteral("Código do Município FG"));
    if (!ValidarMunicipio(r.cMunFG))
        g.wAlerta(QStringLiteral("X17"), QStringLiteral("cMunFG"),
                  QStringLiteral("Código do Município FG"), kInvalido);
    g.wGrupo(QStringLiteral("/retTransp"));
}

void TNFeW::GerarVeicTransp()
{
    const TveicTransp &v = NFe.Transp.veicTransp;
    // Any of the three opens the group, but the plate and the state are then both required; a
    // vehicle given only by its RNTC also has its empty state checked.
    if (v.placa.trimmed().isEmpty() && v.UF.trimmed().isEmpty() && v.RNTC.trimmed().isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("veicTransp"), QStringLiteral("X18"));
    Gerador.wCampo(tcStr, QStringLiteral("X19"), QStringLiteral("placa"), 6, 7, 1, v.placa,
                   QStringLiteral("Placa do Veículo"));
    Gerador.wCampo(tcStr, QStringLiteral("X20"), QStringLiteral("UF"), 2, 2, 1, v.UF, kDescUF);
    if (!ValidarUF(v.UF))
        Gerador.wAlerta(QStringLiteral("X20"), QStringLiteral("UF"), kDescUF, kInvalido);
    Gerador.wCampo(tcStr, QStringLiteral("X21"), QStringLiteral("RNTC"), 1, 20, 0, v.RNTC,
                   QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
    Gerador.wGrupo(QStringLiteral("/veicTransp"));
}

void TNFeW::GerarReboque()
{
    const auto &lista = NFe.Transp.Reboque;
    // Here the limit is tested before the loop, but with the same effect: the alert comes once and
    // the trailers beyond the fifth are still written.
    if (lista.Count() > 5)
        alertaMaximo(QStringLiteral("X22"), QStringLiteral("reboque"), QStringLiteral("Reboque"),
                     5);
    for (const TreboqueCollectionItem &r : lista) {
        Gerador.wGrupo(QStringLiteral("reboque"), QStringLiteral("X22"));
        Gerador.wCampo(tcStr, QStringLiteral("X23"), QStringLiteral("placa"), 6, 7, 1, r.placa,
                       QStringLiteral("Placa do Veículo"));
        Gerador.wCampo(tcStr, QStringLiteral("X24"), QStringLiteral("UF"), 2, 2, 1, r.UF,
                       kDescUF);
        if (!ValidarUF(r.UF))
            Gerador.wAlerta(QStringLiteral("X24"), QStringLiteral("UF"), kDescUF, kInvalido);
        Gerador.wCampo(tcStr, QStringLiteral("X25"), QStringLiteral("RNTC"), 1, 20, 0, r.RNTC,
                       QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
        Gerador.wGrupo(QStringLiteral("/reboque"));
    }
}

void TNFeW::GerarVol()
{
    const auto &lista = NFe.Transp.Vol;
    // The loop goes by index because GerarLacres needs the position of the volume to find its
    // seals.
    for (int i = 0; i < lista.Count(); ++i) {
        const TVolCollectionItem &v = lista[i];
        Gerador.wGrupo(QStringLiteral("vol"), QStringLiteral("X26"));
        Gerador.wCampo(tcInt, QStringLiteral("X27"), QStringLiteral("qVol"), 1, 15, 1, v.qVol,
                       QStringLiteral("Quantidade de volumes transportados"));
        Gerador.wCampo(tcStr, QStringLiteral("X28"), QStringLiteral("esp"), 1, 60, 0, v.esp,
                       QStringLiteral("Espécie dos volumes transportados"));
        Gerador.wCampo(tcStr, QStringLiteral("X29"), QStringLiteral("marca"), 1, 60, 0, v.marca,
                       QStringLiteral("Marca dos volumes transportados"));
        Gerador.wCampo(tcStr, QStringLiteral("X30"), QStringLiteral("nVol"), 1, 60, 0, v.nVol,
                       QStringLiteral("Numeração dos volumes transportados"));
        Gerador.wCampo(tcDe3, QStringLiteral("X31"), QStringLiteral("pesoL"), 1, 15, 0, v.pesoL,
                       QStringLiteral("Peso Líquido (em kg)"));
        Gerador.wCampo(tcDe3, QStringLiteral("X32"), QStringLiteral("pesoB"), 1, 15, 0, v.pesoB,
                       QStringLiteral("Peso Bruto (em kg)"));
        // The seals are nested in their volume, so they have to be written before its closing tag.
        GerarLacres(i);
        Gerador.wGrupo(QStringLiteral("/vol"));
    }
}

void TNFeW::GerarLacres(int i)
{
    // Each seal gets a lacres element of its own; the number is not repeated inside a shared one.
    for (const TLacresCollectionItem &l : NFe.Transp.Vol[i].Lacres) {
        Gerador.wGrupo(QStringLiteral("lacres"), QStringLiteral("X33"));
        Gerador.wCampo(tcStr, QStringLiteral("X34"), QStringLiteral("nLacre"), 1, 60, 1, l.nLacre,
                       QStringLiteral("Número dos Lacres"));
        Gerador.wGrupo(QStringLiteral("/lacres"));
    }
}

void TNFeW::GerarCobr()
{
    const TCobr &c = NFe.Cobr;
    // A positive value or a number makes an invoice. Instalments may also exist without one, in
    // which case cobr holds only dup elements and no fat.
    const bool fatura = !c.Fat.nFat.trimmed().isEmpty() || positivo(c.Fat.vOrig)
        || positivo(c.Fat.vDesc) || positivo(c.Fat.vLiq);
    if (!fatura && c.Dup.Count() == 0)
        return;
    Gerador.wGrupo(QStringLiteral("cobr"), QStringLiteral("Y01"));
    if (fatura)
        GerarFat();
    GerarDup();
    Gerador.wGrupo(QStringLiteral("/cobr"));
}

void TNFeW::GerarFat()
{
    const TFat &f = NFe.Cobr.Fat;
    // The fields are required only when the option is on and the layout is 4.00 or later. In that
    // case a discount of zero is passed as a required field; otherwise it counts as optional.
    const int oc = Opcoes.CamposFatObrigatorios && versao() >= 4.00 ? 1 : 0;
    Gerador.wGrupo(QStringLiteral("fat"), QStringLiteral("Y02"));
    // An invoice without a number leaves the number out: the layout takes no empty one.
    Gerador.wCampo(tcStr, QStringLiteral("Y03"), QStringLiteral("nFat"), 1, 60,
                   f.nFat.trimmed().isEmpty() ? 0 : oc, f.nFat, QStringLiteral("Número da fatura"));
    Gerador.wCampo(tcDe2, QStringLiteral("Y04"), QStringLiteral("vOrig"), 1, 15, oc, f.vOrig,
                   QStringLiteral("Valor Original da Fatura"));
    Gerador.wCampo(tcDe2, QStringLiteral("Y05"), QStringLiteral("vDesc"), 1, 15, oc, f.vDesc,
                   QStringLiteral("Valor do desconto"));
    Gerador.wCampo(tcDe2, QStringLiteral("Y06"), QStringLiteral("vLiq"), 1, 15, oc, f.vLiq,
                   QStringLiteral("Valor Líquido da Fatura"));
    Gerador.wGrupo(QStringLiteral("/fat"));
}

void TNFeW::GerarDup()
{
    const auto &lista = NFe.Cobr.Dup;
    // From 4.00 on an instalment needs its number and due date; before that both are optional. The
    // value is required in either case.
    const int oc = versao() >= 4.00 ? 1 : 0;
    for (const TDupCollectionItem &d : lista) {
        Gerador.wGrupo(QStringLiteral("dup"), QStringLiteral("Y07"));
        Gerador.wCampo(tcStr, QStringLiteral("Y08"), QStringLiteral("nDup"), 1, 60, oc, d.nDup,
                       QStringLiteral("Número da duplicata"));
        Gerador.wCampo(tcDat, QStringLiteral("Y09"), QStringLiteral("dVenc"), 10, 10, oc, d.dVenc,
                       QStringLiteral("Data de vencimento"));
        Gerador.wCampo(tcDe2, QStringLiteral("Y10"), QStringLiteral("vDup"), 1, 15, 1, d.vDup,
                       QStringLiteral("Valor da duplicata"));
        Gerador.wGrupo(QStringLiteral("/dup"));
    }
    if (lista.Count() > 120)
        alertaMaximo(QStringLiteral("Y07"), QStringLiteral("dup"), QStringLiteral("Numero do item"),
                     120);
}

// The two layouts nest payments differently: from 4.00 on one pag holds a detPag per payment and
// then the change, while earlier each payment is a pag of its own. The fields common to both are
// written by the two lambdas, so a change to them reaches both layouts.
void TNFeW::GerarPag()
{
    const TpagCollection &lista = NFe.pag;
    TGerador &g = Gerador;
    const bool v400 = versao() >= 4.00;
    // The card group goes with any payment that gives its integration or its operator: a
    // payment of another kind (99, others) integrated with the shop's system says so too.
    const auto cartao = [&](const TpagCollectionItem &p) {
        if (p.CNPJ.isEmpty() && p.tpIntegra == tiNaoInformado)
            return;
        g.wGrupo(QStringLiteral("card"), QStringLiteral("YA04"));
        // The card's data are fields of the payment's TXT record, the kind of integration
        // its "Card" field.
        g.IDNivel = v400 ? QStringLiteral("YA01A") : QStringLiteral("YA01");
        g.gtCampo(QStringLiteral("Card"), tpIntegraToStr(p.tpIntegra));
        g.wCampo(tcStr, QStringLiteral("YA04a"), QStringLiteral("tpIntegra"), 1, 1, 1,
                 tpIntegraToStr(p.tpIntegra), QStringLiteral("Tipo de Integração para pagamento"));
        // Layout 4.00 takes each of the operator's CNPJ, the brand and the authorisation on
        // its own, as the payment has it; before it they went together.
        const bool comCNPJ = !p.CNPJ.isEmpty();
        if (comCNPJ)
            g.wCampo(tcStr, QStringLiteral("YA05"), QStringLiteral("CNPJ"), 14, 14, 0, p.CNPJ,
                     QStringLiteral("CNPJ(MF)"));
        // tBand holds some brand in any case, so its value alone cannot show that one was given;
        // tBandInformada does.
        if (comCNPJ || (v400 && p.tBandInformada))
            g.wCampo(tcStr, QStringLiteral("YA06"), QStringLiteral("tBand"), 2, 2, 0,
                     BandeiraCartaoToStr(p.tBand),
                     QStringLiteral("Bandeira da Operadora de Cartão"));
        // For example, a payment with a kind of integration and an authorisation but no CNPJ
        // writes tpIntegra and cAut in 4.00, and only tpIntegra in 3.10.
        if (comCNPJ || (v400 && !p.cAut.isEmpty()))
            g.wCampo(tcStr, QStringLiteral("YA07"), QStringLiteral("cAut"), 1, 20, 0, p.cAut,
                     QStringLiteral("Número da Autorização"));
        g.wGrupo(QStringLiteral("/card"));
    };
    const auto valores = [&](const TpagCollectionItem &p) {
        g.wCampo(tcStr, QStringLiteral("YA02"), QStringLiteral("tPag"), 2, 2, 1,
                 FormaPagamentoToStr(p.tPag), QStringLiteral("Forma de Pagamento"));
        g.wCampo(tcDe2, QStringLiteral("YA03"), QStringLiteral("vPag"), 1, 15, 1, p.vPag,
                 QStringLiteral("Valor do Pagamento"));
        cartao(p);
    };
    if (v400) {
        g.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
        for (const TpagCollectionItem &p : lista) {
            g.wGrupo(QStringLiteral("detPag"), QStringLiteral("YA01a"));
            g.wCampo(tcStr, QStringLiteral("YA01b"), QStringLiteral("indPag"), 1, 1, 0,
                     IndicadorPagamentoToStr(p.indPag),
                     QStringLiteral("Indicador da forma de pagamento"));
            valores(p);
            g.wGrupo(QStringLiteral("/detPag"));
        }
        // The change is a TXT record of its own, after the payments, when there is one.
        if (!lista.vTroco.isZero())
            g.gtNivel(QStringLiteral("YA09"));
        // The field is passed on in either case but is optional. The record above is opened only
        // for a change other than zero, so that the TXT does not get an empty YA09.
        g.wCampo(tcDe2, QStringLiteral("YA09"), QStringLiteral("vTroco"), 1, 15, 0, lista.vTroco,
                 QStringLiteral("Valor do Pagamento"));
        g.wGrupo(QStringLiteral("/pag"));
    } else {
        for (const TpagCollectionItem &p : lista) {
            g.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
            valores(p);
            g.wGrupo(QStringLiteral("/pag"));
        }
    }
    // Counts the payments and so holds for both layouts, although in the newer one they are detPag
    // elements within one pag.
    if (lista.Count() > 100)
        alertaMaximo(QStringLiteral("YA01"), QStringLiteral("pag"), QString(), 100);
}

// Additional information, export, purchase, sugar cane, technical responsible ---------------

void TNFeW::GerarInfAdic()
{
    const TInfAdic &i = NFe.InfAdic;
    // Any of the five sources opens the group: the two texts when not blank, the three lists when
    // they have an entry.
    if (i.infAdFisco.trimmed().isEmpty() && i.infCpl.trimmed().isEmpty()
        && i.obsCont.Count() == 0 && i.obsFisco.Count() == 0 && i.procRef.Count() == 0)
        return;
    Gerador.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    Gerador.wCampo(tcStr, QStringLiteral("Z02"), QStringLiteral("infAdFisco"), 1, 2000, 0,
                   i.infAdFisco, QStringLiteral("Informações adicionais de interesse do Fisco"));
    Gerador.wCampo(tcStr, QStringLiteral("Z03"), QStringLiteral("infCpl"), 1, 5000, 0, i.infCpl,
                   QStringLiteral("Informações complementares de interesse do contribuinte"));
    GerarObsCont();
    GerarObsFisco();
    GerarProcRef();
    Gerador.wGrupo(QStringLiteral("/infAdic"));
}

namespace {

// obsCont and obsFisco: an attribute xCampo and one element xTexto per item.
struct Observacao
{
    const char *grupo;
    const char *id;
    // Used only in alerts: xCampo is an attribute and part of the tag text, so no wCampo call
    // writes it.
    const char *idCampo;
    const char *idTexto;
    // Read as UTF-8 because it has accented letters; the other texts of this struct are plain
    // ASCII names and ids.
    const char *descricaoLista;
    bool aparar;    // obsFisco trims the attribute; obsCont keeps it as held
};

// Writes either list, with the differences held in the Observacao given by the caller. Because
// xCampo does not pass through wCampo, its size and its absence have to be checked by hand here.
template <typename Item>
void escreverObservacoes(TGerador &g, const OwningList<Item> &lista, const Observacao &o)
{
    const QString grupo = QString::fromLatin1(o.grupo);
    const QString id = QString::fromLatin1(o.id);
    const QString idCampo = QString::fromLatin1(o.idCampo);
    const QString descCampo = QStringLiteral("Identificação do Campo");
    if (lista.Count() > 10)
        g.wAlerta(id, grupo, QString::fromUtf8(o.descricaoLista),
                  QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"));
    for (const Item &item : lista) {
        // Only what is written depends on aparar. The checks below use the trimmed text in both
        // cases.
        const QString xCampo = o.aparar ? item.xCampo.trimmed() : item.xCampo;
        g.wGrupo(grupo + QLatin1String(" xCampo=\"") + atributo(xCampo) + QLatin1Char('"'), id);
        // Blanks at the ends do not count towards the limit: 20 letters followed by two spaces
        // raise no alert, even where the attribute is written with the spaces.
        const QString aparado = item.xCampo.trimmed();
        if (aparado.size() > 20)
            g.wAlerta(idCampo, QStringLiteral("xCampo"), descCampo,
                      QStringLiteral("Tamanho maior que o máximo permitido"));
        if (aparado.isEmpty())
            g.wAlerta(idCampo, QStringLiteral("xCampo"), descCampo,
                      QStringLiteral("Nenhum valor informado"));
        g.wCampo(tcStr, QString::fromLatin1(o.idTexto), QStringLiteral("xTexto"), 1, 60, 1,
                 item.xTexto, QStringLiteral("Conteúdo do Campo"));
        g.wGrupo(QLatin1Char('/') + grupo);
    }
}

} // namespace

void TNFeW::GerarObsCont()
{
    escreverObservacoes(Gerador, NFe.InfAdic.obsCont,
                        {"obsCont", "Z04", "Z05", "Z06", "Observações de interesse do contribuite",
                         false});
}

void TNFeW::GerarObsFisco()
{
    escreverObservacoes(Gerador, NFe.InfAdic.obsFisco,
                        {"obsFisco", "Z07", "Z08", "Z09", "Observações de interesse do fisco",
                         true});
}

void TNFeW::GerarProcRef()
{
    for (const TprocRefCollectionItem &p : NFe.InfAdic.procRef) {
        Gerador.wGrupo(QStringLiteral("procRef"), QStringLiteral("Z10"));
        Gerador.wCampo(tcStr, QStringLiteral("Z11"), QStringLiteral("nProc"), 1, 60, 1, p.nProc,
                       QStringLiteral("Identificador do processo ou ato concessório"));
        Gerador.wCampo(tcStr, QStringLiteral("Z12"), QStringLiteral("indProc"), 1, 1, 1,
                       IndicadorProcessoToStr(p.indProc),
                       QStringLiteral("Indicador da origem do processo"));
        Gerador.wGrupo(QStringLiteral("/procRef"));
    }
}

void TNFeW::GerarExporta()
{
    const TExporta &e = NFe.exporta;
    // The fields of this group have other names from 3.10 on, and the model keeps both sets. Only
    // the set of the version in use is read, so a document with just the older pair filled writes
    // no exporta group in 3.10.
    const bool v310 = versao() >= 3.10;
    const QString UF = v310 ? e.UFSaidaPais : e.UFembarq;
    const QString local = v310 ? e.xLocExporta : e.xLocEmbarq;
    // The two trimmed texts are joined so that one test covers both: the result is empty only if
    // neither holds more than blanks. GerarCompra tests its three fields in the same way.
    if ((UF.trimmed() + local.trimmed()).isEmpty())
        return;
    const QString tagUF = v310 ? QStringLiteral("UFSaidaPais") : QStringLiteral("UFEmbarq");
    const QString descUF = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
    Gerador.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
    Gerador.wCampo(tcStr, QStringLiteral("ZA02"), tagUF, 2, 2, 1, UF, descUF);
    if (!ValidarUF(UF))
        Gerador.wAlerta(QStringLiteral("ZA02"), tagUF, descUF, kInvalido);
    Gerador.wCampo(tcStr, QStringLiteral("ZA03"),
                   v310 ? QStringLiteral("xLocExporta") : QStringLiteral("xLocEmbarq"), 1, 60, 1,
                   local, QStringLiteral("Local onde ocorrerá o embarque dos produtos"));
    // The place of dispatch has no counterpart in the older layouts, so it is written only from
    // 3.10 on and does not count in the test above.
    if (v310)
        Gerador.wCampo(tcStr, QStringLiteral("ZA04"), QStringLiteral("xLocDespacho"), 1, 60, 0,
                       e.xLocDespacho, QStringLiteral("Local de Despacho"));
    Gerador.wGrupo(QStringLiteral("/exporta"));
}

void TNFeW::GerarCompra()
{
    const TCompra &c = NFe.compra;
    if ((c.xNEmp.trimmed() + c.xPed.trimmed() + c.xCont.trimmed()).isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
    Gerador.wCampo(tcStr, QStringLiteral("ZB02"), QStringLiteral("xNEmp"), 1, 22, 0, c.xNEmp,
                   QStringLiteral("Nota de Empenho"));
    Gerador.wCampo(tcStr, QStringLiteral("ZB03"), QStringLiteral("xPed"), 1, 60, 0, c.xPed,
                   QStringLiteral("Pedido"));
    Gerador.wCampo(tcStr, QStringLiteral("ZB04"), QStringLiteral("xCont"), 1, 60, 0, c.xCont,
                   QStringLiteral("Contrato"));
    Gerador.wGrupo(QStringLiteral("/compra"));
}

void TNFeW::GerarCana()
{
    const TCana &c = NFe.cana;
    // The season, the reference month or an entry in either list opens the group. The totals are
    // not looked at, so they do not open it by themselves.
    if (c.safra.trimmed().isEmpty() && c.ref.trimmed().isEmpty() && c.fordia.Count() == 0
        && c.deduc.Count() == 0)
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
    g.wCampo(tcStr, QStringLiteral("ZC02"), QStringLiteral("safra"), 4, 9, 0, c.safra,
             QStringLiteral("Identificação da safra"));
    g.wCampo(tcStr, QStringLiteral("ZC03"), QStringLiteral("ref"), 4, 9, 0, c.ref,
             QStringLiteral("Mês e ano de referência"));
    GerarForDia();
    // The daily supplies moved the TXT level to their own records. Without this the monthly totals
    // would be filed under the last forDia and not under ZC01; the same holds after the deductions
    // below.
    g.IDNivel = QStringLiteral("ZC01");
    // The totals are written as the model holds them. Nothing here adds up the daily quantities or
    // the deductions, so whoever fills the model has to keep them in agreement.
    g.wCampo(tcDe10, QStringLiteral("ZC07"), QStringLiteral("qTotMes"), 1, 21, 1, c.qTotMes,
             QStringLiteral("Quantidade Total do Mês"));
    g.wCampo(tcDe10, QStringLiteral("ZC08"), QStringLiteral("qTotAnt"), 1, 21, 1, c.qTotAnt,
             QStringLiteral("Quantidade Total Anterior"));
    g.wCampo(tcDe10, QStringLiteral("ZC09"), QStringLiteral("qTotGer"), 1, 21, 1, c.qTotGer,
             QStringLiteral("Quantidade Total Geral"));
    GerarDeduc();
    g.IDNivel = QStringLiteral("ZC01");
    g.wCampo(tcDe2, QStringLiteral("ZC13"), QStringLiteral("vFor"), 1, 15, 1, c.vFor,
             QStringLiteral("Valor dos Fornecimentos"));
    g.wCampo(tcDe2, QStringLiteral("ZC14"), QStringLiteral("vTotDed"), 1, 15, 1, c.vTotDed,
             QStringLiteral("Valor Total da Dedução"));
    g.wCampo(tcDe2, QStringLiteral("ZC15"), QStringLiteral("vLiqFor"), 1, 15, 1, c.vLiqFor,
             QStringLiteral("Valor Líquido dos Fornecimentos"));
    g.wGrupo(QStringLiteral("/cana"));
}

void TNFeW::GerarForDia()
{
    const auto &lista = NFe.cana.fordia;
    // One entry stands for one day, hence a limit of 31. Entries beyond it are reported and still
    // written.
    if (lista.Count() > 31)
        alertaMaximo(QStringLiteral("ZC04"), QStringLiteral("forDia"),
                     QStringLiteral("Grupo de Fornecimento diário de cana"), 31);
    for (const TForDiaCollectionItem &f : lista) {
        // The day is an attribute of the tag and not a field. It comes from a number, so unlike
        // xCampo it needs no escaping.
        Gerador.wGrupo(QLatin1String("forDia dia=\"") + QString::number(f.dia)
                           + QLatin1Char('"'),
                       QStringLiteral("ZC04"));
        Gerador.wCampo(tcDe10, QStringLiteral("ZC06"), QStringLiteral("qtde"), 11, 21, 1, f.qtde,
                       QStringLiteral("Quantidade"));
        Gerador.wGrupo(QStringLiteral("/forDia"));
    }
}

void TNFeW::GerarDeduc()
{
    const auto &lista = NFe.cana.deduc;
    if (lista.Count() > 10)
        alertaMaximo(QStringLiteral("ZC10"), QStringLiteral("deduc"),
                     QStringLiteral("Grupo de Deduções – Taxas e Contribuições"), 10);
    for (const TDeducCollectionItem &d : lista) {
        Gerador.wGrupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
        Gerador.wCampo(tcStr, QStringLiteral("ZC11"), QStringLiteral("xDed"), 1, 60, 1, d.xDed,
                       QStringLiteral("Descrição da Dedução"));
        Gerador.wCampo(tcDe2, QStringLiteral("ZC12"), QStringLiteral("vDed"), 1, 15, 1, d.vDed,
                       QStringLiteral("Valor da Dedução"));
        Gerador.wGrupo(QStringLiteral("/deduc"));
    }
}

void TNFeW::GerarInfRespTec()
{
    const TinfRespTec &r = NFe.infRespTec;
    // The CNPJ decides whether the group exists; a contact without one is not written.
    if (r.CNPJ.isEmpty())
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("infRespTec"), QStringLiteral("#081"));
    g.wCampoCNPJ(QStringLiteral("#082"), r.CNPJ, 1058, true);
    g.wCampo(tcStr, QStringLiteral("#083"), QStringLiteral("xContato"), 2, 60, 1, r.xContato,
             QStringLiteral("Nome do Contato"));
    g.wCampo(tcStr, QStringLiteral("#084"), QStringLiteral("email"), 6, 60, 1, r.email,
             QStringLiteral("Endereço de Email"));
    g.wCampo(tcStr, QStringLiteral("#085"), QStringLiteral("fone"), 7, 12, 1, r.fone,
             QStringLiteral("Telefone"));
    // Both the identifier and the code are needed, because the two elements belong together.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        g.wCampo(tcInt, QStringLiteral("#086"), QStringLiteral("idCSRT"), 2, 2, 1, IdCSRT,
                 QStringLiteral("Identificador CSRT - Código de Segurança do Responsável "
                                "Técnico"));
        // The code itself is not written, only a hash made from it and the access key. ChaveNFe
        // therefore has to be the key of this document, which GerarXml works out before it calls
        // any group writer.
        g.wCampo(tcStr, QStringLiteral("#087"), QStringLiteral("hashCSRT"), 28, 28, 1,
                 CalcularHashCSRT(CSRT, ChaveNFe),
                 QStringLiteral("Hash do CSRT - Código de Segurança do Responsável Técnico"));
    }
    g.wGrupo(QStringLiteral("/infRespTec"));
}

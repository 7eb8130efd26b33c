/*
 * Writes the cancellation as XML in one of two forms. The request carries the cancelled key and
 * the few ide fields the program supplies, with other groups opened and closed almost empty; the
 * complete form adds the values that come back from the device. GerarXml runs the group writers in
 * document order, and the text and the alerts both build up in Gerador. Problems become alerts and
 * do not stop the writing.
 */
#include "fiscal/printing/sat/CFeCancW.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "fiscal/printing/sat/CFeCanc.h"
#include "fiscal/printing/sat/SatXmlCampos.h"
#include "fiscal/printing/sat/SatXmlText.h"
#include "platform/Format.h"

namespace K = CFeCancSat;

using SatXmlCampos::atributo;

TCFeCancW::TCFeCancW(TCFeCanc &AOwner) : CFeCanc(AOwner)
{
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

QString TCFeCancW::ObterNomeArquivo() const
{
    // An ID of "CFe3524" gives "3524-can-cfe.xml"; an empty ID leaves only the suffix.
    return Format::onlyDigits(CFeCanc.infCFe.ID) + QLatin1String("-can-cfe.xml");
}

// The result is true only when no alert was raised. The XML is built to its end in either case and
// stays in Gerador.ArquivoFormatoXML, so a false result still leaves a text to inspect.
bool TCFeCancW::GerarXml(bool AApenasTagsAplicacao)
{
    // Set before anything is written, because completo() reads this member in the group writers as
    // well.
    ApenasTagsAplicacao = AApenasTagsAplicacao;
    Gerador.LayoutArquivoTXT.clear();
    Gerador.ArquivoFormatoTXT.clear();
    // Alerts left from an earlier run on the same writer would otherwise make this run return
    // false.
    Gerador.ListaDeAlertas.clear();
    Gerador.ArquivoFormatoXML = QLatin1String(SatXmlText::kDeclaracaoUTF8);
    if (Gerador.Opcoes.IdentarXML)
        Gerador.ArquivoFormatoXML += QLatin1String("\r\n");

    const K::TInfCFe &inf = CFeCanc.infCFe;
    Gerador.wGrupo(QStringLiteral("CFeCanc"));
    QString tag = QStringLiteral("infCFe");
    if (completo()) {
        // Two fixed decimals, so 0.1 is written as "0.10".
        tag += atributo(QStringLiteral("versao"), QString::number(inf.versao, 'f', 2));
        // The model holds the key without its prefix, so the prefix is put back here; dropping
        // non-digits first avoids doubling it if the ID already has one.
        tag += atributo(QStringLiteral("Id"), QLatin1String("CFe") + Format::onlyDigits(inf.ID));
    }
    // The one attribute common to both forms. It is written as held, so the caller must include
    // the "CFe" prefix in chCanc.
    tag += atributo(QStringLiteral("chCanc"), inf.chCanc);
    Gerador.wGrupo(tag);
    if (completo()) {
        // This pair is the infCFe date-time, described as that of the cancelled sale; the
        // date-time in ide is a separate one.
        Gerador.wCampo(tcDatCFe, QStringLiteral("A07"), QStringLiteral("dEmi"), 8, 8, 0,
                       inf.dEmi(), QStringLiteral("Data de emissão do CF-e cancelado"));
        Gerador.wCampo(tcHorCFe, QStringLiteral("A08"), QStringLiteral("hEmi"), 6, 6, 0,
                       inf.hEmi(), QStringLiteral("Hora de emissão do CF-e cancelado"));
    }
    GerarIde();
    GerarEmit();

    // The group tags are written in both forms; only the content depends on the form and the
    // layout.
    Gerador.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    // In a request the buyer's document appears only for layouts below 0.07. With versao at 0.06,
    // or at 0 after Clear, it is written; at 0.07 the request has an empty dest.
    if (inf.versao < 0.07 || completo())
        Gerador.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"),
                              CFeCanc.Dest.CNPJCPF, false);
    Gerador.wGrupo(QStringLiteral("/dest"));

    // As with dest, a request keeps the group but leaves out the amount.
    Gerador.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("W11"), QStringLiteral("vCFe"), 1, 15, 1,
                       CFeCanc.Total.vCFe, QStringLiteral("Valor Total do CF-e"));
    Gerador.wGrupo(QStringLiteral("/total"));

    GerarObsFisco();
    Gerador.wGrupo(QStringLiteral("/infCFe"));

    TSignature &assinatura = CFeCanc.signature;
    // The three signature values are tested together. If just one or two are filled, both cheia
    // and vazia are false, and then only taSempre writes the signature.
    const bool cheia = !assinatura.DigestValue.isEmpty() && !assinatura.SignatureValue.isEmpty()
        && !assinatura.X509Certificate.isEmpty();
    const bool vazia = assinatura.DigestValue.isEmpty() && assinatura.SignatureValue.isEmpty()
        && assinatura.X509Certificate.isEmpty();
    const bool gerar = Opcoes.GerarTagAssinatura == taSempre
        || (Opcoes.GerarTagAssinatura == taSomenteSeAssinada && cheia)
        || (Opcoes.GerarTagAssinatura == taSomenteParaNaoAssinada && vazia);
    if (gerar) {
        // Overwrites the URI held in the document, so that the reference matches the Id attribute:
        // "#CFe" and the same digits.
        assinatura.URI = QLatin1String("#CFe") + Format::onlyDigits(inf.ID);
        // The signature has its own generator, so the layout options are copied to make its text
        // match the surrounding XML.
        assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        assinatura.Gerador.Opcoes.TamanhoIdentacao = Gerador.Opcoes.TamanhoIdentacao;
        assinatura.GerarXML();
        // Inserted after infCFe is closed, which makes the signature a sibling of that group
        // inside CFeCanc.
        Gerador.wTexto(assinatura.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/CFeCanc"));
    // Covers alerts raised by the group writers too, since they share this Gerador.
    return Gerador.ListaDeAlertas.isEmpty();
}

// A request gets only the software house's CNPJ, signAC and the checkout number; the key parts,
// the date-time and the QR code signature belong to the complete form.
void TCFeCancW::GerarIde()
{
    const K::Tide &ide = CFeCanc.ide;
    Gerador.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    if (completo()) {
        Gerador.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, ide.cUF,
                       QStringLiteral("Código do UF (Unidade da Federação)"));
        // The field above is written even when the code is not a known state; this check only adds
        // an alert.
        if (!ValidarCodigoUF(ide.cUF))
            Gerador.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"),
                            QStringLiteral("Código do UF (Unidade da Federação)"),
                            QStringLiteral("Conteúdo inválido"));
        // Sent as text padded with zeros, since as a number 123 would lose the leading zeros of
        // "000123".
        Gerador.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("cNF"), 6, 6, 1,
                       IntToStrZeros(ide.cNF, 6), QStringLiteral("Código numérico aleatório"));
        Gerador.wCampo(tcInt, QStringLiteral("B04"), QStringLiteral("mod"), 2, 2, 1, ide.modelo,
                       QStringLiteral("Modelo do Documento Fiscal"));
        Gerador.wCampo(tcInt, QStringLiteral("B05"), QStringLiteral("nserieSAT"), 9, 9, 1,
                       ide.nserieSAT, QStringLiteral("Número de série do equipamento SAT"));
        Gerador.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("nCFe"), 6, 6, 1, ide.nCFe,
                       QStringLiteral("Número do Cupom Fiscal Eletronico"));
        Gerador.wCampo(tcDatCFe, QStringLiteral("B07"), QStringLiteral("dEmi"), 8, 8, 1,
                       ide.dEmi(), QStringLiteral("Data de emissão"));
        Gerador.wCampo(tcHorCFe, QStringLiteral("B08"), QStringLiteral("hEmi"), 6, 6, 0,
                       ide.hEmi(), QStringLiteral("Hora de emissão"));
        Gerador.wCampo(tcInt, QStringLiteral("B09"), QStringLiteral("cDV"), 1, 1, 1, ide.cDV,
                       QStringLiteral("Dígito Verificador da Chave de Acesso"));
    }
    // This CNPJ is that of the software house; the issuer's goes out in GerarEmit.
    Gerador.wCampoCNPJCPF(QStringLiteral("B10"), QStringLiteral("B10"), ide.CNPJ);
    Gerador.wCampo(tcStr, QStringLiteral("B11"), QStringLiteral("signAC"), 344, 344, 1,
                   ide.signAC, QStringLiteral("Assinatura do Aplicativo Comercial"));
    if (completo())
        Gerador.wCampo(tcStr, QStringLiteral("B12"), QStringLiteral("assinaturaQRCODE"), 441, 441,
                       1, ide.assinaturaQRCODE,
                       QStringLiteral("Assinatura digital para uso em QRCODE"));
    Gerador.wCampo(tcInt, QStringLiteral("B13"), QStringLiteral("numeroCaixa"), 3, 3, 1,
                   ide.numeroCaixa, QStringLiteral("Número do Caixa ao qual o SAT está conectado"));
    Gerador.wGrupo(QStringLiteral("/ide"));
}

// The issuer's data is left out of a request, which then carries an empty emit group.
void TCFeCancW::GerarEmit()
{
    Gerador.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    if (completo()) {
        const K::TEmit &emitente = CFeCanc.Emit;
        const K::TenderEmit &e = emitente.EnderEmit;
        Gerador.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02"), emitente.CNPJ);
        Gerador.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 1,
                       emitente.xNome, QStringLiteral("Razão Social ou Nome do emitente"));
        Gerador.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0,
                       emitente.xFant, QStringLiteral("Nome fantasia"));
        Gerador.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
        Gerador.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1, e.xLgr,
                       QStringLiteral("Logradouro"));
        // With the option on, a number of one or two digits is padded to three, such as "7" to
        // "007". TCFeCanc::GerarXML does not set this option, so the default in TCFeWOpcoes
        // applies.
        Gerador.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 1,
                       CompletarTresDigitos(Opcoes.AjustarTagNro, e.nro),
                       QStringLiteral("Número"));
        Gerador.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, e.xCpl,
                       QStringLiteral("Complemento"));
        Gerador.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 1,
                       e.xBairro, QStringLiteral("Bairro"));
        Gerador.wCampo(tcStr, QStringLiteral("C10"), QStringLiteral("xMun"), 2, 60, 1, e.xMun,
                       QStringLiteral("Nome do município"));
        Gerador.wCampo(tcInt, QStringLiteral("C11"), QStringLiteral("CEP"), 8, 8, 1, e.CEP,
                       QStringLiteral("Código do CEP"));
        Gerador.wGrupo(QStringLiteral("/enderEmit"));
        // Punctuation is dropped, so "123.456.789" goes out as "123456789"; IM below is written as
        // held.
        Gerador.wCampo(tcStr, QStringLiteral("C12"), QStringLiteral("IE"), 2, 14, 1,
                       Format::onlyDigits(emitente.IE), QStringLiteral("Inscrição Estadual"));
        Gerador.wCampo(tcStr, QStringLiteral("C13"), QStringLiteral("IM"), 1, 15, 0, emitente.IM,
                       QStringLiteral("Inscrição Municipal"));
    }
    Gerador.wGrupo(QStringLiteral("/emit"));
}

// With no notes the infAdic group is left out altogether. With notes, a request still gets the
// opening and closing tags but none of the notes.
void TCFeCancW::GerarObsFisco()
{
    const K::TobsFiscoCollection &lista = CFeCanc.InfAdic.obsFisco;
    if (lista.Count() == 0)
        return;
    // Chooses the field identifier by layout: Z04 below 0.08, ZA02 from 0.08 on. It labels the
    // alerts and the group and does not alter the tag names.
    const QString idGrupo = CFeCanc.infCFe.versao < 0.08 ? QStringLiteral("Z04")
                                                          : QStringLiteral("ZA02");
    Gerador.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    if (completo()) {
        // An eleventh note raises one alert for the list, but the loop below still writes the
        // whole list.
        if (lista.Count() > 10)
            Gerador.wAlerta(QStringLiteral("Z03"), QStringLiteral("obsFisco"),
                            QStringLiteral("Observações de interesse do fisco"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido "
                                           "- Máximo 10"));
        for (const K::TobsFiscoCollectionItem &obs : lista) {
            // Trimmed before the checks, so a name made only of blanks counts as empty and outer
            // blanks do not count towards the limit of 20.
            const QString campo = obs.xCampo.trimmed();
            if (campo.size() > 20)
                Gerador.wAlerta(idGrupo, QStringLiteral("xCampo"),
                                QStringLiteral("Identificação do Campo"),
                                QStringLiteral("Tamanho maior que o máximo permitido"));
            if (campo.isEmpty())
                Gerador.wAlerta(idGrupo, QStringLiteral("xCampo"),
                                QStringLiteral("Identificação do Campo"),
                                QStringLiteral("Nenhum valor informado"));
            // The name travels as an attribute of the group tag, outside wCampo, which is why its
            // length and presence are checked by hand above.
            Gerador.wGrupo(QStringLiteral("obsFisco") + atributo(QStringLiteral("xCampo"), campo),
                           idGrupo);
            Gerador.wCampo(tcStr, QStringLiteral("Z05"), QStringLiteral("xTexto"), 1, 60, 1,
                           obs.xTexto, QStringLiteral("Conteúdo do Campo"));
            Gerador.wGrupo(QStringLiteral("/obsFisco"));
        }
    }
    Gerador.wGrupo(QStringLiteral("/infAdic"));
}

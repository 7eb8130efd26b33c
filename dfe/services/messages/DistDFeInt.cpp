/*
 * Writes the request that asks for distributed fiscal documents and unpacks the answer's documents
 * into typed records. The request carries one of three queries, chosen by which of its fields are
 * filled. On the way back, LerXml reads the answer's header, then takes each docZip group through
 * Base64 decoding and bounded inflation, and hands the resulting XML to lerDocumento, which
 * recognises its kind and fills the matching record. Both sides build element names from
 * configured prefixes or from tpDFe, so the same code serves several document types.
 * Leitor.Arquivo must hold the answer before LerXml runs; LerXMLFromFile does that itself.
 */
#include "dfe/services/messages/DistDFeInt.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/services/messages/MessageSupport.h"
#include "platform/Compression.h"

#include <QRegularExpression>

using namespace MessageSupport;

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString comDeclaracao(const QString &grupo)
{
    // A group that already starts with a declaration is returned as it is, because a second
    // declaration would make the XML malformed.
    return grupo.startsWith(QLatin1String("<?xml")) ? grupo : kDeclaracao + grupo;
}

// The integer value of an NSU written with exactly fifteen digits (0 when it is no number).
QString nsu15(const QString &texto)
{
    bool ok = false;
    // Surrounding blanks are dropped before the conversion: " 123 " becomes "000000000000123",
    // while an empty text fails to convert and becomes fifteen zeros.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return IntToStrZeros(ok ? n : 0, 15);
}

} // namespace

TDistDFeInt::TDistDFeInt(const QString &AVersao, const QString &ANameSpace,
                         const QString &AtagGrupoMsg, const QString &AtagconsChDFe,
                         const QString &AtagchDFe, bool AGerarcUFAutor)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg),
      tagconsChDFe(AtagconsChDFe), tagchDFe(AtagchDFe), GerarcUFAutor(AGerarcUFAutor)
{
}

bool TDistDFeInt::GerarXML()
{
    TGerador &g = Gerador;
    g.ArquivoFormatoXML.clear();
    // The optional wrapper is opened before distDFeInt and closed after it under the same
    // condition; both tests must change together or the tags no longer pair up.
    if (!tagGrupoMsg.isEmpty())
        g.wGrupo(tagGrupoMsg);
    g.wGrupo(raiz(QStringLiteral("distDFeInt"), NameSpace, Versao));
    g.wCampo(tcStr, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1,
             TipoAmbienteToStr(tpAmb), QStringLiteral("Identificação do Ambiente"));
    if (GerarcUFAutor)
        g.wCampo(tcInt, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2, 2, 0, cUFAutor,
                 QStringLiteral("Sigla da UF"));
    g.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), CNPJCPF);

    // Exactly one query group is written, in this order of precedence: a filled NSU wins over
    // Chave, and Chave wins over ultNSU. With all three empty the request is a distNSU with
    // fifteen zeros, since nsu15 turns an empty ultNSU into 0.
    if (!NSU.isEmpty()) {
        g.wGrupo(QStringLiteral("consNSU"));
        g.wCampo(tcStr, QStringLiteral("A10"), QStringLiteral("NSU"), 1, 15, 1, nsu15(NSU),
                 QStringLiteral("NSU específico"));
        g.wGrupo(QStringLiteral("/consNSU"));
    } else if (!Chave.isEmpty()) {
        g.wGrupo(tagconsChDFe);
        g.wCampo(tcStr, QStringLiteral("A12"), tagchDFe, 44, 44, 1, Chave,
                 QStringLiteral("Chave do DFe"));
        // The key is written even when it fails validation; the alert is what makes GerarXML
        // return false, so the caller must look at the result before using the text.
        if (!ValidarChaveAcesso(Chave))
            g.wAlerta(QStringLiteral("A12"), tagchDFe, QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave do DFe inválida"));
        g.wGrupo(QLatin1Char('/') + tagconsChDFe);
    } else {
        g.wGrupo(QStringLiteral("distNSU"));
        g.wCampo(tcStr, QStringLiteral("A08"), QStringLiteral("ultNSU"), 1, 15, 1, nsu15(ultNSU),
                 QStringLiteral("Último NSU recebido pela Empresa"));
        g.wGrupo(QStringLiteral("/distNSU"));
    }
    g.wGrupo(QStringLiteral("/distDFeInt"));
    if (!tagGrupoMsg.isEmpty())
        g.wGrupo(QLatin1Char('/') + tagGrupoMsg);
    return g.ListaDeAlertas.isEmpty();
}

QString TDistDFeInt::ObterNomeArquivo() const
{
    // The stamp comes from the local clock and has a resolution of one second, so two calls within
    // the same second give the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
        + QLatin1String("-con-dist-dfe.xml");
}

TRetDistDFeInt::TRetDistDFeInt(const QString &AtpDFe) : tpDFe(AtpDFe) {}

bool TRetDistDFeInt::LerXMLFromFile(const QString &CaminhoArquivo)
{
    Leitor.Arquivo = FiscalText::readTextFile(CaminhoArquivo);
    return LerXml();
}

bool TRetDistDFeInt::LerXml()
{
    try {
        // The raw answer is kept before the root is looked for, so XML holds the received text
        // even when this returns false.
        XML = Leitor.Arquivo;
        if (Leitor.rExtrai(1, QStringLiteral("retDistDFeInt")).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        dhResp = dataHora(Leitor, QStringLiteral("dhResp"));
        ultNSU = str(Leitor, QStringLiteral("ultNSU"));
        maxNSU = str(Leitor, QStringLiteral("maxNSU"));

        // The last argument of rExtrai is the occurrence, counted from 1. The first empty result
        // ends the loop, so an answer without documents simply adds nothing.
        for (int n = 1;; ++n) {
            const QString grupo = Leitor.rExtrai(2, QStringLiteral("docZip"), QString(), n);
            if (grupo.isEmpty())
                break;
            // The item joins the list before its content is decoded. If decoding fails, the list
            // therefore still holds this item with its NSU, schema and InfZip, but with an empty
            // XML.
            TdocZipCollectionItem &item = *docZip.New();
            item.NSU = Leitor.rAtributo(QStringLiteral("NSU")).toString();
            item.schema = StrToSchemaDFe(Leitor.rAtributo(QStringLiteral("schema")).toString());
            // Cuts out the text between the end of the opening tag and the closing tag. For
            // <docZip NSU="1">QUJD</docZip> the first ">" is at 15, so inicio is 16, fim is 20 and
            // the four characters QUJD remain.
            const qsizetype inicio = grupo.indexOf(QLatin1Char('>')) + 1;
            const qsizetype fim = grupo.indexOf(QLatin1String("</docZip"));
            item.InfZip = grupo.mid(inicio, fim - inicio);

            static const QRegularExpression brancos(QStringLiteral("\\s+"));
            // Line breaks and blanks inside the Base64 have to go first, because the strict
            // decoding below stops at any character outside the alphabet. The removal works on a
            // copy, so InfZip stays as received.
            const QByteArray base64 = QString(item.InfZip).remove(brancos).toLatin1();
            const auto decodificado =
                QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decodificado)
                throw Error(QStringLiteral("O documento do NSU %1 não está em Base64")
                                .arg(item.NSU));
            QByteArray documento;
            try {
                // The limit bounds the inflated size, not the received one, since a small
                // compressed text can expand enormously. LimitError has its own handler so that
                // the message can name the NSU and the limit: 16 * 1024 * 1024 bytes divided by
                // 1024 * 1024 gives 16 MB.
                documento = Compression::inflate(*decodificado, kTamanhoMaximoDocumento);
            } catch (const Compression::LimitError &) {
                throw Error(QStringLiteral("O documento do NSU %1 excede o limite de %2 MB ao "
                                           "ser descompactado")
                                .arg(item.NSU)
                                .arg(kTamanhoMaximoDocumento / (1024 * 1024)));
            }
            lerDocumento(item, QString::fromUtf8(documento));
        }
        return true;
    } catch (const std::exception &e) {
        // Failures derived from std::exception leave as Error with their text kept, so a caller
        // has one type to handle. Documents read before the failure stay in docZip.
        throw Error(QString::fromUtf8(e.what()));
    }
}

// Tries four kinds of root in turn, with names made from tpDFe: for "NFe" they are resNFe,
// resEvento, nfeProc and procEventoNFe. The tests are independent, not a chain of else branches. A
// document matching none of them leaves item.XML empty and the records at their defaults.
void TRetDistDFeInt::lerDocumento(TdocZipCollectionItem &item, const QString &documento)
{
    TLeitor doc;
    doc.Arquivo = documento;
    bool ok = false;

    QString grupo = doc.rExtrai(1, QLatin1String("res") + tpDFe);
    if (!grupo.isEmpty()) {
        item.XML = comDeclaracao(grupo);
        TresDFe &r = item.resDFe;
        r.chDFe = str(doc, QLatin1String("ch") + tpDFe);
        r.CNPJCPF = doc.rCampoCNPJCPF();
        r.xNome = str(doc, QStringLiteral("xNome"));
        r.IE = str(doc, QStringLiteral("IE"));
        r.dhEmi = dataHora(doc, QStringLiteral("dhEmi"));
        r.tpNF = StrToTipoNFe(ok, str(doc, QStringLiteral("tpNF")));
        r.vNF = moeda(doc, QStringLiteral("vNF"));
        r.digVal = str(doc, QStringLiteral("digVal"));
        r.dhRecbto = dataHora(doc, QStringLiteral("dhRecbto"));
        r.nProt = str(doc, QStringLiteral("nProt"));
        r.cSitDFe = StrToSituacaoDFe(ok, str(doc, QLatin1String("cSit") + tpDFe));
    }

    grupo = doc.rExtrai(1, QStringLiteral("resEvento"));
    if (!grupo.isEmpty()) {
        item.XML = comDeclaracao(grupo);
        TresEvento &r = item.resEvento;
        r.cOrgao = inteiro(doc, QStringLiteral("cOrgao"));
        r.CNPJCPF = doc.rCampoCNPJCPF();
        r.chDFe = str(doc, QLatin1String("ch") + tpDFe);
        r.dhEvento = dataHora(doc, QStringLiteral("dhEvento"));
        r.tpEvento = tpEventoNFe(str(doc, QStringLiteral("tpEvento")));
        r.nSeqEvento = inteiro(doc, QStringLiteral("nSeqEvento"));
        r.xEvento = str(doc, QStringLiteral("xEvento"));
        r.dhRecbto = dataHora(doc, QStringLiteral("dhRecbto"));
        r.nProt = str(doc, QStringLiteral("nProt"));
    }

    // Only the prefix is lowered, as XML names are case-sensitive: "NFe" gives nfeProc and "CTe"
    // gives cteProc.
    grupo = doc.rExtrai(1, tpDFe.toLower() + QLatin1String("Proc"));
    if (!grupo.isEmpty()) {
        item.XML = comDeclaracao(grupo);
        TresDFe &r = item.resDFe;
        // The CT-e spells its group infCte, with a small "t", so it can't be built from tpDFe as
        // infNFe is.
        const QString inf = doc.rExtrai(2, tpDFe == QLatin1String("CTe")
                                               ? QStringLiteral("infCte")
                                               : QLatin1String("inf") + tpDFe);
        // The access key is taken from the group's Id attribute, where it follows the document
        // type. The marker Id="NFe is 7 characters long, so a match at position 20 makes the 44
        // characters of the key start at 27. Without a match chDFe is left alone.
        const QString marca = QLatin1String("Id=\"") + tpDFe;
        const qsizetype id = inf.indexOf(marca);
        if (id >= 0)
            r.chDFe = inf.mid(id + marca.size(), 44);
        // Each rExtrai moves the reader to another group, and the reads that follow refer to that
        // group. Selecting emit first is what makes the CNPJ, name and IE those of the issuer and
        // not of some other party in the document.
        if (!doc.rExtrai(2, QStringLiteral("emit")).isEmpty()) {
            r.CNPJCPF = doc.rCampoCNPJCPF();
            r.xNome = str(doc, QStringLiteral("xNome"));
            r.IE = str(doc, QStringLiteral("IE"));
        }
        if (!doc.rExtrai(2, QStringLiteral("ide")).isEmpty()) {
            r.dhEmi = dataHora(doc, QStringLiteral("dhEmi"));
            // Documents of the older layouts give the issue date alone.
            if (!r.dhEmi.isValid())
                r.dhEmi = QDateTime(data(doc, QStringLiteral("dEmi")), QTime(0, 0));
            r.tpNF = StrToTipoNFe(ok, str(doc, QStringLiteral("tpNF")));
        }
        if (!doc.rExtrai(2, QStringLiteral("total")).isEmpty()) {
            r.vNF = moeda(doc, QStringLiteral("vNF"));
            // vPrest is looked for only when vNF reads as zero, so a nonzero vNF is never
            // replaced.
            if (r.vNF.isZero() && !doc.rExtrai(3, QStringLiteral("vPrest")).isEmpty())
                r.vNF = moeda(doc, QStringLiteral("vTPrest"));
        }
        if (!doc.rExtrai(2, QStringLiteral("infProt")).isEmpty()) {
            r.digVal = str(doc, QStringLiteral("digVal"));
            r.dhRecbto = dataHora(doc, QStringLiteral("dhRecbto"));
            r.nProt = str(doc, QStringLiteral("nProt"));
            // The protocol's status code sets the situation. A code not listed leaves cSitDFe as
            // it was, which for a newly added item is snAutorizado.
            switch (inteiro(doc, QStringLiteral("cStat"))) {
            case 100: r.cSitDFe = snAutorizado; break;
            case 101: r.cSitDFe = snCancelado; break;
            case 110: r.cSitDFe = snDenegado; break;
            case 132: r.cSitDFe = snEncerrado; break;
            default: break;
            }
        }
    }

    grupo = doc.rExtrai(1, QLatin1String("procEvento") + tpDFe);
    if (!grupo.isEmpty()) {
        item.XML = comDeclaracao(grupo);
        TprocEvento &p = item.procEvento;
        p.Id = doc.rAtributo(QStringLiteral("Id")).toString();
        p.cOrgao = inteiro(doc, QStringLiteral("cOrgao"));
        p.tpAmb = MessageSupport::tpAmb(doc);
        p.CNPJ = str(doc, QStringLiteral("CNPJ"));
        p.chDFe = str(doc, QLatin1String("ch") + tpDFe);
        p.dhEvento = dataHora(doc, QStringLiteral("dhEvento"));
        p.tpEvento = tpEventoNFe(str(doc, QStringLiteral("tpEvento")));
        p.nSeqEvento = inteiro(doc, QStringLiteral("nSeqEvento"));
        p.verEvento = str(doc, QStringLiteral("verEvento"));
        // From here the reader stands on detEvento, so the event's own fields had to be read
        // above. The CTe and emit groups are then selected one level deeper, which keeps their
        // CNPJ, nProt and dates apart from those of the event.
        if (!doc.rExtrai(2, QStringLiteral("detEvento")).isEmpty()) {
            TprocEvento_DetEvento &d = p.detEvento;
            d.versao = doc.rAtributo(QStringLiteral("versao")).toString();
            d.nProt = str(doc, QStringLiteral("nProt"));
            d.xJust = str(doc, QStringLiteral("xJust"));
            d.xCorrecao = str(doc, QStringLiteral("xCorrecao"));
            d.descEvento = str(doc, QStringLiteral("descEvento"));
            if (!doc.rExtrai(3, QStringLiteral("CTe")).isEmpty()) {
                d.CTe.chCTe = str(doc, QStringLiteral("chCTe"));
                d.CTe.modal = StrToModal(ok, str(doc, QStringLiteral("modal")));
                d.CTe.dhEmi = dataHora(doc, QStringLiteral("dhEmi"));
                d.CTe.nProt = str(doc, QStringLiteral("nProt"));
                d.CTe.dhRecbto = dataHora(doc, QStringLiteral("dhRecbto"));
            }
            if (!doc.rExtrai(3, QStringLiteral("emit")).isEmpty()) {
                d.Emit.CNPJ = str(doc, QStringLiteral("CNPJ"));
                d.Emit.IE = str(doc, QStringLiteral("IE"));
                d.Emit.xNome = str(doc, QStringLiteral("xNome"));
            }
        }
        // The event's answer may be named with or without the document type. The second name is
        // tried only if the first is absent, and whichever is found stays selected, so the reads
        // below are the same for both.
        if (!doc.rExtrai(2, QStringLiteral("retEvento")).isEmpty()
            || !doc.rExtrai(2, QLatin1String("retEvento") + tpDFe).isEmpty()) {
            TprocEvento_RetInfEvento &r = p.RetinfEvento;
            r.Id = doc.rAtributo(QStringLiteral("Id")).toString();
            r.tpAmb = MessageSupport::tpAmb(doc);
            r.verAplic = str(doc, QStringLiteral("verAplic"));
            r.cOrgao = inteiro(doc, QStringLiteral("cOrgao"));
            r.cStat = inteiro(doc, QStringLiteral("cStat"));
            r.xMotivo = str(doc, QStringLiteral("xMotivo"));
            r.chDFe = str(doc, QLatin1String("ch") + tpDFe);
            r.tpEvento = tpEventoNFe(str(doc, QStringLiteral("tpEvento")));
            r.xEvento = str(doc, QStringLiteral("xEvento"));
            r.nSeqEvento = inteiro(doc, QStringLiteral("nSeqEvento"));
            r.CNPJDest = str(doc, QStringLiteral("CNPJDest"));
            r.dhRegEvento = dataHora(doc, QStringLiteral("dhRegEvento"));
            r.nProt = str(doc, QStringLiteral("nProt"));
        }
    }
}

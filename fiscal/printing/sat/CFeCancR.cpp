/*
 * Parses the XML of a cancellation into its TCFeCanc, group by group. The document is cleared
 * first, so a group that is absent from the text leaves its fields at their cleared values. The
 * signature comes last, read from the whole text and not from one of the groups.
 */
#include "fiscal/printing/sat/CFeCancR.h"

#include "fiscal/printing/sat/CFeCanc.h"
#include "fiscal/printing/sat/SatXmlCampos.h"

namespace K = CFeCancSat;

using SatXmlCampos::inteiro;
using SatXmlCampos::texto;

TCFeCancR::TCFeCancR(TCFeCanc &AOwner) : CFeCanc(AOwner) {}

// Returns true whatever was found, so a caller that needs to know if the text was a cancellation
// has to look at the fields, for instance an empty infCFe.ID.
bool TCFeCancR::LerXml()
{
    TLeitor &l = Leitor;
    CFeCanc.Clear();

    if (!l.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) {
        K::TInfCFe &inf = CFeCanc.infCFe;
        // Upper-casing first lets one removal handle any case of the prefix: "CFe3524" becomes
        // "3524".
        inf.ID = l.rAtributo(QStringLiteral("Id")).toString().toUpper().remove(QLatin1String("CFE"));
        QString versao = l.rAtributo(QStringLiteral("versao")).toString().trimmed();
        // Accepts a decimal comma, so "0,07" is read as 0.07; text that is no number gives 0.
        versao.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = versao.toDouble(&ok);
        inf.versao = ok ? v : 0;
        inf.chCanc = l.rAtributo(QStringLiteral("chCanc")).toString();
        inf.SetdEmi(l.rCampo(tcDatCFe, QStringLiteral("dEmi")).toDateTime());
        // Date and time arrive as separate tags; each setter replaces its own part and keeps the
        // other.
        inf.SethEmi(l.rCampo(tcHorCFe, QStringLiteral("hEmi")).toDateTime());
    }

    if (!l.rExtrai(1, QStringLiteral("ide")).isEmpty()) {
        K::Tide &ide = CFeCanc.ide;
        ide.cUF = inteiro(l, "cUF");
        ide.cNF = inteiro(l, "cNF");
        ide.modelo = inteiro(l, "mod");
        ide.nserieSAT = inteiro(l, "nserieSAT");
        ide.nCFe = inteiro(l, "nCFe");
        ide.SetdEmi(l.rCampo(tcDatCFe, QStringLiteral("dEmi")).toDateTime());
        ide.SethEmi(l.rCampo(tcHorCFe, QStringLiteral("hEmi")).toDateTime());
        ide.cDV = inteiro(l, "cDV");
        ide.CNPJ = l.rCampo(tcEsp, QStringLiteral("CNPJ")).toString();
        ide.signAC = texto(l, "signAC");
        ide.assinaturaQRCODE = texto(l, "assinaturaQRCODE");
        ide.numeroCaixa = inteiro(l, "numeroCaixa");
    }

    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        K::TEmit &emitente = CFeCanc.Emit;
        emitente.CNPJ = l.rCampoCNPJCPF();
        emitente.xNome = texto(l, "xNome");
        emitente.xFant = texto(l, "xFant");
        emitente.IE = texto(l, "IE");
        emitente.IM = texto(l, "IM");
        if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) {
            K::TenderEmit &e = emitente.EnderEmit;
            e.xLgr = texto(l, "xLgr");
            e.nro = texto(l, "nro");
            e.xCpl = texto(l, "xCpl");
            e.xBairro = texto(l, "xBairro");
            e.xMun = texto(l, "xMun");
            e.CEP = inteiro(l, "CEP");
        }
    }

    if (!l.rExtrai(1, QStringLiteral("dest")).isEmpty())
        CFeCanc.Dest.CNPJCPF = l.rCampoCNPJCPF();

    if (!l.rExtrai(1, QStringLiteral("total")).isEmpty())
        CFeCanc.Total.vCFe = Currency::fromDouble(l.rCampo(tcDe2, QStringLiteral("vCFe")).toDouble());

    if (!l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) {
        // Occurrences count from 1 and the loop ends at the first one not found.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), i).isEmpty(); ++i) {
            K::TobsFiscoCollectionItem *obs = CFeCanc.InfAdic.obsFisco.New();
            obs->xCampo = l.rAtributo(QStringLiteral("xCampo")).toString();
            obs->xTexto = texto(l, "xTexto");
        }
    }

    // Widens the reader's current group back to the whole text, since the last extraction left it
    // on a smaller part that does not hold the signature.
    l.Grupo = l.Arquivo;
    CFeCanc.signature.URI = l.rAtributo(QStringLiteral("Reference URI")).toString();
    CFeCanc.signature.DigestValue = texto(l, "DigestValue");
    CFeCanc.signature.SignatureValue = texto(l, "SignatureValue");
    CFeCanc.signature.X509Certificate = texto(l, "X509Certificate");
    return true;
}

/*
 * Fills a TCFe from the XML text in Leitor.Arquivo, group by group, by asking the reader to cut
 * out a group and then reading fields by tag. LerXml walks the top-level groups in order and hands
 * each item block to LerItem, which swaps the reader's text for that block; LerXml puts the full
 * text back afterwards. The infCFe group has to come first, because the versions read there decide
 * where later fields are looked for. The small helpers convert text to amounts, codes and
 * versions.
 */
#include "fiscal/printing/sat/CFeR.h"

#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/SatXmlCampos.h"
#include "platform/Exceptions.h"

namespace C = CFeSat;

using SatXmlCampos::inteiro;
using SatXmlCampos::texto;

namespace {

// The value passes through a double on its way to Currency, and an empty one converts to 0. The
// type defaults to two decimals; quantities and most rates pass tcDe4 instead.
Currency moeda(TLeitor &l, const char *tag, TpcnTipoCampo tipo = tcDe2)
{
    return Currency::fromDouble(l.rCampo(tipo, QLatin1String(tag)).toDouble());
}

// A code converted by its table; an unknown code gives the table's fallback.
template <typename E>
E codigo(TLeitor &l, const char *tag, E (*de)(bool &, const QString &))
{
    // The converter needs the flag, but its result is dropped, so a caller cannot tell an unknown
    // code from a real one. Callers that must keep a current value test the text before calling.
    bool ok = false;
    return de(ok, texto(l, tag));
}

// A version attribute: "," or "." as separator; the current value stays when it is missing
// or no number.
void versao(TLeitor &l, const char *nome, Currency &destino)
{
    bool ok = false;
    const Currency v = Currency::fromString(l.rAtributo(QLatin1String(nome)).toString().trimmed(),
                                            &ok);
    if (ok)
        destino = v;
}

} // namespace

// Only a reference is kept, so the TCFe has to outlive the reader.
TCFeR::TCFeR(TCFe &AOwner) : CFe(AOwner) {}

// The first argument of rExtrai is the nesting level: 1 searches the whole text, 2 and 3 search
// inside the group last cut at the level above. Field reads then apply to the group cut last, so
// an outer group's own fields are read before any inner group is extracted.
bool TCFeR::LerXml()
{
    TLeitor &l = Leitor;
    // A copy is needed because LerItem overwrites Arquivo while items are read.
    const QString documento = l.Arquivo;
    // The quote style of the versao attribute is taken for the whole text; LerItem uses it to
    // delimit nItem and to rebuild the det opening tag.
    const QChar aspas = documento.contains(QLatin1String("versao='")) ? QLatin1Char('\'')
                                                                       : QLatin1Char('"');
    // A complete CF-e replaces the document; a request is read over it.
    if (documento.contains(QLatin1String("<nserieSAT>")))
        CFe.Clear();

    if (!l.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) {
        // Only the key remains: upper-casing first lets one removal handle any casing of the
        // prefix, so "CFe3519" becomes "3519".
        CFe.infCFe.ID = l.rAtributo(QStringLiteral("Id")).toString().toUpper().remove(
            QLatin1String("CFE"));
        versao(l, "versao", CFe.infCFe.versao);
        versao(l, "versaoDadosEnt", CFe.infCFe.versaoDadosEnt);
        bool ok = false;
        const int sb = l.rAtributo(QStringLiteral("versaoSB")).toString().trimmed().toInt(&ok);
        if (ok)
            CFe.infCFe.versaoSB = sb;
    }

    if (!l.rExtrai(1, QStringLiteral("ide")).isEmpty()) {
        C::Tide &ide = CFe.ide;
        ide.cUF = inteiro(l, "cUF");
        ide.cNF = inteiro(l, "cNF");
        // The model is the one field here that keeps its current value when the tag is empty; the
        // others are assigned unconditionally.
        if (!texto(l, "mod").trimmed().isEmpty())
            ide.modelo = inteiro(l, "mod");
        ide.nserieSAT = inteiro(l, "nserieSAT");
        ide.nCFe = inteiro(l, "nCFe");
        ide.SetdEmi(l.rCampo(tcDatCFe, QStringLiteral("dEmi")).toDateTime());
        ide.SethEmi(l.rCampo(tcHorCFe, QStringLiteral("hEmi")).toDateTime());
        ide.cDV = inteiro(l, "cDV");
        ide.tpAmb = codigo(l, "tpAmb", StrToTipoAmbiente);
        ide.CNPJ = l.rCampo(tcEsp, QStringLiteral("CNPJ")).toString();
        ide.signAC = texto(l, "signAC");
        ide.assinaturaQRCODE = texto(l, "assinaturaQRCODE");
        ide.numeroCaixa = inteiro(l, "numeroCaixa");
    }

    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        C::TEmit &emitente = CFe.Emit;
        // Emitter data already in the document survives a blank or missing tag; only text with
        // content replaces it.
        const auto seInformado = [](QString &campo, const QString &valor) {
            if (!valor.trimmed().isEmpty())
                campo = valor;
        };
        seInformado(emitente.CNPJ, l.rCampoCNPJCPF());
        seInformado(emitente.xNome, texto(l, "xNome"));
        seInformado(emitente.xFant, texto(l, "xFant"));
        seInformado(emitente.IE, texto(l, "IE"));
        seInformado(emitente.IM, texto(l, "IM"));
        // Without this test a missing tag would put the table's fallback over the current regime.
        // The next two codes are guarded for the same reason.
        if (!texto(l, "cRegTrib").isEmpty())
            emitente.cRegTrib = codigo(l, "cRegTrib", StrToRegTrib);
        if (!texto(l, "cRegTribISSQN").isEmpty())
            emitente.cRegTribISSQN = codigo(l, "cRegTribISSQN", StrToRegTribISSQN);
        if (!texto(l, "indRatISSQN").isEmpty())
            emitente.indRatISSQN = codigo(l, "indRatISSQN", StrToindRatISSQN);
        // Unlike the emitter's own fields, the address is overwritten as a whole once its group is
        // present.
        if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) {
            C::TenderEmit &e = emitente.EnderEmit;
            e.xLgr = texto(l, "xLgr");
            e.nro = texto(l, "nro");
            e.xCpl = texto(l, "xCpl");
            e.xBairro = texto(l, "xBairro");
            e.xMun = texto(l, "xMun");
            e.CEP = inteiro(l, "CEP");
        }
    }

    if (!l.rExtrai(1, QStringLiteral("dest")).isEmpty()) {
        CFe.Dest.CNPJCPF = l.rCampoCNPJCPF();
        CFe.Dest.xNome = texto(l, "xNome");
    }

    if (!l.rExtrai(1, QStringLiteral("entrega")).isEmpty()) {
        C::TEntrega &e = CFe.Entrega;
        e.xLgr = texto(l, "xLgr");
        e.nro = texto(l, "nro");
        e.xCpl = texto(l, "xCpl");
        e.xBairro = texto(l, "xBairro");
        e.xMun = texto(l, "xMun");
        e.UF = texto(l, "UF");
    }

    // Items: each det block is cut out of the item region and read as a text of its own.
    const QString marcaItem = QStringLiteral("<det nItem=");
    const qsizetype inicioItens = documento.indexOf(marcaItem);
    if (inicioItens >= 0) {
        const qsizetype inicioTotal = documento.indexOf(QLatin1String("<total"));
        // With items at 500 and the total at 2000, the region is 1500 characters long. If no total
        // follows, the difference is negative, the length becomes 0 and no item is read.
        QString regiao = documento.mid(inicioItens, qMax<qsizetype>(0, inicioTotal - inicioItens));
        for (qsizetype p = regiao.indexOf(marcaItem); p >= 0; p = regiao.indexOf(marcaItem)) {
            const qsizetype fim = regiao.indexOf(QLatin1String("</det>"), p);
            // The 6 is the length of "</det>", so the block includes its closing tag. A block with
            // no closing tag takes the rest of the region.
            const QString bloco = fim < 0 ? regiao.mid(p) : regiao.mid(p, fim + 6 - p);
            // Cutting the block out lets the next search find the following item, and ends the
            // loop, since every pass removes at least the marker.
            regiao.remove(p, bloco.size());
            LerItem(aspas, bloco);
        }
        // The reader still holds the last item's text here; the level 1 searches below need the
        // full document.
        l.Arquivo = documento;
    }

    if (!l.rExtrai(1, QStringLiteral("total")).isEmpty()) {
        C::TTotal &t = CFe.Total;
        // Both amounts belong to total itself and are read before the searches below narrow the
        // reader to its inner groups.
        t.vCFe = moeda(l, "vCFe");
        t.vCFeLei12741 = moeda(l, "vCFeLei12741");
        if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
            C::TICMSTot &i = t.ICMSTot;
            i.vICMS = moeda(l, "vICMS");
            i.vProd = moeda(l, "vProd");
            i.vDesc = moeda(l, "vDesc");
            i.vPIS = moeda(l, "vPIS");
            i.vCOFINS = moeda(l, "vCOFINS");
            i.vPISST = moeda(l, "vPISST");
            i.vCOFINSST = moeda(l, "vCOFINSST");
            i.vOutro = moeda(l, "vOutro");
        }
        if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
            C::TISSQNtot &i = t.ISSQNtot;
            i.vBC = moeda(l, "vBC");
            i.vISS = moeda(l, "vISS");
            i.vPIS = moeda(l, "vPIS");
            i.vCOFINS = moeda(l, "vCOFINS");
            i.vPISST = moeda(l, "vPISST");
            i.vCOFINSST = moeda(l, "vCOFINSST");
        }
        if (!l.rExtrai(2, QStringLiteral("DescAcrEntr")).isEmpty()) {
            t.DescAcrEntr.vDescSubtot = moeda(l, "vDescSubtot");
            t.DescAcrEntr.vAcresSubtot = moeda(l, "vAcresSubtot");
        }
    }

    if (!l.rExtrai(1, QStringLiteral("pgto")).isEmpty()) {
        CFe.Pagto.vTroco = moeda(l, "vTroco");
        // The last argument picks the occurrence, counted from 1; the first empty result ends the
        // list.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("MP"), QString(), i).isEmpty(); ++i) {
            C::TMPCollectionItem *mp = CFe.Pagto.New();
            mp->cMP = codigo(l, "cMP", StrToCodigoMP);
            mp->vMP = moeda(l, "vMP");
            mp->cAdmC = inteiro(l, "cAdmC");
        }
    }

    // Currency holds four decimals, so raw 800 is 800 / 10000 = 0.08.
    const Currency versao008 = Currency::fromRaw(800);
    if (!l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) {
        CFe.InfAdic.infCpl = texto(l, "infCpl");
        // Below 0.08 the obsFisco entries sit inside infAdic. They are stored there and copied to
        // CFe.obsFisco, so that list is filled under either layout.
        if (CFe.infCFe.versao < versao008) {
            for (int i = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), i).isEmpty();
                 ++i) {
                C::TobsFiscoCollectionItem *obs = CFe.InfAdic.obsFisco.New();
                obs->xCampo = l.rAtributo(QStringLiteral("xCampo")).toString();
                obs->xTexto = texto(l, "xTexto");
                *CFe.obsFisco.New() = *obs;
            }
        }
    }
    // From 0.08 on, obsFisco is a level 1 group, so this is tested outside the infAdic block and
    // works without that group. When the XML gives no usable versao, the value already in the
    // document decides.
    if (CFe.infCFe.versao >= versao008) {
        for (int i = 1; !l.rExtrai(1, QStringLiteral("obsFisco"), QString(), i).isEmpty(); ++i) {
            C::TobsFiscoCollectionItem *obs = CFe.obsFisco.New();
            obs->xCampo = l.rAtributo(QStringLiteral("xCampo")).toString();
            obs->xTexto = texto(l, "xTexto");
        }
    }

    // The signature fields are read without cutting out a group, so the current group is set to
    // the full text; otherwise they would be sought in whatever was extracted last.
    l.Grupo = l.Arquivo;
    CFe.signature.URI = l.rAtributo(QStringLiteral("Reference URI")).toString();
    CFe.signature.DigestValue = texto(l, "DigestValue");
    CFe.signature.SignatureValue = texto(l, "SignatureValue");
    CFe.signature.X509Certificate = texto(l, "X509Certificate");
    return true;
}

// Reads one det block into a new entry of CFe.Det. Leitor.Arquivo is left holding the block, so
// the caller must restore it.
void TCFeR::LerItem(const QChar &aspas, const QString &bloco)
{
    TLeitor &l = Leitor;
    // "nItem=" has 6 characters and the seventh skips the opening quote. In <det nItem="12"> the
    // name starts at 5, p is 12, the closing quote is at 14, and the two characters between give
    // "12".
    const qsizetype p = bloco.indexOf(QLatin1String("nItem=")) + 7;
    const QString numeroTexto = bloco.mid(p, bloco.indexOf(aspas, p) - p);
    bool ok = false;
    const int numero = numeroTexto.toInt(&ok);
    // The check comes before Det.New(), so a bad number adds no empty item.
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um número inteiro válido").arg(numeroTexto));

    l.Arquivo = QLatin1String("Item ") + bloco;
    // The opening tag carries its attribute, as in det nItem="12", so the closing name is given
    // separately. The number's original text is used, not the parsed integer, to match the block
    // literally.
    l.rExtrai(1, QLatin1String("det nItem=") + aspas + numeroTexto + aspas, QStringLiteral("det"));
    C::TDetCollectionItem *item = CFe.Det.New();
    item->nItem = numero;
    item->infAdProd = texto(l, "infAdProd");

    if (!l.rExtrai(2, QStringLiteral("prod")).isEmpty()) {
        C::TProd &p = item->Prod;
        p.cProd = texto(l, "cProd");
        p.cEAN = texto(l, "cEAN");
        p.xProd = texto(l, "xProd");
        p.NCM = texto(l, "NCM");
        // CEST is read only from input layout 0.08 on; below that the new item keeps its initial
        // value.
        if (CFe.infCFe.versaoDadosEnt >= Currency::fromRaw(800))
            p.CEST = texto(l, "CEST");
        p.CFOP = l.rCampo(tcEsp, QStringLiteral("CFOP")).toString();
        p.uCom = texto(l, "uCom");
        p.qCom = moeda(l, "qCom", tcDe4);
        // The unit price is asked for with ten decimals and stays a double, as Currency would drop
        // the digits after the fourth.
        p.vUnCom = l.rCampo(tcDe10, QStringLiteral("vUnCom")).toDouble();
        p.vProd = moeda(l, "vProd");
        p.vDesc = moeda(l, "vDesc");
        p.vOutro = moeda(l, "vOutro");
        p.vItem = moeda(l, "vItem");
        p.vRatDesc = moeda(l, "vRatDesc");
        p.vRatAcr = moeda(l, "vRatAcr");
        p.indRegra = codigo(l, "indRegra", StrToindRegra);
        // No tag is read for this flag; it follows from the rounding rule and is true only for
        // irTruncamento.
        p.EhCombustivel = p.indRegra == irTruncamento;
        for (int i = 1; !l.rExtrai(3, QStringLiteral("obsFiscoDet"), QString(), i).isEmpty();
             ++i) {
            C::TobsFiscoDetCollectionItem *obs = p.obsFiscoDet.New();
            obs->xCampoDet = l.rAtributo(QStringLiteral("xCampoDet")).toString();
            obs->xTextoDet = texto(l, "xTextoDet");
        }
    }

    if (!l.rExtrai(2, QStringLiteral("imposto")).isEmpty()) {
        C::TImposto &imp = item->Imposto;
        // This amount belongs to imposto itself, so it is read before the level 3 searches for the
        // single taxes.
        imp.vItem12741 = moeda(l, "vItem12741");
        if (!l.rExtrai(3, QStringLiteral("ICMS")).isEmpty()) {
            imp.ICMS.orig = codigo(l, "Orig", StrToOrigemMercadoria);
            imp.ICMS.CST = codigo(l, "CST", StrToCSTIcms);
            bool ok = false;
            // Going through an integer drops leading zeros and padding before the table lookup, so
            // "0102" is looked up as "102".
            imp.ICMS.CSOSN = StrToCSOSNIcms(ok, QString::number(inteiro(l, "CSOSN")));
            imp.ICMS.pICMS = moeda(l, "pICMS");
            imp.ICMS.vICMS = moeda(l, "vICMS");
        }
        if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
            imp.PIS.CST = codigo(l, "CST", StrToCstPis);
            // Both ways of charging are read, base with percentage and quantity with rate per
            // unit, without checking which one the CST calls for. COFINS below does the same.
            imp.PIS.vBC = moeda(l, "vBC");
            imp.PIS.pPIS = moeda(l, "pPIS", tcDe4);
            imp.PIS.vPIS = moeda(l, "vPIS");
            imp.PIS.qBCProd = moeda(l, "qBCProd", tcDe4);
            imp.PIS.vAliqProd = moeda(l, "vAliqProd", tcDe4);
        }
        // The ST group has no CST of its own here, only base, rates and value.
        if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
            imp.PISST.vBc = moeda(l, "vBC");
            imp.PISST.pPis = moeda(l, "pPIS", tcDe4);
            imp.PISST.qBCProd = moeda(l, "qBCProd", tcDe4);
            imp.PISST.vAliqProd = moeda(l, "vAliqProd", tcDe4);
            imp.PISST.vPIS = moeda(l, "vPIS");
        }
        if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
            imp.COFINS.CST = codigo(l, "CST", StrToCstCofins);
            imp.COFINS.vBC = moeda(l, "vBC");
            imp.COFINS.pCOFINS = moeda(l, "pCOFINS", tcDe4);
            imp.COFINS.qBCProd = moeda(l, "qBCProd", tcDe4);
            imp.COFINS.vAliqProd = moeda(l, "vAliqProd", tcDe4);
            imp.COFINS.vCOFINS = moeda(l, "vCOFINS");
        }
        if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
            imp.COFINSST.vBC = moeda(l, "vBC");
            imp.COFINSST.pCOFINS = moeda(l, "pCOFINS", tcDe4);
            imp.COFINSST.qBCProd = moeda(l, "qBCProd", tcDe4);
            imp.COFINSST.vAliqProd = moeda(l, "vAliqProd", tcDe4);
            imp.COFINSST.vCOFINS = moeda(l, "vCOFINS");
        }
        if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
            C::TISSQN &iss = imp.ISSQN;
            iss.vDeducISSQN = moeda(l, "vDeducISSQN");
            iss.vBC = moeda(l, "vBC");
            // This rate uses the default two decimals, like pICMS, while the PIS and COFINS rates
            // use four.
            iss.vAliq = moeda(l, "vAliq");
            iss.vISSQN = moeda(l, "vISSQN");
            iss.cMunFG = inteiro(l, "cMunFG");
            iss.cListServ = texto(l, "cListServ");
            iss.cServTribMun = texto(l, "cServTribMun");
            iss.cNatOp = inteiro(l, "cNatOp");
            iss.indIncFisc = codigo(l, "indIncFisc", StrToindIncentivo);
        }
    }
}

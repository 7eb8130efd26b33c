/*
 * Fills NF-e and NFC-e models with fixed data and checks XML text against a schema through
 * libxml2. The three document builders start with cabecalho(), which sets the layout that
 * novoItem() reads, then add items, taxes, totals and payments. They append to the model they
 * receive, so it should be empty at the start. Amounts are typed in, not calculated, and some
 * later steps reach items by position, so the order in which items are added matters. The
 * time-zone configuration and the text behind errosXml() are shared by all callers.
 */
#pragma once

// Filled NF-e / NFC-e models for the writer and reader tests, and the checks they share.

#include "dfe/model/CheckDigit.h"
#include "dfe/model/NFe.h"
#include "dfe/model/NFeW.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/DFeUtilities.h"

#include <QDate>
#include <QString>
#include <cstdarg>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace nfe_teste {

// Quantities and percentages go through this as well as money, since the model holds them in the
// same type.
inline Currency c(double v)
{
    return Currency::fromDouble(v);
}

// The result has no fiscal offset of its own, as that comes from the configuration. Without a time
// it is midnight. A month or day out of range gives an invalid date and does not roll over.
inline QDateTime quando(int ano, int mes, int dia, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s));
}

// Fiscal date-times carry the offset of the configuration: tests fix it at -03:00.
inline void fusoFixo()
{
    // The setting is global and stays until something changes it, so tests that depend on it call
    // this again.
    TimeZoneConfGlobal().SetModoDeteccao(tzManual);
    TimeZoneConfGlobal().SetTimeZoneStr(QStringLiteral("-03:00"));
}

// The folder is a string literal supplied by the build and joined at compile time. schema("4.00",
// "x.xsd") ends in "/fiscal/schemas/nfe-4.00/x.xsd", under the test fixtures and not in the
// program's own schema folder.
inline QString schema(const QString &versao, const QString &arquivo)
{
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-") + versao
        + QLatin1Char('/') + arquivo;
}

// The static inside an inline function gives the whole program one buffer, without a source file
// to define it. It is not protected against use from several threads.
inline QString &errosXml()
{
    static QString erros;
    return erros;
}

// The signature is the one libxml2 asks of an error callback, with a printf format and its
// arguments. Text is appended because one validation can report several errors. A message longer
// than 1023 bytes is cut to fit the buffer.
inline void coletarErroXml(void *, const char *msg, ...)
{
    va_list args;
    va_start(args, msg);
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, msg, args);
    va_end(args);
    errosXml() += QString::fromUtf8(buffer);
}

// Empty when the text is well-formed and valid against the schema; else the reasons that
// libxml2 gives.
inline QString problemasXml(const QString &xml, const QString &schemaPath)
{
    // The buffer still holds the reasons of the previous call, which would make a valid document
    // look invalid if they were not cleared.
    QString &erros = errosXml();
    erros.clear();
    const QByteArray bytes = xml.toUtf8();
    // The options keep the parser off the network and stop it from printing. The reason for a
    // parse failure is therefore not collected, and a fixed text is returned. Nothing else has
    // been allocated at that point, so the early return has nothing to free.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "mem.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return QStringLiteral("XML mal formado");
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(schemaPath.toUtf8().constData());
    xmlSchemaPtr sch = xmlSchemaParse(pctx);
    xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(sch);
    // Errors and warnings share one callback, so a warning also makes the result non-empty.
    xmlSchemaSetValidErrors(vctx, coletarErroXml, coletarErroXml, nullptr);
    // A schema that failed to load is reported as such before any validation is tried. The last
    // branch covers a failed validation that left no message: without it the result would be
    // empty, which callers read as valid.
    if (!sch)
        erros = QStringLiteral("schema não carregado: ") + schemaPath;
    else if (xmlSchemaValidateDoc(vctx, doc) != 0 && erros.isEmpty())
        erros = QStringLiteral("inválido");
    // The validation context refers to the schema, so it is released first. These functions accept
    // null, so the same lines also serve when the schema did not load.
    xmlSchemaFreeValidCtxt(vctx);
    xmlSchemaFree(sch);
    xmlSchemaFreeParserCtxt(pctx);
    xmlFreeDoc(doc);
    // The return is by value, so the caller's text survives the clearing done by the next call.
    return erros;
}

// Gives the text between the first a and the next b after it, without the two marks. For "x[5]y"
// with "[" and "]", i is 1 and j is 3, so one character is taken from position 2: "5". A missing
// mark and an empty content both give an empty string.
inline QString entre(const QString &s, const QString &a, const QString &b)
{
    const qsizetype i = s.indexOf(a);
    if (i < 0)
        return QString();
    const qsizetype j = s.indexOf(b, i + a.size());
    return j < 0 ? QString() : s.mid(i + a.size(), j - i - a.size());
}

// Foreign-trade numbers are checked against the current year.
inline QString anoAtual()
{
    // The padding matters for years ending in 00 to 09: 2007 gives "07", not "7".
    return QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
}

inline QString numeroDI()
{
    // Two digits of the year and ten fixed ones make 12 digits.
    return anoAtual() + QStringLiteral("0000012345");
}

inline QString numeroRE()
{
    return anoAtual() + QStringLiteral("0123456001");
}

inline QString drawback()
{
    // The eight digits are the year and six fixed ones. The check digit is computed each time
    // because it changes with the year.
    const QString oito = anoAtual() + QStringLiteral("123456");
    return oito + QString::number(CheckDigit::modulo11(oito));
}

// The issuer's number is also used for the technical contact, and the client's for the carrier and
// the delivery place, so the same number appears in several groups of one document.
const QString kCNPJEmitente = QStringLiteral("11222333000181");
const QString kCNPJCliente = QStringLiteral("11444777000161");
const QString kCSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");

// Date, issuer, series and numeric code are those that cabecalho() uses, so chaveDe(65, 58) is the
// key of the model 65 invoice filled there. The same arguments always give the same key.
inline QString chaveDe(int modelo, int numero)
{
    return GerarChaveAcesso(35, quando(2019, 8, 10), kCNPJEmitente, 1, numero, 1, 12345678,
                            modelo);
}

inline TDetCollectionItem &novoItem(TNFe &nfe, const QString &descricao)
{
    // The layout version must already be set on the model, as the bar-code text depends on it. The
    // returned reference points into the model, and callers use it to add taxes or replace these
    // defaults.
    TDetCollectionItem &d = *nfe.Det.New();
    TProd &p = d.Prod;
    // The count is read after New(), so numbering starts at 1 and the first product code is 1001.
    p.nItem = nfe.Det.Count();
    p.cProd = QString::number(1000 + p.nItem);
    // "SEM GTIN" exists from layout 4.00; before it an item without a bar code has none.
    const QString semGtin = nfe.infNFe.Versao() >= 4.00 ? QStringLiteral("SEM GTIN") : QString();
    p.cEAN = semGtin;
    p.xProd = descricao;
    p.NCM = QStringLiteral("22021000");
    p.CFOP = QStringLiteral("5102");
    p.uCom = QStringLiteral("UN");
    // Two units at 10.5 give the 21 in vProd, the base from which most of the tax examples below
    // start.
    p.qCom = c(2);
    p.vUnCom = 10.5;
    p.vProd = c(21);
    p.cEANTrib = semGtin;
    p.uTrib = QStringLiteral("UN");
    p.qTrib = c(2);
    p.vUnTrib = 10.5;
    d.Imposto.vTotTrib = c(3.5);
    return d;
}

// The ICMS values of an item taxed in situation cst, including the 4.00-only blocks when
// the layout has them.
inline void icmsNormal(TICMS &i, TpcnCSTIcms cst, bool v400)
{
    // These fields are filled for every situation, even one that has no use for them, and the
    // blocks below add to them or overwrite them. The own tax is 21 x 18% = 3.78.
    i.orig = oeNacional;
    i.CST = cst;
    i.modBC = dbiValorOperacao;
    i.vBC = c(21);
    i.pICMS = c(18);
    i.vICMS = c(3.78);
    const bool st = cst == cst10 || cst == cst30 || cst == cst70 || cst == cst90
        || cst == cstPart10 || cst == cstPart90;
    // With a 40% margin the base is 21 x 1.40 = 29.40. The tax on it is 5.292, and taking off the
    // 3.78 already due leaves 1.51.
    if (st) {
        i.modBCST = dbisMargemValorAgregado;
        i.pMVAST = c(40);
        i.vBCST = c(29.4);
        i.pICMSST = c(18);
        i.vICMSST = c(1.51);
    }
    // The two Part situations are left out here and in the next block, so they get no FCP values
    // in any layout. The amount is 21 x 2% = 0.42.
    if (v400 && cst != cstPart10 && cst != cstPart90) {
        i.vBCFCP = c(21);
        i.pFCP = c(2);
        i.vFCP = c(0.42);
    }
    // As with the tax itself, the own part is deducted: 29.40 x 2% = 0.588, less 0.42, gives 0.17.
    if (v400 && st && cst != cstPart10 && cst != cstPart90) {
        i.vBCFCPST = c(29.4);
        i.pFCPST = c(2);
        i.vFCPST = c(0.17);
    }
    // Adds what is particular to a situation. cst00, cst10, cst41 and cst50 have no case and keep
    // the values set so far.
    switch (cst) {
    case cst20: case cst70:
        i.pRedBC = c(10);
        i.vICMSDeson = c(0.42);
        i.motDesICMS = mdiOutros;
        break;
    case cst30: case cst40: case cst90:
        i.vICMSDeson = c(1.5);
        i.motDesICMS = mdiOutros;
        break;
    // Half of the 3.78 is deferred, so 1.89 goes to vICMSDif and the other 1.89 replaces the vICMS
    // set at the top.
    case cst51:
        i.pRedBC = c(5);
        i.vICMSOp = c(3.78);
        i.pDif = c(50);
        i.vICMSDif = c(1.89);
        i.vICMS = c(1.89);
        break;
    case cstPart10: case cstPart90:
        i.pBCOp = c(100);
        i.UFST = QStringLiteral("RJ");
        break;
    // These situations describe tax withheld earlier. In the 4.00 block the effective base is 21
    // less 10% = 18.90, and 18% of it is 3.40.
    case cst60: case cstRep41: case cstRep60:
        i.vBCSTRet = c(21);
        i.vICMSSTRet = c(1.2);
        i.vBCSTDest = c(21);
        i.vICMSSTDest = c(2.1);
        if (v400) {
            i.pST = c(18);
            i.vICMSSubstituto = c(2.5);
            i.vBCFCPSTRet = c(21);
            i.pFCPSTRet = c(2);
            i.vFCPSTRet = c(0.42);
            i.pRedBCEfet = c(10);
            i.vBCEfet = c(18.9);
            i.pICMSEfet = c(18);
            i.vICMSEfet = c(3.4);
        }
        break;
    default:
        break;
    }
}

inline void icmsSimples(TICMS &i, TpcnCSOSNIcms csosn, bool v400)
{
    // The credit is set for every CSOSN, whether or not its group has a place for it: 21 x 2.5% =
    // 0.525, rounded to 0.53.
    i.orig = oeEstrangeiraAdquiridaBrasil;
    i.CSOSN = csosn;
    i.pCredSN = c(2.5);
    i.vCredICMSSN = c(0.53);
    // The margin is 35% here: 21 x 1.35 = 28.35, whose 18% is 5.103, less 3.78 of own tax, gives
    // 1.32. The FCP part follows the same path: 0.567 less 0.42 is 0.15.
    if (csosn == csosn201 || csosn == csosn202 || csosn == csosn203 || csosn == csosn900) {
        i.modBCST = dbisMargemValorAgregado;
        i.pMVAST = c(35);
        i.vBCST = c(28.35);
        i.pICMSST = c(18);
        i.vICMSST = c(1.32);
        if (v400) {
            i.vBCFCPST = c(28.35);
            i.pFCPST = c(2);
            i.vFCPST = c(0.15);
        }
    }
    // csosn900 is in the list above as well, so it ends up with both its own tax and the
    // substitution values.
    if (csosn == csosn900) {
        i.modBC = dbiValorOperacao;
        i.vBC = c(21);
        i.pICMS = c(18);
        i.vICMS = c(3.78);
    }
    if (csosn == csosn500) {
        i.vBCSTRet = c(21);
        i.vICMSSTRet = c(1.2);
        if (v400) {
            i.pST = c(18);
            i.vICMSSubstituto = c(2.5);
            i.vBCFCPSTRet = c(21);
            i.pFCPSTRet = c(2);
            i.vFCPSTRet = c(0.42);
            i.pRedBCEfet = c(10);
            i.vBCEfet = c(18.9);
            i.pICMSEfet = c(18);
            i.vICMSEfet = c(3.4);
        }
    }
}

inline void cabecalho(TNFe &nfe, double versao, int modelo)
{
    // The version comes first because items added later read it. Any model other than 55 is
    // treated as a consumer invoice by the choices below.
    nfe.infNFe.SetVersao(versao);
    TIde &ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = modelo == 55 ? 57 : 58;
    ide.dEmi = quando(2019, 8, 10, 14, 30);
    // Only model 55 gets a departure time; a consumer invoice keeps the field's initial value.
    if (modelo == 55)
        ide.dSaiEnt = quando(2019, 8, 10, 16, 0);
    ide.tpNF = tnSaida;
    // Model 55 is interstate because the issuer is in SP and destinatario() places the buyer in
    // RJ. Changing either state means changing this too.
    ide.idDest = modelo == 55 ? doInterestadual : doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = modelo == 55 ? tiRetrato : tiNFCe;
    ide.tpEmis = teNormal;
    ide.tpAmb = modelo == 55 ? taProducao : taHomologacao;
    ide.finNFe = fnNormal;
    ide.indFinal = modelo == 55 ? cfNao : cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = QStringLiteral("Brenta 1.0");

    TEmit &e = nfe.Emit;
    e.CNPJCPF = kCNPJEmitente;
    // The ampersand and the accent are there to exercise escaping and encoding, and the punctuated
    // telephone below to exercise the removal of its mask.
    e.xNome = QStringLiteral("Comércio Brenta & Filhos Ltda");
    e.xFant = QStringLiteral("Brenta");
    e.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    e.EnderEmit.nro = QStringLiteral("7");
    e.EnderEmit.xCpl = QStringLiteral("Sala 2");
    e.EnderEmit.xBairro = QStringLiteral("Centro");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("São Paulo");
    e.EnderEmit.UF = QStringLiteral("SP");
    // The postal code is a number, so its leading zero is lost: the eight digits 01001000 are held
    // as 1001000 and have to be padded when written.
    e.EnderEmit.CEP = 1001000;
    e.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
    e.IE = QStringLiteral("110042490114");
    e.IM = QStringLiteral("12345");
    e.CNAE = QStringLiteral("4711302");

    nfe.infRespTec.CNPJ = kCNPJEmitente;
    nfe.infRespTec.xContato = QStringLiteral("Equipe Brenta");
    nfe.infRespTec.email = QStringLiteral("suporte@brenta.com.br");
    nfe.infRespTec.fone = QStringLiteral("11999998888");

    // These are fixed texts, not computed from the document, so they fill the signature group but
    // do not verify.
    nfe.signature.DigestValue = QStringLiteral("MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=");
    nfe.signature.SignatureValue = QStringLiteral("QUJDREVGR0g=");
    nfe.signature.X509Certificate = QStringLiteral("QUJDREVGR0g=");
}

inline void destinatario(TNFe &nfe)
{
    TDest &d = nfe.Dest;
    d.CNPJCPF = kCNPJCliente;
    // The angle brackets must be escaped when written; left as they are they would break the XML.
    d.xNome = QStringLiteral("Cliente <Especial> Ltda");
    d.EnderDest.xLgr = QStringLiteral("Avenida Atlântica");
    d.EnderDest.nro = QStringLiteral("100");
    d.EnderDest.xBairro = QStringLiteral("Copacabana");
    d.EnderDest.cMun = 3304557;
    d.EnderDest.xMun = QStringLiteral("Rio de Janeiro");
    d.EnderDest.UF = QStringLiteral("RJ");
    d.EnderDest.CEP = 22010000;
    d.EnderDest.fone = QStringLiteral("2122223333");
    d.indIEDest = inContribuinte;
    d.IE = QStringLiteral("81234567");
    d.Email = QStringLiteral("compras@cliente.com.br");
}

inline void itensEspecificos(TNFe &nfe, bool v400)
{
    {
        // The four blocks append one item each, in the order vehicle, medicine, fuel and weapon.
        // The braces let them reuse the same variable names.
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Automóvel 0 km"));
        icmsNormal(d.Imposto.ICMS, cst00, v400);
        TveicProd &v = d.Prod.veicProd;
        v.tpOP = toVendaConcessionaria;
        v.chassi = QStringLiteral("9BWZZZ377VT004251");
        v.cCor = QStringLiteral("0001");
        v.xCor = QStringLiteral("PRATA");
        v.pot = QStringLiteral("100");
        v.Cilin = QStringLiteral("1600");
        v.pesoL = QStringLiteral("1000");
        v.pesoB = QStringLiteral("1200");
        v.nSerie = QStringLiteral("123456789");
        v.tpComb = QStringLiteral("16");
        v.nMotor = QStringLiteral("MOTOR123");
        v.CMT = QStringLiteral("1500.0000");
        v.dist = QStringLiteral("2500");
        v.anoMod = 2019;
        v.anoFab = 2019;
        v.tpPint = QStringLiteral("S");
        v.tpVeic = 6;
        v.espVeic = 1;
        v.VIN = QStringLiteral("N");
        v.condVeic = cvAcabado;
        v.cMod = QStringLiteral("123456");
        v.cCorDENATRAN = QStringLiteral("10");
        v.lota = 5;
        v.tpRest = 0;
    }
    {
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Medicamento genérico"));
        icmsNormal(d.Imposto.ICMS, cst00, v400);
        TmedCollectionItem &m = *d.Prod.med.New();
        m.cProdANVISA = QStringLiteral("1234567890123");
        m.xMotivoIsencao = QString();
        m.nLote = QStringLiteral("L123");
        m.qLote = c(10);
        m.dFab = quando(2019, 1, 10);
        m.dVal = quando(2021, 1, 10);
        m.vPMC = c(12.34);
        // Batch tracking has a group of its own from layout 4.00 and repeats the medicine's batch,
        // quantity and dates.
        if (v400) {
            TRastroCollectionItem &r = *d.Prod.rastro.New();
            r.nLote = QStringLiteral("L123");
            r.qLote = c(10);
            r.dFab = quando(2019, 1, 10);
            r.dVal = quando(2021, 1, 10);
            r.cAgreg = QStringLiteral("123456");
        }
    }
    {
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Gás liquefeito"));
        // Fuel uses cst60, tax withheld earlier, while the other three items are fully taxed with
        // cst00.
        icmsNormal(d.Imposto.ICMS, cst60, v400);
        TComb &cb = d.Prod.comb;
        cb.cProdANP = v400 ? 210203001 : 320102001;
        cb.descANP = QStringLiteral("GLP");
        // The three shares add up to 100: 60.5 + 20 + 19.5. In the CIDE group below, 2 units at
        // 0.1 give 0.2.
        cb.pGLP = c(60.5);
        cb.pGNn = c(20);
        cb.pGNi = c(19.5);
        cb.vPart = c(10);
        cb.pMixGN = c(1.5);
        cb.CODIF = QStringLiteral("123456");
        cb.qTemp = c(1.5);
        cb.UFcons = QStringLiteral("SP");
        cb.CIDE.qBCProd = c(2);
        cb.CIDE.vAliqProd = c(0.1);
        cb.CIDE.vCIDE = c(0.2);
        if (v400) {
            cb.encerrante.nBico = 1;
            cb.encerrante.nBomba = 2;
            cb.encerrante.nTanque = 3;
            // The final reading less the initial one, 1002 - 1000.5, is the 1.5 given above as
            // qTemp.
            cb.encerrante.vEncIni = c(1000.5);
            cb.encerrante.vEncFin = c(1002);
        }
    }
    {
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Arma de fogo"));
        icmsNormal(d.Imposto.ICMS, cst00, v400);
        TarmaCollectionItem &a = *d.Prod.arma.New();
        a.tpArma = taUsoPermitido;
        a.nSerie = QStringLiteral("12345");
        a.nCano = QStringLiteral("67890");
        a.descr = QStringLiteral("Pistola calibre .380");
    }
}

// A model-55 NF-e of a normal-regime issuer with one item per ICMS situation, the specific
// products and every closing group.
inline void nfeRegimeNormal(TNFe &nfe, double versao = 4.00)
{
    const bool v400 = versao >= 4.00;
    cabecalho(nfe, versao, 55);
    nfe.Emit.CRT = crtRegimeNormal;
    destinatario(nfe);

    TIde &ide = nfe.Ide;
    // One entry of the list holds one reference, so each kind gets its own New(): an NF-e key, a
    // paper invoice, a rural producer's invoice, a CT-e key and a fiscal coupon.
    ide.NFref.New()->refNFe = chaveDe(55, 10);
    TRefNF &nf = ide.NFref.New()->RefNF;
    nf.cUF = 35;
    nf.AAMM = QStringLiteral("1907");
    nf.CNPJ = kCNPJCliente;
    nf.modelo = 1;
    nf.serie = 2;
    nf.nNF = 15;
    TRefNFP &nfp = ide.NFref.New()->RefNFP;
    nfp.cUF = 35;
    nfp.AAMM = QStringLiteral("1906");
    nfp.CNPJCPF = QStringLiteral("52998224725");
    nfp.IE = QStringLiteral("ISENTO");
    nfp.modelo = QStringLiteral("4");
    nfp.serie = 1;
    nfp.nNF = 33;
    ide.NFref.New()->refCTe = GerarChaveAcesso(35, quando(2019, 8, 1), kCNPJCliente, 1, 99, 1,
                                               1234, 57);
    TRefECF &ecf = ide.NFref.New()->RefECF;
    ecf.modelo = ECFModRef2D;
    ecf.nECF = QStringLiteral("7");
    ecf.nCOO = QStringLiteral("123");

    TRetirada &r = nfe.Retirada;
    r.CNPJCPF = kCNPJEmitente;
    r.xLgr = QStringLiteral("Rua do Depósito");
    r.nro = QStringLiteral("12");
    r.xBairro = QStringLiteral("Brás");
    r.cMun = 3550308;
    r.xMun = QStringLiteral("São Paulo");
    r.UF = QStringLiteral("SP");
    TEntrega &en = nfe.Entrega;
    en.CNPJCPF = kCNPJCliente;
    en.xLgr = QStringLiteral("Rua da Entrega");
    en.nro = QStringLiteral("S/N");
    en.xBairro = QStringLiteral("Centro");
    en.cMun = 3304557;
    en.xMun = QStringLiteral("Rio de Janeiro");
    en.UF = QStringLiteral("RJ");
    nfe.autXML.New()->CNPJCPF = QStringLiteral("52998224725");

    // The steps below reach items by position, and position follows this order: Det[0] is cst00,
    // Det[5] is cst41 and Det[7] is cst51. cstRep60 is last, so leaving it out below 4.00 moves no
    // other item of this list. New entries belong after cst51.
    const TpcnCSTIcms situacoes[] = {cst00, cst10, cst20, cst30, cst40, cst41, cst50,
                                     cst51, cst60, cst70, cst90, cstPart10, cstPart90,
                                     cstRep41, cstRep60};
    for (TpcnCSTIcms cst : situacoes) {
        if (!v400 && cst == cstRep60)
            continue;   // below 4.00 its values go into an ICMS60 group the schema refuses
        // The number in the description is the enumerator's value, not the tax code. The dash and
        // the accents put characters outside ASCII in the text.
        TDetCollectionItem &d =
            novoItem(nfe, QStringLiteral("Produto CST %1 – ação").arg(int(cst)));
        icmsNormal(d.Imposto.ICMS, cst, v400);
    }
    // Import: DI with an addition, II, NVE, CEST, IPI by rate.
    TDetCollectionItem &imp = nfe.Det[0];
    // This replaces the sale code that novoItem() gave the item, since the first product is now an
    // import.
    imp.Prod.CFOP = QStringLiteral("3102");
    imp.Prod.NVE.New()->NVE = QStringLiteral("AA1234");
    imp.Prod.CEST = QStringLiteral("12.345.67");
    imp.Prod.indEscala = ieRelevante;
    imp.Prod.cBenef = QStringLiteral("SP123456");
    TDICollectionItem &di = *imp.Prod.DI.New();
    // Number and drawback follow the current year while the dates stay in 2019, so this part of
    // the output changes from year to year.
    di.nDi = numeroDI();
    di.dDi = quando(2019, 8, 1);
    di.xLocDesemb = QStringLiteral("Santos");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = quando(2019, 8, 2);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = c(12.5);
    di.tpIntermedio = tiContaPropria;
    di.cExportador = QStringLiteral("EXP01");
    TAdiCollectionItem &adi = *di.adi.New();
    adi.nAdicao = 1;
    adi.nSeqAdi = 1;
    adi.cFabricante = QStringLiteral("FAB01");
    adi.vDescDI = c(1);
    adi.nDraw = drawback();
    // Duty and IPI are both 10% of 21, which gives 2.1.
    imp.Imposto.II.vBc = c(21);
    imp.Imposto.II.vDespAdu = c(1);
    imp.Imposto.II.vII = c(2.1);
    imp.Imposto.IPI.cEnq = QStringLiteral("999");
    imp.Imposto.IPI.CST = ipi50;
    imp.Imposto.IPI.vBC = c(21);
    imp.Imposto.IPI.pIPI = c(10);
    imp.Imposto.IPI.vIPI = c(2.1);
    // Export with an indirect export entry.
    TdetExportCollectionItem &ex = *nfe.Det[1].Prod.detExport.New();
    ex.nDraw = drawback();
    ex.nRE = numeroRE();
    ex.chNFe = chaveDe(55, 11);
    ex.qExport = c(2);
    // IPI by unit, not taxed, PIS and COFINS in each of their forms.
    TImposto &i2 = nfe.Det[1].Imposto;
    // The second item pays IPI by unit instead of by rate: 2 x 1.5 = 3.
    i2.IPI.cEnq = QStringLiteral("001");
    i2.IPI.CST = ipi99;
    i2.IPI.qUnid = c(2);
    i2.IPI.vUnid = c(1.5);
    i2.IPI.vIPI = c(3);
    nfe.Det[2].Imposto.IPI.CST = ipi53;
    // Here both contributions go by quantity: 2 x 0.5 = 1 for PIS and 2 x 1.5 = 3 for COFINS.
    TImposto &i4 = nfe.Det[3].Imposto;
    i4.PIS.CST = pis03;
    i4.PIS.qBCProd = c(2);
    i4.PIS.vAliqProd = c(0.5);
    i4.PIS.vPIS = c(1);
    i4.COFINS.CST = cof03;
    i4.COFINS.qBCProd = c(2);
    i4.COFINS.vAliqProd = c(1.5);
    i4.COFINS.vCOFINS = c(3);
    nfe.Det[4].Imposto.PIS.CST = pis07;
    nfe.Det[4].Imposto.COFINS.CST = cof07;
    TImposto &i6 = nfe.Det[5].Imposto;
    // One item covers both forms of situation 99: PIS by rate, 21 x 1.65% = 0.35, and COFINS by
    // quantity, 2 x 1.5 = 3. The substitution groups below are split the same way, with 21 x 0.65%
    // = 0.14 and 2 x 0.5 = 1.
    i6.PIS.CST = pis99;
    i6.PIS.vBC = c(21);
    i6.PIS.pPIS = c(1.65);
    i6.PIS.vPIS = c(0.35);
    i6.COFINS.CST = cof99;
    i6.COFINS.qBCProd = c(2);
    i6.COFINS.vAliqProd = c(1.5);
    i6.COFINS.vCOFINS = c(3);
    i6.PISST.vBc = c(21);
    i6.PISST.pPis = c(0.65);
    i6.PISST.vPIS = c(0.14);
    i6.COFINSST.qBCProd = c(2);
    i6.COFINSST.vAliqProd = c(0.5);
    i6.COFINSST.vCOFINS = c(1);
    TImposto &i7 = nfe.Det[6].Imposto;
    i7.PIS.CST = pis01;
    i7.PIS.vBC = c(21);
    i7.PIS.pPIS = c(1.65);
    i7.PIS.vPIS = c(0.35);
    // The share due to the destination state is the difference between the rates, 21 x (18% - 12%)
    // = 1.26, and 100% of it goes there.
    i7.ICMSUFDest.vBCUFDest = c(21);
    i7.ICMSUFDest.vBCFCPUFDest = c(21);
    i7.ICMSUFDest.pFCPUFDest = c(2);
    i7.ICMSUFDest.pICMSUFDest = c(18);
    i7.ICMSUFDest.pICMSInter = c(12);
    i7.ICMSUFDest.pICMSInterPart = c(100);
    i7.ICMSUFDest.vFCPUFDest = c(0.42);
    i7.ICMSUFDest.vICMSUFDest = c(1.26);
    nfe.Det[7].pDevol = c(50);
    nfe.Det[7].vIPIDevol = c(1);
    nfe.Det[7].infAdProd = QStringLiteral("Devolução parcial");
    itensEspecificos(nfe, v400);

    // Totals are typed in and do not follow the items. At layout 4.00 there are 15 situations and
    // 4 specific products, and 19 x 21 = 399 is the vProd below; adding an item means correcting
    // it by hand. The vIPI of 5.1 is the 2.1 by rate plus the 3 by unit.
    TICMSTot &t = nfe.Total.ICMSTot;
    t.vBC = c(300);
    t.vICMS = c(54);
    t.vICMSDeson = c(5);
    t.vFCP = c(6);
    t.vBCST = c(100);
    t.vST = c(10);
    t.vFCPST = c(1);
    t.vFCPSTRet = c(0.5);
    t.vProd = c(399);
    t.vFrete = c(0);
    t.vII = c(2.1);
    t.vIPI = c(5.1);
    t.vIPIDevol = c(1);
    t.vPIS = c(2);
    t.vCOFINS = c(7);
    t.vNF = c(420.2);
    t.vTotTrib = c(66.5);
    nfe.Total.retTrib.vBCIRRF = c(100);
    nfe.Total.retTrib.vIRRF = c(1.5);

    TTransp &tr = nfe.Transp;
    tr.modFrete = mfContaEmitente;
    tr.Transporta.CNPJCPF = kCNPJCliente;
    tr.Transporta.xNome = QStringLiteral("Transportes Rápidos");
    tr.Transporta.IE = QStringLiteral("ISENTO");
    tr.Transporta.xEnder = QStringLiteral("Rodovia 1, km 2");
    tr.Transporta.xMun = QStringLiteral("Campinas");
    tr.Transporta.UF = QStringLiteral("SP");
    // The tax withheld on freight is 100 x 12% = 12.
    tr.retTransp.vServ = c(100);
    tr.retTransp.vBCRet = c(100);
    tr.retTransp.pICMSRet = c(12);
    tr.retTransp.vICMSRet = c(12);
    tr.retTransp.CFOP = QStringLiteral("5353");
    tr.retTransp.cMunFG = 3550308;
    tr.veicTransp.placa = QStringLiteral("ABC1234");
    tr.veicTransp.UF = QStringLiteral("SP");
    tr.veicTransp.RNTC = QStringLiteral("12345678");
    TreboqueCollectionItem &rb = *tr.Reboque.New();
    rb.placa = QStringLiteral("XYZ9876");
    rb.UF = QStringLiteral("SP");
    TVolCollectionItem &vol = *tr.Vol.New();
    vol.qVol = 2;
    vol.esp = QStringLiteral("CAIXA");
    vol.marca = QStringLiteral("BRENTA");
    vol.nVol = QStringLiteral("1-2");
    vol.pesoL = c(10.5);
    vol.pesoB = c(11.25);
    vol.Lacres.New()->nLacre = QStringLiteral("L001");
    vol.Lacres.New()->nLacre = QStringLiteral("L002");

    nfe.Cobr.Fat.nFat = QStringLiteral("57");
    nfe.Cobr.Fat.vOrig = c(420.2);
    nfe.Cobr.Fat.vLiq = c(420.2);
    // Two instalments of 210.1 make up the 420.2 of the bill, due on 10 September and 10 October.
    // A higher count would need another date formula, since 8 + k must stay a valid month.
    for (int k = 1; k <= 2; ++k) {
        TDupCollectionItem &d = *nfe.Cobr.Dup.New();
        d.nDup = QStringLiteral("00%1").arg(k);
        d.dVenc = quando(2019, 8 + k, 10);
        d.vDup = c(210.1);
    }
    TpagCollectionItem &p = *nfe.pag.New();
    p.indPag = ipPrazo;
    p.tPag = fpBoletoBancario;
    p.vPag = c(420.2);

    TInfAdic &ia = nfe.InfAdic;
    ia.infAdFisco = QStringLiteral("Documento emitido por ME ou EPP");
    // The vertical bar and the accent are kept in the text so that tests meet both.
    ia.infCpl = QStringLiteral("Pedido 123 | entregar à tarde");
    TobsContCollectionItem &oc = *ia.obsCont.New();
    oc.xCampo = QStringLiteral("Vendedor");
    oc.xTexto = QStringLiteral("João");
    TobsFiscoCollectionItem &of = *ia.obsFisco.New();
    of.xCampo = QStringLiteral("Regime");
    of.xTexto = QStringLiteral("Especial");
    TprocRefCollectionItem &pr = *ia.procRef.New();
    pr.nProc = QStringLiteral("123456");
    pr.indProc = ipJusticaFederal;
    nfe.exporta.UFSaidaPais = QStringLiteral("SP");
    nfe.exporta.xLocExporta = QStringLiteral("Porto de Santos");
    nfe.exporta.xLocDespacho = QStringLiteral("Recinto 1");
    nfe.compra.xNEmp = QStringLiteral("EMP01");
    nfe.compra.xPed = QStringLiteral("PED01");
    nfe.compra.xCont = QStringLiteral("CONT01");
    TCana &cana = nfe.cana;
    cana.safra = QStringLiteral("2019/2020");
    cana.ref = QStringLiteral("08/2019");
    TForDiaCollectionItem &fd = *cana.fordia.New();
    fd.dia = 5;
    fd.qtde = c(1234.5);
    // The month's 1234.5 and the earlier 1000 give the 2234.5 overall. Further down, 500 less the
    // deduction of 10 leaves 490.
    cana.qTotMes = 1234.5;
    cana.qTotAnt = 1000;
    cana.qTotGer = 2234.5;
    TDeducCollectionItem &dd = *cana.deduc.New();
    dd.xDed = QStringLiteral("Taxa");
    dd.vDed = c(10);
    cana.vFor = c(500);
    cana.vTotDed = c(10);
    cana.vLiqFor = c(490);
}

// A model-55 NF-e of a Simples Nacional issuer with one item per CSOSN.
inline void nfeSimplesNacional(TNFe &nfe)
{
    // The layout is fixed at 4.00, so icmsSimples() is always called with its 4.00 fields switched
    // on.
    cabecalho(nfe, 4.00, 55);
    nfe.Emit.CRT = crtSimplesNacional;
    destinatario(nfe);
    const TpcnCSOSNIcms situacoes[] = {csosn101, csosn102, csosn103, csosn201, csosn202,
                                       csosn203, csosn300, csosn400, csosn500, csosn900};
    for (TpcnCSOSNIcms csosn : situacoes) {
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Produto CSOSN %1")
                                                  .arg(CSOSNIcmsToStr(csosn)));
        icmsSimples(d.Imposto.ICMS, csosn, true);
    }
    // Ten items of 21 give 210, which is also the amount paid. A further CSOSN in the list means
    // changing all three values.
    nfe.Total.ICMSTot.vProd = c(210);
    nfe.Total.ICMSTot.vNF = c(210);
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem &p = *nfe.pag.New();
    p.tPag = fpDinheiro;
    p.vPag = c(210);
}

// A consumer invoice (model 65) for an anonymous buyer, in homologation, with its QR code.
inline void nfce(TNFe &nfe)
{
    // destinatario() is not called, and that is what makes the buyer anonymous.
    cabecalho(nfe, 4.00, 65);
    nfe.Emit.CRT = crtSimplesNacional;
    for (int k = 0; k < 2; ++k) {
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Refrigerante lata"));
        icmsSimples(d.Imposto.ICMS, csosn102, true);
        d.Imposto.PIS.CST = pis07;
        d.Imposto.COFINS.CST = cof07;
    }
    nfe.Total.ICMSTot.vProd = c(42);
    nfe.Total.ICMSTot.vNF = c(42);
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem &dinheiro = *nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    // Cash of 20 and a card payment of 27 make 47; less the 5 of change, that is the 42 of the two
    // items.
    dinheiro.vPag = c(20);
    TpagCollectionItem &cartao = *nfe.pag.New();
    cartao.tPag = fpCartaoDebito;
    cartao.vPag = c(27);
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.CNPJ = kCNPJCliente;
    cartao.tBand = bcMasterCard;
    cartao.cAut = QStringLiteral("AUT123");
    nfe.pag.vTroco = c(5);
    // The key must be that of this invoice, and it is because cabecalho() numbers model 65 as 58.
    // The last field is forty equal letters, not computed from the others.
    nfe.infNFeSupl.qrCode =
        QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=")
        + chaveDe(65, 58) + QStringLiteral("|2|2|1|") + QString(40, QLatin1Char('A'));
    nfe.infNFeSupl.urlChave = QStringLiteral("https://www.nfce.fazenda.sp.gov.br/consulta");
}

} // namespace nfe_teste

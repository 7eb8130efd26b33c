// The header groups of the document INI: infNFe, identification with its referenced
// documents, issuer, tax-office issue, recipient, pick-up and delivery places and the
// parties authorised to the XML.

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/NFe.h"
#include "dfe/services/documents/NFeIni.h"
#include "dfe/services/documents/NFeIniTabelas.h"
#include "platform/Format.h"
#include "platform/os/IniFile.h"

namespace NFeIni {

namespace {

// The ID row names no key to read, so reading leaves infNFe.ID as the document had it and the key
// is just written. versaoPadrao stands in for a missing "versao"; the writer passes an empty text
// there because a default has no part in writing.
Secao infNFe(TNFe &n, const QString &versaoPadrao)
{
    TInfNFe &i = n.infNFe;
    // The version is reached through accessors, so a getter and a setter closure stand in for a
    // field. They capture i, which means the document's own group and not the local name, so they
    // stay usable after the return for as long as the document lives.
    return {{
                {{"versao"},
                 decimal([&i] { return i.Versao(); }, [&i](double v) { i.SetVersao(v); }),
                 versaoPadrao, "Versao"},
                {{}, texto(i.ID), "", "ID"},
            },
            {"ID", "Versao"}};
}

// A text without "mod" gives model 65, the NFC-e, and one without "Serie" gives series 1. Emission
// type and environment take their defaults from p, turned into code text first, so a default
// passes through the same StrTo conversion as a value from the INI.
Secao identificacao(TIde &i, const PadroesNFeIni &p)
{
    // hSaiEnt has an empty written key: it can be read but is not written under that name. The
    // closing list names the same 22 keys that the rows write, in an order of its own: cUF comes
    // first there although its row is near the end.
    return {{
                {{"cNF", "Codigo"}, inteiro(i.cNF), "0", "Codigo"},
                {{"natOp", "NaturezaOperacao"}, texto(i.natOp), "", "natOp"},
                {{"indPag", "FormaPag"},
                 codigo(i.indPag, StrToIndicadorPagamento, IndicadorPagamentoToStr), "0",
                 "indPag"},
                {{"mod", "Modelo"}, inteiro(i.modelo), "65", "Modelo"},
                {{"Serie"}, inteiro(i.serie), "1", "Serie"},
                {{"nNF", "Numero"}, inteiro(i.nNF), "0", "nNF"},
                {{"dhEmi", "dEmi", "Emissao"}, dataHora(i.dEmi, i.dEmiOffset), "0", "dEmi"},
                {{"dhSaiEnt", "dSaiEnt", "Saida"}, dataHora(i.dSaiEnt, i.dSaiEntOffset), "0",
                 "dSaiEnt"},
                {{"hSaiEnt"}, dataHora(i.hSaiEnt), "0", ""},
                {{"tpNF", "Tipo"}, codigo(i.tpNF, StrToTipoNFe, TipoNFeToStr), "1", "tpNF"},
                {{"idDest"}, codigo(i.idDest, StrToDestinoOperacao, DestinoOperacaoToStr), "1",
                 "idDest"},
                {{"tpImp"}, codigo(i.tpImp, StrToTipoImpressao, TipoImpressaoToStr), "1",
                 "tpImp"},
                {{"tpEmis"}, codigo(i.tpEmis, StrToTipoEmissao, TipoEmissaoToStr),
                 TipoEmissaoToStr(p.FormaEmissao), "tpemis"},
                {{"tpAmb"}, codigo(i.tpAmb, StrToTipoAmbiente, TipoAmbienteToStr),
                 TipoAmbienteToStr(p.Ambiente), "tpAmb"},
                {{"finNFe", "Finalidade"},
                 codigo(i.finNFe, StrToFinalidadeNFe, FinalidadeNFeToStr), "0", "finNFe"},
                {{"indFinal"}, codigo(i.indFinal, StrToConsumidorFinal, ConsumidorFinalToStr),
                 "0", "indFinal"},
                {{"indPres"},
                 codigo(i.indPres, StrToPresencaComprador, PresencaCompradorToStr), "0",
                 "indPres"},
                {{"procEmi"}, codigo(i.procEmi, StrToProcessoEmissao, ProcessoEmissaoToStr),
                 "0", "procEmi"},
                {{"verProc"}, texto(i.verProc), "TucaNFe", "verProc"},
                // The moment the contingency began: its time is part of it.
                {{"dhCont"}, dataHora(i.dhCont, i.dhContOffset), "0", "dhCont"},
                {{"xJust"}, texto(i.xJust), "", "xJust"},
                // Read from [Emitente].
                {{}, inteiro(i.cUF), "", "cUF"},
                {{}, inteiro(i.cMunFG), "", "cMunFG"},
            },
            {"cUF", "Codigo", "natOp", "indPag", "Modelo", "Serie", "nNF", "dEmi", "dSaiEnt",
             "tpNF", "idDest", "cMunFG", "tpAmb", "tpImp", "tpemis", "finNFe", "indFinal",
             "indPres", "procEmi", "verProc", "dhCont", "xJust"}};
}

// Referenced documents: the kind decides which fields a section holds. The reader finds the
// kind in "Tipo" or, without it, by the first of its keys that holds a text; the writer by
// the first of its fields that holds one.
struct TipoReferencia
{
    const char *lido;       // kind as read (capitals)
    const char *escrito;    // "Tipo" as written
    const char *chaveLida;  // key that tells the kind when "Tipo" is missing
    // Builds the section's rows over one given entry. It is called afresh for each reference
    // because the rows point into that entry's fields.
    Secao (*tabela)(TNFrefCollectionItem &r);
    QString (*campoEscrito)(const TNFrefCollectionItem &r);
};

Secao refNFe(TNFrefCollectionItem &r)
{
    return {{{{"refNFe"}, texto(r.refNFe), "", "refNFe"}}, {}};
}

Secao refNF(TNFrefCollectionItem &r)
{
    TRefNF &f = r.RefNF;
    return {{
                {{"cUF"}, inteiro(f.cUF), "0", "cUF"},
                {{"AAMM"}, texto(f.AAMM), "", "AAMM"},
                {{"CNPJ"}, texto(f.CNPJ), "", "CNPJ"},
                {{"mod", "Modelo"}, inteiro(f.modelo), "0", "Modelo"},
                {{"Serie"}, inteiro(f.serie), "0", "Serie"},
                {{"nNF"}, inteiro(f.nNF), "0", "nNF"},
            },
            {}};
}

// The document number is read from three keys and written as "CNPJ", one of them, so it comes
// back. Since refNF also has a CNPJ key, the IE key is what sets this kind apart when "Tipo" is
// missing. The model is a text here and an integer in refNF.
Secao refNFP(TNFrefCollectionItem &r)
{
    TRefNFP &f = r.RefNFP;
    return {{
                {{"cUF"}, inteiro(f.cUF), "0", "cUF"},
                {{"AAMM"}, texto(f.AAMM), "", "AAMM"},
                {{"CNPJCPF", "CPF", "CNPJ"}, texto(f.CNPJCPF), "", "CNPJ"},
                {{"IE"}, texto(f.IE), "", "IE"},
                {{"mod", "Modelo"}, texto(f.modelo), "", "Modelo"},
                {{"Serie"}, inteiro(f.serie), "0", "Serie"},
                {{"nNF"}, inteiro(f.nNF), "0", "nNF"},
            },
            {}};
}

Secao refCTe(TNFrefCollectionItem &r)
{
    return {{{{"refCTe"}, texto(r.refCTe), "", "refCTe"}}, {}};
}

Secao refECF(TNFrefCollectionItem &r)
{
    TRefECF &f = r.RefECF;
    return {{
                {{"mod", "ModECF"}, codigo(f.modelo, StrToECFModRef, ECFModRefToStr), "",
                 "modelo"},
                {{"nECF"}, texto(f.nECF), "", "nECF"},
                {{"nCOO"}, texto(f.nCOO), "", "nCOO"},
            },
            {}};
}

// In the order the writer tests the kinds.
const TipoReferencia kTiposEscritos[] = {
    {"NFE", "NFe", "refNFe", refNFe, [](const TNFrefCollectionItem &r) { return r.refNFe; }},
    {"NF", "NF", "CNPJ", refNF, [](const TNFrefCollectionItem &r) { return r.RefNF.CNPJ; }},
    {"NFP", "NFP", "IE", refNFP,
     [](const TNFrefCollectionItem &r) { return r.RefNFP.CNPJCPF; }},
    {"CTE", "CTe", "refCTe", refCTe, [](const TNFrefCollectionItem &r) { return r.refCTe; }},
    {"ECF", "ECF", "nECF", refECF, [](const TNFrefCollectionItem &r) { return r.RefECF.nCOO; }},
};
// In the order the reader looks for a kind's key when "Tipo" is missing.
const TipoReferencia *const kTiposLidos[] = {
    &kTiposEscritos[0], &kTiposEscritos[3], &kTiposEscritos[4], &kTiposEscritos[2],
    &kTiposEscritos[1],
};

// Walks the numbered sections from 1 and appends one entry per section, so the numbers must run
// without a gap: with sections 1, 2 and 4, the third turn finds neither a "Tipo" nor a kind's key
// and ends the reading after two entries.
void lerReferencias(const IniFile &ini, TIde &ide)
{
    for (int n = 1; n <= kUltimoNumero; ++n) {
        const QString secao = QStringLiteral("NFref") + numero(n);
        // Capitals make the comparison with lido independent of case: the writer's "CTe" becomes
        // "CTE" and matches.
        QString tipo = valor(ini, secao, {"Tipo"}).toUpper();
        if (tipo.isEmpty()) {
            // The order of kTiposLidos matters. IE is tried before CNPJ because an NFP section may
            // hold both; the other way round it would be read as a plain NF and its IE dropped.
            for (const TipoReferencia *t : kTiposLidos) {
                if (preenchido(ini, secao, {QLatin1String(t->chaveLida)})) {
                    tipo = QLatin1String(t->lido);
                    break;
                }
            }
            if (tipo.isEmpty())
                return;
        }
        TNFrefCollectionItem &r = *ide.NFref.New();
        for (const TipoReferencia &t : kTiposEscritos) {
            if (tipo == QLatin1String(t.lido)) {
                ler(ini, secao, t.tabela(r));
                break;
            }
        }
    }
}

void escreverReferencias(IniFile &ini, TIde &ide)
{
    for (int i = 0; i < ide.NFref.Count(); ++i) {
        TNFrefCollectionItem &r = ide.NFref[i];
        // The first kind with a text in its field wins, so an entry with both refNFe and
        // RefNF.CNPJ filled goes out as an NFe with just refNFe. Blanks do not count as a text,
        // and an entry where no tested field holds one gets no section.
        for (const TipoReferencia &t : kTiposEscritos) {
            if (!t.campoEscrito(r).trimmed().isEmpty()) {
                const QString secao = QStringLiteral("NFRef") + numero(i + 1);
                // Written out so that the reader need not guess the kind: NF and NFP sections both
                // carry a CNPJ key.
                ini.writeString(secao, QStringLiteral("Tipo"), QLatin1String(t.escrito));
                escrever(ini, secao, t.tabela(r));
                break;
            }
        }
    }
}

// Street number and complement change only when one of their keys holds a text.
std::vector<Linha> endereco(TEndereco &e)
{
    // Used for issuer and recipient alike, with the rows bound to whichever address is passed.
    // Without country keys the address becomes Brazil, 1058 and BRASIL.
    return {
        {{"xLgr", "Logradouro"}, texto(e.xLgr), "", "xLgr"},
        mantida({{"nro", "Numero"}, texto(e.nro), "", "nro"}),
        mantida({{"xCpl", "Complemento"}, texto(e.xCpl), "", "xCpl"}),
        {{"xBairro", "Bairro"}, texto(e.xBairro), "", "xBairro"},
        {{"cMun", "CidadeCod"}, inteiro(e.cMun), "0", "cMun"},
        {{"xMun", "Cidade"}, texto(e.xMun), "", "xMun"},
        {{"UF"}, texto(e.UF), "", "UF"},
        {{"CEP"}, inteiro(e.CEP), "0", "CEP"},
        {{"cPais", "PaisCod"}, inteiro(e.cPais), "1058", "cPais"},
        {{"xPais", "Pais"}, texto(e.xPais), "BRASIL", "xPais"},
        {{"Fone"}, texto(e.fone), "", "Fone"},
    };
}

Secao emitente(TNFe &n)
{
    TEmit &e = n.Emit;
    TenderEmit &end = e.EnderEmit;
    // Row order counts when reading: the address must be read before the two rows added last,
    // which take their defaults from it.
    std::vector<Linha> linhas = {
        {{"CNPJCPF", "CNPJ"}, texto(e.CNPJCPF), "", "CNPJCPF"},
        {{"xNome", "Razao"}, texto(e.xNome), "", "xNome"},
        {{"xFant", "Fantasia"}, texto(e.xFant), "", "xFant"},
        {{"IE"}, texto(e.IE), "", "IE"},
        {{"IEST"}, texto(e.IEST), "", "IEST"},
        {{"IM"}, texto(e.IM), "", "IM"},
        {{"CNAE"}, texto(e.CNAE), "", "CNAE"},
        {{"CRT"}, codigo(e.CRT, StrToCRT, CRTToStr), "3", "CRT"},
    };
    // The returned vector is a temporary that lives until the loop ends, so its rows can be moved
    // out instead of copied.
    for (Linha &l : endereco(end))
        linhas.push_back(std::move(l));
    // The identification's state and municipality are read here, after the address.
    linhas.push_back(padraoDe([&end] { return QString::number(UFToCodigoUF(end.UF)); },
                              {{"cUF"}, inteiro(n.Ide.cUF), "", ""}));
    // The municipality of the taxable event: the identification's own key (where the writer
    // puts it) wins; without it, the issuer's keys or the issuer's municipality.
    linhas.push_back(padraoDe([&end] { return QString::number(end.cMun); },
                              {{"cMunFG", "CidadeCod", "[Identificacao]cMunFG"},
                               inteiro(n.Ide.cMunFG), "", ""}));
    return {std::move(linhas), {}};
}

Secao avulsa(TAvulsa &a)
{
    return {{
                {{"CNPJ"}, texto(a.CNPJ), "", "CNPJ"},
                {{"xOrgao"}, texto(a.xOrgao), "", "xOrgao"},
                {{"matr"}, texto(a.matr), "", "matr"},
                {{"xAgente"}, texto(a.xAgente), "", "xAgente"},
                {{"fone"}, texto(a.fone), "", "fone"},
                {{"UF"}, texto(a.UF), "", "UF"},
                {{"nDAR"}, texto(a.nDAR), "", "nDAR"},
                {{"dEmi"}, data(a.dEmi), "0", "dEmi"},
                {{"vDAR"}, decimal4(a.vDAR), "0", "vDAR"},
                {{"repEmi"}, texto(a.repEmi), "", "repEmi"},
                {{"dPag"}, data(a.dPag), "0", "dPag"},
            },
            {}};
}

// idEstrangeiro gets a key only when it holds a text, so a recipient without one is written with
// no such line. A missing "indIEDest" is read as code 1.
Secao destinatario(TDest &d)
{
    std::vector<Linha> linhas = {
        escritaSe([&d] { return !d.idEstrangeiro.isEmpty(); },
                  {{"idEstrangeiro"}, texto(d.idEstrangeiro), "", "idEstrangeiro"}),
        {{"CPF", "CNPJCPF", "CNPJ"}, texto(d.CNPJCPF), "", "CNPJCPF"},
        {{"xNome", "NomeRazao"}, texto(d.xNome), "", "xNome"},
        {{"indIEDest"}, codigo(d.indIEDest, StrToindIEDest, indIEDestToStr), "1", "indIEDest"},
        {{"IE"}, texto(d.IE), "", "IE"},
        {{"ISUF"}, texto(d.ISUF), "", "ISUF"},
        {{"IM"}, texto(d.IM), "", "IM"},
        {{"Email"}, texto(d.Email), "", "Email"},
    };
    for (Linha &l : endereco(d.EnderDest))
        linhas.push_back(std::move(l));
    return {std::move(linhas), {}};
}

// One list serves the row that reads the number and the tests that decide whether a place or an
// authorised party exists, so a section holding just "CPF" is both found and read.
const QStringList kCNPJCPFLocal = {"CNPJCPF", "CPF", "CNPJ"};

// Pick-up and delivery places; the document number is the section's marker. Every field is
// written, so that the place comes back as it was (name, postal code, phone and state
// registration included).
Secao local(TLocal &l)
{
    return {{
                {kCNPJCPFLocal, texto(l.CNPJCPF), "", "CNPJCPF"},
                {{"xNome"}, texto(l.xNome), "", "xNome"},
                {{"xLgr"}, texto(l.xLgr), "", "xLgr"},
                {{"nro"}, texto(l.nro), "", "nro"},
                {{"xCpl"}, texto(l.xCpl), "", "xCpl"},
                {{"xBairro"}, texto(l.xBairro), "", "xBairro"},
                {{"cMun"}, inteiro(l.cMun), "0", "cMun"},
                {{"xMun"}, texto(l.xMun), "", "xMun"},
                {{"UF"}, texto(l.UF), "", "UF"},
                {{"CEP"}, inteiro(l.CEP), "0", "CEP"},
                {{"cPais", "PaisCod"}, inteiro(l.cPais), "1058", "cPais"},
                {{"xPais", "Pais"}, texto(l.xPais), "BRASIL", "xPais"},
                {{"Fone"}, texto(l.fone), "", "Fone"},
                {{"Email"}, texto(l.Email), "", "Email"},
                {{"IE"}, texto(l.IE), "", "IE"},
            },
            {}};
}

// Nothing of a place is read unless its number is there: an [Entrega] with a full address but no
// CNPJ or CPF leaves l as it was.
void lerLocal(const IniFile &ini, const QString &secao, TLocal &l)
{
    if (preenchido(ini, secao, kCNPJCPFLocal))
        ler(ini, secao, local(l));
}

// Uses the same marker as lerLocal, so a place that would not be read back is not written either.
void escreverLocal(IniFile &ini, const QString &secao, TLocal &l)
{
    if (!l.CNPJCPF.isEmpty())
        escrever(ini, secao, local(l));
}

void lerAutXML(const IniFile &ini, TNFe &n)
{
    for (int i = 1; i <= kUltimoNumero; ++i) {
        // Punctuation is dropped before the test and the storing: "000.111.222-33" is kept as
        // 00011122233.
        const QString digitos = Format::onlyDigits(
            valor(ini, QStringLiteral("autXML") + numero(i), kCNPJCPFLocal));
        // The first number without a digit ends the list, be the section missing, the key empty or
        // its text without digits; later sections are not looked at.
        if (digitos.isEmpty())
            return;
        n.autXML.New()->CNPJCPF = digitos;
    }
}

// The parties allowed to fetch the XML go with the document, as the reader takes them.
void escreverAutXML(IniFile &ini, const TNFe &n)
{
    // The reader looks no further than kUltimoNumero, so the writer stops there too, and parties
    // beyond it are left out.
    for (int i = 0; i < n.autXML.Count() && i < kUltimoNumero; ++i)
        ini.writeString(QStringLiteral("autXML") + numero(i + 1), QStringLiteral("CNPJCPF"),
                        n.autXML[i].CNPJCPF);
}

} // namespace

void lerCabecalho(const IniFile &ini, TNFe &n, const PadroesNFeIni &padroes)
{
    ler(ini, QStringLiteral("infNFe"), infNFe(n, VersaoDFToStr(padroes.VersaoDF)));
    // Two section names are accepted on reading, the long one and the name of the XML group;
    // writing uses the long one.
    ler(ini, nomeLido(ini, QStringLiteral("Identificacao"), QStringLiteral("ide")),
        identificacao(n.Ide, padroes));
    lerReferencias(ini, n.Ide);
    // Completes n.Ide as well: its cUF and cMunFG are set by the issuer's table, so the
    // identification is not whole until this call is done.
    ler(ini, nomeLido(ini, QStringLiteral("Emitente"), QStringLiteral("emit")), emitente(n));
    if (preenchido(ini, QStringLiteral("Avulsa"), {"CNPJ"}))
        ler(ini, QStringLiteral("Avulsa"), avulsa(n.Avulsa));
    ler(ini, nomeLido(ini, QStringLiteral("Destinatario"), QStringLiteral("dest")),
        destinatario(n.Dest));
    lerLocal(ini, QStringLiteral("Retirada"), n.Retirada);
    lerLocal(ini, QStringLiteral("Entrega"), n.Entrega);
    lerAutXML(ini, n);
}

void escreverCabecalho(IniFile &ini, TNFe &n)
{
    escrever(ini, QStringLiteral("infNFe"), infNFe(n, QString()));
    // The default PadroesNFeIni just fills the table's parameter; the values written come from the
    // fields of n.Ide.
    escrever(ini, QStringLiteral("Identificacao"), identificacao(n.Ide, PadroesNFeIni()));
    escreverReferencias(ini, n.Ide);
    escrever(ini, QStringLiteral("Emitente"), emitente(n));
    if (!n.Avulsa.CNPJ.isEmpty())
        escrever(ini, QStringLiteral("Avulsa"), avulsa(n.Avulsa));
    escrever(ini, QStringLiteral("Destinatario"), destinatario(n.Dest));
    escreverLocal(ini, QStringLiteral("Retirada"), n.Retirada);
    escreverLocal(ini, QStringLiteral("Entrega"), n.Entrega);
    escreverAutXML(ini, n);
}

} // namespace NFeIni

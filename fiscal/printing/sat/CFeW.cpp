/*
 * Writes a CF-e SAT document model out as XML, group by group, through the Gerador text engine.
 * GerarXml is the entry point: it resets the engine, walks infCFe and its child groups in a fixed
 * order, adds the signature and reports whether alerts were raised. The writers append to one
 * shared Gerador, so the order of the calls is the order of the tags. completo() and the input
 * layout version decide which fields and groups go out. The model is not just read: the
 * calculation rule of each product and the signature URI are written into CFe on the way.
 */
#include "fiscal/printing/sat/CFeW.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/SatXmlCampos.h"
#include "platform/Format.h"

namespace C = CFeSat;

using SatXmlCampos::atributo;

namespace {

// Ends in a blank because the callers append the limit, giving for example "... Máximo 500".
const QString kMaximoOcorrencias =
    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");

// A layout version kept with four places, compared in ten-thousandths.
constexpr int64_t kVersao007 = 700;
// With four places kept, 0.07 has the raw value 700 and 0.08 has 800, so versions can be compared
// as integers without rounding.
constexpr int64_t kVersao008 = 800;

// Two decimals are enough for the version attributes: a raw value of 800 is printed as 0.08,
// without the two trailing zeros.
QString versaoTexto(Currency versao)
{
    return versao.toString(2);
}

// Decides whether an optional group has something to show. Each value is tested by itself and must
// be above zero, so zeros and negative amounts do not count, a negative amount cannot cancel a
// positive one, and an empty list gives false.
bool algumPositivo(std::initializer_list<Currency> valores)
{
    for (const Currency v : valores)
        if (v > Currency())
            return true;
    return false;
}

// Restores the engine's blank collapsing when a field written without it is done, also
// when writing it fails.
class SemColapsarEspacos
{
public:
    // Keeps a reference to the caller's options, so those options must outlive the guard.
    explicit SemColapsarEspacos(TGeradorOpcoes &opcoes)
        : m_opcoes(opcoes), m_anterior(opcoes.RetirarEspacos)
    {
        // The previous setting was already saved in the initializer list; switching it off any
        // earlier would make the destructor restore false.
        m_opcoes.RetirarEspacos = false;
    }
    // Puts back the saved value rather than a fixed true, so an engine that was already running
    // without collapsing stays that way.
    ~SemColapsarEspacos() { m_opcoes.RetirarEspacos = m_anterior; }

private:
    TGeradorOpcoes &m_opcoes;
    bool m_anterior;
};

} // namespace

TCFeW::TCFeW(TCFe &AOwner) : CFe(AOwner)
{
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

// Uses at least rather than equal, so versions above 0.08 also get the CEST field and the obsFisco
// list placed directly under infCFe.
bool TCFeW::layout008() const
{
    return CFe.infCFe.versaoDadosEnt.raw() >= kVersao008;
}

// Keeps just the digits of the ID, so a CFe prefix does not reach the name: an ID of CFe3512 gives
// 3512-cfe.xml. An empty ID leaves the bare suffix.
QString TCFeW::ObterNomeArquivo() const
{
    return Format::onlyDigits(CFe.infCFe.ID) + QLatin1String("-cfe.xml");
}

// Builds the whole document in Gerador and returns true when no alert was recorded. A false result
// does not mean that there is no XML: alerts are collected while writing goes on, so the text is
// there in both cases and the caller has to look at ListaDeAlertas.
bool TCFeW::GerarXml(bool AApenasTagsAplicacao)
{
    // Stored before any group is written, because the writers below take no mode parameter and
    // depend on state held by the object.
    ApenasTagsAplicacao = AApenasTagsAplicacao;
    // The outputs and the alerts are emptied first so that the same object can generate again;
    // otherwise the new document would follow the old one and old alerts would make the result
    // false.
    Gerador.LayoutArquivoTXT.clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    Gerador.ListaDeAlertas.clear();

    Gerador.wGrupo(QStringLiteral("CFe"));
    GerarInfCFe();
    // The signature is a sibling of infCFe inside CFe, so it is added after GerarInfCFe has closed
    // its group.
    GerarSignature();
    Gerador.wGrupo(QStringLiteral("/CFe"));
    return Gerador.ListaDeAlertas.isEmpty();
}

// Assembles the opening tag with its attributes as one string, since wGrupo takes the attributes
// as part of the tag name, and then writes the child groups. The closing call names the bare
// infCFe. versaoDadosEnt goes out in both modes; versao, versaoSB and Id need completo().
void TCFeW::GerarInfCFe()
{
    QString tag = QStringLiteral("infCFe");
    if (completo())
        tag += atributo(QStringLiteral("versao"), versaoTexto(CFe.infCFe.versao));
    tag += atributo(QStringLiteral("versaoDadosEnt"), versaoTexto(CFe.infCFe.versaoDadosEnt));
    if (completo()) {
        // Padded with zeros to six digits, so a version number of 10203 is written as 010203.
        tag += atributo(QStringLiteral("versaoSB"), IntToStrZeros(CFe.infCFe.versaoSB, 6));
        // The ID is reduced to digits and the prefix put back, so the attribute carries CFe
        // exactly once whether or not the stored ID already had it. GerarSignature builds its URI
        // the same way, and the two must stay in step.
        tag += atributo(QStringLiteral("Id"),
                        QLatin1String("CFe") + Format::onlyDigits(CFe.infCFe.ID));
    }
    Gerador.wGrupo(tag);
    GerarIde();
    GerarEmit();
    GerarDest();
    GerarEntrega();
    GerarDet();
    GerarTotal();
    GerarPagto();
    GerarInfAdic();
    // From 0.08 on the tax authority notes are a list of their own after infAdic, with ZA ids.
    // GerarInfAdic handles 0.07 and below, and since the two version tests cannot both hold, the
    // notes are never written twice.
    if (completo() && layout008())
        GerarObsFisco(QStringLiteral("ZA01"), QStringLiteral("ZA02"), QStringLiteral("ZA03"),
                      false);
    Gerador.wGrupo(QStringLiteral("/infCFe"));
}

// Identification of the receipt. The application's own data, namely the CNPJ, signAC and the till
// number, goes out in both modes, while the numbering, date, environment and QR code signature are
// written only under completo().
void TCFeW::GerarIde()
{
    const C::Tide &ide = CFe.ide;
    Gerador.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    if (completo()) {
        // The three numbers in a wCampo call are the minimum size, the maximum size and the
        // occurrence: 0 lets an empty or zero value be left out, 1 keeps the tag. This holds for
        // the calls in the other groups too.
        Gerador.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 0, ide.cUF,
                       QStringLiteral("Código do UF (Unidade da Federação)"));
        // The size check of wCampo cannot tell whether a two-digit code is a real state, hence
        // this separate test. It adds an alert after the tag is written and does not take the tag
        // back.
        if (!ValidarCodigoUF(ide.cUF))
            Gerador.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"),
                            QStringLiteral("Código do UF (Unidade da Federação)"),
                            kConteudoInvalido);
        Gerador.wCampo(tcInt, QStringLiteral("B03"), QStringLiteral("cNF"), 6, 6, 0, ide.cNF,
                       QStringLiteral("Código numérico aleatório"));
        Gerador.wCampo(tcInt, QStringLiteral("B04"), QStringLiteral("mod"), 2, 2, 0, ide.modelo,
                       QStringLiteral("Modelo do Documento Fiscal"));
        Gerador.wCampo(tcInt, QStringLiteral("B05"), QStringLiteral("nserieSAT"), 9, 9, 0,
                       ide.nserieSAT, QStringLiteral("Número de série do equipamento SAT"));
        Gerador.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("nCFe"), 6, 6, 0, ide.nCFe,
                       QStringLiteral("Número do Cupom Fiscal Eletronico"));
        // Sizes 8 and 6 leave no room for separators: the date and the time are plain digits,
        // produced by the CFe-specific field types.
        Gerador.wCampo(tcDatCFe, QStringLiteral("B07"), QStringLiteral("dEmi"), 8, 8, 0,
                       ide.dEmi(), QStringLiteral("Data de emissão"));
        Gerador.wCampo(tcHorCFe, QStringLiteral("B08"), QStringLiteral("hEmi"), 6, 6, 0,
                       ide.hEmi(), QStringLiteral("Hora de emissão"));
        // A check digit of 0 is a digit like any other: a keyed document always carries it.
        Gerador.wCampo(tcInt, QStringLiteral("B09"), QStringLiteral("cDV"), 1, 1,
                       CFe.infCFe.ID.isEmpty() ? 0 : 1, ide.cDV,
                       QStringLiteral("Dígito Verificador da Chave de Acesso"));
        Gerador.wCampo(tcStr, QStringLiteral("B10"), QStringLiteral("tpAmb"), 1, 1, 0,
                       TipoAmbienteToStr(ide.tpAmb),
                       QStringLiteral("Identificação do Ambiente"));
    }
    Gerador.wCampoCNPJCPF(QStringLiteral("B11"), QStringLiteral("B11"), ide.CNPJ);
    Gerador.wCampo(tcStr, QStringLiteral("B12"), QStringLiteral("signAC"), 1, 344, 1, ide.signAC,
                   QStringLiteral("Assinatura do Aplicativo Comercial"));
    if (completo())
        Gerador.wCampo(tcStr, QStringLiteral("B13"), QStringLiteral("assinaturaQRCODE"), 344, 344,
                       0, ide.assinaturaQRCODE,
                       QStringLiteral("Assinatura digital para uso em QRCODE"));
    Gerador.wCampo(tcInt, QStringLiteral("B14"), QStringLiteral("numeroCaixa"), 3, 3, 1,
                   ide.numeroCaixa, QStringLiteral("Número do Caixa ao qual o SAT está conectado"));
    Gerador.wGrupo(QStringLiteral("/ide"));
}

// Issuer data. Names, address and tax regime need completo(); the CNPJ, the state and municipal
// registrations and the ISSQN choices are written in both modes.
void TCFeW::GerarEmit()
{
    const C::TEmit &emitente = CFe.Emit;
    Gerador.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    Gerador.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02"), emitente.CNPJ);
    if (completo()) {
        Gerador.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 0,
                       emitente.xNome, QStringLiteral("Razão Social ou Nome do emitente"));
        Gerador.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0,
                       emitente.xFant, QStringLiteral("Nome fantasia"));
        GerarEnderEmit();
    }
    Gerador.wCampo(tcStr, QStringLiteral("C12"), QStringLiteral("IE"), 2, 14, 1,
                   Format::onlyDigits(emitente.IE), QStringLiteral("Inscrição Estadual"));
    // A registration made only of blanks counts as missing. The flag also controls cRegTribISSQN
    // further down, because that special regime is sent only for an issuer with a municipal
    // registration.
    const bool temIM = !emitente.IM.trimmed().isEmpty();
    if (temIM)
        Gerador.wCampo(tcStr, QStringLiteral("C13"), QStringLiteral("IM"), 1, 15, 1, emitente.IM,
                       QStringLiteral("Inscrição Municipal"));
    // The enum is turned into its code text and then into a number, because the field is written
    // as tcInt; the ordinal of the enum is not used.
    if (completo())
        Gerador.wCampo(tcInt, QStringLiteral("C14"), QStringLiteral("cRegTrib"), 1, 1, 1,
                       RegTribToStr(emitente.cRegTrib).toInt(),
                       QStringLiteral("Código de Regime Tributário"));
    if (temIM && emitente.cRegTribISSQN != RTISSNenhum)
        Gerador.wCampo(tcInt, QStringLiteral("C15"), QStringLiteral("cRegTribISSQN"), 1, 1, 1,
                       RegTribISSQNToStr(emitente.cRegTribISSQN).toInt(),
                       QStringLiteral("Regime Especial de Tributação do ISSQN"));
    Gerador.wCampo(tcStr, QStringLiteral("C16"), QStringLiteral("indRatISSQN"), 1, 1, 1,
                   indRatISSQNToStr(emitente.indRatISSQN),
                   QStringLiteral("Indicador de rateio do Desconto sobre subtotal"));
    Gerador.wGrupo(QStringLiteral("/emit"));
}

// Called from GerarEmit under completo() only, between the trade name and the state registration,
// which is where ids C05 to C11 belong.
void TCFeW::GerarEnderEmit()
{
    const C::TenderEmit &e = CFe.Emit.EnderEmit;
    Gerador.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    Gerador.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 0, e.xLgr,
                   QStringLiteral("Logradouro"));
    Gerador.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 0,
                   CompletarTresDigitos(Opcoes.AjustarTagNro, e.nro), QStringLiteral("Número"));
    Gerador.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, e.xCpl,
                   QStringLiteral("Complemento"));
    Gerador.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 0, e.xBairro,
                   QStringLiteral("Bairro"));
    Gerador.wCampo(tcStr, QStringLiteral("C10"), QStringLiteral("xMun"), 2, 60, 0, e.xMun,
                   QStringLiteral("Nome do município"));
    Gerador.wCampo(tcInt, QStringLiteral("C11"), QStringLiteral("CEP"), 8, 8, 0, e.CEP,
                   QStringLiteral("Código do CEP"));
    Gerador.wGrupo(QStringLiteral("/enderEmit"));
}

// The dest group is opened and closed without any test, so a sale to an unidentified customer
// still carries it. The CNPJ or CPF comes from the single CNPJCPF field, with E02 as the id for
// one and E03 for the other.
void TCFeW::GerarDest()
{
    Gerador.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    Gerador.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), CFe.Dest.CNPJCPF, false);
    Gerador.wCampo(tcStr, QStringLiteral("E04"), QStringLiteral("xNome"), 1, 60, 0,
                   CFe.Dest.xNome, QStringLiteral("Razão Social ou Nome do destinatário"));
    Gerador.wGrupo(QStringLiteral("/dest"));
}

void TCFeW::GerarEntrega()
{
    const C::TEntrega &e = CFe.Entrega;
    // Delivery is optional as a whole: with all six parts empty no entrega tag appears. The test
    // does not trim, so a single blank in one part is enough to open the group, and the fields
    // marked as required then apply.
    if (e.xLgr.isEmpty() && e.nro.isEmpty() && e.xCpl.isEmpty() && e.xBairro.isEmpty()
        && e.xMun.isEmpty() && e.UF.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("entrega"), QStringLiteral("G01"));
    Gerador.wCampo(tcStr, QStringLiteral("G02"), QStringLiteral("xLgr"), 2, 60, 1, e.xLgr,
                   QStringLiteral("Logradouro"));
    Gerador.wCampo(tcStr, QStringLiteral("G03"), QStringLiteral("nro"), 1, 60, 1,
                   CompletarTresDigitos(Opcoes.AjustarTagNro, e.nro), QStringLiteral("Número"));
    Gerador.wCampo(tcStr, QStringLiteral("G04"), QStringLiteral("xCpl"), 1, 60, 0, e.xCpl,
                   QStringLiteral("Complemento"));
    Gerador.wCampo(tcStr, QStringLiteral("G05"), QStringLiteral("xBairro"), 1, 60, 1, e.xBairro,
                   QStringLiteral("Bairro"));
    Gerador.wCampo(tcStr, QStringLiteral("G06"), QStringLiteral("xMun"), 2, 60, 1, e.xMun,
                   QStringLiteral("Nome do município"));
    Gerador.wCampo(tcStr, QStringLiteral("G07"), QStringLiteral("UF"), 2, 2, 1, e.UF,
                   QStringLiteral("Sigla da UF"));
    // Reached only when the group is being written, so a sale without delivery does not raise an
    // alert about its missing state.
    if (!ValidarUF(e.UF))
        Gerador.wAlerta(QStringLiteral("G07"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"),
                        kConteudoInvalido);
    Gerador.wGrupo(QStringLiteral("/entrega"));
}

// Writes one det group per item in collection order. The index, not the item, is handed to
// GerarProd and GerarImposto, which fetch the item from CFe again; GerarProd needs that to change
// it.
void TCFeW::GerarDet()
{
    for (int i = 0; i < CFe.Det.Count(); ++i) {
        const C::TDetCollectionItem &item = CFe.Det[i];
        // The number comes from the item itself and not from the loop index, so whoever fills the
        // collection is responsible for numbering it. The attribute is part of the opening tag,
        // and the closing call uses det alone.
        Gerador.wGrupo(QLatin1String("det nItem=\"") + QString::number(item.nItem)
                           + QLatin1Char('"'),
                       QStringLiteral("H01"));
        GerarProd(i);
        GerarImposto(i);
        Gerador.wCampo(tcStr, QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0,
                       item.infAdProd, QStringLiteral("Informações Adicionais do Produto"));
        Gerador.wGrupo(QStringLiteral("/det"));
    }
    // Checked once after the loop, so 501 items give one alert and not one per surplus item. The
    // surplus items are still in the XML.
    if (CFe.Det.Count() > 500)
        Gerador.wAlerta(QStringLiteral("H02"), QStringLiteral("nItem"),
                        QStringLiteral("Número do item"), kMaximoOcorrencias + QLatin1String("500"));
}

// Writes the product data of item i. Gross value, net value and the shares of the subtotal
// discount and surcharge need completo(); quantity, unit price, item discount and other charges
// are sent in both modes.
void TCFeW::GerarProd(int i)
{
    C::TProd &p = CFe.Det[i].Prod;
    // Sets the rule in the model before it is written below, replacing whatever the caller stored:
    // truncation for fuel, rounding for everything else. Code that reads indRegra after generation
    // sees this value.
    p.indRegra = p.EhCombustivel ? irTruncamento : irArredondamento;

    Gerador.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    Gerador.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, p.cProd,
                   QStringLiteral("Código do produto ou serviço"));
    Gerador.wCampo(tcStr, QStringLiteral("I03"), QStringLiteral("cEAN"), 8, 14, 0, p.cEAN,
                   QStringLiteral("GTIN (Global Trade Item Number) do produto"));
    Gerador.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, p.xProd,
                   QStringLiteral("Descrição do Produto ou Serviço"));
    Gerador.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, 0, p.NCM,
                   QStringLiteral("Código NCM"));
    if (layout008())
        Gerador.wCampo(tcStr, QStringLiteral("I05w"), QStringLiteral("CEST"), 7, 7, 0, p.CEST,
                       QStringLiteral("Código Especificador da Substituição Tributária"));
    Gerador.wCampo(tcEsp, QStringLiteral("I06"), QStringLiteral("CFOP"), 4, 4, 1,
                   Format::onlyDigits(p.CFOP), QStringLiteral("Código Fiscal de Operações"));
    Gerador.wCampo(tcStr, QStringLiteral("I07"), QStringLiteral("uCom"), 1, 6, 1, p.uCom,
                   QStringLiteral("Unidade Comercial"));
    Gerador.wCampo(tcDe4, QStringLiteral("I08"), QStringLiteral("qCom"), 1, 15, 1, p.qCom,
                   QStringLiteral("Quantidade Comercial"));
    // Fuel prices keep a third decimal: 5.799 goes out in full for fuel, while other products are
    // limited to two places. EhCombustivel thus drives both this format and the calculation rule,
    // and they must agree.
    Gerador.wCampo(p.EhCombustivel ? tcDe3 : tcDe2, QStringLiteral("I09"),
                   QStringLiteral("vUnCom"), 1, 15, 1, p.vUnCom,
                   QStringLiteral("Valor Unitário de Comercialização"));
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("I10"), QStringLiteral("vProd"), 1, 15, 1, p.vProd,
                       QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    Gerador.wCampo(tcStr, QStringLiteral("I11"), QStringLiteral("indRegra"), 1, 1, 1,
                   indRegraToStr(p.indRegra), QStringLiteral("Indicador da regra de cálculo"));
    Gerador.wCampo(tcDe2, QStringLiteral("I12"), QStringLiteral("vDesc"), 1, 15, 0, p.vDesc,
                   QStringLiteral("Valor do Desconto"));
    Gerador.wCampo(tcDe2, QStringLiteral("I13"), QStringLiteral("vOutro"), 1, 15, 0, p.vOutro,
                   QStringLiteral("Outras despesas acessórias"));
    if (completo()) {
        Gerador.wCampo(tcDe2, QStringLiteral("I14"), QStringLiteral("vItem"), 1, 15, 1, p.vItem,
                       QStringLiteral("Valor líquido do Item"));
        Gerador.wCampo(tcDe2, QStringLiteral("I15"), QStringLiteral("vRatDesc"), 1, 15, 0,
                       p.vRatDesc, QStringLiteral("Rateio do desconto sobre subtotal"));
        Gerador.wCampo(tcDe2, QStringLiteral("I16"), QStringLiteral("vRatAcr"), 1, 15, 0,
                       p.vRatAcr, QStringLiteral("Rateio do acréscimo sobre subtotal"));
    }
    // The field name travels as an attribute of the group and the text as its child tag. An empty
    // list writes nothing, and the notes stay inside prod.
    for (const C::TobsFiscoDetCollectionItem &obs : p.obsFiscoDet) {
        Gerador.wGrupo(QStringLiteral("obsFiscoDet") + atributo(QStringLiteral("xCampoDet"),
                                                                obs.xCampoDet),
                       QStringLiteral("I18"));
        Gerador.wCampo(tcStr, QStringLiteral("I19"), QStringLiteral("xTextoDet"), 1, 60, 1,
                       obs.xTextoDet, QStringLiteral("Conteúdo do Campo"));
        Gerador.wGrupo(QStringLiteral("/obsFiscoDet"));
    }
    Gerador.wGrupo(QStringLiteral("/prod"));
}

// Writes the taxes of item i. ICMS and ISSQN exclude each other, and the chosen one comes first;
// PIS and COFINS follow, each with its substitution group right after it.
void TCFeW::GerarImposto(int i)
{
    const C::TImposto &imposto = CFe.Det[i].Imposto;
    Gerador.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    Gerador.wCampo(tcDe2, QStringLiteral("M02"), QStringLiteral("vItem12741"), 1, 15, 0,
                   imposto.vItem12741,
                   QStringLiteral("Valor aproximado dos tributos do Produto ou serviço – Lei 12741/12"));
    // A nature of operation of 1 or more marks the item as a service. Zero, the unset value, sends
    // it to ICMS.
    if (imposto.ISSQN.cNatOp >= 1)
        GerarISSQN(i);
    else
        GerarICMS(i);
    GerarPIS(i);
    GerarPISST(i);
    GerarCOFINS(i);
    GerarCOFINSST(i);
    Gerador.wGrupo(QStringLiteral("/imposto"));
}

// Picks the ICMS subgroup from the issuer's regime and the item's tax code. The small lambdas
// write the shared fields, so the subgroups differ only in which ones they call and in what order.
void TCFeW::GerarICMS(int i)
{
    const C::TICMS &icms = CFe.Det[i].Imposto.ICMS;
    const auto orig = [&] {
        Gerador.wCampo(tcStr, QStringLiteral("N06"), QStringLiteral("Orig"), 1, 1, 1,
                       OrigemMercadoriaToStr(icms.orig), QStringLiteral("Origem da mercadoria"));
    };
    const auto aliquota = [&] {
        Gerador.wCampo(tcDe2, QStringLiteral("N08"), QStringLiteral("pICMS"), 1, 5, 1, icms.pICMS,
                       QStringLiteral("Alíquota efetiva do imposto"));
        // The rate is sent in both modes, but the tax amount needs completo(). The CST and CSOSN
        // branches share this lambda and so follow the same rule.
        if (completo())
            Gerador.wCampo(tcDe2, QStringLiteral("N09"), QStringLiteral("vICMS"), 1, 15, 1,
                           icms.vICMS, QStringLiteral("Valor do ICMS"));
    };
    const auto cst = [&] {
        Gerador.wCampo(tcStr, QStringLiteral("N07"), QStringLiteral("CST"), 2, 2, 1,
                       CSTIcmsToStr(icms.CST), QStringLiteral("Tributação do ICMS"));
    };
    const auto csosn = [&] {
        Gerador.wCampo(tcStr, QStringLiteral("N10"), QStringLiteral("CSOSN"), 3, 3, 1,
                       CSOSNIcmsToStr(icms.CSOSN),
                       QStringLiteral("Código de Situação da Operação – Simples Nacional"));
    };

    Gerador.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
    // The regime belongs to the issuer, not to the item: under the normal regime CST is read and
    // CSOSN ignored, and under any other regime it is the reverse.
    if (CFe.Emit.cRegTrib == RTRegimeNormal) {
        switch (icms.CST) {
        // Codes that carry a rate share ICMS00, although the subgroup is named after the first of
        // them: an item with CST 20 is written in ICMS00 with 20 in its CST tag.
        case cst00: case cst20: case cst90:
            Gerador.wGrupo(QStringLiteral("ICMS00"), QStringLiteral("N02"));
            orig();
            cst();
            aliquota();
            Gerador.wGrupo(QStringLiteral("/ICMS00"));
            break;
        // These codes carry no rate, so the subgroup ends after origin and code.
        case cst40: case cst41: case cst50: case cst60:
            Gerador.wGrupo(QStringLiteral("ICMS40"), QStringLiteral("N03"));
            orig();
            cst();
            Gerador.wGrupo(QStringLiteral("/ICMS40"));
            break;
        // A code outside the lists writes no subgroup and raises no alert here; the ICMS tags
        // still open and close around nothing.
        default:
            break;
        }
    } else {
        switch (icms.CSOSN) {
        // The same sharing as for CST: 300, 400 and 500 go out in ICMSSN102 with their own CSOSN,
        // and only 900 adds a rate.
        case csosn102: case csosn300: case csosn400: case csosn500:
            Gerador.wGrupo(QStringLiteral("ICMSSN102"), QStringLiteral("N04"));
            orig();
            csosn();
            Gerador.wGrupo(QStringLiteral("/ICMSSN102"));
            break;
        case csosn900:
            Gerador.wGrupo(QStringLiteral("ICMSSN900"), QStringLiteral("N05"));
            orig();
            csosn();
            aliquota();
            Gerador.wGrupo(QStringLiteral("/ICMSSN900"));
            break;
        default:
            break;
        }
    }
    Gerador.wGrupo(QStringLiteral("/ICMS"));
}

namespace {

// The PIS and COFINS groups share their shape; only tags, ids and values differ.
struct ContribuicaoCampos
{
    QString grupo;          // PIS / COFINS
    QChar letra;            // Q / S
    QString pTag;           // pPIS / pCOFINS
    QString vTag;           // vPIS / vCOFINS
    QString descricaoOutr;
    QString codigoCST;
    // GerarPIS and GerarCOFINS fill this struct by position. These five have the same type, so
    // swapping two of them would still compile and put amounts under the wrong tags. p and v hold
    // the percentage rate and the tax amount.
    Currency vBC, p, v, qBCProd, vAliqProd;
};

} // namespace

// Writes a PIS or COFINS group. The CST number chooses one subgroup: 1, 2 and 5 go to Aliq, 3 to
// Qtde, 4 and 6 to 9 to NT, 49 to SN, and 50 upwards to Outr. Other numbers, and a code that is
// not numeric and so converts to 0, leave the outer group without a subgroup.
static void gerarContribuicao(TGerador &g, bool completo, const ContribuicaoCampos &c)
{
    // Joins the letter and a two-digit number: 7 becomes Q07 for PIS and S07 for COFINS.
    const auto id = [&](int n) { return QString(c.letra) + IntToStrZeros(n, 2); };
    const auto cst = [&] {
        g.wCampo(tcStr, id(7), QStringLiteral("CST"), 2, 2, 1, c.codigoCST,
                 QStringLiteral("Código de Situação Tributária do ") + c.grupo);
    };
    const auto valor = [&] {
        g.wCampo(tcDe2, id(8), QStringLiteral("vBC"), 1, 15, 1, c.vBC,
                 QStringLiteral("Valor da Base de Cálculo do ") + c.grupo);
        g.wCampo(tcDe4, id(9), c.pTag, 1, 5, 1, c.p,
                 QStringLiteral("Alíquota do ") + c.grupo + QLatin1String(" (em percentual)"));
        // The tax amount has id 10 here and also in the quantity variant below. The id is not
        // repeated within a group, because a subgroup calls one variant or the other.
        if (completo)
            g.wCampo(tcDe2, id(10), c.vTag, 1, 15, 1, c.v,
                     QStringLiteral("Valor do ") + c.grupo);
    };
    const auto quantidade = [&] {
        g.wCampo(tcDe4, id(11), QStringLiteral("qBCProd"), 1, 16, 1, c.qBCProd,
                 QStringLiteral("Quantidade Vendida"));
        g.wCampo(tcDe4, id(12), QStringLiteral("vAliqProd"), 1, 15, 1, c.vAliqProd,
                 QStringLiteral("Alíquota do ") + c.grupo + QLatin1String(" (em reais)"));
        if (completo)
            g.wCampo(tcDe2, id(10), c.vTag, 1, 15, 1, c.v,
                     QStringLiteral("Valor do ") + c.grupo);
    };
    // Opening and closing tags are built from the same two parts, so they cannot drift apart; with
    // PIS and Aliq they are PISAliq and /PISAliq.
    const auto subgrupo = [&](const QString &nome, int n, const auto &corpo) {
        g.wGrupo(c.grupo + nome, id(n));
        corpo();
        g.wGrupo(QLatin1Char('/') + c.grupo + nome);
    };

    g.wGrupo(c.grupo, id(1));
    const int cstNumero = c.codigoCST.toInt();
    if (cstNumero == 1 || cstNumero == 2 || cstNumero == 5) {
        subgrupo(QStringLiteral("Aliq"), 2, [&] { cst(); valor(); });
    } else if (cstNumero == 3) {
        subgrupo(QStringLiteral("Qtde"), 3, [&] { cst(); quantidade(); });
    } else if (cstNumero == 4 || (cstNumero >= 6 && cstNumero <= 9)) {
        subgrupo(QStringLiteral("NT"), 4, cst);
    } else if (cstNumero == 49) {
        subgrupo(QStringLiteral("SN"), 5, cst);
    } else if (cstNumero >= 50) {
        // Each pair counts as informed when its sum is above zero, so one filled value of the two
        // is enough: a base of 100 with a rate of 0 still counts as calculation by value.
        const bool porValor = c.p + c.vBC > Currency();
        const bool porQuantidade = c.vAliqProd + c.qBCProd > Currency();
        // The two ways of calculating are mutually exclusive. If both are filled, the alert is
        // raised and the branch below still writes one of them, the quantity pair, leaving base
        // and percentage out.
        if (porValor && porQuantidade)
            g.wAlerta(id(6), c.grupo + QLatin1String("Outr"), c.descricaoOutr,
                      QLatin1String("As TAG <vBC> e <") + c.pTag
                          + QStringLiteral("> não podem ser informadas em conjunto com as TAG "
                                          "<qBCProd> e <vAliqProd>"));
        // With neither pair filled, the value variant is used, so the subgroup still has a base
        // and a rate, both zero.
        subgrupo(QStringLiteral("Outr"), 6, [&] {
            cst();
            if (porQuantidade)
                quantidade();
            else
                valor();
        });
    }
    g.wGrupo(QLatin1Char('/') + c.grupo);
}

// Supplies the PIS names, the letter Q and the PIS amounts of item i; the choice of subgroup is
// left to gerarContribuicao.
void TCFeW::GerarPIS(int i)
{
    const C::TPIS &pis = CFe.Det[i].Imposto.PIS;
    gerarContribuicao(Gerador, completo(),
                      {QStringLiteral("PIS"), QLatin1Char('Q'), QStringLiteral("pPIS"),
                       QStringLiteral("vPIS"), QStringLiteral("Grupo PIS outras operações"),
                       CstPisToStr(pis.CST), pis.vBC, pis.pPIS, pis.vPIS,
                       pis.qBCProd, pis.vAliqProd});
}

// The COFINS counterpart of GerarPIS, with the letter S. The argument order must match the fields
// of ContribuicaoCampos.
void TCFeW::GerarCOFINS(int i)
{
    const C::TCOFINS &cofins = CFe.Det[i].Imposto.COFINS;
    gerarContribuicao(Gerador, completo(),
                      {QStringLiteral("COFINS"), QLatin1Char('S'), QStringLiteral("pCOFINS"),
                       QStringLiteral("vCOFINS"), QStringLiteral("Grupo COFINS outras operações"),
                       CstCofinsToStr(cofins.CST), cofins.vBC, cofins.pCOFINS,
                       cofins.vCOFINS, cofins.qBCProd, cofins.vAliqProd});
}

// PIS by tax substitution. There is no CST to go by, so the amounts decide: the group is skipped
// when none is positive, and otherwise holds either the quantity pair or the base and percentage
// pair.
void TCFeW::GerarPISST(int i)
{
    const C::TPISST &st = CFe.Det[i].Imposto.PISST;
    if (!algumPositivo({st.vBc, st.pPis, st.qBCProd, st.vAliqProd, st.vPIS}))
        return;
    Gerador.wGrupo(QStringLiteral("PISST"), QStringLiteral("R01"));
    // Quantity takes precedence: if both pairs are filled, base and percentage are not written. If
    // only vPIS is positive, the other branch runs.
    if (st.qBCProd + st.vAliqProd > Currency()) {
        Gerador.wCampo(tcDe4, QStringLiteral("R04"), QStringLiteral("qBCProd"), 1, 16, 0,
                       st.qBCProd, QStringLiteral("Quantidade Vendida"));
        Gerador.wCampo(tcDe4, QStringLiteral("R05"), QStringLiteral("vAliqProd"), 1, 15, 0,
                       st.vAliqProd, QStringLiteral("Alíquota do PIS ST (em reais)"));
    } else {
        Gerador.wCampo(tcDe2, QStringLiteral("R02"), QStringLiteral("vBC"), 1, 15, 0, st.vBc,
                       QStringLiteral("Valor da Base de Cálculo do PIS ST"));
        Gerador.wCampo(tcDe4, QStringLiteral("R03"), QStringLiteral("pPIS"), 1, 5, 0, st.pPis,
                       QStringLiteral("Alíquota do PIS ST (em percentual)"));
    }
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("R06"), QStringLiteral("vPIS"), 1, 15, 1, st.vPIS,
                       QStringLiteral("Valor do PIS ST"));
    Gerador.wGrupo(QStringLiteral("/PISST"));
}

// Follows the same steps as GerarPISST with T ids, so a change to how the pair is chosen usually
// has to be made in both.
void TCFeW::GerarCOFINSST(int i)
{
    const C::TCOFINSST &st = CFe.Det[i].Imposto.COFINSST;
    if (!algumPositivo({st.vBC, st.pCOFINS, st.qBCProd, st.vAliqProd, st.vCOFINS}))
        return;
    Gerador.wGrupo(QStringLiteral("COFINSST"), QStringLiteral("T01"));
    if (st.qBCProd + st.vAliqProd > Currency()) {
        Gerador.wCampo(tcDe4, QStringLiteral("T04"), QStringLiteral("qBCProd"), 1, 16, 0,
                       st.qBCProd, QStringLiteral("Quantidade Vendida"));
        Gerador.wCampo(tcDe4, QStringLiteral("T05"), QStringLiteral("vAliqProd"), 1, 15, 0,
                       st.vAliqProd, QStringLiteral("Alíquota da COFINS ST (em reais)"));
    } else {
        Gerador.wCampo(tcDe2, QStringLiteral("T02"), QStringLiteral("vBC"), 1, 15, 0, st.vBC,
                       QStringLiteral("Valor da Base de Cálculo da COFINS ST"));
        Gerador.wCampo(tcDe4, QStringLiteral("T03"), QStringLiteral("pCOFINS"), 1, 5, 0,
                       st.pCOFINS, QStringLiteral("Alíquota da COFINS ST (em percentual)"));
    }
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("T06"), QStringLiteral("vCOFINS"), 1, 15, 0,
                       st.vCOFINS, QStringLiteral("Valor da COFINS ST"));
    Gerador.wGrupo(QStringLiteral("/COFINSST"));
}

// Service tax of an item, called instead of GerarICMS when cNatOp is at least 1. The group appears
// only if one of its four amounts is positive; cNatOp alone does not open it. Base and tax amount
// need completo(), while deduction and rate are sent in both modes.
void TCFeW::GerarISSQN(int i)
{
    const C::TISSQN &iss = CFe.Det[i].Imposto.ISSQN;
    if (!algumPositivo({iss.vDeducISSQN, iss.vBC, iss.vAliq, iss.vISSQN}))
        return;
    Gerador.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
    Gerador.wCampo(tcDe2, QStringLiteral("U02"), QStringLiteral("vDeducISSQN"), 1, 15, 1,
                   iss.vDeducISSQN, QStringLiteral("Valor das deduções para ISSQN"));
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("U03"), QStringLiteral("vBC"), 1, 15, 1, iss.vBC,
                       QStringLiteral("Valor da Base de Cálculo do ISSQN"));
    Gerador.wCampo(tcDe2, QStringLiteral("U04"), QStringLiteral("vAliq"), 1, 5, 1, iss.vAliq,
                   QStringLiteral("Alíquota do ISSQN"));
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("U05"), QStringLiteral("vISSQN"), 1, 15, 1,
                       iss.vISSQN, QStringLiteral("Valor do ISSQN"));
    Gerador.wCampo(tcInt, QStringLiteral("U06"), QStringLiteral("cMunFG"), 7, 7, 0, iss.cMunFG,
                   QStringLiteral("Código do município do fato gerador do ISSQN"));
    // A municipality of 0 means none was given. The field is optional, so only a code that is
    // present is checked.
    if (iss.cMunFG != 0 && !ValidarMunicipio(iss.cMunFG))
        Gerador.wAlerta(QStringLiteral("U06"), QStringLiteral("cMunFG"),
                        QStringLiteral("Código do município do fato gerador do ISSQN"),
                        kConteudoInvalido);
    Gerador.wCampo(tcStr, QStringLiteral("U07"), QStringLiteral("cListServ"), 5, 5, 0,
                   iss.cListServ, QStringLiteral("Item da Lista de Serviços"));
    // The check is optional and skips a blank code. The code is compared as a number without its
    // dot, so 14.01 is looked up as 1401 and 01.07 as 107.
    if (Opcoes.ValidarListaServicos && !iss.cListServ.trimmed().isEmpty()
        && !ValidarItemListaServicos(Format::onlyDigits(iss.cListServ).toInt()))
        Gerador.wAlerta(QStringLiteral("U07"), QStringLiteral("cListServ"),
                        QStringLiteral("Item da Lista de Serviços"), kConteudoInvalido);
    Gerador.wCampo(tcStr, QStringLiteral("U08"), QStringLiteral("cServTribMun"), 20, 20, 0,
                   iss.cServTribMun, QStringLiteral("Código do serviço prestado dentro do município"));
    Gerador.wCampo(tcInt, QStringLiteral("U09"), QStringLiteral("cNatOp"), 2, 2, 1, iss.cNatOp,
                   QStringLiteral("Natureza da Operação de ISSQN"));
    Gerador.wCampo(tcStr, QStringLiteral("U10"), QStringLiteral("indIncFisc"), 1, 1, 1,
                   indIncentivoToStr(iss.indIncFisc),
                   QStringLiteral("Indicador de Incentivo Fiscal do ISSQN"));
    Gerador.wGrupo(QStringLiteral("/ISSQN"));
}

// Receipt totals. The ICMS and ISSQN sums and the receipt value need completo(); the discount or
// surcharge on the subtotal and the approximate tax total are written in both modes.
void TCFeW::GerarTotal()
{
    const C::TTotal &t = CFe.Total;
    Gerador.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    if (completo()) {
        const C::TICMSTot &icms = t.ICMSTot;
        // One positive amount opens the group, and then all eight tags are written, zeros
        // included, because each has occurrence 1.
        if (algumPositivo({icms.vICMS, icms.vProd, icms.vDesc, icms.vPIS, icms.vCOFINS,
                           icms.vPISST, icms.vCOFINSST, icms.vOutro})) {
            Gerador.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
            // The order of this table sets the ids as well as the tags: counting from 3, vICMS
            // gets W03 and vOutro W10, just before vCFe at W11. Inserting or moving an entry
            // shifts the ids after it.
            const std::pair<const char *, Currency> campos[] = {
                {"vICMS", icms.vICMS}, {"vProd", icms.vProd}, {"vDesc", icms.vDesc},
                {"vPIS", icms.vPIS}, {"vCOFINS", icms.vCOFINS}, {"vPISST", icms.vPISST},
                {"vCOFINSST", icms.vCOFINSST}, {"vOutro", icms.vOutro},
            };
            int n = 3;
            for (const auto &[tag, valor] : campos)
                Gerador.wCampo(tcDe2, QLatin1String("W") + IntToStrZeros(n++, 2),
                               QLatin1String(tag), 1, 15, 1, valor,
                               QStringLiteral("Totais referentes ao ICMS"));
            Gerador.wGrupo(QStringLiteral("/ICMSTot"));
        }
        Gerador.wCampo(tcDe2, QStringLiteral("W11"), QStringLiteral("vCFe"), 1, 15, 1, t.vCFe,
                       QStringLiteral("Valor Total do CF-e"));
        const C::TISSQNtot &iss = t.ISSQNtot;
        if (algumPositivo({iss.vBC, iss.vISS, iss.vPIS, iss.vCOFINS, iss.vPISST,
                           iss.vCOFINSST})) {
            Gerador.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W12"));
            // Numbered in the same way from 13, so vBC gets W13 and vCOFINSST W18, which leaves
            // W19 for the DescAcrEntr group.
            const std::pair<const char *, Currency> campos[] = {
                {"vBC", iss.vBC}, {"vISS", iss.vISS}, {"vPIS", iss.vPIS},
                {"vCOFINS", iss.vCOFINS}, {"vPISST", iss.vPISST}, {"vCOFINSST", iss.vCOFINSST},
            };
            int n = 13;
            for (const auto &[tag, valor] : campos)
                Gerador.wCampo(tcDe2, QLatin1String("W") + IntToStrZeros(n++, 2),
                               QLatin1String(tag), 1, 15, 1, valor,
                               QStringLiteral("Totais referentes ao ISSQN"));
            Gerador.wGrupo(QStringLiteral("/ISSQNtot"));
        }
    }
    const C::TDescAcrEntr &da = t.DescAcrEntr;
    // Discount and surcharge are both optional inside the group, so without this test a receipt
    // having neither would carry an empty DescAcrEntr.
    if (algumPositivo({da.vDescSubtot, da.vAcresSubtot})) {
        Gerador.wGrupo(QStringLiteral("DescAcrEntr"), QStringLiteral("W19"));
        Gerador.wCampo(tcDe2, QStringLiteral("W20"), QStringLiteral("vDescSubtot"), 1, 15, 0,
                       da.vDescSubtot, QStringLiteral("Valor de Desconto sobre Subtotal"));
        Gerador.wCampo(tcDe2, QStringLiteral("W21"), QStringLiteral("vAcresSubtot"), 1, 15, 0,
                       da.vAcresSubtot, QStringLiteral("Valor de Acréscimo sobre Subtotal"));
        Gerador.wGrupo(QStringLiteral("/DescAcrEntr"));
    }
    Gerador.wCampo(tcDe2, QStringLiteral("W22"), QStringLiteral("vCFeLei12741"), 1, 15, 1,
                   t.vCFeLei12741,
                   QStringLiteral("Valor aproximado dos tributos do CFe-SAT – Lei 12741/12."));
    Gerador.wGrupo(QStringLiteral("/total"));
}

// Writes the payment list. More than ten entries raise one alert, yet every entry is written. The
// change is a value of the collection as a whole, so it follows the loop.
void TCFeW::GerarPagto()
{
    const C::TMPCollection &pagto = CFe.Pagto;
    Gerador.wGrupo(QStringLiteral("pgto"), QStringLiteral("WA01"));
    if (pagto.Count() > 10)
        Gerador.wAlerta(QStringLiteral("WA02"), QStringLiteral("MP"),
                        QStringLiteral("Grupo de informações sobre Pagamento do CFe"),
                        kMaximoOcorrencias + QLatin1String("10"));
    for (const C::TMPCollectionItem &mp : pagto) {
        Gerador.wGrupo(QStringLiteral("MP"), QStringLiteral("WA02"));
        Gerador.wCampo(tcStr, QStringLiteral("WA03"), QStringLiteral("cMP"), 2, 2, 0,
                       CodigoMPToStr(mp.cMP), QStringLiteral("Código do Meio de Pagamento"));
        Gerador.wCampo(tcDe2, QStringLiteral("WA04"), QStringLiteral("vMP"), 1, 15, 1, mp.vMP,
                       QStringLiteral("Valor do Meio de Pagamento"));
        // Optional, so a payment without a card acquirer, where cAdmC is 0, has no such tag.
        Gerador.wCampo(tcInt, QStringLiteral("WA05"), QStringLiteral("cAdmC"), 3, 3, 0, mp.cAdmC,
                       QStringLiteral("Credenciadora de cartão de débito ou crédito"));
        Gerador.wGrupo(QStringLiteral("/MP"));
    }
    if (completo())
        Gerador.wCampo(tcDe2, QStringLiteral("WA06"), QStringLiteral("vTroco"), 1, 15, 1,
                       pagto.vTroco, QStringLiteral("Valor do troco"));
    Gerador.wGrupo(QStringLiteral("/pgto"));
}

// Additional information. The group is skipped when the free text is blank and InfAdic holds no
// notes.
void TCFeW::GerarInfAdic()
{
    const C::TInfAdic &inf = CFe.InfAdic;
    if (inf.infCpl.trimmed().isEmpty() && inf.obsFisco.Count() == 0)
        return;
    Gerador.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    {
        // The inner block ends the guard's life right after infCpl, so runs of blanks in the free
        // text survive while the notes written next get the engine's usual treatment.
        const SemColapsarEspacos guarda(Gerador.Opcoes);
        Gerador.wCampo(tcStr, QStringLiteral("Z02"), QStringLiteral("infCpl"), 1, 5000, 0,
                       inf.infCpl,
                       QStringLiteral("Informações complementares de interesse do contribuinte"));
    }
    // Up to 0.07 the notes belong inside infAdic and come from InfAdic.obsFisco; for 0.08
    // GerarInfCFe writes the list held directly by CFe.
    if (completo() && CFe.infCFe.versaoDadosEnt.raw() <= kVersao007)
        GerarObsFisco(QStringLiteral("Z03"), QStringLiteral("Z04"), QStringLiteral("Z05"), true);
    Gerador.wGrupo(QStringLiteral("/infAdic"));
}

// Writes the notes for both layouts. The caller passes the ids that fit the position, and
// deInfAdic selects the list to read. As with payments, entries beyond ten raise an alert but are
// not dropped.
void TCFeW::GerarObsFisco(const QString &idLista, const QString &idGrupo, const QString &idTexto,
                          bool deInfAdic)
{
    const C::TobsFiscoCollection &lista = deInfAdic ? CFe.InfAdic.obsFisco : CFe.obsFisco;
    if (lista.Count() > 10)
        Gerador.wAlerta(idLista, QStringLiteral("obsFisco"),
                        QStringLiteral("Observações de interesse do fisco"),
                        kMaximoOcorrencias + QLatin1String("10"));
    for (const C::TobsFiscoCollectionItem &obs : lista) {
        const QString campo = obs.xCampo.trimmed();
        // The name is an attribute and so does not pass through the size checks of wCampo, which
        // is why length and presence are tested by hand. Twenty characters after trimming are
        // accepted; twenty-one raise an alert, and the name still goes out uncut.
        if (campo.size() > 20)
            Gerador.wAlerta(idGrupo, QStringLiteral("xCampo"),
                            QStringLiteral("Identificação do Campo"),
                            QStringLiteral("Tamanho maior que o máximo permitido"));
        if (campo.isEmpty())
            Gerador.wAlerta(idGrupo, QStringLiteral("xCampo"),
                            QStringLiteral("Identificação do Campo"),
                            QStringLiteral("Nenhum valor informado"));
        Gerador.wGrupo(QStringLiteral("obsFisco") + atributo(QStringLiteral("xCampo"), campo),
                       idGrupo);
        Gerador.wCampo(tcStr, idTexto, QStringLiteral("xTexto"), 1, 60, 1, obs.xTexto,
                       QStringLiteral("Conteúdo do Campo"));
        Gerador.wGrupo(QStringLiteral("/obsFisco"));
    }
}

// Adds the Signature block if the option GerarTagAssinatura allows it. The signature object has
// its own engine, so its XML is generated separately and then inserted as text.
void TCFeW::GerarSignature()
{
    TSignature &assinatura = CFe.signature;
    // Full and empty are not opposites: with a digest but no certificate both flags are false, so
    // a partly filled signature is written only under taSempre.
    const bool cheia = !assinatura.DigestValue.isEmpty() && !assinatura.SignatureValue.isEmpty()
        && !assinatura.X509Certificate.isEmpty();
    const bool vazia = assinatura.DigestValue.isEmpty() && assinatura.SignatureValue.isEmpty()
        && assinatura.X509Certificate.isEmpty();
    bool gerar = false;
    switch (Opcoes.GerarTagAssinatura) {
    case taSempre: gerar = true; break;
    case taNunca: gerar = false; break;
    case taSomenteSeAssinada: gerar = cheia; break;
    case taSomenteParaNaoAssinada: gerar = vazia; break;
    }
    if (!gerar)
        return;
    // Must name the Id attribute of infCFe with a leading #, as XML signatures refer to the signed
    // element that way. For digits 3512 the Id is CFe3512 and the URI #CFe3512.
    assinatura.URI = QLatin1String("#CFe") + Format::onlyDigits(CFe.infCFe.ID);
    // The indentation settings are copied before generating, because wTexto receives finished
    // text; set later, they would have no effect on this block.
    assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    assinatura.Gerador.Opcoes.TamanhoIdentacao = Gerador.Opcoes.TamanhoIdentacao;
    assinatura.GerarXML();
    Gerador.wTexto(assinatura.Gerador.ArquivoFormatoXML);
}

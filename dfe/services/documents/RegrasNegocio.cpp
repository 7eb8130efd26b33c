// The tax authority's rejection rules, run on a document before it is sent, so that a
// rejection is found at the counter with the authority's own number and wording. Every
// rule runs; each one that fires adds its line, in the authority's order.

#include "dfe/services/documents/NotasFiscais.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/documents/NotasFiscaisTextos.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Format.h"

#include <cmath>
#include <functional>
#include <vector>

using NotasFiscaisTextos::kCRLF;

namespace {

// The cEAN text that declares an item without a GTIN. It counts as "no GTIN" in temEAN and
// temEANTrib, so the number checks are skipped, yet it is not blank, so rule 889, which asks for
// the field to be filled, does not fire. The comparison is exact: other letter case or surrounding
// spaces make it an ordinary GTIN to be checked.
const QString kSemGTIN = QStringLiteral("SEM GTIN");
// The cProdANP value that marks an item as GLP. It switches rules 856, 854 and 855 on and rule 461
// off for that item.
constexpr int kProdutoGLP = 210203001;

// One rule already decided. Building a list of these evaluates each condition in it at once,
// whatever the other rules gave, so a condition may only read values that exist for any document.
// Whatever needs a guard first, such as an element of a list, is worked out in a local before the
// list is built.
struct Regra
{
    // True when the document breaks the rule, so conditions are written as the fault and not as
    // the requirement.
    bool dispara;
    // Held as a bare pointer and never copied: it must point to text that outlives the list, which
    // string literals do. The bytes are read as UTF-8 when the line is added.
    const char *mensagem;
};

// Text made only of spaces counts as blank here, unlike the plain isEmpty that some rules use.
bool branco(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// The first two digits of a municipality (or any) code; 0 when it has fewer.
int doisPrimeiros(int codigo)
{
    // Works on the decimal text: 3550308 gives "35" and so 35, the form in which UFToCodigoUF
    // gives a state. A code of 0 gives 0, and a single digit comes back as itself.
    bool ok = false;
    const int valor = QString::number(codigo).left(2).toInt(&ok);
    return ok ? valor : 0;
}

// Pads on the left and never cuts: 5 at width 3 gives "005", while a number with more digits than
// the width keeps them all. In chaveConfere such a number then differs from its fixed-width slice
// of the key, so rule 502 fires.
QString zeros(qint64 numero, int largura)
{
    return QString::number(numero).rightJustified(largura, QLatin1Char('0'));
}

// Guards the date rules: an optional date that was not given must not be compared with the clock.
bool definida(const QDateTime &data)
{
    return !isEmptyDateTime(data);
}

// Days from the first moment to the second, with the fraction of a day.
double dias(const QDateTime &de, const QDateTime &ate)
{
    // 86400000 is the number of milliseconds in a day, so 36 hours give 1.5. The result is
    // negative when the second moment is the earlier one, so each "> 30" test looks in one
    // direction only and the order of the arguments decides which.
    return double(de.msecsTo(ate)) / 86400000.0;
}

// Strict: a zero value, which is what an unfilled field holds, is not positive, so the rules that
// refuse a group do not fire on an empty one.
bool positivo(Currency valor)
{
    return valor > Currency();
}

// The access key against the fields it is made of.
bool chaveConfere(const TNFe &nfe)
{
    // The prefix is put back after reducing the identifier to digits, so an ID given with or
    // without "NFe" yields the same text, and the positions below count from that prefix: the
    // key's first digit is position 4.
    const QString chave = QLatin1String("NFe") + Format::onlyDigits(nfe.infNFe.ID);
    const TIde &ide = nfe.Ide;
    // Takes both ends counted from 1 and included, while mid counts from 0 and wants a length:
    // trecho(4, 5) becomes mid(3, 2), the two digits of the state. A key that is too short gives a
    // shorter or empty slice, which then fails its comparison.
    const auto trecho = [&](int de, int ate) { return chave.mid(de - 1, ate - de + 1); };
    // The key has 14 places for the issuer, so a shorter number is filled with zeros on the left
    // before comparing; an 11-digit one gets three. The key's last digit, position 47 here, is not
    // compared in this function; rule 253 tests it through ValidarChaveAcesso.
    QString cnpj = Format::onlyDigits(nfe.Emit.CNPJCPF);
    cnpj = cnpj.rightJustified(14, QLatin1Char('0'));
    return trecho(4, 5) == zeros(ide.cUF, 2)
        && trecho(6, 7) == zeros(ide.dEmi.date().year(), 4).right(2)
        && trecho(8, 9) == zeros(ide.dEmi.date().month(), 2) && trecho(10, 23) == cnpj
        && trecho(24, 25) == zeros(ide.modelo, 2) && trecho(26, 28) == zeros(ide.serie, 3)
        && trecho(29, 37) == zeros(ide.nNF, 9)
        && trecho(38, 38) == TipoEmissaoToStr(ide.tpEmis) && trecho(39, 46) == zeros(ide.cNF, 8);
}

// Appends three rules for a pickup or delivery place, with the caller's messages because each
// place has its own numbers. A place left empty fires none of them: the first needs UF "EX", the
// second a municipality name, the third both a state and a code above zero. With UF "SP", code
// 3550308 starts with 35 and agrees with that state; 3304557 starts with 33 and fires the third.
void regrasDoLocal(const TLocal &local, std::vector<Regra> &regras, const char *exterior,
                   const char *digito, const char *uf)
{
    const bool ex = local.UF == QLatin1String("EX");
    regras.push_back({ex && local.cMun != 9999999, exterior});
    regras.push_back({!ex && !local.xMun.isEmpty() && !ValidarMunicipio(local.cMun), digito});
    regras.push_back({!local.UF.isEmpty() && local.cMun > 0
                          && doisPrimeiros(local.cMun) != UFToCodigoUF(local.UF),
                      uf});
}

// A computed product of two document values, against the value written: more than a cent
// apart (the difference taken to nine places) is a difference.
bool difereDoProduto(Currency escrito, double base, double taxa)
{
    // The rounding removes binary noise before the test, so that a gap of exactly one cent passes.
    // Base 100.00 at 18 gives 18.00: a written 18.01 differs by 0.01 and is accepted, 18.02 is
    // not. The rate is a percentage, hence the division by 100.
    const double diferenca = std::round((escrito.toDouble() - base * taxa / 100) * 1e9) / 1e9;
    return std::fabs(diferenca) > 0.01;
}

// The ICMS groups that carry the operation's own base and tax, and those that carry the
// substitution: only what the group writes counts in the document's totals.
bool origemImportada(TpcnOrigemMercadoria orig)
{
    // Used by rule 697, which wants this answer and "the interstate rate is 4" to be both true or
    // both false.
    return orig == oeEstrangeiraImportacaoDireta || orig == oeEstrangeiraAdquiridaBrasil
           || orig == oeNacionalConteudoImportacaoSuperior40
           || orig == oeNacionalConteudoImportacaoSuperior70;
}

// Tells whether the item's ICMS group carries vBC and vICMS of the operation itself. The issuer's
// regime chooses which code is read: CSOSN under the simples regime, CST otherwise, and the other
// one is ignored. The same answer decides which values are refused on the item and which enter the
// totals, so a code added here changes both.
bool comOperacaoPropria(const TICMS &icms, bool simples)
{
    if (simples)
        return icms.CSOSN == csosn900;
    // cst30 is absent here but present in comSubstituicao: it carries only the substitution.
    // cst00, cst20 and cst51 are the reverse, and cst10, cst70, cst90 and the two shared ones
    // carry both.
    switch (icms.CST) {
    case cst00: case cst10: case cst20: case cst51: case cst70: case cst90: case cstPart10:
    case cstPart90:
        return true;
    default:
        return false;
    }
}

// The counterpart of comOperacaoPropria for vBCST and vICMSST. csosn900 is in both, so under the
// simples regime it is the one code that may carry the two kinds of value together.
bool comSubstituicao(const TICMS &icms, bool simples)
{
    if (simples)
        return icms.CSOSN == csosn201 || icms.CSOSN == csosn202 || icms.CSOSN == csosn203
            || icms.CSOSN == csosn900;
    switch (icms.CST) {
    case cst10: case cst30: case cst70: case cst90: case cstPart10: case cstPart90:
        return true;
    default:
        return false;
    }
}

// The sums over the items that count in the total.
struct Somas
{
    // Each sum starts at zero and grows only in the item loop, after the test on IndTot. They are
    // kept as Currency, like the totals they are compared with, so that equality can be exact.
    // vBCISSQN has no total of its own to match here; it serves only the computed value of the
    // whole document.
    Currency vTotTrib, vBC, vICMS, vICMSDeson, vBCST, vICMSST, vFCP, vFCPST, vFCPSTRet, vProd,
        vFrete, vSeg, vDesc, vOutro, vII, vIPI, vPIS, vCOFINS, vBCISSQN, vIPIDevol;
};

} // namespace

// Reads the document's model, not its XML, and changes nothing in it. Rules run in stages: every
// document, then model 65 or 55, the authorised downloaders, each item, the totals, the payments.
// A broken rule adds a line to erros and never stops the rest, so one call reports all faults. The
// item stage must precede the totals, since it fills the sums and flags they use. A document of
// another model gets only the stages that do not ask for 65 or 55.
bool NotaFiscal::ValidarRegrasdeNegocios()
{
    const TNFe &nfe = FNFe;
    const TIde &ide = nfe.Ide;
    TConfiguracoesNFe &conf = configuracoes();
    // The mode the component is configured for, as opposed to ide.tpEmis, the mode written in the
    // document. Rules 570, 571 and 713 compare the two.
    const TpcnTipoEmissao formaEmissao = conf.Geral().FormaEmissao();
    // The clock is read once, so all the rules judge the same moment. The five minutes added below
    // also serve as tolerance: at 10:00 a document dated 10:04 passes rule 703, and one dated
    // 10:06 fires it.
    const QDateTime agora = this->nfe().Agora();
    // The moment the authority will receive the document.
    const QDateTime recebimento = agora.addSecs(5 * 60);
    // The version is a binary fraction, so it is compared with a margin of 1e-9; without it a 4.0
    // that arrives slightly low would be treated as an older layout and judged by the wrong
    // payment rules.
    const double versao = nfe.infNFe.Versao();
    const bool v400 = versao >= 4.0 - 1e-9;
    const bool nfce = ide.modelo == 65;
    const bool nfe55 = ide.modelo == 55;
    const QString ufEmitente = nfe.Emit.EnderEmit.UF;
    // Decides the range of the series: an ordinary document with series 895 fires rule 266, while
    // one of these passes with it and would fire rule 451 with 889. These documents must also use
    // normal emission (rule 370).
    const bool avulsa = ide.procEmi == peAvulsaFisco || ide.procEmi == peAvulsaContribuinte;
    // The two SVC types are treated as one: when the component is set to either, rule 713 accepts
    // a document that names either.
    const bool contingenciaSVC = ide.tpEmis == teSVCAN || ide.tpEmis == teSVCRS;
    const TTransporta &transportadora = nfe.Transp.Transporta;
    const TveicTransp &veiculo = nfe.Transp.veicTransp;
    // The number of digits chooses the check: 14 or more are tested as a CNPJ, for every document,
    // and 11 or fewer as a CPF, for model 55 only. An empty number is tested as neither, since a
    // document may lack it; the rules that require it are separate.
    const QString digitosDest = Format::onlyDigits(nfe.Dest.CNPJCPF);
    const QString digitosTransp = Format::onlyDigits(transportadora.CNPJCPF);

    QString erros;
    // Adds to erros by reference, so successive calls build one text in call order. Each message
    // gets its own line break, which leaves erros empty exactly when no rule fired; the final
    // result relies on that.
    auto aplicar = [&erros](const std::vector<Regra> &regras) {
        for (const Regra &regra : regras) {
            if (regra.dispara)
                erros += QString::fromUtf8(regra.mensagem) + kCRLF;
        }
    };

    // Every document.
    std::vector<Regra> documento = {
        {versao < 3.10 - 1e-9, "701-Rejeição: Versão inválida"},
        {!chaveConfere(nfe), "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à "
                             "concatenação dos campos correspondentes"},
        {doisPrimeiros(nfe.Emit.EnderEmit.cMun) != conf.WebServices().UFCodigo(),
         "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
        {ide.serie > 899 && ide.tpEmis != teSCAN,
         "503-Rejeição: Série utilizada fora da faixa permitida no SCAN (900-999)"},
        {ide.dEmi > recebimento,
         "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
        {dias(ide.dEmi, recebimento) > 30, "228-Rejeição: Data de Emissão muito atrasada"},
        {!ValidarChaveAcesso(nfe.infNFe.ID),
         "253-Rejeição: Digito Verificador da chave de acesso composta inválida"},
        {!ValidarMunicipio(ide.cMunFG),
         "270-Rejeição: Código Município do Fato Gerador: dígito inválido"},
        {doisPrimeiros(ide.cMunFG) != UFToCodigoUF(ufEmitente),
         "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"},
        {(ide.tpEmis == teSCAN || contingenciaSVC) && formaEmissao == teNormal,
         "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"},
        {formaEmissao == teSCAN && ide.tpEmis != teSCAN,
         "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"},
        {(formaEmissao == teSVCAN || formaEmissao == teSVCRS) && !contingenciaSVC,
         "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
        {conf.WebServices().Ambiente() != ide.tpAmb,
         "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente "
         "da NF-e difere do ambiente do Web Service)"},
        {!avulsa && ide.serie > 889,
         "266-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)"},
        {avulsa && (ide.serie < 890 || ide.serie > 899),
         "451-Rejeição: Processo de emissão informado inválido"},
        {avulsa && ide.tpEmis != teNormal,
         "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"},
        {ide.tpEmis == teNormal && (!ide.xJust.isEmpty() || definida(ide.dhCont)),
         "556-Justificativa de entrada em contingência não deve ser informada para tipo de "
         "emissão normal"},
        {(ide.tpEmis == teContingencia || ide.tpEmis == teFSDA || ide.tpEmis == teOffLine)
             && ide.xJust.isEmpty(),
         "557-A Justificativa de entrada em contingência deve ser informada"},
        {definida(ide.dhCont) && ide.dhCont > recebimento,
         "558-Rejeição: Data de entrada em contingência posterior a data de recebimento"},
        {definida(ide.dhCont) && dias(ide.dhCont, recebimento) > 30,
         "559-Rejeição: Data de entrada em contingência muito atrasada"},
        {!ValidarCNPJ(nfe.Emit.CNPJCPF), "207-Rejeição: CNPJ do emitente inválido"},
        {!ValidarMunicipio(nfe.Emit.EnderEmit.cMun),
         "272-Rejeição: Código Município do Emitente: dígito inválido"},
        {doisPrimeiros(nfe.Emit.EnderEmit.cMun) != UFToCodigoUF(ufEmitente),
         "273-Rejeição: Código Município do Emitente: difere da UF do emitente"},
        {nfe.Emit.IE.isEmpty(), "229-Rejeição: IE do emitente não informada"},
        {!ValidarIE(nfe.Emit.IE, ufEmitente), "209-Rejeição: IE do emitente inválida "},
        {digitosDest.size() > 13 && !ValidarCNPJ(nfe.Dest.CNPJCPF),
         "208-Rejeição: CNPJ do destinatário inválido"},
    };
    // The two places are added to the same list before it is applied, so their lines come after
    // the general ones and before the carrier's.
    regrasDoLocal(nfe.Retirada, documento,
                  "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF "
                  "retirada = \"EX\"",
                  "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
                  "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de "
                  "Retirada");
    regrasDoLocal(nfe.Entrega, documento,
                  "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF "
                  "entrega = \"EX\"",
                  "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
                  "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de "
                  "Entrega");
    // Each of these first asks for the field itself, so a document without a carrier fires none.
    // The registration is checked against the carrier's state, which is why a registration without
    // a state has a rule of its own.
    documento.insert(
        documento.end(),
        {
            {!branco(transportadora.CNPJCPF) && digitosTransp.size() > 13
                 && !ValidarCNPJ(transportadora.CNPJCPF),
             "542-Rejeição: CNPJ do Transportador inválido"},
            {!branco(transportadora.CNPJCPF) && digitosTransp.size() < 12
                 && !ValidarCPF(transportadora.CNPJCPF),
             "543-Rejeição: CPF do Transportador inválido"},
            {!branco(transportadora.IE) && branco(transportadora.UF),
             "559-Rejeição: UF do Transportador não informada"},
            {!branco(transportadora.IE) && !ValidarIE(transportadora.IE, transportadora.UF),
             "544-Rejeição: IE do Transportador inválida"},
        });
    // Only here do the rules gathered so far become text; one added to documento after this call
    // would be lost.
    aplicar(documento);

    if (nfce) {
        // Home delivery turns several rules around. Without it, freight and any carrier data are
        // refused (753, 754). With it they are accepted, and the carrier's number and name become
        // required (786), as does a street in the delivery place or the recipient's address (787).
        const bool entrega = ide.indPres == pcEntregaDomicilio;
        const TretTransp &retencao = nfe.Transp.retTransp;
        const TFat &fatura = nfe.Cobr.Fat;
        // Rule 704 counts ten minutes back from the assumed receipt, which is itself five minutes
        // ahead: at 10:00 receipt is 10:05 and the limit 9:55, so a document dated 9:54 fires it.
        // Only normal, SCAN and SVC emission are held to this; a document issued off-line may be
        // sent later. Most of the other rules refuse a whole group, and so test each field that
        // would show the group was filled.
        aplicar({
            {ide.dEmi < recebimento.addSecs(-10 * 60)
                 && (ide.tpEmis == teNormal || ide.tpEmis == teSCAN || contingenciaSVC),
             "704-Rejeição: NFC-e com Data-Hora de emissão atrasada"},
            {definida(ide.dSaiEnt), "705-Rejeição: NFC-e com data de entrada/saída"},
            {ide.tpNF == tnEntrada, "706-Rejeição: NFC-e para operação de entrada"},
            {ide.idDest != doInterna, "707-NFC-e para operação interestadual ou com o exterior"},
            {ide.tpImp != tiNFCe && ide.tpImp != tiMsgEletronica,
             "709-Rejeição: NFC-e com formato de DANFE inválido"},
            {ide.tpEmis == teOffLine && ufEmitente == QLatin1String("SP"),
             "712-Rejeição: NF-e com contingência off-line"},
            {ide.tpEmis == teSCAN, "782-Rejeição: NFC-e não é autorizada pelo SCAN"},
            {contingenciaSVC, "783-Rejeição: NFC-e não é autorizada pela SVC"},
            {ide.finNFe != fnNormal, "715-Rejeição: Rejeição: NFC-e com finalidade inválida"},
            {ide.indFinal == cfNao,
             "716-Rejeição: NFC-e em operação não destinada a consumidor final"},
            {ide.indPres != pcPresencial && !entrega,
             "717-Rejeição: NFC-e em operação não presencial"},
            // No state forbids home delivery yet; the list holds a placeholder.
            {entrega && ufEmitente == QLatin1String("XX"),
             "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"},
            {ide.NFref.Count() > 0, "708-Rejeição: NFC-e não pode referenciar documento fiscal"},
            {!branco(nfe.Emit.IEST),
             "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"},
            {entrega && branco(nfe.Entrega.xLgr) && branco(nfe.Dest.EnderDest.xLgr),
             "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"},
            {nfe.Dest.indIEDest != inNaoContribuinte,
             "789-Rejeição: NFC-e para destinatário contribuinte de ICMS"},
            {!branco(nfe.Dest.IE), "729-Rejeição: NFC-e com informação da IE do destinatário"},
            {!branco(nfe.Dest.ISUF), "730-Rejeição: NFC-e com Inscrição Suframa"},
            {nfe.Transp.modFrete != mfSemFrete && !entrega, "753-Rejeição: NFC-e com Frete"},
            {!entrega
                 && (!branco(transportadora.CNPJCPF) || !branco(transportadora.xNome)
                     || !branco(transportadora.IE) || !branco(transportadora.xEnder)
                     || !branco(transportadora.xMun) || !branco(transportadora.UF)),
             "754-Rejeição: NFC-e com dados do Transportador"},
            {entrega && (branco(transportadora.CNPJCPF) || branco(transportadora.xNome)),
             "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"},
            {positivo(retencao.vServ) || positivo(retencao.vBCRet) || positivo(retencao.pICMSRet)
                 || positivo(retencao.vICMSRet) || !branco(retencao.CFOP) || retencao.cMunFG > 0,
             "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"},
            {!branco(veiculo.placa) || !branco(veiculo.UF) || !branco(veiculo.RNTC),
             "756-Rejeição: NFC-e com dados do veículo de Transporte"},
            {nfe.Transp.Reboque.Count() > 0,
             "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"},
            {!branco(nfe.Transp.vagao), "758-Rejeição: NFC-e com dados do Vagão de Transporte"},
            {!branco(nfe.Transp.balsa), "759-Rejeição: NFC-e com dados da Balsa de Transporte"},
            {!branco(fatura.nFat) || positivo(fatura.vOrig) || positivo(fatura.vDesc)
                 || positivo(fatura.vLiq) || nfe.Cobr.Dup.Count() > 0,
             "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"},
            {nfe.pag.Count() == 0,
             "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"},
            {!(nfe.compra.xNEmp.trimmed() + nfe.compra.xPed.trimmed() + nfe.compra.xCont.trimmed())
                  .isEmpty(),
             "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"},
            {!branco(nfe.cana.safra) || !branco(nfe.cana.ref) || nfe.cana.fordia.Count() > 0
                 || nfe.cana.deduc.Count() > 0,
             "763-Rejeição: NFC-e com dados de aquisição de Cana"},
        });
    }

    if (nfe55) {
        // The entry or exit date is optional, so rules 504, 505 and 506 apply only when it is
        // there. It may lie up to 30 days on either side of receipt, but not before the emission.
        const bool temSaida = definida(ide.dSaiEnt);
        const TDest &dest = nfe.Dest;
        const bool complementar = ide.finNFe == fnComplementar;
        // The referenced document is examined only when there is exactly one. None fires rule 254
        // and more than one fires 255, and in those cases rules 269 and 678 stay quiet. This is
        // also what makes reading element 0 below valid.
        const bool umaReferencia = complementar && ide.NFref.Count() == 1;
        bool cnpjReferencia = false;
        bool ufReferencia = false;
        if (umaReferencia) {
            const TNFrefCollectionItem &ref = ide.NFref[0];
            // The model-1 note and the producer note are checked each on its own: a reference
            // that holds both is refused when either names another issuer or state.
            const QString emitente = Format::onlyDigits(nfe.Emit.CNPJCPF);
            // An empty number is no mismatch, because a reference fills only the kind of note it
            // uses. Both sides are reduced to digits, so punctuation makes no difference.
            auto outroEmitente = [&emitente](const QString &cnpj) {
                return !cnpj.isEmpty() && Format::onlyDigits(cnpj) != emitente;
            };
            // An NF-e referred to by its key names its issuer (digits 7 to 20) and state (the
            // first two) there.
            const QString chave = Format::onlyDigits(ref.refNFe);
            // A key of any other length is not cut up, since its positions would mean nothing; the
            // reference is then judged by its other two groups alone.
            const bool temChave = chave.size() == 44;
            cnpjReferencia = outroEmitente(ref.RefNF.CNPJ) || outroEmitente(ref.RefNFP.CNPJCPF)
                             || (temChave && outroEmitente(chave.mid(6, 14)));
            const int ufCodigo = UFToCodigoUF(ufEmitente);
            // A note number above zero is taken as the sign that the group was filled. Without
            // that test the state code of an unused group would be compared and would differ from
            // the issuer's.
            ufReferencia = (ref.RefNF.nNF > 0 && ref.RefNF.cUF != ufCodigo)
                           || (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF != ufCodigo)
                           || (temChave && chave.left(2).toInt() != ufCodigo);
        }
        // The payment group depends on the layout: from version 4.0 it must exist (769), before
        // that it must not (768). The destination, idDest, is checked from several sides against
        // the recipient's state, number and registration, so one wrong idDest can produce several
        // lines. For instance, doExterior with a local contributor fires 727 and 790, and 792 too
        // when the registration is given.
        aplicar({
            {temSaida && dias(recebimento, ide.dSaiEnt) > 30,
             "504-Rejeição: Data de Entrada/Saída posterior ao permitido"},
            {temSaida && dias(ide.dSaiEnt, recebimento) > 30,
             "505-Rejeição: Data de Entrada/Saída anterior ao permitido"},
            {temSaida && ide.dSaiEnt < ide.dEmi,
             "506-Rejeição: Data de Saída menor que a Data de Emissão"},
            {ide.tpImp == tiNFCe || ide.tpImp == tiMsgEletronica,
             "710-Rejeição: NF-e com formato de DANFE inválido"},
            {ide.tpEmis == teOffLine, "711-Rejeição: NF-e com contingência off-line"},
            {complementar && ide.NFref.Count() == 0,
             "254-Rejeição: NF-e complementar não possui NF referenciada"},
            {complementar && ide.NFref.Count() > 1,
             "255-Rejeição: NF-e complementar possui mais de uma NF referenciada"},
            {cnpjReferencia,
             "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"},
            {ufReferencia, "678-Rejeição: NF referenciada com UF diferente da NF-e complementar"},
            {ide.finNFe == fnDevolucao && ide.NFref.Count() == 0,
             "321-Rejeição: NF-e devolução não possui NF referenciada"},
            {ide.indPres == pcEntregaDomicilio,
             "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"},
            {!digitosDest.isEmpty() && digitosDest.size() < 12 && !ValidarCPF(dest.CNPJCPF),
             "237-Rejeição: CPF do destinatário inválido"},
            {ide.idDest == doInterestadual && branco(dest.CNPJCPF),
             "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"},
            {ide.idDest == doInterna && !branco(dest.idEstrangeiro)
                 && ide.indFinal != cfConsumidorFinal,
             "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor "
             "final"},
            {branco(dest.xNome), "724-Rejeição: NF-e sem o nome do destinatário"},
            {branco(dest.EnderDest.xLgr),
             "726-Rejeição: NF-e sem a informação de endereço do destinatário"},
            // A recipient abroad is in the municipality 9999999, as the message says.
            {dest.EnderDest.UF == QLatin1String("EX") && dest.EnderDest.cMun != 9999999,
             "509-Rejeição: Informado código de município diferente de \"9999999\" para operação "
             "com o exterior"},
            {ide.idDest == doExterior && dest.EnderDest.UF != QLatin1String("EX"),
             "727-Rejeição: Operação com Exterior e UF diferente de EX"},
            {ide.idDest == doInterestadual && dest.EnderDest.UF == QLatin1String("EX"),
             "771-Rejeição: Operação Interestadual e UF de destino com EX"},
            {ide.idDest == doInterna && dest.EnderDest.UF != ufEmitente
                 && ide.indPres != pcPresencial,
             "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
             "presencial"},
            {ide.idDest == doExterior && dest.indIEDest != inNaoContribuinte,
             "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"},
            // The registration follows the recipient's indicator: a contributor's is given, an
            // exempt one or a party abroad has none.
            {dest.indIEDest == inContribuinte && branco(dest.IE),
             "232-Rejeição: IE do destinatário não informada"},
            {dest.indIEDest == inIsento && !branco(dest.IE),
             "791-Rejeição: NF-e com indicação de destinatário isento de IE, com a informação da "
             "IE do destinatário"},
            {ide.idDest == doExterior && !branco(dest.IE),
             "792-Rejeição: Informada a IE do destinatário para operação com destinatário no "
             "Exterior"},
            // One who pays no ICMS buys as a final consumer (an export aside).
            {dest.indIEDest == inNaoContribuinte && ide.indFinal == cfNao
                 && ide.idDest != doExterior,
             "696-Rejeição: Operação com não contribuinte deve indicar operação com consumidor "
             "final"},
            {v400 && nfe.pag.Count() == 0,
             "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"},
            {!v400 && nfe.pag.Count() > 0,
             "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"},
            {v400 && ide.indPres == pcPresencialForaEstabelecimento && ide.NFref.Count() == 0,
             "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e "
             "não informada NF referenciada"},
            {v400 && ide.idDest == doInterestadual
                 && (!branco(veiculo.placa) || !branco(veiculo.UF) || !branco(veiculo.RNTC)
                     || nfe.Transp.Reboque.Count() > 0),
             "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"},
        });

        // Returns and adjustments are left out of the invoice and instalment rules.
        if (v400 && (ide.finNFe == fnNormal || complementar)) {
            const TFat &fat = nfe.Cobr.Fat;
            // A document without an invoice passes, as its three values are zero and 0 = 0 - 0.
            // With an original value of 100.00 and a discount of 10.00, the net value must be
            // exactly 90.00; there is no tolerance.
            aplicar({
                {fat.vDesc > fat.vOrig,
                 "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"},
                {fat.vLiq != fat.vOrig - fat.vDesc,
                 "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
                 "Desconto"},
            });
            // Starting from the emission date lets the first instalment use the same test as the
            // others. A first due date before the emission therefore gives two lines, 894 and 867.
            QDate anterior = ide.dEmi.date();
            Currency somaDup;
            for (const TDupCollectionItem &dup : nfe.Cobr.Dup) {
                // Only the day counts: an instalment due on the day of emission passes even if its
                // time of day is earlier.
                const QDate vencimento = dup.dVenc.date();
                aplicar({
                    {dup.nDup.isEmpty(),
                     "857-Rejeição: Número da parcela inválido ou não informado"},
                    {vencimento < ide.dEmi.date(),
                     "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data "
                     "de Emissão"},
                    {vencimento < anterior,
                     "867-Rejeição: Data de vencimento da parcela não informada ou menor que a "
                     "Data de vencimento da parcela anterior"},
                });
                // Moves on even when the instalment broke a rule, so each is compared with its
                // direct predecessor. With due dates of 5 April, 1 April and 3 April, only the
                // second fires rule 867.
                anterior = vencimento;
                somaDup += dup.vDup;
            }
            // Runs after the loop because it needs the full sum, and only when there are
            // instalments, as an invoice may have none. Rule 872 fires on a shortfall: for 100.00
            // less 10.00, three instalments of 30.00 pass, and 30.00 + 30.00 + 29.99 = 89.99 does
            // not.
            if (nfe.Cobr.Dup.Count() > 0)
                aplicar({{(positivo(fat.vLiq) && fat.vLiq > somaDup)
                              || somaDup < fat.vOrig - fat.vDesc,
                          "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da "
                          "Fatura"}});
        }
    }

    // Authorised downloaders.
    for (const TautXMLCollectionItem &aut : nfe.autXML) {
        // Here every length has a check: up to 11 digits, an empty number included, goes to the
        // CPF test, and anything longer to the CNPJ test.
        const qsizetype tamanho = Format::onlyDigits(aut.CNPJCPF).size();
        aplicar({
            {tamanho <= 11 && !ValidarCPF(aut.CNPJCPF),
             "325-Rejeição: CPF autorizado para download inválido"},
            {tamanho > 11 && !ValidarCNPJ(aut.CNPJCPF),
             "323-Rejeição: CNPJ autorizado para download inválido"},
        });
    }

    // Items.
    Somas s;
    // These three flags describe the document but are found on its items: one item is enough to
    // set them, and nothing clears them. They are read after the loop. This one keeps rule 772
    // from firing when a product is consumed in a state other than the issuer's.
    bool ufConsumo = false;
    // Chooses which of the two formulas gives the document's expected value.
    bool faturamentoDireto = false;
    // Turns rule 610 off: with an imported item the document's value is not compared with the
    // computed one.
    bool importacao = false;
    // Built on the first call and shared by later ones. The commas keep entries apart, so a
    // four-digit CFOP can match only a whole entry, never the end of one joined to the start of
    // the next.
    static const QString cfopsNFCe =
        QStringLiteral("XXXX,5101,5102,5103,5104,5115,5401,5403,5405,5653,5656,5667,5933");
    // For each item the order is fixed: build its rules, write the lines that fired, set the
    // document flags, then add its values to the sums. The list of rules is new for each item.
    for (const TDetCollectionItem &det : nfe.Det) {
        const TProd &prod = det.Prod;
        const TImposto &imp = det.Imposto;
        const TICMS &icms = imp.ICMS;
        const TIPI &ipi = imp.IPI;
        const TII &ii = imp.II;
        const TISSQN &issqn = imp.ISSQN;
        const bool glp = prod.comb.cProdANP == kProdutoGLP;
        const bool temEAN = !branco(prod.cEAN) && prod.cEAN != kSemGTIN;
        const bool temEANTrib = !branco(prod.cEANTrib) && prod.cEANTrib != kSemGTIN;
        // "00" is accepted in place of the full eight digits. The same value later keeps the item
        // out of the product total.
        const QString ncm = prod.NCM.trimmed();
        // Two uses: an NFC-e item with such a CFOP fires rule 743 even when its import tax is
        // empty, and in any model it sets importacao.
        const bool cfopImportacao = prod.CFOP.startsWith(QLatin1Char('3'));
        // The same measure as difereDoProduto, signed and kept for rule 528. With a base of 200.00
        // at 18 the tax is 36.00; 36.01 is within the cent allowed and 36.02 is not.
        const double diferencaICMS =
            std::round((icms.vICMS.toDouble() - icms.vBC.toDouble() * icms.pICMS.toDouble() / 100)
                       * 1e9)
            / 1e9;

        // Messages in this list end with an open "[nItem: ", which is closed with the item's
        // number when the line is written. A rule added to it must end the same way, and the list
        // must not go through aplicar, which would leave the bracket open.
        std::vector<Regra> item = {
            {ncm != QLatin1String("00") && ncm.size() < 8,
             "777-Rejeição: Obrigatória a informação do NCM completo [nItem: "},
        };
        if (nfce) {
            item.insert(
                item.end(),
                {
                    {!cfopsNFCe.contains(Format::onlyDigits(prod.CFOP)),
                     "725-Rejeição: NFC-e com CFOP inválido [nItem: "},
                    {prod.IndTot == itNaoSomaTotalNFe,
                     "774-Rejeição: NFC-e com indicador de item não participante do total "
                     "[nItem: "},
                    {!prod.veicProd.chassi.isEmpty(),
                     "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: "},
                    {prod.med.Count() > 0, "737-Rejeição: NFC-e com grupo de Medicamentos [nItem: "},
                    {prod.arma.Count() > 0, "738-Rejeição: NFC-e com grupo de Armamentos [nItem: "},
                    {!prod.nRECOPI.isEmpty(), "348-Rejeição: NFC-e com grupo RECOPI [nItem: "},
                    {icms.CST == cst50, "766-Rejeição: NFC-e com CST 50-Suspensão [nItem: "},
                    {icms.CST == cst51, "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: "},
                    {icms.CST == cstPart10 || icms.CST == cstPart90,
                     "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: "},
                    {!ipi.cEnq.isEmpty() || !ipi.vBC.isZero() || !ipi.qUnid.isZero()
                         || !ipi.vUnid.isZero() || !ipi.pIPI.isZero() || !ipi.vIPI.isZero(),
                     "742-Rejeição: NFC-e com grupo do IPI [nItem: "},
                    {positivo(ii.vBc) || positivo(ii.vDespAdu) || positivo(ii.vII)
                         || positivo(ii.vIOF) || cfopImportacao,
                     "743-Rejeição: NFC-e com grupo do II [nItem: "},
                    {positivo(imp.PISST.vBc) || positivo(imp.PISST.pPis)
                         || positivo(imp.PISST.qBCProd) || positivo(imp.PISST.vAliqProd)
                         || positivo(imp.PISST.vPIS),
                     "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: "},
                    {positivo(imp.COFINSST.vBC) || positivo(imp.COFINSST.pCOFINS)
                         || positivo(imp.COFINSST.qBCProd) || positivo(imp.COFINSST.vAliqProd)
                         || positivo(imp.COFINSST.vCOFINS),
                     "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: "},
                });
        }
        // The CFOP's first digit names where the operation goes (1 and 5 inside the state, 2
        // and 6 to another, 3 and 7 abroad); the document's destination must be the same.
        const QChar grupoCfop = Format::onlyDigits(prod.CFOP).left(1).isEmpty()
                                    ? QChar()
                                    : Format::onlyDigits(prod.CFOP).at(0);
        // A CFOP without digits leaves grupoCfop as the null character, so all three flags are
        // false and none of the destination rules applies.
        const bool cfopExterior = grupoCfop == QLatin1Char('3') || grupoCfop == QLatin1Char('7');
        const bool cfopInterestadual = grupoCfop == QLatin1Char('2') || grupoCfop == QLatin1Char('6');
        const bool cfopInterno = grupoCfop == QLatin1Char('1') || grupoCfop == QLatin1Char('5');
        // For 6102 the first digit is 6, so only cfopInterestadual is true, and an idDest other
        // than doInterestadual fires rule 732. At most one of the three can fire for an item.
        item.insert(
            item.end(),
            {
                {nfe55 && v400 && cfopExterior && ide.idDest != doExterior,
                 "731-Rejeição: CFOP de operação com Exterior e idDest <> 3 [nItem: "},
                {nfe55 && v400 && cfopInterestadual && ide.idDest != doInterestadual,
                 "732-Rejeição: CFOP de operação interestadual e idDest <> 2 [nItem: "},
                {nfe55 && v400 && cfopInterno && ide.idDest != doInterna,
                 "733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: "},
            });
        // The two GTINs go together: giving one and leaving the other out, or as "SEM GTIN", fires
        // 885 or 886. Rule 528 covers four CST values in normal documents only; the product of
        // base and rate for cst51 and cst90 is tested in a later group.
        item.insert(
            item.end(),
            {
                {nfe55 && v400 && glp && !positivo(prod.comb.vPart),
                 "856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem: "},
                {(icms.CST == cst00 || icms.CST == cst10 || icms.CST == cst20
                  || icms.CST == cst70)
                     && ide.finNFe == fnNormal && std::fabs(diferencaICMS) > 0.01,
                 "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: "},
                {icms.motDesICMS == mdiSuframa && nfe.Dest.ISUF.isEmpty(),
                 "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para "
                 "ZFM [nItem: "},
                {nfe.Emit.IM.isEmpty()
                     && (positivo(issqn.vBC) || positivo(issqn.vAliq) || positivo(issqn.vISSQN)
                         || issqn.cMunFG > 0 || !issqn.cListServ.isEmpty()),
                 "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição "
                 "Municipal [nItem: "},
                {issqn.cMunFG > 0 && !ValidarMunicipio(issqn.cMunFG),
                 "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: "},
                {v400 && temEAN && !ValidarGTIN(prod.cEAN),
                 "611-Rejeição: GTIN (cEAN) inválido [nItem: "},
                {v400 && temEAN && !ValidarPrefixoGTIN(prod.cEAN),
                 "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: "},
                {v400 && temEAN && !temEANTrib,
                 "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável "
                 "[nItem: "},
                {v400 && temEANTrib && !ValidarGTIN(prod.cEANTrib),
                 "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: "},
                {v400 && temEANTrib && !ValidarPrefixoGTIN(prod.cEANTrib),
                 "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido "
                 "[nItem: "},
                {v400 && temEANTrib && !temEAN,
                 "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN "
                 "[nItem: "},
                {v400 && branco(prod.cEAN),
                 "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: "},
                {v400 && prod.indEscala == ieNaoRelevante && prod.CNPJFab.isEmpty(),
                 "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado "
                 "CNPJ do Fabricante [nItem: "},
                {v400 && !prod.CNPJFab.isEmpty() && !ValidarCNPJ(prod.CNPJFab),
                 "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: "},
                {v400 && glp && prod.uTrib.toUpper() != QLatin1String("KG"),
                 "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto "
                 "informado [nItem: "},
            });
        if (v400) {
            // Batches are tested one by one, so the same message can appear several times for one
            // item.
            for (const TRastroCollectionItem &lote : prod.rastro) {
                item.push_back({lote.dFab > ide.dEmi,
                                "877-Rejeição: Data de fabricação maior que a data de "
                                "processamento [nItem: "});
                item.push_back({lote.dFab > lote.dVal,
                                "870-Rejeição: Data de validade incompatível com data de "
                                "fabricação [nItem: "});
            }
            // The batches belong to the item and not to each medicine: one batch is enough for all
            // of them, and without any, each medicine that has a cProdANVISA adds its own line.
            for (const TmedCollectionItem &med : prod.med)
                item.push_back({!med.cProdANVISA.isEmpty() && prod.rastro.Count() == 0,
                                "873-Rejeição: Operação com medicamentos e não informado os "
                                "campos de rastreabilidade [nItem: "});
            // The three shares must make exactly 100 for GLP, with no tolerance: 60 + 25 + 15
            // passes, 60 + 25 + 14.99 does not. For any other product a single positive share is
            // already refused.
            const Currency somaGLP = prod.comb.pGLP + prod.comb.pGNn + prod.comb.pGNi;
            item.push_back({!glp
                                && (positivo(prod.comb.pGLP) || positivo(prod.comb.pGNn)
                                    || positivo(prod.comb.pGNi)),
                            "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou "
                            "GLGNi para produto diferente de GLP [nItem: "});
            item.push_back({glp && somaGLP != Currency::fromDouble(100),
                            "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, "
                            "GLGNn e GLGNi diferente de 100 [nItem: "});
        }
        // The item's values against their quantities, bases and rates, and each tax group
        // against what its situation carries.
        const bool simples = nfe.Emit.CRT == crtSimplesNacional;
        // Worked out once, because the rules below and the sums at the end of the loop must agree
        // on what this item's group carries.
        const bool proprio = comOperacaoPropria(icms, simples);
        const bool st = comSubstituicao(icms, simples);
        // The product is compared within a cent; the extra 1e-9 absorbs binary noise at the limit.
        // Three units at 3.335 make 10.005, so 10.01 passes and 10.02 fires. The commercial and
        // the taxable quantity are tested separately and must both lead to the same value.
        const double vProd = prod.vProd.toDouble();
        const TPIS &pis = imp.PIS;
        const TCOFINS &cofins = imp.COFINS;
        // A value in a group that cannot carry it is refused, and one that belongs there is
        // recomputed. For cst51 the recomputed value is vICMSOp, not vICMS. In substitution,
        // vICMSST plus the own ICMS must match base times rate: 140.00 at 18 is 25.20, so 7.20
        // with 18.00 of own tax passes. For cst30 and the simples regime 25.20 is only a ceiling.
        // IPI, PIS and COFINS are recomputed only when no quantity is given, since a quantity
        // means they were not charged as a percentage.
        item.insert(
            item.end(),
            {
                {std::fabs(vProd - prod.qCom.toDouble() * prod.vUnCom) > 0.01 + 1e-9,
                 "629-Rejeição: Valor do Produto difere do produto Valor Unitário de "
                 "Comercialização e Quantidade Comercial [nItem: "},
                {std::fabs(vProd - prod.qTrib.toDouble() * prod.vUnTrib) > 0.01 + 1e-9,
                 "630-Rejeição: Valor do Produto difere do produto Valor Unitário de Tributação "
                 "e Quantidade Tributável [nItem: "},
                {!proprio && (!icms.vBC.isZero() || !icms.vICMS.isZero()),
                 "Validação: Situação tributária do ICMS não comporta base nem valor do ICMS "
                 "da operação própria [nItem: "},
                {!st && (!icms.vBCST.isZero() || !icms.vICMSST.isZero()),
                 "Validação: Situação tributária do ICMS não comporta ICMS ST [nItem: "},
                {!comFCPProprio(icms, simples) && !icms.vFCP.isZero(),
                 "Validação: Situação tributária do ICMS não comporta FCP da operação própria "
                 "[nItem: "},
                {proprio && icms.CST == cst51 && !simples
                     && difereDoProduto(icms.vICMSOp, icms.vBC.toDouble(), icms.pICMS.toDouble()),
                 "Validação: Valor do ICMS da operação difere do produto BC e Alíquota [nItem: "},
                {proprio && (icms.CST == cst90 || simples)
                     && difereDoProduto(icms.vICMS, icms.vBC.toDouble(), icms.pICMS.toDouble()),
                 "Validação: Valor do ICMS difere do produto BC e Alíquota [nItem: "},
                // Less the issuer's own ICMS where the group shows it; never more than the
                // substitution's base at its rate.
                {st && icms.vICMSST > Currency()
                     && (simples || icms.CST == cst30
                             ? icms.vICMSST.toDouble()
                                   > icms.vBCST.toDouble() * icms.pICMSST.toDouble() / 100
                                         + 0.01 + 1e-9
                             : difereDoProduto(icms.vICMSST + icms.vICMS, icms.vBCST.toDouble(),
                                               icms.pICMSST.toDouble())),
                 "Validação: Valor do ICMS ST difere do produto BC e Alíquota menos o ICMS "
                 "próprio [nItem: "},
                // Imported goods (origins 1, 2, 3 and 8) cross a state line at 4 %, and only
                // they do.
                {positivo(imp.ICMSUFDest.pICMSInterPart)
                     && origemImportada(icms.orig)
                            != (imp.ICMSUFDest.pICMSInter == Currency::fromDouble(4)),
                 "697-Rejeição: Alíquota interestadual do ICMS com origem diferente do previsto "
                 "[nItem: "},
                {ipi.qUnid.isZero() && difereDoProduto(ipi.vIPI, ipi.vBC.toDouble(),
                                                       ipi.pIPI.toDouble()),
                 "Validação: Valor do IPI difere do produto BC e Alíquota [nItem: "},
                {pis.qBCProd.isZero() && difereDoProduto(pis.vPIS, pis.vBC.toDouble(),
                                                         pis.pPIS.toDouble()),
                 "Validação: Valor do PIS difere do produto BC e Alíquota [nItem: "},
                {cofins.qBCProd.isZero() && difereDoProduto(cofins.vCOFINS, cofins.vBC.toDouble(),
                                                            cofins.pCOFINS.toDouble()),
                 "Validação: Valor da COFINS difere do produto BC e Alíquota [nItem: "},
            });
        // Closes the bracket the messages left open: item 3 gives "[nItem: 3]". The number is the
        // one written in the item, not its place in the list.
        const QString numeroItem = QString::number(prod.nItem) + QLatin1Char(']');
        for (const Regra &regra : item) {
            if (regra.dispara)
                erros += QString::fromUtf8(regra.mensagem) + numeroItem + kCRLF;
        }

        // The flags are set before the test on IndTot, so an item that stays out of the total
        // still influences the document's rules.
        if (v400 && !prod.comb.UFcons.isEmpty() && prod.comb.UFcons != ufEmitente)
            ufConsumo = true;
        if (prod.veicProd.tpOP == toFaturamentoDireto)
            faturamentoDireto = true;
        if (cfopImportacao)
            importacao = true;
        // The item's own rules have already run; from here on it only lacks a part in the sums.
        // Moving this test up would exempt such items from validation.
        if (prod.IndTot != itSomaTotalNFe)
            continue;
        s.vTotTrib += imp.vTotTrib;
        // The authority adds what the item's group writes.
        if (proprio) {
            // A base or tax written in a group that does not carry it is left out. If the
            // document's total includes it, rules 531 or 532 fire besides the item's own line.
            s.vBC += icms.vBC;
            s.vICMS += icms.vICMS;
        }
        s.vICMSDeson += icms.vICMSDeson;
        // Gated like the own operation, so that both the item rules and the totals ignore or
        // accept the same substitution values.
        if (st) {
            s.vBCST += icms.vBCST;
            s.vICMSST += icms.vICMSST;
        }
        if (comFCPProprio(icms, simples))
            s.vFCP += icms.vFCP;
        // Unlike vFCP, this one and vFCPSTRet are added whatever the item's situation.
        s.vFCPST += icms.vFCPST;
        s.vFCPSTRet += icms.vFCPSTRet;
        s.vFrete += prod.vFrete;
        s.vSeg += prod.vSeg;
        s.vDesc += prod.vDesc;
        s.vOutro += prod.vOutro;
        s.vII += ii.vII;
        s.vIPI += ipi.vIPI;
        s.vPIS += imp.PIS.vPIS;
        s.vCOFINS += imp.COFINS.vCOFINS;
        s.vBCISSQN += issqn.vBC;
        s.vIPIDevol += det.vIPIDevol;
        // An item with NCM "00" is left out of the product total; its value reaches the document
        // through the ISSQN base instead, and adding both would count it twice. In an adjustment
        // every item that gets this far counts.
        if (ncm != QLatin1String("00") || ide.finNFe == fnAjuste)
            s.vProd += prod.vProd;
    }

    // Products of 100.00, substitution of 7.20, freight of 10.00 and a discount of 5.00 give
    // 112.20. In direct billing the substitution, vFCPST and vIPIDevol are left out, so the same
    // figures give 105.00. Both forms subtract the relieved ICMS.
    const Currency totalCalculado = faturamentoDireto
        ? s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + s.vBCISSQN
            - (s.vDesc + s.vICMSDeson)
        : s.vProd + s.vICMSST + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + s.vBCISSQN
            + s.vFCPST + s.vIPIDevol - (s.vDesc + s.vICMSDeson);

    // Totals of the document against the sums of its items.
    const TICMSTot &t = nfe.Total.ICMSTot;
    // Sums must equal the totals exactly, with no cent of tolerance. Rule 610 accepts two values,
    // with the relieved ICMS subtracted or not: for 100.00 with 18.00 relieved, both 82.00 and
    // 100.00 pass. Rule 772 spares an issuer that sends to its own number.
    aplicar({
        {!ufConsumo && ide.idDest == doInterestadual && nfe.Dest.EnderDest.UF == ufEmitente
             && Format::onlyDigits(nfe.Dest.CNPJCPF) != Format::onlyDigits(nfe.Emit.CNPJCPF),
         "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"},
        {s.vBC != t.vBC, "531-Rejeição: Total da BC ICMS difere do somatório dos itens"},
        {s.vICMS != t.vICMS, "532-Rejeição: Total do ICMS difere do somatório dos itens"},
        {s.vICMSDeson != t.vICMSDeson,
         "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"},
        {s.vBCST != t.vBCST, "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"},
        {s.vICMSST != t.vST, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"},
        {s.vProd != t.vProd,
         "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"},
        {s.vFrete != t.vFrete, "535-Rejeição: Total do Frete difere do somatório dos itens"},
        {s.vSeg != t.vSeg, "536-Rejeição: Total do Seguro difere do somatório dos itens"},
        {s.vDesc != t.vDesc, "537-Rejeição: Total do Desconto difere do somatório dos itens"},
        {s.vII != t.vII, "601-Rejeição: Total do II difere do somatório dos itens"},
        {s.vIPI != t.vIPI, "538-Rejeição: Total do IPI difere do somatório dos itens"},
        {s.vPIS != t.vPIS,
         "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"},
        {s.vCOFINS != t.vCOFINS,
         "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"},
        {s.vOutro != t.vOutro, "604-Rejeição: Total do vOutro difere do somatório dos itens"},
        {s.vFCP != t.vFCP, "861-Rejeição: Total do FCP difere do somatório dos itens"},
        {nfe55 && s.vFCPST != t.vFCPST,
         "862-Rejeição: Total do FCP ST difere do somatório dos itens"},
        {nfe55 && s.vFCPSTRet != t.vFCPSTRet,
         "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do "
         "somatório dos itens"},
        {nfe55 && s.vIPIDevol != t.vIPIDevol,
         "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"},
        {!importacao && totalCalculado != t.vNF && t.vNF != totalCalculado + s.vICMSDeson,
         "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."},
        {s.vTotTrib != t.vTotTrib,
         "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"},
    });

    // Payments.
    Currency somaPag;
    // One payment is enough to set either flag, and both matter only for an NFC-e in version 4.0.
    bool semPagamento = false;
    bool cartaoSemGrupo = false;
    for (const TpagCollectionItem &pag : nfe.pag) {
        somaPag += pag.vPag;
        if (pag.tPag == fpSemPagamento)
            semPagamento = true;
        // A card's group is written when its integration is given (or its operator's CNPJ).
        if ((pag.tPag == fpCartaoCredito || pag.tPag == fpCartaoDebito)
            && pag.tpIntegra == tiNaoInformado && pag.CNPJ.isEmpty())
            cartaoSemGrupo = true;
    }
    // The change is given once for the whole group, so it is compared with the sum of all payments
    // and not with one of them.
    const Currency troco = nfe.pag.vTroco;
    if (v400 && (nfe55 || nfce)) {
        // For a total of 95.00, payments of 100.00 with change of 5.00 pass, as 100.00 - 5.00 =
        // 95.00. The same payments without change fire 866, and with change of 4.00 they fire 869.
        // Payments of 90.00 fire 865, for an NFC-e only. An adjustment matches neither this branch
        // nor the next, so its payments are not judged.
        if (ide.finNFe == fnNormal || ide.finNFe == fnComplementar) {
            aplicar({
                {nfce && semPagamento,
                 "899-Rejeição: Informado incorretamente o campo meio de pagamento"},
                {nfce && cartaoSemGrupo,
                 "391-Rejeição: Não informados os dados do cartão de crédito / débito nas Formas "
                 "de Pagamento da Nota Fiscal"},
                {nfce && t.vNF > somaPag, "865-Rejeição: Total dos pagamentos menor que o total "
                                          "da nota"},
                {troco.isZero() && somaPag > t.vNF,
                 "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for "
                 "maior que o total da nota"},
                {positivo(troco) && t.vNF != somaPag - troco, "869-Rejeição: Valor do troco "
                                                              "incorreto"},
            });
        } else if (ide.finNFe == fnDevolucao) {
            // Each payment is applied on its own, so a return with two real means of payment gives
            // the line twice.
            for (const TpagCollectionItem &pag : nfe.pag)
                aplicar({{pag.tPag != fpSemPagamento,
                          "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a "
                          "opção Sem Pagamento"}});
        }
    } else if (nfce && !v400) {
        // Before version 4.0 the payments must equal the total exactly, and the change plays no
        // part.
        aplicar({{somaPag != t.vNF, "767-Rejeição: NFC-e com somatório dos pagamentos diferente "
                                    "do total da Nota Fiscal"}});
    }

    // Clears what an earlier call may have left, so that after a true result ErroRegrasdeNegocios
    // does not show faults already corrected.
    if (erros.isEmpty()) {
        FErroRegrasdeNegocios.clear();
        return true;
    }
    // Replaces the previous text. The document's number leads, which tells the documents apart
    // when the texts of several are joined, and erros already ends with a line break.
    FErroRegrasdeNegocios = QStringLiteral("Erro(s) nas Regras de negócios da nota: ")
        + QString::number(ide.nNF) + kCRLF + erros;
    return false;
}

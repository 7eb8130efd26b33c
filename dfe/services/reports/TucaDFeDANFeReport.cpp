/*
 * Supplies the defaults that DANFE layouts build on: the link to the NF-e component, the print
 * operations and the text of each printed field. The link runs both ways: SetTucaNFe asks the
 * component to adopt this report, and the component answers through ligarComponente, which stores
 * the pointer. Print operations raise until a layout overrides them, except the cancelled one,
 * which sets a flag and goes through ImprimirDANFE. The field hooks read the public option flags
 * at call time, so a layout must set these before composing text.
 */
#include "dfe/services/reports/TucaDFeDANFeReport.h"

#include "dfe/model/NFe.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/documents/NotasFiscaisTextos.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Format.h"

#include <QDir>

using NotasFiscaisTextos::kCRLF;

namespace {

// The mask groups thousands and fixes two decimal places, so zero still prints with its decimals.
QString dinheiro(double valor)
{
    return Format::formatFloat(QStringLiteral(",0.00"), valor);
}

// Cuts by position and expects the 11 bare digits: 12345678901 becomes 123.456.789-01.
QString mascaraCPF(const QString &cpf)
{
    return cpf.mid(0, 3) + QLatin1Char('.') + cpf.mid(3, 3) + QLatin1Char('.') + cpf.mid(6, 3)
        + QLatin1Char('-') + cpf.mid(9, 2);
}

// Fields A=1 and B=2 give "A: 1;B: 2; ". The closing separator lets the next block of notes be
// appended directly, and an empty list gives no separator at all.
template <typename Lista>
QString camposObservacao(const Lista &lista)
{
    if (lista.Count() == 0)
        return QString();
    QStringList partes;
    for (const auto &item : lista)
        partes << item.xCampo + QLatin1String(": ") + item.xTexto;
    return partes.join(QLatin1Char(';')) + QLatin1String("; ");
}

} // namespace

TTucaDFeDANFeReport::TTucaDFeDANFeReport(QObject *AOwner) : TTucaDFeReport(AOwner) {}

TTucaDFeDANFeReport::~TTucaDFeDANFeReport()
{
    // The component may already point to another report, and that link must survive this
    // destructor. A component destroyed earlier reads as null through the QPointer.
    if (FTucaNFe && FTucaNFe->DANFE() == this)
        FTucaNFe->SetDANFE(nullptr);
}

TTucaNFe *TTucaDFeDANFeReport::TucaNFe() const
{
    return FTucaNFe;
}

// Stores the pointer without calling the component back, as the call comes from inside the
// component's own SetDANFE.
void TTucaDFeDANFeReport::ligarComponente(TTucaNFe *AValue)
{
    FTucaNFe = AValue;
}

void TTucaDFeDANFeReport::SetTucaNFe(QObject *AValue)
{
    if (AValue == FTucaNFe.data())
        return;
    // A null argument passes the cast as null and simply unlinks. An object of another type raises
    // here, before anything has changed, so the old link stays intact.
    auto *componente = dynamic_cast<TTucaNFe *>(AValue);
    if (AValue && !componente)
        throw ETucaNFeException(QStringLiteral("TucaDANFE.NFE deve ser do tipo TTucaNFe"));
    if (FTucaNFe && FTucaNFe->DANFE() == this)
        FTucaNFe->SetDANFE(nullptr);
    // Cleared here because the component skips the unlinking above when its DANFE is a different
    // report. The new pointer then arrives through SetDANFE and ligarComponente.
    FTucaNFe = nullptr;
    if (componente)
        componente->SetDANFE(this);
}

void TTucaDFeDANFeReport::SetTipoDANFE(TpcnTipoImpressao AValue)
{
    if (AValue != FTipoDANFE)
        FTipoDANFE = AValue;
}

// NomeClasse gives the run-time class, so the message names the concrete layout that lacks the
// operation rather than this base.
void TTucaDFeDANFeReport::naoImplementado(const char *operacao) const
{
    throw ETucaNFeException(QLatin1String(operacao) + QStringLiteral(" não implementado em: ")
                            + NomeClasse());
}

void TTucaDFeDANFeReport::ImprimirDANFE(const TNFe *)
{
    naoImplementado("ImprimirDANFE");
}

void TTucaDFeDANFeReport::ImprimirDANFECancelado(const TNFe *NFE)
{
    // Set before the virtual call, so that the layout's ImprimirDANFE already sees the flag while
    // it draws.
    Cancelada = true;
    ImprimirDANFE(NFE);
}

void TTucaDFeDANFeReport::ImprimirDANFEResumido(const TNFe *)
{
    naoImplementado("ImprimirDANFEResumido");
}

void TTucaDFeDANFeReport::ImprimirDANFEPDF(const TNFe *)
{
    naoImplementado("ImprimirDANFEPDF");
}

void TTucaDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe *)
{
    naoImplementado("ImprimirDANFEResumidoPDF");
}

void TTucaDFeDANFeReport::ImprimirEVENTO(const TNFe *)
{
    naoImplementado("ImprimirEVENTO");
}

void TTucaDFeDANFeReport::ImprimirEVENTOPDF(const TNFe *)
{
    naoImplementado("ImprimirEVENTOPDF");
}

void TTucaDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe *)
{
    naoImplementado("ImprimirINUTILIZACAO");
}

void TTucaDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe *)
{
    naoImplementado("ImprimirINUTILIZACAOPDF");
}

// Only the first loaded document decides the model, issuer and date levels of the folder, even
// when several are printed together. With no component or no document the path comes back
// unchanged.
QString TTucaDFeDANFeReport::AjustarPathPDF(const QString &APath)
{
    if (!FTucaNFe || FTucaNFe->NotasFiscais().Count() == 0)
        return APath;
    const TNFe &nfe = FTucaNFe->NotasFiscais().Items(0).NFe();
    TConfiguracoesNFe &conf = FTucaNFe->Configuracoes();
    const QDateTime data = conf.Arquivos().EmissaoPathNFe ? nfe.Ide.dEmi : FTucaNFe->Agora();
    // Stays empty when literals are off or the model is none of those tested. Model 0, a document
    // without a model yet, takes the name from the component's configured model.
    QString literal;
    if (conf.Arquivos().AdicionarLiteral()) {
        if (nfe.Ide.modelo == 55)
            literal = QStringLiteral("NFe");
        else if (nfe.Ide.modelo == 65)
            literal = QStringLiteral("NFCe");
        else if (nfe.Ide.modelo == 0)
            literal = FTucaNFe->GetNomeModeloDFe();
    }
    const QString pasta = conf.Arquivos().GetPath(APath, literal, nfe.Emit.CNPJCPF, data, literal);
    // Asking for the path therefore touches the disk: PathPDF creates the folder through this call
    // when UsaSeparadorPathPDF is on.
    QDir().mkpath(pasta);
    return pasta;
}

QString TTucaDFeDANFeReport::SeparadorDetalhamentos()
{
    return QuebraLinhaEmDetalhamentos ? kCRLF : QStringLiteral(" - ");
}

QString TTucaDFeDANFeReport::ManterCodigo(const QString &scEAN, const QString &scProd)
{
    // "SEM GTIN" is the text the NF-e carries for a product without a bar code, so it counts as no
    // code and the product's own code is printed.
    const QString ean = scEAN.trimmed();
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != QLatin1String("SEM GTIN"))
        return ean;
    return scProd.trimmed();
}

QString TTucaDFeDANFeReport::ManterNomeImpresso(const QString &sXNome, const QString &sXFant)
{
    return ImprimeNomeFantasia && !sXFant.isEmpty() ? sXFant : sXNome;
}

// The commercial unit comes first and the taxable unit, when there is one, on a second line.
// ManterQuantidades and ManterValoresUnitarios stack their values in the same order, which keeps
// the columns aligned.
QString TTucaDFeDANFeReport::ManterUnidades(const QString &sUCom, const QString &sUTrib)
{
    QString texto = sUCom.trimmed();
    if (!sUTrib.trimmed().isEmpty())
        texto += kCRLF + sUTrib.trimmed();
    return texto;
}

QString TTucaDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib)
{
    // Decimals are forced, so a whole quantity of 2 with two places prints as 2,00. A taxable
    // quantity of zero adds no second line.
    QString texto = FormatarQuantidade(dQCom, true);
    if (dQTrib > 0)
        texto += kCRLF + FormatarQuantidade(dQTrib, true);
    return texto;
}

QString TTucaDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib)
{
    QString texto = FormatarValorUnitario(dVCom);
    if (dVTrib > 0)
        texto += kCRLF + FormatarValorUnitario(dVTrib);
    return texto;
}

QString TTucaDFeDANFeReport::ManterInfAdFisco(const TNFe &ANFe)
{
    QString texto = ANFe.InfAdic.infAdFisco;
    if (texto.isEmpty())
        return QString();
    // The separator is added when complementary information follows and the text does not already
    // end in one: "X" becomes "X; ", while "X;" stays as it is.
    if (!ANFe.InfAdic.infCpl.isEmpty() && !texto.endsWith(QLatin1Char(';')))
        texto += QLatin1String("; ");
    return texto;
}

// The length decides: 14 characters are a CNPJ and any other non-empty text takes the CPF mask.
// The leading space lets the result follow a name directly.
QString TTucaDFeDANFeReport::TrataDocumento(const QString &sCNPJCPF)
{
    if (sCNPJCPF.isEmpty())
        return QString();
    if (sCNPJCPF.size() == 14)
        return QLatin1String(" CNPJ: ") + FormataCNPJ(sCNPJCPF);
    return QLatin1String(" CPF: ") + mascaraCPF(sCNPJCPF);
}

QString TTucaDFeDANFeReport::ManterinfAdProd(const TNFe &ANFe, int inItem)
{
    if (ExibeInforAdicProduto != infDescricao || inItem < 0 || inItem >= ANFe.Det.Count())
        return QString();
    QString texto = ANFe.Det[inItem].infAdProd.trimmed();
    // With line breaks off, "a;b" becomes " - a - b". The separator put in front afterwards lets
    // ManterXProd append the result straight to the product name.
    texto.replace(QLatin1Char(';'), SeparadorDetalhamentos());
    if (!texto.isEmpty())
        texto.prepend(SeparadorDetalhamentos());
    return texto;
}

QString TTucaDFeDANFeReport::ManterXProd(const TNFe &ANFe, int inItem)
{
    // Checked here as well as in ManterinfAdProd, because this method indexes the item itself.
    if (inItem < 0 || inItem >= ANFe.Det.Count())
        return QString();
    return ANFe.Det[inItem].Prod.xProd + ManterinfAdProd(ANFe, inItem);
}

QString TTucaDFeDANFeReport::ManterInfCompl(const TNFe &ANFe)
{
    return ANFe.InfAdic.infCpl;
}

QString TTucaDFeDANFeReport::ManterInfContr(const TNFe &ANFe)
{
    return camposObservacao(ANFe.InfAdic.obsCont);
}

QString TTucaDFeDANFeReport::ManterObsFisco(const TNFe &ANFe)
{
    return camposObservacao(ANFe.InfAdic.obsFisco);
}

QString TTucaDFeDANFeReport::ManterProcreferenciado(const TNFe &ANFe)
{
    if (ANFe.InfAdic.procRef.Count() == 0)
        return QString();
    QStringList partes;
    for (const TprocRefCollectionItem &proc : ANFe.InfAdic.procRef)
        partes << QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + proc.nProc
                + QStringLiteral(" - ORIGEM: ") + IndicadorProcessoToDescricao(proc.indProc);
    return partes.join(QLatin1Char(';')) + QLatin1String("; ");
}

// For a value of 100 and a discount of 10 it formats 90 with ImprimeTotalLiquido on, and 100 with
// it off.
QString TTucaDFeDANFeReport::ManterVprod(double dVProd, double dvDesc)
{
    return dinheiro(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

// Issuers under Simples Nacional classify ICMS by CSOSN and the others by CST, so the argument
// that does not apply is ignored.
QString TTucaDFeDANFeReport::ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST)
{
    return dCRT == crtSimplesNacional ? CSOSNIcmsToStr(dCSOSN) : CSTIcmsToStr(dCST);
}

// With the option off a formatted zero is returned, not an empty text.
QString TTucaDFeDANFeReport::ManterdvTotTrib(double dvTotTrib)
{
    return dinheiro(ExibeTotalTributosItem ? dvTotTrib : 0);
}

QString TTucaDFeDANFeReport::EnvolverTag(const QString &Texto, const QString &Trecho,
                                         const QString &TagAbertura)
{
    // QString::replace with an empty search text would insert the tags around each character.
    if (Trecho.isEmpty())
        return Texto;
    // The closing tag is derived from the opening one: "<b>" gives "</b>".
    QString fecho = TagAbertura;
    fecho.replace(QLatin1Char('<'), QLatin1String("</"));
    QString resultado = Texto;
    return resultado.replace(Trecho, TagAbertura + Trecho + fecho);
}

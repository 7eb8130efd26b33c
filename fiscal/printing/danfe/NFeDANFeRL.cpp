/*
 * Sends invoices, events and number voidings to their print layouts or to PDF files, with this
 * object as the source of settings. Each job needs an attached TucaNFe component and raises
 * without one. Invoice jobs take the invoice passed in or else those loaded in the component,
 * while events and voidings come from the component itself. The PDF calls leave their paths in
 * FArquivoPDF, one per line when there are several.
 */
#include "fiscal/printing/danfe/NFeDANFeRL.h"

#include "dfe/model/NFe.h"
#include "fiscal/printing/danfe/DANFeEventoRL.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/danfe/DANFeRLA4.h"
#include "fiscal/printing/danfe/DANFeRLSimplificado.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Format.h"

QString TFonte::Familia() const
{
    switch (Nome) {
    case nfCourierNew:
        return QStringLiteral("Courier New");
    case nfArial:
        return QStringLiteral("Arial");
    case nfTimesNewRoman:
        break;
    }
    return QStringLiteral("Times New Roman");
}

namespace {

TfrlDANFeRL::Layout layoutDe(TpcnTipoImpressao tipo)
{
    switch (tipo) {
    case tiPaisagem:
        return layoutDANFe<TfrlDANFeRLPaisagem>();
    case tiSimplificado:
        return layoutDANFe<TfrlDANFeRLSimplificado>();
    default:
        return layoutDANFe<TfrlDANFeRLRetrato>();
    }
}

} // namespace

TTucaNFeDANFeRL::TTucaNFeDANFeRL(QObject *AOwner)
    : TTucaNFeDANFEClass(AOwner), FFonte(new TFonte(this))
{
}

void TTucaNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao AValue)
{
    TTucaNFeDANFEClass::SetTipoDANFE(AValue);
    // Portrait and the EAN option exclude each other; SetExibeEAN holds the same rule from its
    // side. Leaving portrait later does not bring the option back.
    if (AValue == tiRetrato)
        FExibeEAN = false;
}

void TTucaNFeDANFeRL::SetExibeEAN(bool AValue)
{
    FExibeEAN = TipoDANFE() == tiRetrato ? false : AValue;
}

TTucaNFe &TTucaNFeDANFeRL::componente() const
{
    if (!TucaNFe())
        throw ETucaNFeException(QStringLiteral("Componente TucaNFe não atribuído"));
    return *TucaNFe();
}

std::vector<const TNFe *> TTucaNFeDANFeRL::documentos(const TNFe *NFE) const
{
    if (NFE)
        return {NFE};
    std::vector<const TNFe *> lista;
    TNotasFiscais &notas = componente().NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        lista.push_back(&notas.Items(i).NFe());
    return lista;
}

void TTucaNFeDANFeRL::ImprimirDANFE(const TNFe *NFE)
{
    // Called for its exception alone: with NFE given, documentos returns without touching the
    // component.
    componente();
    TfrlDANFeRL::Imprimir(layoutDe(TipoDANFE()), *this, documentos(NFE));
}

void TTucaNFeDANFeRL::ImprimirDANFECancelado(const TNFe *NFE)
{
    // The marks belong to this print alone.
    const bool anterior = Cancelada;
    Cancelada = true;
    // The destructor puts the old value back even when printing throws, so a failed print does not
    // leave later ones marked.
    struct Restaurar
    {
        bool &flag;
        bool valor;
        ~Restaurar() { flag = valor; }
    } restaurar{Cancelada, anterior};
    ImprimirDANFE(NFE);
}

void TTucaNFeDANFeRL::ImprimirDANFEPDF(const TNFe *NFE)
{
    componente();
    FArquivoPDF.clear();
    QStringList arquivos;
    const auto layout = layoutDe(TipoDANFE());
    for (const TNFe *nfe : documentos(NFE)) {
        // The digits of the ID name the file, so NFe followed by 44 digits gives those digits plus
        // -nfe.pdf. PathPDF() is joined as it stands, with no separator added.
        const QString arquivo =
            PathPDF() + Format::onlyDigits(nfe->infNFe.ID) + QStringLiteral("-nfe.pdf");
        TfrlDANFeRL::SalvarPDF(layout, *this, *nfe, arquivo);
        arquivos << arquivo;
        // Updated after each file, so if a later one throws the list still holds those already
        // saved.
        FArquivoPDF = arquivos.join(QLatin1Char('\n'));
    }
}

const TNFe *TTucaNFeDANFeRL::documentoDoEvento(const TNFe *NFE, const QString &chave) const
{
    if (NFE)
        return NFE;
    TNotasFiscais &notas = componente().NotasFiscais();
    const QString digitos = Format::onlyDigits(chave);
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFe &nfe = notas.Items(i).NFe();
        // Both sides are reduced to digits because the ID may carry a letter prefix that the event
        // key lacks. With no match the result is null, which the callers pass on.
        if (Format::onlyDigits(nfe.infNFe.ID) == digitos)
            return &nfe;
    }
    return nullptr;
}

void TTucaNFeDANFeRL::ImprimirEVENTO(const TNFe *NFE)
{
    TTucaNFe &nfe = componente();
    for (const TInfEventoCollectionItem &evento : nfe.EventoNFe().Evento)
        TfrlDANFeEventoRL::Imprimir(*this, evento, documentoDoEvento(NFE, evento.InfEvento.chNFe));
}

void TTucaNFeDANFeRL::ImprimirEVENTOPDF(const TNFe *NFE)
{
    TTucaNFe &nfe = componente();
    // Cleared first so that a failure or an empty event list does not leave the paths of an
    // earlier run.
    FArquivoPDF.clear();
    QStringList arquivos;
    for (const TInfEventoCollectionItem &evento : nfe.EventoNFe().Evento) {
        const QString arquivo = PathPDF() + Format::onlyDigits(evento.InfEvento.id)
            + QStringLiteral("-procEventoNFe.pdf");
        TfrlDANFeEventoRL::SalvarPDF(*this, evento, documentoDoEvento(NFE, evento.InfEvento.chNFe), arquivo);
        arquivos << arquivo;
        FArquivoPDF = arquivos.join(QLatin1Char('\n'));
    }
}

void TTucaNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe *NFE)
{
    // NFE is handed on as given, null included; no loaded invoice is looked up for a voiding.
    TfrmNFeDAInutRL::Imprimir(*this, componente().InutNFe(), NFE);
}

void TTucaNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe *NFE)
{
    const TinutNFe &inut = componente().InutNFe();
    FArquivoPDF = PathPDF() + Format::onlyDigits(inut.ID) + QStringLiteral("-procInutNFe.pdf");
    TfrmNFeDAInutRL::SalvarPDF(*this, inut, NFE, FArquivoPDF);
}

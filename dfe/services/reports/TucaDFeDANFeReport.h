#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/TaxCodeTables.h"
#include "dfe/services/reports/TucaDFeReport.h"
#include "platform/Currency.h"

#include <QPointer>

class TNFe;
class TTucaNFe;

enum TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

// The base of the DANFE layouts: the link to the NF-e component, the print operations the
// layouts implement, and the hooks that compose each printed field.
class TTucaDFeDANFeReport : public TTucaDFeReport
{
public:
    explicit TTucaDFeDANFeReport(QObject *AOwner = nullptr);
    ~TTucaDFeDANFeReport() override;

    TTucaNFe *TucaNFe() const;
    // Any other kind of component raises; linking also sets the component's DANFE.
    void SetTucaNFe(QObject *AValue);

    TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TpcnTipoImpressao AValue);
    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = true;
    TpcnTributos ImprimeTributos = trbNormal;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeNomeFantasia = false;
    bool ImprimeEmUmaLinha = false;
    QString Protocolo;
    bool Cancelada = false;
    Currency vTribFed, vTribEst, vTribMun;
    QString FonteTributos, ChaveTributos;

    // Print operations of the layouts; a null document prints every document of the
    // component. The bases raise "... não implementado em: " and the class name.
    virtual void ImprimirDANFE(const TNFe *NFE = nullptr);
    // Prints as cancelled through ImprimirDANFE.
    virtual void ImprimirDANFECancelado(const TNFe *NFE = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe *NFE = nullptr);
    virtual void ImprimirDANFEPDF(const TNFe *NFE = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe *NFE = nullptr);
    virtual void ImprimirEVENTO(const TNFe *NFE = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe *NFE = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe *NFE = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe *NFE = nullptr);

    virtual QString SeparadorDetalhamentos();
    virtual QString ManterCodigo(const QString &scEAN, const QString &scProd);
    virtual QString ManterNomeImpresso(const QString &sXNome, const QString &sXFant);
    virtual QString ManterUnidades(const QString &sUCom, const QString &sUTrib);
    virtual QString ManterQuantidades(double dQCom, double dQTrib);
    virtual QString ManterValoresUnitarios(double dVCom, double dVTrib);
    virtual QString ManterInfAdFisco(const TNFe &ANFe);
    virtual QString TrataDocumento(const QString &sCNPJCPF);
    virtual QString ManterinfAdProd(const TNFe &ANFe, int inItem);
    virtual QString ManterInfCompl(const TNFe &ANFe);
    virtual QString ManterInfContr(const TNFe &ANFe);
    virtual QString ManterObsFisco(const TNFe &ANFe);
    virtual QString ManterProcreferenciado(const TNFe &ANFe);
    virtual QString ManterVprod(double dVProd, double dvDesc);
    virtual QString ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST);
    virtual QString ManterdvTotTrib(double dvTotTrib);
    QString ManterXProd(const TNFe &ANFe, int inItem);

    QString AjustarPathPDF(const QString &APath) override;

    // The text with every occurrence of the piece wrapped in the tag and its closing tag.
    static QString EnvolverTag(const QString &Texto, const QString &Trecho,
                               const QString &TagAbertura);

    // Called by the component when it links to or unlinks from this report.
    void ligarComponente(TTucaNFe *AValue);

private:
    [[noreturn]] void naoImplementado(const char *operacao) const;

    QPointer<TTucaNFe> FTucaNFe;
    TpcnTipoImpressao FTipoDANFE = tiRetrato;
};

#pragma once

#include "fiscal/printing/danfe/NFeDANFEClass.h"

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// The fonts of the DANFE layouts.
class TFonte : public QObject
{
public:
    explicit TFonte(QObject *AOwner = nullptr) : QObject(AOwner)
    {
        setObjectName(QStringLiteral("Fonte"));
    }

    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0;
    int TamanhoFonteDemaisCampos = 8;

    // The family name of Nome.
    QString Familia() const;
};

// The DANFE component of the emission screens: prints, previews or saves as PDF the DANFE of
// one or all documents of its NF-e component, its events and its number voiding, in the
// portrait, landscape or simplified layout.
class TTucaNFeDANFeRL : public TTucaNFeDANFEClass
{
public:
    explicit TTucaNFeDANFeRL(QObject *AOwner = nullptr);

    TFonte &Fonte() const { return *FFonte; }
    QString MarcadAgua;
    int LarguraCodProd = 54;
    int AltLinhaComun = 30;
    bool AlternaCoresProdutos = false;
    bool LogoemCima = false;

    bool ExibeEAN() const { return FExibeEAN; }
    // Never on while the layout is portrait.
    virtual void SetExibeEAN(bool AValue);
    void SetTipoDANFE(TpcnTipoImpressao AValue) override;

    void ImprimirDANFE(const TNFe *NFE = nullptr) override;
    // The cancellation marks apply to this print only: a later DANFE prints without them.
    void ImprimirDANFECancelado(const TNFe *NFE = nullptr) override;
    void ImprimirDANFEPDF(const TNFe *NFE = nullptr) override;
    void ImprimirEVENTO(const TNFe *NFE = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe *NFE = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe *NFE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe *NFE = nullptr) override;

private:
    // The linked NF-e component, or the error every operation that reads it raises.
    TTucaNFe &componente() const;
    std::vector<const TNFe *> documentos(const TNFe *NFE) const;
    const TNFe *documentoDoEvento(const TNFe *NFE, const QString &chave) const;

    TFonte *FFonte;
    bool FExibeEAN = false;
};

#pragma once

#include "fiscal/model/NFeCodeTables.h"
#include "fiscal/services/dfe/ConfiguracoesNFe.h"
#include "fiscal/services/dfe/TucaDFe.h"

// The NF-e and NFC-e component. So far it knows its model's place in the service address
// table: the section prefix of the configured model, the layout namespace, the schema stem
// of each service, and the default choice of endpoint for a layout (the contingency
// environment by emission form, else the configured state).
class TTucaNFe : public TTucaDFe
{
public:
    explicit TTucaNFe(QObject *AOwner = nullptr);

    TConfiguracoesNFe &Configuracoes() const
    {
        return static_cast<TConfiguracoesNFe &>(TTucaDFe::Configuracoes());
    }

    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override;
    QString SchemaDoServico(const QString &NomeServico) const override;

    using TTucaDFe::LerServicoDeParams;
    using TTucaDFe::LerVersaoDeParams;
    // The endpoint, version, namespace and SOAP action of a layout for the configured model,
    // environment and layout version, at "SVC-AN" or "SVC-RS" when the emission form is that
    // contingency, else at the configured state.
    void LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL,
                            QString &Servico, QString &SoapAction);
    // The version text ("4.00") the table and the schema folder give a layout at the
    // configured state.
    QString LerVersaoDeParams(TLayOut LayOutServico);
    // The schema file of a layout's service for the version; empty when it has no schema.
    QString GerarNomeArqSchema(TLayOut layOut, double VersaoServico);
};

/*
 * Supplies the NF-e side of the base component: its own configuration type, the namespace and the
 * service lookups. Each lookup turns a layout into a service or schema name, adds the configured
 * model, environment and version, and passes them to the base overloads.
 */
#include "fiscal/services/nfe/TucaNFe.h"

#include "fiscal/services/NFeNamespace.h"

TTucaNFe::TTucaNFe(QObject *AOwner)
    : TTucaDFe(AOwner, [](TTucaDFe *dono) { return std::make_unique<TConfiguracoesNFe>(dono); })
{
    // The base constructor could only see its own empty namespace, so the facade gets the right
    // one here.
    SSL()->SetNameSpaceURI(GetNameSpaceURI());
}

QString TTucaNFe::GetNomeModeloDFe() const
{
    return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

QString TTucaNFe::GetNameSpaceURI() const
{
    return NAME_SPACE_NFE;
}

QString TTucaNFe::SchemaDoServico(const QString &NomeServico) const
{
    bool ok = false;
    const TLayOut layout = ServicoToLayOut(ok, NomeServico);
    // An unknown service name gives an empty stem and raises nothing.
    return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
}

void TTucaNFe::LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL,
                                  QString &Servico, QString &SoapAction)
{
    const TConfiguracoesNFe &conf = Configuracoes();
    QString autorizador;
    switch (conf.Geral().FormaEmissao()) {
    case teSVCAN:
        autorizador = QStringLiteral("SVC-AN");
        break;
    case teSVCRS:
        autorizador = QStringLiteral("SVC-RS");
        break;
    default:
        autorizador = conf.WebServices().UF();
        break;
    }
    // Versao enters the lookup holding the configured version, while the texts enter empty so that
    // nothing from an earlier call remains.
    Versao = VersaoDFToDbl(conf.Geral().VersaoDF());
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    LerServicoDeParams(GetNomeModeloDFe(), autorizador, conf.WebServices().Ambiente(),
                       LayOutToServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

// Asks for the configured state whatever the emission form, unlike LerServicoDeParams, which
// switches to a contingency environment.
QString TTucaNFe::LerVersaoDeParams(TLayOut LayOutServico)
{
    const TConfiguracoesNFe &conf = Configuracoes();
    return VersaoParaTexto(LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(),
                                             conf.WebServices().Ambiente(),
                                             LayOutToServico(LayOutServico),
                                             VersaoDFToDbl(conf.Geral().VersaoDF())));
}

QString TTucaNFe::GerarNomeArqSchema(TLayOut layOut, double VersaoServico)
{
    const QString stem = SchemaNFeToStr(LayOutToSchema(layOut));
    // Without a stem there is no file to look for, so the folder is not searched.
    if (stem.isEmpty())
        return QString();
    return LocalizarArquivoSchema(stem, VersaoServico);
}

#include "finance/accounts/collection/ContaCobranca.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Cedente.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

namespace ContaCobranca {

namespace {

QString texto(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

} // namespace

TTucaTipoCobranca tipoCobranca(const QString &codigoBanco)
{
    bool ok = false;
    const int numero = codigoBanco.trimmed().toInt(&ok);
    if (!ok)
        return TTucaTipoCobranca::cobNenhum;
    switch (numero) {
    case 320:
        return TTucaTipoCobranca::cobBicBanco;
    case 351:
        return TTucaTipoCobranca::cobSantander;
    default:
        break;
    }
    try {
        return TTucaBoleto::GetTipoCobranca(numero);
    } catch (const Error &) {
        return TTucaTipoCobranca::cobNenhum;
    }
}

bool configurar(TTucaBoleto &boleto)
{
    ClientDataSet *conta = DMClient2->cdsBanco_Conta;
    // The account's bank code comes from the banks' registry, read again so that a bank
    // registered while the screen is open counts.
    DMClient2->cdsBanco->close();
    DMClient2->cdsBanco->open();
    const TTucaTipoCobranca tipo = tipoCobranca(texto(conta, "lookCodigoBanco"));
    if (tipo == TTucaTipoCobranca::cobNenhum)
        return false;
    boleto.setClock(DMClient2->agora());
    boleto.Banco()->setTipoCobranca(tipo);

    DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM);
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    if (!DMClient->cdsMunicipoLookup->active())
        DMClient->cdsMunicipoLookup->open();

    TTucaCedente &c = *boleto.Cedente();
    c.setAgencia(texto(conta, "AGENCIA").trimmed());
    c.AgenciaDigito = texto(conta, "AGENCIA_DIGITO").trimmed();
    c.Bairro = texto(empresa, "BAIRRO");
    c.CEP = texto(empresa, "CEP");
    c.Cidade = texto(empresa, "lookupMunicipio");
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.setCNPJCPF(texto(empresa, "CNPJ"));
    c.CodigoCedente = texto(conta, "CODIGO_CEDENTE").trimmed();
    c.Complemento = texto(empresa, "COMPLEMENTO");
    c.setConta(texto(conta, "NUM_CONTA").trimmed());
    c.ContaDigito = texto(conta, "NUM_CONTA_DIGITO").trimmed();
    c.Convenio = texto(conta, "CONVENIO").trimmed();
    c.Logradouro = texto(empresa, "ENDERECO");
    c.Nome = texto(empresa, "RAZAOSOCIAL");
    c.NumeroRes = texto(empresa, "ENDERECONUM");
    static const TTucaResponEmissao kEmissao[] = {
        TTucaResponEmissao::tbCliEmite, TTucaResponEmissao::tbBancoEmite,
        TTucaResponEmissao::tbBancoReemite, TTucaResponEmissao::tbBancoNaoReemite};
    Field *emissao = conta->fieldByName(QStringLiteral("RESPONSAVEL_EMISSAO_BOLETO"));
    if (!emissao->isNull() && emissao->asInteger() >= 0 && emissao->asInteger() <= 3)
        c.ResponEmissao = kEmissao[emissao->asInteger()];
    c.Telefone = texto(empresa, "FONE1");
    Field *carteira = conta->fieldByName(QStringLiteral("TIPO_CARTEIRA"));
    if (!carteira->isNull() && (carteira->asInteger() == 0 || carteira->asInteger() == 1))
        c.TipoCarteira = carteira->asInteger() == 0 ? TTucaTipoCarteira::tctSimples
                                                    : TTucaTipoCarteira::tctRegistrada;
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.UF = texto(empresa, "UF");

    const QString ini = PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
    boleto.DataArquivo = DMClient2->agora().date();
    boleto.DirArqRemessa = LerValorIni(ini, QStringLiteral("Cobranca"), QStringLiteral("DIR_REMESSA"));
    boleto.DirArqRetorno = LerValorIni(ini, QStringLiteral("Cobranca"), QStringLiteral("DIR_RETORNO"));
    boleto.LayoutRemessa = texto(conta, "PADRAO_CNAB").trimmed() == QLatin1String("C240")
                               ? TTucaLayoutRemessa::c240
                               : TTucaLayoutRemessa::c400;
    return true;
}

void semCobranca()
{
    Messages::warning(QStringLiteral(
        "O Banco selecionado não possui cobrança implementada. O processo será abortado!"));
}

} // namespace ContaCobranca

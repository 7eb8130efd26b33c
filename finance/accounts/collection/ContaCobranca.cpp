#include "finance/accounts/collection/ContaCobranca.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Cedente.h"
#include "collection/Titulo.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "customers/PartyLookups.h"

#include <QRegularExpression>

namespace ContaCobranca {

namespace {

QString texto(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// A bank instruction code: two digits, the first two when longer.
QString instrucao(const QString &valor)
{
    const QString t = valor.trimmed();
    return t.size() > 2 ? t.left(2) : t.rightJustified(2, QLatin1Char('0'));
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
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    // The account's bank code comes from the banks' registry, read again so that a bank
    // registered while the screen is open counts.
    financeLookups().cdsBanco->close();
    financeLookups().cdsBanco->open();
    const TTucaTipoCobranca tipo = tipoCobranca(texto(conta, "lookCodigoBanco"));
    if (tipo == TTucaTipoCobranca::cobNenhum)
        return false;
    boleto.setClock(businessClock().agora());
    boleto.Banco()->setTipoCobranca(tipo);

    clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    ClientDataSet *empresa = clientSession().cdsEmpresa;
    if (!referenceLookups().cdsMunicipoLookup->active())
        referenceLookups().cdsMunicipoLookup->open();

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
    boleto.DataArquivo = businessClock().agora().date();
    boleto.DirArqRemessa = LerValorIni(ini, QStringLiteral("Cobranca"), QStringLiteral("DIR_REMESSA"));
    boleto.DirArqRetorno = LerValorIni(ini, QStringLiteral("Cobranca"), QStringLiteral("DIR_RETORNO"));
    boleto.LayoutRemessa = texto(conta, "PADRAO_CNAB").trimmed() == QLatin1String("C240")
                               ? TTucaLayoutRemessa::c240
                               : TTucaLayoutRemessa::c400;
    return true;
}

void prepararComponente(TTucaBoleto &boleto)
{
    // Choosing a bank later gives that bank's own sizes.
    TTucaBanco *banco = boleto.Banco();
    banco->setTipoCobranca(TTucaTipoCobranca::cobNenhum);
    banco->setTamanhoMaximoNossoNum(10);
    banco->setLayoutVersaoArquivo(0);
    banco->setLayoutVersaoLote(0);
    banco->setCasasDecimaisMoraJuros(2);
    boleto.Cedente()->TipoInscricao = TTucaPessoa::pJuridica;
    boleto.NumeroArquivo = 0;
}

void preencherTitulo(TTucaTitulo &t, ClientDataSet &receber, const QString &numero)
{
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    const int idEmpresa = receber.fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    const int idCliente = receber.fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    const QDate vencimento = receber.fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate();
    t.setVencimento(vencimento);
    t.DataDocumento() = receber.fieldByName(QStringLiteral("DT_EMISSAO"))->asDate();
    t.setSeuNumero(numero);
    t.setNumeroDocumento(receber.fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString());
    t.EspecieDoc = texto(conta, "ESPECIE_DOC").trimmed();
    t.Aceite = texto(conta, "ACEITE").trimmed() == QLatin1String("Sim") ? TTucaAceiteTitulo::atSim
                                                                        : TTucaAceiteTitulo::atNao;
    t.DataProcessamento = businessClock().agora();
    t.setCarteira(texto(conta, "CARTEIRA").trimmed());
    t.setNossoNumero(numero);
    t.setValorDocumento(Currency::fromDouble(receber.fieldByName(QStringLiteral("VALOR"))->asFloat()));

    // The payer is the customer of the instalment's own company.
    if (partyLookups().LocalizaCliente_SDS(QStringLiteral(" and C.ID_EMPRESA = %1 and c.id = %2")
                                                .arg(idEmpresa)
                                                .arg(idCliente))) {
        ClientDataSet *cli = clientSession().sds_Con_2Camadas;
        const QString nome = texto(cli, "NOME");
        t.Sacado().NomeSacado = nome.trimmed().isEmpty() ? texto(cli, "RAZAO") : nome;
        const bool fisica = texto(cli, "PF_PJ") == QLatin1String("F");
        t.Sacado().Pessoa = fisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        t.Sacado().CNPJCPF = Format::onlyDigits(fisica ? texto(cli, "CPF") : texto(cli, "CNPJ"));
        t.Sacado().Logradouro = texto(cli, "ENDERECO");
        t.Sacado().Numero = texto(cli, "ENDERECONUM");
        t.Sacado().Bairro = texto(cli, "BAIRRO");
        t.Sacado().Cidade = texto(cli, "CIDADE");
        t.Sacado().UF = texto(cli, "UF");
        t.Sacado().CEP = Format::onlyDigits(texto(cli, "CEP"));
    }

    t.ValorAbatimento = Currency::fromDouble(campo(conta, "VALOR_ABATIMENTO")->asFloat());
    t.LocalPagamento = texto(conta, "MENS_LOCAL_PAGTO").trimmed();
    t.ValorMoraJuros = Currency::fromDouble(campo(conta, "VALOR_MORA_JUROS")->asFloat());
    t.ValorDesconto = Currency::fromDouble(campo(conta, "VALOR_DESCONTO")->asFloat());
    t.PercentualMulta() = campo(conta, "VALOR_MULTA")->asFloat();
    t.DataMoraJuros() = vencimento.addDays(campo(conta, "DIAS_MORA_JUROS")->asInteger());
    t.DataDesconto() = vencimento.addDays(-campo(conta, "DIAS_DESCONTO")->asInteger());
    t.DataAbatimento() = vencimento.addDays(campo(conta, "DIAS_ABATIMENTO")->asInteger());
    t.setDataProtesto(vencimento.addDays(campo(conta, "PROTESTAR_APOS")->asInteger()));
    t.Mensagem() = texto(conta, "MENSAGEM_INSTRUCOES").split(QRegularExpression(QStringLiteral("\r\n|\n|\r")),
                                                            Qt::SkipEmptyParts);
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaRegistrar;
    t.Instrucao1() = instrucao(texto(conta, "INSTRUCAO_1"));
    t.Instrucao2() = instrucao(texto(conta, "INSTRUCAO_2"));
}

void semCobranca()
{
    Messages::warning(QStringLiteral(
        "O Banco selecionado não possui cobrança implementada. O processo será abortado!"));
}

} // namespace ContaCobranca

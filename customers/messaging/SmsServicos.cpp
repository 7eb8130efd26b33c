/*
 * Talks to the two SMS providers over SOAP. A factory reads the workstation's settings into a new
 * client, the client turns an operation into named fields, and the shared chamar function posts
 * them to the address that url() builds. The adapters at the end take the account and message from
 * a TSmsEmpresa, make a client for that one call and hand back its reply, converted where needed.
 * A missing address or an unreadable balance surfaces as an exception, not as a default value.
 */
#include "customers/messaging/SmsServicos.h"

#include "platform/os/ProgramFolder.h"
#include "customers/messaging/SMS.h"
#include "platform/Exceptions.h"
#include "platform/net/SoapClient.h"
#include "platform/os/IniFile.h"

#include <QLocale>

namespace {

const QString kSecaoSms = QStringLiteral("SMS");

SmsProvedorConfig lerConfig(const QString &prefixo, const QString &nameSpacePadrao)
{
    // The settings are read for each new configuration and not kept here, so a client works with
    // the values found when it was made.
    const IniFile ini(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"));
    SmsProvedorConfig c;
    c.endereco = ini.readString(kSecaoSms, prefixo + QStringLiteral("_Endereco")).trimmed();
    c.nameSpace = ini.readString(kSecaoSms, prefixo + QStringLiteral("_Namespace"), nameSpacePadrao)
                      .trimmed();
    // One key serves both providers, while the address and namespace keys carry the provider's
    // prefix, as in TWW_Endereco.
    c.arquivoCAs = ini.readString(kSecaoSms, QStringLiteral("ArquivoCAs")).trimmed();
    return c;
}

QString enderecoDoServico(const SmsProvedorConfig &c, const QString &caminho,
                          const QString &provedor)
{
    // Works on a copy, so the configuration keeps the address as it was written. The check for an
    // empty one comes first, because adding the scheme would make it look filled in.
    QString base = c.endereco;
    if (base.isEmpty())
        throw Error(QStringLiteral("O endereço do serviço de SMS da empresa %1 não está "
                                   "configurado (ConfigCaminhos.ini, seção SMS).")
                        .arg(provedor));
    if (!base.contains(QLatin1String("://")))
        base = QStringLiteral("https://") + base;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + caminho;
}

QString chamar(const SmsProvedorConfig &c, const QString &url, const QString &acao,
               const QString &operacao, const QList<QPair<QString, QString>> &campos)
{
    SoapClient::Call call;
    call.url = url;
    call.nameSpace = c.nameSpace;
    call.action = acao;
    call.operation = operacao;
    call.fields = campos;
    call.caBundleFile = c.arquivoCAs;
    return SoapClient::call(call);
}

} // namespace

SmsProvedorConfig SmsProvedorConfig::tww()
{
    // This default namespace has no trailing slash, which suits the client of provider A: it adds
    // the slash itself when it builds the SOAP action. A configured namespace has to follow the
    // same form.
    return lerConfig(QStringLiteral("TWW"),
                     QStringLiteral("https://www.twwwireless.com.br/reluzcap/wsreluzcap"));
}

SmsProvedorConfig SmsProvedorConfig::smsDigital()
{
    // Here the default ends in a slash, because Service1Soap appends the operation name directly
    // to it.
    return lerConfig(QStringLiteral("SMSDIGITAL"), QStringLiteral("http://tempuri.org/"));
}

// --- provider A --------------------------------------------------------------------------

QString ReluzCapServiceSoap::url() const
{
    return enderecoDoServico(m_config, QStringLiteral("/reluzcap/wsreluzcap.asmx"),
                             QStringLiteral("TWW"));
}

QString ReluzCapServiceSoap::chamar(const QString &operacao,
                                    const QList<QPair<QString, QString>> &campos)
{
    // The leading :: is needed: inside the class, the plain name finds this member, which takes
    // other arguments, and hides the free function. The action is namespace, slash and operation,
    // while the operation name also goes separately.
    return ::chamar(m_config, url(), m_config.nameSpace + QLatin1Char('/') + operacao, operacao,
                    campos);
}

QString ReluzCapServiceSoap::EnviaSMS(const QString &NumUsu, const QString &Senha,
                                      const QString &SeuNum, const QString &Celular,
                                      const QString &Mensagem)
{
    return chamar(QStringLiteral("EnviaSMS"), {{QStringLiteral("NumUsu"), NumUsu},
                                               {QStringLiteral("Senha"), Senha},
                                               {QStringLiteral("SeuNum"), SeuNum},
                                               {QStringLiteral("Celular"), Celular},
                                               {QStringLiteral("Mensagem"), Mensagem}});
}

QString ReluzCapServiceSoap::EnviaSMSAge(const QString &NumUsu, const QString &Senha,
                                         const QString &SeuNum, const QString &Celular,
                                         const QString &Mensagem, const QString &Agendamento)
{
    return chamar(QStringLiteral("EnviaSMSAge"), {{QStringLiteral("NumUsu"), NumUsu},
                                                  {QStringLiteral("Senha"), Senha},
                                                  {QStringLiteral("SeuNum"), SeuNum},
                                                  {QStringLiteral("Celular"), Celular},
                                                  {QStringLiteral("Mensagem"), Mensagem},
                                                  {QStringLiteral("Agendamento"), Agendamento}});
}

bool ReluzCapServiceSoap::AlteraSenha(const QString &NumUsu, const QString &SenhaAntiga,
                                      const QString &SenhaNova)
{
    const QString r = chamar(QStringLiteral("AlteraSenha"),
                             {{QStringLiteral("NumUsu"), NumUsu},
                              {QStringLiteral("SenhaAntiga"), SenhaAntiga},
                              {QStringLiteral("SenhaNova"), SenhaNova}})
                          .trimmed();
    // An XML schema boolean may be written as a word or a digit, so both "true" and "1" count as
    // success. Any other reply, an empty one included, gives false without an exception.
    return r.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || r == QLatin1String("1");
}

int ReluzCapServiceSoap::VerCredito(const QString &NumUsu, const QString &Senha)
{
    const QString r = chamar(QStringLiteral("VerCredito"), {{QStringLiteral("NumUsu"), NumUsu},
                                                            {QStringLiteral("Senha"), Senha}})
                          .trimmed();
    bool ok = false;
    const int valor = r.toInt(&ok);
    // An error text or an empty reply in place of the number must not pass for a balance of 0,
    // which is what toInt returns on failure, so the ok flag decides.
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(r));
    return valor;
}

// --- provider B --------------------------------------------------------------------------

QString Service1Soap::url() const
{
    return enderecoDoServico(m_config, QStringLiteral("/WebService_Asp.asmx"),
                             QStringLiteral("SMS DIGITAL"));
}

QString Service1Soap::SendSms(const QString &Usuario, const QString &PassWord,
                              const QString &Lote, const QString &Celular,
                              const QString &Mensagem, const QString &Data, const QString &Hora,
                              const QString &DataExpira, const QString &HoraExpira,
                              const QString &SeuNumero)
{
    // The class has no member called chamar, so the plain name reaches the free function here. The
    // field names, not their order in the parameter list, tell the service which value is which.
    return chamar(m_config, url(), m_config.nameSpace + QStringLiteral("SendSms"),
                  QStringLiteral("SendSms"),
                  {{QStringLiteral("Usuario"), Usuario},
                   {QStringLiteral("PassWord"), PassWord},
                   {QStringLiteral("Lote"), Lote},
                   {QStringLiteral("Celular"), Celular},
                   {QStringLiteral("Mensagem"), Mensagem},
                   {QStringLiteral("Data"), Data},
                   {QStringLiteral("Hora"), Hora},
                   {QStringLiteral("DataExpira"), DataExpira},
                   {QStringLiteral("HoraExpira"), HoraExpira},
                   {QStringLiteral("SeuNumero"), SeuNumero}});
}

QString Service1Soap::SaldoSms(const QString &Usuario, const QString &PassWord)
{
    return chamar(m_config, url(), m_config.nameSpace + QStringLiteral("SaldoSms"),
                  QStringLiteral("SaldoSms"),
                  {{QStringLiteral("Usuario"), Usuario}, {QStringLiteral("PassWord"), PassWord}});
}

std::unique_ptr<ReluzCapServiceSoap> GetReluzCapServiceSoap(bool, const QString &Addr)
{
    // The bool has no name because it has no effect. An address given by the caller replaces only
    // the configured one: namespace and CA file still come from the settings, and url() completes
    // the address in the same way.
    SmsProvedorConfig c = SmsProvedorConfig::tww();
    if (!Addr.isEmpty())
        c.endereco = Addr;
    return std::make_unique<ReluzCapServiceSoap>(c);
}

std::unique_ptr<Service1Soap> GetService1Soap(bool, const QString &Addr)
{
    SmsProvedorConfig c = SmsProvedorConfig::smsDigital();
    if (!Addr.isEmpty())
        c.endereco = Addr;
    return std::make_unique<Service1Soap>(c);
}

// --- adapters ----------------------------------------------------------------------------

double TSMSEmpresaTww::VerCredito(TSmsEmpresa &AEmpresa)
{
    // The client is a temporary that lives until the call has returned. The whole number it gives
    // is widened to double, the type both adapters use for a balance.
    return GetReluzCapServiceSoap()->VerCredito(AEmpresa.Usuario, AEmpresa.Senha);
}

bool TSMSEmpresaTww::AlterarSenha(TSmsEmpresa &AEmpresa)
{
    return GetReluzCapServiceSoap()->AlteraSenha(AEmpresa.Usuario, AEmpresa.Senha,
                                                 AEmpresa.SenhaNova);
}

QString TSMSEmpresaTww::EnviarSms(TSmsEmpresa &AEmpresa)
{
    // The phone number goes through LimpaCelular before it is sent; the other values go as the
    // caller left them in AEmpresa.
    return GetReluzCapServiceSoap()->EnviaSMS(AEmpresa.Usuario, AEmpresa.Senha,
                                              AEmpresa.SeuNumero, LimpaCelular(AEmpresa.Celular),
                                              AEmpresa.Mensagem);
}

double TSMSEmpresaSMSDigital::VerCredito(TSmsEmpresa &AEmpresa)
{
    const QString texto = GetService1Soap()->SaldoSms(AEmpresa.Usuario, AEmpresa.Senha).trimmed();
    bool ok = false;
    // The balance is read by Brazilian rules, with a point between thousands and a comma before
    // decimals: "1.234,50" gives 1234.5. Text that does not fit, even an empty reply, ends in the
    // exception below.
    const double valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
    return valor;
}

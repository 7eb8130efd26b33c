/*
 * Reaches the SMS providers in two ways. TSMS turns the account's provider name into a class name,
 * looks it up in a table filled at program start and runs the stored operation on its own account
 * data. TSmsNormal picks one of two SOAP services by name and calls it directly, for sending now
 * or at a scheduled moment. Both take their account from the current row of the accounts dataset
 * through lerContaSms, so the caller must place that dataset first. A provider name that finds no
 * match ends in an Error before a provider is called.
 */
#include "customers/messaging/SMS.h"

#include "customers/messaging/SmsServicos.h"
#include "data/StoredSecrets.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QMap>

namespace {

// Case matters to Qt here: MM is the month and mm the minutes, and hh without an AM/PM mark runs
// to 23.
const QString kDataCurta = QStringLiteral("dd/MM/yyyy");
const QString kHoraLonga = QStringLiteral("hh:mm:ss");

std::function<QDateTime()> &relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

QDateTime agora()
{
    // An empty function is the starting state and means the system clock.
    return relogio() ? relogio()() : QDateTime::currentDateTime();
}

QMap<QString, QMap<QString, TSMS::Operacao>> &adaptadores()
{
    // Built on first use, because registrados adds entries while globals are still being
    // initialised. The outer key is the class name in lower case, the inner key the operation name
    // exactly as written.
    static QMap<QString, QMap<QString, TSMS::Operacao>> mapa;
    return mapa;
}

// The adapters of both providers; each call makes its own adapter, freed when it returns.
const bool registrados = [] {
    TSMS::RegistrarOperacao(QStringLiteral("TSMSEmpresaTww"), QStringLiteral("VerCredito"),
                            [](TSmsEmpresa &e) { return QVariant(TSMSEmpresaTww().VerCredito(e)); });
    TSMS::RegistrarOperacao(QStringLiteral("TSMSEmpresaTww"), QStringLiteral("AlterarSenha"),
                            [](TSmsEmpresa &e) { return QVariant(TSMSEmpresaTww().AlterarSenha(e)); });
    TSMS::RegistrarOperacao(QStringLiteral("TSMSEmpresaTww"), QStringLiteral("EnviarSms"),
                            [](TSmsEmpresa &e) { return QVariant(TSMSEmpresaTww().EnviarSms(e)); });
    TSMS::RegistrarOperacao(QStringLiteral("TSMSEmpresaSMSDigital"), QStringLiteral("VerCredito"),
                            [](TSmsEmpresa &e) {
                                return QVariant(TSMSEmpresaSMSDigital().VerCredito(e));
                            });
    return true;
}();

// The class-name form of a provider's name: its letters and digits ("SMS DIGITAL" gives
// "SMSDIGITAL", which names TSMSEmpresaSMSDigital since class names ignore case).
QString formaDeClasse(const QString &nome)
{
    QString out;
    for (const QChar c : nome)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

QString naoDisponiveis(const QString &nome)
{
    return QStringLiteral("As funções para a empresa %1 não estão disponíveis").arg(nome);
}

// A template because the two account types share these member names but no base class. Phone,
// message and new password keep what they held.
template <typename Conta>
void lerConta(Conta &conta, const ClientDataSet *contas)
{
    conta.CodigoEmpresa = contas->fieldByName(QStringLiteral("ID"))->asString();
    conta.NomeEmpresa = contas->fieldByName(QStringLiteral("NOME"))->asString();
    conta.Usuario = contas->fieldByName(QStringLiteral("USUARIO"))->asString();
    // Opened only here, for the call about to be made; a password that cannot be opened stops
    // the call with the message that says to type it again.
    conta.Senha = StoredSecrets::reveal(contas->fieldByName(QStringLiteral("SENHA"))->asString(),
                                        StoredSecrets::Secret::SmsSenha);
}

} // namespace

void lerContaSms(TSmsEmpresa &conta, const ClientDataSet *contas)
{
    lerConta(conta, contas);
}

void lerContaSms(TSmsNormal &conta, const ClientDataSet *contas)
{
    lerConta(conta, contas);
}

QString LimpaCelular(const QString &celular)
{
    // "(011)90000-0000" becomes "011900000000"; spaces or a leading "+" would stay.
    QString out = celular;
    out.remove(QLatin1Char('('));
    out.remove(QLatin1Char(')'));
    out.remove(QLatin1Char('-'));
    return out;
}

TSMS::TSMS(QObject *AOwner) : QObject(AOwner)
{
    (void)registrados;
}

void TSMS::RegistrarOperacao(const QString &classe, const QString &operacao, Operacao fn)
{
    // Registering the same class and operation again replaces the earlier function.
    adaptadores()[classe.toLower()][operacao] = std::move(fn);
}

QVariant TSMS::executar(const QString &operacao)
{
    // "SMS DIGITAL" becomes "TSMSEmpresaSMSDIGITAL" and is looked up as "tsmsempresasmsdigital". A
    // name with no letter or digit would leave the bare prefix, so it is refused like an unknown
    // one.
    const QString nome = m_empresa.NomeEmpresa;
    const QString classe = QStringLiteral("TSMSEmpresa") + formaDeClasse(nome);
    const auto it = adaptadores().constFind(classe.toLower());
    if (formaDeClasse(nome).isEmpty() || it == adaptadores().constEnd())
        throw Error(naoDisponiveis(nome));
    const auto op = it->constFind(operacao);
    if (op == it->constEnd())
        throw Error(QStringLiteral("A função atualizar saldo para a empresa %1 não está disponível")
                        .arg(nome));
    return (*op)(m_empresa);
}

QString TSMS::EnviarSms()
{
    return executar(QStringLiteral("EnviarSms")).toString();
}

double TSMS::VerCredito()
{
    return executar(QStringLiteral("VerCredito")).toDouble();
}

bool TSMS::AlterarSenha()
{
    return executar(QStringLiteral("AlterarSenha")).toBool();
}

void TSmsNormal::setRelogio(std::function<QDateTime()> r)
{
    relogio() = std::move(r);
}

void TSmsNormal::escolherEmpresa()
{
    // Case is ignored but spacing is not: "Sms Digital" matches, "SMSDIGITAL" does not, although
    // TSMS::executar would accept it. On failure Empresa is left at empNenhum.
    const QString nome = NomeEmpresa.toUpper();
    Empresa = nome == QLatin1String("TWW")           ? empTww
              : nome == QLatin1String("SMS DIGITAL") ? empSmSDigtal
                                                     : empNenhum;
    if (Empresa == empNenhum)
        throw Error(naoDisponiveis(NomeEmpresa));
}

QString TSmsNormal::EnviarSms()
{
    escolherEmpresa();
    const QString celular = LimpaCelular(Celular);
    if (Empresa == empTww)
        return GetReluzCapServiceSoap()->EnviaSMS(Usuario, Senha, SeuNumero, celular, Mensagem);
    const QString data = agora().toString(kDataCurta);
    const QString hora = agora().toString(kDataCurta + QLatin1Char(' ') + kHoraLonga);
    const QString dataExpira = agora().toString(kDataCurta);
    const QString horaExpira = agora().toString(kDataCurta + QLatin1Char(' ') + kHoraLonga);
    return GetService1Soap()->SendSms(Usuario, Senha, Lote, celular, Mensagem, data, hora,
                                      dataExpira, horaExpira, SeuNumero);
}

QString TSmsNormal::AgendarEnvioSms()
{
    escolherEmpresa();
    const QString celular = LimpaCelular(Celular);
    if (Empresa == empTww) {
        // Date and time are joined and parsed as one value, then sent in ISO form: "05/03/2030"
        // and "14:30:00" go out as "2030-03-05T14:30:00". An impossible date such as 31/02 raises
        // before the service is called.
        const QDateTime momento = QDateTime::fromString(
            DataAgenda.trimmed() + QLatin1Char(' ') + HoraAgenda.trimmed(),
            kDataCurta + QLatin1Char(' ') + kHoraLonga);
        if (!momento.isValid())
            throw ConversionError(QStringLiteral("'%1 %2' não é uma data e hora válida.")
                                      .arg(DataAgenda, HoraAgenda));
        return GetReluzCapServiceSoap()->EnviaSMSAge(Usuario, Senha, SeuNumero, celular, Mensagem,
                                                     momento.toString(Qt::ISODate));
    }
    // A message scheduled without an expiry lives until one day after its schedule, at its
    // time: an expiry before the schedule would have the provider drop it unsent.
    if (DataExpira.trimmed().isEmpty() && HoraExpira.trimmed().isEmpty()) {
        DataExpira = DataAgenda;
        HoraExpira = HoraAgenda;
    }
    // Parsed to a real date so that adding a day crosses month and year ends: 31/12/2030 becomes
    // 01/01/2031. The day is added to an expiry given by the caller too, and the result is stored
    // back in DataExpira, so a caller that reuses the object must set the expiry again before the
    // next call or it moves on by another day.
    const QDate expira = QDate::fromString(DataExpira.trimmed(), kDataCurta);
    if (!expira.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida.").arg(DataExpira));
    DataExpira = expira.addDays(1).toString(kDataCurta);
    return GetService1Soap()->SendSms(Usuario, Senha, SeuNumero, celular, Mensagem, DataAgenda,
                                      HoraAgenda, DataExpira, HoraExpira, SeuNumero);
}

#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class ClientDataSet;

// The account and message the gateway facade hands to a provider's adapter.
class TSmsEmpresa
{
public:
    QString CodigoEmpresa, NomeEmpresa, Usuario, Senha, SenhaNova, Celular, Mensagem, SeuNumero;
    void Assign(const TSmsEmpresa &AEmpresa) { *this = AEmpresa; }
};

// The provider account of the current row of the SMS accounts (Empresas_SMS): its ID, name,
// user and password.
void lerContaSms(TSmsEmpresa &conta, const ClientDataSet *contas);

// The phone as the providers take it: "(", ")" and "-" removed, nothing else touched.
QString LimpaCelular(const QString &celular);

// Finds a provider's adapter by the provider's name and runs one of its operations.
class TSMS : public QObject
{
    Q_OBJECT
public:
    explicit TSMS(QObject *AOwner = nullptr);
    TSmsEmpresa &Empresa() { return m_empresa; }
    void Assign(const TSMS &ASMS) { m_empresa.Assign(ASMS.m_empresa); }

    QString EnviarSms();
    double VerCredito();
    bool AlterarSenha();

    // The adapters' operations by class name and operation name (class names compare
    // without regard to case).
    using Operacao = std::function<QVariant(TSmsEmpresa &)>;
    static void RegistrarOperacao(const QString &classe, const QString &operacao, Operacao fn);

private:
    QVariant executar(const QString &operacao);
    TSmsEmpresa m_empresa;
};

// Sends straight through the two providers it knows by name.
class TSmsNormal
{
public:
    enum TEmpresasPadrao { empTww, empSmSDigtal, empNenhum };

    TEmpresasPadrao Empresa = empNenhum;
    QString CodigoEmpresa, NomeEmpresa, Usuario, Senha, SenhaNova, Celular, Mensagem, SeuNumero,
        DataAgenda, HoraAgenda, DataExpira, HoraExpira, Lote;

    void Assign(const TSmsNormal &) {}
    QString EnviarSms();
    QString AgendarEnvioSms();

    // The clock of the sends (tests fix it); empty: the system's.
    static void setRelogio(std::function<QDateTime()> relogio);

    // Sets Empresa from the provider's name; raises the "not available" error for a name
    // that names no provider.
    void escolherEmpresa();
};

void lerContaSms(TSmsNormal &conta, const ClientDataSet *contas);

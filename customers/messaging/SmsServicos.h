#pragma once

#include <QString>

#include <memory>

class TSmsEmpresa;

// Where each SMS provider's web service answers. The addresses and namespaces are settings of
// the workstation (section "SMS" of ConfigCaminhos.ini): an address without a scheme is
// reached over https; an http address is used only when written so.
struct SmsProvedorConfig
{
    QString endereco;  // scheme and host (and port), without the service's path
    QString nameSpace; // the service's namespace URI
    QString arquivoCAs; // authorities trusted besides the system's store
    static SmsProvedorConfig tww();
    static SmsProvedorConfig smsDigital();
};

// Provider A ("TWW"): the operations the program calls.
class ReluzCapServiceSoap
{
public:
    explicit ReluzCapServiceSoap(SmsProvedorConfig config) : m_config(std::move(config)) {}
    QString EnviaSMS(const QString &NumUsu, const QString &Senha, const QString &SeuNum,
                     const QString &Celular, const QString &Mensagem);
    // Agendamento is an XML schema dateTime.
    QString EnviaSMSAge(const QString &NumUsu, const QString &Senha, const QString &SeuNum,
                        const QString &Celular, const QString &Mensagem,
                        const QString &Agendamento);
    bool AlteraSenha(const QString &NumUsu, const QString &SenhaAntiga, const QString &SenhaNova);
    int VerCredito(const QString &NumUsu, const QString &Senha);
    QString url() const;

private:
    QString chamar(const QString &operacao, const QList<QPair<QString, QString>> &campos);
    SmsProvedorConfig m_config;
};

// Provider B ("SMS DIGITAL").
class Service1Soap
{
public:
    explicit Service1Soap(SmsProvedorConfig config) : m_config(std::move(config)) {}
    QString SendSms(const QString &Usuario, const QString &PassWord, const QString &Lote,
                    const QString &Celular, const QString &Mensagem, const QString &Data,
                    const QString &Hora, const QString &DataExpira, const QString &HoraExpira,
                    const QString &SeuNumero);
    QString SaldoSms(const QString &Usuario, const QString &PassWord);
    QString url() const;

private:
    SmsProvedorConfig m_config;
};

// A new client per call, addressed straight to the service; an empty address takes the
// workstation's setting. The program never asks for the service description.
std::unique_ptr<ReluzCapServiceSoap> GetReluzCapServiceSoap(bool UseWSDL = false,
                                                            const QString &Addr = QString());
std::unique_ptr<Service1Soap> GetService1Soap(bool UseWSDL = false, const QString &Addr = QString());

// The providers' adapters, reached by the gateway through their class names.
class TSMSEmpresaTww
{
public:
    double VerCredito(TSmsEmpresa &AEmpresa);
    bool AlterarSenha(TSmsEmpresa &AEmpresa);
    QString EnviarSms(TSmsEmpresa &AEmpresa);
};

class TSMSEmpresaSMSDigital
{
public:
    double VerCredito(TSmsEmpresa &AEmpresa);
};

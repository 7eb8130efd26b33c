#pragma once

#include "platform/devices/DynamicLibrary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TTucaSAT;
class ZODAvOvevivadud;
class TEnviarPagamento;
class TStatusPagamento;
class TVerificarStatusValidador;
class TRespostaFiscal;
class TRespostaPagamento;
class TRespostaStatusPagamento;
class TRespostaVerificarStatusValidador;
class TRetornoRespostaFiscal;

// The driver through which the SAT component reaches the device: this base serves no
// device (every command fails as not implemented); the library drivers call the device
// maker's library, the MF-e driver writes XML method calls to the payment integrator.
// Commands return the device's raw answer bytes, which the component decodes.
class TTucaSATClass
{
public:
    // Raises ETucaSATErro when the owner is not a SAT component.
    explicit TTucaSATClass(TTucaSAT *AOwner);
    virtual ~TTucaSATClass();

    virtual QString GetModeloStr() const { return fpModeloStr; }
    virtual void LoadDLLFunctions();
    virtual void UnloadDLLFunctions();
    virtual void Inicializar() { LoadDLLFunctions(); }
    virtual void DesInicializar() { UnloadDLLFunctions(); }

    virtual QByteArray AssociarAssinatura(const QString &CNPJvalue, const QString &assinaturaCNPJs);
    virtual QByteArray AtivarSAT(int subComando, const QString &CNPJ, int cUF);
    virtual QByteArray AtualizarSoftwareSAT();
    virtual QByteArray BloquearSAT();
    // The cancellation and sale XML arrive as UTF-8 bytes, converted by the component.
    virtual QByteArray CancelarUltimaVenda(const QString &chave,
                                           const QByteArray &dadosCancelamento);
    virtual QByteArray ComunicarCertificadoICPBRASIL(const QString &certificado);
    virtual QByteArray ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao);
    virtual QByteArray ConsultarNumeroSessao(int cNumeroDeSessao);
    virtual QByteArray ConsultarSAT();
    virtual QByteArray ConsultarStatusOperacional();
    virtual QByteArray DesbloquearSAT();
    virtual QByteArray EnviarDadosVenda(const QByteArray &dadosVenda);
    virtual QByteArray ExtrairLogs();
    virtual QByteArray TesteFimAFim(const QByteArray &dadosVenda);
    virtual QByteArray TrocarCodigoDeAtivacao(const QString &codigoDeAtivacaoOuEmergencia,
                                              int opcao, const QString &novoCodigo);

protected:
    QString GetNomeDLL() const;
    QString LerCodigoDeAtivacao() const;
    int LerNumeroSessao() const;
    [[noreturn]] void ErroNaoImplementado(const QString &operacao) const;

    TTucaSAT *fpOwner;
    QString fpModeloStr = QStringLiteral("Não Definido");
};

// The device maker's library with its fifteen functions bound by name. On x86-64 the two
// calling conventions are one, so the two drivers differ only in their model text.
class TTucaSATDinamico : public TTucaSATClass
{
public:
    TTucaSATDinamico(TTucaSAT *AOwner, const QString &modelo);
    ~TTucaSATDinamico() override;

    void LoadDLLFunctions() override;
    void UnloadDLLFunctions() override;

    QByteArray AssociarAssinatura(const QString &CNPJvalue,
                                  const QString &assinaturaCNPJs) override;
    QByteArray AtivarSAT(int subComando, const QString &CNPJ, int cUF) override;
    QByteArray AtualizarSoftwareSAT() override;
    QByteArray BloquearSAT() override;
    QByteArray CancelarUltimaVenda(const QString &chave,
                                   const QByteArray &dadosCancelamento) override;
    QByteArray ComunicarCertificadoICPBRASIL(const QString &certificado) override;
    QByteArray ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao) override;
    QByteArray ConsultarNumeroSessao(int cNumeroDeSessao) override;
    QByteArray ConsultarSAT() override;
    QByteArray ConsultarStatusOperacional() override;
    QByteArray DesbloquearSAT() override;
    QByteArray EnviarDadosVenda(const QByteArray &dadosVenda) override;
    QByteArray ExtrairLogs() override;
    QByteArray TesteFimAFim(const QByteArray &dadosVenda) override;
    QByteArray TrocarCodigoDeAtivacao(const QString &codigoDeAtivacaoOuEmergencia, int opcao,
                                      const QString &novoCodigo) override;

protected:
    void LoadDLLFunction(const char *nome, void *&funcao);

private:
    using FnSemDados = const char *(*)(int, const char *);
    using FnUmTexto = const char *(*)(int, const char *, const char *);
    using FnDoisTextos = const char *(*)(int, const char *, const char *, const char *);
    DynamicLibrary FLib;
    FnDoisTextos xAssociarAssinatura = nullptr;
    const char *(*xAtivarSAT)(int, int, const char *, const char *, int) = nullptr;
    FnSemDados xAtualizarSoftwareSAT = nullptr;
    FnSemDados xBloquearSAT = nullptr;
    FnDoisTextos xCancelarUltimaVenda = nullptr;
    FnUmTexto xComunicarCertificadoICPBRASIL = nullptr;
    FnUmTexto xConfigurarInterfaceDeRede = nullptr;
    const char *(*xConsultarNumeroSessao)(int, const char *, int) = nullptr;
    const char *(*xConsultarSAT)(int) = nullptr;
    FnSemDados xConsultarStatusOperacional = nullptr;
    FnSemDados xDesbloquearSAT = nullptr;
    FnUmTexto xEnviarDadosVenda = nullptr;
    FnSemDados xExtrairLogs = nullptr;
    FnUmTexto xTesteFimAFim = nullptr;
    const char *(*xTrocarCodigoDeAtivacao)(int, const char *, int, const char *, const char *)
        = nullptr;
};

class TTucaSATDinamico_cdecl : public TTucaSATDinamico
{
public:
    explicit TTucaSATDinamico_cdecl(TTucaSAT *AOwner)
        : TTucaSATDinamico(AOwner, QStringLiteral("Emulador_SAT_Dinamico_cdecl"))
    {
    }
};

class TTucaSATDinamico_stdcall : public TTucaSATDinamico
{
public:
    explicit TTucaSATDinamico_stdcall(TTucaSAT *AOwner)
        : TTucaSATDinamico(AOwner, QStringLiteral("Emulador_SAT_Dinamico"))
    {
    }
};

// The MF-e: each command an XML method call ("MF-e" component) through the integrator
// client, whose session number and log it takes over while it lives.
class TTucaSATMFe_integrador_XML : public TTucaSATClass
{
public:
    // Raises ETucaSATErro when the component has no integrator.
    explicit TTucaSATMFe_integrador_XML(TTucaSAT *AOwner);
    ~TTucaSATMFe_integrador_XML() override;

    void LoadDLLFunctions() override {}
    void UnloadDLLFunctions() override {}

    QByteArray AssociarAssinatura(const QString &CNPJvalue,
                                  const QString &assinaturaCNPJs) override;
    QByteArray AtivarSAT(int subComando, const QString &CNPJ, int cUF) override;
    QByteArray AtualizarSoftwareSAT() override;
    QByteArray BloquearSAT() override;
    QByteArray CancelarUltimaVenda(const QString &chave,
                                   const QByteArray &dadosCancelamento) override;
    QByteArray ComunicarCertificadoICPBRASIL(const QString &certificado) override;
    QByteArray ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao) override;
    QByteArray ConsultarNumeroSessao(int cNumeroDeSessao) override;
    QByteArray ConsultarSAT() override;
    QByteArray ConsultarStatusOperacional() override;
    QByteArray DesbloquearSAT() override;
    QByteArray EnviarDadosVenda(const QByteArray &dadosVenda) override;
    QByteArray ExtrairLogs() override;
    QByteArray TesteFimAFim(const QByteArray &dadosVenda) override;
    QByteArray TrocarCodigoDeAtivacao(const QString &codigoDeAtivacaoOuEmergencia, int opcao,
                                      const QString &novoCodigo) override;

    ZODAvOvevivadud *Integrador() const { return FIntegrador; }

    // The payment validator's operations, each inside the SAT component's command frame
    // (busy check, session number, log); the caller owns the answer.
    std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento &Pagamento);
    std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento &Status);
    std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(
        TVerificarStatusValidador &Verificar);
    std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal &Resposta);

private:
    template <typename Answer, typename Call>
    std::unique_ptr<Answer> pagamento(const QString &metodo, Call chamada);

    QByteArray enviar(const QString &metodo, const QStringList &parametros, bool comCodigo = true,
                      const QStringList &antesDoCodigo = {});

    ZODAvOvevivadud *FIntegrador;
    std::function<void(int &)> FOnGetNumeroSessaoAnterior;
    std::function<void(const QString &, bool &)> FOnGravarLogAnterior;
};

// An XML text on one line: line breaks removed, runs of blanks made one, no blank between
// tags; then inside a CDATA section (with "|||" before its end when `rede`).
QString CompactarXMLIntegrador(const QString &xml, bool rede = false);

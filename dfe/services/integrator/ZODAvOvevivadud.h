#pragma once

#include "dfe/services/integrator/ComandoIntegrador.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class TEnviarPagamento;
class TStatusPagamento;
class TVerificarStatusValidador;
class TRespostaFiscal;
class TRespostaPagamento;
class TRespostaStatusPagamento;
class TRespostaVerificarStatusValidador;
class TRetornoRespostaFiscal;

// Raised by the payment integrator client.
class EIntegradorException : public Error
{
public:
    using Error::Error;
};

// The client of the payment integrator, the outside program through which the system
// reaches the MF-e fiscal device and the VFP-e payment validator by exchanging XML files
// in two shared folders. A generic command names a component, a method and its parameters
// and returns the method's result split at "|"; the four VFP-e operations send their
// documents and return the parsed answers. Every log line goes to OnGravarLog and, unless
// handled there, to ArqLOG, with card data masked.
class ZODAvOvevivadud : public QObject
{
public:
    explicit ZODAvOvevivadud(QObject *AOwner = nullptr);
    ~ZODAvOvevivadud() override;

    QString PastaInput() const { return FComandoIntegrador->PastaInput(); }
    void SetPastaInput(const QString &AValue) { FComandoIntegrador->SetPastaInput(AValue); }
    QString PastaOutput() const { return FComandoIntegrador->PastaOutput(); }
    void SetPastaOutput(const QString &AValue) { FComandoIntegrador->SetPastaOutput(AValue); }
    int Timeout() const { return FComandoIntegrador->Timeout(); }
    void SetTimeout(int AValue) { FComandoIntegrador->SetTimeout(AValue); }

    QString ArqLOG;
    // Receives every log line first; setting Tratado keeps it out of ArqLOG.
    std::function<void(const QString &ALogLine, bool &Tratado)> OnGravarLog;
    // May replace each new session number; 0 or less keeps the drawn one.
    std::function<void(int &NumeroSessao)> OnGetNumeroSessao;

    // The next generic command: component, method and parameters ("name=value" lines).
    QString NomeComponente;
    QString NomeMetodo;
    QStringList Parametros;
    // The last generic result split at every "|".
    QStringList Respostas;

    int NumeroSessao() const { return FNumeroSessao; }
    QString UltimaResposta() const { return FComandoIntegrador->Resposta(); }
    QString ErroResposta() const { return FComandoIntegrador->Erro(); }
    bool ErroTimeout() const { return FComandoIntegrador->ErroTimeout(); }
    TComandoIntegrador &ComandoIntegrador() const { return *FComandoIntegrador; }

    // Session 0, method, component and parameters emptied (Respostas kept).
    void Clear();
    // The method name; in homologation the integrator's methods carry an "H" in front.
    void SetNomeMetodo(const QString &ANomeMetodo, bool Homologacao);
    // Sends the generic command and returns its result.
    QString Enviar(bool AdicionarNumeroSessao);
    // Draws a new session number (0 to 999998) from the system's secure random source.
    int GerarNumeroSessao();

    std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento &Pagamento);
    std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento &Status);
    std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(
        TVerificarStatusValidador &Verificar);
    std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal &Resposta);
    // Asks the integrator about an earlier session.
    QString ConsultarNumeroSessaoIntegrador(int ANumeroSessao);

    void DoLog(const QString &AString);

private:
    template <typename Answer, typename Request>
    std::unique_ptr<Answer> enviarVFPe(Request &request, const QString &metodo);
    [[noreturn]] void raise(const QString &Msg);

    std::unique_ptr<TComandoIntegrador> FComandoIntegrador;
    int FNumeroSessao = 0;
};

// The card data of an integrator text (BIN, holder, expiry date, last digits) masked, as
// parameters ("<Nome>Bin</Nome><Valor>...</Valor>") and as answer elements ("<Bin>...</Bin>").
QString MascararDadosCartao(const QString &ATexto);

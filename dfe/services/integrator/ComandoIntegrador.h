#pragma once

#include "platform/Exceptions.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class ZODAvOvevivadud;

// Raised by the file-exchange engine of the payment integrator.
class EComandoIntegradorException : public Error
{
public:
    using Error::Error;
};

// The header of an integrator answer: the session it answers and the integrator's own code
// and value ("EE" is the integrator's error code).
class TIntegradorResposta
{
public:
    int Identificador = 0;
    QString Codigo;
    QString Valor;

    // Reads the header out of an answer text, over the values already held.
    void LerResposta(const QString &AXML);
    void Clear();
};

// One parameter of a command: its name and value as text. A value holding a CDATA section
// goes into the file as it is; any other is escaped.
struct TParametroIntegrador
{
    QString Nome;
    QString Valor;
};

// The command file's XML: the session, the component and method, for the VFP-e documents
// the constructor's validator key, and the parameters in order. Written without
// declaration or indentation; a name or value outside 1 to 99 characters is written in
// full (the writer only notes it).
QString GerarXMLComando(int NumeroSessao, const QString &Componente, const QString &Metodo,
                        const QList<TParametroIntegrador> &Parametros,
                        const QString *ChaveAcessoValidador = nullptr);

// The exchange of one command with the integrator program: the command goes as an XML file
// into its input folder and the answer comes back as an XML file carrying the same session
// number in its output folder. The caller's thread waits (at least 25 seconds) while the
// engine looks into the output folder; a command the integrator has not taken within five
// seconds is written again under a new name.
class TComandoIntegrador
{
public:
    explicit TComandoIntegrador(ZODAvOvevivadud *AOwner);

    // Stored trimmed and ending with a folder delimiter.
    QString PastaInput() const { return FPastaInput; }
    void SetPastaInput(const QString &AValue);
    QString PastaOutput() const { return FPastaOutput; }
    void SetPastaOutput(const QString &AValue);
    // Seconds to wait for an answer; less than 25 waits 25.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int AValue) { FTimeout = AValue; }

    QString Erro() const { return FErro; }
    bool ErroTimeout() const { return FErroTimeout; }
    // The raw text of the last answer.
    QString Resposta() const { return FResposta; }
    const TIntegradorResposta &IntegradorResposta() const { return FIntegradorResposta; }

    // Sends the command and waits for its answer; the method's result (the whole answer
    // when the integrator reported its own error "EE"). Time-out 0 or less: Timeout.
    QString EnviaComando(int numeroSessao, const QString &Nome, const QString &Comando,
                         int TimeOutComando = 0);
    void Clear();

    // The time source and the pauses of the waiting; tests give a clock of their own that
    // moves when the engine pauses, so waiting takes no real time.
    using ClockFunction = std::function<QDateTime()>;
    using PauseFunction = std::function<void(int milliseconds)>;
    void setClock(ClockFunction now, PauseFunction pause);
    QDateTime now() const;
    void pause(int milliseconds) const;

private:
    // Writes the command as BaseName + ".tmp" and moves it to BaseName + ".xml"; that path.
    QString CriarArquivo(const QString &BaseName, const QString &Conteudo);
    // One look into the output folder for the answer of the session; empty when none.
    QString AguardaArqResposta(int numeroSessao);
    QString TratarRespostaComando(const QString &AResposta);
    [[noreturn]] void raise(const QString &Msg);
    void log(const QString &Msg);

    ZODAvOvevivadud *FOwner;
    QString FPastaInput;
    QString FPastaOutput;
    int FTimeout = 30;
    QString FErro;
    bool FErroTimeout = false;
    QString FResposta;
    TIntegradorResposta FIntegradorResposta;
    ClockFunction FNow;
    PauseFunction FPause;
};

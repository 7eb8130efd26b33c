#pragma once

#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/CFeCanc.h"
#include "fiscal/printing/sat/Rede.h"
#include "fiscal/printing/sat/SATRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class TDAVeZivo;
class TDFeSSL;
class TTucaSATClass;
class TTucaSATExtratoClass;
class ZODAvOvevivadud;

enum TTucaSATModelo { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Integrador_XML };

// The fiscal SAT device (or its MF-e variant) as the program sees it: it owns the sale being
// registered, its cancellation, the network configuration and the settings and answer
// records, and hands every command to the driver its model selects. Each command runs in
// one frame: busy check, a fresh session number, a log line, the driver call, the answer
// decoded and checked against the session sent, and, for sales, cancellations and tests,
// the signed XML the device returns decoded and saved. Refusals of the device are answer
// codes in Resposta; failures of the component raise ETucaSATErro.
//
// Activation codes, the application's signature, certificates and the consumer's CPF or
// CNPJ never reach the log in the clear.
class TTucaSAT : public SatRecordsOwner
{
public:
    TTucaSAT();
    ~TTucaSAT() override;
    TTucaSAT(const TTucaSAT &) = delete;
    TTucaSAT &operator=(const TTucaSAT &) = delete;

    // --- settings ---------------------------------------------------------------------------
    TTucaSATModelo Modelo() const { return FModelo; }
    void SetModelo(TTucaSATModelo AValue);
    QString NomeDLL() const { return FNomeDLL; }
    // Trimmed; a value without a file name gets "SAT.DLL" after a folder delimiter.
    void SetNomeDLL(const QString &AValue);
    QString ArqLOG;
    bool ValidarNumeroSessaoResposta = false;
    int NumeroTentativasValidarSessao = 1;

    TTucaSATConfig &Config() { return *FConfig; }
    TTucaSATConfigArquivos &ConfigArquivos() { return *FConfigArquivos; }
    TRede &Rede() { return FRede; }

    TTucaSATExtratoClass *Extrato() const { return FExtrato; }
    void SetExtrato(TTucaSATExtratoClass *AValue);
    TDAVeZivo *MAIL = nullptr;
    ZODAvOvevivadud *Integrador() const { return FIntegrador; }
    void SetIntegrador(ZODAvOvevivadud *AValue) { FIntegrador = AValue; }

    // --- events -----------------------------------------------------------------------------
    std::function<void(const QString &ALogLine, bool &Tratado)> OnGravarLog;
    std::function<void(QString &Chave)> OnGetcodigoDeAtivacao;
    std::function<void(QString &Chave)> OnGetsignAC;
    std::function<void(int &NumeroSessao)> OnGetNumeroSessao;
    std::function<void()> OnAguardandoRespostaChange;
    std::function<void(const QString &ADados, QString &ARetorno)> OnEnviarDadosVenda;
    std::function<void(const QString &ADados, QString &ARetorno)> OnCancelarUltimaVenda;
    std::function<void(const QString &ADados, QString &ARetorno)> OnConsultarNumeroSessao;
    std::function<void(QString &ARetorno)> OnConsultaStatusOperacional;
    std::function<void(QString &ARetorno)> OnExtrairLogs;
    std::function<void(QString &ARetorno)> OnConsultarSAT;
    std::function<void(int ACod, const QString &AMensagem)> OnMensagemSEFAZ;
    std::function<void(QString &APath, const QString &ACNPJ, const QDateTime &AData)> OnCalcPath;

    // --- state ------------------------------------------------------------------------------
    TTucaSATClass &SAT() const { return *FSAT; }
    TDFeSSL &SSL() const { return *FSSL; }
    bool Inicializado() const { return FInicializado; }
    void SetInicializado(bool AValue);
    QString ModeloStr() const;
    int numeroSessao() const { return FnumeroSessao; }
    QString codigoDeAtivacao() const;
    QString signAC() const;
    QString RespostaComando() const { return FRespostaComando; }
    bool AguardandoResposta() const { return FAguardandoResposta; }
    TCFe &CFe() { return FCFe; }
    TCFeCanc &CFeCanc() { return FCFeCanc; }
    TTucaSATStatus &Status() { return FStatus; }
    TTucaSATResposta &Resposta() { return FResposta; }
    QString PrefixoCFe = QStringLiteral("CFe");

    // --- operations -------------------------------------------------------------------------
    void Inicializar();
    void DesInicializar();
    void InicializaCFe(TCFe *ACFe = nullptr);

    QString AssociarAssinatura(const QString &CNPJvalue, const QString &assinaturaCNPJs);
    QString AtivarSAT(int subComando, const QString &CNPJ, int cUF);
    QString AtualizarSoftwareSAT();
    QString BloquearSAT();
    QString DesbloquearSAT();
    QString CancelarUltimaVenda();
    QString CancelarUltimaVenda(const QString &chave, const QString &dadosCancelamento);
    QString ComunicarCertificadoICPBRASIL(const QString &certificado);
    QString ConfigurarInterfaceDeRede(const QString &dadosConfiguracao = QString());
    QString ConsultarNumeroSessao(int cNumeroDeSessao);
    QString ConsultarSAT();
    QString ConsultarStatusOperacional();
    QString EnviarDadosVenda();
    QString EnviarDadosVenda(const QString &dadosVenda);
    QString ExtrairLogs(const QString &NomeArquivo);
    QString ExtrairLogs(QStringList &AStringList);
    QString ExtrairLogs(QIODevice &AStream);
    QString TesteFimAFim(const QString &dadosVenda);
    QString TrocarCodigoDeAtivacao(const QString &codigoDeAtivacaoOuEmergencia, int opcao,
                                   const QString &novoCodigo);
    bool ValidarDadosVenda(const QString &dadosVenda, QString &msgErro);

    void CFe2CFeCanc();
    void ImprimirExtrato();
    void ImprimirExtratoResumido();
    void ImprimirExtratoCancelamento();
    QString CalcCFeNomeArq(const QString &Pasta, const QString &NomeArquivo = QString(),
                           const QString &Sufixo = QString(),
                           const QString &Extensao = QStringLiteral(".xml"));
    QString CalcCFeCancNomeArq(const QString &Pasta, const QString &NomeArquivo = QString(),
                               const QString &Sufixo = QString(),
                               const QString &Extensao = QStringLiteral(".xml"));
    double VerificarVersaoSAT(double VersaoLayout = 0);
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QString &NomeArq,
                     const QStringList *sMensagem, const QStringList *sCC,
                     const QStringList *Anexos, const QByteArray *StreamCFe);
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList *sMensagem,
                     const QStringList *sCC, const QStringList *Anexos);

    void DoLog(const QString &AString);
    int GerarnumeroSessao();
    QString GetNomeModeloCFe() const { return PrefixoCFe; }

    // The frame's two halves (the MF-e payment operations run them around their calls).
    void IniciaComando();
    QString FinalizaComando(const QByteArray &ARetorno);
    void DecodificaRetorno6000();
    void DecodificaRetorno7000();

    // A text read in the answers' code page (0: the Windows code page).
    QString DecodificarResposta(const QByteArray &ARetorno) const;

    // SatRecordsOwner
    QString satIssuerCnpj() const override;
    QString satModelName() const override { return PrefixoCFe; }
    void satCalcPath(QString &APath, const QString &ACNPJ, const QDateTime &AData) override;
    void satSetXmlSignLib(TSSLXmlSignLib value) override;

private:
    friend class TTucaSATExtratoClass;
    void setAguardando(bool valor, bool avisar = true);
    // Event first (when given), then the driver; the frame around both.
    QString executar(const std::function<QByteArray()> &driver,
                     const std::function<void(QString &)> &evento = {});
    QString finalizar(const QString &resposta);
    void decodificarStatus();
    static QByteArray paraXmlUtf8(const QString &dados);

    TTucaSATModelo FModelo = satNenhum;
    QString FNomeDLL;
    std::unique_ptr<TTucaSATConfig> FConfig;
    std::unique_ptr<TTucaSATConfigArquivos> FConfigArquivos;
    TRede FRede;
    TTucaSATExtratoClass *FExtrato = nullptr;
    ZODAvOvevivadud *FIntegrador = nullptr;
    std::unique_ptr<TTucaSATClass> FSAT;
    std::unique_ptr<TDFeSSL> FSSL;
    bool FInicializado = false;
    int FnumeroSessao = 0;
    QString FRespostaComando;
    bool FAguardandoResposta = false;
    TCFe FCFe;
    TCFeCanc FCFeCanc;
    TTucaSATStatus FStatus;
    TTucaSATResposta FResposta;

    QString fsComandoLog;
    int fsErrosSessaoCount = 0;
    int fsSessaoAVerificar = 0;
};

// The secrets of a SAT text masked: the application's signature, the consumer's CPF or
// CNPJ (in a request or an answer), the network's pass phrase and passwords, activation
// codes and certificates passed as integrator parameters.
QString MascararSegredosSAT(const QString &ATexto);

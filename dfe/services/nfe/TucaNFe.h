#pragma once

#include "dfe/model/NFeCodeTables.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/dfe/ConfiguracoesNFe.h"
#include "dfe/services/dfe/TucaDFe.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/messages/InutNFe.h"
#include "dfe/services/reports/TucaDFeDANFeReport.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class TNFe;
class TNotasFiscais;
class TWebServices;

// What the NF-e component is doing, shown to the host through OnStatusChange.
enum TStatusTucaNFe {
    stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta,
    stNFeCancelamento, stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe,
    stNFeEvento, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};

// The error of the NF-e component, its document list and its conversations.
class ETucaNFeException : public ETucaDFeException
{
public:
    explicit ETucaNFeException(const QString &Msg) : ETucaDFeException(Msg) {}
};

// Status codes of an authorisation protocol: authorised (also denied use, which is final)
// and cancelled.
bool CstatProcessado(int cStat);
bool CstatConfirmada(int cStat);
bool CstatCancelada(int cStat);
// Use denied (110, 301, 302, 303): the number is spent and the document, kept with its
// protocol, is no invoice the goods may travel with.
bool CstatDenegada(int cStat);

// The authority that serves an emission form: "SVC-AN" or "SVC-RS" in those contingencies,
// else the state given.
QString autorizadorPorEmissao(TpcnTipoEmissao forma, const QString &uf);
// The emission form of an NF-e issued in a state whose authoriser is stopped: the form of the
// contingency service that serves the state (SVC-AN, tpEmis 6, or SVC-RS, tpEmis 7).
TpcnTipoEmissao emissaoEmContingencia(const QString &uf);

// A batch of correction letters waiting to be sent.
class TCartaCorrecao
{
public:
    TEventoNFe CCe;
};

// The NF-e and NFC-e component: the documents it works on, the event batch, the voiding
// request and one conversation object per web service of the tax authority. Its operations
// are what the emission windows and the sale's fiscal actions call; every exchange with the
// authority goes through its conversations.
class TTucaNFe : public TTucaDFe
{
public:
    explicit TTucaNFe(QObject *AOwner = nullptr);
    ~TTucaNFe() override;

    TConfiguracoesNFe &Configuracoes() const
    {
        return static_cast<TConfiguracoesNFe &>(TTucaDFe::Configuracoes());
    }

    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override;
    QString SchemaDoServico(const QString &NomeServico) const override;
    void EnviarEmail(const QString &sPara, const QString &sAssunto,
                     const QStringList &sMensagem = QStringList(),
                     const QStringList &sCC = QStringList(),
                     const QStringList &Anexos = QStringList(), QIODevice *StreamNFe = nullptr,
                     const QString &NomeArq = QString(),
                     const QStringList &sReplyTo = QStringList()) override;

    using TTucaDFe::LerServicoDeParams;
    using TTucaDFe::LerVersaoDeParams;
    // The endpoint, version, namespace and SOAP action of a layout for the configured model,
    // environment and layout version, at "SVC-AN" or "SVC-RS" when the emission form is that
    // contingency, else at the configured state.
    void LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL,
                            QString &Servico, QString &SoapAction);
    // The version text ("4.00") the table and the schema folder give a layout at the
    // configured state.
    QString LerVersaoDeParams(TLayOut LayOutServico);
    // The schema file of a layout's service for the version; empty when it has no schema.
    QString GerarNomeArqSchema(TLayOut layOut, double VersaoServico);

    TNotasFiscais &NotasFiscais() const { return *FNotasFiscais; }
    TCartaCorrecao &CartaCorrecao() const { return *FCartaCorrecao; }
    TEventoNFe &EventoNFe() const { return *FEventoNFe; }
    TinutNFe &InutNFe() const { return *FInutNFe; }
    TWebServices &WebServices() const { return *FWebServices; }
    TStatusTucaNFe Status() const { return FStatus; }
    void SetStatus(TStatusTucaNFe AValue);

    // The report that prints the DANFE, events and voidings; the link is two-way and is
    // cleared on either side when the other is destroyed.
    TTucaDFeDANFeReport *DANFE() const { return FDANFE; }
    void SetDANFE(TTucaDFeDANFeReport *AValue);

    // Signs, validates and sends the loaded documents as one batch; polls the receipt when
    // the authority answers with one.
    bool Enviar(const QString &ALote, bool Imprimir = true, bool Sincrono = false,
                bool Zipado = false);
    bool Enviar(qint64 ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool EnviarEvento(int idLote);
    bool EnviarCartaCorrecao(int idLote);
    bool Cancelamento(const QString &AJustificativa, int ALote = 0);
    bool Consultar(const QString &AChave = QString());
    bool Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int AAno, int ASerie,
                    int ANumInicial, int ANumFinal);
    bool AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                        const QString &ACodigoCSC);
    bool DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU,
                         const QString &ANSU, const QString &AchNFe = QString());
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF,
                                  const QString &AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF,
                                    const QString &AchNFe);

    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    // E-mails the PDF of the first event of EventoNFe.
    void EnviarEmailEvento(const QString &sPara, const QString &sAssunto,
                           const QStringList &sMensagem = QStringList(),
                           const QStringList &sCC = QStringList(),
                           const QStringList &Anexos = QStringList(),
                           const QStringList &sReplyTo = QStringList());

    // The NFC-e QR-code address (query, token id and hash of the technical note). The
    // token is the configured CSC: an empty CSC raises instead of signing with a made-up one.
    QString GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                         const QString &Destinatario, const QDateTime &DataHoraEmissao,
                         Currency ValorTotalNF, Currency ValorTotalICMS,
                         const QString &DigestValue, double Versao);
    QString GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao);
    // The 36-digit data key of a contingency DANFE.
    QString GerarChaveContingencia(const TNFe &FNFe) const;
    TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode,
                                         TpcnVersaoDF AVersaoXML) const;
    bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo) const;
    TSchemaNFe IdentificaSchema(const QString &AXML) const;

private:
    void exigirDANFE() const;

    QPointer<TTucaDFeDANFeReport> FDANFE;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TinutNFe> FInutNFe;
    TStatusTucaNFe FStatus = stIdle;
    std::unique_ptr<TWebServices> FWebServices;
};

// The layout version of a document's version number (3.1 is ve310; below 3 is ve200).
TpcnVersaoDF VersaoDFDoNumero(double versao);

#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/TaxCodeTables.h"
#include "dfe/services/SSLTypes.h"
#include "platform/Exceptions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TRede;

// The settings and results records of the SAT component: document settings, saved-file
// settings with the folder rule, the device's operational status and a parsed answer.

// The SAT component's failures.
class ETucaSATErro : public Error
{
public:
    using Error::Error;
};

// What the settings records need of the SAT component that owns them. The component
// implements it; a record given no owner refuses to be made.
class SatRecordsOwner
{
public:
    virtual ~SatRecordsOwner() = default;
    // The issuer CNPJ of the component's document settings.
    virtual QString satIssuerCnpj() const = 0;
    // The document model's name used as a folder ("CFe").
    virtual QString satModelName() const = 0;
    // The component's folder hook, when one is set: it may change every computed folder.
    virtual void satCalcPath(QString &APath, const QString &ACNPJ, const QDateTime &AData) = 0;
    // The XML library of the component's signature and validation facade.
    virtual void satSetXmlSignLib(TSSLXmlSignLib value) = 0;
};

class TTucaSATConfig
{
public:
    // Raises ETucaSATErro when AOwner is null.
    explicit TTucaSATConfig(SatRecordsOwner *AOwner);

    QString emit_CNPJ;
    TpcnRegTrib emit_cRegTrib = RTSimplesNacional;
    TpcnRegTribISSQN emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    QString emit_IE;
    QString emit_IM;
    TpcnindRatISSQN emit_indRatISSQN = irSim;
    QString ide_CNPJ;               // the software house's CNPJ
    int ide_numeroCaixa = 0;
    double infCFe_versaoDadosEnt = 0.07;
    TpcnTipoAmbiente ide_tpAmb = taHomologacao;
    quint16 PaginaDeCodigo = 0;     // code page of the device's answers; 0 = the system's
    QString ArqSchema;              // schema for validating a sale

    TSSLXmlSignLib XmlSignLib() const { return FXmlSignLib; }
    void SetXmlSignLib(TSSLXmlSignLib value);

    // True exactly when PaginaDeCodigo is 65001; false resets only 65001 to 0.
    bool EhUTF8() const { return PaginaDeCodigo == 65001; }
    void SetEhUTF8(bool value);

    // The defaults of every field but PaginaDeCodigo.
    void Clear();

private:
    SatRecordsOwner *FOwner;
    TSSLXmlSignLib FXmlSignLib = xsNone;
};

class TTucaSATConfigArquivos
{
public:
    explicit TTucaSATConfigArquivos(SatRecordsOwner *AOwner);

    QString PrefixoArqCFe = QStringLiteral("AD");
    QString PrefixoArqCFeCanc = QStringLiteral("ADC");
    bool SalvarCFe = false;
    bool SalvarCFeCanc = false;
    bool SalvarEnvio = false;
    bool SepararPorCNPJ = false;
    bool SepararPorAno = false;
    bool SepararPorModelo = false;

    // Empty folders read as the program folder followed by "Vendas", "Cancelamentos" or
    // "Enviado" (and keep that value); written folders are trimmed and lose trailing
    // separators.
    QString PastaCFeVenda();
    void SetPastaCFeVenda(const QString &value);
    QString PastaCFeCancelamento();
    void SetPastaCFeCancelamento(const QString &value);
    QString PastaEnvio();
    void SetPastaEnvio(const QString &value);

    // Separating by day implies by month; no month means no day.
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool value);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool value);

    void Clear();

    // The folder of a saved document, ending with a separator: the given folder (or the
    // sales folder), then per CNPJ, model, year, month and day as switched on. Separators
    // are "/" on this system.
    QString CalcPath(const QString &APath, const QString &CNPJ, const QDateTime &Data);

private:
    QString pastaPadrao(QString &pasta, const QString &nome);

    SatRecordsOwner *FOwner;
    QString FPastaCFeVenda;
    QString FPastaCFeCancelamento;
    QString FPastaEnvio;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
};

enum TTucaSATStatusLan { lanCONECTADO, lanNAO_CONECTADO };
enum TTucaSATNivelBateria { batALTO, batMEDIO, batBAIXO };
enum TTucaSATEstadoOperacao {
    opDESBLOQUEADO, opBLOQUEIO_SEFAZ, opBLOQUEIO_CONTRIBUINTE, opBLOQUEIO_AUTONOMO,
    opBLOQUEIO_DESATIVACAO
};

class TTucaSATStatus
{
public:
    QDateTime CERT_EMISSAO;
    QDateTime CERT_VENCIMENTO;
    QDateTime DH_ATUAL;
    QDateTime DH_CFe;
    QDateTime DH_ULTIMA;
    TTucaSATEstadoOperacao ESTADO_OPERACAO = opDESBLOQUEADO;
    QString LAN_MAC;
    QString LISTA_FINAL;
    QString LISTA_INICIAL;
    QString MT_TOTAL;
    QString MT_USADA;
    TTucaSATNivelBateria NIVEL_BATERIA = batALTO;
    QString NSERIE;
    TTucaSATStatusLan STATUS_LAN = lanCONECTADO;
    QString ULTIMO_CFe;
    QString VER_LAYOUT;
    QString VER_SB;

    void Clear();

    // Display texts (the value's name without its prefix); empty outside the tables.
    static QString StatusLanToStr(TTucaSATStatusLan value);
    static QString NivelBateriaToStr(TTucaSATNivelBateria value);
    static QString EstadoOperacaoToStr(TTucaSATEstadoOperacao value);
    // "CONECTADO" in any case is connected, anything else not; ok is left as it was.
    static TTucaSATStatusLan StrToStatusLan(bool &ok, const QString &s);
    static TTucaSATNivelBateria StrToNivelBateria(bool &ok, const QString &s);
    static TTucaSATEstadoOperacao StrToEstadoOperacao(bool &ok, const QString &s);
};

// One answer of the device: pipe-separated fields, session first.
class TTucaSATResposta
{
public:
    int codigoDeErro() const { return FcodigoDeErro; }
    int numeroSessao() const { return FnumeroSessao; }
    int codigoDeRetorno() const { return FcodigoDeRetorno; }
    const QString &mensagemRetorno() const { return FmensagemRetorno; }
    int codigoSEFAZ() const { return FcodigoSEFAZ; }
    const QString &mensagemSEFAZ() const { return FmensagemSEFAZ; }
    const QStringList &RetornoLst() const { return FRetornoLst; }
    const QString &RetornoStr() const { return FRetornoStr; }
    // Parses the answer; never fails (missing or non-numeric fields give 0 or "").
    void SetRetornoStr(const QString &value);

    void Clear();

private:
    int FcodigoDeErro = 0;
    int FnumeroSessao = 0;
    int FcodigoDeRetorno = 0;
    QString FmensagemRetorno;
    int FcodigoSEFAZ = 0;
    QString FmensagemSEFAZ;
    QStringList FRetornoLst;
    QString FRetornoStr;
};

// The device's date-times: digits without separators, year in characters 1-4, month 5-6,
// day 7-8, hour 9-10, minutes 11-12, seconds 13-14; a missing or non-numeric part counts as
// 0, and parts that form no valid date and time give a null value.
QDateTime SatDataHora(const QString &texto);

// Fills Status (cleared first) and the LAN fields of Rede from the fields of a status answer
// (return code 10000). An answer of 28 fields or more carries the last CF-e of the pending
// list in field 22; a shorter one goes on from field 22 with the dates.
void DecodificarStatusOperacional(const QStringList &campos, TTucaSATStatus &Status,
                                  TRede &Rede);

// The device library's path as stored: trimmed; a value that names no file (empty, or
// ending in a separator) gets "SAT.DLL" after a separator.
QString NomeDLLNormalizado(const QString &valor);

#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/SSLTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IniFile;
class TConfiguracoes;
class TDFeSSL;
class TTucaDFe;

// The settings of a fiscal component, in five parts. Every security setting is forwarded to
// the component's security facade the moment it is set; setters normalise values instead of
// refusing them. The whole can be written to and read from an ini file (section "DFe" for
// the shared keys, the component's section for its own).

// General behaviour and the provider choices.
class TGeralConf
{
public:
    explicit TGeralConf(TConfiguracoes *AConfiguracoes);
    virtual ~TGeralConf();

    virtual void Assign(const TGeralConf &Source);
    virtual void GravarIni(IniFile &AIni) const;
    virtual void LerIni(const IniFile &AIni);

    // A preset of the three choices below; libCustom leaves them as they are.
    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib value);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib value);

    TpcnTipoEmissao FormaEmissao() const { return FFormaEmissao; }
    void SetFormaEmissao(TpcnTipoEmissao value) { FFormaEmissao = value; }
    // The tpEmis code of FormaEmissao.
    int FormaEmissaoCodigo() const;
    bool Salvar() const { return FSalvar; }
    void SetSalvar(bool value) { FSalvar = value; }
    bool ExibirErroSchema() const { return FExibirErroSchema; }
    void SetExibirErroSchema(bool value) { FExibirErroSchema = value; }
    // An empty text, or one without any placeholder, reads as the default.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString &value) { FFormatoAlerta = value; }
    bool RetirarAcentos() const { return FRetirarAcentos; }
    void SetRetirarAcentos(bool value) { FRetirarAcentos = value; }
    bool RetirarEspacos() const { return FRetirarEspacos; }
    void SetRetirarEspacos(bool value) { FRetirarEspacos = value; }
    bool IdentarXML() const { return FIdentarXML; }
    void SetIdentarXML(bool value) { FIdentarXML = value; }
    bool ValidarDigest() const { return FValidarDigest; }
    void SetValidarDigest(bool value) { FValidarDigest = value; }

protected:
    TConfiguracoes *FConfiguracoes;

private:
    void recalcularSSLLib();

    TSSLLib FSSLLib = libNone;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    TpcnTipoEmissao FFormaEmissao = teNormal;
    bool FSalvar = true;
    bool FExibirErroSchema = true;
    QString FFormatoAlerta;
    bool FRetirarAcentos = true;
    bool FRetirarEspacos = true;
    bool FIdentarXML = false;
    bool FValidarDigest = true;
    bool FRecalcularSSLLib = true;
};

// The web-service conversation: state, environment, proxy, retries, time-out, protocol.
class TWebServicesConf
{
public:
    explicit TWebServicesConf(TConfiguracoes *AConfiguracoes);
    virtual ~TWebServicesConf();

    virtual void Assign(const TWebServicesConf &Source);
    virtual void GravarIni(IniFile &AIni) const;
    virtual void LerIni(const IniFile &AIni);
    // Fills Params with the service address table: the file named by the configuration's
    // IniServicos when it exists, else the table built into the program (the resource
    // ":/" + ResourceName); raises when neither exists.
    virtual void LerParams();
    // The text of the IniServicos file; empty when there is none.
    virtual QString LerParamsArquivo();
    // The text of the built-in table (for the NF-e, made from the address lists the program
    // carries).
    virtual QString LerParamsRecurso();

    // Only the 27 state abbreviations (upper case) are taken; anything else is ignored.
    QString UF() const { return FUF; }
    void SetUF(const QString &value);
    int UFCodigo() const { return FUFCodigo; }
    TpcnTipoAmbiente Ambiente() const { return FAmbiente; }
    void SetAmbiente(TpcnTipoAmbiente value) { FAmbiente = value; }
    // 1 production, 2 homologation.
    int AmbienteCodigo() const { return FAmbiente == taProducao ? 1 : 2; }
    bool Visualizar() const { return FVisualizar; }
    void SetVisualizar(bool value) { FVisualizar = value; }
    QString ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString &value);
    QString ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString &value);
    QString ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString &value);
    QString ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString &value);
    uint AguardarConsultaRet() const { return FAguardarConsultaRet; }
    void SetAguardarConsultaRet(uint value) { FAguardarConsultaRet = value; }
    // 0 or less becomes 5.
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int value) { FTentativas = value <= 0 ? 5 : value; }
    // Below 1000 ms becomes 1000.
    uint IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(uint value) { FIntervaloTentativas = qMax(value, 1000u); }
    bool AjustaAguardaConsultaRet() const { return FAjustaAguardaConsultaRet; }
    void SetAjustaAguardaConsultaRet(bool value) { FAjustaAguardaConsultaRet = value; }
    bool Salvar() const { return FSalvar; }
    void SetSalvar(bool value) { FSalvar = value; }
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value);
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool value);
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType value);
    // The server's certificate and host name are checked (system authorities plus those of
    // ArquivoCAs); switching it off is a deliberate choice for a test environment.
    bool VerificarCertificadoServidor() const { return FVerificarCertificadoServidor; }
    void SetVerificarCertificadoServidor(bool value);
    QString ArquivoCAs() const { return FArquivoCAs; }
    void SetArquivoCAs(const QString &value);
    QString QuebradeLinha() const { return FQuebradeLinha; }
    void SetQuebradeLinha(const QString &value) { FQuebradeLinha = value; }
    TTimeZoneConf &TimeZoneConf() { return FTimeZoneConf; }
    const TTimeZoneConf &TimeZoneConf() const { return FTimeZoneConf; }
    // The text of the service address table.
    QStringList &Params() { return FParams; }
    const QStringList &Params() const { return FParams; }
    void SetParams(const QStringList &value) { FParams = value; }
    QString ResourceName;

private:
    TConfiguracoes *FConfiguracoes;
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    TpcnTipoAmbiente FAmbiente = taHomologacao;
    bool FVisualizar = false;
    QString FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    uint FAguardarConsultaRet = 0;
    int FTentativas = 5;
    uint FIntervaloTentativas = 1000;
    bool FAjustaAguardaConsultaRet = false;
    bool FSalvar = false;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    TSSLType FSSLType = LT_all;
    bool FVerificarCertificadoServidor = true;
    QString FArquivoCAs;
    QString FQuebradeLinha = QStringLiteral("|");
    TTimeZoneConf FTimeZoneConf;
    QStringList FParams;
};

// The certificate: PKCS#12 file or data, store serial number and password.
class TCertificadosConf
{
public:
    explicit TCertificadosConf(TConfiguracoes *AConfiguracoes);
    virtual ~TCertificadosConf();

    virtual void Assign(const TCertificadosConf &Source);
    virtual void GravarIni(IniFile &AIni) const;
    virtual void LerIni(const IniFile &AIni);

    QString ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString &value);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray &value);
    // Blanks removed, upper case.
    QString NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &value);
    // Kept scrambled in memory with a key drawn from the time of setting.
    QByteArray Senha() const;
    void SetSenha(const QByteArray &value);
    bool VerificarValidade() const { return FVerificarValidade; }
    void SetVerificarValidade(bool value) { FVerificarValidade = value; }

private:
    TConfiguracoes *FConfiguracoes;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
    QByteArray FSenha; // scrambled
    QByteArray FK;     // its key
    bool FVerificarValidade = true;
};

enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral };
QString TagOrdenacaoPathToStr(TTagOrdenacaoPath value);

struct TOrdenacaoPathItem
{
    TTagOrdenacaoPath Item = opNenhum;
};
using TOrdenacaoPath = QList<TOrdenacaoPathItem>;

// Files and folders: where documents are saved and the folder levels below it.
class TArquivosConf
{
public:
    explicit TArquivosConf(TConfiguracoes *AConfiguracoes);
    virtual ~TArquivosConf();

    virtual void Assign(const TArquivosConf &Source);
    virtual void GravarIni(IniFile &AIni) const;
    virtual void LerIni(const IniFile &AIni);
    // The folder for a document: APath (or PathSalvar) followed by the levels of
    // OrdenacaoPath; created when missing.
    virtual QString GetPath(const QString &APath, const QString &ALiteral,
                            const QString &CNPJ = QString(), const QDateTime &Data = QDateTime(),
                            const QString &ModeloDescr = QString());

    // Empty reads as the program folder plus "Docs/" (the default is kept from then on).
    QString PathSalvar() const;
    void SetPathSalvar(const QString &value) { FPathSalvar = value; }
    // Empty reads as the program folder plus "Schemas/".
    QString PathSchemas() const;
    void SetPathSchemas(const QString &value) { FPathSchemas = value; }
    // Empty reads as the program folder plus the service table's resource name and ".ini".
    QString IniServicos() const;
    void SetIniServicos(const QString &value) { FIniServicos = value; }
    bool Salvar() const { return FSalvar; }
    void SetSalvar(bool value) { FSalvar = value; }
    bool AdicionarLiteral() const { return FAdicionarLiteral; }
    void SetAdicionarLiteral(bool value) { FAdicionarLiteral = value; }
    bool SepararPorCNPJ() const { return FSepararPorCNPJ; }
    void SetSepararPorCNPJ(bool value) { FSepararPorCNPJ = value; }
    bool SepararPorModelo() const { return FSepararPorModelo; }
    void SetSepararPorModelo(bool value) { FSepararPorModelo = value; }
    bool SepararPorAno() const { return FSepararPorAno; }
    void SetSepararPorAno(bool value) { FSepararPorAno = value; }
    bool SepararPorMes() const { return FSepararPorMes; }
    // Off also turns SepararPorDia off.
    void SetSepararPorMes(bool value);
    bool SepararPorDia() const { return FSepararPorDia; }
    // On also turns SepararPorMes on.
    void SetSepararPorDia(bool value);
    // Filled from the four flags on the first GetPath with an empty list, then kept.
    TOrdenacaoPath &OrdenacaoPath() { return FOrdenacaoPath; }

protected:
    TConfiguracoes *FConfiguracoes;

private:
    mutable QString FPathSalvar;
    mutable QString FPathSchemas;
    mutable QString FIniServicos;
    bool FSalvar = true;
    bool FAdicionarLiteral = false;
    bool FSepararPorCNPJ = false;
    bool FSepararPorModelo = false;
    bool FSepararPorAno = false;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
    TOrdenacaoPath FOrdenacaoPath;
};

// The technical responsible's code and its identifier.
class TRespTecConf
{
public:
    explicit TRespTecConf(TConfiguracoes *AConfiguracoes);
    virtual ~TRespTecConf();

    virtual void Assign(const TRespTecConf &Source);
    virtual void GravarIni(IniFile &AIni) const;
    virtual void LerIni(const IniFile &AIni);

    int IdCSRT = 0;
    QString CSRT;

private:
    TConfiguracoes *FConfiguracoes;
};

class TConfiguracoes
{
public:
    // The owner, when given, is the component whose security facade receives the settings.
    explicit TConfiguracoes(TTucaDFe *AOwner = nullptr);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes &) = delete;
    TConfiguracoes &operator=(const TConfiguracoes &) = delete;

    virtual void Assign(const TConfiguracoes &Source);
    virtual void GravarIni(IniFile &AIni) const;
    virtual void LerIni(const IniFile &AIni);
    // Loads the service address table from a file; raises when it does not exist.
    void LerParams(const QString &NomeArqParams);

    TGeralConf &Geral() const { return *FGeral; }
    TWebServicesConf &WebServices() const { return *FWebServices; }
    TCertificadosConf &Certificados() const { return *FCertificados; }
    TArquivosConf &Arquivos() const { return *FArquivos; }
    TRespTecConf &RespTec() const { return *FRespTec; }

    TTucaDFe *Owner() const { return FOwner; }
    // The owner's security facade; null without an owner.
    TDFeSSL *SSL() const;
    // The section of the component's own keys; empty writes and reads only the "DFe" keys.
    QString SessaoIni() const { return FSessaoIni; }
    // Key with which the ini protects the certificate data and password (and the proxy
    // password). Without it the certificate data and password are not written at all.
    QByteArray ChaveCryptINI;

protected:
    virtual std::unique_ptr<TGeralConf> CreateGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();
    // Builds the five parts through the factories. The base constructor calls it; a derived
    // configuration calls it again from its own constructor, where its factories apply.
    void CriarPartes();

    TTucaDFe *FOwner;
    QString FSessaoIni;
    std::unique_ptr<TGeralConf> FGeral;
    std::unique_ptr<TWebServicesConf> FWebServices;
    std::unique_ptr<TCertificadosConf> FCertificados;
    std::unique_ptr<TArquivosConf> FArquivos;
    std::unique_ptr<TRespTecConf> FRespTec;
};

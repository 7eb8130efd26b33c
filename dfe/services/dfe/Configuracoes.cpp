/*
 * Keeps the settings of a fiscal document component in five parts held by TConfiguracoes, and
 * moves them between memory, an ini file and the owner's TDFeSSL. Setters for provider, connection
 * and certificate store the value and hand it to TDFeSSL when there is one, so LerIni and Assign
 * set up the live connection too. Common settings lie in the section "DFe"; the rest lies in the
 * section SessaoIni names and is skipped when that is empty. ChaveCryptINI scrambles the stored
 * passwords and certificate data, so it and SessaoIni must be set before an ini is read or
 * written.
 */
#include "dfe/services/dfe/Configuracoes.h"

#include "dfe/model/FiscalText.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/dfe/ConfiguracoesIni.h"
#include "dfe/services/dfe/ServiceAddressTable.h"
#include "dfe/services/dfe/TucaDFe.h"
#include "dfe/services/security/DFeSSL.h"
#include "platform/Format.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

using ConfiguracoesIni::lerOrdinal;

namespace {

// Section of the settings that are read and written even when SessaoIni names no section.
const QString kDFe = QStringLiteral("DFe");
const QString kFormatoAlertaPadrao =
    QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

struct PresetSSL
{
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib xmlSign;
};

// Read in both directions: SetSSLLib goes from lib to the three choices, recalcularSSLLib from the
// choices back to lib. Each row therefore needs its own combination of the three. libCustom has no
// row, as it stands for a combination not listed.
constexpr PresetSSL kPresets[] = {
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

// Appends one folder level: the folder trimmed, a "/" when it has none at its end, the
// level.
QString acrescentarNivel(const QString &pasta, const QString &nivel)
{
    // An empty folder gets no slash in front of the level, so the path stays relative: "" and
    // "NFe" give "NFe", while "/docs" and "NFe" give "/docs/NFe".
    QString resultado = pasta.trimmed();
    if (!resultado.isEmpty() && !resultado.endsWith(QLatin1Char('/')))
        resultado += QLatin1Char('/');
    return resultado + nivel;
}

QString comBarraFinal(const QString &pasta)
{
    // An empty path stays empty; a slash added to it would turn it into the root folder.
    const QString p = pasta.trimmed();
    return p.isEmpty() || p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// A secret as the ini keeps it: Base64 of the value scrambled with the key.
QString protegerSegredo(const QByteArray &valor, const QByteArray &chave)
{
    // Scrambled bytes can take any value, and Base64 makes them fit a line of the ini. With an
    // empty key StrCrypt changes nothing, so the callers test the key first and write an empty
    // text instead.
    return QString::fromLatin1(StrCrypt(valor, chave).toBase64());
}

QByteArray lerSegredo(const QString &texto, const QByteArray &chave)
{
    // Undoes the steps in reverse order: Base64 first, then the same exclusive-or, which is its
    // own inverse for data without zero bytes.
    return StrCrypt(QByteArray::fromBase64(texto.toLatin1()), chave);
}

} // namespace

// ---- TGeralConf ------------------------------------------------------------------------

TGeralConf::TGeralConf(TConfiguracoes *AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

TGeralConf::~TGeralConf() = default;

void TGeralConf::SetSSLLib(TSSLLib value)
{
    // While the flag is off, the three setters below do not recalculate FSSLLib; a half-applied
    // preset could otherwise match no row and count as libCustom.
    FRecalcularSSLLib = false;
    try {
        for (const PresetSSL &preset : kPresets) {
            if (preset.lib == value) {
                SetSSLCryptLib(preset.crypt);
                SetSSLHttpLib(preset.http);
                SetSSLXmlSignLib(preset.xmlSign);
            }
        }
    } catch (...) {
        // Without this, one failed setter would leave the recalculation off for later calls.
        FRecalcularSSLLib = true;
        throw;
    }
    FRecalcularSSLLib = true;
    // Reached only when no setter has thrown, so after an exception FSSLLib keeps its earlier
    // value.
    FSSLLib = value;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib value)
{
    // TDFeSSL is told before the field changes, so if it throws, the field still holds the
    // previous choice. The HTTP and signature setters keep the same order.
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetSSLCryptLib(value);
    FSSLCryptLib = value;
    recalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib value)
{
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetSSLHttpLib(value);
    FSSLHttpLib = value;
    recalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetSSLXmlSignLib(value);
    FSSLXmlSignLib = value;
    recalcularSSLLib();
}

void TGeralConf::recalcularSSLLib()
{
    if (!FRecalcularSSLLib)
        return;
    // libCustom is the answer unless a row matches in all three choices. cryOpenSSL, httpOpenSSL
    // and xsLibXml2 give libOpenSSL; with httpIndy in place of httpOpenSSL no row fits and
    // libCustom stays.
    FSSLLib = libCustom;
    for (const PresetSSL &preset : kPresets) {
        if (preset.crypt == FSSLCryptLib && preset.http == FSSLHttpLib
            && preset.xmlSign == FSSLXmlSignLib)
            FSSLLib = preset.lib;
    }
}

int TGeralConf::FormaEmissaoCodigo() const
{
    return TipoEmissaoToStr(FFormaEmissao).toInt();
}

QString TGeralConf::FormatoAlerta() const
{
    static const char *const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
    // One known mark is enough for the format to be used. A format with none would print the same
    // text for every alert, so the default replaces it.
    for (const char *marca : marcas) {
        if (FFormatoAlerta.contains(QLatin1String(marca)))
            return FFormatoAlerta;
    }
    return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf &Source)
{
    // The preset comes first and the single choices after it. For a libCustom source the preset
    // changes none of them, and the single setters then bring this object to the source's
    // combination and recalculate FSSLLib.
    SetSSLLib(Source.SSLLib());
    SetSSLCryptLib(Source.SSLCryptLib());
    SetSSLHttpLib(Source.SSLHttpLib());
    SetSSLXmlSignLib(Source.SSLXmlSignLib());
    FFormaEmissao = Source.FFormaEmissao;
    FSalvar = Source.FSalvar;
    FExibirErroSchema = Source.FExibirErroSchema;
    FFormatoAlerta = Source.FormatoAlerta();
    FRetirarAcentos = Source.FRetirarAcentos;
    FRetirarEspacos = Source.FRetirarEspacos;
    FValidarDigest = Source.FValidarDigest;
}

void TGeralConf::GravarIni(IniFile &AIni) const
{
    // Only the three choices are written, not FSSLLib: LerIni sends them through the setters,
    // which work FSSLLib out again.
    AIni.writeInteger(kDFe, QStringLiteral("SSLCryptLib"), FSSLCryptLib);
    AIni.writeInteger(kDFe, QStringLiteral("SSLHttpLib"), FSSLHttpLib);
    AIni.writeInteger(kDFe, QStringLiteral("SSLXmlSignLib"), FSSLXmlSignLib);
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    AIni.writeInteger(secao, QStringLiteral("FormaEmissao"), FFormaEmissao);
    AIni.writeBool(secao, QStringLiteral("SalvarGer"), FSalvar);
    AIni.writeBool(secao, QStringLiteral("ExibirErroSchema"), FExibirErroSchema);
    AIni.writeString(secao, QStringLiteral("FormatoAlerta"), FormatoAlerta());
    AIni.writeBool(secao, QStringLiteral("RetirarAcentos"), FRetirarAcentos);
    AIni.writeBool(secao, QStringLiteral("RetirarEspacos"), FRetirarEspacos);
    AIni.writeBool(secao, QStringLiteral("IdentarXML"), FIdentarXML);
    AIni.writeBool(secao, QStringLiteral("ValidarDigest"), FValidarDigest);
}

void TGeralConf::LerIni(const IniFile &AIni)
{
    // The current value goes along as the default for each key. The setters also pass the choice
    // on to TDFeSSL and recalculate FSSLLib.
    SetSSLCryptLib(lerOrdinal(AIni, kDFe, QStringLiteral("SSLCryptLib"), FSSLCryptLib));
    SetSSLHttpLib(lerOrdinal(AIni, kDFe, QStringLiteral("SSLHttpLib"), FSSLHttpLib));
    SetSSLXmlSignLib(lerOrdinal(AIni, kDFe, QStringLiteral("SSLXmlSignLib"), FSSLXmlSignLib));
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    FFormaEmissao = lerOrdinal(AIni, secao, QStringLiteral("FormaEmissao"), FFormaEmissao);
    FSalvar = AIni.readBool(secao, QStringLiteral("SalvarGer"), FSalvar);
    FExibirErroSchema = AIni.readBool(secao, QStringLiteral("ExibirErroSchema"),
                                      FExibirErroSchema);
    FFormatoAlerta = AIni.readString(secao, QStringLiteral("FormatoAlerta"), FormatoAlerta());
    FRetirarAcentos = AIni.readBool(secao, QStringLiteral("RetirarAcentos"), FRetirarAcentos);
    FRetirarEspacos = AIni.readBool(secao, QStringLiteral("RetirarEspacos"), FRetirarEspacos);
    FIdentarXML = AIni.readBool(secao, QStringLiteral("IdentarXML"), FIdentarXML);
    FValidarDigest = AIni.readBool(secao, QStringLiteral("ValidarDigest"), FValidarDigest);
}

// ---- TWebServicesConf ------------------------------------------------------------------

TWebServicesConf::TWebServicesConf(TConfiguracoes *AConfiguracoes)
    : ResourceName(QStringLiteral("DURaZudozare")), FConfiguracoes(AConfiguracoes)
{
}

TWebServicesConf::~TWebServicesConf() = default;

void TWebServicesConf::SetUF(const QString &value)
{
    // An unknown state is ignored as a whole, so FUF and FUFCodigo keep belonging together.
    const int codigo = SiglaUFToCodigoUF(value);
    if (codigo < 0)
        return;
    FUF = value;
    FUFCodigo = codigo;
}

void TWebServicesConf::SetProxyHost(const QString &value)
{
    // An unchanged value ends here and TDFeSSL is not told again; the setters from here to
    // SetSSLType work the same way.
    if (value == FProxyHost)
        return;
    FProxyHost = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetProxyHost(value);
}

void TWebServicesConf::SetProxyPort(const QString &value)
{
    if (value == FProxyPort)
        return;
    FProxyPort = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetProxyPort(value);
}

void TWebServicesConf::SetProxyUser(const QString &value)
{
    if (value == FProxyUser)
        return;
    FProxyUser = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetProxyUser(value);
}

void TWebServicesConf::SetProxyPass(const QString &value)
{
    if (value == FProxyPass)
        return;
    FProxyPass = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetProxyPass(value);
}

void TWebServicesConf::SetTimeOut(int value)
{
    if (value == FTimeOut)
        return;
    FTimeOut = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetTimeOut(value);
}

void TWebServicesConf::SetTimeOutPorThread(bool value)
{
    if (value == FTimeOutPorThread)
        return;
    FTimeOutPorThread = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetTimeOutPorThread(value);
}

void TWebServicesConf::SetSSLType(TSSLType value)
{
    if (value == FSSLType)
        return;
    FSSLType = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetSSLType(value);
}

void TWebServicesConf::SetVerificarCertificadoServidor(bool value)
{
    // Unlike the settings above, this one is passed on even when unchanged, and so is the CA file
    // below.
    FVerificarCertificadoServidor = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetVerificarCertificadoServidor(value);
}

void TWebServicesConf::SetArquivoCAs(const QString &value)
{
    FArquivoCAs = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetArquivoCAs(value);
}

QString TWebServicesConf::LerParamsArquivo()
{
    const QString arquivo = FConfiguracoes->Arquivos().IniServicos();
    // Empty text means that there is no such file; LerParams then turns to the built-in source.
    // isFile also refuses a folder of that name.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return QString();
    return FiscalText::readTextFile(arquivo);
}

QString TWebServicesConf::LerParamsRecurso()
{
    // The NF-e table is made from the published address lists the program carries.
    const QString embutida = ServiceAddressTable::builtInText(ResourceName);
    // The built-in table has precedence; the Qt resource named ":/" plus ResourceName is opened
    // only when the table has nothing under that name.
    if (!embutida.isEmpty())
        return embutida;
    QFile recurso(QLatin1String(":/") + ResourceName);
    if (!recurso.open(QIODevice::ReadOnly))
        throw ETucaDFeException(QStringLiteral("Recurso não encontrado: ") + ResourceName);
    return QString::fromUtf8(recurso.readAll());
}

void TWebServicesConf::LerParams()
{
    QString texto = LerParamsArquivo();
    if (texto.isEmpty())
        texto = LerParamsRecurso();
    FParams = FiscalText::splitLines(texto);
}

void TWebServicesConf::Assign(const TWebServicesConf &Source)
{
    ResourceName = Source.ResourceName;
    FVisualizar = Source.FVisualizar;
    // Setters are used where TDFeSSL must learn of the value, and here also to renew the state's
    // code. The TDFeSSL they tell is that of this configuration, not the source's.
    SetUF(Source.FUF);
    FAmbiente = Source.FAmbiente;
    SetProxyHost(Source.FProxyHost);
    SetProxyPort(Source.FProxyPort);
    SetProxyUser(Source.FProxyUser);
    SetProxyPass(Source.FProxyPass);
    FAguardarConsultaRet = Source.FAguardarConsultaRet;
    SetTentativas(Source.FTentativas);
    SetIntervaloTentativas(Source.FIntervaloTentativas);
    FAjustaAguardaConsultaRet = Source.FAjustaAguardaConsultaRet;
    FSalvar = Source.FSalvar;
    FQuebradeLinha = Source.FQuebradeLinha;
    SetSSLType(Source.FSSLType);
    SetTimeOut(Source.FTimeOut);
    SetTimeOutPorThread(Source.FTimeOutPorThread);
    SetVerificarCertificadoServidor(Source.FVerificarCertificadoServidor);
    SetArquivoCAs(Source.FArquivoCAs);
    FParams = Source.FParams;
    FTimeZoneConf.Assign(Source.FTimeZoneConf);
}

void TWebServicesConf::GravarIni(IniFile &AIni) const
{
    AIni.writeString(kDFe, QStringLiteral("UF"), FUF);
    AIni.writeInteger(kDFe, QStringLiteral("TimeZone.Modo"), FTimeZoneConf.ModoDeteccao());
    AIni.writeString(kDFe, QStringLiteral("TimeZone.Str"), FTimeZoneConf.TimeZoneStr());
    AIni.writeString(kDFe, QStringLiteral("Proxy.Host"), FProxyHost);
    AIni.writeString(kDFe, QStringLiteral("Proxy.Port"), FProxyPort);
    AIni.writeString(kDFe, QStringLiteral("Proxy.User"), FProxyUser);
    // The proxy password is written as the certificate's password is: only protected by the
    // ini key. Scrambled with the proxy's host, from the same file, anyone could read it.
    const QByteArray &chaveIni = FConfiguracoes->ChaveCryptINI;
    // With a blank key the entry is still written, as an empty text, so no password from an
    // earlier save stays in the file.
    AIni.writeString(kDFe, QStringLiteral("Proxy.Pass"),
                     chaveIni.trimmed().isEmpty()
                         ? QString()
                         : protegerSegredo(FProxyPass.toUtf8(), chaveIni));
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    AIni.writeInteger(secao, QStringLiteral("Ambiente"), FAmbiente);
    AIni.writeBool(secao, QStringLiteral("SalvarWS"), FSalvar);
    AIni.writeInteger(secao, QStringLiteral("Timeout"), FTimeOut);
    AIni.writeBool(secao, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread);
    AIni.writeBool(secao, QStringLiteral("Visualizar"), FVisualizar);
    AIni.writeBool(secao, QStringLiteral("AjustaAguardaConsultaRet"), FAjustaAguardaConsultaRet);
    AIni.writeInteger(secao, QStringLiteral("AguardarConsultaRet"), int(FAguardarConsultaRet));
    AIni.writeInteger(secao, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas));
    AIni.writeInteger(secao, QStringLiteral("Tentativas"), FTentativas);
    AIni.writeInteger(secao, QStringLiteral("SSLType"), FSSLType);
    AIni.writeString(secao, QStringLiteral("QuebradeLinha"), FQuebradeLinha);
    AIni.writeBool(secao, QStringLiteral("VerificarCertificadoServidor"),
                   FVerificarCertificadoServidor);
    AIni.writeString(secao, QStringLiteral("ArquivoCAs"), FArquivoCAs);
}

void TWebServicesConf::LerIni(const IniFile &AIni)
{
    SetUF(AIni.readString(kDFe, QStringLiteral("UF"), FUF));
    FTimeZoneConf.SetModoDeteccao(lerOrdinal(AIni, kDFe, QStringLiteral("TimeZone.Modo"),
                                             FTimeZoneConf.ModoDeteccao()));
    FTimeZoneConf.SetTimeZoneStr(
        AIni.readString(kDFe, QStringLiteral("TimeZone.Str"), FTimeZoneConf.TimeZoneStr()));
    // The host must be read before the password: with a blank ini key, its text is the key for the
    // password further down.
    SetProxyHost(AIni.readString(kDFe, QStringLiteral("Proxy.Host"), FProxyHost));
    SetProxyPort(AIni.readString(kDFe, QStringLiteral("Proxy.Port"), FProxyPort));
    SetProxyUser(AIni.readString(kDFe, QStringLiteral("Proxy.User"), FProxyUser));
    // Files written before the password was kept only under the ini key still read.
    const QByteArray chave = FConfiguracoes->ChaveCryptINI.trimmed().isEmpty()
        ? FProxyHost.toUtf8()
        : FConfiguracoes->ChaveCryptINI;
    // The current password is not given as default: what is read here is the scrambled form, and a
    // plain default would come out garbled after lerSegredo.
    SetProxyPass(QString::fromUtf8(
        lerSegredo(AIni.readString(kDFe, QStringLiteral("Proxy.Pass")), chave)));
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    FAmbiente = lerOrdinal(AIni, secao, QStringLiteral("Ambiente"), FAmbiente);
    FSalvar = AIni.readBool(secao, QStringLiteral("SalvarWS"), FSalvar);
    SetTimeOut(AIni.readInteger(secao, QStringLiteral("Timeout"), FTimeOut));
    SetTimeOutPorThread(AIni.readBool(secao, QStringLiteral("TimeoutPorThread"),
                                      FTimeOutPorThread));
    FVisualizar = AIni.readBool(secao, QStringLiteral("Visualizar"), FVisualizar);
    FAjustaAguardaConsultaRet = AIni.readBool(secao, QStringLiteral("AjustaAguardaConsultaRet"),
                                              FAjustaAguardaConsultaRet);
    FAguardarConsultaRet = uint(AIni.readInteger(secao, QStringLiteral("AguardarConsultaRet"),
                                                 int(FAguardarConsultaRet)));
    SetIntervaloTentativas(uint(AIni.readInteger(secao, QStringLiteral("IntervaloTentativas"),
                                                 int(FIntervaloTentativas))));
    SetTentativas(AIni.readInteger(secao, QStringLiteral("Tentativas"), FTentativas));
    SetSSLType(lerOrdinal(AIni, secao, QStringLiteral("SSLType"), FSSLType));
    FQuebradeLinha = AIni.readString(secao, QStringLiteral("QuebradeLinha"), FQuebradeLinha);
    SetVerificarCertificadoServidor(AIni.readBool(
        secao, QStringLiteral("VerificarCertificadoServidor"), FVerificarCertificadoServidor));
    SetArquivoCAs(AIni.readString(secao, QStringLiteral("ArquivoCAs"), FArquivoCAs));
}

// ---- TCertificadosConf -----------------------------------------------------------------

TCertificadosConf::TCertificadosConf(TConfiguracoes *AConfiguracoes)
    : FConfiguracoes(AConfiguracoes)
{
}

TCertificadosConf::~TCertificadosConf() = default;

void TCertificadosConf::SetArquivoPFX(const QString &value)
{
    if (value == FArquivoPFX)
        return;
    FArquivoPFX = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetArquivoPFX(value);
}

void TCertificadosConf::SetDadosPFX(const QByteArray &value)
{
    if (value == FDadosPFX)
        return;
    FDadosPFX = value;
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetDadosPFX(value);
}

void TCertificadosConf::SetNumeroSerie(const QString &value)
{
    if (value == FNumeroSerie)
        return;
    // Blanks go and letters become capitals, so "12 ab 3f" is kept and passed on as "12AB3F". The
    // comparison above sees the text as given, so a spaced form of the same number is stored and
    // passed on again.
    QString numero = value;
    numero.remove(QLatin1Char(' '));
    FNumeroSerie = numero.toUpper().trimmed();
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetNumeroSerie(FNumeroSerie);
}

QByteArray TCertificadosConf::Senha() const
{
    // The password is kept scrambled in memory; a second exclusive-or with the same FK gives the
    // plain text back.
    return StrCrypt(FSenha, FK);
}

void TCertificadosConf::SetSenha(const QByteArray &value)
{
    // The new value is scrambled with the present key to compare it, so the stored password need
    // not be turned into plain text. While FK is empty nothing is compared, and even an empty
    // password is stored and passed on.
    if (!FK.isEmpty() && StrCrypt(value, FK) == FSenha)
        return;
    // Each change takes a new key from the clock, hours to milliseconds: 14:05:09.007 gives
    // "140509007". FSenha must be rewritten with it at once, as Senha reads the two as a pair.
    FK = QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
    FSenha = StrCrypt(value, FK);
    if (TDFeSSL *ssl = FConfiguracoes->SSL())
        ssl->SetSenha(value);
}

void TCertificadosConf::Assign(const TCertificadosConf &Source)
{
    SetDadosPFX(Source.FDadosPFX);
    // Goes through the plain text, because each object scrambles with an FK of its own.
    SetSenha(Source.Senha());
    SetNumeroSerie(Source.FNumeroSerie);
    SetArquivoPFX(Source.FArquivoPFX);
}

void TCertificadosConf::GravarIni(IniFile &AIni) const
{
    AIni.writeString(kDFe, QStringLiteral("ArquivoPFX"), FArquivoPFX);
    // The certificate and its password are written only protected by the ini key.
    const QByteArray &chave = FConfiguracoes->ChaveCryptINI;
    // The scramble cannot carry zero bytes, which PKCS#12 data is full of: what it
    // protects is the data's Base64 text.
    AIni.writeString(kDFe, QStringLiteral("DadosPFX"),
                     chave.isEmpty() ? QString() : protegerSegredo(FDadosPFX.toBase64(), chave));
    // Senha() takes off the key held in memory before the ini key goes on; FK is not written, so
    // FSenha itself could not be read back.
    AIni.writeString(kDFe, QStringLiteral("Senha"),
                     chave.isEmpty() ? QString() : protegerSegredo(Senha(), chave));
    AIni.writeString(kDFe, QStringLiteral("NumeroSerie"), FNumeroSerie);
    AIni.writeBool(kDFe, QStringLiteral("VerificarValidade"), FVerificarValidade);
}

void TCertificadosConf::LerIni(const IniFile &AIni)
{
    const QByteArray &chave = FConfiguracoes->ChaveCryptINI;
    SetArquivoPFX(AIni.readString(kDFe, QStringLiteral("ArquivoPFX"), FArquivoPFX));
    const QByteArray dados =
        lerSegredo(AIni.readString(kDFe, QStringLiteral("DadosPFX")), chave);
    // With a key the data has two Base64 layers: lerSegredo takes off the outer one and the
    // scramble, and this takes off the inner one. Without a key, one decoding is all, and its
    // bytes are taken as the data.
    SetDadosPFX(chave.isEmpty() ? dados : QByteArray::fromBase64(dados));
    SetSenha(lerSegredo(AIni.readString(kDFe, QStringLiteral("Senha")), chave));
    SetNumeroSerie(AIni.readString(kDFe, QStringLiteral("NumeroSerie"), FNumeroSerie));
    FVerificarValidade = AIni.readBool(kDFe, QStringLiteral("VerificarValidade"),
                                       FVerificarValidade);
}

// ---- TArquivosConf ---------------------------------------------------------------------

QString TagOrdenacaoPathToStr(TTagOrdenacaoPath value)
{
    static const char *const nomes[] = {"(nenhum)", "CNPJ", "Modelo", "Data", "Literal"};
    return value >= opNenhum && value <= opLiteral ? QString::fromLatin1(nomes[value])
                                                   : QString();
}

TArquivosConf::TArquivosConf(TConfiguracoes *AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

TArquivosConf::~TArquivosConf() = default;

QString TArquivosConf::PathSalvar() const
{
    // The default is worked out at the first call and kept in the field, although the getter is
    // const. Without an owner the path stays empty.
    if (FPathSalvar.isEmpty() && FConfiguracoes->Owner())
        FPathSalvar = ProgramFolder::path() + QLatin1String("Docs");
    FPathSalvar = comBarraFinal(FPathSalvar);
    return FPathSalvar;
}

QString TArquivosConf::PathSchemas() const
{
    if (FPathSchemas.isEmpty() && FConfiguracoes->Owner())
        FPathSchemas = ProgramFolder::path() + QLatin1String("Schemas");
    FPathSchemas = comBarraFinal(FPathSchemas);
    return FPathSchemas;
}

QString TArquivosConf::IniServicos() const
{
    // The file is named after ResourceName as it stands at the first call, and the result is kept.
    // No slash is added, as this is a file and not a folder.
    if (FIniServicos.isEmpty() && FConfiguracoes->Owner())
        FIniServicos = ProgramFolder::path() + FConfiguracoes->WebServices().ResourceName
            + QLatin1String(".ini");
    return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool value)
{
    FSepararPorMes = value;
    // A day folder lies inside a month folder, so switching the month off switches the day off
    // too.
    if (!value)
        FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool value)
{
    FSepararPorDia = value;
    // The other side of the same rule: asking for days brings the months along, while switching
    // days off leaves them.
    if (value)
        FSepararPorMes = true;
}

// Starts from APath, or from PathSalvar when it is empty, and goes through FOrdenacaoPath in the
// list's order, each item adding its levels. The folder is created when it does not exist yet.
QString TArquivosConf::GetPath(const QString &APath, const QString &ALiteral,
                               const QString &CNPJ, const QDateTime &Data,
                               const QString &ModeloDescr)
{
    QString pasta = APath.isEmpty() ? PathSalvar() : APath;
    // An empty list means that no order was given: the switches then fill it in the order CNPJ,
    // model, date, literal. The list stays in the member for later calls.
    if (FOrdenacaoPath.isEmpty()) {
        if (FSepararPorCNPJ)
            FOrdenacaoPath.append(TOrdenacaoPathItem{opCNPJ});
        if (FSepararPorModelo)
            FOrdenacaoPath.append(TOrdenacaoPathItem{opModelo});
        if (FSepararPorAno || FSepararPorMes || FSepararPorDia)
            FOrdenacaoPath.append(TOrdenacaoPathItem{opData});
        if (FAdicionarLiteral)
            FOrdenacaoPath.append(TOrdenacaoPathItem{opLiteral});
    }
    for (const TOrdenacaoPathItem &item : std::as_const(FOrdenacaoPath)) {
        switch (item.Item) {
        case opCNPJ: {
            // The CNPJ given comes first, then the one of the certificate. When neither has digits
            // the level is left out.
            QString documento = Format::onlyDigits(CNPJ);
            if (documento.isEmpty() && FConfiguracoes->SSL())
                documento = Format::onlyDigits(FConfiguracoes->SSL()->CertCNPJ());
            if (!documento.isEmpty())
                pasta = acrescentarNivel(pasta, documento);
            break;
        }
        case opModelo: {
            QString modelo = ModeloDescr;
            if (modelo.isEmpty() && FConfiguracoes->Owner())
                modelo = FConfiguracoes->Owner()->GetNomeModeloDFe();
            pasta = acrescentarNivel(pasta, modelo);
            break;
        }
        case opData: {
            const QDate dia = Data.isValid() ? Data.date() : QDate::currentDate();
            const QString ano = dia.toString(QStringLiteral("yyyy"));
            const QString mes = dia.toString(QStringLiteral("MM"));
            if (FSepararPorAno)
                pasta = acrescentarNivel(pasta, ano);
            if (FSepararPorMes) {
                // Under a year folder the month stands alone, otherwise it carries the year. For
                // 15 March 2024 all three switches give "2024/03/15", while month and day give
                // "202403/15", so the same month of two years never shares a folder.
                pasta = acrescentarNivel(pasta, FSepararPorAno ? mes : ano + mes);
                if (FSepararPorDia)
                    pasta = acrescentarNivel(pasta, dia.toString(QStringLiteral("dd")));
            }
            break;
        }
        case opLiteral: {
            // The closing slashes are taken off a copy for the comparison. A path already ending
            // in the literal, such as "/docs/NFe/" with "NFe", does not get it twice.
            QString semBarra = pasta.trimmed();
            while (semBarra.endsWith(QLatin1Char('/')))
                semBarra.chop(1);
            if (!ALiteral.isEmpty() && !semBarra.endsWith(ALiteral))
                pasta = acrescentarNivel(pasta, ALiteral);
            break;
        }
        case opNenhum:
            break;
        }
    }
    // mkpath creates the missing parent folders as well. Callers cannot count on a closing slash
    // in the result, since acrescentarNivel adds none after the level.
    if (!QDir(pasta).exists())
        QDir().mkpath(pasta);
    return pasta;
}

void TArquivosConf::Assign(const TArquivosConf &Source)
{
    // The getters first fill in the defaults of a source that has an owner, so this object
    // receives complete paths rather than empty ones.
    FPathSalvar = Source.PathSalvar();
    FPathSchemas = Source.PathSchemas();
    FIniServicos = Source.IniServicos();
    FSalvar = Source.FSalvar;
    FAdicionarLiteral = Source.FAdicionarLiteral;
    FSepararPorCNPJ = Source.FSepararPorCNPJ;
    FSepararPorModelo = Source.FSepararPorModelo;
    // The month goes before the day: its setter clears the day when given false, so the day's
    // setter must have the last word.
    SetSepararPorMes(Source.FSepararPorMes);
    SetSepararPorDia(Source.FSepararPorDia);
    FOrdenacaoPath = Source.FOrdenacaoPath;
}

void TArquivosConf::GravarIni(IniFile &AIni) const
{
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    AIni.writeString(secao, QStringLiteral("PathSalvar"), PathSalvar());
    AIni.writeString(secao, QStringLiteral("PathSchemas"), PathSchemas());
    AIni.writeString(secao, QStringLiteral("IniServicos"), IniServicos());
    AIni.writeBool(secao, QStringLiteral("SalvarArq"), FSalvar);
    AIni.writeBool(secao, QStringLiteral("AdicionarLiteral"), FAdicionarLiteral);
    AIni.writeBool(secao, QStringLiteral("SepararPorCNPJ"), FSepararPorCNPJ);
    AIni.writeBool(secao, QStringLiteral("SepararPorModelo"), FSepararPorModelo);
    AIni.writeBool(secao, QStringLiteral("SepararPorAno"), FSepararPorAno);
    AIni.writeBool(secao, QStringLiteral("SepararPorMes"), FSepararPorMes);
    AIni.writeBool(secao, QStringLiteral("SepararPorDia"), FSepararPorDia);
}

void TArquivosConf::LerIni(const IniFile &AIni)
{
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    // The current path, default included, stands in for a missing key. An empty entry returns to
    // the default at the next call of the getter when there is an owner.
    FPathSalvar = AIni.readString(secao, QStringLiteral("PathSalvar"), PathSalvar());
    FPathSchemas = AIni.readString(secao, QStringLiteral("PathSchemas"), PathSchemas());
    FIniServicos = AIni.readString(secao, QStringLiteral("IniServicos"), IniServicos());
    FSalvar = AIni.readBool(secao, QStringLiteral("SalvarArq"), FSalvar);
    FAdicionarLiteral = AIni.readBool(secao, QStringLiteral("AdicionarLiteral"),
                                      FAdicionarLiteral);
    FSepararPorCNPJ = AIni.readBool(secao, QStringLiteral("SepararPorCNPJ"), FSepararPorCNPJ);
    FSepararPorModelo = AIni.readBool(secao, QStringLiteral("SepararPorModelo"),
                                      FSepararPorModelo);
    FSepararPorAno = AIni.readBool(secao, QStringLiteral("SepararPorAno"), FSepararPorAno);
    SetSepararPorMes(AIni.readBool(secao, QStringLiteral("SepararPorMes"), FSepararPorMes));
    // With month off and day on in the file, the line above clears the day and this one sets both,
    // so the result has month and day folders.
    SetSepararPorDia(AIni.readBool(secao, QStringLiteral("SepararPorDia"), FSepararPorDia));
}

// ---- TRespTecConf ----------------------------------------------------------------------

TRespTecConf::TRespTecConf(TConfiguracoes *AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

TRespTecConf::~TRespTecConf() = default;

void TRespTecConf::Assign(const TRespTecConf &Source)
{
    IdCSRT = Source.IdCSRT;
    CSRT = Source.CSRT;
}

void TRespTecConf::GravarIni(IniFile &AIni) const
{
    // Both values belong to the section of SessaoIni, so without one nothing is stored, and LerIni
    // keeps the present values.
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    AIni.writeInteger(secao, QStringLiteral("IdCSRT"), IdCSRT);
    AIni.writeString(secao, QStringLiteral("CSRT"), CSRT);
}

void TRespTecConf::LerIni(const IniFile &AIni)
{
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    IdCSRT = AIni.readInteger(secao, QStringLiteral("IdCSRT"), IdCSRT);
    CSRT = AIni.readString(secao, QStringLiteral("CSRT"), CSRT);
}

// ---- TConfiguracoes --------------------------------------------------------------------

TConfiguracoes::TConfiguracoes(TTucaDFe *AOwner) : FOwner(AOwner)
{
    // Calls made from this constructor do not reach overrides in a derived class, so the parts
    // created here are the ones of the base functions below.
    CriarPartes();
}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::CriarPartes()
{
    // Each part receives a pointer back to this object and asks it for SSL, SessaoIni and the ini
    // key when needed, so a part must not outlive it. A repeated call replaces the parts, and
    // references to the old ones must not be used afterwards.
    FGeral = CreateGeralConf();
    FWebServices = CreateWebServicesConf();
    FCertificados = CreateCertificadosConf();
    FArquivos = CreateArquivosConf();
    FRespTec = CreateRespTecConf();
}

std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf()
{
    return std::make_unique<TGeralConf>(this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf()
{
    return std::make_unique<TWebServicesConf>(this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf()
{
    return std::make_unique<TCertificadosConf>(this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf()
{
    return std::make_unique<TArquivosConf>(this);
}

std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf()
{
    return std::make_unique<TRespTecConf>(this);
}

TDFeSSL *TConfiguracoes::SSL() const
{
    // Null without an owner; the setters of the parts test for this and then only store the value.
    return FOwner ? FOwner->SSL() : nullptr;
}

void TConfiguracoes::Assign(const TConfiguracoes &Source)
{
    FGeral->Assign(Source.Geral());
    FWebServices->Assign(Source.WebServices());
    FCertificados->Assign(Source.Certificados());
    FArquivos->Assign(Source.Arquivos());
    FRespTec->Assign(Source.RespTec());
}

void TConfiguracoes::GravarIni(IniFile &AIni) const
{
    FGeral->GravarIni(AIni);
    FWebServices->GravarIni(AIni);
    FCertificados->GravarIni(AIni);
    FArquivos->GravarIni(AIni);
    FRespTec->GravarIni(AIni);
}

void TConfiguracoes::LerIni(const IniFile &AIni)
{
    FGeral->LerIni(AIni);
    FWebServices->LerIni(AIni);
    FCertificados->LerIni(AIni);
    FArquivos->LerIni(AIni);
    FRespTec->LerIni(AIni);
}

void TConfiguracoes::LerParams(const QString &NomeArqParams)
{
    QFile arquivo(NomeArqParams);
    // The caller names the file here, so a missing one is an error and no built-in table steps in,
    // as it would in TWebServicesConf::LerParams.
    if (!arquivo.exists() || !arquivo.open(QIODevice::ReadOnly))
        throw ETucaDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ")
                                + NomeArqParams);
    FWebServices->SetParams(FiscalText::splitLines(FiscalText::readTextFile(NomeArqParams)));
}

/*
 * Keeps the NF-e settings in step between memory, the INI file and other settings objects, and
 * works out the folders for documents, events, voidings and downloads. TConfiguracoesNFe supplies
 * the NF-e versions of the general and file parts through its Create overrides and names the INI
 * section. Both parts ask their owner for that section whenever they read or write. They let the
 * base class handle the shared settings first and then add their own, and an empty section name
 * leaves the NF-e settings unread and unwritten.
 */
#include "dfe/services/dfe/ConfiguracoesNFe.h"

#include "dfe/services/dfe/ConfiguracoesIni.h"
#include "dfe/services/dfe/TucaDFe.h"
#include "platform/os/IniFile.h"

#include <QDir>

using ConfiguracoesIni::lerOrdinal;

// ---- TGeralConfNFe ---------------------------------------------------------------------

void TGeralConfNFe::SetIdCSC(const QString &value)
{
    // An Id that is still empty stays empty when an empty value arrives; the padding below would
    // turn it into "000000".
    if (value == FIdCSC)
        return;
    // Going through a number drops blanks and old zeros before padding: " 7 " becomes 7 and then
    // "000007". More than six digits are cut to the first six, so "1234567" gives "123456".
    const QString numero = QString::number(value.trimmed().toLongLong());
    FIdCSC = numero.rightJustified(6, QLatin1Char('0')).left(6);
}

void TGeralConfNFe::SetCSC(const QString &value)
{
    if (value == FCSC)
        return;
    FCSC = value.trimmed();
}

void TGeralConfNFe::Assign(const TGeralConfNFe &Source)
{
    TGeralConf::Assign(Source);
    FModeloDF = Source.FModeloDF;
    FVersaoDF = Source.FVersaoDF;
    FAtualizarXMLCancelado = Source.FAtualizarXMLCancelado;
    // A formatted Id survives the setter unchanged: "000007" is read as 7 and padded back to
    // "000007".
    SetIdCSC(Source.FIdCSC);
    SetCSC(Source.FCSC);
    FVersaoQRCode = Source.FVersaoQRCode;
    FCamposFatObrigatorios = Source.FCamposFatObrigatorios;
    FForcarGerarTagRejeicao938 = Source.FForcarGerarTagRejeicao938;
}

// The base settings are written before the section test, so an empty section skips only the NF-e
// keys. Key names must match those in LerIni, or a saved setting would not come back on the next
// load.
void TGeralConfNFe::GravarIni(IniFile &AIni) const
{
    TGeralConf::GravarIni(AIni);
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    AIni.writeString(secao, QStringLiteral("IdCSC"), FIdCSC);
    AIni.writeString(secao, QStringLiteral("CSC"), FCSC);
    // Enums go to the file as ordinals, so reordering their values would change the meaning of
    // files already saved.
    AIni.writeInteger(secao, QStringLiteral("ModeloDF"), FModeloDF);
    AIni.writeInteger(secao, QStringLiteral("VersaoDF"), FVersaoDF);
    AIni.writeBool(secao, QStringLiteral("AtualizarXMLCancelado"), FAtualizarXMLCancelado);
    AIni.writeInteger(secao, QStringLiteral("VersaoQRCode"), FVersaoQRCode);
    AIni.writeBool(secao, QStringLiteral("CamposFatObrigatorios"), FCamposFatObrigatorios);
    AIni.writeInteger(secao, QStringLiteral("TagNT2018005"), FForcarGerarTagRejeicao938);
}

// The current value is passed as the default of each read, so that a file lacking some keys
// changes only the settings it holds.
void TGeralConfNFe::LerIni(const IniFile &AIni)
{
    TGeralConf::LerIni(AIni);
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    // Read through the setters, so that an Id typed by hand into the file is padded and a CSC is
    // trimmed.
    SetIdCSC(AIni.readString(secao, QStringLiteral("IdCSC"), FIdCSC));
    SetCSC(AIni.readString(secao, QStringLiteral("CSC"), FCSC));
    FModeloDF = lerOrdinal(AIni, secao, QStringLiteral("ModeloDF"), FModeloDF);
    FVersaoDF = lerOrdinal(AIni, secao, QStringLiteral("VersaoDF"), FVersaoDF);
    FAtualizarXMLCancelado = AIni.readBool(secao, QStringLiteral("AtualizarXMLCancelado"),
                                           FAtualizarXMLCancelado);
    FVersaoQRCode = lerOrdinal(AIni, secao, QStringLiteral("VersaoQRCode"), FVersaoQRCode);
    FCamposFatObrigatorios = AIni.readBool(secao, QStringLiteral("CamposFatObrigatorios"),
                                           FCamposFatObrigatorios);
    FForcarGerarTagRejeicao938 = lerOrdinal(AIni, secao, QStringLiteral("TagNT2018005"),
                                            FForcarGerarTagRejeicao938);
}

// ---- TArquivosConfNFe ------------------------------------------------------------------

QString TArquivosConfNFe::GetPathNFe(const QDateTime &Data, const QString &CNPJ, int Modelo)
{
    QString nome;
    if (Modelo == 55)
        nome = QStringLiteral("NFe");
    else if (Modelo == 65)
        nome = QStringLiteral("NFCe");
    else if (Modelo == 0)
        nome = FConfiguracoes->Owner() ? FConfiguracoes->Owner()->GetNomeModeloDFe()
                                       : QStringLiteral("NFe");
    // A model other than 55, 65 or 0 arrives here with an empty name. Model 0 without an owner to
    // ask counts as "NFe".
    return GetPath(PathNFe, nome, CNPJ, Data, nome);
}

QString TArquivosConfNFe::GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ,
                                        const QDateTime &Data)
{
    QString pasta = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, Data);
    if (AdicionarLiteral()) {
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        pasta += TpEventoToNome(tipoEvento);
    }
    // The subfolder of the event type is appended after GetPath has returned, so it has to be
    // created here; mkpath also makes missing parents.
    if (!QDir(pasta).exists())
        QDir().mkpath(pasta);
    return pasta;
}

QString TArquivosConfNFe::GetPathInu(const QString &CNPJ)
{
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ);
}

QString TArquivosConfNFe::GetPathDownload(const QString &xNome, const QString &CNPJ,
                                          const QDateTime &Data)
{
    // The fallback is stored in the setting, not just used for this call: later calls start from
    // it and GravarIni writes it to the file.
    if (DownloadNFe.PathDownload.isEmpty())
        DownloadNFe.PathDownload = PathSalvar();
    QString base = DownloadNFe.PathDownload;
    if (DownloadNFe.SepararPorNome && !xNome.isEmpty()) {
        QString nome;
        // Only ASCII letters and digits reach the folder name, so "João & Cia" becomes "JooCia".
        for (const QChar c : xNome) {
            if (c.unicode() < 128 && c.isLetterOrNumber())
                nome += c;
        }
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        base += nome;
    }
    return GetPath(base, QStringLiteral("Down"), CNPJ, Data);
}

void TArquivosConfNFe::Assign(const TArquivosConfNFe &Source)
{
    TArquivosConf::Assign(Source);
    EmissaoPathNFe = Source.EmissaoPathNFe;
    SalvarEvento = Source.SalvarEvento;
    SalvarApenasNFeProcessadas = Source.SalvarApenasNFeProcessadas;
    NormatizarMunicipios = Source.NormatizarMunicipios;
    PathNFe = Source.PathNFe;
    PathInu = Source.PathInu;
    PathEvento = Source.PathEvento;
    PathArquivoMunicipios = Source.PathArquivoMunicipios;
    // Copied as a whole struct: a field added to TDownloadConfNFe is covered here but needs its
    // own lines in GravarIni and LerIni.
    DownloadNFe = Source.DownloadNFe;
}

void TArquivosConfNFe::GravarIni(IniFile &AIni) const
{
    TArquivosConf::GravarIni(AIni);
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    AIni.writeBool(secao, QStringLiteral("SalvarEvento"), SalvarEvento);
    AIni.writeBool(secao, QStringLiteral("SalvarApenasNFeProcessadas"),
                   SalvarApenasNFeProcessadas);
    AIni.writeBool(secao, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    AIni.writeBool(secao, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    AIni.writeString(secao, QStringLiteral("PathNFe"), PathNFe);
    AIni.writeString(secao, QStringLiteral("PathInu"), PathInu);
    AIni.writeString(secao, QStringLiteral("PathEvento"), PathEvento);
    AIni.writeString(secao, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
    // The dot is part of the key name; the download settings sit in the same section as the
    // others.
    AIni.writeString(secao, QStringLiteral("Download.PathDownload"), DownloadNFe.PathDownload);
    AIni.writeBool(secao, QStringLiteral("Download.SepararPorNome"), DownloadNFe.SepararPorNome);
}

void TArquivosConfNFe::LerIni(const IniFile &AIni)
{
    TArquivosConf::LerIni(AIni);
    const QString secao = FConfiguracoes->SessaoIni();
    if (secao.isEmpty())
        return;
    SalvarEvento = AIni.readBool(secao, QStringLiteral("SalvarEvento"), SalvarEvento);
    SalvarApenasNFeProcessadas = AIni.readBool(
        secao, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    EmissaoPathNFe = AIni.readBool(secao, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    NormatizarMunicipios = AIni.readBool(secao, QStringLiteral("NormatizarMunicipios"),
                                         NormatizarMunicipios);
    PathNFe = AIni.readString(secao, QStringLiteral("PathNFe"), PathNFe);
    PathInu = AIni.readString(secao, QStringLiteral("PathInu"), PathInu);
    PathEvento = AIni.readString(secao, QStringLiteral("PathEvento"), PathEvento);
    PathArquivoMunicipios = AIni.readString(secao, QStringLiteral("PathArquivoMunicipios"),
                                            PathArquivoMunicipios);
    DownloadNFe.PathDownload = AIni.readString(secao, QStringLiteral("Download.PathDownload"),
                                               DownloadNFe.PathDownload);
    DownloadNFe.SepararPorNome = AIni.readBool(secao, QStringLiteral("Download.SepararPorNome"),
                                               DownloadNFe.SepararPorNome);
}

// ---- TConfiguracoesNFe -----------------------------------------------------------------

TConfiguracoesNFe::TConfiguracoesNFe(TTucaDFe *AOwner) : TConfiguracoes(AOwner)
{
    // Called from this body because virtual calls made while the base constructor runs cannot
    // reach the Create overrides of this class.
    CriarPartes();
    FSessaoIni = QStringLiteral("NFe");
    WebServices().ResourceName = QStringLiteral("VODiDIvOravirod");
}

// The result must be a TGeralConfNFe, since Geral() casts the stored part to that type without a
// check. The same holds for CreateArquivosConf and Arquivos().
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CreateGeralConf()
{
    return std::make_unique<TGeralConfNFe>(this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfNFe>(this);
}

// Geral() and Arquivos() return the NF-e types on both sides, so the overloads that also copy the
// NF-e settings are chosen. The INI section name is not copied here.
void TConfiguracoesNFe::Assign(const TConfiguracoesNFe &Source)
{
    Geral().Assign(Source.Geral());
    WebServices().Assign(Source.WebServices());
    Certificados().Assign(Source.Certificados());
    Arquivos().Assign(Source.Arquivos());
    RespTec().Assign(Source.RespTec());
}

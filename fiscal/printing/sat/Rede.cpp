/*
 * Converts the SAT device's network settings between a TRede object, XML text and files. Saving
 * runs from SaveToFile through AsXMLString to TRedeW, which writes the config group; loading runs
 * from LoadFromFile through SetXMLString to TRedeR, which clears the object and fills it from that
 * group. Writer and reader hold references to the TRede they are given, so it must outlive them.
 * The code tables serve both directions, so changing a text there alters what is written and what
 * is understood.
 */
#include "fiscal/printing/sat/Rede.h"

#include "dfe/model/CodeTables.h"
#include "dfe/model/FiscalText.h"
#include "fiscal/printing/sat/SatXmlText.h"

#include <QFile>

namespace {

constexpr CodeRow<TTipoInterface> kTipoInterface[] = {{infETHE, "ETHE"}, {infWIFI, "WIFI"}};
// segNONE has the empty text as its code, so TRedeW hands wCampo an empty value for seg on a
// network without security.
constexpr CodeRow<TSegSemFio> kSegSemFio[] = {
    {segNONE, ""}, {segWEP, "WEP"}, {segWPA, "WPA"}, {segWPA2, "WPA2"},
    {segWPA_PERSONAL, "WPAPERSONAL"}, {segWPA_ENTERPRISE, "WPAENTERPRISE"},
};
constexpr CodeRow<TTipoLan> kTipoLan[] = {
    {lanDHCP, "DHCP"}, {lanPPPoE, "PPPoE"}, {lanIPFIX, "IPFIX"},
};

} // namespace

QString TipoInterfaceToStr(TTipoInterface t)
{
    return EnumToStrByTable<TTipoInterface>(t, kTipoInterface);
}

TTipoInterface StrToTipoInterface(bool &ok, const QString &s)
{
    return StrToEnumByTable<TTipoInterface>(ok, s, kTipoInterface);
}

QString SegSemFioToStr(TSegSemFio t)
{
    return EnumToStrByTable<TSegSemFio>(t, kSegSemFio);
}

TSegSemFio StrToSegSemFio(bool &ok, const QString &s)
{
    return StrToEnumByTable<TSegSemFio>(ok, s, kSegSemFio);
}

QString TipoLanToStr(TTipoLan t)
{
    return EnumToStrByTable<TTipoLan>(t, kTipoLan);
}

TTipoLan StrToTipoLan(bool &ok, const QString &s)
{
    return StrToEnumByTable<TTipoLan>(ok, s, kTipoLan);
}

void TRede::Clear()
{
    tipoInter = infETHE;
    SSID.clear();
    seg = segNONE;
    codigo.clear();
    tipoLan = lanDHCP;
    lanIP.clear();
    lanMask.clear();
    lanGW.clear();
    lanDNS1.clear();
    lanDNS2.clear();
    usuario.clear();
    senha.clear();
    proxy = 0;
    proxy_ip.clear();
    proxy_porta = 0;
    proxy_user.clear();
    proxy_senha.clear();
}

// The bytes are made with toUtf8 because GerarXml opens the text with the UTF-8 declaration;
// another encoding here would contradict it and garble accented network names.
QByteArray TRede::AsXMLString() const
{
    TRedeW escritor(*this);
    escritor.Opcoes().IdentarXML = true;
    escritor.Opcoes().TamanhoIdentacao = 3;
    escritor.GerarXml();
    return escritor.Gerador.ArquivoFormatoXML.toUtf8();
}

void TRede::SetXMLString(const QByteArray &AValue)
{
    TRedeR leitor(*this);
    leitor.Leitor.Arquivo = SatXmlText::textoParaLeitura(AValue);
    leitor.LerXml();
}

bool TRede::LoadFromFile(const QString &AFileName)
{
    // The file is read before SetXMLString runs, so a read that raises leaves the current settings
    // untouched.
    SetXMLString(SatXmlText::lerArquivoTexto(AFileName));
    return true;
}

bool TRede::SaveToFile(const QString &AFileName, bool) const
{
    QByteArray texto = AsXMLString();
    // The test keeps a text that already ends in CRLF from getting a second one.
    if (!texto.endsWith("\r\n"))
        texto += "\r\n";
    SatXmlText::gravarArquivo(AFileName, texto);
    return true;
}

bool TRedeW::GerarXml()
{
    Gerador.LayoutArquivoTXT.clear();
    Gerador.ArquivoFormatoTXT.clear();
    Gerador.ListaDeAlertas.clear();
    // Assigned rather than appended, so a writer used twice starts afresh instead of adding a
    // second document to the first.
    Gerador.ArquivoFormatoXML = QLatin1String(SatXmlText::kDeclaracaoUTF8);
    if (Gerador.Opcoes.IdentarXML)
        Gerador.ArquivoFormatoXML += QLatin1String("\r\n");

    Gerador.wGrupo(QStringLiteral("config"));
    Gerador.wCampo(tcStr, QStringLiteral("C01"), QStringLiteral("tipoInter"), 1, 4, 1,
                   TipoInterfaceToStr(Rede.tipoInter), QStringLiteral("Tipo de interface de rede"));
    // An SSID or pass phrase left in an object whose interface is infETHE does not reach the XML,
    // so saving and loading such an object loses them.
    if (Rede.tipoInter == infWIFI) {
        Gerador.wCampo(tcStr, QStringLiteral("C02"), QStringLiteral("SSID"), 1, 32, 0, Rede.SSID,
                       QStringLiteral("Nome da rede sem fio"));
        Gerador.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("seg"), 1, 25, 0,
                       SegSemFioToStr(Rede.seg), QStringLiteral("Tipo de segurança da rede"));
        Gerador.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("codigo"), 1, 64, 0,
                       Rede.codigo, QStringLiteral("Senha de acesso à rede sem fio"));
    }
    Gerador.wCampo(tcStr, QStringLiteral("C05"), QStringLiteral("tipoLan"), 1, 8, 1,
                   TipoLanToStr(Rede.tipoLan), QStringLiteral("Tipo de rede local"));
    if (Rede.tipoLan == lanPPPoE) {
        Gerador.wCampo(tcStr, QStringLiteral("C11"), QStringLiteral("usuario"), 1, 64, 0,
                       Rede.usuario, QStringLiteral("Usuário PPPoE"));
        Gerador.wCampo(tcStr, QStringLiteral("C12"), QStringLiteral("senha"), 1, 64, 0,
                       Rede.senha, QStringLiteral("Senha PPPoE"));
    } else if (Rede.tipoLan == lanIPFIX) {
        const std::pair<const char *, const QString *> campos[] = {
            {"lanIP", &Rede.lanIP}, {"lanMask", &Rede.lanMask}, {"lanGW", &Rede.lanGW},
            {"lanDNS1", &Rede.lanDNS1}, {"lanDNS2", &Rede.lanDNS2},
        };
        // The identifiers follow the order of campos: lanIP gets C06, lanMask C07, and so on up to
        // C10 for lanDNS2, just before the C11 of usuario. Padding turns 6 into "06" and leaves 10
        // alone; reordering the rows would shift the numbers.
        int n = 6;
        for (const auto &[tag, valor] : campos)
            Gerador.wCampo(tcStr, QLatin1String("C") + QString::number(n++).rightJustified(2, QLatin1Char('0')),
                           QLatin1String(tag), 1, 15, 0, *valor,
                           QStringLiteral("Endereço de rede fixo"));
    }
    Gerador.wCampo(tcInt, QStringLiteral("C13"), QStringLiteral("proxy"), 1, 1, 1, Rede.proxy,
                   QStringLiteral("0= Não usa proxy, 1= Proxy com configuração, 2= Proxy transparente"));
    // Modes 1 and 2 both write the proxy fields; 0 leaves them out.
    if (Rede.proxy > 0) {
        Gerador.wCampo(tcStr, QStringLiteral("C14"), QStringLiteral("proxy_ip"), 1, 15, 0,
                       Rede.proxy_ip, QStringLiteral("Endereço do proxy"));
        Gerador.wCampo(tcInt, QStringLiteral("C15"), QStringLiteral("proxy_porta"), 1, 5, 0,
                       Rede.proxy_porta, QStringLiteral("Porta TCP do proxy"));
        Gerador.wCampo(tcStr, QStringLiteral("C16"), QStringLiteral("proxy_user"), 1, 64, 0,
                       Rede.proxy_user, QStringLiteral("Usuário do proxy"));
        Gerador.wCampo(tcStr, QStringLiteral("C17"), QStringLiteral("proxy_senha"), 1, 64, 0,
                       Rede.proxy_senha, QStringLiteral("Senha do proxy"));
    }
    Gerador.wGrupo(QStringLiteral("/config"));
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TRedeR::LerXml()
{
    // Cleared before the group is looked for, so a text without config leaves the defaults (wired,
    // DHCP, no proxy) and nothing survives from an earlier load.
    Rede.Clear();
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("config")).isEmpty())
        return true;
    const auto texto = [&](const char *tag) {
        return l.rCampo(tcStr, QLatin1String(tag)).toString();
    };
    bool ok = false;
    Rede.tipoInter = StrToTipoInterface(ok, texto("tipoInter"));
    Rede.SSID = texto("SSID");
    Rede.seg = StrToSegSemFio(ok, texto("seg"));
    Rede.codigo = texto("codigo");
    Rede.tipoLan = StrToTipoLan(ok, texto("tipoLan"));
    // Address, PPPoE and proxy fields are read whatever tipoLan and proxy say; the choice by mode
    // is made only when writing.
    Rede.lanIP = texto("lanIP");
    Rede.lanMask = texto("lanMask");
    Rede.lanGW = texto("lanGW");
    Rede.lanDNS1 = texto("lanDNS1");
    Rede.lanDNS2 = texto("lanDNS2");
    Rede.usuario = texto("usuario");
    Rede.senha = texto("senha");
    Rede.proxy = l.rCampo(tcInt, QStringLiteral("proxy")).toInt();
    Rede.proxy_ip = texto("proxy_ip");
    Rede.proxy_porta = l.rCampo(tcInt, QStringLiteral("proxy_porta")).toInt();
    Rede.proxy_user = texto("proxy_user");
    Rede.proxy_senha = texto("proxy_senha");
    return true;
}

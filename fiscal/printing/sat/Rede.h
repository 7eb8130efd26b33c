#pragma once

#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"

#include <QByteArray>
#include <QString>

// How the SAT device reaches the network: interface (wired or wireless), address mode (DHCP,
// PPPoE or fixed) and proxy, as the small XML document whose top group is config.

enum TTipoInterface { infETHE, infWIFI };
enum TSegSemFio { segNONE, segWEP, segWPA, segWPA2, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum TTipoLan { lanDHCP, lanPPPoE, lanIPFIX };

QString TipoInterfaceToStr(TTipoInterface t);
TTipoInterface StrToTipoInterface(bool &ok, const QString &s);
QString SegSemFioToStr(TSegSemFio t);
TSegSemFio StrToSegSemFio(bool &ok, const QString &s);
QString TipoLanToStr(TTipoLan t);
TTipoLan StrToTipoLan(bool &ok, const QString &s);

class TRede
{
public:
    TRede() { Clear(); }

    TTipoInterface tipoInter = infETHE;
    QString SSID;
    TSegSemFio seg = segNONE;
    QString codigo;             // wireless pass phrase or key
    TTipoLan tipoLan = lanDHCP;
    QString lanIP;
    QString lanMask;
    QString lanGW;
    QString lanDNS1;
    QString lanDNS2;
    QString usuario;            // PPPoE
    QString senha;
    int proxy = 0;              // 0 none, 1 with configuration, 2 transparent
    QString proxy_ip;
    int proxy_porta = 0;
    QString proxy_user;
    QString proxy_senha;

    void Clear();

    // The configuration as indented XML (UTF-8, as its declaration says).
    QByteArray AsXMLString() const;
    void SetXMLString(const QByteArray &AValue);

    // File errors raise Error.
    bool LoadFromFile(const QString &AFileName);
    bool SaveToFile(const QString &AFileName, bool ApenasTagsAplicacao = false) const;
};

// Network names and pass phrases go to the device as typed: accents and repeated blanks are
// part of them, so the writer neither removes nor collapses them.
class TRedeW
{
public:
    explicit TRedeW(const TRede &AOwner) : Rede(AOwner)
    {
        Gerador.Opcoes.RetirarAcentos = false;
        Gerador.Opcoes.RetirarEspacos = false;
    }

    TGerador Gerador;
    const TRede &Rede;
    TGeradorOpcoes &Opcoes() { return Gerador.Opcoes; }

    bool GerarXml();
};

class TRedeR
{
public:
    explicit TRedeR(TRede &AOwner) : Rede(AOwner) {}

    TLeitor Leitor;
    TRede &Rede;

    bool LerXml();
};

#pragma once

#include <QString>

// Questions about the workstation and its network. Holds no state: create, ask, free. Every
// answer has a fallback and nothing raises, except IpReverso on a failed request.
class TDadosPC_Net
{
public:
    QString Computador() const;
    QString Usuario() const;
    // The temporary folder with its trailing "/".
    QString PastaTemp() const;
    QString IpLocal() const;
    // The external address from the service of the settings ("ConfigCaminhos.ini", section
    // "Internet", key "ServicoIpExternoDetalhado"), which answers ";ip;reverse name;...".
    // "ERRO_IP" when the request fails or no service is set; empty when the answer does not
    // have that form.
    QString IpExterno() const;
    // The reverse name from the same answer; raises Error when the request fails.
    QString IpReverso() const;
    // Address of the first network card that is not the loopback, as "00-1A-2B-3C-4D-5E";
    // empty when there is none.
    QString MAC() const;
    // Volume serial of a drive ("C" is the system's root) as 8 hexadecimal digits;
    // "00000000" when the drive names no volume here.
    QString SeriaDiscoC(const QString &drive) const;
    // Sizes in bytes of the drive its first letter names ("C" only, as drive number 3);
    // -1 for a letter that names no drive, 0 for an empty text.
    qint64 TamanhoDisco(const QString &drive) const;
    qint64 TamanhoDiscoLivre(const QString &drive) const;
    qint64 TamanhoDiscoOcupado(const QString &drive) const;

private:
    QString serviceAnswer() const;
};

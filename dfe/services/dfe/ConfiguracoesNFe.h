#pragma once

#include "dfe/model/EventCodeTables.h"
#include "dfe/model/NFeCodeTables.h"
#include "dfe/services/dfe/Configuracoes.h"

// General settings of the NF-e and NFC-e: model, layout version, CSC and QR code.
class TGeralConfNFe : public TGeralConf
{
public:
    using TGeralConf::TGeralConf;
    using TGeralConf::Assign;

    // Copies the NF-e settings too (the base Assign copies only the general ones).
    void Assign(const TGeralConfNFe &Source);
    void GravarIni(IniFile &AIni) const override;
    void LerIni(const IniFile &AIni) override;

    TpcnModeloDF ModeloDF() const { return FModeloDF; }
    void SetModeloDF(TpcnModeloDF value) { FModeloDF = value; }
    // 55 for the NF-e, 65 for the NFC-e.
    int ModeloDFCodigo() const { return FModeloDF == moNFCe ? 65 : 55; }
    TpcnVersaoDF VersaoDF() const { return FVersaoDF; }
    void SetVersaoDF(TpcnVersaoDF value) { FVersaoDF = value; }
    bool AtualizarXMLCancelado() const { return FAtualizarXMLCancelado; }
    void SetAtualizarXMLCancelado(bool value) { FAtualizarXMLCancelado = value; }
    // Six digits, zero-padded ("7" gives "000007"); not a number gives "000000".
    QString IdCSC() const { return FIdCSC; }
    void SetIdCSC(const QString &value);
    QString CSC() const { return FCSC; }
    void SetCSC(const QString &value);
    TpcnVersaoQrCode VersaoQRCode() const { return FVersaoQRCode; }
    void SetVersaoQRCode(TpcnVersaoQrCode value) { FVersaoQRCode = value; }
    bool CamposFatObrigatorios() const { return FCamposFatObrigatorios; }
    void SetCamposFatObrigatorios(bool value) { FCamposFatObrigatorios = value; }
    TForcarGeracaoTag ForcarGerarTagRejeicao938() const { return FForcarGerarTagRejeicao938; }
    void SetForcarGerarTagRejeicao938(TForcarGeracaoTag value)
    {
        FForcarGerarTagRejeicao938 = value;
    }

private:
    TpcnModeloDF FModeloDF = moNFe;
    TpcnVersaoDF FVersaoDF = ve400;
    bool FAtualizarXMLCancelado = false;
    QString FIdCSC;
    QString FCSC;
    TpcnVersaoQrCode FVersaoQRCode = veqr000;
    bool FCamposFatObrigatorios = true;
    TForcarGeracaoTag FForcarGerarTagRejeicao938 = fgtNunca;
};

struct TDownloadConfNFe
{
    QString PathDownload;
    bool SepararPorNome = false;
};

// Folders of the NF-e documents, events, voidings and downloads.
class TArquivosConfNFe : public TArquivosConf
{
public:
    using TArquivosConf::TArquivosConf;
    using TArquivosConf::Assign;

    // Copies the NF-e settings too (the base Assign copies only the general ones).
    void Assign(const TArquivosConfNFe &Source);
    void GravarIni(IniFile &AIni) const override;
    void LerIni(const IniFile &AIni) override;

    // Model 55 is "NFe", 65 "NFCe", 0 the component's model.
    QString GetPathNFe(const QDateTime &Data = QDateTime(), const QString &CNPJ = QString(),
                       int Modelo = 0);
    QString GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ = QString(),
                          const QDateTime &Data = QDateTime());
    QString GetPathInu(const QString &CNPJ = QString());
    QString GetPathDownload(const QString &xNome = QString(), const QString &CNPJ = QString(),
                            const QDateTime &Data = QDateTime());

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;
    TDownloadConfNFe DownloadNFe;
};

class TConfiguracoesNFe : public TConfiguracoes
{
public:
    explicit TConfiguracoesNFe(TTucaDFe *AOwner = nullptr);
    using TConfiguracoes::Assign;

    // Copies the NF-e settings too.
    void Assign(const TConfiguracoesNFe &Source);

    TGeralConfNFe &Geral() const { return static_cast<TGeralConfNFe &>(*FGeral); }
    TArquivosConfNFe &Arquivos() const { return static_cast<TArquivosConfNFe &>(*FArquivos); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};

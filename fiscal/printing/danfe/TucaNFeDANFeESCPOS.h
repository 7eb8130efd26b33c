#pragma once

#include "fiscal/printing/danfe/NFeDANFEClass.h"
#include "dfe/services/nfe/TucaNFe.h"

#include <QPointer>
#include <QStringList>

class TEventoNFe;
class TNFe;
#include "platform/devices/TucaPosPrinter.h"

// The DANFCe of an NFC-e on a thermal receipt printer: the receipt is written as tagged lines
// into the printer's buffer and printed. It also prints the cancellation receipt of an event
// and free text reports.
class TTucaNFeDANFeESCPOS : public TTucaNFeDANFCEClass
{
public:
    explicit TTucaNFeDANFeESCPOS(QObject *AOwner = nullptr);

    TTucaPosPrinter *PosPrinter() const { return FPosPrinter; }
    void SetPosPrinter(TTucaPosPrinter *AValue) { FPosPrinter = AValue; }

    void ImprimirDANFE(const TNFe *NFE = nullptr) override;
    void ImprimirDANFEResumido(const TNFe *NFE = nullptr) override;
    void ImprimirDANFECancelado(const TNFe *NFE = nullptr) override;
    void ImprimirEVENTO(const TNFe *NFE = nullptr) override;
    void ImprimirRelatorio(const QStringList &ATexto, int AVias = 1, bool ACortaPapel = true,
                           bool ALogo = true);

private:
    void VerificarPosPrinter();
    void GerarDANFCe(const TNFe *NFE, bool resumido);
    void GerarCabecalho();
    void GerarTituloDANFCe();
    void GerarItens();
    void GerarTotais();
    void GerarPagamentos();
    void GerarConsultaChave();
    QString CalcularConteudoQRCode();
    QStringList GerarConsumidor(bool lateral);
    QStringList GerarIdentificacaoNFCe(bool lateral);
    void GerarInformacoesFisco();
    QStringList GerarMensagemFiscal(QChar pad);
    QStringList GerarQRCode(const QString &conteudo, bool comProtocolo);
    void GerarInformacoesComplementares();
    void GerarTributos();
    void GerarRodape();
    void GerarCabecalhoEvento();
    void GerarJustificativaCorrecao();

    void linha(const QString &texto);
    void linhas(const QStringList &textos);
    int colunas() const;

    QPointer<TTucaPosPrinter> FPosPrinter;
    const TNFe *FpNFe = nullptr;
    TEventoNFe *FpEvento = nullptr;
};

#pragma once

#include "fiscal/printing/sat/TucaSATExtrato.h"

#include <QPointer>

#include "platform/devices/TucaPosPrinter.h"

// The extrato on a thermal receipt printer: tagged lines written into the printer's buffer,
// then printed. It also gives the full receipt as plain text for the MF-e's fiscal answer.
class TTucaSATExtratoESCPOS : public TTucaSATExtratoClass
{
public:
    explicit TTucaSATExtratoESCPOS(QObject *AOwner = nullptr);

    TTucaPosPrinter *PosPrinter() const { return FPosPrinter; }
    void SetPosPrinter(TTucaPosPrinter *AValue) { FPosPrinter = AValue; }
    // One access-key barcode, or two halves; rAuto chooses by the printer.
    TAutoSimNao ImprimeChaveEmUmaLinha = rAuto;

    void ImprimirExtrato(TCFe *ACFe = nullptr) override;
    void ImprimirExtratoResumido(TCFe *ACFe = nullptr) override;
    void ImprimirExtratoCancelamento(TCFe *ACFe = nullptr, TCFeCanc *ACFeCanc = nullptr) override;

    // The full receipt as plain text (no tags, no QR code); raises ETucaSATErro without a
    // document.
    QString GerarImpressaoFiscalMFe(TCFe *ACFe = nullptr);

private:
    void ativar();
    void gerarCompleto(bool resumido);
    void gerarCabecalho(bool cancelamento);
    void gerarItens();
    void gerarTotais(bool cancelamento);
    void gerarPagamentos();
    void gerarObsFisco();
    void gerarEntrega();
    void gerarObsContribuinte(bool resumido);
    void gerarRodape(bool cancelamento);
    void gerarDadosCancelamento();
    void gerarSistemaECorte();
    void imprimir();

    void linha(const QString &texto);
    void linhas(const QStringList &textos);
    bool qrLateral() const;
    bool logoLateral() const;
    QString barrasTag() const;
    void barrasChave(const QString &chave, bool testarLargura);
    QString qrTag(const QString &conteudo) const;
    void qrLateralComTexto(const QString &conteudo, const QStringList &texto);
    QString enderecoEmitente() const;

    QPointer<TTucaPosPrinter> FPosPrinter;
};

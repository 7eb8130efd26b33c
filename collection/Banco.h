#pragma once

#include "collection/BancoClass.h"

#include <memory>

// The bank selector of a boleto component: TipoCobranca chooses the bank layout, and the
// selector's properties and operations forward to the layout chosen. Changing the bank
// replaces the layout object, so values adjusted on the old one are lost: choose the bank
// first, adjust afterwards.
class TTucaBanco
{
public:
    // The owner must be the boleto component ("Aowner deve ser do tipo TTucaBoleto").
    explicit TTucaBanco(TTucaBoleto *owner);
    ~TTucaBanco();
    TTucaBanco(const TTucaBanco &) = delete;
    TTucaBanco &operator=(const TTucaBanco &) = delete;

    TTucaBoleto *TucaBoleto() const { return m_boleto; }
    TTucaBancoClass *BancoClass() const { return m_layout.get(); }

    TTucaTipoCobranca TipoCobranca() const { return m_tipoCobranca; }
    void setTipoCobranca(TTucaTipoCobranca value);

    // Identity comes only from the layout chosen: there are no writers.
    int Numero() const { return m_layout->Numero; }
    int Digito() const { return m_layout->Digito; }
    QString Nome() const { return m_layout->Nome; }
    int NumeroCorrespondente() const { return m_layout->NumeroCorrespondente; }
    int TamanhoAgencia() const { return m_layout->TamanhoAgencia; }
    int TamanhoConta() const { return m_layout->TamanhoConta; }
    int TamanhoCarteira() const { return m_layout->TamanhoCarteira; }
    QString CodigosMoraAceitos() const { return m_layout->CodigosMoraAceitos; }
    QString CodigosGeracaoAceitos() const { return m_layout->CodigosGeracaoAceitos; }

    // Adjustable on the current layout.
    int TamanhoMaximoNossoNum() const { return m_layout->TamanhoMaximoNossoNum; }
    bool NossoNumeroNumerico400() const { return m_layout->NossoNumeroNumerico400; }
    void setTamanhoMaximoNossoNum(int v) { m_layout->TamanhoMaximoNossoNum = v; }
    int LayoutVersaoArquivo() const { return m_layout->LayoutVersaoArquivo; }
    void setLayoutVersaoArquivo(int v) { m_layout->LayoutVersaoArquivo = v; }
    int LayoutVersaoLote() const { return m_layout->LayoutVersaoLote; }
    void setLayoutVersaoLote(int v) { m_layout->LayoutVersaoLote = v; }
    int CasasDecimaisMoraJuros() const { return m_layout->CasasDecimaisMoraJuros; }
    void setCasasDecimaisMoraJuros(int v) { m_layout->CasasDecimaisMoraJuros = v; }
    const QStringList &OrientacoesBanco() const { return m_layout->OrientacoesBanco; }
    void setOrientacoesBanco(const QStringList &lines) { m_layout->OrientacoesBanco = lines; }

    // The caller's text when one was written, else the bank's own.
    QString LocalPagamento();
    void setLocalPagamento(const QString &value);

    // Forwarders to the current layout (slots of TTucaBancoClass).
    QString TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo);
    TTucaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia);
    QString TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo);
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo);
    TTucaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia);
    QString TipoOcorrenciaToCodRemessa(TTucaTipoOcorrencia tipo);
    QString CalcularDigitoVerificador(const TTucaTitulo &titulo);
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio);
    QString MontarCampoCarteira(const TTucaTitulo &titulo);
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo);
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo);
    QString MontarCodigoBarras(const TTucaTitulo &titulo);
    QString MontarLinhaDigitavel(const QString &codigoBarras, const TTucaTitulo &titulo);
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa);
    QString GerarRegistroHeader240(int numeroRemessa);
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa);
    QString GerarRegistroTransacao240(const TTucaTitulo &titulo);
    void GerarRegistroTrailler400(QStringList &aRemessa);
    QString GerarRegistroTrailler240(const QStringList &aRemessa);
    void LerRetorno400(const Cnab::ReturnFile &aRetorno);
    void LerRetorno240(const Cnab::ReturnFile &aRetorno);
    QString CalcularNomeArquivoRemessa();
    bool ValidarDadosRetorno(const QString &aAgencia, const QString &aContaCedente,
                             const QString &aCNPJCPF = QString(), bool aValidaCodCedente = false);

private:
    TTucaBoleto *m_boleto;
    TTucaTipoCobranca m_tipoCobranca = TTucaTipoCobranca::cobNenhum;
    std::unique_ptr<TTucaBancoClass> m_layout;
    QString m_localPagamento;
};

#pragma once

#include "core/Base.h"

class LookupCombo;
class PathEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QGroupBox;
class RadioGroup;

// The workstation's settings file "ConfigCaminhos.ini" (program folder): receipt printers,
// the tax codes of counter sales, invoice and bank-file folders, the SAT equipment, the
// external-sales defaults, the real-estate folders and the label printer. The file is read
// into the controls when the screen shows and on "Cancelar", and every key is written on
// "Salvar".
class TfConfiguracoesLocais : public TfBase
{
    Q_OBJECT
public:
    explicit TfConfiguracoesLocais(QWidget *owner = nullptr);

    // The controls of one receipt printer (the second has no cutter lines).
    struct Impressora
    {
        RadioGroup *rgModelo = nullptr;
        QLabel *imgImpressora = nullptr;
        QComboBox *cbPorta = nullptr;
        QComboBox *cbPortaAutenticacao = nullptr;
        QLineEdit *edtAutenticacao = nullptr;
        QCheckBox *chkUsarAutenticacao = nullptr;
        QTabWidget *pgcImpressora = nullptr;
        QWidget *tsMP20 = nullptr, *tsMP2500 = nullptr, *tsDR700 = nullptr;
        QLineEdit *edtTextoAutenticacao = nullptr;
        QPushButton *btnAutenticarDocumento = nullptr, *btnStatusMP20 = nullptr;
        QPlainTextEdit *memoStatusMP20 = nullptr;
        QLineEdit *edtTextoMP2500 = nullptr;
        QPushButton *btnImprimirTextoMP2500 = nullptr, *btnStatusMP2500 = nullptr;
        QSpinBox *seLinhas = nullptr;
        QPushButton *btnStatusDR700 = nullptr;
        PathEdit *edtArquivoDR700 = nullptr;
        QPushButton *btnImprimirArquivoDR700 = nullptr;
        QLineEdit *edtTextoDR700 = nullptr;
        QPushButton *btnImprimirTextoDR700 = nullptr, *btnChamaDaruma = nullptr;
    };

    QString sArquivoIni;
    QTabWidget *pgcConfiguracoes;
    QWidget *tabCupomVenda, *tabNFe, *tabImpressoras, *tab2Impressora, *tabCobranca,
        *tabImobiliaria, *tabImpEtiqueta;

    // Cupom Venda
    LookupCombo *dblID_ICMS;
    QLineEdit *edtID_ICMS;
    LookupCombo *dblID_CFOP;
    QLabel *lblDescricaoCFOP;
    QCheckBox *chk2ViasNaoFiscal, *chk3ViasNaoFiscal;
    QGroupBox *gbVendasExternas;
    LookupCombo *dblVendedor, *dblFormaPagto;
    QCheckBox *chkFixaFormaPagto, *chkPermiteDesconto, *chkPermiteAcrescimo;
    QLineEdit *edtNumOrcamento;
    // NF-e
    PathEdit *edtDiretorioNFe;
    QGroupBox *gbSAT, *gbConfigVinco;
    QCheckBox *chkUsarSAT;
    LookupCombo *dblID_SAT;
    PathEdit *edtCaminhoDLL;
    QLineEdit *edtIdKeyEmpresa, *edtIdKeySatCancel;
    QPushButton *btnTestarSAT;
    // Printers
    RadioGroup *rgMarcaModeloImpressora, *rgMarcaModeloImpressora2;
    Impressora Impressora1, Impressora2;
    // Cobrança
    PathEdit *edtDirRemessa, *edtDirRetorno;
    // Imobiliária
    PathEdit *edtModelosBase, *edtCaminhoDocs, *edtCaminhoImovel;
    // Label printer
    QComboBox *cbModeloEtq, *cbDPI, *cbPortaEtq, *cbBackFeed;
    QCheckBox *chkLimparMemoria;
    QLineEdit *edtTemperatura, *edtVelocidade, *edtAvanco, *edtCopias;
    QPushButton *btnEtqSimples, *btnEtq3Colunas, *btnEtqBloco;

public slots:
    void FormShow();
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void rgMarcaModeloImpressoraClick();
    void rgMarcaModeloImpressora2Click();
    void MostraImpressoraSelecionada();
    void MostraImpressoraSelecionada2();
    void tabNFeShow();
    void btnTestarSATClick();
    void btnEtqSimplesClick();
    void btnEtq3ColunasClick();
    void btnEtqBlocoClick();

    // The printer tests, on the port chosen in the printer's combo (saved or not).
    void AutenticarDocumento(const Impressora &imp);
    void StatusMP20(const Impressora &imp);
    void ImprimirTextoMP2500(const Impressora &imp);
    void StatusMP2500(const Impressora &imp);
    void StatusDR700(const Impressora &imp);
    void ImprimirArquivoDR700(const Impressora &imp);
    void ImprimirTextoDR700(const Impressora &imp);
    void ChamaSistemaDaruma();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCupomVenda();
    QWidget *buildNFe();
    QWidget *buildImpressora(Impressora &imp, const QString &sufixo);
    QWidget *buildCobranca();
    QWidget *buildImobiliaria();
    QWidget *buildImpEtiqueta();
    void mostraImpressora(const Impressora &imp);
    // The MP-2500's library sequence; print adds the text and the cut.
    void sequenciaMP2500(const Impressora &imp, bool imprimir);
    QString ler(const QString &secao, const QString &chave) const;
    void gravar(const QString &secao, const QString &chave, const QString &valor) const;
    bool m_shown = false;
};

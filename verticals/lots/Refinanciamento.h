#pragma once

#include "core/FormBaseDialogo.h"

#include <QDate>

#include <functional>

class ClientDataSet;
class DataGrid;
class DecimalEdit;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// What the refinancing dialog hands to the run that pays the chosen instalments and replaces
// the rest of the contract by the new ones.
struct DadosRefinanciamento
{
    double valorPago = 0;       // the payment without IGP-M
    QString quadraLote;
    QString nomeCliente;
    int parcelaApartir = 0;
    int idCliente = 0, idVendedor = 0;
    QString numDocumento;
    int idTipoDocumento = 0;
    int idEmpresa = 0, idUsuario = 0;
    int diaFixo = 10;
    QDate primeiroVencto;
    double valorParcelasNovas = 0;
    double valorUltimaParcela = 0; // the last new instalment, which carries the cents left
    int parcelasRestantes = 0;  // the number of new instalments
    int parcelaDe = 0;          // the contract's instalment count
    int numNota = 0;
    double indiceIGPM = 0;      // 1 + IGP-M / 100
    double taxaJuros = 0;
    double valorPresente = 0;
    double saldoDevedor = 0;
    double coeficiente = 0;
    double parcelaIGPM = 0;     // the IGP-M on the payment, paid at once
    double igpmAplicado = 0;
    int parcelaFimBaixa = 0;    // the last instalment paid now (the chosen row)
    int numNovaParcela = 1;     // the number of the first new instalment
    // The Price table rows paid now: instalment number, receivable id, instalment, interest,
    // amortisation.
    struct Linha
    {
        int id = 0, parcela = 0;
        QDate vencimento;
        double prestacao = 0, juros = 0, amortizacao = 0, saldoDevedor = 0, somaAmortizado = 0;
    };
    QList<Linha> baixa;
    // Every instalment of the contract the table was worked out from (those paid now and those
    // the new series replaces), with the balance it owed then.
    struct Aberta
    {
        int id = 0, parcela = 0;
        double saldo = 0;
    };
    QList<Aberta> abertas;
};

// "Refinanciamento": the rest of a land-lot contract laid out as a Price table at the lot's
// rate; the user picks the instalment up to which the customer pays the accumulated
// amortisation now, and the rest of the present value becomes new equal instalments. The
// opener filters the receivables module's open-receivables list to the contract and positions
// it on the first open instalment before showing it. It writes receivables (the new instalments):
// it opens, and refinances, only with the receivables' right to insert, whoever opens it.
class TfrmRefinanciamento : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmRefinanciamento(QWidget *owner = nullptr);

    // The run the dialog hands over to (the refinancing run of the receivables); true when it
    // confirmed. Registered by that module.
    using Processar = std::function<bool(const DadosRefinanciamento &, QWidget *owner)>;
    static Processar &processar();

    QLabel *LMensagem, *lblCliente, *lblParcelaDe, *lblEmpreendimento, *lblQuadra, *lblLote,
        *lbl_DataIGPM;
    DecimalEdit *EditValorFinanciado, *EditValorParcela, *EditTaxaDeJuros, *EditValorPresente,
        *edtValorPago, *edtValorPago_IGPM, *edtSaldoDevedor, *edtTaxaAplicar, *edtCoeficiente,
        *EditVPL, *EditTotalRefinanciamento, *edtTaxaIGPM, *edtTaxaUlt_IGPM;
    QLineEdit *EditParcelaApartir, *EditParcelasRestante, *edtAnoMesIGPM_Aplicado;
    QDateEdit *edtPrimeiroVencto;
    QSpinBox *edtDiaFixo;
    QToolButton *sbSomarIGPM, *sbAplicaIGMP, *sbAplicaTaxaJuros;
    QPushButton *BitBtn3, *BitBtn1, *BitBtn4;
    DataGrid *DBGrid1;
    ClientDataSet *cdsPrice;

    int iID_Usuario = 0;
    int iID_TipoDocumento = 0;
    QString sNomeCliente;
    int id_Empreendimento = 0;
    QString sQuadra, sNumero_Lote;
    int iNum_Nota_Lancamento = 0, iID_Cliente = 0, iID_Empresa = 0;
    int iParcela_De_geral = 0;
    int iParcelaRestante = 0;
    int iPrimeira_Parcela_LoteAberto = 0;
    // The count of new instalments the last row choice (or total) proposed; keeping it keeps
    // the contract's numbering.
    int iQtdParcelasLembrada = 0;
    // Whether "Refinanciar" ran and confirmed.
    bool bConfirmar = false;

    int parcelaApartir() const;
    int parcelasRestante() const;

public slots:
    void FormShow();
    void EditParcelaApartirExit();
    void DBGrid1CellClick();
    void RecalcularParcelasFuturas();
    void Aplicar_IGPM_Informado();
    void sbSomarIGPMClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void CalcularVPL_Amortizacao();
    void Preencher_Tabela_Price();
    void AtualizarSaldoRestante();
    void Aplicar_Taxa_IGPM();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Processar_Refinanciamento();
    bool m_mostrado = false;
    double m_ultimaParcela = 0;
};

// The receivable columns a refinancing keeps in its backup and puts back when it is undone.
inline QString colunasReceberCopiadas()
{
    return QStringLiteral(
        "ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
        "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
        "NUM_DOCUMENTO, DT_ULT_PAGTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
        "QTD_PAGTOS, ANTECIPADO, TOTAL_OUTROS, DIAS_PG, INDICE_REAJUSTE, VALOR_ORIGINAL, OBS, "
        "IND_QUITADO, MES_ANO_REAJUSTE, GEROUBOLETO, TITULOENVIADO, ID_BANCO_CONTA, DATA_ENVIO, "
        "NOSSONUMERO, NUMARQREMESSA, DATADEFINIUTITULO, LT_ENTRADA, LT_REAJUSTE_IGPM, "
        "TOTAL_HONORARIOS, JUROS_ACORDO, OUTROS_ACORDO");
}

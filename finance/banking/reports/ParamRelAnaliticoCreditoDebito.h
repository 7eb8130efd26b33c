#pragma once

#include "core/FormBaseParamRelatorio.h"

class ClientDataSet;
class QCheckBox;
class QLabel;
class RadioGroup;

// "Parâmetros para o Relatório Analítico - Créditos/Débitos": where the company's money came
// from and went in a period, by payment type (sales, receivable and returned-cheque receipts;
// invoice and other payables paid), each split into what passed the cash drawer and what is
// only expected, with the open positions of receivables, customer cheques and payables on
// today's date; or the detailed listing screen.
class TfParamRelAnaliticoCreditoDebito : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelAnaliticoCreditoDebito(QWidget *owner = nullptr);

    QLabel *Label3, *Label4;
    QCheckBox *cboxCreditoCupomVenda, *cboxCreditoContasAReceber,
        *cboxCreditoPagtoChequeDevolvido, *cboxDebitoFaturasNotas, *cboxDebitoContasDiversas;
    RadioGroup *rgTipoRel;
    // One row per payment type and group, in memory only.
    ClientDataSet *cdsAnaliticoLocal;

    // The open positions on today's date.
    double dContaReceber_TotalVencido = 0, dContaReceber_TotalVencer = 0;
    double dChequePre_TotalVencido = 0, dChequePre_TotalVencer = 0,
           dChequePre_TotalVencerRepassado = 0, dChequePre_TotalVencerAntecipado = 0,
           dChequePre_TotalDevolvido = 0, dChequePre_TotalDevolvidoQuitado = 0,
           dChequePre_TotalDevolvidoSaldo = 0;
    double dContaPagar_TotalVencido = 0, dContaPagar_TotalVencer = 0;
    int iContaReceber_Qtd = 0, iContaPagar_Qtd = 0, iChequePre_Qtd = 0;

    void GerarConsultaSQL();
    void PreencherXML(int iID, const QString &sOperacao, const QString &sGrupo,
                      const QString &sTipoPagamento, const QString &sSinal, double fValorCredito,
                      double fValorDebito, double fValorFuturo);
    // Today's date of the open positions (the clock of the client module).
    QDate hoje() const;

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbCancelarClick() override;

private:
    void PosicoesEmAberto();
};

#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QVector>

namespace Settlement {
class CreditoNaoIdentificado;
}

class LookupCombo;
class QDateEdit;
class QProgressBar;
class RadioGroup;

// "Pagar / Baixar Contas à Receber (Amortização)": pays a land-lot contract's open
// instalments from a start instalment on at their present value. Every instalment gets a
// payment row for its own discounted value (the difference to its value as discount, or as
// interest where the IGP-M raised it), and the whole amount is posted once into the user's
// cash book or as a credit on a bank account's statement. The marking, the audit row, the
// cash movement, the statement row with its day's balance and every payment are written
// together: a failure leaves none of them.
class TfLancamentosAReceberBaixa_LotesQuitar : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceberBaixa_LotesQuitar(QWidget *owner = nullptr);

    bool bQuitar = true;
    int iNum_Nota_Lancamento = 0;
    int iParcela_APartir = 0;
    int iParcelasRestantes = 0;
    double dValorParcela_Hoje = 0;
    double dTaxaJuros = 0;
    double dValor_Presente_Total = 0;
    QString sQuadraLote;
    QString sNomeCliente;

    QDateEdit *JvDBDateEditPagamento;
    LookupCombo *dblTipoPagamento;
    RadioGroup *rgTipoParam;
    QWidget *pBancoExtrato;
    LookupCombo *dblBancoConta, *dblPlanoConta;
    QProgressBar *Gauge;

    // The value each instalment is paid at, by instalment number: instalment n - j + 1 gets
    // the present value of j instalments less that of j - 1, so the last is discounted by one
    // period and the start by n - start + 1; a total above their sum (the IGP-M) falls on the
    // start instalment.
    static QVector<double> Calcular_Tabela_Amortizacao(int parcelas, int aPartir, double valor,
                                                       double taxa, double total);

public slots:
    void FormShow() override;
    void rgTipoParamClick();
    void bbGravarClick() override;

private:
    // The contract's open instalments from the start on, with its instalment count.
    struct Parcela
    {
        int id;
        int numero;
        int parcelaDe;
        double saldo;
        QDate vencimento;
        QString numDocumento;
        int idCliente;
        int idEmpresa;
    };
    // The contract's instalments from the start one on; with `travar`, their rows held until
    // the settlement commits.
    QList<Parcela> parcelasAbertas(bool travar = false) const;
    bool quitar(const QList<Parcela> &parcelas, int parcelasContrato,
                Settlement::CreditoNaoIdentificado &credito);
};

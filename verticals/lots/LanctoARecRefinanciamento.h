#pragma once

#include "core/FormBaseLancamentos.h"
#include "verticals/lots/Refinanciamento.h"

#include <QDate>

namespace Settlement {
class CreditoNaoIdentificado;
}

class DecimalEdit;
class LookupCombo;
class QComboBox;
class QDateEdit;
class QProgressBar;
class RadioGroup;

// "Baixa de Refinanciamento": carries out a refinancing worked out by the refinancing dialog.
// In one transaction it records the refinancing, pays each instalment of the chosen range at
// its amortisation (its interest as discount) with its own cash-book entry or statement
// credit, marks and tags the range, keeps a copy of the contract's open instalments, deletes
// the unpaid ones from the last paid on, creates the new monthly instalments on a fixed day
// and the IGP-M instalment, paid at once. A failure anywhere leaves nothing written.
class TfLanctoARecRefinanciamento : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLanctoARecRefinanciamento(QWidget *owner = nullptr);

    // What the refinancing dialog worked out.
    DadosRefinanciamento dados;

    QDateEdit *JvDBDateEditPagamento;
    LookupCombo *dblTipoPagamento, *dblTipoDocumento;
    RadioGroup *rgTipoParam;
    QWidget *pBancoExtrato;
    LookupCombo *dblBancoConta, *dblPlanoConta;
    DecimalEdit *EditParcelaIGPM;
    QComboBox *cboxTipoDeDocumento;
    QLabel *lblProgresso;
    QProgressBar *Gauge;

    // The pause that lets the progress texts be read as the run starts (tests set 0).
    static inline int pausaMs = 500;

    // The next due date on the fixed day of the month after the previous one.
    static QDate ProcessaAnalisaDataFutura(int diaFixo, const QDate &anterior);

    // Registers the dialog as the refinancing dialog's run.
    static bool executar(const DadosRefinanciamento &dados, QWidget *owner);

public slots:
    void FormShow() override;
    void rgTipoParamClick();
    void bbGravarClick() override;

private:
    void progresso(const QString &texto);
    void processar();
    // One payment row of a receivable and its totals.
    // Its key.
    int BaixarParcela_Vencimento(double valor, double desconto, int idReceber, int idMovimento,
                                 int idCaixa, const QDate &vencimento);
    // A statement credit of the chosen account and its link to the refinancing.
    void Lancar_Conta_Banco(double valor, const QString &descricao, const QString &documento,
                            int idRefinanciamento);
    // The cash-book entry of a paid instalment (0: the IGP-M one); through the bank its
    // amount goes to a statement credit instead. What a return's unidentified credit the run
    // took covers of it comes in no more: that part, taken from the credit, is answered.
    double lancar(double valor, int parcela, int idRefinanciamento, int &idMovimento,
                  int &idCaixa);
    void GerarContasAReceber(int idRefinanciamento);

    QList<int> m_tiposDocumento;
    // The unidentified credit the run takes, while it runs.
    Settlement::CreditoNaoIdentificado *m_credito = nullptr;
};

#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QList>
#include <QVariant>

class ClientDataSet;
class DecimalEdit;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QWidget;

// "Antecipação de Recebiveis": the gross value a batch of cheques or titles took to the bank,
// the net the bank paid and the chart-of-accounts entry of the difference, one row per
// company, account, date and kind. The caller positions cdsAntecipacao_Recebiveis on the
// stored row (bInserir when there is none) and fills the visible texts before showing it.
class TfAntecipacaoRecebeiveis : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfAntecipacaoRecebeiveis(QWidget *owner = nullptr);

    QString sTipo_Recebivel;
    int iID_Empresa = 0;
    int iID_BancoConta = 0;
    int iID_Plano_Conta = 0;

    DecimalEdit *EditValorBruto;
    DecimalEdit *EditValorLiquido;
    DecimalEdit *edtValorLiquidoCalculado;
    QComboBox *DBLboxPlano_Contas;
    QLabel *lblConta, *lblAgencia, *lblBanco, *lblCorrentista;
    QDateEdit *dtpDataAntecipacao;
    QPlainTextEdit *DBMemoObs;

    // The operation whose totals the dialog asks for.
    struct Operacao
    {
        QString mensagem;        // "DEPÓSITO DE CHEQUES." ...
        QString tipo;            // "CHEQUE DEPOSITADO" ...
        int idBancoConta = 0;
        QDate data;
        double bruto = 0;
        double liquidoCalculado = 0;
        // The chart-of-accounts entry proposed; below 0 takes the stored row's (none for a
        // new row).
        int idPlanoConta = -1;
    };
    // Positions the stored row of the operation (or prepares a new one), fills the dialog and
    // shows it modally. True when the user saved the totals.
    static bool ConfirmarTotais(const Operacao &operacao, QWidget *owner);

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};

// The writing steps the deposit, cheque anticipation and title anticipation screens share.
namespace OperacaoBancaria {

struct Comando
{
    QString sql;
    QVariantList parametros;
};

// Applies the pending rows of `linhas` and runs `comandos` (the flags of the items) as one
// unit: a refused row leaves no flag set. Empty on success, else the database's message.
QString gravar(ClientDataSet *linhas, const QList<Comando> &comandos);
// Takes one item out of its operation: the delete, the audit row (action "D" on `tabela`
// with `auditoria`) and the flag go together or not at all. Empty on success, else the
// database's message.
QString estornar(const Comando &exclusao, const Comando &marca, const QString &auditoria,
                 const QString &tabela, int idUsuario);
// Every data column of the current row as name, ":", value and " | ".
QString textoAuditoria(const ClientDataSet *ds);

} // namespace OperacaoBancaria

#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <functional>
#include <utility>
#include <QList>
#include <QVariant>

class ClientDataSet;
class DecimalEdit;
class QComboBox;
class QDateEdit;
class QLabel;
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
// The delete and the flag that take one item (by id) out of its operation.
using ComandosEstorno = std::function<std::pair<Comando, Comando>(int id)>;
// Takes the current row of `ds`, or every row when `todos`, out of its operation through
// estornar(), one item at a time: a refused item is reported and the others still go.
void estornarLinhas(ClientDataSet *ds, bool todos, const ComandosEstorno &comandos,
                    const QString &tabela, int idUsuario);

// Lists the company's accounts of cdsBanco_Conta (already selected) in `conta` by number,
// the id as data, none chosen and without telling anyone.
void listarContas(QComboBox *conta);
// The branch, holder and bank of the account chosen in `conta`; blank without one.
void mostrarConta(const QComboBox *conta, QLabel *agencia, QLabel *correntista, QLabel *banco);

// The marks of the items a new operation takes: "xCheck" holds "S" on a marked row and
// "xValor" what that row adds to the marked `total`; `quantidade` counts the marked rows.
// Flips the mark of grid row `linha` (the current row when below 0). False when there is no
// row to mark, and then nothing changes.
bool alternarMarca(ClientDataSet *ds, int linha, double &total, int &quantidade);
// Marks or clears every row; the totals start again from nothing.
void marcarTodos(ClientDataSet *ds, bool marcar, double &total, int &quantidade);
// Flips the mark of every row.
void inverterMarcas(ClientDataSet *ds, double &total, int &quantidade);

// The sums of the items listed for an operation: their count, the gross, the net once the
// bank's interest (column `campoJuros`, absent counting as 0) is taken and that interest.
struct Somas
{
    int quantidade = 0;
    double bruto = 0, liquido = 0, juros = 0;
};
Somas somar(const ClientDataSet *ds, const QString &campoJuros);
// The interest as a share of the gross and in money, for the interest label.
QString textoJuros(double juros, double bruto);

} // namespace OperacaoBancaria

#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QList>
#include <optional>

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QSpinBox;

// "Alterar vários contas a receber": filters receivables, marks some and gives them all a new
// due date (or only a new day of the month), value, document number or document type. The
// marked rows change together in one transaction: a failure leaves every row as it was.
class TfAlterarVariosCR : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfAlterarVariosCR(QWidget *owner = nullptr);

    // What the save writes into every marked receivable; empty parts change nothing.
    struct Alteracao
    {
        QDate vencimento{};
        std::optional<int> fixarDia{}; // a day past the month's end takes its last day
        double valor = 0;            // 0 leaves the value
        QString numDocumento{};
        int idTipoDocumento = 0;     // 0 leaves the type
    };
    // The new due date of a row due on `atual`.
    static QDate novoVencimento(const QDate &atual, const Alteracao &a);
    // Applies the change to the receivables given, all or none; false (after the message)
    // when it failed.
    static bool aplicar(const QList<int> &ids, int idEmpresa, const Alteracao &a);

    QDateEdit *edtDtInicio, *edtDtFim;
    QLineEdit *edtCodCliente;
    QComboBox *cboxFiltroSaldo, *cboxFiltro;
    QLineEdit *edtFiltroNumDoc;
    DataGrid *GridMarcar;
    QDateEdit *edtNovoVencimento;
    QCheckBox *chkFixarDia;
    QSpinBox *spnDia;
    QLineEdit *edtValorParcela, *edtNumDocumento;
    QComboBox *cboxTipoDocumento;
    QProgressBar *Gauge;
    QPushButton *bbLocalizar, *sbMTodos, *sbDTodos, *sbInverter;
    QPushButton *bbLocalizaCliente, *LabelCliente; // the customer lookup and "( * ) Para Todos"
    QLabel *lblNomeCliente;

public slots:
    void FormShow() override;
    void bbLocalizarClick();
    void bbLocalizaClienteClick();
    void LabelClienteClick();
    void bbGravarClick() override;
    void sbMTodosClick();
    void sbDTodosClick();
    void sbInverterClick();
    void GridMarcarCellClick(int row);

private:
    QList<int> m_tipos; // document-type IDs parallel to both lists
    void MarcarDesmarcarTodos(bool marcar);
};

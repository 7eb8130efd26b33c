#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace NFe {
class TNFe;
}

// "Gerar Arquivo txt de Integração com o Sefaz de várias notas fiscais": one NF-e TXT, for the
// outside integration program, that gathers the validated sales of one customer not yet sent
// (marked in the list). The sales get the number and series of that NF-e and the situation
// "Integra txt" together, once the file is written; a copy of the file goes to the fiscal
// archive.
class TfrmGerarTXTVariasNotas : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmGerarTXTVariasNotas(QWidget *owner = nullptr);
    ~TfrmGerarTXTVariasNotas() override;

    QDateEdit *edtDataInicial, *edtDataFinal;
    QLineEdit *edtCliente;
    QToolButton *bbLocalizaCliente;
    QLabel *LabelCliente, *lblNomeCliente;
    QPushButton *bbLocalizar, *bbGravar, *bbCancelar;
    QToolButton *sbMTodos, *sbDTodos, *sbInverter;
    DataGrid *Grid;

public slots:
    void FormShow();
    void bbLocalizaClienteClick();
    void LabelClienteDblClick();
    void bbLocalizarClick();
    void bbGravarClick();
    void bbCancelarClick();
    void GridCellClick(int row);
    void sbMTodosClick();
    void sbDTodosClick();
    void sbInverterClick();
    void MarcarDesmarcarTodos(bool marcar);
    void MarcarDesmarcarInverter();
    void Acao_Marcacao();
    void GerarTXTVariasNotas();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clienteInformado();
    // Fills the model with every marked sale under this number; false when none is marked.
    bool montarModelo(NFe::TNFe &modelo, const QString &numero, const QString &serie,
                      QList<int> &vendas);
};

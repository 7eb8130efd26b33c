#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;
class QTimer;

// Picks the company to work with when the database holds several: on close, the current row
// of DMClient->cdsEmpresaConsulta is the choice. Cancelling ends the program.
class TfSelecionarEmpresas : public QDialog
{
    Q_OBJECT
public:
    explicit TfSelecionarEmpresas(QWidget *owner = nullptr);

    DataGrid *Grid;
    QPushButton *bbSelecionar;
    QPushButton *bbCancelar;
    QTimer *TimerAtualizaTela;

public slots:
    void FormShow();
    void bbSelecionarClick();
    void bbCancelarClick();
    void GridDblClick();
    void TimerAtualizaTelaTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
};

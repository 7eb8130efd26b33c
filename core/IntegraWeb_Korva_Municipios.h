#pragma once

#include <QDialog>

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Consulta On-line - Cidades": searches the maker's municipalities by name and adds the
// chosen one to the local municipality table when no municipality of that name is there.
class TfIntegraWeb_Korva_Municipios : public QDialog
{
    Q_OBJECT
public:
    explicit TfIntegraWeb_Korva_Municipios(QWidget *owner = nullptr);

    bool bAcho = false; // the grid holds rows that may be added

    QLabel *lblTitulo;
    QLabel *lblPrompt;
    QLineEdit *medt_Pesquisa;
    DataGrid *Grid;
    QToolButton *NavPrimeiro;
    QToolButton *NavAnterior;
    QToolButton *NavProximo;
    QToolButton *NavUltimo;
    QPushButton *bbPesquisar;
    QPushButton *bbIntegrar;
    QPushButton *bbCancelar;

public slots:
    void FormShow();
    void Pesquisar();
    void bbIntegrarClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
};

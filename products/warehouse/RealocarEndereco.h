#pragma once

#include "products/warehouse/EnderecoEstoque.h"

#include "core/FormBaseDialogo.h"

#include <optional>

class DataGrid;
class LookupCombo;
class QPushButton;

// "Realocar Endereço": lists the rows with a balance stored at one place and moves the
// marked ones to another.
class TfrmRealocarEndereco : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRealocarEndereco(QWidget *owner = nullptr);

    LookupCombo *dblookEndereco, *dblookAltura, *dblookNumero;
    QPushButton *btnLocalizar, *btnRealocar, *btnCancelar;
    DataGrid *GridRomaneio;

public slots:
    void FormShow();
    void btnLocalizarClick();
    void btnRealocarClick();
    void GridRomaneioCellClick(int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listar(int endereco, int altura, int numero);
};

// "Histórico de Movimentação do Romaneio no Estoque" of one romaneio row.
class TfrmHistProdutoRomaneio : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmHistProdutoRomaneio(QWidget *owner = nullptr);

    int nID_Romaneio = 0;
    DataGrid *GridHist;
    QPushButton *btnFechar;

protected:
    void showEvent(QShowEvent *event) override;
};

// Moves the marked rows of the romaneio list to a place the user picks, with the wait
// window; the place, or nothing when the user cancelled the picker.
std::optional<EnderecoEstoque::Local> AlocarItensRomaneio(QWidget *owner);

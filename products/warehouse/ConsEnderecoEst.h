#pragma once

#include "products/warehouse/EnderecoEstoque.h"

#include "core/FormBaseDialogo.h"

class LookupCombo;
class QPushButton;

// "Consulta Endereço": the user chooses an active address, one of its heights and one of
// that height's numbers. The window's close button counts as a cancel.
class TfrmConsEnderecoEst : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmConsEnderecoEst(QWidget *owner = nullptr);

    bool bConfirmar = false;

    LookupCombo *dblookEndereco, *JvDBLookupCombo1, *dblookNumero;
    QPushButton *btnContinuar, *btnCancelar;

    // The place chosen (valid after a confirmation).
    EnderecoEstoque::Local local() const;

public slots:
    void FormShow();
    void btnContinuarClick();
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void listarAlturas();
    void listarNumeros();
};

// The three lists of a place, following each other (address, then its heights, then the
// height's numbers), active rows only; shared by the picker and the relocation screen.
namespace EnderecoEstoque {
void ligarListas(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero);
void listarEnderecosAtivos(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero);
// Checks that the three are chosen; shows the message and focuses the empty one otherwise.
bool listasPreenchidas(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero);
Local localDasListas(LookupCombo *endereco, LookupCombo *altura, LookupCombo *numero);
} // namespace EnderecoEstoque

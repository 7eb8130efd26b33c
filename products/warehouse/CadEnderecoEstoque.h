#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QSpinBox;

// "Endereço para Estoque": the company's stock addresses, the heights of each and the
// numbers of each height, kept by hand or generated from a range of heights and numbers.
class TfCadEnderecoEstoque : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadEnderecoEstoque(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditEndereco;
    QCheckBox *DBCheckAtivo;
    QWidget *tabAlturaNumero, *tabCadAutomatico;
    QLabel *lblMapeamento, *lblMapeamento2;
    DataGrid *GridAltura, *GridNumero;
    QLineEdit *DBEditAltura, *DBEditNumero;
    QCheckBox *DBCheckAlturaAtivo, *DBCheckNumeroAtivo;
    QPushButton *btnInserirAltura, *btnAlterarAltura, *btnExcluirAltura, *btnSalvarAltura,
        *btnCancelarAltura;
    QPushButton *btnInserirNumero, *btnAlterarNumero, *btnExcluirNumero, *btnSalvarNumero,
        *btnCancelarNumero;
    QLineEdit *edtAlturaIni, *edtAlturaFim;
    QSpinBox *edtNumeroIni, *edtNumeroFim;
    QPushButton *btnGerar;
    QProgressBar *barra;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void tabAlturaNumeroShow();
    void listarNumeros();
    void btnInserirAlturaClick();
    void btnInserirNumeroClick();
    void btnGerarClick();

private:
    int idEndereco() const;
    // Posts and applies the address when it is being inserted or edited; false (after the
    // message) when that fails.
    bool gravaEnderecoPendente();
    void estadoPaineis();
    void alterar(ClientDataSet *ds, QWidget *foco);
    void excluir(ClientDataSet *ds);
    void salvar(ClientDataSet *ds, QLineEdit *campo, const QString &vazio,
                const QString &sucesso);
};

#pragma once

#include "core/FormBase.h"

#include "core/FormBaseDialogo.h"

class QCheckBox;
class QDateEdit;
class QProgressBar;
class QSpinBox;
class RadioGroup;

// "Programa Fidelidade": the company's loyalty programmes: their period, how points are earned
// (by a minimum sale value, or by crediting points for listed products), the gifts that cost
// points, and one customer's point balance. Product and gift rows are written at once, one at
// a time; the sale movements are only read.
class TfrmCadFidelidade : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfrmCadFidelidade(QWidget *owner = nullptr);

    // One detail page (products or gifts): buttons, barcode entry, points and grid.
    struct Detalhe
    {
        ClientDataSet *ds = nullptr;
        QString campoPontos;    // CREDITO or DEBITO
        QString pedePontos;     // the message of blank points
        QPushButton *btnInserir = nullptr, *btnExcluir = nullptr, *btnAlterar = nullptr, *btnSalvar = nullptr,
                    *btnCancelar = nullptr, *bbLocaliza = nullptr;
        QFrame *painel = nullptr;
        QLineEdit *EdtCodigoBarra = nullptr, *edtPontos = nullptr;
        QLabel *lblProduto = nullptr;
        DataGrid *grade = nullptr;
        int idProduto = 0; // the product the barcode entry, the lookup or "Alterar" found last
    };

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditValorMinimo;
    QDateEdit *DBDataInicio, *DBDataFim;
    QCheckBox *dbcheckAtivo, *dbchecValorMinimo, *dbPermiteAcumular, *dbCumulativaParcial;
    QSpinBox *DBEditDiasExpirar;
    QComboBox *dblFormaPagamento;
    QLabel *lblValorMinimo, *lblExemplo1, *lblExemplo2;
    QWidget *TabBrindes, *TabSheet1;
    QLabel *lblInserirProduto, *lblClonarEmpresa;
    Detalhe Produtos, Brindes;
    RadioGroup *rgTipoPessoa;
    QLineEdit *edtCPFCNPJ;
    QPushButton *bbPesquisar;
    DataGrid *GridCupom;
    QLabel *lblTotalCredito, *lblTotalDebito, *lblSaldo;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void bbLocalizarClick() override;
    void tshCadastroExtraShow();
    void dbchecValorMinimoClick();
    void dbPermiteAcumularClick();
    void tshHistorioShow();
    void TabBrindesShow();
    void btnInserirProdClick() { inserir(Produtos); }
    void btnAlterarProdClick() { alterar(Produtos); }
    void btnExcluirProdClick() { excluir(Produtos); }
    void btnSalvarProdClick() { salvar(Produtos); }
    void btnCancelarProdClick() { cancelar(Produtos); }
    void EdtCodigoBarraKeyPress() { codigoBarra(Produtos); }
    void bbLocalizaProdutoClick() { localizar(Produtos); }
    void btnInserirBrindClick() { inserir(Brindes); }
    void btnAlterarBrindClick() { alterar(Brindes); }
    void btnExcluirBrindClick() { excluir(Brindes); }
    void btnSalvarBrindClick() { salvar(Brindes); }
    void btnCancelarBrindClick() { cancelar(Brindes); }
    void EdtCodigoBarraBrindeKeyPress() { codigoBarra(Brindes); }
    void tbnPesquisarBrindeClick() { localizar(Brindes); }
    void lblInserirProdutoClick();
    void lblClonarEmpresaClick();
    void rgTipoPessoaClick();
    void bbPesquisarClick();

private:
    void construirDetalhe(Detalhe &d, QWidget *pagina, const QString &rotuloPontos, const char *sufixo);
    void estadoDetalhe(Detalhe &d);
    void inserir(Detalhe &d);
    void alterar(Detalhe &d);
    void excluir(Detalhe &d);
    void salvar(Detalhe &d);
    void cancelar(Detalhe &d);
    void codigoBarra(Detalhe &d);
    void localizar(Detalhe &d);
    // Shows the product found (stock and description) and keeps it as the row's product; false
    // (after telling the user) for a service or an inactive product.
    bool aceitarProduto(Detalhe &d);
    int idPrograma() const;
    int empresaPrograma() const;
};

// "Clonar Produtos": copies the product list of a programme of one of the user's companies
// into the programme being edited.
class TfrmClonarFidelidade : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    TfrmClonarFidelidade(int idFidelidade, int idEmpresa, QWidget *owner = nullptr);

    QComboBox *cboxEmpresa, *cboxPrograma;
    QPushButton *bbGravar, *bbCancelar;
    QProgressBar *pbProgresso;

public slots:
    void FormShow();
    void dsEmpresaDataChange();
    void bbGravarClick();

private:
    int m_idFidelidade, m_idEmpresa;
};

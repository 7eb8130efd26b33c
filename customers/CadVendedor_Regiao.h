#pragma once

#include "core/FormBase.h"

class QComboBox;
class QLabel;

// The sales regions of the current company's sellers (VENDEDOR_REGIAO) and the
// municipalities of each region (VENDEDOR_REGIAO_MUNICIPIO). A municipality belongs to at
// most one region of a company. The cities have their own toolbar on the record page and are
// written at once on each city save or delete.
class TfCadVendedor_Regiao : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadVendedor_Regiao(QWidget *owner = nullptr);

    // The region's seller when its edit began.
    int nIdVendedorAlterar = 0;
    // The region is being inserted.
    bool bInserindo = false;

    QLineEdit *DBEditID, *DBEditDescricao;
    QComboBox *dblVendedor;
    QComboBox *dblMunicipio;
    QLabel *lblUF;
    DataGrid *DBGridCidades;
    QToolBar *ToolBarCidades;
    QAction *ac_sub_incluir, *ac_sub_alterar, *ac_sub_excluir, *ac_sub_cancelar, *ac_sub_salvar;

public slots:
    void FormShow() override;
    void pagCadastroShow() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_sub_incluirExecute();
    void ac_sub_alterarExecute();
    void ac_sub_excluirExecute();
    void ac_sub_cancelarExecute();
    void ac_sub_salvarExecute();

private:
    // The cities of the region shown, in the region's own company.
    void selecionaCidades();
    void atualizaAcoesCidades();
    void moveCidadesParaNovoVendedor(int novoVendedor);
};

#pragma once

#include "core/FormBase.h"
#include "sales/consignment/ConsignadoCalculos.h"

class QCheckBox;
class QDateEdit;
class QLabel;

// The seller registry of the current company: the seller's record, a default sales region
// made on the first save, copies into the other companies when sellers are shared, and the
// tabs of what the seller did: consignments, sales, regions, and the vertical modules' lots
// and events.
class TfCadVendedor : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadVendedor(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNome, *DBEditEndereco, *DBEditNumero, *DBEditComplemento,
        *DBEditBairro, *DBEditUF, *DBEditCEP, *DBEditFone1, *DBEditFone2, *DBEditFax1,
        *DBEditFax2, *DBEditCelular1, *DBEditCelular2, *DBEditEmail1, *DBEditEmail2,
        *DBEditCPF, *DBEditRG, *DBEditNascimento, *DBEditComissao, *DBEditDataAlt;
    QComboBox *dblIDMunicipio;
    QCheckBox *DBCheckBoxAtivo;

    QWidget *tsVendasVendedor, *tbsRegiaoVendedor, *tbsLotes, *tbsAgendamento,
        *tbsOrcamentoEventos;

    // Consignment tab.
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro, *cboxFiltroStatus;
    QLineEdit *edtBarraConsig, *edtIdConsignado;
    QPushButton *sbConsultarConsignado, *sbSaldar, *sbEcluir, *sbRelResumoPeriodo;
    DataGrid *GridConsignado;
    QLabel *lblTotal, *lblTotalPecas, *lblTotalPecasCusto, *lblTotalSaldo, *lblTotalPecasSaldo,
        *lblTotalPecasSaldoCusto;
    // The consignment filter "Filtrar" builds for the seller shown; the reports reuse it.
    QString sFiltroConsignado;
    Consignado::Totais TotaisConsignado;

    // Sales tab.
    DataGrid *GridVendas;
    QPushButton *sbVendasVendedor;
    QLabel *lblQtdCupons, *lblTotalBruto, *lblTotalLiquido, *lblQtdCuponsAbertos,
        *lblTotalBrutoAbertos, *lblTotalLiquidoAbertos;

    // Region tab.
    DataGrid *GridRegiao, *GridCidades;
    QPushButton *sbRelRegiao;

    // Lots and events tabs, filled by the land-lot and event modules where they are part of
    // the program.
    DataGrid *GridLotes, *GridAgenda, *GridEventos;
    QLabel *lblQtdLotes, *lblTotalCusto, *lblQtdVendido, *lblTotalCustoVendido, *lblQtdDisponivel,
        *lblTotalCustoDisponivel;
    QPushButton *sbRelLotes, *sbFiltrarAgenda, *sbFiltrarEventos;
    QDateEdit *dtpInicioAgenda, *dtpFinalAgenda, *dtpInicioEventos, *dtpFinalEventos;

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_excluirExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void DBEditCPFExit();
    void dblIDMunicipioExit();

    void tshHistorioShow();
    void AtualizaConsignadoVendedor();
    void sbConsultarConsignadoClick();
    void TotalizarDadosPesquisaConsigVendedor();
    void sbSaldarClick();
    void sbEcluirClick();
    void sbRelResumoPeriodoClick();
    void tsVendasVendedorShow();
    void GridVendasDblClick();
    void sbVendasVendedorClick();
    void tbsRegiaoVendedorShow();
    void sbRelRegiaoClick();
    void tbsLotesShow();
    void sbRelLotesClick();
    void tbsAgendamentoShow();
    void tbsOrcamentoEventosShow();

private:
    int idVendedor() const;
    QString nomeVendedor() const;
    void mostraAbas(bool mostrar);
    void recarregaAbaAtiva();
    void criaRegiaoPadrao();
    void copiaParaOutrasEmpresas();
    void saldarOuExcluir(bool saldar);
    int m_filtroVendedor = 0; // the seller the consignment filter was built for
    QWidget *montaAbaConsignado();
    QWidget *montaAbaVendas();
    QWidget *montaAbaRegiao();
    void montaAbasModulos();
    void filtrarAgenda(bool avisar);
    void filtrarEventos(bool avisar);
};

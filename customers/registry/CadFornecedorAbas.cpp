// The supplier registry's history tabs: the follow-up contacts, the entry invoices and the
// products the supplier supplies with their turnover in a period.
#include "customers/registry/CadFornecedor.h"

#include "core/FormSupport.h"
#include "core/WaitScreenProgram.h"
#include "customers/RelClienteAcompanhamento.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "reports/RelProdutosGiro.h"
#include "customers/crm/CadAcompanhamentoFornecedor.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "fiscal/invoicing/nota/RelNotaFiscalResumidoPeriodo.h"
#include "fiscal/invoicing/views/VisualizaItensNota.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsReportsData.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace AbasCliente;

namespace {

QString periodo(const QDate &inicio, const QDate &fim, const QString &formato)
{
    return inicio.toString(formato) + QStringLiteral(" à ") + fim.toString(formato);
}

} // namespace

// --- Acompanhamento -------------------------------------------------------------------------------

QWidget *TfCadFornecedor::montaAcompanhamento()
{
    abaAcompanhamento = new AbaAcompanhamentoParceiro(
        {.acompanhamentos = &TDMCRM_Client::cdsFornecedor_Acompanhar,
         .selecionar = &TDMCRM_Client::Selecionar_Acompanhar_Fornecedor_CRUD,
         .colunaId = "ID_FORNECEDOR",
         .id = [this] { return idFornecedor(); },
         .dialogo =
             [this](QWidget *dono) {
                 auto dialogo = std::make_unique<TfCadAcompanhamentoFornecedor>(dono);
                 dialogo->id_Fornecedor = idFornecedor();
                 return dialogo;
             },
         .relatorio = [] { return std::make_unique<TfRelFornecedorAcompanhamento>(); },
         .cadastro = [this] { return fornecedor(); },
         .campoNome = "NOMEFANTASIA",
         .municipio = [this](ClientDataSet *) { return dblIDMunicipio->currentText(); },
         .tabelaAuditoria = "Fornecedor_Acompanhar",
         .modulo = "Acompanhamento Fornecedor"});
    return abaAcompanhamento;
}

void TfCadFornecedor::tbsAcompanharFornecedorShow()
{
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs);
    ConfigurarBotoesHistorico();
    if (!DMCRM_Client->cdsCRM_Canal_Contato->active())
        DMCRM_Client->cdsCRM_Canal_Contato->open();
    SelecionarAcompanhamentoFornecedor();
    abaAcompanhamento->atualizaContagem();
}

void TfCadFornecedor::SelecionarAcompanhamentoFornecedor()
{
    abaAcompanhamento->SelecionarAcompanhamento();
}

// --- Histórico de Notas ---------------------------------------------------------------------------

void TfCadFornecedor::montaNotas()
{
    QWidget *aba = tshHistorio;
    auto *layout = qobject_cast<QVBoxLayout *>(aba->layout());
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), aba));
    dtpInicio = campoData(aba, "dtpInicio");
    dtpFinal = campoData(aba, "dtpFinal");
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("à"), aba));
    filtros->addWidget(dtpFinal);
    sbFiltrarNotas = botao(aba, "sbFiltrarNotas", QStringLiteral("Filtrar"));
    filtros->addWidget(sbFiltrarNotas);
    filtros->addStretch(1);
    sbRelNotasPeriodo = botao(aba, "sbRelNotasPeriodo", QStringLiteral("Relatório Resumido no Período"));
    filtros->addWidget(sbRelNotasPeriodo);
    layout->addLayout(filtros);

    GridNotas = new DataGrid(aba);
    GridNotas->setObjectName(QStringLiteral("GridNotas"));
    GridNotas->setReadOnly(true);
    GridNotas->setDataSet(invoicingData().cdsNotaFiscalRel);
    GridNotas->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUMERO"), QStringLiteral("SERIE"),
         QStringLiteral("DATA_EMISSAO"), QStringLiteral("STATUS_NOTA"),
         QStringLiteral("VALOR_TOTAL_PRODUTOS"), QStringLiteral("VALOR_TOTAL_NOTA"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID"), QStringLiteral("Número"), QStringLiteral("Série"),
         QStringLiteral("Emissão"), QStringLiteral("Status"), QStringLiteral("Total Produtos"),
         QStringLiteral("Total Nota"), QStringLiteral("Usuário")});
    layout->addWidget(GridNotas, 1);

    ControlesListaDocumentos totais;
    totais.criarTotaisLista(
        aba, {QStringLiteral("Quantidade de Notas :"), QStringLiteral("Total Geral Bruto :"),
              QStringLiteral("Total Geral Liquido :"), QStringLiteral("Quantidade de Notas não Fechadas :"),
              QStringLiteral("Total Geral Bruto Não Fechadas :"),
              QStringLiteral("Total Geral Liquido Não Fechadas :")});
    LQuantidade = totais.LQuantidade;
    LTotalValorBruto = totais.LTotalValorBruto;
    LTotalValorLiquido = totais.LTotalValorLiquido;
    LQuantidadeNaoFechado = totais.LQuantidadeNaoFechado;
    LTotalValorBrutoNaoFechado = totais.LTotalValorBrutoNaoFechado;
    LTotalValorLiquidoNaoFechado = totais.LTotalValorLiquidoNaoFechado;

    Handlers::connect(sbFiltrarNotas, &QPushButton::clicked, this, [this] { sbFiltrarNotasClick(); });
    Handlers::connect(sbRelNotasPeriodo, &QPushButton::clicked, this, [this] { sbRelNotasPeriodoClick(); });
    Handlers::connect(GridNotas, &QAbstractItemView::doubleClicked, this, [this] { GridNotasDblClick(); });
}

void TfCadFornecedor::tshHistorioShow()
{
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs);
    const QDate hoje = QDate::currentDate();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    ConfigurarBotoesHistorico();
    AtualizarNotasFornecedor();
}

void TfCadFornecedor::sbFiltrarNotasClick()
{
    ConfigurarBotoesHistorico();
    AtualizarNotasFornecedor();
}

void TfCadFornecedor::AtualizarNotasFornecedor()
{
    if (DBEditID->text().trimmed().isEmpty())
        return;
    invoicingData().RelNotaFiscal(dtpInicio->date(), dtpFinal->date(),
                            QStringLiteral(" AND NF.ID_FORNECEDOR = %1 and NF.ID_EMPRESA = %2")
                                .arg(idFornecedor())
                                .arg(clientSession().idEmpresa_DM),
                            QStringLiteral("E"), true);
    CalcularRegistrosTela();
}

void TfCadFornecedor::CalcularRegistrosTela()
{
    mostrarTotaisDocumentos(invoicingData().cdsNotaFiscalRel, QStringLiteral("VALOR_TOTAL_PRODUTOS"),
                            QStringLiteral("VALOR_TOTAL_NOTA"), QStringLiteral("STATUS_NOTA"),
                            QStringLiteral("V"),
                            {LQuantidade, LTotalValorBruto, LTotalValorLiquido, LQuantidadeNaoFechado,
                             LTotalValorBrutoNaoFechado, LTotalValorLiquidoNaoFechado});
}

void TfCadFornecedor::GridNotasDblClick()
{
    ClientDataSet *ds = invoicingData().cdsNotaFiscalRel;
    if (!ds->active() || ds->isEmpty())
        return;
    TfVisualizaItensNota itens(this);
    itens.ID_Nota = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    ModalRunner::exec(&itens);
}

void TfCadFornecedor::sbRelNotasPeriodoClick()
{
    ClientDataSet *ds = invoicingData().cdsNotaFiscalRel;
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelNotaFiscalResumidoPeriodo relatorio(this);
    relatorio.RLPeriodo->Caption = QStringLiteral("Período Geral - Filtro pelo Fornecedor : %1-%2")
                                       .arg(idFornecedor())
                                       .arg(DBEditNome->text());
    relatorio.PreviewModal(this);
}

// --- Produtos do Fornecedor -----------------------------------------------------------------------

QWidget *TfCadFornecedor::montaProdutos()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período do Giro :"), pagina));
    dtpInicioGiro = campoData(pagina, "dtpInicioGiro");
    dtpFimGiro = campoData(pagina, "dtpFimGiro");
    filtros->addWidget(dtpInicioGiro);
    filtros->addWidget(new QLabel(QStringLiteral("à"), pagina));
    filtros->addWidget(dtpFimGiro);
    sbExecutarGiro = botao(pagina, "sbExecutarGiro", QStringLiteral("Executar Giro"));
    filtros->addWidget(sbExecutarGiro);
    filtros->addStretch(1);
    sbRelProdutosFornecedor = botao(pagina, "sbRelProdutosFornecedor", QStringLiteral("Relatório Giro"));
    filtros->addWidget(sbRelProdutosFornecedor);
    layout->addLayout(filtros);

    GridProdutos = new DataGrid(pagina);
    GridProdutos->setObjectName(QStringLiteral("GridProdutos"));
    GridProdutos->setReadOnly(true);
    GridProdutos->setDataSet(productsReportsData().cdsRelProdutoGiro);
    GridProdutos->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"),
         QStringLiteral("REFFABRICANTE"), QStringLiteral("PRCUSTO"), QStringLiteral("PRVENDA"),
         QStringLiteral("xEstoque"), QStringLiteral("xEntrada_Qtd"), QStringLiteral("xSaida_Qtd"),
         QStringLiteral("xMark_up"), QStringLiteral("xMargVendida"), QStringLiteral("xGiroQtd"),
         QStringLiteral("xGiroValor")},
        {QStringLiteral("Código"), QStringLiteral("Cód.Barras"), QStringLiteral("Descrição"),
         QStringLiteral("Ref.Fabricante"), QStringLiteral("Pr.Custo"), QStringLiteral("Pr.Venda"),
         QStringLiteral("Estoque"), QStringLiteral("Qtd.Entrada"), QStringLiteral("Qtd.Saída"),
         QStringLiteral("Mark-Up"), QStringLiteral("Marg.Vendida"), QStringLiteral("Giro Qtd."),
         QStringLiteral("Giro Valor")});
    layout->addWidget(GridProdutos, 1);
    auto *totais = new QHBoxLayout;
    auto valor = [&](const QString &texto, const char *nome) {
        totais->addWidget(new QLabel(texto, pagina));
        QLabel *v = rotulo(pagina, nome, QStringLiteral("0"));
        totais->addWidget(v);
        totais->addSpacing(24);
        return v;
    };
    lblQtdProdutos = valor(QStringLiteral("Quantidade de Produtos :"), "lblQtdProdutos");
    lblTotalQtdEstoque = valor(QStringLiteral("Total Quantidade Estoque :"), "lblTotalQtdEstoque");
    lblTotalCustoEstoque = valor(QStringLiteral("Total Custo Estoque :"), "lblTotalCustoEstoque");
    lblTotalCustoEstoque->setText(dinheiro(0));
    totais->addStretch(1);
    layout->addLayout(totais);

    Handlers::connect(sbExecutarGiro, &QPushButton::clicked, this, [this] { sbExecutarGiroClick(); });
    Handlers::connect(sbRelProdutosFornecedor, &QPushButton::clicked, this,
                      [this] { sbRelProdutosFornecedorClick(); });
    // The products grid opens the items of the invoice current on the invoices tab.
    Handlers::connect(GridProdutos, &QAbstractItemView::doubleClicked, this, [this] { GridNotasDblClick(); });
    return pagina;
}

void TfCadFornecedor::tshProdutosFornecedorShow()
{
    ConfigurarBotoesHistorico();
}

void TfCadFornecedor::sbExecutarGiroClick()
{
    bool achou = false;
    {
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        achou = productsReportsData().SelecionaRelProdutosEmpresaGiro(
            dtpInicioGiro->date(), dtpFimGiro->date(),
            QStringLiteral(" And PF.ID_FORNECEDOR=%1").arg(idFornecedor()),
            QStringLiteral(" Order by P.DESCRICAOLONGA "));
    }
    if (!achou)
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
    AtualizarValoresGiro();
}

void TfCadFornecedor::AtualizarValoresGiro()
{
    ClientDataSet *ds = productsReportsData().cdsRelProdutoGiro;
    int qtd = 0;
    double estoque = 0, custo = 0;
    if (ds->active()) {
        Field *e = ds->fieldByName(QStringLiteral("ESTOQUE"));
        Field *c = ds->fieldByName(QStringLiteral("PRCUSTO"));
        for (int r = 0; r < ds->recordCount(); ++r) {
            const double q = ds->valueAt(r, e).toDouble();
            ++qtd;
            estoque += q;
            custo += q * ds->valueAt(r, c).toDouble();
        }
    }
    lblQtdProdutos->setText(QString::number(qtd));
    lblTotalQtdEstoque->setText(Format::formatFloat(QStringLiteral("0"), estoque));
    lblTotalCustoEstoque->setText(dinheiro(custo));
}

void TfCadFornecedor::sbRelProdutosFornecedorClick()
{
    ClientDataSet *ds = productsReportsData().cdsRelProdutoGiro;
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelProdutosGiro relatorio;
    relatorio.rlPeriodo->Caption =
        QStringLiteral("Período de : ")
        + periodo(dtpInicioGiro->date(), dtpFimGiro->date(), QStringLiteral("dd/MM/yyyy"));
    relatorio.rlOutros->Caption = QStringLiteral("Pertence ao Fornecedor : %1-%2")
                                      .arg(idFornecedor())
                                      .arg(DBEditRazao->text());
    relatorio.PreviewModal(this);
}

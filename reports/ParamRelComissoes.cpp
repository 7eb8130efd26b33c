/*
 * Lets the user choose a commission report, a period, a seller, a coupon status and, for sales by
 * product, a product, then previews the result or opens it in the export grid. GerarConsultaSQL is
 * the path both buttons share: Condicao turns the widgets into SQL, the chosen position selects
 * the query, and dataSetDoModelo names the dataset that query fills. The radio position ties the
 * item list, the queries, the datasets and the report pages together, so a new model has to be
 * added to each of them at the same position.
 */
#include "reports/ParamRelComissoes.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "customers/ConsultaVendedor.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ProductsData.h"
#include "products/stock/ReportSelectors.h"
#include "sales/SalesReportsData.h"
#include "reports/FiltrosRelCupom.h"
#include "reports/RelCupomResumoVendedor.h"
#include "reports/RelCupomResumoVendedorComissao.h"
#include "reports/RelCupomResumoVendedorFPagto.h"
#include "core/ReportHelpers.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"
#include "core/SaleRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Runs during static initialisation, so the screen is registered without a call from elsewhere;
// the bool only gives the add call something to initialise.
static const bool registeredTfParamRelComissoes = ScreenRegistry::add<TfParamRelComissoes>();

namespace {

using ReportHelpers::kTodos;

} // namespace

TfParamRelComissoes::TfParamRelComissoes(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelComissoes"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Comissões"));
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems({QStringLiteral("Comissão por Tipo de Pagamento"),
                                 QStringLiteral("Comissão por Forma de Pagamento"),
                                 QStringLiteral("Comissão por Total de Venda"),
                                 QStringLiteral("Comissão por Produto Vendido")});
    rgModeloRelatorio->setItemIndex(0);

    auto *g = new QGridLayout;
    // The edit, button and labels come back through references to the member pointers, so those
    // members are valid only after their row is built. The row's caption is the return value,
    // which only the product row keeps, since it has to be hidden with the rest.
    auto linha = [&](int row, const QString &rotulo, const char *nomeEdit, const char *nomeBotao,
                     const char *nomeDescricao, const char *nomeTodos, QLineEdit *&edit,
                     QPushButton *&botao, QLabel *&descricao, QLabel *&todos) {
        const ReportSelectors::Selector s = ReportSelectors::criarLinha(
            this, g, row, rotulo, QString::fromLatin1(nomeEdit), QString::fromLatin1(nomeBotao),
            QString::fromLatin1(nomeDescricao), QString::fromLatin1(nomeTodos));
        edit = s.codigo;
        botao = s.localizar;
        descricao = s.nome;
        todos = s.paraTodos;
        return s.rotulo;
    };
    linha(0, QStringLiteral("Código Vendedor(a)"), "edtCodigoVendedor", "bbLocalizaVendedor",
          "LVendedorDescricao", "Label4", edtCodigoVendedor, bbLocalizaVendedor, LVendedorDescricao,
          Label4);
    lblProduto = linha(1, QStringLiteral("Código do Produto"), "edtCodigoProduto", "bbLocalizaProduto",
                       "LProdutoDescricao", "LabelProduto", edtCodigoProduto, bbLocalizaProduto,
                       LProdutoDescricao, LabelProduto);
    // The position is passed to condicaoStatusCupom and legendaStatusCupom, so the order of the
    // items must match what those two expect.
    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"),
                          QStringLiteral("Cupom Fechado")});
    cboxFiltro->setCurrentIndex(0);
    g->addWidget(new QLabel(QStringLiteral("Filtro Status Cupom:"), this), 2, 0);
    g->addWidget(cboxFiltro, 2, 1, 1, 3);
    g->setColumnStretch(3, 1);
    // The cast relies on the base having set a vertical box layout on the form. The grid goes in
    // at position 1 and the radio group at 2, so they follow the base's first item, filters above
    // models.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, g);
    principal->insertWidget(2, rgModeloRelatorio);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    ReportSelectors::aoClicar(Label4, [this] { Label4Click(); });
    ReportSelectors::aoClicar(LabelProduto, [this] { LabelProdutoClick(); });
    // The index was set before the signal was connected, so this call gives the product row its
    // first state: hidden, as position 0 is chosen.
    rgModeloRelatorioClick();
}

// Shows the product row at position 3 only. Hiding does not clear the typed code, which is why
// Condicao tests the position again before it uses the edit.
void TfParamRelComissoes::rgModeloRelatorioClick()
{
    const bool produto = rgModeloRelatorio->itemIndex() == 3;
    for (QWidget *w : std::initializer_list<QWidget *>{lblProduto, edtCodigoProduto, bbLocalizaProduto,
                                                       LProdutoDescricao, LabelProduto})
        w->setVisible(produto);
    // Handles the pending layout and paint events at once; other queued events, clicks among them,
    // can also run inside this call.
    QApplication::processEvents();
}

// Builds a fragment in which the clauses open with "and", to be appended to a query that already
// has a WHERE. Company 3 and seller 12 give the sale type, CU.ID_EMPRESA = 3 and CU.ID_Vendedor =
// 12, followed by whatever the coupon status adds. An empty answer from codigoNumerico leaves its
// clause out.
QString TfParamRelComissoes::Condicao() const
{
    QString w = QStringLiteral(" and CU.TIPO_OPERACAO = 'C' ")
                + QStringLiteral(" and CU.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (const QString c = codigoNumerico(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and CU.ID_Vendedor = ") + c;
    if (rgModeloRelatorio->itemIndex() == 3)
        if (const QString c = codigoNumerico(edtCodigoProduto); !c.isEmpty())
            w += QStringLiteral(" and P.ID = ") + c;
    w += condicaoStatusCupom(cboxFiltro->currentIndex());
    return w;
}

QString TfParamRelComissoes::LegendaPeriodo() const
{
    QString c = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    c += legendaStatusCupom(cboxFiltro->currentIndex());
    if (edtCodigoVendedor->text().trimmed() != kTodos)
        c += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    return c;
}

// Must follow the same positions as the switch in GerarConsultaSQL: it tells which dataset to
// close before the query and which to hand back afterwards.
ClientDataSet *TfParamRelComissoes::dataSetDoModelo() const
{
    switch (rgModeloRelatorio->itemIndex()) {
    case 0: return salesReportsData().cdsResumoCupomVendedor;
    case 1: return salesReportsData().cdsResumoCupomVendedorFPagto;
    case 2: return saleRecords().cdsCupomRel;
    default: return salesReportsData().cdsRelComissaoVendedorItens;
    }
}

ClientDataSet *TfParamRelComissoes::GerarConsultaSQL()
{
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    const QString w = Condicao();
    // Closing first drops the rows of the previous run, so a query that opens nothing leaves
    // active() false and the callers do not show old data.
    dataSetDoModelo()->close();
    switch (rgModeloRelatorio->itemIndex()) {
    // The closing false asks for the sale date; the coupon sales screen passes its choice of the
    // caixa date in the same place.
    case 0: salesReportsData().SelecionaRelCupomResumoVendedor(inicio, fim, w, false); break;
    case 1: salesReportsData().SelecionaRelCupomResumoVendedorFPagto(inicio, fim, w, false); break;
    // Grouped by seller: the rows in seller, date and sale order.
    case 2:
        saleRecords().RelCupomRelatorio(inicio, fim, w, QStringLiteral(" Order By V.NOME, CU.DATA, CU.IDCUPOM "),
                                    false);
        break;
    default: salesReportsData().SelecionaRelCupomResumoVendedorProduto(inicio, fim, w); break;
    }
    return dataSetDoModelo();
}

void TfParamRelComissoes::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ClientDataSet *ds = nullptr;
    // The lambda fills ds by reference and returns true whatever the query found; the test below
    // decides whether there is anything to print.
    consultaComEspera([&] {
        ds = GerarConsultaSQL();
        return true;
    });
    if (!ds || !ds->active() || ds->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    const QString legenda = LegendaPeriodo();
    switch (rgModeloRelatorio->itemIndex()) {
    case 0: {
        TfRelCupomResumoVendedor rel(this);
        rel.RLPeriodoComissao->Caption = legenda;
        previewReport(rel.RLReportComissao, this);
        break;
    }
    case 1: {
        TfRelCupomResumoVendedorFPagto rel(this);
        rel.RLPeriodoComissao->Caption = legenda;
        previewReport(rel.RLReportComissao, this);
        break;
    }
    // Positions 2 and 3 share one report class: here the whole PreviewModal runs, while the
    // product model captions another label and previews only RLReportComissaoProdutoVendedor.
    case 2: {
        TfRelCupomResumoVendedorComissao rel(this);
        rel.RLPeriodoAgrupaVendedor->Caption = legenda;
        rel.PreviewModal(this);
        break;
    }
    default: {
        TfRelCupomResumoVendedorComissao rel(this);
        rel.RLPeriodoVendedorProduto->Caption = legenda;
        previewReport(rel.RLReportComissaoProdutoVendedor, this);
        break;
    }
    }
}

void TfParamRelComissoes::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // An open but empty dataset still goes to the grid: unlike the preview, only active() is
    // tested here.
    ClientDataSet *ds = GerarConsultaSQL();
    if (ds && ds->active())
        showGradeExportacaoOffice(ds, this);
}

void TfParamRelComissoes::bbLocalizaVendedorClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaVendedor>(this), partyLookups().cdsConsVendedor,
                               edtCodigoVendedor, LVendedorDescricao, QStringLiteral("NOME"), true);
}

void TfParamRelComissoes::bbLocalizaProdutoClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaProduto>(this),
                               productsData().cdsConsProduto,
                               edtCodigoProduto, LProdutoDescricao, QStringLiteral("DESCRICAOECF"), true);
}

void TfParamRelComissoes::Label4Click()
{
    ReportSelectors::paraTodos(edtCodigoVendedor, LVendedorDescricao);
}

void TfParamRelComissoes::LabelProdutoClick()
{
    ReportSelectors::paraTodos(edtCodigoProduto, LProdutoDescricao);
}

/*
 * Builds the customer registry's sales and exchanges history pages, and the header and totals
 * helpers that other history pages can use as well. Showing a customer or pressing the filter
 * button leads to carregar, which queries the shared cdsCupomRel; the rows are then summed and the
 * result goes to both pages. Since both grids are bound to that one dataset, loading either page
 * replaces the rows under the other. The item dialog and the summary report work on whatever rows
 * are loaded at that moment. Static initialisers at the end hook both pages into the registry's
 * tabs.
 */
#include "sales/customertabs/AbasVendasCliente.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/tabs/AbasComuns.h"

#include "core/WaitScreenProgram.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/reports/RelCupomResumidoPeriodo.h"
#include "sales/VisualizaItensCupom.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// The living sales and exchanges pages: the totals of the shared list go to all of them.
std::vector<AbaHistoricoCupom *> &paginasCupom()
{
    // A function-local static is built on first use, so the list exists before the first page adds
    // itself. It holds plain pointers and owns none of the pages.
    static std::vector<AbaHistoricoCupom *> paginas;
    return paginas;
}

QString contagem(int n)
{
    return Format::formatFloat(QStringLiteral("0"), n);
}

} // namespace

// Needs the labels that montarPainelTotais creates, since these pointers start as null. The
// customer header is left alone here; the loading methods set it themselves.
void PainelTotais::mostrar(const TotaisHistorico &t)
{
    LQuantidade->setText(contagem(t.quantidade));
    LTotalValorBruto->setText(AbasCliente::dinheiro(t.bruto));
    LTotalValorLiquido->setText(AbasCliente::dinheiro(t.liquido));
    LQuantidadeNaoFechados->setText(contagem(t.quantidadeNaoFechados));
    LTotalValorBrutoNaoFechados->setText(AbasCliente::dinheiro(t.brutoNaoFechados));
    LTotalValorLiquidoNaoFechados->setText(AbasCliente::dinheiro(t.liquidoNaoFechados));
}

// The header line and the totals box every sales, exchanges and service-order page shows.
QWidget *AbasCliente::montarPainelTotais(QWidget *pagina, PainelTotais &p, const QString &sufixo,
                                         const QString &titulo)
{
    auto *caixa = new QGroupBox(titulo, pagina);
    auto *grade = new QGridLayout(caixa);
    // The suffix keeps equal labels of different pages apart by name: "LQuantidade" with "Trocas"
    // becomes "LQuantidadeTrocas". The byte array returned lives until the end of the full
    // expression, so constData() stays valid during the call to rotulo.
    auto nome = [&](const char *base) { return (QString::fromLatin1(base) + sufixo).toLatin1(); };
    auto valor = [&](const char *base) {
        auto *l = AbasCliente::rotulo(caixa, nome(base).constData(), QString::fromLatin1(base));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setMinimumWidth(110);
        return l;
    };
    p.LQuantidade = valor("LQuantidade");
    p.LTotalValorBruto = valor("LTotalValorBruto");
    p.LTotalValorLiquido = valor("LTotalValorLiquido");
    p.LQuantidadeNaoFechados = valor("LQuantidadeNaoFechados");
    p.LTotalValorBrutoNaoFechados = valor("LTotalValorBrutoNaoFechados");
    p.LTotalValorLiquidoNaoFechados = valor("LTotalValorLiquidoNaoFechados");
    grade->addWidget(new QLabel(QStringLiteral("Quantidade :"), caixa), 0, 0);
    grade->addWidget(p.LQuantidade, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Total Bruto :"), caixa), 0, 2);
    grade->addWidget(p.LTotalValorBruto, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Total Líquido :"), caixa), 0, 4);
    grade->addWidget(p.LTotalValorLiquido, 0, 5);
    grade->addWidget(new QLabel(QStringLiteral("Não Fechados :"), caixa), 1, 0);
    grade->addWidget(p.LQuantidadeNaoFechados, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Total Bruto Não Fechados :"), caixa), 1, 2);
    grade->addWidget(p.LTotalValorBrutoNaoFechados, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Total Líquido Não Fechados :"), caixa), 1, 4);
    grade->addWidget(p.LTotalValorLiquidoNaoFechados, 1, 5);
    // The empty seventh column takes the spare width, which keeps captions and values packed
    // together on the left.
    grade->setColumnStretch(6, 1);
    return caixa;
}

// Keeps the label in the panel so that a later load can change its text, and returns it for the
// caller's layout. It has to run before the first load, which writes to lblCliente
// unconditionally.
QLabel *AbasCliente::montarCabecalhoCliente(QWidget *pagina, PainelTotais &p)
{
    p.lblCliente = AbasCliente::rotulo(pagina, "lblCliente", QStringLiteral("Cliente : "));
    QFont f = p.lblCliente->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 1);
    p.lblCliente->setFont(f);
    return p.lblCliente;
}

// Walks a sales or service-order list from its first row: every row, and those not closed.
TotaisHistorico AbasCliente::somarHistorico(ClientDataSet *ds)
{
    // All six totals start at 0, and a closed dataset returns them that way before any field is
    // looked up.
    TotaisHistorico t;
    if (!ds->active())
        return t;
    // Rows are read by index, so the walk doesn't move the cursor. The controls stay disabled
    // until the cursor has been put on the first row.
    ds->disableControls();
    Field *bruto = ds->fieldByName(QStringLiteral("TOTALBRUTO"));
    Field *liquido = ds->fieldByName(QStringLiteral("TOTALLIQUIDO"));
    Field *validado = ds->fieldByName(QStringLiteral("VALIDADO"));
    for (int r = 0; r < ds->recordCount(); ++r) {
        const double b = ds->valueAt(r, bruto).toDouble();
        const double l = ds->valueAt(r, liquido).toDouble();
        ++t.quantidade;
        t.bruto += b;
        t.liquido += l;
        // Just the exact text "S" counts as closed; an empty value or a lower-case "s" does not.
        // With gross totals of 100 ("S"), 40 ("N") and 60 (empty), the result is 3 rows and 200
        // overall, of which 2 rows and 100 are not closed.
        if (ds->valueAt(r, validado).toString() != QLatin1String("S")) {
            ++t.quantidadeNaoFechados;
            t.brutoNaoFechados += b;
            t.liquidoNaoFechados += l;
        }
    }
    ds->first();
    ds->enableControls();
    return t;
}

// --- sales and exchanges --------------------------------------------------------------------

AbaHistoricoCupom::AbaHistoricoCupom(const char *operacao, QWidget *parent)
    : QWidget(parent), m_operacao(QString::fromLatin1(operacao))
{
    // The page joins the list before its labels exist, so the derived constructor must build them
    // with montarPaginaCupom before any totals are sent out.
    paginasCupom().push_back(this);
}

// Without this removal, the next totals update would write to the labels of a destroyed page.
AbaHistoricoCupom::~AbaHistoricoCupom()
{
    auto &v = paginasCupom();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The header is written before the id is checked, so it follows the customer even when no query
// runs.
void AbaHistoricoCupom::carregar()
{
    totais.lblCliente->setText(AbasCliente::cabecalhoCliente(m_idCliente));
    if (m_idCliente <= 0)
        return;
    ScreenProgressGuard espera;
    // Each piece fills its own %1 before the pieces are joined. For customer 7 of company 2 on the
    // sales page the conditions are cu.ID_Cliente = 7, cu.TIPO_OPERACAO = 'C' and cu.ID_EMPRESA =
    // 2. The operation is the fixed letter given by the derived constructor.
    const QString compl_ = QStringLiteral(" and cu.ID_Cliente = %1").arg(m_idCliente)
                           + QStringLiteral(" and cu.TIPO_OPERACAO = '%1' ").arg(m_operacao)
                           + QStringLiteral(" and cu.ID_EMPRESA = %1").arg(AbasCliente::empresa());
    // The period is read from the date fields at this moment, so a changed date takes effect at
    // the next load. The totals must come after this call, because they are summed from the rows
    // it loads.
    saleRecords().RelCupom(inicio->date(), fim->date(), compl_, true);
    CalcularRegistrosTelaVenda();
}

// Static because the result depends on the shared dataset and not on one page: a load started by
// either page refreshes the totals of both.
TotaisHistorico AbaHistoricoCupom::CalcularRegistrosTelaVenda()
{
    const TotaisHistorico t = AbasCliente::somarHistorico(saleRecords().cdsCupomRel);
    for (AbaHistoricoCupom *p : paginasCupom())
        p->totais.mostrar(t);
    return t;
}

// Takes the id from the dataset's current row, or 0 when the list is closed or empty, and must set
// it before the modal run begins. The dialog is a local object, so it is gone once the run
// returns.
void AbaHistoricoCupom::ChamaItemCupom()
{
    ClientDataSet *ds = saleRecords().cdsCupomRel;
    TfVisualizaItensCupom itens(this);
    itens.pID_Cupom = ds->active() && !ds->isEmpty()
                          ? ds->fieldByName(QStringLiteral("IDCUPOM"))->asInteger()
                          : 0;
    ModalRunner::exec(&itens);
}

// Called when a grid row is activated. The check keeps the dialog from being opened with id 0.
void AbaHistoricoCupom::JvDBUltimGridVendasDblClick()
{
    ClientDataSet *ds = saleRecords().cdsCupomRel;
    if (ds->active() && !ds->isEmpty())
        ChamaItemCupom();
}

void AbaHistoricoCupom::JvDBUltimGridVendasKeyPress()
{
    ChamaItemCupom();
}

// The payment summary is selected by customer and company alone; neither the page's dates nor its
// operation letter enter the condition, in line with the heading "Período Geral". The flag picks
// the report layout and the form of the empty-list message.
void AbaHistoricoCupom::relatorioResumido(bool trocas)
{
    ClientDataSet *ds = saleRecords().cdsCupomRel;
    if (!ds->active() || ds->isEmpty()) {
        if (trocas) {
            Messages::bringApplicationToFront();
            Messages::information(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        } else {
            Messages::information(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        }
        return;
    }
    TfRelCupomResumidoPeriodo rel;
    if (trocas)
        rel.usarRLRelTrocas();
    // A customer's code is its company's: the summary keeps to the company shown.
    rel.resumoPagamentos(QStringLiteral("Período Geral - Cliente :%1-%2")
                             .arg(m_idCliente)
                             .arg(AbasCliente::nomeCliente(m_idCliente)),
                         QStringLiteral(" and CU.ID_CLIENTE = %1 and CU.ID_EMPRESA = %2")
                             .arg(m_idCliente)
                             .arg(AbasCliente::empresa()));
    // The list of sales is the one on screen: the preview reads it from its first row.
    ds->first();
    rel.PreviewModal(this);
}

// The page layout both share: header, period and buttons, grid, totals.
static void montarPaginaCupom(AbaHistoricoCupom *pagina, QDateEdit *&dtIni, QDateEdit *&dtFim,
                              const char *nomeIni, const char *nomeFim, QPushButton *&filtrar,
                              const char *nomeFiltrar, QPushButton *&relatorio,
                              const char *nomeRelatorio, DataGrid *&grid, const char *nomeGrid,
                              const QString &tituloId, const QString &sufixo)
{
    // The widget references are the derived page's own members. They are filled here and then
    // copied to the base's grid, inicio and fim, so one loading method can serve both pages.
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(AbasCliente::montarCabecalhoCliente(pagina, pagina->totais));
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Período de :"), pagina));
    dtIni = AbasCliente::campoData(pagina, nomeIni);
    barra->addWidget(dtIni);
    barra->addWidget(new QLabel(QStringLiteral("à"), pagina));
    dtFim = AbasCliente::campoData(pagina, nomeFim);
    barra->addWidget(dtFim);
    filtrar = AbasCliente::botao(pagina, nomeFiltrar, QStringLiteral("Filtrar"));
    barra->addWidget(filtrar);
    barra->addStretch(1);
    relatorio = AbasCliente::botao(pagina, nomeRelatorio, QStringLiteral("Relatório Resumido no Período"));
    barra->addWidget(relatorio);
    layout->addLayout(barra);
    // The amounts and rates of the list read as money and percentages.
    for (const char *campo : {"TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO"}) {
        // These fields belong to the shared dataset, so the format is set just where none exists.
        // A format chosen earlier survives, and building the second page changes nothing.
        Field *f = saleRecords().cdsCupomRel->fieldByName(QString::fromLatin1(campo));
        if (f->displayFormat().isEmpty())
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    grid = new DataGrid(pagina);
    grid->setObjectName(QString::fromLatin1(nomeGrid));
    grid->setReadOnly(true);
    grid->setDataSet(saleRecords().cdsCupomRel);
    // Field names and titles are paired by position, so a column must be added or moved in both
    // lists alike. Only the id title differs between the pages.
    grid->dataModel()->setColumns(
        {QStringLiteral("IDCUPOM"), QStringLiteral("DATA"), QStringLiteral("TOTALBRUTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TOTALLIQUIDO"), QStringLiteral("xFechado"), QStringLiteral("NOMEDIZIMISTA"),
         QStringLiteral("NOMEVENDEDOR"), QStringLiteral("FORMAPAGAMENTO"),
         QStringLiteral("NOMEUSUARIO")},
        {tituloId, QStringLiteral("Data"), QStringLiteral("Total Bruto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("% Desconto"),
         QStringLiteral("Total Líquido"), QStringLiteral("Fechado"), QStringLiteral("Cliente"),
         QStringLiteral("Vendedor"), QStringLiteral("Forma de Pagamento"),
         QStringLiteral("Usuário que Vendeu")});
    AbasCliente::destacarColuna(grid, QStringLiteral("TOTALLIQUIDO"));
    layout->addWidget(grid, 1);
    layout->addWidget(AbasCliente::montarPainelTotais(pagina, pagina->totais, sufixo, QStringLiteral(" Totais : ")));
    // carregar reads the dates through these base pointers, so they must be set before a customer
    // is shown.
    pagina->grid = grid;
    pagina->inicio = dtIni;
    pagina->fim = dtFim;
    // With the page as context object, Qt drops the connection when the page is destroyed, and the
    // captured pointer isn't used after that.
    QObject::connect(grid, &DataGrid::rowActivated, pagina, [pagina] {
        Handlers::run([pagina] { pagina->JvDBUltimGridVendasDblClick(); });
    });
}

// "C" becomes the TIPO_OPERACAO value of this page's queries. The totals labels take no suffix
// here.
AbaHistoricoVendas::AbaHistoricoVendas(QWidget *parent) : AbaHistoricoCupom("C", parent)
{
    setObjectName(QStringLiteral("tshHistorio"));
    montarPaginaCupom(this, dtpInicio, dtpFinal, "dtpInicio", "dtpFinal", sbConsultarConsignado,
                      "sbConsultarConsignado", sbVendasCliente, "sbVendasCliente",
                      JvDBUltimGridVendas, "JvDBUltimGridVendas", QStringLiteral("ID-Cupom"),
                      QString());
    Handlers::connect(sbConsultarConsignado, &QPushButton::clicked, this,
                      [this] { sbConsultarConsignadoClick(); });
    Handlers::connect(sbVendasCliente, &QPushButton::clicked, this,
                      [this] { sbVendasClienteClick(); });
}

// The id must be stored first, because the load takes the customer from m_idCliente.
void AbaHistoricoVendas::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    AtualizaVendasCliente();
}

void AbaHistoricoVendas::AtualizaVendasCliente()
{
    carregar();
}

// Repeats the load for the same customer with the dates now in the fields.
void AbaHistoricoVendas::sbConsultarConsignadoClick()
{
    AtualizaVendasCliente();
}

void AbaHistoricoVendas::sbVendasClienteClick()
{
    relatorioResumido(false);
}

// "T" restricts the queries to exchanges, and the suffix "Trocas" keeps the totals labels distinct
// from those of the sales page.
AbaHistoricoTrocas::AbaHistoricoTrocas(QWidget *parent) : AbaHistoricoCupom("T", parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    montarPaginaCupom(this, dtIniTrocas, dtFimTrocas, "dtIniTrocas", "dtFimTrocas",
                      sbFiltrarTrocas, "sbFiltrarTrocas", sbRelTrocas, "sbRelTrocas",
                      JvDBUltimGridTrocas, "JvDBUltimGridTrocas", QStringLiteral("ID-Troca"),
                      QStringLiteral("Trocas"));
    Handlers::connect(sbFiltrarTrocas, &QPushButton::clicked, this,
                      [this] { sbFiltrarTrocasClick(); });
    Handlers::connect(sbRelTrocas, &QPushButton::clicked, this, [this] { sbRelTrocasClick(); });
}

// Same order as on the sales page: first the id, then the load that reads it. The load also
// replaces the rows shown there.
void AbaHistoricoTrocas::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    AtualizaTrocasCliente();
}

void AbaHistoricoTrocas::AtualizaTrocasCliente()
{
    carregar();
}

void AbaHistoricoTrocas::sbFiltrarTrocasClick()
{
    AtualizaTrocasCliente();
}

// True selects the exchanges layout of the report before it is filled.
void AbaHistoricoTrocas::sbRelTrocasClick()
{
    relatorioResumido(true);
}

namespace {

// The constant exists for its initialiser, which runs during static initialisation and registers
// both pages. Each callback gets the registry form later and places a page in that form's tab.
const bool paginasCupomCliente = [] {
    customerRegistryTabs().add(30, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaHistoricoVendas>(form.tshHistorio, true);
    });
    customerRegistryTabs().add(80, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaHistoricoTrocas>(form.TabSheet2, true);
    });
    return true;
}();

} // namespace

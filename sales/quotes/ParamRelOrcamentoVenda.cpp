/*
 * Lets the user choose one of nine quote reports with its filters, then previews it or opens its
 * rows in the export grid. The radio position is the key to everything: it decides which filters
 * are visible, which of them enter the SQL, which query GerarConsultaSQL runs and which report
 * class shows the result. CondicaoW builds the filter for the listing, and CondicaoW2 a looser one
 * for the payment and total blocks. The result sets are shared datasets of the data modules, so
 * each query replaces the rows of the previous one.
 */
#include "sales/quotes/ParamRelOrcamentoVenda.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "sales/SalesData.h"
#include "screens/ConsultaCliente.h"
#include "customers/ConsultaVendedor.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/Format.h"
#include "platform/report/ReportPreview.h"
#include "products/stock/ReportSelectors.h"
#include "sales/SalesReportsData.h"
#include "sales/quotes/RelOrcamentoDetalhadoPeriodo.h"
#include "sales/quotes/RelOrcamentoResumidoPeriodo.h"
#include "sales/quotes/RelOrcamentoResumoVendedorFPagto.h"
#include "sales/quotes/RelOrcamentoDetalheSetorProduto.h"
#include "sales/quotes/RelOrcamentoResumoSetorProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The initialiser runs while the program's static objects are built, which registers the screen
// before any window asks for it. The variable exists for that call alone.
static const bool registeredTfParamRelOrcamentoVenda = ScreenRegistry::add<TfParamRelOrcamentoVenda>();

namespace {

// The text of a filter box that filters nothing. LegendaPeriodo compares with it; codigo does not
// need to, as it ignores anything that is not a number.
const QString kTodosOrcamento = QStringLiteral("*");

} // namespace

TfParamRelOrcamentoVenda::TfParamRelOrcamentoVenda(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelOrcamentoVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Orçamento de Venda"));
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The order is a contract: GerarConsultaSQL and bbVisualizarClick switch on these positions,
    // and positions 5 and above count as the product and sector reports. Inserting an entry before
    // the end means renumbering all of those places.
    rgModeloRelatorio->setItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Agrupado Vendedor(a)- Tipo de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Forma de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Cupom de Venda"),
                                 QStringLiteral("Agrupado Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Setor do Produto Detalhado"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Detalhado")});
    rgModeloRelatorio->setItemIndex(0);
    // Two columns, filled down the first one before the second.
    auto *colunas = new QGridLayout;
    // Each button leaves the group's own layout before joining the grid, since a widget belongs in
    // one layout at a time. Of the nine buttons, index 4 lands in row 4 of the first column, index
    // 5 in row 0 of the second and index 8 in row 3 of it.
    for (int i = 0; i < rgModeloRelatorio->count(); ++i) {
        rgModeloRelatorio->layout()->removeWidget(rgModeloRelatorio->button(i));
        colunas->addWidget(rgModeloRelatorio->button(i), i % 5, i / 5);
    }
    // The cast is unchecked and relies on the radio group using a box layout; the one on the
    // form's own layout further down relies on a vertical box in the same way.
    static_cast<QBoxLayout *>(rgModeloRelatorio->layout())->addLayout(colunas);

    auto *g = new QGridLayout;
    // Builds one filter row and hands its widgets back through the reference parameters, with the
    // code box as the return value, so that the form's members point to the widgets just created.
    auto filtro = [&](int linha, const char *nome, const char *rotulo, QLabel *&descricao, const char *nomeDescricao,
                      QPushButton *&botao, const char *nomeBotao, QLabel *&todos, const char *nomeTodos) {
        const ReportSelectors::Selector s = ReportSelectors::criarLinha(
            this, g, linha, QString::fromUtf8(rotulo), QString::fromLatin1(nome), QString::fromLatin1(nomeBotao),
            QString::fromLatin1(nomeDescricao), QString::fromLatin1(nomeTodos));
        // Quotes take codes from the searches only: the box is switched off rather than read only.
        s.codigo->setReadOnly(false);
        s.codigo->setEnabled(false);
        descricao = s.nome;
        botao = s.localizar;
        todos = s.paraTodos;
        return s.codigo;
    };
    edtCodigoCliente = filtro(0, "edtCodigoCliente", "Código do Cliente", lblCliente, "lblCliente", bbLocalizaCliente,
                              "bbLocalizaCliente", LabelCliente, "LabelCliente");
    edtCodigoVendedor = filtro(1, "edtCodigoVendedor", "Código Vendedor(a)", lblVendedor, "lblVendedor",
                               bbLocalizaVendedor, "bbLocalizaVendedor", Label4, "Label4");
    // The product and sector rows of the stock reports; brand and supplier do not filter quotes.
    m_seletores = std::make_unique<ReportSelectors>(this, g, 2);
    ReportSelectors &sel = *m_seletores;
    // The selector object builds these rows in any case, so they are hidden here. CondicaoW never
    // reads their boxes.
    for (ReportSelectors::Selector *fora : {&sel.marca, &sel.fornecedor})
        for (QWidget *w : std::initializer_list<QWidget *>{fora->rotulo, fora->codigo, fora->localizar, fora->nome,
                                                           fora->paraTodos})
            w->hide();
    sel.produto.rotulo->setText(QStringLiteral("Código do Produto"));
    sel.setor.rotulo->setText(QStringLiteral("Código do Setor"));
    sel.subSetor.rotulo->setText(QStringLiteral("Código do Sub-Setor"));
    sel.setor.codigo->setReadOnly(true);
    // These members are aliases for the selector's widgets, not a second set. The SQL conditions
    // and the search buttons therefore work on the same boxes.
    edtCodigoProduto = sel.produto.codigo;
    edtCodigoSetor = sel.setor.codigo;
    edtCodigoSubSetor = sel.subSetor.codigo;
    lblProduto = sel.produto.nome;
    lblSetor = sel.setor.nome;
    lblSubSetor = sel.subSetor.nome;
    bbLocalizaProduto = sel.produto.localizar;
    bbLocalizarSetor = sel.setor.localizar;
    LabelProduto = sel.produto.paraTodos;
    LabelSetor = sel.setor.paraTodos;
    LabelSubSetor = sel.subSetor.paraTodos;

    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Orçamento Aberto"),
                          QStringLiteral("Orçamento Fechado")});
    // No selection shows the placeholder "Nenhum" and filters nothing, just like index 0. The
    // difference is in the caption: LegendaPeriodo adds the text for open and closed quotes only
    // when index 0 was really picked.
    cboxFiltro->setCurrentIndex(-1);
    cboxFiltro->setPlaceholderText(QStringLiteral("Nenhum"));
    g->addWidget(new QLabel(QStringLiteral("Filtro Status Orçamento:"), this), 7, 0);
    g->addWidget(cboxFiltro, 7, 1, 1, 3);
    g->setColumnStretch(3, 1);
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, g);
    principal->insertWidget(2, rgModeloRelatorio);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(bbLocalizarSetor, &QPushButton::clicked, this, [this] { bbLocalizarSetorClick(); });
    ReportSelectors::aoClicar(LabelCliente, [this] { LabelClienteClick(); });
    ReportSelectors::aoClicar(Label4, [this] { Label4Click(); });
    sel.ligarParaTodos();
    // Sets the first visibility of the product and sector rows. The setItemIndex(0) above ran
    // before the signal was connected and before m_seletores existed, so it could not do this.
    rgModeloRelatorioClick();
}

// Defined here because destroying the unique_ptr in m_seletores needs the complete ReportSelectors
// type, which this file includes.
TfParamRelOrcamentoVenda::~TfParamRelOrcamentoVenda() = default;

QString TfParamRelOrcamentoVenda::codigo(const QLineEdit *edit)
{
    // Only a whole number filters; "*" (or anything else) is every row.
    bool ok = false;
    // The result is the parsed number printed again, not the text of the box: " 007 " gives "7",
    // while "12a", "*" and an empty box give an empty string. This way nothing but a whole number
    // gets from a box into the SQL text.
    const int id = edit->text().trimmed().toInt(&ok);
    return ok ? QString::number(id) : QString();
}

// Returns a fragment to be added after an existing where condition, which is why each part begins
// with " and". The alias ORC has to exist in every query that receives it.
QString TfParamRelOrcamentoVenda::CondicaoW() const
{
    QString w = QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (const QString c = codigo(edtCodigoCliente); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Cliente = ") + c;
    if (const QString c = codigo(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Vendedor = ") + c;
    // The aliases P and Pe are used for the product and sector reports only, so these filters are
    // added just for them. A code left in a box that is now hidden has no effect on the other
    // reports.
    if (rgModeloRelatorio->itemIndex() >= 5) {
        if (const QString c = codigo(edtCodigoProduto); !c.isEmpty())
            w += QStringLiteral(" and P.ID = ") + c;
        if (const QString c = codigo(edtCodigoSetor); !c.isEmpty())
            w += QStringLiteral(" and Pe.ID_PRODUTOSETOR = ") + c;
        if (const QString c = codigo(edtCodigoSubSetor); !c.isEmpty())
            w += QStringLiteral(" and Pe.ID_PRODUTOSUBSETOR = ") + c;
    }
    // Index 1 keeps the open quotes and index 2 the closed ones; index 0 and no selection add
    // nothing. Upper makes a lower-case "s" count as closed.
    if (cboxFiltro->currentIndex() == 1)
        w += QStringLiteral(" and Upper(ORC.VALIDADO) <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        w += QStringLiteral(" and Upper(ORC.VALIDADO) = 'S' ");
    return w;
}

// The looser filter: company, customer and seller, without the status, product or sector
// conditions of CondicaoW. The detailed and the simple listings use it for the figures that go
// with their rows.
QString TfParamRelOrcamentoVenda::CondicaoW2() const
{
    // The payment block keeps to the company shown, as the listing does.
    QString w = QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (const QString c = codigo(edtCodigoCliente); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Cliente = ") + c;
    if (const QString c = codigo(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Vendedor = ") + c;
    return w;
}

QString TfParamRelOrcamentoVenda::LegendaPeriodo() const
{
    QString c = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    // With no selection the index is -1 and the caption says nothing about the status.
    switch (cboxFiltro->currentIndex()) {
    case 0:
        c += QStringLiteral(" - Status Orçamento = Aberto e Fechado ");
        break;
    case 1:
        c += QStringLiteral(" - Status Orçamento = Aberto ");
        break;
    case 2:
        c += QStringLiteral(" - Status Orçamento = Fechado ");
        break;
    default:
        break;
    }
    // The caption shows the code and not the name, so customer 15 adds " | Cliente = 15". Product
    // and sector filters are not mentioned in it.
    if (edtCodigoCliente->text().trimmed() != kTodosOrcamento)
        c += QStringLiteral(" | Cliente = ") + edtCodigoCliente->text().trimmed();
    if (edtCodigoVendedor->text().trimmed() != kTodosOrcamento)
        c += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    return c;
}

// Runs the query of the chosen report and returns the dataset it filled. The dataset belongs to a
// data module, so the caller must not delete it and has to use it before another query refills it.
// It can come back without rows.
ClientDataSet *TfParamRelOrcamentoVenda::GerarConsultaSQL()
{
    const QString w = CondicaoW();
    const QDate inicio = dtpInicio->date(), fim = dtpFim->date();
    switch (rgModeloRelatorio->itemIndex()) {
    case 1:
        salesReportsData().SelecionaRelOrcamentoItemDetalhado(inicio, fim, w);
        return salesReportsData().cdsOrcamentoVendaDetalhado;
    case 2:
        salesReportsData().SelecionaRelOrcamentoResumoVendedor(inicio, fim, w);
        return salesReportsData().cdsResumoOrcamentoVendedorTPagto;
    case 3:
        salesReportsData().SelecionaRelOrcamentoResumoVendedorFPagto(inicio, fim, w);
        return salesReportsData().cdsResumoOrcamentoVendedorFPagto;
    case 4:
        // Same dataset as the simple listing but sorted by seller first: the preview of this
        // position groups by seller, and a group needs its rows next to each other.
        salesData().RelOrcamentoRelatorio(inicio, fim, w, QStringLiteral(" Order By V.Nome, ORC.DATA, ORC.ID "));
        return salesData().cdsOrcamentoRel;
    case 5:
        salesReportsData().SelecionaRelOrcamentoResumoSetorProduto(inicio, fim, w);
        return salesReportsData().cdsOrcamentoVendaSetorResumo;
    case 6:
        salesReportsData().SelecionaRelOrcamentoDetalheSetorProduto(inicio, fim, w);
        return salesReportsData().cdsOrcamentoVendaSetorDetalhe;
    case 7:
        salesReportsData().SelecionaRelOrcamentoResumoSubSetorProduto(inicio, fim, w);
        return salesReportsData().cdsOrcamentoVendaSubSetorResumo;
    case 8:
        salesReportsData().SelecionaRelOrcamentoDetalheSubSetorProduto(inicio, fim, w);
        return salesReportsData().cdsOrcamentoVendaSubSetorDetalhe;
    // Covers the simple listing at position 0 and also the case where no button is selected.
    default:
        salesData().RelOrcamentoRelatorio(inicio, fim, w, QStringLiteral(" Order By ORC.DATA, ORC.ID, V.Nome  "));
        return salesData().cdsOrcamentoRel;
    }
}

// Adds up five amounts over all rows of the dataset. The outputs are cleared before the check, so
// a null or closed dataset gives zeros and the caller's uninitialised variables are always set.
void TfParamRelOrcamentoVenda::SomarTotaisVendasDataSet(ClientDataSet *oDataSet, double &dBruto, double &dDesconto,
                                                        double &dAcrescimo, double &dLiquido, double &dTroco)
{
    dBruto = dDesconto = dAcrescimo = dLiquido = dTroco = 0;
    if (!oDataSet || !oDataSet->active())
        return;
    // Walking the rows moves the dataset's cursor, so bound controls are switched off meanwhile.
    // The cursor ends on the first row, not where it was before the call.
    oDataSet->disableControls();
    const auto valor = [oDataSet](const char *campo) {
        return oDataSet->fieldByName(QString::fromLatin1(campo))->asFloat();
    };
    for (oDataSet->first(); !oDataSet->eof(); oDataSet->next()) {
        dBruto += valor("TOTALBRUTO");
        dDesconto += valor("DESCONTO");
        dAcrescimo += valor("ACRESCIMO");
        dLiquido += valor("TOTALLIQUIDO");
        dTroco += valor("TROCO");
    }
    oDataSet->first();
    oDataSet->enableControls();
}

void TfParamRelOrcamentoVenda::rgModeloRelatorioClick()
{
    // The same limit of 5 as in CondicaoW; the two have to agree, or a visible filter would be
    // ignored or a hidden one applied.
    const bool setores = rgModeloRelatorio->itemIndex() >= 5;
    const ReportSelectors &sel = *m_seletores;
    for (const ReportSelectors::Selector *s : {&sel.produto, &sel.setor, &sel.subSetor})
        for (QWidget *w : std::initializer_list<QWidget *>{s->rotulo, s->codigo, s->nome, s->paraTodos})
            w->setVisible(setores);
    // The sub-sector comes with the sector's search.
    bbLocalizaProduto->setVisible(setores);
    bbLocalizarSetor->setVisible(setores);
}

void TfParamRelOrcamentoVenda::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ClientDataSet *ds = nullptr;
    // The lambda hands the dataset out through ds and reports whether there are rows to show. The
    // check below reads ds again, so the query must have run by then.
    consultaComEspera([&] {
        ds = GerarConsultaSQL();
        return ds->active() && !ds->isEmpty();
    });
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    const QString legenda = LegendaPeriodo();
    const QDate inicio = dtpInicio->date(), fim = dtpFim->date();
    const int posicao = rgModeloRelatorio->itemIndex();
    // The sector reports: both pages titled, the sector's or the sub-sector's shown.
    const auto setores = [&](auto &rel, bool porSetor) {
        rel.RLPeriodo->Caption = legenda;
        rel.RLPeriodoSubSetor->Caption = legenda;
        ds->first();
        previewReport(porSetor ? rel.RLReport : rel.RLReportSubSetor, this);
    };
    switch (posicao) {
    case 1: {
        TfRelOrcamentoDetalhadoPeriodo rel;
        rel.RLPeriodo->Caption = legenda;
        // The period's totals and payments keep to the customer and seller chosen, whatever the
        // status of the quotes.
        const QString w2 = CondicaoW2();
        // Refills cdsOrcamentoRel for the totals, which is possible here because the detail rows
        // in ds live in another dataset. No sort order is given, since the rows are only summed.
        salesData().RelOrcamentoRelatorio(inicio, fim, w2, QString());
        double bruto, desconto, acrescimo, liquido, troco;
        SomarTotaisVendasDataSet(salesData().cdsOrcamentoRel, bruto, desconto, acrescimo, liquido, troco);
        const QString dinheiro = QStringLiteral("R$ #,##0.00");
        rel.rlTotalBruto->Caption = Format::formatFloat(dinheiro, bruto);
        rel.rlTotalAcrescimo->Caption = Format::formatFloat(dinheiro, acrescimo);
        rel.rlTotalDesconto->Caption = Format::formatFloat(dinheiro, desconto);
        rel.rlTotalLiquido->Caption = Format::formatFloat(dinheiro, liquido);
        rel.rlTotalTroco->Caption = Format::formatFloat(dinheiro, troco);
        // Uses the same w2 as the totals above, so payments and totals cover the same quotes.
        TfRelOrcamentoResumidoPeriodo::PreencherPagamentos(*rel.RLMemo, *rel.RLMemoValor, inicio, fim, w2);
        ds->first();
        rel.PreviewModal(this);
        break;
    }
    case 2:
    case 3: {
        // The payment-form report derives from the payment-type one, so a base pointer lets both
        // share the caption and preview steps. ds already holds the matching rows, because
        // GerarConsultaSQL switched on the same position.
        std::unique_ptr<TfRelOrcamentoResumoVendedor> rel;
        if (posicao == 2)
            rel = std::make_unique<TfRelOrcamentoResumoVendedor>();
        else
            rel = std::make_unique<TfRelOrcamentoResumoVendedorFPagto>();
        rel->RLPeriodo->Caption = legenda;
        ds->first();
        rel->PreviewModal(this);
        break;
    }
    case 5:
    case 7: {
        TfRelOrcamentoResumoSetorProduto rel;
        setores(rel, posicao == 5);
        break;
    }
    case 6:
    case 8: {
        TfRelOrcamentoDetalheSetorProduto rel;
        setores(rel, posicao == 6);
        break;
    }
    // Serves positions 0 and 4, which differ in the sort order of the query and in the grouping.
    // The grouping and the payment block are set up before Visualizar shows the report.
    default: {
        TfRelOrcamentoResumidoPeriodo rel;
        if (posicao == 4)
            rel.AgruparPorVendedor();
        rel.PrepararPagamentos(inicio, fim, CondicaoW2());
        rel.RLPeriodo->Caption = legenda;
        rel.Visualizar(this);
        break;
    }
    }
}

// Runs the same query as the preview, so the grid receives the rows of the chosen report with the
// same period and filters.
void TfParamRelOrcamentoVenda::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    showGradeExportacaoOffice(GerarConsultaSQL(), this);
}

void TfParamRelOrcamentoVenda::LabelClienteClick()
{
    ReportSelectors::paraTodos(edtCodigoCliente, lblCliente);
}

void TfParamRelOrcamentoVenda::Label4Click()
{
    ReportSelectors::paraTodos(edtCodigoVendedor, lblVendedor);
}

void TfParamRelOrcamentoVenda::bbLocalizaProdutoClick()
{
    m_seletores->localizaProduto(this);
}

void TfParamRelOrcamentoVenda::bbLocalizarSetorClick()
{
    m_seletores->localizaSetor(this);
}

void TfParamRelOrcamentoVenda::bbLocalizaClienteClick()
{
    // The search form moves into the call through its unique_ptr, so nothing is left to release
    // here. The code box and the name label are passed together, which keeps the pair in step. The
    // seller search below follows the same pattern with its own form and dataset.
    ReportSelectors::localizar(std::make_unique<TfConsultaCliente>(this), partyLookups().cdsConsCliente,
                               edtCodigoCliente, lblCliente, QStringLiteral("NOME"), false);
}

void TfParamRelOrcamentoVenda::bbLocalizaVendedorClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaVendedor>(this), partyLookups().cdsConsVendedor,
                               edtCodigoVendedor, lblVendedor, QStringLiteral("NOME"), false);
}

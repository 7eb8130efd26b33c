/*
 * Asks for the filters of sixteen coupon sales reports, runs the query of the chosen model and
 * previews or exports it. The radio position, named by the Modelo values, decides which filter
 * rows show, which clauses CondicaoPrincipal adds, which query GerarConsultaSQL runs and which
 * report bbVisualizarClick fills. A second condition, CondicaoPagamentos, serves the payment
 * summary and the period totals. The keys of the database combos sit in lists parallel to their
 * items and are loaded by FormShow, so that has to run before those combos can filter.
 */
#include "reports/ParamRelCupomVenda.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "customers/ConsultaVendedor.h"
#include "customers/CustomersData.h"
#include "data/DMClient2.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "sales/SalesReportsData.h"
#include "reports/FiltrosRelCupom.h"
#include "reports/RelCupomDetalhadoPeriodo.h"
#include "sales/reports/RelCupomResumidoPeriodo.h"
#include "reports/RelCupomResumoVendedor.h"
#include "reports/RelCupomResumoVendedorFPagto.h"
#include "reports/RelCupomSetorProduto.h"
#include "core/ReportHelpers.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/SaleRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

static const bool registeredTfParamRelCupomVenda = ScreenRegistry::add<TfParamRelCupomVenda>();

namespace {

using ReportHelpers::kTodos;

// The model positions.
enum Modelo {
    // The values are the item positions of rgModeloRelatorio, so both lists must keep the same
    // order. Two runs must also stay unbroken: SetorResumido to SubSetorDetalhado (5 to 8), tested
    // as a range by filtraSetor, and PorHora to PorDiaSemana (12 to 14), tested as a range and
    // used to index the report arrays.
    ListagemSimples = 0, ListagemDetalhada, VendedorTipoPagto, VendedorFormaPagto, VendedorCupom,
    SetorResumido, SetorDetalhado, SubSetorResumido, SubSetorDetalhado, SemXml, XmlNaoTransmitido,
    Autorizadas, PorHora, PorDia, PorDiaSemana, PorData
};

// The sales listings, in date and sale order; grouped by seller, in seller order first.
const QString kOrdemListagem = QStringLiteral(" Order By CU.DATA, CU.IDCUPOM ");
const QString kOrdemVendedor = QStringLiteral(" Order By V.NOME, CU.DATA, CU.IDCUPOM ");

// One letter per Sefaz item after "Nenhum", in the combo's order: position 1 reads index 0, 'A'
// for Autorizada, and position 7 reads index 6, 'I'. A new status needs its letter here and a
// wider bound in both conditions.
const char *const kLetrasSefaz = "AECDRXI";

// The sector reports: by sector their whole preview, by sub-sector only the sub-sector page.
template <typename Relatorio>
void visualizarSetor(Relatorio &rel, bool porSetor, const QString &legenda, QWidget *owner)
{
    // As a template this serves two report classes without asking for a common base; both only
    // need to have these labels, RLReportSubSetor and PreviewModal.
    if (porSetor) {
        rel.RLPeriodo->Caption = legenda;
        rel.PreviewModal(owner);
    } else {
        rel.RLPeriodoSubSetor->Caption = legenda;
        previewReport(rel.RLReportSubSetor, owner);
    }
}

// The models whose rows come from cdsCupomRel through RelCupomRelatorio; the same six fall to the
// default of dataSetDoModelo. CondicaoPrincipal relies on this to know that the customer and the
// region are joined.
bool ehListagem(int m)
{
    return m == ListagemSimples || m == VendedorCupom || m == SemXml || m == XmlNaoTransmitido
           || m == Autorizadas || m == PorData;
}

// The code of a filter edit as a number; "*" or anything that is not one filters nothing.
using ReportHelpers::moeda;

QString porcento(double parte, double todo)
{
    // A part of 30 in a whole of 1200 gives 2.5; a whole of zero gives 0 instead of a division by
    // zero.
    return Format::formatFloat(QStringLiteral("0.00 %"), todo != 0 ? parte / todo * 100 : 0);
}

// The caption of every filter is long: it wraps in a smaller type under the title.
void legendaLonga(Report::Label *rotulo, const QString &texto)
{
    rotulo->Caption = texto;
    rotulo->style.wrap = true;
    rotulo->style.pointSize = 7;
    rotulo->rect.setHeight(6.4);
}

} // namespace

// Builds the widgets in grid order with a running row counter and connects the model and search
// handlers near the end. The closing call to rgModeloRelatorioClick gives the rows their first
// visibility, since the index was set before its signal was connected.
TfParamRelCupomVenda::TfParamRelCupomVenda(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCupomVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Cupom de Venda"));

    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems(
        {QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
         QStringLiteral("Agrupado Vendedor(a)- Tipo de Pagamento"),
         QStringLiteral("Agrupado Vendedor(a)- Forma de Pagamento"),
         QStringLiteral("Agrupado Vendedor(a)- Cupom de Venda"),
         QStringLiteral("Agrupado Setor do Produto Resumido"),
         QStringLiteral("Agrupado Setor do Produto Detalhado"),
         QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
         QStringLiteral("Agrupado Sub-Setor do Produto Detalhado"),
         QStringLiteral("Notas que não foram geradas o XML da NF-e"),
         QStringLiteral("Notas geradas o XML da NF-e e não transmitidas"),
         QStringLiteral("Notas Transmitidas para o Sefaz (Autorizadas)"),
         QStringLiteral("Cupons Agrupados por Hora"), QStringLiteral("Cupons Agrupados por Dia"),
         QStringLiteral("Cupons Agrupados por Dia da Semana"),
         QStringLiteral("Cupons Agrupados por Data Listagem Simples")});
    // Two columns of radio buttons.
    if (auto *vertical = rgModeloRelatorio->layout()) {
        // The buttons are collected and taken out before the layout is deleted; they stay children
        // of the group. A widget holds one layout at a time, so the old one must be gone before
        // the grid is installed.
        QList<QRadioButton *> botoes;
        for (int i = 0; i < rgModeloRelatorio->count(); ++i)
            botoes << rgModeloRelatorio->button(i);
        for (QRadioButton *b : botoes)
            vertical->removeWidget(b);
        delete vertical;
        auto *grade = new QGridLayout(rgModeloRelatorio);
        // Rounds up, so an odd button would go to the first column. With sixteen buttons metade is
        // 8: button 7 lands on row 7 of column 0 and button 8 on row 0 of column 1.
        const int metade = (botoes.size() + 1) / 2;
        for (int i = 0; i < botoes.size(); ++i)
            grade->addWidget(botoes[i], i % metade, i / metade);
    }
    rgModeloRelatorio->setItemIndex(0);

    auto *g = new QGridLayout;
    int linha = 0;
    // Builds one row and advances linha; the widgets come back through references to the member
    // pointers.
    auto codigoComBusca = [&](const char *rotulo, const char *nomeEdit, const char *nomeBotao,
                              const char *nomeDescricao, const char *nomeTodos, QLineEdit *&edit,
                              QPushButton *&botao, QLabel *&descricao, QLabel *&todos) {
        const ReportSelectors::Selector s = ReportSelectors::criarLinha(
            this, g, linha++, QString::fromUtf8(rotulo), QString::fromLatin1(nomeEdit),
            QString::fromLatin1(nomeBotao), QString::fromLatin1(nomeDescricao), QString::fromLatin1(nomeTodos));
        edit = s.codigo;
        botao = s.localizar;
        descricao = s.nome;
        todos = s.paraTodos;
    };
    codigoComBusca("Código do Cliente :", "edtCodigoCliente", "bbLocalizaCliente",
                   "LClienteDescricao", "LabelCliente", edtCodigoCliente, bbLocalizaCliente,
                   LClienteDescricao, LabelCliente);
    codigoComBusca("Código Vendedor(a) :", "edtCodigoVendedor", "bbLocalizaVendedor",
                   "LVendedorDescricao", "Label4", edtCodigoVendedor, bbLocalizaVendedor,
                   LVendedorDescricao, Label4);
    seletores = std::make_unique<ReportSelectors>(this, g, linha);
    // Reserves the five rows of the selectors (brand, supplier, product, sector, sub-sector), so
    // the combos continue below them. The hidden rows keep their numbers too.
    linha += 5;
    edtCodigoProduto = seletores->produto.codigo;
    edtCodigoSetor = seletores->setor.codigo;
    edtCodigoSubSetor = seletores->subSetor.codigo;
    edtCodigoSetor->setReadOnly(true);
    LProdutoDescricao = seletores->produto.nome;
    LProdutoDescricao->setObjectName(QStringLiteral("LProdutoDescricao"));
    LSetorDescricao = seletores->setor.nome;
    LSetorDescricao->setObjectName(QStringLiteral("LSetorDescricao"));
    LSubSetorDescricao = seletores->subSetor.nome;
    LSubSetorDescricao->setObjectName(QStringLiteral("LSubSetorDescricao"));
    seletores->ligarParaTodos();
    // The brand is not a filter here; the supplier stays hidden.
    for (const ReportSelectors::Selector *s : {&seletores->marca, &seletores->fornecedor})
        for (QWidget *w : std::initializer_list<QWidget *>{s->rotulo, s->codigo, s->localizar, s->nome, s->paraTodos})
            w->hide();

    // The caption label is handed out only where the caller passes a place for it: region and
    // customer type, whose labels are shown and hidden with their combos.
    auto combo = [&](const char *rotulo, const char *nome, QLabel **legenda = nullptr) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(260);
        auto *l = new QLabel(QString::fromUtf8(rotulo), this);
        if (legenda)
            *legenda = l;
        g->addWidget(l, linha, 0, 1, 1);
        g->addWidget(c, linha++, 1, 1, 3);
        return c;
    };
    // condicaoStatusCupom and legendaStatusCupom read the position as a number, so the item order
    // is part of the filter.
    cboxFiltro = combo("Filtro Status Cupom:", "cboxFiltro");
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"),
                          QStringLiteral("Cupom Fechado")});
    comboStatusSefaz = combo("Filtro Status Sefaz:", "comboStatusSefaz");
    comboStatusSefaz->addItems({QStringLiteral("Nenhum"), QStringLiteral("Autorizada"),
                                QStringLiteral("Em Digitação"), QStringLiteral("Cancelada"),
                                QStringLiteral("Denegada"), QStringLiteral("Rejeitada"),
                                QStringLiteral("Contingencia"), QStringLiteral("Integra txt Sefaz")});
    cboxMunicipios = combo("Filtro por Municipios:", "cboxMunicipios");
    ComboFormaPagto = combo("Filtro por Forma Pagto:", "ComboFormaPagto");
    comboRegiao = combo("Filtro por Região:", "comboRegiao", &Label7);
    comboTipoCliente = combo("Filtro por Tipo de Cliente:", "comboTipoCliente", &Label8);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8->setObjectName(QStringLiteral("Label8"));

    filtroMarkup = std::make_unique<FiltroMarkup>(this);
    cboxMarkup = filtroMarkup->cboxMarkup;
    edtMarkupInicio = filtroMarkup->edtMarkupInicio;
    edtMarkupFim = filtroMarkup->edtMarkupFim;
    cboxMarkupTiraDoRel = filtroMarkup->cboxMarkupTiraDoRel;
    g->addLayout(filtroMarkup->layout, linha++, 0, 1, 5);

    auto *opcoes = new QHBoxLayout;
    cbCancelado = new QCheckBox(QStringLiteral("Mostrar Cupons cancelados no PDV"), this);
    cbCancelado->setObjectName(QStringLiteral("cbCancelado"));
    cbDT_CAIXA = new QCheckBox(QStringLiteral("Consultar usando a data do caixa"), this);
    cbDT_CAIXA->setObjectName(QStringLiteral("cbDT_CAIXA"));
    rbQtde = new QRadioButton(QStringLiteral("Ordernar Por Quantidade de Vendas"), this);
    rbQtde->setObjectName(QStringLiteral("rbQtde"));
    // Radio buttons with the same parent exclude one another, so checking rbValor clears this one.
    // The model buttons sit inside rgModeloRelatorio and are not part of the pair.
    rbQtde->setChecked(true);
    rbValor = new QRadioButton(QStringLiteral("Ordernar Por Valor das Vendas"), this);
    rbValor->setObjectName(QStringLiteral("rbValor"));
    opcoes->addWidget(cbCancelado);
    opcoes->addWidget(cbDT_CAIXA);
    opcoes->addWidget(rbQtde);
    opcoes->addWidget(rbValor);
    opcoes->addStretch(1);
    g->addLayout(opcoes, linha++, 0, 1, 5);
    g->setColumnStretch(5, 1);

    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, g);
    principal->insertWidget(2, rgModeloRelatorio);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(cboxMarkup, &QCheckBox::toggled, this, [this] { cboxMarkupClick(); });
    Handlers::connect(cbCancelado, &QCheckBox::toggled, this, [this] { cboxMarkupClick(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(seletores->produto.localizar, &QPushButton::clicked, this,
                      [this] { seletores->localizaProduto(this); });
    Handlers::connect(seletores->setor.localizar, &QPushButton::clicked, this,
                      [this] { seletores->localizaSetor(this); });
    Handlers::connect(seletores->fornecedor.localizar, &QPushButton::clicked, this,
                      [this] { seletores->localizaFornecedor(this); });
    // "( * ) Para Todos" of the customer and the seller.
    for (auto [rotulo, edit, descricao] :
         {std::tuple{LabelCliente, edtCodigoCliente, LClienteDescricao},
          std::tuple{Label4, edtCodigoVendedor, LVendedorDescricao}}) {
        // Plain copies, because a lambda could not capture structured bindings before C++20.
        QLineEdit *e = edit;
        QLabel *d = descricao;
        ReportSelectors::aoClicar(rotulo, [e, d] { ReportSelectors::paraTodos(e, d); });
    }
    rgModeloRelatorioClick();
}

TfParamRelCupomVenda::~TfParamRelCupomVenda() = default;

// Fills a combo and its key list together, so that item i and ids[i] belong to the same row;
// "Nenhum" takes index 0 with key 0. With company 1 current and rows of companies 1, 2 and 1 in a
// table kept per company, the combo ends with three items and ids with three keys. Without a
// dataset only "Nenhum" remains.
void TfParamRelCupomVenda::preencherCombo(QComboBox *combo, QList<int> &ids, ClientDataSet *dados,
                                          bool municipio) const
{
    combo->clear();
    ids.clear();
    combo->addItem(QStringLiteral("Nenhum"));
    ids << 0;
    if (dados) {
        // Reopened with its filter off, so neither old rows nor a filter set elsewhere shorten the
        // list.
        dados->close();
        dados->setFiltered(false);
        dados->open();
        // Rows kept per company list the current company's only.
        const Field *empresa = dados->findField(QStringLiteral("ID_EMPRESA"));
        for (dados->first(); !dados->eof(); dados->next()) {
            // Skipped before either list is touched, which keeps the two in step. A table without
            // an ID_EMPRESA column lists its rows for any company.
            if (empresa && dados->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger() != clientSession().idEmpresa_DM)
                continue;
            combo->addItem(municipio ? dados->fieldByName(QStringLiteral("NOMEACENTUADO"))->asString()
                                           + QStringLiteral("-")
                                           + dados->fieldByName(QStringLiteral("UF"))->asString()
                                     : dados->fieldByName(QStringLiteral("DESCRICAO"))->asString());
            ids << dados->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    combo->setCurrentIndex(0);
}

// Reloads the database combos on each show, which resets their choices to "Nenhum", and sets the
// coupon status to position 2, closed coupons.
void TfParamRelCupomVenda::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    preencherCombo(cboxMunicipios, ListarCampoMunicipio, referenceLookups().cdsMunicipio, true);
    preencherCombo(ComboFormaPagto, ListarCampoFormaPagto, referenceLookups().cdsFormaPagamento,
                   false);
    // The seller regions depend on DMClient2; while it is null the combo offers only "Nenhum" and
    // no region can filter.
    preencherCombo(comboRegiao, ListarCampoRegiao, DMClient2 ? customersData().cdsVendedor_Regiao : nullptr,
                   false);
    preencherCombo(comboTipoCliente, ListarTiposCliente, customersData().cdsClienteTipo, false);
    cboxFiltro->setCurrentIndex(2);
}

// Decides both whether the product row shows and whether its code enters the condition, so the
// screen and the SQL stay in agreement.
bool TfParamRelCupomVenda::filtraProduto() const
{
    const int m = rgModeloRelatorio->itemIndex();
    return m == ListagemDetalhada || filtraSetor();
}

bool TfParamRelCupomVenda::filtraSetor() const
{
    const int m = rgModeloRelatorio->itemIndex();
    return m >= SetorResumido && m <= SubSetorDetalhado;
}

// Shows and hides the filter rows for the chosen model. A hidden edit keeps its code, so
// CondicaoPrincipal tests the model again before it uses a product or sector code.
void TfParamRelCupomVenda::rgModeloRelatorioClick()
{
    const int m = rgModeloRelatorio->itemIndex();
    // The product filter serves the detailed listing and the sector models; sector and
    // sub-sector the sector models only.
    auto mostrar = [](const ReportSelectors::Selector &s, bool visivel) {
        for (QWidget *w : std::initializer_list<QWidget *>{s.rotulo, s.codigo, s.nome, s.paraTodos})
            w->setVisible(visivel);
        // The sub-sector's search button stays hidden even when its row shows; it is recognised by
        // object name, so renaming it would bring it back.
        s.localizar->setVisible(visivel && s.localizar->objectName() != QLatin1String("bbLocalizarSubSetor"));
    };
    mostrar(seletores->produto, filtraProduto());
    mostrar(seletores->setor, filtraSetor());
    mostrar(seletores->subSetor, filtraSetor());
    const bool tipoCliente = m == ListagemSimples || m == ListagemDetalhada;
    comboTipoCliente->setVisible(tipoCliente);
    Label8->setVisible(tipoCliente);
    comboRegiao->setVisible(m != VendedorTipoPagto);
    Label7->setVisible(m != VendedorTipoPagto);
    // The order by quantity or value applies to the three models grouped by time, PorHora to
    // PorDiaSemana.
    const bool ordem = m >= PorHora && m <= PorDiaSemana;
    rbQtde->setVisible(ordem);
    rbValor->setVisible(ordem);
}

void TfParamRelCupomVenda::cboxMarkupClick()
{
    filtroMarkup->cboxMarkupClick();
}

// Answers an optional rather than a key of 0, since 0 can be a real customer type; "Nenhum", no
// selection and an index beyond the list all give nullopt.
std::optional<int> TfParamRelCupomVenda::tipoClienteEscolhido() const
{
    const int i = comboTipoCliente->currentIndex();
    return i > 0 && i < ListarTiposCliente.size() ? std::optional<int>(ListarTiposCliente.at(i))
                                                  : std::nullopt;
}

// Builds the condition of the model's own query, its clauses opening with "and" so that they
// extend an existing WHERE. Company, operation type and the cancelled flag go in whatever the
// model; the rest depends on the widgets and on the tables joined. For company 3 and customer 25
// it begins with CU.ID_EMPRESA = 3 and CU.ID_Cliente = 25.
QString TfParamRelCupomVenda::CondicaoPrincipal() const
{
    const int m = rgModeloRelatorio->itemIndex();
    // Which tables the model's query joins: the customer (C), the seller's regions (vr) and
    // the product (P, Pe). A filter on a table the query lacks is left out.
    const bool temCliente = ehListagem(m) || m == ListagemDetalhada || filtraSetor();
    const bool temRegiao = temCliente;
    const bool temProduto = m == ListagemDetalhada || filtraSetor();

    QString w = QStringLiteral(" ") + QStringLiteral(" and CU.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // Customer, seller and payment form are columns of the sale itself (CU), so these filters need
    // no check of the joined tables.
    if (const QString c = codigoNumerico(edtCodigoCliente); !c.isEmpty())
        w += QStringLiteral(" and CU.ID_Cliente = ") + c;
    if (const QString c = codigoNumerico(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and CU.ID_Vendedor = ") + c;
    // value() gives 0 for an index outside the list, so a combo not yet filled behaves like
    // "Nenhum".
    const int municipio = ListarCampoMunicipio.value(cboxMunicipios->currentIndex());
    if (municipio > 0 && temCliente)
        w += QStringLiteral(" and C.ID_MUNICIPIO = %1").arg(municipio);
    if (const int forma = ListarCampoFormaPagto.value(ComboFormaPagto->currentIndex()); forma > 0)
        w += QStringLiteral(" and CU.ID_FORMAPAGAMENTO = %1").arg(forma);
    const int regiao = ListarCampoRegiao.value(comboRegiao->currentIndex());
    // isVisibleTo answers for the combo's own hidden state even while the form is not yet on
    // screen, where isVisible would be false.
    if (regiao > 0 && temRegiao && comboRegiao->isVisibleTo(const_cast<TfParamRelCupomVenda *>(this)))
        w += QStringLiteral(" and vr.ID = %1").arg(regiao);
    if (const std::optional<int> tipo = tipoClienteEscolhido(); tipo && temCliente)
        w += QStringLiteral(" and c.ID_CLIENTETIPO = %1").arg(*tipo);
    // The check box switches between two states rather than adding one: checked, only cancelled
    // coupons remain; unchecked, only those marked 'N'.
    w += cbCancelado->isChecked() ? QStringLiteral(" and CU.PDV_CANCELADO = 'S'")
                                  : QStringLiteral(" and CU.PDV_CANCELADO = 'N'");
    w += QStringLiteral(" and cu.TIPO_OPERACAO = 'C' ");
    // Position 3, Cancelada, reads kLetrasSefaz[2] and filters on 'C'. The bounds keep "Nenhum"
    // and -1 from indexing the string.
    if (const int s = comboStatusSefaz->currentIndex(); s >= 1 && s <= 7)
        w += QStringLiteral(" and Upper(CU.NFE_SITUACAO) = '%1' ").arg(QLatin1Char(kLetrasSefaz[s - 1]));
    if (filtraProduto())
        if (const QString c = codigoNumerico(edtCodigoProduto); !c.isEmpty())
            w += QStringLiteral(" and P.ID = ") + c;
    if (filtraSetor()) {
        if (const QString c = codigoNumerico(edtCodigoSetor); !c.isEmpty())
            w += QStringLiteral(" and Pe.ID_PRODUTOSETOR = ") + c;
        if (const QString c = codigoNumerico(edtCodigoSubSetor); !c.isEmpty())
            w += QStringLiteral(" and Pe.ID_PRODUTOSUBSETOR = ") + c;
    }
    w += condicaoStatusCupom(cboxFiltro->currentIndex());
    // The bounds are the numbers the edits hold, never their text.
    if (temProduto)
        w += filtroMarkup->condicaoIntervalo();
    return w;
}

// Builds the condition for sums taken over sales: the payment summary, the totals of the detailed
// and payment type models and, for PorData, the complement handed to the report. It carries no
// product, sector or mark-up clause, so those sums cover complete coupons.
QString TfParamRelCupomVenda::CondicaoPagamentos() const
{
    const int m = rgModeloRelatorio->itemIndex();
    QString w = QStringLiteral(" ") + QStringLiteral(" and CU.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    w += condicaoStatusCupom(cboxFiltro->currentIndex());
    if (const int s = comboStatusSefaz->currentIndex(); s >= 1 && s <= 7)
        w += QStringLiteral(" and CU.nfe_situacao = '%1' ").arg(QLatin1Char(kLetrasSefaz[s - 1]));
    if (const QString c = codigoNumerico(edtCodigoCliente); !c.isEmpty())
        w += QStringLiteral(" and CU.ID_Cliente = ") + c;
    if (const QString c = codigoNumerico(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and CU.ID_Vendedor = ") + c;
    if (const int forma = ListarCampoFormaPagto.value(ComboFormaPagto->currentIndex()); forma > 0)
        w += QStringLiteral(" and CU.ID_FORMAPAGAMENTO = %1").arg(forma);
    // The model by seller and payment type takes neither region nor customer type here; both
    // combos are hidden for it.
    if (m != VendedorTipoPagto) {
        if (const int regiao = ListarCampoRegiao.value(comboRegiao->currentIndex()); regiao > 0)
            w += QStringLiteral(" and vr.ID = %1").arg(regiao);
        // The payment sums do not join the customer: its type is asked of the sale's customer.
        if (const std::optional<int> tipo = tipoClienteEscolhido())
            w += QStringLiteral(" and exists (select 1 from CLIENTE CT where CT.ID = CU.ID_CLIENTE "
                                "and CT.ID_EMPRESA = CU.ID_EMPRESA and CT.ID_CLIENTETIPO = %1)")
                     .arg(*tipo);
    }
    w += cbCancelado->isChecked() ? QStringLiteral(" and cu.pdv_cancelado = 'S' ")
                                  : QStringLiteral(" and cu.pdv_cancelado = 'N' ");
    w += QStringLiteral(" and cu.TIPO_OPERACAO = 'C' ");
    return w;
}

// The legend is text only and does not affect the query. Municipality, payment form, region and
// customer type are printed even when they stand at "Nenhum"; the parts after the bars appear only
// when something is set.
QString TfParamRelCupomVenda::LegendaPeriodo() const
{
    const QString aspas = QStringLiteral("\"");
    QString c = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    c += QStringLiteral(" -- Filtro por Municipio = ") + aspas + cboxMunicipios->currentText() + aspas;
    c += QStringLiteral(" -- Filtro por Forma de Pagamento = ") + aspas + ComboFormaPagto->currentText() + aspas;
    c += QStringLiteral(" -- Filtro por Região = ") + aspas + comboRegiao->currentText() + aspas;
    c += QStringLiteral(" -- Filtro por Tipo de Cliente = ") + aspas + comboTipoCliente->currentText() + aspas;
    c += legendaStatusCupom(cboxFiltro->currentIndex());
    c += comboStatusSefaz->currentIndex() <= 0
             ? QStringLiteral(" - Status Sefaz = Todos ")
             : QStringLiteral(" - Status Sefaz = ") + comboStatusSefaz->currentText() + QStringLiteral(" ");
    if (edtCodigoCliente->text().trimmed() != kTodos)
        c += QStringLiteral(" | Cliente = ") + edtCodigoCliente->text().trimmed();
    if (edtCodigoVendedor->text().trimmed() != kTodos)
        c += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    if (ComboFormaPagto->currentIndex() > 0)
        c += QStringLiteral(" | Forma de Pagamento(a) = ") + ComboFormaPagto->currentText();
    if (comboRegiao->currentIndex() > 0)
        c += QStringLiteral(" | Região = ") + comboRegiao->currentText();
    if (comboTipoCliente->currentIndex() > 0)
        c += QStringLiteral(" | Tipo do Cliente = ") + comboTipoCliente->currentText();
    if (cbCancelado->isChecked())
        c += QStringLiteral(" | Somente cupons cancelados");
    return c;
}

// Must agree with the switch in GerarConsultaSQL, which closes this dataset before its query and
// returns it afterwards. The three time models share cdsRelCupomHora and the sales listings share
// cdsCupomRel, so running one model replaces the rows left by another on the same dataset.
ClientDataSet *TfParamRelCupomVenda::dataSetDoModelo() const
{
    switch (rgModeloRelatorio->itemIndex()) {
    case ListagemDetalhada: return salesReportsData().cdsCupomVendaDetalhado;
    case VendedorTipoPagto: return salesReportsData().cdsResumoCupomVendedor;
    case VendedorFormaPagto: return salesReportsData().cdsResumoCupomVendedorFPagto;
    case SetorResumido: return salesReportsData().cdsCupomVendaSetorResumo;
    case SetorDetalhado: return salesReportsData().cdsCupomVendaSetorDetalhe;
    case SubSetorResumido: return salesReportsData().cdsCupomVendaSubSetorResumo;
    case SubSetorDetalhado: return salesReportsData().cdsCupomVendaSubSetorDetalhe;
    case PorHora:
    case PorDia:
    case PorDiaSemana: return salesReportsData().cdsRelCupomHora;
    default: return saleRecords().cdsCupomRel;
    }
}

// Runs the chosen model's query and hands back its dataset, which may be closed or empty, so the
// callers have to test it. The period, the condition and the choice between caixa and sale date
// are read from the widgets at the moment of the call.
ClientDataSet *TfParamRelCupomVenda::GerarConsultaSQL()
{
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    const bool caixa = cbDT_CAIXA->isChecked();
    const QString w = CondicaoPrincipal();
    const int m = rgModeloRelatorio->itemIndex();
    // The numbers are column positions in the SELECT: quantity is taken from the fourth column and
    // value from the third, so the three time queries must keep that column order.
    const QString ordemTempo = rbQtde->isChecked() ? QStringLiteral(" Order By 4 desc ")
                                                   : QStringLiteral(" Order By 3 desc ");
    // A query that fails has already said so; its dataset is left closed.
    dataSetDoModelo()->close();
    switch (m) {
    case ListagemDetalhada: salesReportsData().SelecionaRelCupomItemDetalhado(inicio, fim, w, caixa); break;
    case VendedorTipoPagto: salesReportsData().SelecionaRelCupomResumoVendedor(inicio, fim, w, caixa); break;
    case VendedorFormaPagto:
        salesReportsData().SelecionaRelCupomResumoVendedorFPagto(inicio, fim, w, caixa);
        break;
    case VendedorCupom:
        saleRecords().RelCupomRelatorio(inicio, fim, w, kOrdemVendedor, caixa);
        break;
    case SetorResumido: salesReportsData().SelecionaRelCupomResumoSetorProduto(inicio, fim, w, caixa); break;
    case SetorDetalhado: salesReportsData().SelecionaRelCupomDetalheSetorProduto(inicio, fim, w, caixa); break;
    case SubSetorResumido:
        salesReportsData().SelecionaRelCupomResumoSubSetorProduto(inicio, fim, w, caixa);
        break;
    case SubSetorDetalhado:
        salesReportsData().SelecionaRelCupomDetalheSubSetorProduto(inicio, fim, w, caixa);
        break;
    case SemXml:
        saleRecords().RelCupomRelatorio(inicio, fim, w + QStringLiteral(" and CU.XMLNFEGERADO is null "),
                                    kOrdemListagem, caixa);
        break;
    case XmlNaoTransmitido:
        // In SQL a comparison with null is never true, so coupons with no XMLNFEENVIADO need their
        // own test beside 'N'.
        saleRecords().RelCupomRelatorio(inicio, fim,
                                    w + QStringLiteral(" and CU.XMLNFEGERADO = 'S' and (CU.XMLNFEENVIADO is null "
                                                       "or CU.XMLNFEENVIADO = 'N') "),
                                    kOrdemListagem, caixa);
        break;
    case Autorizadas:
        // This clause is joined by "and" to the one of the Sefaz combo, so another status chosen
        // there, such as 'C', gives an empty result.
        saleRecords().RelCupomRelatorio(inicio, fim, w + QStringLiteral(" and cu.nfe_situacao = 'A' "),
                                    kOrdemListagem, caixa);
        break;
    case PorHora: salesReportsData().SelecionaRelCupomResumoHora(inicio, fim, w, caixa, ordemTempo); break;
    case PorDia: salesReportsData().SelecionaRelCupomResumoDia(inicio, fim, w, caixa, ordemTempo); break;
    case PorDiaSemana:
        salesReportsData().SelecionaRelCupomResumoDiaSemana(inicio, fim, w, caixa, ordemTempo);
        break;
    // ListagemSimples and PorData share this query and part only later, in the report page
    // bbVisualizarClick prints.
    default: saleRecords().RelCupomRelatorio(inicio, fim, w, kOrdemListagem, caixa); break;
    }
    return dataSetDoModelo();
}

// Walks the dataset once and adds up eight columns into the caller's variables. It moves the
// cursor and leaves it on the first row, so it must not be called in the middle of another loop
// over the same dataset.
void TfParamRelCupomVenda::SomarTotaisVendasDataSet(ClientDataSet *oDataSet, double &dBruto,
                                                    double &dDesconto, double &dAcrescimo,
                                                    double &dLiquido, double &dTroco, double &dCusto,
                                                    double &dQuantidade, double &dTrocasDevolucoes)
{
    // Zeroed before the early return, so a null or closed dataset gives zeros rather than the
    // caller's old values.
    dBruto = dDesconto = dAcrescimo = dLiquido = dTroco = dCusto = dQuantidade = dTrocasDevolucoes = 0;
    if (!oDataSet || !oDataSet->active())
        return;
    // Keeps attached views from following the loop row by row. It has to be paired with
    // enableControls, which is why the early return comes before it.
    oDataSet->disableControls();
    auto v = [oDataSet](const char *f) { return oDataSet->fieldByName(QString::fromLatin1(f))->asFloat(); };
    for (oDataSet->first(); !oDataSet->eof(); oDataSet->next()) {
        dBruto += v("TOTALBRUTO");
        dDesconto += v("DESCONTO");
        dAcrescimo += v("ACRESCIMO");
        dLiquido += v("TOTALLIQUIDO");
        dTroco += v("TROCO");
        dCusto += v("TOTALCUSTO");
        dQuantidade += v("QUANTIDADEPECAS");
        dTrocasDevolucoes += v("TOTALTROCA");
    }
    oDataSet->first();
    oDataSet->enableControls();
}

// Returns two parallel lists, the payment names and their amounts, for a pair of memos: line i of
// one belongs to line i of the other. Both start with a heading, which stands alone when there is
// nothing to list.
QPair<QStringList, QStringList> TfParamRelCupomVenda::resumoPagamentos(int larguraTipo,
                                                                       int larguraValor) const
{
    QStringList tipos{QStringLiteral("     Tipo de Pagamento ")};
    QStringList valores{QStringLiteral("   Valor ")};
    const QString w = CondicaoPagamentos();
    // A region clause names vr, so a chosen region goes to the query made for it; otherwise the
    // other query runs, which can also use the caixa date.
    const bool achou = ListarCampoRegiao.value(comboRegiao->currentIndex()) > 0
                           ? saleRecords().SelecionaCupomPagamentosPeriodoPorRegiao(
                                 dtpInicio->date(), dtpFim->date(), w, true)
                           : saleRecords().SelecionaCupomPagamentosPeriodo(
                                 dtpInicio->date(), dtpFim->date(), w, true, cbDT_CAIXA->isChecked());
    if (achou) {
        // The rows are read from a dataset shared through the session, so they are copied into the
        // lists at once, before another query can reuse it.
        ClientDataSet *p = clientSession().sds_Con_2Camadas;
        for (p->first(); !p->eof(); p->next()) {
            // The dots go on before the text is brought to larguraTipo, so they act as a leader
            // between the name and the amount.
            tipos << CompletaComEspacos(p->fieldByName(QStringLiteral("DESCRICAO"))->asString()
                                            + QStringLiteral("........................................"),
                                        larguraTipo);
            valores << CompletaComEspacos(moeda(p->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()),
                                          larguraValor);
        }
    }
    return {tipos, valores};
}

// Queries first, stops with a message when there is nothing to print, then works out the extra
// totals and payments and fills the report. The detailed, payment, sector and time models return
// from the first switch; the sales listings leave it by the default and share the report object
// built after it.
void TfParamRelCupomVenda::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ClientDataSet *ds = nullptr;
    consultaComEspera([&] {
        ds = GerarConsultaSQL();
        return true;
    });
    const int m = rgModeloRelatorio->itemIndex();
    const QString legenda = LegendaPeriodo();
    if (!ds || !ds->active() || ds->isEmpty()) {
        avisaNenhumRegistroVisualizado();
        return;
    }
    // The period's sale totals of the detailed and seller models, always by sale date.
    struct Totais
    {
        double bruto = 0, desconto = 0, acrescimo = 0, liquido = 0, troco = 0, custo = 0,
               pecas = 0, trocas = 0;
    } t;
    // These two models print cdsCupomVendaDetalhado and cdsResumoCupomVendedor, so refilling
    // cdsCupomRel here does not overwrite their rows. For the other models t stays at zero and is
    // not used.
    if (m == ListagemDetalhada || m == VendedorTipoPagto) {
        saleRecords().RelCupomRelatorio(dtpInicio->date(), dtpFim->date(), CondicaoPagamentos(), QString(), false);
        SomarTotaisVendasDataSet(saleRecords().cdsCupomRel, t.bruto, t.desconto, t.acrescimo, t.liquido,
                                 t.troco, t.custo, t.pecas, t.trocas);
    }
    // Each call runs the payment query again, so it is made only in the cases whose report has the
    // two memos to fill.
    auto pagamentos = [this](Report::Memo *tipos, Report::Memo *valores, int largura, int larguraValor) {
        const auto [linhasTipo, linhasValor] = resumoPagamentos(largura, larguraValor);
        tipos->Lines = linhasTipo;
        valores->Lines = linhasValor;
    };

    switch (m) {
    case ListagemDetalhada: {
        TfRelCupomDetalhadoPeriodo rel(this);
        legendaLonga(rel.RlPeriodo, legenda);
        rel.rlTotalBruto->Caption = moeda(t.bruto);
        rel.rlTotalAcrescimo->Caption = moeda(t.acrescimo);
        rel.rlTaxaAcresc->Caption = porcento(t.acrescimo, t.bruto);
        rel.rlTotalDesconto->Caption = moeda(t.desconto);
        rel.rlTaxaDesc->Caption = porcento(t.desconto, t.bruto);
        rel.rlTotalLiquido->Caption = moeda(t.liquido);
        rel.rlTotalTroco->Caption = moeda(t.troco);
        rel.rlTotalTrocaDevolucao->Caption = moeda(t.trocas);
        rel.dValorLiquido = t.liquido;
        rel.dValorTroca = t.trocas;
        pagamentos(rel.RLMemo, rel.RLMemoValor, 50, 18);
        rel.PreviewModal(this);
        return;
    }
    case VendedorTipoPagto: {
        TfRelCupomResumoVendedor rel(this);
        rel.RLPeriodo->Caption = legenda;
        rel.rlTotalBruto->Caption = moeda(t.bruto);
        rel.rlTotalAcrescimo->Caption = moeda(t.acrescimo);
        rel.rlTaxaAcresc->Caption = porcento(t.acrescimo, t.bruto);
        rel.rlTotalDesconto->Caption = moeda(t.desconto);
        rel.rlTaxaDesc->Caption = porcento(t.desconto, t.bruto);
        rel.rlTotalLiquido->Caption = moeda(t.liquido);
        rel.rlTotalTroco->Caption = moeda(t.troco);
        rel.rlTotalTrocaDevolucao->Caption = moeda(t.trocas);
        rel.rlCusto->Caption = moeda(t.custo);
        rel.rlPecas->Caption = Format::formatFloat(QStringLiteral("0.0"), t.pecas);
        rel.dValorLiquido = t.liquido;
        rel.dValorCusto = t.custo;
        rel.dValorTroca = t.trocas;
        pagamentos(rel.RLMemo, rel.RLMemoValor, 50, 18);
        rel.PreviewModal(this);
        return;
    }
    case VendedorFormaPagto: {
        TfRelCupomResumoVendedorFPagto rel(this);
        rel.RLPeriodo->Caption = legenda;
        rel.PreviewModal(this);
        return;
    }
    case SetorResumido:
    case SubSetorResumido: {
        // The summaries by sector and by sub-sector are pages of one class, filled from different
        // datasets; the flag picks the page.
        TfRelCupomResumoSetorProduto rel(this);
        visualizarSetor(rel, m == SetorResumido, legenda, this);
        return;
    }
    case SetorDetalhado:
    case SubSetorDetalhado: {
        TfRelCupomDetalheSetorProduto rel(this);
        visualizarSetor(rel, m == SetorDetalhado, legenda, this);
        return;
    }
    case PorHora:
    case PorDia:
    case PorDiaSemana: {
        TfRelCupomResumoVendedorFPagto rel(this);
        // The four arrays run in model order, hour, day and weekday, so i picks one report with
        // its label and its two charts. PorDia (13) gives i = 1: RLReport2, RLLabel49, DBChart2
        // and DBChart4. The value charts are not numbered in report order, so the pairs must be
        // kept as listed.
        Report::Definition *relatorio[] = {&rel.RLReport1, &rel.RLReport2, &rel.RLReport3};
        Report::Label *rotulo[] = {rel.RLLabel33, rel.RLLabel49, rel.RLLabel66};
        Report::Picture *quantidade[] = {rel.DBChart1, rel.DBChart2, rel.DBChart3};
        Report::Picture *valor[] = {rel.DBChart5, rel.DBChart4, rel.DBChart6};
        const int i = m - PorHora;
        rotulo[i]->Caption = legenda + (rbQtde->isChecked() ? QStringLiteral(" | Ordenado por Quantidade")
                                                            : QStringLiteral(" | Ordenado por Valor"));
        // Of the report's two charts only the one that matches the chosen order is left visible.
        quantidade[i]->visible = rbQtde->isChecked();
        valor[i]->visible = !rbQtde->isChecked();
        previewReport(*relatorio[i], this);
        return;
    }
    default:
        break;
    }

    // The sales listings.
    TfRelCupomResumidoPeriodo rel(this);
    switch (m) {
    case VendedorCupom:
        legendaLonga(rel.RLPeriodoAgrupaVendedor, legenda);
        pagamentos(rel.RLMemoAgrupaVendedor, rel.RLMemoValorAgrupaVendedor, 35, 18);
        rel.Previsualizar(rel.RLReportAgrupaVendedor, this);
        break;
    case SemXml:
    case XmlNaoTransmitido:
    case Autorizadas:
        legendaLonga(rel.RLPeriodo, legenda);
        // Autorizadas sets a whole title of its own; the other two models fill the {0} placeholder
        // in the title the report already has.
        rel.RLLabel13->Caption =
            m == Autorizadas
                ? QStringLiteral("Relatório de Cupom de Venda Resumido - Controle do XML da NF-e")
                : rel.RLLabel13->Caption.replace(QStringLiteral("{0}"), QStringLiteral("Cupom de Venda"));
        pagamentos(rel.RLMemo1, rel.RLMemo2, 35, 18);
        rel.Previsualizar(rel.rlControleNFe, this);
        break;
    case PorData:
        legendaLonga(rel.RLMemo6, legenda);
        // The condition and the date choice must be in place before the preview starts, as the
        // report needs them for the payments of each day.
        rel.sSqlComplemento = CondicaoPagamentos();
        rel.bDataCaixa = cbDT_CAIXA->isChecked();
        // The period's payments close the report; each day lists its own.
        pagamentos(rel.RLMemo7, rel.RLMemo8, 35, 18);
        rel.Previsualizar(rel.RLCupomAgrupadoDia, this);
        break;
    default:
        legendaLonga(rel.RLPeriodo, legenda);
        pagamentos(rel.RLMemo, rel.RLMemoValor, 35, 18);
        rel.PreviewModal(this);
        break;
    }
}

void TfParamRelCupomVenda::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // Runs without the wait screen; an open dataset with no rows still opens the grid.
    ClientDataSet *ds = GerarConsultaSQL();
    if (ds && ds->active())
        showGradeExportacaoOffice(ds, this);
}

void TfParamRelCupomVenda::bbLocalizaClienteClick()
{
    // The unique_ptr passes ownership of the search form along with the call, so nothing here has
    // to delete it.
    ReportSelectors::localizar(std::make_unique<TfConsultaCliente>(this), customersData().cdsConsCliente,
                               edtCodigoCliente, LClienteDescricao, QStringLiteral("NOME"), true);
}

void TfParamRelCupomVenda::bbLocalizaVendedorClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaVendedor>(this), customersData().cdsConsVendedor,
                               edtCodigoVendedor, LVendedorDescricao, QStringLiteral("NOME"), true);
}

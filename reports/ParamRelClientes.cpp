/*
 * Lets the user choose filters, order and model for the customer reports, then previews the result
 * or sends it to the export grid. FormShow fills the combos from registry datasets, each with a
 * key list in step with its items. On preview or export, filtros() takes a snapshot of the
 * controls, montarCondicao turns it into SQL, and GerarConsultaSQL opens the shared customer
 * dataset and, for the two analysis models, the sales analysis dataset as well. The reports and
 * the grid then read those datasets, so the query must run before either opens.
 */
#include "reports/ParamRelClientes.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/RelClientes.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "reports/FiltrosRelCupom.h"
#include "reports/RelAnaliseCliente.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/SelectedCompany.h"
#include "core/SaleRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kTodosClientes = QString::fromLatin1(ParamRelFinanceiro::kTodos);
// Stands at index 0 of each filter combo, which is why an index above 0 means that a filter was
// chosen.
const QString kNenhum = QStringLiteral("Nenhum");

// The key of a combo's chosen item; none for "Nenhum" or a list out of step.
std::optional<int> chave(const QComboBox *combo, const QVector<int> &chaves)
{
    // currentIndex is -1 when the combo has no choice and 0 for "Nenhum"; both give no key. The
    // upper bound keeps the read inside the list.
    const int i = combo->currentIndex();
    return i > 0 && i < chaves.size() ? std::optional<int>(chaves[i]) : std::nullopt;
}

// Fills a combo with "Nenhum" (key 0) and one item per row of the dataset, and its key list
// in step. Every row counts, whichever row another screen left the dataset on.
void preencher(QComboBox *combo, QVector<int> &chaves, const ClientDataSet *ds,
               const std::function<QString(int row)> &texto)
{
    combo->clear();
    chaves.clear();
    // A null or closed dataset counts as zero rows, so the combo still gets its "Nenhum" item and
    // the key list its leading 0.
    const int linhas = ds && ds->active() ? ds->recordCount() : 0;
    chaves.reserve(linhas + 1);
    QStringList textos{kNenhum};
    chaves << 0;
    const Field *id = ds && ds->active() ? ds->findField(QStringLiteral("id")) : nullptr;
    // Text and key are added in the same pass, so item i of the combo always has its key at
    // chaves[i]. chave() depends on this.
    for (int r = 0; r < linhas; ++r) {
        textos << texto(r);
        chaves << (id ? ds->valueAt(r, id).toInt() : 0);
    }
    // At once: the municipalities run into thousands.
    combo->addItems(textos);
    combo->setCurrentIndex(0);
}

void preencherDescricao(QComboBox *combo, QVector<int> &chaves, const ClientDataSet *ds)
{
    // The column is looked up once for all rows. If it is missing the items are blank, but there
    // is still one per row, so the keys stay in step.
    const Field *descricao = ds && ds->active() ? ds->findField(QStringLiteral("DESCRICAO")) : nullptr;
    preencher(combo, chaves, ds, [ds, descricao](int r) {
        return descricao ? ds->valueAt(r, descricao).toString() : QString();
    });
}

// Shown as the registries are: unfiltered and open.
void abrirSemFiltro(ClientDataSet *ds)
{
    if (!ds)
        return;
    // Another screen may have left a filter on this shared dataset, which would hide rows from the
    // combos. One that is already open is not reopened and keeps the rows it has.
    ds->setFiltered(false);
    if (!ds->active())
        ds->open();
}

} // namespace

// Builds the controls into one body widget and places it in the layout of the base form. The
// combos hold only "Nenhum" until FormShow loads their registries.
TfParamRelClientes::TfParamRelClientes(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelClientes"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Clientes"));
    // No filter here is a period.
    for (QWidget *w : std::initializer_list<QWidget *>{lblPeriodo, dtpInicio, lblAte, dtpFim})
        w->hide();

    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);

    auto *codigos = new QGridLayout;
    // Builds one row of the code grid and hands the new widgets back through the reference
    // parameters, so the members are set when it returns. The object names are passed in as text.
    auto codigoComBusca = [&](int linha, const QString &rotulo, const char *edit, QLineEdit *&e,
                              const char *nomeDescricao, QLabel *&descricao, const char *botao,
                              QPushButton *&b, const char *todos, QLabel *&t) {
        codigos->addWidget(new QLabel(rotulo, corpo), linha, 0);
        e = new QLineEdit(QStringLiteral("*"), corpo);
        e->setObjectName(QString::fromLatin1(edit));
        // The edit cannot be typed in: the code changes through the "..." lookup or goes back to
        // "*" through the link.
        e->setEnabled(false);
        e->setMaximumWidth(80);
        b = new QPushButton(QStringLiteral("..."), corpo);
        b->setObjectName(QString::fromLatin1(botao));
        b->setMaximumWidth(30);
        b->setAutoDefault(false);
        descricao = new QLabel(kTodosClientes, corpo);
        descricao->setObjectName(QString::fromLatin1(nomeDescricao));
        // The text needs an anchor for QLabel to emit linkActivated, which is connected further
        // down.
        t = new QLabel(QStringLiteral("<a href=\"#\">( * ) Para Todos</a>"), corpo);
        t->setObjectName(QString::fromLatin1(todos));
        codigos->addWidget(e, linha, 1);
        codigos->addWidget(b, linha, 2);
        codigos->addWidget(descricao, linha, 3);
        codigos->addWidget(t, linha, 4);
    };
    codigoComBusca(0, QStringLiteral("Código do Cliente"), "edtCodigoCliente", edtCodigoCliente,
                   "LClienteDescricao", LClienteDescricao, "bbLocalizaCliente", bbLocalizaCliente,
                   "LabelCliente", LabelCliente);
    codigoComBusca(1, QStringLiteral("Código Vendedor(a)"), "edtCodigoVendedor",
                   edtCodigoVendedor, "LVendedorDescricao", LVendedorDescricao,
                   "bbLocalizaVendedor", bbLocalizaVendedor, "LabelVendedor", LabelVendedor);
    codigos->setColumnStretch(3, 1);
    l->addLayout(codigos);

    auto *opcoes = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The position of each item has a meaning: GerarConsultaSQL and bbVisualizarClick test for 1
    // to 4, with 3 and 4 as the analyses. Adding or moving an item means changing those tests.
    rgModeloRelatorio->setItems({QStringLiteral("Listagem Simples"),
                                 QStringLiteral("Listagem Detalhada (Dt. Nascimento)"),
                                 QStringLiteral("Listagem Detalhada (CPF / CNPJ)"),
                                 QStringLiteral("Analise de Clientes (Horizontal)"),
                                 QStringLiteral("Analise de Clientes (Vertical)")});
    rgModeloRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), corpo);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // Same order as the clauses in ordemSql, which picks one by this index.
    rgOrdem->setItems({QStringLiteral("Data do Aniversário "), QStringLiteral("Código ( ID )"),
                       QStringLiteral("Nome - Código ( ID )"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero")});
    rgOrdem->setItemIndex(0);
    esquerda->addWidget(rgModeloRelatorio);
    esquerda->addWidget(rgOrdem);
    esquerda->addStretch();

    auto *combos = new QGridLayout;
    // Creates a captioned combo in the given grid row and returns it. The caption is decoded as
    // UTF-8 because some of them have accents.
    auto combo = [&](int linha, const char *rotulo, const char *nome) {
        auto *r = new QLabel(QString::fromUtf8(rotulo), corpo);
        auto *c = new QComboBox(corpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(280);
        c->setMaxVisibleItems(20);
        r->setBuddy(c);
        combos->addWidget(r, linha, 0);
        combos->addWidget(c, linha, 1);
        return c;
    };
    cboxAtivo = combo(0, "Filtro por Cliente Ativo", "cboxAtivo");
    // montarCondicao reads the index: 1 asks for ATIVO = 'S' and 2 for 'N'.
    cboxAtivo->addItems({kNenhum, QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    cboxMunicipios = combo(1, "Filtro por Municipios", "cboxMunicipios");
    comboTipoCliente = combo(2, "Filtro por Tipo de Cliente:", "comboTipoCliente");
    cboxCRM_Grau_Escolar = combo(3, "Filtro por Grau Escolar :", "cboxCRM_Grau_Escolar");
    cboxCRM_Formacao = combo(4, "Filtro por Formação :", "cboxCRM_Formacao");
    cboxCRM_Ocupacao = combo(5, "Filtro por Ocupação :", "cboxCRM_Ocupacao");
    comboRegiao = combo(6, "Filtro por Região :", "comboRegiao");
    for (QComboBox *c : {cboxMunicipios, comboTipoCliente, cboxCRM_Grau_Escolar, cboxCRM_Formacao,
                         cboxCRM_Ocupacao, comboRegiao})
        c->addItem(kNenhum);
    cBoxClienteEmpresa = new QCheckBox(
        QStringLiteral("Selecionar apenas \"Clientes\" cadastrados na \"Empresa Corrente\""), corpo);
    cBoxClienteEmpresa->setObjectName(QStringLiteral("cBoxClienteEmpresa"));
    combos->addWidget(cBoxClienteEmpresa, 7, 0, 1, 2);
    combos->setRowStretch(8, 1);
    opcoes->addLayout(esquerda);
    opcoes->addSpacing(12);
    opcoes->addLayout(combos, 1);
    l->addLayout(opcoes);
    // Index 1 puts the body right after the first item of the base form's layout.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);

    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this,
                      [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this,
                      [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(LabelVendedor, &QLabel::linkActivated, this,
                      [this] { LabelVendedorClick(); });
}

// Opens the registries first and fills the combos from them afterwards, since a closed dataset
// would give only "Nenhum". It runs at each showing, so the combo choices return to "Nenhum" while
// this code leaves the codes, radio groups and check box as they were.
void TfParamRelClientes::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    abrirSemFiltro(referenceLookups().cdsMunicipio);
    abrirSemFiltro(customersData().cdsClienteTipo);
    // The CRM module may be absent. Its three combos are then filled from a null dataset and offer
    // only "Nenhum".
    if (DMCRM_Client) {
        for (ClientDataSet *ds : {DMCRM_Client->cdsCRM_Canal_Contato, DMCRM_Client->cdsCRM_Ocupacao,
                                  DMCRM_Client->cdsCRM_Formacao, DMCRM_Client->cdsCRM_Grau_Escolar})
            abrirSemFiltro(ds);
    }
    ClientDataSet *regioes = customersData().cdsVendedor_Regiao;
    // Unlike the others, the regions are closed first, so open() runs again even if the dataset
    // was already active.
    regioes->close();
    regioes->setFiltered(false);
    regioes->open();

    const ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    // Both fields are looked up once, outside the lambda, because it runs for each of the
    // thousands of rows. An item reads like "Campinas-SP".
    const Field *nome = municipios->findField(QStringLiteral("NOMEACENTUADO"));
    const Field *uf = municipios->findField(QStringLiteral("UF"));
    preencher(cboxMunicipios, ListarCampoMunicipio, municipios, [=](int r) {
        return municipios->valueAt(r, nome).toString() + QLatin1Char('-')
               + municipios->valueAt(r, uf).toString();
    });
    preencherDescricao(comboTipoCliente, ListarCamposClientesTipo, customersData().cdsClienteTipo);
    preencherDescricao(cboxCRM_Grau_Escolar, ListarCampoCRM_Grau_Formacao,
                       DMCRM_Client ? DMCRM_Client->cdsCRM_Grau_Escolar : nullptr);
    preencherDescricao(cboxCRM_Formacao, ListarCampoCRM_Formacao,
                       DMCRM_Client ? DMCRM_Client->cdsCRM_Formacao : nullptr);
    preencherDescricao(cboxCRM_Ocupacao, ListarCampoCRM_Ocupacao,
                       DMCRM_Client ? DMCRM_Client->cdsCRM_Ocupacao : nullptr);
    preencherDescricao(comboRegiao, ListarCampoRegiao, regioes);
    cboxAtivo->setCurrentIndex(0);
}

// --- lookups ----------------------------------------------------------------------------------

void TfParamRelClientes::bbLocalizaClienteClick()
{
    // The edit and its label go together, so that the code and the name shown beside it can change
    // as a pair.
    ParamRelFinanceiro::localizarCliente(this, edtCodigoCliente, LClienteDescricao);
}

void TfParamRelClientes::bbLocalizaVendedorClick()
{
    ParamRelFinanceiro::localizarVendedor(this, edtCodigoVendedor, LVendedorDescricao);
}

void TfParamRelClientes::LabelClienteClick()
{
    // codigoNumerico finds no number in "*", so the customer condition drops out. The label is
    // reset too, or it would still name the former customer.
    edtCodigoCliente->setText(QStringLiteral("*"));
    LClienteDescricao->setText(kTodosClientes);
}

void TfParamRelClientes::LabelVendedorClick()
{
    edtCodigoVendedor->setText(QStringLiteral("*"));
    LVendedorDescricao->setText(kTodosClientes);
}

// --- condition and queries --------------------------------------------------------------------

QString TfParamRelClientes::montarCondicao(const Filtros &f)
{
    // Each clause brings its own leading " and", so the result has to follow an existing where
    // condition. With no filter chosen it is a single space.
    QString w = QStringLiteral(" ");
    // The current company's customers who own a land lot in it.
    if (f.somenteEmpresa)
        w += QStringLiteral(" and C.ID_Empresa = %1").arg(f.empresa)
             + QStringLiteral(" and exists (select * from lt_lote l where l.id_cliente = c.id "
                              "and l.id_empresa = c.id_empresa) ");
    // The code is joined as text, so it must already be a plain number or empty, which filtros()
    // ensures through codigoNumerico.
    if (!f.cliente.isEmpty())
        w += QStringLiteral(" and C.ID = ") + f.cliente;
    if (!f.vendedor.isEmpty())
        w += QStringLiteral(" and C.ID_VENDEDOR = ") + f.vendedor;
    if (f.ativo == 1)
        w += QStringLiteral(" and C.ATIVO = 'S' ");
    else if (f.ativo == 2)
        w += QStringLiteral(" and C.ATIVO = 'N' ");
    // Pairs each optional key with its clause. A municipality key of 12 adds " and C.ID_MUNICIPIO
    // = 12", and an empty optional adds nothing. The clauses are joined by "and", so the chosen
    // filters narrow each other.
    const std::pair<std::optional<int>, const char *> chaves[] = {
        {f.municipio, " and C.ID_MUNICIPIO = %1"},
        {f.tipoCliente, " and C.ID_CLIENTETIPO = %1"},
        {f.grauEscolar, " and C.ID_GRAU_ESCOLAR = %1"},
        {f.formacao, " and C.ID_FORMACAO = %1"},
        {f.ocupacao, " and C.ID_OCUPACAO = %1"},
        // The customer list does not join the seller's regions: the region is asked of the
        // customer's seller in the customer's company.
        {f.regiao, " and exists (select 1 from VENDEDOR_REGIAO VRF where VRF.ID = %1"
                   " and VRF.ID_VENDEDOR = C.ID_VENDEDOR and VRF.ID_EMPRESA = C.ID_EMPRESA) "},
    };
    for (const auto &[chave, clausula] : chaves) {
        if (chave)
            w += QString::fromLatin1(clausula).arg(*chave);
    }
    return w;
}

// The clauses use the aliases C and M, which the customer query must define. "Order by 2,1" sorts
// by column position, so changing the column order of that query changes this sequence.
QString TfParamRelClientes::ordemSql(int ordem)
{
    static const char *const ordens[] = {
        " Order by 2,1 ",
        " Order by C.ID ",
        " Order by C.Nome,C.ID ",
        " Order by M.nomeacentuado,C.Bairro,C.Endereco,C.EnderecoNum ",
    };
    // An index outside the list is brought to its nearest end: -1, when no item is chosen, gives
    // the first order, and 4 would give the last.
    return QString::fromLatin1(ordens[qBound(0, ordem, 3)]);
}

// Gathers the choices into plain values, so that montarCondicao works without touching a widget.
TfParamRelClientes::Filtros TfParamRelClientes::filtros() const
{
    Filtros f;
    f.somenteEmpresa = cBoxClienteEmpresa->isChecked();
    // Filled whether or not the box is checked; montarCondicao uses it only together with
    // somenteEmpresa.
    f.empresa = clientSession().idEmpresa_DM;
    f.cliente = codigoNumerico(edtCodigoCliente);
    f.vendedor = codigoNumerico(edtCodigoVendedor);
    f.ativo = cboxAtivo->currentIndex();
    f.municipio = chave(cboxMunicipios, ListarCampoMunicipio);
    f.tipoCliente = chave(comboTipoCliente, ListarCamposClientesTipo);
    f.grauEscolar = chave(cboxCRM_Grau_Escolar, ListarCampoCRM_Grau_Formacao);
    f.formacao = chave(cboxCRM_Formacao, ListarCampoCRM_Formacao);
    f.ocupacao = chave(cboxCRM_Ocupacao, ListarCampoCRM_Ocupacao);
    // Used twice: montarCondicao restricts the customers by it, and GerarConsultaSQL adds it to
    // the analysis query.
    f.regiao = chave(comboRegiao, ListarCampoRegiao);
    return f;
}

void TfParamRelClientes::GerarConsultaSQL()
{
    const Filtros f = filtros();
    const QString condicao = montarCondicao(f);
    // The customer list is queried for all models, the analyses included, because the preview
    // checks it for rows first and the export shows it.
    customersData().LocalizaCliente(condicao, ordemSql(rgOrdem->itemIndex()));
    const int modelo = rgModeloRelatorio->itemIndex();
    if (modelo == 3 || modelo == 4) {
        // The analysis joins the seller's regions (vr): a chosen region keeps only its row.
        saleRecords().SelecionarCupom_AnaliseClientePagto(
            f.regiao ? condicao + QStringLiteral(" and vr.ID = %1").arg(*f.regiao) : condicao);
    }
}

void TfParamRelClientes::consultar()
{
    // Ended also when a query fails.
    ScreenProgressGuard espera;
    // Multiplying before dividing gives two and a half pauses; in whole numbers (5 / 2) would be
    // 2. Events are handled during this time, before the queries occupy the thread.
    EventWait::processEventsFor(EventWait::showPauseMs * 5 / 2);
    GerarConsultaSQL();
}

QString TfParamRelClientes::textoFiltro() const
{
    const QChar q = QLatin1Char('"');
    QString t = QStringLiteral("Filtro por Cliente Ativo = ") + q + cboxAtivo->currentText() + q
                + QStringLiteral(" -- Filtro por Municipio = ") + q + cboxMunicipios->currentText()
                + q;
    if (!codigoNumerico(edtCodigoVendedor).isEmpty())
        t += QStringLiteral(" -- Filtro por Vendedor = ") + q + LVendedorDescricao->text() + q;
    else
        t += QStringLiteral(" -- Todos Vendedores");
    if (comboTipoCliente->currentIndex() > 0)
        t += QStringLiteral(" -- Filtro por Tipo de Cliente = ") + q
             + comboTipoCliente->currentText() + q;
    return t;
}

// --- preview and export -----------------------------------------------------------------------

void TfParamRelClientes::bbVisualizarClick()
{
    // The base form's step comes first, then the queries, then the checks for rows, and the report
    // last. Either empty result ends the method with a message and no preview.
    TfFormBaseParamRelatorio::bbVisualizarClick();
    consultar();
    QString filtro = textoFiltro();
    if (ParamRelFinanceiro::vazio(customersData().cdsConsCliente)) {
        avisaNenhumRegistroVisualizado();
        return;
    }
    if (comboRegiao->currentIndex() > 0)
        filtro += QStringLiteral(" | Região = ") + comboRegiao->currentText();
    if (cBoxClienteEmpresa->isChecked())
        filtro += QStringLiteral(" | Empresa Corrente= ") + sNomeEmpresaSelecionada;

    // An analysis needs a second check, because the customer list may have rows while the analysis
    // has none.
    const int modelo = rgModeloRelatorio->itemIndex();
    if (modelo == 3 || modelo == 4) {
        // Customers without sales (or whose seller has no region) have no analysis rows: an
        // empty analysis is said so rather than shown as a blank page.
        if (ParamRelFinanceiro::vazio(saleRecords().cdsCupomAnaliseCliente)) {
            avisaNenhumRegistroVisualizado();
            return;
        }
        TfRelAnaliseCliente rel(this);
        rel.rlTexto->Caption = filtro;
        // The flag is true for item 4, the vertical analysis, and false for item 3, the horizontal
        // one. The report is a local object and is destroyed as this branch returns.
        rel.Previsualizar(modelo == 4, this);
        return;
    }
    using Layout = TfRelClientes::Layout;
    // Items 1 and 2 have layouts of their own; any other index that gets here, -1 included, prints
    // the simple list.
    const Layout layout = modelo == 1   ? Layout::RLReportCompletaNascimento
                          : modelo == 2 ? Layout::RLReportCompletaCPF
                                        : Layout::RLReport;
    TfRelClientes rel(layout, this);
    // Each layout has its own label for the filter line, so this choice must follow the same cases
    // as the layout above. Otherwise the text would go to a label of a layout that is not printed.
    Report::Label *texto = modelo == 1   ? rel.rlTextoDetalhado
                           : modelo == 2 ? rel.rlTextoDetalhadoCPF
                                         : rel.rlTextoSimples;
    texto->Caption = filtro;
    rel.PreviewModal(this);
}

void TfParamRelClientes::bbGradeExportacaoClick()
{
    // Queries again with the current choices, so the grid does not depend on an earlier preview.
    // An empty result is not announced here as it is in the preview.
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    consultar();
    // The customer list, whichever model is chosen.
    showGradeExportacaoOffice(customersData().cdsConsCliente, this);
}

// The initializer runs as the program starts and adds the screen to the registry; the variable
// exists only to make that call happen.
static const bool registeredTfParamRelClientes = ScreenRegistry::add<TfParamRelClientes>();

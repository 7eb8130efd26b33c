/*
 * Builds the parameter screen of the invoice reports, runs the query behind the chosen model and
 * hands the result to a preview or the export grid. The position picked in rgModeloRelatorio
 * drives everything: which filters apply, which query runs, which dataset it fills and which
 * report prints it. Both the preview and the export run GerarConsultaSQL first and then read the
 * dataset named by dataSetDoModelo, so those two must agree for each model. The datasets belong to
 * shared data modules and keep their rows between runs. The payment, CFOP and total figures come
 * from further queries made during the preview.
 */
#include "reports/ParamRelNotasEntrada.h"

#include "core/DocumentKinds.h"
#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "customers/ConsultaFornecedor.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/RelNotaFiscalResumidoPeriodo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ProductsData.h"
#include "sales/SalesReportsData.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "reports/FiltrosRelCupom.h"
#include "reports/RelNotaDetalhadoPeriodo.h"
#include "reports/RelNotaResumoPeriodo.h"
#include "reports/RelNotaSetorProduto.h"
#include "core/ReportHelpers.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Initialising this constant is what registers the screen, during static initialisation; its value
// is not read in this file.
static const bool registeredTfParamRelNotasEntrada = ScreenRegistry::add<TfParamRelNotasEntrada>();

namespace {

// The model positions, under a name of their own: the sales report's models bear the same
// names at other positions.
namespace ModeloNota {
// The values are positions in the setItems list of the constructor, so both must change together.
// The order also carries meaning: leItens and porSetor test ranges, and the three XML models must
// stay adjacent because m - SemXml indexes kCondicaoXml and kLegendaXml.
enum : int {
    ListagemSimples = 0, ListagemDetalhada, SetorResumido, SetorDetalhado, SubSetorResumido,
    SubSetorDetalhado, SemXml, XmlNaoTransmitido, Transmitidas, SemNotaCliente, SemConsumirEstoque
};
} // namespace ModeloNota

const QString kPontos = QStringLiteral("........................................");

using ReportHelpers::moeda;

// True for positions 1 to 5, the models whose queries accept the product, sector, sub-sector and
// brand conditions. With no model selected the index is -1 and the answer is false.
bool leItens(int m)
{
    return m >= ModeloNota::ListagemDetalhada && m <= ModeloNota::SubSetorDetalhado;
}

// Positions 2 to 5, a subset of leItens: the detailed listing (1) reads items too, but filters the
// supplier in another way.
bool porSetor(int m)
{
    return m >= ModeloNota::SetorResumido && m <= ModeloNota::SubSetorDetalhado;
}

// The XML state of the NF-e control models, and the words the period gives it.
const char *const kCondicaoXml[] = {" and NF.XMLNFEGERADO is null ",
                                    " and NF.XMLNFEGERADO = 'S' and NF.XMLNFEENVIADO is null  ",
                                    " and NF.XMLNFEGERADO = 'S' and NF.XMLNFEENVIADO = 'S' "};
// Parallel to kCondicaoXml: entry n words the condition of entry n. XmlNaoTransmitido is 7 and
// SemXml is 6, so both arrays are read at 1. These texts have accents and are decoded as UTF-8,
// while the conditions are plain ASCII.
const char *const kLegendaXml[] = {" - XML da NF-e Não Gerado", " - XML da NF-e Apenas Gerado e não Transmitido",
                                   " - XML da NF-e Gerado e Transmitido"};

} // namespace

// Takes the type from the hook when one is installed and falls back to "Entrada" otherwise, then
// delegates, so that both ways of opening the screen share one construction path.
TfParamRelNotasEntrada::TfParamRelNotasEntrada(QWidget *owner)
    : TfParamRelNotasEntrada(owner, DocumentKinds::notaFiscalHook ? DocumentKinds::notaFiscalHook()
                                                                    : QStringLiteral("Entrada"))
{
}

// The type is stored in the initialiser list because FormCreate, run at the end of this body,
// already puts it in the window title.
TfParamRelNotasEntrada::TfParamRelNotasEntrada(QWidget *owner, const QString &tipoNotaFiscal)
    : TfFormBaseParamRelatorio(owner), vTipoNotaFiscalEouS(tipoNotaFiscal)
{
    setObjectName(QStringLiteral("fParamRelNotasEntrada"));
    // Entries and exits open as pages of their own.
    setProperty("Tag", 0);

    auto *grade = new QGridLayout;
    Seletores = std::make_unique<ReportSelectors>(this, grade, 0);
    ReportSelectors &s = *Seletores;
    s.marca.rotulo->setText(QStringLiteral("Código Marca/Fabricante"));
    s.fornecedor.rotulo->setText(QStringLiteral("Fornecedor:"));
    s.setor.codigo->setReadOnly(true);
    // From here the members are second names for the selectors' own widgets, not new ones: a
    // change made through either name shows in both.
    edtCodigoProduto = s.produto.codigo;
    bbLocalizaProduto = s.produto.localizar;
    LProdutoDescricao = s.produto.nome;
    LabelProduto = s.produto.paraTodos;
    edtCodigoMarca = s.marca.codigo;
    bbLocalizaMarca = s.marca.localizar;
    LMarcaDescricao = s.marca.nome;
    LabelMarca = s.marca.paraTodos;
    edtCodFornecedor = s.fornecedor.codigo;
    edtConsFornec = s.fornecedor.localizar;
    LFornecDescricao = s.fornecedor.nome;
    LabelFornec = s.fornecedor.paraTodos;
    edtCodigoSetor = s.setor.codigo;
    bbLocalizarSetor = s.setor.localizar;
    LSetorDescricao = s.setor.nome;
    LabelSetor = s.setor.paraTodos;
    edtCodigoSubSetor = s.subSetor.codigo;
    LSubSetorDescricao = s.subSetor.nome;
    LabelSubSetor = s.subSetor.paraTodos;
    const std::pair<QObject *, const char *> nomes[] = {
        {LProdutoDescricao, "LProdutoDescricao"}, {LMarcaDescricao, "LMarcaDescricao"},
        {LabelMarca, "LabelMarca"},               {edtCodFornecedor, "edtCodFornecedor"},
        {edtConsFornec, "edtConsFornec"},         {LFornecDescricao, "LFornecDescricao"},
        {LabelFornec, "LabelFornec"},             {LSetorDescricao, "LSetorDescricao"},
        {LSubSetorDescricao, "LSubSetorDescricao"}};
    for (const auto &[objeto, nome] : nomes)
        objeto->setObjectName(QString::fromLatin1(nome));
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    bbLocalizarSetor->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Setor..."));
    s.ligarParaTodos();

    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")});
    cboxFiltro->setPlaceholderText(QStringLiteral("Nenhum"));
    // Adding items to an empty combo box selects the first one, so the index is put back to -1 for
    // the placeholder to show. Thus -1 (untouched) and 0 ("Nenhum" picked) are different values:
    // both reach condicaoStatusNota, but the period caption gains a status legend only from 0 up.
    cboxFiltro->setCurrentIndex(-1);
    grade->addWidget(new QLabel(QStringLiteral("Filtro Status Cupom:"), this), 5, 0);
    grade->addWidget(cboxFiltro, 5, 1, 1, 3);
    grade->setColumnStretch(5, 1);

    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Agrupado Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Setor do Produto Detalhado"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Detalhado"),
                                 QStringLiteral("Notas que não foram geradas o XML da NF-e"),
                                 QStringLiteral("Notas geradas o XML da NF-e e não transmitidas"),
                                 QStringLiteral("Notas Transmitidas para o Sefaz"),
                                 QStringLiteral("Listagem de Notas sem Receber Nota Cliente"),
                                 QStringLiteral("Listagem de Notas sem Consumir estoque")});
    // Two columns of radio buttons.
    if (QLayout *vertical = rgModeloRelatorio->layout()) {
        // The buttons are collected before the old layout goes, since they are kept and only
        // placed anew.
        QList<QRadioButton *> botoes;
        for (int i = 0; i < rgModeloRelatorio->count(); ++i)
            botoes << rgModeloRelatorio->button(i);
        for (QRadioButton *b : botoes)
            vertical->removeWidget(b);
        // A widget can hold only one layout, so the old one must be deleted before the grid is
        // installed on the group.
        delete vertical;
        auto *colunas = new QGridLayout(rgModeloRelatorio);
        // Rounds up so the first column takes the odd button: 11 buttons give 6 rows, and button 7
        // lands in row 7 % 6 = 1, column 7 / 6 = 1. The indexes do not change, only the places on
        // screen.
        const int metade = (int(botoes.size()) + 1) / 2;
        for (int i = 0; i < botoes.size(); ++i)
            colunas->addWidget(botoes[i], i % metade, i / metade);
    }
    // Set before the click handler is connected, so this first choice does not run
    // Habilitar_Filtros; FormShow does that.
    rgModeloRelatorio->setItemIndex(0);

    // The cast is unchecked and relies on the base form having a QVBoxLayout as its main layout.
    // Positions 1 and 2 put the filters and the models right after the base form's first item.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, grade);
    principal->insertWidget(2, rgModeloRelatorio);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(bbLocalizarSetor, &QPushButton::clicked, this, [this] { bbLocalizarSetorClick(); });
    Handlers::connect(bbLocalizaMarca, &QPushButton::clicked, this, [this] { bbLocalizaMarcaClick(); });
    Handlers::connect(edtConsFornec, &QPushButton::clicked, this, [this] { edtConsFornecClick(); });
    // Comes last so that FormCreate finds all the controls of this screen built and connected.
    Handlers::run([this] { FormCreate(); });
}

TfParamRelNotasEntrada::~TfParamRelNotasEntrada() = default;

void TfParamRelNotasEntrada::FormCreate()
{
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Notas Fiscais de \"") + vTipoNotaFiscalEouS
                   + QStringLiteral("\""));
    TfFormBaseParamRelatorio::FormCreate();
}

void TfParamRelNotasEntrada::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    // Brings the search buttons in line with the model already selected, which no click has
    // announced yet.
    Habilitar_Filtros();
    // The triangular operations are entries only.
    const bool entrada = vTipoNotaFiscalEouS == QLatin1String("Entrada");
    // Hiding a button leaves its position in the group intact, so the ModeloNota values stay valid
    // for both types. Any type other than "Entrada" hides the two models.
    rgModeloRelatorio->button(ModeloNota::SemNotaCliente)->setVisible(entrada);
    rgModeloRelatorio->button(ModeloNota::SemConsumirEstoque)->setVisible(entrada);
}

void TfParamRelNotasEntrada::rgModeloRelatorioClick()
{
    Habilitar_Filtros();
}

// Applies the same leItens test that GerarConsultaSQL uses to add or skip the item conditions, so
// the screen and the query must keep sharing it. The supplier search is left out on purpose of the
// list below: its condition is added for all the models.
void TfParamRelNotasEntrada::Habilitar_Filtros()
{
    const bool itens = leItens(rgModeloRelatorio->itemIndex());
    for (QPushButton *b : {bbLocalizaProduto, bbLocalizarSetor, bbLocalizaMarca})
        b->setEnabled(itens);
    if (!itens)
        for (QLabel *l : {LProdutoDescricao, LSetorDescricao, LSubSetorDescricao, LMarcaDescricao})
            l->setText(ReportSelectors::semNome());
}

void TfParamRelNotasEntrada::bbLocalizaProdutoClick()
{
    // The search screen is created for this one call and handed over as a unique_ptr; the form
    // keeps no pointer to it.
    ReportSelectors::localizar(std::make_unique<TfConsultaProduto>(this),
                               productsData().cdsConsProduto,
                               edtCodigoProduto, LProdutoDescricao, QStringLiteral("DESCRICAOECF"), true);
}

void TfParamRelNotasEntrada::bbLocalizarSetorClick()
{
    Seletores->localizaSetor(this);
}

void TfParamRelNotasEntrada::bbLocalizaMarcaClick()
{
    Seletores->localizaMarca(this);
}

void TfParamRelNotasEntrada::edtConsFornecClick()
{
    ReportSelectors::localizar(std::make_unique<TfConsultaFornecedor>(this), partyLookups().cdsConsFornecedor,
                               edtCodFornecedor, LFornecDescricao, QStringLiteral("NOMEFANTASIA"), true);
}

// "Entrada" gives "E" and "Saida" gives "S", the value compared with NF.Tipo_Operacao.
QString TfParamRelNotasEntrada::letraOperacao() const
{
    return vTipoNotaFiscalEouS.left(1);
}

// Leaves out the operation type, which callers add themselves or pass as a separate argument, and
// also the item and supplier filters.
QString TfParamRelNotasEntrada::condicaoResumos() const
{
    // A user works in one company: its invoices only.
    return QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM)
           + condicaoStatusNota(cboxFiltro->currentIndex());
}

// Must name the dataset that GerarConsultaSQL fills for the same model. The default serves the
// simple listing, the three XML models and the two triangular ones, which share cdsNotaFiscalRel,
// so running one of them replaces the rows of another.
ClientDataSet *TfParamRelNotasEntrada::dataSetDoModelo() const
{
    switch (rgModeloRelatorio->itemIndex()) {
    case ModeloNota::ListagemDetalhada: return salesReportsData().cdsNotaEntradaDetalhado;
    case ModeloNota::SetorResumido: return purchasingReportsData().cdsNotaEntradaSetorResumo;
    case ModeloNota::SetorDetalhado: return purchasingReportsData().cdsNotaEntradaSetorDetalhe;
    case ModeloNota::SubSetorResumido: return purchasingReportsData().cdsNotaEntradaSubSetorResumo;
    case ModeloNota::SubSetorDetalhado: return purchasingReportsData().cdsNotaEntradaSubSetorDetalhe;
    default: return invoicingData().cdsNotaFiscalRel;
    }
}

void TfParamRelNotasEntrada::GerarConsultaSQL()
{
    const int m = rgModeloRelatorio->itemIndex();
    ReportSelectors &s = *Seletores;
    // Each fragment starts with "and", so any number of them can follow an existing condition. The
    // aliases (NF, P, Pe, F, Forn) must exist in the query that receives the text, which is why
    // the item filters are added only under leItens.
    QString c = QStringLiteral(" ") + QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (leItens(m)) {
        if (!ReportSelectors::todos(s.produto))
            c += QStringLiteral(" and P.ID = %1").arg(ReportSelectors::codigo(s.produto));
        if (!ReportSelectors::todos(s.setor))
            c += QStringLiteral(" and Pe.ID_PRODUTOSETOR = %1").arg(ReportSelectors::codigo(s.setor));
        if (!ReportSelectors::todos(s.subSetor))
            c += QStringLiteral(" and Pe.ID_PRODUTOSUBSETOR = %1").arg(ReportSelectors::codigo(s.subSetor));
        if (!ReportSelectors::todos(s.marca))
            c += QStringLiteral(" and P.ID_Produto_Marca = %1").arg(ReportSelectors::codigo(s.marca));
    }
    // The form of the supplier condition follows the model's query. For supplier 12, the detailed
    // listing gets F.ID = 12, the four sector models get the exists test on PRODUTO_FORNECEDOR,
    // and the rest get Forn.ID = 12. Using the alias of one query in another would make the SQL
    // fail.
    if (!ReportSelectors::todos(s.fornecedor)) {
        const int fornecedor = ReportSelectors::codigo(s.fornecedor);
        if (m == ModeloNota::ListagemDetalhada)
            c += QStringLiteral(" and F.ID = %1").arg(fornecedor);
        else if (porSetor(m))
            // The sector totals count each item once: a product is the supplier's when it is
            // linked to it, whatever other suppliers it has.
            c += QStringLiteral(" and exists (select 1 from PRODUTO_FORNECEDOR pf where pf.ID_PRODUTO = P.ID "
                                "and pf.ID_FORNECEDOR = %1)")
                     .arg(fornecedor);
        else
            c += QStringLiteral(" and Forn.ID = %1").arg(fornecedor);
    }
    c += condicaoStatusNota(cboxFiltro->currentIndex());
    // Kept apart from c because the models differ: the item queries take the operation as part of
    // the condition text, while the invoicingData queries receive the letter as an argument of
    // their own. CondicaoSQL therefore holds the condition without it.
    const QString operacao = QStringLiteral(" and NF.Tipo_Operacao =  ") + QuotedStr(letraOperacao());
    CondicaoSQL = c;

    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    const QString tipo = letraOperacao();
    // A query that fails has said so and leaves its dataset closed.
    dataSetDoModelo()->close();
    switch (m) {
    case ModeloNota::ListagemDetalhada:
        salesReportsData().SelecionaRelNotaItemDetalhado(inicio, fim, c + operacao);
        break;
    // The sector totals are the invoices of the screen's type, as their titles say.
    case ModeloNota::SetorResumido:
        purchasingReportsData().SelecionaRelNotaResumoSetorProduto(inicio, fim, c + operacao);
        break;
    case ModeloNota::SetorDetalhado:
        purchasingReportsData().SelecionaRelNotaDetalheSetorProduto(inicio, fim, c + operacao);
        break;
    case ModeloNota::SubSetorResumido:
        purchasingReportsData().SelecionaRelNotaResumoSubSetorProduto(inicio, fim, c + operacao);
        break;
    case ModeloNota::SubSetorDetalhado:
        purchasingReportsData().SelecionaRelNotaDetalheSubSetorProduto(inicio, fim, c + operacao);
        break;
    case ModeloNota::SemXml:
    case ModeloNota::XmlNaoTransmitido:
    case ModeloNota::Transmitidas:
        // The three models share one query and differ only in the added XML condition:
        // Transmitidas is 8, so 8 - 6 reads entry 2.
        invoicingData().RelNotaFiscal(inicio, fim,
                                c + QString::fromLatin1(kCondicaoXml[m - ModeloNota::SemXml]),
                                tipo, true);
        break;
    case ModeloNota::SemNotaCliente:
        invoicingData().RelNotaFiscalTrianguloCLienteEnviou(inicio, fim, c, tipo, true);
        break;
    case ModeloNota::SemConsumirEstoque:
        invoicingData().RelNotaFiscalTrianguloEstoque(inicio, fim, c, tipo, true);
        break;
    // Serves the simple listing, and also the case of no selected model, matching the default of
    // dataSetDoModelo.
    default: invoicingData().RelNotaFiscal(inicio, fim, c, tipo, true); break;
    }
}

// Walks the whole dataset once and adds up four independent sums. A null or closed dataset gives
// zeros, so a failed query prints zero totals instead of stopping the report.
TfParamRelNotasEntrada::Totais TfParamRelNotasEntrada::TotalizarNotas(ClientDataSet *oDataSet)
{
    Totais t;
    if (!oDataSet || !oDataSet->active())
        return t;
    // Keeps controls bound to the dataset from following the cursor through each row of the loop.
    oDataSet->disableControls();
    auto v = [oDataSet](const char *f) { return oDataSet->fieldByName(QString::fromLatin1(f))->asFloat(); };
    for (oDataSet->first(); !oDataSet->eof(); oDataSet->next()) {
        t.produtos += v("VALOR_TOTAL_PRODUTOS");
        t.descontos += v("DESCONTO_ITENS");
        t.acrescimos += v("VALOR_ACRESCIMO") + v("VALOR_ICMS_ST") + v("VALOR_IPI") + v("VALOR_PIS")
                        + v("VALOR_COFINS") + v("VALOR_FRETE") + v("VALOR_SEGURO")
                        + v("OUTRAS_DESPESAS_ACESSORIAS");
        // The invoice total is read as stored, not worked out from the other sums. A row with
        // products 100, IPI 10 and freight 5 adds 100 to produtos and 15 to acrescimos, while
        // notas grows by whatever VALOR_TOTAL_NOTA holds.
        t.notas += v("VALOR_TOTAL_NOTA");
    }
    // The loop ends past the last row; going back to the first leaves the dataset ready for its
    // next reader.
    oDataSet->first();
    oDataSet->enableControls();
    // Lets pending repaints and other events run, but holds back clicks and keys, so the user
    // cannot start another action from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return t;
}

// The two lists grow in step: line n of the amounts belongs to line n of the descriptions, so
// anything added to one needs a partner in the other. A query that returns false leaves just its
// heading.
QPair<QStringList, QStringList> TfParamRelNotasEntrada::resumoPagamentosCFOP(const QString &condicaoPagamentos) const
{
    QStringList tipos{QStringLiteral("     Tipo de Pagamento ")};
    QStringList valores{QStringLiteral("   Valor ")};
    if (invoicingData().SelecionaNotaPagamentosPeriodo(dtpInicio->date(), dtpFim->date(), condicaoPagamentos, true)) {
        // The payment rows arrive in a dataset shared by the session, so they are copied into the
        // lists before the CFOP query is run.
        ClientDataSet *p = clientSession().sds_Con_2Camadas;
        for (p->first(); !p->eof(); p->next()) {
            // The dots are appended before the text is fitted to 45, so they lead from the
            // description towards its amount.
            tipos << CompletaComEspacos(p->fieldByName(QStringLiteral("DESCRICAO"))->asString() + kPontos, 45);
            valores << CompletaComEspacos(moeda(p->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()), 15);
        }
    }
    // A blank line and a new heading go into both lists, which keeps the CFOP block aligned.
    tipos << QStringLiteral(" ") << QStringLiteral("     CFOP ");
    valores << QStringLiteral(" ") << QStringLiteral("   Total por CFOP  ");
    const QString operacao = QStringLiteral(" and NF.Tipo_Operacao =  ") + QuotedStr(letraOperacao());
    if (purchasingReportsData().SelecionaResumoCFOPPeriodo(dtpInicio->date(), dtpFim->date(), condicaoResumos() + operacao,
                                                true)) {
        ClientDataSet *cf = purchasingReportsData().cdsRelResumoCFOP;
        for (cf->first(); !cf->eof(); cf->next()) {
            tipos << CompletaComEspacos(cf->fieldByName(QStringLiteral("ID"))->asString().trimmed() + QStringLiteral("-")
                                            + cf->fieldByName(QStringLiteral("DESCRICAO"))->asString() + kPontos,
                                        45);
            valores << CompletaComEspacos(moeda(cf->fieldByName(QStringLiteral("VALOR_TOTAL"))->asFloat()), 15);
        }
    }
    return {tipos, valores};
}

void TfParamRelNotasEntrada::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // The lambda returns true whatever happens, as GerarConsultaSQL reports no result; the outcome
    // is judged below from the state of the dataset.
    consultaComEspera([this] {
        GerarConsultaSQL();
        return true;
    });
    QString periodo = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    if (cboxFiltro->currentIndex() >= 0)
        periodo += legendaStatusCupom(cboxFiltro->currentIndex());
    // Turns the unaccented "Saida" into the printed "Saída". Its first letter is still "S", so
    // tipo.left(1) can serve as the operation letter further down.
    const QString tipo = vTipoNotaFiscalEouS == QLatin1String("Entrada") ? QStringLiteral("Entrada")
                                                                         : QStringLiteral("Saída");
    const int m = rgModeloRelatorio->itemIndex();
    ClientDataSet *ds = dataSetDoModelo();
    // A closed dataset means the query failed, an open and empty one that nothing matched. The
    // order matters, as isEmpty is asked only of an open dataset.
    if (!ds->active() || ds->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        // Nothing below tests the dataset again, so the previews rely on this call not returning.
        abortSilently();
    }
    const QString operacao = QStringLiteral(" and NF.Tipo_Operacao =  ") + QuotedStr(letraOperacao());
    switch (m) {
    case ModeloNota::ListagemSimples: {
        // The report is a local object destroyed when the case returns, so the preview must be
        // over by then; the other cases follow the same pattern.
        TfRelNotaResumoPeriodo rel(this);
        rel.rlCaption->Caption = QStringLiteral("Relatório de Notas de ") + tipo + QStringLiteral(" Resumido");
        rel.RLPeriodo->Caption = periodo;
        const auto [tipos, valores] = resumoPagamentosCFOP(condicaoResumos() + operacao);
        preencherMemosResumo(rel.RLMemo, rel.RLMemoValor, tipos, valores);
        rel.PreviewModal(this);
        return;
    }
    case ModeloNota::ListagemDetalhada: {
        TfRelNotaDetalhadoPeriodo rel(this);
        rel.rlCaption->Caption = QStringLiteral("Relatório de Notas de ") + tipo + QStringLiteral(" Detalhado");
        rel.RLPeriodo->Caption = periodo;
        const auto [tipos, valores] = resumoPagamentosCFOP(condicaoResumos() + operacao);
        preencherMemosResumo(rel.RLMemo, rel.RLMemoValor, tipos, valores);
        // The detailed listing prints item rows, while TotalizarNotas needs one row per invoice.
        // The invoices are therefore read into cdsNotaFiscalRel, a different dataset from the one
        // being printed, by company and status only, like the summaries above.
        invoicingData().RelNotaFiscal(dtpInicio->date(), dtpFim->date(), condicaoResumos(), tipo.left(1), true);
        const Totais t = TotalizarNotas(invoicingData().cdsNotaFiscalRel);
        rel.rlTotalBruto->Caption = moeda(t.produtos);
        rel.rlTotalAcrescimo->Caption = moeda(t.acrescimos);
        rel.rlTotalDesconto->Caption = moeda(t.descontos);
        rel.rlTotalLiquido->Caption = moeda(t.notas);
        rel.PreviewModal(this);
        return;
    }
    case ModeloNota::SetorResumido:
    case ModeloNota::SubSetorResumido: {
        TfRelNotaResumoSetorProduto rel(this);
        // One class carries two layouts: the sector one opens through PreviewModal, the sub-sector
        // one through its own RLReportSubSetor with its own caption fields. Filling the captions
        // of one does not touch the other.
        if (m == ModeloNota::SetorResumido) {
            rel.rlCaption->Caption = QStringLiteral("Relatório de Notas de ") + tipo
                                     + QStringLiteral(" agrupado por Setor dos Produtos");
            rel.RLPeriodo->Caption = periodo;
            rel.PreviewModal(this);
        } else {
            rel.rlCaptionSub->Caption = QStringLiteral("Relatório de Notas de ") + tipo
                                        + QStringLiteral(" agrupado por Sub-Setor dos Produtos");
            rel.RLPeriodoSubSetor->Caption = periodo;
            previewReport(rel.RLReportSubSetor, this);
        }
        return;
    }
    case ModeloNota::SetorDetalhado:
    case ModeloNota::SubSetorDetalhado: {
        TfRelNotaDetalheSetorProduto rel(this);
        if (m == ModeloNota::SetorDetalhado) {
            rel.rlCaption->Caption = QStringLiteral("Relatório de Nota de ") + tipo
                                     + QStringLiteral(" agrupado por Setor dos Produtos - Detalhe");
            rel.RLPeriodo->Caption = periodo;
            rel.PreviewModal(this);
        } else {
            rel.rlCaptionSub->Caption = QStringLiteral("Relatório de Nota de ") + tipo
                                        + QStringLiteral(" agrupado por Sub-Setor dos Produtos - Detalhe");
            rel.RLPeriodoSubSetor->Caption = periodo;
            previewReport(rel.RLReportSubSetor, this);
        }
        return;
    }
    case ModeloNota::SemXml:
    case ModeloNota::XmlNaoTransmitido:
    case ModeloNota::Transmitidas: {
        TfRelNotaFiscalResumidoPeriodo rel(this);
        rel.RLPeriodo->Caption = periodo + QString::fromUtf8(kLegendaXml[m - ModeloNota::SemXml]);
        rel.PreviewModal(this);
        return;
    }
    // Meant for the two triangular models, printed with the RLReport1 layout of the same class as
    // the simple listing. Any position other than SemNotaCliente gets the stock wording, so a new
    // model needs a case of its own above.
    default: {
        TfRelNotaResumoPeriodo rel(this);
        rel.RLLabel34->Caption = QStringLiteral("Relatório de Notas de ") + tipo
                                 + (m == ModeloNota::SemNotaCliente
                                        ? QStringLiteral(" Resumido - Notas que não receberam a nota do cliente")
                                        : QStringLiteral(" Resumido - Notas não consumiu o estoque"));
        rel.RLLabel46->Caption = periodo;
        previewReport(rel.RLReport1, this);
        return;
    }
    }
}

void TfParamRelNotasEntrada::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    // Only a closed dataset, left by a failed query, stops the export. Unlike the preview, a query
    // that matched nothing still opens the grid, with no rows.
    ClientDataSet *ds = dataSetDoModelo();
    if (ds->active())
        showGradeExportacaoOffice(ds, this);
}

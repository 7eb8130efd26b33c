/*
 * Collects the parameters of the purchase suggestion, runs its query and shows the result as a
 * detailed report or in the export grid. Both actions go through GerarConsultaSQL, which turns the
 * filters into a condition and an order, fills the shared cdsRelSugestaoCompra and ends the action
 * with a message when the query reports failure. The percentage goes into the query, while the
 * choice between general and local stock goes to the report.
 */
#include "reports/ParamRelSugestaoCompra.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "data/ClientSession.h"
#include "platform/Format.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "reports/RelSugestaoCompraDetalhado.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Initialising this constant registers the screen during static initialisation; the value itself
// is not read in this file.
static const bool registeredTfParamRelSusgestaoCompra = ScreenRegistry::add<TfParamRelSusgestaoCompra>();

TfParamRelSusgestaoCompra::TfParamRelSusgestaoCompra(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelSusgestaoCompra"));
    setWindowTitle(QStringLiteral("Relatório de Sugestão de Compra"));
    // No period: the suggestion looks at the stock as it is now.
    for (QWidget *w : {static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(dtpInicio),
                       static_cast<QWidget *>(lblAte), static_cast<QWidget *>(dtpFim)})
        w->hide();

    auto *grade = new QGridLayout;
    // ReportSelectors builds the full set of filters, including two this screen does not want;
    // those are hidden further down instead of being left out, so their pointers stay valid.
    Seletores = std::make_unique<ReportSelectors>(this, grade, 0);
    Seletores->ligarParaTodos();
    edtCodigoProduto = Seletores->produto.codigo;
    edtCodigoSetor = Seletores->setor.codigo;
    edtCodigoSubSetor = Seletores->subSetor.codigo;
    LProdutoDescricao = Seletores->produto.nome;
    LSetorDescricao = Seletores->setor.nome;
    LSubSetorDescricao = Seletores->subSetor.nome;
    LProdutoDescricao->setObjectName(QStringLiteral("LProdutoDescricao"));
    LSetorDescricao->setObjectName(QStringLiteral("LSetorDescricao"));
    LSubSetorDescricao->setObjectName(QStringLiteral("LSubSetorDescricao"));
    Seletores->fornecedor.nome->setObjectName(QStringLiteral("LFornecedorDescricao"));
    // The product code cannot be typed here; the search button is the user's way to choose one.
    edtCodigoProduto->setReadOnly(true);
    // The listing has no brand or supplier filter.
    for (ReportSelectors::Selector *s : {&Seletores->marca, &Seletores->fornecedor})
        for (QWidget *w : {static_cast<QWidget *>(s->rotulo), static_cast<QWidget *>(s->codigo),
                           static_cast<QWidget *>(s->localizar), static_cast<QWidget *>(s->nome),
                           static_cast<QWidget *>(s->paraTodos)})
            w->hide();

    editValorAcres = new DecimalEdit(this, 2);
    editValorAcres->setObjectName(QStringLiteral("editValorAcres"));
    editValorAcres->setText(QStringLiteral("0,0"));
    editValorAcres->setMaximumWidth(90);
    grade->addWidget(new QLabel(QStringLiteral("Acrescentar a sugestão mais (%):"), this), 5, 0, 1, 2);
    grade->addWidget(editValorAcres, 5, 2);
    cboxMostrarAcimaMinimo = new QCheckBox(QStringLiteral("Mostrar também com Estoque acima do Minimo"), this);
    cboxMostrarAcimaMinimo->setObjectName(QStringLiteral("cboxMostrarAcimaMinimo"));
    cboxCalcularSugestaoEstGeral = new QCheckBox(QStringLiteral("Sugestão calculada pelo Estoque GERAL."), this);
    cboxCalcularSugestaoEstGeral->setObjectName(QStringLiteral("cboxCalcularSugestaoEstGeral"));
    cboxCalcularSugestaoEstLocal = new QCheckBox(QStringLiteral("Sugestão calculada pelo Estoque LOCAL."), this);
    cboxCalcularSugestaoEstLocal->setObjectName(QStringLiteral("cboxCalcularSugestaoEstLocal"));
    // The pair must start with exactly one box ticked, since the click handlers only copy the
    // opposite of one box into the other.
    cboxCalcularSugestaoEstLocal->setChecked(true);
    grade->addWidget(cboxMostrarAcimaMinimo, 6, 0, 1, 4);
    grade->addWidget(cboxCalcularSugestaoEstGeral, 7, 0, 1, 4);
    grade->addWidget(cboxCalcularSugestaoEstLocal, 8, 0, 1, 4);

    rgTipoRel = new RadioGroup(QStringLiteral("   Escolha o tipo de relatório abaixo:  "), this);
    rgTipoRel->setObjectName(QStringLiteral("rgTipoRel"));
    // With a single item the index is 0, and both GerarConsultaSQL and bbVisualizarClick test for
    // that 0. A second type would need its own branch in each.
    rgTipoRel->setItems({QStringLiteral("Sugestão de Compra - Detalhado")});
    rgTipoRel->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), this);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // The order of these items must match the ordens array in GerarConsultaSQL, which is read by
    // position.
    rgOrdem->setItems({QStringLiteral("Código de Barra / Descrição"), QStringLiteral("Descrição / Código Barra"),
                       QStringLiteral("Preço de Venda / Descrição"), QStringLiteral("Preço de Custo / Descrição")});
    rgOrdem->setItemIndex(0);
    Label6 = new QLabel(QStringLiteral("Atenção: Produtos com estoque mínimo igual a 0 (zero) e inativos no "
                                       "cadastro não serão listados!"),
                        this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    Label6->setWordWrap(true);

    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(grade);
    esquerda->addWidget(rgOrdem);
    esquerda->addWidget(Label6);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addWidget(rgTipoRel, 0, Qt::AlignTop);
    // Relies on the base form's main layout being a QVBoxLayout; the cast is not checked. Position
    // 1 puts the body right after the base form's first item.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, corpo);

    Handlers::connect(Seletores->produto.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(Seletores->setor.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizarSetorClick(); });
    // The clicked signal comes from the user's action and not from setChecked, so neither handler
    // sets off the other.
    Handlers::connect(cboxCalcularSugestaoEstGeral, &QCheckBox::clicked, this,
                      [this] { cboxCalcularSugestaoEstGeralClick(); });
    Handlers::connect(cboxCalcularSugestaoEstLocal, &QCheckBox::clicked, this,
                      [this] { cboxCalcularSugestaoEstLocalClick(); });
    Handlers::connect(editValorAcres, &QLineEdit::editingFinished, this, [this] { editValorAcresExit(); });
}

TfParamRelSusgestaoCompra::~TfParamRelSusgestaoCompra() = default;

void TfParamRelSusgestaoCompra::bbLocalizaProdutoClick()
{
    Seletores->localizaProduto(this);
}

void TfParamRelSusgestaoCompra::bbLocalizarSetorClick()
{
    Seletores->localizaSetor(this);
}

// Makes the two boxes behave like radio buttons: ticking GERAL clears LOCAL, and clearing GERAL
// ticks LOCAL again, so one of them is always chosen.
void TfParamRelSusgestaoCompra::cboxCalcularSugestaoEstGeralClick()
{
    cboxCalcularSugestaoEstLocal->setChecked(!cboxCalcularSugestaoEstGeral->isChecked());
}

void TfParamRelSusgestaoCompra::cboxCalcularSugestaoEstLocalClick()
{
    cboxCalcularSugestaoEstGeral->setChecked(!cboxCalcularSugestaoEstLocal->isChecked());
}

// Reads the number and writes it back, so that the text left by the user is replaced by the
// control's own rendering of the value.
void TfParamRelSusgestaoCompra::editValorAcresExit()
{
    editValorAcres->setValue(editValorAcres->value());
}

// Starts from the fixed rules of the listing (active products, no services, a minimum stock above
// zero, the current company) and narrows them with each filter in use. The stock choice GERAL or
// LOCAL plays no part here.
void TfParamRelSusgestaoCompra::GerarConsultaSQL()
{
    ReportSelectors &s = *Seletores;
    QString c = QStringLiteral(" and p.Ativo = 'S' and P.SERVICO <> 'S'  and  pe.estoquemin > 0 ")
                + QStringLiteral(" and PE.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (!ReportSelectors::todos(s.produto))
        c += QStringLiteral(" and P.ID = %1").arg(ReportSelectors::codigo(s.produto));
    if (!ReportSelectors::todos(s.setor))
        c += QStringLiteral(" and Pe.ID_ProdutoSetor = %1").arg(ReportSelectors::codigo(s.setor));
    if (!ReportSelectors::todos(s.subSetor))
        c += QStringLiteral(" and Pe.ID_ProdutoSubSetor = %1").arg(ReportSelectors::codigo(s.subSetor));
    // Strictly below: with a minimum of 10, a stock of 9 is listed and a stock of 10 is not.
    // Ticking the box drops the comparison, but the minimum must still be above zero.
    if (!cboxMostrarAcimaMinimo->isChecked())
        c += QStringLiteral(" and (pe.estoque < pe.estoquemin) ");
    // The numbers are column positions in the query's select list, so reordering its columns
    // changes the sorting without any error. "Preço de Venda / Descrição" is item 2 and sorts by
    // columns 5 and 2.
    static const char *const ordens[] = {" Order By 1,2", " Order By 2,1", " Order By 5,2", " Order By 3,2"};
    // The index is held within 0 to 3, so having no item selected (-1) falls back to the first
    // order instead of reading outside the array.
    const QString ordem = QString::fromLatin1(ordens[qBound(0, rgOrdem->itemIndex(), 3)]);
    CondicaoSQL = c;
    // The index is tested first, so the query runs only for type 0. A false result ends the action
    // here for the preview and the export alike.
    if (rgTipoRel->itemIndex() == 0
        && !purchasingReportsData().SelecionaRelSugestaoCompra(c, ordem, editValorAcres->value())) {
        Messages::bringApplicationToFront();
        Messages::information(
            QStringLiteral("Atenção...\rNenhum registro a ser visualizado para os parâmetros."));
        abortSilently();
    }
}

void TfParamRelSusgestaoCompra::bbVisualizarClick()
{
    consultaComEspera([this] {
        GerarConsultaSQL();
        return true;
    });
    // Repeats in words the filters that GerarConsultaSQL applied, using the names on screen; it
    // stays empty when none is in use. A filter added there needs its text here.
    QString filtro;
    if (!ReportSelectors::todos(Seletores->produto))
        filtro += QStringLiteral(" Filtro por Produto: ") + LProdutoDescricao->text();
    if (!ReportSelectors::todos(Seletores->setor))
        filtro += QStringLiteral(" Filtro por Setor: ") + LSetorDescricao->text();
    if (!ReportSelectors::todos(Seletores->subSetor))
        filtro += QStringLiteral(" Filtro por Sub-Setor: ") + LSubSetorDescricao->text();
    if (rgTipoRel->itemIndex() != 0)
        return;
    const bool geral = cboxCalcularSugestaoEstGeral->isChecked();
    // The stock choice is handed over at construction, and the same flag picks the caption below,
    // so the printed note matches the calculation asked for.
    TfRelSugestaoCompraDetalhado rel(geral);
    rel.RLPeriodo->Caption = filtro;
    rel.rlAcrescimo->Caption = QStringLiteral("Acréscimo por item de (%) : ")
                               + Format::formatFloat(QStringLiteral("0.00"), editValorAcres->value())
                               + QLatin1Char('%');
    rel.rlManeiraDeCalculo->Caption =
        geral ? QStringLiteral("( \" Atenção... Sugestão calculada pelo Estoque GERAL\" )")
              : QStringLiteral("( \" Atenção... Sugestão calculada pelo Estoque LOCAL\" )");
    rel.PreviewModal(this);
}

void TfParamRelSusgestaoCompra::bbGradeExportacaoClick()
{
    // No check of the dataset follows, because GerarConsultaSQL has already shown the message and
    // aborted when the query returned false.
    GerarConsultaSQL();
    showGradeExportacaoOffice(purchasingReportsData().cdsRelSugestaoCompra, this);
}

/*
 * Builds the parameter screen of the stock report, turns its controls into an SQL condition and
 * previews or exports the result. The position chosen in rgTipoRelatorio steers everything: which
 * controls are shown, which query runs and which layout opens. Preview and export both go through
 * GerarConsultaSQL first, because the report objects are handed only a layout or a period caption
 * and the grid reads a data set of the shared productsReportsData(). The edtCodigo pointers are
 * shortcuts into Seletores.
 */
#include "products/stock/ParamRelEstoque.h"

#include "core/ScreenRegistry.h"
#include "core/GradeExportacaoOffice.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "products/stock/FiltrosRelatorio.h"
#include "products/stock/ProductReports.h"
#include "products/registry/ProductsReportsData.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using FiltrosRelatorio::combo;

TfParamRelEstoque::TfParamRelEstoque(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelEstoque"));
    setWindowTitle(QStringLiteral("Relatório de Estoque"));
    hrIni = new QTimeEdit(this);
    hrIni->setObjectName(QStringLiteral("hrIni"));
    rFim = new QTimeEdit(this);
    rFim->setObjectName(QStringLiteral("rFim"));
    for (QTimeEdit *t : {hrIni, rFim})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto *horas = new QHBoxLayout;
    horas->addWidget(new QLabel(QStringLiteral("Hora inicial :"), this));
    horas->addWidget(hrIni);
    horas->addWidget(new QLabel(QStringLiteral("Hora final :"), this));
    horas->addWidget(rFim);
    horas->addStretch(1);

    auto *grade = new QGridLayout;
    // The selectors are laid out from row 0 and the filters below use the fixed rows 5 to 7, so
    // ReportSelectors must stay within rows 0 to 4.
    Seletores = std::make_unique<ReportSelectors>(this, grade, 0);
    edtCodigoProduto = Seletores->produto.codigo;
    edtCodigoSetor = Seletores->setor.codigo;
    edtCodigoSubSetor = Seletores->subSetor.codigo;
    edtCodigoMarca = Seletores->marca.codigo;
    edtCodigoFornecedor = Seletores->fornecedor.codigo;
    for (auto *s : {&Seletores->produto, &Seletores->marca, &Seletores->fornecedor, &Seletores->setor,
                    &Seletores->subSetor})
        s->paraTodos->hide();
    // Item positions matter in these three boxes: GerarConsultaSQL compares indexes, 0 being no
    // filter. A new item needs its own branch or table entry there.
    CboxFiltroTipo = combo(this, QStringLiteral("CboxFiltroTipo"),
                           {QStringLiteral("Nenhum"), QStringLiteral("Serviços"), QStringLiteral("Revenda")});
    comboSituacao = combo(this, QStringLiteral("comboSituacao"),
                          {QStringLiteral("Nenhum"), QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    cboxFiltroEstoque = combo(this, QStringLiteral("cboxFiltroEstoque"),
                              {QStringLiteral("Nenhum"), QStringLiteral("Igual a zero (0)"),
                               QStringLiteral("Maior que zero (0)"), QStringLiteral("Menor que zero (0)"),
                               QStringLiteral("Diferente de zero(0)")});
    grade->addWidget(new QLabel(QStringLiteral("Filtro para o Tipo :"), this), 5, 0);
    grade->addWidget(CboxFiltroTipo, 5, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Filtro por situação :"), this), 6, 0);
    grade->addWidget(comboSituacao, 6, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Filtro para o Estoque :"), this), 7, 0);
    grade->addWidget(cboxFiltroEstoque, 7, 1, 1, 3);
    grade->setRowStretch(8, 1);

    rgTipoRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // These positions are the type numbers used throughout: 0 to 3 cover the period's movement, 4
    // to 7 the same four listings since the first movement, 8 the last movement by sector and 9
    // the daily count. Reordering them changes which query and layout each one gets.
    rgTipoRelatorio->setItems({QStringLiteral("Listagem Simples - Somente Movimentação do Período"),
                               QStringLiteral("Listagem Detalhada - Somente Movimentação do Período"),
                               QStringLiteral("Listagem Setor - Somente Movimentação do Período"),
                               QStringLiteral("Listagem SubSetor - Somente Movimentação do Período"),
                               QStringLiteral("Listagem Simples - Listagem desde a 1ª movimentação"),
                               QStringLiteral("Listagem Detalhada - Listagem desde a 1ª movimentação"),
                               QStringLiteral("Listagem Setor - Listagem desde a 1ª movimentação"),
                               QStringLiteral("Listagem SubSetor - Listagem desde a 1ª movimentação"),
                               QStringLiteral("Listagem Setor - Última movimentação"),
                               QStringLiteral("Contagem de Estoque Diário")});
    rgTipoRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), this);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // Each position picks the entry of the same index in the ordens table of GerarConsultaSQL.
    rgOrdem->setItems({QStringLiteral("Código"), QStringLiteral("Código de Barra"),
                       QStringLiteral("Descrição / Código"), QStringLiteral("Descrição / Código Barra"),
                       QStringLiteral("Preço de Venda"), QStringLiteral("Preço de Custo"),
                       QStringLiteral("Setor / Sub-Setor"), QStringLiteral("Data")});
    rgOrdem->setItemIndex(7);

    auto *corpo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(horas);
    esquerda->addLayout(grade);
    esquerda->addWidget(rgOrdem);
    corpo->addLayout(esquerda, 1);
    corpo->addWidget(rgTipoRelatorio);
    // The cast is unchecked, so the base constructor must already have installed a QVBoxLayout.
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, corpo);

    // Connected after the initial setItemIndex(0), so the handler does not run during construction
    // and the supplier filter hidden below stays hidden until the type changes.
    Handlers::connect(rgTipoRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoRelatorioClick(); });
    Handlers::connect(Seletores->produto.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(Seletores->setor.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizarSetorClick(); });
    Handlers::connect(Seletores->marca.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaMarcaClick(); });
    Handlers::connect(Seletores->fornecedor.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaFornecedorClick(); });
    // The supplier filter shows once a report type is chosen.
    for (QWidget *w : {static_cast<QWidget *>(Seletores->fornecedor.rotulo),
                       static_cast<QWidget *>(Seletores->fornecedor.codigo),
                       static_cast<QWidget *>(Seletores->fornecedor.localizar),
                       static_cast<QWidget *>(Seletores->fornecedor.nome)})
        w->hide();
}

TfParamRelEstoque::~TfParamRelEstoque() = default;

// Resets the hours to the whole day after the base has run: with the same date at both ends,
// 00:00:00 to 23:59:59 still covers that day. Hours typed before are lost.
void TfParamRelEstoque::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    hrIni->setTime(QTime(0, 0, 0));
    rFim->setTime(QTime(23, 59, 59));
}

// Type 9, the daily count, keeps the product selector and hides the other selectors, the filters,
// the order and the hours. Going back to another type shows them again, except the sub-sector's
// search button, which this handler keeps hidden.
void TfParamRelEstoque::rgTipoRelatorioClick()
{
    const bool contagem = rgTipoRelatorio->itemIndex() == 9;
    for (ReportSelectors::Selector *s : {&Seletores->setor, &Seletores->subSetor, &Seletores->marca,
                                         &Seletores->fornecedor}) {
        s->rotulo->setVisible(!contagem);
        s->codigo->setVisible(!contagem);
        s->localizar->setVisible(!contagem && s != &Seletores->subSetor);
        s->nome->setVisible(!contagem);
    }
    for (QWidget *w : {static_cast<QWidget *>(rgOrdem), static_cast<QWidget *>(CboxFiltroTipo),
                       static_cast<QWidget *>(comboSituacao), static_cast<QWidget *>(cboxFiltroEstoque),
                       static_cast<QWidget *>(hrIni), static_cast<QWidget *>(rFim)})
        w->setVisible(!contagem);
    // The labels of the filters and times sit beside them in their layouts.
    for (QLabel *l : findChildren<QLabel *>()) {
        // Labels are recognised by the start of their text, trailing space included, so a filter
        // or time caption that is reworded must still begin this way to be hidden with its
        // control.
        const QString t = l->text();
        if (t.startsWith(QLatin1String("Filtro ")) || t.startsWith(QLatin1String("Hora ")))
            l->setVisible(!contagem);
    }
}

// Each fragment starts with " and", so the text can only follow an existing where clause, in a
// query that has the aliases P, Pe and xpd. Product 15, company 2 and Ativo give " and P.ID = 15
// and xpd.ID_EMPRESA = 2 and P.ATIVO = 'S' ". The supplier test uses exists, so a product with
// three suppliers is not listed three times.
bool TfParamRelEstoque::GerarConsultaSQL()
{
    ReportSelectors &s = *Seletores;
    const int tipo = rgTipoRelatorio->itemIndex();
    QString c = QStringLiteral(" ");
    if (!ReportSelectors::todos(s.produto))
        c += QStringLiteral(" and P.ID = %1").arg(ReportSelectors::codigo(s.produto));
    if (!ReportSelectors::todos(s.marca))
        c += QStringLiteral(" and P.ID_Produto_Marca = %1").arg(ReportSelectors::codigo(s.marca));
    // Suppliers are linked to products through PRODUTO_FORNECEDOR.
    if (!ReportSelectors::todos(s.fornecedor))
        c += QStringLiteral(" and exists (select 1 from produto_fornecedor pf where pf.id_produto = P.ID "
                            "and pf.id_fornecedor = %1) ")
                 .arg(ReportSelectors::codigo(s.fornecedor));
    if (!ReportSelectors::todos(s.setor))
        c += QStringLiteral(" and Pe.ID_ProdutoSetor = %1").arg(ReportSelectors::codigo(s.setor));
    if (!ReportSelectors::todos(s.subSetor))
        c += QStringLiteral(" and Pe.ID_ProdutoSubSetor = %1").arg(ReportSelectors::codigo(s.subSetor));
    c += QStringLiteral(" and xpd.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (CboxFiltroTipo->currentIndex() == 1)
        c += QStringLiteral(" and P.SERVICO = 'S' ");
    else if (CboxFiltroTipo->currentIndex() == 2)
        c += QStringLiteral(" and P.SERVICO = 'N' ");
    if (comboSituacao->currentIndex() == 1)
        c += QStringLiteral(" and P.ATIVO = 'S' ");
    else if (comboSituacao->currentIndex() == 2)
        c += QStringLiteral(" and P.ATIVO = 'N' ");
    // Indexed by the box position minus one, since position 0 means no test: "Menor que zero" is
    // position 3 and takes testes[2], "< 0 ".
    static const char *const testes[] = {"= 0 ", "> 0 ", "< 0 ", "<> 0 "};
    const int estoque = cboxFiltroEstoque->currentIndex();
    if (estoque > 0) {
        // Types 8 and 9 test the daily row with the highest id among those dated up to :pa0, not
        // the row being listed. A product without such a row yields null, which passes none of the
        // four tests, not even "= 0". The text leaves :pa0 for the query to bind.
        if (tipo == 8 || tipo == 9) {
            const QString b = estoque == 1 ? QStringLiteral("      ") : QStringLiteral(" ");
            c += QStringLiteral(" and (select first 1 pd.estoquedia ") + b
                 + QStringLiteral("from produtoestoquediario pd ") + b
                 + QStringLiteral("where xpd.id_produto = pd.id_produto and pd.id_empresa = xpd.id_empresa and ")
                 + QStringLiteral(" pd.dia <= :pa0 order by pd.id desc   ) ")
                 + QString::fromLatin1(testes[estoque - 1]);
        } else {
            // Here each history row is tested by itself: with "Maior que zero", a product's days
            // at 5 stay and its days at 0 drop out.
            c += QStringLiteral(" and xpd.estoquedia ") + QString::fromLatin1(testes[estoque - 1]);
        }
    }
    if (tipo == 7)
        c += QStringLiteral(" and P.ATIVO = 'S' ");
    // Entry 6 needs the aliases PS and pss in the query. The last entry sorts by the eleventh
    // column of the select list, so adding a column before that one changes what the date order
    // sorts by.
    static const char *const ordens[] = {
        " Order By P.ID ",
        " Order By P.CODBAR, P.DESCRICAOLONGA",
        " Order By P.DESCRICAOLONGA, P.ID ",
        " Order By P.DESCRICAOLONGA, P.CODBAR ",
        " Order By P.PRVENDA, P.DESCRICAOLONGA ",
        " Order By P.PRCOMPRA, P.DESCRICAOLONGA ",
        " Order By PS.DESCRICAO, pss.DESCRICAO, P.DESCRICAOLONGA ",
        " Order By 11 "};
    const QString ordem = QString::fromLatin1(ordens[qBound(0, rgOrdem->itemIndex(), 7)]);
    Inicio = QDateTime(dtpInicio->date(), hrIni->time());
    Fim = QDateTime(dtpFim->date(), rFim->time());
    CondicaoSQL = c;

    bool achou = false;
    // Types 4 to 7 pass Fim for both dates, while the others pass the whole period. The daily
    // count gets the condition without the order clause, so rgOrdem has no effect on it.
    if (tipo <= 3)
        achou = productsReportsData().SelecionaRelProdutosEstoqueSomentePeriodoEmpresa(c + ordem, Inicio, Fim);
    else if (tipo <= 7)
        // Every history row up to the last day.
        achou = productsReportsData().SelecionaRelProdutosEstoqueDiaEmpresa(c + ordem, Fim, Fim);
    else if (tipo == 8)
        achou = productsReportsData().SelecionaRelProdutosEstoqueDiaProdutosPeriodo(c + ordem, Inicio, Fim);
    else
        achou = productsReportsData().SelecionaRelContagemEstoqueDia(c, Inicio, Fim);
    return avisaSemRegistros(achou);
}

// A false result has already been announced by GerarConsultaSQL, so the method just returns
// instead of opening an empty report.
void TfParamRelEstoque::bbVisualizarClick()
{
    // No period check here: only the export checks it.
    if (!consultaComEspera([this] { return GerarConsultaSQL(); }))
        return;
    const int tipo = rgTipoRelatorio->itemIndex();
    if (tipo == 9) {
        TfRelContagemEstoqueDia rel;
        rel.rlPeriodo->Caption = QStringLiteral("Período: ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                                 + QStringLiteral(" até ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
        rel.PreviewModal(this);
        return;
    }
    // Types 0 and 4 have no case and keep this simple layout. The listings since the first
    // movement share the layout of the period type four positions lower (5 opens as 1, 6 as 2, 7
    // as 3), and type 8 joins the sector layout.
    TfRelProdutoEstoqueDia::Layout layout = TfRelProdutoEstoqueDia::RLSimples;
    switch (tipo) {
    case 1:
    case 5:
        layout = TfRelProdutoEstoqueDia::RLReport_;
        break;
    case 2:
    case 6:
    case 8:
        layout = TfRelProdutoEstoqueDia::RLSetor;
        break;
    case 3:
    case 7:
        layout = TfRelProdutoEstoqueDia::RLReportSubSetor;
        break;
    default:
        break;
    }
    TfRelProdutoEstoqueDia rel(layout);
    rel.PreviewModal(this);
}

// Runs the query afresh from the current controls, so the grid does not depend on an earlier
// preview; with no rows it does not open.
void TfParamRelEstoque::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    if (GerarConsultaSQL())
        showGradeExportacaoOffice(productsReportsData().cdsProdutoEstoqueDia, this);
}

void TfParamRelEstoque::bbLocalizaProdutoClick()
{
    Seletores->localizaProduto(this);
}

void TfParamRelEstoque::bbLocalizarSetorClick()
{
    Seletores->localizaSetor(this);
}

void TfParamRelEstoque::bbLocalizaMarcaClick()
{
    Seletores->localizaMarca(this);
}

void TfParamRelEstoque::bbLocalizaFornecedorClick()
{
    Seletores->localizaFornecedor(this);
}

// The variable exists for its initialiser, which adds the class to ScreenRegistry during static
// initialisation, before any screen is asked for.
static const bool registeredTfParamRelEstoque = ScreenRegistry::add<TfParamRelEstoque>();

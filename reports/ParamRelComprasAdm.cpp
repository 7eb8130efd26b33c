/*
 * Prints or exports the current company's purchases in a period, by supplier or by product.
 * ReportSelectors supplies the filter rows and their searches; GerarConsultaSQL turns the rows not
 * set to all into clauses, keeps them in CondicaoSQL and runs one query. Both report models and
 * the export grid use that same query, so the radio choice changes only the page printed. The
 * preview runs it behind the wait screen, the export directly.
 */
#include "reports/ParamRelComprasAdm.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "data/ClientSession.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "reports/FiltrosRelCupom.h"
#include "reports/RelItensMaisComprados.h"

#include "platform/report/ReportPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

static const bool registeredTfParamRelComprasAdm = ScreenRegistry::add<TfParamRelComprasAdm>();

TfParamRelComprasAdm::TfParamRelComprasAdm(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelComprasAdm"));
    setWindowTitle(QStringLiteral("Compras - Adm"));
    auto *grade = new QGridLayout;
    // The selectors take the grid from row 0 and the coupon status sits below them on row 5, so a
    // change in their number of rows moves that index too.
    Seletores = std::make_unique<ReportSelectors>(this, grade, 0);
    Seletores->ligarParaTodos();
    // These members only point at widgets that Seletores created; they must not be deleted here.
    edtCodigoFornecedor = Seletores->fornecedor.codigo;
    edtCodigoProduto = Seletores->produto.codigo;
    edtCodigoSetor = Seletores->setor.codigo;
    edtCodigoSubSetor = Seletores->subSetor.codigo;
    LFornecedorDescricao = Seletores->fornecedor.nome;
    LProdutoDescricao = Seletores->produto.nome;
    LSetorDescricao = Seletores->setor.nome;
    LSubSetorDescricao = Seletores->subSetor.nome;
    LFornecedorDescricao->setObjectName(QStringLiteral("LFornecedorDescricao"));
    LProdutoDescricao->setObjectName(QStringLiteral("LProdutoDescricao"));
    LSetorDescricao->setObjectName(QStringLiteral("LSetorDescricao"));
    LSubSetorDescricao->setObjectName(QStringLiteral("LSubSetorDescricao"));
    edtCodigoFornecedor->setReadOnly(true);
    edtCodigoProduto->setReadOnly(true);
    // The brand is not a filter here and GerarConsultaSQL does not read it, so its row is hidden
    // whole. The casts give the braced list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(Seletores->marca.rotulo),
                       static_cast<QWidget *>(Seletores->marca.codigo),
                       static_cast<QWidget *>(Seletores->marca.localizar),
                       static_cast<QWidget *>(Seletores->marca.nome),
                       static_cast<QWidget *>(Seletores->marca.paraTodos)})
        w->hide();

    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")});
    grade->addWidget(new QLabel(QStringLiteral("Filtro Status Cupom:"), this), 5, 0);
    grade->addWidget(cboxFiltro, 5, 1, 1, 2);
    // The empty row 6 takes the spare height, which keeps the filter rows together at the top.
    grade->setRowStretch(6, 1);

    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems({QStringLiteral("Relatório de Compras Resumido por Fornecedor"),
                                 QStringLiteral("Relatório de Compras Resumido por Produto")});
    rgModeloRelatorio->setItemIndex(0);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(grade, 1);
    corpo->addWidget(rgModeloRelatorio, 0, Qt::AlignTop);
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, corpo);

    Handlers::connect(Seletores->fornecedor.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaFornecedorClick(); });
    Handlers::connect(Seletores->produto.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(Seletores->setor.localizar, &QPushButton::clicked, this,
                      [this] { bbLocalizarSetorClick(); });
}

TfParamRelComprasAdm::~TfParamRelComprasAdm() = default;

void TfParamRelComprasAdm::bbLocalizaFornecedorClick()
{
    Seletores->localizaFornecedor(this);
}

void TfParamRelComprasAdm::bbLocalizaProdutoClick()
{
    Seletores->localizaProduto(this);
}

void TfParamRelComprasAdm::bbLocalizarSetorClick()
{
    Seletores->localizaSetor(this);
}

void TfParamRelComprasAdm::GerarConsultaSQL()
{
    ReportSelectors &s = *Seletores;
    // A user works in one company: only its purchases count.
    QString c = QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (!ReportSelectors::todos(s.produto))
        c += QStringLiteral(" and P.ID = %1").arg(ReportSelectors::codigo(s.produto));
    if (!ReportSelectors::todos(s.setor))
        c += QStringLiteral(" and Pe.ID_PRODUTOSETOR = %1").arg(ReportSelectors::codigo(s.setor));
    if (!ReportSelectors::todos(s.subSetor))
        c += QStringLiteral(" and Pe.ID_PRODUTOSUBSETOR = %1").arg(ReportSelectors::codigo(s.subSetor));
    if (!ReportSelectors::todos(s.fornecedor))
        c += QStringLiteral(" and nf.ID_FORNECEDOR = %1").arg(ReportSelectors::codigo(s.fornecedor));
    c += condicaoStatusNota(cboxFiltro->currentIndex());
    CondicaoSQL = c;
    // An empty result prints an empty report.
    purchasingReportsData().SelecionaRelNotaItemMaisComprado(dtpInicio->date(), dtpFim->date(), c,
                                                  QStringLiteral(" order by f.razaosocial "));
}

void TfParamRelComprasAdm::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    consultaComEspera([this] {
        GerarConsultaSQL();
        return true;
    });
    const QString periodo = QStringLiteral("Período de : ")
                            + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                            + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    // Indexed by the position of cboxFiltro, so both orders must agree. qBound turns the -1 of a
    // combo without a selection into 0, the text for both states, and caps the index at 2.
    static const char *const status[] = {" - Status Nota Fiscal de Entrada = Aberto e Fechado ",
                                         " - Status Nota Fiscal de Entrada = Aberto ",
                                         " - Status Nota Fiscal de Entrada = Fechado "};
    const QString textoStatus = QString::fromLatin1(status[qBound(0, cboxFiltro->currentIndex(), 2)]);
    TfRelItensMaisComprados rel;
    // Both pages print the result of the query above; each has its own pair of caption labels,
    // which must be filled before its preview starts.
    if (rgModeloRelatorio->itemIndex() == 0) {
        rel.rlPeriodo->Caption = periodo;
        rel.rlOutros->Caption = textoStatus;
        rel.PreviewModal(this);
    } else {
        rel.RLLabel8->Caption = periodo;
        rel.RLLabel9->Caption = textoStatus;
        previewReport(rel.RlItemCompradosItem, this);
    }
}

void TfParamRelComprasAdm::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // Refills cdsRelItensComprados from the filters as they stand now; without it the grid would
    // show the rows of the last run.
    GerarConsultaSQL();
    showGradeExportacaoOffice(purchasingReportsData().cdsRelItensComprados, this);
}

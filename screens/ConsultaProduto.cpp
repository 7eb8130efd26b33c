/*
 * Searches the products of the session's company and hands the chosen one over as a full row.
 * FormShow prepares the dialog from bSomenteServicos and bNotaEntrada, so the caller sets both
 * before showing it. LocalizarInformacoes joins the typed condition with the service, product
 * type, active and company filters and fills the summary dataset behind the grid. FormClose then
 * uses the current summary row to load the complete product through LocalizaProdutoEmpresa. The
 * datasets belong to productLookups() and are shared, so their rows remain after the dialog is
 * gone.
 */
#include "screens/ConsultaProduto.h"
#include "core/ScreenRights.h"

#include "core/ProductLookups.h"
#include "core/ScreenRegistry.h"
#include "core/SearchCondition.h"
#include "core/WaitScreenProgram.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Label shown and column compared, in list order. The prefixes are table aliases, which the query
// run by productLookups() has to define.
const std::pair<const char *, const char *> kCamposProduto[] = {
    {"Descrição Longa", "P.DESCRICAOLONGA"},
    {"Descrição Curta", "P.DESCRICAOECF"},
    {"Referencia do Fabricante", "P.REFFABRICANTE"},
    {"Nome Fornecedor", "F.NOMEFANTASIA"},
    {"Código de Barra", "P.CODBAR"},
    {"Código do Fornecedor", "PF.ID_FORNECEDOR"},
    {"Preço de Venda", "P.PRVENDA"},
    {"Marca / Fabricante", "PM.DESCRICAO"},
};

const char *const kBannerGeral = " Pesquisa produtos em geral. ";
const char *const kBannerNormal = " Não pesquisa produtos tipo \"SERVIÇO\" ";
const char *const kBannerServico = " Pesquisa somente produtos tipo \"SERVIÇO\" ";

} // namespace

TfConsultaProduto::TfConsultaProduto(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaProduto"));
    setWindowTitle(QStringLiteral("Consulta Produto"));
    resize(980, 560);

    pMensagem = new QLabel(QStringLiteral("Tipo Pesquisa ---"), this);
    pMensagem->setObjectName(QStringLiteral("pMensagem"));
    pMensagem->setAlignment(Qt::AlignCenter);
    pMensagem->setAutoFillBackground(true);
    pMensagem->setStyleSheet(QStringLiteral(
        "QLabel { background-color: navy; color: white; font-weight: bold; padding: 4px; }"));

    for (const auto &[campo, coluna] : kCamposProduto)
        cbxCampos->addItem(QString::fromUtf8(campo));
    cbxCampos->setCurrentIndex(0);

    lblFiltroTipoProduto = new QLabel(QStringLiteral("Filtro por Produto ou Serviço: "), this);
    cboxFiltroTipoProduto = new QComboBox(this);
    cboxFiltroTipoProduto->setObjectName(QStringLiteral("cboxFiltroTipoProduto"));
    cboxFiltroTipoProduto->addItems({QStringLiteral("Nenhum"), QStringLiteral("Produto Normal"),
                                     QStringLiteral("Produto Tipo Serviço")});
    cboxFiltroTipoProduto->setCurrentIndex(0);
    lblTipoProd = new QLabel(QStringLiteral("Filtro por Tipo de Produto "), this);
    comboTipoProd = new QComboBox(this);
    comboTipoProd->setObjectName(QStringLiteral("comboTipoProd"));
    comboTipoProd->setMinimumWidth(220);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(lblFiltroTipoProduto);
    filtros->addWidget(cboxFiltroTipoProduto);
    filtros->addSpacing(24);
    filtros->addWidget(lblTipoProd);
    filtros->addWidget(comboTipoProd);
    filtros->addStretch(1);
    // The banner goes in at the top first and pushes the base's rows down by one; index 2 then
    // puts the filters just below the base's first row.
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout())) {
        layout->insertWidget(0, pMensagem);
        layout->insertLayout(2, filtros);
    }

    setDataSet(productLookups().cdsConsProdutoRes);
    colunasDoGrid(QStringLiteral("PRVENDA"), QStringLiteral("Preço de Venda"));

    connect(cbxCampos, &QComboBox::currentIndexChanged, this,
            [this] { Handlers::run([this] { cbxCamposChange(); }); });
    // activated fires only on a user's choice, not on setCurrentIndex. FormShow therefore sets the
    // banner text itself when it selects an entry.
    connect(cboxFiltroTipoProduto, &QComboBox::activated, this,
            [this] { Handlers::run([this] { cboxFiltroTipoProdutoChange(); }); });
}

QString TfConsultaProduto::ColunaDoCampo(const QString &campo)
{
    // Compared without regard to case; a label that is not in the table gives an empty column.
    const QString escolhido = campo.toUpper();
    for (const auto &[nome, coluna] : kCamposProduto) {
        if (escolhido == QString::fromUtf8(nome).toUpper())
            return QString::fromLatin1(coluna);
    }
    return QString();
}

void TfConsultaProduto::cbxCamposChange()
{
    // The supplier's code is matched by equality (index 0); the other fields start with contained
    // text (index 1).
    cboxTipoConsulta->setCurrentIndex(
        cbxCampos->currentText() == QStringLiteral("Código do Fornecedor") ? 0 : 1);
}

// Does two jobs from one index: it sets the banner and returns the SQL clause. The search uses
// both; cboxFiltroTipoProdutoChange wants just the banner and drops the clause. Index 0 returns
// blanks, which add no restriction, and having no selection (-1) leaves the banner untouched.
QString TfConsultaProduto::filtroServico()
{
    switch (cboxFiltroTipoProduto->currentIndex()) {
    case 0:
        pMensagem->setText(QString::fromUtf8(kBannerGeral));
        return QStringLiteral("  ");
    case 1:
        pMensagem->setText(QString::fromUtf8(kBannerNormal));
        return QStringLiteral(" and P.SERVICO = 'N' ");
    case 2:
        pMensagem->setText(QString::fromUtf8(kBannerServico));
        return QStringLiteral(" and P.SERVICO = 'S' ");
    default:
        return QString();
    }
}

void TfConsultaProduto::cboxFiltroTipoProdutoChange()
{
    filtroServico();
}

void TfConsultaProduto::LocalizarInformacoes()
{
    QString condicao;
    if (cboxTipoConsulta->currentIndex() >= 0) {
        // An empty price is left to CondicaoPesquisa, like the text fields; only a filled one is
        // read as a number. A comparison name that typeNamed does not know counts as Contains.
        const QString coluna = ColunaDoCampo(cbxCampos->currentText());
        // The price is a number, read as any typed number is ("1.234" is 1.234,00).
        condicao = coluna == QStringLiteral("P.PRVENDA") && !edtPesquisa->text().trimmed().isEmpty()
                       ? SearchCondition::sql(coluna, SearchCondition::Kind::Number,
                                              SearchCondition::typeNamed(cboxTipoConsulta->currentText())
                                                  .value_or(SearchCondition::Type::Contains),
                                              edtPesquisa->text(), cbxCampos->currentText())
                       : CondicaoPesquisa(coluna);
    }
    // The combo's position is also the position of the id in ListarCampoTipoProd. Position 0 is
    // "Nenhum" and adds no clause; the test also covers -1 and an index past the end of the list.
    const int tipo = comboTipoProd->currentIndex();
    if (tipo > 0 && tipo < ListarCampoTipoProd.size())
        condicao += QStringLiteral(" and P.ID_TIPOPRODUTO = %1").arg(ListarCampoTipoProd[tipo]);
    const QString ordem = QStringLiteral(" Order by P.DESCRICAOLONGA");
    QString filtro = filtroServico() + QStringLiteral(" and P.ATIVO = 'S' ");
    // The company goes in front. For company 2 with "Produto Normal" the filter restricts
    // PE.id_empresa to 2, P.SERVICO to 'N' and P.ATIVO to 'S', so inactive products are never
    // listed.
    filtro = QStringLiteral(" and PE.id_empresa = %1 ").arg(clientSession().idEmpresa_DM) + filtro;

    QApplication::processEvents();
    ScreenProgressGuard espera;
    // Lets pending events run so that the wait screen can be drawn before the query holds up this
    // thread.
    EventWait::processEventsFor(EventWait::showPauseMs);
    // Without a condition the filter is passed alone, as a trailing "and" would break the SQL.
    const QString complemento =
        condicao.isEmpty() ? filtro : filtro + QStringLiteral(" and ") + condicao;
    if (!productLookups().LocalizaProdutoEmpresaCDS_Resumo(complemento, ordem)) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Nenhum registro de produto foi localizado."));
    }
}

void TfConsultaProduto::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

void TfConsultaProduto::FormShow()
{
    TfFormBaseConsulta::FormShow();
    // The rows an earlier search left show the stock and prices of then (a sale or a stock
    // adjustment may have moved them since): they are read again, on the same product.
    if (ClientDataSet *resumo = productLookups().cdsConsProdutoRes;
        resumo->active() && resumo->state() == DataSetState::Browse && resumo->changeCount() == 0)
        resumo->refresh();
    cboxFiltroTipoProduto->setCurrentIndex(0);
    // Both branches override the "Nenhum" chosen just above, so the dialog opens on services only
    // or on normal products only. The user can still pick another entry afterwards.
    if (bSomenteServicos) {
        cboxFiltroTipoProduto->setCurrentIndex(2);
        pMensagem->setText(QString::fromUtf8(kBannerServico));
    } else {
        cboxFiltroTipoProduto->setCurrentIndex(1);
        pMensagem->setText(QString::fromUtf8(kBannerNormal));
    }

    ClientDataSet *tipos = productLookups().cdsTIPOPRODUTO;
    if (!tipos->active())
        tipos->open();
    comboTipoProd->clear();
    ListarCampoTipoProd.clear();
    ListarCampoTipoProd.reserve(tipos->recordCount() + 1);
    comboTipoProd->addItem(QStringLiteral("Nenhum"));
    // The 0 stands beside "Nenhum" and keeps the two lists in step: the first type read is at
    // position 1 in both. An entry added to one must be added to the other.
    ListarCampoTipoProd.append(0);
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        comboTipoProd->addItem(tipos->fieldByName(QStringLiteral("DESCRICAO"))->asString());
        ListarCampoTipoProd.append(tipos->fieldByName(QStringLiteral("ID"))->asInteger());
    }
    comboTipoProd->setCurrentIndex(0);
    cboxTipoConsulta->setCurrentIndex(1);
    edtPesquisa->setFocus();

    // Replaces the sale price column set by the constructor with the purchase price.
    if (bNotaEntrada)
        colunasDoGrid(QStringLiteral("PRCOMPRA"), QStringLiteral("Preço de Compra"));
}

void TfConsultaProduto::colunasDoGrid(const QString &preco, const QString &tituloPreco)
{
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"),
         QStringLiteral("REFFABRICANTE"), preco, QStringLiteral("ESTOQUE"), QStringLiteral("MARCA"),
         QStringLiteral("FORNECEDOR")},
        {QStringLiteral("ID"), QStringLiteral("Código de Barra"), QStringLiteral("Descrição Longa"),
         QStringLiteral("Ref. Fabricante"), tituloPreco, QStringLiteral("Estoque"),
         QStringLiteral("Marca / Fabricante"), QStringLiteral("Fornecedor")});
    // Hidden after setColumns because the position is looked up among the columns just set. The
    // supplier stays in the model, out of sight.
    Grid->setColumnHidden(Grid->dataModel()->columnOf(QStringLiteral("FORNECEDOR")), true);
}

void TfConsultaProduto::FormClose()
{
    // The chosen product's full row, of the company the search was made in: the summary row
    // was that company's, and the caller reads that company's stock and prices.
    ClientDataSet *resumo = productLookups().cdsConsProdutoRes;
    // Confirmou is not looked at: a current summary row is enough to load the product, so callers
    // still have to test Confirmou. With a closed or empty summary nothing is loaded, and whatever
    // row an earlier search left is not replaced here.
    if (resumo->active() && !resumo->isEmpty()) {
        productLookups().LocalizaProdutoEmpresa(
            QStringLiteral(" and P.ID=%1 and PE.id_empresa = %2")
                .arg(resumo->fieldByName(QStringLiteral("ID"))->asInteger())
                .arg(clientSession().idEmpresa_DM));
    }
    TfFormBaseConsulta::FormClose();
    ClientDataSet *tipos = productLookups().cdsTIPOPRODUTO;
    // FormShow's loop leaves this shared list at its end; reopening it leaves it open for its next
    // user, away from that position.
    tipos->close();
    tipos->open();
}

// The initialiser registers the screen during static initialisation, before any dialog is built;
// the bool only gives that call a place to run.
static const bool registeredTfConsultaProduto = ScreenRegistry::add<TfConsultaProduto>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfConsultaProduto = ScreenRights::declararEscritas("TfConsultaProduto", {});

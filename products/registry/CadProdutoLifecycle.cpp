// The product registry's life: opening, the search, insert, edit, view, navigation, the
// required fields and barcode checks, the save with the company stock rows, cancel, delete and
// print, and the stock panel of the current company.
#include "products/registry/CadProduto.h"
#include "products/registry/ProductTurnover.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"

#include "core/FormSupport.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/ScreenProgress_Informar.h"
#include "core/SenhaMaster.h"
#include "core/WaitScreenProgram.h"
#include "data/DMServer.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "products/registry/CadProdutoHooks.h"
#include "products/registry/ProductPricing.h"
#include "products/registry/RelProdutosListagem.h"
#include "products/registry/ProductsReportsData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QGroupBox>

namespace {

// The please-wait window of one step; it goes when the step ends, however it ends.
class Aviso
{
public:
    Aviso(QWidget *owner, const QString &texto)
        : m_janela(std::make_unique<TfScreenProgress_Informar>(owner))
    {
        m_janela->lblInformacao->setText(texto);
        fScreenProgress_Informar = m_janela.get();
        m_janela->show();
        // The step that follows keeps the program busy without returning to the event loop, so the
        // window is drawn here or not until the step is over.
        QApplication::processEvents();
    }
    ~Aviso()
    {
        if (m_janela)
            m_janela->close();
    }
    void texto(const QString &t)
    {
        m_janela->lblInformacao->setText(t);
        // repaint draws the new text at once and, unlike processEvents, lets no queued click or
        // key run in the middle of a load.
        m_janela->lblInformacao->repaint();
    }

private:
    std::unique_ptr<TfScreenProgress_Informar> m_janela;
};

// The search fields: the column each one compares and the field of the listed rows that shows
// it. The supplier's fields look through the product's supplier links (the listed rows do not
// hold them); the last two list the active or inactive products whatever is typed.
using Kind = SearchCondition::Kind;
const struct
{
    // The titles are compared as text in cbxCamposChange and bbLocalizarClick, so a title changed
    // here must be changed there too. The alias in front of the column also steers the search: F.
    // and PF. go through the supplier links, PE. and PM. choose the table read first. An empty
    // column has no typed condition of its own.
    const char *titulo, *coluna, *campo;
    Kind tipo;
} kCamposPesquisa[] = {
    {"Código de Barra", "P.CODBAR", "CODBAR", Kind::Text},
    {"Código do Fornecedor", "PF.ID_FORNECEDOR", "", Kind::Number},
    {"Descrição Longa", "P.DESCRICAOLONGA", "DESCRICAOLONGA", Kind::Text},
    {"Descrição Curta", "P.DESCRICAOECF", "DESCRICAOECF", Kind::Text},
    {"Referencia do Fabricante", "P.REFFABRICANTE", "REFFABRICANTE", Kind::Text},
    {"Nome Fornecedor", "F.NOMEFANTASIA", "", Kind::Text},
    {"Marca / Fabricante", "PM.DESCRICAO", "MARCA", Kind::Text},
    {"Preço de Venda", "PE.PRVENDA", "PRVENDA", Kind::Number},
    {"Produto Ativos", "", "", Kind::Text},
    {"Produto Não Ativos", "", "", Kind::Text},
};

QString texto(double valor, const char *formato)
{
    return Format::formatFloat(QString::fromLatin1(formato), valor);
}

// Text that is not a number counts as 0, the same as a typed zero. Where the two must be told
// apart, as in the checks before a save, ProductPricing::numero is asked directly.
double numeroOuZero(const QLineEdit *e)
{
    return ProductPricing::numero(e->text()).value_or(0);
}

} // namespace

QString TfCadProduto::configuracao(const QString &campo) const
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (!cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // An empty answer stands for settings that could not be loaded as well as for a missing field.
    // Callers compare with "S" or "N", so an empty answer matches neither test, and each caller's
    // else branch is what applies then.
    if (!cfg->active() || cfg->isEmpty())
        return QString();
    const Field *f = cfg->findField(campo);
    return f ? f->asString().trimmed() : QString();
}

// --- opening and closing -----------------------------------------------------------------------------

void TfCadProduto::FormShow()
{
    cboxFiltroTipoProduto->setCurrentIndex(0);
    if (!taxData().cdsICMS->active())
        taxData().cdsICMS->open();
    if (!referenceLookups().cdsUnidadeMedida->active())
        productsData().LocalizaUnidadesdeMedidas();
    // The dataset is shared through productsData(), so a filter left on it by earlier use would
    // shorten the list here; the same goes for the season list below.
    productsData().cdsProduto_ncm_sh->setFiltered(false);
    if (!productsData().cdsProduto_ncm_sh->active())
        productsData().SelecionaListaNcmProduto();
    if (!productsData().cdsProduto_Marca->active())
        productsData().cdsProduto_Marca->open();
    if (!productsData().cdsTIPOPRODUTO->active())
        productsData().cdsTIPOPRODUTO->open();
    productsData().cdsProduto_Estacao->setFiltered(false);
    if (!productsData().cdsProduto_Estacao->active())
        productsData().cdsProduto_Estacao->open();
    if (!productsData().cdsProduto_SetorCad->active())
        productsData().SelecionarTodosSetorProduto();

    // The flag and the search fields are set before the base's FormShow, and the search type after
    // it, so the base starts with this screen's fields and the first type is the one left chosen.
    bNaoAbrirDsPrincipal = true;
    QList<CampoPesquisa> campos;
    for (const auto &c : kCamposPesquisa)
        campos.append({QString::fromUtf8(c.titulo), QString::fromLatin1(c.coluna),
                       QString::fromLatin1(c.campo), c.tipo});
    setCamposPesquisa(campos);
    TfFormBase::FormShow();
    cboxTipoConsulta->setCurrentIndex(0);

    // The box and ListarCampoTipoProd are filled in step: the entry at position 3 of the box has
    // its ID at position 3 of the vector. Position 0 is "Nenhum" with ID 0, which the search reads
    // as no type filter. Both are cleared first, since the form can be shown more than once and
    // the lists would double.
    comboTipoProd->clear();
    ListarCampoTipoProd.clear();
    comboTipoProd->addItem(QStringLiteral("Nenhum"));
    ListarCampoTipoProd.append(0);
    ClientDataSet *tipos = productsData().cdsTIPOPRODUTO;
    for (int row = 0; row < tipos->recordCount(); ++row) {
        comboTipoProd->addItem(tipos->valueAt(row, tipos->fieldByName(QStringLiteral("DESCRICAO")))
                                   .toString());
        ListarCampoTipoProd.append(
            tipos->valueAt(row, tipos->fieldByName(QStringLiteral("ID"))).toInt());
    }
    comboTipoProd->setCurrentIndex(0);

    if (!m_hooksReinstalled) {
        // In front of the window's Enter-as-Tab, installed by the base's first show.
        for (EditHooks *h : m_hooks)
            h->reinstall();
        m_hooksReinstalled = true;
    }
    mostraQuantidade();
}

void TfCadProduto::FormClose()
{
    {
        TfScreenProgress_Fechar fechando(this);
        fechando.show();
    }
    // Read before the base closes the form, so the decision to reload the lists rests on the flag
    // as the user's work left it.
    const bool alterou = bTela_Sofreu_Alteracoes;
    TfFormBase::FormClose();
    // Other screens choose from these lists: they see what changed here.
    if (alterou) {
        taxData().cdsICMS->close();
        taxData().cdsICMS->open();
        productsData().LocalizaUnidadesdeMedidas();
        productsData().cdsProduto_Marca->close();
        productsData().cdsProduto_Marca->open();
        productsData().cdsTIPOPRODUTO->close();
        productsData().cdsTIPOPRODUTO->open();
    }
    // The sector list is shared as well, so it is handed back unfiltered whether or not anything
    // changed here.
    productsData().cdsProduto_SetorCad->setFiltered(false);
}

// --- search ------------------------------------------------------------------------------------------

void TfCadProduto::cbxCamposChange()
{
    const QString campo = cbxCampos->currentText();
    // Codes start with the first search type and the long texts with the one at position 5. For
    // the other fields the type already chosen stays.
    if (campo == QStringLiteral("Código de Barra") || campo == QStringLiteral("Código do Fornecedor"))
        cboxTipoConsulta->setCurrentIndex(0);
    else if (campo == QStringLiteral("Descrição Longa")
             || campo == QStringLiteral("Referencia do Fabricante"))
        cboxTipoConsulta->setCurrentIndex(5);
}

void TfCadProduto::bbLocalizarClick()
{
    const QString campo = cbxCampos->currentText();
    const CampoPesquisa *escolhido = campoPesquisaAtual();
    const QString coluna = escolhido ? escolhido->coluna : QString();
    // The prefix is tested with its dot, so "P.CODBAR" and "PE.PRVENDA" do not count as supplier
    // columns. The flag changes three things below: the condition is wrapped in an exists, the
    // order falls back to the long description, and the current company's filter is forced.
    const bool porFornecedor = coluna.startsWith(QLatin1String("F.")) || coluna.startsWith(QLatin1String("PF."));
    // The chosen field compared by the chosen search type; nothing typed lists every product.
    QString condicao = coluna.isEmpty() ? QString() : condicaoPesquisa();
    // The neutral condition keeps the text well formed for the parts joined to it. With a supplier
    // field it ends up inside the exists, so an empty supplier search lists the products that have
    // at least one supplier link.
    if (condicao.isEmpty())
        condicao = QStringLiteral("1=1");
    // A supplier search lists each product once, in the grid, through its supplier links.
    if (porFornecedor)
        condicao = QStringLiteral(" exists (select 1 from PRODUTO_FORNECEDOR PF inner join "
                                  "FORNECEDOR F on F.ID = PF.ID_FORNECEDOR where PF.ID_PRODUTO = P.ID"
                                  " and %1)")
                       .arg(condicao);
    // Has to be added before the Order by, which closes the condition. Position 0 and a position
    // beyond the vector add nothing; position 2 with ID 7 behind it adds " and P.ID_TIPOPRODUTO =
    // 7".
    const int tipoProduto = comboTipoProd->currentIndex();
    if (tipoProduto > 0 && tipoProduto < ListarCampoTipoProd.size())
        condicao += QStringLiteral(" and P.ID_TIPOPRODUTO = %1").arg(ListarCampoTipoProd[tipoProduto]);
    // In the order of the index the condition uses (a brand's upper-case name, say): the first
    // rows come without every product found being sorted first.
    condicao += QStringLiteral(" Order by ")
                + (porFornecedor || coluna.isEmpty() ? QStringLiteral("P.DESCRICAOLONGA")
                                                     : ordemPesquisa());
    // These two replace the whole condition built so far, its Order by included, which is why each
    // brings its own. The service filter is kept apart in servico and still applies.
    if (campo == QStringLiteral("Produto Ativos"))
        condicao = QStringLiteral("Upper(P.ATIVO) = 'S'  Order by P.DESCRICAOLONGA ");
    else if (campo == QStringLiteral("Produto Não Ativos"))
        condicao = QStringLiteral("Upper(P.ATIVO) <> 'S'  Order by P.DESCRICAOLONGA ");

    QString servico = QStringLiteral("  ");
    if (cboxFiltroTipoProduto->currentIndex() == 1)
        servico = QStringLiteral(" and SERVICO = 'N' ");
    else if (cboxFiltroTipoProduto->currentIndex() == 2)
        servico = QStringLiteral(" and SERVICO = 'S' ");

    QString complemento = servico;
    // The text is appended to a query that already has a where, so each part starts with "and",
    // and the condition goes last because it carries the Order by. For company 3, with the setting
    // on and only services asked for, it reads " and PE.id_empresa = 3 and SERVICO = 'S'  and "
    // followed by the condition.
    if (porFornecedor || configuracao(QStringLiteral("VER_PRODUTO_EMPRESA")) == QLatin1String("S"))
        complemento = QStringLiteral(" and PE.id_empresa = %1").arg(clientSession().idEmpresa_DM) + servico;
    complemento += QStringLiteral(" and ") + condicao;
    // Kept even when the search finds nothing. mostraProdutoGravado only asks whether it is empty,
    // to know if there is a search result worth reopening after an edit.
    m_ultimaConsulta = complemento;
    {
        ScreenProgressGuard espera;
        // A search on the company's price reads the stock rows first, one on the brand the
        // brands: their indexes reach the rows searched.
        using Primeira = ProductsData::PrimeiraTabela;
        // Supplier columns fall to Produto like the plain product ones, because their tables
        // appear only inside the exists and cannot lead the outer query.
        const Primeira primeira = coluna.startsWith(QLatin1String("PE."))   ? Primeira::Estoque
                                  : coluna.startsWith(QLatin1String("PM.")) ? Primeira::Marca
                                                                            : Primeira::Produto;
        if (!productsData().LocalizaProdutoEmpresa_SemFornecedor(complemento, primeira))
            Messages::information(QStringLiteral("Nenhum registro de produto foi localizado."));
    }
    mostraQuantidade();
}

// --- toolbar and pages ---------------------------------------------------------------------------

void TfCadProduto::modoCadastro()
{
    barraCadastro(this);
}

void TfCadProduto::modoNavegacao()
{
    barraHistorico(this);
}

void TfCadProduto::mostraPaginas(int de, int ate, bool visivel)
{
    // Both ends are included and the upper one is cut at the last page. The callers pass fixed
    // positions from the list in the header, so a page inserted in PaginaExtra shifts what they
    // show and hide.
    for (int i = de; i <= ate && i < PaginaExtra->count(); ++i)
        PaginaExtra->setTabVisible(i, visivel);
}

void TfCadProduto::habilitaAbasEdicao(bool on)
{
    // Found by widget and not by position, so these two keep working if the order of the pages
    // changes.
    PaginaExtra->setTabEnabled(PaginaExtra->indexOf(tabInfoAd), on);
    PaginaExtra->setTabEnabled(PaginaExtra->indexOf(tbsTributacaoCadastros), on);
}

void TfCadProduto::paginasDeEdicao()
{
    // The data tab becomes current before the range is hidden, so the page being shown is not one
    // of those taken away. Positions 5 to 11 run from the related products to the turnover chart;
    // the discount and photo pages, 3 and 4, are left as they are.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    mostraPaginas(5, 11, false);
    habilitaAbasEdicao(true);
}

void TfCadProduto::aplicaSomenteLeitura(bool edicao)
{
    // Under these settings the column can only be given on a new product.
    const struct
    {
        const char *ajuste;
        const char *coluna;
        QLineEdit *edit;
    } regras[] = {
        {"PRODUTO_ALT_PVENDA", "PRVENDA", edtEstoquePRVenda},
        {"PRODUTO_ALT_PCOMPRA", "PRCOMPRA", edtEstoquePRCompra},
        {"PRODUTO_ALT_PCUSTO", "PRCUSTO", edtEstoquePRCusto},
        {"PRODUTO_ALT_COMISSAO", "COMISSAO", DBEditComissao},
    };
    for (const auto &r : regras) {
        // Both conditions are needed, so calling this with false unlocks all four whatever the
        // settings say; insert, save and cancel use it that way to release what an edit locked.
        // The dataset field is locked along with the edit, so the column is held on the row and
        // not only on the screen.
        const bool bloqueado =
            edicao && configuracao(QString::fromLatin1(r.ajuste)) == QLatin1String("S");
        produto()->fieldByName(QString::fromLatin1(r.coluna))->setReadOnly(bloqueado);
        r.edit->setReadOnly(bloqueado);
    }
}

// --- insert, edit, view, navigation ----------------------------------------------------------------

void TfCadProduto::ac_incluirExecute()
{
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    ClientDataSet *p = produto();
    // -1 stands for no product throughout this code: it opens the dataset without a product, ready
    // for the base's insert to add the new row.
    if (!p->active())
        productsData().SelecionaProdutos_CRUD(-1);
    TfFormBase::ac_incluirExecute();
    if (!productsData().cdsProduto_SetorCad->active())
        productsData().SelecionarTodosSetorProduto();
    // These belong to one insert or edit. A mark left over from an earlier insert would make a
    // cancel here delete the product stored for that one.
    m_gravadoAntecipado = false;
    m_idGravadoAntecipado = 0;
    m_fotoAlterada = false;
    paginasDeEdicao();

    const int id = p->fieldByName(QStringLiteral("ID"))->asInteger();
    auto valor = [p](const char *campo, const QVariant &v) {
        p->fieldByName(QString::fromLatin1(campo))->setValue(v);
    };
    valor("CONSIGNADO", QStringLiteral("N"));
    for (const char *zero : {"PRCOMPRA", "PRCUSTO", "PRVENDA", "COMISSAO", "COFINS", "TAXA_PIS",
                             "TAXA_COFINS", "TAXA_IPI", "TAXA_ISSQN", "TAXA_ICMS_ST", "FOTO_SIZE"})
        valor(zero, 0.0);
    valor("SERVICO", QStringLiteral("N"));
    valor("ATIVO", QStringLiteral("S"));
    valor("ID_PRODUTOSUBSETOR", 1);
    // The proposed barcode is the new ID padded to six digits: 123 gives "000123". Padding never
    // cuts, so 1234567 stays as it is.
    valor("CODBAR", QString::number(id).rightJustified(6, QLatin1Char('0')));
    // The situation proposed is one the company's regime uses: a Simples Nacional shop's
    // products carry a CSOSN, a normal-regime one's a CST.
    const ProductTaxCode::Regime regime = regimeDaEmpresa();
    valor("CST", ProductTaxCode::compor(QStringLiteral("0"), regime.situacaoProposta));
    valor("ID_CFOP", QStringLiteral("5.102"));
    valor("ID_ESTACAO", 0);
    valor("DT_ULTIMA_ENTRADA", QDate::currentDate());
    valor("CONSUMO_MEDIO", 1.0);
    valor("ID_CST_A", 0);
    valor("ID_CST_CSOSN", regime.situacaoProposta);
    // The lists' current rows give the first choices; the NCM is the product's own and stays
    // empty until chosen (its first row is rarely the product's).
    const struct
    {
        const char *campo;
        ClientDataSet *lista;
        const char *chave;
    } listas[] = {
        {"ID_PRODUTO_MARCA", productsData().cdsProduto_Marca, "ID"},
        {"ID_TIPOPRODUTO", productsData().cdsTIPOPRODUTO, "ID"},
        {"ID_PRODUTOSETOR", productsData().cdsProduto_SetorCad, "IDSETOR"},
        {"ID_UNIDADEMEDIDA", referenceLookups().cdsUnidadeMedida, "ID"},
        {"ID_ICMS", taxData().cdsICMS, "ID"},
    };
    // A closed or empty list leaves its field unset. For the unit, the ICMS and the brand,
    // VerificarCamposObrigatorios then asks for the missing value before the save.
    for (const auto &l : listas) {
        if (l.lista->active() && !l.lista->isEmpty())
            valor(l.campo, l.lista->fieldByName(QString::fromLatin1(l.chave))->value());
    }
    escolheSetor(p->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger());

    carregaFornecedores(-1);
    // With -1 the panel is filled with zeros and both check boxes are cleared. The new product's
    // own starting values, a minimum of 1 and both boxes ticked, must therefore come after this
    // call or they would be wiped.
    MostrarEstoque(-1);
    mostraSubSetor(setorEscolhido(), 1);
    LDtUltimoBalanco->clear();
    LUltimoBalanco->setText(QStringLiteral("0"));
    edtEstoque->setText(QStringLiteral("0"));
    edtEstoqueMinimo->setText(QStringLiteral("1"));
    DBcBoxAtivo->setChecked(true);
    jvDBMostrar_APP->setChecked(true);
    imagemFoto = QImage();
    DBImageFoto->clear();
    ImagemFoto->clear();

    // The sale price is not above zero yet: the margin suggests one.
    AplicarMargemParaVenda();
    // The margin is worked out only from a purchase price above zero; with none typed yet there is
    // nothing to compare the sale price with.
    if (numeroOuZero(edtEstoquePRCompra) > 0)
        CalcularMargemParaVenda();
    aplicaSomenteLeitura(false);
    DBEditDtUltimaEntrada->setReadOnly(false);
    DBEditCodigoBarra->setFocus();
}

void TfCadProduto::ac_alterarExecute()
{
    ScreenProgressGuard espera;
    if (!productsData().cdsProduto_SetorCad->active())
        productsData().SelecionarTodosSetorProduto();
    // From the search page the record page may hold another product, so everything is loaded for
    // the selected row. From the record page the product on show is already loaded and only the
    // edit state is needed.
    if (Paginas->currentWidget() == pagConsulta) {
        if (!resumo()->active() || resumo()->isEmpty()) {
            Messages::information(QStringLiteral("Nenhum registro a ser Alterado."));
            return;
        }
        const int id = resumo()->fieldByName(QStringLiteral("ID"))->asInteger();
        // Loaded before the base's step, because that step puts the dataset's current row into
        // edit.
        productsData().SelecionaProdutos_CRUD(id);
        TfFormBase::ac_alterarExecute();
        // The base may leave the row out of edit. Stopping here keeps the panel, the locks and the
        // pages from changing to those of an edit that did not start.
        if (!produto()->isEditing())
            return;
        MostrarEstoque(id);
        // MostrarEstoque has just selected this product's stock row in the current company, and it
        // is read again here for the sub-sector. The stock row's sector is used and not the
        // product's, since each company can keep its own.
        ClientDataSet *estoque = DMServer->sdsEtoque;
        if (estoque->active() && !estoque->isEmpty())
            mostraSubSetor(estoque->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger(),
                           estoque->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->asInteger());
        carregaFornecedores(id);
        carregaFoto(id);
        // The margin suggests a sale price only where there is none; a price above zero is left as
        // the company set it.
        if (!(numeroOuZero(edtEstoquePRVenda) > 0))
            AplicarMargemParaVenda();
        if (numeroOuZero(edtEstoquePRCompra) > 0)
            CalcularMargemParaVenda();
    } else {
        TfFormBase::ac_alterarExecute();
        if (!produto()->isEditing())
            return;
    }
    m_gravadoAntecipado = false;
    // Reset after carregaFoto, so loading the stored picture does not count as a change and the
    // save leaves the photo alone.
    m_fotoAlterada = false;
    paginasDeEdicao();
    aplicaSomenteLeitura(true);
    DBEditDtUltimaEntrada->setReadOnly(true);
    dblID_ProdutoSetor->setFocus();
}

void TfCadProduto::ac_visualizarExecute()
{
    modoCadastro();
    productsData().cdsProduto_SetorCad->setFiltered(false);
    TfFormBase::ac_visualizarExecute();
    if (Paginas->currentWidget() == pagCadastro) {
        const int dados = PaginaExtra->indexOf(tshCadastroExtra);
        // The data tab is hidden while its controls are filled one after the other and shown again
        // when complete. Hiding it can make another page current, so it is made current again
        // afterwards.
        PaginaExtra->setTabVisible(dados, false);
        Ver_Dados();
        PaginaExtra->setTabVisible(dados, true);
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        DBEditDtUltimaEntrada->setReadOnly(true);
    }
}

void TfCadProduto::Ver_Dados()
{
    // Loading again would select the product anew and lose what has been typed, so during an edit
    // only the toolbar is set.
    if (produto()->isEditing()) {
        modoCadastro();
        return;
    }
    Aviso aviso(this, QStringLiteral("Abrindo dados produto"));
    modoCadastro();
    if (!productsData().cdsProduto_SetorCad->active())
        productsData().SelecionarTodosSetorProduto();
    const int id = resumo()->active() && !resumo()->isEmpty()
                       ? resumo()->fieldByName(QStringLiteral("ID"))->asInteger()
                       : -1;
    aviso.texto(QStringLiteral("Abrindo dados produto...\"Info\""));
    productsData().SelecionaProdutos_CRUD(id);
    aviso.texto(QStringLiteral("Abrindo dados produto...\"Estoque\""));
    MostrarEstoque(id);
    CalcularMargemParaVenda();
    aviso.texto(QStringLiteral("Abrindo dados produto...\"Subsetor\""));
    stockData().SelecionaEstoqueProdutoEmpresa(id, clientSession().idEmpresa_DM);
    ClientDataSet *estoque = DMServer->sdsEtoque;
    if (estoque->active() && !estoque->isEmpty())
        mostraSubSetor(estoque->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger(),
                       estoque->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->asInteger());
    aviso.texto(QStringLiteral("Abrindo dados produto...\"Fornecedor\""));
    carregaFornecedores(id);
    carregaFoto(id);
}

void TfCadProduto::carregaProduto(int id)
{
    productsData().SelecionaProdutos_CRUD(id);
    // Unlike Ver_Dados, this also loads the related products.
    carregaFornecedores(id);
    MostrarEstoque(id);
    carregaRelacionados(id);
    CalcularMargemParaVenda();
    stockData().SelecionaEstoqueProdutoEmpresa(id, clientSession().idEmpresa_DM);
    // Closed first, so that a product without a stock row in this company does not leave the
    // previous product's sub-sector in the dataset; mostraSubSetor selects it again when there is
    // a row.
    DMServer->sdsProdutoSubSetorCons->close();
    ClientDataSet *estoque = DMServer->sdsEtoque;
    if (estoque->active() && !estoque->isEmpty())
        mostraSubSetor(estoque->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger(),
                       estoque->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->asInteger());
    productsData().SelecionarSetorProduto(
        produto()->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger());
    carregaFoto(id);
}


void TfCadProduto::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    // The search row has to move first, because mostraProdutoNavegado takes the product from it.
    // With the search closed there is no row to move and the ID becomes -1. The other three moves
    // follow the same order.
    if (resumo()->active())
        resumo()->first();
    mostraProdutoNavegado();
}

void TfCadProduto::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    if (resumo()->active())
        resumo()->prior();
    mostraProdutoNavegado();
}

void TfCadProduto::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    if (resumo()->active())
        resumo()->next();
    mostraProdutoNavegado();
}

void TfCadProduto::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    if (resumo()->active())
        resumo()->last();
    mostraProdutoNavegado();
}

void TfCadProduto::mostraProdutoNavegado()
{
    QWidget *aba = PaginaExtra->currentWidget();
    // Only the page in view is refreshed, which keeps moving through the rows quick. On pages
    // other than these the record page goes on holding the product loaded before.
    if (aba == tshCadastroExtra || aba == tbsFoto) {
        ScreenProgressGuard espera;
        carregaProduto(idProdutoAtual());
    } else if (aba == tbsUltimasCompras && mostraNotasDoProduto) {
        // The history lists the invoices of the product the record page holds.
        productsData().SelecionaProdutos_CRUD(idProdutoAtual());
        mostraNotasDoProduto();
    }
}

int TfCadProduto::idProdutoAtual() const
{
    return resumo()->active() && !resumo()->isEmpty()
               ? resumo()->fieldByName(QStringLiteral("ID"))->asInteger()
               : -1;
}

// --- stock panel and sub-sector ----------------------------------------------------------------------

void TfCadProduto::MostrarEstoque(int iID)
{
    // Starting values for a product without a stock row in the current company, and for -1: the
    // panel then shows zeros, no balance date and both boxes cleared, never the figures of the
    // product shown before.
    double estoque = 0, minimo = 0, ultimo = 0, compra = 0, venda = 0, custo = 0, viagem = 0;
    QString dataUltimo;
    bool ativo = false, app = false;
    double consignado = 0;
    if (iID != -1) {
        stockData().SelecionaEstoqueProdutoEmpresa(iID, clientSession().idEmpresa_DM);
        ClientDataSet *e = DMServer->sdsEtoque;
        if (e->active() && !e->isEmpty()) {
            auto num = [e](const char *f) { return e->fieldByName(QString::fromLatin1(f))->asFloat(); };
            estoque = num("ESTOQUE");
            minimo = num("ESTOQUEMIN");
            ultimo = num("ULTIMOBALANCO");
            compra = num("PRCOMPRA");
            venda = num("PRVENDA");
            custo = num("PRCUSTO");
            viagem = num("PRVIAGEM");
            const QDateTime dt = e->fieldByName(QStringLiteral("DTULTIMOBALANCO"))->asDateTime();
            if (dt.isValid())
                dataUltimo = dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            ativo = e->fieldByName(QStringLiteral("ATIVO"))->asString().trimmed() == QLatin1String("S");
            app = e->fieldByName(QStringLiteral("MOSTRAR_APP"))->asString().trimmed() == QLatin1String("S");
            // Only the sector box and the sub-sector code are set here. The description beside
            // them comes from mostraSubSetor, which the callers run afterwards.
            escolheSetor(e->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger());
            edtCodigoSubSetor->setText(e->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->asString());
        }
        // Asked even when no stock row was found, as the consigned quantity comes from a query of
        // its own.
        consignado = stockData().SelecionaEstoqueProdutoEmpresaConsignado(iID, clientSession().idEmpresa_DM);
    }
    LUltimoBalanco->setText(texto(ultimo, "0.0"));
    edtEstoque->setText(texto(estoque, "0.0000"));
    edtEstoqueMinimo->setText(texto(minimo, "0.0"));
    LDtUltimoBalanco->setText(dataUltimo);
    edtEstoquePRCompra->setText(texto(compra, "0.00"));
    edtEstoquePRVenda->setText(texto(venda, "0.00"));
    edtEstoquePRCusto->setText(texto(custo, "0.00"));
    edtEstoquePRViagem->setText(texto(viagem, "0.00"));
    DBcBoxAtivo->setChecked(ativo);
    jvDBMostrar_APP->setChecked(app);
    edtConsignadoVendedor->setText(texto(consignado, "0.0"));
    // The difference of the two figures as shown.
    const double mostrado = Format::parseDecimal(edtEstoque->text())
                            - Format::parseDecimal(edtConsignadoVendedor->text());
    // Taking the figures as shown makes the three boxes add up for the user. A stock of 10.26 with
    // 2.34 consigned shows 2.3, so the difference is 7.96 and appears as 8.0, where the exact
    // figures would give 7.9. The totals below use the exact figures.
    edtEstoquMenosConsignado->setText(texto(mostrado, "0.0"));
    LTotalCustoEstoque->setText(QStringLiteral("Total Estoque  no Pr.Custo                   :  ")
                                + texto(custo * estoque, "R$ #,##0.00"));
    LTotalCustoEstoqueConsignado->setText(QStringLiteral("Total Estoque Consignado no Pr.Custo : ")
                                          + texto(custo * consignado, "R$ #,##0.00"));
    LTotalPrVendaEstoque->setText(QStringLiteral("Total Estoque  no Pr.Venda                   :  ")
                                  + texto(venda * estoque, "R$ #,##0.00"));
    LTotalPrVendaEstoqueConsignado->setText(QStringLiteral("Total Estoque Consignado no Pr.Venda : ")
                                            + texto(venda * consignado, "R$ #,##0.00"));
}

void TfCadProduto::mostraSubSetor(int idSetor, int idSubSetor)
{
    // The row must be selected before the label is refreshed, since atualizaRotuloSubSetor reads
    // it from the dataset this call fills.
    productsData().SelecionarSubSetorProdutounico(idSetor, idSubSetor);
    edtCodigoSubSetor->setText(QString::number(idSubSetor));
    atualizaRotuloSubSetor();
}

void TfCadProduto::atualizaRotuloSubSetor()
{
    ClientDataSet *sub = DMServer->sdsProdutoSubSetorCons;
    if (!sub->active() || sub->isEmpty()) {
        LSubSetorDescricao->clear();
        return;
    }
    const QString descricao = sub->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    // Only "N" hides the margin; a missing setting shows it. Both forms have two lines: the first
    // is blank when the margin is hidden, otherwise the description stands above the margin.
    if (configuracao(QStringLiteral("USARMARGEMSUBSETOR")) == QLatin1String("N"))
        LSubSetorDescricao->setText(QLatin1Char('\n') + descricao);
    else
        LSubSetorDescricao->setText(
            descricao + QStringLiteral("\nMargem Venda: ")
            + texto(sub->fieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"))->asFloat(), "0.00"));
}

void TfCadProduto::bbLocalizarSetorClick()
{
    // Kept from before the picker opens: it tells the picker where to start, and the box stays on
    // it when the picker returns no sector above zero.
    const int setor = setorEscolhido();
    productsData().SelecionarSetorProduto(setor);
    TfConsultaSetorSubSetor picker(this);
    picker.ID_Setor = setor;
    ModalRunner::exec(&picker);
    if (picker.Confirmou) {
        ClientDataSet *setores = DMServer->sdsProdutoSetor;
        if (setores->active() && !setores->isEmpty()) {
            if (picker.ID_Setor > 0)
                escolheSetor(picker.ID_Setor);
            // A negative ID means that no sub-sector was chosen. There is no row to look up then,
            // so the label is written directly and mostraSubSetor is not called.
            if (picker.ID_SubSetor < 0) {
                edtCodigoSubSetor->setText(QStringLiteral("0"));
                LSubSetorDescricao->setText(QStringLiteral("\nÉ necessário ter um sub-setor"));
            } else {
                mostraSubSetor(setorEscolhido(), picker.ID_SubSetor);
                LSubSetorDescricao->setText(QLatin1Char('\n') + picker.NomeSubSetor);
                atualizaRotuloSubSetor();
            }
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    ClientDataSet *p = produto();
    // Reached whether or not the picker was confirmed, so the pending row follows the code on the
    // screen. A code that is not a whole number leaves the field as it was, and outside an insert
    // or edit nothing is written.
    if (p->isEditing()) {
        bool ok = false;
        const int sub = edtCodigoSubSetor->text().toInt(&ok);
        if (ok)
            p->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->setAsInteger(sub);
    }
    if (!productsData().cdsProduto_SetorCad->active())
        productsData().SelecionarTodosSetorProduto();
}

// --- field rules ---------------------------------------------------------------------------------------

void TfCadProduto::DBEditDescrECFExit()
{
    ClientDataSet *p = produto();
    if (!p->isEditing())
        return;
    Field *longa = p->fieldByName(QStringLiteral("DESCRICAOLONGA"));
    // Filled only while blank, so a long description typed by the user is never replaced when the
    // short one is changed later. The manufacturer's base reference follows the same rule below.
    if (longa->asString().trimmed().isEmpty())
        longa->setAsString(p->fieldByName(QStringLiteral("DESCRICAOECF"))->asString());
}

void TfCadProduto::DBEditRefFabricanteExit()
{
    ClientDataSet *p = produto();
    if (!p->isEditing())
        return;
    Field *base = p->fieldByName(QStringLiteral("BASE_REFFABRICANTE"));
    if (base->asString().trimmed().isEmpty())
        base->setAsString(p->fieldByName(QStringLiteral("REFFABRICANTE"))->asString());
}

void TfCadProduto::sbLiberaAltDataEntradaClick()
{
    // The release lasts for the current edit: saving, cancelling, viewing or starting another edit
    // makes the date read-only again.
    if (askMasterPassword(this, QStringLiteral("Liberar a alteração da data de entrada do produto")))
        DBEditDtUltimaEntrada->setReadOnly(false);
}

void TfCadProduto::formataPreco(QLineEdit *edit)
{
    const std::optional<double> v = ProductPricing::numero(edit->text());
    // Text that is not a price is told as typing, not as an error of the program, and the
    // price is typed again.
    if (!v) {
        Messages::warning(QStringLiteral("Atenção...\n'%1' não é um preço válido.").arg(edit->text()));
        edit->setFocus();
        edit->selectAll();
        abortSilently();
    }
    // Reached only with a valid price, as abortSilently leaves the handler; without that the
    // optional could be empty here.
    edit->setText(ProductPricing::textoPreco(*v));
}

// --- checks ---------------------------------------------------------------------------------------------

void TfCadProduto::VerificarCamposObrigatorios()
{
    ClientDataSet *p = produto();
    // Does not return to the caller: abortSilently ends the whole action, so each check below can
    // count on the ones before it having passed. The data tab is brought up before the focus is
    // set, because a field on a hidden page cannot take it.
    auto falha = [this](const QString &mensagem, QWidget *foco) {
        Messages::bringApplicationToFront();
        Messages::warning(mensagem);
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        if (foco)
            foco->setFocus();
        abortSilently();
    };
    auto nulo = [p](const char *campo) { return p->fieldByName(QString::fromLatin1(campo))->isNull(); };
    auto numero = [](const QLineEdit *e) { return ProductPricing::numero(e->text()); };
    if (p->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed().isEmpty())
        falha(QStringLiteral("Atenção...\nÉ necessário informar o Código de Barra."), DBEditCodigoBarra);
    if (!CodeBox::fits(DBEditCodigoBarra)) {
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        abortSilently();
    }
    // Tested on the box and not on the product's field. In an edit the field keeps the product's
    // own sector, while the box holds the sector that goes to the stock rows.
    if (dblID_ProdutoSetor->currentIndex() < 0)
        falha(QStringLiteral("Atenção...\nÉ necessário informar o Setor do Produto."), dblID_ProdutoSetor);
    if (nulo("ID_NCM_SH"))
        falha(QStringLiteral("Atenção...\nÉ necessário informar o NCM do Produto."), dblID_ProdutoSetor);
    const QString sub = edtCodigoSubSetor->text().trimmed();
    if (sub.isEmpty() || sub == QLatin1String("*"))
        falha(QStringLiteral("Atenção...\nÉ necessário informar Sub-Setor do Produto."), nullptr);
    if (nulo("ID_ICMS"))
        falha(QStringLiteral("Atenção...\nÉ necessário informar o ICMS."), dblID_ICMS);
    if (nulo("ID_UNIDADEMEDIDA"))
        falha(QStringLiteral("Atenção...\nÉ necessário informar a Unidade de Medida."), dblID_UnidadeMedida);
    // The brand is required by the table: said here, before the product is stored (a supplier
    // added to a new product stores it first), rather than by the database.
    if (nulo("ID_PRODUTO_MARCA"))
        falha(QStringLiteral("Atenção...\nÉ necessário informar a Marca / Fabricante."),
              dblID_Produto_Marca);
    if (p->fieldByName(QStringLiteral("DESCRICAOECF"))->asString().trimmed().isEmpty())
        falha(QStringLiteral("Atenção...\nÉ necessário informar a Descrição do Cupom."), DBEditDescrECF);
    if (p->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString().trimmed().isEmpty())
        falha(QStringLiteral("Atenção...\nÉ necessário informar a Descrição Longa."), DBEditDescricaoLonga);
    // The stock panel's edits are plain text, not dataset fields, so they are tested by reading
    // them as numbers. Zero is accepted; only text that gives no number is refused.
    if (!numero(edtEstoquePRVenda))
        falha(QStringLiteral("Atenção...\nÉ necessário informar o Preço de Venda."), edtEstoquePRVenda);
    if (!numero(edtEstoquePRCusto))
        falha(QStringLiteral("Atenção...\nÉ necessário informar o Preço de Custo."), edtEstoquePRCusto);
    const std::optional<double> minimo = numero(edtEstoqueMinimo);
    if (!minimo)
        falha(QStringLiteral("Atenção...\nÉ necessário informar o Estoque Minino."), edtEstoqueMinimo);
    // The minimum is known to be a number here, since the check before ends the action otherwise.
    // 0 passes and anything below it is refused.
    if (*minimo < 0)
        falha(QStringLiteral("Atenção...\nÉ necessário informar o Estoque Minino maior ou igual a zero (0)."),
              edtEstoqueMinimo);
}

bool TfCadProduto::codigoBarraDuplicado()
{
    ClientDataSet *p = produto();
    // The product's own ID goes along with the code, so saving a product with its barcode
    // unchanged is not taken for a duplicate.
    return productsData().LocalizaCodigoBarraProduto(
        p->fieldByName(QStringLiteral("CODBAR"))->asString(),
        p->fieldByName(QStringLiteral("ID"))->asInteger());
}

bool TfCadProduto::DBEditCodigoBarraEnter()
{
    if (DBEditCodigoBarra->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar um código de barra."));
        return false;
    }
    // The result is kept outside the block so that the wait window is closed before the focus goes
    // back to the barcode.
    bool duplicado = false;
    {
        Aviso aviso(this, QStringLiteral("Pesqisando código de barra..."));
        duplicado = codigoBarraDuplicado();
    }
    if (duplicado)
        DBEditCodigoBarra->setFocus();
    return !duplicado;
}

// --- save ------------------------------------------------------------------------------------------------

void TfCadProduto::ac_salvarExecute()
{
    ClientDataSet *p = produto();
    if (!p->active() || !p->isEditing())
        return;
    // A barcode longer than the box takes is refused whole, never saved cut.
    if (!CodeBox::fits(DBEditCodigoBarra)) {
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        abortSilently();
    }
    {
        Aviso aviso(this, QStringLiteral("Validando informações..."));
        EventWait::processEventsFor(EventWait::showPauseMs);
        // "SEM GTIN" is the entry for goods without a barcode, so many products may carry it and
        // the duplicate test is skipped for it.
        if (p->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed() != QLatin1String("SEM GTIN")
            && codigoBarraDuplicado()) {
            DBEditCodigoBarra->setFocus();
            abortSilently();
        }
        VerificarCamposObrigatorios();
        ClientDataSet *fornecedores = productsReportsData().cdsRelProdFornecedores;
        // A list that is not open counts as having no supplier, so the save stops in both cases.
        if (!fornecedores->active() || fornecedores->isEmpty()) {
            Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar o Fornecedor."));
            PaginaExtra->setCurrentWidget(tshCadastroExtra);
            edtCodigoFornecedor->setFocus();
            abortSilently();
        }
        // The purchase and take-away prices are written too: a text that is not a price stops
        // the save before anything is written.
        for (const auto &[edit, nome] : {std::pair{edtEstoquePRCompra, "Preço de Compra"},
                                         std::pair{edtEstoquePRViagem, "Preço de Viagem"}}) {
            if (!ProductPricing::numero(edit->text())) {
                Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar o %1.")
                                      .arg(QString::fromUtf8(nome)));
                PaginaExtra->setCurrentWidget(tshCadastroExtra);
                edit->setFocus();
                abortSilently();
            }
        }
        // Worked out after the checks, when the sale and cost texts are known to be numbers. These
        // values are set on the row only now, so a check that fails leaves them as they were.
        p->fieldByName(QStringLiteral("MARK_UP"))
            ->setAsFloat(ProductPricing::markupGravado(edtEstoquePRVenda->text(),
                                                       edtEstoquePRCusto->text()));
        p->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))
            ->setAsInteger(edtCodigoSubSetor->text().trimmed().toInt());
        p->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
    }
    // The NCM code of the row chosen, without its dots.
    const QVariant ncm = productsData().cdsProduto_ncm_sh->lookup(
        QStringLiteral("ID"), p->fieldByName(QStringLiteral("ID_NCM_SH"))->value(),
        QStringLiteral("NCM_SH"));
    // The dots are removed because the product row keeps the bare digits: "6109.10.00" is stored
    // as "61091000".
    p->fieldByName(QStringLiteral("NCM_SH"))->setAsString(ncm.toString().remove(QLatin1Char('.')));
    // The product's own sector is the one it is inserted with; a sector chosen later goes
    // only to the stock rows, so each company keeps its own.
    if (sInseriuAlterou == QLatin1String("I"))
        p->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->setAsInteger(setorEscolhido());
    // With "N" the prices and the active flag are common to the companies and are kept on the
    // product row too. Otherwise the product row keeps what it had and the panel's values go only
    // to the stock rows in gravaProduto.
    if (configuracao(QStringLiteral("USAR_PRECO_PROD_EMPRESA")) == QLatin1String("N")) {
        p->fieldByName(QStringLiteral("PRCOMPRA"))->setAsFloat(numeroOuZero(edtEstoquePRCompra));
        p->fieldByName(QStringLiteral("PRCUSTO"))->setAsFloat(numeroOuZero(edtEstoquePRCusto));
        p->fieldByName(QStringLiteral("PRVENDA"))->setAsFloat(numeroOuZero(edtEstoquePRVenda));
        p->fieldByName(QStringLiteral("PRVIAGEM"))->setAsFloat(numeroOuZero(edtEstoquePRViagem));
        p->fieldByName(QStringLiteral("ATIVO"))
            ->setAsString(DBcBoxAtivo->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }

    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    const int id = p->fieldByName(QStringLiteral("ID"))->asInteger();
    const bool inserindo = sInseriuAlterou == QLatin1String("I");
    QString acao, textoLog;
    if (inserindo) {
        acao = QStringLiteral("I");
        textoLog = QStringLiteral("ID Inseridos: %1:%2").arg(p->field(0)->fieldName()).arg(id);
    } else {
        acao = QStringLiteral("U");
        // The list of changed fields is built before the write, while the row still has its
        // pending changes to compare.
        textoLog = QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(p);
    }
    // A copy of the row as typed, for restauraRegistro to put back if the save fails. Fields that
    // are not data, which cannot be written back, are left out.
    QVariantMap valores;
    for (Field *f : p->fields()) {
        if (f->isData())
            valores.insert(f->fieldName(), f->value());
    }
    // The write begins on a freshly opened connection. This has to happen before gravaProduto
    // starts its transaction, as closing the connection afterwards would end it.
    if (DMServer && DMServer->Conexao) {
        DMServer->Conexao->close();
        DMServer->Conexao->open();
    }
    // On failure the page returns to what was typed and the action ends here, so the steps below,
    // which close the edit and return to the search page, run only after a commit.
    if (!gravaProduto(id, acao, textoLog)) {
        restauraRegistro(valores, inserindo);
        abortSilently();
    }

    bTela_Sofreu_Alteracoes = true;
    m_gravadoAntecipado = false;
    m_fotoAlterada = false;
    DBEditDtUltimaEntrada->setReadOnly(true);
    mostraPaginas(3, 10, true);
    habilitaAbasEdicao(false);
    aplicaSomenteLeitura(false);
    GroupBox1->setEnabled(false);
    showPage(pagConsulta);
    mostraProdutoGravado(id, inserindo);
    mostraQuantidade();
    ajustaFoco();
    // Only a new product is offered to the promotions, and only once it is stored, so that a save
    // that failed has no effect on them.
    if (inserindo)
        VerificaPromocaoAtiva(id);
}

bool TfCadProduto::gravaProduto(int id, const QString &acao, const QString &textoLog)
{
    ClientDataSet *p = produto();
    const double compra = numeroOuZero(edtEstoquePRCompra);
    const double custo = numeroOuZero(edtEstoquePRCusto);
    const double venda = numeroOuZero(edtEstoquePRVenda);
    const double viagem = numeroOuZero(edtEstoquePRViagem);
    const double minimo = numeroOuZero(edtEstoqueMinimo);
    const int setor = setorEscolhido();
    const int subSetor = edtCodigoSubSetor->text().trimmed().toInt();
    const QString ativo = DBcBoxAtivo->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    const QString app = jvDBMostrar_APP->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    const int empresa = clientSession().idEmpresa_DM;
    const bool porEmpresa = configuracao(QStringLiteral("USAR_PRECO_PROD_EMPRESA")) == QLatin1String("S");
    try {
        // The product row, its photo, the stock rows of every company and the audit row are
        // written together or not at all.
        SqlTransaction transacao(*DMServer->Conexao);
        // The number returned is that of the rows that failed, and 0 as the limit allows none. The
        // product row goes first because the photo and stock rows refer to its ID. Each return
        // before the commit leaves the transaction undone.
        if (p->applyUpdates(0) > 0) {
            // Told by the save-error handler; the row goes back to the record page as typed.
            if (p->state() == DataSetState::Browse && !p->isEmpty())
                p->edit();
            return false;
        }
        // An untouched photo is not written again. A size above zero means there is a picture to
        // store; zero means it was taken out, so the stored one is deleted.
        if (m_fotoAlterada) {
            const bool foto = p->fieldByName(QStringLiteral("FOTO_SIZE"))->asFloat() > 0
                                  ? productsData().GravarFotoProduto(id, imagemFoto)
                                  : productsData().ExcluirFotoProduto(id);
            if (!foto)
                return false;
        }
        // Comes before the updates below, which only change rows that exist: a company without a
        // stock row for this product would otherwise be passed over.
        if (!stockData().CriarEstoqueProdutoTodasEmpresa(id, compra, custo, venda, viagem, setor,
                                                       subSetor, ativo, app))
            return false;
        // The nine values to set take :pa0 to :pa8, and the where continues from there. For
        // company 2 and product 57 the per-company form ends the list with 2, 57 as :pa9 and
        // :pa10; the common form ends it with 57 as :pa9 and changes the rows of all companies.
        // The list must keep this order.
        const QString onde = porEmpresa ? QStringLiteral(" WHERE ID_EMPRESA = :pa9 And ID_PRODUTO = :pa10")
                                        : QStringLiteral(" WHERE ID_PRODUTO = :pa9");
        QVariantList valores{compra, custo, venda, viagem, QDateTime::currentDateTime(), setor,
                             subSetor, ativo, app};
        if (porEmpresa)
            valores << empresa;
        valores << id;
        if (!clientSession().ExecutaSQL_Exception(
                QStringLiteral(" UPDATE PRODUTOESTOQUE SET  PRCOMPRA = :pa0 , PRCUSTO = :pa1 ,"
                               " PRVENDA = :pa2 , PRVIAGEM = :pa3 , DATA_ALT = :pa4 ,"
                               " ID_PRODUTOSETOR = :pa5 , ID_PRODUTOSUBSETOR = :pa6 ,"
                               " ATIVO = :pa7 , MOSTRAR_APP = :pa8 ")
                    + onde,
                valores))
            return false;
        // The minimum stock is always the current company's.
        if (!clientSession().ExecutaSQL_Exception(
                QStringLiteral(" UPDATE PRODUTOESTOQUE SET  ESTOQUEMIN = :pa0 WHERE ID_EMPRESA = :pa1"
                               " And ID_PRODUTO = :pa2"),
                {minimo, empresa, id}))
            return false;
        // Written inside the transaction, so the log never tells of a save that was undone.
        gravaLog(acao, textoLog);
        transacao.commit();
        return true;
    } catch (const DatabaseError &e) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Ocorreu um erro ao gravar registro\nErro: ") + e.message());
        return false;
    }
}

void TfCadProduto::restauraRegistro(const QVariantMap &valores, bool inserindo)
{
    // The database was left as it was; the record page shows again what was typed, to be
    // corrected and saved once more.
    ClientDataSet *p = produto();
    // When the product row itself was refused, gravaProduto has already put it back into edit with
    // its values, and there is nothing to rebuild.
    if (p->isEditing())
        return;
    const int id = valores.value(QStringLiteral("ID")).toInt();
    // A new product that was never stored has no row to load, so a blank one is appended. One
    // stored early for its suppliers or related products does exist in the database and is loaded
    // by its ID like any edited product.
    if (inserindo && !m_gravadoAntecipado) {
        productsData().SelecionaProdutos_CRUD(-1);
        // The new-record handler is taken off for this one append, so it does not fill in the row
        // again: the values, the ID among them, come from the copy. It is put back right after,
        // for the next insert.
        const auto novo = p->onNewRecord;
        p->onNewRecord = nullptr;
        p->append();
        p->onNewRecord = novo;
    } else {
        productsData().SelecionaProdutos_CRUD(id);
        p->edit();
    }
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        Field *f = p->findField(it.key());
        // Fields that already match, or are empty on both sides, are left alone. Setting them
        // would mark them as changed, and the log's list of altered fields would name them at the
        // next save.
        if (f && f->isData() && !(f->isNull() && !it.value().isValid()) && f->value() != it.value())
            f->setValue(it.value());
    }
}

void TfCadProduto::mostraProdutoGravado(int id, bool inserido)
{
    // The last search may not include a new product, so the list is replaced by that product
    // alone, in the current company. The same is done for an edit when no search has been made.
    if (inserido || m_ultimaConsulta.isEmpty()) {
        productsData().LocalizaProdutoEmpresa_SemFornecedor(
            QStringLiteral("and P.ID=%1 and PE.id_empresa = %2")
                .arg(id)
                .arg(clientSession().idEmpresa_DM));
        return;
    }
    // Reopening runs the last search again, so the edited values appear in the list. A product
    // that no longer meets the search's condition is not in it, and there is then no row to go to.
    ClientDataSet *r = resumo();
    r->close();
    r->open();
    r->locate(QStringLiteral("ID"), id);
}

// --- cancel, delete, print ----------------------------------------------------------------------------

void TfCadProduto::ac_cancelarExecute()
{
    // Copied before the fields are cleared further down, since they decide whether the product
    // stored early must be deleted.
    const bool antecipado = m_gravadoAntecipado;
    const int idAntecipado = m_idGravadoAntecipado;
    TfFormBase::ac_cancelarExecute();
    // The photo has a dataset of its own, which may still be in edit after the base has cancelled
    // the product row.
    if (productsData().cdsFOTO->active() && productsData().cdsFOTO->isEditing())
        productsData().cdsFOTO->cancel();
    mostraPaginas(1, 10, true);
    habilitaAbasEdicao(false);
    aplicaSomenteLeitura(false);
    DBEditDtUltimaEntrada->setReadOnly(true);
    m_gravadoAntecipado = false;
    m_idGravadoAntecipado = 0;
    m_fotoAlterada = false;
    if (!antecipado)
        return;
    // The new product was stored for its suppliers or related products: nothing of it stays.
    try {
        SqlConnection &c = *DMServer->Conexao;
        SqlTransaction transacao(c);
        // The links are deleted before the product they point to, and all three statements share
        // one transaction: if one fails, none takes effect and the error is told.
        c.execute(QStringLiteral("delete from PRODUTO_FORNECEDOR where ID_PRODUTO = :pa0"), {idAntecipado});
        c.execute(QStringLiteral("delete from PRODUTO_RELACIONADO where ID_PRODUTO = :pa0"), {idAntecipado});
        c.execute(QStringLiteral("delete from PRODUTO where ID = :pa0"), {idAntecipado});
        transacao.commit();
    } catch (const DatabaseError &e) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Erro SQL \"Cancelar Produto\":\n") + e.message());
    }
    // The record page may still hold the product just deleted, so it is emptied along with the
    // supplier list.
    productsData().SelecionaProdutos_CRUD(-1);
    carregaFornecedores(-1);
}

void TfCadProduto::ac_excluirExecute()
{
    // The product deleted is the one the user sees: the search row on the search page.
    if (Paginas->currentWidget() == pagConsulta)
        productsData().SelecionaProdutos_CRUD(idProdutoAtual());
    TfFormBase::ac_excluirExecute();
    // The search result is a dataset of its own and drops the deleted row only when it is read
    // again. A search that was never made stays closed.
    if (resumo()->active()) {
        resumo()->close();
        resumo()->open();
    }
    mostraQuantidade();
}

void TfCadProduto::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    // On the chart tab the chart is printed, on a landscape page.
    if (Paginas->currentWidget() == pagCadastro && PaginaExtra->currentWidget() == tbsGiroGrafico) {
        giro->imprimirGrafico();
        return;
    }
    if (Paginas->currentWidget() != pagConsulta && Paginas->currentWidget() != pagCadastro)
        return;
    // Both pages print the listing of the search result, so from the record page too it is the
    // rows found that are printed, not the product on show.
    ClientDataSet *r = resumo();
    if (!r->active() || r->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser impresso."));
        abortSilently();
    }
    // The grid is detached while the report reads the rows, so it does not follow each move. The
    // catch turns it on again and passes the exception along, so a report that fails or is ended
    // midway does not leave the grid frozen.
    r->disableControls();
    try {
        TfRelProdutosListagem relatorio;
        relatorio.PreviewCadConsulta(r, this);
    } catch (...) {
        r->enableControls();
        throw;
    }
    r->enableControls();
}

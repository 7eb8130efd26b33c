// The sale's lines: the entry edits filled from a barcode, the product's prices and taxes,
// the customer's VIP class, the payment form and the promotion in force; the stored row with
// its tax columns by the company's regime and its DIFAL row; deleting, renumbering and
// adjusting lines; the DIFAL tab.
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "sales/NFCupom.h"

#include "core/Mensagem.h"
#include "core/Money.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DelayedWait.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"
#include "screens/ConsultaProduto.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/NFCupomItem.h"
#include "sales/VendaComum.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using VendaComum::kAtencao;
const QString kCupomValidado = QStringLiteral("Atenção...\nCupom válidado, não pode ser alterado.");

using VendaComum::dec2;

// A division that cannot be made gives 0.
double divide(double a, double b)
{
    // The zero test comes first because a line with quantity 0 is an ordinary case here; the
    // isfinite test below also catches an overflow or a NaN operand, so neither reaches an edit or
    // a stored column.
    if (b == 0)
        return 0;
    const double r = a / b;
    return std::isfinite(r) ? r : 0;
}

using VendaComum::texto;
using VendaComum::valor;

} // namespace

// --- building ------------------------------------------------------------------------------------

void TfNFCupom::construirItem(QWidget *pai)
{
    // Builds the entry strip on one grid: row 1 holds the barcode, the search button and the
    // product label, row 2 the captions and row 3 their edits. The edits are more than a display:
    // the methods below keep the line being typed in them and read it back with numero(), so what
    // an edit shows is what gets calculated and stored.
    pnlItem = new QFrame(pai);
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    auto *g = new QGridLayout(pnlItem);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    EdtCodigoBarra = campoItem(pnlItem, "EdtCodigoBarra", 150, false);
    EdtCodigoBarra->setToolTip(QStringLiteral(
        "Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"));
    CodeBox::install(EdtCodigoBarra, 14, QStringLiteral("-"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), pnlItem);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    bbLocalizaProduto->setFixedWidth(32);
    labelDescricaoFornecedor = new QLabel(pnlItem);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    labelDescricaoFornecedor->setStyleSheet(
        QStringLiteral("QLabel { background: #2f4f6f; color: white; font-weight: bold; padding: 2px 6px; }"));
    labelDescricaoFornecedor->setMinimumHeight(24);

    editItemQuantidade = campoItem(pnlItem, "editItemQuantidade", 80);
    editItemValorItem = campoItem(pnlItem, "editItemValorItem", 95);
    editValorDesconto = campoItem(pnlItem, "editValorDesconto", 80);
    editValorAcrescimo = campoItem(pnlItem, "editValorAcrescimo", 80);
    editItemValorTotal = campoItem(pnlItem, "editItemValorTotal", 95);
    editItemAliqICMS = campoItem(pnlItem, "editItemAliqICMS", 55);
    editItemAliqICMS_ST = campoItem(pnlItem, "editItemAliqICMS_ST", 55);
    editItemAliqIPI = campoItem(pnlItem, "editItemAliqIPI", 55);
    editItemValorIPI = campoItem(pnlItem, "editItemValorIPI", 65);
    edtRedBaseCalcICMS = campoItem(pnlItem, "edtRedBaseCalcICMS", 60);
    editItemNCM = campoItem(pnlItem, "editItemNCM", 80, false);
    editItemNCM->setMaxLength(8);
    editItemCST = campoItem(pnlItem, "editItemCST", 48, false);
    editItemCST->setMaxLength(4);
    edtItemCST_IPI = campoItem(pnlItem, "edtItemCST_IPI", 48, false);
    edtItemCST_IPI->setMaxLength(4);
    editCFOP = campoItem(pnlItem, "editCFOP", 55, false);
    editCFOP->setMaxLength(5);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), pnlItem);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));

    g->addWidget(new QLabel(QStringLiteral("Código de Barra"), pnlItem), 0, 0, 1, 2);
    g->addWidget(EdtCodigoBarra, 1, 0);
    g->addWidget(bbLocalizaProduto, 1, 1);
    g->addWidget(labelDescricaoFornecedor, 1, 2, 1, 14);
    // The order of the pairs is the order on the screen and the column numbers follow from it. The
    // 14 pairs take columns 0 to 13, btGravarItem lands in column 14 and the stretch goes to
    // column 15, so a pair added here moves the button by itself, while the span of the product
    // label above is a fixed 14.
    const std::pair<const char *, QLineEdit *> valores[] = {
        {"Quantidade", editItemQuantidade}, {"Preço Unit.", editItemValorItem},
        {"Desc. Unit.", editValorDesconto}, {"Acrésc. Unit.", editValorAcrescimo},
        {"Valor Total", editItemValorTotal}, {"% ICMS", editItemAliqICMS},
        {"% ICMS ST", editItemAliqICMS_ST}, {"% IPI", editItemAliqIPI},
        {"Valor IPI", editItemValorIPI},     {"% Base ICMS", edtRedBaseCalcICMS},
        {"NCM", editItemNCM},               {"CST", editItemCST},
        {"CST IPI", edtItemCST_IPI},        {"CFOP", editCFOP}};
    int coluna = 0;
    for (const auto &[rotulo, e] : valores) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pnlItem), 2, coluna);
        g->addWidget(e, 3, coluna++);
    }
    g->addWidget(btGravarItem, 3, coluna);
    g->setColumnStretch(coluna + 1, 1);
    // limparEntradaItem resets the barcode, quantity and money edits but leaves the tax codes
    // alone, so these get their starting text here. The NCM of eight zeros is the value
    // btGravarItemClick treats as not filled in.
    limparEntradaItem();
    editItemNCM->setText(QStringLiteral("00000000"));
    editItemCST->setText(QStringLiteral("0000"));
    edtItemCST_IPI->setText(QStringLiteral("0000"));
    editCFOP->setText(QStringLiteral("0.000"));

    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this,
            [this] { Handlers::run([this] { EdtCodigoBarraKeyPress(); }); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(btGravarItem, &QPushButton::clicked, this, [this] { btGravarItemClick(); });
    Handlers::onFocusOut(editItemQuantidade, [this] { editItemQuantidadeExit(); });
    // A scan and one key per item: Enter in the quantity (or Insert) records the line.
    Handlers::onEnter(editItemQuantidade, [this] { editItemQuantidadeKeyPress(); });
    // Price, discount and surcharge share one handler because a change in any of them means
    // working out the same total again.
    for (QLineEdit *e : {editItemValorItem, editValorDesconto, editValorAcrescimo})
        Handlers::onFocusOut(e, [this] { editItemValorItemExit(); });
    Handlers::onFocusOut(editItemValorTotal, [this] { editItemValorTotalExit(); });
    Handlers::onFocusOut(editItemNCM, [this] { editItemNCMExit(); });
    for (QLineEdit *e : {editItemCST, edtItemCST_IPI})
        Handlers::onFocusOut(e, [this] { editItemCSTExit(); });
}

void TfNFCupom::ligarItens()
{
    // Connects the items grid, the complementary text and the DIFAL tab to their methods. It uses
    // GridItens, memoInfoComplementares, TabDifal and the two buttons as they stand, so they must
    // have been created before this runs.
    excluirComDelete(GridItens, [this](int key) { GridItensKeyDown(key); });
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With Qt::ActionsContextMenu a widget shows its own actions as its context menu, so adding
    // the action to alvo is all it takes to put it there. alvo is also the action's parent and
    // deletes it with itself.
    auto acao = [this](QWidget *alvo, const char *nome, const QString &texto, void (TfNFCupom::*metodo)()) {
        auto *a = new QAction(texto, alvo);
        a->setObjectName(QString::fromLatin1(nome));
        alvo->addAction(a);
        Handlers::onTriggered(a, this, metodo);
        return a;
    };
    AlterarItem1 = acao(GridItens, "AlterarItem1", QStringLiteral("Alterar Item selecionado"),
                        &TfNFCupom::AlterarItem1Click);
    AjustarNCMdosItens1 = acao(GridItens, "AjustarNCMdosItens1", QStringLiteral("Ajustar NCM dos Itens"),
                               &TfNFCupom::AjustarNCMdosItens1Click);
    AjustarCSTdosItens1 = acao(GridItens, "AjustarCSTdosItens1", QStringLiteral("Ajustar CST dos Itens"),
                               &TfNFCupom::AjustarCSTdosItens1Click);
    AjustarIDdosItens1 = acao(GridItens, "AjustarIDdosItens1", QStringLiteral("Ajustar ID dos Itens"),
                              &TfNFCupom::AjustarIDdosItens1Click);
    AjustarCFOPdoitens1 = acao(GridItens, "AjustarCFOPdoitens1", QStringLiteral("Ajustar CFOP do itens"),
                               &TfNFCupom::AjustarCFOPdoitens1Click);
    memoInfoComplementares->setContextMenuPolicy(Qt::ActionsContextMenu);
    ImportarExplicacaoCFOP1 = acao(memoInfoComplementares, "ImportarExplicacaoCFOP1",
                                   QStringLiteral("Importar Explicação da CFOP"),
                                   &TfNFCupom::ImportarExplicacaoCFOP1Click);
    Handlers::connect(btnItemTroca, &QPushButton::clicked, this, [this] { sbNovoItemClick(); });
    Handlers::connect(btnImportaConsignado, &QPushButton::clicked, this, [this] { sbImportaConsignadoClick(); });

    auto *difal = new QVBoxLayout(TabDifal);
    GridDifal = new DataGrid(TabDifal);
    GridDifal->setObjectName(QStringLiteral("GridDifal"));
    GridDifal->setReadOnly(true);
    GridDifal->setDataSet(invoicingData().cdsCupomItem_Difal);
    // Two parallel lists, field names first and captions second, matched by position: ICMS_BC is
    // third in one and "Base ICMS" third in the other. A new column goes into the same place in
    // both.
    GridDifal->dataModel()->setColumns(
        {QStringLiteral("IDCUPOMITEM"), QStringLiteral("ID_PRODUTO"), QStringLiteral("ICMS_BC"),
         QStringLiteral("ALIQUOTA_FCP"), QStringLiteral("VALOR_FCP"), QStringLiteral("ALIQUOTA_ICMS_DEST"),
         QStringLiteral("ALIQUOTA_ICMS_INTER"), QStringLiteral("ALIQUOTA_ICMS_PART"),
         QStringLiteral("VALOR_ICMS_DEST"), QStringLiteral("VALOR_ICMS_REMET")},
        {QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Base ICMS"),
         QStringLiteral("% FCP"), QStringLiteral("Valor FCP"), QStringLiteral("% ICMS Destino"),
         QStringLiteral("% Interestadual"), QStringLiteral("% Partilha"),
         QStringLiteral("ICMS Destino"), QStringLiteral("ICMS Remetente")});
    difal->addWidget(GridDifal, 1);
}

void TfNFCupom::limparEntradaItem()
{
    // Brings the edits back to a fresh line of one unit with no money on it. The flag goes down as
    // well, or a quantity meant for this item would be kept for the next scan. Tax rates and codes
    // keep their text until PreencherDadosItem fills them for another product.
    m_quantidadeProximoItem = false;
    EdtCodigoBarra->clear();
    mostrarNumero(editItemQuantidade, 1, 4);
    mostrarNumero(editItemValorItem, 0, 2);
    mostrarNumero(editValorDesconto, 0, 2);
    mostrarNumero(editValorAcrescimo, 0, 2);
    mostrarNumero(editItemValorTotal, 0, 2);
}

double TfNFCupom::numero(QLineEdit *edit) const
{
    return Format::typedValue(edit->text().trimmed());
}

void TfNFCupom::mostrarNumero(QLineEdit *edit, double valor, int casas)
{
    // The pattern is "0." followed by casas zeros, so 2 gives "0.00" and 4 gives "0.0000". As
    // numero() later reads this text back, the rounding is part of the calculation: a unit
    // discount of 0.3333 written with 2 places counts as 0.33 from then on.
    edit->setText(Format::formatFloat(QStringLiteral("0.") + QString(casas, QLatin1Char('0')), valor));
}

// --- entry ---------------------------------------------------------------------------------------

void TfNFCupom::EdtCodigoBarraKeyPress()
{
    // A closed sale takes no new line.
    ClientDataSet *lista = salesData().cdsCupomRel;
    // The sale counts as closed when the open header row says so or, outside editing, when the
    // selected row of the list does. While editing, the list is left out, since the header being
    // edited is the sale that would get the line.
    const bool validado =
        (salesData().cdsCupomFiscal->active() && !salesData().cdsCupomFiscal->isEmpty()
         && texto(salesData().cdsCupomFiscal, "VALIDADO").trimmed() == QStringLiteral("S"))
        || (!emEdicao() && lista->active() && !lista->isEmpty()
            && texto(lista, "VALIDADO").trimmed() == QStringLiteral("S"));
    if (validado) {
        Messages::warning(kAtencao + QStringLiteral("Cupom Fiscal válidado, não pode ser alterado."));
        return;
    }
    if (!emEdicao() && vendaCancelada())
        return;
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    // A scan is usually over before a window could paint: the window shows only for a slow one.
    DelayedWait espera([this] { return janelaEspera(QStringLiteral("Pesquisando código de barra..."), 0); });
    // The header goes first because the line depends on it: PreencherDadosItem takes the CFOP from
    // the sale's header and derives the ICMS rate and the CST IPI from that CFOP.
    ValidarCabecalhoCupom();
    // The product found becomes the current row of cdsConsProduto. The fill, the promotion, the
    // stock checks and btGravarItemClick read that row without being handed the product, so
    // nothing between the scan and the saving may move or close that dataset.
    const bool achou = productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                                        {clientSession().idEmpresa_DM, codigo});
    espera.pulse();
    if (!achou) {
        espera.close();
        Messages::warning(kAtencao + QStringLiteral("Código de barra não encontrado."));
        // Ends a change that was under way: with "I" the next saved line is added as a new one and
        // does not overwrite the row in iIDItemAlterado.
        sInserirAlterarItem = QStringLiteral("I");
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    if (texto(prod, "SERVICO") == QStringLiteral("S")) {
        espera.close();
        Messages::warning(kAtencao + QStringLiteral("O código de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (texto(prod, "ATIVO") == QStringLiteral("N")) {
        espera.close();
        Messages::warning(kAtencao + QStringLiteral("O código de barra está \"INATIVO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    // False comes back only for a product refused for lack of stock. Cost or purchase prices of
    // zero give a warning in there and let the line go on; btGravarItemClick is what stops those.
    if (!PreencherDadosItem())
        return;
    espera.pulse();
    VerificarStatusEstoque();
    // A quantity typed with Insert before the scan is the line's; otherwise the line sells one.
    if (!m_quantidadeProximoItem)
        mostrarNumero(editItemQuantidade, 1, 4);
    // The typed quantity is used up by this scan, so the following one starts again from 1.
    m_quantidadeProximoItem = false;
    // The order matters. The payment form writes a discount or surcharge, the promotion replaces
    // it or builds on it, and the total comes last. A price of 100.00 with a form discount of 5
    // percent and a percentage promotion of 10 that is not marked "D" gives 5.00, then 5.00 +
    // 95.00 * 10 / 100 = 14.50, and a total of 85.50 for one unit.
    aplicarPercentualFormaPagamento();
    Verifica_Aplica_Promocao_Vigente();
    calcularTotalItem();
    editItemQuantidade->setFocus();
    editItemQuantidade->selectAll();
}

bool TfNFCupom::PreencherDadosItem()
{
    // Fills the entry edits from the current product, the loaded customer, the sale's CFOP and the
    // company's tax settings. Callers add their own layer afterwards: a scan applies the payment
    // form and the promotion, while AlterarItem1Click puts the stored line's quantity and prices
    // over these.
    ClientDataSet *prod = productsData().cdsConsProduto;
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    const QString descricao = texto(geral, "USAR_DESCRICAO_LONGA_CUPOM") == QStringLiteral("S")
                                  ? texto(prod, "DESCRICAOLONGA")
                                  : texto(prod, "DESCRICAOECF");
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + descricao.trimmed()
                                      + QStringLiteral("  | Estoque: ")
                                      + Format::generalText(valor(prod, "ESTOQUE")));
    // Without the setting, a stock of 0 or less ends the fill here. The label already names the
    // product, but prices and taxes have not been written yet, so the caller must stop when it
    // gets false.
    if (texto(geral, "VENDER_COM_ESTOQUE_ZERO") != QStringLiteral("S") && valor(prod, "ESTOQUE") <= 0) {
        Messages::warning(kAtencao + QStringLiteral("Não é permitido a venda com o Estoque Zero ( 0 )."));
        EdtCodigoBarra->setFocus();
        return false;
    }
    // Both are cleared before any rate is applied, because the steps that follow write one of
    // them, or neither when there is no rate. Without this the previous item's discount or
    // surcharge would stay on the new line.
    mostrarNumero(editValorDesconto, 0, 2);
    mostrarNumero(editValorAcrescimo, 0, 2);
    const double prVenda = valor(prod, "PRVENDA");
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    if (cli->active() && !cli->isEmpty() && texto(cli, "VIP") == QStringLiteral("S")) {
        // The customer's VIP class: one rate for every product, or the product's own rate.
        double desconto = 0;
        const int vip = cli->fieldByName(QStringLiteral("ID_DESCONTO_VIP"))->asInteger();
        if (salesData().SelecionaDescontoVIPID(vip)) {
            ClientDataSet *classe = salesData().cdsDesconto_VIP;
            if (texto(classe, "DESCONTO_POR_PRODUTO") == QStringLiteral("S")) {
                // A class marked per product gives a discount only if it has a row for this
                // product; otherwise desconto stays 0. In either kind of class a price of 50.00
                // and a rate of 10 give 50.00 / 100 * 10 = 5.00 per unit.
                if (salesData().SelecionarDescontoVIPProdDescontoID(prod->fieldByName(QStringLiteral("ID"))->asInteger(), vip))
                    desconto = prVenda / 100 * valor(salesData().cdsConsProdutoDescontoVIP, "DESCONTO");
            } else {
                desconto = prVenda / 100 * valor(classe, "DESCONTO");
            }
        }
        mostrarNumero(editValorDesconto, std::isfinite(desconto) ? desconto : 0, 2);
    }
    // This and the next test warn and carry on filling, so the user sees the complete item. The
    // same two prices are tested again in btGravarItemClick, where they do keep the line from
    // being saved.
    if (valor(prod, "PRCUSTO") <= 0) {
        Messages::warning(kAtencao + QStringLiteral("Não é permitido a venda com o Preço de Custo Zero ( 0 )."));
        EdtCodigoBarra->setFocus();
    }
    if (valor(prod, "PRCOMPRA") <= 0) {
        Messages::warning(kAtencao + QStringLiteral("Não é permitido a venda com o Preço de Compra Zero ( 0 )."));
        EdtCodigoBarra->setFocus();
    }
    mostrarNumero(editItemValorItem, prVenda, 2);
    ClientDataSet *cfop = taxData().cdsCFOP;
    const QString cfopCabecalho = texto(salesData().cdsCupomFiscal, "ID_CFOP").trimmed();
    // The CFOP list is searched by the header's code, and locate also moves the list to that row,
    // which is why the flag can be read from it straight after. With no match the sale counts as
    // one without the credit, and the usual rate applies.
    const bool credito = cfop->active() && cfop->locate(QStringLiteral("ID"), cfopCabecalho)
                         && texto(cfop, "CFOP_CREDITO_ATIVO_IMOB") == QStringLiteral("S");
    // The rate the company practises. A Simples Nacional company's "ICMS praticado" is the
    // credit rate of its revenue band, not the rate of the operation: its lines take the
    // product's ICMS, as the nota screen's do (the substitution takes off the ICMS the
    // operation would bear at that rate), and so do the lines of a company that declared none.
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // Regime "S", or a company rate of 0 or less, takes the product's PORCICMS; the others take
    // the company's own. With 18 set for the company and 12 on the product, regime "S" gets 12 and
    // regime "R" gets 18. A credit CFOP then overrides either with 0.
    const double aliquota = cfg->Emit_TipoRegime() == QStringLiteral("S") || cfg->Emit_ICMS() <= 0
                                ? valor(prod, "PORCICMS")
                                : cfg->Emit_ICMS();
    mostrarNumero(editItemAliqICMS, credito ? 0 : aliquota, 2);
    // The product may hold its code with dots, as in 1905.90.90, while the edit takes 8
    // characters, so the dots go before the text is set: 19059090.
    editItemNCM->setText(texto(prod, "NCM_SH_1").remove(QLatin1Char('.')));
    editItemCST->setText(texto(prod, "CST").trimmed());
    ClientDataSet *cstIpi = taxData().cdsCFOP_CST_IPI;
    // The CST IPI depends on the CFOP and the company together. Where no row exists for that pair,
    // the line starts from 01.
    if (taxData().SelecionaCFOP_CST_IPI_PorEmpresa(cfopCabecalho, clientSession().idEmpresa_DM))
        edtItemCST_IPI->setText(texto(cstIpi, "CST").trimmed());
    else
        edtItemCST_IPI->setText(QStringLiteral("01"));
    mostrarNumero(editItemAliqIPI, valor(prod, "TAXA_IPI"), 2);
    mostrarNumero(editItemAliqICMS_ST, valor(prod, "TAXA_ICMS_ST"), 2);
    mostrarNumero(edtRedBaseCalcICMS, valor(prod, "RED_BASE_CALC_ICMS"), 2);
    editCFOP->setText(cfopCabecalho);
    return true;
}

// One setting decides whether a sale goes below the stock: without "VENDER_COM_ESTOQUE_ZERO" a
// line that would take the company's stock below zero (with what this sale's other lines of the
// product already take) is refused, as a product without stock is; with it the line goes in
// with the warning. Exchanges and returns put goods back and are not held to the stock. The
// stock the line does not fit when refused.
std::optional<double> TfNFCupom::estoqueQueNaoCobre(double quantidade) const
{
    // An empty result covers two cases, a quantity that fits and a line that is not held to the
    // stock at all, and lets the line through in both. A value is the product's stock, which
    // btGravarItemClick puts into its refusal.
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    ClientDataSet *prod = productsData().cdsConsProduto;
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (texto(geral, "VENDER_COM_ESTOQUE_ZERO") == QStringLiteral("S") || !prod->active() || prod->isEmpty()
        || texto(prod, "SERVICO") == QStringLiteral("S") || texto(cab, "TIPO_OPERACAO").trimmed() != QStringLiteral("C"))
        return std::nullopt;
    const int produto = prod->fieldByName(QStringLiteral("ID"))->asInteger();
    // When a line is being changed, its stored quantity is left out of the sum, because the new
    // quantity takes its place. With 10 in stock and a stored line of 6 being raised to 8,
    // counting both would give 14 and refuse a change that fits.
    const bool alterando = sInserirAlterarItem == QStringLiteral("A");
    double naVenda = 0;
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (itens->active()) {
        // The fields are looked up once and the rows read by index with valueAt, which leaves the
        // dataset's current row, and so the grid's selection, where it was.
        const Field *idProduto = itens->fieldByName(QStringLiteral("ID_PRODUTO"));
        const Field *idLinha = itens->fieldByName(QStringLiteral("ID"));
        const Field *qtd = itens->fieldByName(QStringLiteral("QUANTIDADE"));
        for (int r = 0; r < itens->recordCount(); ++r)
            if (itens->valueAt(r, idProduto).toInt() == produto
                && !(alterando && itens->valueAt(r, idLinha).toInt() == iIDItemAlterado))
                naVenda += itens->valueAt(r, qtd).toDouble();
    }
    const double estoque = valor(prod, "ESTOQUE");
    // Rounding to 4 places, as many as the quantity edit shows, removes the residue of binary
    // fractions: 0.3 - 0.1 - 0.2 comes out slightly below 0 in doubles and would refuse a quantity
    // that fits exactly. With 10 in stock and 4 on other lines, 6 passes and 7 is refused.
    if (Format::roundHalfAway(estoque - naVenda - quantidade, 4) >= 0)
        return std::nullopt;
    return estoque;
}

void TfNFCupom::VerificarStatusEstoque()
{
    // Shows a notice and nothing more: it returns no result and the callers go on after it. It
    // compares the stock with the quantity in the edit alone; the sale's other lines of the
    // product are counted by estoqueQueNaoCobre, which is the one that refuses.
    ClientDataSet *prod = productsData().cdsConsProduto;
    const double estoque = valor(prod, "ESTOQUE");
    const QString barra = texto(prod, "CODBAR");
    QString aviso;
    if (estoque <= 0)
        aviso = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(%1) É MENOR QUE ZERO !!! Estoque(%2)");
    else if (estoque - numero(editItemQuantidade) <= 0)
        aviso = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(%1) VAI FICAR MENOR QUE ZERO !!! Estoque(%2)");
    if (aviso.isEmpty())
        return;
    Messages::bringApplicationToFront();
    // The notice is modal, so the steps after it in the caller wait until the user has closed it.
    TfrmMensagem frm(this);
    frm.lblMensagem->setText(aviso.arg(barra, Format::generalText(estoque)));
    frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    frm.sLabel009Mens->setText(QStringLiteral("Modulo - Cupom de Venda"));
    frm.BBOK->setVisible(true);
    frm.ImageAtencao->setVisible(true);
    frm.ImageInformacao->setVisible(false);
    frm.destacarAviso(10);
    ModalRunner::exec(&frm);
}

void TfNFCupom::aplicarPercentualFormaPagamento()
{
    // A form with both rates gives only its discount.
    ClientDataSet *forma = referenceLookups().cdsFormaPagamento;
    if (!forma->active() || forma->isEmpty())
        return;
    // The rate is taken on the unit price and the result overwrites the edit, so repeating the
    // call for the same price gives the same amount: 4 percent of 25.00 is 1.00 per unit. A form
    // without either rate leaves both edits as they are.
    const double preco = numero(editItemValorItem);
    if (valor(forma, "DESCONTO") > 0)
        mostrarNumero(editValorDesconto, valor(forma, "DESCONTO") * preco / 100, 2);
    else if (valor(forma, "ACRESCIMO") > 0)
        mostrarNumero(editValorAcrescimo, valor(forma, "ACRESCIMO") * preco / 100, 2);
}

void TfNFCupom::Verifica_Aplica_Promocao_Vigente()
{
    ClientDataSet *forma = referenceLookups().cdsFormaPagamento;
    ClientDataSet *prod = productsData().cdsConsProduto;
    if (!prod->active() || prod->isEmpty())
        return;
    // Promotions can depend on the group of the payment form; with no form chosen the search is
    // made with group 0.
    const int grupo = forma->active() && !forma->isEmpty()
                          ? forma->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"))->asInteger()
                          : 0;
    double taxa = 0;
    QString tipo, comoTratar;
    // On success the last three arguments come back filled: the value, its type ("P" for a
    // percentage) and how it treats a discount already given ("D" replaces it). Without a
    // promotion the edits keep what the payment form or the VIP class put there.
    if (!salesData().Verificar_Promocao_Venda(clientSession().idEmpresa_DM,
                                             prod->fieldByName(QStringLiteral("ID"))->asInteger(), grupo,
                                             taxa, tipo, comoTratar))
        return;
    const double preco = numero(editItemValorItem);
    const bool percentual = tipo.trimmed() == QStringLiteral("P");
    if (comoTratar.trimmed() == QStringLiteral("D")) {
        // The promotion replaces any other discount and surcharge.
        mostrarNumero(editValorAcrescimo, 0, 2);
        // The value means two things. For "P" it is a percentage of the price; for the others it
        // is the promotional unit price, and the discount is the distance to it. A price of 80.00
        // with a value of 60 gives a discount of 20.00, the same as a percentage of 25 would.
        mostrarNumero(editValorDesconto, percentual ? preco * taxa / 100 : preco - taxa, 2);
    } else if (percentual) {
        // On top of the discount already there.
        const double desconto = numero(editValorDesconto);
        // The percentage falls on what is left after the earlier discount, not on the full price:
        // price 100.00, discount 10.00 and 5 percent give 10.00 + 90.00 * 5 / 100 = 14.50, where
        // adding the rates would give 15.00.
        mostrarNumero(editValorDesconto, desconto + (preco - desconto) * taxa / 100, 2);
    } else {
        // A promotional price fixes the discount by itself, so the earlier one is not added.
        // Unlike the "D" case, the surcharge edit is left as it is.
        mostrarNumero(editValorDesconto, preco - taxa, 2);
    }
}

void TfNFCupom::calcularTotalItem()
{
    // Discount and surcharge are amounts per unit, so they are applied to the price before
    // multiplying: 3 * (10.00 - 1.00 + 0.50) = 28.50. Every part is read from the edits, so this
    // must run after whatever changes one of them.
    mostrarNumero(editItemValorTotal,
                  numero(editItemQuantidade)
                      * (numero(editItemValorItem) - numero(editValorDesconto) + numero(editValorAcrescimo)),
                  2);
}

bool TfNFCupom::recusarDescontoMaiorQuePreco()
{
    // True means refused, with the message already shown. A discount equal to the price is refused
    // too, and the total has to be above 0, so a quantity of 0 or less does not pass either. The
    // total edit must be up to date when this is called.
    if (numero(editItemValorItem) > numero(editValorDesconto) && numero(editItemValorTotal) > 0)
        return false;
    Messages::warning(kAtencao + QStringLiteral("O valor do Desconto não pode ser maior ou igual ao Preço."));
    return true;
}

void TfNFCupom::normalizarNCM()
{
    // Pads the code with zeros to 8 digits: 1234567 becomes 01234567. An empty edit becomes
    // 00000000, which btGravarItemClick later refuses unless the CFOP is a credit one. Text that
    // is not a whole number stays as typed.
    QString ncm = editItemNCM->text().trimmed();
    if (ncm.isEmpty())
        ncm = QStringLiteral("0");
    bool ok = false;
    const qlonglong n = ncm.toLongLong(&ok);
    if (ok)
        editItemNCM->setText(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
}

bool TfNFCupom::linhaEmDigitacao() const
{
    // Between two lines the edits hold nothing to work out.
    return emEdicao() && !EdtCodigoBarra->text().trimmed().isEmpty();
}

void TfNFCupom::editItemQuantidadeExit()
{
    // IncluirItem empties the barcode before it moves the focus away, so the focus leaving this
    // edit after a saved line finds no line in progress and the checks do not run a second time.
    if (linhaEmDigitacao())
        conferirQuantidade();
}

void TfNFCupom::editItemQuantidadeKeyPress()
{
    // With no line in progress Enter acts like Tab and goes to the next field; otherwise it
    // records the line.
    if (!linhaEmDigitacao()) {
        focusNextPrevChild(true);
        return;
    }
    gravarItemDigitado();
}

void TfNFCupom::gravarItemDigitado()
{
    // Enter does not take the focus out of the edit, so the check that leaving it would run is
    // called here first. The line is saved only if its discount was accepted.
    if (conferirQuantidade())
        btGravarItemClick();
}

void TfNFCupom::quantidadeParaProximoItem()
{
    // The number typed into the barcode box is the quantity the next scan sells.
    // It is read as any typed number: "1.000" of a product sold by the kilogram is a thousand.
    const QString texto = EdtCodigoBarra->text().trimmed();
    // Anything that could not be read as a number counts as 0 and falls into the last refusal. The
    // ambiguous reading is tested before that one, so it gets its own message instead of being
    // reported as a zero or a letter.
    const Format::TypedNumber lido = Format::readTypedNumber(texto);
    const double quantidade = lido.reading == Format::TypedNumber::Number ? lido.value : 0;
    // The box is emptied whatever the outcome, because digits left in it would run together with
    // the next barcode. The text was copied beforehand, as the tests and the message still need
    // it.
    EdtCodigoBarra->clear();
    if (texto.isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("Nenhuma quantidade foi informada para ser alterado."));
    } else if (lido.reading == Format::TypedNumber::Ambiguous) {
        Messages::warning(kAtencao + Format::typedNumberRefusal(QStringLiteral("Quantidade"), texto));
    } else if (!(quantidade > 0)) {
        Messages::warning(kAtencao + QStringLiteral("Não é permitido Quantidade menor igual a zero (0) ou uma Letra."));
    } else {
        mostrarNumero(editItemQuantidade, quantidade, 4);
        // Tells the next scan to keep this quantity; without the flag EdtCodigoBarraKeyPress would
        // put it back to 1.
        m_quantidadeProximoItem = true;
    }
    EdtCodigoBarra->setFocus();
}

bool TfNFCupom::conferirQuantidade()
{
    // Brings the whole line up to date for the quantity now in the edit, in the same order as a
    // scan: payment form, promotion, total. Both leaving the edit and recording with Enter come
    // through here; false means that the discount was refused and the line must not be saved.
    normalizarNCM();
    aplicarPercentualFormaPagamento();
    Verifica_Aplica_Promocao_Vigente();
    calcularTotalItem();
    // The commercial discount for a quantity above the product's mark, for customers
    // without a VIP class. The total shows it from the next value exit on.
    ClientDataSet *prod = productsData().cdsConsProduto;
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    const bool vip = cli->active() && !cli->isEmpty() && texto(cli, "VIP") == QStringLiteral("S");
    if (!vip && prod->active() && !prod->isEmpty()) {
        const double marca = valor(prod, "DESCONTO_COMERCIAL");
        // The mark itself does not earn the discount, only a quantity above it: with a mark of 10,
        // a quantity of 10 sells normally and 11 gets the special rate. A mark of 0 means the
        // product has no such discount.
        if (marca != 0 && numero(editItemQuantidade) > marca) {
            Messages::warning(kAtencao + QStringLiteral("O item possui desconto especial para esta quantidade!"));
            ClientDataSet *forma = referenceLookups().cdsFormaPagamento;
            // The product has two rates, one for forms marked TIPOAVISTA and one for the rest.
            // Without a chosen form the second one applies.
            const bool avista = forma->active() && !forma->isEmpty()
                                && texto(forma, "TIPOAVISTA") == QStringLiteral("S");
            const double taxa = avista ? valor(prod, "VALOR_DESC_COMERCIAL_AVISTA")
                                       : valor(prod, "VALOR_DESC_COMERCIAL_APRAZO");
            // Writes over the discount that the payment form or the promotion has just given and
            // does not add to it: 5 percent on a price of 20.00 leaves 1.00 per unit.
            mostrarNumero(editValorDesconto, numero(editItemValorItem) * taxa / 100, 2);
        }
    }
    if (recusarDescontoMaiorQuePreco())
        return false;
    // The stock notice comes after the refusal, so the user is not warned about the stock for a
    // line that is going back for correction anyway.
    if (prod->active() && !prod->isEmpty())
        VerificarStatusEstoque();
    return true;
}

void TfNFCupom::editItemValorItemExit()
{
    if (!linhaEmDigitacao())
        return;
    // A changed price, discount or surcharge needs just the total again. The payment form and the
    // promotion are not applied here, as they would write over the discount the user has just
    // typed. The result of the check is not used because nothing is being saved at this point.
    normalizarNCM();
    calcularTotalItem();
    recusarDescontoMaiorQuePreco();
}

void TfNFCupom::editItemValorTotalExit()
{
    // With FINALIDADE 2 the typed total is left as it is and not turned into a discount or
    // surcharge.
    if (!linhaEmDigitacao() || campo("FINALIDADE") == 2)
        return;
    const double total = numero(editItemValorTotal);
    if (total <= 0) {
        Messages::warning(kAtencao + QStringLiteral("O Valor Total não pode ser menor ou igual a zero"));
        // The refused total is replaced by the one that the quantity and the unit values give, so
        // the edits agree with each other again.
        calcularTotalItem();
        return;
    }
    // A typed total becomes a discount or surcharge per unit.
    const double quantidade = numero(editItemQuantidade);
    // The gross total, without discount or surcharge, is what the typed one is compared with. For
    // 4 units at 10.00 it is 40.00: typing 38.00 gives a discount of 2.00 / 4 = 0.50 per unit, and
    // typing 42.00 a surcharge of 0.50. The opposite edit goes to 0, so the difference is not
    // counted twice.
    const double bruto = quantidade * numero(editItemValorItem);
    if (total < bruto) {
        mostrarNumero(editValorDesconto, divide(bruto - total, quantidade), 2);
        mostrarNumero(editValorAcrescimo, 0, 2);
    } else if (total > bruto) {
        mostrarNumero(editValorAcrescimo, divide(total - bruto, quantidade), 2);
        mostrarNumero(editValorDesconto, 0, 2);
    }
    // The unit value was rounded to 2 places, so the total is worked out again from it and can
    // differ from the typed one: 3 units at 10.00 typed as 29.00 give a discount of 0.33 and a
    // total of 3 * 9.67 = 29.01.
    calcularTotalItem();
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    // Where taxes may not be edited, the fields after the total hold nothing for the user to
    // change, so the focus jumps to the save button.
    if (geral->active() && texto(geral, "PERMITE_EDITAR_IMPOSTO_NF") == QStringLiteral("N"))
        btGravarItem->setFocus();
}

void TfNFCupom::editItemNCMExit()
{
    normalizarNCM();
}

void TfNFCupom::editItemCSTExit()
{
    // The regime sets the width of both codes: 3 digits for "R" and 4 for the others. Typing 60
    // gives 060 in the first case and 0060 in the second. Text that is not a number stays as it
    // was typed.
    const bool regimeNormal = TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime() == QStringLiteral("R");
    // Both codes, whichever edit was left: an empty one reads as 0.
    for (QLineEdit *e : {editItemCST, edtItemCST_IPI}) {
        QString cst = e->text().trimmed();
        if (cst.isEmpty())
            cst = QStringLiteral("0");
        bool ok = false;
        const int n = cst.toInt(&ok);
        if (ok)
            e->setText(QStringLiteral("%1").arg(n, regimeNormal ? 3 : 4, 10, QLatin1Char('0')));
    }
}

void TfNFCupom::bbLocalizaProdutoClick()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (cab->active() && !cab->isEmpty() && texto(cab, "VALIDADO").trimmed() == QStringLiteral("S")) {
        Messages::warning(kCupomValidado);
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    // Closed before the dialog opens, so that a product left from an earlier scan cannot pass for
    // the one chosen in it.
    prod->close();
    struct Fecha
    {
        ClientDataSet *ds;
        // Closes the product again on every way out from here on. The search leaves only the
        // barcode and the label behind; Enter in the barcode box then loads the product and runs
        // the checks of an ordinary scan.
        ~Fecha() { ds->close(); }
    } fecha{prod};
    bool confirmou = false;
    {
        // The inner block destroys the dialog before the focus is moved, so Confirmou has to be
        // copied out while the dialog still exists.
        TfConsultaProduto consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) {
        EdtCodigoBarra->setFocus();
        return;
    }
    if (!prod->active() || prod->isEmpty()) {
        EdtCodigoBarra->clear();
        EdtCodigoBarra->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    const QString descricao = geral->active() && texto(geral, "USAR_DESCRICAO_LONGA_CUPOM") == QStringLiteral("S")
                                  ? texto(prod, "DESCRICAOLONGA")
                                  : texto(prod, "DESCRICAOECF");
    labelDescricaoFornecedor->setText(QStringLiteral("Estoque: ") + Format::generalText(valor(prod, "ESTOQUE"))
                                      + QStringLiteral(" | ") + descricao.trimmed());
    EdtCodigoBarra->setText(texto(prod, "CODBAR").trimmed());
    EdtCodigoBarra->setFocus();
}

void TfNFCupom::btGravarItemClick()
{
    // Makes the last checks on the typed line and passes it to IncluirItem. They run from the
    // cheapest to the most specific: closed sale, NCM, the product's prices, stock, and then the
    // customer's reminder. A failed check ends the method before anything has been written.
    DelayedWait espera([this] { return janelaEspera(QStringLiteral("Validando dados da Nota Fiscal..."), 0); });
    btGravarItem->setEnabled(false);
    // Its destructor runs on each way out, a refusal included: the button works again and the mode
    // returns to "I". It must be declared before the first check, and IncluirItem still finds the
    // mode unchanged because it runs before the destructor.
    struct AoFim
    {
        TfNFCupom *f;
        ~AoFim()
        {
            f->sInserirAlterarItem = QStringLiteral("I");
            f->btGravarItem->setEnabled(true);
        }
    } aoFim{this};
    // The checks below have no return after calling this, so they count on abortSilently() to
    // leave the method. The wait window is closed first so that it does not stand in front of the
    // message.
    auto recusa = [&](const QString &mensagem, QWidget *foco) {
        espera.close();
        Messages::warning(mensagem);
        if (foco)
            foco->setFocus();
        abortSilently();
    };
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // Asked again here although a scan already tested it, because this method reads the header as
    // it is at the moment of saving.
    if (texto(cab, "VALIDADO").trimmed() == QStringLiteral("S"))
        recusa(kCupomValidado, nullptr);
    ClientDataSet *cfop = taxData().cdsCFOP;
    // A credit CFOP excuses the line from having an NCM; for other lines an empty code or one of
    // eight zeros is refused.
    const bool credito = cfop->active()
                         && cfop->locate(QStringLiteral("ID"), texto(cab, "ID_CFOP").trimmed())
                         && texto(cfop, "CFOP_CREDITO_ATIVO_IMOB") == QStringLiteral("S");
    const QString ncm = editItemNCM->text().trimmed();
    if (!credito && (ncm.isEmpty() || ncm == QStringLiteral("00000000")))
        recusa(kAtencao + QStringLiteral("O NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."),
               editItemNCM);
    ClientDataSet *prod = productsData().cdsConsProduto;
    // The product checks need the row that the scan or the change left in cdsConsProduto. If it is
    // no longer there they are passed over, and IncluirItem looks the product up again by its
    // barcode.
    if (prod->active() && !prod->isEmpty()) {
        if (valor(prod, "PRCUSTO") <= 0)
            recusa(kAtencao + QStringLiteral("Não é permitido a venda com o Preço de Custo Zero ( 0 )."), EdtCodigoBarra);
        if (valor(prod, "PRCOMPRA") <= 0)
            recusa(kAtencao + QStringLiteral("Não é permitido a venda com o Preço de Compra Zero ( 0 )."), EdtCodigoBarra);
        if (const std::optional<double> estoque = estoqueQueNaoCobre(numero(editItemQuantidade)))
            recusa(kAtencao + QStringLiteral("Não é permitido vender mais que o Estoque do produto. Estoque( %1 ).")
                                  .arg(Format::generalText(*estoque)),
                   editItemQuantidade);
    }
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    // The customer's reminder is shown once per sale, before the first line: as soon as the list
    // has a row, the condition no longer holds.
    if ((!itens->active() || itens->isEmpty()) && cli->active() && !cli->isEmpty()
        && !texto(cli, "LEMBRETE").trimmed().isEmpty()) {
        espera.close();
        Messages::bringApplicationToFront();
        TfrmMensagem frm(this);
        frm.lblMensagem->setText(QStringLiteral("Lembrete... : ") + texto(cli, "LEMBRETE"));
        frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        frm.sLabel009Mens->setText(QStringLiteral("Modulo - Venda"));
        frm.BBOK->setVisible(true);
        ModalRunner::exec(&frm);
        // The wait window was closed for the reminder, so it has to be started again for the
        // saving that follows.
        espera.restart();
    }
    IncluirItem(0, 0);
}

void TfNFCupom::AlterarItem1Click()
{
    // The header panel's enabled state is what this method goes by to tell whether the sale is
    // being edited.
    if (!pnlCabecalho->isEnabled()) {
        Messages::warning(kAtencao + QStringLiteral("É necessário que a Nota esteja em mode de Edição."));
        return;
    }
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (!itens->active() || itens->isEmpty())
        return;
    // The barcode is locked while a line is being changed, so the row cannot be pointed at another
    // code halfway. The early returns below unlock it, and after a saved change IncluirItem does.
    EdtCodigoBarra->setEnabled(false);
    EdtCodigoBarra->setText(texto(itens, "CODBAR").trimmed());
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, EdtCodigoBarra->text()})) {
        EdtCodigoBarra->setEnabled(true);
        Messages::warning(kAtencao + QStringLiteral("Código de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (texto(productsData().cdsConsProduto, "SERVICO") == QStringLiteral("S")) {
        EdtCodigoBarra->setEnabled(true);
        Messages::warning(kAtencao + QStringLiteral("O código de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (!PreencherDadosItem()) {
        EdtCodigoBarra->setEnabled(true);
        return;
    }
    VerificarStatusEstoque();
    // Together with the "A" set below, this id makes IncluirItem update the stored row instead of
    // adding one, and makes the stock check leave the row's old quantity out.
    iIDItemAlterado = itens->fieldByName(QStringLiteral("ID"))->asInteger();
    // PreencherDadosItem has just written the product's current values. The stored quantity,
    // price, discount, surcharge and CST IPI now go over them; the other tax rates, the NCM and
    // the CST stay as the product has them today.
    const double quantidade = valor(itens, "QUANTIDADE");
    mostrarNumero(editItemQuantidade, quantidade, 4);
    mostrarNumero(editItemValorItem, valor(itens, "PRECO"), 2);
    // The row keeps the discount and surcharge for the whole line while the edits hold them per
    // unit, so they are divided here and multiplied again on saving: 6.00 on 4 units shows as
    // 1.50. A stored quantity of 0 shows 0.
    mostrarNumero(editValorDesconto, divide(valor(itens, "VALORDESCONTO"), quantidade), 2);
    mostrarNumero(editValorAcrescimo, divide(valor(itens, "VALORACRESCIMO"), quantidade), 2);
    calcularTotalItem();
    edtItemCST_IPI->setText(texto(itens, "CST_IPI").trimmed());
    // Set after the checks above have passed, so a change that could not start does not leave the
    // form in the changing mode.
    sInserirAlterarItem = QStringLiteral("A");
    editItemQuantidade->setFocus();
}

void TfNFCupom::CarregarClienteCupom()
{
    // Loads the sale's customer into the header fields and sets the flags that the line entry
    // depends on. It begins by assuming that there is no customer, so the early returns leave
    // empty fields and no DIFAL instead of the values of the sale shown before.
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    bClienta_NaoExiste = true;
    bCliente_Ativo = false;
    bClienteEstrangeiro = false;
    bCalcularDifal = false;
    EditNomeCliente->clear();
    editCpfCnpj->clear();
    if (!cab->active() || cab->isEmpty() || cab->fieldByName(QStringLiteral("ID_CLIENTE"))->isNull())
        return;
    const int cliente = cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    if (!partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1 and c.id_empresa = %2")
                                             .arg(cliente)
                                             .arg(clientSession().idEmpresa_DM),
                                        QStringLiteral(" "))) {
        bClienta_NaoExiste = true;
        return;
    }
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    bClienta_NaoExiste = false;
    EditNomeCliente->setText(texto(cli, "NOME"));
    bCliente_Ativo = texto(cli, "ATIVO").trimmed() == QStringLiteral("S");
    lblClienteVIP->setVisible(texto(cli, "VIP") == QStringLiteral("S"));
    ClientDataSet *lista = salesData().cdsCupomRel;
    // The document recorded with the sale comes first; the customer's own CNPJ or CPF, by PF_PJ,
    // fills in only when that is empty. The field is looked up with findField because the list may
    // have been opened without that column.
    if (lista->active() && !lista->isEmpty() && lista->findField(QStringLiteral("CPF_CNPJ_CLIENTE")))
        editCpfCnpj->setText(texto(lista, "CPF_CNPJ_CLIENTE"));
    if (editCpfCnpj->text().trimmed().isEmpty())
        editCpfCnpj->setText(texto(cli, "PF_PJ") == QStringLiteral("J") ? texto(cli, "CNPJ") : texto(cli, "CPF"));
    // The state "EX" marks a foreign customer: the RG field replaces whichever document was chosen
    // above. bClienteEstrangeiro later makes IncluirItem store zero tax amounts in regimes "S" and
    // "P".
    if (texto(cli, "UF").trimmed() == QStringLiteral("EX")) {
        bClienteEstrangeiro = true;
        editCpfCnpj->setText(texto(cli, "RG"));
    }
    clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    const QString ufEmpresa = clientSession().cdsEmpresa->active()
                                  ? texto(clientSession().cdsEmpresa, "UF").trimmed()
                                  : QString();
    // DIFAL applies between two different states, and here to a legal entity ("J") with no IE. A
    // company in SP selling to such a customer in MG gets the tab and bCalcularDifal; a customer
    // in SP has the tab hidden and gets no DIFAL rows.
    if (texto(cli, "UF").trimmed() == ufEmpresa) {
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(TabDifal), false);
    } else if (texto(cli, "PF_PJ") == QStringLiteral("J") && texto(cli, "IE").trimmed().isEmpty()) {
        bCalcularDifal = true;
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(TabDifal), true);
    }
}

// --- rows ----------------------------------------------------------------------------------------

void TfNFCupom::IncluirItem(int iIDConsignado, int iIDItemConsignado)
{
    // Writes the typed line to the database, as a new row or over the one in iIDItemAlterado,
    // according to sInserirAlterarItem. It looks the product up again, derives the tax columns
    // from the edits and the company's regime, and stores the row and its DIFAL in one
    // transaction. Then it reloads the lines, brings the sale's totals up to date and clears the
    // edits. It expects the edits to be filled and checked already.
    Q_UNUSED(iIDConsignado)
    Q_UNUSED(iIDItemConsignado)
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    ValidarCabecalhoCupom();
    const int empresa = clientSession().idEmpresa_DM;
    // The product with its supplier's trade name; a product without a supplier is sold all
    // the same.
    const QString condicao = QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1");
    // The second search runs when the first, with the supplier, finds nothing. Both leave their
    // result in sdsConsProduto, which is why a single pointer serves afterwards.
    if (!productsData().LocalizaProdutoEmpresa_SDS(condicao, {empresa, codigo})
        && !productsData().LocalizaProdutoEmpresaSemFornec_SDS(
            QStringLiteral(" and PE.id_empresa = %1 and P.CODBAR = %2").arg(empresa).arg(QuotedStr(codigo)))) {
        Messages::warning(kAtencao + QStringLiteral("Código de barra não encontrado."));
        sInserirAlterarItem = QStringLiteral("I");
        EdtCodigoBarra->setEnabled(true);
        EdtCodigoBarra->setFocus();
        return;
    }
    DelayedWait::pulseActive();
    // The product's id and cost price are taken from this fresh reading, while the sale price,
    // discount and taxes come from the edits, where the user may have changed them.
    ClientDataSet *prod = DMServer->sdsConsProduto;
    labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ") + texto(prod, "NOMEFANTASIA").trimmed()
                                      + QStringLiteral("  Estoque: ")
                                      + Format::generalText(valor(prod, "ESTOQUE")));
    if (valor(prod, "PRVENDA") <= 0) {
        Messages::warning(kAtencao + QStringLiteral("O Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
        EdtCodigoBarra->clear();
        mostrarNumero(editItemQuantidade, 1, 4);
        EdtCodigoBarra->setFocus();
        return;
    }
    const int idProduto = prod->fieldByName(QStringLiteral("ID"))->asInteger();
    const double prCusto = valor(prod, "PRCUSTO");
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    const int idCupom = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    // Anything other than "A" counts as a new line, so a mode that was not set adds a row and does
    // not overwrite one.
    const bool nova = sInserirAlterarItem != QStringLiteral("A");
    int linha = iIDItemAlterado;
    if (nova) {
        // Lines are numbered within the sale: the new one gets the highest number plus 1, so 4 is
        // followed by 5, and an empty sale starts at 1. The first line is also the moment when the
        // header is saved.
        linha = salesData().SelecionaCupomItemMax(idCupom) + 1;
        // The sale's row exists before its first line.
        if (linha == 1) {
            if (!cab->isEditing())
                cab->edit();
            aplicarCabecalho();
        }
    }
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    // With this setting the cancel button is switched off as soon as a line is being recorded.
    if (geral->active() && texto(geral, "INCLUIR_NF_JA_COM_NUMERO") == QStringLiteral("S"))
        tbtnCancelar->setEnabled(false);

    // The typed values.
    const double q = numero(editItemQuantidade);
    const double p = numero(editItemValorItem);
    const double d = numero(editValorDesconto);
    const double a = numero(editValorAcrescimo);
    const double T = numero(editItemValorTotal);
    const double r = numero(editItemAliqICMS);
    const double R = numero(edtRedBaseCalcICMS);
    ClientDataSet *cfop = taxData().cdsCFOP;
    const QString cfopCabecalho = texto(cab, "ID_CFOP").trimmed();
    // locate also positions the CFOP list, and the two flags below are read from that row. If the
    // code is not found both are false: no credit, and no PIS or COFINS for regime "R".
    const bool achouCfop = cfop->active() && cfop->locate(QStringLiteral("ID"), cfopCabecalho);
    const bool credito = achouCfop && texto(cfop, "CFOP_CREDITO_ATIVO_IMOB") == QStringLiteral("S");
    const bool incidePisCofins = achouCfop && texto(cfop, "INCIDE_PIS_CONFIS") == QStringLiteral("S");
    // For this kind of complement the row is stored with price, cost, quantity and total at 0,
    // while the tax amounts are still worked out from the typed total. That lets the line add tax
    // without adding goods.
    const bool complemento2 = campo("FINALIDADE") == 2 && campo("TIPO_COMPLEMENTO") == 2;
    // The ICMS base: the total reduced to the base percentage, through the tax value it gives.
    double B = dec2(T);
    // R is the percentage of the total that stays in the base, not the part cut from it. With T =
    // 100.00, r = 18 and R = 60, the effective rate is 10.80 percent, the tax 10.80 and the base
    // 10.80 / 0.18 = 60.00. The test on r avoids a division by zero and leaves the base at the
    // full total. With neither a reduction nor a rate, the base is 0.
    if (R > 0) {
        if (r != 0) {
            const double x = dec2(R * r / 100) / 100;
            const double v = Format::roundHalfAway(T * x, 4);
            B = dec2(v / (r / 100));
        }
    } else if (r <= 0) {
        B = 0;
    }
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    const QString regime = cfg->Emit_TipoRegime().trimmed();

    ClientDataSet *item = salesData().cdsCupomItem;
    {
        // The line, its log entry and its DIFAL row are written inside this transaction, and the
        // commit comes at the very end. Leaving through abortSilently() before it means that the
        // line is not kept without the DIFAL row that belongs to it.
        SqlTransaction tx(*DMServer->Conexao);
        if (nova) {
            // Lines are numbered from 1, so -1 matches none: the dataset opens empty, ready for
            // the append.
            salesData().SelecionaCupomItemID(-1, idCupom);
            item->append();
            item->fieldByName(QStringLiteral("ID"))->setValue(linha);
            item->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresa);
            item->fieldByName(QStringLiteral("IDCUPOM"))->setValue(idCupom);
            item->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(idProduto);
        } else {
            salesData().SelecionaCupomItemID(iIDItemAlterado, idCupom);
            // The row may be gone by the time the change is saved, for instance when it was
            // deleted from another station. There is then nothing to edit, and the save stops
            // here.
            if (item->isEmpty())
                abortSilently();
            item->edit();
            item->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(idProduto);
        }
        // The amounts stored below are for the whole line. With q = 3, p = 10.00 and d = 1.50,
        // VALORDESCONTO is 4.50 and TAXADESCONTO is 4.50 / 30.00 * 100 = 15. A quantity or price
        // of 0 gives a rate of 0 through divide().
        auto set = [item](const char *nome, const QVariant &v) {
            item->fieldByName(QString::fromLatin1(nome))->setValue(v);
        };
        set("PRECO", credito || complemento2 ? 0.0 : p);
        set("PRECOCUSTO", credito || complemento2 ? 0.0 : prCusto);
        set("QUANTIDADE", complemento2 ? 0.0 : q);
        set("TAXADESCONTO", dec2(divide(q * d, q * p) * 100));
        set("VALORDESCONTO", dec2(q * d));
        set("TAXAACRESCIMO", dec2(divide(q * a, q * p) * 100));
        set("VALORACRESCIMO", dec2(q * a));
        set("VALORTOTAL", complemento2 ? 0.0 : dec2(T));
        if (taxData().cdsICMS->active())
            taxData().cdsICMS->locate(QStringLiteral("ID"), ini_ID_ICMS.trimmed().toInt());
        set("ICMS", r);
        set("CST_IPI", edtItemCST_IPI->text().trimmed());
        set("IPI", numero(editItemAliqIPI));
        set("ISS", 0);
        set("PIS", cfg->Emit_PIS());
        set("COFINS", cfg->Emit_COFINS());
        set("BASE_ICMS", credito ? 0.0 : B);
        set("NCM", editItemNCM->text().trimmed());
        set("RED_BASE_CALC_ICMS", R);
        set("QTDE_EXPEDIDO", 0);
        set("NUM_ORCAMENTO", cab->fieldByName(QStringLiteral("NUM_ORCAMENTO"))->asInteger());
        // In spite of its name this is the PIS amount, not a base. PIS and COFINS are both taken
        // on the line's total and not on the reduced ICMS base: 200.00 at 0.65 percent gives 1.30.
        const double pisCofinsBase = dec2(T * cfg->Emit_PIS() / 100);
        const double cofinsValor = dec2(T * cfg->Emit_COFINS() / 100);
        // The regime decides the tax columns. "S" stores the typed CST and takes the ICMS on the
        // full total, "P" stores CST 900 and takes it on the base B, and "R" stores the typed CST
        // and also uses B. For "R", PIS and COFINS depend on the CFOP: without INCIDE_PIS_CONFIS
        // the amounts are 0, and the rates set above are written again as 0.
        if (regime == QStringLiteral("S") || regime == QStringLiteral("P")) {
            // A sale to a foreign customer is stored with CST 300 and its tax amounts at 0,
            // whatever the edits show.
            if (bClienteEstrangeiro) {
                set("CST", QStringLiteral("300"));
                for (const char *zero : {"VALOR_ICMS", "VALOR_IPI", "TAXA_ICMS_ST", "VALOR_ICMS_ST",
                                         "VALOR_PIS", "VALOR_COFINS", "VALOR_ISS"})
                    set(zero, 0);
            } else {
                // With T = 100.00, r = 18 and B = 60.00, regime "S" stores 18.00 of ICMS and
                // regime "P" 10.80. With a credit CFOP under "S", the typed total itself is stored
                // as the tax, without a rate.
                if (regime == QStringLiteral("S")) {
                    set("CST", editItemCST->text().trimmed());
                    set("VALOR_ICMS", credito ? dec2(T) : dec2(T * r / 100));
                } else {
                    set("CST", QStringLiteral("900"));
                    set("VALOR_ICMS", credito ? dec2(B) : dec2(B * r / 100));
                }
                set("VALOR_IPI", numero(editItemValorIPI));
                set("TAXA_ICMS_ST", numero(editItemAliqICMS_ST));
                set("VALOR_ICMS_ST", 0);
                set("VALOR_PIS", pisCofinsBase);
                set("VALOR_COFINS", cofinsValor);
                set("VALOR_ISS", 0);
            }
        } else if (regime == QStringLiteral("R")) {
            set("CST", editItemCST->text().trimmed());
            set("VALOR_ICMS", credito ? dec2(B) : dec2(B * r / 100));
            set("VALOR_IPI", numero(editItemValorIPI));
            set("TAXA_ICMS_ST", numero(editItemAliqICMS_ST));
            set("VALOR_ICMS_ST", 0);
            set("VALOR_PIS", incidePisCofins ? pisCofinsBase : 0.0);
            set("VALOR_COFINS", incidePisCofins ? cofinsValor : 0.0);
            set("PIS", incidePisCofins ? cfg->Emit_PIS() : 0.0);
            set("COFINS", incidePisCofins ? cfg->Emit_COFINS() : 0.0);
            set("VALOR_ISS", 0);
        }
        set("ID_CFOP", editCFOP->text().trimmed());
        item->post();
        // applyUpdates returns the number of rows that failed. The failed row is dropped from the
        // pending changes, so the next save does not send it again, and the transaction is left
        // without a commit.
        if (item->applyUpdates(0) > 0) {
            item->cancelUpdates();
            abortSilently();
        }
        clientSession().ExecutaSQLLog(
            IDUsuario, nova ? QStringLiteral("I") : QStringLiteral("U"),
            QStringLiteral("Clicou Gravar Item Cupom ID : %1 ID Item: %2 Número: %3")
                .arg(idCupom)
                .arg(linha)
                .arg(texto(cab, "NUMERO")),
            QDateTime::currentDateTime(), QStringLiteral("CupomFiscal_Item"));
        if (bCalcularDifal) {
            // A changed line's DIFAL row is written anew.
            if (!nova
                && !clientSession().ExecutaSQL_Exception(QStringLiteral(" delete from CUPOMITEM_DIFAL where IDCUPOMITEM = :pa0 "
                                                                        " and IDCUPOM = :pa1 and ID_EMPRESA = :pa2"),
                                                         {linha, idCupom, empresa}))
                abortSilently();
            // InserirDifal shows its own error message and answers false, so stopping silently is
            // enough here. With a credit CFOP the DIFAL is worked out on 0.
            if (!InserirDifal(linha, idProduto, credito ? 0.0 : B))
                abortSilently();
        }
        tx.commit();
    }
    DelayedWait::pulseActive();
    // Saving left cdsCupomItem with one row, so all the sale's lines are loaded again, followed by
    // the rows behind the grid. The totals come after that, so that they count the line just
    // stored.
    salesData().SelecionaCupomItemID_Cupom(idCupom);
    salesData().SelecionaCupomItem(idCupom);
    DelayedWait::pulseActive();
    SubTotalizaCupomAtual();
    GravarTotaisCupom();
    limparEntradaItem();
    edtItemCST_IPI->setText(QStringLiteral("000"));
    sInserirAlterarItem = QStringLiteral("I");
    EdtCodigoBarra->setEnabled(true);
    // The reload loses the grid's position; this selects the line that was just recorded.
    salesData().cdsCupomItemRel->locate(QStringLiteral("ID"), linha);
    EdtCodigoBarra->setFocus();
}

bool TfNFCupom::InserirDifal(int nIdCupomItem, int nIdProduto, double nValor)
{
    // Adds the DIFAL row of one line: the poverty fund (FCP) and the difference between the
    // destination's internal rate and the interstate one, divided between the two states. It takes
    // the sale and customer from the header and writes through the caller's transaction. A failure
    // is reported here and returned as false, leaving the caller to give up the line as well.
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    const int idCupom = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const int empresa = clientSession().idEmpresa_DM;
    ClientDataSet *difal = invoicingData().cdsCupomItem_Difal;
    try {
        // A false answer is accepted as long as the dataset is open, since the append needs
        // nothing more than that.
        if (!invoicingData().SelecionaCupomItemDifal(idCupom, empresa) && !difal->active())
            throw Error(QStringLiteral("as linhas do Difal não foram lidas"));
        difal->append();
        auto set = [difal](const char *nome, const QVariant &v) {
            difal->fieldByName(QString::fromLatin1(nome))->setValue(v);
        };
        set("IDCUPOMITEM", nIdCupomItem);
        set("IDCUPOM", idCupom);
        set("ID_EMPRESA", empresa);
        set("ID_PRODUTO", nIdProduto);
        productsData().SelecionaProdutos_SDS(nIdProduto);
        // The FCP rate is looked up by NCM and destination state. If the product is not found the
        // NCM id is 0, and where the search has no match the rate stays 0.
        const int ncm = DMServer->sdsProdutoResumo->active() && !DMServer->sdsProdutoResumo->isEmpty()
                            ? DMServer->sdsProdutoResumo->fieldByName(QStringLiteral("ID_NCM_SH"))->asInteger()
                            : 0;
        QString ufCliente;
        if (partyLookups().LocalizaCliente_SDS(QStringLiteral(" and c.id = %1 and c.id_empresa = %2")
                                                    .arg(cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger())
                                                    .arg(empresa)))
            ufCliente = texto(clientSession().sds_Con_2Camadas, "UF").trimmed();
        int destino = 0;
        if (taxData().SelecionaUF(ufCliente))
            destino = taxData().cdsUF->fieldByName(QStringLiteral("ID"))->asInteger();
        // With a rate of 2 and a base of 100.00, the fund's amount is 2 / 100 * 100.00 = 2.00.
        double aliqFcp = 0;
        if (invoicingData().LocalizaDifalFCPNCM(ncm, destino))
            aliqFcp = valor(invoicingData().cdsTrib_Difal_FCP, "ALIQUOTA_FCP");
        set("ALIQUOTA_FCP", aliqFcp);
        set("VALOR_FCP", aliqFcp / 100 * nValor);
        clientSession().SelecionaEmpresa(empresa);
        int origem = 0;
        // Both states are read through cdsUF, so the destination's id had to be copied out before
        // this second selection replaces it.
        if (taxData().SelecionaUF(texto(clientSession().cdsEmpresa, "UF").trimmed()))
            origem = taxData().cdsUF->fieldByName(QStringLiteral("ID"))->asInteger();
        double interna = 0, interestadual = 0;
        // The origin goes first and the destination second; the internal rate and the interstate
        // one belong to that direction. A pair without a row leaves both at 0, and so also the
        // difference.
        if (invoicingData().LocalizaDifalUFOrigem_Destino(origem, destino)) {
            interna = valor(invoicingData().cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERNA");
            interestadual = AliquotaInterestadualDifal(
                editItemCST->text(), valor(invoicingData().cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERESTADUAL"));
        }
        set("ALIQUOTA_ICMS_DEST", interna);
        set("ALIQUOTA_ICMS_INTER", interestadual);
        // The destination state's share of the difference grew year by year to the whole.
        const int ano = cab->fieldByName(QStringLiteral("DATA"))->asDate().year();
        double partilha = 0;
        if (ano >= 2019)
            partilha = 100;
        else if (ano == 2018)
            partilha = 80;
        else if (ano == 2017)
            partilha = 60;
        else if (ano == 2016)
            partilha = 40;
        // Before 2016 there was no division between the states: the percentage is not written, and
        // the difference falls entirely on the sender's side.
        if (ano >= 2016)
            set("ALIQUOTA_ICMS_PART", partilha);
        set("ICMS_BC", nValor);
        // On a base of 1000.00 with rates of 18 and 12, the difference is 60.00. In 2018 the
        // destination gets 80 percent, 48.00, and the sender 12.00; from 2019 on it is 60.00 and
        // 0. The two parts add up to the difference in any year.
        const double diferenca = (interna - interestadual) / 100 * nValor;
        set("VALOR_ICMS_DEST", diferenca * partilha / 100);
        set("VALOR_ICMS_REMET", diferenca * (100 - partilha) / 100);
        difal->post();
        if (difal->applyUpdates(0) > 0) {
            difal->cancelUpdates();
            throw Error(QStringLiteral("a linha do Difal foi recusada"));
        }
        return true;
    } catch (const Error &e) {
        // Discards the half-filled or refused row, which would otherwise stay pending and be sent
        // along with the next line's DIFAL.
        if (difal->active())
            difal->cancelUpdates();
        Messages::error(QStringLiteral("Ocorreu um erro ao inserir o Difal do produto. Erro: ") + e.message());
        return false;
    }
}

void TfNFCupom::GridItensKeyDown(int key)
{
    // The grid reports keys even when the sale is not being edited; the item panel's enabled state
    // tells the two situations apart.
    if (key != Qt::Key_Delete || !pnlItem->isEnabled())
        return;
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (texto(cab, "VALIDADO").trimmed() == QStringLiteral("S")) {
        Messages::warning(kCupomValidado);
        return;
    }
    if (vendaCancelada())
        return;
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (!itens->active() || itens->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Item ?")))
        return;
    // Both keys are copied before anything is deleted, as the grid's row is reloaded and
    // renumbered further down.
    const int idCupom = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const int linha = itens->fieldByName(QStringLiteral("ID"))->asInteger();
    {
        // The consignment undone, the line gone (its DIFAL row with it) and the lines numbered
        // again with their DIFAL rows and consignment links: all or nothing.
        SqlTransaction tx(*DMServer->Conexao);
        ClientDataSet *links = salesData().cdsVendedorConsig_Item_Cupom;
        salesData().SelecionaVendedorConsignadoItemCupom(
            QStringLiteral(" and ID_CUPOM = %1 and ID_CUPOM_ITEM = %2").arg(idCupom).arg(linha));
        if (links->active()) {
            // Gives back to each linked consignment row the quantity that this line had settled: 5
            // settled less a link of 2 leaves 3. This has to come before the links are deleted,
            // because they are the record of how much to give back.
            for (links->first(); !links->eof(); links->next()) {
                if (!clientSession().ExecutaSQL_Exception(
                        QStringLiteral(" update VENDEDORCONSIGNADO_ITEM  set QTD_ACERTADO = QTD_ACERTADO - :pa0 ,"
                                       " STATUS = 'C'  Where ID_VENDEDORCONSIGNADO = :pa1 and ID = :pa2 "),
                        {valor(links, "QUANTIDADE"),
                         links->fieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO"))->asInteger(),
                         links->fieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO_ITEM"))->asInteger()}))
                    abortSilently();
            }
            links->close();
        }
        if (!clientSession().ExecutaSQL_Exception(QStringLiteral(" delete from VENDEDORCONSIG_ITEM_CUPOM  Where ID_CUPOM = :pa0"
                                                                 " and ID_CUPOM_ITEM = :pa1"),
                                                  {idCupom, linha}))
            abortSilently();
        if (!salesData().ExcluirRegCupomItem(linha, idCupom, IDUsuario))
            abortSilently();
        salesData().AjustarIDdoItem(idCupom);
        tx.commit();
    }
    // The line numbers have changed in the database, so the grid is read again before the totals;
    // its old ids could point at the wrong line for the next change or deletion.
    salesData().SelecionaCupomItem(idCupom);
    SubTotalizaCupomAtual();
    GravarTotaisCupom();
    labelDescricaoFornecedor->clear();
}

// --- adjusting every line ---------------------------------------------------------------------------

void TfNFCupom::AjustarCFOPdoitens1Click()
{
    if (!Messages::confirm(QStringLiteral("Deseja ajustar todos os CFOP deste Cupom ?")))
        return;
    ClientDataSet *lista = salesData().cdsCupomRel;
    const int idCupom = lista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const QString cfop = texto(salesData().cdsCupomFiscal, "ID_CFOP").trimmed();
    salesData().SelecionaCupomItemID_Cupom(idCupom);
    ClientDataSet *itens = salesData().cdsCupomItem;
    // The loop walks cdsCupomItem and not the dataset behind the grid, so the selected row stays
    // still until the reload below shows the new codes.
    for (itens->first(); !itens->eof(); itens->next())
        salesData().ReajustarCFOPCupomProduto(itens->fieldByName(QStringLiteral("ID"))->asInteger(),
                                            clientSession().idEmpresa_DM, idCupom,
                                            itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger(), cfop);
    salesData().SelecionaCupomItem(salesData().cdsCupomFiscal->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
    Messages::information(QStringLiteral("CFOP reajustados com sucesso!"));
}

void TfNFCupom::AjustarCSTdosItens1Click()
{
    if (!Messages::confirm(QStringLiteral("Deseja ajustar todos os CST destes itens ?")))
        return;
    ClientDataSet *itensLista = salesData().cdsCupomItemRel;
    if (!itensLista->active() || itensLista->isEmpty())
        return;
    const int idCupom = itensLista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    salesData().SelecionaCupomItemID_Cupom(idCupom);
    ClientDataSet *itens = salesData().cdsCupomItem;
    for (itens->first(); !itens->eof(); itens->next()) {
        const int produto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        // A product that is no longer found is passed over, and its line keeps the CST it has. The
        // others get the code that the product has now, whatever the line was recorded with.
        if (!productsData().SelecionaProdutos_SDS(produto))
            continue;
        salesData().ReajustarCSTCupomProduto(itens->fieldByName(QStringLiteral("ID"))->asInteger(),
                                           clientSession().idEmpresa_DM, idCupom, produto,
                                           texto(DMServer->sdsProdutoResumo, "CST").trimmed());
    }
    salesData().SelecionaCupomItem(salesData().cdsCupomFiscal->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
    Messages::information(QStringLiteral("CST reajustados com sucesso!"));
}

void TfNFCupom::AjustarNCMdosItens1Click()
{
    if (!Messages::confirm(QStringLiteral("Deseja ajustar todos os NCM deste Cupom ?")))
        return;
    const int idCupom = salesData().cdsCupomRel->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    salesData().SelecionaCupomItemID_Cupom(idCupom);
    ClientDataSet *itens = salesData().cdsCupomItem;
    for (itens->first(); !itens->eof(); itens->next()) {
        const int produto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        // As with the CST, a line whose product is not found keeps its code. The dots are removed
        // so that the line stores the NCM in the same plain form that the entry edit uses.
        if (!productsData().SelecionaProdutos_SDS(produto))
            continue;
        salesData().ReajustarNCMCupomProduto(itens->fieldByName(QStringLiteral("ID"))->asInteger(),
                                           clientSession().idEmpresa_DM, idCupom, produto,
                                           texto(DMServer->sdsProdutoResumo, "NCM_SH").remove(QLatin1Char('.')));
    }
    salesData().SelecionaCupomItem(salesData().cdsCupomFiscal->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
    Messages::information(QStringLiteral("NCM reajustados com sucesso!"));
}

void TfNFCupom::AjustarIDdosItens1Click()
{
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (!itens->active() || itens->isEmpty())
        return;
    const int idCupom = itens->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    // Runs on request the same renumbering that follows a deletion. The grid has to be read again
    // at once, since the ids it holds are the old ones.
    salesData().AjustarIDdoItem(idCupom);
    salesData().SelecionaCupomItem(idCupom);
}

void TfNFCupom::ImportarExplicacaoCFOP1Click()
{
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (lista->active() && !lista->isEmpty() && texto(lista, "VALIDADO").trimmed() == QStringLiteral("S")) {
        Messages::warning(kCupomValidado);
        return;
    }
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    ClientDataSet *cfop = taxData().cdsCFOP;
    const QString codigo = texto(cab, "ID_CFOP").trimmed();
    // The list already in memory is tried first, and the database is asked only when the code is
    // not in it.
    if (!cfop->active() || !cfop->locate(QStringLiteral("ID"), codigo)) {
        if (!taxData().SelecionaCFOP(codigo))
            return;
    }
    const QString explicacao = texto(cfop, "EXPLICACAO");
    // A field takes a value only while its dataset is in edit mode. The explanation replaces the
    // complementary text already there; it is not added to it.
    if (!cab->isEditing())
        cab->edit();
    cab->fieldByName(QStringLiteral("INFORMACOES_ADD_COMPLEMENTARES"))->setValue(explicacao);
    aplicarCabecalho();
    // SelecionaCFOP may have left cdsCFOP with a single code. The full list is loaded again
    // because the line entry searches it for the sale's CFOP and would otherwise miss the credit
    // and PIS/COFINS flags.
    taxData().SelecionaListaCFOP();
}

void TfNFCupom::TabDifalShow()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return;
    // The rows are loaded when the tab is opened; GridDifal is bound to the same dataset and shows
    // them without further work.
    invoicingData().SelecionaCupomItemDifal(cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger(),
                                       clientSession().idEmpresa_DM);
}

// --- the exchange line dialog ------------------------------------------------------------------------

void TfNFCupom::sbNovoItemClick()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    struct AoFim
    {
        TfNFCupom *f;
        ~AoFim()
        {
            // An exception that escapes a destructor ends the program, so the recalculation goes
            // through Handlers::run and not directly.
            Handlers::run([this] {
                f->SubTotalizaCupomAtual();
                f->CalcularImpostosItens();
            });
        }
    };
    if (texto(cab, "VALIDADO").trimmed() == QStringLiteral("S")) {
        Messages::warning(kCupomValidado);
        return;
    }
    // Created after the test for a closed sale, so such a sale is not recalculated. From here on
    // the totals and item taxes are worked out on every way out, and after the reload at the end,
    // so they include the exchanged line.
    AoFim aoFim{this};
    if (!ValidarCabecalhoCupom())
        return;
    const int idCupom = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    {
        TfNFCupomItem dialogo(this);
        // In spite of its name, NumeroItem carries the sale's number; the dialog's FormShow passes
        // it on as the sale when it opens the dataset.
        dialogo.NumeroItem = idCupom;
        dialogo.NomeCampoNumero = QStringLiteral("IDCUPOM");
        dialogo.NomeCampoPCusto = QStringLiteral("PRECOCUSTO");
        dialogo.NomeCampoQtd = QStringLiteral("QUANTIDADE");
        // An exchanged line brings goods back, so negative quantities must be let through; the
        // dialog itself refuses the others when saving.
        dialogo.bPodeQtdNegativa = true;
        ClientDataSet *forma = referenceLookups().cdsFormaPagamento;
        if (forma->active() && !forma->isEmpty()) {
            // The same precedence as in aplicarPercentualFormaPagamento: a form with both rates
            // shows its discount. The rate must be set before the dialog runs, because its
            // FormShow writes it again from the stored value.
            if (valor(forma, "DESCONTO") > 0)
                dialogo.mostrarTaxa(valor(forma, "DESCONTO"));
            else if (valor(forma, "ACRESCIMO") > 0)
                dialogo.mostrarTaxa(valor(forma, "ACRESCIMO"));
        }
        ModalRunner::exec(&dialogo);
    }
    // Reloads the lines whether the dialog was saved or not, before aoFim works out the totals.
    salesData().SelecionaCupomItem(idCupom);
}

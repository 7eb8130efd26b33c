// The quote's lines: the entry panel filled from a barcode and the payment form's rates, the
// stored line, deleting a line, the item dialog, the whole-quote discount or surcharge and the
// totals.
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "sales/quotes/Orcamento.h"

#include "core/Mensagem.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/SalesData.h"
#include "sales/quotes/OrcamentoCalculos.h"
#include "sales/quotes/Orcamento_Item.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

// Shared by the scan, the delete key, the new item button and the whole-quote discount.
const QString kValidado = QStringLiteral("Atenção...\rOrçamento válidado, não pode ser alterado.");

// This and valor read the dataset's current row, so the caller has to locate the record first.
QString texto(ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asString();
}

double valor(ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
}

} // namespace

void TfOrcamento::construirItem(QWidget *pai)
{
    // The quantity typed before a code with Insert shows beside the code; the line's total
    // may be typed, and gives the line its discount or surcharge.
    QGridLayout *g = construirPainelItem(
        pai, {QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"),
              true, [this] {
                  // Has to be created while the panel is being built: PanelItem is its parent, and
                  // the label is placed in the grid just below.
                  lblQuantidade = new QLabel(QStringLiteral("1"), PanelItem);
                  lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
                  lblQuantidade->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
              }});
    g->addWidget(new QLabel(QStringLiteral("Qtd."), PanelItem), 0, 2);
    g->addWidget(lblQuantidade, 1, 2);
    g->addWidget(labelDescricaoFornecedor, 1, 3, 1, 10);
    Handlers::onFocusOut(editItemQuantidade, [this] { editItemQuantidadeExit(); });
    // A scan and one key per item: Enter in the quantity (or Insert) records the line.
    Handlers::onEnter(editItemQuantidade, [this] { editItemQuantidadeKeyPress(); });
    // Both per-unit fields share a handler that keeps what was typed; the quantity's handler would
    // replace it with the payment form's rate.
    for (QLineEdit *e : {editValorDesconto, editValorAcrescimo})
        Handlers::onFocusOut(e, [this] { editItemValorItemExit(); });
}

// Also puts the quantity typed with Insert back to 1, so that it holds for one line only.
void TfOrcamento::limparEntradaItem()
{
    TfDocumentoVendaTela::limparEntradaItem();
    lblQuantidade->setText(QStringLiteral("1"));
}

void TfOrcamento::normalizarNCM()
{
    // Pads with zeros on the left: "1012100" becomes "01012100". An empty code becomes "00000000",
    // the value btGravarItemClick refuses, and one longer than eight characters stays as it is.
    QString ncm = editItemNCM->text().trimmed();
    if (ncm.isEmpty())
        ncm = QStringLiteral("0");
    editItemNCM->setText(ncm.rightJustified(8, QLatin1Char('0')));
}

// Turns the payment form's percentage into money per unit: 10 percent on a price of 50.00 shows
// 5.00. It writes at most one of the two fields and clears neither, so callers set both to zero
// beforehand.
void TfOrcamento::aplicarPercentualFormaPagamento()
{
    const double preco = numero(editItemValorItem);
    const double desconto = percentualForma("DESCONTO");
    const double acrescimo = percentualForma("ACRESCIMO");
    // A form with both rates gives only its discount.
    if (desconto > 0)
        mostrarNumero(editValorDesconto, preco * desconto / 100);
    else if (acrescimo > 0)
        mostrarNumero(editValorAcrescimo, preco * acrescimo / 100);
}

// --- entry ----------------------------------------------------------------------------------------------

void TfOrcamento::EdtCodigoBarraKeyPress()
{
    // A scan only fills the panel: product lookup, product data, quantity, the payment form's rate
    // and then the total. The line is stored later, from the quantity field or the record button.
    recusarSeFechado(kValidado);
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    ValidarCabecalhoOrcamento();
    // Searches by company and barcode together; the product found is left in cdsConsProduto, where
    // the steps below read it.
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, codigo})) {
        Messages::warning(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    if (texto(prod, "SERVICO") == QStringLiteral("S")) {
        Messages::warning(QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setFocus();
        abortSilently();
    }
    // False means that the stock check refused the product and has already told the user.
    if (!PreencherDadosItem())
        return;
    // The quantity typed with Insert before the barcode.
    editItemQuantidade->setText(lblQuantidade->text());
    // Needs the price and the zeroed amounts that PreencherDadosItem has just set, and must itself
    // run before the total is calculated.
    aplicarPercentualFormaPagamento();
    calcularTotalItem();
    editItemQuantidade->setFocus();
    editItemQuantidade->selectAll();
}

// Copies the product in cdsConsProduto to the panel. On a refusal only the description label has
// changed; the price, tax and NCM fields still hold their earlier contents.
bool TfOrcamento::PreencherDadosItem()
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + texto(prod, "DESCRICAOECF").trimmed()
                                      + QStringLiteral("  | Estoque: ") + Format::generalText(valor(prod, "ESTOQUE")));
    // Anything other than "S" in the setting forbids selling at zero or negative stock. The test
    // looks at the stock alone, not at the quantity wanted.
    if (texto(geral, "VENDER_COM_ESTOQUE_ZERO") != QStringLiteral("S") && valor(prod, "ESTOQUE") <= 0) {
        Messages::warning(QStringLiteral("Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."));
        EdtCodigoBarra->setFocus();
        return false;
    }
    // Clears amounts left by the previous product, because the payment form's rate may fill just
    // one of these fields or neither.
    mostrarNumero(editValorDesconto, 0);
    mostrarNumero(editValorAcrescimo, 0);
    mostrarNumero(editItemValorItem, valor(prod, "PRVENDA"));
    mostrarNumero(editItemAliqICMS, valor(prod, "PORCICMS"));
    // Without the dots, "1234.56.78" becomes "12345678", so the later padding to eight counts
    // digits only.
    editItemNCM->setText(texto(prod, "NCM_SH_1").remove(QLatin1Char('.')));
    editItemCST->setText(texto(prod, "CST").trimmed());
    mostrarNumero(editItemAliqIPI, valor(prod, "TAXA_IPI"));
    mostrarNumero(editItemAliqICMS_ST, valor(prod, "TAXA_ICMS_ST"));
    return true;
}

// The search only brings a barcode back to the entry field. The product data is loaded when that
// code is entered, through EdtCodigoBarraKeyPress.
void TfOrcamento::bbLocalizaProdutoClick()
{
    if (fechado()) {
        Messages::warning(QStringLiteral("Atenção... Orçamento válidado, não pode ser alterado."));
        abortSilently();
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    bool confirmou = false;
    {
        // The answer is copied out before the block ends, because the dialog is destroyed there.
        TfConsultaProduto consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (confirmou) {
        // A confirmed dialog can still leave no product, with the dataset closed or empty.
        if (!prod->active() || prod->isEmpty()) {
            EdtCodigoBarra->clear();
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        } else {
            labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + texto(prod, "DESCRICAOECF").trimmed());
            EdtCodigoBarra->setText(texto(prod, "CODBAR").trimmed());
            EdtCodigoBarra->setFocus();
        }
    }
    // Nothing later depends on this result set: both the entry and the recording look the product
    // up again by its barcode.
    prod->close();
}

// Recalculates the line for the new quantity. Both per-unit amounts are reset and taken again from
// the payment form, so a discount typed by hand before this point is replaced.
void TfOrcamento::editItemQuantidadeExit()
{
    // No barcode means no line in progress, so focus can leave the field without a check.
    if (EdtCodigoBarra->text().trimmed().isEmpty())
        return;
    normalizarNCM();
    mostrarNumero(editValorDesconto, 0);
    mostrarNumero(editValorAcrescimo, 0);
    aplicarPercentualFormaPagamento();
    calcularTotalItem();
    const double total = numero(editItemValorTotal);
    if (total <= 0 || total <= numero(editValorDesconto)) {
        Messages::warning(QStringLiteral("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
        abortSilently();
    }
}

// On an empty panel Enter just moves to the next field, as Tab would; with a barcode present it
// records the line.
void TfOrcamento::editItemQuantidadeKeyPress()
{
    if (EdtCodigoBarra->text().trimmed().isEmpty()) {
        focusNextPrevChild(true);
        return;
    }
    gravarItemDigitado();
}

void TfOrcamento::gravarItemDigitado()
{
    // Enter does not take the focus away, so the checks made on leaving the field are called here.
    // If they abort, the recording below is not reached.
    editItemQuantidadeExit();
    btGravarItemClick();
}

// Unlike the quantity's exit, this keeps the typed discount or surcharge and only recalculates the
// total from it.
void TfOrcamento::editItemValorItemExit()
{
    if (EdtCodigoBarra->text().trimmed().isEmpty())
        return;
    normalizarNCM();
    calcularTotalItem();
    const double total = numero(editItemValorTotal);
    if (total <= numero(editValorDesconto) || total <= 0) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rO valor do Desconto não pode ser maior ou igual ao Valor Total."));
        abortSilently();
    }
}

// Works backwards from a typed total to the per-unit amounts. With 2 units at 10.00 the base is
// 20.00: a total of 18.00 gives a discount of 1.00 each, and 23.00 a surcharge of 1.50 each.
void TfOrcamento::editItemValorTotalExit()
{
    if (EdtCodigoBarra->text().trimmed().isEmpty())
        return;
    const double total = numero(editItemValorTotal);
    if (total <= 0) {
        Messages::warning(QStringLiteral("Atenção...\rO Valor Total não pode ser menor ou igual a zero"));
        // Puts the calculated total back before aborting, so the refused value does not stay in
        // the field.
        calcularTotalItem();
        abortSilently();
    }
    const double q = numero(editItemQuantidade);
    const double base = q * numero(editItemValorItem);
    // The quantity is tested because it is the divisor in both branches.
    if (q > 0 && total < base) {
        mostrarNumero(editValorDesconto, (base - total) / q);
        mostrarNumero(editValorAcrescimo, 0);
    } else if (q > 0 && total > base) {
        mostrarNumero(editValorDesconto, 0);
        mostrarNumero(editValorAcrescimo, (total - base) / q);
    }
    // The stored line is built from the per-unit amounts, so the total shown is calculated from
    // them again.
    calcularTotalItem();
    btGravarItem->setFocus();
}

void TfOrcamento::btGravarItemClick()
{
    // A second click while the line is being recorded would add it twice.
    btGravarItem->setEnabled(false);
    // The destructor enables the button again on each way out, early returns and aborts included.
    struct Reativa
    {
        QPushButton *b;
        ~Reativa() { b->setEnabled(true); }
    } reativa{btGravarItem};
    recusarSeFechado(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
    // Runs before the test below, so that a blank NCM arrives there as "00000000" and is refused.
    normalizarNCM();
    const QString ncm = editItemNCM->text().trimmed();
    if (EdtCodigoBarra->text().trimmed().isEmpty())
        return;
    if (ncm.isEmpty() || ncm == QStringLiteral("00000000")) {
        Messages::warning(QStringLiteral("Atenção...\rO NCM deve ser preenchio no Produto, para evitar possíveis "
                                         "problemas com a NFe."));
        abortSilently();
    }
    IncluirItemOrcamento();
}

// Stores the line typed in the panel. Price and cost come from a fresh product lookup, while the
// panel supplies the barcode, the quantity and the per-unit discount or surcharge.
void TfOrcamento::IncluirItemOrcamento()
{
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    ValidarCabecalhoOrcamento();
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, codigo})) {
        Messages::warning(QStringLiteral("Atenção... código de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    const double preco = valor(prod, "PRVENDA");
    // Here the entry is cleared, as the product cannot be sold until its registration changes; a
    // code not found stays in the field to be corrected.
    if (preco <= 0) {
        Messages::warning(QStringLiteral("Atenção...\rO Preço de Venda deve ser maior que zero, verifique no "
                                         "cadastro de produtos."));
        EdtCodigoBarra->clear();
        lblQuantidade->setText(QStringLiteral("1"));
        EdtCodigoBarra->setFocus();
        abortSilently();
    }
    const int idOrcamento = idAtual();
    // Lines are numbered within the quote: with 4 as the highest number the new line gets 5, and 0
    // means that the quote has no lines yet.
    const int n = salesData().SelecionaOrcamentoItemMax(idOrcamento);
    // The quote exists in the database before its first line.
    if (n == 0 && emEdicao())
        aplicarCabecalho();
    // Stays at zero when the tax table is closed or does not hold the workstation's ICMS id.
    double icms = 0;
    ClientDataSet *tabIcms = taxData().cdsICMS;
    if (tabIcms->active() && tabIcms->locate(QStringLiteral("ID"), ini_ID_ICMS.toInt()))
        icms = valor(tabIcms, "PORCICMS");
    // Only whole units are stored: 2.7 is recorded as 2. The rates below use this same quantity.
    const double q = std::floor(numero(editItemQuantidade));
    ClientDataSet *itens = salesData().cdsOrcamento_Item;
    if (!itens->active())
        itens->open();
    itens->append();
    // The discount and surcharge are stored as percentages, not money: 1.50 off a price of 10.00
    // goes into TAXADESCONTO as 15.
    auto set = [itens](const char *nome, const QVariant &v) { itens->fieldByName(QString::fromLatin1(nome))->setValue(v); };
    set("ID", n + 1);
    set("ID_ORCAMENTO", idOrcamento);
    set("ID_PRODUTO", prod->fieldByName(QStringLiteral("ID"))->asInteger());
    set("PRECO", std::round(preco * 100) / 100);
    set("PRECOCUSTO", valor(prod, "PRCUSTO"));
    set("QUANTIDADE", q);
    set("TAXADESCONTO", OrcamentoCalculos::TaxaDaLinha(numero(editValorDesconto), q, preco));
    set("TAXAACRESCIMO", OrcamentoCalculos::TaxaDaLinha(numero(editValorAcrescimo), q, preco));
    set("ICMS", icms);
    for (const char *zero : {"IPI", "ISS", "PIS", "COFINS"})
        set(zero, 0);
    itens->post();
    // applyUpdates returns the number of errors. Aborting here leaves the panel filled, so the
    // entry is not lost.
    if (itens->applyUpdates(0) > 0)
        abortSilently();
    // The order matters: the totals are summed from the reloaded lines, then saved, and only then
    // is the panel emptied for the next scan.
    salesData().SelecionaOrcamentoItem(idOrcamento);
    SubTotalizaCupomAtual();
    GravarTotais();
    limparEntradaItem();
    EdtCodigoBarra->setFocus();
}

void TfOrcamento::GridItensKeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    // A disabled header panel means the quote is not being edited, so Delete does nothing.
    if (!pnlCabecalho->isEnabled())
        abortSilently();
    recusarSeFechado(kValidado);
    const int idOrcamento = idAtual();
    // The callback receives the number of the selected line; the quote's id completes the key, and
    // the user's id goes along with the deletion.
    excluirItemSelecionado(salesData().cdsOrcamentoItemRel, idOrcamento, [idOrcamento](int linha) {
        salesData().ExcluirRegOrcamentoItem(linha, idOrcamento, clientSession().IDUsuario);
    });
}

void TfOrcamento::sbNovoItemClick()
{
    recusarSeFechado(kValidado);
    // The totals are recalculated and saved on each way out of this method, even when the header
    // check aborts. It is declared after the closed test, so a closed quote is not rewritten. An
    // exception escaping a destructor would end the program, and the work goes through
    // Handlers::run.
    struct AoFim
    {
        TfOrcamento *f;
        ~AoFim()
        {
            Handlers::run([this] {
                f->SubTotalizaCupomAtual();
                f->GravarTotais();
            });
        }
    } aoFim{this};
    ValidarCabecalhoOrcamento();
    AbrirItemOrcamento();
}

// Enters a line through the item dialog instead of the scan panel. The totals are left to the
// caller, as sbNovoItemClick does on its way out.
void TfOrcamento::AbrirItemOrcamento()
{
    const int idOrcamento = idAtual();
    // The dialog writes lines that point to this quote, so a new quote's header is saved before
    // the first one.
    if (salesData().SelecionaOrcamentoItemMax(idOrcamento) == 0 && emEdicao())
        aplicarCabecalho();
    {
        TfOrcamento_Item dialogo(this);
        dialogo.NumeroItem = idOrcamento;
        // The quote's key goes into the line's quote column; the line number is the dialog's own.
        dialogo.NomeCampoNumero = QStringLiteral("ID_ORCAMENTO");
        dialogo.NomeCampoPCusto = QStringLiteral("PRECOCUSTO");
        dialogo.NomeCampoQtd = QStringLiteral("QUANTIDADE");
        ClientDataSet *tabIcms = taxData().cdsICMS;
        if (tabIcms->active() && tabIcms->locate(QStringLiteral("ID"), ini_ID_ICMS.toInt()))
            dialogo.dAliqICMSLinha = valor(tabIcms, "PORCICMS");
        // The dialog takes the payment form's rate as a percentage, 5 shown as 5.00, where the
        // scan panel converts it to money per unit.
        const double desconto = percentualForma("DESCONTO");
        const double acrescimo = percentualForma("ACRESCIMO");
        if (desconto > 0)
            dialogo.edtDescAcresc->setText(Format::formatFloat(QStringLiteral("0.00"), desconto));
        if (acrescimo > 0)
            dialogo.edtDescAcresc->setText(Format::formatFloat(QStringLiteral("0.00"), acrescimo));
        ModalRunner::exec(&dialogo);
    }
    // Reloads the lines so that the one added in the dialog is there when the totals are summed.
    salesData().SelecionaOrcamentoItem(idOrcamento);
}

// --- whole-quote discount or surcharge ----------------------------------------------------------------

void TfOrcamento::sbDescAcrescClick()
{
    recusarSeFechado(kValidado);
    ValidarCabecalhoOrcamento();
    AplicarDescontoAcrescimo();
}

void TfOrcamento::AplicarDescontoAcrescimo()
{
    // Repeats the closed test of sbDescAcrescClick because this method is public and can be called
    // without the button.
    if (fechado()) {
        Messages::warning(QStringLiteral("Atenção... Orçamento válidado, não pode ser alterado."));
        abortSilently();
    }
    // Not a recursive call: the name differs in its first letter, and this is the inherited
    // routine, given the quote's own message.
    aplicarDescontoAcrescimo(QStringLiteral("Atenção... sub-total do Orçamento menor ou igual a Zero (0) ."));
}

// --- totals ----------------------------------------------------------------------------------------------

void TfOrcamento::SubTotalizaCupomAtual()
{
    // Sums the lines as loaded in memory, so after a change they must be selected again before
    // this runs. A closed dataset gives an empty list and a gross of zero.
    ClientDataSet *itens = salesData().cdsOrcamentoItemRel;
    QList<OrcamentoCalculos::Linha> linhas;
    if (itens->active()) {
        for (int r = 0; r < itens->recordCount(); ++r) {
            auto v = [&](const char *nome) {
                return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
            };
            // Just the five values that Totalizar reads are filled; the other fields keep their
            // defaults.
            OrcamentoCalculos::Linha l;
            l.quantidade = v("QUANTIDADE");
            l.preco = v("PRECO");
            l.precoCusto = v("PRECOCUSTO");
            l.taxaDesconto = v("TAXADESCONTO");
            l.taxaAcrescimo = v("TAXAACRESCIMO");
            linhas.append(l);
        }
    }
    // The whole-quote discount and surcharge come from the header and act on the net, after the
    // lines' own rates.
    const auto t = OrcamentoCalculos::Totalizar(linhas, descontoCabecalho(), acrescimoCabecalho());
    mostrarTotais(t.pecas, t.bruto, t.liquido, QStringLiteral("0.00"), QStringLiteral("%"));
    LMargem->setText(Format::formatFloat(QStringLiteral("0.00"), t.margem) + QStringLiteral(" %"));
    // A quote without lines selects the payments of id 0 instead of its own.
    const int id = itens->active() && !itens->isEmpty() ? idAtual() : 0;
    salesData().SelecionaOrcamentoPagamentos(id);
}

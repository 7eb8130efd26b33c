// The order's lines: the entry panel filled from a barcode, the payment condition's or the VIP
// scheme's rates, the stored line, deleting a line, a line's kind, the whole-order discount or
// surcharge and the totals.
#include "products/registry/ProductsData.h"
#include "sales/serviceorders/CadOrdemServico.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/SalesData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Shared by the barcode entry, the line deletion, the line's kind and the whole-order discount.
// The product search and the save button pass wordings of their own.
const QString kValidado = QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser alterado.");

// Reads the dataset's current record and returns the text untrimmed, so callers that compare or
// show it trim it themselves.
QString texto(ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asString();
}

double valor(ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
}

// Rounds to cents, halves going away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
double arred2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Looks the barcode up within the session's company only. After a true result the callers read the
// product from productsData().cdsConsProduto, so that dataset must not be reselected or closed in
// between.
bool localizarProduto(const QString &codigo)
{
    return productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                            {clientSession().idEmpresa_DM, codigo});
}

} // namespace

void TfCadOrdemServico::construirItem(QWidget *pai)
{
    // The line's total follows its price and rates; the service's own description is typed
    // after the CFOP.
    QGridLayout *g = construirPainelItem(pai, {QString(), false, [this] {
                                                   // The box is made inside the callback, which must
                                                   // have run by the time construirPainelItem returns:
                                                   // the grid placement and the focus handler below
                                                   // already use the pointer.
                                                   edtDescricaoServico = new QLineEdit(PanelItem);
                                                   edtDescricaoServico->setObjectName(
                                                       QStringLiteral("edtDescricaoServico"));
                                                   edtDescricaoServico->setMaxLength(244);
                                               }});
    editItemValorIPI->setReadOnly(true);
    editItemNCM->setMaxLength(8);
    editItemCST->setMaxLength(3);
    // Both share row 1: the label takes columns 2 to 6 and the description columns 7 to 12, so
    // widening one means moving the other.
    g->addWidget(labelDescricaoFornecedor, 1, 2, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Descrição do Serviço"), PanelItem), 0, 7, 1, 3);
    g->addWidget(edtDescricaoServico, 1, 7, 1, 6);
    // A refused quantity, discount or surcharge keeps the focus in its box, to be corrected
    // there; moving on would let the next box's leaving repeat the same warning. Not when the
    // price is nothing: the fault is then the price's, whose box must stay reachable.
    for (QLineEdit *e : {editItemQuantidade, editValorDesconto, editValorAcrescimo})
        Handlers::onFocusOut(e, [this, e] {
            // The flag is tested first because setFocus takes the focus from another box, and that
            // box's own leaving would otherwise run the check again. A true result from
            // Handlers::run ends the handler with nothing to correct.
            if (m_devolvendoFoco || Handlers::run([this] { editItemQuantidadeExit(); })
                || numero(editItemValorItem) <= 0)
                return;
            m_devolvendoFoco = true;
            e->setFocus();
            m_devolvendoFoco = false;
        });
    Handlers::onFocusOut(edtDescricaoServico, [this] { edtDescricaoServicoExit(); });
}

// The description box is built by this class in construirItem, so it is cleared here, next to the
// base's own clearing.
void TfCadOrdemServico::limparEntradaItem()
{
    TfDocumentoVendaTela::limparEntradaItem();
    edtDescricaoServico->clear();
}

// Brings the code to eight characters with zeros on the left: an empty box becomes 00000000 and
// 1012100 becomes 01012100. Text that is not a number is padded the same way, 12AB giving
// 000012AB, and is not refused.
void TfCadOrdemServico::normalizarNCM()
{
    QString ncm = editItemNCM->text().trimmed();
    if (ncm.isEmpty())
        ncm = QStringLiteral("0");
    bool ok = false;
    const qlonglong n = ncm.toLongLong(&ok);
    editItemNCM->setText(ok ? QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) : ncm.rightJustified(8, QLatin1Char('0')));
}

// --- entry ----------------------------------------------------------------------------------------------

void TfCadOrdemServico::EdtCodigoBarraKeyPress()
{
    // The refusal stands before the lookup, so that a closed order is turned down before any box
    // of the panel is filled.
    recusarSeFechado(kValidado);
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    VerificarCamposObrigatorios();
    if (!localizarProduto(codigo)) {
        Messages::warning(QStringLiteral("Atenção... código de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    labelDescricaoFornecedor->setText(QStringLiteral("Serviço: ") + texto(prod, "DESCRICAOECF").trimmed());
    const double preco = valor(prod, "PRVENDA");
    // The discount and surcharge boxes hold amounts per unit: a price of 80.00 at 5 % gives 4.00.
    // IncluirItem multiplies them by the quantity when it stores the line.
    double desconto = preco * percentualForma("DESCONTO") / 100.0;
    // A VIP customer takes the product's rate of the customer's scheme instead.
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    if (cli->active() && !cli->isEmpty() && texto(cli, "VIP").trimmed() == QStringLiteral("S")) {
        // Reset before the search, so a VIP customer whose scheme has no rate for this product
        // gets no discount at all and does not fall back to the payment condition's. The surcharge
        // below still comes from the condition.
        desconto = 0;
        if (salesData().SelecionarDescontoVIPProdDescontoID(prod->fieldByName(QStringLiteral("ID"))->asInteger(),
                                                            cli->fieldByName(QStringLiteral("ID_DESCONTO_VIP"))->asInteger()))
            desconto = preco / 100.0 * valor(salesData().cdsConsProdutoDescontoVIP, "DESCONTO");
    }
    const double acrescimo = preco * percentualForma("ACRESCIMO") / 100.0;
    mostrarNumero(editItemValorItem, preco);
    mostrarNumero(editValorDesconto, desconto);
    mostrarNumero(editValorAcrescimo, acrescimo);
    mostrarNumero(editItemAliqICMS, valor(prod, "PORCICMS"));
    // The dots go first because the box holds eight characters: 8708.99.90 would be cut short,
    // while 87089990 fits.
    editItemNCM->setText(texto(prod, "NCM_SH_1").remove(QLatin1Char('.')).trimmed());
    editItemCST->setText(texto(prod, "CST").trimmed());
    mostrarNumero(editItemAliqIPI, valor(prod, "TAXA_IPI"));
    mostrarNumero(editItemAliqICMS_ST, valor(prod, "TAXA_ICMS_ST"));
    // The quantity has to be in its box before calcularTotalItem works out the line. It is
    // selected afterwards, so that typing replaces the 1.
    editItemQuantidade->setText(QStringLiteral("1"));
    calcularTotalItem();
    editItemQuantidade->setFocus();
    editItemQuantidade->selectAll();
}

// Carries only the barcode of the chosen service into the entry box and leaves the focus there.
// Prices and rates are filled later by EdtCodigoBarraKeyPress, which looks the product up again.
void TfCadOrdemServico::bbLocalizaProdutoClick()
{
    recusarSeFechado(QStringLiteral("Atenção...\rOrdem de Serviço válidado, não pode ser alterado."));
    ClientDataSet *prod = productsData().cdsConsProduto;
    bool confirmou = false;
    {
        // The dialog lives only inside this block, so its answer is copied out before it is
        // destroyed and before the focus is moved.
        TfConsultaProduto consulta(this);
        consulta.bSomenteServicos = true;
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (confirmou) {
        if (!prod->active() || prod->isEmpty()) {
            EdtCodigoBarra->clear();
            EdtCodigoBarra->setFocus();
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        } else {
            labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ")
                                              + prod->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString().trimmed());
            EdtCodigoBarra->setText(texto(prod, "CODBAR").trimmed());
            EdtCodigoBarra->setFocus();
        }
    } else {
        EdtCodigoBarra->setFocus();
    }
    // Reached whether the search was confirmed, empty or left. Closing is harmless to the entry,
    // since the barcode handler and IncluirItem each make their own lookup before reading this
    // dataset.
    prod->close();
}

// Runs when the quantity, discount or surcharge box is left. Without a barcode no line is being
// entered, and leaving the boxes stays silent. A refusal aborts, which is how the handler in
// construirItem learns that it must give the focus back.
void TfCadOrdemServico::editItemQuantidadeExit()
{
    if (EdtCodigoBarra->text().trimmed().isEmpty())
        return;
    normalizarNCM();
    calcularTotalItem();
    // The line must stay above its own discount, and above nothing.
    const double total = numero(editItemValorTotal);
    // The discount box is per unit, so it is multiplied first: quantity 3 with 10.00 off each
    // makes 30.00, and a line total of 30.00 or less is refused.
    const double descontoLinha = numero(editItemQuantidade) * numero(editValorDesconto);
    if (total <= descontoLinha || total <= 0) {
        Messages::warning(QStringLiteral("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
        abortSilently();
    }
}

void TfCadOrdemServico::editItemValorTotalExit()
{
    // A disabled widget takes no focus in Qt, so the move to the description is made only while
    // the panel accepts input.
    if (PanelItem->isEnabled())
        edtDescricaoServico->setFocus();
}

void TfCadOrdemServico::edtDescricaoServicoExit()
{
    if (PanelItem->isEnabled() && edtDescricaoServico->hasFocus())
        btGravarItem->setFocus();
}

void TfCadOrdemServico::btGravarItemClick()
{
    btGravarItem->setEnabled(false);
    // The button stays disabled while the line is being stored, so a second click cannot add it
    // twice. The destructor enables it again on every way out, including an abort from the checks
    // or from IncluirItem.
    struct Reativa
    {
        QPushButton *b;
        ~Reativa() { b->setEnabled(true); }
    } reativa{btGravarItem};
    recusarSeFechado(QStringLiteral("Atenção... Cupom válidado, não pode ser alterado."));
    IncluirItem();
}

// Stores the panel as a new line. The product is looked up again, and its ID and cost come from
// that lookup, while price, rates and quantity come from the boxes as the user left them.
void TfCadOrdemServico::IncluirItem()
{
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    VerificarCamposObrigatorios();
    if (!localizarProduto(codigo)) {
        Messages::warning(QStringLiteral("Atenção... código de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ")
                                      + prod->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString().trimmed());
    // Ends in abortSilently, so the two calls below need no return after them: nothing further
    // down runs with a price of zero.
    auto recusarPreco = [this] {
        Messages::warning(QStringLiteral("Atenção... o Preço de Venda deve ser maior que zero, verifique no "
                                         "cadastro de produtos."));
        EdtCodigoBarra->clear();
        editItemQuantidade->setText(QStringLiteral("1"));
        EdtCodigoBarra->setFocus();
        abortSilently();
    };
    // The registered price is tested even when the user typed another one on screen; both must be
    // above zero.
    if (valor(prod, "PRVENDA") <= 0)
        recusarPreco();
    // The price on screen is the line's (it may have been edited): 0 would make the rates divide by 0.
    const double preco = arred2(numero(editItemValorItem));
    if (preco <= 0)
        recusarPreco();
    // Worked out again before the boxes are read, so the stored figures do not depend on a box
    // having been left first.
    normalizarNCM();
    calcularTotalItem();
    const double q = numero(editItemQuantidade);
    const double dUnit = numero(editValorDesconto);
    const double aUnit = numero(editValorAcrescimo);
    const double total = numero(editItemValorTotal);
    // Repeats the rule of editItemQuantidadeExit and also refuses a quantity of zero or less,
    // since the rates below divide by price times quantity.
    if (q <= 0 || total <= 0 || total <= q * dUnit) {
        Messages::warning(QStringLiteral("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
        editItemQuantidade->setFocus();
        abortSilently();
    }
    const int idOS = idAtual();
    // The new line is numbered n + 1, so 0 here means that this is the order's first line.
    const int n = salesData().SelecionaOrdemServicoItemMax(idOS);
    // The order exists in the database before its first line.
    if (n == 0 && emEdicao())
        aplicarCabecalho();
    ClientDataSet *itens = salesData().cdsOrdemServicoItem;
    if (!itens->active())
        salesData().SelecionaOrdemServicoItemID_OS(idOS);
    itens->setFiltered(false);
    itens->append();
    // Writes into the record just appended, so it is of use only between append and post. Unit
    // amounts become line amounts on the way: quantity 3, price 50.00 and 5.00 off each store
    // VALORDESCONTO 15.00 and TAXADESCONTO 10.00, that is 15 / 150 * 100.
    auto set = [itens](const char *nome, const QVariant &v) { itens->fieldByName(QString::fromLatin1(nome))->setValue(v); };
    const double icms = numero(editItemAliqICMS);
    set("ID", n + 1);
    set("ID_EMPRESA", clientSession().idEmpresa_DM);
    set("IDOS", idOS);
    set("ID_PRODUTO", prod->fieldByName(QStringLiteral("ID"))->asInteger());
    set("PRECO", preco);
    set("PRECOCUSTO", valor(prod, "PRCUSTO"));
    set("QUANTIDADE", q);
    set("TAXADESCONTO", arred2(q * dUnit / (preco * q) * 100.0));
    set("VALORDESCONTO", q * dUnit);
    set("TAXAACRESCIMO", arred2(q * aUnit / (preco * q) * 100.0));
    set("VALORACRESCIMO", q * aUnit);
    set("VALORTOTAL", total);
    set("ICMS", icms);
    set("IPI", numero(editItemAliqIPI));
    // Taxes that this entry does not work out are stored as 0 and not left null.
    for (const char *zero : {"ISS", "PIS", "COFINS", "VALOR_ICMS_ST", "VALOR_PIS", "VALOR_COFINS", "VALOR_ISS"})
        set(zero, 0);
    set("DESCRICAOSERVICO", edtDescricaoServico->text().trimmed());
    set("BASE_ICMS", total);
    set("VALOR_ICMS", total * icms / 100.0);
    set("VALOR_IPI", numero(editItemValorIPI));
    set("TAXA_ICMS_ST", numero(editItemAliqICMS_ST));
    set("CST", editItemCST->text().trimmed());
    set("NCM", editItemNCM->text().trimmed());
    set("TIPOITEM", 1);
    itens->post();
    // A failed row is taken out of the pending changes, or the next attempt would send it along
    // again. The panel is not cleared on this path, so the user can retry without typing the line
    // anew.
    if (itens->applyUpdates(0) > 0) {
        itens->cancelUpdates();
        Messages::warning(QStringLiteral("Atenção...\rO Item não foi gravado. Tente novamente."));
        abortSilently();
    }
    // The selections come before the totals because SubTotalizaCupomAtual adds up loaded rows, not
    // the panel: summed earlier, the new line would be missing.
    salesData().SelecionaOrdemServicoItemID_OS(idOS);
    salesData().SelecionaOrdemServicoItem(idOS);
    SubTotalizaCupomAtual();
    GravarTotais();
    limparEntradaItem();
    EdtCodigoBarra->setFocus();
}

void TfCadOrdemServico::GridItensKeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    if (!pnlCabecalho->isEnabled())
        return;
    recusarSeFechado(kValidado);
    const int idOS = DBEditID->text().trimmed().toInt();
    // The lambda does the deletion itself for the line number it is handed. The order's number is
    // captured by value, so it stays the one read when the key was pressed.
    excluirItemSelecionado(salesData().cdsOrdemServicoItemRel, idOS, [idOS](int linha) {
        salesData().ExcluirRegOrdemServicoItem(linha, idOS, clientSession().IDUsuario);
    });
}

// A kind of 2 marks the current line as a review and any other value as a service; the two actions
// below pass 2 and 1.
void TfCadOrdemServico::definirTipoItem(int tipo)
{
    ClientDataSet *lista = salesData().cdsOrdemServicoRel;
    ClientDataSet *itens = salesData().cdsOrdemServicoItemRel;
    // On the list page no order is being edited, so the one under the list's cursor is loaded
    // before the closed check and before its lines are read.
    if (!emEdicao() && lista->active() && !lista->isEmpty() && Paginas->currentWidget() == pagConsulta)
        salesData().SelecionaOrdemServicoID(lista->fieldByName(QStringLiteral("ID"))->asInteger());
    recusarSeFechado(kValidado);
    if (!itens->active() || itens->isEmpty())
        return;
    // The four keys are read from the lines' current record, so the change applies to the line
    // selected at this moment.
    auto i = [itens](const char *c) { return itens->fieldByName(QString::fromLatin1(c))->asInteger(); };
    const bool ok = tipo == 2 ? salesData().DefinirItemComoRevisao(i("ID"), i("IDOS"), i("ID_EMPRESA"), i("ID_PRODUTO"))
                              : salesData().DefinirItemComoServico(i("ID"), i("IDOS"), i("ID_EMPRESA"), i("ID_PRODUTO"));
    if (!ok) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro foi alterado."));
        return;
    }
    Messages::information(tipo == 2 ? QStringLiteral("Item definido como Revisão com sucesso!")
                                    : QStringLiteral("Item definido como Serviço com sucesso!"));
}

void TfCadOrdemServico::acRevisaoExecute()
{
    definirTipoItem(2);
}

void TfCadOrdemServico::acServicoExecute()
{
    definirTipoItem(1);
}

// --- whole-order discount or surcharge ----------------------------------------------------------------

void TfCadOrdemServico::sbDescAcrescClick()
{
    recusarSeFechado(kValidado);
    VerificarCamposObrigatorios();
    DescontoAcrescimo();
}

void TfCadOrdemServico::DescontoAcrescimo()
{
    // Checked here as well as in the button's handler, so the rule also holds when this method is
    // called directly.
    recusarSeFechado(kValidado);
    aplicarDescontoAcrescimo(QStringLiteral("Atenção... sub-total da Ordem de Serviço menor ou igual a Zero (0) ."));
}

// --- totals ----------------------------------------------------------------------------------------------

void TfCadOrdemServico::SubTotalizaCupomAtual()
{
    // Works only on the rows already loaded. They are read by index through valueAt, which leaves
    // the selected line of the grid where it is; an inactive dataset gives totals of zero.
    ClientDataSet *itens = salesData().cdsOrdemServicoItemRel;
    double pecas = 0, troca = 0, custo = 0, bruto = 0;
    if (itens->active()) {
        for (int r = 0; r < itens->recordCount(); ++r) {
            auto v = [&](const char *nome) {
                return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
            };
            const double q = v("QUANTIDADE");
            const double preco = v("PRECO");
            pecas += q;
            if (q < 0) {
                // Lines with a negative quantity are also summed apart, at their net unit price:
                // -2 at 50.00 with a 10 % discount rate adds -90.00. The label shows 90.00, while
                // vValorTroca keeps the sign.
                const double unit = v("TAXAACRESCIMO") > 0 ? preco + arred2(preco * v("TAXAACRESCIMO") / 100.0)
                                                           : preco - arred2(preco * v("TAXADESCONTO") / 100.0);
                troca += q * unit;
            }
            custo += q * v("PRECOCUSTO");
            // These are amounts for the whole line, and a surcharge excludes the discount: 2 at
            // 50.00 gives 110.00 with a surcharge of 10.00, or 90.00 with a discount of 10.00. The
            // closing in FechamentoOS.cpp sums the lines by the same rule to compare them with
            // TOTALBRUTO, so both must change together.
            bruto += v("VALORACRESCIMO") > 0 ? q * preco + v("VALORACRESCIMO") : q * preco - v("VALORDESCONTO");
        }
    }
    // Rounded once after the whole sum, not line by line.
    bruto = arred2(bruto);
    custo = arred2(custo);
    const double total = bruto - descontoCabecalho() + acrescimoCabecalho();
    mostrarTotais(pecas, bruto, total, QStringLiteral("0.00%"), QString());
    lblTroca->setText(Format::formatFloat(QStringLiteral("R$ #,##0.00"), std::abs(troca)));
    vValorTroca = troca;
    // A total of 150.00 over a cost of 100.00 shows 50.00. Without a cost the margin is shown as 0
    // and nothing is divided.
    const double margem = custo > 0 ? arred2((total / custo - 1.0) * 100.0) : 0;
    LMargem->setText(Format::formatFloat(QStringLiteral("0.00"), std::isfinite(margem) ? margem : 0) + QStringLiteral(" %"));
    // With no lines loaded the payments are selected for order 0, so they are refreshed in that
    // case too.
    const int id = itens->active() && !itens->isEmpty()
                       ? itens->fieldByName(QStringLiteral("IDOS"))->asInteger()
                       : 0;
    salesData().SelecionaOSPagamentos(id);
}

// The product registry's prices and taxes: the sale price suggested from the margin, the
// mark-ups and the discount simulations of the additional-information tab, the VIP-class
// discounts, and the tax-situation codes with the regime of the issuing company.
#include "products/registry/CadProduto.h"
#include "core/ScreenRights.h"

#include "products/registry/IntegraWeb_Korva_NCM.h"

#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "data/ClientSession.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductPricing.h"
#include "products/registry/ProductTaxCode.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "products/registry/ProductOffers.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ProductPricing;

// --- prices and margins ------------------------------------------------------------------------------

void TfCadProduto::AplicarMargemParaVenda()
{
    // Stays empty when neither source below supplies a margin. precoVendaSugerido then receives an
    // empty optional, which is not the same as a margin of 0.
    std::optional<double> margem;
    if (configuracao(QStringLiteral("USARMARGEMSUBSETOR")) == QLatin1String("N")) {
        margem = numero(configuracao(QStringLiteral("PRODUTO_MARGEM_PARA_VENDA")));
    } else {
        // The margin of the sub-sector the screen last selected.
        ClientDataSet *sub = DMServer->sdsProdutoSubSetorCons;
        // The dataset is shared, so it may be closed or hold no row here. Reading the field only
        // when there is a row keeps a missing sub-sector from passing for a margin of 0.
        if (sub->active() && !sub->isEmpty())
            margem = sub->fieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"))->asFloat();
    }
    const std::optional<double> compra = numero(edtEstoquePRCompra->text());
    const std::optional<double> sugestao = precoVendaSugerido(edtEstoquePRCompra->text(), margem);
    ClientDataSet *p = produto();
    // PRVENDA is written only while the record is in edit state. On a record merely being viewed,
    // neither the field nor the price box changes, though the suggestion was worked out.
    if (sugestao && p->isEditing()) {
        p->fieldByName(QStringLiteral("PRVENDA"))->setAsFloat(*sugestao);
        // The suggestion is also the company's sale price while none is given, so the save
        // keeps it.
        if (!(numero(edtEstoquePRVenda->text()).value_or(0) > 0))
            edtEstoquePRVenda->setText(textoPreco(*sugestao));
    }
    // Without a suggestion or a non-zero purchase price there is nothing to base a mark-up on, so
    // both boxes go to zero instead of keeping the figures of earlier input.
    if (!sugestao || !compra || *compra == 0) {
        edtMargem->setText(textoPercentual(0));
        edtMargemCusto->setText(textoPercentual(0));
    }
}

void TfCadProduto::CalcularMargemParaVenda()
{
    // The mark-ups come from the texts in the boxes, not from the record, so unsaved typing
    // counts. m.base is kept for the discount simulations further down.
    const Markups m = markups(edtEstoquePRVenda->text(), edtEstoquePRCompra->text(),
                              edtEstoquePRCusto->text());
    edtMargem->setText(m.margem);
    edtMargemCusto->setText(m.margemCusto);
    ClientDataSet *p = produto();
    // A record being inserted can sit in a dataset that still counts as empty, so the edit state
    // also allows the read. With no current record the price is taken as 0.
    const double precoVenda =
        p->active() && (!p->isEmpty() || p->isEditing())
            ? p->fieldByName(QStringLiteral("PRVENDA"))->asFloat()
            : 0;
    for (QLabel *l : {DBTextPrecoVenda, DBTextPrecoVendaCOMERCIAL, DBTextPrecoVendaCOMERCIALAPrazo})
        l->setText(textoMoeda(precoVenda));
    const QString custo = edtEstoquePRCusto->text();

    struct Grupo
    {
        QLineEdit *desconto;
        QLabel *preco, *diferenca, *margem, *diferencaMarkups;
        bool zeroDeixaComoEsta; // the commercial groups keep their labels for a discount "0"
    };
    // Each row ties one discount box to the four labels it feeds, so the VIP, cash and term
    // simulations share one loop. Only the VIP row has the flag off: a VIP discount of "0" is
    // simulated like any other.
    const Grupo grupos[] = {
        {DBEditDescontoVip, lblPrecoVIP, lblDifPrVendaVsVip, lblMargemVIP, lblDiferencaMarkups,
         false},
        {DBEDescontoAVista, lblPrecoCOMERCIAL, lblDifPrVendaVsCOMERCIAL, lblMargemCOMERCIAL,
         lblDiferencaMarkupsCOMERCIAL, true},
        {DBEDescontoAPrazo, lblPrecoCOMERCIALAPRazo, lblDifPrVendaVsCOMERCIALAPrazo,
         lblMargemCOMERCIALAPrazo, lblDiferencaMarkupsCOMERCIALAPrazo, true},
    };
    for (const Grupo &g : grupos) {
        const QString texto = g.desconto->text();
        if (g.zeroDeixaComoEsta && texto == QLatin1String("0"))
            continue;
        // The labels are reset before the discount is examined, so an empty or non-numeric text
        // leaves "0" on them and not the result of an earlier discount.
        for (QLabel *l : {g.preco, g.diferenca, g.margem, g.diferencaMarkups})
            l->setText(QStringLiteral("0"));
        if (texto.isEmpty())
            continue;
        const std::optional<double> desconto = numero(texto);
        if (!desconto)
            continue;
        const Simulacao s = simular(precoVenda, *desconto, custo, m.base);
        g.preco->setText(s.preco);
        g.diferenca->setText(s.diferenca);
        g.margem->setText(s.margem);
        g.diferencaMarkups->setText(s.diferencaMarkups);
    }
    // Must come after the loop, which has just refreshed lblPrecoVIP. SpeedButton2Click goes the
    // other way, from this box back to a discount.
    edtValorVip->setText(valorVip(lblPrecoVIP->text()));
}

void TfCadProduto::DBEditPrecoCompraExit()
{
    // A sale price above zero is left alone; an empty, zero or unreadable one gets the suggestion.
    // This runs first because the calculation below reads the sale price box: with a purchase
    // price of 10 and no sale price, the box is filled if a suggestion exists, and only then are
    // the mark-ups computed.
    if (!(numero(edtEstoquePRVenda->text()).value_or(0) > 0))
        AplicarMargemParaVenda();
    if (numero(edtEstoquePRCompra->text()).value_or(0) > 0)
        CalcularMargemParaVenda();
}

void TfCadProduto::DBEditPrecoVendaExit()
{
    if (numero(edtEstoquePRVenda->text()).value_or(0) > 0)
        CalcularMargemParaVenda();
}

void TfCadProduto::tabInfoAdShow()
{
    // Copied before the recalculation, which rewrites edtMargemCusto, so these labels show the
    // cost mark-up the box held when the tab was opened.
    for (QLabel *l : {lblMarkupOriginal, lblMarkupOriginalComercial, lblMarkupOriginalComercialAPrazo})
        l->setText(edtMargemCusto->text());
    CalcularMargemParaVenda();
}

void TfCadProduto::SpeedButton2Click()
{
    ClientDataSet *p = produto();
    if (!p->isEditing())
        return;
    // The typed VIP value is turned into a discount against the record's PRVENDA, the same price
    // the simulations use. The recalculation afterwards refreshes the VIP labels and writes
    // edtValorVip again from the simulated price.
    const double precoVenda = p->fieldByName(QStringLiteral("PRVENDA"))->asFloat();
    p->fieldByName(QStringLiteral("DESCONTO_VIP"))
        ->setAsFloat(descontoVipDoValor(edtValorVip->text(), precoVenda));
    CalcularMargemParaVenda();
}

// --- taxes ---------------------------------------------------------------------------------------------

ProductTaxCode::Regime TfCadProduto::regimeDaEmpresa() const
{
    TConfiguracao_NFe_NFCe *emissor = TConfiguracao_NFe_NFCe::GetInstance();
    ProductTaxCode::Regime r = ProductTaxCode::regime(emissor->Emit_TipoRegime());
    // The issuer object is shared and may not yet hold a usable regime. It is then configured for
    // the session's company and read once more; the result can still be unknown, so callers must
    // test conhecido.
    if (!r.conhecido) {
        emissor->Configura_Emissor_Empresa(clientSession().idEmpresa_DM);
        r = ProductTaxCode::regime(emissor->Emit_TipoRegime());
    }
    return r;
}

void TfCadProduto::tbsImpostoShow()
{
    if (!taxData().cdsTrib_CST_A->active())
        taxData().cdsTrib_CST_A->open();
    const ProductTaxCode::Regime r = regimeDaEmpresa();
    // With an unknown regime the label, both lookups and their lists stay as they were. Otherwise
    // exactly one lookup is shown: CSOSN when r.csosn is set, CST B when it is not.
    if (r.conhecido) {
        lbl_crt_empresa->setText(r.rotulo);
        dblID_CSOSN->setVisible(r.csosn);
        dblID_CST_B->setVisible(!r.csosn);
        if (r.csosn) {
            if (!taxData().cdsTrib_CSOSN->active())
                taxData().cdsTrib_CSOSN->open();
            taxData().cdsTrib_CST_B->close();
        } else if (!taxData().cdsTrib_CST_B->active()) {
            taxData().cdsTrib_CST_B->open();
        }
    }
    taxData().SelecionaListaCFOP();
}

void TfCadProduto::Compor_Campo_CST()
{
    ClientDataSet *p = produto();
    if (!p->isEditing())
        return;
    // Builds CST from the origin and the situation code, the opposite direction to
    // Compor_ComboBox_CST. The origin is passed as text and the situation as a number, as compor
    // expects.
    p->fieldByName(QStringLiteral("CST"))
        ->setAsString(ProductTaxCode::compor(p->fieldByName(QStringLiteral("ID_CST_A"))->asString(),
                                             p->fieldByName(QStringLiteral("ID_CST_CSOSN"))->asInteger()));
}

void TfCadProduto::Compor_ComboBox_CST()
{
    ClientDataSet *p = produto();
    if (!p->isEditing())
        return;
    // Both fields are read here before any is written, because ID_CST_CSOSN is an input to the
    // split and may be overwritten just below.
    const ProductTaxCode::Partes partes = ProductTaxCode::decompor(
        p->fieldByName(QStringLiteral("CST"))->asString(),
        p->fieldByName(QStringLiteral("ID_CST_CSOSN"))->asInteger());
    // The two code fields change only when the split yields an origin. CST itself is written back
    // in either case, in the form decompor returned.
    if (partes.comOrigem) {
        p->fieldByName(QStringLiteral("ID_CST_A"))->setAsInteger(partes.origem);
        p->fieldByName(QStringLiteral("ID_CST_CSOSN"))->setAsInteger(partes.situacao);
    }
    p->fieldByName(QStringLiteral("CST"))->setAsString(partes.cst);
}

void TfCadProduto::sbAplicarCSTClick()
{
    ScreenRights::exigirEscrita(this, "sbAplicarCST");
    if (!Messages::confirm(QStringLiteral(
            "Deseja realmente definir essa CST Saída para todos os produtos cadastrados ?")))
        return;
    // The change reaches all registered products, so the write right, a confirmation and the
    // master password must all pass, in that order, before anything is altered.
    if (!askMasterPassword(this, QStringLiteral("Definir a CST de saída de todos os produtos")))
        return;
    bool alterou = false;
    try {
        // The waiting window lives inside the try block, so it is destroyed before either the
        // error or the success message appears.
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(QStringLiteral("Aguarde... Alterando a CST dos produto."));
        janela.sLabelVias->setText(QStringLiteral("executando..."));
        janela.show();
        // The update runs on this same thread and holds up the event loop, so pending events are
        // processed now to give the window a chance to paint.
        QApplication::processEvents();
        alterou = stockData().Altera_CST_DosProdutos(DBEditCST->text());
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao alterar as CST dos produtos. Erro: ")
                        + e.message());
        abortSilently();
    }
    // A refusal was told by the update itself.
    if (!alterou)
        abortSilently();
    Messages::information(QStringLiteral("Cst dos produtos alterada com sucesso!"));
}

void TfCadProduto::sbIntegraWebKorva_NCMClick()
{
    // An NCM code the dialog adds goes into the NCM list the box shows.
    TfIntegraWeb_Korva_NCM consulta(this);
    ModalRunner::exec(&consulta);
}

// --- VIP discounts per class ------------------------------------------------------------------------

namespace {

// Switches the VIP tab between two states: browsing, with insert, change and delete enabled, and
// editing, with save, cancel and the entry panel enabled. Handlers must call it whenever an edit
// starts or ends, since it does not look at the dataset.
void botoesVip(TfCadProduto &t, bool editando)
{
    for (QPushButton *b : {t.sbInserirVip, t.sbAlterarVip, t.sbExcluirVip})
        b->setEnabled(!editando);
    for (QPushButton *b : {t.sbSalvarVip, t.sbCancelarVip})
        b->setEnabled(editando);
    t.pnlDescontoVip->setEnabled(editando);
}

} // namespace

void TfCadProduto::tbsDescontoVipShow()
{
    productOffers().SelecionaDescontoVIP(QStringLiteral(" and d.ativo = 'S' "));
    ClientDataSet *p = produto();
    // A product being inserted is read even if the dataset counts as empty; with no current
    // product the discounts are requested for id -1.
    const int id = p->active() && (!p->isEmpty() || p->isEditing())
                       ? p->fieldByName(QStringLiteral("ID"))->asInteger()
                       : -1;
    productOffers().SelecionarDescontoVIP_ProdutoID(id);
    botoesVip(*this, false);
}

void TfCadProduto::sbInserirVipClick()
{
    ClientDataSet *vip = productOffers().cdsProduto_Desconto_VIP;
    try {
        // The switch comes before setFocus because Qt gives no focus to a disabled widget. If a
        // later step throws, the handler returns the buttons to browsing.
        botoesVip(*this, true);
        vip->append();
        vip->fieldByName(QStringLiteral("ID_PRODUTO"))
            ->setAsInteger(produto()->fieldByName(QStringLiteral("ID"))->asInteger());
        dblookDesconto->setFocus();
    } catch (const Error &e) {
        botoesVip(*this, false);
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

void TfCadProduto::sbAlterarVipClick()
{
    ClientDataSet *vip = productOffers().cdsProduto_Desconto_VIP;
    if (!vip->active() || vip->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser alterado!"));
        return;
    }
    try {
        botoesVip(*this, true);
        vip->edit();
        dblookDesconto->setFocus();
    } catch (const Error &e) {
        botoesVip(*this, false);
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

void TfCadProduto::sbExcluirVipClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluirVip");
    ClientDataSet *vip = productOffers().cdsProduto_Desconto_VIP;
    if (!vip->active() || vip->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        return;
    }
    try {
        vip->deleteRecord();
        // The delete is only pending until applyUpdates sends it. Zero errors are tolerated, and a
        // positive count makes cancelUpdates drop the pending delete, so the list does not stay
        // out of step with the database.
        if (vip->applyUpdates(0) > 0)
            vip->cancelUpdates();
    } catch (const Error &e) {
        vip->cancelUpdates();
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

void TfCadProduto::sbSalvarVipClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarVip");
    ClientDataSet *vip = productOffers().cdsProduto_Desconto_VIP;
    // Set before the attempt because both outcomes end the edit: a success posts the record, and a
    // failure cancels it in the handler below.
    botoesVip(*this, false);
    try {
        // Stamped before post so that the change time belongs to the same update as the rest of
        // the record.
        vip->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
        vip->post();
        if (vip->applyUpdates(0) > 0)
            vip->cancelUpdates();
    } catch (const Error &e) {
        // A failure before or during post can leave the record in edit state, which cancel ends; a
        // failure after it leaves a posted but unsent change, which cancelUpdates discards.
        if (vip->isEditing())
            vip->cancel();
        vip->cancelUpdates();
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

void TfCadProduto::sbCancelarVipClick()
{
    botoesVip(*this, false);
    ClientDataSet *vip = productOffers().cdsProduto_Desconto_VIP;
    // Only an open edit is dropped. Nothing has been posted at this point, so there is no pending
    // update from this edit to undo.
    if (vip->isEditing())
        vip->cancel();
}

// Batch rewrites of the nota's items (codes, ICMS rate, base reduction, Simples Nacional), the
// nota's own discount or surcharge, and the CFOP's explanation in the additional information.
#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "core/Money.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscalEspera.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "fiscal/invoicing/nota/NotaFiscal_Ajustar_RedBCICMS.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "screens/DescontoAcrescimo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using notafiscal::dec2;
using notafiscal::temLinha;
using notafiscal::texto;
using notafiscal::valor;

namespace {

int inteiro(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asInteger();
}

// The nota's items walked from the first with the grid held still; the grid shows the nota's
// items again afterwards, whatever happened.
class PercorreItens
{
public:
    // Reselects the nota's items before disabling the grid, so the walk starts from the rows as
    // they are stored and not from whatever the shared dataset last held.
    PercorreItens(DataGrid *grade, int idNota) : m_grade(grade), m_idNota(idNota)
    {
        invoicingData().SelecionaNotaFiscalItem(idNota);
        m_grade->setEnabled(false);
    }
    // Runs on every way out of the enclosing scope, early returns included, so the grid cannot
    // stay disabled. The second selection loads the rows again after the callbacks or a bulk call
    // have rewritten them.
    ~PercorreItens()
    {
        m_grade->setEnabled(true);
        invoicingData().SelecionaNotaFiscalItem(m_idNota);
    }
    // Calls fn once per row with the shared cdsNotaFiscalItemRel standing on that row. The loop
    // advances the same dataset, so fn must not move, filter or reselect it, or items would be
    // skipped or repeated. With the dataset inactive fn is never called.
    template <typename Fn>
    void paraCada(Fn fn)
    {
        ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
        if (!itens->active())
            return;
        for (itens->first(); !itens->eof(); itens->next())
            fn(itens);
    }

private:
    DataGrid *m_grade;
    int m_idNota;
};

// The product's defaults for an adjustment (empty when the product cannot be read).
bool produtoResumo(int idProduto)
{
    // The selection has to come first: it loads DMServer->sdsProdutoResumo, which the row test
    // then looks at. That dataset is shared and replaced by the next call, so callers read the
    // product's fields immediately after a true result.
    return productsData().SelecionaProdutos_SDS(idProduto) && temLinha(DMServer->sdsProdutoResumo);
}

} // namespace

// The header discount as a percentage of the products' total: VALOR_DESCONTO 50 on
// VALOR_TOTAL_PRODUTOS 1000 gives 5. A nota with no products' total gives 0 instead of dividing by
// zero. The ICMS adjustments hand this to the item rewrites.
double TfNotaFiscal::descontoGlobalPercentual() const
{
    const double produtos = campo("VALOR_TOTAL_PRODUTOS");
    return produtos != 0 ? campo("VALOR_DESCONTO") / produtos * 100 : 0;
}

// --- codes ---------------------------------------------------------------------------------------

void TfNotaFiscal::AjustarCodigosItens(CodigoItens qual)
{
    ClientDataSet *nf = nota();
    if (!temLinha(nf))
        return;
    // A validated nota keeps its items as they were closed.
    if (texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(QStringLiteral("Atenção...\n Nota válidada, não pode ser alterado."));
        return;
    }
    // The question, the waiting text and the closing message are chosen up front, so one routine
    // serves the four kinds; a new CodigoItens value needs a case here and another in the walk
    // below.
    QString pergunta, espera, fim;
    switch (qual) {
    case CodigoItens::NCM:
        pergunta = QStringLiteral("Deseja ajustar todos os NCM desta Nota ?");
        espera = QStringLiteral("Ajustando NCM dos itens...");
        fim = QStringLiteral("NCM reajustados com suceeso!");
        break;
    case CodigoItens::CST:
        pergunta = QStringLiteral("Deseja ajustar todos os CST desta Nota ?");
        espera = QStringLiteral("Ajustando CST dos itens...");
        fim = QStringLiteral("CST reajustados com suceeso!");
        break;
    case CodigoItens::CSTManual:
        pergunta = QStringLiteral("Deseja informar manualmente todos os CST desta Nota ?");
        espera = QStringLiteral("Ajustando CST dos itens...");
        fim = QStringLiteral("CST reajustados com suceeso!");
        break;
    case CodigoItens::CFOP:
        pergunta = QStringLiteral("Deseja ajustar todos as CFOP desta Nota ?");
        espera = QStringLiteral("Ajustando CFOP dos itens...");
        fim = QStringLiteral("CFOP reajustados com suceeso!");
        break;
    }
    if (!Messages::confirm(pergunta))
        return;
    // The id is read once before the walk, and the inner block closes before the final message:
    // the items are reselected, the grid enabled and the waiting window destroyed by the time the
    // user reads it.
    const int idNota = inteiro(nf, "ID");
    {
        NotaFiscalEspera janela(this, espera);
        QString cstDigitado;
        // The typed CST is asked for once and used for all the items. The waiting window is closed
        // first so that it does not stand over the question. Cancelling returns before the walk
        // exists, so no item is touched.
        if (qual == CodigoItens::CSTManual) {
            janela.fecha();
            if (!Messages::inputQuery(QStringLiteral("Informe o CST dos itens"), QStringLiteral("Informe o CST dos itens"),
                                      cstDigitado))
                return;
        }
        // The nota's own CFOP, read from the header before the walk, is what the CFOP case gives
        // to each item; the product plays no part in that choice.
        const QString cfopNota = texto(nf, "ID_CFOP").trimmed();
        PercorreItens walk(GridItens, idNota);
        walk.paraCada([&](ClientDataSet *it) {
            const int id = inteiro(it, "ID");
            const int produto = inteiro(it, "ID_PRODUTO");
            const int doItem = inteiro(it, "ID_NOTAFISCAL");
            switch (qual) {
            case CodigoItens::NCM:
                // An item whose product cannot be read keeps the NCM it has. The dots are stripped
                // from the registered code, so "1234.56.78" is passed on as "12345678".
                if (produtoResumo(produto))
                    invoicingData().ReajustarNCMProduto(id, doItem, produto,
                                                  texto(DMServer->sdsProdutoResumo, "NCM_SH").remove(QLatin1Char('.')));
                break;
            case CodigoItens::CST:
                // As with the NCM, the CST comes from the product's registration, and an item
                // without a readable product is left unchanged.
                if (produtoResumo(produto))
                    invoicingData().ReajustarCSTProduto(id, doItem, produto, texto(DMServer->sdsProdutoResumo, "CST"));
                break;
            case CodigoItens::CSTManual:
                invoicingData().ReajustarCSTProduto(id, doItem, produto, cstDigitado);
                break;
            case CodigoItens::CFOP:
                invoicingData().ReajustarCFOPProduto(id, doItem, produto, cfopNota);
                break;
            }
        });
    }
    Messages::information(fim);
}

// --- ICMS ----------------------------------------------------------------------------------------

namespace {

// The checks of the ICMS adjustments: an open nota being edited.
void conferirNotaEmEdicao(ClientDataSet *nf)
{
    // Nothing is returned to the callers, which go straight on to their question, so both refusals
    // depend on abortSilently leaving the whole action and not just this function.
    if (texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(QStringLiteral("Atenção...\n Nota válidada, não pode ser alterado."));
        abortSilently();
    }
    // The adjustments finish by recalculating and writing the header's totals, so the nota must
    // already be in edit mode before any item is rewritten.
    if (!nf->isEditing()) {
        Messages::warning(QStringLiteral(
            "Atenção...\nPara reajustar a Base de Calculo, a Nota tem que estar e modo de Edição."));
        abortSilently();
    }
}

} // namespace

void TfNotaFiscal::AjustarBaseSimplesNacional()
{
    ClientDataSet *nf = nota();
    if (!temLinha(nf))
        return;
    conferirNotaEmEdicao(nf);
    if (!Messages::confirm(QStringLiteral("Deseja ajustar todos os Itens desta Nota com a Base de Calculo ICMS ?")))
        return;
    {
        NotaFiscalEspera janela(this, QStringLiteral("Recalculando a Redução B.C.ICMS..."));
        // The items are not walked here, since a single call adjusts the whole nota. The object is
        // still needed: it holds the grid disabled during the call and reselects the items when
        // the block ends.
        PercorreItens walk(GridItens, inteiro(nf, "ID"));
        invoicingData().ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(inteiro(nf, "ID"));
    }
    // The totals come after the block on purpose: the walk's destructor has by then reloaded the
    // adjusted items. They are calculated first and written second.
    CalcularTotaisNota();
    GravarTotaisNota();
    Messages::information(QStringLiteral("Redução Base de Calculo iCMS recalculado com suceeso!"));
}

void TfNotaFiscal::AjustarICMSItens()
{
    ClientDataSet *nf = nota();
    if (!temLinha(nf))
        return;
    conferirNotaEmEdicao(nf);
    if (!Messages::confirm(QStringLiteral("Deseja ajustar todos os Itens desta Nota com um novo ICMS ?")))
        return;
    // The discount percentage is taken from the header before anything is rewritten, so every item
    // is adjusted with the same figure even though the totals change afterwards.
    const double D = descontoGlobalPercentual();
    // The dialog of the base reduction is borrowed for the ICMS rate: only its title and label are
    // replaced, and valor() is then read as a rate, not as a reduction.
    TfNotaFiscal_Ajustar_RedBCICMS dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Ajustar o ICMS nos Itens da Nota."));
    dialogo.lblReducao->setText(QStringLiteral("(%)-Taxa de ICMS a ser aplicada nos Itens:"));
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar) {
        Messages::information(QStringLiteral("Processo cancelado pelo usuário."));
        return;
    }
    // The first option takes each product's own rate, which calls for a walk item by item. Any
    // other choice applies the typed rate to the whole nota in one call.
    const bool doProduto = dialogo.rgTipoAjuste->itemIndex() == 0;
    const double taxa = dialogo.valor();
    {
        NotaFiscalEspera janela(this, QStringLiteral("Recalculando Valor do ICMS..."));
        PercorreItens walk(GridItens, inteiro(nf, "ID"));
        if (doProduto) {
            walk.paraCada([&](ClientDataSet *it) {
                const int produto = inteiro(it, "ID_PRODUTO");
                // A product that cannot be read yields a rate of 0, and the item is still
                // rewritten with it.
                const double porc = produtoResumo(produto) ? valor(DMServer->sdsProdutoResumo, "PORCICMS") : 0;
                // The same rewrite serves the reduction adjustment, with the roles swapped: here
                // the reduction argument is a fixed 0 and the rate is new, while there the
                // reduction is new and the rate is the item's TAXA_ICMS.
                invoicingData().ReajustarReducaoBCICMS_ItemNF(inteiro(it, "ID"), inteiro(it, "ID_NOTAFISCAL"), produto, 0,
                                                        valor(it, "VALOR_TOTAL"), porc, D);
            });
        } else {
            // The typed rate goes without the discount percentage, which only the item rewrite
            // takes. The walk object above still guards the grid and reloads the items for this
            // branch.
            invoicingData().ReajustarBCICMS_ItemNF(inteiro(nf, "ID"), taxa);
        }
    }
    CalcularTotaisNota();
    GravarTotaisNota();
    Messages::information(QStringLiteral("Base de Calculo iCMS recalculado com suceeso!"));
}

void TfNotaFiscal::AjustarReducaoBCItens()
{
    ClientDataSet *nf = nota();
    if (!temLinha(nf))
        return;
    conferirNotaEmEdicao(nf);
    if (!Messages::confirm(
            QStringLiteral("Deseja ajustar todos os Itens desta Nota com a Redução da Base de Calculo ICMS ?")))
        return;
    // Read before the dialog and the rewrites, as in AjustarICMSItens, so one percentage holds for
    // all the items.
    const double D = descontoGlobalPercentual();
    TfNotaFiscal_Ajustar_RedBCICMS dialogo(this);
    ModalRunner::exec(&dialogo);
    if (!dialogo.bConfirmar) {
        Messages::information(QStringLiteral("Processo cancelado pelo usuário."));
        return;
    }
    const bool doProduto = dialogo.rgTipoAjuste->itemIndex() == 0;
    const double reducao = dialogo.valor();
    {
        NotaFiscalEspera janela(this, QStringLiteral("Recalculando a Redução B.C.ICMS..."));
        PercorreItens walk(GridItens, inteiro(nf, "ID"));
        // Even a single typed reduction is applied item by item, because the rewrite needs each
        // row's own VALOR_TOTAL and TAXA_ICMS.
        walk.paraCada([&](ClientDataSet *it) {
            const int produto = inteiro(it, "ID_PRODUTO");
            // The typed reduction is the starting value; with the product option it is replaced by
            // the product's RED_BASE_CALC_ICMS, or by 0 when the product cannot be read.
            double r = reducao;
            if (doProduto)
                r = produtoResumo(produto) ? valor(DMServer->sdsProdutoResumo, "RED_BASE_CALC_ICMS") : 0;
            invoicingData().ReajustarReducaoBCICMS_ItemNF(inteiro(it, "ID"), inteiro(it, "ID_NOTAFISCAL"), produto, r,
                                                    valor(it, "VALOR_TOTAL"), valor(it, "TAXA_ICMS"), D);
        });
    }
    CalcularTotaisNota();
    GravarTotaisNota();
    Messages::information(QStringLiteral("Redução Base de Calculo iCMS recalculado com suceeso!"));
}

// --- the nota's discount or surcharge ------------------------------------------------------------

void TfNotaFiscal::sbDescAcrescClick()
{
    ClientDataSet *nf = nota();
    if (!temLinha(nf))
        return;
    const QString validada = QStringLiteral("Atenção... Nota válidada, não pode ser alterado.");
    if (texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(validada);
        return;
    }
    ValidarNota();
    pgcItens->setCurrentWidget(tbsCalculoImposto);
    AplicarDescontoAcrescimo();
}

void TfNotaFiscal::AplicarDescontoAcrescimo()
{
    ClientDataSet *nf = nota();
    // Checked again although the button's handler has done so, because this method is public and
    // can be called directly.
    if (texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(QStringLiteral("Atenção... Nota válidada, não pode ser alterado."));
        abortSilently();
    }
    if (vValorBruto <= 0) {
        Messages::warning(QStringLiteral("Atenção... sub-total da Nota menor ou igual a Zero (0) ."));
        abortSilently();
    }
    // All four are cleared so that the chosen operation sets only its own pair: a nota ends with a
    // discount or a surcharge, not both.
    vDesconto = porcDesconto = vAcrescimo = porcAcrescimo = 0;
    TFDescontoAcrescimo dialogo(this);
    ModalRunner::exec(&dialogo);
    if (!dialogo.confirmou)
        return;
    const double x = dialogo.valor();
    const QString info = QStringLiteral("Informação do Sistema");
    auto recusa = [&](const QString &t) { Messages::information(t, info); };
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    switch (dialogo.ComboOperacao->currentIndex()) {
    case 0:
        // The limit is the gross value, but the percentage is taken over vValorLiquido: a discount
        // of 45 on a net value of 900 gives 5%.
        if (x >= vValorBruto)
            recusa(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
        else if (x <= 0)
            recusa(zerado);
        else {
            vDesconto = x;
            porcDesconto = TruncaValor(x / vValorLiquido * 100, 2);
        }
        break;
    case 1:
        // Here the percentage is typed and the amount derived from it: 10 on a net value of 900
        // gives a discount of 90.
        if (x > 99)
            recusa(QStringLiteral("Desconto não pode ser superior a 100%."));
        else if (x <= 0)
            recusa(zerado);
        else {
            porcDesconto = x;
            vDesconto = TruncaValor(x / 100 * vValorLiquido, 2);
        }
        break;
    case 2:
        // A surcharge has no upper limit, only the demand that it be positive; its percentage is
        // again measured on the net value.
        if (x <= 0)
            recusa(zerado);
        else {
            vAcrescimo = x;
            porcAcrescimo = TruncaValor(x / vValorLiquido * 100, 2);
        }
        break;
    case 3:
        // A percentage surcharge is not offered on a nota.
        return;
    default:
        break;
    }
    if (!nf->isEditing())
        nf->edit();
    // The amounts and rates of both kinds are written together, so the zeros of the kind not
    // chosen clear what an earlier operation stored: a new discount removes an old surcharge.
    nf->fieldByName(QStringLiteral("TAXA_DESCONTO"))->setValue(dec2(porcDesconto));
    nf->fieldByName(QStringLiteral("TAXA_ACRESCIMO"))->setValue(dec2(porcAcrescimo));
    nf->fieldByName(QStringLiteral("VALOR_DESCONTO"))->setValue(dec2(vDesconto));
    nf->fieldByName(QStringLiteral("VALOR_ACRESCIMO"))->setValue(dec2(vAcrescimo));
    DBEditValorDesconto->setText(Format::formatFloat(QStringLiteral("0.00"), vDesconto));
    nf->post();
    // applyUpdates(0) tolerates no error, so a count above zero means the nota was not stored. It
    // goes back to edit mode for the user, and the abort keeps the totals from being recalculated
    // over it.
    if (nf->applyUpdates(0) > 0) {
        nf->edit();
        abortSilently();
    }
    // Posting ended the edit, so it is opened again before the totals are calculated and written.
    nf->edit();
    CalcularTotaisNota();
    GravarTotaisNota();
}

// --- the CFOP's explanation ----------------------------------------------------------------------

void TfNotaFiscal::ImportarExplicacaoCFOP()
{
    ClientDataSet *nf = nota();
    if (!temLinha(nf))
        return;
    if (texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(QStringLiteral("Atenção... Nota válidada, não pode ser alterado."));
        return;
    }
    ClientDataSet *cfop = taxData().cdsCFOP;
    const QString codigo = texto(nf, "ID_CFOP").trimmed();
    // The loaded CFOP list is tried first; the database is asked only when the list is closed or
    // lacks the code.
    if (!cfop->active() || !cfop->locate(QStringLiteral("ID"), codigo)) {
        // The header's list stays the whole list.
        const bool achou = taxData().SelecionaCFOP(codigo) && temLinha(cfop);
        // Selecting one CFOP narrows the dataset the header's list uses, so the whole list is
        // loaded again even when the code was not found. The result is kept beforehand, and the
        // reload loses the position, hence the second locate.
        taxData().SelecionaListaCFOP();
        if (!achou)
            return;
        cfop->locate(QStringLiteral("ID"), codigo);
    }
    const QString explicacao = texto(cfop, "EXPLICACAO");
    // Remembered because the post below ends the edit: a nota that was being edited returns to
    // editing, and one that was only being viewed stays out of it.
    const bool editando = nf->isEditing();
    if (!editando)
        nf->edit();
    // The explanation replaces the whole text of the field; anything already written there is not
    // kept.
    nf->fieldByName(QStringLiteral("INFORMACOES_ADD_COMPLEMENTARES"))->setValue(explicacao);
    nf->post();
    // When storing fails the nota is left in edit mode, whatever its state before, and the action
    // stops here.
    if (nf->applyUpdates(0) > 0) {
        nf->edit();
        abortSilently();
    }
    if (editando)
        nf->edit();
}

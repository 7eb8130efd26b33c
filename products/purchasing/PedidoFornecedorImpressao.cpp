// The purchase order screen's prints: the chooser of the order's prints and the period
// summary of the billing forecasts.
#include "products/purchasing/PedidoFornecedor.h"

#include "core/ParamRelDinamico.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/RelPedidoCompras.h"
#include "products/purchasing/RelPedidoItemRelac.h"
#include "products/warehouse/WarehouseData.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"

#include <QDateEdit>

namespace {

// These labels are also the keys of the choices: ac_imprimirExecute compares the chosen text with
// them, so each must stay different from the others.
const QString kCotacao = QStringLiteral("Impressão Fornecedor (Cotação)");
const QString kCotacaoLonga = QStringLiteral("Impressão Fornecedor (Cotação) - Desc. Longa");
const QString kAdministrativa = QStringLiteral("Impressão Administrativa");
const QString kComValores = QStringLiteral("Impressão Fornecedor (Com valores)");
const QString kPedidoCompras = QStringLiteral("Impressão Fornecedor - Pedido Compras");
const QString kRelacGeral = QStringLiteral("Impressão Produtos Relacionados - Geral");
const QString kRelacSemSaldo = QStringLiteral("Impressão Produtos Relacionados - Somente Estoque Sem Saldo");

// The related items whose quantity held by open requisitions plus the order's quantity exceeds
// the stock.
const QString kSemSaldo = QStringLiteral(
    "and  (coalesce((select sum(ri.quantidade)                 from requisicao_item ri "
    "                where ri.id_empresa = pe.id_empresa and ri.id_produto = pe.id_produto "
    "                      and ri.status = 'A' ),0) + pir.quantidade) > pe.estoque ");

// Opens the general settings for the current company only if they are not loaded yet. If the
// dataset stays closed, the field is missing or the value is anything but S, the answer is false
// and the purchase order print is not offered.
bool usaAutorizacaoImpressao()
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (!cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    const Field *f = cfg->active() ? cfg->findField(QStringLiteral("UTILIZAR_AUTORIZACAO_PEDIDO")) : nullptr;
    return f && f->asString().trimmed() == QLatin1String("S");
}

} // namespace

// Builds the list of prints, lets the user pick one and then follows one of two paths: the
// related-items report, fed by the warehouse data, or one of the order layouts, fed by the
// purchasing reports data.
void TfPedidoFornecedor::ac_imprimirExecute()
{
    TfParamRelDinamico escolha(this);
    QStringList opcoes = {kCotacao, kCotacaoLonga, kAdministrativa, kComValores};
    if (usaAutorizacaoImpressao())
        opcoes << kPedidoCompras;
    // The optional entry sits before these two, so their positions shift: kRelacGeral is item 4
    // without authorisation and item 5 with it. That is why the choice is resolved to its text
    // below and not tested by number.
    opcoes << kRelacGeral << kRelacSemSaldo;
    escolha.rgTipoParam->setItems(opcoes);
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    // Cancelling the dialog or leaving no item selected ends here, before any query runs.
    const int indice = escolha.rgTipoParam->itemIndex();
    if (!escolha.bConfirmado || indice < 0 || indice >= opcoes.size())
        return;
    const QString opcao = opcoes.at(indice);
    const int id = pedidoDaTela();

    if (opcao == kRelacGeral || opcao == kRelacSemSaldo) {
        // The second argument is an SQL condition, and blanks add none. With kSemSaldo, a stock of
        // 10 and 7 units in open requisitions, an order quantity of 4 is listed (11 > 10) but one
        // of 3 is not (10 > 10 fails). A product without open requisitions counts as 0.
        warehouseData().ConsultaPedidoItemRelacPorPedido(id, opcao == kRelacSemSaldo ? kSemSaldo
                                                                               : QStringLiteral("  "));
        ClientDataSet *relac = warehouseData().cdsConsPedidoItemRelac;
        if (!relac->active() || relac->isEmpty())
            Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        else {
            TfrmRelPedidoItemRelac rel;
            rel.PreviewModal(this);
        }
        // The restricted query is replaced by the plain one once the preview is over, or after the
        // warning, so the shared dataset is not left holding only the items without balance.
        if (opcao == kRelacSemSaldo)
            warehouseData().ConsultaPedidoItemRelacPorPedido(id, QStringLiteral("  "));
        return;
    }

    TfRelPedidoCompras rel;
    if (!purchasingReportsData().SelecionaRelResmoPedidoItemID(id)) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    // Needs the order selected just above, and runs before the choice of layout so that it applies
    // to each of them.
    rel.CalcularPorcentagens();
    // The related-items choices have already returned, so only kPedidoCompras reaches the status
    // test at the end: that print requires STATUS_AUTORIZACAO to be A, while the other four ignore
    // it. A new option needs its own branch before that test, or it would be treated as
    // kPedidoCompras.
    if (opcao == kCotacao)
        rel.PreviewModal(this);
    else if (opcao == kCotacaoLonga)
        TfRelPedidoCompras::Preview(rel.RLReport2, this);
    else if (opcao == kAdministrativa)
        TfRelPedidoCompras::Preview(rel.RLReportAdmin, this);
    else if (opcao == kComValores)
        TfRelPedidoCompras::Preview(rel.RLReport3, this);
    else if (purchasingReportsData().cdsRelResumoPedidoItem->fieldByName(QStringLiteral("STATUS_AUTORIZACAO"))
                 ->asString()
                 .trimmed()
             != QLatin1String("A"))
        Messages::warning(QStringLiteral("Pedido não aprovado. Não é permitido a impressão!"));
    else
        TfRelPedidoCompras::Preview(rel.RLReport4, this);
}

void TfPedidoFornecedor::sbRelResumoPeriodoClick()
{
    // The search bar's period and search type, when the screen has them.
    auto *tipo = findChild<RadioGroup *>(QStringLiteral("rgTipoPesquisa"));
    // Item 1 is the search by field, which has no period to summarise. If the screen has no such
    // radio group, the period is assumed.
    if (tipo && tipo->itemIndex() == 1) {
        Messages::warning(QStringLiteral("Atenção...\rRelatório para consulta do tipo Período e não Campos."));
        return;
    }
    // The list only decides whether there is something to print; the report's rows come from their
    // own query below.
    ClientDataSet *lista = Grid->dataSet();
    if (!lista || !lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    // Today's business date stands in for either date editor that the screen lacks.
    const QDate hoje = businessClock().agora().date();
    auto *inicio = findChild<QDateEdit *>(QStringLiteral("dtpInicio"));
    auto *fim = findChild<QDateEdit *>(QStringLiteral("dtpFinal"));
    const QDate dInicio = inicio ? inicio->date() : hoje;
    const QDate dFim = fim ? fim->date() : hoje;
    TfRelPedidoCompras rel;
    rel.RLPeriodo333->Lines = {QStringLiteral("Período de Pedido : ") + dInicio.toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(" à ") + dFim.toString(QStringLiteral("dd/MM/yyyy"))};
    purchasingReportsData().SelecionaPedidoPreFaturamentoPeriodo(dInicio, dFim);
    // The two memos are parallel columns: line n of valores belongs to line n of formas, so both
    // must gain one line per record and keep one heading each.
    QStringList formas = {QStringLiteral("     Pré Faturamento ")};
    QStringList valores = {QStringLiteral("   Valor ")};
    ClientDataSet *aux = purchasingReportsData().cdsAuxiliar;
    // If the query leaves the dataset closed, the report still opens, with the headings alone.
    if (aux->active()) {
        for (aux->first(); !aux->eof(); aux->next()) {
            // Forty dots are added before asking for a width of 35, so even an empty description
            // hands over more characters than the width.
            formas << CompletaComEspacos(aux->fieldByName(QStringLiteral("DESCR_FORMA_PAGTO"))->asString()
                                             + QString(40, QLatin1Char('.')),
                                         35);
            valores << CompletaComEspacos(
                Format::formatFloat(QStringLiteral("R$ #,##0.00"), aux->fieldByName(QStringLiteral("VALOR"))->asFloat()), 18);
        }
    }
    rel.RLMemo->Lines = formas;
    rel.RLMemoValor->Lines = valores;
    TfRelPedidoCompras::Preview(rel.RLReport1, this);
}

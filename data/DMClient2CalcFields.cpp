#include "data/DMClient2.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "data/Instalments.h"
#include "platform/Format.h"
#include "platform/Routines.h"

#include <cmath>
#include <cstdio>

// The calculated fields of the second module's datasets: code letters as words, balances of
// instalments, copies of decimal columns for display and sums, margins and differences. A
// handler writes only the fields it knows for the row; the rest show empty.

using namespace Instalments;

namespace {

const CodeWord kProgRetirada[] = {{"P", u"Programada"}, {"U", u"Urgente"}};
const CodeWord kDiaSemana[] = {{"1", u"Domingo"}, {"2", u"Segunda"}, {"3", u"Terça"}, {"4", u"Quarta"},
                               {"5", u"Quinta"},  {"6", u"Sexta"},   {"7", u"Sábado"}};

// One letter that reads as one word, any other letter as a second one.
QString eitherOr(const QString &code, const char *letter, const char16_t *when,
                 const char16_t *otherwise)
{
    return word(code == QLatin1String(letter) ? when : otherwise);
}

QString requisitionSituation(const CalcRow &r)
{
    return eitherOr(r.text("SITUACAO"), "D", u"Digitação", u"Fechada");
}

QString requisitionItemStatus(const CalcRow &r)
{
    return eitherOr(r.text("STATUS_ITEM"), "A", u"Não Consolidado", u"Consolidado");
}

} // namespace

// --- receivables and payables --------------------------------------------------------------------

void TDMClient2::cdsLancamento_A_PagarCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xTipo_Lancamento", eitherOr(r.text("TIPO_LANCAMENTO"), "F", u"Nota Fiscal", u"Diversos"));
    r.set("xSaldo", money(r.num("VALOR") + r.num("TOTAL_MULTA") + r.num("TOTAL_JUROS")
                          + r.num("TOTAL_OUTROS") - r.num("TOTAL_DESCONTO") - r.num("TOTAL_PAGO")));
    r.set("xAutorizado", simNao(r.text("IND_AUTORIZACAO")));
}

void TDMClient2::cdsLancamento_A_Pagar_PGCalcFields(ClientDataSet &DataSet)
{
    instalmentPayment(CalcRow(DataSet), false);
}

void TDMClient2::cdsConsulta_A_PagarCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double valor = r.num("VALOR");
    const double pago = r.num("TOTAL_PAGO");
    r.set("xValor", valor);
    r.set("xParcelaDe", instalmentOf(r));
    r.set("xTotal_Pago", pago);
    const double total = money(valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA")
                               + r.num("TOTAL_OUTROS") - r.num("TOTAL_DESCONTO"));
    r.set("xTotalAPagar", total);
    const double saldo = money(total - pago);
    r.set("xSaldoAPagar", saldo);
    r.set("xSaldado", saldo > 0 ? QStringLiteral("Não") : QStringLiteral("Sim"));
    r.set("xTipo_Lancamento", eitherOr(r.text("TIPO_LANCAMENTO"), "F", u"Faturas", u"Diversos"));
    r.set("xAutorizado", simNao(r.text("IND_AUTORIZACAO")));
}

void TDMClient2::cdsConsulta_A_Pagar_PGCalcFields(ClientDataSet &DataSet)
{
    paymentQuery(CalcRow(DataSet), false);
}

// --- chart of accounts -----------------------------------------------------------------------------

void TDMClient2::cdsPlano_ContaCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSinal", r.text("SINAL"));
    r.set("xTipo", eitherOr(r.text("TIPO"), "A", u"Analitico", u"Sintético"));
}

// --- opening hours ---------------------------------------------------------------------------------

void TDMClient2::cdsEmpresa_HorariosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString dia = wordFor(kDiaSemana, QString::number(r.integer("ID_DIA")));
    if (!dia.isEmpty())
        r.set("xDia", dia);
}

// --- VIP discounts -------------------------------------------------------------------------------

void TDMClient2::cdsDesconto_VIPCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xAtivo", simNao(r.text("ATIVO")));
}

void TDMClient2::cdsProduto_Desconto_VIPCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The product is the one the product registry has open.
    const CalcRow produto(*DMClient->cdsProduto);
    const double preco = DMClient->cdsProduto->active() ? produto.num("PRVENDA") : 0.0;
    r.set("xPR_Venda", preco);
    const double desconto = r.num("DESCONTO");
    if (desconto <= 0) {
        r.set("xPR_Venda_VIP", preco);
        return;
    }
    const double vip = money(preco - preco / 100 * desconto);
    r.set("xPR_Venda_VIP", vip);
    // A product without a cost has no markup to show.
    const double custo = DMClient->cdsProduto->active() ? produto.num("PRCUSTO") : 0.0;
    if (custo != 0)
        r.set("xMarkup", (vip / custo - 1) * 100);
}

// --- stock, romaneio and requisitions -------------------------------------------------------

void TDMClient2::cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString medida = QStringLiteral("#,##0.0000000000");
    QString atributos = QStringLiteral("Largura: ") + Format::formatFloat(medida, r.num("LARGURA"))
                        + QStringLiteral(" Comprimento: ")
                        + Format::formatFloat(medida, r.num("COMPRIMENTO"));
    const QString cor = r.text("COR");
    if (!cor.isEmpty())
        atributos += QStringLiteral(" Cor: ") + cor;
    r.set("xAtributos", atributos);
}

void TDMClient2::cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double saldo = r.num("SALDO");
    r.set("xStatusItem", eitherOr(r.text("STATUS"), "F", u"Disponivel no Estoque", u"Não Disponivel"));
    // The quantity a screen marks for a requisition comes off the package's balance.
    r.set("xSaldo", saldo - r.num("xQtdeRequisitado"));
    r.set("xSaldoMenosReq", saldo - r.num("QTDE_REQUISITADO"));
    const QString numero = r.text("NUMERO");
    if (!numero.isEmpty())
        r.set("xNumSerie", numero + QLatin1Char('-') + r.text("SERIE"));
    else
        r.set("xNumSerie", r.text("DEVOLUCAO") == QLatin1String("S") ? QStringLiteral("DEV")
                                                                   : QStringLiteral("0"));
}

void TDMClient2::cdsConsRequisicaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString programada = wordFor(kProgRetirada, r.text("PROG_RETIRADA"));
    if (!programada.isEmpty())
        r.set("xProg_retirada", programada);
    r.set("xSituacao", requisitionSituation(r));
    r.set("xSeparacao", eitherOr(r.text("SEPARACAO"), "P", u"Pendente", u"Concluída"));
}

void TDMClient2::cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xStatus_Item", requisitionItemStatus(r));
}

void TDMClient2::cdsRelRequisicaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString programada = wordFor(kProgRetirada, r.text("PROG_RETIRADA"));
    if (!programada.isEmpty())
        r.set("sProg_Retirada", programada);
    r.set("xSituacao", requisitionSituation(r));
    r.set("xStatus_Item", requisitionItemStatus(r));
    // Packages of an empty packing quantity give no count of packages.
    const double embalagem = r.num("QTDEEMBALAGEM");
    if (embalagem != 0)
        r.set("xQtdeRom", r.num("QTD_REQUISICAO_ITEM") / embalagem);
}

void TDMClient2::cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSaldo", r.num("ESTOQUE") - r.num("QUANTIDADE") - r.num("BLOQUEADO_REQUISICAO"));
}

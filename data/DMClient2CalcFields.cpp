#include "data/DMClient2.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "data/Instalments.h"
#include "platform/Routines.h"

#include <cmath>
#include <cstdio>

// The calculated fields of the second module's datasets: code letters as words, balances of
// instalments, copies of decimal columns for display and sums, margins and differences. A
// handler writes only the fields it knows for the row; the rest show empty.

using namespace Instalments;

namespace {

const CodeWord kDiaSemana[] = {{"1", u"Domingo"}, {"2", u"Segunda"}, {"3", u"Terça"}, {"4", u"Quarta"},
                               {"5", u"Quinta"},  {"6", u"Sexta"},   {"7", u"Sábado"}};

// One letter that reads as one word, any other letter as a second one.
QString eitherOr(const QString &code, const char *letter, const char16_t *when,
                 const char16_t *otherwise)
{
    return word(code == QLatin1String(letter) ? when : otherwise);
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

// --- tax ---------------------------------------------------------------------------------------

void TDMClient2::cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xAliqInterna", r.num("ALIQUOTA_INTERNA"));
    r.set("xAliqIntra", r.num("ALIQUOTA_INTERESTADUAL"));
    r.set("xMVA_IVA_Origem", r.num("MVA_IVA"));
    r.set("xMVA_IVA_Ajustado", r.num("MVA_IVA_AJUSTADO"));
    r.set("xOperacao", eitherOr(r.text("OPERCAO"), "S", u"Saída", u"Entrada"));
    r.set("xPessoa", eitherOr(r.text("TIPO_PESSOA"), "F", u"Física", u"Jurídica"));
    r.set("xUFOrigem", DMClient->Retorna_UF_do_Codigo(r.integer("ID_UF_ORIGEM")));
    r.set("xUFDestino", DMClient->Retorna_UF_do_Codigo(r.integer("ID_UF_DESTINO")));
    r.set("xNCM", DMClient->Pega_NCM_Descricao(r.integer("ID_NCM_SH")));
}

void TDMClient2::cdsSATCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xStatus", eitherOr(r.text("STATUS"), "A", u"Ativo", u"Inativo"));
}

#include "data/DMClient2.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/Routines.h"

#include <cmath>
#include <cstdio>

// The calculated fields of the second module's datasets: code letters as words, balances of
// instalments, copies of decimal columns for display and sums, margins and differences. A
// handler writes only the fields it knows for the row; the rest show empty.

namespace {

const CodeWord kTipoLancamentoReceber[] = {
    {"C", u"Cupom"}, {"O", u"O.S."}, {"M", u"Manual"}, {"L", u"Loteamento"}};
const CodeWord kProgRetirada[] = {{"P", u"Programada"}, {"U", u"Urgente"}};
const CodeWord kDiaSemana[] = {{"1", u"Domingo"}, {"2", u"Segunda"}, {"3", u"Terça"}, {"4", u"Quarta"},
                               {"5", u"Quinta"},  {"6", u"Sexta"},   {"7", u"Sábado"}};

// One letter that reads as one word, any other letter as a second one.
QString eitherOr(const QString &code, const char *letter, const char16_t *when,
                 const char16_t *otherwise)
{
    return word(code == QLatin1String(letter) ? when : otherwise);
}

// "2/5": the instalment and how many there are.
QString instalmentOf(const CalcRow &r)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%d/%d", r.integer("PARCELA"),
                                r.integer("PARCELA_DE"));
    return QString::fromLatin1(text, n);
}

// The shared rule of the receivable instalment datasets. The members differ in which charges the
// total to pay adds and in which fields they carry.
struct ReceivableRule
{
    bool honorarios = true;    // the total adds the collection fees
    bool outros = true;        // the total adds the other charges
    bool original = true;      // the original value and the IGP-M readjustment are shown
    bool saldado = true;       // "Sim"/"Não" for a settled balance
    const char *saldo = "xSaldoAPagar";
    const char *perc = "xPercReajusteIGPM";
};

void receivableInstalment(const CalcRow &r, const ReceivableRule &rule)
{
    const double valor = r.num("VALOR");
    r.set("xValor", valor);
    if (rule.original) {
        r.set("xValorOriginal", r.num("VALOR_ORIGINAL"));
        r.set(rule.perc, (r.num("INDICE_REAJUSTE") - 1) * 100);
    }
    r.set("xParcelaDe", instalmentOf(r));
    const double pago = r.num("TOTAL_PAGO");
    r.set("xTotal_Pago", pago);
    double total = valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA") - r.num("TOTAL_DESCONTO");
    if (rule.honorarios)
        total += r.num("TOTAL_HONORARIOS");
    if (rule.outros)
        total += r.num("TOTAL_OUTROS");
    total = money(total);
    r.set("xTotalAPagar", total);
    const double saldo = money(total - pago);
    r.set(rule.saldo, saldo);
    if (rule.saldado)
        r.set("xSaldado", saldo > 0 ? QStringLiteral("Não") : QStringLiteral("Sim"));
    r.set("xAntecipado", simNao(r.text("ANTECIPADO")));
    const QString tipo = wordFor(kTipoLancamentoReceber, r.text("TIPO_LANCAMENTO"));
    if (!tipo.isEmpty())
        r.set("xTipo_Lancamento", tipo);
}

// A payment of an instalment: its amounts copied, and what it paid in all.
void instalmentPayment(const CalcRow &r, bool honorarios)
{
    const double valor = r.num("VALOR");
    const double desconto = r.num("VALOR_DESCONTO");
    const double juros = r.num("VALOR_JUROS");
    const double multa = r.num("VALOR_MULTA");
    const double outros = r.num("VALOR_OUTROS");
    r.set("xValor", valor);
    r.set("xValor_Desconto", desconto);
    r.set("xValor_Juros", juros);
    r.set("xValor_Multa", multa);
    r.set("xValor_Outros", outros);
    double pago = valor + juros + multa + outros - desconto;
    if (honorarios) {
        const double fees = r.num("VALOR_HONORARIOS");
        r.set("xValor_Honorarios", fees);
        pago += fees;
    }
    r.set("xValorPago", money(pago));
}

// The payments query of receivables or payables: the payment's amounts beside its instalment's.
void paymentQuery(const CalcRow &r, bool honorarios)
{
    const double valor = r.num("VALOR");
    r.set("xValor", valor);
    r.set("xValor_Pago", r.num("VVL_PAGO"));
    r.set("xValor_Juros", r.num("VVL_JUROS"));
    r.set("xValor_Mora", r.num("VVL_MORA"));
    r.set("xValor_Outros", r.num("VV_OUTROS"));
    r.set("xValor_Desconto", r.num("VVL_DESCONTO"));
    const double pago = r.num("TOTAL_PAGO");
    r.set("xTotal_Pago", pago);
    double total = valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA") + r.num("TOTAL_OUTROS")
                   - r.num("TOTAL_DESCONTO");
    if (honorarios) {
        r.set("xValor_Honorarios", r.num("VVL_HONORARIOS"));
        total += r.num("TOTAL_HONORARIOS");
    }
    total = money(total);
    r.set("xTotalAPagar", total);
    r.set("xSaldoAPagar", money(total - pago));
}

// Credit or debit of a cash movement or a statement line, by its type letter.
void creditOrDebit(const CalcRow &r, const char *valueField)
{
    const double credito = r.num("VALOR_CREDITO");
    const double debito = r.num("VALOR_DEBITO");
    r.set("xValor_Credito", credito);
    r.set("xValor_Debito", debito);
    const bool credit = r.text("TIPO") == QLatin1String("C");
    r.set(valueField, credit ? credito : debito);
    r.set("xCredDeb", credit ? QStringLiteral("C") : QStringLiteral("D"));
    r.set("xTexto", credit ? QStringLiteral("Crédito(s)") : QStringLiteral("Débito(s)"));
}

QString requisitionSituation(const CalcRow &r)
{
    return eitherOr(r.text("SITUACAO"), "D", u"Digitação", u"Fechada");
}

QString requisitionItemStatus(const CalcRow &r)
{
    return eitherOr(r.text("STATUS_ITEM"), "A", u"Não Consolidado", u"Consolidado");
}

// Whole days between two moments, counted as a calendar would (a part of a day drops).
int wholeDaysBetween(const QDateTime &a, const QDateTime &b)
{
    return int(std::llabs(a.msecsTo(b)) / 86400000);
}

} // namespace

// --- receivables and payables --------------------------------------------------------------------

void TDMClient2::cdsLancamento_A_ReceberCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    ReceivableRule rule;
    rule.original = false;
    rule.saldado = false;
    rule.saldo = "xSaldo";
    receivableInstalment(r, rule);
    // An instalment never readjusted (index 0) shows no readjustment rather than -100 %.
    const double indice = r.num("INDICE_REAJUSTE");
    r.set("xPercReajusteIGPM", indice > 0 ? (indice - 1) * 100 : 0.0);
}

void TDMClient2::cdsLancamento_A_Receber_PGCalcFields(ClientDataSet &DataSet)
{
    instalmentPayment(CalcRow(DataSet), true);
}

void TDMClient2::cdsConsulta_A_ReceberCalcFields(ClientDataSet &DataSet)
{
    receivableInstalment(CalcRow(DataSet), ReceivableRule());
}

void TDMClient2::cdsConsulta_A_Receber_PGCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xParc_De", instalmentOf(r));
    paymentQuery(r, true);
}

void TDMClient2::cdsLRSomenteSaldoCalcFields(ClientDataSet &DataSet)
{
    ReceivableRule rule;
    rule.honorarios = false;
    rule.saldo = "xSaldoAPAgar";
    receivableInstalment(CalcRow(DataSet), rule);
}

void TDMClient2::cdsLanctoARecTitulosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSaldo", money(r.num("VALOR") + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA")
                          + r.num("TOTAL_OUTROS") - r.num("TOTAL_DESCONTO") - r.num("TOTAL_PAGO")));
}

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

void TDMClient2::cdsConsulta_A_Receber_ANTCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    ReceivableRule rule;
    rule.honorarios = false;
    rule.outros = false;
    rule.original = false;
    receivableInstalment(r, rule);
    r.set("xCustoEnvio", money(r.num("QUANTIDADE_TITULOS") * r.num("VALOR_EMISSAO_TITULO")));
    r.set("xValor_Titulo", r.num("VALOR_TITULO"));
    r.set("xRemessa_Enviada", simNao(r.text("REMESSA_ENVIADA")));
    // A title not yet sent has no days and no interest of its own.
    const QDate vencimento = r.date("DT_VENCIMENTO");
    const QDateTime envio = r.dateTime("DATA_ENVIO");
    if (vencimento.isValid() && envio.isValid()) {
        const int dias = wholeDaysBetween(vencimento.startOfDay(), envio);
        r.set("xDias", dias);
        r.set("xJurosIndividual", money(dias * (r.num("TAXA_JUROS") / 30) * r.num("VALOR") / 100));
    } else {
        r.set("xJurosIndividual", 0.0);
    }
}

void TDMClient2::cdsConsulta_Lanc_AntecipadoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double envio = money(r.num("QUANTIDADE_TITULOS") * r.num("VALOR_EMISSAO_TITULO"));
    r.set("xCustoEnvioTitulo", envio);
    r.set("xCustoOperacao", money(envio + r.num("TOTAL_TITULOS_JUROS")));
    r.set("xRemessa_enviada", simNao(r.text("REMESSA_ENVIADA")));
}

void TDMClient2::cdsControle_Titulo_BancarioCalcFields(ClientDataSet &DataSet)
{
    anticipationControl(CalcRow(DataSet), "TOTALVALORTITULOS", "QUANTIDADETITULOS",
                        "xTotalValorTitulos", "xQuantidadeTitulos");
}

void TDMClient2::cdsConsulta_Titulo_BancarioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    ReceivableRule rule;
    rule.honorarios = false;
    rule.original = false;
    receivableInstalment(r, rule);
    const double juros = r.num("VALOR_JUROS");
    r.set("xValor_Juros", juros);
    r.set("xValorLiquidoAntecipacao", money(r.num("VALOR") - juros));
}

void TDMClient2::cdsContas_CobrancaCalcFields(ClientDataSet &DataSet)
{
    receivableInstalment(CalcRow(DataSet), ReceivableRule());
}

void TDMClient2::cdsContas_AcordoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    ReceivableRule rule;
    rule.perc = "xPercReajustIGPM";
    receivableInstalment(r, rule);
    r.set("xTotalJuros", r.num("TOTAL_JUROS"));
    r.set("xTotalMulta", r.num("TOTAL_MULTA"));
    r.set("xTotalOutros", r.num("TOTAL_OUTROS"));
    r.set("xTotalHonorarios", r.num("TOTAL_HONORARIOS"));
    r.set("xTotalDesconto", r.num("TOTAL_DESCONTO"));
}

void TDMClient2::cdsLancto_a_rec_contrrefiCalcFields(ClientDataSet &)
{
    // Its one calculated field is a mark the refinancing screen sets.
}

void TDMClient2::cdsIGPMCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xANOMES", QStringLiteral("%1/%2").arg(r.integer("MES")).arg(r.integer("ANO")));
}

// --- cash book and banks -------------------------------------------------------------------------

void TDMClient2::cdsCaixaCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xTipo_Caixa", eitherOr(r.text("TIPO_CAIXA"), "T", u"Tesouraria", u"PDV"));
    r.set("xFechado", eitherOr(r.text("FECHADO"), "S", u"Caixa Fechado", u"Caixa Aberto"));
    const double moeda = r.num("MOEDA");
    const double dinheiro = r.num("DINHEIRO");
    const double cheque = r.num("CHEQUE_AVISTA");
    r.set("xSoma_Gaveta", money(dinheiro + moeda + cheque));
    r.set("xMoeda", moeda);
    r.set("xDinheiro", dinheiro);
    r.set("xCheque_AVista", cheque);
    r.set("xDiferenca", r.num("DIFERENCA"));
    r.set("xCredito_Movimento", r.num("CREDITO_MOVIMENTO"));
    r.set("xDebito_Movimento", r.num("DEBITO_MOVIMENTO"));
    r.set("xFaturamento_Dinheiro", r.num("FATURAMENTO_DINHEIRO"));
    r.set("xSaldoInicial", r.num("SALDO_INICIAL"));
    r.set("xSaldoFinal", r.num("SALDO_FINAL"));
    r.set("xSemana", NomeDiaSemana(r.date("DATA")));
}

void TDMClient2::cdsCaixa_MovimentoCalcFields(ClientDataSet &DataSet)
{
    creditOrDebit(CalcRow(DataSet), "xVALOR");
}

void TDMClient2::cdsCaixa_Valores_AdicCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double venda = ValorVendaTipoPagto();
    r.set("xValorVenda", venda);
    r.set("xValorDif", money(r.num("VALOR") - venda));
}

void TDMClient2::cdsPlano_ContaCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSinal", r.text("SINAL"));
    r.set("xTipo", eitherOr(r.text("TIPO"), "A", u"Analitico", u"Sintético"));
}

void TDMClient2::cdsBanco_Conta_ExtratoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    creditOrDebit(r, "xValor");
    r.set("xConciliado", eitherOr(r.text("CONCILIADO"), "S", u"Conciliado", u"A Conciliar"));
}

void TDMClient2::cdsBanco_Conta_SaldosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSaldo", r.num("SALDO"));
}

// --- exchange credit, customers' children and opening hours --------------------------------------

void TDMClient2::cdsCliente_Troca_HaverCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSaldo_Valor_Haver", money(r.num("VALOR_HAVER") - r.num("VALOR_HAVER_USADO")));
}

void TDMClient2::cdsClienteFilhosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xIdadeAtual", CalculaIdade(QDate::currentDate(), r.date("DTNASCFILHOS")));
}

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

// --- stock, romaneio, requisitions and tax -------------------------------------------------------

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

void TDMClient2::cdsConsNF_TrianguloCalcFields(ClientDataSet &)
{
    // Nothing of the triangular operation is calculated.
}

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

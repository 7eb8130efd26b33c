#include "data/DMClient.h"

#include "data/CalcFields.h"

// The calculated fields of the main module's datasets: flags and codes as words, subtotals of
// items, margins, and copies of decimal columns for display and sums.

namespace {

const CodeWord kSituacaoNFeNota[] = {
    {"E", u"Em digitação"}, {"A", u"Autorizada"}, {"C", u"Cancelada"}, {"R", u"Rejeitada"},
    {"I", u"Integra txt"}};
const CodeWord kAcaoLog[] = {{"I", u"Insert/Inserir"}, {"U", u"Update/Alterar"},
                             {"D", u"Delete/Excluir"}, {"R", u"Reabrir"}, {"V", u"Validado"}};
const CodeWord kStatusNota[] = {{"E", u"Edição"}, {"V", u"Validada"}};

// The word of a code, or the text given when the table has none.
template <std::size_t N>
QString wordOr(const CodeWord (&table)[N], const QString &code, const char16_t *otherwise)
{
    const QString found = wordFor(table, code);
    return found.isEmpty() ? word(otherwise) : found;
}

// Sets a field to the word of a code, and leaves it empty for a code the table lacks.
template <std::size_t N>
void setWord(const CalcRow &r, const char *field, const CodeWord (&table)[N], const QString &code)
{
    const QString word = wordFor(table, code);
    if (!word.isEmpty())
        r.set(field, word);
}

} // namespace

void TDMClient::wireCalcFields()
{
    using Handler = void (TDMClient::*)(ClientDataSet &);
    const std::pair<ClientDataSet *TDMClient::*, Handler> handlers[] = {
        {&TDMClient::cdsLog, &TDMClient::cdsLogCalcFields},
        {&TDMClient::cdsNotaFiscalRel, &TDMClient::cdsNotaFiscalRelCalcFields},
        {&TDMClient::cdsNotaFiscalRel_Resumido, &TDMClient::cdsNotaFiscalRel_ResumidoCalcFields},
        {&TDMClient::cdsNotaFiscalItemRel, &TDMClient::cdsNotaFiscalItemRelCalcFields},
        {&TDMClient::cdsProduto, &TDMClient::cdsProdutoCalcFields},
        {&TDMClient::cdsTipoPagamento, &TDMClient::cdsTipoPagamentoCalcFields},
    };
    for (const auto &[member, handler] : handlers) {
        (this->*member)->onCalcFields = [this, handler](ClientDataSet &ds) { (this->*handler)(ds); };
    }
}

void TDMClient::cdsLogCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    setWord(r, "xAcao", kAcaoLog, r.text("ACAO"));
}

void TDMClient::invoiceOperation(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString operacao = r.text("TIPO_OPERACAO");
    // A return from a customer enters with the settings' return CFOP: it counts as an exchange.
    if (operacao == QLatin1String("E")
        && r.text("ID_CFOP") == generalSetting(QStringLiteral("CFOPDEVOLUCAO")).trimmed()) {
        r.set("xTipo_Operacao", QStringLiteral("Troca"));
        r.set("xTotalTrocas", r.num("VALOR_TOTAL_PRODUTOS"));
    } else {
        r.set("xTipo_Operacao", operacao == QLatin1String("S") ? QStringLiteral("Saida")
                                                                : QStringLiteral("Entrada"));
    }
    setWord(r, "xStatus_Nota", kStatusNota, r.text("STATUS_NOTA"));
    r.set("xValorTotalProdutos", r.num("VALOR_TOTAL_PRODUTOS"));
    r.set("xValorTotalNota", r.num("VALOR_TOTAL_NOTA"));
}

void TDMClient::cdsNotaFiscalRelCalcFields(ClientDataSet &DataSet)
{
    invoiceOperation(DataSet);
    const CalcRow r(DataSet);
    r.set("xTotalDesconto", r.num("VALOR_DESCONTO"));
    r.set("xTotalICMS", r.num("VALOR_ICMS"));
    r.set("xTotalICMS_ST", r.num("VALOR_ICMS_ST"));
    r.set("xTotalIPI", r.num("VALOR_IPI"));
    r.set("xTotalAcrescimo",
          money(r.num("VALOR_ACRESCIMO") + r.num("VALOR_ICMS_ST") + r.num("VALOR_IPI")
                + r.num("VALOR_PIS") + r.num("VALOR_COFINS") + r.num("VALOR_FRETE")
                + r.num("VALOR_SEGURO") + r.num("OUTRAS_DESPESAS_ACESSORIAS")));
}

void TDMClient::cdsNotaFiscalRel_ResumidoCalcFields(ClientDataSet &DataSet)
{
    invoiceOperation(DataSet);
    const CalcRow r(DataSet);
    r.set("xNFe_Situacao", wordOr(kSituacaoNFeNota, r.text("NFE_SITUACAO"), u"Em digitação"));
}

void TDMClient::cdsNotaFiscalItemRelCalcFields(ClientDataSet &)
{
    // The invoice items show their stored columns only.
}

void TDMClient::cdsProdutoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xMarkup", margin(r.num("PRVENDA"), r.num("PRCUSTO")));
}

void TDMClient::cdsTipoPagamentoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xVinculado", simNao(r.text("VINCULADO")));
    r.set("xGerar_a_Receber", simNao(r.text("GERAR_A_RECEBER")));
    r.set("xSomar_Caixa", simNao(r.text("SOMAR_CAIXA")));
    r.set("xChama_Cheque", simNao(r.text("CHAMA_CAD_CHEQUE_EXTERNO")));
    r.set("xGera_Cobranca", simNao(r.text("GERAR_COBRANCA")));
}

#include "data/DMClient.h"

#include "data/CalcFields.h"

// The calculated fields of the main module's datasets: flags and codes as words, subtotals of
// items, margins, and copies of decimal columns for display and sums.

namespace {

const CodeWord kAcaoLog[] = {{"I", u"Insert/Inserir"}, {"U", u"Update/Alterar"},
                             {"D", u"Delete/Excluir"}, {"R", u"Reabrir"}, {"V", u"Validado"},
                             {"L", u"Login recusado"}, {"M", u"Senha master"}};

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
    bindCalcFields<TDMClient>({
        {&TDMClient::cdsLog, &TDMClient::cdsLogCalcFields},
        {&TDMClient::cdsProduto, &TDMClient::cdsProdutoCalcFields},
        {&TDMClient::cdsTipoPagamento, &TDMClient::cdsTipoPagamentoCalcFields},
    });
}

void TDMClient::cdsLogCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    setWord(r, "xAcao", kAcaoLog, r.text("ACAO"));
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

#include "data/DMClient2.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "platform/Routines.h"

#include <cmath>
#include <cstdio>

// The calculated fields of the second module's datasets: code letters as words, copies of decimal columns for display and sums, margins and differences. A
// handler writes only the fields it knows for the row; the rest show empty.

namespace {


// One letter that reads as one word, any other letter as a second one.
QString eitherOr(const QString &code, const char *letter, const char16_t *when,
                 const char16_t *otherwise)
{
    return word(code == QLatin1String(letter) ? when : otherwise);
}

} // namespace

// --- chart of accounts -----------------------------------------------------------------------------

void TDMClient2::cdsPlano_ContaCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xSinal", r.text("SINAL"));
    r.set("xTipo", eitherOr(r.text("TIPO"), "A", u"Analitico", u"Sintético"));
}


// --- tax ---------------------------------------------------------------------------------------
{
    const CalcRow r(DataSet);
}

{
    const CalcRow r(DataSet);
}

{
    const CalcRow r(DataSet);
}

{
    const CalcRow r(DataSet);
}

{
    const CalcRow r(DataSet);
}

{
    const CalcRow r(DataSet);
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

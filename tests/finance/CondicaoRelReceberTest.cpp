// The receivables and collection reports' conditions and orders, the term bands and the
// default-rate text, built from the screens' choices alone.
#include "finance/accounts/reports/CondicaoRelReceber.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/accounts/reports/RelLancamentosAReceber.h"

#include <gtest/gtest.h>

using namespace CondicaoRelReceber;

namespace {

// The balance as the receivables report writes it: amount plus charges, less discount and
// payments. The cases append the comparison, "> 0" for open and "<= 0" for settled. The text must
// match to the blank, because the test searches for it literally.
const QString kSaldoReceber =
    " and (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS + LAR.TOTAL_HONORARIOS"
    " - LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) ";

} // namespace

TEST(CondicaoRelReceber, EachFilterAddsItsFragment)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Filtros &)> escolha;
        QString fragmento;
    };
    // Each case sets one field on an otherwise untouched filter. Customer type 0 is a real choice
    // with its own fragment, so zero cannot stand for "no type chosen" there. Lot 12 of
    // development 3 is looked up as note number 312.
    const Caso casos[] = {
        {"company", [](Filtros &f) { f.empresa = 4; }, " and LAR.ID_EMPRESA = 4"},
        {"anticipated", [](Filtros &f) { f.antecipados = 1; }, " and LAR.ANTECIPADO = 'S' "},
        {"not anticipated", [](Filtros &f) { f.antecipados = 2; }, " and LAR.ANTECIPADO <> 'S' "},
        {"customer type", [](Filtros &f) { f.tipoCliente = 6; }, " and C.ID_CLIENTETIPO = 6"},
        {"default customer type", [](Filtros &f) { f.tipoCliente = 0; }, " and C.ID_CLIENTETIPO = 0"},
        {"with balance", [](Filtros &f) { f.saldo = 1; }, kSaldoReceber + "> 0 "},
        {"settled", [](Filtros &f) { f.saldo = 2; }, kSaldoReceber + "<= 0 "},
        {"document", [](Filtros &f) { f.tipoDocumento = 3; }, " and LAR.ID_TIPO_DOCUMENTO = 3"},
        {"municipality", [](Filtros &f) { f.municipio = 12; }, " and C.ID_MUNICIPIO = 12"},
        {"land lot 12 of development 3",
         [](Filtros &f) { f.numeroNotaLote = numeroNotaDoLote(3, 12); }, " and LAR.NUM_NOTA = 312"},
        {"sale", [](Filtros &f) { f.origem = 1; }, " and (LAR.TIPO_LANCAMENTO = 'C') "},
        {"service order", [](Filtros &f) { f.origem = 2; }, " and (LAR.TIPO_LANCAMENTO = 'O') "},
        {"invoice", [](Filtros &f) { f.origem = 3; }, " and (LAR.TIPO_LANCAMENTO = 'N') "},
        {"land lots", [](Filtros &f) { f.origem = 4; }, " and (LAR.TIPO_LANCAMENTO = 'L') "},
    };
    // An untouched filter must add no condition at all, otherwise the cases below could find
    // fragments they did not ask for.
    const QString nada = receber(Filtros()).sql;
    EXPECT_TRUE(nada.trimmed().isEmpty()) << nada.toStdString();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Filtros f;
        c.escolha(f);
        const Condicao cond = receber(f);
        // The leading blank matters because the text is joined to the end of a query.
        EXPECT_TRUE(cond.sql.startsWith(' '));
        EXPECT_TRUE(cond.sql.contains(c.fragmento)) << cond.sql.toStdString();
    }
}

TEST(CondicaoRelReceber, CodesGoInAsNumbers)
{
    Filtros f;
    f.cliente = " 15 ";
    f.vendedor = "3";
    // The blanks around 15 are dropped before the number goes into the text.
    QString c = receber(f).sql;
    EXPECT_TRUE(c.contains(" and C.ID = 15")) << c.toStdString();
    EXPECT_TRUE(c.contains(" and LAR.ID_VENDEDOR = 3"));

    // Whatever else is typed stays out of the text and matches no customer.
    f.cliente = "1 or 1=1";
    f.vendedor = "*";
    c = receber(f).sql;
    EXPECT_FALSE(c.contains("1=1")) << c.toStdString();
    // The two fields differ on unusable input: a customer code that is no number gives a condition
    // that is false for each row, so the report is empty, while such a seller code simply adds no
    // filter.
    EXPECT_TRUE(c.contains(" and 1 = 0"));
    EXPECT_FALSE(c.contains("ID_VENDEDOR"));
}

TEST(CondicaoRelReceber, TheCollectionSheetPrefersItsMunicipalityList)
{
    Filtros f;
    f.municipio = 7;
    f.municipios = {12, 100234};
    f.saldo = 1;
    // The qualified name is needed: inside its own initializer the local cobranca already hides
    // the function of that name.
    const QString cobranca = CondicaoRelReceber::cobranca(f).sql;
    // Two municipalities in the list: the combo is ignored; IDs keep all their digits.
    EXPECT_TRUE(cobranca.contains(" and C.ID_MUNICIPIO in (12,100234) ")) << cobranca.toStdString();
    EXPECT_FALSE(cobranca.contains("= 7"));
    // Its balance leaves other charges and fees out.
    EXPECT_TRUE(cobranca.contains(" and (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS - "
                                  "LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) > 0 "));
    // Once the list is empty the single municipality, still 7, counts again.
    f.municipios.clear();
    EXPECT_TRUE(CondicaoRelReceber::cobranca(f).sql.contains(" and C.ID_MUNICIPIO = 7"));

    f.cidadesRegiao = "4,9";
    EXPECT_TRUE(CondicaoRelReceber::cobranca(f).sql.contains(" and C.ID_MUNICIPIO in(4,9)"));
    f.cidadesRegiao = "";
    // In SQL a comparison with in(null) is true for no row, so this condition selects nothing
    // instead of dropping the filter.
    EXPECT_TRUE(CondicaoRelReceber::cobranca(f).sql.contains(" and C.ID_MUNICIPIO in(null)"));

    Filtros cheques;
    cheques.empresa = 1;
    cheques.municipios = {12, 13};
    const QString c = chequeDevolvido(cheques).sql;
    EXPECT_TRUE(c.contains(" and CHEX.ID_EMPRESA = 1"));
    EXPECT_TRUE(c.contains(" and CLI.ID_MUNICIPIO in (12,13) "));
    // The returned and unsettled conditions come last, after the chosen filters. This query uses
    // the aliases CHEX and CLI in place of LAR and C.
    EXPECT_TRUE(c.endsWith(" and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'N'"));
}

TEST(CondicaoRelReceber, OrdersNameTheirColumns)
{
    // The second argument names the customer column for orders that show one, as in C.RAZAO of
    // order 3. Order 0 sorts by the customer's key and does not use it.
    EXPECT_EQ(ordem(0, "NOME"), " Order by LAR.ID_CLIENTE ");
    EXPECT_EQ(ordem(3, "RAZAO"), " Order by LAR.DT_VENCIMENTO, C.RAZAO ");
    EXPECT_EQ(ordem(7, "NOME"), " Order by V.NOME, M.NOMEACENTUADO, C.RAZAO, C.NOME, LAR.DT_VENCIMENTO ");
    // Choice 0 gives a single blank, which can be joined into the query without changing it.
    EXPECT_EQ(subCondicaoQtdeParcelas(0), " ");
    EXPECT_TRUE(subCondicaoQtdeParcelas(1).endsWith("xLR.TOTAL_PAGO) > 0 "));
}

TEST(CondicaoRelReceber, TermBandsAndDefaultRate)
{
    struct Caso
    {
        // Bands are 30 days wide and include their upper end: 30 is still band 0, 31 opens band 1,
        // 210 closes band 6 and 211 falls into band 7. Negative terms go to band 0.
        int prazo, faixa;
    } casos[] = {{-5, 0}, {30, 0}, {31, 1}, {60, 1}, {210, 6}, {211, 7}};
    for (const Caso &c : casos)
        EXPECT_EQ(EstatisticaPrazo::faixa(c.prazo), c.faixa) << c.prazo;
    EXPECT_EQ(textoInadimplencia(600, 600), "Inadimplência Período : 100,00 %");
    EXPECT_EQ(textoInadimplencia(150, 600), "Inadimplência Período : 25,00 %");
    // A total of zero gives 0,00 % whatever the first amount is, so no division by zero takes
    // place.
    EXPECT_EQ(textoInadimplencia(0, 0), "Inadimplência Período : 0,00 %");
    EXPECT_EQ(textoInadimplencia(10, 0), "Inadimplência Período : 0,00 %");
}

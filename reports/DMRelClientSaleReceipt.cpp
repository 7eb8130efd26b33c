// The report data of a sale's page receipt and of the customer's address label: the
// calculated columns of the sale's item rows and the label query.
#include "data/DMClient.h"
#include "platform/Format.h"
#include "reports/DMRelClient.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kSaleReceiptDataSets[] = {
    {"cdsRelEtiquetaNFCupom", "", "dspRelEtiquetaNFCupom", "sdsRelEtiquetaNFCupom", kText, kAll,
     "NOME_CLIENTE string(60); ENDERECO string(80); BAIRRO string(40); CEP string(10); "
     "NOME string(70); FONE string(30)"},
};
// clang-format on

double numero(const ClientDataSet &ds, const char *nome)
{
    return ds.fieldByLiteral(nome)->asFloat();
}

// A unit discount or surcharge: the price's share at the rate, to the cent.
double parteUnitaria(double preco, double taxa)
{
    // Price 9.99 at rate 5 gives 0.4995, which becomes 0.50. Rounding happens per unit, before the
    // quantity multiplies it, so the line total is a multiple of the rounded unit price.
    return Format::roundHalfAway(preco * taxa / 100, 2);
}

// A quotient that has no value (a zero cost or quantity) prints as 0.
double protegido(double valor)
{
    // Callers do the whole floating-point calculation first and pass the result. Dividing by zero
    // yields infinity or NaN, which stays so through "* 100 - 100", so the outcome here is 0 and
    // not -100.
    return std::isfinite(valor) ? valor : 0;
}

} // namespace

// cdsRelCupomItem is used here but not declared here, so it must already be set when this runs.
// The label dataset is declared and then fetched by name, and SelecionaClienteEtiqueta needs that
// pointer.
void TDMRelClient::declareSaleReceipt()
{
    for (const DataSetDecl &d : kSaleReceiptDataSets)
        declare(d);
    cdsRelEtiquetaNFCupom = dataSet(QStringLiteral("cdsRelEtiquetaNFCupom"));
    cdsRelCupomItem->onCalcFields = [this](ClientDataSet &ds) { cdsRelCupomItemCalcFields(ds); };
}

void TDMRelClient::cdsRelCupomItemCalcFields(ClientDataSet &DataSet)
{
    auto poe = [&DataSet](const char *nome, const QVariant &valor) {
        DataSet.fieldByLiteral(nome)->setValue(valor);
    };
    poe("xFechado", DataSet.fieldByLiteral("VALIDADO")->asString() == QLatin1String("S")
                        ? QStringLiteral("Cupom Fechado.")
                        : QStringLiteral("Cupom Aberto."));
    const double preco = numero(DataSet, "PRECO");
    const double quantidade = numero(DataSet, "QUANTIDADE");
    const double custo = numero(DataSet, "PRECOCUSTO");
    const double taxaDesconto = numero(DataSet, "TAXADESCONTO_1");
    // A line with a discount rate counts the discount only, whatever its surcharge rate.
    const double subTotal =
        taxaDesconto > 0 ? (preco - parteUnitaria(preco, taxaDesconto)) * quantidade
                         : (preco + parteUnitaria(preco, numero(DataSet, "TAXAACRESCIMO_1"))) * quantidade;
    const double totalCusto = quantidade * custo;
    poe("xSubTotal", subTotal);
    poe("xTotalPrCusto", totalCusto);
    poe("xMargemVendida", protegido(subTotal / totalCusto * 100 - 100));
    // Mark-up starts from the price before discount or surcharge; the margin above starts from the
    // subtotal after them.
    poe("xMarkup", protegido(preco / custo * 100 - 100));
    poe("xLucro", subTotal - totalCusto);
    poe("xPrecoMascara", protegido(subTotal / quantidade));
    // What is still to be dispatched: 5 sold with 2 dispatched leaves 3.
    poe("xSaldoExpedir", quantidade - numero(DataSet, "QTDE_EXPEDIDO"));
}

// Runs two queries: the first reads a setting of the company that decides which name column the
// label shows, the second fetches the label's single customer. The customer is looked up by
// company and id together.
bool TDMRelClient::SelecionaClienteEtiqueta(int nIdCliente)
{
    // Without the DMClient module the company is 0, and both queries then run with that value.
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    const QString razao = selectValue(cdsExecSQL,
                                      QStringLiteral("select CONTA_RECEBER_VER_RAZAO from "
                                                     "CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0"),
                                      {empresa}, QStringLiteral("CONTA_RECEBER_VER_RAZAO"),
                                      QStringLiteral("Etiqueta Cliente NFCupom"))
                              .toString()
                              .trimmed();
    // A column name cannot be a bound parameter, so it goes into the text through %1, and it can
    // only be one of these two literals. Any setting other than "S", an empty one included,
    // selects nome.
    const QString nome = razao == QLatin1String("S") ? QStringLiteral("razao") : QStringLiteral("nome");
    // The municipality is joined by equality, so a customer without a matching one yields no label
    // row. The customer's name is returned as nome_cliente because nome holds the city and state,
    // as in "Campinas/SP".
    return openSelection(cdsRelEtiquetaNFCupom,
                         QStringLiteral(" select c.%1 as nome_cliente, (c.endereco ||','||c.endereconum) "
                                        "as endereco,  c.bairro, c.cep,  (m.nome||'/'||m.uf) as nome, "
                                        "('Tel: ' ||c.fone1) as fone  from cliente c, municipio m  "
                                        "where c.id_municipio = m.id and c.id_empresa = :pa0 and c.id = :pa1 ")
                             .arg(nome),
                         {empresa, nIdCliente}, QStringLiteral("Etiqueta Cliente NFCupom"));
}

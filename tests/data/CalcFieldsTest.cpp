/*
 * Tests the handlers that fill calculated fields of the data modules' datasets. Most of the work
 * happens on rows built in memory: a dataset is created without a query, a row is appended, and
 * setting its source fields makes the handler recompute the results, which are then read back from
 * the same row. The later tests insert rows in the database and open the datasets, for values that
 * depend on other tables or on how amounts are displayed. The datasets belong to shared modules,
 * so a test closes, cancels or reopens them before relying on their contents. Several tests also
 * require that no message was raised, since a handler can report trouble without throwing.
 */
#include "MainModuleFixture.h"

#include "customers/CustomersData.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "products/purchasing/PurchasingData.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "products/warehouse/WarehouseData.h"
#include "sales/SalesData.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using CalcFields = MainModuleTest;

// A value for every kind of field, so that a handler meets each of its branches' fields.
QVariant sampleFor(const Field *f)
{
    // "S" is the code that many of the handlers read as yes, so a text sample leads them into a
    // real branch rather than the one for an unknown code.
    if (f->isText())
        return QStringLiteral("S");
    // One rather than zero, so that a handler that divides by a numeric field gets past its zero
    // check and does the division.
    if (f->isNumeric())
        return 1;
    // A type not listed gets an invalid QVariant, which means no sample value at all.
    switch (f->dataType()) {
    case FieldType::Date: return QDate(2024, 3, 1);
    case FieldType::DateTime: return QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    case FieldType::Time: return QTime(10, 0);
    case FieldType::Memo: return QStringLiteral("OBS");
    default: return QVariant();
    }
}

// A new row of a dataset, in memory, with the values given; the handler runs as they are set.
ClientDataSet *newRow(const char *qualifiedName,
                      const std::vector<std::pair<const char *, QVariant>> &values)
{
    // The name has the form "Module.dataset". A misspelt one throws std::runtime_error with that
    // name, which ends the test at once instead of leaving a null pointer to be used below.
    ClientDataSet *ds = DataModule::findDataSet(QString::fromLatin1(qualifiedName));
    if (!ds)
        throw std::runtime_error(qualifiedName);
    // Consecutive cases often use the same dataset, so it is closed first to drop the rows and
    // state of the previous case. The order then matters: the dataset must be created before a row
    // can be appended, and the row must be in insertion before its fields take values.
    ds->close();
    ds->createDataSet();
    ds->append();
    // Values are set one by one in the order given, so the handler also meets half-filled rows and
    // must cope with fields that are still null. When a field appears twice, the later value
    // stands.
    for (const auto &[field, value] : values)
        ds->fieldByName(QString::fromLatin1(field))->setValue(value);
    // The row is still being inserted when it is returned, so the caller has to cancel or post it.
    // The dataset was looked up, not created here, and the caller must not delete it.
    return ds;
}

} // namespace

// A smoke test: it checks that no handler throws or raises a message, not what it computes. Each
// handler is run on a row with nothing in it, then again as the row fills up field by field, which
// covers both the null paths and the ordinary ones.
TEST_F(CalcFields, EveryHandlerComputesABlankRowAndAFullOneOfItsDataSet)
{
    QStringList failures;
    int handlers = 0;
    // The casts give the elements one common type. Without them the braced list would hold
    // pointers to different classes and the loop could not deduce its element type. A new module
    // with calculated fields has to be added here for its handlers to be covered.
    for (const DataModule *module : {static_cast<DataModule *>(DMClient),
                                      static_cast<DataModule *>(DMClient2),
                                      static_cast<DataModule *>(&stockData()),
                                      static_cast<DataModule *>(&chequesData()),
                                      static_cast<DataModule *>(&receivablesData()),
                                      static_cast<DataModule *>(&bankingData()),
                                      static_cast<DataModule *>(&invoicingData()),
                                      static_cast<DataModule *>(&productsData()),
                                      static_cast<DataModule *>(&purchasingData()),
                                      static_cast<DataModule *>(&salesData()),
                                      static_cast<DataModule *>(&customersData()),
                                      static_cast<DataModule *>(&payablesData()),
                                      static_cast<DataModule *>(&warehouseData()),
                                      static_cast<DataModule *>(&taxData())}) {
        for (ClientDataSet *ds : module->dataSets()) {
            // Datasets without a handler are neither exercised nor counted.
            if (!ds->onCalcFields)
                continue;
            // Counted before the handler runs, so one that throws still counts and the total below
            // stays a check on how many handlers are connected. A handler added, or one that lost
            // its connection, changes the total of 80.
            ++handlers;
            try {
                ds->close();
                ds->createDataSet();
                // The appended row is the blank one: its fields are null until the loop below sets
                // them.
                ds->append();
                for (Field *f : ds->fields()) {
                    // Only stored fields get a sample. Calculated ones are the handler's own
                    // results, and a nested dataset field has no single value to set.
                    if (f->isData() && f->dataType() != FieldType::DataSet)
                        f->setValue(sampleFor(f));
                }
                // The row is thrown away, never posted, so its samples need not satisfy the rules
                // a real record would.
                ds->cancel();
            } catch (const Error &e) {
                // Failures are gathered with the dataset's name and reported together at the end,
                // so one bad handler does not hide those after it.
                failures << ds->name() + ": " + e.message();
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    // The two of the stock addresses came from the third module with the warehouse module.
    EXPECT_EQ(handlers, 24 + 54 + 2);
    // Catches a handler that went through without throwing but told the user something on the way.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

// Checks the results themselves against a table of named cases. Only the fields listed as expected
// are compared, so a case can stay small and show a single rule.
TEST_F(CalcFields, CasesOfTheCalculatedFields)
{
    // One row to build and what must come out of it.
    struct Case
    {
        // Goes into the failure trace, so it should tell cases on the same dataset apart.
        const char *what;
        // In the "Module.dataset" form that newRow looks up.
        const char *dataSet;
        // A vector and not a map, because the order of setting is kept and a field may be repeated
        // to override an earlier value.
        std::vector<std::pair<const char *, QVariant>> values;
        std::vector<std::pair<const char *, QVariant>> expected; // a null value: left empty
    };
    // The base instalment of several cases. Its total is 100 + 5 + 2 + 3 + 1 - 10 = 101, and with
    // 50 paid the balance is 51. The index 1.05 gives a readjustment of (1.05 - 1) * 100 = 5 %.
    const std::vector<std::pair<const char *, QVariant>> receivable = {
        {"VALOR", 100.0},      {"TOTAL_JUROS", 5.0},    {"TOTAL_MULTA", 2.0},
        {"TOTAL_HONORARIOS", 3.0}, {"TOTAL_OUTROS", 1.0}, {"TOTAL_DESCONTO", 10.0},
        {"TOTAL_PAGO", 50.0},  {"PARCELA", 2},           {"PARCELA_DE", 5},
        {"TIPO_LANCAMENTO", "C"}, {"INDICE_REAJUSTE", 1.05}, {"VALOR_ORIGINAL", 95.0}};
    // Copies the base instalment and puts the extra values after it, so they win over the base
    // ones: TOTAL_PAGO is first set to 50 and then to 101, which takes the balance from 51 to 0.
    // The base itself is not changed.
    auto with = [&](std::vector<std::pair<const char *, QVariant>> extra) {
        auto v = receivable;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    // The charges that enter a total differ between datasets. Bank titles give 100 + 5 + 2 + 1 -
    // 10 = 98 and anticipated ones 100 + 5 + 2 - 10 = 97. Days count whole: from 31 March at 15:00
    // to 30 April at 00:00 there are 29, and 3 % a month on 100 over 29 of 30 days is 2.9. Prices
    // are rounded to the cent: 10 less 3.333 % is 9.6667, expected as 9.67. A markup is taken on
    // the cost, (50 - 40) / 40 = 25 %, while a discount on titles is taken on the gross, (100 -
    // 90) / 100 = 10 %.
    const Case cases[] = {
        {"an instalment half paid",
         "ReceivablesData.cdsConsulta_A_Receber",
         receivable,
         {{"xTotalAPagar", 101.0},
          {"xSaldoAPagar", 51.0},
          {"xSaldado", "Não"},
          {"xParcelaDe", "2/5"},
          {"xTipo_Lancamento", "Cupom"},
          {"xAntecipado", "Não"},
          {"xPercReajusteIGPM", 5.0},
          {"xValorOriginal", 95.0},
          {"xTotal_Pago", 50.0}}},
        {"the same instalment paid",
         "ReceivablesData.cdsConsulta_A_Receber",
         with({{"TOTAL_PAGO", 101.0}}),
         {{"xSaldoAPagar", 0.0}, {"xSaldado", "Sim"}}},
        {"an unknown type",
         "ReceivablesData.cdsConsulta_A_Receber",
         with({{"TIPO_LANCAMENTO", "X"}}),
         {{"xTipo_Lancamento", QVariant()}}},
        {"cents that add up to nothing",
         "ReceivablesData.cdsConsulta_A_Receber",
         {{"VALOR", 0.1}, {"TOTAL_JUROS", 0.2}, {"TOTAL_PAGO", 0.3}},
         {{"xSaldado", "Sim"}}},
        {"the editable instalment",
         "ReceivablesData.cdsLancamento_A_Receber",
         with({{"ANTECIPADO", "S"}}),
         {{"xSaldo", 51.0},
          {"xTotalAPagar", 101.0},
          {"xAntecipado", "Sim"},
          {"xPercReajusteIGPM", 5.0}}},
        {"an instalment never readjusted",
         "ReceivablesData.cdsLancamento_A_Receber",
         with({{"INDICE_REAJUSTE", 0.0}}),
         {{"xPercReajusteIGPM", 0.0}}},
        {"collection agreements name the readjustment apart",
         "BankingData.cdsContas_Acordo",
         receivable,
         {{"xPercReajustIGPM", 5.0}, {"xTotalJuros", 5.0}, {"xSaldoAPagar", 51.0}}},
        {"bank titles leave the fees out",
         "BankingData.cdsConsulta_Titulo_Bancario",
         {{"VALOR", 100.0},
          {"TOTAL_JUROS", 5.0},
          {"TOTAL_MULTA", 2.0},
          {"TOTAL_OUTROS", 1.0},
          {"TOTAL_DESCONTO", 10.0},
          {"TOTAL_PAGO", 50.0},
          {"VALOR_JUROS", 4.0}},
         {{"xTotalAPagar", 98.0}, {"xSaldoAPagar", 48.0}, {"xValorLiquidoAntecipacao", 96.0}}},
        {"anticipated titles leave fees and other charges out",
         "ReceivablesData.cdsConsulta_A_Receber_ANT",
         {{"VALOR", 100.0},
          {"TOTAL_JUROS", 5.0},
          {"TOTAL_MULTA", 2.0},
          {"TOTAL_DESCONTO", 10.0},
          {"TOTAL_PAGO", 50.0},
          {"QUANTIDADE_TITULOS", 3},
          {"VALOR_EMISSAO_TITULO", 2.5},
          {"TAXA_JUROS", 3.0},
          {"DT_VENCIMENTO", QDate(2024, 4, 30)},
          {"DATA_ENVIO", QDateTime(QDate(2024, 3, 31), QTime(15, 0))}},
         {{"xTotalAPagar", 97.0},
          {"xCustoEnvio", 7.5},
          {"xDias", 29},
          {"xJurosIndividual", 2.9},
          {"xRemessa_Enviada", "Não"}}},
        {"a title not sent has no interest of its own",
         "ReceivablesData.cdsConsulta_A_Receber_ANT",
         {{"VALOR", 100.0}, {"TAXA_JUROS", 3.0}},
         {{"xDias", QVariant()}, {"xJurosIndividual", 0.0}}},
        {"a payment of a receivable",
         "ReceivablesData.cdsLancamento_A_Receber_PG",
         {{"VALOR", 50.0},
          {"VALOR_JUROS", 1.0},
          {"VALOR_MULTA", 2.0},
          {"VALOR_HONORARIOS", 3.0},
          {"VALOR_OUTROS", 4.0},
          {"VALOR_DESCONTO", 5.0}},
         {{"xValorPago", 55.0}, {"xValor_Honorarios", 3.0}}},
        {"a payment of a payable has no fees",
         "PayablesData.cdsLancamento_A_Pagar_PG",
         {{"VALOR", 50.0}, {"VALOR_JUROS", 1.0}, {"VALOR_DESCONTO", 5.0}},
         {{"xValorPago", 46.0}}},
        {"a supplier invoice's instalment",
         "PayablesData.cdsLancamento_A_Pagar",
         {{"VALOR", 80.0},
          {"TOTAL_MULTA", 1.0},
          {"TOTAL_PAGO", 20.0},
          {"TIPO_LANCAMENTO", "F"},
          {"IND_AUTORIZACAO", "S"}},
         {{"xSaldo", 61.0}, {"xTipo_Lancamento", "Nota Fiscal"}, {"xAutorizado", "Sim"}}},
        {"the payables query",
         "PayablesData.cdsConsulta_A_Pagar",
         {{"VALOR", 80.0}, {"TOTAL_PAGO", 80.0}, {"TIPO_LANCAMENTO", "D"}},
         {{"xSaldado", "Sim"}, {"xTipo_Lancamento", "Diversos"}, {"xAutorizado", "Não"}}},
        {"a returned customer's cheque",
         "ChequesData.cdsConsulta_Cheque_Externo",
         {{"VALOR", 200.0},
          {"TOTAL_JUROS", 10.0},
          {"TOTAL_MULTA", 4.0},
          {"TOTAL_DESCONTO", 6.0},
          {"TOTAL_PAGO", 50.0},
          {"CH_DEVOLVIDO", "S"},
          {"ANT_VALOR_JUROS", 20.0},
          {"VENCIMENTO", QDate(2024, 4, 30)},
          {"DATA_ANTECIPADO", QDate(2024, 4, 10)}},
         {{"xSaldoPagar", 158.0},
          {"xDevolvido", "Sim"},
          {"xValorLiquidoAntecipacao", 180.0},
          {"xPrazo_Ant", 20.0}}},
        {"a cheque not returned owes nothing",
         "ChequesData.cdsConsulta_Cheque_Externo",
         {{"VALOR", 200.0}, {"TOTAL_PAGO", 50.0}, {"CH_DEVOLVIDO", "N"}},
         {{"xSaldoPagar", 0.0}, {"xPrazo_Ant", -9999.0}}},
        {"a cancelled company cheque",
         "ChequesData.cdsCheque_Interno",
         {{"STATUS", "X"}},
         {{"xStatus", "Ch.Cancelado"}}},
        {"cheques anticipated with nothing gross",
         "ChequesData.cdsControle_Cheque_Externo",
         {{"VALORBRUNTO_ANT", 0.0}, {"VALORLIQUIDO_ANT", 90.0}},
         {{"xDesagio", 0.0}}},
        {"titles anticipated at 90 of 100",
         "BankingData.cdsControle_Titulo_Bancario",
         {{"VALORBRUNTO_ANT", 100.0}, {"VALORLIQUIDO_ANT", 90.0}, {"QUANTIDADETITULOS", 2}},
         {{"xDesagio", 10.0}, {"xQuantidadeTitulos", 2.0}}},
        {"a cash credit",
         "BankingData.cdsCaixa_Movimento",
         {{"TIPO", "C"}, {"VALOR_CREDITO", 30.0}, {"VALOR_DEBITO", 0.0}},
         {{"xVALOR", 30.0}, {"xCredDeb", "C"}, {"xTexto", "Crédito(s)"}}},
        {"a reconciled statement debit",
         "BankingData.cdsBanco_Conta_Extrato",
         {{"TIPO", "D"}, {"VALOR_DEBITO", 12.5}, {"CONCILIADO", "S"}},
         {{"xValor", 12.5},
          {"xCredDeb", "D"},
          {"xTexto", "Débito(s)"},
          {"xConciliado", "Conciliado"}}},
        {"a closed treasury cash",
         "BankingData.cdsCaixa",
         {{"TIPO_CAIXA", "T"},
          {"FECHADO", "S"},
          {"DINHEIRO", 100.0},
          {"MOEDA", 5.5},
          {"CHEQUE_AVISTA", 20.0},
          {"DATA", QDate(2024, 3, 5)}},
         {{"xTipo_Caixa", "Tesouraria"},
          {"xFechado", "Caixa Fechado"},
          {"xSoma_Gaveta", 125.5},
          {"xSemana", "Terça"}}},
        {"a synthetic account",
         "DMClient2.cdsPlano_Conta",
         {{"TIPO", "S"}, {"SINAL", "+"}},
         {{"xTipo", "Sintético"}, {"xSinal", "+"}}},
        {"a quote item at 3.333 % off", "SalesData.cdsOrcamentoItemRel",
         {{"PRECO", 10.0}, {"TAXADESCONTO", 3.333}, {"QUANTIDADE", 1}}, {{"xSubTotal", 9.67}}},
        {"a quote item with an increase", "SalesData.cdsOrcamentoItemRel",
         {{"PRECO", 10.0}, {"TAXAACRESCIMO", 10.0}, {"QUANTIDADE", 3}}, {{"xSubTotal", 33.0}}},
        {"a service order sold for nothing", "SalesData.cdsOrdemServicoRel",
         {{"TOTALBRUTO", 0.0}, {"TOTALLIQUIDO", 10.0}, {"VALIDADO", "S"}},
         {{"xMargemOS", 0.0}, {"xFechado", "Sim"}}},
        {"a quote's commission", "SalesData.cdsOrcamentoRel",
         {{"COMISSAO", 5.0}, {"TOTALLIQUIDO", 200.0}}, {{"xCalculoComissao", 10.0}}},
        {"a Tuesday opening", "SalesData.cdsEmpresa_Horarios", {{"ID_DIA", 3}}, {{"xDia", "Terça"}}},
        {"a percentage promotion over a zero cost", "SalesData.cdsConsulta_Promocao_Item",
         {{"PRVENDA", 10.0}, {"VALOR_TAXA_PROMO", 3.333}, {"PRCUSTO", 0.0},
          {"TIPO_APLICACAO_VLTX", "P"}, {"COMO_TRATAR_PROMO", "D"}},
         {{"xValorTaxa", 9.67}, {"xMargemFinal", 0.0}, {"xComo_Tratar_Promo", "Desc.Direto"},
          {"xTipo_Aplicacao_VLTX", "Percentual"}}},
        {"a fixed-price conflict", "SalesData.cdsConsulta_Conflitos_Promocao",
         {{"PRVENDA", 12.0}, {"PRCUSTO", 10.0}, {"TIPO_APLICACAO_VLTX", "V"}, {"PRECO_FIXO", "S"}},
         {{"xValorTaxa", 12.0}, {"xMargemFinal", 20.0}, {"xPrecoFixo", "Preço Fixo"}}},
        {"a package with a requisition marked",
         "WarehouseData.cdsConsProduto_Romaneio",
         {{"SALDO", 10.0}, {"QTDE_REQUISITADO", 4.0}, {"STATUS", "F"}, {"DEVOLUCAO", "S"}},
         {{"xSaldoMenosReq", 6.0}, {"xStatusItem", "Disponivel no Estoque"}, {"xNumSerie", "DEV"}}},
        {"a package's measures",
         "WarehouseData.cdsProduto_Romaneio",
         {{"LARGURA", 1.5}, {"COMPRIMENTO", 2.0}},
         {{"xAtributos", "Largura: 1,5000000000 Comprimento: 2,0000000000"}}},
        {"a coloured package of long measures",
         "WarehouseData.cdsProduto_Romaneio",
         {{"LARGURA", 12.25}, {"COMPRIMENTO", 1250.5}, {"COR", "AZUL MARINHO"}},
         {{"xAtributos",
           "Largura: 12,2500000000 Comprimento: 1.250,5000000000 Cor: AZUL MARINHO"}}},
        {"a requisition of an empty package",
         "WarehouseData.cdsRelRequisicao",
         {{"QTD_REQUISICAO_ITEM", 6.0},
          {"QTDEEMBALAGEM", 0.0},
          {"PROG_RETIRADA", "U"},
          {"SITUACAO", "D"},
          {"STATUS_ITEM", "V"}},
         {{"xQtdeRom", QVariant()},
          {"sProg_Retirada", "Urgente"},
          {"xSituacao", "Digitação"},
          {"xStatus_Item", "Consolidado"}}},
        {"stock left after orders and requisitions",
         "WarehouseData.cdsConsPedidoItemRelac",
         {{"ESTOQUE", 10.0}, {"QUANTIDADE", 3.0}, {"BLOQUEADO_REQUISICAO", 2.0}},
         {{"xSaldo", 5.0}}},
        {"an exit rule for a person",
         "TaxData.cdsTrib_UF_ORI_DES",
         {{"OPERCAO", "S"}, {"TIPO_PESSOA", "F"}},
         {{"xOperacao", "Saída"}, {"xPessoa", "Física"}}},
        // The main module's handlers.
        {"a product without a cost",
         "DMClient.cdsProduto",
         {{"PRVENDA", 50.0}, {"PRCUSTO", 0.0}},
         {{"xMarkup", 0.0}}},
        {"a product over its cost",
         "DMClient.cdsProduto",
         {{"PRVENDA", 50.0}, {"PRCUSTO", 40.0}},
         {{"xMarkup", 25.0}}},
        {"an order item partly delivered", "PurchasingData.cdsPedidoItemRel",
         {{"QUANTIDADE", 10.0}, {"QUANTIDADE_ENTREGUE", 4.0}, {"MULTIPLICADOR", 1.0},
          {"VALOR_UNITARIO", 2.0}, {"IND_AUTORIZACAO", "S"}},
         {{"xSaldoAEntregar", 6.0}, {"xSubTotal", 20.0}, {"xAutoriazado", "Autorizado"}}},
        {"a purchase order item partly delivered", "PurchasingData.cdsPedido_Compra_Item",
         {{"QUANTIDADE", 10.0}, {"QUANTIDADE_ENTREGUE", 4.0}}, {{"xSaldoAEntregar", 6.0}}},
        {"a sale item charged by value", "SalesData.cdsCupomItemRel",
         {{"QUANTIDADE", 0.0}, {"VALORTOTAL", 10.005}, {"VALORDESCONTO", 0.0}},
         {{"xSubTotal", 10.01}, {"xPrecoMascara", 0.0}}},
        {"a sale item with a discount", "SalesData.cdsCupomItemRel",
         {{"QUANTIDADE", 2.0}, {"PRECO", 5.0}, {"VALORDESCONTO", 1.0}, {"QTDE_EXPEDIDO", 1.0}},
         {{"xSubTotal", 9.0}, {"xPrecoMascara", 4.5}, {"xSaldoExpedir", 1.0}}},
        {"a sale sold at no cost", "SalesData.cdsCupomRel",
         {{"TOTALLIQUIDO", 100.0}, {"TOTALCUSTO", 0.0}, {"NFE_SITUACAO", "L"}, {"EXPEDICAO", "OK"}},
         {{"xMargemVendidaCupom", 0.0},
          {"xStatusNFe", "Lote em Proc."},
          {"xExpedicao", "EXPEDIDO"}}},
        {"a count against an empty stock: five found over it",
         "StockData.cdsBalancoItemRel",
         {{"QUANTIDADE", 5.0}, {"ESTOQUEDIA", 0.0}, {"VALIDADO", "S"}},
         {{"xDiferencaPorc", 0.0}, {"xDiferencaQtd", 5.0}, {"xFechado", "Balanço Fechado."}}},
        {"an unknown CFOP operation",
         "TaxData.cdsCFOP",
         {{"OPERACAO", "X"}, {"TIPO_TRANSACAO", "INEST"}},
         {{"xOperacao", "---"}, {"xTipo_Transacao", "Interestadual"}}},
        {"a reopened record in the audit log",
         "DMClient.cdsLog",
         {{"ACAO", "R"}},
         {{"xAcao", "Reabrir"}}},
        {"an invoice whose situation has no word",
         "InvoicingData.cdsNotaFiscalRel_Resumido",
         {{"NFE_SITUACAO", "Z"}, {"TIPO_OPERACAO", "S"}, {"STATUS_NOTA", "V"}},
         {{"xNFe_Situacao", "Em digitação"}, {"xTipo_Operacao", "Saida"}, {"xStatus_Nota", "Validada"}}},
        {"a partly authorised order", "PurchasingData.cdsPedidoRel", {{"STATUS_AUTORIZACAO", "P"}},
         {{"xStatus_Autorizacao", "Parcialmente Autorizado"}}},
        {"a consignment with pieces left", "SalesData.cdsVendedorConsignado",
         {{"TOTAL_PECAS_SALDO", 2.0}, {"FECHADO", "N"}}, {{"xStatus", "Acertar"}, {"xFechado", "Não"}}},
        {"a legal-entity customer", "CustomersData.cdsCliente", {{"PF_PJ", "J"}, {"ATIVO", "S"}},
         {{"xPF_PJ", "P.Jurídica"}, {"xAtivo", "Sim"}}},
    };
    // The cases are independent: each starts from a newly created dataset, so they can be
    // reordered or added to freely.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet *ds = newRow(c.dataSet, c.values);
        // The field name is traced as well, so a failure shows both the case and the field.
        for (const auto &[field, want] : c.expected) {
            SCOPED_TRACE(field);
            const Field *f = ds->fieldByName(QString::fromLatin1(field));
            // An invalid QVariant asks for an empty field, which is not the same as zero: an empty
            // package leaves xQtdeRom null, while a product with zero cost has an xMarkup of 0.
            // Numbers are compared within 1e-9, since sums such as 0.1 + 0.2 are not exact in
            // binary, yet an unrounded 9.6667 would still fail against 9.67. Anything else is
            // compared as text.
            if (!want.isValid())
                EXPECT_TRUE(f->isNull()) << f->asString().toStdString();
            else if (want.metaType().id() == QMetaType::Double || want.metaType().id() == QMetaType::Int)
                EXPECT_NEAR(f->asFloat(), want.toDouble(), 1e-9);
            else
                EXPECT_EQ(f->asString(), want.toString());
        }
        // Drops the unposted row. The next case may well use this same dataset.
        ds->cancel();
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

// Recomputing a row must clear a result that no longer applies, yet leave alone a field that the
// handler does not compute. Both are checked after a change of code and again after the post.
TEST_F(CalcFields, ACodeChangedToOneWithoutAWordEmptiesItsTextAndMarksStay)
{
    // "O" has a text, so there is something to be cleared when the code changes.
    ClientDataSet *ds = newRow("ReceivablesData.cdsConsulta_A_Receber", {{"TIPO_LANCAMENTO", "O"}});
    EXPECT_EQ(ds->fieldByName("xTipo_Lancamento")->asString(), "O.S.");
    ds->fieldByName("xCheck")->setValue("X"); // a screen's mark
    // Setting the code runs the handler again on the same row. "Z" has no text, so a handler that
    // assigned only for known codes would leave the old "O.S." in place.
    ds->fieldByName("TIPO_LANCAMENTO")->setValue("Z");
    EXPECT_TRUE(ds->fieldByName("xTipo_Lancamento")->isNull());
    EXPECT_EQ(ds->fieldByName("xCheck")->asString(), "X");
    // Posting needs the required fields filled. Only the empty ones get a sample, so the "Z" set
    // above is not overwritten with an "S".
    for (Field *f : ds->fields()) {
        if (f->required() && f->isNull())
            f->setValue(sampleFor(f));
    }
    // Checked once more after posting, because the row passes from editing to stored here and the
    // mark has to survive that too.
    ds->post();
    EXPECT_TRUE(ds->fieldByName("xTipo_Lancamento")->isNull());
    EXPECT_EQ(ds->fieldByName("xCheck")->asString(), "X");
}

// These fields hold codes in the rule's own row and get their text from other tables. The lookup
// methods are tried alone first, then through the handler on a row read from the database.
TEST_F(CalcFields, StatesAndNcmCodesOfATaxRuleComeFromTheirTables)
{
    // Only the NCM row is inserted. The states with codes 11 and 12 are expected to be in the test
    // database already.
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (5, '6109.10.00', 'CAMISETAS')");
    EXPECT_EQ(DMClient->Retorna_UF_do_Codigo(11), "RO");
    // A code of 0 gives an empty text and not an error, so a rule without a state can still be
    // shown.
    EXPECT_EQ(DMClient->Retorna_UF_do_Codigo(0), "");
    EXPECT_EQ(DMClient->Pega_NCM_Descricao(5), "6109.10.00"); // the code, not its description
    // No NCM row 6 was inserted, so this is the not-found answer.
    EXPECT_EQ(DMClient->Pega_NCM_Descricao(6), "");

    // Each of the three keys has a row to be found: 11 gives RO, 12 gives AC and NCM 5 gives
    // 6109.10.00.
    db().execute("insert into TRIB_UF_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ID_NCM_SH, "
                 "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL, OPERCAO, TIPO_PESSOA) "
                 "values (11, 12, 5, 17.5, 12, 'E', 'J')");
    ClientDataSet *regras = taxData().cdsTrib_UF_ORI_DES;
    // Opened from the database this time, so the handler runs on a fetched row and not on values
    // being set.
    regras->open();
    // An assertion and not an expectation, since the reads below mean nothing without a current
    // row. It also relies on the table having been empty before the insert.
    ASSERT_EQ(regras->recordCount(), 1);
    EXPECT_EQ(regras->fieldByName("xUFOrigem")->asString(), "RO");
    EXPECT_EQ(regras->fieldByName("xUFDestino")->asString(), "AC");
    EXPECT_EQ(regras->fieldByName("xNCM")->asString(), "6109.10.00");
    EXPECT_EQ(regras->fieldByName("xOperacao")->asString(), "Entrada");
    EXPECT_EQ(regras->fieldByName("xPessoa")->asString(), "Jurídica");
    EXPECT_DOUBLE_EQ(regras->fieldByName("xAliqInterna")->asFloat(), 17.5);
    EXPECT_TRUE(messages->texts().isEmpty());
}

// For an extra value declared in a cash, xValorVenda is the sum of the payments of the same type
// from the sales that count, and xValorDif is the declared value less that sum.
TEST_F(CalcFields, ExtraCashValuesFaceTheSalesOfTheirPaymentTypeInThatCash)
{
    // The day of the cash, shared with the sales that should count.
    const QDate dia(2024, 3, 5);
    // Only the first pair spells out its type: the loop takes the element type from it, and the
    // second braces are converted to that type.
    for (const auto &[id, descricao] : {std::pair{1, "DINHEIRO"}, {2, "CARTAO"}})
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, 1, 1)",
                     {id, descricao});
    // The cash has company 1, user 1 and this day. The sales below get the same user, and their
    // own cash date decides whether they match.
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                 "values (5, 1, 1, :pa0, 'P', 'N')",
                 {dia});
    // A sale of the cash; a cancelled one, a return and one of another day do not count.
    struct Venda { int id; const char *operacao; const char *cancelado; QDate caixa; double valor; };
    // Only sale 1 counts. Each of the others breaks one condition alone, and the amounts differ so
    // that a wrong sum tells which one slipped in: 130 for the cancelled sale, 80 for the return
    // and 100 for the other day.
    const Venda vendas[] = {{1, "C", "N", dia, 30}, {2, "C", "S", dia, 100},
                            {3, "D", "N", dia, 50}, {4, "C", "N", dia.addDays(1), 70}};
    for (const Venda &v : vendas) {
        aSale(v.id, v.caixa, v.valor, 0, v.valor);
        // Sets the fields by which a sale is counted or left out, once the sale exists.
        db().execute("update CUPOMFISCAL set TIPO_OPERACAO = :pa0, PDV_CANCELADO = :pa1, "
                     "DT_CAIXA = :pa2, ID_USUARIO = 1 where IDCUPOM = :pa3",
                     {v.operacao, v.cancelado, v.caixa, v.id});
        // The same placeholder serves as payment number and sale number, so these payments are
        // numbered 1 to 4. All of them are of type 1.
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa0, 1, 1, :pa1)",
                     {v.id, v.valor});
    }
    // A second payment of sale 1, of type 2, numbered 10 to stay clear of the others. It shows
    // that sums are kept apart by payment type.
    db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                 "values (10, 1, 1, 2, 20)");
    // Declares 40 of type 1, against 30 sold.
    db().execute("insert into CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) "
                 "values (1, 1, 5, 1, 40)");
    // Declares 20 of type 2, exactly what was sold.
    db().execute("insert into CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) "
                 "values (2, 1, 5, 2, 20)");

    // The cash is opened first and narrowed to number 5, so it is the current record when its
    // extra values are computed.
    bankingData().cdsCaixa->setCommandText("select * from CAIXA where ID = 5");
    bankingData().cdsCaixa->open();
    ClientDataSet *adic = bankingData().cdsCaixa_Valores_Adic;
    // Extends the provider's own query instead of replacing it, keeping its joined columns such as
    // TIPO_PAGAMENTO. The added text starts with "and", so that query must end inside a where
    // clause. The order by fixes which row comes first for the checks below.
    adic->setCommandText(adic->provider()->dataSet()->commandText() + " and CVA.ID_CAIXA = 5 order by CVA.ID");
    adic->open();
    ASSERT_EQ(adic->recordCount(), 2);
    // 30 and not 250, the sum of all four type 1 payments.
    EXPECT_DOUBLE_EQ(adic->fieldByName("xValorVenda")->asFloat(), 30);
    // 40 declared - 30 sold = 10.
    EXPECT_DOUBLE_EQ(adic->fieldByName("xValorDif")->asFloat(), 10);
    EXPECT_EQ(adic->fieldByName("TIPO_PAGAMENTO")->asString(), "DINHEIRO");
    // Moves to the type 2 value, where 20 - 20 leaves no difference.
    adic->next();
    EXPECT_DOUBLE_EQ(adic->fieldByName("xValorVenda")->asFloat(), 20);
    EXPECT_DOUBLE_EQ(adic->fieldByName("xValorDif")->asFloat(), 0);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

// A discount under one unit must keep its cents both as a value and as displayed text, in the
// editable dataset and in the query one.
TEST_F(CalcFields, AReceivableDiscountKeepsItsCents)
{
    // The receivable below refers to customer 1, seller 1 and document type 1, so these come
    // first.
    aCustomer(1, 1, "CLIENTE");
    aSeller(1, 1, "VENDEDOR");
    // Update or insert, so that it works whether or not type 1 is already there.
    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')");
    // The other charges are 0, so the total depends on the discount alone: 10 - 0.05 = 9.95.
    db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, "
                 "ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
                 "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
                 "TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS) "
                 "values (1, 1, 1, 1, 0, 1, 1, 'M', 1, 1, 1, '2024-03-01', '2024-04-01', 10, 0, 0, 0, "
                 "0.05, 0, 0)");
    // Only the editable dataset gets a plain query here. The other one runs with the query it
    // already has.
    receivablesData().cdsLancamento_A_Receber->setCommandText("select * from LANCAMENTO_A_RECEBER");
    for (ClientDataSet *ds :
         {receivablesData().cdsLancamento_A_Receber, receivablesData().cdsConsulta_A_Receber}) {
        SCOPED_TRACE(ds->name().toStdString());
        ds->open();
        ASSERT_EQ(ds->recordCount(), 1);
        // The stored value is checked before the text, so a failure shows whether the cents were
        // lost in reading or in formatting.
        EXPECT_DOUBLE_EQ(ds->fieldByName("TOTAL_DESCONTO")->asFloat(), 0.05);
        EXPECT_EQ(ds->fieldByName("TOTAL_DESCONTO")->displayText(), "0,05");
        EXPECT_EQ(ds->fieldByName("xTotalAPagar")->displayText(), "9,95");
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

// The IGP-M months list newest first, with their rates to four places and "month/year".
TEST_F(CalcFields, IgpmMonthsListNewestFirstWithFourPlaces)
{
    // Clears any months already present, since the whole list is compared below.
    db().execute("delete from IGPM");
    // The months go in oldest first, so a list in order of insertion or of ID would come out
    // reversed.
    db().execute("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                 "values (1, 11, 2023, 0.59, 3.1, -3.46)");
    db().execute("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                 "values (2, 12, 2023, 0.74, 3.87, -3.18)");
    // January 2024 crosses the year: ordering by month alone would put 12 and 11 before it, so the
    // year has to be compared first.
    db().execute("insert into IGPM (ID, MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                 "values (3, 1, 2024, 0.07, 0.07, -3.32)");
    ClientDataSet *ds = receivablesData().cdsIGPM;
    // Closed in case it is already open, so that opening it reads the rows just inserted.
    ds->close();
    ds->open();
    QStringList meses;
    // Goes through the rows in the dataset's own order, with xANOMES computed for each of them.
    for (ds->first(); !ds->eof(); ds->next())
        meses << ds->fieldByName("xANOMES")->asString();
    EXPECT_EQ(meses, (QStringList{"1/2024", "12/2023", "11/2023"}));
    // The loop ended past the last row, so the cursor goes back to January 2024 before its rates
    // are read.
    ds->first();
    // 0.07 is padded to four places, with a comma as the decimal mark.
    EXPECT_EQ(ds->fieldByName("INDICE_MES")->displayText(), "0,0700");
    EXPECT_EQ(ds->fieldByName("INDICE_DOZEMESES")->displayText(), "-3,3200");
    // The dataset is shared, so it is not left open with these rows.
    ds->close();
}

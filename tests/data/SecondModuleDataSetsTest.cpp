#include "DataSetColumns.h"
#include "finance/accounts/payables/PayablesData.h"
#include "support/TestDatabase.h"

#include "core/PartyLookups.h"
#include "data/ClientSession.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/SqlConnection.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "products/warehouse/WarehouseData.h"
#include "sales/SalesData.h"
#include "data/ServerConnections.h"
#include "data/DataModule.h"
#include "shell/ProgramEntry.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <QHash>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

using SecondModuleDataSets = DatabaseTest;

// The datasets whose text their methods set; these queries select what those methods do.
const std::map<QString, QString> kRuntimeTextsSecond = {
    {"cdsLRSomenteSaldo",
     "select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM, "
     "C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE, "
     "LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO, "
     "LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO, "
     "LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO, "
     "LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS, "
     "LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1, "
     "V.CELULAR1 as VENDEDORCELULAR1, LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS, "
     "(LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO, LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE, "
     "LAR.VALOR_ORIGINAL, (select count(*) from LANCAMENTO_A_RECEBER X "
     "where X.ID_CLIENTE = LAR.ID_CLIENTE and X.ID_EMPRESA = LAR.ID_EMPRESA) as QTDEEMATRASO "
     "from CLIENTE C, LANCAMENTO_A_RECEBER LAR, VENDEDOR V, MUNICIPIO M, TIPODOCUMENTO TP "
     "where C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA and LAR.ID_VENDEDOR = V.ID "
     "and V.ID_EMPRESA = LAR.ID_EMPRESA and LAR.ID_TIPO_DOCUMENTO = TP.ID "
     "and C.ID_MUNICIPIO = M.ID"},
    {"cdsConsProduto_Romaneio_Hist",
     "select PRH.DATA, PRH.HORA, U.NOME as NOME_USUARIO, P.DESCRICAOLONGA, P.REFFABRICANTE, "
     "P.CODBAR, (EE.ENDERECO || ':' || EA.ALTURA || '-' || EN.NUMERO) as ENDERECO, "
     "PRH.ID_ROMANEIO from PRODUTO_ROMANEIO_HIST PRH "
     "inner join PRODUTO P on P.ID = PRH.ID_PRODUTO "
     "inner join USUARIO U on U.PKIDUSUARIO = PRH.ID_USUARIO "
     "inner join ENDERECO_ESTOQUE EE on EE.ID = PRH.ID_ENDERECO "
     "and EE.ID_EMPRESA = PRH.ID_EMPRESA "
     "inner join END_ESTOQUE_ALTURA EA on EA.ID = PRH.ID_END_ALTURA "
     "and EA.ID_EMPRESA = PRH.ID_EMPRESA "
     "inner join END_ESTOQUE_NUMERO EN on EN.ID = PRH.ID_END_NUMERO "
     "and EN.ID_EMPRESA = PRH.ID_EMPRESA"},
    {"cdsAuxiliar__", "select * from BANCO"},
    {"cdsExecSQL__", "select * from BANCO"},
};

// Character length of each text column of a table, by column name.
std::map<QString, int> textColumnLengths(SqlConnection &db, const QString &table)
{
    std::map<QString, int> out;
    QSqlQuery q = db.query("select trim(rf.rdb$field_name), f.rdb$character_length "
                           "from rdb$relation_fields rf "
                           "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                           "where rf.rdb$relation_name = :pa0 and f.rdb$character_length is not null",
                           {table});
    while (q.next())
        out[q.value(0).toString()] = q.value(1).toInt();
    return out;
}

} // namespace

namespace {

// The datasets of the modules given, in their order.
std::vector<ClientDataSet *> dataSetsOf(std::initializer_list<const DataModule *> modules)
{
    std::vector<ClientDataSet *> all;
    for (const DataModule *module : modules)
        all.insert(all.end(), module->dataSets().begin(), module->dataSets().end());
    return all;
}

} // namespace

TEST_F(SecondModuleDataSets, EveryDataSetOpensOnANewDatabaseWithFieldsThatFitItsColumns)
{
    QStringList failures;
    int opened = 0;
    // The second module's datasets and the cheques, receivables, banking, invoicing, sales and
    // warehouse modules', which it held in part before, and the payables module's instalments,
    // payments and their consultations.
    std::vector<ClientDataSet *> dataSets =
        dataSetsOf({DMClient2, &chequesData(), &receivablesData(), &bankingData(),
                    &invoicingData(), &salesData(), &warehouseData()});
    const PayablesData &payables = payablesData();
    dataSets.insert(dataSets.end(),
                    {payables.cdsLancamento_A_Pagar, payables.cdsLancamento_A_Pagar_PG,
                     payables.cdsConsulta_A_Pagar, payables.cdsConsulta_A_Pagar_PG});
    for (ClientDataSet *ds : dataSets) {
        const QString name = ds->name();
        if (!ds->provider()) {
            EXPECT_TRUE(ds->active()) << name.toStdString() << ": in memory, active from creation";
            continue;
        }
        QString sql = ds->provider()->dataSet()->commandText();
        try {
            if (sql.isEmpty()) {
                ASSERT_TRUE(kRuntimeTextsSecond.count(name)) << name.toStdString();
                sql = kRuntimeTextsSecond.at(name);
                ds->setCommandText(sql);
            }
            if (sql.contains(":ID"))
                ds->setParam("ID", 0);
            ds->open();
        } catch (const Error &e) {
            failures << name + ": " + e.message();
            continue;
        }
        ++opened;
        SqlParams params;
        if (sql.contains(":ID"))
            params.insert(":ID", 0);
        failures << misfitFields(*ds, db().query(sql, params).record());
        // A text field narrower than the column it writes would cut what it reads.
        const QString table = ds->provider()->tableName(sql);
        if (sql.startsWith("select * from " + table)) {
            const auto lengths = textColumnLengths(db(), table);
            for (const Field *f : ds->fields()) {
                const auto it = lengths.find(f->fieldName().toUpper());
                if (f->isText() && it != lengths.end() && f->size() < it->second)
                    failures << QStringLiteral("%1.%2 holds %3 of %4 characters")
                                    .arg(name, f->fieldName())
                                    .arg(f->size())
                                    .arg(it->second);
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    // The inventory and stock-day datasets are the stock module's; the cheque books, company
    // cheques and customers' cheque searches (9) the cheques module's (13); the instalments,
    // their payments, consultations, refinancing rows and IGP-M (11) the receivables module's;
    // the cash book, the bank statements, the bank titles and the collection agencies (21) the
    // banking module's; the DIFAL, NF-e numbers, document reference and NF-e batch datasets
    // (12) the invoicing module's (24, with the main module's correction letters, fiscal file
    // archive and nota datasets, 8 of these opened here too); the quotes, service orders and
    // promotions (22) and the VIP discounts, loyalty, sales app, point of sale and sales payment
    // mix (13) the sales module's, which also opens the sales and consignment datasets of the
    // main module (13) and the sales and drawer summaries of the third one (5). The sellers'
    // regions, exchange credit, customers' children and SMS datasets (7) are the customers
    // module's, the tax tables (9) the tax module's and the product-only search, picture,
    // types, seasons and side items (6) the products module's, opened with the main module's.
    // The payables' instalments, payments and consultations (4) are the payables module's. The
    // romaneio, requisitions and purchase-order links (15, the in-memory requisition filter
    // among them) are the warehouse module's, which also opens the stock addresses and romaneio
    // history of the third module (5).
    EXPECT_EQ(DMClient2->dataSets().size(), 11u);
    EXPECT_EQ(opened, 155); // and the in-memory requisition filter
}

TEST_F(SecondModuleDataSets, DeclarationsKeepProvidersServersKeysAndLookups)
{
    TDMClient2 &m = *DMClient2;
    // The names that break the pattern, and the provider that reads the first server module.
    const std::tuple<ClientDataSet *, const char *, const char *> irregular[] = {
        {receivablesData().cdsLancamento_A_Receber, "dspLancamento_A_Receber",
         "sdsLancamentos_A_Receber"},
        {bankingData().cdsConsulta_Lanc_Antecipado, "dspConsulta__Lanc_Antecipado",
         "sdsConsulta_Lanc_Antecipado"},
        {salesData().cdsOrcamento_Pagamento, "dspOrcamento_Pagamento", "sdsOrcamento_Pagamentos"},
        {invoicingData().cdsLotesNFe, "dspLotesNFe", "sdsLoteNFe"},
        {productsData().cdsProduto_Acompan_Item, "dspProduto_Acompan_Item",
         "sdsProduto_Acomp_Item"},
        {bankingData().cdsRateioCaixa, "dspRateioCaixa", "sdsRaeioCaixa"},
        {m.cdsExecSQL__, "dspExcSQL", "sdsExecSQL"},
        {chequesData().cdsConsulta_Cheque_Externo, "dspConsulta_Cheque_Externo",
         "sqlConsulta_Cheque_Externo"},
        {productsData().cdsFOTO, "dspFOTO", "sqlFOTO"},
        {receivablesData().cdsLRSomenteSaldo, "dslLRSomenteSaldo", "sdsLRSomenteSaldo"},
        {bankingData().cdsCaixa_Valores_Adic, "dspCaixa_Valores_Adic", "sdsCaixa_Valores_Adic"},
    };
    for (const auto &[ds, provider, server] : irregular) {
        SCOPED_TRACE(ds->name().toStdString());
        EXPECT_EQ(ds->provider()->name(), provider);
        EXPECT_EQ(ds->provider()->dataSet()->name(), server);
        EXPECT_TRUE(ds->provider()->hasOption(ProviderOption::AllowCommandText));
        EXPECT_TRUE(ds->provider()->hasOption(ProviderOption::UseQuoteChar));
    }
    EXPECT_EQ(receivablesData().cdsLRSomenteSaldo->provider()->dataSet(),
              DMServer->dataSet("sdsLRSomenteSaldo"));
    EXPECT_EQ(bankingData().cdsCaixa->provider()->dataSet(), DMServer2->dataSet("sdsCaixa"));
    EXPECT_EQ(bankingData().cdsCaixa->provider()->connection(), DMServer->Conexao);
    // The server datasets that methods open directly read what the providers read.
    EXPECT_EQ(DMServer2->sdsLancamentos_A_Receber->provider()->dataSet(),
              receivablesData().cdsLancamento_A_Receber->provider()->dataSet());
    EXPECT_EQ(DMServer2->sdsSequencial_Nfe->provider()->dataSet(),
              invoicingData().cdsSequencial_NFe->provider()->dataSet());

    EXPECT_EQ(payablesData().cdsConsulta_A_Pagar->provider()->options(),
              unsigned(ProviderOption::AllowCommandText | ProviderOption::UseQuoteChar
                       | ProviderOption::CascadeDeletes | ProviderOption::CascadeUpdates));
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->provider()->updateMode(),
              UpdateMode::WhereKeyOnly);
    EXPECT_EQ(bankingData().cdsCaixa_Movimento->provider()->updateMode(), UpdateMode::WhereAll);
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->indexFieldNames(), "Parcela");
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber_PG->indexFieldNames(), "Parcela_PG");
    EXPECT_TRUE(m.cdsBanco->fieldByName("CODIGO")->inKey());
    EXPECT_TRUE(m.cdsBanco_Conta->fieldByName("TIPO_CONTA")->required());
    EXPECT_TRUE(receivablesData().cdsLancamento_A_Receber->fieldByName("xCheck")->isInternalCalc());
    EXPECT_FALSE(
        receivablesData().cdsLancamento_A_Receber->fieldByName("xSaldo")->isInternalCalc());
    EXPECT_TRUE(warehouseData().cdsRelRequisicaoFiltro->active());
    EXPECT_EQ(warehouseData().cdsRelRequisicaoFiltro->provider(), nullptr);

    // Every discount of a receivable keeps the cents of its column.
    for (ClientDataSet *ds :
         {receivablesData().cdsLancamento_A_Receber, receivablesData().cdsConsulta_A_Receber,
          receivablesData().cdsConsulta_A_Receber_PG, receivablesData().cdsConsulta_A_Receber_ANT,
          bankingData().cdsConsulta_Titulo_Bancario, chequesData().cdsConsulta_Cheque_Externo}) {
        const Field *desconto = ds->fieldByName("TOTAL_DESCONTO");
        EXPECT_EQ(desconto->size(), 2) << ds->name().toStdString();
    }

    // Lookups reach this module, the main module both ways, and stay unresolved into modules
    // that do not exist yet.
    EXPECT_EQ(m.cdsBanco_Conta->fieldByName("lookupBanco")->lookupDataSet(), m.cdsBanco);
    EXPECT_EQ(
        receivablesData().cdsLancamento_A_Receber->fieldByName("lookupVendedor")->lookupDataSet(),
        partyLookups().cdsVendedor);
    EXPECT_EQ(
        receivablesData().cdsLancamento_A_Receber->fieldByName("xlookTipoVencto")->lookupDataSet(),
        nullptr);
    EXPECT_EQ(chequesData().cdsCheque_Externo->fieldByName("lookupBanco")->lookupDataSet(), m.cdsBanco);
}

TEST_F(SecondModuleDataSets, KeysComeFromTheGeneratorExceptInHandKeyedDataSets)
{
    auto generatorOf = [this](const ClientDataSet *ds) {
        return count("RDB$GENERATORS", QStringLiteral("RDB$GENERATOR_NAME = 'GEN_%1_ID'")
                                           .arg(ds->name().mid(3).toUpper()))
               > 0;
    };
    int generated = 0;
    // The second module's datasets and the stock, receivables, banking, invoicing, sales,
    // payables, warehouse and tax modules', which it held in part before.
    const std::vector<ClientDataSet *> dataSets =
        dataSetsOf({DMClient2, &stockData(), &receivablesData(), &bankingData(),
                    &invoicingData(), &salesData(), &payablesData(), &warehouseData(),
                    &taxData()});
    for (ClientDataSet *ds : dataSets) {
        const std::string name = ds->name().toStdString();
        EXPECT_TRUE(bool(ds->onReconcileError)) << name;
        if (ds->onNewRecord) {
            EXPECT_TRUE(generatorOf(ds)) << name << ": an insert would fail without a generator";
        }
        generated += ds->onNewRecord ? 1 : 0;
    }
    EXPECT_GT(generated, 50);

    // A cash movement takes its key from its generator and the company of the login; a
    // promotion waits for the keys its screen gives it.
    clientSession().idEmpresa_DM = 7;
    ClientDataSet *movimento = bankingData().cdsCaixa_Movimento;
    movimento->open();
    movimento->append();
    EXPECT_EQ(movimento->fieldByName("ID")->asInteger(),
              clientSession().Obter_ID_GenId("GEN_CAIXA_MOVIMENTO_ID"));
    EXPECT_GT(movimento->fieldByName("ID")->asInteger(), 0);
    EXPECT_EQ(movimento->fieldByName("ID_EMPRESA")->asInteger(), 7);
    movimento->cancel();
    ClientDataSet *promocao = salesData().cdsPromocao;
    promocao->open();
    promocao->append();
    EXPECT_TRUE(promocao->fieldByName("ID")->isNull());
    EXPECT_FALSE(bool(promocao->onNewRecord));
    promocao->cancel();
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(SecondModuleDataSets, EveryDocumentFieldHoldsWhatItsColumnHolds)
{
    // A field of a sale, nota, quote, order or service order (or of their items and
    // payments) holds what its column holds, up to the 999.999.999 a document's money reaches:
    // a sale of 131.579,00 was refused for its COFINS total of 10.000,00 by a field of four
    // digits. Every data module the program makes, every dataset of such a table.
    constexpr int kDigitosDoDocumento = 9;
    QStringList narrower;
    int checked = 0;
    std::vector<const char *> names;
    for (const auto &m : ProgramEntry::modules())
        names.push_back(m.name);
    for (const auto &m : ProgramEntry::areaDataModules())
        names.push_back(m.name);
    for (const char *name : names) {
        const DataModule *module = DataModule::find(QString::fromLatin1(name));
        if (!module)
            continue;
        for (ClientDataSet *ds : module->dataSets()) {
            if (!ds->provider() || ds->provider()->connection() != serverConnections().Conexao)
                continue;
            const QString table = ds->provider()->tableName(ds->commandText());
            static const QRegularExpression documento(
                QStringLiteral("^(CUPOM|NOTAFISCAL|ORCAMENTO|PEDIDO|ORDEMSERVICO|OSPAGAMENTO)"));
            if (!documento.match(table).hasMatch())
                continue;
            QSqlQuery q = db().query(
                "select trim(rf.rdb$field_name), f.rdb$field_precision + f.rdb$field_scale "
                "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
                "rf.rdb$field_source where rf.rdb$relation_name = :pa0 and f.rdb$field_scale < 0 "
                "and f.rdb$field_type in (7, 8, 16)",
                {table});
            QHash<QString, int> whole;
            while (q.next())
                whole.insert(q.value(0).toString(), q.value(1).toInt());
            for (const Field *f : ds->fields()) {
                if (!f->isData() || f->dataType() != FieldType::BCD
                    || !whole.contains(f->fieldName()))
                    continue;
                ++checked;
                if (f->precision() - f->size()
                    < std::min(whole.value(f->fieldName()), kDigitosDoDocumento))
                    narrower << QStringLiteral("%1.%2 (%3): decimal(%4,%5), column %6 digits")
                                    .arg(ds->name(), f->fieldName(), table)
                                    .arg(f->precision())
                                    .arg(f->size())
                                    .arg(whole.value(f->fieldName()));
            }
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(narrower, QStringList()) << narrower.join('\n').toStdString();
}

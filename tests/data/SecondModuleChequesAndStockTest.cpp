// The cases the cheque, registry, tax, romaneio and requisition screens rely on.
#include "ModuleRowsFixture.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "products/stock/StockData.h"
#include "products/warehouse/WarehouseData.h"
#include "data/FinanceLookups.h"

#include <algorithm>

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Adds accounts, company cheques and packages to the rows the base fixture can make. The helpers
// write company 1 into each row, so a test that needs another company inserts its rows itself.
class ChequesAndStock : public ModuleRowsTest
{
protected:
    void SetUp() override
    {
        ModuleRowsTest::SetUp();
        // The accounts made below point to bank 1, and the lookup tests find it by code 341.
        aBank(1, 341, "ITAU");
    }
    void aBankAccount(int id, const QString &agencia, const QString &conta)
    {
        // Branch and account number are texts, so the leading zeros of "0001" and the dash of
        // "12345-6" are kept.
        db().execute(
            "insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
            "AGENCIA, NUM_CONTA) values (:pa0, 1, 1, 0, 'C', :pa1, :pa2)",
            {id, agencia, conta});
    }
    void aCompanyCheque(int id, int talao, int numero, const QString &nominal)
    {
        // Dates and value are the same for each cheque. The duplicate message expected further
        // down quotes this due date and this value, so changing them here changes that text.
        db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                     "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A) values (:pa0, 1, :pa1, 0, "
                     ":pa2, '2024-03-01', '2024-03-20', 250.5, :pa3)",
                     {id, talao, numero, nominal});
    }
    void aPackage(int id, int produto, double saldo, const QString &status, int endereco = 0,
                  int nota = 0)
    {
        // Quantity 2 and packaging 3 are fixed, so each package counts as 6 packed units whatever
        // its balance. The balance is the caller's own figure, and the lot is '5' until a test
        // overwrites it.
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, ID_END_ESTOQUE, ID_END_EST_ALTURA, "
                     "ID_END_EST_NUM, ID_UNIEMABLAGEM, ID_NOTAFISCAL, ID_ITEM_NOTAFISCAL, "
                     "NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE) values (:pa0, 1, :pa1, 1, 2, 3, :pa2, :pa3, "
                     ":pa4, 0, 0, 1, :pa5, 1, '5', 1)",
                     {id, produto, saldo, status, endereco, nota});
    }
    // Returns the values in the dataset's own order and leaves it at its end, so a caller must
    // move to a row before reading fields.
    QList<int> ids(ClientDataSet *ds, const char *field = "ID")
    {
        QList<int> out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(field)->asInteger();
        return out;
    }
};

} // namespace

// --- customers' and company cheques
// ----------------------------------------------------------------

TEST_F(ChequesAndStock, ADepositedChequeLaterReturnedIsListedOnceWithBothRecords)
{
    aSale(1, QDate(2024, 3, 1), 0, 0, 0); // customer 1 and seller 1
    // The deposits below name account 3, whose number the listing has to show.
    aBankAccount(3, "0001", "12345-6");
    aCustomerCheque(1, 1, 0, 0, 300);
    aCustomerCheque(2, 1, 0, 0, 200);
    aCustomerCheque(3, 1, 0, 0, 50);
    // A cheque of a customer deleted before the database kept every document's party (an
    // older database's): no customer row.
    db().execute("alter table CHEQUE_EXTERNO drop constraint FK_CHEQUE_EXTERNO_CAD");
    // No customer 99 exists, so cheque 3 has lost its party and should drop out of the listing.
    db().execute("update CHEQUE_EXTERNO set ID_CLIENTE = 99 where ID = 3");
    for (int cheque : {1, 2})
        db().execute(
            "insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
            "ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) values (:pa0, 1, 0, 3, '2024-03-05')",
            {cheque});
    // Only cheque 1 is returned. It now has a record in both the deposit and the return table, yet
    // must still come out as one row.
    db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                 "DATA_DEVOLUCAO) values (1, 1, 0, '2024-03-08')");

    // Both texts are appended to the selector's own query, so they must use its alias CHEX.
    ASSERT_TRUE(chequesData().SelecionarCheque_Externo(" and CHEX.ID > 0", " order by CHEX.ID"));
    ClientDataSet *cheques = chequesData().cdsConsulta_Cheque_Externo;
    EXPECT_EQ(ids(cheques), QList<int>({1, 2}));
    // ids() ran to the end of the dataset; the field checks need cheque 1, the first row.
    cheques->first();
    EXPECT_EQ(cheques->fieldByName("DATA_DEPOSITO")->asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(cheques->fieldByName("DATA_DEVOLUCAO")->asDate(), QDate(2024, 3, 8));
    EXPECT_EQ(cheques->fieldByName("DEP_NUM_CONTA")->asString(), "12345-6");
    // 31 days lead from March 1 to April 1, the due date by which the next search finds both
    // cheques.
    EXPECT_EQ(cheques->fieldByName("PRAZO")->asInteger(), 31);
    // The first argument chooses the date column. Start and end are the same day, which must still
    // count as a full period.
    ASSERT_TRUE(chequesData().SelecionarCheque_Externo_Periodo(
        "CHEX.VENCIMENTO", QDate(2024, 4, 1), QDate(2024, 4, 1), " and CHEX.ID > 0", ""));
    EXPECT_EQ(cheques->recordCount(), 2);

    // One row per day and account: 300 + 200 deposited together.
    ASSERT_TRUE(chequesData().SelecionarControle_Cheque_Externo_Periodo(
        QDate(2024, 3, 1), QDate(2024, 3, 31), "", "", 1));
    ClientDataSet *controle = chequesData().cdsControle_Cheque_Externo;
    ASSERT_EQ(controle->recordCount(), 1);
    EXPECT_EQ(controle->fieldByName("TIPOOPERACAO")->asString(), "Depositado");
    // Cheque 3, worth 50, was not deposited and adds nothing to the sum.
    EXPECT_DOUBLE_EQ(controle->fieldByName("TOTALVALORCHEQUE")->asFloat(), 500);
    EXPECT_EQ(controle->fieldByName("QUANTIDADECHEQUE")->asInteger(), 2);
    ASSERT_TRUE(chequesData().SelecionarControle_Cheque_Externo("", "", ""));
    EXPECT_EQ(controle->recordCount(), 1); // cheques never deposited nor anticipated stay out
    ASSERT_TRUE(chequesData().SelecionarControle_Cheque_Externo_Periodo_SoDeposito(
        QDate(2024, 3, 1), QDate(2024, 3, 31), "", 1));
    EXPECT_DOUBLE_EQ(controle->fieldByName("TOTALVALORCHEQUE")->asFloat(), 500);
    // No cheque was anticipated, so this variant finds no row and answers false, without a
    // message.
    EXPECT_FALSE(chequesData().SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(
        QDate(2024, 3, 1), QDate(2024, 3, 31), "", 1));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

TEST_F(ChequesAndStock, BanksCompanyChequesAndTheirPayablePayment)
{
    // Both lookups answer 0 for a bank that is not there, so 0 cannot serve as a real id or code.
    EXPECT_EQ(financeLookups().PegarID_BancoPeloCodigo(341), 1);
    EXPECT_EQ(financeLookups().PegarID_BancoPeloCodigo(999), 0);
    EXPECT_EQ(financeLookups().PegarCodigo_BancoPeloID(1), 341);
    EXPECT_EQ(financeLookups().PegarCodigo_BancoPeloID(7), 0);

    // Number 101 is stored first and under the lower id, so the expected order of 100 before 101
    // can only come from sorting by cheque number.
    aCompanyCheque(5, 2, 101, "FORNECEDOR X");
    aCompanyCheque(6, 2, 100, "FORNECEDOR Y");
    ASSERT_TRUE(chequesData().SelecionaChequeInternoDoTalao(2));
    EXPECT_EQ(ids(chequesData().cdsCheque_Interno, "NUM_CHEQUE"), QList<int>({100, 101}));
    ASSERT_TRUE(chequesData().ConciliaChequeId_Banco_Conta_Extrato(
        5, QDateTime(QDate(2024, 3, 22), QTime(15, 0))));
    // One text checks three columns at once. DATA_ALT is cast because it may carry the time of
    // day, here 15:00. Joining with NULL gives NULL, so a column left unset would fail the
    // comparison too.
    EXPECT_EQ(scalar("select STATUS || '/' || DATA_STATUS || '/' || cast(DATA_ALT as date) from "
                     "CHEQUE_INTERNO where ID = 5")
                  .toString(),
              "C/2024-03-22/2024-03-22");

    // Starting values that the method would not return: finding 0 afterwards proves that it sets
    // its outputs even when the answer is false.
    int id = -1;
    QDate data;
    double valor = -1;
    EXPECT_FALSE(chequesData().VerificarChequeVinculado_APagar(1, 5, id, data, valor));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(data, QDate::currentDate());
    EXPECT_EQ(valor, 0);
    aSupplier(3);
    aPayable(8, 1, "1", "1", 3, 250.5);
    aPaymentType(1, "CHEQUE");
    // Payment 4 settles payable 8 with cheque 5; the cheque's id in this row is the link the next
    // call looks for.
    db().execute(
        "insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
        "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
        "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) values (4, 8, 1, 1, 0, 0, 0, 0, "
        "5, 1, '2024-03-20', 250.5)");
    EXPECT_TRUE(chequesData().VerificarChequeVinculado_APagar(1, 5, id, data, valor));
    // The id handed back is that of the payment, 4, not that of the payable, 8.
    EXPECT_EQ(id, 4);
    EXPECT_EQ(data, QDate(2024, 3, 20));
    EXPECT_DOUBLE_EQ(valor, 250.5);
}

TEST_F(ChequesAndStock, ACompanyChequeNumberIsUsedOncePerBankAccount)
{
    aBankAccount(3, "0001", "12345-6");
    // A cheque row names only its book. Book 2 leads to account 3, whose branch and number are
    // what the check is given.
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (2, 1, 3, 100, 120)");
    aCompanyCheque(5, 2, 101, "FORNECEDOR X");
    struct Case
    {
        QString numero;
        int editando;
        bool duplicado;
    };
    // The second value is the id of the cheque being edited, which is left out of the search; 0
    // stands for a new cheque and leaves out none. The text "101 or 1=1" must not be read as 101,
    // or it would count as a duplicate.
    const Case cases[] = {
        {"101", 5, false},                           // the cheque being edited
        {"101", 0, true},                            // a new cheque with the number
        {"102", 0, false}, {"101 or 1=1", 0, false}, // not a number: no cheque
        {"abc", 0, false},
    };
    for (const Case &c : cases) {
        // Cleared for each case, or the text from the duplicate would still be there when the next
        // case expects none.
        messages->clear();
        EXPECT_EQ(
            chequesData().VerificaChequeTalaoCadastrado(c.numero, "0001", "12345-6", 1, c.editando),
            c.duplicado)
            << c.numero.toStdString();
        // The user is told exactly when the answer is true.
        EXPECT_EQ(messages->texts().isEmpty(), !c.duplicado) << c.numero.toStdString();
    }
    messages->clear();
    chequesData().VerificaChequeTalaoCadastrado("101", "0001", "12345-6", 1, 0);
    // The date is written day first and the value with a decimal comma and no padding, so 250.5
    // appears as 250,5.
    EXPECT_EQ(messages->texts(), QStringList{"Cheque já cadastrado :\nNumero : 101\nVencimento : "
                                             "20/03/2024\nValor : 250,5\nNome : FORNECEDOR X"});
    // Another account of the bank is another book.
    EXPECT_FALSE(chequesData().VerificaChequeTalaoCadastrado("101", "0001", "99999-9", 1, 0));
}

// --- registries and document references
// -------------------------------------------------------------

TEST_F(ChequesAndStock, AReferencedDocumentsYearMonthIsTwoDigitsOfEach)
{
    aSupplier(3);
    struct Case
    {
        int id;
        QDate emissao;
        QString mesano;
    };
    // November 2018 gives "1811". March 2009 gives "0903", which needs a leading zero in both the
    // year and the month.
    const Case cases[] = {{11, QDate(2018, 11, 5), "1811"}, {12, QDate(2009, 3, 20), "0903"}};
    anInvoice(10, "S", QDate(2024, 3, 1), 0);
    for (const Case &c : cases) {
        anInvoice(c.id, "E", c.emissao, 0);
        db().execute("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) "
                     "values (10, :pa0, 1)",
                     {c.id});
    }
    // All invoices get the same key, so the check after the loop holds whichever row the dataset
    // ends on.
    db().execute("update NOTAFISCAL set CHAVE_ACESSO = '3518', DIGITO_CHAVE_ACESSO = '7'");
    ASSERT_TRUE(invoicingData().SelecionaNotasFiscaisRefPorID(10, 1));
    ClientDataSet *refs = invoicingData().cdsConsNotaFiscal_Ref;
    QStringList mesanos;
    for (refs->first(); !refs->eof(); refs->next())
        mesanos << refs->fieldByName("MESANO")->asString();
    // Sorted so that the test does not depend on the order of the references.
    mesanos.sort();
    EXPECT_EQ(mesanos, QStringList({"0903", "1811"}));
    // Key and check digit are shown joined by a dash.
    EXPECT_EQ(refs->fieldByName("CHAVE_ACESSO")->asString(), "3518-7");
    EXPECT_TRUE(invoicingData().SelecionaNotasFiscaisRef(10, 11, 1));
    // The last argument is the company: the reference was stored for company 1, so company 2 does
    // not see it.
    EXPECT_FALSE(invoicingData().SelecionaNotasFiscaisRef(10, 11, 2));
}

TEST_F(ChequesAndStock, ThePeriodsLotsAreValidatedSalesAndValidExitInvoices)
{
    aSale(1, QDate(2024, 3, 2), 10, 0, 10);
    aSale(2, QDate(2024, 3, 3), 20, 0, 20);
    aSale(3, QDate(2024, 4, 3), 30, 0, 30); // outside the period
    // Validates every sale first and then takes sale 2 back, so the two updates must stay in this
    // order. The number is copied from the key to make each sale recognisable in the result.
    db().execute("update CUPOMFISCAL set VALIDADO = 'S', TIPO_OPERACAO = 'C', NUMERO = IDCUPOM");
    db().execute("update CUPOMFISCAL set VALIDADO = 'N' where IDCUPOM = 2");
    anInvoice(7, "S", QDate(2024, 3, 4), 70);
    anInvoice(8, "S", QDate(2024, 3, 5), 80);
    anInvoice(9, "E", QDate(2024, 3, 6), 90);
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'V', NUMERO = ID");
    // Must follow the update that marks every invoice 'V', which would otherwise undo it.
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'C' where ID = 8");
    ASSERT_TRUE(invoicingData().SelecionarLotesNFe(QDate(2024, 3, 1), QDate(2024, 3, 31), "", "", "NOME",
                                              "RAZAOSOCIAL"));
    ClientDataSet *lotes = invoicingData().cdsLotesNFe;
    QStringList linhas;
    for (lotes->first(); !lotes->eof(); lotes->next())
        linhas << lotes->fieldByName("TIPO")->asString() + " " +
                      lotes->fieldByName("NUMERO")->asString() + " " +
                      lotes->fieldByName("NOME")->asString();
    // Sale 2 is not validated, sale 3 belongs to April, invoice 8 has status 'C' and invoice 9 is
    // an entry. That leaves sale 1 and invoice 7, in this order.
    EXPECT_EQ(linhas, QStringList({"Venda Cliente 1 CONSUMIDOR", "Nota Saída 7 FORNECEDOR LTDA"}));
}

TEST_F(ChequesAndStock, AnAccountCodeClashesOnlyWithAnotherAccountOfTheCompany)
{
    // Account 6 belongs to this second company, which allows the last check to use a code that
    // exists, but elsewhere.
    aCompany(2);
    db().execute(
        "insert into PLANO_CONTA (ID, CONTA, DESCRICAO, ID_EMPRESA) values (5, '1.1.01', 'CAIXA',"
        " 1)");
    db().execute(
        "insert into PLANO_CONTA (ID, CONTA, DESCRICAO, ID_EMPRESA) values (6, '1.1.02', 'BANCO',"
        " 2)");
    // The second argument is the account to leave out of the search. With 5 the only match is the
    // account itself; with 0 no account is left out, so the same code clashes.
    EXPECT_FALSE(bankingData().VerificaContaExiste("1.1.01", 5)); // the account being edited
    EXPECT_TRUE(bankingData().VerificaContaExiste("1.1.01", 0));  // a new one with its code
    EXPECT_FALSE(bankingData().VerificaContaExiste("1.1.02", 0)); // only company 2 has it
    EXPECT_TRUE(messages->texts().isEmpty());
}

// The open cash boxes of the day are listed in every company, whichever company is given.
TEST_F(ChequesAndStock, TheOpenCashBoxesOfTheDayAreThoseOfEveryCompany)
{
    aCompany(2);
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
                 "values (3, 1, 'CAIXA UM', 'UM', 'x', current_date)");
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
                 "values (4, 2, 'CAIXA DOIS', 'DOIS', 'x', current_date)");
    auto aCashBox = [this](int id, int empresa, int usuario, const QString &fechado) {
        db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                     "values (:pa0, :pa1, :pa2, '2024-03-05', 'N', :pa3)",
                     {id, empresa, usuario, fechado});
    };
    // Boxes 1 and 2 are open in different companies. Box 3 differs from box 1 only in being
    // closed, so its absence shows that FECHADO decides.
    aCashBox(1, 1, 3, "N");
    aCashBox(2, 2, 4, "N");
    aCashBox(3, 1, 3, "S");
    // The expected rows are the same in both rounds although the company changes.
    for (int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        ASSERT_TRUE(bankingData().SelecionaRateioCaixa(QDate(2024, 3, 5), empresa));
        QList<int> abertos = ids(bankingData().cdsRateioCaixa);
        std::sort(abertos.begin(), abertos.end());
        EXPECT_EQ(abertos, QList<int>({1, 2}));
        // ids() left the dataset at its end, so the row of box 2 has to be found again before its
        // fields are read.
        ASSERT_TRUE(bankingData().cdsRateioCaixa->locate("ID", 2));
        EXPECT_EQ(bankingData().cdsRateioCaixa->fieldByName("NOME")->asString(), "CAIXA DOIS");
        EXPECT_EQ(bankingData().cdsRateioCaixa->fieldByName("ID_EMPRESA")->asInteger(), 2);
    }
    // The boxes are all dated March 5, so the following day has none and the answer is false.
    EXPECT_FALSE(bankingData().SelecionaRateioCaixa(QDate(2024, 3, 6), 1));
}

// --- romaneio, lots, requisitions and purchase-order links
// ------------------------------------------

TEST_F(ChequesAndStock, TheLotCounterReservesAndNeverGoesBack)
{
    // Removes the counter row itself, so the first call below has to cope with a table that holds
    // nothing.
    db().execute("delete from PRODUTOSEQLOTE");
    // Asking for the number also takes it: a second call right after gives 2. Do not call this
    // just to look at the counter.
    EXPECT_EQ(warehouseData().SelecionaMaxProdutoSeqLote(), 1); // an empty counter
    EXPECT_EQ(warehouseData().SelecionaMaxProdutoSeqLote(), 2);
    warehouseData().AtualizarMacProdutoSeqLote(1); // a package saved with an older lot
    // The counter stood at 2 and the offered 1 is lower, so it stays. The 9 offered next is higher
    // and is taken over, which makes the following number 10.
    EXPECT_EQ(scalar("select SEQUENCIAL from PRODUTOSEQLOTE where ID = 1").toInt(), 2);
    warehouseData().AtualizarMacProdutoSeqLote(9);
    EXPECT_EQ(warehouseData().SelecionaMaxProdutoSeqLote(), 10);

    // A product's first package on an invoice opens a lot; the next joins it.
    const int camisa = aProduct("1001");
    int lote = 0, subLote = 0;
    // Lot and sub-lot are outputs. No package of this product exists for invoice 7 yet, so a new
    // number is drawn: the counter goes from 10 to 11, and the sub-lot starts at 1.
    warehouseData().GerarLoteRomaneio(camisa, 7, 1, lote, subLote);
    EXPECT_EQ(QPair(lote, subLote), QPair(11, 1));
    aPackage(1, camisa, 6, "F", 0, 7);
    // aPackage writes lot '5'; the stored package must carry the lot just opened for the next call
    // to join it.
    db().execute("update PRODUTO_ROMANEIO set NR_ARMAZ_LOTE = '11'");
    warehouseData().GerarLoteRomaneio(camisa, 7, 1, lote, subLote);
    // Still lot 11, with the sub-lot one above the stored package's 1.
    EXPECT_EQ(QPair(lote, subLote), QPair(11, 2));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ChequesAndStock, ConsultationsOfferPackagesWithABalanceStatusFAndAnAddress)
{
    // The packages below are measured in unit 1. This form works whether or not the row is already
    // there.
    db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                 "values (1, 'UNIDADE', 'UN')");
    const int camisa = aProduct("1001");
    aPackage(1, camisa, 6, "F");
    aPackage(2, camisa, 0, "F");     // nothing left
    aPackage(3, camisa, 6, "A");     // not offered
    aPackage(4, camisa, 6, "F", 77); // an address that does not exist
    // Only package 1 passes: 2 has no balance, 3 has status 'A' and 4 points to a missing address.
    ASSERT_TRUE(warehouseData().ConsProdutoRomaneioPorProdutoSomenteSaldo(camisa, 1));
    EXPECT_EQ(ids(warehouseData().cdsConsProduto_Romaneio), QList<int>{1});
    // Address 0 means the package has no place yet. It is listed with this text, whereas address
    // 77, which matches nothing, drops its package.
    EXPECT_EQ(warehouseData().cdsConsProduto_Romaneio->fieldByName("ENDERECO")->asString(),
              "Não Alocado:-0");
    // Without the balance condition, packages 2 and 3 come back, so neither balance nor status
    // counts here. Package 4 remains out because of its address.
    ASSERT_TRUE(warehouseData().ConsProdutoRomaneioPorProduto(camisa, 1));
    EXPECT_EQ(ids(warehouseData().cdsConsProduto_Romaneio), QList<int>({1, 2, 3}));
    // Packages 1, 2 and 3 all lie at address 0, yet only the first is returned: balance and status
    // count in this search too.
    ASSERT_TRUE(warehouseData().ConsProdutoRomaneioPorEndereco(1, 0, 0, 0));
    EXPECT_EQ(ids(warehouseData().cdsConsProduto_Romaneio), QList<int>{1});

    // The packed quantity of an invoice item: quantity times packaging.
    db().execute("update PRODUTO_ROMANEIO set ID_NOTAFISCAL = 7");
    // Four packages of 2 times 3 make 24. The empty package 2 is included, so the sum follows what
    // was packed, not what is left.
    EXPECT_DOUBLE_EQ(warehouseData().SelecionaProdutoRomaneioSomaItem(1, camisa, 7, 1), 24);
    // No package belongs to item 2, and a sum over nothing is answered as 0.
    EXPECT_DOUBLE_EQ(warehouseData().SelecionaProdutoRomaneioSomaItem(2, camisa, 7, 1), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ChequesAndStock, OpenRequisitionItemsHoldStockAndPickingListsKeepItemsWithoutInvoice)
{
    db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                 "values (1, 'UNIDADE', 'UN')");
    const int camisa = aProduct("1001");
    aStockRow(camisa, 1, 10);
    aSupplier(3);
    anInvoice(7, "E", QDate(2024, 3, 1), 0);
    aPackage(1, camisa, 6, "F", 0, 7); // came on invoice 7
    aPackage(2, camisa, 6, "F", 0, 0); // without an invoice
    db().execute("update or insert into COLABORADORES (ID, NOME) values (1, 'JOAO')");
    db().execute("update or insert into CENTRO_CUSTO (ID, DESCRICAO) values (1, 'OFICINA')");
    db().execute("insert into REQUISICAO (ID, ID_EMPRESA, ID_COLABORADOR, ID_CENTRO_CUSTO, "
                 "DATA_CADASTRO) values (1, 1, 1, 1, '2024-03-02')");
    // Item 1 is open and asks for 2; item 2 has status 'V' and asks for 3. If status were ignored,
    // 5 would be held instead of 2.
    db().execute("insert into REQUISICAO_ITEM (ID, ID_REQUISICAO, ID_EMPRESA, ID_PRODUTO, "
                 "ID_ROMANEIO, QUANTIDADE, STATUS) values (1, 1, 1, :pa0, 1, 2, 'A')",
                 {camisa});
    db().execute("insert into REQUISICAO_ITEM (ID, ID_REQUISICAO, ID_EMPRESA, ID_PRODUTO, "
                 "ID_ROMANEIO, QUANTIDADE, STATUS) values (2, 1, 1, :pa0, 2, 3, 'V')",
                 {camisa});
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                 "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, SALDADO) "
                 "values (4, 1, 3, '1.102', 0, 0, 0, '2024-03-01', 'N')");
    // The order line for the same product is what makes the product appear in both consultations
    // that follow.
    db().execute("insert into PEDIDO_ITEM_RELAC (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, "
                 "ID_UNIDADEMEDIDA, QUANTIDADE, QTDE_RECEBIDO) values (1, 4, :pa0, 1, 8, 1)",
                 {camisa});

    // Only the open item ("A") holds stock.
    ASSERT_TRUE(warehouseData().ConsultaPedidoItemRelacPorPedido(4, ""));
    EXPECT_DOUBLE_EQ(
        warehouseData().cdsConsPedidoItemRelac->fieldByName("BLOQUEADO_REQUISICAO")->asFloat(), 2);
    ASSERT_TRUE(warehouseData().ConsultaPedidoItemRelac(""));
    // The same figure reached by a different selector, which fills another dataset.
    EXPECT_DOUBLE_EQ(
        warehouseData().cdsRelPosicaoEstoque->fieldByName("BLOQUEADO_REQUISICAO")->asFloat(), 2);
    // Closes the last open item. The product must still be listed, with 0 held, and the period
    // report below relies on both items now being 'V'.
    db().execute("update REQUISICAO_ITEM set STATUS = 'V'");
    ASSERT_TRUE(warehouseData().ConsultaPedidoItemRelac(""));
    EXPECT_DOUBLE_EQ(
        warehouseData().cdsRelPosicaoEstoque->fieldByName("BLOQUEADO_REQUISICAO")->asFloat(), 0);

    // Items of a package without an invoice (no supplier) are listed too.
    ASSERT_TRUE(warehouseData().RelRequisicao(1, 1));
    // Item 2 takes its goods from package 2, which has no invoice and so no supplier to show; the
    // item must not vanish for that.
    EXPECT_EQ(ids(warehouseData().cdsRelRequisicao), (QList<int>{1, 2}));
    // The condition is added to the report's own query and therefore uses its alias ri.
    ASSERT_TRUE(warehouseData().RelRequisicaoMontaSQL(1, " and ri.id_requisicao = 1"));
    EXPECT_EQ(warehouseData().cdsRelRequisicao->recordCount(), 2);
    // The requisition is dated March 2, inside this period and outside the April one tried next.
    ASSERT_TRUE(
        warehouseData().RelRequisicaoPorPeriodo(1, "V", QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_FALSE(
        warehouseData().RelRequisicaoPorPeriodo(1, "V", QDate(2024, 4, 1), QDate(2024, 4, 30)));

    // An inventory without items answers false; the answer turns true only once the product has an
    // item row in it.
    db().execute("insert into INVENTARIO (ID, ID_EMPRESA, MES, ANO) values (3, 1, 12, 2023)");
    EXPECT_FALSE(stockData().SelecionaInventarioItensID_Produto(3, 1, camisa));
    db().execute("insert into INVENTARIO_ITENS (ID, ID_INVENTARIO, ID_EMPRESA, ID_FORNECEDOR, "
                 "ID_PRODUTO, QUANTIDADE) values (1, 3, 1, 3, :pa0, 1)",
                 {camisa});
    EXPECT_TRUE(stockData().SelecionaInventarioItensID_Produto(3, 1, camisa));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

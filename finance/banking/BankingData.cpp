// The banking module's frame: its datasets declared as data (table, provider and server dataset
// with options and update mode, persistent fields, design query), its new-record and save-error
// handlers, its calculated fields, and the accessor the program reaches it by.
#include "finance/banking/BankingData.h"

#include "data/CalcFields.h"
#include "data/DMServer2.h"
#include "finance/banking/BankingDataShared.h"
#include "platform/Routines.h"

namespace {

using namespace DeclShorthands;

// The extra values counted in a cash box, with the name of their payment type.
const char *const kBankingCaixaValoresAdicSelect =
    "select CVA.ID, CVA.ID_EMPRESA, CVA.ID_CAIXA, CVA.ID_TIPOPAGTO, CVA.VALOR, TP.DESCRICAO as"
    " TIPO_PAGAMENTO from CAIXA_VALORES_ADIC CVA, TIPOPAGAMENTO TP where CVA.ID_TIPOPAGTO ="
    " TP.ID ";

// The open cash boxes with their users.
const char *const kBankingRateioCaixaSelect =
    "select C.ID, C.DATA, U.PKIDUSUARIO, U.NOME, C.ID_EMPRESA from CAIXA C, USUARIO U where"
    " C.ID_USUARIO = U.PKIDUSUARIO and C.ID_EMPRESA = U.ID_EMPRESA and C.FECHADO = 'N' ";

// The saved day balances of the bank accounts.
const char *const kBankingBancoContaSaldosSelect =
    "select B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA,"
    " BC.CORRENTISTA, BCSD.DATA, BCSD.SALDO from BANCO_CONTA BC inner join BANCO_CONTA_SALDO_DIA"
    " BCSD on BCSD.ID_BANCO_CONTA = BC.ID inner join BANCO B on B.ID = BC.ID_BANCO where 1=1"
    " order by BCSD.DATA, B.NOME, BC.NUM_CONTA ";

// clang-format off
const DataSetDecl kBankingDataSets[] = {
    {"cdsCaixa", "CAIXA", "dspCaixa", "sdsCaixa", kText | kBlobs, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_USUARIO integer req; DATA date req; "
     "HORA_ABERTURA time; HORA_FECHAMENTO time; TIPO_CAIXA char(1) req; "
     "MOEDA decimal(15,2) fmt(#,##0.00); DINHEIRO decimal(15,2) fmt(#,##0.00); "
     "CHEQUE_AVISTA decimal(15,2) fmt(#,##0.00); SALDO_INICIAL decimal(15,2) fmt(#,##0.00); "
     "SALDO_FINAL decimal(15,2) fmt(#,##0.00); OBSERVACAO memo; FECHADO char(1); "
     "CREDITO_MOVIMENTO decimal(15,2) fmt(#,##0.00); "
     "DEBITO_MOVIMENTO decimal(15,2) fmt(#,##0.00); "
     "FATURAMENTO_DINHEIRO decimal(15,2) fmt(#,##0.00); DIFERENCA decimal(15,2) fmt(#,##0.00); "
     "xTipo_Caixa string(30) calc; xSoma_Gaveta currency calc fmt(#,##0.00); "
     "xFechado string(20) calc; xDiferenca float calc fmt(#,##0.00); "
     "xMoeda float calc fmt(#,##0.00); xDinheiro float calc fmt(#,##0.00); "
     "xCheque_AVista float calc fmt(#,##0.00); xCredito_Movimento float calc fmt(#,##0.00); "
     "xDebito_Movimento float calc fmt(#,##0.00); "
     "xFaturamento_Dinheiro float calc fmt(#,##0.00); xSaldoInicial float calc fmt(#,##0.00); "
     "xSaldoFinal float calc fmt(#,##0.00); xSemana string(15) calc; "
     "lookupUsuario string(50) lookup(DMClient.cdsUsuario, ID_USUARIO=PKIDUSUARIO, NOME)",
     "select * from CAIXA where ID = 0"},
    {"cdsCaixa_Movimento", "CAIXA_MOVIMENTO",
     "dspCaixa_Movimento", "sdsCaixa_Movimento", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CAIXA integer req; "
     "ID_PLANO_CONTA integer req; DATA_HORA timestamp; DESCRICAO string(50) req; "
     "NUM_DOCUMENTO string(40); VALOR_CREDITO decimal(15,2) fmt(#,##0.00); "
     "VALOR_DEBITO decimal(15,2) fmt(#,##0.00); TIPO char(1); xTexto string(30) calc; "
     "xVALOR currency calc fmt(#,##0.00); xCredDeb string(5) calc; "
     "xValor_Debito currency calc fmt(#,##0.00); xValor_Credito currency calc fmt(#,##0.00); "
     "lookupPlanoContas string(50) lookup(cdsPlano_Conta, ID_PLANO_CONTA=ID, DESCRICAO)",
     "select * from CAIXA_MOVIMENTO where ID = 0"},
    {"cdsCupomFiscal_Caixa_Movimento", "CUPOMFISCAL_CAIXA_MOVIMENTO",
     "dspCupomFiscal_Caixa_Movimento", "sdsCupomFiscal_Caixa_Movimento", kText, kAll,
     "ID_CUPOM integer req; ID_CAIXA_MOVIMENTO integer req; ID_EMPRESA integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; VALOR decimal(15,2) fmt(#,##0.00)",
     "select * from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 0"},
    {"cdsOrdemServico_Caixa_Movimento", "ORDEMSERVICO_CAIXA_MOVIMENTO",
     "dspOrdemServico_Caixa_Movimento", "sdsOrdemServico_Caixa_Movimento", kText, kAll,
     "ID_OS integer req; ID_CAIXA_MOVIMENTO integer req; ID_EMPRESA integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; VALOR decimal(15,2) fmt(#,##0.00)"},
    {"cdsCaixa_Valores_Adic", "CAIXA_VALORES_ADIC",
     "dspCaixa_Valores_Adic", "sdsCaixa_Valores_Adic", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CAIXA integer req; ID_TIPOPAGTO integer req; "
     "VALOR decimal(15,2) fmt(#,##0.00); TIPO_PAGAMENTO string(30) req; "
     "xValorVenda float calc fmt(#,##0.00); xValorDif float calc fmt(#,##0.00)",
     kBankingCaixaValoresAdicSelect},
    {"cdsRateioCaixa", "CAIXA", "dspRateioCaixa", "sdsRaeioCaixa", kText | kDetails, kAll,
     "ID integer req; DATA date req; NOME string(50); PKIDUSUARIO integer req; "
     "ID_EMPRESA integer req; xValor float internal fmt(#,##0.00)",
     kBankingRateioCaixaSelect},
    {"cdsBanco_Conta_Extrato", "BANCO_CONTA_EXTRATO",
     "dspBanco_Conta_Extrato", "sdsBanco_Conta_Extrato", kText, kAll,
     "ID integer; ID_BANCO_CONTA integer req; DATA date req; DOCUMENTO string(30) req; "
     "DESCRICAO string(80) req; VALOR_CREDITO decimal(15,2) fmt(#,##0.00); "
     "VALOR_DEBITO decimal(15,2) fmt(#,##0.00); DATA_ALT timestamp; TIPO char(1); "
     "ID_PLANO_CONTA integer req; NUM_CHEQUE integer; CONCILIADO char(1); "
     "xValor_Credito currency calc fmt(#,##0.00); xValor_Debito currency calc fmt(#,##0.00); "
     "xCredDeb string(5) calc; xValor currency calc fmt(#,##0.00); xTexto string(30) calc; "
     "xConciliado string(50) calc; xCheck string(1) internal; "
     "lookupPlanoConta string(60) lookup(cdsPlano_Conta, ID_PLANO_CONTA=ID, DESCRICAO); "
     "xlookContaCorrente string(50) lookup(cdsBanco_Conta, ID_BANCO_CONTA=ID, NUM_CONTA); "
     "xlookAgencia string(50) lookup(cdsBanco_Conta, ID_BANCO_CONTA=ID, AGENCIA)",
     "select * from BANCO_CONTA_EXTRATO where ID = 0"},
    {"cdsBanco_Conta_Saldos", "BANCO_CONTA_SALDO_DIA",
     "dspBanco_Conta_Saldos", "sdsBanco_Conta_Saldos", kText, kAll,
     "CODIGO integer req; NOME string(100); ID_EMPRESA integer req; ID_BANCO integer req; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); DATA date req; "
     "SALDO decimal(15,2) fmt(#,##0.00); xSaldo currency calc fmt(#,##0.00)",
     kBankingBancoContaSaldosSelect},
};
// clang-format on

// Datasets whose keys the code that fills them sets (the links of a sale's or a service order's
// payment to the cash movement it posted, the rows keyed by an instalment, a bank account and a
// day, and the title searches and summaries): a new row gets no generated key.
const char *const kBankingHandKeyed[] = {
    "cdsCupomFiscal_Caixa_Movimento", "cdsOrdemServico_Caixa_Movimento",
    "cdsAntecipacao_Recebiveis", "cdsAntecipacao_RecebiveisRel", "cdsConsulta_Titulo_Bancario",
    "cdsControle_Titulo_Bancario", "cdsLancamento_A_Receber_Antecipado", "cdsContas_Cobranca",
    "cdsCobranca_Lancamento_a_Receber",
};

// Datasets whose name does not lead to a generator (a query's or a summary's rows): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kBankingWithoutGenerator[] = {
    "cdsRateioCaixa", "cdsBanco_Conta_Saldos", "cdsConsulta_Lanc_Antecipado", "cdsContas_Acordo",
};

// One letter that reads as one word, any other letter as a second one.
QString bankingEitherOr(const QString &code, const char *letter, const char16_t *when,
                        const char16_t *otherwise)
{
    // The comparison is exact and case-sensitive, so only the given letter earns the first word:
    // FECHADO "S" reads "Caixa Fechado", while "N", "s" and an empty text all read "Caixa Aberto".
    // A new third code would silently read as the second word until it gets its own case.
    return word(code == QLatin1String(letter) ? when : otherwise);
}

// Credit or debit of a cash movement or a statement line, by its type letter.
void bankingCreditOrDebit(const CalcRow &r, const char *valueField)
{
    // Both amounts are read before the type is looked at, because each has its own calculated
    // field whatever the type, and one of them is then used again as the row's single value.
    const double credito = r.num("VALOR_CREDITO");
    const double debito = r.num("VALOR_DEBITO");
    r.set("xValor_Credito", credito);
    r.set("xValor_Debito", debito);
    // Anything but exactly "C" counts as a debit, an empty type included. A row with TIPO "D",
    // VALOR_CREDITO 0 and VALOR_DEBITO 50.00 gives 50.00 in the value field, "D" in xCredDeb and
    // "Débito(s)" in xTexto.
    const bool credit = r.text("TIPO") == QLatin1String("C");
    // The field name comes from the caller because the two datasets declare it differently, xVALOR
    // for cash movements and xValor for statement rows. A debit is not negated here, so whoever
    // adds these values up must look at xCredDeb for the direction.
    r.set(valueField, credit ? credito : debito);
    r.set("xCredDeb", credit ? QStringLiteral("C") : QStringLiteral("D"));
    r.set("xTexto", credit ? QStringLiteral("Crédito(s)") : QStringLiteral("Débito(s)"));
}

} // namespace

// The select texts sit in the unnamed namespace, which other source files cannot reach; these two
// members give them out. Both texts end inside their where clause with a trailing space, so a
// further "and ..." can be appended directly. Their columns must keep matching the persistent
// fields declared for the same dataset in the table above.
const char *const BankingSelects::CaixaValoresAdic = kBankingCaixaValoresAdicSelect;
const char *const BankingSelects::RateioCaixa = kBankingRateioCaixaSelect;

// The steps depend on each other: the datasets are declared first, then the members are pointed at
// them by name, then the calculated-field handlers are bound through those members, and the client
// modules are joined last. Binding before the members are set would work on null pointers.
BankingData::BankingData(QObject *parent) : DataModule(QStringLiteral("BankingData"), parent)
{
    for (const DataSetDecl &decl : kBankingDataSets)
        declare(decl);
    // The table above holds only the cash and bank account datasets. The title, anticipation and
    // collection ones named in the member list below come from these two calls, which therefore
    // have to run before the lookup by name.
    declareBankTitles();
    declareCollection();
// Builds the member pointer and the dataset name from one token: cdsCaixa becomes
// {&BankingData::cdsCaixa, "cdsCaixa"}. A member must therefore be spelled exactly as its dataset
// is declared, and renaming one means renaming the other.
#define BANKING_DATASET(name) {&BankingData::name, #name}
    const std::pair<ClientDataSet *BankingData::*, const char *> members[] = {
        BANKING_DATASET(cdsCaixa), BANKING_DATASET(cdsCaixa_Movimento),
        BANKING_DATASET(cdsCupomFiscal_Caixa_Movimento),
        BANKING_DATASET(cdsOrdemServico_Caixa_Movimento), BANKING_DATASET(cdsCaixa_Valores_Adic),
        BANKING_DATASET(cdsRateioCaixa), BANKING_DATASET(cdsBanco_Conta_Extrato),
        BANKING_DATASET(cdsBanco_Conta_Saldos), BANKING_DATASET(cdsConsulta_Lanc_Antecipado),
        BANKING_DATASET(cdsLancamento_antecipacao),
        BANKING_DATASET(cdsLancamento_A_Receber_Antecipado),
        BANKING_DATASET(cdsAntecipacao_Recebiveis), BANKING_DATASET(cdsAntecipacao_RecebiveisRel),
        BANKING_DATASET(cdsControle_Titulo_Bancario), BANKING_DATASET(cdsConsulta_Titulo_Bancario),
        BANKING_DATASET(cdsEmpresa_Cobranca), BANKING_DATASET(cdsTipo_Cobranca),
        BANKING_DATASET(cdsContas_Cobranca), BANKING_DATASET(cdsCobranca_Lancamento_a_Receber),
        BANKING_DATASET(cdsCobranca_Acordo), BANKING_DATASET(cdsContas_Acordo),
    };
#undef BANKING_DATASET
    // Until this loop runs the members hold the nullptr of their declaration. A dataset added to
    // the module needs a row in the list as well as its declaration, otherwise its member stays
    // null.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // Each pair ties a dataset to the method that fills its calculated fields. A dataset such as
    // cdsRateioCaixa is absent because its xValor is declared internal, not calc. Giving an
    // unlisted dataset its first calc field means adding a pair here too.
    bindCalcFields<BankingData>({
        {&BankingData::cdsCaixa, &BankingData::cdsCaixaCalcFields},
        {&BankingData::cdsCaixa_Movimento, &BankingData::cdsCaixa_MovimentoCalcFields},
        {&BankingData::cdsCaixa_Valores_Adic, &BankingData::cdsCaixa_Valores_AdicCalcFields},
        {&BankingData::cdsBanco_Conta_Extrato, &BankingData::cdsBanco_Conta_ExtratoCalcFields},
        {&BankingData::cdsBanco_Conta_Saldos, &BankingData::cdsBanco_Conta_SaldosCalcFields},
        {&BankingData::cdsConsulta_Lanc_Antecipado,
         &BankingData::cdsConsulta_Lanc_AntecipadoCalcFields},
        {&BankingData::cdsControle_Titulo_Bancario,
         &BankingData::cdsControle_Titulo_BancarioCalcFields},
        {&BankingData::cdsConsulta_Titulo_Bancario,
         &BankingData::cdsConsulta_Titulo_BancarioCalcFields},
        {&BankingData::cdsContas_Cobranca, &BankingData::cdsContas_CobrancaCalcFields},
        {&BankingData::cdsContas_Acordo, &BankingData::cdsContas_AcordoCalcFields},
    });

    // The two lists are kept apart for their different reasons but have the same effect, so they
    // are merged into one. A dataset in neither, such as cdsCaixa, is left to receive a generated
    // key. cdsRateioCaixa has to be listed although its table is CAIXA, since the dataset's own
    // name is what leads to the generator.
    QStringList noKey;
    for (const char *name : kBankingHandKeyed)
        noKey << QString::fromLatin1(name);
    for (const char *name : kBankingWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (users, the chart of accounts and the bank
    // accounts), made before this one.
    joinClientModules(noKey);
}

// The dataset members are plain pointers, so nothing is deleted through them here.
BankingData::~BankingData() = default;

SqlDataSet *BankingData::serverDataSet(const QString &name, const QString &commandText)
{
    // The request is passed on unchanged, so the name has to be one that suits the second server
    // module, and DMServer2 must already be set when this is called.
    return DMServer2->dataSet(name, commandText);
}

// --- calculated fields ---------------------------------------------------------------------------

void BankingData::cdsCaixaCalcFields(ClientDataSet &DataSet)
{
    // Stored fields are only read and the x fields only written. Each calc field declared for
    // cdsCaixa gets its value in this method, so a new one needs a line here; lookupUsuario is a
    // lookup field and is not set by hand.
    const CalcRow r(DataSet);
    r.set("xTipo_Caixa", bankingEitherOr(r.text("TIPO_CAIXA"), "T", u"Tesouraria", u"PDV"));
    r.set("xFechado", bankingEitherOr(r.text("FECHADO"), "S", u"Caixa Fechado", u"Caixa Aberto"));
    const double moeda = r.num("MOEDA");
    const double dinheiro = r.num("DINHEIRO");
    const double cheque = r.num("CHEQUE_AVISTA");
    // What the drawer should hold is notes, coins and cheques at sight: 150.00 + 12.50 + 80.00
    // gives 242.50. The opening balance is not part of it. Doubles cannot hold most cent values
    // exactly, so the sum goes through money() before it is stored.
    r.set("xSoma_Gaveta", money(dinheiro + moeda + cheque));
    r.set("xMoeda", moeda);
    r.set("xDinheiro", dinheiro);
    r.set("xCheque_AVista", cheque);
    // The difference is shown as saved, not worked out from the amounts above. Editing MOEDA
    // changes xSoma_Gaveta at the next calculation, but xDiferenca moves only when DIFERENCA
    // itself does.
    r.set("xDiferenca", r.num("DIFERENCA"));
    r.set("xCredito_Movimento", r.num("CREDITO_MOVIMENTO"));
    r.set("xDebito_Movimento", r.num("DEBITO_MOVIMENTO"));
    r.set("xFaturamento_Dinheiro", r.num("FATURAMENTO_DINHEIRO"));
    r.set("xSaldoInicial", r.num("SALDO_INICIAL"));
    r.set("xSaldoFinal", r.num("SALDO_FINAL"));
    // The weekday is derived from the cash's own day, DATA, not from today. The field is declared
    // with 15 characters, which bounds the name it can show.
    r.set("xSemana", NomeDiaSemana(r.date("DATA")));
}

void BankingData::cdsCaixa_MovimentoCalcFields(ClientDataSet &DataSet)
{
    // The value field must be spelled as this dataset declares it, xVALOR. The temporary row lives
    // until the call ends, which is as long as the helper needs it.
    bankingCreditOrDebit(CalcRow(DataSet), "xVALOR");
}

void BankingData::cdsCaixa_Valores_AdicCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The call takes no argument: it relies on the current extra value and the current cash box,
    // so its answer depends on where those datasets stand. It is made once and kept because two
    // fields use the result.
    const double venda = ValorVendaTipoPagto();
    r.set("xValorVenda", venda);
    // Counted minus sold: 180.00 counted against 200.00 in sales gives -20.00, a shortage, and a
    // positive result is a surplus. With no sales of that payment type the difference is the whole
    // counted amount.
    r.set("xValorDif", money(r.num("VALOR") - venda));
}

void BankingData::cdsBanco_Conta_ExtratoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Statement rows follow the same credit and debit rule as cash movements, with the result in
    // xValor; only the reconciliation text below is particular to them.
    bankingCreditOrDebit(r, "xValor");
    // Only "S" reads as reconciled, so a row whose flag was never filled in shows as still to be
    // reconciled.
    r.set("xConciliado",
          bankingEitherOr(r.text("CONCILIADO"), "S", u"Conciliado", u"A Conciliar"));
}

void BankingData::cdsBanco_Conta_SaldosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The balance is copied as it was saved for that day, not summed from the statement rows.
    // After a statement change it stays as it was until the saved balances are rebuilt and
    // selected again.
    r.set("xSaldo", r.num("SALDO"));
}

// --- the accessor --------------------------------------------------------------------------------

BankingData &bankingData()
{
    // The name must be the same as the one the constructor gives to DataModule, since the module
    // is found by it. Callers get a reference and have no null to test, so the module has to exist
    // before the first call.
    return areaDataModule<BankingData>(QStringLiteral("BankingData"));
}

// The payables module's frame: its datasets declared as data (table, provider and server dataset
// with options and update mode, persistent fields, design query), its new-record and save-error
// handlers, its calculated fields, and the accessor the program reaches it by.
#include "finance/accounts/payables/PayablesData.h"

#include "data/CalcFields.h"
#include "data/DMServer2.h"
#include "finance/accounts/Instalments.h"

using namespace Instalments;

namespace {

using namespace DeclShorthands;

// Payables with their supplier, town and document type; conditions follow the joins.
const char *const kConsultaAPagarSelect =
    "select F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CPF, F.CNPJ, F.FONE1, F.CELULAR1, F.EMAIL1,"
    " F.ENDERECO, F.ENDERECONUM, F.COMPLEMENTO, F.BAIRRO, M.NOMEACENTUADO, F.UF, F.CEP, LAP.ID,"
    " LAP.ID_FORNECEDOR, LAP.ID_TIPO_DOCUMENTO, LAP.ID_CHEQUE_EXT, LAP.ID_USUARIO,"
    " LAP.TIPO_LANCAMENTO, LAP.NUM_NOTA, LAP.PARCELA, LAP.PARCELA_DE, LAP.DT_VENCIMENTO,"
    " LAP.DT_EMISSAO, LAP.VALOR, LAP.NUM_DOCUMENTO, LAP.DT_ULT_PAGTO, LAP.TOTAL_PAGO,"
    " LAP.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAP.TOTAL_MULTA, LAP.TOTAL_JUROS,"
    " LAP.TOTAL_DESCONTO, LAP.ID_EMPRESA, LAP.TOTAL_OUTROS, (LAP.DT_VENCIMENTO - LAP.DT_EMISSAO)"
    " as PRAZO, LAP.IND_AUTORIZACAO, LAP.OBS, LAP.ID_PLANO_CONTA from FORNECEDOR F,"
    " LANCAMENTO_A_PAGAR LAP, MUNICIPIO M, TIPODOCUMENTO TP where F.ID = LAP.ID_FORNECEDOR and"
    " F.ID_MUNICIPIO = M.ID and LAP.ID_TIPO_DOCUMENTO = TP.ID ";

// One row per payment of a payable, with the supplier and the payment type.
const char *const kConsultaAPagarPGSelect =
    "select F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CPF, F.CNPJ, F.FONE1, F.CELULAR1, F.EMAIL1,"
    " F.ENDERECO, F.ENDERECONUM, F.COMPLEMENTO, F.BAIRRO, M.NOMEACENTUADO, F.UF, F.CEP, LAP.ID,"
    " LAP.ID_FORNECEDOR, LAP.ID_TIPO_DOCUMENTO, LAP.ID_CHEQUE_EXT, LAP.ID_USUARIO,"
    " LAP.TIPO_LANCAMENTO, LAP.NUM_NOTA, LAP.PARCELA, LAP.PARCELA_DE, LAP.DT_VENCIMENTO,"
    " LAP.DT_EMISSAO, LAP.VALOR, LAP.NUM_DOCUMENTO, LAP.DT_ULT_PAGTO, LAP.TOTAL_PAGO,"
    " LAP.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAP.TOTAL_MULTA, LAP.TOTAL_JUROS,"
    " LAP.TOTAL_DESCONTO, LAP.ID_EMPRESA, LAP.TOTAL_OUTROS, (LAP.DT_VENCIMENTO - LAP.DT_EMISSAO)"
    " as PRAZO, LAP.IND_AUTORIZACAO, LAPPG.DT_PAGAMENTO as V_DT_PAGAMENTO, LAPPG.VALOR as"
    " VVL_PAGO, LAPPG.VALOR_JUROS as VVL_JUROS, LAPPG.VALOR_MULTA as VVL_MORA,"
    " LAPPG.VALOR_DESCONTO as VVL_DESCONTO, LAPPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO,"
    " LAPPG.ID_PLANO_CONTA, LAPPG.ID_CAIXA, LAPPG.ID_CAIXA_MOVIMENTO, TPTO.DESCRICAO as"
    " V_TIPODEPAGAMENTO, LAPPG.VALOR_OUTROS as VV_OUTROS from FORNECEDOR F, LANCAMENTO_A_PAGAR"
    " LAP, LANCAMENTO_A_PAGAR_PG LAPPG, TIPOPAGAMENTO TPTO, MUNICIPIO M, TIPODOCUMENTO TP where"
    " F.ID = LAP.ID_FORNECEDOR and LAPPG.ID_LANCAMENTO_A_PAGAR = LAP.ID and LAPPG.ID_EMPRESA ="
    " LAP.ID_EMPRESA and LAPPG.ID_TIPO_PAGAMENTO = TPTO.ID and F.ID_MUNICIPIO = M.ID and"
    " LAP.ID_TIPO_DOCUMENTO = TP.ID ";

// The summaries of a period's payments hold no design text: every query method sends its own.
// clang-format off
const DataSetDecl kPayablesDataSets[] = {
    {"cdsLancamento_A_Pagar", "LANCAMENTO_A_PAGAR",
     "dspLancamento_A_Pagar", "sdsLancamento_A_Pagar", kText, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req key; ID_TIPO_DOCUMENTO integer req; "
     "ID_CHEQUE_EXT integer req; ID_CHEQUE_INT integer req; ID_USUARIO integer req; "
     "TIPO_LANCAMENTO char(1) req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_EMISSAO date req; DT_VENCIMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "ID_FORNECEDOR integer req; NUM_NOTA string(9); SERIE_NOTA string(3) req; "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); DIAS_PG integer; "
     "INDICE_REAJUSTE decimal(15,6); VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); OBS memo; "
     "IND_AUTORIZACAO char(1); ID_PLANO_CONTA integer; xSaldo currency calc fmt(#,##0.00); "
     "xTipo_Lancamento string(11) calc; xAutorizado string(5) calc; "
     "loockupTipoDocumento string(20) lookup(cdsTipoDocumento, ID_TIPO_DOCUMENTO=ID, DESCRICAO)",
     "select * from LANCAMENTO_A_PAGAR where ID = 0"},
    {"cdsLancamento_A_Pagar_PG", "LANCAMENTO_A_PAGAR_PG",
     "dspLancamento_A_Pagar_PG", "sdsLancamento_A_Pagar_PG", kText, kKeyOnly,
     "ID integer req key; ID_LANCAMENTO_A_PAGAR integer req key; ID_EMPRESA integer req key; "
     "ID_TIPO_PAGAMENTO integer req; ID_USUARIO integer req; ID_CAIXA_MOVIMENTO integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; ID_CHEQUE_INTERNO integer req; "
     "PARCELA_PG integer req; DT_PAGAMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "TAXA_DESCONTO decimal(8,5) fmt(##0.00); VALOR_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "TAXA_JUROS decimal(8,5) fmt(##0.00); VALOR_JUROS decimal(15,2) fmt(#,##0.00); "
     "TAXA_MULTA decimal(8,5) fmt(##0.00); VALOR_MULTA decimal(15,2) fmt(#,##0.00); "
     "TAXA_OUTROS decimal(12,5) fmt(##0.00); VALOR_OUTROS decimal(15,2) fmt(#,##0.00); "
     "DIAS_PG integer; ID_BANCO_CONTA_EXTRATO integer; xValorPago currency calc fmt(#,##0.00); "
     "xValor currency calc fmt(#,##0.00); xValor_Desconto currency calc fmt(#,##0.00); "
     "xValor_Juros currency calc fmt(#,##0.00); xValor_Multa currency calc fmt(#,##0.00); "
     "xValor_Outros float calc fmt(#,##0.00); "
     "lookupTipoPagamento string(20) lookup(DMClient.cdsTipoPagamento, ID_TIPO_PAGAMENTO=ID, "
     "DESCRICAO); "
     "lookupPlanoConta string(50) lookup(cdsPlano_Conta, ID_PLANO_CONTA=ID, DESCRICAO)",
     "select * from LANCAMENTO_A_PAGAR_PG where ID = 0"},
    {"cdsConsulta_A_Pagar", "LANCAMENTO_A_PAGAR",
     "dspConsulta_A_Pagar", "sdsConsulta_A_Pagar", kText | kCascade, kKeyOnly,
     "NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; CPF string(14); "
     "CNPJ string(18); FONE1 string(18); CELULAR1 string(18); EMAIL1 string(100); "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; PARCELA integer req; "
     "PARCELA_DE integer req; DT_VENCIMENTO date req; DT_EMISSAO date req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "NUM_NOTA string(9); ID_EMPRESA integer req; TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "PRAZO integer req; IND_AUTORIZACAO char(1); OBS memo; ID_PLANO_CONTA integer; "
     "xSaldoAPagar currency calc fmt(#,##0.00); xValor currency calc fmt(#,##0.00); "
     "xTotalAPagar currency calc fmt(#,##0.00); xTotal_Pago currency calc fmt(#,##0.00); "
     "xTipo_Lancamento string(8) calc; xParcelaDe string(10) calc; xSaldado string(30) calc; "
     "xCheck string(5) internal; xAutorizado string(5) calc",
     kConsultaAPagarSelect},
    {"cdsConsulta_A_Pagar_PG", "LANCAMENTO_A_PAGAR",
     "dspConsulta_A_Pagar_PG", "sdsConsulta_A_Pagar_PG", kText | kBlobs, kKeyOnly,
     "NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; CPF string(14); "
     "CNPJ string(18); FONE1 string(18); CELULAR1 string(18); EMAIL1 string(100); "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; NUM_NOTA string(11); "
     "PARCELA integer req; PARCELA_DE integer req; DT_VENCIMENTO date req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "V_DT_PAGAMENTO date req; VVL_PAGO decimal(15,2) req fmt(#,##0.00); "
     "VVL_JUROS decimal(15,2) fmt(#,##0.00); VVL_MORA decimal(15,2) fmt(#,##0.00); "
     "VVL_DESCONTO decimal(15,2) fmt(#,##0.00); V_ID_TIPO_PAGAMENTO integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; ID_CAIXA_MOVIMENTO integer req; "
     "V_TIPODEPAGAMENTO string(30) req; TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "VV_OUTROS decimal(15,2) fmt(#,##0.00); PRAZO integer req; "
     "xValor float calc fmt(#,##0.00); xValor_Pago float calc fmt(#,##0.00); "
     "xValor_Juros float calc fmt(#,##0.00); xValor_Mora float calc fmt(#,##0.00); "
     "xValor_Desconto float calc fmt(#,##0.00); xSaldoAPagar float calc fmt(#,##0.00); "
     "xTotalAPagar float calc fmt(#,##0.00); xTotal_Pago float calc fmt(#,##0.00); "
     "xValor_Outros float calc fmt(#,##0.00)",
     kConsultaAPagarPGSelect},
    {"cdsLancto_Pagar_Periodo", "", "dspLancto_Pagar_Periodo", "sdsLancto_Pagar_Periodo",
     kDetails | kText, kAll,
     "DT_PAGAMENTO date; NOMEFANTASIA string(50); DESCRICAO string(30); "
     "VALOR decimal(15,2) fmt(#,##0.00)"},
    {"cdsLanctoPagarAgruapdoTipoPagto", "", "dspLanctoPagarAgruapdoTipoPagto",
     "sdsLanctoPagarAgruapdoTipoPagto", kDetails | kText, kAll,
     "DESCRICAO string(30); VALOR decimal(15,2) fmt(#,##0.00)"},
    {"cdsAgruapdoPlanoConta", "", "dspAgruapdoPlanoConta",
     "sdsAgrupadoPlanoConta", kDetails | kText, kAll,
     "DESCRICAO string(120); REALIZADO decimal(15,2) fmt(#,##0.00); "
     "PREVISTO decimal(15,2) fmt(#,##0.00)"},
    {"cdsAgruapdoTipoFornec", "", "dspAgruapdoTipoFornec",
     "sdsAgruapdoTipoFornec", kDetails | kText, kAll,
     "DESCRICAO string(30); REALIZADO decimal(15,2) fmt(#,##0.00); "
     "PREVISTPO decimal(15,2) fmt(#,##0.00)"},
};
// clang-format on

// The consultation's keys are set by hand; the payments' consultation and the summaries of a
// period have no generator of their own (a new row would fail on the missing generator): a new
// row in any of them gets no generated key.
const char *const kPayablesWithoutGeneratedKey[] = {
    "cdsConsulta_A_Pagar",     "cdsConsulta_A_Pagar_PG", "cdsLancto_Pagar_Periodo",
    "cdsLanctoPagarAgruapdoTipoPagto", "cdsAgruapdoPlanoConta", "cdsAgruapdoTipoFornec",
};

// One letter that reads as one word, any other letter as a second one.
QString payablesEitherOr(const QString &code, const char *letter, const char16_t *when,
                         const char16_t *otherwise)
{
    // The comparison is exact and case-sensitive, and whatever is not the given letter takes the
    // second word. With "F" as the letter, "F" gives the first word, while "f", "D" or an empty
    // code gives the second, so an unknown code is shown as the second kind instead of being left
    // blank.
    return word(code == QLatin1String(letter) ? when : otherwise);
}

} // namespace

// Builds the module in a fixed order. The declarations create the datasets under their names, the
// pointer members are then filled by looking those names up, the calculated-field handlers are
// bound through the members, which are null until that point, and the client modules are joined
// last. Moving the binding above the lookup would hand it null datasets.
PayablesData::PayablesData(QObject *parent) : DataModule(QStringLiteral("PayablesData"), parent)
{
    // The declarations table drives this loop, but a dataset added there is not finished by that
    // alone: it also needs a pointer member in the class, an entry in the members list below, a
    // handler binding if it has calc fields, and a line in kPayablesWithoutGeneratedKey if its new
    // rows must get no generated key.
    for (const DataSetDecl &decl : kPayablesDataSets)
        declare(decl);
// Writes the member's name once and uses it twice, as the pointer to the member and, stringized,
// as the name to look up. The member must therefore be spelled exactly like the first column of
// the declarations table, unusual spellings such as cdsAgruapdoTipoFornec included. Renaming only
// one of the two still compiles, but the lookup no longer finds the declared name.
#define PAYABLES_DATASET(name)                                                                     \
    {                                                                                              \
        &PayablesData::name, #name                                                                 \
    }
    // Has one entry for each of the eight datasets in the declarations table. A member left out of
    // this list would keep its null initial value from the header, and the first use through it
    // would fail at run time, not at compile time.
    const std::pair<ClientDataSet * PayablesData::*, const char *> members[] = {
        PAYABLES_DATASET(cdsLancamento_A_Pagar),
        PAYABLES_DATASET(cdsLancamento_A_Pagar_PG),
        PAYABLES_DATASET(cdsConsulta_A_Pagar),
        PAYABLES_DATASET(cdsConsulta_A_Pagar_PG),
        PAYABLES_DATASET(cdsLancto_Pagar_Periodo),
        PAYABLES_DATASET(cdsLanctoPagarAgruapdoTipoPagto),
        PAYABLES_DATASET(cdsAgruapdoPlanoConta),
        PAYABLES_DATASET(cdsAgruapdoTipoFornec),
    };
#undef PAYABLES_DATASET
    // Needs the declarations above to have run, since it fetches by name what they created. The
    // names are plain ASCII, so the Latin-1 conversion changes nothing in them.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // Binds the four datasets whose declarations contain calc fields; the period summaries declare
    // none and so have no entry. A calc field added to one of these declarations stays unset until
    // its handler, or the Instalments function the handler calls, gives it a value. The internal
    // field xCheck of the consultation is not a calc field, and no handler here writes it.
    bindCalcFields<PayablesData>({
        {&PayablesData::cdsLancamento_A_Pagar, &PayablesData::cdsLancamento_A_PagarCalcFields},
        {&PayablesData::cdsLancamento_A_Pagar_PG,
         &PayablesData::cdsLancamento_A_Pagar_PGCalcFields},
        {&PayablesData::cdsConsulta_A_Pagar, &PayablesData::cdsConsulta_A_PagarCalcFields},
        {&PayablesData::cdsConsulta_A_Pagar_PG, &PayablesData::cdsConsulta_A_Pagar_PGCalcFields},
    });

    // Six of the eight datasets end up in this list. The two left out are the instalments and
    // their payments, the ones read directly from their own tables with select *. The entries are
    // plain strings, so a misspelled one is not caught by the compiler and would leave its dataset
    // out of the exclusion.
    QStringList noKey;
    for (const char *name : kPayablesWithoutGeneratedKey)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (document and payment types, the chart of
    // accounts), made before this one.
    joinClientModules(noKey);
}

// The dataset members are raw pointers, so this defaulted destructor does not delete them. The
// class only refers to the datasets and must not be changed to free them here without first
// checking who owns them.
PayablesData::~PayablesData() = default;

// Supplies the server side of a dataset declared above, under its sds name and with its design
// query. A virtual call made while the DataModule constructor is still running would not reach
// this override; one made from the body of this class's constructor does, which is why the
// declarations belong there.
SqlDataSet *PayablesData::serverDataSet(const QString &name, const QString &commandText)
{
    // DMServer2 is used directly, so that module must exist before a server dataset is asked for
    // here.
    return DMServer2->dataSet(name, commandText);
}

// --- calculated fields ---------------------------------------------------------------------------

void PayablesData::cdsLancamento_A_PagarCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The field is declared with 11 characters, exactly the length of "Nota Fiscal". A longer word
    // needs a wider declaration in the table as well.
    r.set("xTipo_Lancamento",
          payablesEitherOr(r.text("TIPO_LANCAMENTO"), "F", u"Nota Fiscal", u"Diversos"));
    // The open balance is the face value plus fine, interest and other charges, less discount and
    // what was paid. For 1000.00 with a fine of 20.00, interest of 5.50, no other charges, a
    // discount of 10.00 and 500.00 paid, it is 515.50. The sum is not held at zero, so paying more
    // than is owed takes it below zero.
    r.set("xSaldo", money(r.num("VALOR") + r.num("TOTAL_MULTA") + r.num("TOTAL_JUROS")
                          + r.num("TOTAL_OUTROS") - r.num("TOTAL_DESCONTO") - r.num("TOTAL_PAGO")));
    // Uses the same simNao() as the consultation, so that an instalment's authorisation reads
    // alike in both; the declared width is 5 characters.
    r.set("xAutorizado", simNao(r.text("IND_AUTORIZACAO")));
}

// Handles one payment row. The arithmetic is left to Instalments, which reads the stored VALOR and
// VALOR_ columns by name, so renaming a field in the declaration also affects code outside this
// module.
void PayablesData::cdsLancamento_A_Pagar_PGCalcFields(ClientDataSet &DataSet)
{
    instalmentPayment(CalcRow(DataSet), false);
}

// Fills a consultation row in dependent steps: the total owed comes from the value and charges,
// the balance from that total and the payments, and the settled word from the balance. The steps
// must stay in this order, as each uses the local result of the one before, not the calculated
// field already written.
void PayablesData::cdsConsulta_A_PagarCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double valor = r.num("VALOR");
    const double pago = r.num("TOTAL_PAGO");
    r.set("xValor", valor);
    // The whole row is passed because the text is built from the row's own instalment columns; the
    // result has to fit the 10 characters declared for xParcelaDe.
    r.set("xParcelaDe", instalmentOf(r));
    r.set("xTotal_Pago", pago);
    // What is owed before payments are taken off. A value of 1000.00 with interest of 15.00, a
    // fine of 20.00, other charges of 5.00 and a discount of 10.00 gives 1030.00.
    const double total = money(valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA")
                               + r.num("TOTAL_OUTROS") - r.num("TOTAL_DESCONTO"));
    r.set("xTotalAPagar", total);
    // Subtracting two doubles can leave a tiny binary remainder, as 1000.10 less 1000.00 does, and
    // the result is compared with exactly zero below. It therefore goes through money() before it
    // is stored or tested.
    const double saldo = money(total - pago);
    r.set("xSaldoAPagar", saldo);
    // The test is strict, so a balance of zero and an overpaid, negative one both count as
    // settled. With 1030.00 owed, 1000.00 paid leaves 30.00 and "Não", while 1030.00 or 1040.00
    // paid gives "Sim".
    r.set("xSaldado", saldo > 0 ? QStringLiteral("Não") : QStringLiteral("Sim"));
    // The same letter "F" reads "Faturas" here and "Nota Fiscal" in the instalments dataset. This
    // field is declared with only 8 characters, enough for "Diversos" but not for the other
    // dataset's 11-character wording, so the two cannot simply share one text.
    r.set("xTipo_Lancamento",
          payablesEitherOr(r.text("TIPO_LANCAMENTO"), "F", u"Faturas", u"Diversos"));
    r.set("xAutorizado", simNao(r.text("IND_AUTORIZACAO")));
}

// The query returns one row per payment, so an instalment paid three times appears three times,
// with its VALOR and TOTAL_ columns repeated on each row. Only the V_, VVL_ and VV_ columns belong
// to the single payment. Adding up the repeated columns over the rows would count the instalment
// more than once.
void PayablesData::cdsConsulta_A_Pagar_PGCalcFields(ClientDataSet &DataSet)
{
    // A separate function from the one used for the payments dataset, because here the payment's
    // columns arrive under aliases: interest is VVL_JUROS, not VALOR_JUROS, and the fine is
    // VVL_MORA. Changing an alias in the select means changing the declared field and this
    // calculation too.
    paymentQuery(CalcRow(DataSet), false);
}

// --- the accessor --------------------------------------------------------------------------------

PayablesData &payablesData()
{
    // The text must equal the name the constructor gives to DataModule, since the module is found
    // by that name. Callers receive a reference and do not own the module.
    return areaDataModule<PayablesData>(QStringLiteral("PayablesData"));
}

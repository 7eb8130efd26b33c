// The report queries of the bank accounts: the bank and account sheets, the internal statement
// (row by row and grouped), the rows still to reconcile and the own cheques issued.
#include "finance/FinanceReportsData.h"

#include "data/DMClient.h"

namespace {

using namespace DeclShorthands;

// Row layout shared by the row-by-row statement and the two grouped ones, which all open in
// cdsExtratoBancario. Each of those selects has to deliver the stored columns under these names,
// which is why the grouped selects send constants for the columns they cannot fill. The fields
// marked calc come from no query: the onCalcFields handler set in declareBanking fills them, so a
// calc field added here needs a line there too.
const char *const kExtratoFields =
    "CODIGO integer; NOME string(100); ID_EMPRESA integer; ID_BANCO integer; "
    "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); DATA date; "
    "SALDO decimal(15,2) fmt(#,##0.00); ID_EXTRATO integer; DATA_EXTRATO date; "
    "DOCUMENTO string(30); DESCRICAO string(80); VALOR_CREDITO decimal(15,2) fmt(#,##0.00); "
    "VALOR_DEBITO decimal(15,2) fmt(#,##0.00); TIPO char(1); ID_PLANO_CONTA_EXTRATO integer; "
    "PLANOCONTA_DESCRICAO string(120); PLANOCONTA_CONTA string(20); NUM_CHEQUE integer; "
    "xValor_Credito currency calc fmt(#,##0.00); xValor_Debito currency calc fmt(#,##0.00); "
    "xValor currency calc fmt(#,##0.00); xCredDeb string(10) calc; "
    "xSaldo currency calc fmt(#,##0.00)";

// The stored names here match the columns and aliases of kChequesSelect, including the shortened
// CHTALAO_DATA_DESBLOQUEI, so a rename has to be made in both places. The calc fields at the end
// are filled per row by the cheque handler in declareBanking.
const char *const kChequesFields =
    "ID integer; ID_EMPRESA integer; ID_CHEQUE_TALAO integer; ID_USUARIO integer; "
    "NUM_CHEQUE integer; EMISSAO date; VENCIMENTO date; VALOR decimal(15,2) fmt(#,##0.00); "
    "NOMINAL_A string(60); STATUS char(1); OBS memo; DATA_STATUS date; DATA_ALT timestamp; "
    "ID_BANCO_CONTA_EXTRATO integer; CHTALAO_ID integer; CHTALAO_ID_EMPRESA integer; "
    "CHTALAO_ID_BANCO_CONTA integer; CHTALAO_NUM_INICIO integer; CHTALAO_NUM_FIM integer; "
    "CHTALAO_DATA_RECEBIDO date; CHTALAO_DATA_DESBLOQUEI date; CHTALAO_ASSINADOPOR string(50); "
    "BCONTA_ID integer; BCONTA_ID_EMPRESA integer; BCONTA_ID_BANCO integer; "
    "BCONTA_ID_PLANOCONTA integer; BCONTA_AGENCIA string(10); BCONTA_NUMCONTA string(10); "
    "BCONTA_CORRENTISTA string(60); BCONTA_CPF string(14); BCONTA_CNPJ string(18); "
    "BCONTA_TIPOCONTA char(1); BCONTA_GERENTE string(80); BCONTA_CONTATO string(80); "
    "BCONTA_FONE1 string(18); BCONTA_FONE2 string(18); BCONTA_EMAIL1 string(100); "
    "BCONTA_ABERTURA date; BANCO_NOME string(100); BANCO_CODIGO integer; URL string(255); "
    "xValor currency calc fmt(#,##0.00); xStatus string(15) calc; "
    "xTotalAberto currency calc fmt(#,##0.00); xTotalCompensado currency calc fmt(#,##0.00); "
    "xTotalSustado currency calc fmt(#,##0.00); xTotalCancelado currency calc fmt(#,##0.00)";

// clang-format off
const DataSetDecl kBanking[] = {
    {"cdsRelBanco", "", "dspRelBanco", "sdsRelBanco", kText, kAll,
     "ID integer; CODIGO integer; NOME string(100); URL string(255)",
     "select * from banco where id = 0"},
    {"cdsRelBancoContas", "", "dspRelBancoContas", "sdsRelBancoContas", kText, kAll,
     "ID integer; ID_BANCO integer; AGENCIA string(10); NUM_CONTA string(10); "
     "CORRENTISTA string(60); CPF string(14); CNPJ string(18); TIPO_CONTA char(1)",
     "select ID, ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA, CPF, CNPJ, TIPO_CONTA "
     "from banco_conta where id = 0"},
    {"cdsExtratoBancario", "", "dspExtratoBancario", "sdsExtratoBancario", kText, kAll,
     kExtratoFields},
    {"cdsRelChequesEmitidos", "", "dspRelChequesEmitidos", "sdsRelChequesEmitidos", kText, kAll,
     kChequesFields},
};
// clang-format on

// The statement's bank, account and saved day columns; the caller adds the row's own columns.
const char *const kExtratoConta =
    " select B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA, "
    " BC.CORRENTISTA, BCSD.DATA, BCSD.SALDO, ";
// The inner join on the day's balance drops each entry whose account has no BANCO_CONTA_SALDO_DIA
// row for that date, while the left join keeps entries that have no account plan. The text ends
// inside the where clause, so whatever a caller appends must start with "and", or with a group by
// or order by. Both ends of the period are included.
const char *const kExtratoJuncao =
    " from BANCO_CONTA BC "
    " inner join BANCO B on (B.ID = BC.ID_BANCO) "
    " inner join BANCO_CONTA_EXTRATO BCE on (BCE.ID_BANCO_CONTA = BC.ID) "
    " inner join BANCO_CONTA_SALDO_DIA BCSD on (BCSD.ID_BANCO_CONTA = BC.ID "
    "   and BCE.DATA = BCSD.DATA) "
    " left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) "
    " where BCE.DATA >= :pa0 and BCE.DATA <= :pa1 ";

// Ends inside the where clause, so extra conditions must start with "and". The comma joins act as
// inner joins: a cheque without its book, account or bank does not appear. The company is compared
// at both steps, account to book and book to cheque, because the ids repeat between companies;
// without it a cheque of one company could be listed under another's account.
const char *const kChequesSelect =
    " Select chi.id, chi.id_empresa, chi.id_cheque_talao, chi.id_usuario, "
    " chi.num_cheque, chi.emissao, chi.vencimento, chi.valor, Upper(chi.nominal_a) as nominal_a, "
    " chi.status, chi.obs, chi.data_status, chi.data_alt, chi.id_banco_conta_extrato, "
    " CHT.ID as ChTalao_ID, CHT.ID_EMPRESA as ChTalao_ID_Empresa, "
    " CHT.ID_BANCO_CONTA as ChTalao_ID_Banco_Conta, CHT.NUM_INICIO as ChTalao_Num_Inicio, "
    " CHT.NUM_FIM as ChTalao_Num_Fim, CHT.DATA_RECEBIDO as ChTalao_Data_Recebido, "
    " CHT.DATA_DESBLOQUEIO as ChTalao_Data_Desbloquei, CHT.ASSINADO_POR as ChTalao_AssinadoPor, "
    " BC.ID as BConta_ID, BC.ID_EMPRESA as BConta_ID_Empresa, BC.ID_BANCO as BConta_ID_Banco, "
    " BC.IP_PLANO_CONTA as BConta_ID_PlanoConta, BC.AGENCIA as BConta_Agencia, "
    " BC.NUM_CONTA as BConta_NumConta, BC.CORRENTISTA as BConta_Correntista, "
    " BC.CPF as BConta_CPF, BC.CNPJ as BConta_CNPJ, BC.TIPO_CONTA as BConta_TipoConta, "
    " BC.GERENTE as BConta_Gerente, BC.CONTATO as BConta_Contato, BC.FONE1 as BConta_Fone1, "
    " BC.FONE2 as BConta_Fone2, BC.EMAIL1 as BConta_email1, "
    " BC.DATA_ABERTURA as BConta_Abertura, B.NOME as Banco_Nome, B.CODIGO as Banco_Codigo, "
    " B.URL "
    " From BANCO_CONTA BC, BANCO B ,      CHEQUE_INTERNO CHI, CHEQUE_TALAO CHT "
    " Where BC.ID_BANCO = B.ID  and BC.id = CHT.id_banco_conta "
    " and CHT.id = CHI.id_cheque_talao "
    " and BC.id_empresa = CHT.id_empresa and CHT.id_empresa = CHI.id_empresa ";

// Title passed to openSelection by the row-by-row statement and by the four reconciliation
// selections; the two grouped statements pass their own.
const QString kTituloExtrato = QStringLiteral("Relatório de Extrato Bancário");

// The statement's rows of the period with their day's saved balance, in the order of the day.
QString extratoLinhasSql(const QString &pSqlComp)
{
    // pSqlComp lands between the where conditions and the order by, so it can add conditions but
    // no ordering of its own. Within a day the credit value sorts first: an entry with credit 0
    // and debit 50 comes before one with credit 20 and debit 0.
    return QString::fromLatin1(kExtratoConta)
           + QStringLiteral(" BCE.ID as ID_EXTRATO, BCE.DATA as DATA_EXTRATO, BCE.DOCUMENTO, "
                            " BCE.DESCRICAO, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO, BCE.TIPO, "
                            " BCE.ID_PLANO_CONTA as ID_PLANO_CONTA_EXTRATO, "
                            " PC.DESCRICAO as PLANOCONTA_DESCRICAO, PC.CONTA as PLANOCONTA_CONTA, "
                            " BCE.NUM_CHEQUE ")
           + QString::fromLatin1(kExtratoJuncao) + pSqlComp
           + QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO ");
}

} // namespace

// Maps the status letter of an own cheque to its printed text. The cheque handler in
// declareBanking tests the same four letters for its total columns, so a new status has to be
// added in both.
QString FinanceReportsData::textoStatusCheque(const QString &status)
{
    // Blanks and case are removed before comparing, so "c " still gives "Ch.Compensado".
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("A"))
        return QStringLiteral("Ch.Aberto");
    if (s == QLatin1String("C"))
        return QStringLiteral("Ch.Compensado");
    if (s == QLatin1String("S"))
        return QStringLiteral("Ch.Sustado");
    if (s == QLatin1String("X"))
        return QStringLiteral("Ch.Cancelado");
    // An empty or unlisted status yields a null string, so the report shows no text instead of a
    // wrong one.
    return QString();
}

// Has to run before the selections that use these four sets, since they work through the member
// pointers assigned here. Inside, the order matters too: the sets are declared first, then looked
// up by name, and the handlers are attached to the pointers found.
void FinanceReportsData::declareBanking()
{
    for (const DataSetDecl &d : kBanking)
        declare(d);
    cdsRelBanco = dataSet(QStringLiteral("cdsRelBanco"));
    cdsRelBancoContas = dataSet(QStringLiteral("cdsRelBancoContas"));
    cdsExtratoBancario = dataSet(QStringLiteral("cdsExtratoBancario"));
    cdsRelChequesEmitidos = dataSet(QStringLiteral("cdsRelChequesEmitidos"));
    // Runs per row and turns the two value columns into one value with its direction. With TIPO
    // "C", credit 100 and debit 0, xValor is 100 and xCredDeb is "Crédito".
    cdsExtratoBancario->onCalcFields = [](ClientDataSet &ds) {
        const double credito = ds.fieldByLiteral("VALOR_CREDITO")->asFloat();
        const double debito = ds.fieldByLiteral("VALOR_DEBITO")->asFloat();
        // The comparison trims but does not change case, unlike the cheque status: anything other
        // than a capital "C", an empty type included, is treated as a debit.
        const bool ehCredito = ds.fieldByLiteral("TIPO")->asString().trimmed() == QLatin1String("C");
        ds.fieldByLiteral("xValor_Credito")->setValue(credito);
        ds.fieldByLiteral("xValor_Debito")->setValue(debito);
        ds.fieldByLiteral("xValor")->setValue(ehCredito ? credito : debito);
        ds.fieldByLiteral("xCredDeb")->setValue(ehCredito ? QStringLiteral("Crédito")
                                                          : QStringLiteral("Débito"));
        // This is the saved balance of the entry's day, repeated on each row of that day. It is
        // not a running balance and must not be summed over the rows.
        ds.fieldByLiteral("xSaldo")->setValue(ds.fieldByLiteral("SALDO")->asFloat());
    };
    // Spreads the cheque's value over four columns, one per status, so that a plain sum of each
    // column gives the total of that status. A cheque of 250 with status "S" puts 250 in
    // xTotalSustado and 0 in the other three.
    cdsRelChequesEmitidos->onCalcFields = [](ClientDataSet &ds) {
        const double valor = ds.fieldByLiteral("VALOR")->asFloat();
        const QString status = ds.fieldByLiteral("STATUS")->asString().trimmed().toUpper();
        ds.fieldByLiteral("xValor")->setValue(valor);
        ds.fieldByLiteral("xStatus")->setValue(textoStatusCheque(status));
        // A cheque whose status is none of the four letters counts 0 in all these columns while
        // xValor still carries its value, so the four totals can add up to less than the sum of
        // xValor.
        ds.fieldByLiteral("xTotalAberto")->setValue(status == QLatin1String("A") ? valor : 0.0);
        ds.fieldByLiteral("xTotalCompensado")->setValue(status == QLatin1String("C") ? valor : 0.0);
        ds.fieldByLiteral("xTotalSustado")->setValue(status == QLatin1String("S") ? valor : 0.0);
        ds.fieldByLiteral("xTotalCancelado")->setValue(status == QLatin1String("X") ? valor : 0.0);
    };
}

bool FinanceReportsData::SelecionaBancoID(int pID)
{
    // A bank is found by its id alone, with no company condition, unlike the account below.
    return openSelection(cdsRelBanco,
                         QStringLiteral(" select * from banco where id = :pa0 Order By ID "), {pID},
                         QStringLiteral("Relatório Banco ID"));
}

bool FinanceReportsData::SelecionaBancoContaID(int pID)
{
    // The second value is the company currently held by DMClient, so the same pID can give another
    // account after the company changes. While DMClient is null, company 0 is used instead of
    // dereferencing it.
    return openSelection(cdsRelBancoContas,
                         // Accounts are keyed within their company (each has an account 0):
                         // the sheet is the selected company's account.
                         QStringLiteral(" Select ID,ID_BANCO,AGENCIA,NUM_CONTA,CORRENTISTA,CPF,"
                                        "CNPJ,TIPO_CONTA  From BANCO_CONTA where id = :pa0 "
                                        " and ID_EMPRESA = :pa1 "
                                        " Order By ID_BANCO,AGENCIA,NUM_CONTA,CORRENTISTA"),
                         {pID, DMClient ? DMClient->idEmpresa_DM : 0},
                         QStringLiteral("Relatório Contas por Banco ID"));
}

// Adds up the account's cheques that are still open, status 'A', and due on or before dData. With
// open cheques of 100 due on the 5th and 50 due on the 10th, asking for the 9th gives 100 and for
// the 10th gives 150. It runs on cdsExecSQL, which the cash methods also use, so rows held there
// must be read before calling this.
double FinanceReportsData::PegarValorChequeACompensarConta(int iID_Banco_Conta, int iID_Empresa,
                                                           const QDate &dData)
{
    return selectValue(cdsExecSQL,
                       // Books and accounts are keyed within their company: each company
                       // has a book and an account 0, which must not meet another's cheques.
                       QStringLiteral(" select Sum(CHI.VALOR)as VALOR_ABERTO from "
                                      " CHEQUE_INTERNO CHI, CHEQUE_TALAO CHT, BANCO_CONTA BC "
                                      " Where BC.ID = CHT.ID_BANCO_CONTA "
                                      "  AND BC.ID_EMPRESA = CHT.ID_EMPRESA "
                                      "  AND CHI.ID_CHEQUE_TALAO = CHT.ID "
                                      "  AND CHI.ID_EMPRESA = CHT.ID_EMPRESA "
                                      "  AND CHI.STATUS = 'A' "
                                      "  AND CHT.ID_BANCO_CONTA = :pa0 "
                                      "  AND CHI.ID_EMPRESA = :pa1 "
                                      "  and chi.vencimento <= :pa2 "),
                       {iID_Banco_Conta, iID_Empresa, dData}, QStringLiteral("VALOR_ABERTO"),
                       QStringLiteral("Pega Valor de Cheques a Compensar"))
        .toDouble();
}

// The period supplies the bound values, so conditions in pSqlComp must carry their own values in
// the text and use the aliases of kExtratoJuncao (BC, B, BCE, BCSD, PC).
bool FinanceReportsData::SelecionaRelExtatoBancario(const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlComp)
{
    return openSelection(cdsExtratoBancario, extratoLinhasSql(pSqlComp),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim), kTituloExtrato);
}

// Runs the same SQL as the statement but into cdsAuxiliar, leaving an open statement in
// cdsExtratoBancario untouched. Nothing here tests whether an entry is reconciled: that condition
// has to come in pSqlComp. The calculated columns are not filled, because their handler is
// attached to cdsExtratoBancario.
bool FinanceReportsData::SelecionaRelExtatoBancarioAConciliar(const QDate &pDtInicio,
                                                              const QDate &pDtFim,
                                                              const QString &pSqlComp)
{
    return openSelection(cdsAuxiliar, extratoLinhasSql(pSqlComp),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim), kTituloExtrato);
}

// Sums the debits alone; credits do not reduce the result. It replaces the contents of
// cdsAuxiliar, so the rows of SelecionaRelExtatoBancarioAConciliar must be read first. A failed
// selection also returns 0, which the caller cannot tell from a total of zero.
double FinanceReportsData::SelecionaSaldoAComciliar(const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlComp)
{
    // The same rows as the statement (a day without a saved balance counts nothing).
    if (!openSelection(cdsAuxiliar,
                       QStringLiteral(" select  sum(BCE.valor_debito) as valor_debito ")
                           + QString::fromLatin1(kExtratoJuncao) + pSqlComp,
                       periodParams(Period::DaysOnly, pDtInicio, pDtFim), kTituloExtrato))
        return 0;
    // A sum without group by gives exactly one row, even when no entry matches, so no test for an
    // empty set is needed before reading the field.
    return cdsAuxiliar->fieldByName(QStringLiteral("VALOR_DEBITO"))->asFloat();
}

// Joins the entries that share day, account, description, type, account plan and cheque number.
// Three "TARIFA" debits of 5, 5 and 10 on one day, alike in the rest, become one row of 20; a
// fourth on the next day gets its own row, and so does one with another cheque number.
bool FinanceReportsData::SelecionaRelExtatoBancarioAgrupadoDescricao(const QDate &pDtInicio,
                                                                     const QDate &pDtFim,
                                                                     const QString &pSqlComp)
{
    // The order by uses positions: kExtratoConta gives columns 1 to 9, then come ID_EXTRATO,
    // DATA_EXTRATO, DOCUMENTO and DESCRICAO, so 14 and 15 are the summed credit and debit. Adding
    // or removing a column before them shifts the sort without an error. A group has no single
    // entry or document, hence the constant 0 and the empty text, cast to the width declared in
    // kExtratoFields. Each plain column selected must also stay in the group by.
    return openSelection(
        cdsExtratoBancario,
        QString::fromLatin1(kExtratoConta)
            + QStringLiteral(" 0 as ID_EXTRATO, BCE.DATA as DATA_EXTRATO, "
                             " cast('' as varchar(30)) as DOCUMENTO, BCE.DESCRICAO, "
                             " sum(BCE.VALOR_CREDITO) as VALOR_CREDITO, "
                             " sum(BCE.VALOR_DEBITO) as VALOR_DEBITO, BCE.TIPO, "
                             " BCE.ID_PLANO_CONTA as ID_PLANO_CONTA_EXTRATO, "
                             " PC.DESCRICAO as PLANOCONTA_DESCRICAO, PC.CONTA as PLANOCONTA_CONTA, "
                             " BCE.NUM_CHEQUE ")
            + QString::fromLatin1(kExtratoJuncao) + pSqlComp
            + QStringLiteral(" group by B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, "
                             " BC.NUM_CONTA, BC.CORRENTISTA, BCSD.DATA, BCSD.SALDO, BCE.DATA, "
                             " BCE.DESCRICAO, BCE.TIPO, BCE.ID_PLANO_CONTA, PC.DESCRICAO, PC.CONTA, "
                             " BCE.NUM_CHEQUE "
                             " order by BCE.DATA, 14, 15 "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório de Extrato Bancário agrupado descrição"));
}

// Coarser than the grouping by description: description and cheque number are left out of the
// group, so debits of 30 and 70 with different descriptions but the same day, account and account
// plan become one row of 100. The type still separates, so credits and debits of one account plan
// stay on two rows. Entries without an account plan fall together, since group by treats NULLs as
// equal.
bool FinanceReportsData::SelecionaRelExtatoBancarioAgrupadoPlanoConta(const QDate &pDtInicio,
                                                                      const QDate &pDtFim,
                                                                      const QString &pSqlComp)
{
    // The empty DESCRICAO and the 0 in NUM_CHEQUE keep the column list the same as in the other
    // statements. The empty DESCRICAO also keeps the sums at positions 14 and 15, which the order
    // by relies on.
    return openSelection(
        cdsExtratoBancario,
        QString::fromLatin1(kExtratoConta)
            + QStringLiteral(" 0 as ID_EXTRATO, BCE.DATA as DATA_EXTRATO, "
                             " cast('' as varchar(30)) as DOCUMENTO, "
                             " cast('' as varchar(80)) as DESCRICAO, "
                             " sum(BCE.VALOR_CREDITO) as VALOR_CREDITO, "
                             " sum(BCE.VALOR_DEBITO) as VALOR_DEBITO, BCE.TIPO, "
                             " BCE.ID_PLANO_CONTA as ID_PLANO_CONTA_EXTRATO, "
                             " PC.DESCRICAO as PLANOCONTA_DESCRICAO, PC.CONTA as PLANOCONTA_CONTA, "
                             " 0 as NUM_CHEQUE ")
            + QString::fromLatin1(kExtratoJuncao) + pSqlComp
            + QStringLiteral(" group by B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, "
                             " BC.NUM_CONTA, BC.CORRENTISTA, BCSD.DATA, BCSD.SALDO, BCE.DATA, "
                             " BCE.TIPO, BCE.ID_PLANO_CONTA, PC.DESCRICAO, PC.CONTA "
                             " order by BCE.DATA, 14, 15 "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório de Extrato Bancário agrupado plano de conta"));
}

// Lists entries from the beginning up to and including dData, with no start date. The day's
// balance is not joined here, so entries of days without a saved balance are included, unlike in
// the period versions. Which entries count as still to reconcile is again left to pSqlComp.
bool FinanceReportsData::SelecionaRelExtatoBancarioTotalAConciliar(const QString &pSqlComp,
                                                                   const QDate &dData)
{
    // Only BC and BCE exist in this from clause, so a pSqlComp written for the statement that
    // names B, BCSD or PC fails here. The query has one placeholder, so mid(0, 1) keeps just the
    // first of the period's values.
    return openSelection(cdsAuxiliar,
                         QStringLiteral(" select BCE.* from BANCO_CONTA BC, BANCO_CONTA_EXTRATO BCE "
                                        " where BC.ID = BCE.ID_BANCO_CONTA and BCE.DATA <= :pa0 ")
                             + pSqlComp
                             + QStringLiteral(" order by BCE.DATA, BCE.VALOR_CREDITO, "
                                              " BCE.VALOR_DEBITO "),
                         periodParams(Period::DaysOnly, dData, dData).mid(0, 1),
                         kTituloExtrato);
}

// Totals over the same joins and date limit as SelecionaRelExtatoBancarioTotalAConciliar, given
// the same pSqlComp, and overwrites that method's rows in cdsAuxiliar. A failed selection returns
// 0.
double FinanceReportsData::SelecionaSaldoTotalAComciliar(const QString &pSqlComp, const QDate &dData)
{
    if (!openSelection(cdsAuxiliar,
                       QStringLiteral(" select sum(BCE.VALOR_DEBITO) as VALOR_DEBITO, "
                                      " sum(BCE.VALOR_CREDITO) as VALOR_CREDITO "
                                      " from BANCO_CONTA BC, BANCO_CONTA_EXTRATO BCE "
                                      " where BC.ID = BCE.ID_BANCO_CONTA and BCE.DATA <= :pa0 ")
                           + pSqlComp,
                       periodParams(Period::DaysOnly, dData, dData).mid(0, 1),
                       kTituloExtrato))
        return 0;
    // Only the debit sum is returned. The credit sum stays in cdsAuxiliar as VALOR_CREDITO, where
    // a caller can read it until the set is used again.
    return cdsAuxiliar->fieldByName(QStringLiteral("VALOR_DEBITO"))->asFloat();
}

// Has no date or company filter of its own: with an empty pSqlComp it lists the own cheques of all
// companies.
bool FinanceReportsData::SelectionaRelChequeInternosEmitidos(const QString &pSqlComp,
                                                             const QString &pSqlOrdem)
{
    // pSqlOrdem must be a complete clause with its "order by", or empty. The blank put between the
    // two texts keeps the last condition from running into it.
    return openSelection(cdsRelChequesEmitidos,
                         QString::fromLatin1(kChequesSelect) + pSqlComp + QLatin1Char(' ')
                             + pSqlOrdem,
                         {}, QStringLiteral("Seleciona Rel Cheques Emitidos"));
}

// Same set and columns as SelectionaRelChequeInternosEmitidos, so each call replaces the other's
// result. Cheques due on dVencimento itself are included; a cheque with no due date is left out,
// because a comparison with NULL is never true.
bool FinanceReportsData::SelectionaRelChequeInternosEmitidosAteVencimento(const QString &pSqlComp,
                                                                          const QString &pSqlOrdem,
                                                                          const QDate &dVencimento)
{
    // The due date condition comes before pSqlComp, which still needs its leading "and". One
    // placeholder again takes one value, cut from the two-day period.
    return openSelection(cdsRelChequesEmitidos,
                         QString::fromLatin1(kChequesSelect)
                             + QStringLiteral(" and chi.vencimento <= :pa0 ") + pSqlComp
                             + QLatin1Char(' ') + pSqlOrdem,
                         periodParams(Period::DaysOnly, dVencimento, dVencimento).mid(0, 1),
                         QStringLiteral("Seleciona Rel Cheques Emitidos"));
}

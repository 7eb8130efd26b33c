// The banking module's bank titles and anticipation: the account's title and remittance
// counters, the instalments issued as bank titles, and the anticipation of titles by a bank with
// its batches and control summaries.
#include "finance/banking/BankingData.h"

#include "data/CalcFields.h"
#include "finance/accounts/Instalments.h"
#include "finance/accounts/receivables/ReceivableColumns.h"
#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "data/ServerConnections.h"

namespace {

using namespace DeclShorthands;

// Anticipation batches with their bank account.
const char *const kBankingConsultaLancAntecipadoSelect =
    "select LAR_ANT.ID, LAR_ANT.ID_BANCO_CONTA, LAR_ANT.DATA_MARCADO_ANTECIPADO,"
    " LAR_ANT.REMESSA_ENVIADA, LAR_ANT.DATA_ENVIO, LAR_ANT.TAXA_JUROS,"
    " LAR_ANT.VALOR_EMISSAO_TITULO, LAR_ANT.QUANTIDADE_TITULOS, LAR_ANT.TOTAL_TITULOS,"
    " LAR_ANT.TOTAL_TITULOS_JUROS, LAR_ANT.DATA_ALT as DTALT_ANTECIPADO, CONT.AGENCIA,"
    " CONT.NUM_CONTA, CONT.CORRENTISTA from LANCAMENTO_ANTECIPACAO LAR_ANT inner join"
    " BANCO_CONTA CONT on CONT.ID = LAR_ANT.ID_BANCO_CONTA where 1=1 ";

// Anticipations of receivables with their chart-of-accounts entry, bank account and bank.
const char *const kBankingAntecipacaoRecebiveisRelSelect =
    "select AR.ID_EMPRESA, AR.ID_BANCO_CONTA, AR.ID_PLANO_CONTA, AR.DATA, AR.ID_USUARIO,"
    " AR.TIPO_RECEBIVEL, AR.VALOR_BRUTO, AR.VALOR_LIQUIDO, AR.OBS, PLC.CONTA as"
    " PLANOCONTA_CONTA, PLC.DESCRICAO as PLANOCONTA_DESCRICAO, BC.AGENCIA, BC.NUM_CONTA,"
    " BC.CORRENTISTA, B.NOME as BANCO_NOME from ANTECIPACAO_RECEBIVEIS AR inner join PLANO_CONTA"
    " PLC on PLC.ID = AR.ID_PLANO_CONTA inner join BANCO_CONTA BC on BC.ID = AR.ID_BANCO_CONTA"
    " and BC.ID_EMPRESA = AR.ID_EMPRESA inner join BANCO B on B.ID = BC.ID_BANCO where 1=1 ";

// Titles anticipated per day and bank account, with the day's anticipation record.
const char *const kBankingControleTituloBancarioSelect =
    "select 'Antecipação Título' as TIPOOPERACAO, B.CODIGO as CODIGOBANCO, B.NOME as NOMEBANCO,"
    " LAR_ANT.DATA_ANTECIPADO as DATAOPERACAO, sum(LAR.VALOR) as TOTALVALORTITULOS,"
    " count(LAR.ID) as QUANTIDADETITULOS, BC.ID as ID_BANCO_CONTA, BC.AGENCIA, BC.NUM_CONTA,"
    " AR.VALOR_BRUTO as VALORBRUNTO_ANT, AR.VALOR_LIQUIDO as VALORLIQUIDO_ANT, AR.ID_PLANO_CONTA"
    " as ANTRECEBIVEIS_ID_PLANO_CONTA from LANCAMENTO_A_RECEBER LAR left join"
    " LANCAMENTO_A_RECEBER_ANTECIPADO LAR_ANT on LAR_ANT.ID_LANCAMENTO_A_RECEBER = LAR.ID and"
    " LAR_ANT.ID_EMPRESA = LAR.ID_EMPRESA left join BANCO_CONTA BC on BC.ID ="
    " LAR_ANT.ID_BANCO_CONTA and BC.ID_EMPRESA = LAR_ANT.ID_EMPRESA left join BANCO B on B.ID ="
    " BC.ID_BANCO left join ANTECIPACAO_RECEBIVEIS AR on AR.ID_EMPRESA = LAR_ANT.ID_EMPRESA and"
    " AR.ID_BANCO_CONTA = LAR_ANT.ID_BANCO_CONTA and AR.DATA = LAR_ANT.DATA_ANTECIPADO and"
    " AR.TIPO_RECEBIVEL = 'ANTECIPAÇÃO TITULO' where LAR_ANT.ID_EMPRESA is not null group by 1,"
    " 2, 3, 4, 7, 8, 9, 10, 11, 12 ";

// Instalments with their bank-title anticipation, account and bank. The account's company repeats
// the instalment's and comes as ID_EMPRESA_1, as the selectors name it.
const char *const kBankingConsultaTituloBancarioSelect =
    "select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM,"
    " C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE,"
    " LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO,"
    " LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO,"
    " LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS,"
    " LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1,"
    " V.CELULAR1 as VENDEDORCELULAR1, LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS,"
    " (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO, LAR_ANT.ID_LANCAMENTO_A_RECEBER,"
    " LAR_ANT.ID_BANCO_CONTA, LAR_ANT.DATA_ANTECIPADO, LAR_ANT.DIAS, LAR_ANT.TAXA_JUROS,"
    " LAR_ANT.VALOR_JUROS, LAR_ANT.NOSSO_NUMERO, BC.ID_EMPRESA as ID_EMPRESA_1, BC.ID_BANCO,"
    " BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, BANCO.NOME as BANCONOME, BANCO.CODIGO as"
    " BANCOCODIGO, (LAR.DT_VENCIMENTO - LAR_ANT.DATA_ANTECIPADO) as PRAZO_ANTECIPACAO from"
    " LANCAMENTO_A_RECEBER LAR left join LANCAMENTO_A_RECEBER_ANTECIPADO LAR_ANT on LAR.ID ="
    " LAR_ANT.ID_LANCAMENTO_A_RECEBER inner join CLIENTE C on C.ID = LAR.ID_CLIENTE and"
    " C.ID_EMPRESA = LAR.ID_EMPRESA inner join VENDEDOR V on V.ID = LAR.ID_VENDEDOR and"
    " V.ID_EMPRESA = LAR.ID_EMPRESA inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO inner join"
    " TIPODOCUMENTO TP on TP.ID = LAR.ID_TIPO_DOCUMENTO left join BANCO_CONTA BC on BC.ID ="
    " LAR_ANT.ID_BANCO_CONTA left join BANCO on BANCO.ID = BC.ID_BANCO where 1=1 ";

// clang-format off
const DataSetDecl kBankingTitlesDataSets[] = {
    {"cdsConsulta_Lanc_Antecipado", "LANCAMENTO_ANTECIPACAO",
     "dspConsulta__Lanc_Antecipado", "sdsConsulta_Lanc_Antecipado", kText, kKeyOnly,
     "ID integer req; ID_BANCO_CONTA integer req; DATA_MARCADO_ANTECIPADO timestamp; "
     "REMESSA_ENVIADA char(1); DATA_ENVIO timestamp; TAXA_JUROS decimal(15,2) fmt(##0.00); "
     "VALOR_EMISSAO_TITULO decimal(15,2) fmt(#,##0.00); QUANTIDADE_TITULOS integer; "
     "TOTAL_TITULOS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_TITULOS_JUROS decimal(15,2) fmt(#,##0.00); DTALT_ANTECIPADO timestamp; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); "
     "xCustoEnvioTitulo currency calc fmt(#,##0.00); "
     "xCustoOperacao currency calc fmt(#,##0.00); xRemessa_enviada string(5) calc",
     kBankingConsultaLancAntecipadoSelect},
    {"cdsLancamento_antecipacao", "LANCAMENTO_ANTECIPACAO",
     "dspLancamento_antecipacao", "sdsLancamento_antecipacao", kText, kAll,
     "ID integer req key; ID_BANCO_CONTA integer req; ID_EMPRESA integer req; "
     "ID_USUARIO integer req; DATA_MARCADO_ANTECIPADO timestamp; REMESSA_ENVIADA char(1); "
     "DATA_ENVIO timestamp; TAXA_JUROS decimal(15,2) fmt(##0.00); "
     "VALOR_EMISSAO_TITULO decimal(15,2) fmt(#,##0.00); QUANTIDADE_TITULOS integer; "
     "TOTAL_TITULOS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_TITULOS_JUROS decimal(15,2) fmt(#,##0.00); DATA_ALT timestamp",
     "select * from LANCAMENTO_ANTECIPACAO where ID = 0"},
    {"cdsLancamento_A_Receber_Antecipado", "LANCAMENTO_A_RECEBER_ANTECIPADO",
     "dspLancamento_A_Receber_Antecipado", "sdsLancamento_A_Receber_Antecipado", kText, kKeyOnly,
     "ID_LANCAMENTO_A_RECEBER integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "ID_BANCO_CONTA integer req; DATA_ANTECIPADO date; DIAS integer; "
     "TAXA_JUROS decimal(15,2) fmt(##0.00); VALOR_JUROS decimal(15,2) fmt(#,##0.00); "
     "NOSSO_NUMERO integer",
     "select * from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = 0"},
    {"cdsAntecipacao_Recebiveis", "ANTECIPACAO_RECEBIVEIS",
     "dspAntecipacao_Recebiveis", "sdsAntecipacao_Recebiveis", kText, kKeyOnly,
     "ID_EMPRESA integer req key; ID_BANCO_CONTA integer req key; ID_PLANO_CONTA integer req; "
     "DATA date req key; ID_USUARIO integer req; TIPO_RECEBIVEL char(20) key; "
     "VALOR_BRUTO decimal(15,2) fmt(#,##0.00); VALOR_LIQUIDO decimal(15,2) fmt(#,##0.00); "
     "OBS memo",
     "select * from ANTECIPACAO_RECEBIVEIS where DATA = DATE '1899-12-30'"},
    {"cdsAntecipacao_RecebiveisRel", "ANTECIPACAO_RECEBIVEIS",
     "dspAntecipacao_RecebiveisRel", "sdsAntecipacao_RecebiveisRel", kText, kKeyOnly,
     "ID_EMPRESA integer req; ID_BANCO_CONTA integer req; ID_PLANO_CONTA integer req; "
     "DATA date req; ID_USUARIO integer req; TIPO_RECEBIVEL char(20); "
     "VALOR_BRUTO decimal(15,2) fmt(#,##0.00); VALOR_LIQUIDO decimal(15,2) fmt(#,##0.00); "
     "OBS memo; PLANOCONTA_CONTA string(20) req; PLANOCONTA_DESCRICAO string(120) req; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); BANCO_NOME string(100)",
     kBankingAntecipacaoRecebiveisRelSelect},
    {"cdsControle_Titulo_Bancario", "LANCAMENTO_A_RECEBER",
     "dspControle_Titulo_Bancario", "sdsControle_Titulo_Bancario", kText, kKeyOnly,
     "TIPOOPERACAO char(10) req; CODIGOBANCO integer req; NOMEBANCO string(100); "
     "DATAOPERACAO date; TOTALVALORTITULOS decimal(15,2) fmt(#,##0.00); "
     "QUANTIDADETITULOS integer req; ID_BANCO_CONTA integer req; AGENCIA string(10); "
     "NUM_CONTA string(10); VALORBRUNTO_ANT decimal(15,2) fmt(#,##0.00); "
     "VALORLIQUIDO_ANT decimal(15,2) fmt(#,##0.00); ANTRECEBIVEIS_ID_PLANO_CONTA integer req; "
     "xTotalValorTitulos float calc fmt(#,##0.00); xQuantidadeTitulos float calc; "
     "xValorBruto_Ant float calc fmt(#,##0.00); xValorLiquido_Ant float calc fmt(#,##0.00); "
     "xDesagio float calc fmt(0.00 %)",
     kBankingControleTituloBancarioSelect},
    {"cdsConsulta_Titulo_Bancario", "LANCAMENTO_A_RECEBER",
     "dspConsulta_Titulo_Bancario", "sdsConsulta_Titulo_Bancario", kText, kKeyOnly,
     "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_VENDEDOR integer; ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; "
     "NUM_NOTA integer req; PARCELA integer req; PARCELA_DE integer req; DT_EMISSAO date req; "
     "DT_VENCIMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); "
     "DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "ANTECIPADO char(1); ID_EMPRESA_1 integer; RAZAO string(50); "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); PRAZO integer req; "
     "NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); VENDEDORCELULAR1 string(18); "
     "ID_EMPRESA integer; ID_LANCAMENTO_A_RECEBER integer; ID_BANCO_CONTA integer; "
     "DATA_ANTECIPADO date; DIAS integer; TAXA_JUROS decimal(15,2) fmt(##0.00); "
     "VALOR_JUROS decimal(15,2) fmt(#,##0.00); NOSSO_NUMERO integer; ID_BANCO integer; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); BANCONOME string(100); "
     "BANCOCODIGO integer; PRAZO_ANTECIPACAO integer; "
     "xSaldoAPagar currency calc fmt(#,##0.00); xValor currency calc fmt(#,##0.00); "
     "xTotalAPagar currency calc fmt(#,##0.00); xTotal_Pago currency calc fmt(#,##0.00); "
     "xSaldado string(30) calc; xAntecipado string(5) calc; xTipo_Lancamento string(10) calc; "
     "xParcelaDe string(8) calc; xCheck string(20) internal; "
     "xValorLiquidoAntecipacao currency calc fmt(#,##0.00); "
     "xValor_Juros currency calc fmt(#,##0.00); xPrazo_Ant float calc",
     kBankingConsultaTituloBancarioSelect},
};
// clang-format on

} // namespace

// Hands each entry of kBankingTitlesDataSets to declare(). The selection methods further down pass
// their own SQL for these same datasets, so a column added to one of them usually has three places
// to keep in step: the field list in the table, the select stored beside it, and the select in the
// method, where that method spells out its columns.
void BankingData::declareBankTitles()
{
    // The table drives the loop, so a dataset added to or dropped from the array needs no change
    // here.
    for (const DataSetDecl &decl : kBankingTitlesDataSets)
        declare(decl);
}

// --- bank titles -------------------------------------------------------------------------------

bool BankingData::AtualizaUltimoNossoNumero(int nNossoNumero, int nIDBancoConta)
{
    // A failure is told by its message; callers do not read the answer.
    runStatement(
        QStringLiteral(" update banco_conta set ULTIMO_NOSSO_NUMERO = :pa0 where id = :pa1 "),
        {nNossoNumero, nIDBancoConta}, QStringLiteral("Atualiza Último Nosso Número"));
    // The answer is a constant and carries no information: false comes back after a successful
    // update just as after a failed one.
    return false;
}

// Sets the remittance counter to the exact number given, whatever the row held before.
// numerarRemessa() works the other way: it advances the stored counter by one inside the database
// and reads the result back.
bool BankingData::AtualizaUltimoNumeroRemessa(int nRemessa, int nIDBancoConta)
{
    // The values bind by position, the counter to :pa0 and the account id to :pa1, so the list has
    // to keep this order. Both are integers and a swap would go unnoticed by the compiler.
    runStatement(QStringLiteral(" update banco_conta set ULTIMA_REMESSA = :pa0 where id = :pa1 "),
                 {nRemessa, nIDBancoConta}, QStringLiteral("Atualiza Último Número Remessa"));
    // Constant, as in AtualizaUltimoNossoNumero(): no caller can tell success from failure by it.
    return false;
}

// Reserves numbers for one remittance of an account: a run of `titulos` consecutive title numbers,
// of which only the first is returned, and one remittance number. The run goes from
// primeiroNossoNumero to primeiroNossoNumero + titulos - 1. No transaction is started or committed
// here, so the counters are undone together with the titles registered later only when the caller
// holds one transaction around the whole remittance.
BankingData::NumeracaoRemessa BankingData::numerarRemessa(int idBancoConta, int titulos)
{
    // Both updates go through this one connection, the same that registrarTitulo() uses, so a
    // transaction the caller opened on it covers the counters and the titles alike.
    SqlConnection &conexao = *serverConnections().Conexao;
    NumeracaoRemessa n;
    // Adding and reading are one statement. With a select followed by an update, two users could
    // read the same last number and hand out the same run; here the second update works on the
    // value the first one left. The coalesce makes an account that has never numbered a title
    // start from 0, since null plus a number would stay null.
    const QVariant ultimo = conexao.value(
        QStringLiteral("update BANCO_CONTA set ULTIMO_NOSSO_NUMERO = coalesce(ULTIMO_NOSSO_NUMERO, "
                       "0) + :pa0 where ID = :pa1 returning ULTIMO_NOSSO_NUMERO"),
        {titulos, idBancoConta});
    // With an unknown account the update touches no row and returns no value. Without this stop
    // the missing value would convert to 0 and, for 5 titles, the first number would come out as 0
    // - 5 + 1 = -4. It also comes before the second update, so the remittance counter is not
    // reached.
    if (!ultimo.isValid() || ultimo.isNull())
        throw Error(QStringLiteral("Conta bancária não encontrada: %1").arg(idBancoConta));
    // The database returns the last number of the run, so the first is found by counting back.
    // With 120 stored and 5 titles the update returns 125, and 125 - 5 + 1 = 121, giving the run
    // 121 to 125. An account with a null counter and 3 titles returns 3 and starts at 1.
    n.primeiroNossoNumero = ultimo.toLongLong() - titulos + 1;
    // Advances by one per call, however many titles the remittance has: a stored 7 becomes 8, and
    // null becomes 1. The result needs no check of its own, because the update above has already
    // shown that the account exists.
    n.remessa = conexao
                    .value(QStringLiteral("update BANCO_CONTA set ULTIMA_REMESSA = "
                                          "coalesce(ULTIMA_REMESSA, 0) + 1 where ID = :pa0 "
                                          "returning ULTIMA_REMESSA"),
                           {idBancoConta})
                    .toInt();
    return n;
}

// Records one title number as given out by an account, with the company, the customer and the
// remittance it belongs to. The number is not looked up beforehand: the insert itself is the test,
// and a refusal by the database for a repeated number is turned into a message the user can act
// on. It is meant to run once for each number, within the transaction that the message about
// nothing being saved depends on.
void BankingData::registrarTitulo(int idBancoConta, qint64 nossoNumero, int idEmpresa,
                                  int idCliente, int remessa)
{
    // Only the insert stands inside the try, so the translation below can concern nothing but this
    // statement.
    try {
        // DATA_ALT takes the database server's clock through current_timestamp, so rows written
        // from different workstations share one time source. The number is bound as a 64-bit
        // integer, the type numerarRemessa() computes it in.
        serverConnections().Conexao->execute(
            QStringLiteral("insert into TITULO_COBRANCA (ID_BANCO_CONTA, NOSSO_NUMERO, ID_EMPRESA, "
                           "ID_CLIENTE, NUM_REMESSA, DATA_ALT) values (:pa0, :pa1, :pa2, :pa3, "
                           ":pa4, current_timestamp)"),
            {idBancoConta, nossoNumero, idEmpresa, idCliente, remessa});
    } catch (const DatabaseError &e) {
        // A number the account gave before (its counter set back by hand, or a boleto of an
        // older version) is another boleto's: nothing of this remittance stays.
        if (conflitoDeConcorrencia(e) && !conflitoDeAtualizacao(e))
            throw Error(QStringLiteral("Atenção... O nosso número %1 já foi dado a outro boleto "
                                       "desta conta bancária. Confira o último nosso número da "
                                       "conta: nada desta remessa foi gravado.")
                            .arg(nossoNumero));
        // Everything else goes on unchanged, including an update conflict with another
        // transaction, which the condition above leaves out on purpose: that one says nothing
        // about the number being taken. The bare throw keeps the original exception type, so
        // callers can still recognise a DatabaseError.
        throw;
    }
}

// Lists instalments whose date column `sCampoData` lies between the two days, both included, with
// their anticipation, account and bank where they have one. `sCampoData`, `sSqlCompl` and
// `sSqlOrdem` go into the statement as ready SQL: the first should carry its table alias, the
// second has to begin with "and", the third is a whole "order by" clause. Only the dates are bound
// as parameters.
bool BankingData::SelecionarTitulo_Bancario_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                    const QDate &dFinal, const QString &sSqlCompl,
                                                    const QString &sSqlOrdem,
                                                    const QString &sCampoNome)
{
    // The first half of the column list comes from ReceivableColumns::consultation() and the
    // literal after it starts with a comma to continue that list. The anticipation, account and
    // bank are left joins, so an instalment never anticipated still appears, with nulls in those
    // columns. Filtering on LAR_ANT.DATA_ANTECIPADO changes that: null is never BETWEEN two dates,
    // so only anticipated ones remain. Prazo_Antecipacao counts days: anticipated on the 10th and
    // due on the 30th of the same month gives 20.
    return openSelection(
        cdsConsulta_Titulo_Bancario,
        QStringLiteral("select ")
            + ReceivableColumns::consultation(sCampoNome, ReceivableColumns::Tail::Prazo)
            + QStringLiteral(
                ", LAR_ANT.id_lancamento_a_receber, LAR_ANT.id_banco_conta, "
                "LAR_ANT.data_antecipado,"
                " LAR_ANT.dias, LAR_ANT.taxa_juros, LAR_ANT.valor_juros, LAR_ANT.nosso_numero,"
                " BC.ID_EMPRESA as ID_EMPRESA_1, BC.id_banco, BC.agencia, BC.num_conta,"
                " BC.correntista, BANCO.nome as BancoNome, BANCO.codigo as BancoCodigo,"
                " (LAR.DT_VENCIMENTO-LAR_ANT.DATA_ANTECIPADO)as Prazo_Antecipacao "
                " from LANCAMENTO_A_RECEBER LAR "
                " left join lancamento_a_receber_antecipado LAR_ANT"
                " on (LAR.ID = LAR_ANT.id_lancamento_a_receber) "
                " inner join CLIENTE C on (C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = "
                "LAR.ID_EMPRESA) "
                " inner join VENDEDOR V on (V.ID = LAR.ID_VENDEDOR and V.ID_EMPRESA = "
                "LAR.ID_EMPRESA) "
                " inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO) "
                " inner join TIPODOCUMENTO TP on (TP.ID = LAR.ID_TIPO_DOCUMENTO) "
                " left join BANCO_CONTA BC on (LAR_ANT.id_banco_conta = BC.id) "
                " left join BANCO on (BC.id_banco = BANCO.ID) "
                " Where ")
            + sCampoData + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem,
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Consulta Titulo Bancário Periodo."));
}

// --- anticipation ------------------------------------------------------------------------------

bool BankingData::SelecionarControle_Titulos_Bancario_Periodo(const QDate &dInicio,
                                                              const QDate &dFinal,
                                                              const QString &sSqlCompl,
                                                              int iID_Empresa)
{
    // One row per day and account on which titles were anticipated, with the day's gross and
    // net amounts when they were recorded; newest day first.
    return openSelection(
        cdsControle_Titulo_Bancario,
        QStringLiteral(
            " select 'Antecipação Título' as TipoOperacao, B.codigo as CodigoBanco,"
            " B.nome as NomeBanco, LAR_ANT.data_Antecipado as DataOperacao,"
            " Sum(LAR.valor)as TotalValorTitulos, Count(LAR.ID)as QuantidadeTitulos,"
            " BC.ID as ID_Banco_Conta, BC.Agencia, BC.Num_Conta,"
            " ar.valor_bruto as ValorBrunto_Ant, ar.valor_liquido as ValorLiquido_Ant,"
            " ar.id_plano_conta as AntRecebiveis_ID_Plano_Conta "
            " from LANCAMENTO_A_RECEBER LAR "
            " left join LANCAMENTO_A_RECEBER_ANTECIPADO LAR_ANT"
            " on (LAR_ANT.id_lancamento_a_receber = LAR.ID and LAR_ANT.id_empresa = "
            "LAR.ID_EMPRESA) "
            " left join BANCO_CONTA BC"
            " on (BC.ID = LAR_ANT.id_banco_conta and BC.ID_EMPRESA = LAR_ANT.id_empresa) "
            " left join BANCO B on (B.ID = BC.ID_BANCO) "
            " left join antecipacao_recebiveis ar on (ar.id_empresa = LAR_ANT.id_empresa"
            " and ar.id_banco_conta = LAR_ANT.id_banco_conta"
            " and ar.data = LAR_ANT.data_antecipado"
            " and ar.tipo_recebivel = 'ANTECIPAÇÃO TITULO') "
            " where LAR_ANT.data_antecipado Between :pa0 and :pa1 "
            " and LAR_ANT.id_empresa = :pa2 ")
            + sSqlCompl
            + QStringLiteral(" Group by 1, 2, 3, 4, 7, 8, 9, 10, 11, 12  Order By 4 DESC, 1"),
        periodParams(Period::AsGiven, dInicio, dFinal) << iID_Empresa,
        QStringLiteral("Controle Titulos Bancários Periodo."));
}

// Loads one anticipation batch by its ID into the dataset declared with ID as key. An ID that does
// not exist leaves no rows, so callers have to check for a row before reading fields.
bool BankingData::SelecionarLancamento_Antecipacao_ID(int pID)
{
    // The ID is an int and is written straight into the text, which is why the parameter list is
    // empty. The columns come from "select *", so the field list of the declaration has to follow
    // the table.
    return openSelection(
        cdsLancamento_antecipacao,
        QStringLiteral(" Select *  From LANCAMENTO_ANTECIPACAO  Where ID = %1").arg(pID), {},
        QStringLiteral("Lançamento Antecipação ID."));
}

// Lists anticipation batches with their account over a period of the column `sCampoData`, which is
// used as SQL text along with the extra conditions and the order. Both dates a batch has,
// DATA_MARCADO_ANTECIPADO and DATA_ENVIO, are timestamps, so the period is asked for in whole
// days, unlike the other selections here.
bool BankingData::SelecionarLancamento_Antecipado_Periodo(const QString &sCampoData,
                                                          const QDate &dInicio, const QDate &dFinal,
                                                          const QString &sSqlCompl,
                                                          const QString &sSqlOrdem)
{
    // Period::WholeDays matters for the last day: a batch marked at 15:30 lies after a bare date,
    // which compares as midnight, and would drop out of the BETWEEN. A batch not yet sent has no
    // DATA_ENVIO when that column is null, and a period on it then leaves the batch out.
    // QUANTIDADE_TITULOS, VALOR_EMISSAO_TITULO, TOTAL_TITULOS_JUROS and REMESSA_ENVIADA have to
    // stay in the list, since the calculated fields read them.
    return openSelection(cdsConsulta_Lanc_Antecipado,
                         QStringLiteral(" select LAR_ANT.id, LAR_ANT.id_banco_conta,"
                                        " LAR_ANT.data_marcado_antecipado, LAR_ANT.remessa_enviada,"
                                        " LAR_ANT.data_envio, LAR_ANT.taxa_juros,"
                                        " LAR_ANT.valor_emissao_titulo, LAR_ANT.quantidade_titulos,"
                                        " LAR_ANT.total_titulos, LAR_ANT.total_titulos_juros,"
                                        " LAR_ANT.data_alt as DtAlt_Antecipado, CONT.agencia,"
                                        " CONT.num_conta, CONT.correntista "
                                        " from LANCAMENTO_ANTECIPACAO LAR_ANT "
                                        " inner join banco_conta CONT"
                                        " on (CONT.id = LAR_ANT.id_banco_conta) "
                                        " Where ")
                             + sCampoData + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl
                             + sSqlOrdem,
                         periodParams(Period::WholeDays, dInicio, dFinal),
                         QStringLiteral("Lançamento Antecipados Consulta Periodo."));
}

// Loads the anticipation rows of receivables for the conditions in `sSqlCompl`. Nothing else
// restricts them: an empty text brings the rows of all companies and dates, so the company filter
// is the caller's to give.
bool BankingData::SelecionaLancamento_A_Receber_Antecipado_CRUD(const QString &sSqlCompl)
{
    // The "1=1" lets `sSqlCompl` be empty or begin with "and" without a special case. Conditions
    // can use bare column names, as there is a single table. The order puts a company's rows
    // together, by receivable.
    return openSelection(
        cdsLancamento_A_Receber_Antecipado,
        QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER_ANTECIPADO  where 1=1 ") + sSqlCompl
            + QStringLiteral(" Order by ID_EMPRESA, ID_LANCAMENTO_A_RECEBER"),
        {}, QStringLiteral("Lançamento a Receber Antecipado - CRUD."));
}

// Loads the anticipation totals recorded between two days, both included, from the plain table.
// There is no company filter of its own. Since a row is identified by company, account, date and
// kind, passing the same day twice with the other three in `sSqlCompl` narrows the result to the
// one stored row, or to none.
bool BankingData::SelecionaAntecipacoesPeriodo_CRUD(const QDate &dInicio, const QDate &dFinal,
                                                    const QString &sSqlCompl)
{
    // DATA is a date without time, so the days can be used as given and the last one is still
    // covered. The table stands alone here, without joined names: every column of the rows belongs
    // to ANTECIPACAO_RECEBIVEIS. Names for display come from the _Relatorio selection.
    return openSelection(cdsAntecipacao_Recebiveis,
                         QStringLiteral(" Select *  From Antecipacao_Recebiveis "
                                        " where Data Between :pa0 and :pa1 ")
                             + sSqlCompl + QStringLiteral(" Order by DATA, TIPO_RECEBIVEL"),
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Antecipações de Recebiveis - Data CRUD."));
}

// The same period as SelecionaAntecipacoesPeriodo_CRUD(), with the chart-of-accounts entry,
// account and bank written out for a report. Conditions in `sSqlCompl` need the alias, as in
// ar.ID_EMPRESA: the account table has a column of that name too, and a bare one would be
// ambiguous.
bool BankingData::SelecionaAntecipacoesPeriodo_Relatorio(const QDate &dInicio, const QDate &dFinal,
                                                         const QString &sSqlCompl)
{
    // All three joins are inner, so a record appears only when its entry, its account and the
    // account's bank are found, and the account must belong to the record's company. The report
    // can therefore hold fewer rows than the _CRUD selection for the same days.
    return openSelection(
        cdsAntecipacao_RecebiveisRel,
        QStringLiteral(" select ar.id_empresa, ar.id_banco_conta, ar.id_plano_conta,"
                       " ar.data, ar.id_usuario, ar.tipo_recebivel,"
                       " ar.valor_bruto, ar.valor_liquido, ar.obs,"
                       " plc.conta as PlanoConta_Conta,"
                       " plc.descricao as PlanoConta_Descricao, bc.agencia,"
                       " bc.num_conta, bc.correntista, b.nome as Banco_Nome "
                       " from antecipacao_recebiveis ar "
                       " inner join plano_conta plc on (plc.id = ar.id_plano_conta) "
                       " inner join banco_conta bc"
                       " on (bc.id = ar.id_banco_conta and bc.id_empresa = ar.id_empresa) "
                       " inner join banco b on (b.id = bc.id_banco) "
                       " where ar.Data Between :pa0 and :pa1 ")
            + sSqlCompl + QStringLiteral(" Order by ar.DATA, ar.TIPO_RECEBIVEL"),
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Antecipações de Recebiveis - Data Relatório."));
}

// --- calculated fields ---------------------------------------------------------------------------

void BankingData::cdsConsulta_Lanc_AntecipadoCalcFields(ClientDataSet &DataSet)
{
    // CalcRow reads the stored columns of the row being calculated and writes the "x" columns
    // declared as calc. They are not part of the select.
    const CalcRow r(DataSet);
    // What the bank charges for issuing the batch: 12 titles at 3.50 each give 42.00. It is kept
    // in a variable because the total cost below builds on it.
    const double envio = money(r.num("QUANTIDADE_TITULOS") * r.num("VALOR_EMISSAO_TITULO"));
    r.set("xCustoEnvioTitulo", envio);
    // Issuing cost plus the interest of the batch: 42.00 and 150.25 of interest give 192.25.
    // TOTAL_TITULOS, the value of the titles themselves, is no part of the cost.
    r.set("xCustoOperacao", money(envio + r.num("TOTAL_TITULOS_JUROS")));
    // Turns the one-letter flag into a word for the grid, which is why the target is declared as a
    // string of 5.
    r.set("xRemessa_enviada", simNao(r.text("REMESSA_ENVIADA")));
}

// Leaves the arithmetic to anticipationControl() and tells it only which columns hold the total
// and the count in this dataset, first the stored pair, then the calculated pair.
void BankingData::cdsControle_Titulo_BancarioCalcFields(ClientDataSet &DataSet)
{
    // The names are plain text, checked only at run time: they have to match the declaration of
    // cdsControle_Titulo_Bancario and the aliases of its select.
    anticipationControl(CalcRow(DataSet), "TOTALVALORTITULOS", "QUANTIDADETITULOS",
                        "xTotalValorTitulos", "xQuantidadeTitulos");
}

// Fills the calculated columns in two steps: the shared rule for a receivable instalment, then the
// two amounts that exist only for an anticipation.
void BankingData::cdsConsulta_Titulo_BancarioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The rule tells the shared calculation which parts apply. This dataset declares no column for
    // either of the two parts switched off below, so they have to be off before the call.
    Instalments::ReceivableRule rule;
    rule.honorarios = false;
    rule.original = false;
    // The shared call comes from the receivables side, so a change to how an instalment is
    // calculated there reaches this list too.
    Instalments::receivableInstalment(r, rule);
    // Read once for both fields. On an instalment without anticipation the column is null, as it
    // comes from a left join.
    const double juros = r.num("VALOR_JUROS");
    r.set("xValor_Juros", juros);
    // The net is taken from the face value of the instalment, not from what is still owed: 1000.00
    // with 35.50 of interest gives 964.50, whatever has been paid meanwhile.
    r.set("xValorLiquidoAntecipacao", money(r.num("VALOR") - juros));
}

// Upgrade steps of finance, collection and banking: the collection agencies and agreements,
// the refinancing contracts of receivables, the fee and boleto columns of receivables, the
// agreement columns of bank accounts, and data fixes of cheques and the chart of accounts.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

using Upgrade::addColumn;
using Upgrade::run;

void ReestruturarCobranca()
{
    // Kinds of collection.
    run({"CREATE TABLE TIPO_COBRANCA (ID INTEGER NOT NULL, DESCRICAO VARCHAR(60), "
         "CONSTRAINT PKTIPO_COBRANCA PRIMARY KEY (ID))",
         "INSERT INTO TIPO_COBRANCA (ID, DESCRICAO) VALUES (1, 'Cobrança Interna')",
         "INSERT INTO TIPO_COBRANCA (ID, DESCRICAO) VALUES (2, 'Empresa Especializada')",
         "INSERT INTO TIPO_COBRANCA (ID, DESCRICAO) VALUES (3, 'Advogado')",
         "CREATE SEQUENCE GEN_TIPO_COBRANCA_ID"});
    // The three fixed kinds hold keys 1 to 3: the next generated key is 4 or the one after the
    // highest kind a user added.
    keepGeneratorAboveKeys(QStringLiteral("GEN_TIPO_COBRANCA_ID"), QStringLiteral("TIPO_COBRANCA"),
                           3);
    run({"CREATE TRIGGER TR_TIPO_COBRANCA_ID_BI FOR TIPO_COBRANCA ACTIVE BEFORE INSERT OR UPDATE "
         "POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_TIPO_COBRANCA_ID, 1); END",

         // Collection agencies and lawyers of a company.
         "CREATE TABLE EMPRESA_COBRANCA (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_TIPO_COBRANCA INTEGER NOT NULL, NOME VARCHAR(50) NOT NULL, ENDERECO VARCHAR(50), "
         "ENDERECONUM VARCHAR(11), COMPLEMENTO VARCHAR(30), BAIRRO VARCHAR(30), "
         "ID_MUNICIPIO INTEGER NOT NULL, CEP VARCHAR(10), UF CHAR(2), FONE1 VARCHAR(18), "
         "FONE2 VARCHAR(18), CELULAR1 VARCHAR(18), CELULAR2 VARCHAR(18), EMAIL1 VARCHAR(100), "
         "EMAIL2 VARCHAR(100), ATIVO CHAR(1), DTCADASTRO DATE, DATA_ALT DATE)",
         "ALTER TABLE EMPRESA_COBRANCA ADD CONSTRAINT PKEMPRESA_COBRANCA PRIMARY KEY (ID, ID_EMPRESA)",
         "ALTER TABLE EMPRESA_COBRANCA ADD CONSTRAINT FK_EMP_COBRANCA_EMPRESA FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE EMPRESA_COBRANCA ADD CONSTRAINT FK_EMP_COBRANCA_TIPO_COB FOREIGN KEY "
         "(ID_TIPO_COBRANCA) REFERENCES TIPO_COBRANCA (ID)",
         "CREATE SEQUENCE GEN_EMPRESA_COBRANCA_ID",
         // The registration date is the day the agency was entered: an edit only moves the date
         // of the last change. Written as create-or-alter so that databases whose trigger
         // overwrote the registration date on every edit get this one.
         "CREATE OR ALTER TRIGGER TR_EMPRESA_COBRANCA_ID_BI FOR EMPRESA_COBRANCA ACTIVE BEFORE INSERT "
         "OR UPDATE POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_EMPRESA_COBRANCA_ID, 1); "
         "IF (INSERTING) THEN NEW.DTCADASTRO = CURRENT_DATE; "
         "NEW.DATA_ALT = CURRENT_DATE; END",

         // Collection agreements.
         "CREATE TABLE COBRANCA_ACORDO (ID INTEGER NOT NULL, ID_EMPRESA_COBRANCA INTEGER NOT NULL, "
         "ID_EMPRESA INTEGER NOT NULL, DATA_ACORDO TIMESTAMP, ID_USUARIO INTEGER)",
         "ALTER TABLE COBRANCA_ACORDO ADD CONSTRAINT PK_COBRANCA_ACORDO PRIMARY KEY (ID, ID_EMPRESA)",
         "ALTER TABLE COBRANCA_ACORDO ADD CONSTRAINT FK_COBRANCA_ACORDO_COB_EMP FOREIGN KEY "
         "(ID_EMPRESA_COBRANCA, ID_EMPRESA) REFERENCES EMPRESA_COBRANCA (ID, ID_EMPRESA)",
         "ALTER TABLE COBRANCA_ACORDO ADD CONSTRAINT FK_COBRANCA_ACORDO_EMP FOREIGN KEY (ID_EMPRESA) "
         "REFERENCES EMPRESA (ID)",
         "CREATE SEQUENCE GEN_COBRANCA_ACORDO_ID",
         "CREATE TRIGGER TR_COBRANCA_ACORDO_ID_BI FOR COBRANCA_ACORDO ACTIVE BEFORE INSERT POSITION 0 "
         "AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_COBRANCA_ACORDO_ID, 1); END",

         // Receivables handed to an agency.
         "CREATE TABLE COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA INTEGER NOT NULL, "
         "ID_LANCAMENTO_A_RECEBER INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_COBRANCA_ACORDO INTEGER, DATA_COBRANCA TIMESTAMP, SALDO_COBRADO DECIMAL(12,2), "
         "ID_USUARIO INTEGER)",
         "ALTER TABLE COBRANCA_LANCAMENTO_A_RECEBER ADD CONSTRAINT PKCOBRANCA_LANCAMENTO_A_RECEBER "
         "PRIMARY KEY (ID_EMPRESA_COBRANCA, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA)"});

    // Agency and lawyer fees. Each column takes its own zero, so an amount written without a
    // rate is never wiped by a later run.
    addColumn("LANCAMENTO_A_RECEBER", "TOTAL_HONORARIOS", "DECIMAL(12,2)", "0");
    // A receivable written later without the fees (by any program) still holds 0, not NULL.
    run({"ALTER TABLE LANCAMENTO_A_RECEBER ALTER TOTAL_HONORARIOS SET DEFAULT 0"});
    addColumn("LANCAMENTO_A_RECEBER_PG", "TAXA_HONORARIOS", "DECIMAL(8,5)", "0");
    addColumn("LANCAMENTO_A_RECEBER_PG", "VALOR_HONORARIOS", "DECIMAL(12,2)", "0");
}

void ReestruturarRefinanciamento()
{
    run({"CREATE SEQUENCE GEN_LANCTO_A_REC_CONTRREFI_ID",
         "CREATE TABLE LANCTO_A_REC_CONTRREFI (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_CLIENTE INTEGER NOT NULL, NUM_NOTA INTEGER NOT NULL, "
         "VALOR_PRESENTE_AMORT DECIMAL(18,2) NOT NULL, PARC_INIC_AMORT INTEGER NOT NULL, "
         "PARC_FIM_AMORT INTEGER NOT NULL, VALOR_PAGO_AMORT DECIMAL(18,2) NOT NULL, "
         "SALDO_DEVEDOR DECIMAL(18,2) NOT NULL, QUANT_PARC_REFIN INTEGER NOT NULL, "
         "COEFICIENTE DECIMAL(12,6) NOT NULL, VALOR_PRESTACAO DECIMAL(18,2) NOT NULL, "
         "IGPM_APLICADO DECIMAL(12,6), PRIMEIRO_VENCIMENTO DATE, DESFEITO CHAR(1), "
         "ID_USUARIO_REFIN INTEGER, ID_USUARIO_DESFEZ INTEGER, CAIXA_OU_BANCO VARCHAR(1), "
         "DATA_ALT TIMESTAMP)",
         // For contracts made before the applied index was kept.
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD IGPM_APLICADO DECIMAL(12,6)",
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD CONSTRAINT PK_LANCTO_A_REC_CONTRREFI "
         "PRIMARY KEY (ID)",
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD CONSTRAINT FK_LANCTO_A_REC_CONTRREFI_CLI FOREIGN KEY "
         "(ID_CLIENTE) REFERENCES CLIENTE (ID)",
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD CONSTRAINT FK_LANCTO_A_REC_CONTRREFI_EMP FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "CREATE INDEX LANCTO_A_REC_CONTRREFI_IDX1 ON LANCTO_A_REC_CONTRREFI (NUM_NOTA)",
         "CREATE INDEX LANCTO_A_REC_CONTRREFI_IDX2 ON LANCTO_A_REC_CONTRREFI (DATA_ALT)",
         // The column comes with the refinanced receivables, later in the upgrade.
         "CREATE INDEX IDX_LANC_A_RECEBER_IDREFIN ON LANCAMENTO_A_RECEBER (ID_REFINANCIAMENTO)",
         "CREATE TRIGGER TR_LANCTO_A_REC_CONTRREFI_ID FOR LANCTO_A_REC_CONTRREFI ACTIVE BEFORE INSERT "
         "POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_LANCTO_A_REC_CONTRREFI_ID, 1); END",
         "CREATE TABLE LANCTO_A_REC_REFIN_BANCO (ID_EXTRATO INTEGER NOT NULL, "
         "ID_REFINANCIAMENTO INTEGER NOT NULL, CONSTRAINT PK_LANCTO_A_REC_REFIN_BANCO PRIMARY KEY "
         "(ID_EXTRATO, ID_REFINANCIAMENTO))"});
}

void ReestruturarContratoRefinanciamento()
{
    // The contract's key includes the company; the key is rebuilt on every run.
    run({"ALTER TABLE LANCTO_A_REC_CONTRREFI DROP CONSTRAINT PK_LANCTO_A_REC_CONTRREFI",
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD CONSTRAINT PK_LANCTO_A_REC_CONTRREFI PRIMARY KEY "
         "(ID, ID_EMPRESA)"});
    run({"ALTER TABLE LANCTO_A_REC_CONTRREFI ADD REFINANCIAR_TUDO CHAR(1)",
         "CREATE INDEX IDX_LANCTO_A_REC_CONTRREFI ON LANCTO_A_REC_CONTRREFI (REFINANCIAR_TUDO)",
         "UPDATE LANCTO_A_REC_CONTRREFI SET REFINANCIAR_TUDO = 'N' WHERE REFINANCIAR_TUDO IS NULL",
         // A contract written without the flag refinances its instalments one by one.
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ALTER REFINANCIAR_TUDO SET DEFAULT 'N'"});
}

void ReestruturarPlanoConta()
{
    // The bank statement entry of a payment.
    addColumn("LANCAMENTO_A_PAGAR_PG", "ID_BANCO_CONTA_EXTRATO", "INTEGER");
    // An account without a sign takes the one its number has elsewhere (a chart copied from
    // another company). Two different signs for one number make the statement fail as a whole.
    run({"UPDATE PLANO_CONTA P SET P.SINAL = (SELECT DISTINCT Q.SINAL FROM PLANO_CONTA Q "
         "WHERE Q.CONTA = P.CONTA AND Q.SINAL IS NOT NULL) WHERE P.SINAL IS NULL"});
}

void closingChequeFlags()
{
    for (const char *flag : {"CH_DEPOSITADO", "CH_ANTECIPADO", "CH_REPASSADO", "CH_DEVOLVIDO"})
        run(QStringLiteral("UPDATE CHEQUE_EXTERNO SET %1 = 'N' WHERE %1 IS NULL")
                .arg(QLatin1String(flag)));
}

namespace {

void retypeSettlementRates(const char *table)
{
    struct Rate { const char *column, *type; };
    static const Rate kRates[] = {{"TAXA_DESCONTO", "DECIMAL(8,5)"},
                                  {"TAXA_JUROS", "DECIMAL(8,5)"},
                                  {"TAXA_MULTA", "DECIMAL(8,5)"},
                                  {"TAXA_OUTROS", "DECIMAL(12,5)"}};
    for (const Rate &r : kRates) {
        run(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3")
                .arg(QLatin1String(table), QLatin1String(r.column), QLatin1String(r.type)));
    }
}

} // namespace

void closingPayableRates()
{
    retypeSettlementRates("LANCAMENTO_A_PAGAR_PG");
    // Boleto of a receivable: generated, title sent, collecting account, date sent, the bank's
    // title number, remittance file number, date the title was defined. One statement: when
    // one of the columns exists, none is added.
    run({"ALTER TABLE LANCAMENTO_A_RECEBER ADD GEROUBOLETO CHAR(1), ADD TITULOENVIADO CHAR(1), "
         "ADD ID_BANCO_CONTA INTEGER, ADD DATA_ENVIO DATE, ADD NOSSONUMERO INTEGER, "
         "ADD NUMARQREMESSA INTEGER, ADD DATADEFINIUTITULO DATE",
         // The bank's collection agreement, portfolio and portfolio variation.
         "ALTER TABLE BANCO_CONTA ADD CONVENIO CHAR(15), ADD CARTEIRA CHAR(2), "
         "ADD VARIACAOCARTEIRA CHAR(3)"});
    retypeSettlementRates("LANCAMENTO_A_RECEBER_PG");
}

void closingChequeRowAndAnticipation()
{
    run({"INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, "
         "EMISSAO, VENCIMENTO, NOMINAL_A, VALOR, STATUS, OBS, DATA_STATUS, DATA_ALT) VALUES (0, 1, 1, "
         "1, 0, '1899-12-31', '1899-12-31', 'NOMINAL PADRÃO', NULL, NULL, NULL, NULL, NULL)"});
    addColumn("ANTECIPACAO_RECEBIVEIS", "REMESSA_ENVIADA", "CHAR(1)");
    addColumn("ANTECIPACAO_RECEBIVEIS", "DATA_ENVIO_REMESSA", "TIMESTAMP");
    addColumn("ANTECIPACAO_RECEBIVEIS", "QUANTIDADE_DOC", "INTEGER");
}

void closingPaymentFormCash()
{
    run({"UPDATE FORMAPAGAMENTO SET TIPOAVISTA = 'N' WHERE TIPOAVISTA IS NULL"});
}

void closingChartOfAccountsCompany()
{
    // Firebird refuses a NOT NULL column on a table that has rows, so the column is added
    // open, the existing accounts go to company 1, and then it is closed to NULLs.
    addColumn("PLANO_CONTA", "ID_EMPRESA", "INTEGER", "1");
    run({"ALTER TABLE PLANO_CONTA ALTER ID_EMPRESA SET NOT NULL",
         "ALTER TABLE PLANO_CONTA ADD CONSTRAINT FK_PLANO_CONTA_EMPRESA FOREIGN KEY (ID_EMPRESA) "
         "REFERENCES EMPRESA (ID)",
         // The account index is rebuilt on every run.
         "DROP INDEX IDX_PLANO_CONTA_CONTA",
         "CREATE INDEX IDX_PLANO_CONTA_CONTA ON PLANO_CONTA (CONTA)"});
}

void closingBankStatementDayIndex()
{
    // The saved balances of an account are worked out day by day from its statement.
    run({"CREATE INDEX IDX_BANCO_CONTA_EXTRATO_DIA ON BANCO_CONTA_EXTRATO (ID_BANCO_CONTA, DATA)",
         "CREATE INDEX IDX_BANCO_CONTA_SALDO_DIA ON BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA)"});
}

void closingAnticipationSummaryKey()
{
    // The deposit and anticipation screens find an operation's summary by these four and
    // change it in place; a second row for them would split the operation's totals.
    run({"CREATE UNIQUE INDEX UNQ_ANTECIPACAO_RECEBIVEIS ON ANTECIPACAO_RECEBIVEIS "
         "(ID_EMPRESA, ID_BANCO_CONTA, DATA, TIPO_RECEBIVEL)"});
}

void closingRefinancingOrigin()
{
    // Each copy a renegotiation or refinancing keeps of an instalment it replaced names the
    // operation that had written that instalment: a boleto of the first series follows the
    // chain to the series that stands, and the undo gives the instalment back to its series.
    SqlConnection &c = *Upgrade::mainConnection();
    const auto existe = [&c] {
        return c.exists(QStringLiteral("select 1 from RDB$RELATION_FIELDS where "
                                       "RDB$RELATION_NAME = 'LANCTO_A_REC_REFINAN' and "
                                       "RDB$FIELD_NAME = 'ID_REFIN_ORIGEM'"));
    };
    if (existe())
        return;
    addColumn("LANCTO_A_REC_REFINAN", "ID_REFIN_ORIGEM", "INTEGER");
    if (!existe())
        return;
    // Copies made before were not told. An instalment an operation wrote was issued on that
    // operation's day, for the same customer and contract, after the instalments it replaced
    // (its key comes later from the generator): the latest such operation before the one that
    // replaced it wrote it. Run once, when the column comes.
    run("update LANCTO_A_REC_REFINAN B set B.ID_REFIN_ORIGEM = (select max(F.ID) from "
        "LANCTO_A_REC_CONTRREFI F where F.ID_EMPRESA = B.ID_EMPRESA and F.ID_CLIENTE = "
        "B.ID_CLIENTE and F.NUM_NOTA = B.NUM_NOTA and F.ID < B.ID_REFINANCIAMENTO and "
        "cast(F.DATA_ALT as date) = B.DT_EMISSAO and B.ID_LANCTO > coalesce((select "
        "max(A.ID_LANCTO) from LANCTO_A_REC_REFINAN A where A.ID_REFINANCIAMENTO = F.ID), 0)) "
        "where B.ID_REFIN_ORIGEM is null");
}

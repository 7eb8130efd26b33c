// Upgrade steps of receivables, bank collection and IGP-M: the monthly IGP-M index, the
// bank-collection settings of a bank account, the collection history of a receivable, the
// refinanced and the anticipated receivables, the keys of payable settlements and the index of
// the receivables' due dates.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

#include "platform/data/SqlConnection.h"

#include <QMap>
#include <QSqlQuery>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

using Upgrade::addColumn;
using Upgrade::run;

namespace {

// The months the upgrade seeds: January 2004 to February 2016.
constexpr int kFirstYear = 2004;
constexpr int kLastYear = 2016;
constexpr int kLastMonthOfLastYear = 2;

int monthKey(int year, int month)
{
    return year * 12 + (month - 1);
}

// A month's variation as published, in percent, as a whole number of hundredths of a unit of
// its last place: "0.27" is 27 with 2 places. Read from the text, never through a double.
struct IgpmVariation
{
    qint64 digits = 0;
    int places = 0;
};

bool readVariation(const QString &text, IgpmVariation &v)
{
    const QString t = text.trimmed();
    static const QRegularExpression form(QStringLiteral("^-?\\d{1,4}(\\.\\d{1,6})?$"));
    if (!form.match(t).hasMatch())
        return false;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    v.places = point < 0 ? 0 : int(t.size() - point - 1);
    v.digits = QString(t).remove(QLatin1Char('.')).toLongLong();
    return true;
}

// A non-negative whole number in decimal digits, least significant first: the product of a
// year of factors has more digits than any machine number holds.
using IgpmDigits = std::vector<int>;

IgpmDigits igpmDigits(qint64 n)
{
    IgpmDigits d;
    do {
        d.push_back(int(n % 10));
        n /= 10;
    } while (n > 0);
    return d;
}

void igpmMultiply(IgpmDigits &d, qint64 factor)
{
    qint64 carry = 0;
    for (int &digit : d) {
        const qint64 x = digit * factor + carry;
        digit = int(x % 10);
        carry = x / 10;
    }
    while (carry > 0) {
        d.push_back(int(carry % 10));
        carry /= 10;
    }
}

// a - b for a >= b.
IgpmDigits igpmSubtract(IgpmDigits a, const IgpmDigits &b)
{
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int x = a[i] - borrow - (i < b.size() ? b[i] : 0);
        borrow = x < 0 ? 1 : 0;
        a[i] = x + 10 * borrow;
    }
    while (a.size() > 1 && a.back() == 0)
        a.pop_back();
    return a;
}

// The variation as the column takes it: its digits with the point put back.
QString variationText(const IgpmVariation &v)
{
    QString digits = QString::number(v.digits < 0 ? -v.digits : v.digits)
                         .rightJustified(v.places + 1, QLatin1Char('0'));
    if (v.places > 0)
        digits.insert(digits.size() - v.places, QLatin1Char('.'));
    return (v.digits < 0 ? QStringLiteral("-") : QString()) + digits;
}

bool igpmLess(const IgpmDigits &a, const IgpmDigits &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    return false;
}

// The compounded variation, in percent, of the months in [first, last] (month keys), kept to
// four places as the index is published; false when a month is missing from the series. The
// product is worked out exactly in decimal, so a half of the fourth place (0.77135 % for
// January and February 2007) rounds away from zero as the published index does, and not the
// way its binary neighbour would.
bool compounded(const QMap<int, IgpmVariation> &series, int first, int last, double &result)
{
    int places = 0;
    for (int k = first; k <= last; ++k) {
        const auto it = series.constFind(k);
        if (it == series.constEnd())
            return false;
        places = std::max(places, it->places);
    }
    // Each factor 1 + v / 100 as a whole number over 10^(places + 2).
    const int scale = places + 2;
    qint64 unit = 1;
    for (int i = 0; i < scale; ++i)
        unit *= 10;
    IgpmDigits product = igpmDigits(1), power = igpmDigits(1);
    for (int k = first; k <= last; ++k) {
        const IgpmVariation v = series.value(k);
        qint64 digits = v.digits;
        for (int i = v.places; i < places; ++i)
            digits *= 10;
        igpmMultiply(product, unit + digits);
        igpmMultiply(power, unit);
    }
    // (product / power - 1) x 100, to four places: the difference over power, times 10^6.
    const bool negative = igpmLess(product, power);
    IgpmDigits difference = negative ? igpmSubtract(power, product) : igpmSubtract(product, power);
    difference.insert(difference.begin(), 6, 0);
    const size_t dropped = power.size() - 1; // power is 10^(months x scale)
    qint64 kept = 0;
    bool roundUp = false;
    if (difference.size() > dropped) {
        for (size_t i = difference.size(); i-- > dropped;)
            kept = kept * 10 + difference[i];
    }
    if (dropped >= 1 && dropped - 1 < difference.size())
        roundUp = difference[dropped - 1] >= 5;
    kept += roundUp ? 1 : 0;
    result = (negative ? -1.0 : 1.0) * double(kept) / 10000.0;
    return true;
}

} // namespace

void ReestruturarIGPM()
{
    run({"CREATE TABLE IGPM (ID INTEGER NOT NULL, MES INTEGER NOT NULL, ANO INTEGER NOT NULL, "
         "INDICE_MES DECIMAL(12,6) NOT NULL, INDICE_ANO DECIMAL(12,6) NOT NULL, "
         "INDICE_DOZEMESES DECIMAL(12,6) NOT NULL, DT_CAD_IGPM DATE, DATA_ALT TIMESTAMP, "
         "CONSTRAINT PK_IGPM PRIMARY KEY (ID))",
         "ALTER TABLE IGPM ADD CONSTRAINT UNQ1_IGPM UNIQUE (MES, ANO) "
         "USING DESCENDING INDEX IDX_IGPM_ANOMES",
         "CREATE SEQUENCE GEN_IGPM_ID",
         "CREATE TRIGGER TR_IGPM_ID_BI FOR IGPM ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_IGPM_ID, 1); "
         "NEW.DATA_ALT = CURRENT_TIMESTAMP; END",
         // Older layouts of the table lacked the twelve-month index.
         "ALTER TABLE IGPM ADD INDICE_DOZEMESES DECIMAL(12,6)"});

    // The published monthly variations ship with the program; the year and twelve-month
    // columns are compounded from them. A month already in the table is refused by the unique
    // constraint, so a value a user corrected, and every later month, stays as it is.
    QMap<int, IgpmVariation> series;
    for (const QStringList &row : Upgrade::referenceRows(QStringLiteral(":/upgrade/igpm.csv"))) {
        bool okYear = false, okMonth = false;
        const int year = row.value(0).toInt(&okYear);
        const int month = row.value(1).toInt(&okMonth);
        IgpmVariation value;
        if (okYear && okMonth && readVariation(row.value(2), value) && month >= 1 && month <= 12)
            series.insert(monthKey(year, month), value);
    }
    const int last = monthKey(kLastYear, kLastMonthOfLastYear);
    for (int k = monthKey(kFirstYear, 1); k <= last; ++k) {
        const int year = k / 12;
        const int month = k % 12 + 1;
        double inYear = 0, inTwelveMonths = 0;
        if (!series.contains(k) || !compounded(series, monthKey(year, 1), k, inYear)
            || !compounded(series, k - 11, k, inTwelveMonths))
            continue;
        run(QStringLiteral("INSERT INTO IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(month)
                .arg(year)
                .arg(variationText(series.value(k)), QString::number(inYear, 'f', 4),
                     QString::number(inTwelveMonths, 'f', 4)));
    }
}

void ReestruturarCobrancaBancaria()
{
    // Collection settings of a bank account: boleto layout, instructions, interest, fine,
    // discount and protest defaults, and the last numbers used.
    struct Column { const char *name, *type; };
    static const Column kAccountColumns[] = {
        {"AGENCIA_DIGITO", "INTEGER"},
        {"NUM_CONTA_DIGITO", "INTEGER"},
        {"ID_MUNICIPIO", "INTEGER"},
        {"UF", "CHAR(2)"},
        {"CODIGO_CEDENTE", "VARCHAR(30)"},
        {"PADRAO_CNAB", "CHAR(5)"},
        {"MENS_LOCAL_PAGTO", "CHAR(200)"},
        {"INSTRUCAO_1", "CHAR(200)"},
        {"INSTRUCAO_2", "CHAR(200)"},
        {"ESPECIE_DOC", "CHAR(4)"},
        {"ESPECIE_MOEDA", "CHAR(4)"},
        {"ACEITE", "CHAR(5)"},
        {"VALOR_MORA_JUROS", "DECIMAL(18,2)"},
        {"VALOR_DESCONTO", "DECIMAL(18,2)"},
        {"VALOR_ABATIMENTO", "DECIMAL(18,2)"},
        {"VALOR_MULTA", "DECIMAL(18,2)"},
        {"DIAS_MORA_JUROS", "INTEGER"},
        {"DIAS_DESCONTO", "INTEGER"},
        {"DIAS_ABATIMENTO", "INTEGER"},
        {"DIAS_MULTA", "INTEGER"},
        {"PROTESTAR_APOS", "INTEGER"},
        {"RESPONSAVEL_EMISSAO_BOLETO", "INTEGER"},
        {"TIPO_CARTEIRA", "INTEGER"},
    };
    for (const Column &c : kAccountColumns)
        addColumn("BANCO_CONTA", c.name, c.type);
    run({"ALTER TABLE BANCO_CONTA ADD ULTIMO_NOSSO_NUMERO INTEGER, ADD ULTIMA_REMESSA INTEGER"});
    addColumn("BANCO_CONTA", "MENSAGEM_INSTRUCOES", "VARCHAR(200)");

    // Payment types that raise a bank title, and the account they collect into.
    addColumn("TIPOPAGAMENTO", "GERAR_COBRANCA", "CHAR(1)");
    addColumn("TIPOPAGAMENTO", "ID_BANCO_CONTA", "INTEGER");
    run({"CREATE INDEX IDX_TIPOPAGTO_GERAR_COB ON TIPOPAGAMENTO (GERAR_COBRANCA)",
         "CREATE INDEX IDX_TIPOPAGTO_SOMAR_CX ON TIPOPAGAMENTO (SOMAR_CAIXA)",
         "CREATE INDEX IDX_TIPOPAGTO_GERAR_CREC ON TIPOPAGAMENTO (GERAR_A_RECEBER)",
         "CREATE INDEX IDX_TIPOPAGTO_CHEQUE ON TIPOPAGAMENTO (CHAMA_CAD_CHEQUE_EXTERNO)",
         "CREATE INDEX IDX_TIPOPAGTO_ID_BANCOCONTA ON TIPOPAGAMENTO (ID_BANCO_CONTA)",

         // The boleto columns come with the closing statements: from the second run on.
         "UPDATE LANCAMENTO_A_RECEBER SET GEROUBOLETO = 'N' WHERE GEROUBOLETO IS NULL",

         // Collection history of a receivable.
         "CREATE SEQUENCE GEN_HISTORICO_COBRANCA_ID",
         "CREATE TABLE HISTORICO_COBRANCA (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_LANCTO_A_RECEBER INTEGER NOT NULL, DATA DATE, OCORRENCIA VARCHAR(200), HORA TIME)",
         "ALTER TABLE HISTORICO_COBRANCA ADD CONSTRAINT PK_HISTORICO_COBRANCA PRIMARY KEY (ID)",
         "ALTER TABLE HISTORICO_COBRANCA ADD CONSTRAINT FK_HISTORICO_COBRANCA_LAR FOREIGN KEY "
         "(ID_LANCTO_A_RECEBER, ID_EMPRESA) REFERENCES LANCAMENTO_A_RECEBER (ID, ID_EMPRESA)",
         "CREATE TRIGGER TR_HISTORICO_COBRANCA_ID_BI FOR HISTORICO_COBRANCA ACTIVE BEFORE INSERT "
         "POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_HISTORICO_COBRANCA_ID, 1); END"});

    addColumn("BANCO_CONTA", "ULTIMO_RET_COBRANCA", "INTEGER");
    addColumn("BANCO_CONTA", "ID_TIPO_PGTO_COBRANCA", "INTEGER", "1");
    addColumn("ORCAMENTO", "ID_TRANSPORTADORA", "INTEGER");
}

void ReestruturarContasReceber()
{
    addColumn("LANCAMENTO_A_RECEBER", "ID_REFINANCIAMENTO", "INTEGER", "0");

    // Receivables kept from a refinancing: the columns of a receivable plus the key of the
    // receivable they replaced.
    run({"CREATE TABLE LANCTO_A_REC_REFINAN (ID INTEGER NOT NULL, ID_LANCTO INTEGER NOT NULL, "
         "ID_EMPRESA INTEGER NOT NULL, ID_CLIENTE INTEGER NOT NULL, "
         "ID_TIPO_DOCUMENTO INTEGER NOT NULL, ID_CHEQUE_EXT INTEGER NOT NULL, ID_VENDEDOR INTEGER, "
         "ID_USUARIO INTEGER NOT NULL, TIPO_LANCAMENTO CHAR(1) NOT NULL, NUM_NOTA INTEGER NOT NULL, "
         "PARCELA INTEGER NOT NULL, PARCELA_DE INTEGER NOT NULL, DT_EMISSAO DATE NOT NULL, "
         "DT_VENCIMENTO DATE NOT NULL, VALOR DECIMAL(18,2) NOT NULL, NUM_DOCUMENTO VARCHAR(50), "
         "DT_ULT_PAGTO DATE, TOTAL_PAGO DECIMAL(18,2), TOTAL_MULTA DECIMAL(18,2), "
         "TOTAL_JUROS DECIMAL(18,2), TOTAL_DESCONTO DECIMAL(18,2), QTD_PAGTOS INTEGER, "
         "ANTECIPADO CHAR(1), TOTAL_OUTROS DECIMAL(12,2), DIAS_PG INTEGER, "
         "INDICE_REAJUSTE DECIMAL(18,6), VALOR_ORIGINAL DECIMAL(18,6), "
         "OBS BLOB SUB_TYPE 1 CHARACTER SET WIN1252, IND_QUITADO CHAR(1), MES_ANO_REAJUSTE CHAR(7), "
         "GEROUBOLETO CHAR(1), TITULOENVIADO CHAR(1), ID_BANCO_CONTA INTEGER, DATA_ENVIO DATE, "
         "NOSSONUMERO VARCHAR(50), NUMARQREMESSA INTEGER, DATADEFINIUTITULO DATE, "
         "ID_REFINANCIAMENTO INTEGER)"});
    addColumn("LANCTO_A_REC_REFINAN", "LT_ENTRADA", "CHAR(1)", "'N'");
    addColumn("LANCTO_A_REC_REFINAN", "LT_REAJUSTE_IGPM", "CHAR(1)", "'N'");
    addColumn("LANCTO_A_REC_REFINAN", "TOTAL_HONORARIOS", "DECIMAL(12,2)", "0");
    run({"ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT PK_LANCTO_A_REC_REFINAN PRIMARY KEY "
         "(ID, ID_EMPRESA)",
         "ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT FK_LANCTO_A_REC_REFINAN_CHEQEXT FOREIGN KEY "
         "(ID_CHEQUE_EXT, ID_EMPRESA) REFERENCES CHEQUE_EXTERNO (ID, ID_EMPRESA)",
         "ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT FK_LANCTO_A_REC_REFINAN_EMPRESA FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT FK_LANCTO_A_REC_REFINAN_IDCLIEN FOREIGN KEY "
         "(ID_CLIENTE) REFERENCES CLIENTE (ID) ON UPDATE CASCADE",
         "ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT FK_LANCTO_A_REC_REFINAN_TIPODOC FOREIGN KEY "
         "(ID_TIPO_DOCUMENTO) REFERENCES TIPODOCUMENTO (ID) ON UPDATE CASCADE",
         "ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT FK_LANCTO_A_REC_REFINAN_USUARIO FOREIGN KEY "
         "(ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO)",
         "ALTER TABLE LANCTO_A_REC_REFINAN ADD CONSTRAINT FK_LANCTO_A_REC_REFINAN_VENDEDO FOREIGN KEY "
         "(ID_VENDEDOR) REFERENCES VENDEDOR (ID) ON UPDATE CASCADE",
         "CREATE SEQUENCE GEN_LANCTO_A_REC_REFINAN_ID",
         "CREATE TRIGGER TR_LANCTO_A_REC_REFINAN_ID_BI FOR LANCTO_A_REC_REFINAN ACTIVE BEFORE INSERT "
         "POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_LANCTO_A_REC_REFINAN_ID, 1); END",

         // Receivables anticipated at a bank; the row goes with its receivable.
         "CREATE TABLE LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER INTEGER NOT NULL, "
         "ID_EMPRESA INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, ID_BANCO_CONTA INTEGER NOT NULL, "
         "DATA_ANTECIPADO DATE, DIAS INTEGER, TAXA_JUROS DECIMAL(18,2), VALOR_JUROS DECIMAL(18,2), "
         "NOSSO_NUMERO INTEGER)",
         "ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO ADD CONSTRAINT PK_LANC_A_RECEBER_ANTECIPADO "
         "PRIMARY KEY (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA)",
         "ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO ADD CONSTRAINT FK_LANC_A_RECEBER_ANT_BANCO_CON "
         "FOREIGN KEY (ID_BANCO_CONTA) REFERENCES BANCO_CONTA (ID)",
         "ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO ADD CONSTRAINT FK_LANC_A_RECEBER_ANT_CHEXT "
         "FOREIGN KEY (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA) REFERENCES LANCAMENTO_A_RECEBER "
         "(ID, ID_EMPRESA) ON DELETE CASCADE ON UPDATE CASCADE",
         "ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO ADD CONSTRAINT FK_LANC_A_RECEBER_ANT_EMPRESA "
         "FOREIGN KEY (ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE LANCAMENTO_A_RECEBER_ANTECIPADO ADD CONSTRAINT FK_LANC_A_RECEBER_ANT_USUARIO "
         "FOREIGN KEY (ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO)",
         "CREATE INDEX IDX_LANC_A_RECEBER_ANT_DATA ON LANCAMENTO_A_RECEBER_ANTECIPADO "
         "(DATA_ANTECIPADO)",

         // Month of the last IGP-M readjustment, written "mm/yyyy" as the readjustment writes
         // and compares it. A receivable that was never readjusted counts from the month it
         // was issued.
         "ALTER TABLE LANCAMENTO_A_RECEBER ADD MES_ANO_REAJUSTE CHAR(7)",
         "CREATE INDEX IDX_LANC_A_RECEBER_MESANO_REAJ ON LANCAMENTO_A_RECEBER (MES_ANO_REAJUSTE)",
         "UPDATE LANCAMENTO_A_RECEBER SET MES_ANO_REAJUSTE = "
         "LPAD(EXTRACT(MONTH FROM DT_EMISSAO), 2, '0') || '/' || EXTRACT(YEAR FROM DT_EMISSAO) "
         "WHERE MES_ANO_REAJUSTE IS NULL AND (INDICE_REAJUSTE IS NULL OR INDICE_REAJUSTE > 0)"});

    // Land-lot entry and IGP-M readjustment flags of a receivable.
    for (int i = 0; i < 2; ++i) {
        run({"ALTER TABLE LANCAMENTO_A_RECEBER ADD LT_ENTRADA CHAR(1), ADD LT_REAJUSTE_IGPM CHAR(1)",
             "UPDATE LANCAMENTO_A_RECEBER SET LT_ENTRADA = 'N' WHERE LT_ENTRADA IS NULL",
             "UPDATE LANCAMENTO_A_RECEBER SET LT_REAJUSTE_IGPM = 'N' WHERE LT_REAJUSTE_IGPM IS NULL"});
    }

    // Keys of payable settlements; a settlement goes with its payable. Its cash movement cannot
    // go while the settlement names it: the reversal removes the settlement itself.
    run({"ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_CAIXAM "
         "FOREIGN KEY (ID_CAIXA_MOVIMENTO, ID_EMPRESA) REFERENCES CAIXA_MOVIMENTO (ID, ID_EMPRESA) "
         "ON UPDATE CASCADE",
         "ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_CHINT "
         "FOREIGN KEY (ID_CHEQUE_INTERNO) REFERENCES CHEQUE_INTERNO (ID)",
         "ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_EMP "
         "FOREIGN KEY (ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_LANCAM "
         "FOREIGN KEY (ID_LANCAMENTO_A_PAGAR, ID_EMPRESA) "
         "REFERENCES LANCAMENTO_A_PAGAR (ID, ID_EMPRESA) ON DELETE CASCADE ON UPDATE CASCADE USING INDEX FK_LANCAMENTO_A_PAGAR_PG_1",
         "ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_PLCONT "
         "FOREIGN KEY (ID_PLANO_CONTA) REFERENCES PLANO_CONTA (ID)",
         "ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_TIPPAG "
         "FOREIGN KEY (ID_TIPO_PAGAMENTO) REFERENCES TIPOPAGAMENTO (ID) ON UPDATE CASCADE",
         "ALTER TABLE LANCAMENTO_A_PAGAR_PG ADD CONSTRAINT FK_LANCAMENTO_A_PAGAR_PG_USUARI "
         "FOREIGN KEY (ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO)",

         // The refinancing contract's key includes the company; rebuilt on every run.
         "ALTER TABLE LANCTO_A_REC_CONTRREFI DROP CONSTRAINT PK_LANCTO_A_REC_CONTRREFI",
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD CONSTRAINT PK_LANCTO_A_REC_CONTRREFI PRIMARY KEY "
         "(ID, ID_EMPRESA)",
         "ALTER TABLE LANCTO_A_REC_CONTRREFI ADD REFINANCIAR_TUDO CHAR(1)",
         "CREATE INDEX IDX_LANCTO_A_REC_CONTRREFI ON LANCTO_A_REC_CONTRREFI (REFINANCIAR_TUDO)",
         "UPDATE LANCTO_A_REC_CONTRREFI SET REFINANCIAR_TUDO = 'N' WHERE REFINANCIAR_TUDO IS NULL"});
}

void closingReceivableDueDateIndex()
{
    // The consultation and the report read a period of due dates in runs of days: each run
    // reads its own days instead of every instalment. The date alone: with the company in
    // front the engine joins from the customers and reads the company's range once per
    // customer.
    run("CREATE INDEX IDX_LANC_A_RECEBER_VENCIMENTO ON LANCAMENTO_A_RECEBER (DT_VENCIMENTO)");
}

void closingAccountsSearchIndexes()
{
    // The receivables' and payables' screens find a customer's or a supplier's instalments, a
    // document and a nota through an index (a document typed with letters through its upper
    // case's): without them every instalment is read for each search. The seller's, for the
    // search by the seller's name.
    run({"CREATE INDEX IDX_LANC_A_RECEBER_CLIENTE ON LANCAMENTO_A_RECEBER (ID_CLIENTE)",
         "CREATE INDEX IDX_LANC_A_RECEBER_VENDEDOR ON LANCAMENTO_A_RECEBER (ID_VENDEDOR)",
         "CREATE INDEX IDX_LANC_A_RECEBER_NUM_NOTA ON LANCAMENTO_A_RECEBER (NUM_NOTA)",
         "CREATE INDEX IDX_LANC_A_RECEBER_NUM_DOC ON LANCAMENTO_A_RECEBER (NUM_DOCUMENTO)",
         "CREATE INDEX IDX_LANC_A_RECEBER_NUM_DOC_UP ON LANCAMENTO_A_RECEBER COMPUTED BY "
         "(UPPER(NUM_DOCUMENTO))",
         "CREATE INDEX IDX_LANC_A_PAGAR_FORNECEDOR ON LANCAMENTO_A_PAGAR (ID_FORNECEDOR)",
         "CREATE INDEX IDX_LANC_A_PAGAR_VENCIMENTO ON LANCAMENTO_A_PAGAR (DT_VENCIMENTO)",
         "CREATE INDEX IDX_LANC_A_PAGAR_NUM_NOTA ON LANCAMENTO_A_PAGAR (NUM_NOTA)",
         "CREATE INDEX IDX_LANC_A_PAGAR_NUM_DOC ON LANCAMENTO_A_PAGAR (NUM_DOCUMENTO)",
         "CREATE INDEX IDX_LANC_A_PAGAR_NUM_DOC_UP ON LANCAMENTO_A_PAGAR COMPUTED BY "
         "(UPPER(NUM_DOCUMENTO))"});
    // The customers' cheques (by CPF, then by due date or by issue) and the bank accounts are
    // listed in these orders: the engine hands the first rows over from the index, none
    // sorted before they show.
    run({"CREATE INDEX IDX_CHEQUE_EXTERNO_CPF_VENC ON CHEQUE_EXTERNO "
         "(CPF, VENCIMENTO, CORRENTISTA, NUM_CHEQUE)",
         "CREATE INDEX IDX_CHEQUE_EXTERNO_CPF_EMISSAO ON CHEQUE_EXTERNO "
         "(CPF, EMISSAO, VENCIMENTO, CORRENTISTA, NUM_CHEQUE)",
         "CREATE INDEX IDX_BANCO_CONTA_ORDEM ON BANCO_CONTA "
         "(ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA)"});
}

namespace {

// The nossos números of an account's receivables that are whole numbers, as the title registry
// keys them.
const char *const kNossoNumeroInteiro =
    "ID_BANCO_CONTA IS NOT NULL AND TRIM(NOSSONUMERO) SIMILAR TO '[0-9]{1,18}'";

} // namespace

void closingCollectionTitles()
{
    // One boleto per account and nosso número: a remittance registers each boleto it issues
    // here, and the key refuses a number the account gave before. A grouped boleto is one row
    // for the receivables of its customer that carry its number.
    run({"CREATE TABLE TITULO_COBRANCA (ID_BANCO_CONTA INTEGER NOT NULL, NOSSO_NUMERO BIGINT NOT "
         "NULL, ID_EMPRESA INTEGER NOT NULL, ID_CLIENTE INTEGER NOT NULL, NUM_REMESSA INTEGER, "
         "DATA_ALT TIMESTAMP)",
         "ALTER TABLE TITULO_COBRANCA ADD CONSTRAINT PK_TITULO_COBRANCA PRIMARY KEY "
         "(ID_BANCO_CONTA, NOSSO_NUMERO)"});
    // The boletos issued before: each number an account gave to one customer's receivables. A
    // number given to several customers' receivables is left out, for the user to issue again
    // (the upgrade lists them).
    run(QStringLiteral(
            "MERGE INTO TITULO_COBRANCA T USING (SELECT ID_BANCO_CONTA, CAST(TRIM(NOSSONUMERO) AS "
            "BIGINT) AS NOSSO_NUMERO, MIN(ID_EMPRESA) AS ID_EMPRESA, MIN(ID_CLIENTE) AS ID_CLIENTE "
            "FROM LANCAMENTO_A_RECEBER WHERE %1 GROUP BY 1, 2 HAVING COUNT(DISTINCT ID_CLIENTE) = "
            "1) R ON T.ID_BANCO_CONTA = R.ID_BANCO_CONTA AND T.NOSSO_NUMERO = R.NOSSO_NUMERO "
            "WHEN NOT MATCHED THEN INSERT (ID_BANCO_CONTA, NOSSO_NUMERO, ID_EMPRESA, ID_CLIENTE, "
            "DATA_ALT) VALUES (R.ID_BANCO_CONTA, R.NOSSO_NUMERO, R.ID_EMPRESA, R.ID_CLIENTE, "
            "CURRENT_TIMESTAMP)")
            .arg(QLatin1String(kNossoNumeroInteiro)));
}

void closingCollectionReturns()
{
    // Every return file an account processed: its number, date and content (its SHA-256).
    run({"CREATE TABLE RETORNO_COBRANCA (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_BANCO_CONTA INTEGER NOT NULL, NUMERO_ARQUIVO INTEGER NOT NULL, DATA_ARQUIVO DATE, "
         "HASH_SHA256 CHAR(64) NOT NULL, ID_USUARIO INTEGER, DATA_HORA TIMESTAMP)",
         "ALTER TABLE RETORNO_COBRANCA ADD CONSTRAINT PK_RETORNO_COBRANCA PRIMARY KEY (ID)",
         "CREATE SEQUENCE GEN_RETORNO_COBRANCA_ID",
         "CREATE INDEX IDX_RETORNO_COBRANCA_CONTEUDO ON RETORNO_COBRANCA "
         "(ID_BANCO_CONTA, HASH_SHA256)"});
}

void closingUnidentifiedCreditUses()
{
    // Each payment that took part of an unidentified credit in place of new money, with what
    // it took and what of the credit it kept as the customer's credit: the credit is open for
    // what no payment took. A payment reversed takes its use with it.
    run({"CREATE TABLE RETORNO_COBRANCA_USO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_BANCO_CONTA_EXTRATO INTEGER NOT NULL, ID_LANCAMENTO_A_RECEBER_PG INTEGER, "
         "ID_CHEQUE_EXTERNO_DEV_PAGTO INTEGER, VALOR NUMERIC(15,2) NOT NULL, VALOR_HAVER "
         "NUMERIC(15,2) DEFAULT 0 NOT NULL)",
         "ALTER TABLE RETORNO_COBRANCA_USO ADD CONSTRAINT PK_RETORNO_COBRANCA_USO PRIMARY KEY "
         "(ID)",
         "CREATE SEQUENCE GEN_RETORNO_COBRANCA_USO_ID",
         "ALTER TABLE RETORNO_COBRANCA_USO ADD CONSTRAINT FK_RET_COB_USO_RECEBER FOREIGN KEY "
         "(ID_LANCAMENTO_A_RECEBER_PG) REFERENCES LANCAMENTO_A_RECEBER_PG (ID) ON DELETE "
         "CASCADE",
         "CREATE INDEX IDX_RET_COB_USO_EXTRATO ON RETORNO_COBRANCA_USO (ID_BANCO_CONTA_EXTRATO)",
         "CREATE INDEX IDX_RET_COB_USO_CHEQUE ON RETORNO_COBRANCA_USO "
         "(ID_CHEQUE_EXTERNO_DEV_PAGTO)",
         // The statement and the returned cheques' payments have no key to refer to: whatever
         // removes one of their rows removes the uses that name it.
         "CREATE OR ALTER TRIGGER TR_BANCO_CONTA_EXTRATO_USOS FOR BANCO_CONTA_EXTRATO ACTIVE "
         "AFTER DELETE POSITION 1 AS BEGIN DELETE FROM RETORNO_COBRANCA_USO WHERE "
         "ID_BANCO_CONTA_EXTRATO = OLD.ID; END",
         "CREATE OR ALTER TRIGGER TR_CHEQUE_DEV_PAGTO_USOS FOR CHEQUE_EXTERNO_DEV_PAGTO ACTIVE "
         "AFTER DELETE POSITION 0 AS BEGIN DELETE FROM RETORNO_COBRANCA_USO WHERE "
         "ID_CHEQUE_EXTERNO_DEV_PAGTO = OLD.ID; END",
         // The payments a clerk settled with a credit before: each took the whole of it.
         "INSERT INTO RETORNO_COBRANCA_USO (ID, ID_EMPRESA, ID_BANCO_CONTA_EXTRATO, "
         "ID_LANCAMENTO_A_RECEBER_PG, VALOR) SELECT GEN_ID(GEN_RETORNO_COBRANCA_USO_ID, 1), "
         "L.ID_EMPRESA, L.ID_BANCO_CONTA_EXTRATO, L.ID_LANCAMENTO_A_RECEBER_PG, P.VALOR FROM "
         "RETORNO_COBRANCA_LINHA L JOIN LANCAMENTO_A_RECEBER_PG P ON P.ID = "
         "L.ID_LANCAMENTO_A_RECEBER_PG WHERE L.NAO_IDENTIFICADO = 'S' AND "
         "L.ID_BANCO_CONTA_EXTRATO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
         "RETORNO_COBRANCA_USO U WHERE U.ID_LANCAMENTO_A_RECEBER_PG = "
         "L.ID_LANCAMENTO_A_RECEBER_PG)"});
}

QStringList nossosNumerosRepetidos()
{
    QStringList linhas;
    try {
        QSqlQuery q = Upgrade::mainConnection()->query(
            QStringLiteral("SELECT ID_BANCO_CONTA, CAST(TRIM(NOSSONUMERO) AS BIGINT), LIST(ID, ', ') "
                           "FROM LANCAMENTO_A_RECEBER WHERE %1 GROUP BY 1, 2 HAVING "
                           "COUNT(DISTINCT ID_CLIENTE) > 1 ORDER BY 1, 2")
                .arg(QLatin1String(kNossoNumeroInteiro)));
        while (q.next())
            linhas << QStringLiteral("Conta %1, nosso nº %2: lançamentos a receber %3")
                          .arg(q.value(0).toInt())
                          .arg(q.value(1).toLongLong())
                          .arg(q.value(2).toString());
    } catch (const std::exception &e) {
        Upgrade::stopOnLostDatabase(e);
    }
    return linhas;
}

void closingCollectionReturnLines()
{
    // Each line of a return is posted once, known by what it is (the SHA-256 of its nosso
    // número, occurrence, date, values and fee), whatever the file that brings it: neither a
    // file's number nor its bytes decide any more, so a new file that reuses a number is read
    // and a file saved again is not posted twice. The row of the account held by the run keeps
    // two workstations from posting at once.
    run({"DROP INDEX UNQ_RETORNO_COBRANCA_CONTEUDO", "DROP INDEX UNQ_RETORNO_COBRANCA_NUMERO",
         "CREATE INDEX IDX_RETORNO_COBRANCA_CONTEUDO ON RETORNO_COBRANCA "
         "(ID_BANCO_CONTA, HASH_SHA256)",
         // Set by the runs that keep their lines; a file an earlier run processed is known by
         // its content alone.
         "ALTER TABLE RETORNO_COBRANCA ADD LINHAS_REGISTRADAS CHAR(1)",
         "CREATE TABLE RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA INTEGER NOT NULL, IDENTIDADE "
         "CHAR(64) NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_RETORNO_COBRANCA INTEGER NOT NULL, "
         "LINHA INTEGER, NOSSO_NUMERO VARCHAR(30), DATA_OCORRENCIA DATE, "
         "ID_BANCO_CONTA_EXTRATO INTEGER)",
         "ALTER TABLE RETORNO_COBRANCA_LINHA ADD CONSTRAINT PK_RETORNO_COBRANCA_LINHA PRIMARY KEY "
         "(ID_BANCO_CONTA, IDENTIDADE)",
         "CREATE INDEX IDX_RETORNO_COBRANCA_LINHA_DATA ON RETORNO_COBRANCA_LINHA "
         "(ID_BANCO_CONTA, DATA_OCORRENCIA)"});
}

void closingCollectionReturnLineCredits()
{
    // A line of no known boleto is credited on the statement as unidentified, and a clerk may
    // settle a title with that credit later: the line keeps what the credit was called (put
    // back when that payment is reversed) and names the payment that took it over.
    Upgrade::addColumn("RETORNO_COBRANCA_LINHA", "NAO_IDENTIFICADO", "CHAR(1)");
    Upgrade::addColumn("RETORNO_COBRANCA_LINHA", "DESCRICAO_CREDITO", "VARCHAR(80)");
    Upgrade::addColumn("RETORNO_COBRANCA_LINHA", "ID_LANCAMENTO_A_RECEBER_PG", "INTEGER");
    run({// The lines earlier runs credited as unidentified, by their credit's description.
         "UPDATE RETORNO_COBRANCA_LINHA L SET L.NAO_IDENTIFICADO = 'S', L.DESCRICAO_CREDITO = "
         "(SELECT E.DESCRICAO FROM BANCO_CONTA_EXTRATO E WHERE E.ID = L.ID_BANCO_CONTA_EXTRATO) "
         "WHERE L.NAO_IDENTIFICADO IS NULL AND EXISTS (SELECT 1 FROM BANCO_CONTA_EXTRATO E "
         "WHERE E.ID = L.ID_BANCO_CONTA_EXTRATO AND E.TIPO = 'C' AND E.DESCRICAO STARTING WITH "
         "'NÃO IDENTIFICADO')",
         // A line names no credit it did not write (earlier runs wrote 0) nor one removed
         // since from the statement.
         "UPDATE RETORNO_COBRANCA_LINHA L SET L.ID_BANCO_CONTA_EXTRATO = NULL WHERE "
         "L.ID_BANCO_CONTA_EXTRATO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
         "BANCO_CONTA_EXTRATO E WHERE E.ID = L.ID_BANCO_CONTA_EXTRATO)",
         "CREATE INDEX IDX_RET_COB_LINHA_EXTRATO ON RETORNO_COBRANCA_LINHA "
         "(ID_BANCO_CONTA_EXTRATO)",
         "CREATE INDEX IDX_RET_COB_LINHA_NAO_ID ON RETORNO_COBRANCA_LINHA "
         "(NAO_IDENTIFICADO)",
         // Whatever removes a statement row (its screen, an account removed, a payment
         // reversed, another program), the lines that named it no longer do.
         "CREATE OR ALTER TRIGGER TR_BANCO_CONTA_EXTRATO_LINHAS FOR BANCO_CONTA_EXTRATO ACTIVE "
         "AFTER DELETE POSITION 0 AS BEGIN UPDATE RETORNO_COBRANCA_LINHA SET "
         "ID_BANCO_CONTA_EXTRATO = NULL WHERE ID_BANCO_CONTA_EXTRATO = OLD.ID; END",
         "UPDATE RETORNO_COBRANCA_LINHA L SET L.ID_LANCAMENTO_A_RECEBER_PG = NULL WHERE "
         "L.ID_LANCAMENTO_A_RECEBER_PG IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
         "LANCAMENTO_A_RECEBER_PG P WHERE P.ID = L.ID_LANCAMENTO_A_RECEBER_PG)",
         "ALTER TABLE RETORNO_COBRANCA_LINHA ADD CONSTRAINT FK_RETORNO_COBRANCA_LINHA_PG FOREIGN "
         "KEY (ID_LANCAMENTO_A_RECEBER_PG) REFERENCES LANCAMENTO_A_RECEBER_PG (ID) ON DELETE SET "
         "NULL"});
}

// Upgrade steps of the tax code tables and the CFOP table.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QHash>

using Upgrade::addColumn;
using Upgrade::run;

namespace {

// ---- Tax code tables -------------------------------------------------------------------------

struct TaxCodeRow
{
    int id;
    const char *text;
};

struct TaxCodeTable
{
    const char *name;
    const char *textColumn;
    const char *textType;
    std::initializer_list<TaxCodeRow> rows;
};

// The texts are stored as the tax tables print them, trailing blanks included.
const TaxCodeTable kTaxCodeTables[] = {
    {"TRIB_CST_A", "DESCRICAO", "VARCHAR(150)",
     {
         {0, "0 - Nacional - Exceto as indicadas nos códigos 3, 4, 5 e 8; "},
         {1, "1 - Estrangeira - Importação direta, exceto a indicada no código 6"},
         {2, "2 - Estrangeira - Adquirida mercado interno, exceto indicada código 7;"},
         {3, "3 - Nacional - Mercadoria/Bem, conteúdo de importação superior a 40% e inferior "
             "a 70%;"},
         {4, "4 - Nacional - Produção conf. processos produtivos básicos: Decreto-Lei n. 288/67; "
             "Lei n. 8.248/91, 8.387/91, 10.176/01 e 11.484/07."},
         {5, "5 - Nacional - Mercadoria/bem, conteúdo importação inferior/igual 40%."},
         {6, "6 - Estrangeira - Importação direta, sem similar nacional, constante em lista de "
             "Resolução CAMEX."},
         {7, "7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em "
             "lista de Resolução CAMEX."},
         {8, "8 - Nacional - Mercadoria/Bem, conteúdo de importação superior a 70% (Ajuste "
             "Sinief nº 15 de 26/07/2013 – vigência 01/Agosto/2013);"},
     }},
    {"TRIB_CST_B", "DESCRICAO", "VARCHAR(70)",
     {
         {0, "00 - Tributada integralmente"},
         {10, "10 - Tributada c/cobrança ICMS substituição tributária "},
         {20, "20 - Com redução de base de cálculo "},
         {30, "30 - Isenta/não tributada c/cobrança ICMS substituição tributária"},
         {40, "40 - Isenta "},
         {41, "41 - Não tributada "},
         {50, "50 - Suspensão "},
         {51, "51 - Diferimento "},
         {60, "60 - ICMS cobrado anteriormente substituição tributária"},
         {70, "70 - Redução base cálculo e cobrança do ICMS por subst. tributária"},
         {90, "90 - Outras "},
     }},
    {"TRIB_CRT", "CRT", "VARCHAR(80)",
     {
         {1, "Simples Nacional "},
         {2, "Simples Nacional - excesso de sublimite da receita bruta "},
         {3, "Regime Normal "},
     }},
    {"TRIB_CSOSN", "DESCRICAO", "VARCHAR(150)",
     {
         {101, "101 - Tributada pelo Simples Nacional com permissão de crédito"},
         {102, "102 - Tributada pelo Simples Nacional sem permissão de crédito"},
         {103, "103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta "},
         {201, "201 - Tributada Simples Nacional com permissão de crédito e com cobrança do ICMS "
               "por substituição tributária "},
         {203, "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com "
               "cobrança do ICMS por substituição tributária"},
         {202, "202 - Tributada pelo Simples Nacional sem permissão de crédito com cobrança do "
               "ICMS por de crédito e cobrança ICMS por ST"},
         {300, "300 - Imune"},
         {400, "400 - Não tributada pelo Simples Nacional"},
         {500, "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por "
               "antecipação"},
         {900, "900 - Outros"},
     }},
};

void createTaxCodeTable(const TaxCodeTable &t)
{
    const QString name = QString::fromLatin1(t.name);
    run(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, %2 %3)")
            .arg(name, QLatin1String(t.textColumn), QLatin1String(t.textType)));
    run(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (ID)").arg(name));
    for (const TaxCodeRow &r : t.rows) {
        run(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3, %4)")
                .arg(name, QLatin1String(t.textColumn))
                .arg(r.id)
                .arg(QuotedStr(QString::fromUtf8(r.text))));
    }
}

// ---- Product tax situation -------------------------------------------------------------------

// Moves the single tax-situation text of the products (origin digit followed by the ICMS
// situation, two digits in the normal regime, three in the Simples Nacional) to the coded
// columns. Only rows whose target is still empty are touched, so the first matching pattern
// wins and codes set since then are kept.
void fixProductTaxSituation()
{
    // The origin is the situation's first digit.
    QString origem = QStringLiteral("CASE");
    for (int o = 0; o <= 8; ++o)
        origem += QStringLiteral(" WHEN CST LIKE '") + QString::number(o)
                  + QStringLiteral("%' THEN ") + QString::number(o);
    origem += QStringLiteral(" END");
    // The first code the situation holds after its origin, in this order: the three-digit
    // Simples Nacional codes go first, since a loose two-digit pattern such as "0%10%" also
    // matches "0102", which would turn a product taxed by the Simples Nacional (102) into one
    // with tax substitution (10).
    QString situacao = QStringLiteral("CASE");
    const auto quando = [&situacao](int o, const char *code) {
        // Put together, not through arg(): "%00" would read as a place marker.
        situacao += QStringLiteral(" WHEN CST LIKE '") + QString::number(o) + QLatin1Char('%')
                    + QLatin1String(code) + QStringLiteral("%' THEN ")
                    + QString::number(QString::fromLatin1(code).toInt());
    };
    for (int o = 0; o <= 7; ++o) {
        for (const char *csosn : {"101", "102", "103", "201", "202", "203", "300", "400", "500",
                                  "900"})
            quando(o, csosn);
    }
    for (const char *cst : {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"})
        quando(0, cst);
    situacao += QStringLiteral(" END");
    // One pass over the products: each row is written once, and only a row that gets a code.
    run(QStringLiteral("UPDATE PRODUTO SET ID_CST_A = COALESCE(ID_CST_A, ") + origem
        + QStringLiteral("), ID_CST_CSOSN = COALESCE(ID_CST_CSOSN, ") + situacao
        + QStringLiteral(") WHERE (ID_CST_A IS NULL AND ") + origem
        + QStringLiteral(" IS NOT NULL) OR (ID_CST_CSOSN IS NULL AND ") + situacao
        + QStringLiteral(" IS NOT NULL)"));
}

// ---- CFOP ------------------------------------------------------------------------------------

// The codes of the CFOP table that the upgrade seeds, in insertion order; "a-b" stands for
// every code from a to b. 5.902 goes in between 5.124 and 5.125 with a wording of its own.
// clang-format off
const char *const kCfopCodes[] = {
    "1.000", "1.100-1.102", "1.111", "1.113", "1.116-1.118", "1.120-1.122", "1.124-1.126",
    "1.150-1.154", "1.200-1.209", "1.250-1.257", "1.300-1.306", "1.350-1.356", "1.400", "1.401",
    "1.403", "1.406-1.411", "1.414", "1.415", "1.450-1.452", "1.500", "1.501", "1.503", "1.504",
    "1.550-1.557", "1.600-1.603", "1.900-1.926", "1.949",

    "2.000", "2.100-2.102", "2.111", "2.113", "2.116-2.118", "2.120-2.122", "2.124-2.126",
    "2.150-2.154", "2.200-2.209", "2.250-2.257", "2.300-2.306", "2.350-2.356", "2.400", "2.401",
    "2.403", "2.406-2.411", "2.414", "2.415", "2.500", "2.501", "2.503", "2.504", "2.550-2.557",
    "2.600", "2.603", "2.900-2.925", "2.949",

    "3.000", "3.100-3.102", "3.126", "3.127", "3.200-3.202", "3.205-3.207", "3.211", "3.250",
    "3.251", "3.300", "3.301", "3.350-3.356", "3.500", "3.503", "3.550", "3.551", "3.553",
    "3.556", "3.900", "3.930", "3.949",

    "5.000", "5.100-5.106", "5.109-5.120", "5.122-5.124", "5.902", "5.125", "5.150-5.153",
    "5.155", "5.156", "5.200-5.202", "5.205-5.210", "5.250-5.258", "5.300-5.307", "5.350-5.357",
    "5.400-5.403", "5.405", "5.408-5.415", "5.450", "5.451", "5.500-5.503", "5.550-5.557",
    "5.600-5.603", "5.667", "5.900", "5.901", "5.903-5.929", "5.932", "5.949",

    "6.000", "6.100-6.120", "6.122-6.125", "6.150-6.153", "6.155", "6.156", "6.200-6.202",
    "6.205-6.210", "6.250-6.258", "6.300-6.307", "6.350-6.357", "6.400-6.404", "6.408-6.415",
    "6.500-6.503", "6.550-6.557", "6.600", "6.603", "6.667", "6.900-6.925", "6.929", "6.932",
    "6.949",

    "7.000", "7.100-7.102", "7.105", "7.106", "7.127", "7.200-7.202", "7.205-7.207", "7.210",
    "7.211", "7.250", "7.251", "7.300", "7.301", "7.350", "7.358", "7.500", "7.501", "7.550",
    "7.551", "7.553", "7.556", "7.667", "7.900", "7.930", "7.949",
};
// clang-format on

// Descriptions that differ from the published table's wording.
const struct
{
    const char *code;
    const char *text;
} kCfopOwnWording[] = {
    {"5.902", "Retorno de Mão de Obra / Industrialização"},
};

QStringList cfopCodes()
{
    QStringList codes;
    for (const char *entry : kCfopCodes) {
        const QString e = QString::fromLatin1(entry);
        const int dash = e.indexOf('-');
        if (dash < 0) {
            codes << e;
            continue;
        }
        const QString first = e.left(dash);
        const int from = first.mid(2).toInt();
        const int to = e.mid(dash + 3).toInt();
        for (int n = from; n <= to; ++n)
            codes << first.left(2) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    return codes;
}

QHash<QString, QString> cfopDescriptions()
{
    QHash<QString, QString> out;
    for (const QStringList &row : Upgrade::referenceRows(QStringLiteral(":/upgrade/cfop.csv"))) {
        if (row.size() >= 2)
            out.insert(row.at(0), row.at(1));
    }
    for (const auto &own : kCfopOwnWording)
        out.insert(QString::fromLatin1(own.code), QString::fromUtf8(own.text));
    return out;
}

// The first digit of a code says the direction and the reach of the operation.
const char *operacaoOf(QChar digit)
{
    return digit <= QLatin1Char('3') ? "E" : "S";
}

const char *tipoTransacaoOf(QChar digit)
{
    switch (digit.toLatin1()) {
    case '1':
    case '5':
        return "INTER";
    case '2':
    case '6':
        return "INEST";
    default:
        return "IMPOR";
    }
}

// Inserts the seed rows from the code `first` to the code `last`, both included. A code that
// exists keeps its row: its insert fails on the key.
void seedCfop(const char *first, const char *last)
{
    const QStringList codes = cfopCodes();
    const QHash<QString, QString> descriptions = cfopDescriptions();
    const qsizetype from = codes.indexOf(QLatin1String(first));
    const qsizetype to = codes.indexOf(QLatin1String(last));
    for (qsizetype i = from; i >= 0 && i <= to; ++i) {
        const QString &code = codes.at(i);
        const QChar digit = code.at(0);
        run(QStringLiteral("INSERT INTO CFOP (ID, OPERACAO, DESCRICAO, TIPO_TRANSACAO, "
                           "MOV_ESTOQUE) VALUES (%1, '%2', %3, '%4', 'S')")
                .arg(QuotedStr(code), QLatin1String(operacaoOf(digit)),
                     QuotedStr(descriptions.value(code)), QLatin1String(tipoTransacaoOf(digit))));
    }
}

} // namespace

void ReestruturarTributacao()
{
    // Only rows with a situation to copy: a NULL copied over NULL would rewrite the row on
    // every run and stamp a change that never happened.
    addColumn("PRODUTO", "CST_ENTRADA", "VARCHAR(4)");
    run("UPDATE PRODUTO SET CST_ENTRADA = CST WHERE CST_ENTRADA IS NULL AND CST IS NOT NULL");
    run({"CREATE INDEX IDX_ID_CST_ENTRADA_PROD ON PRODUTO (CST_ENTRADA)",
         "CREATE INDEX IDX_ID_CST_PRODUTO ON PRODUTO (CST)"});
    addColumn("PRODUTO", "ID_CST_A", "INTEGER");
    run("CREATE INDEX IDX_ID_CST_A_PRODUTO ON PRODUTO (ID_CST_A)");
    addColumn("PRODUTO", "ID_CST_CSOSN", "INTEGER");
    run("CREATE INDEX IDX_ID_CST_CSOSN_PRODUTO ON PRODUTO (ID_CST_CSOSN)");
    fixProductTaxSituation();
    run({"ALTER TABLE PRODUTO ALTER CST TYPE VARCHAR(4)",
         "ALTER TABLE CUPOMITEM ALTER CST TYPE VARCHAR(4)",
         "ALTER TABLE NOTAFISCAL_ITEM ALTER CST TYPE VARCHAR(4)"});

    for (const TaxCodeTable &t : kTaxCodeTables)
        createTaxCodeTable(t);

    run({"CREATE TABLE TRIB_UF_ORI_DES (ID_UF_ORIGEM INTEGER NOT NULL, "
         "ID_UF_DESTINO INTEGER NOT NULL, ID_NCM_SH INTEGER NOT NULL, "
         "ALIQUOTA_INTERNA DECIMAL(18,2), ALIQUOTA_INTERESTADUAL NUMERIC(18,2), "
         "MVA_IVA DECIMAL(18,2), MVA_IVA_AJUSTADO NUMERIC(18,2), TIPO_PESSOA CHAR(1), "
         "OPERCAO CHAR(1))",
         "ALTER TABLE TRIB_UF_ORI_DES ADD CONSTRAINT PK_TRIB_UF_ORI_DES PRIMARY KEY "
         "(ID_UF_ORIGEM, ID_UF_DESTINO, ID_NCM_SH) USING INDEX FK_TRIB_UF_ORI_DES",
         "ALTER TABLE TRIB_UF_ORI_DES ADD CONSTRAINT FK_TRIB_UF_ORI_DES_ORINGEM FOREIGN KEY "
         "(ID_UF_ORIGEM) REFERENCES UF (ID)",
         "ALTER TABLE TRIB_UF_ORI_DES ADD CONSTRAINT FK_TRIB_UF_ORI_DES_DESTINO FOREIGN KEY "
         "(ID_UF_DESTINO) REFERENCES UF (ID)",
         "ALTER TABLE TRIB_UF_ORI_DES ADD CONSTRAINT FK_TRIB_UF_ORI_DES_NCM_SH FOREIGN KEY "
         "(ID_NCM_SH) REFERENCES PRODUTO_NCM_SH (ID)"});

    // The CFOP table itself belongs to every database the upgrade starts from; its code
    // column is ID, so no table with another key column is created here.
    addColumn("CFOP", "OPERACAO", "CHAR(1)");
    run("COMMENT ON COLUMN CFOP.OPERACAO IS 'Entrada ou Saida'");
    addColumn("CFOP", "EXPLICACAO", "BLOB SUB_TYPE 1 CHARACTER SET WIN1252");
    addColumn("CFOP", "TIPO_TRANSACAO", "VARCHAR(5) CHARACTER SET WIN1252");
    run("COMMENT ON COLUMN CFOP.TIPO_TRANSACAO IS "
        "'Classifica-se como Transacao Interna, Interestadual, Importacao'");
    addColumn("CFOP", "MOV_ESTOQUE", "CHAR(1)");
    run({"COMMENT ON COLUMN CFOP.MOV_ESTOQUE IS 'A CFOP nao movimenta o estoque'",
         "ALTER TABLE CFOP ALTER DESCRICAO TYPE VARCHAR(220)",
         "COMMENT ON COLUMN CFOP.DESCRICAO IS 'Descricao de visao'"});

    addColumn("PRODUTO_NCM_SH", "ID_FISCO_IBPT", "INTEGER");
    // The reference row that a copy of the tax-burden table keeps.
    run("INSERT INTO FISCO_IBPT (ID, EX, TABELA, DESCRICAO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
        "DATA_ALT, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO, CHAVE) "
        "VALUES (0, 0, 2, 'padrão para referencia DB', 0, 0, '2015-07-01', 0, 0, 0, 0, "
        "'15.2.A', 'Qm4tZa')");
    run("UPDATE PRODUTO_NCM_SH SET ID_FISCO_IBPT = 0 WHERE ID_FISCO_IBPT IS NULL");

    for (const char *table : {"CUPOMFISCAL", "NOTAFISCAL"}) {
        for (const char *column : {"TOTAL_IBPT_NACIONAL_FEDERAL", "TOTAL_IBPT_IMPORTADO_FEDERAL",
                                   "TOTAL_IBPT_ESTADUAL", "TOTAL_IBPT_MUNICIPAL"})
            addColumn(table, column, "DECIMAL(18,2)", "0");
        addColumn(table, "VERSAO_IBPT", "VARCHAR(15)");
    }
    // The main login is not closed and opened again here: a login that still holds unfinished
    // work cannot be closed, and the one left behind would keep its locks, so that later
    // statements of the upgrade would wait for it without end.
}

void ReestruturarCFOP1()
{
    seedCfop("1.000", "2.355");
}

void ReestruturarCFOP2()
{
    seedCfop("2.356", "5.415");
}

void ReestruturarCFOP3()
{
    seedCfop("5.450", "6.919");
}

void ReestruturarCFOP4()
{
    seedCfop("6.920", "7.949");

    // Every row is classified from its code on every run, seeded or not.
    run({"UPDATE CFOP SET TIPO_TRANSACAO = 'INTE' WHERE TIPO_TRANSACAO = 'INTE '",
         "UPDATE CFOP SET TIPO_TRANSACAO = 'IEST' WHERE TIPO_TRANSACAO = 'IEST '",
         "UPDATE CFOP SET TIPO_TRANSACAO = 'IMPO' WHERE TIPO_TRANSACAO = 'IMPO '"});
    for (const char digit : {'1', '2', '3', '5', '6', '7'}) {
        const QChar d = QLatin1Char(digit);
        run(QStringLiteral("UPDATE CFOP SET TIPO_TRANSACAO = '%1', OPERACAO = '%2' "
                           "WHERE ID BETWEEN '%3.000' AND '%3.999'")
                .arg(QLatin1String(tipoTransacaoOf(d)), QLatin1String(operacaoOf(d)), QString(d)));
    }
    run({"UPDATE CFOP SET MOV_ESTOQUE = 'S' WHERE MOV_ESTOQUE IS NULL",
         "UPDATE CFOP SET TIPO = 'C' WHERE OPERACAO = 'E'",
         "UPDATE CFOP SET TIPO = 'D' WHERE OPERACAO = 'S'"});
}

void closingNcmCodeIndex()
{
    run("CREATE INDEX IDX_PRODUTO_NCM_SH_NCM_SH ON PRODUTO_NCM_SH (NCM_SH)");
}

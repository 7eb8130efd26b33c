#include "core/upgrade/BaseSchema.h"

#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"

namespace {

// clang-format off
const std::vector<BaseTable> kTables = {
    {"EMPRESA",
     "ID integer key; NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; ENDERECO string(50);"
     "ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req;"
     "CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); FAX2 string(18);"
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100); CNPJ string(18);"
     "CONTATO1 string(34); CONTATO2 string(34); CONTATO3 string(34); DTCADASTRO date; DATA_ALT timestamp;"
     "INSCRICAO_ESTADUAL string(30); INSCRICAO_ESTADUAL_ST string(30); INSCRICAO_MUNICIPAL string(30);"
     "INSCRICAO_JUNTA_COMERCIAL string(30); DATA_INSC_JUNTA_COMERCIAL date; TIPO char(1);"
     "DATA_INICIO_ATIVIDADES date; SUFRAMA string(9); CRT char(1); TIPO_REGIME char(1);"
     "ALIQUOTA_PIS decimal(15,6); ALIQUOTA_COFINS decimal(15,6); CODIGO_IBGE_CIDADE integer;"
     "CODIGO_IBGE_UF integer; COD_TERCEIROS decimal(15,6); COD_GPS integer; ALIQUOTA_SAT decimal(15,6);"
     "LOGO blob; LOGO_SIZE decimal(15,2); CNAE string(7); NOME_PAIS string(60); CODIGO_PAIS integer;"
     "ALIQUOTA_ICMS decimal(15,6); VINCO_IDKEYEMPRESA string(40); ATIVO_APP char(1)"},
    {"LOG",
     "ID integer key; ID_EMPRESA integer req; ID_USUARIO integer req; ACAO char(1) req;"
     "TABELA string(30); DATAHORA timestamp req; CAMPOS memo; IP string(15); SERIEHD string(30)",
     "PKLOG"},
    {"PERFIL",
     "PKIDPERFIL integer key; NOME string(25); DESCRICAO string(80); DT_ALT date"},
    {"PERFIL_PERMISSAO",
     "PKIDPERFIL integer key; NOME string(50) key; CAPTION string(80); PERMISSAO char(1);"
     "CATEGORIA string(50); CONSULTAR char(1); INSERIR char(1); ALTERAR char(1); EXCLUIR char(1);"
     "IMPRIMIR char(1)", "", false},
    {"USUARIO",
     "PKIDUSUARIO integer key; ID_EMPRESA integer req; NOME string(50); LOGIN string(12) req;"
     "SENHA string(45) req; ATIVO char(1); FKIDPERFIL smallint; ADMINISTRADOR char(1);"
     "IND_AUTORIZACAO char(1); DT_ALT date req"},
    {"UNIDADEMEDIDA",
     "ID integer key; DESCRICAO string(20); UN_MED_ABREVIATURA string(3)"},
    {"CONFIGURACOES_GERAIS",
     "ID integer key; DATA_ALT timestamp; SALVAR_LOG char(1); PRODUTO_ALT_PVENDA char(1);"
     "PRODUTO_ALT_PCUSTO char(1); PRODUTO_ALT_PCOMPRA char(1); PRODUTO_ALT_COMISSAO char(1);"
     "PRODUTO_EXCLUIR_SENHA char(1); CLIENTE_CPFCNPJ char(1); CLIENTE_EXCLUIR_SENHA char(1);"
     "CLIENTE_MUNICIPIO_PADRAO char(1); CLIENTE_ID_MUNICIPIO_PADRAO integer; FORNECEDOR_CPFCNPJ char(1);"
     "FORNECEDOR_EXCLUIR_SENHA char(1); PAROCO_CPFCNPJ char(1); PAROCO_EXCLUIR_SENHA char(1);"
     "CATEQUISTA_CPFCNPJ char(1); CATEQUISTA_EXCLUIR_SENHA char(1); VENDEDOR_CPFCNPJ char(1);"
     "VENDEDOR_EXCLUIR_SENHA char(1); CUPOM_EXCLUIR_SENHA char(1); NOTAFISCAL_EXCLUIR_SENHA char(1);"
     "TRANSPORTADORA_EXCLUIR_SENHA char(1); FORMAPAGTO_EXCLUIR_SENHA char(1);"
     "TIPOPAGAMENTO_EXCLUIR_SENHA char(1); TIPODOCUMENTO_EXCLUIR_SENHA char(1);"
     "PAROQUIA_EXCLUIR_SENHA char(1); SENHA_MASTER string(40); PAROQUIA_CPFCNPJ string(40);"
     "TSTLOG date; TST char(1); ABRE_TELA_SEPARADA char(1); PRODUTO_MARGEM_PARA_VENDA decimal(15,2);"
     "CONTA_RECEBER_ID_PLANO_CONTA integer; CHEQUE_DEV_PG_ID_PLANO_CONTA integer;"
     "CONTA_PAGAR_ID_PLANO_CONTA integer; VENDA_A_VISTA_ID_PLANO_CONTA integer;"
     "VENDA_A_PRAZO_ID_PLANO_CONTA integer; ORDEMSERVICO_ID_PLANO_CONTA integer;"
     "OS_ID_PLANO_CONTA_A_PRAZO integer; VENDER_COM_ESTOQUE_ZERO char(1); CONTA_RECEBER_JUROS float;"
     "CONTA_RECEBER_MULTA float; CONTA_RECEBER_DESCONTO float; CONTA_RECEBER_DIA_CARRENCIA integer;"
     "ALIQICMSNFE float; CFOPDEVOLUCAO string(7); IND_AUTORIZACAO char(1); ID_EMPRESA integer req;"
     "CONTA_RECEBER_VER_RAZAO char(1); CONTA_PAGAR_VER_RAZAO char(1); NF_ENTRADA_CALC_VL_UNIT char(1);"
     "USAR_PRECO_PROD_EMPRESA char(1); SEPRAR_VENCTO_TPRODUTO char(1); PERMITE_EDITAR_PRECO_PEDIDO char(1);"
     "PR_COMPRA_NO_PEDIDO char(1); USARMARGEMSUBSETOR string(1)"},
};
// clang-format on

QString sqlType(const FieldDef &d)
{
    switch (d.type) {
    case FieldType::String:
        return QStringLiteral("VARCHAR(%1)").arg(d.size);
    case FieldType::FixedChar:
        return QStringLiteral("CHAR(%1)").arg(d.size);
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::LargeInt:
        return QStringLiteral("BIGINT");
    case FieldType::Boolean:
        return QStringLiteral("CHAR(1)");
    case FieldType::Float:
        return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Currency:
        return QStringLiteral("DECIMAL(18,4)");
    case FieldType::BCD:
        return QStringLiteral("DECIMAL(%1,%2)").arg(qMin(d.precision, 18)).arg(d.size);
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case FieldType::Memo:
        return QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80");
    case FieldType::Blob:
        return QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");
    default:
        return QStringLiteral("VARCHAR(50)");
    }
}

// Rows and objects that a new installation's database holds besides the tables.
const char *const kExtra[] = {
    // The audit row gets its key from the database: the statement that writes it names no ID.
    "CREATE TRIGGER TR_LOG_ID_BI FOR LOG ACTIVE BEFORE INSERT POSITION 0 AS "
    "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_LOG_ID, 1); END",
    // The placeholder company that first-run setup turns into the real one.
    "INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CNPJ, DTCADASTRO) "
    "VALUES (1, 'EMPRESA PADRÃO', 'EMPRESA PADRÃO', 0, 'SP', '00.000.000/0000-00', CURRENT_DATE)",
    "ALTER SEQUENCE GEN_EMPRESA_ID RESTART WITH 1",
};

} // namespace

namespace BaseSchema {

const std::vector<BaseTable> &tables()
{
    return kTables;
}

QStringList statementsFor(const BaseTable &table)
{
    const QString name = QString::fromLatin1(table.name);
    QStringList cols, keys;
    for (const FieldDef &d : parseFieldDefs(QString::fromLatin1(table.columns))) {
        cols << QStringLiteral("%1 %2%3").arg(d.name, sqlType(d),
                                              d.required || d.key ? QStringLiteral(" NOT NULL") : QString());
        if (d.key)
            keys << d.name;
    }
    if (!keys.isEmpty()) {
        const QString pk = *table.primaryKeyName ? QString::fromLatin1(table.primaryKeyName)
                                                 : QStringLiteral("PK_") + name;
        cols << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(pk, keys.join(','));
    }
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", ")))};
    if (table.generated)
        out << QStringLiteral("CREATE SEQUENCE GEN_%1_ID").arg(name);
    return out;
}

QStringList statements()
{
    QStringList out;
    for (const BaseTable &t : kTables)
        out << statementsFor(t);
    for (const char *s : kExtra)
        out << QString::fromUtf8(s);
    return out;
}

QStringList create(SqlConnection &connection)
{
    QStringList failed;
    for (const QString &s : statements()) {
        try {
            connection.execute(s);
        } catch (const DatabaseError &e) {
            failed << s + '\t' + e.message();
        }
    }
    return failed;
}

} // namespace BaseSchema

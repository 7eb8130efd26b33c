// Upgrade steps of the real-estate module: properties with their types, features, owners and
// photos, rental contracts with tenants, guarantors and additional charges, inspections with
// their rooms, items and photos, and notifications. The closing statements retype two rates
// of buffet orders and add the down-payment note of land lots.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

#include <vector>

using Upgrade::addColumn;
using Upgrade::run;

namespace {

const char *const kNote = "BLOB SUB_TYPE 1 SEGMENT SIZE 300 CHARACTER SET WIN1252";

struct ForeignKey
{
    const char *name;
    const char *columns;
    const char *references; // table and columns, with the cascade rules where there are any
};

struct Table
{
    const char *name;
    const char *columns; // "%1" stands for the note type
    const char *primaryKey;
    const char *keyColumns;
    std::vector<ForeignKey> foreignKeys;
    // Filled from GEN_<table>_ID by TR_<table>_ID_BI when the key is NULL.
    bool generated;
    // The fixed rows of a list: their columns and one value list per row.
    const char *seedColumns = nullptr;
    std::vector<const char *> seeds = {};
};

void create(const Table &t)
{
    const QString name = QString::fromLatin1(t.name);
    const QString columns = QString::fromLatin1(t.columns).replace(QLatin1String("%1"), kNote);
    run(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns));
    run(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)")
            .arg(name, QLatin1String(t.primaryKey), QLatin1String(t.keyColumns)));
    for (const ForeignKey &fk : t.foreignKeys) {
        run(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4")
                .arg(name, QLatin1String(fk.name), QLatin1String(fk.columns),
                     QLatin1String(fk.references)));
    }
    const QString generator = QStringLiteral("GEN_%1_ID").arg(name);
    if (t.generated) {
        run(QStringLiteral("CREATE SEQUENCE %1").arg(generator));
        run(QStringLiteral("CREATE TRIGGER TR_%1_ID_BI FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS "
                           "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(%2, 1); END")
                .arg(name, generator));
    }
    for (const char *values : t.seeds) {
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(name, QLatin1String(t.seedColumns), QString::fromUtf8(values)));
    }
    if (t.generated && !t.seeds.empty())
        keepGeneratorAboveKeys(generator, name);
}

// clang-format off
const std::vector<Table> kPropertyTables = {
    {"IM_TIPOTRANSACAO", "ID INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL",
     "PKIM_TIPOTRANSACAO", "ID", {}, true,
     "ID, DESCRICAO", {"1, 'Venda'", "2, 'Locação'"}},
    {"IM_TIPOIMOVEL", "ID INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL",
     "PKIM_TIPOIMOVEL", "ID", {}, true,
     "ID, DESCRICAO", {"1, 'Comercial'", "2, 'Industrial'", "3, 'Residencial'", "4, 'Rural'"}},
    {"IM_IMOVEL",
     "ID INTEGER NOT NULL, ID_TIPOTRANSACAO INTEGER NOT NULL, ID_TIPOIMOVEL INTEGER NOT NULL, "
     "ID_MUNICIPIO INTEGER NOT NULL, ENDERECO VARCHAR(50), ENDERECONUM VARCHAR(11), "
     "BAIRRO VARCHAR(30), COMPLEMENTO VARCHAR(30), CEP VARCHAR(10), UF CHAR(2), SITUACAO CHAR(1), "
     "QUARTOS INTEGER, SUITES INTEGER, GARAGEM INTEGER, SALAS INTEGER, BANHEIRO INTEGER, "
     "AREA_TERRENO DECIMAL(18,2), AREA_CONSTRUIDA DECIMAL(18,2), IPTU_VALOR DECIMAL(18,2), "
     "CONDOMINIO DECIMAL(18,2), SEGURO DECIMAL(18,2), VALOR DECIMAL(18,2), PODE_DIVULGAR CHAR(1), "
     "AFIXAR_PLACA CHAR(1), ACEITA_FINANCIAMENTO CHAR(1), TEM_INQUILINO CHAR(1), "
     "INQUILINO_INTERESSADO CHAR(1), OUTRA_IMOBILIARIA CHAR(1), QTDE_IMOBILIARIA INTEGER, "
     "TIJOLOS CHAR(1), BANHEIRO_INTERNO CHAR(1), LAJE CHAR(1), OBSERVACOES %1",
     "PKIM_IMOVEL", "ID",
     {{"FK_IM_IMOVEL_TIPOTRANS", "ID_TIPOTRANSACAO", "IM_TIPOTRANSACAO (ID)"},
      {"FK_IM_IMOVEL_TIPOIMOVEL", "ID_TIPOIMOVEL", "IM_TIPOIMOVEL (ID)"},
      {"FK_IM_IMOVEL_MUNICIPIO", "ID_MUNICIPIO", "MUNICIPIO (ID)"}},
     true},
    // The features offered per property type.
    {"IM_CARACTERISTICAS",
     "ID INTEGER NOT NULL, ID_TIPOIMOVEL INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL",
     "PKIM_CARACTERISTICAS", "ID",
     {{"FK_IM_CARAC_TIPOIMOVEL", "ID_TIPOIMOVEL", "IM_TIPOIMOVEL (ID)"}}, true,
     "ID, ID_TIPOIMOVEL, DESCRICAO",
     {"1, 3, 'Portão Eletrônico'", "2, 3, 'Edícula'", "3, 3, 'Dispensa'"}},
    {"IM_IMOVEL_CARACT", "ID_IMOVEL INTEGER NOT NULL, ID_CARACT INTEGER NOT NULL",
     "PK_IM_IMOVEL_CARACT", "ID_IMOVEL, ID_CARACT",
     {{"FK_IM_IMOVEL_CARACT_IMOVEL", "ID_IMOVEL", "IM_IMOVEL (ID)"},
      {"FK_IM_IMOVEL_CARACT_CARACT", "ID_CARACT",
       "IM_CARACTERISTICAS (ID) ON DELETE CASCADE ON UPDATE CASCADE"}},
     false},
    // The owners of a property, who are suppliers.
    {"IM_IMOVEL_PROP", "ID_IMOVEL INTEGER NOT NULL, ID_FORNEC INTEGER NOT NULL, PRINCIPAL CHAR(1)",
     "PK_IM_IMOVEL_PROP", "ID_IMOVEL, ID_FORNEC",
     {{"FK_IM_IMOVEL_PROP_IMOVEL", "ID_IMOVEL", "IM_IMOVEL (ID)"},
      {"FK_IM_IMOVEL_PROP_FORNEC", "ID_FORNEC",
       "FORNECEDOR (ID) ON DELETE CASCADE ON UPDATE CASCADE"}},
     false},
    // Rental contracts, their tenants and guarantors.
    {"IM_ALUGUEL",
     "ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_IMOVEL INTEGER NOT NULL, "
     "ID_VENDEDOR INTEGER NOT NULL, ID_TIPO_DOCUMENTO INTEGER NOT NULL, DT_CADASTRO DATE, "
     "DT_INICIAL DATE, DT_FINAL DATE, PRAZO INTEGER, DIA_VENCTO INTEGER, VL_ALUGUEL DECIMAL(18,2), "
     "IPTU_INQUILINO CHAR(1), VALOR_IPTU DECIMAL(18,2), SEGURO_INQUILINO CHAR(1), "
     "VALOR_SEGURO DECIMAL(18,2), CONDOMINIO_INQUILINO CHAR(1), VALOR_CONDOMINIO DECIMAL(18,2), "
     "STATUS CHAR(1), DT_ENCERROU_ALUGUEL DATE, VL_HONORARIO DECIMAL(18,2), ALUGUEL_VENDA CHAR(1), "
     "OBSERVACOES %1",
     "PKIM_ALUGUEL", "ID",
     {{"FK_IM_ALUGUEL_EMPRESA", "ID_EMPRESA", "EMPRESA (ID)"},
      {"FK_IM_ALUGUEL_IMOVEL", "ID_IMOVEL", "IM_IMOVEL (ID)"},
      {"FK_IM_ALUGUEL_VENDEDOR", "ID_VENDEDOR", "VENDEDOR (ID)"},
      {"FK_IM_ALUGUEL_TIPODOC", "ID_TIPO_DOCUMENTO", "TIPODOCUMENTO (ID)"}},
     true},
    {"IM_ALUGUEL_CLIENTE",
     "ID_ALUGUEL INTEGER NOT NULL, ID_CLIENTE INTEGER NOT NULL, PRINCIPAL CHAR(1)",
     "PK_IM_ALUGUEL_CLIENTE", "ID_ALUGUEL, ID_CLIENTE",
     {{"FK_IM_ALUGUEL_CLIENTE_ALUGUEL", "ID_ALUGUEL", "IM_ALUGUEL (ID)"},
      {"FK_IM_ALUGUEL_CLIENTE_CLIENTE", "ID_CLIENTE", "CLIENTE (ID)"}},
     false},
    {"IM_ALUGUEL_FIADORES", "ID_ALUGUEL INTEGER NOT NULL, ID_CLIENTE INTEGER NOT NULL",
     "PK_IM_ALUGUEL_FIADORES", "ID_ALUGUEL, ID_CLIENTE",
     {{"FK_IM_ALUGUEL_FIADORES_ALUGUEL", "ID_ALUGUEL", "IM_ALUGUEL (ID)"},
      {"FK_IM_ALUGUEL_FIADORES_CLIENTE", "ID_CLIENTE", "CLIENTE (ID)"}},
     false},
    // What an inspection walks through: rooms and the items checked in each.
    {"IM_COMODOS", "ID INTEGER NOT NULL, DESCRICAO VARCHAR(50)", "PKIM_COMODOS", "ID", {}, true,
     "ID, DESCRICAO",
     {"1, 'Sala'", "2, 'Cozinha'", "3, 'Quarto'", "4, 'Banheiro'", "5, 'Lavanderia'",
      "6, 'Garagem'"}},
    {"IM_COMODOS_ITENS", "ID INTEGER NOT NULL, DESCRICAO VARCHAR(50)", "PKIM_IM_COMODOS_ITENS", "ID",
     {}, true, "ID, DESCRICAO",
     {"1, 'Pintura'", "2, 'Paredes'", "3, 'Portas'", "4, 'Fechaduras/Chaves'", "5, 'Tomadas'",
      "6, 'Interruptores'", "7, 'Teto'", "8, 'Janelas'", "9, 'Vidros'", "10, 'Lâmpadas'",
      "11, 'Rodapé'", "12, 'Piso'"}},
    // An inspection; its inspector's key takes effect once the inspectors' table exists.
    {"IM_VISTORIA",
     "ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_ALUGUEL INTEGER NOT NULL, "
     "ID_IMOVEL INTEGER NOT NULL, ID_VISTORIADOR INTEGER NOT NULL, DT_VISTORIA DATE, "
     "TIPO_VISTORIA CHAR(1), OBSERVACOES %1",
     "PKIM_VISTORIA", "ID",
     {{"FK_IM_VISTORIA_EMPRESA", "ID_EMPRESA", "EMPRESA (ID)"},
      {"FK_IM_VISTORIA_ALUGUEL", "ID_ALUGUEL", "IM_ALUGUEL (ID)"},
      {"FK_IM_VISTORIA_IMOVEIS", "ID_IMOVEL", "IM_IMOVEL (ID)"},
      {"FK_IM_VISTORIA_VISTORIADOR", "ID_VISTORIADOR, ID_EMPRESA", "IM_VISTORIADOR (ID, ID_EMPRESA)"}},
     true},
};

// Created after the inspectors, whose table stands between these and the ones above.
const std::vector<Table> kInspectionTables = {
    {"IM_VISTORIA_COMODOS",
     "ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_VISTORIA INTEGER NOT NULL, "
     "ID_COMODO INTEGER NOT NULL, DESCRICAO VARCHAR(30), OBSERVACOES %1",
     "PKIM_VISTORIA_COMODOS", "ID",
     {{"FK_IM_VISTORIA_C_VISTORIA", "ID_VISTORIA",
       "IM_VISTORIA (ID) ON DELETE CASCADE ON UPDATE CASCADE"},
      {"FK_IM_VISTORIA_C_COMODOS", "ID_COMODO", "IM_COMODOS (ID)"},
      {"FK_IM_VISTORIA_C_EMPRESAS", "ID_EMPRESA", "EMPRESA (ID)"}},
     true},
    {"IM_VISTORIA_ITENS",
     "ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_VISTORIA INTEGER NOT NULL, "
     "ID_VISTORIA_COMODO INTEGER NOT NULL, ID_COMODO_ITEM INTEGER NOT NULL, DESCRICAO VARCHAR(100)",
     "PKIM_VISTORIA_ITENS", "ID",
     {{"FK_IM_VISTORIA_I_VC", "ID_VISTORIA_COMODO",
       "IM_VISTORIA_COMODOS (ID) ON DELETE CASCADE ON UPDATE CASCADE"},
      {"FK_IM_VISTORIA_I_EMPRESA", "ID_EMPRESA", "EMPRESA (ID)"},
      {"FK_IM_VISTORIA_I_ITENS", "ID_COMODO_ITEM", "IM_COMODOS_ITENS (ID)"},
      {"FK_IM_VISTORIA_ITENS_VISTORIA", "ID_VISTORIA",
       "IM_VISTORIA (ID) ON DELETE CASCADE ON UPDATE CASCADE"}},
     true},
    // Photo file paths and notifications.
    {"IM_IMOVEL_FOTOS", "ID INTEGER NOT NULL, ID_IMOVEL INTEGER NOT NULL, PATHFOTO %1",
     "PKIM_IMOVEL_FOTOS", "ID",
     {{"FK_IM_IMOVEL_FOTOS_IMOVEL", "ID_IMOVEL", "IM_IMOVEL (ID)"}}, true},
    {"IM_VISTORIA_FOTOS",
     "ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_VISTORIA INTEGER NOT NULL, PATHFOTO %1",
     "PKIM_VISTORIA_FOTOS", "ID",
     {{"FK_IM_VISTORIA_FOTOS_EMPRESA", "ID_EMPRESA", "EMPRESA (ID)"},
      {"FK_IM_VISTORIA_FOTOS_VISTORIA", "ID_VISTORIA", "IM_VISTORIA (ID)"}},
     true},
    {"IM_IMOVEL_NOTIFICACAO",
     "ID INTEGER NOT NULL, ID_IMOVEL INTEGER NOT NULL, DATA DATE, OBSERVACOES %1, STATUS CHAR(1)",
     "PKIM_IMOVEL_NOTIFICACAO", "ID",
     {{"FK_IM_IMOVEL_NOT_IMOVEL", "ID_IMOVEL", "IM_IMOVEL (ID)"}}, true},
};

const Table kCollectionKinds = {
    "IM_COBRANCA", "ID INTEGER NOT NULL, DESCRICAO VARCHAR(50)", "PKIM_COBRANCA", "ID", {}, true};

// Kinds of additional charge of a contract, and the charges themselves.
const Table kChargeKinds = {
    "IM_ADICIONAIS", "ID INTEGER NOT NULL, DESCRICAO VARCHAR(50)", "PKIM_ADICIONAIS", "ID", {}, true,
    "ID, DESCRICAO", {"1, 'IPTU'"}};
const Table kContractCharges = {
    "IM_ALUGUEL_ADICIONAIS",
    "ID_ALUGUEL INTEGER NOT NULL, ID_ADICIONAL INTEGER NOT NULL, DT_INICIAL DATE, DT_FINAL DATE, "
    "VALOR DECIMAL(18,2)",
    "PK_IM_ALUGUEL_ADICIONAIS", "ID_ALUGUEL, ID_ADICIONAL",
    {{"FKIM_ALUGUEL_ADICIONAIS_ALUGUEL", "ID_ALUGUEL", "IM_ALUGUEL (ID)"},
     {"FKIM_ALUGUEL_ADICIONAIS_ADIC", "ID_ADICIONAL", "IM_ADICIONAIS (ID)"}},
    false};
// clang-format on

void createInspectors()
{
    run({"CREATE TABLE IM_VISTORIADOR (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "NOME VARCHAR(50) NOT NULL, ENDERECO VARCHAR(50), ENDERECONUM INTEGER, "
         "COMPLEMENTO VARCHAR(30), BAIRRO VARCHAR(30), ID_MUNICIPIO INTEGER NOT NULL, "
         "CEP VARCHAR(10), UF CHAR(2), FONE1 VARCHAR(18), FONE2 VARCHAR(18), FAX1 VARCHAR(18), "
         "FAX2 VARCHAR(18), CELULAR1 VARCHAR(18), CELULAR2 VARCHAR(18), EMAIL1 VARCHAR(100), "
         "EMAIL2 VARCHAR(100), CPF VARCHAR(14), RG VARCHAR(14), ATIVO CHAR(1), DATA_ALT DATE, "
         "DTCADASTRO DATE)",
         "ALTER TABLE IM_VISTORIADOR ADD CONSTRAINT PK_IM_VISTORIADOR PRIMARY KEY (ID, ID_EMPRESA)",
         "ALTER TABLE IM_VISTORIADOR ADD CONSTRAINT FK_IM_VISTORIADOR_EMPRESA FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE IM_VISTORIADOR ADD CONSTRAINT FK_IM_VISTORIADOR_MUNICIPIO FOREIGN KEY "
         "(ID_MUNICIPIO) REFERENCES MUNICIPIO (ID)",
         "CREATE INDEX IDX_IM_VISTORIADOR_NOME ON IM_VISTORIADOR (NOME)",
         "CREATE SEQUENCE GEN_IM_VISTORIADOR_ID",
         "CREATE TRIGGER TR_IM_VISTORIADOR_ID_BI FOR IM_VISTORIADOR ACTIVE BEFORE INSERT OR UPDATE "
         "POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN BEGIN NEW.ID = GEN_ID(GEN_IM_VISTORIADOR_ID, 1); "
         "NEW.DTCADASTRO = CURRENT_DATE; END "
         "NEW.DATA_ALT = CURRENT_DATE; END"});
    // A refusal is shown, not passed over: without this row an inspection has nobody to name.
    ExecutarScriptMsg(defaultInspectorStatement(1), Upgrade::mainConnection());
}

} // namespace

QString defaultInspectorStatement(int idEmpresa)
{
    // Every text column empty, the dates of the day. A company whose municipality is not
    // registered (a new database's placeholder company) gets none: the first start seeds it
    // with the company's own.
    return QStringLiteral(
               "INSERT INTO IM_VISTORIADOR (ID, ID_EMPRESA, NOME, ENDERECO, ENDERECONUM, "
               "COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, FONE2, FAX1, FAX2, CELULAR1, "
               "CELULAR2, EMAIL1, EMAIL2, CPF, RG, ATIVO, DATA_ALT, DTCADASTRO) "
               "SELECT 0, E.ID, 'Vistoriador Padrão', '', 0, '', '', M.ID, '', '', '', '', '', "
               "'', '', '', '', '', '', '', 'S', CURRENT_DATE, CURRENT_DATE FROM EMPRESA E "
               "JOIN MUNICIPIO M ON M.ID = E.ID_MUNICIPIO WHERE E.ID = %1 AND NOT EXISTS "
               "(SELECT 1 FROM IM_VISTORIADOR V WHERE V.ID = 0 AND V.ID_EMPRESA = E.ID)")
        .arg(idEmpresa);
}

void ReestruturarImobiliaria()
{
    for (const Table &t : kPropertyTables)
        create(t);
    createInspectors();
    for (const Table &t : kInspectionTables)
        create(t);

    addColumn("FORNECEDOR", "RG", "VARCHAR(13)");
    addColumn("FORNECEDOR", "ESTCIVIL", "VARCHAR(15)");
    create(kCollectionKinds);
    run({"ALTER TABLE IM_ALUGUEL ADD IPTU_PARCELAS INTEGER, ADD SEGURO_PARCELAS INTEGER, "
         "ADD CONDOMINIO_PARCELAS INTEGER"});
    create(kChargeKinds);
    create(kContractCharges);

    // A charge of a contract gets its own number, 0 for the charges written before it
    // existed, and the key takes it in. The key is rebuilt on every run.
    addColumn("IM_ALUGUEL_ADICIONAIS", "PARCELAS", "INTEGER");
    addColumn("IM_ALUGUEL_ADICIONAIS", "ID", "INTEGER", "0");
    run({"ALTER TABLE IM_ALUGUEL_ADICIONAIS ALTER ID SET NOT NULL",
         "ALTER TABLE IM_ALUGUEL_ADICIONAIS DROP CONSTRAINT PK_IM_ALUGUEL_ADICIONAIS",
         "ALTER TABLE IM_ALUGUEL_ADICIONAIS ADD CONSTRAINT PK_IM_ALUGUEL_ADICIONAIS PRIMARY KEY "
         "(ID, ID_ALUGUEL, ID_ADICIONAL)"});

    addColumn("IM_ADICIONAIS", "IDENTIDICADOR", "CHAR(1)");
    // The property's registry number.
    addColumn("CLIENTE", "COD_MATRICULA_IMOVEL", "VARCHAR(20)");

    // The security deposit of a contract.
    addColumn("IM_ALUGUEL", "TIPO_CONTRATO", "INTEGER", "0");
    addColumn("IM_ALUGUEL", "DESCR_IMOVEL_CAUCAO", kNote);
    addColumn("IM_ALUGUEL", "VL_CAUCAO", "DECIMAL(18,2)");
    addColumn("FORNECEDOR", "SEXO_CONJUGE", "VARCHAR(10)", "'Feminino'");
    // The charge creates a payable; the charge is subtracted from the fee.
    addColumn("IM_ADICIONAIS", "GERAR_LANCTO_PAGAR", "CHAR(1)", "'N'");
    addColumn("IM_ADICIONAIS", "SUBTRAIR_HONORARIO", "CHAR(1)", "'N'");
    // The spouse of an owner, as the owner lists of the contracts show it, and the key of a
    // property's owner row.
    addColumn("FORNECEDOR", "CONJUGE", "VARCHAR(50)");
    addColumn("FORNECEDOR", "CPF_CONJUGE", "VARCHAR(14)");
    addColumn("FORNECEDOR", "RG_CONJUGE", "VARCHAR(13)");
    run({"CREATE SEQUENCE GEN_IM_IMOVEL_PROP_ID"});
}

void closingBuffetRates()
{
    run({"ALTER TABLE BUFFET_INF_PEDIDO ALTER TAXAACRESCIMO TYPE DECIMAL(12,5)",
         "ALTER TABLE BUFFET_INF_PEDIDO ALTER TAXADESCONTO TYPE DECIMAL(12,5)"});
}

void closingLandLotEntryNote()
{
    // A note on the down payment of a lot.
    addColumn("LT_LOTE", "OBS_PAGTO_ENTRADA", kNote);
}

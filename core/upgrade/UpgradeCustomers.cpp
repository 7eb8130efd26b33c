// Upgrade steps of customers, suppliers, CRM and messaging.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeCatalogue.h"
#include "core/upgrade/SchemaVersion.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/PartyDocuments.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>
#include <utility>

using Upgrade::addColumn;
using Upgrade::run;

namespace {

// A contact with a customer or a supplier: who spoke, through which channel, when and why.
QString followUpColumns(const char *partnerColumn)
{
    return QStringLiteral("ID INTEGER NOT NULL, %1 INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                          "ID_USUARIO INTEGER NOT NULL, ID_CANAL INTEGER NOT NULL, "
                          "CONTATO VARCHAR(150), DATA DATE, HORA TIME, MOTIVO VARCHAR(20), "
                          "MOTIVO_TIPO VARCHAR(30), TIPO_CONTATO CHAR(1), "
                          "CONVERSA BLOB SUB_TYPE 1 SEGMENT SIZE 300 CHARACTER SET WIN1252")
        .arg(QLatin1String(partnerColumn));
}

// A before-insert trigger that takes a missing key from the table's generator.
QString keyTrigger(const char *trigger, const char *table, const char *generator)
{
    return QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS "
                          "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(%3, 1); END")
        .arg(QLatin1String(trigger), QLatin1String(table), QLatin1String(generator));
}

// The log of the SMS messages sent or scheduled to one kind of partner.
void createSmsLog(const char *table, const char *partnerColumn, const char *trigger)
{
    const QString t = QString::fromLatin1(table);
    const QString generator = QStringLiteral("GEN_%1_ID").arg(t);
    run(QStringLiteral("CREATE SEQUENCE %1").arg(generator));
    run(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, ID_EMPRESA INTEGER, %2 INTEGER, "
                       "DATAENVIO DATE, HORAENVIO TIME, MENSAGEM VARCHAR(2000), DATAAGENDADA DATE, "
                       "HORAAGENDADA TIME, LOTE INTEGER, SEUNUMERO INTEGER, RETORNO VARCHAR(10), "
                       "AGENDADO CHAR(1))")
            .arg(t, QLatin1String(partnerColumn)));
    run(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (ID)").arg(t));
    run(keyTrigger(trigger, table, qPrintable(generator)));
}

void customerMunicipalityKeys(std::initializer_list<const char *> order)
{
    for (const char *kind : order) {
        run(QStringLiteral("ALTER TABLE CLIENTE ADD CONSTRAINT FK_CLIENTE_MUNICIPIO_%1 FOREIGN KEY "
                           "(ID_MUNICIPIO_%1) REFERENCES MUNICIPIO (ID)")
                .arg(QLatin1String(kind)));
    }
}

} // namespace

void ReestruturarCadastros()
{
    for (const char *table : {"EMPRESA", "CLIENTE", "FORNECEDOR", "VENDEDOR", "TRANSPORTADORA"})
        run(QStringLiteral("ALTER TABLE %1 ALTER ENDERECONUM TYPE VARCHAR(11)")
                .arg(QLatin1String(table)));
    run({"ALTER TABLE CLIENTE ALTER ENDERECONUM_COBR TYPE VARCHAR(11)",
         "ALTER TABLE CLIENTE ALTER ENDERECONUM_COMERC TYPE VARCHAR(11)",
         "ALTER TABLE LANCAMENTO_A_RECEBER ALTER NOSSONUMERO TYPE VARCHAR(50)"});
}

void ReestruturarFornecedor()
{
    struct Column { const char *name, *type; };
    static const Column kSpouse[] = {
        {"CONJUGE", "VARCHAR(50)"},
        {"CPF_CONJUGE", "VARCHAR(14)"},
        {"DTNASCCONJUGE", "DATE"},
        {"DTCASAMENTO", "DATE"},
        {"PROFISSAO_CONJUGE", "VARCHAR(50) CHARACTER SET ISO8859_1 COLLATE PT_BR"},
        {"RG_CONJUGE", "VARCHAR(13)"},
        {"EXPEDICAO_RG_CONJUGE", "VARCHAR(10)"},
        {"NACIONALIDADE_CONJUGE", "VARCHAR(25)"},
    };
    for (const Column &c : kSpouse)
        addColumn("FORNECEDOR", c.name, c.type);

    // The supplier's account is required. The database refuses a required column on a table
    // that has rows, so existing suppliers get account 0 before the column becomes required.
    addColumn("FORNECEDOR", "ID_PLANO_CONTA", "INTEGER", "0");
    run({"ALTER TABLE FORNECEDOR ALTER ID_PLANO_CONTA SET NOT NULL",
         "ALTER TABLE FORNECEDOR ADD CONSTRAINT FK_FORNECEDOR_PLANO_CONTA FOREIGN KEY "
         "(ID_PLANO_CONTA) REFERENCES PLANO_CONTA (ID)"});
}

void ReestruturarClienteAcompanhar()
{
    addColumn("CLIENTEFILHOS", "ID_EMPRESA", "INTEGER NOT NULL");
    run({"ALTER TABLE CLIENTEFILHOS ADD CONSTRAINT PKCLIENTEFILHOS PRIMARY KEY "
         "(ID, ID_CLIENTE, ID_EMPRESA) USING INDEX PKCLIENTEFILHOS",
         "CREATE INDEX IDX_CLIENTEFILHOS_SEXO ON CLIENTEFILHOS (SEXO)"});

    run("CREATE SEQUENCE GEN_CLIENTE_ACOMPANHAR_ID");
    run(QStringLiteral("CREATE TABLE CLIENTE_ACOMPANHAR (%1)").arg(followUpColumns("ID_CLIENTE")));
    run({"ALTER TABLE CLIENTE_ACOMPANHAR ADD CONSTRAINT PK_CLIENTE_ACOMPANHAR PRIMARY KEY (ID)",
         "ALTER TABLE CLIENTE_ACOMPANHAR ADD CONSTRAINT FK_CLIENTE_ACOMPANHAR_CANAL FOREIGN KEY "
         "(ID_CANAL) REFERENCES CRM_CANAL_CONTATO (ID)",
         "ALTER TABLE CLIENTE_ACOMPANHAR ADD CONSTRAINT FK_CLIENTE_ACOMPANHAR_CLIENTE FOREIGN KEY "
         "(ID_CLIENTE, ID_EMPRESA) REFERENCES CLIENTE (ID, ID_EMPRESA) "
         "USING INDEX FK_CLIENTE_ACOMP_CLIENTE",
         "ALTER TABLE CLIENTE_ACOMPANHAR ADD CONSTRAINT FK_CLIENTE_ACOMPANHAR_EMPRESA FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE CLIENTE_ACOMPANHAR ADD CONSTRAINT FK_CLIENTE_ACOMPANHAR_USUARIO FOREIGN KEY "
         "(ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO)",
         "CREATE INDEX CLIENTE_ACOMPANHAR_MOTIVO_TIPO ON CLIENTE_ACOMPANHAR (MOTIVO_TIPO)",
         "CREATE INDEX CLIENTE_ACOMPANHAR_TIPO_CONTATO ON CLIENTE_ACOMPANHAR (TIPO_CONTATO)",
         "CREATE INDEX IDX_CLIENTE_ACOMPANHAR_DATA ON CLIENTE_ACOMPANHAR (DATA)",
         "CREATE INDEX IDX_CLIENTE_ACOMPANHAR_MOTIVO ON CLIENTE_ACOMPANHAR (MOTIVO)"});
    run(keyTrigger("TR_CLIENTE_ACOMPANHAR_ID_BI", "CLIENTE_ACOMPANHAR",
                   "GEN_CLIENTE_ACOMPANHAR_ID"));
}

void closingSms()
{
    run({"CREATE SEQUENCE GEN_EMPRESAS_SMS_ID",
         "CREATE TABLE EMPRESAS_SMS (ID INTEGER NOT NULL, NOME VARCHAR(100), USUARIO VARCHAR(12), "
         "SENHA VARCHAR(45), LOTE INTEGER, IMAGEM BLOB SUB_TYPE 0 SEGMENT SIZE 80, "
         "SALDO DECIMAL(15,2))",
         "ALTER TABLE EMPRESAS_SMS ADD CONSTRAINT PK_EMPRESAS_SMS PRIMARY KEY (ID)"});
    run(keyTrigger("TR_EMPRESAS_SMS_BI", "EMPRESAS_SMS", "GEN_EMPRESAS_SMS_ID"));
    run({"INSERT INTO EMPRESAS_SMS (ID, NOME) VALUES (1, 'TWW')",
         "INSERT INTO EMPRESAS_SMS (ID, NOME) VALUES (2, 'SMS DIGITAL')"});

    createSmsLog("SMS_CLIENTES", "ID_CLIENTE", "TR_SMSCLIENTES_BI");
    createSmsLog("SMS_FORNECEDORES", "ID_FORNECEDOR", "TR_SMS_FORNECEDORES_BI");
}

void closingCustomerVip()
{
    addColumn("CLIENTE", "VIP", "CHAR(1)", "'N'");
}

void closingCustomerReminder()
{
    addColumn("CLIENTE", "LEMBRETE", "VARCHAR(150)");
}

void closingSupplierFollowUpTradeInMunicipality()
{
    run("CREATE SEQUENCE GEN_FORNECEDOR_ACOMPANHAR_ID");
    run(QStringLiteral("CREATE TABLE FORNECEDOR_ACOMPANHAR (%1)")
            .arg(followUpColumns("ID_FORNECEDOR")));
    run({"ALTER TABLE FORNECEDOR_ACOMPANHAR ADD CONSTRAINT PK_FORNECEDOR_ACOMPANHAR "
         "PRIMARY KEY (ID)",
         "ALTER TABLE FORNECEDOR_ACOMPANHAR ADD CONSTRAINT FK_FORNECEDOR_ACOMPANHAR_CANAL "
         "FOREIGN KEY (ID_CANAL) REFERENCES CRM_CANAL_CONTATO (ID)",
         "ALTER TABLE FORNECEDOR_ACOMPANHAR ADD CONSTRAINT FK_FORNECEDOR_ACOMPANHAR_EMPRES "
         "FOREIGN KEY (ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "ALTER TABLE FORNECEDOR_ACOMPANHAR ADD CONSTRAINT FK_FORNECEDOR_ACOMPANHAR_FORNEC "
         "FOREIGN KEY (ID_FORNECEDOR) REFERENCES FORNECEDOR (ID)",
         "ALTER TABLE FORNECEDOR_ACOMPANHAR ADD CONSTRAINT FK_FORNECEDOR_ACOMPANHAR_USUARI "
         "FOREIGN KEY (ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO)",
         "CREATE INDEX IDX_FORNECEDOR_ACOMPANHAR_DATA ON FORNECEDOR_ACOMPANHAR (DATA)"});
    run(keyTrigger("TR_FORNECEDOR_ACOMPANHAR_ID_BI", "FORNECEDOR_ACOMPANHAR",
                   "GEN_FORNECEDOR_ACOMPANHAR_ID"));

    addColumn("CLIENTE_TROCA_HAVER", "DATA_ALT", "TIMESTAMP");
    run("CREATE TRIGGER TR_CLIENTE_TROCA_HAVER_DT_BI FOR CLIENTE_TROCA_HAVER "
        "ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS BEGIN NEW.DATA_ALT = CURRENT_TIMESTAMP; END");

    customerMunicipalityKeys({"COMERC", "COBR"});
}

void closingCustomerMunicipalityTradeIn()
{
    customerMunicipalityKeys({"COBR", "COMERC"});
    run({"ALTER TABLE CLIENTE_TROCA_HAVER DROP QTDEHAVER",
         "ALTER TABLE CLIENTE_TROCA_HAVER DROP QTDEUSADO"});
    addColumn("CLIENTE_TROCA_HAVER", "DATA_ALT", "TIMESTAMP");
}

void closingSupplierTypeRow()
{
    run("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (0, 'Normal')");
}

void closingSellerRegions()
{
    // A seller works in a region: the seller registry gives one to each seller it saves, and
    // the sales reports list only the sales of sellers that have one. The default seller was
    // seeded without one before, so the counter's sales made under it showed in no report: it
    // gets its default region where it has none. (Other sellers are left as they are.)
    keepGeneratorAboveKeys(QStringLiteral("GEN_VENDEDOR_REGIAO_ID"),
                           QStringLiteral("VENDEDOR_REGIAO"));
    run("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO, DATA_ALT) "
        "SELECT GEN_ID(GEN_VENDEDOR_REGIAO_ID, 1), V.ID_EMPRESA, V.ID, "
        "LEFT('REGIAO PADRAO DO VENDEDOR: ' || V.NOME, 50), CURRENT_TIMESTAMP FROM VENDEDOR V "
        "WHERE V.ID = 0 AND NOT EXISTS (SELECT 1 FROM VENDEDOR_REGIAO R WHERE R.ID_EMPRESA = "
        "V.ID_EMPRESA AND R.ID_VENDEDOR = V.ID)");
}

void closingExactCustomerCredit()
{
    // A customer's credit is money: kept as single-precision floats it gained or lost cents
    // (180.000,01 read back as 180.000,02). Exact decimals from now on, each value as the
    // float read to the cent.
    for (const char *column : {"VALOR_HAVER", "VALOR_HAVER_USADO"})
        Upgrade::retypeExact(QStringLiteral("CLIENTE_TROCA_HAVER"), QString::fromLatin1(column),
                             15, 2);
    Upgrade::Catalogue::reset();
}

void closingPartySearchIndexes()
{
    // The customer and supplier registries' searches reach a name typed in any case through an
    // index of its upper case, and a CPF or CNPJ (stored with its punctuation or bare) through
    // the column's own index.
    run({"CREATE INDEX IDX_CLIENTE_NOME_UPPER ON CLIENTE COMPUTED BY (UPPER(NOME))",
         "CREATE INDEX IDX_CLIENTE_RAZAO_UPPER ON CLIENTE COMPUTED BY (UPPER(RAZAO))",
         "CREATE INDEX IDX_CLIENTE_CPF ON CLIENTE (CPF)",
         "CREATE INDEX IDX_CLIENTE_CNPJ ON CLIENTE (CNPJ)",
         "CREATE INDEX IDX_FORNECEDOR_NOMEFANT_UPPER ON FORNECEDOR COMPUTED BY (UPPER(NOMEFANTASIA))",
         "CREATE INDEX IDX_FORNECEDOR_RAZAO_UPPER ON FORNECEDOR COMPUTED BY (UPPER(RAZAOSOCIAL))",
         "CREATE INDEX IDX_FORNECEDOR_CPF ON FORNECEDOR (CPF)",
         "CREATE INDEX IDX_FORNECEDOR_CNPJ ON FORNECEDOR (CNPJ)"});
    // The other fields of the customer search: the RG (as typed, or its upper case), the
    // spouse's name; and the search by town or by seller, read from the town or the seller
    // and reaching their customers (and suppliers) through these.
    run({"CREATE INDEX IDX_CLIENTE_RG ON CLIENTE (RG)",
         "CREATE INDEX IDX_CLIENTE_RG_UPPER ON CLIENTE COMPUTED BY (UPPER(RG))",
         "CREATE INDEX IDX_CLIENTE_CONJUGE_UPPER ON CLIENTE COMPUTED BY (UPPER(CONJUGE))",
         "CREATE INDEX IDX_CLIENTE_MUNICIPIO ON CLIENTE (ID_MUNICIPIO)",
         "CREATE INDEX IDX_CLIENTE_VENDEDOR ON CLIENTE (ID_VENDEDOR)",
         "CREATE INDEX IDX_FORNECEDOR_MUNICIPIO ON FORNECEDOR (ID_MUNICIPIO)",
         "CREATE INDEX IDX_MUNICIPIO_NOME_UPPER ON MUNICIPIO COMPUTED BY (UPPER(NOME))",
         "CREATE INDEX IDX_VENDEDOR_NOME_UPPER ON VENDEDOR COMPUTED BY (UPPER(NOME))"});
    // The supplier types' list, ordered by description, hands its first rows over from it.
    run("CREATE INDEX IDX_FORNECEDORTIPO_DESCRICAO ON FORNECEDORTIPO (DESCRICAO)");
}

namespace {

// What the party keys found to say on this run, taken by the upgrade's end.
QStringList &documentsWithoutParty()
{
    static QStringList lines;
    return lines;
}

} // namespace

void closingPartyDocumentKeys()
{
    // A customer or supplier with documents stays: the database refuses its delete, and a
    // document written for one that another workstation deletes at that moment. A customer's
    // credit used up holds nothing and goes with it. The trigger names the credit's columns
    // only in a statement it runs, so that they keep no dependency that would stop a later
    // retype of their values.
    run("CREATE TRIGGER TR_CLIENTE_CREDITO_BD FOR CLIENTE ACTIVE BEFORE DELETE POSITION 0 AS "
        "BEGIN EXECUTE STATEMENT ('DELETE FROM CLIENTE_TROCA_HAVER WHERE ID_CLIENTE = ? AND "
        "ID_EMPRESA = ? AND COALESCE(VALOR_HAVER, 0) - COALESCE(VALOR_HAVER_USADO, 0) = 0') "
        "(OLD.ID, OLD.ID_EMPRESA); END");
    using namespace PartyDocuments;
    SqlConnection &c = *Upgrade::mainConnection();
    for (const Parte parte : {Parte::Cliente, Parte::Fornecedor}) {
        const QString cadastro = tabelaDaParte(parte);
        const bool daEmpresaDoc = daEmpresa(parte);
        for (const Documento &d : documentos(parte)) {
            // A key the table was made with is its own step's.
            if (!chaveDoCadastro(d))
                continue;
            const QString chave = nomeDaChave(d);
            const QString tabela = QString::fromLatin1(d.tabela);
            const QString coluna = QString::fromLatin1(d.coluna);
            const QString colunaChave = colunaDaChave(d);
            const QString colunaEmpresa = colunaDaEmpresa(d);
            // Where the document has no company of its own, the row it belongs to gives it.
            const QString empresaDoDocumento =
                d.empresaDe ? QStringLiteral("(SELECT E.ID_EMPRESA FROM %1 E WHERE E.ID = %2.%3)")
                                  .arg(QLatin1String(d.empresaDe), QStringLiteral("%1"),
                                       QLatin1String(d.chaveDaEmpresaDe))
                            : QString();
            // Documents a run finds without their party wait for the user: each upgrade looks
            // for them again until the key is there.
            SchemaVersion::setStepWaiting(chave, true);
            try {
                if (c.exists(QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where "
                                            "RDB$CONSTRAINT_NAME = :pa0"),
                             {chave})) {
                    SchemaVersion::setStepWaiting(chave, false);
                    continue;
                }
                // The key stands on a column of its own: 0, which names no party, is nothing
                // there.
                addColumn(qPrintable(tabela), qPrintable(colunaChave), "INTEGER");
                if (d.empresaDe)
                    addColumn(qPrintable(tabela), qPrintable(colunaEmpresa), "INTEGER");
                const QString empresaNova =
                    d.empresaDe ? QStringLiteral(" NEW.%1 = %2;")
                                      .arg(colunaEmpresa, empresaDoDocumento.arg(QStringLiteral("NEW")))
                                : QString();
                run(QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT OR UPDATE "
                                   "POSITION 0 AS BEGIN NEW.%3 = NULLIF(NEW.%4, 0);%5 END")
                        .arg(nomeDoGatilho(d), tabela, colunaChave, coluna, empresaNova));
                const QString empresaDaLinha =
                    d.empresaDe ? QStringLiteral(", %1 = %2")
                                      .arg(colunaEmpresa, empresaDoDocumento.arg(QStringLiteral("D")))
                                : QString();
                c.execute(QStringLiteral("update %1 D set %2 = nullif(%3, 0)%4 where %2 is "
                                         "distinct from nullif(%3, 0)%5")
                              .arg(tabela, colunaChave, coluna, empresaDaLinha,
                                   d.empresaDe ? QStringLiteral(" or %1 is null").arg(colunaEmpresa)
                                               : QString()));
                const QString empresa =
                    daEmpresaDoc ? QStringLiteral("D.") + colunaEmpresa : QStringLiteral("0");
                QSqlQuery q = c.query(
                    QStringLiteral("select D.%2, %3, count(*) from %1 D where D.%2 is not null%6 "
                                   "and not exists (select 1 from %4 P where P.ID = D.%2%5) "
                                   "group by 1, 2 order by 1, 2")
                        .arg(tabela, colunaChave, empresa, cadastro,
                             daEmpresaDoc ? QStringLiteral(" and P.ID_EMPRESA = ") + empresa
                                          : QString(),
                             daEmpresaDoc ? QStringLiteral(" and %1 is not null").arg(empresa)
                                          : QString()));
                QStringList sem;
                while (q.next()) {
                    const QString quem =
                        daEmpresaDoc ? QStringLiteral("do cliente %1 (empresa %2)")
                                           .arg(q.value(0).toInt())
                                           .arg(q.value(1).toInt())
                                     : QStringLiteral("do fornecedor %1").arg(q.value(0).toInt());
                    sem << QStringLiteral("%1 %2, que não está no cadastro: %3.")
                               .arg(QString::fromUtf8(d.varios), quem)
                               .arg(q.value(2).toLongLong());
                }
                if (!sem.isEmpty()) {
                    for (QString &l : sem)
                        l[0] = l[0].toUpper();
                    documentsWithoutParty() << sem;
                    continue;
                }
                // The registry's own parts go with the party.
                c.execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3%4) "
                                         "REFERENCES %5 (ID%6)%7")
                              .arg(tabela, chave, colunaChave,
                                   daEmpresaDoc ? QStringLiteral(", ") + colunaEmpresa : QString(),
                                   cadastro,
                                   daEmpresaDoc ? QStringLiteral(", ID_EMPRESA") : QString(),
                                   d.vinculo == Vinculo::Acompanha
                                       ? QStringLiteral(" ON DELETE CASCADE")
                                       : QString()));
                SchemaVersion::setStepWaiting(chave, false);
            } catch (const std::exception &e) {
                Upgrade::stopOnLostDatabase(e);
            }
        }
    }
    Upgrade::Catalogue::reset();
}

QStringList documentosSemCadastro()
{
    return std::exchange(documentsWithoutParty(), {});
}

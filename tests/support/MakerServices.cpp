/*
 * Adds the maker's service tables to the database that the base class has already created and
 * fills them with rows for a test. The inserts go through database(), the same database the vendor
 * connection was pointed at, so what a method writes can be read through that connection. Ids come
 * from the caller, except for the installation's customer row, the generated IBPT rows and the
 * auto-numbered versions.
 */
#include "MakerServices.h"

#include <QStringList>

MakerServices::MakerServices(bool hashSha256Column)
{
    MariaDbDatabase &db = database();
    // %1 becomes either the digest column's definition or nothing, which gives a table with or
    // without HASH_SHA256.
    db.execute(QStringLiteral("create table ATUALIZA_KORVA (ID integer not null auto_increment "
                              "primary key, NOME varchar(50) not null, VERSAO varchar(20) not null,"
                              " EXECUTAR_REESTRUTURA char(1) not null default 'N'%1)")
                   .arg(hashSha256Column ? QStringLiteral(", HASH_SHA256 varchar(64)") : QString()));
    // No primary key here, unlike the other tables: rows that share an id, for instance with
    // different EX values, are accepted.
    db.execute(QStringLiteral(
        "create table FISCO_IBPT (id integer not null, EX integer not null, TABELA integer not null,"
        " DESCRICAO text, ALIQ_NACIONAL decimal(20,2), ALIQ_IMPORTADO decimal(20,2),"
        " NACIONAL_FEDERAL decimal(20,2), IMPORTADO_FEDERAL decimal(20,2), ESTADUAL decimal(20,2),"
        " MUNICIPAL decimal(20,2), VERSAO varchar(20), CHAVE varchar(20), DATA_ALT date)"));
    db.execute(QStringLiteral(
        "create table MUNICIPIO_KORVA (ID integer not null primary key, CD_FEDERAL integer,"
        " CD_ESTADUAL integer, CD_PREVIDENCIA integer, CD_ZONAFRANCA integer, NOME varchar(40),"
        " UF char(2), NOMEACENTUADO varchar(40))"));
    db.execute(QStringLiteral("create table PRODUTO_NCM_SH (id integer not null primary key,"
                              " NCM_SH varchar(10) not null, DESCRICAO varchar(250))"));
}

void MakerServices::aVersion(const QString &versao, const QString &executarReestrutura,
                             const QString &hashSha256, const QString &nome)
{
    // The test is for a null string, not an empty one: QString() leaves HASH_SHA256 out of the
    // statement, which is the form that also fits a table made without that column, while an empty
    // but non-null string is written as a value.
    if (hashSha256.isNull())
        database().execute(QStringLiteral("insert into ATUALIZA_KORVA (NOME, VERSAO, "
                                          "EXECUTAR_REESTRUTURA) values (:pa0, :pa1, :pa2)"),
                           {nome, versao, executarReestrutura});
    else
        database().execute(QStringLiteral("insert into ATUALIZA_KORVA (NOME, VERSAO, "
                                          "EXECUTAR_REESTRUTURA, HASH_SHA256) values "
                                          "(:pa0, :pa1, :pa2, :pa3)"),
                           {nome, versao, executarReestrutura, hashSha256});
}

void MakerServices::theInstallation(const QString &cnpj, const QString &versao,
                                    const QString &rodarReestrutura)
{
    // The row always takes ID 1, so this can be called once per database and not together with
    // another customer of id 1. aCustomer writes 'N' to RODAR_REESTRUTURA, hence the update that
    // follows.
    aCustomer(1, cnpj, QStringLiteral("127.0.0.1"), versao);
    database().execute(QStringLiteral("update CLIENTES_KORVA set RODAR_REESTRUTURA = :pa0 "
                                      "where ID = 1"),
                       {rodarReestrutura});
}

// The remaining rates derive from aliquota: 10 gives 10 for both national columns, 20 for both
// import columns, 5 for ESTADUAL and 0 for MUNICIPAL. DATA_ALT stays null.
void MakerServices::anIbptRow(int id, int ex, int tabela, const QString &descricao,
                              double aliquota, const QString &versao, const QString &chave)
{
    database().execute(QStringLiteral(
                           "insert into FISCO_IBPT (id, EX, TABELA, DESCRICAO, ALIQ_NACIONAL,"
                           " ALIQ_IMPORTADO, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL,"
                           " MUNICIPAL, VERSAO, CHAVE) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5,"
                           " :pa4, :pa5, :pa6, :pa7, :pa8, :pa9)"),
                       {id, ex, tabela, descricao, aliquota, aliquota + 10, aliquota / 2, 0.0,
                        versao, chave});
}

void MakerServices::manyIbptRows(int rows)
{
    // first is the opening id of a batch: 2500 rows go out as 1 to 1000, 1001 to 2000 and 2001 to
    // 2500. With zero rows no statement runs, so an empty VALUES list is never sent.
    for (int first = 1; first <= rows; first += 1000) {
        QStringList values;
        // The second condition cuts the last batch short; a single arg(id) fills both %1 marks,
        // the id and the description.
        for (int id = first; id < first + 1000 && id <= rows; ++id)
            values << QStringLiteral("(%1, 0, 0, 'PRODUTO %1', 13.45, 23.45, 13.45, 23.45, 18,"
                                     " 0, '23.1.B', 'A1B2C3')")
                          .arg(id);
        database().execute(QStringLiteral("insert into FISCO_IBPT (id, EX, TABELA, DESCRICAO,"
                                          " ALIQ_NACIONAL, ALIQ_IMPORTADO, NACIONAL_FEDERAL,"
                                          " IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO, CHAVE)"
                                          " values ")
                           + values.join(','));
    }
}

void MakerServices::aMakerMunicipality(int id, const QString &nome, const QString &uf,
                                       int cdFederal)
{
    // CD_ESTADUAL is the federal code without its leading digits: 3550308 % 100000 gives 50308.
    // NOME holds the name in capitals with its accents kept, NOMEACENTUADO the name as given.
    database().execute(QStringLiteral("insert into MUNICIPIO_KORVA (ID, CD_FEDERAL, CD_ESTADUAL,"
                                      " CD_PREVIDENCIA, CD_ZONAFRANCA, NOME, UF, NOMEACENTUADO)"
                                      " values (:pa0, :pa1, :pa2, :pa3, 0, :pa4, :pa5, :pa6)"),
                       {id, cdFederal, cdFederal % 100000, cdFederal, nome.toUpper(), uf, nome});
}

void MakerServices::aMakerNcm(int id, const QString &ncm, const QString &descricao)
{
    // id is the primary key, but NCM_SH has no unique constraint, so one code may be entered under
    // several ids.
    database().execute(QStringLiteral("insert into PRODUTO_NCM_SH (id, NCM_SH, DESCRICAO) values"
                                      " (:pa0, :pa1, :pa2)"),
                       {id, ncm, descricao});
}

/*
 * Builds a throwaway database with customer and municipality tables and turns the shared vendor
 * connection towards it, so code that queries through that connection finds the rows a test
 * inserts here. The insert methods write through m_database, a separate connection to the same
 * database.
 */
#include "MakerDatabase.h"

#include "data/ServerConnections.h"

MakerDatabase::MakerDatabase()
{
    m_database.execute(QStringLiteral(
        "create table CLIENTES_KORVA (ID integer not null primary key, NOME varchar(100) not null,"
        " RAZAO varchar(100) not null, ENDERECO varchar(100) not null default '',"
        " NUMERO varchar(10) not null default '', BAIRRO varchar(50) not null default '',"
        " ID_MUNICIPIO integer not null default 0, CEP varchar(10) not null default '',"
        " UF varchar(2) not null default '', FONE1 varchar(18) not null default '',"
        " FONE2 varchar(18), CELULAR1 varchar(18), CELULAR2 varchar(18), EMAIL varchar(100),"
        " CPF varchar(14), RG varchar(13), CNPJ varchar(18), IE varchar(14),"
        " ATIVO char(1) not null default 'S', VERSAO varchar(20), RODAR_REESTRUTURA varchar(1),"
        " IP_DNS_SERVER_EXTERNO varchar(100))"));
    m_database.execute(QStringLiteral(
        "create table MUNICIPIO (ID integer not null primary key, CD_FEDERAL integer,"
        " CD_ESTADUAL integer, CD_PREVIDENCIA integer, CD_ZONAFRANCA integer, NOME varchar(40),"
        " UF char(2), NOMEACENTUADO varchar(40))"));
    // Closed before its parameters change, so that a session opened with the earlier ones is not
    // carried over.
    serverConnections().ConexaoMySql->close();
    serverConnections().ConexaoMySql->setParams(m_database.params());
}

// The list fills :pa0 to :pa4 in order, and :pa1 serves both NOME and RAZAO: id 7 gives "CLIENTE
// 7" in both. ID is the primary key, so an id can be used once per database.
void MakerDatabase::aCustomer(int id, const QString &cnpj, const QString &host,
                              const QString &versao)
{
    m_database.execute(QStringLiteral("insert into CLIENTES_KORVA (ID, NOME, RAZAO, CNPJ, VERSAO,"
                                      " RODAR_REESTRUTURA, IP_DNS_SERVER_EXTERNO)"
                                      " values (:pa0, :pa1, :pa1, :pa2, :pa3, 'N', :pa4)"),
                       {id, QStringLiteral("CLIENTE %1").arg(id), cnpj, versao, host});
}

// The same name goes to NOME and NOMEACENTUADO; the codes not listed stay null.
void MakerDatabase::aMunicipality(int id, int cdPrevidencia, const QString &nome, const QString &uf)
{
    m_database.execute(QStringLiteral("insert into MUNICIPIO (ID, CD_PREVIDENCIA, NOME,"
                                      " NOMEACENTUADO, UF) values (:pa0, :pa1, :pa2, :pa2, :pa3)"),
                       {id, cdPrevidencia, nome, uf});
}

#pragma once

#include "MakerDatabase.h"

#include <QString>

// The maker's database with the tables of its services besides the customers: the versions
// it offers (ATUALIZA_KORVA, with the digest of each version's archive), the IBPT tax-burden
// table, its municipalities and its NCM codes.
class MakerServices : public MakerDatabase
{
public:
    // hashSha256Column: whether ATUALIZA_KORVA has the digest column at all.
    explicit MakerServices(bool hashSha256Column = true);

    void aVersion(const QString &versao, const QString &executarReestrutura = QStringLiteral("N"),
                  const QString &hashSha256 = QString(),
                  const QString &nome = QStringLiteral("KORVA"));
    // The installation's customer row: the version it is to install and whether that version
    // asks for the schema upgrade.
    void theInstallation(const QString &cnpj, const QString &versao,
                         const QString &rodarReestrutura = QStringLiteral("N"));
    void anIbptRow(int id, int ex, int tabela, const QString &descricao, double aliquota,
                   const QString &versao = QStringLiteral("23.1.B"),
                   const QString &chave = QStringLiteral("A1B2C3"));
    // `rows` rows of IBPT codes 1, 2, ... in one statement per thousand rows.
    void manyIbptRows(int rows);
    void aMakerMunicipality(int id, const QString &nome, const QString &uf, int cdFederal);
    void aMakerNcm(int id, const QString &ncm, const QString &descricao);
};

// Upgrade pieces that belong to no single area: the placeholder rows that other rows point to
// when they have no real partner, the local version key, and the restart of a generator.
#include "data/InstallationSettings.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>

using Upgrade::run;

void ReestruturarRegistrosPadrao()
{
    run({"INSERT INTO TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, CEP, UF, CPF, CNPJ, "
         "INSMUNICIPAL, DTCADASTRO, DATA_ALT, INSESTADUAL) VALUES (0, 'TRANSPORTADORA VERIFICAR', "
         "'TRANSPORTADORA VERIFICAR', 4766, '17800-000', 'SP', '000.000.000-00', '00.000.000/0000-00', "
         "' ', '2012-01-10', '2012-01-10 09:55:39', 'ISENTA')",
         "INSERT INTO PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) VALUES (0, 'MASTER', "
         "'ACESSO TOTAL AO SISTEMA', '2013-09-30')"});
    // MASTER starts without a password (its owner sets one) unless the installation names the
    // digest of an initial one.
    ExecutarScript(QStringLiteral("INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, "
                                  "SENHA, ATIVO, DT_ALT, ADMINISTRADOR, IND_AUTORIZACAO) VALUES (0, 1, 0, "
                                  "'MASTER KORVA', 'MASTER', %1, 'S', '2013-09-30', 'S', 'S')")
                       .arg(QuotedStr(InstallationSettings::masterPasswordDigest())),
                   Upgrade::mainConnection());
    run({"INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'DOC. PROMISSÓRIA')",
         "INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (2, 'DOC. DUPLICATA')",
         "INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (3, 'DOC. CHEQUE A VISTA')",
         "INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (4, 'DOC. CHEQUE PRÉ')",
         "INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (0, 'Normal')",
         "INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, MOEDA, DINHEIRO, CHEQUE_AVISTA, "
         "SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, "
         "FECHADO) VALUES (0, 1, 1, '2000-01-01', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'S')",
         "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, "
         "VALOR_DEBITO) VALUES (0, 1, 0, 0, 'Não Movimenta Caixa', 0, 0)",
         "INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, "
         "VENCIMENTO, NOMINAL_A) VALUES (0, 1, 1, 1, 0, '1899-12-31', '1899-12-31', 'NOMINAL PADRÃO')",
         "INSERT INTO EMPRESAS_SMS (ID, NOME) VALUES (1, 'TWW')",
         "INSERT INTO EMPRESAS_SMS (ID, NOME) VALUES (2, 'SMS DIGITAL')",
         "INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (0, 0, 'BANCO PADRÃO')",
         "INSERT INTO BANCO_CONTA (ID, ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA) VALUES (0, 0, '000', '000', "
         "'CORRENTISTA PADRÃO')",
         "INSERT INTO CHEQUE_TALAO (ID, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) VALUES (0, 0, 0, 0)",
         // Takes effect where the first attempt failed.
         "INSERT INTO CHEQUE_INTERNO (ID, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, NOMINAL_A, EMISSAO, "
         "VENCIMENTO) VALUES (0, 0, 1, 0, 'NOMINAL PADRÃO', '1899-12-31', '1899-12-31')",
         "INSERT INTO CHEQUE_EXTERNO (ID, ID_BANCO, ID_CLIENTE, ID_USUARIO, AGENCIA, NUM_CONTA, CORRENTISTA, "
         "CPF, CNPJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, AVALISTA_TERCEIRO) VALUES (0, 0, 0, 1, "
         "'000', '000000', 'CORRENTISTA PADRÃO', '000.000.000-00', '00.000.000/0000-00', 0, '1899-12-31', "
         "'1899-12-31', 0, 'NOMINAL PADRÃO', 'AVALISTA PADRÃO')",
         "ALTER TABLE EMPRESA ADD PIS DECIMAL(18,6), ADD COFINS DECIMAL(18,6)"});

    // The seeded document types hold keys 1 to 4: the first type a user registers must get a
    // key after them (a generator already further on stays where it is).
    SqlConnection *conexao = Upgrade::mainConnection();
    try {
        const qint64 maximo =
            conexao->value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM TIPODOCUMENTO")).toLongLong();
        const qint64 atual =
            conexao->value(QStringLiteral("SELECT GEN_ID(GEN_TIPODOCUMENTO_ID, 0) FROM RDB$DATABASE"))
                .toLongLong();
        if (atual < maximo)
            ReiniciarGenerator(QStringLiteral("GEN_TIPODOCUMENTO_ID"), maximo, conexao);
    } catch (const Error &e) {
        Upgrade::stopOnLostDatabase(e);
    }
}

void AtualizarNumeroVersaoLocal()
{
    const QString file = ProgramFolder::path() + "ConfigCaminhos.ini";
    if (IniFile::read(file, QStringLiteral("VersaoKORVA"), QStringLiteral("Numero")).trimmed().isEmpty())
        IniFile::write(file, QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QStringLiteral("2.0.0.0"));
}

bool ReiniciarGenerator(const QString &generator, qint64 valor, SqlConnection *conexao)
{
    bool ok = false;
    {
        WaitCursor wait(Qt::BusyCursor);
        try {
            conexao->execute(QStringLiteral(" ALTER SEQUENCE %1 RESTART WITH %2").arg(generator).arg(valor));
            ok = true;
        } catch (const Error &e) {
            Upgrade::stopOnLostDatabase(e);
            Messages::bringApplicationToFront();
        }
    }
    QCoreApplication::processEvents();
    return ok;
}

void keepGeneratorAboveKeys(const QString &generator, const QString &table, qint64 floor)
{
    SqlConnection *c = Upgrade::mainConnection();
    qint64 current = 0;
    try {
        current = c->value(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator))
                      .toLongLong();
    } catch (const Error &e) {
        Upgrade::stopOnLostDatabase(e);
        return; // no generator: its creation failed and there is nothing to move
    }
    // Only keys above the generator can ask for it to move: they are read from there on through
    // the key's index, where the whole table's highest key would read every row (seconds over
    // a shop's big tables, on every upgrade). A key that is no number is read the old way.
    qint64 highest = floor;
    bool read = false;
    try {
        const QVariant above = c->value(
            QStringLiteral("SELECT MAX(ID) FROM %1 WHERE ID > :pa0").arg(table), {current});
        bool number = true;
        if (!above.isNull() && above.isValid())
            highest = qMax(highest, above.toLongLong(&number));
        read = number;
    } catch (const Error &e) {
        Upgrade::stopOnLostDatabase(e);
    }
    if (!read)
        highest = qMax<qint64>(floor, RetornarMaximo(table, QStringLiteral("ID"), c));
    if (current < highest)
        ReiniciarGenerator(generator, highest, c);
}

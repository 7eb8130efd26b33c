/*
 * Seeds the rows and the ini file that the collection screens work from, and installs a handler
 * that plays the user in the account look-up. SetUp runs in dependency order: the base fixture,
 * the city, the company and customer that refer to it, the banks, then the accounts that refer to
 * the banks. A test steers the look-up through `conta`, reads what it offered in
 * `listadoNaConsulta` and finds the remittances under `remessas`. The receivable helpers take the
 * base fixture's row and then move it to the open or the issued state.
 */
#pragma once

#include "ReceivablesFixture.h"

#include "data/FinanceLookups.h"
#include "platform/os/IniFile.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "support/LookupInput.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>

// A bank collection test: the receivables company with a valid CNPJ and address, Bradesco
// (237) account 5 on CNAB 400 at nosso número 10 and Santander account 6 (351)
// on CNAB 240, the remittance and return folders of ConfigCaminhos.ini in the test folder,
// and the bank-account lookup answered with `conta`.
class BankCollectionTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        // Must come first: the updates below change rows with ID 1 that have to exist already, and
        // an update that matches no row changes nothing and raises no error.
        ReceivablesTest::SetUp();
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, "
                     "CD_PREVIDENCIA) values (3550308, 'SAO PAULO', 'SÃO PAULO', 'SP', 3550308)");
        db().execute("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'LOJA EXEMPLO "
                     "LTDA', ENDERECO = 'RUA A', ENDERECONUM = '10', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000', UF = 'SP', ID_MUNICIPIO = 3550308, FONE1 = '1133334444' "
                     "where ID = 1");
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '20', BAIRRO = 'SE', "
                     "CEP = '01002-000', UF = 'SP', PF_PJ = 'F', CPF = '123.456.789-09', "
                     "ID_MUNICIPIO = 3550308 where ID = 1");
        bank(237, "BRADESCO");
        bank(351, "SANTANDER");
        anAccount(5, 237, "C400", "1234", "12345");
        anAccount(6, 351, "C240", "4321", "54321");
        // This only composes the path and creates no folder.
        remessas = m_dir.filePath("remessa");
        IniFile ini(m_dir.filePath("ConfigCaminhos.ini"));
        ini.writeString("Cobranca", "DIR_REMESSA", remessas);
        ini.writeString("Cobranca", "DIR_RETORNO", m_dir.path());
        // A fatal failure in SetUp keeps the test body from running, so no test works with unsaved
        // folders.
        ASSERT_TRUE(ini.save());
        // The handler reads `conta` when the dialog opens, not now, so a test can still change it
        // after SetUp.
        onScreenDialog = [this](QDialog *d) {
            if (auto *c = qobject_cast<TfConsultaContaCorrente *>(d)) {
                showWindow(c);
                // What the look-up lists when it opens: bank, agency and account.
                screenshotIfAsked(c, "ConsultaContaCorrente");
                // Cleared at each opening, so the list holds the rows of the latest look-up only.
                listadoNaConsulta.clear();
                const QAbstractItemModel *m = c->Grid->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    listadoNaConsulta << m->index(r, 0).data().toString() + "|"
                                             + m->index(r, 2).data().toString();
                // The rows are already recorded here, so a test can cancel the look-up and still
                // inspect what it listed.
                if (conta == 0)
                    return int(QDialog::Rejected);
                // The account found by its number, the whole number ("igual": one number may
                // hold another), and taken.
                UserInput::choose(c->cboxTipoConsulta, 0);
                // The search text is read from the table: with `conta` at 5 it is "12345".
                return UserInput::searchAndPick(c, account(conta, "NUM_CONTA").toString());
            }
            return int(QDialog::Rejected);
        };
    }

    void bank(int codigo, const QString &nome)
    {
        // The bank's number serves as its ID too; as a code it is padded to three digits, so 1
        // would become "001".
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa1, :pa2)",
                     {codigo, QString::number(codigo).rightJustified(3, '0'), nome});
    }

    void anAccount(int id, int idBanco, const QString &cnab, const QString &agencia,
                   const QString &numero)
    {
        // The parameters go by number, not by position in the text: `cnab` is :pa2 although agency
        // and account number appear before it. Both accounts share the fixed terms, and
        // ULTIMA_REMESSA starts as null.
        db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                     "AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CORRENTISTA, "
                     "CODIGO_CEDENTE, CONVENIO, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, "
                     "MENS_LOCAL_PAGTO, VALOR_MORA_JUROS, VALOR_DESCONTO, VALOR_ABATIMENTO, "
                     "VALOR_MULTA, DIAS_MORA_JUROS, DIAS_DESCONTO, DIAS_ABATIMENTO, PROTESTAR_APOS, "
                     "RESPONSAVEL_EMISSAO_BOLETO, TIPO_CARTEIRA, ULTIMO_NOSSO_NUMERO, "
                     "ULTIMA_REMESSA, MENSAGEM_INSTRUCOES, INSTRUCAO_1, INSTRUCAO_2, "
                     "ID_TIPO_PGTO_COBRANCA) values (:pa0, :pa1, 1, 2, 'C', :pa3, 5, :pa4, 6, "
                     "'LOJA', '4567890', '1234567', '09', :pa2, 'DM', 'Não', "
                     "'PAGAVEL EM QUALQUER BANCO', 0.50, 1.00, 0, 2, 1, 5, 0, 0, 0, 1, 10, null, "
                     "'NAO RECEBER APOS 30 DIAS', ' 8', '123', 1)",
                     {id, idBanco, cnab, agencia, numero});
    }

    // An open receivable of customer 1 not yet issued as a boleto.
    void anOpenReceivable(int id, double valor, const QDate &vencimento)
    {
        aReceivable(id, valor, vencimento);
        // The document number follows the ID, so receivable 7 becomes DOC-7.
        db().execute("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'N', NUM_DOCUMENTO = :pa1 "
                     "where ID = :pa0",
                     {id, QStringLiteral("DOC-%1").arg(id)});
    }

    // A receivable already issued on an account under a nosso número.
    void anIssuedReceivable(int id, double valor, const QDate &vencimento, int idConta,
                            const QString &nossoNumero)
    {
        aReceivable(id, valor, vencimento);
        db().execute("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', ID_BANCO_CONTA = :pa1, "
                     "NOSSONUMERO = :pa2 where ID = :pa0",
                     {id, idConta, nossoNumero});
    }

    QVariant account(int id, const QString &column)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text; pass a
        // literal column name.
        return scalar("select " + column + " from BANCO_CONTA where ID = :pa0", {id});
    }

    // Subfolders are left out, and a folder that does not exist yet gives an empty list.
    QStringList remittanceFiles() const { return QDir(remessas).entryList(QDir::Files); }

    int conta = 5;
    QString remessas;
    QStringList listadoNaConsulta;
};

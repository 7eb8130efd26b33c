// A customer or supplier with documents is never deleted: the registries' F3 refuses and says
// what holds the party, and the database refuses whatever path deletes it or writes a
// document for one that is gone. A party with nothing, or a customer whose credit is used up,
// goes.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/CadFornecedor.h"
#include "core/PartyLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "data/ReferenceLookups.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

const QString kAtivo =
    QStringLiteral("\nPara que não seja mais usado, desmarque \"Cliente Ativo\" no cadastro.");

class PartyDeletionTest : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        makeAdministrator();
        aCustomer(2, 1, "CLIENTE DOIS", 1);
        aSupplier(2, "FORNECEDOR DOIS", 9001, 901);
    }

    // F3 on the party listed by its code, as a clerk deletes it, Yes to the question.
    template <typename Tela>
    void deleteFromRegistry(Tela &form, const char *acao, int id)
    {
        openScreen(form, QString::fromLatin1(acao));
        UserInput::choose(form.cbxCampos, "Código");
        UserInput::choose(form.cboxTipoConsulta, "igual");
        UserInput::type(form.edtPesquisa, QString::number(id));
        UserInput::clickOn(form.bbLocalizar);
        messages->clear();
        messages->answerYes();
        press(form, Qt::Key_F3);
    }

    // `n` open receivables of `valor` of customer 2, from key 1000 on, due in May.
    void receivables(int n, double valor)
    {
        db().execute(QStringLiteral(
                         "execute block as declare i integer = 0; begin while (i < %1) do begin "
                         "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, "
                         "ID_VENDEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                         "DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
                         "TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, "
                         "NUM_DOCUMENTO) values (1000 + :i, 1, 2, 1, 1, 0, 7, 'M', 0, 1, 1, "
                         "'2026-04-01', '2026-05-10', %2, 0, 0, 0, 0, 0, 0, 0, 'DOC'); i = i + "
                         "1; end end")
                         .arg(n)
                         .arg(valor, 0, 'f', 2));
    }
    // `n` open payables of `valor` of supplier 2, from key 1000 on.
    void payables(int n, double valor)
    {
        for (int i = 0; i < n; ++i)
            aPayable(1000 + i, valor, QDate(2026, 5, 10), 2);
    }
    void credit(double dado, double usado)
    {
        db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                     "VALOR_HAVER_USADO) values (2, 1, :pa0, :pa1)",
                     {dado, usado});
    }
    void aSale(int id, int cliente)
    {
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALLIQUIDO) "
                     "values (:pa0, 1, :pa1, 1, 1, 1, '5.102', 7, 0, '2026-04-20', '10:00:00', "
                     "50)",
                     {id, cliente});
    }
    void aCheque(int id, int cliente)
    {
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                     "CORRENTISTA, CPF, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, PF_PJ, "
                     "ID_VENDEDOR, NUM_NOTA) values (:pa0, 1, 0, :pa1, 7, 'ANA', "
                     "'111.111.111-11', 77, '2026-04-20', '2026-05-20', 250, 'F', 1, 0)",
                     {id, cliente});
    }
    void aNota(int id, int fornecedor)
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
                     "HORA_ENTRADA_SAIDA, TIPO_OPERACAO, NUMERO, SERIE) values (:pa0, 1, :pa1, "
                     "'1.102', 0, 7, '2026-04-20', '2026-04-20', '10:00:00', 'E', '000000012', "
                     "'001')",
                     {id, fornecedor});
    }

    QStringList everything()
    {
        return moneyTables()
               + tableRows({QStringLiteral("CLIENTE"), QStringLiteral("FORNECEDOR"),
                            QStringLiteral("CUPOMFISCAL"), QStringLiteral("NOTAFISCAL")});
    }
};

} // namespace

// Customer 2 with what it holds, deleted with F3 from the customer registry: refused with
// what holds it, and every table as before; with nothing left to hold it, it goes.
TEST_F(PartyDeletionTest, TheCustomerRegistryDeletesOnlyACustomerWithoutDocuments)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> documentos;
        QString recusa; // empty: deleted
    };
    const Caso casos[] = {
        // 640 x 100,00 = 64.000,00 open, and a credit of 75,00 left of 100,00 given.
        {"receivables and credit",
         [this] {
             receivables(640, 100);
             credit(100, 25);
         },
         "Atenção...\nEste cliente não pode ser excluído: ele tem 640 lançamentos a receber e "
         "crédito de R$ 75,00." + kAtivo},
        {"a sale", [this] { aSale(30, 2); },
         "Atenção...\nEste cliente não pode ser excluído: ele tem 1 venda." + kAtivo},
        {"two cheques",
         [this] {
             aCheque(31, 2);
             aCheque(32, 2);
         },
         "Atenção...\nEste cliente não pode ser excluído: ele tem 2 cheques." + kAtivo},
        {"only credit", [this] { credit(75, 0); },
         "Atenção...\nEste cliente não pode ser excluído: ele tem crédito de R$ 75,00." + kAtivo},
        {"a receivable, a sale, a cheque and credit",
         [this] {
             receivables(1, 80);
             aSale(30, 2);
             aCheque(31, 2);
             credit(10, 0);
         },
         "Atenção...\nEste cliente não pode ser excluído: ele tem 1 lançamento a receber, 1 "
         "venda, 1 cheque e crédito de R$ 10,00." + kAtivo},
        // Credit given and used up: it held nothing, and its row goes with the customer.
        {"credit used up", [this] { credit(40, 40); }, QString()},
        {"nothing", [] {}, QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        db().execute("delete from CLIENTE_TROCA_HAVER");
        db().execute("delete from LANCAMENTO_A_RECEBER where ID_CLIENTE = 2");
        db().execute("delete from CUPOMFISCAL");
        db().execute("delete from CHEQUE_EXTERNO where ID > 0");
        if (count("CLIENTE", "ID = 2") == 0)
            aCustomer(2, 1, "CLIENTE DOIS", 1);
        caso.documentos();
        const QStringList antes = everything();
        TfCadClienteDizimista form;
        deleteFromRegistry(form, "ac_cliente", 2);
        if (caso.recusa.isEmpty()) {
            EXPECT_EQ(count("CLIENTE", "ID = 2"), 0);
            EXPECT_EQ(count("CLIENTE_TROCA_HAVER"), 0);
            EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
            continue;
        }
        EXPECT_EQ(messages->texts(), QStringList{caso.recusa});
        EXPECT_EQ(count("CLIENTE", "ID = 2"), 1);
        EXPECT_EQ(everything(), antes);
    }
}

// Supplier 2 deleted with F3 from the supplier registry: 40 open payables of 100,00
// (4.000,00), or a nota, keep it; nothing lets it go.
TEST_F(PartyDeletionTest, TheSupplierRegistryDeletesOnlyASupplierWithoutDocuments)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> documentos;
        QString recusa;
    };
    const Caso casos[] = {
        {"payables", [this] { payables(40, 100); },
         "Atenção...\nEste fornecedor não pode ser excluído: ele tem 40 lançamentos a pagar."},
        {"a nota", [this] { aNota(40, 2); },
         "Atenção...\nEste fornecedor não pode ser excluído: ele tem 1 nota fiscal."},
        {"nothing", [] {}, QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        db().execute("delete from LANCAMENTO_A_PAGAR where ID_FORNECEDOR = 2");
        db().execute("delete from NOTAFISCAL");
        caso.documentos();
        EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(VALOR), 0) from LANCAMENTO_A_PAGAR where "
                                "ID_FORNECEDOR = 2")
                             .toDouble(),
                         caso.recusa.contains("40 lançamentos") ? 4000.00 : 0.0);
        const QStringList antes = everything();
        TfCadFornecedor form;
        deleteFromRegistry(form, "ac_cad_fornecedor", 2);
        if (caso.recusa.isEmpty()) {
            EXPECT_EQ(count("FORNECEDOR", "ID = 2"), 0);
            EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
            continue;
        }
        EXPECT_EQ(messages->texts(), QStringList{caso.recusa});
        EXPECT_EQ(count("FORNECEDOR", "ID = 2"), 1);
        EXPECT_EQ(everything(), antes);
    }
}

// Any other path that deletes a party, or writes a document for one that is not in the
// registry, meets the database: each kind of document keeps its party, and none can name a
// party that is gone. A document of no party (0, a counter sale without a customer) is one.
TEST_F(PartyDeletionTest, TheDatabaseKeepsEveryDocumentsParty)
{
    struct Caso
    {
        const char *nome;
        std::function<void(int party)> documento;
        const char *parte; // CLIENTE or FORNECEDOR
        const char *nomeDoDocumento;
    };
    const Caso casos[] = {
        {"receivable", [this](int c) {
             db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = :pa0 where ID = 1000",
                            {c});
         },
         "CLIENTE", "lançamentos a receber"},
        {"sale", [this](int c) { aSale(30, c); }, "CLIENTE", "vendas"},
        {"cheque", [this](int c) { aCheque(31, c); }, "CLIENTE", "cheques"},
        {"credit",
         [this](int c) {
             db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, "
                            "VALOR_HAVER, VALOR_HAVER_USADO) values (:pa0, 1, 5, 0)",
                            {c});
         },
         "CLIENTE", "créditos"},
        {"payable",
         [this](int f) { aPayable(1001, 10, QDate(2026, 5, 10), f); },
         "FORNECEDOR", "lançamentos a pagar"},
        {"nota", [this](int f) { aNota(40, f); }, "FORNECEDOR",
         "notas fiscais"},
    };
    receivables(1, 10);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const bool cliente = QLatin1String(caso.parte) == QLatin1String("CLIENTE");
        const QString apagar = cliente
                                   ? QStringLiteral("delete from CLIENTE where ID = 2 and ID_EMPRESA = 1")
                                   : QStringLiteral("delete from FORNECEDOR where ID = 2");
        caso.documento(2);
        try {
            db().execute(apagar);
            ADD_FAILURE() << "the party with the document was deleted";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Há %1 que dependem deste registro")
                                                   .arg(QString::fromUtf8(caso.nomeDoDocumento))))
                << e.message().toStdString();
        }
        EXPECT_EQ(count(caso.parte, "ID = 2"), 1);
        // Moved onto a party that does not exist: refused; onto no party (0): taken.
        db().execute("delete from CUPOMFISCAL");
        db().execute("delete from CHEQUE_EXTERNO where ID > 0");
        db().execute("delete from CLIENTE_TROCA_HAVER");
        db().execute("delete from NOTAFISCAL");
        db().execute("delete from LANCAMENTO_A_PAGAR where ID = 1001");
        EXPECT_THROW(caso.documento(99), DatabaseError);
        EXPECT_NO_THROW(caso.documento(0));
        db().execute("delete from CUPOMFISCAL");
        db().execute("delete from CHEQUE_EXTERNO where ID > 0");
        db().execute("delete from CLIENTE_TROCA_HAVER");
        db().execute("delete from NOTAFISCAL");
        db().execute("delete from LANCAMENTO_A_PAGAR where ID = 1001");
        db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 1 where ID = 1000");
    }
    // With nothing left, both go; a credit used up goes with its customer.
    credit(20, 20);
    db().execute("delete from CLIENTE where ID = 2 and ID_EMPRESA = 1");
    db().execute("delete from FORNECEDOR where ID = 2");
    EXPECT_EQ(count("CLIENTE", "ID = 2") + count("FORNECEDOR", "ID = 2")
                  + count("CLIENTE_TROCA_HAVER"),
              0);
}

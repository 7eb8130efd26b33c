// Every kind of row that keeps a customer or a supplier, found from the database's catalogue
// (the foreign keys to the registries), holds the party against F3 in its registry: a party
// whose only document is one of them is refused, with the document named, and stays; the
// database refuses its delete from any other path too. A row that is a part of the party's
// own registry (a customer's children) goes with it.
#include "EveryRegistryFixture.h"
#include "support/UserInput.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/CadFornecedor.h"
#include "data/PartyDocuments.h"
#include "platform/data/SqlConnection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

using PartyDocuments::Documento;
using PartyDocuments::Parte;

class EveryPartyDocument : public EveryRegistryTest
{
protected:
    void SetUp() override
    {
        EveryRegistryTest::SetUp();
        makeAdministrator();
    }

    // The registry's F3 on the party listed by its code, Yes to the question.
    template <typename Tela>
    void excluir(const char *acao, int id)
    {
        Tela form;
        open(form, QString::fromLatin1(acao));
        UserInput::choose(form.cbxCampos, "Código");
        UserInput::choose(form.cboxTipoConsulta, "igual");
        UserInput::type(form.edtPesquisa, QString::number(id));
        UserInput::clickOn(form.bbLocalizar);
        messages->clear();
        messages->answerYes();
        press(form, Qt::Key_F3);
    }

    // The tables and columns with a key to the registry, and its delete rule.
    struct Chave
    {
        QString tabela, coluna, regra;
    };
    QList<Chave> chavesPara(const QString &cadastro)
    {
        QList<Chave> out;
        QSqlQuery q = db().query(
            QStringLiteral(
                "select trim(C.RDB$RELATION_NAME), trim(S.RDB$FIELD_NAME), trim(R.RDB$DELETE_RULE) "
                "from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = "
                "C.RDB$INDEX_NAME and S.RDB$FIELD_POSITION = 0 join RDB$REF_CONSTRAINTS R on "
                "R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME join RDB$RELATION_CONSTRAINTS U on "
                "U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ where U.RDB$RELATION_NAME = '%1' "
                "order by 1, 2")
                .arg(cadastro));
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        return out;
    }

    // A customer of company 1 or a supplier as the registries list them.
    void aParty(Parte parte, int id)
    {
        if (parte == Parte::Fornecedor) {
            if (!m_plano.isValid()) {
                insertRow(QStringLiteral("PLANO_CONTA"), {});
                m_plano = scalar(QStringLiteral("select min(ID) from PLANO_CONTA"));
            }
            db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, "
                         "RAZAOSOCIAL, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, "
                         "ID_PAIS, ID_MUNICIPIO, UF) values (:pa0, 0, :pa1, :pa1, 'J', 0, 0, :pa2, "
                         "1, (select min(ID) from MUNICIPIO where ID > 0), 'SP')",
                         {id, QStringLiteral("FORNECEDOR %1").arg(id),
                          m_plano});
            return;
        }
        if (count("VENDEDOR", "ID = 1 and ID_EMPRESA = 1") == 0)
            insertRow(QStringLiteral("VENDEDOR"), {{QStringLiteral("ID"), 1},
                                                   {QStringLiteral("ID_EMPRESA"), 1},
                                                   {QStringLiteral("NOME"), QStringLiteral("VENDEDOR")}});
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
                     "ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values (:pa0, 1, 1, "
                     ":pa1, -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)",
                     {id, QStringLiteral("CLIENTE %1").arg(id)});
    }

    QVariant m_plano; // the suppliers' account

    const Documento &documento(Parte parte, const Chave &k)
    {
        for (const Documento &d : PartyDocuments::documentos(parte)) {
            if (QLatin1String(d.tabela) == k.tabela && PartyDocuments::colunaDaChave(d) == k.coluna)
                return d;
        }
        throw std::runtime_error(qPrintable(k.tabela + QStringLiteral(" is not a document")));
    }
};

} // namespace

TEST_F(EveryPartyDocument, EachKindOfDocumentAloneHoldsItsCustomerAndItsSupplier)
{
    struct Lado
    {
        Parte parte;
        const char *cadastro;
        std::function<void(int id)> excluir;
        QString recusa; // %1: what holds it
    };
    const Lado lados[] = {
        {Parte::Cliente, "CLIENTE",
         [this](int id) { excluir<TfCadClienteDizimista>("ac_cliente", id); },
         QStringLiteral("Atenção...\nEste cliente não pode ser excluído: ele tem %1.\nPara que "
                        "não seja mais usado, desmarque \"Cliente Ativo\" no cadastro.")},
        {Parte::Fornecedor, "FORNECEDOR",
         [this](int id) { excluir<TfCadFornecedor>("ac_cad_fornecedor", id); },
         QStringLiteral("Atenção...\nEste fornecedor não pode ser excluído: ele tem %1.")},
    };
    int id = 500;
    for (const Lado &lado : lados) {
        const QList<Chave> chaves = chavesPara(QString::fromLatin1(lado.cadastro));
        ASSERT_FALSE(chaves.isEmpty());
        for (const Chave &k : chaves) {
            SCOPED_TRACE(k.tabela.toStdString() + "." + k.coluna.toStdString());
            const Documento &d = documento(lado.parte, k);
            ++id;
            const QString coluna = QString::fromLatin1(d.coluna);
            const QString daParte =
                lado.parte == Parte::Cliente ? QStringLiteral("ID = %1 and ID_EMPRESA = 1").arg(id)
                                             : QStringLiteral("ID = %1").arg(id);
            aParty(lado.parte, id);
            QVariantMap linha{{coluna, id}};
            const QList<Column> colunas = columnsOf(k.tabela);
            if (std::any_of(colunas.begin(), colunas.end(),
                            [](const Column &c) { return c.name == QLatin1String("ID_EMPRESA"); }))
                linha.insert(QStringLiteral("ID_EMPRESA"), 1);
            insertRow(k.tabela, linha);
            ASSERT_EQ(count(k.tabela, QStringLiteral("%1 = %2").arg(PartyDocuments::colunaDaChave(d)).arg(id)), 1);
            // A credit given keeps its customer while it has money left.
            if (k.tabela == QLatin1String("CLIENTE_TROCA_HAVER"))
                db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER = 10, VALOR_HAVER_USADO "
                             "= 0 where ID_CLIENTE = :pa0",
                             {id});

            lado.excluir(id);
            if (d.vinculo == PartyDocuments::Vinculo::Acompanha) {
                // The registry's own part goes with the party.
                EXPECT_EQ(count(QString::fromLatin1(lado.cadastro), daParte), 0);
                EXPECT_EQ(count(k.tabela, QStringLiteral("%1 = %2").arg(coluna).arg(id)), 0);
                continue;
            }
            const QString oQue = k.tabela == QLatin1String("CLIENTE_TROCA_HAVER")
                                     ? QStringLiteral("crédito de R$ 10,00")
                                     : QStringLiteral("1 ") + QString::fromUtf8(d.um);
            EXPECT_EQ(messages->texts(), QStringList{lado.recusa.arg(oQue)});
            EXPECT_EQ(count(QString::fromLatin1(lado.cadastro), daParte), 1);
            // Any other path meets the database.
            EXPECT_THROW(db().execute(QStringLiteral("delete from %1 where %2")
                                          .arg(QLatin1String(lado.cadastro), daParte)),
                         DatabaseError);
            EXPECT_EQ(count(QString::fromLatin1(lado.cadastro), daParte), 1);
        }
    }
}

// The supplier registry as a clerk drives it: a new supplier's defaults and checks, the
// documents, the search, the follow-ups, invoices and product turnover, and the payables tab.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "core/ScreenRights.h"

#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "support/CrmModules.h"
#include "support/Screenshots.h"

#include "customers/crm/CadAcompanhamentoFornecedor.h"
#include "core/PartyLookups.h"
#include "customers/registry/CadFornecedor.h"
#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"
#include "finance/accounts/payables/LancamentosAPagarBaixa.h"
#include "finance/accounts/payables/LancamentosAPagarCad.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "fiscal/invoicing/views/VisualizaItensNota.h"
#include "platform/ui/DataGrid.h"
#include "products/registry/ProductsReportsData.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// These must match the entries of cboxTipoConsulta letter for letter, since search() picks the
// kind of comparison by its text. The third kind used below, "igual", is written out where it is
// needed.
const QString kContem = "que contenha a(s) palavra(s)";
const QString kInicia = "que inicie com a(s) palavra(s)";

} // namespace

// The tests set up rows with SQL, drive a real TfCadFornecedor through clicks and keys, then check
// three places: the widgets, the shared client data sets and the tables. Dialogs that the form
// opens reach onScreenDialog, whose return value stands for the dialog's result. Message boxes are
// collected in messages, window texts in windowTexts and the last report in lastPreview. These
// lists keep growing, so a test that compares them exactly clears them just before the action it
// measures.
class SupplierRegistryTest : public PayablesTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the lines below write to the database and replace the dialog
        // handler, and both must come after whatever the base sets up.
        PayablesTest::SetUp();
        m_crm = std::make_unique<CrmModules>();
        // Suppliers saved through the form get ids from 100 on, clear of ids 1 to 3, which the
        // tests use as fixed values.
        db().execute("alter sequence GEN_FORNECEDOR_ID restart with 100");
        // Three tests lean on this row: one types the same CNPJ again and counts two owners, one
        // saves the supplier and needs the CEP check to pass, and one expects 2020-01-15 back. A
        // date so far in the past makes a save that stamps the current day show up.
        db().execute("update FORNECEDOR set CNPJ = '11.222.333/0001-81', CEP = '17800-000', "
                     "DTCADASTRO = '2020-01-15' where ID = 1");
        // The handler captures the fixture, not a value, so valorBaixa is read when a dialog opens
        // and a test may set it at any time before its click. Tests that expect other dialogs
        // assign their own handler, which replaces this one until the test ends.
        onScreenDialog = [this](QDialog *d) {
            if (auto *baixa = qobject_cast<TfLancamentosAPagarBaixa *>(d)) {
                showWindow(baixa);
                choose(baixa->dblTipoPagamento, "DINHEIRO");
                // With no amount given, the value that the dialog itself proposes is kept. Only
                // the partial payment of 40,00 sets one.
                if (!valorBaixa.isEmpty())
                    leave(baixa->Pagamento->DBEditAPagar, valorBaixa);
                UserInput::clickOn(baixa->bbGravar);
                // The dialog's own result is passed on instead of a fixed Accepted, so a save that
                // the dialog refuses is seen as refused by the form that opened it.
                return baixa->result();
            }
            // Dialogs other than the settlement go to the fixture's own answers, and one it has no
            // answer for counts as cancelled. No unexpected window can hold up the run.
            return answerSettlement(d).value_or(int(QDialog::Rejected));
        };
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the modules were made after the base was
        // ready, so they go while it still stands.
        m_crm.reset();
        PayablesTest::TearDown();
    }

    // The text is pasted into the statement as it comes, so callers pass complete SQL assignments
    // with their own quotes, several joined by commas. Columns that are not named keep what an
    // earlier call in the same test gave them.
    void settings(const QString &assignments)
    {
        db().execute("update CONFIGURACOES_GERAIS set " + assignments + " where ID_EMPRESA = 1");
        // An open data set would go on serving the row it had loaded. Closing it makes the next
        // reader fetch the changed settings, so call this before opening the form that should obey
        // them.
        DMClient->cdsConfiguracoesGerais->close();
    }

    void openRegistry(TfCadFornecedor &form)
    {
        // These lookups outlive a single form. They are closed so that the municipalities and
        // supplier types offered are the ones now in the database, not rows loaded earlier.
        DMClient->cdsMunicipio->close();
        partyLookups().cdsFornecedorTipo->close();
        openScreen(form, "ac_cad_fornecedor");
        form.resize(kPageArea);
    }

    // Runs one search the way a clerk does and returns the ids found as text. An empty result
    // gives an empty list, with the message left in messages for the test to check.
    QStringList search(TfCadFornecedor &form, const QString &campo, const QString &tipo,
                       const QString &texto)
    {
        UserInput::choose(form.cbxCampos, campo);
        UserInput::choose(form.cboxTipoConsulta, tipo);
        UserInput::type(form.edtPesquisa, texto);
        UserInput::clickOn(form.bbLocalizar);
        QStringList ids;
        ClientDataSet *c = partyLookups().cdsConsFornecedor;
        // The rows are read from the data set that the form's list uses, so this walk moves the
        // form's cursor too. It is put back on the first row because the F2 and F4 that follow act
        // on the current supplier.
        for (c->first(); !c->eof(); c->next())
            ids << c->fieldByName("ID")->asString();
        c->first();
        // Sorted so that callers need not know the order of the query. The sort is by text, which
        // puts "10" before "2"; the ids compared here have one digit.
        ids.sort();
        return ids;
    }

    // Supplier 1 on the data page, with the tab given in front.
    void showSupplier(TfCadFornecedor &form, QWidget *tab)
    {
        openRegistry(form);
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // checks after the call still run. ASSERT also needs a void function, which is why the
        // form comes in by reference.
        ASSERT_EQ(search(form, "Código", "igual", "1"), QStringList{"1"});
        // F4 opens the data page of the supplier under the cursor, so the search must have left
        // supplier 1 there, and the tab can be brought forward only afterwards.
        press(form, Qt::Key_F4);
        openPageOf(tab);
    }

    // One contact with supplier 1 on the day given, by the telephone channel 901.
    void aFollowUpByPhone(const QDate &dia)
    {
        // The channel and the contact have the fixed ids 901 and 1, so call this once per test and
        // not beside other rows with those ids. A form that is already open shows the contact only
        // after its filter is run again.
        db().execute("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (901, 'TELEFONE')");
        db().execute("insert into FORNECEDOR_ACOMPANHAR (ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, "
                     "ID_CANAL, CONTATO, DATA, HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) values "
                     "(1, 1, 1, 7, 901, 'PEDRO', :pa0, '09:30:00', 'Venda', 'Projeto', 'R', 'orçamento')",
                     {dia});
    }

    // The form works on these same data sets, so a locate() in a test chooses the row that the
    // next button acts on, and a read after a click shows where the form left the cursor.
    ClientDataSet *payables() { return payablesData().cdsLancamento_A_Pagar; }
    ClientDataSet *paymentsList() { return payablesData().cdsLancamento_A_Pagar_PG; }

    // The amount typed in the settlement dialog, in the Brazilian format "40,00". Empty means that
    // the proposed amount stands.
    QString valorBaixa;
    std::unique_ptr<CrmModules> m_crm;
};

TEST_F(SupplierRegistryTest, ANewSupplierTakesTheDefaultsAndEachCheckStopsTheSave)
{
    // The 902 comes back below as the default supplier type, and 'S' makes the document
    // compulsory, which is what the first step of the table runs into.
    settings("FORNECEDOR_TIPO_PADRAO = 902, FORNECEDOR_CPFCNPJ = 'S'");
    TfCadFornecedor form;
    openRegistry(form);
    press(form, Qt::Key_F1);
    ClientDataSet *ds = partyLookups().cdsFornecedor;
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    for (const auto &[campo, valor] : std::initializer_list<std::pair<const char *, QString>>{
             {"PF_PJ", "J"}, {"ID_PAIS", "1"}, {"ID_PLANO_CONTA", "0"}, {"ID_FORNECEDORTIPO", "902"},
             {"OPTSIMPLE", "N"}, {"ID_RAMO_ATIVIDADE", "0"}, {"NAO_ENVIA_SMS", "N"}})
        EXPECT_EQ(ds->fieldByName(campo)->asString(), valor) << campo;
    // A new supplier starts as a company (PF_PJ is "J"), so the CNPJ box takes input and the CPF
    // box does not. The person type switches the two, as the next test shows.
    EXPECT_TRUE(form.DBEditCNPJ->isEnabled());
    EXPECT_FALSE(form.DBEditCPF->isEnabled());
    EXPECT_TRUE(form.PaginaExtra->isTabVisible(1));
    // Until the first save, tabs 2 to 6 stay hidden. Tab 6 is looked at again after the save to
    // show that they return.
    for (int aba = 2; aba <= 6; ++aba)
        EXPECT_FALSE(form.PaginaExtra->isTabVisible(aba)) << aba;

    // Each check in its order: the message, then what the clerk types to pass it.
    const struct
    {
        // The form stops at the first check that fails, so each press of F6 gives exactly one
        // message. The action then satisfies that check and, where the next field already holds a
        // value, empties it so that the next check has something to find. The steps therefore
        // depend on their order.
        QString mensagem;
        std::function<void()> corrige;
    } passos[] = {
        {"Atenção...\nÉ necessário informar o CPF ou CNPJ.", [&] { type(form.DBEditCNPJ, "11444777000161"); }},
        {"Atenção...\nÉ necessário informar o CEP.", [&] { type(form.DBEditCEP, "17800000"); }},
        {"Atenção...\nÉ necessário informar o Nome Fantasia.",
         [&] {
             // Typed in small letters and expected back in capitals: the form converts the text as
             // it is entered.
             type(form.DBEditNome, "acme pecas");
             form.DBEditCEP->setFocus(); // leaving the trade name copies it to the legal name
             EXPECT_EQ(ds->fieldByName("RAZAOSOCIAL")->asString(), "ACME PECAS");
             // The copy just checked has already filled the legal name. Unless it is cleared, the
             // save would pass over the Razão Social message that the next step waits for.
             ds->fieldByName("RAZAOSOCIAL")->clear();
         }},
        {"Atenção...\nÉ necessário informar o Razão Social.",
         [&] {
             type(form.DBEditRazao, "acme pecas ltda");
             // F1 had put the default type 902 here, so the field must be emptied for its check to
             // fire.
             ds->fieldByName("ID_FORNECEDORTIPO")->clear();
         }},
        {"Atenção...\nÉ necessário informar o Tipo do Fornecedor.", [&] { choose(form.dblFornecedorTipo, "SERVICOS"); }},
        {"Atenção...\nÉ necessário informar o Municipio.",
         [&] {
             choose(form.dblIDMunicipio, "CIDADE TESTE");
             // The account started at 0, and 0 passes this check. Only a null account is refused,
             // so the field is cleared here and the last step writes the 0 back.
             ds->fieldByName("ID_PLANO_CONTA")->clear();
         }},
        {"Atenção...\nÉ necessário informar o Plano de Contas.", [&] { ds->fieldByName("ID_PLANO_CONTA")->setValue(0); }},
    };
    for (const auto &p : passos) {
        // Cleared in each round, so that the comparison below sees the answer to this F6 alone.
        // The state must still be Insert afterwards: a refused save keeps what was typed.
        messages->clear();
        press(form, Qt::Key_F6);
        EXPECT_EQ(messages->texts(), QStringList{p.mensagem});
        EXPECT_EQ(ds->state(), DataSetState::Insert) << p.mensagem.toStdString();
        p.corrige();
    }
    // No step types the state. The form filled it from the address data that was given.
    EXPECT_EQ(form.DBEditUF->text(), "SP");
    screenshotIfAsked(&form, "CadFornecedor-cadastro");
    messages->clear();
    press(form, Qt::Key_F6);
    // If some check still blocks the save, its message is printed with the failure and tells which
    // one it was.
    ASSERT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("|").toStdString();
    const int id = ds->fieldByName("ID")->asInteger();
    // One comparison covers four columns. In SQL, joining a null gives null, so a default that was
    // not written fails it as surely as a wrong one. The registration date must be the day of the
    // run.
    EXPECT_EQ(scalar("select PF_PJ || '|' || ID_PAIS || '|' || ID_PLANO_CONTA || '|' || DTCADASTRO "
                     "from FORNECEDOR where ID = :pa0",
                     {id})
                  .toString(),
              "J|1|0|" + QDate::currentDate().toString("yyyy-MM-dd"));
    // The search now lists the new supplier alone, and every tab is back.
    EXPECT_EQ(partyLookups().cdsConsFornecedor->recordCount(), 1);
    EXPECT_EQ(partyLookups().cdsConsFornecedor->fieldByName("ID")->asInteger(), id);
    EXPECT_TRUE(form.PaginaExtra->isTabVisible(6));
    // Audit rows begin with the letter of the operation and the table, separated by a bar. After
    // seven refused saves and one that went through there must be a single insert row.
    EXPECT_EQ(auditRows().filter(QRegularExpression("^I\\|Fornecedor")).size(), 1);
}

// The two documents are treated differently on leaving their box: a CPF with wrong check digits is
// refused, while a CNPJ that another supplier already has is reported once and may still be saved.
TEST_F(SupplierRegistryTest, DocumentsAreCheckedOnExitAndADuplicateOnlyWarns)
{
    settings("FORNECEDOR_CPFCNPJ = 'N'");
    TfCadFornecedor form;
    openRegistry(form);
    press(form, Qt::Key_F1);
    ClientDataSet *ds = partyLookups().cdsFornecedor;

    // A wrong CPF is refused on leaving it; an empty or all-zero one is not checked.
    UserInput::press(form.dbrgTipoPessoa->button(0), Qt::Key_Space);
    EXPECT_TRUE(form.DBEditCPF->isEnabled());
    EXPECT_FALSE(form.DBEditCNPJ->isEnabled());
    // The two good check digits of 529982247 are 2 and 5. For the second, the weighted sum is 347,
    // which leaves 6 when divided by 11, and 11 - 6 = 5. So the number ending in 25 passes and the
    // one ending in 26 is refused.
    for (const auto &[cpf, mensagem] : std::initializer_list<std::pair<QString, QString>>{
             {"52998224726", "Atenção.. o CPF digitado é inválido."},
             {"00000000000", ""},
             {"", ""},
             {"52998224725", ""}}) {
        messages->clear();
        type(form.DBEditCPF, cpf);
        // The check runs when the box loses the focus, so moving to another field is what sets it
        // off. Typing alone gives no message.
        form.DBEditCEP->setFocus();
        EXPECT_EQ(messages->texts().join("|"), mensagem) << cpf.toStdString();
    }

    // The CNPJ of supplier 1 again: told, and the save still goes through.
    UserInput::press(form.dbrgTipoPessoa->button(1), Qt::Key_Space);
    messages->clear();
    // Typed as bare digits, while the table holds 11.222.333/0001-81. The match shows that the
    // form puts the number in its stored shape before looking for it.
    type(form.DBEditCNPJ, "11222333000181");
    form.DBEditCEP->setFocus();
    EXPECT_EQ(messages->texts(), QStringList{"Documento já Existe :\nID : 1\nNome : FORNECEDOR UM"});
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditCNPJ) << "the box is shown again";
    // Leaving the CNPJ again with the same document goes on, unwarned, to the box clicked.
    messages->clear();
    // A real click, not setFocus(): it shows that the warning, once given, no longer pulls the
    // clerk back from the box that was clicked.
    UserInput::clickOn(form.DBEditCEP);
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditCEP);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    screenshotIfAsked(&form, "CadFornecedor-documento-repetido");
    // The other compulsory fields are filled so that the repeated document is the only thing that
    // could stop the save.
    type(form.DBEditCEP, "17800000");
    type(form.DBEditNome, "outro");
    type(form.DBEditRazao, "outro ltda");
    choose(form.dblIDMunicipio, "CIDADE TESTE");
    choose(form.dblFornecedorTipo, "INSUMOS");
    press(form, Qt::Key_F6);
    EXPECT_EQ(ds->state(), DataSetState::Browse) << messages->texts().join("|").toStdString();
    // Both suppliers now carry the same number in the same format, so neither the form nor the
    // table insists on a unique CNPJ.
    EXPECT_EQ(count("FORNECEDOR", "CNPJ = '11.222.333/0001-81'"), 2);
}

TEST_F(SupplierRegistryTest, SearchKeepsItsTextOutOfTheStatementAndAnEditKeepsTheRegistrationDate)
{
    aSupplier(2, "ACME D'OESTE", 9001, 901);
    aSupplier(3, "SUPER ACME", 9001, 901);
    TfCadFornecedor form;
    openRegistry(form);
    // The names are stored in capitals and searched in small letters, so the comparison ignores
    // case. "SUPER ACME" holds the word but does not begin with it, so supplier 3 turns up only in
    // the next search.
    EXPECT_EQ(search(form, "Nome Fantasia", kInicia, "acme"), QStringList{"2"});
    EXPECT_EQ(search(form, "Nome Fantasia", kContem, "acme"), (QStringList{"2", "3"}));
    // The apostrophe belongs to the name. If it ended a string inside the statement, the query
    // would fail instead of finding supplier 2.
    EXPECT_EQ(search(form, "Nome Fantasia", "igual", "acme d'oeste"), QStringList{"2"});
    // Supplier 1 and the two added above share the municipality, which makes three. The status
    // line below repeats the count of this last search.
    EXPECT_EQ(search(form, "Municipio", "igual", "cidade teste").size(), 3);
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 3");
    messages->clear();
    // Pasted into the statement, this text would close the string and add a condition that is true
    // for every row, and all three suppliers would come back. Taken as plain text it matches no
    // legal name.
    EXPECT_TRUE(search(form, "Razão Social", kContem, "x' or '1'='1").isEmpty());
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro foi localizado."});

    // Edited and saved, supplier 1 keeps the day it was first registered.
    search(form, "Código", "igual", "1");
    // F2 edits the supplier that the search left under the cursor, without opening the data page
    // first as F4 does.
    press(form, Qt::Key_F2);
    ASSERT_TRUE(partyLookups().cdsFornecedor->isEditing());
    EXPECT_EQ(form.edtDescricaoPlanoContas->text(), "DESPESAS DIVERSAS");
    type(form.DBEditContato1, "JOAO");
    press(form, Qt::Key_F6);
    // The new contact shows that the save reached the table, and the old date shows that the stamp
    // given to new suppliers is not given again on an edit.
    EXPECT_EQ(scalar("select DTCADASTRO || '|' || CONTATO1 from FORNECEDOR where ID = 1").toString(),
              "2020-01-15|JOAO");
}

// Each of the three tabs is first seen empty or filtered down to nothing and then with rows, or
// has its figures worked out from the few rows inserted here. The amounts are small enough to
// follow by hand.
TEST_F(SupplierRegistryTest, FollowUpsInvoicesAndTheProductsTurnover)
{
    const QDate hoje = QDate::currentDate();
    db().execute("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (901, 'TELEFONE')");
    db().execute("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (902, 'WHATSAPP')");
    // Two contacts on the same day that differ only in the channel, so the channel filter alone
    // has to bring the count from 2 to 1.
    for (const auto &[id, canal] : {std::pair{1, 901}, {2, 902}})
        db().execute("insert into FORNECEDOR_ACOMPANHAR (ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, "
                     "ID_CANAL, CONTATO, DATA, HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) "
                     "values (:pa0, 1, 1, 7, :pa1, 'PEDRO', :pa2, '09:30:00', 'Atendimento', "
                     "'Suporte', 'R', 'pediu catálogo')",
                     {id, canal, hoje});
    TfCadFornecedor form;
    showSupplier(form, form.tbsAcompanharFornecedor);
    EXPECT_EQ(form.abaAcompanhamento->lblConversasSelecionadas->text(), "2");
    // The registry's own new-record button goes away on this tab, which has buttons of its own for
    // the contacts.
    EXPECT_FALSE(form.tbtnIncluir->isVisible());
    screenshotIfAsked(&form, "CadFornecedor-acompanhamento");
    choose(form.abaAcompanhamento->cbFiltrarCanal, "WHATSAPP");
    UserInput::clickOn(form.abaAcompanhamento->sbFiltrarAcompanhamento);
    EXPECT_EQ(form.abaAcompanhamento->lblConversasSelecionadas->text(), "1");
    // The filter runs only on its button, so the period may be upside down for a moment, starting
    // tomorrow and ending today, without being refused. By the click it is in order again and
    // merely holds no contacts.
    typeDate(form.abaAcompanhamento->dtpInicioAcompanhamento, hoje.addDays(1));
    typeDate(form.abaAcompanhamento->dtpFimAcompanhamento, hoje.addDays(2));
    messages->clear();
    UserInput::clickOn(form.abaAcompanhamento->sbFiltrarAcompanhamento);
    EXPECT_EQ(form.abaAcompanhamento->lblConversasSelecionadas->text(), "0");
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro foi localizado."});

    // No invoices in the period: zero counts and totals.
    openPageOf(form.tshHistorio);
    EXPECT_EQ(form.LQuantidade->text(), "0");
    EXPECT_EQ(form.LTotalValorBruto->text(), "R$ 0,00");
    EXPECT_EQ(form.LTotalValorLiquidoNaoFechado->text(), "R$ 0,00");

    // One product of the supplier, bought (closed invoice) and sold (validated sale) in the
    // period; an open invoice and an unvalidated sale do not count.
    db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
    db().execute("update or insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) values (1, 1, 'GERAL')");
    db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
    db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA')");
    db().execute("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (1, '7318.15.00', 'PARAFUSOS')");
    // Product 50 moves; 51 (zero cost) never moves; 52 belongs to another supplier.
    aSupplier(2, "OUTRO", 9001, 901);
    // Each tuple holds the product id, the description, the cost and the supplier. The cost goes
    // to both the product and its stock row, and the supplier to the link table that decides whose
    // product it is.
    for (const auto &[id, descricao, custo, fornecedor] :
         {std::tuple{50, "PARAFUSO 10MM", 2.0, 1}, {51, "ARRUELA", 0.0, 1}, {52, "PORCA", 1.0, 2}}) {
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_UNIDADEMEDIDA, "
                     "ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, PRCUSTO, PRVENDA) values (:pa0, :pa0, "
                     "'PECA', :pa1, 1, 1, 1, 1, 1, 1, 0, 1, '5.102', :pa2, 3)",
                     {id, QString::fromLatin1(descricao), custo});
        // Every product has 20 in stock, which gives the stock totals at the end: 20 + 20 = 40
        // pieces for supplier 1, worth 20 x 2 + 20 x 0 = 40.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCUSTO, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 20, :pa1, 1, 1, 'S')",
                     {id, custo});
        db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, :pa1)",
                     {id, fornecedor});
    }
    // Invoice 1 is closed ("V") and invoice 2 is open ("E"). Both hold 10 pieces of product 50 at
    // 2 each, so a report that took in the open one would show 20 pieces bought instead of 10.
    for (const auto &[nota, status] : {std::pair{1, "V"}, {2, "E"}}) {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, "
                     "STATUS_NOTA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA) values (:pa0, 1, 1, '1.102', "
                     "0, 7, :pa1, :pa1, '09:00:00', 'E', :pa2, 20, 20)",
                     {nota, hoje, QString::fromLatin1(status)});
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, PRECO_CUSTO) values (:pa0, :pa0, 50, '1.102', 10, "
                     "2, 20, 2)",
                     {nota});
    }
    // Sale 1 is validated and sale 2 is not, each with 4 pieces at 3, which makes 12, and a cost
    // of 2 apiece. Counting both would double the quantity sold to 8.
    for (const auto &[cupom, validado] : {std::pair{1, "S"}, {2, "N"}}) {
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, "
                     "ID_TRANSPORTADORA) values (:pa0, 1, 1, 17, 1, 1, '5.102', 7, 0, :pa1, "
                     "'10:00:00', :pa2, 0)",
                     {cupom, hoje, QString::fromLatin1(validado)});
        db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "PRECO, PRECOCUSTO, VALORTOTAL) values (1, :pa0, 1, 50, '5.102', 4, 3, 2, 12)",
                     {cupom});
    }
    // The tab was loaded before these rows existed, so the filter has to be run again.
    UserInput::clickOn(form.sbFiltrarNotas);
    // The general figures take in both invoices, 2 x 20 = 40, and the second pair shows the part
    // still open, one invoice of 20. This differs from the turnover below, where only the closed
    // one counts.
    EXPECT_EQ(form.LQuantidade->text(), "2");
    EXPECT_EQ(form.LTotalValorBruto->text(), "R$ 40,00");
    EXPECT_EQ(form.LQuantidadeNaoFechado->text(), "1");
    EXPECT_EQ(form.LTotalValorBrutoNaoFechado->text(), "R$ 20,00");
    UserInput::clickOn(form.sbRelNotasPeriodo);
    EXPECT_TRUE(lastPreview.contains("Período Geral - Filtro pelo Fornecedor : 1-FORNECEDOR UM"))
        << lastPreview.toStdString();
    // A double click opens the items of the invoice under the cursor.
    int notaVista = 0;
    // From here on every dialog is cancelled without being shown. For the items window the invoice
    // it was opened with is noted first, which is all the double click has to prove.
    onScreenDialog = [&notaVista](QDialog *d) {
        if (auto *itens = qobject_cast<TfVisualizaItensNota *>(d))
            notaVista = itens->ID_Nota;
        return int(QDialog::Rejected);
    };
    // Moving the shared cursor also moves the grid's current cell, so the double click falls on
    // invoice 2.
    invoicingData().cdsNotaFiscalRel->locate("ID", 2);
    doubleClickCell(form.GridNotas, form.GridNotas->currentIndex());
    EXPECT_EQ(notaVista, 2);

    openPageOf(form.tshProdutosFornecedor);
    UserInput::clickOn(form.sbExecutarGiro);
    ClientDataSet *giro = productsReportsData().cdsRelProdutoGiro;
    // Products 50 and 51 are listed and 52 is not, as it is linked to supplier 2. The order
    // matters for the reads below: ARRUELA (51) comes before PARAFUSO 10MM (50).
    ASSERT_EQ(giro->recordCount(), 2);
    EXPECT_EQ(giro->fieldByName("ID")->asInteger(), 51);
    // With no cost, purchases or sales, the percentages have nothing to divide by. They must come
    // out as 0, not as an error or a value that is not a number.
    for (const char *campo : {"xEntrada_Qtd", "xSaida_PrVenda", "xMark_up", "xMargVendida", "xGiroQtd", "xGiroValor"})
        EXPECT_EQ(giro->fieldByName(campo)->asFloat(), 0) << campo;
    giro->next();
    // Bought: 10 pieces, 10 x 2 = 20. Sold: 4 pieces, costing 4 x 2 = 8 and bringing 4 x 3 = 12.
    // The mark-up is (12 - 8) / 8 = 50%. The turnover is 4 / 10 = 40% by quantity and 8 / 20 = 40%
    // by cost.
    for (const auto &[campo, valor] : std::initializer_list<std::pair<const char *, double>>{
             {"xEntrada_Qtd", 10}, {"xEntrada_PrCusto", 20}, {"xSaida_Qtd", 4}, {"xSaida_PrCusto", 8},
             {"xSaida_PrVenda", 12}, {"xMark_up", 50}, {"xMargVendida", 50}, {"xGiroQtd", 40},
             {"xGiroValor", 40}})
        EXPECT_NEAR(giro->fieldByName(campo)->asFloat(), valor, 1e-9) << campo;
    EXPECT_EQ(form.lblQtdProdutos->text(), "2");
    EXPECT_EQ(form.lblTotalQtdEstoque->text(), "40");
    EXPECT_EQ(form.lblTotalCustoEstoque->text(), "R$ 40,00");
    screenshotIfAsked(&form, "CadFornecedor-produtos");
    UserInput::clickOn(form.sbRelProdutosFornecedor);
    // This report is headed by the legal name, whereas the invoice report above used the trade
    // name.
    EXPECT_TRUE(lastPreview.contains("Pertence ao Fornecedor : 1-FORNECEDOR UM LTDA")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("PARAFUSO 10MM"));
}

// One payable goes through its whole life on the tab: part paid, protected from deletion while the
// payment stands, reversed and then deleted. Each step needs the state that the one before it
// left.
TEST_F(SupplierRegistryTest, APayablePaidFromTheBankAndReversedByItsUserLeavesNothingBehind)
{
    aPayable(1, 100, kHoje);
    aPayable(2, 60, kHoje.addDays(30));
    TfCadFornecedor form;
    showSupplier(form, form.tshLancamentosAPagar);
    // Column 0 shows the authorisation and is hidden while the IND_AUTORIZACAO setting is off.
    // Another test turns it on and finds the column visible.
    EXPECT_TRUE(form.GridContaPagar->isColumnHidden(0));
    // The button of the view on show is the disabled one, so this says that the tab opens on the
    // payables with an open balance.
    EXPECT_FALSE(form.sbMostrarSaldo->isEnabled());
    ASSERT_EQ(payables()->recordCount(), 2);
    EXPECT_EQ(form.LTotaisLancamentosAPagar->text(), "Total Valor : R$ 160,00            Total Pago :R$ 0,00");

    payables()->locate("ID", 1);
    // Less than the full 100, so the payable keeps a balance of 60 and stays in the open list,
    // where the following steps need it.
    valorBaixa = "40,00";
    // With this value the payment also leaves a row in the bank statement, which is counted below
    // and must be gone after the reversal.
    destino = 1;
    UserInput::clickOn(form.sbPagarContasAPagar);
    EXPECT_TRUE(messages->contains("Registro Pago / Baixado com sucesso.")) << messages->texts().join("|").toStdString();
    ASSERT_EQ(payments(1), 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    // Paying reloads the list. The cursor must return to the payable just paid, because the list
    // of payments, the receipt and the reversal all follow the current row.
    EXPECT_EQ(payables()->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(paymentsList()->recordCount(), 1);
    EXPECT_EQ(form.LTotaisLancamentosAPagar->text(), "Total Valor : R$ 160,00            Total Pago :R$ 40,00");

    // The receipt names the supplier and the payment.
    UserInput::clickOn(form.sbImprimirRecibo);
    EXPECT_TRUE(lastPreview.contains("1ª Via - Fornecedor:")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("FORNECEDOR UM"));
    EXPECT_TRUE(lastPreview.contains("40,00"));
    screenshotIfAsked(&form, "CadFornecedor-contas-pagar");

    // A payable with a payment is not deleted.
    messages->clear();
    UserInput::clickOn(form.sbExluirAReceber);
    EXPECT_EQ(messages->texts(), QStringList{"Lançamento possui pagamentos. Estorne-os antes de excluir."});
    // Both payables are still there, so the refusal came before anything was deleted.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 2);

    // Its user reverses it: payment, cash movement and statement row go, the totals recount.
    const int movimento = paymentsList()->fieldByName("ID_CAIXA_MOVIMENTO")->asInteger();
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(payments(1), 0);
    // The id of the cash movement was read before the reversal, since the payment row that held it
    // no longer exists.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_DOUBLE_EQ(payable(1, "TOTAL_PAGO").toDouble(), 0);
    EXPECT_EQ(payables()->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Lancamento_A_Pagar_PG")).size(), 1);

    // Now it goes, after the question and the password, with its audit row.
    messages->answerYes();
    // The same click that was refused above now works, because the reversal removed the only
    // payment.
    UserInput::clickOn(form.sbExluirAReceber);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 1);
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
    // The bar right after the table name keeps out the audit rows of Lancamento_A_Pagar_PG, which
    // begin with the same letters. The row also records the value of what was deleted.
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Lancamento_A_Pagar\\|.*VALOR:100")).size(), 1);
}

// A shop that posts each supplier's payments to the supplier's own account never needs the
// general payables account: the payment from the supplier's tab goes to the supplier's (a
// second expense account, 5), and without the supplier's account the general one is asked for.
TEST_F(SupplierRegistryTest, APayablePaidWithTheSuppliersOwnAccountNeedsNoGeneralOne)
{
    anAccount(5, 1, "02.02.00.00.00", "FORNECEDORES DE INSUMOS", "-", "A");
    db().execute("update FORNECEDOR set ID_PLANO_CONTA = 5 where ID = 1");
    // With the general account null, the 5 found on the payment can only have come from the
    // supplier.
    settings("UTILIZAR_PLANO_CONTA_FORNEC = 'S', CONTA_PAGAR_ID_PLANO_CONTA = null");
    aPayable(1, 100, kHoje);
    TfCadFornecedor form;
    showSupplier(form, form.tshLancamentosAPagar);
    payables()->locate("ID", 1);
    UserInput::clickOn(form.sbPagarContasAPagar);
    EXPECT_TRUE(messages->contains("Registro Pago / Baixado com sucesso.")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(scalar("select ID_PLANO_CONTA from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = 1").toInt(), 5);

    aPayable(2, 60, kHoje);
    // Only the switch changes here. The general account is still null from the earlier call, so
    // now neither source supplies an account.
    settings("UTILIZAR_PLANO_CONTA_FORNEC = 'N'");
    // A second form, opened after the change, so that nothing the first one had read takes part in
    // the result.
    TfCadFornecedor outra;
    showSupplier(outra, outra.tshLancamentosAPagar);
    // An ASSERT, because if the locate failed the click would act on some other payable and the
    // checks below would mean nothing.
    ASSERT_TRUE(payables()->locate("ID", 2));
    messages->clear();
    UserInput::clickOn(outra.sbPagarContasAPagar);
    EXPECT_TRUE(messages->contains("É necessário fixar um Plano de Contas.")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(payments(2), 0);
}

TEST_F(SupplierRegistryTest, APaymentWhoseTotalsFailLeavesNothing)
{
    aPayable(1, 100, kHoje);
    TfCadFornecedor form;
    showSupplier(form, form.tshLancamentosAPagar);
    payables()->locate("ID", 1);
    // Set only after the tab is loaded and the row chosen, so that the failure strikes the payment
    // itself. The payment and the totals of its payable must stand or fall together: no success
    // message and nothing left in the tables.
    failTotalsUpdate();
    UserInput::clickOn(form.sbPagarContasAPagar);
    EXPECT_FALSE(messages->contains("Registro Pago / Baixado com sucesso."));
    expectNothingPaid(1);
}

TEST_F(SupplierRegistryTest, AnotherUsersPaymentAndAnUnauthorisedPayableAreRefused)
{
    aPayable(1, 100, kHoje);
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "ADMINISTRADOR, DT_ALT) values (5, 1, 'OUTRO', 'OUTRO', 'x', 'S', 'N', current_date)");
    // A payment made by user 5, while the form runs under another user. It has no cash movement or
    // statement row, and it must be the reason for the refusal, not a missing record.
    db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, "
                 "ID_CHEQUE_INTERNO, ID_BANCO_CONTA_EXTRATO, PARCELA_PG, DT_PAGAMENTO, VALOR) values "
                 "(1, 1, 1, 1, 5, 0, 0, 3, 0, 0, 1, :pa0, 30)",
                 {kHoje});
    // The payment was inserted directly, so the totals that the application keeps on the payable
    // are written here to agree with it: 30 paid in one payment.
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 30, QTD_PAGTOS = 1 where ID = 1");
    settings("IND_AUTORIZACAO = 'S'");
    TfCadFornecedor form;
    showSupplier(form, form.tshLancamentosAPagar);
    EXPECT_FALSE(form.GridContaPagar->isColumnHidden(0));
    EXPECT_EQ(payables()->fieldByName("xAutorizado")->asString(), "Não");

    masterPassword.clear(); // the password is never reached
    messages->clear();
    UserInput::clickOn(form.sbEstornarPagamento);
    // The list is compared whole, so both texts must come in this order and with nothing after
    // them.
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:5) não é o mesmo que "
                           "esta tentando Estornar.",
                           ">>> Observação...\nAbra o Caixo do Usuário Id:5para efetuar o "
                           "procedimento de Estorno."}));
    EXPECT_EQ(payments(1), 1);

    UserInput::clickOn(form.sbPagarContasAPagar);
    // This refusal comes through windowTexts, not through messages as the one above, so each has
    // to be looked for in its own list.
    EXPECT_EQ(windowTexts, QStringList{"Atenção...Este registro não esta autorizado para ser pago."});
    EXPECT_EQ(payments(1), 1);

    // The settled list leaves TOTAL_OUTROS out: 100 paid with 5 of other charges is settled.
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 100, TOTAL_OUTROS = 5 where ID = 1");
    // A payable is in one view or the other: with 100 paid on a value of 100 it is listed as
    // settled, and the open list below comes out empty.
    UserInput::clickOn(form.sbMostrarSaldado);
    EXPECT_EQ(payables()->recordCount(), 1);
    EXPECT_FALSE(form.sbMostrarSaldado->isEnabled());
    EXPECT_TRUE(form.sbMostrarSaldo->isEnabled());
    UserInput::clickOn(form.sbMostrarSaldo);
    EXPECT_EQ(payables()->recordCount(), 0);
}

TEST_F(SupplierRegistryTest, TheTabsButtonsOnAnEmptyListAndAPayableEnteredThroughItsDialog)
{
    TfCadFornecedor form;
    showSupplier(form, form.tshLancamentosAPagar);
    ASSERT_EQ(payables()->recordCount(), 0);
    // Each list action on nothing says so and does nothing.
    const struct
    {
        // Each button reports through one of two channels, janela through windowTexts and mensagem
        // through messages, and the other stays empty. Both are compared, so a text that turned up
        // in the wrong channel, or in both, would fail.
        QPushButton *botao;
        QString janela, mensagem;
    } vazios[] = {
        {form.sbAlterarAReceber, "Atenção...Nenhum Registro para ser Alterado.", ""},
        {form.sbExluirAReceber, "Atenção...Nenhum Registro para ser Excluir.", ""},
        {form.sbPagarContasAPagar, "Atenção...Nenhum Registro para ser Pago / Baixado.", ""},
        {form.sbEstornarPagamento, "", "Atenção...\nNenhum Registro para ser Excluido."},
        {form.sbImprimirRecibo, "", "Nenhum registro de pagamento a ser visualizado."},
    };
    for (const auto &v : vazios) {
        windowTexts.clear();
        messages->clear();
        UserInput::clickOn(v.botao);
        EXPECT_EQ(windowTexts.join("|"), v.janela) << v.botao->objectName().toStdString();
        EXPECT_EQ(messages->texts().join("|"), v.mensagem) << v.botao->objectName().toStdString();
    }

    // "Inserir" opens the entry dialog for this supplier; the new payable is the current row.
    onScreenDialog = [this](QDialog *d) {
        if (auto *cad = qobject_cast<TfLancamentosAPagarCad *>(d)) {
            showWindow(cad);
            // The dialog already knows the supplier from the tab. The test never chooses one, yet
            // the saved payable must carry ID_FORNECEDOR 1.
            EXPECT_EQ(cad->LNomeFantasia->text(), "FORNECEDOR UM");
            type(cad->DBEditValor, "80,00");
            type(cad->DBEditNum_Documento, "DUP-9");
            choose(cad->dbl_id_tidodocumento, "DOC. DUPLICATA");
            UserInput::clickOn(cad->bbGravar);
            return cad->result();
        }
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.sbInserirAReceber);
    EXPECT_TRUE(messages->contains("Registro inserido com sucesso.")) << messages->texts().join("|").toStdString();
    ASSERT_EQ(payables()->recordCount(), 1);
    EXPECT_EQ(payables()->fieldByName("NUM_DOCUMENTO")->asString(), "DUP-9");
    EXPECT_EQ(payables()->fieldByName("ID_FORNECEDOR")->asInteger(), 1);

    // Totals written wrong by hand come right from the payments (none here).
    const int id = payables()->fieldByName("ID")->asInteger();
    // The false total equals the value of 80, so the payable looks settled and would be missing
    // from the open list. That is why the view of all payables is opened next, and its label shows
    // the false figure.
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 80, QTD_PAGTOS = 3 where ID = :pa0", {id});
    UserInput::clickOn(form.sbMostrarTudo);
    EXPECT_EQ(form.LTotaisLancamentosAPagar->text(), "Total Valor : R$ 80,00            Total Pago :R$ 80,00");
    // From the context menu of the payable's row (on its due date: the authorisation column is
    // hidden without the authorisation setting).
    UserInput::clickCell(form.GridContaPagar, 0, 1);
    // The menu is asked for at the middle of the row's cell, as a right click would be, so that it
    // belongs to the payable just selected.
    const QPoint linha = form.GridContaPagar->visualRect(form.GridContaPagar->currentIndex()).center();
    UserInput::chooseInContextMenu(form.GridContaPagar, form.RecalcularTotaisdoItemselecionado1, linha);
    EXPECT_TRUE(messages->contains("Registro recalculado o com sucesso."));
    // The total is built again from the payments. There are none, so the 80 becomes 0.
    EXPECT_DOUBLE_EQ(payable(id, "TOTAL_PAGO").toDouble(), 0);
    EXPECT_EQ(payables()->fieldByName("ID")->asInteger(), id);
    // Recalculating ends on the open-balance view, whose button is the disabled one, although the
    // view of all payables was on show before.
    EXPECT_FALSE(form.sbMostrarSaldo->isEnabled());
}

// The supplier's payables tab lists and writes the payables registry's data: a profile that may
// do everything on suppliers but may not view the payables reads none of them there, and one
// that may only view them enters, pays or deletes none there.
TEST_F(SupplierRegistryTest, ThePayablesTabShowsAndWritesOnlyUnderThePayablesRights)
{
    aPayable(1, 100, kHoje);
    // The user must not be an administrator, so that the rights granted by permit() are what
    // decides.
    db().execute("update USUARIO set ADMINISTRADOR = 'N' where PKIDUSUARIO = :pa0", {kUsuario});
    // One letter for each right, with a dash in the place of one that is withheld. Every right is
    // given on the suppliers and none yet on the payables, so a refusal below can only come from
    // the second.
    permit("ac_cad_fornecedor", "IEACP");
    // Counts every dialog that opens. It must still be 0 at the end: a refused action has to stop
    // before its entry or payment window comes up.
    int dialogos = 0;
    onScreenDialog = [&](QDialog *) {
        ++dialogos;
        return int(QDialog::Rejected);
    };
    TfCadFornecedor form;
    showSupplier(form, form.tshLancamentosAPagar);
    // A data set that was never opened and one that is open but empty are both accepted. What
    // matters is that no payable can be read from it.
    EXPECT_FALSE(payables()->active() && !payables()->isEmpty());
    // Merely opening the tab puts the refusal in the label that otherwise shows the totals,
    // without a message box. Asking for the list with the button gives the box.
    EXPECT_EQ(form.LTotaisLancamentosAPagar->text(),
              "Atenção... O seu perfil de usuário não permite visualizar os registros da tela "
              "\"Contas à Pagar\".");
    screenshotIfAsked(&form, "fornecedor-contas-a-pagar-recusadas");
    messages->clear();
    UserInput::clickOn(form.sbMostrarTudo);
    EXPECT_EQ(messages->texts(), QStringList{ScreenRights::textoRecusa(
                                     ScreenRights::Operacao::Consultar, "Contas à Pagar")});
    EXPECT_FALSE(payables()->active() && !payables()->isEmpty());

    // Viewing only: listed, but nothing is entered, paid or deleted through the tab.
    permit("ac_mov_lancamentosapagar", "---C-");
    // The form was not opened again after the new right was given, so the rights are looked up at
    // the click and not remembered from the opening.
    UserInput::clickOn(form.sbMostrarTudo);
    ASSERT_EQ(payables()->recordCount(), 1);
    const struct
    {
        QPushButton *botao;
        // Paying is refused under the right to include, the same as entering a payable, since a
        // payment adds a record.
        ScreenRights::Operacao negada;
    } escritas[] = {
        {form.sbInserirAReceber, ScreenRights::Operacao::Incluir},
        {form.sbAlterarAReceber, ScreenRights::Operacao::Alterar},
        {form.sbPagarContasAPagar, ScreenRights::Operacao::Incluir},
        {form.sbExluirAReceber, ScreenRights::Operacao::Excluir},
    };
    for (const auto &e : escritas) {
        messages->clear();
        UserInput::clickOn(e.botao);
        EXPECT_EQ(messages->texts(),
                  QStringList{ScreenRights::textoRecusa(e.negada, "Contas à Pagar")})
            << e.botao->objectName().toStdString();
    }
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(payments(1), 0);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 1);
}

TEST_F(SupplierRegistryTest, TheListAndTheCardPrintAndAFollowUpIsDeletedWithItsAuditRow)
{
    aFollowUpByPhone(QDate::currentDate());
    TfCadFornecedor form;
    openRegistry(form);
    // Nothing has been searched yet, so there is no list to print. The same button prints the list
    // on the search page and, once a supplier's card is open, the card.
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(messages->contains("Atenção...\nNenhum registro a ser visualizado."));
    search(form, "Código", "igual", "1");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de Fornecedores")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("FORNECEDOR UM LTDA"));
    press(form, Qt::Key_F4);
    openPageOf(form.tbsDadosAdicinais);
    screenshotIfAsked(&form, "CadFornecedor-dados-adicionais");
    openPageOf(form.tshCadastroExtra);
    screenshotIfAsked(&form, "CadFornecedor-visualizar");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Ficha de Fornecedores")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("CIDADE TESTE"));

    openPageOf(form.tbsAcompanharFornecedor);
    ASSERT_EQ(form.abaAcompanhamento->lblConversasSelecionadas->text(), "1");
    UserInput::clickOn(form.abaAcompanhamento->sbHistoricoAcompanhamento);
    EXPECT_TRUE(lastPreview.contains("PEDRO")) << lastPreview.toStdString();
    messages->answerYes();
    // The question was answered beforehand with answerYes(), as the box comes up during this
    // click.
    UserInput::clickOn(form.abaAcompanhamento->sbExcluirAcompanhamento);
    EXPECT_EQ(count("FORNECEDOR_ACOMPANHAR"), 0);
    EXPECT_EQ(form.abaAcompanhamento->lblConversasSelecionadas->text(), "0");
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Fornecedor_Acompanhar\\|.*CONTATO:PEDRO")).size(), 1);

    // "Inserir" records a new contact with this supplier and counts it.
    onScreenDialog = [this](QDialog *d) {
        // MARIA is used here because the contact deleted above was PEDRO, so the new row cannot be
        // mistaken for the old one.
        if (auto *f = qobject_cast<TfCadAcompanhamentoFornecedor *>(d)) {
            showWindow(f);
            choose(f->dblCanalContato, "TELEFONE");
            type(f->edtContato, "MARIA");
            UserInput::choose(f->cbMotivoTipo, "Suporte");
            UserInput::clickOn(f->bbGravar);
            return f->result();
        }
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.abaAcompanhamento->sbInseirAcomapanhamento);
    EXPECT_TRUE(messages->contains("Registro inserido com sucesso.")) << messages->texts().join("|").toStdString();
    // The deletion left the table empty, so this query without a condition can only return the
    // contact just entered.
    EXPECT_EQ(scalar("select ID_FORNECEDOR || '/' || CONTATO from FORNECEDOR_ACOMPANHAR").toString(), "1/MARIA");
    EXPECT_EQ(form.abaAcompanhamento->lblConversasSelecionadas->text(), "1");
}

TEST_F(SupplierRegistryTest, TheFollowUpTabOnNothingSaysSoARefusedPeriodKeepsTheListAndTheReportNamesTheSupplier)
{
    TfCadFornecedor form;
    showSupplier(form, form.tbsAcompanharFornecedor);
    AbaAcompanhamentoParceiro &aba = *form.abaAcompanhamento;
    ASSERT_EQ(aba.lblConversasSelecionadas->text(), "0");
    // Each action on an empty list says so, in the supplier's module.
    UserInput::clickOn(aba.sbAlterarAcompanhamento);
    UserInput::clickOn(aba.sbExcluirAcompanhamento);
    // Neither list was cleared between the two clicks, so the texts stand in the order of the
    // clicks, and so do the modules below.
    EXPECT_EQ(windowTexts, QStringList({"Atenção...Nenhum Registro para ser Alterado.",
                                        "Atenção...Nenhum Registro para ser Excluido."}));
    EXPECT_EQ(windowModules, QStringList({"Módulo - Acompanhamento Fornecedor", "Modulo - Acompanhamento Fornecedor"}));
    messages->clear();
    UserInput::clickOn(aba.sbHistoricoAcompanhamento);
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro foi localizado."});
    // Counting the previews shows that no empty report was opened behind the message.
    EXPECT_EQ(previews, 0);

    // A period that ends before it starts is refused and the list stays as it was.
    const QDate hoje = QDate::currentDate();
    aFollowUpByPhone(hoje);
    // The contact was written straight to the table, so the open tab learns of it only when the
    // filter runs again.
    UserInput::clickOn(aba.sbFiltrarAcompanhamento);
    ASSERT_EQ(aba.lblConversasSelecionadas->text(), "1");
    // The end date still stands at its opening value, which is today, since today's contact was
    // just listed. A start of tomorrow is therefore one day too late.
    typeDate(aba.dtpInicioAcompanhamento, hoje.addDays(1));
    messages->clear();
    UserInput::clickOn(aba.sbFiltrarAcompanhamento);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nData inicial deve ser menor ou igual a data final."});
    EXPECT_EQ(aba.lblConversasSelecionadas->text(), "1");
    // The label alone could keep an old number, so the rows behind it are counted as well.
    EXPECT_EQ(DMCRM_Client->cdsFornecedor_Acompanhar->recordCount(), 1);

    // The period's report is headed by the period and the supplier's trade name and municipality.
    typeDate(aba.dtpInicioAcompanhamento, hoje);
    // The period now starts and ends on the same day. It is accepted, so the rule allows equal
    // dates, and the heading shows the day twice.
    UserInput::clickOn(aba.sbHistoricoAcompanhamento);
    const QString dia = hoje.toString("dd/MM/yyyy");
    EXPECT_TRUE(lastPreview.contains("Período de :" + dia + " à " + dia)) << lastPreview.toStdString();
    // A plain search for FORNECEDOR UM would also be met by the legal name. The pattern asks for a
    // place where LTDA does not follow, which only the trade name gives.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("FORNECEDOR UM(?! LTDA)")));
    EXPECT_TRUE(lastPreview.contains("CIDADE TESTE"));
}

TEST_F(SupplierRegistryTest, MovingToTheNextSupplierReloadsTheShownTab)
{
    aSupplier(2, "FORNECEDOR DOIS", 9001, 901);
    // The two suppliers have different numbers of payables, one and two, so a tab that failed to
    // reload would show the wrong count after a move.
    aPayable(1, 100, kHoje, 1);
    aPayable(2, 70, kHoje, 2);
    aPayable(3, 30, kHoje, 2);
    TfCadFornecedor form;
    openRegistry(form);
    ASSERT_EQ(search(form, "Nome Fantasia", kInicia, "fornecedor"), (QStringList{"1", "2"}));
    // The search may return the suppliers in either order, so the cursor is put on supplier 1
    // before its page is opened.
    partyLookups().cdsConsFornecedor->locate("ID", 1);
    press(form, Qt::Key_F4);
    openPageOf(form.tshLancamentosAPagar);
    ASSERT_EQ(payables()->recordCount(), 1);
    // Leaves the open-balance view on purpose. The last check then shows that moving to another
    // supplier goes back to it.
    UserInput::clickOn(form.sbMostrarTudo);
    // Whichever order the list came in, each move shows that supplier and its open payables.
    for (QAction *mover : {form.ac_nav_ultimo, form.ac_nav_primeiro}) {
        UserInput::clickAction(mover);
        const int id = partyLookups().cdsConsFornecedor->fieldByName("ID")->asInteger();
        EXPECT_EQ(form.DBEditID->text().toInt(), id);
        EXPECT_EQ(payables()->recordCount(), id == 2 ? 2 : 1);
        EXPECT_EQ(payables()->fieldByName("ID_FORNECEDOR")->asInteger(), id);
    }
    EXPECT_FALSE(form.sbMostrarSaldo->isEnabled());
}

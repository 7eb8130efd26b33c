/*
 * Builds the rows and the interface state a counter-sale test starts from, and resets the shared
 * state afterwards. SetUp inserts master rows that the other helpers refer to by fixed ids (seller
 * 1, payment condition 1, user 7) and a product whose generated id stays in m_product. Receivables
 * and cheques register their customer on demand, whereas aSale names customer 10 and leaves its
 * registration to the test. Dialogs run through ModalRunner reach the runner set here, which notes
 * message texts before it asks onDialog.
 */
#include "SalesFixture.h"

#include "core/Mensagem.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "platform/os/IniFile.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/NFCupom.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "support/UserInput.h"

ReportModulesScope::ReportModulesScope()
{
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
}

ReportModulesScope::~ReportModulesScope()
{
    // Deleted in the reverse order of creation; the globals are then cleared so that later code
    // finds a null pointer and not a dangling one.
    delete DMRelClient;
    delete DMRelServer;
    DMRelClient = nullptr;
    DMRelServer = nullptr;
}

void SalesTest::SetUp()
{
    // The base fixture goes first, since each statement below needs its database.
    DatabaseTest::SetUp();
    EventWait::showPauseMs = 0;
    db().execute("update EMPRESA set UF = 'SP', ENDERECO = 'RUA A', ENDERECONUM = '10' where ID = 1");
    // The fiscal library choices the company registry saves (without them every load of the
    // issuer configuration tells that they are missing).
    db().execute("update NFE_CONFIGURACAO set SSLLIB = 1, CRYPTLIB = 1, HTTPLIB = 1, "
                 "XMLSIGNLIB = 1, SSLTYPE = 0 where ID_EMPRESA = 1");
    // Matching on ID makes this work whether or not the new database already brings row 1.
    db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG, "
                 "VER_FORMPAGTO_EMPRESA, USARANALISECLIENTECUPOM, INCLUIR_NF_JA_COM_NUMERO, "
                 "LIMITE_DESCONTO_VENDA, CFOPDEVOLUCAO) values (1, 1, 'S', 'S', 'S', 'N', 0, '1.202') "
                 "matching (ID)");
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (7, 1, 'JOANA', 'JOANA', 'x', "
                 "'S', 'S', 'N', current_date)");
    // The program now acts as the user just inserted; aSale writes the same 7 into ID_USUARIO.
    DMClient->IDUsuario = 7;
    db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, "
                 "TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, "
                 "TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO) "
                 "values (1, 1, 'A VISTA', 1, '000/', 'N', 0, 0, 'N', current_date, 0, 'S', 'S', "
                 "'N', 'S', 0)");
    // Without a matching clause, update or insert goes by the primary key, so a row already there
    // is overwritten instead of raising a duplicate error.
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) "
                 "values (3550308, 'SAO PAULO', 'SÃO PAULO', 'SP')");
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (1, 1, 'CARLOS', 5, 'S', 3550308)");
    db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
    db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
    db().execute("update or insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                 "SUBSETOR_MARGEM_PARA_VENDA) values (1, 1, 'GERAL', 0)");
    // The product below points to this row by ID_NCM_SH, and this row points by ID_FISCO_IBPT to
    // the one inserted next, so the three ids have to change together.
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) "
                 "values (1, '6109.10.00', 'CAMISETAS', 1)");
    db().execute("insert into FISCO_IBPT (ID, EX, TABELA, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, "
                 "ESTADUAL, MUNICIPAL, VERSAO) values (1, 0, 0, 13.45, 20, 18, 0, '24.1.A')");
    db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
    db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA')");
    // Taken from the program's own generator, so it may differ from 1: tests and helpers must use
    // m_product. It has to be set before the two inserts that bind it.
    m_product = DMServer->GenID("Produto");
    db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                 "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                 "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) values (:pa0, "
                 "'7890000000017', 'CAMISETA', 'CAMISETA', 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', "
                 "50, 59)",
                 {m_product});
    // The sale price of 50 is written in both PRODUTO and here, and the cost of 25 is repeated by
    // anItem; change them together.
    db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, "
                 "PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 10, 20, "
                 "25, 50, 1, 1, 'S')",
                 {m_product});
    // The keys repeat the CFOP of the product and the id of the ICMS row inserted above. A failed
    // save leaves SetUp at the assertion, before the modal runner is installed.
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString(QStringLiteral("CupomVenda"), QStringLiteral("ID_CFOP"), QStringLiteral("5.102"));
    ini.writeString(QStringLiteral("CupomVenda"), QStringLiteral("ID_ICMS"), QStringLiteral("1"));
    ASSERT_TRUE(ini.save());
    // The text is noted before onDialog is asked, so dialogTexts also holds the messages that a
    // test handles itself.
    ModalRunner::setRunner([this](QDialog *d) {
        if (auto *m = qobject_cast<TfrmMensagem *>(d))
            dialogTexts << m->lblMensagem->text();
        if (onDialog) {
            const int r = onDialog(d);
            // Zero counts as an answer, being QDialog::Rejected; only a negative result falls
            // through to the default below.
            if (r >= 0)
                return r;
        }
        return int(QDialog::Rejected);
    });
    // The real invoice calculator (a test may swap it for a while).
    TfNFCupom::CalculadoraNotaFiscal = &TfNFCupom::CalcularDocumento;
}

void SalesTest::TearDown()
{
    // These values outlive the fixture object, so one left changed by a test would reach the next.
    TfNFCupom::CalculadoraNotaFiscal = &TfNFCupom::CalcularDocumento;
    TfNFCupom::bCalcularDifal = false;
    TfNFCupom::bClienteEstrangeiro = false;
    DMClient->bVisao_Comercial = false;
    // The runner's lambda captures this fixture, so it must be gone before the object is
    // destroyed.
    ModalRunner::setRunner(nullptr);
    DatabaseTest::TearDown();
}

void SalesTest::aCustomer(const Customer &c)
{
    // The values bind by position, the first to :pa0 and the twelfth to :pa11, so a new field goes
    // at the end or renumbers the rest. NOME and RAZAO share :pa3, and the CPF, CNPJ and RG are
    // the same for each customer made here.
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, ID_MUNICIPIO, "
                 "ID_VENDEDOR, PF_PJ, UF, IE, ATIVO, LIMITE_CREDITO, LEMBRETE, VIP, CPF, CNPJ, RG, "
                 "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                 "ID_DESCONTO_VIP, ID_PAIS) values (:pa0, :pa1, :pa2, :pa3, :pa3, 3550308, :pa4, "
                 ":pa5, :pa6, :pa7, :pa8, :pa9, :pa10, :pa11, '123.456.789-09', "
                 "'12.345.678/0001-95', 'X1234', -1, -1, 0, 0, 0, 0, 1)",
                 {c.id, c.empresa, c.clienteTipo, c.nome, c.vendedor, c.pfPj, c.uf, c.ie, c.ativo,
                  c.limite, c.lembrete, c.vip});
}

void SalesTest::ensureCustomer(int id, int empresa)
{
    // An existing row is left as it is. A test that needs particular customer data therefore calls
    // aCustomer before the document helpers; otherwise id 12 becomes CLIENTE 12 with the defaults
    // of Customer.
    if (id == 0
        || count(QStringLiteral("CLIENTE"),
                 QStringLiteral("ID = %1 and ID_EMPRESA = %2").arg(id).arg(empresa))
               > 0)
        return;
    Customer c;
    c.id = id;
    c.empresa = empresa;
    c.nome = QStringLiteral("CLIENTE %1").arg(id);
    aCustomer(c);
}

void SalesTest::withoutCustomerKeys()
{
    // One arg call fills both places of %1, so CUPOMFISCAL loses FK_CUPOMFISCAL_CAD. aReceivable
    // and aCheque still register the customer they name, so a document without one needs that
    // customer deleted afterwards.
    for (const char *tabela :
         {"LANCAMENTO_A_RECEBER", "CUPOMFISCAL", "CHEQUE_EXTERNO", "CLIENTE_TROCA_HAVER"})
        db().execute(QStringLiteral("alter table %1 drop constraint FK_%1_CAD")
                         .arg(QLatin1String(tabela)));
}

void SalesTest::aReceivable(int id, int cliente, const QDate &vencimento, double valor, double pago)
{
    // Registered before the insert, because the foreign key refuses a receivable whose customer is
    // missing.
    ensureCustomer(cliente);
    // The issue date is 30 days before the due date: due on 31 March means issued on 1 March. A
    // paid amount goes only into TOTAL_PAGO; QTD_PAGTOS stays 0 and no payment row is written.
    db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
                 "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
                 "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS) values (:pa0, 1, :pa1, 1, "
                 "1, 0, 0, 'C', 1, 1, 1, :pa2, :pa3, :pa4, :pa5, 0, 0, 0, 0, 0)",
                 {id, cliente, vencimento.addDays(-30), vencimento, valor, pago});
}

void SalesTest::aCheque(int id, int cliente, const QDate &vencimento, double valor, const QString &flags)
{
    ensureCustomer(cliente);
    // The id also serves as the cheque number, and the four state flags start as N.
    db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                 "AGENCIA, NUM_CONTA, CORRENTISTA, CPF, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
                 "PF_PJ, ID_VENDEDOR, CH_DEPOSITADO, CH_REPASSADO, CH_ANTECIPADO, CH_DEVOLVIDO) "
                 "values (:pa0, 1, 0, :pa1, 0, '0001', '12345-6', 'CLIENTE', '123.456.789-09', "
                 ":pa0, :pa2, :pa3, :pa4, 'F', 1, 'N', 'N', 'N', 'N')",
                 {id, cliente, vencimento.addDays(-30), vencimento, valor});
    // The text goes into the set clause as SQL, so several columns may be given, separated by
    // commas.
    if (!flags.isEmpty())
        db().execute(QStringLiteral("update CHEQUE_EXTERNO set %1 where ID = :pa0").arg(flags), {id});
}

void SalesTest::aReturnedCheque(int cheque, const QString &quitado)
{
    // aCheque has to come first: for an id without a row this update changes nothing and raises no
    // error.
    db().execute("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S' where ID = :pa0", {cheque});
    db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                 "VALOR, QUITADO) values (:pa0, 1, 0, 0, :pa1)",
                 {cheque, quitado});
}

void SalesTest::aSale(int id, const QString &validado, const QString &situacao, double bruto,
                      double liquido, const QDate &data)
{
    // Customer 10 is the default id of Customer but is not registered here, so call aCustomer or
    // ensureCustomer first, unless withoutCustomerKeys has run. Totals are stored as given, with
    // discount and surcharge at 0.
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, "
                 "DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALIDADO, NFE_SITUACAO, TIPO_OPERACAO, "
                 "PDV_CANCELADO, ID_TRANSPORTADORA, NUM_ORCAMENTO, FINALIDADE) values (:pa0, 1, 10, "
                 "1, 1, 1, '5.102', 7, 0, :pa1, '10:00:00', :pa2, 0, 0, :pa3, :pa4, :pa5, 'C', "
                 "'N', 0, 0, 1)",
                 {id, data, bruto, liquido, validado, situacao});
}

void SalesTest::anItem(int sale, int line, double quantidade, double preco, double desconto,
                       double acrescimo, const QString &cst)
{
    // The total is computed here: 2 units at 50 with 5 off and 1 added give 96. The totals of the
    // sale row are not touched, so a test that compares them passes matching figures to aSale.
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "PRECO, PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ICMS, IPI) "
                 "values (:pa0, :pa1, 1, :pa2, '5.102', :pa3, :pa4, 25, :pa5, :pa6, :pa7, :pa8, 18, 0)",
                 {line, sale, m_product, quantidade, preco, desconto, acrescimo,
                  quantidade * preco - desconto + acrescimo, cst});
}

void SalesTest::setting(const QString &column, const QVariant &value)
{
    // The column name becomes part of the SQL, only the value is bound, and there is no where
    // clause, so each row of the table changes.
    db().execute(QStringLiteral("update CONFIGURACOES_GERAIS set %1 = :pa0").arg(column), {value});
    // Closed so that the settings loaded earlier are not read again in place of the new value.
    DMClient->cdsConfiguracoesGerais->close();
}

std::unique_ptr<TfNFCupom> SalesTest::openScreen(const QString &modo)
{
    // Made without a parent, so the returned pointer is the sole owner and the caller decides when
    // the screen closes.
    auto form = std::make_unique<TfNFCupom>(nullptr, modo);
    form->setNameMenuAction(QStringLiteral("ac_mov_cupom"));
    form->resize(1366, 768);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void function.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

void SalesTest::activate(QWidget *window)
{
    // Any widget inside the window will do, as choose does by passing the list itself.
    window = window->window();
    if (QApplication::activeWindow() == window)
        return;
    QApplication::setActiveWindow(window);
    EXPECT_EQ(QApplication::activeWindow(), window) << "the window never became active";
}

void SalesTest::choose(LookupCombo *list, const QVariant &key)
{
    QString texto;
    // Keys are compared as trimmed text, so the number 1 matches "1" and a blank-padded column
    // value. The first match with a text wins.
    for (int i = 0; i < list->count() && texto.isEmpty(); ++i)
        if (list->itemData(i).toString().trimmed() == key.toString().trimmed())
            texto = list->itemText(i);
    ASSERT_FALSE(texto.isEmpty()) << "no entry of key " << key.toString().toStdString();
    activate(list);
    // The letters of an earlier choice still count for the list's search within the keyboard
    // interval: a person's next choice comes later than that.
    QTest::qWait(QApplication::keyboardInputInterval() + 10);
    UserInput::type(list, texto);
    // Typing finds an entry by its text and not its key, so when two entries share a text the list
    // may stop at the wrong one; this check shows it.
    EXPECT_EQ(list->key().toString().trimmed(), key.toString().trimmed()) << texto.toStdString();
}

/*
 * Moves a seller's consigned pieces into sales and notas through the real screens, then checks the
 * tables for what was settled, linked and numbered. A line's balance is its quantity less what
 * came back and what was already settled, and the expected figures follow from that. Consignments
 * are inserted by SQL before the screen that reads them is opened. Dialogs open inside the key
 * press or menu choice that asks for them, so their onDialog handler has to be set beforehand.
 * Failures are forced with database triggers, to show that a half-done operation leaves nothing
 * behind.
 */
#include "sales/SalesData.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "customers/ConsultaFornecedor.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/NFCupom.h"
#include "sales/consignment/ConsignadoVendedor.h"
#include "sales/consignment/ConsignadoVendedorImportar.h"
#include "screens/ConsultaCliente.h"

#include <QToolButton>
#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Consigned pieces of seller 1 leaving the consignment for a sale: imported line by line on the
// sale screen, or the whole consignment transferred to a sale or an exit nota.
class ConsignadoVenda : public SalesTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the statements below already use its database.
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        db().execute("update PRODUTO set CST = '0102'");
        // Selling with no stock is allowed and the main series is "1", the series the numbers of
        // the transferred sale and nota are expected in.
        db().execute("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '1', "
                     "VENDER_COM_ESTOQUE_ZERO = 'S'");
    }

    // Undoes SetUp in reverse. The module pointers are global, so they are set to null after the
    // delete and the next test never sees a freed object; the base fixture goes last.
    void TearDown() override
    {
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // A consignment of seller 1 that left `dias` days ago.
    void aConsignment(int id, int dias, const QString &fechado = "S")
    {
        // The totals 999 and 99 match no line inserted here, so the zeros read after a transfer
        // can only have been written by that transfer.
        db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, "
                     "HORA_SAIDA, FECHADO, TOTAL_SALDO, TOTAL_PECAS_SALDO) values (:pa0, 1, 1, 7, :pa1, "
                     "'08:00:00', :pa2, 999, 99)",
                     {id, QDate::currentDate().addDays(-dias), fechado});
    }
    void aLine(int consignado, int linha, double qtd, double devolvida, double acertado, const QString &status)
    {
        db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, "
                     "QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (:pa0, :pa1, :pa2, "
                     ":pa3, :pa4, :pa5, :pa6, 50, 25)",
                     {linha, consignado, m_product, status, qtd, devolvida, acertado});
    }
    // The lines of a consignment as "settled:STATUS".
    QStringList lines(int consignado)
    {
        // Going through double drops trailing zeros and the status is trimmed, so a line reads
        // "3:V" whatever scale or padding its columns have.
        QStringList out;
        QSqlQuery q = db().query("select QTD_ACERTADO, STATUS from VENDEDORCONSIGNADO_ITEM "
                                 "where ID_VENDEDORCONSIGNADO = :pa0 order by ID",
                                 {consignado});
        while (q.next())
            out << QString::number(q.value(0).toDouble()) + ":" + q.value(1).toString().trimmed();
        return out;
    }
    int count(const QString &table) { return scalar("select count(*) from " + table).toInt(); }

    // Opens the sale screen and starts a sale for customer 10, entered by code. The caller owns
    // the form and keeps it alive while keys are sent to it.
    std::unique_ptr<TfNFCupom> aSale()
    {
        aCustomer({});
        auto form = openScreen();
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1);
        tecla(form.get(), Qt::Key_F1);
        UserInput::scan(form->DBEditIDCliente, "10");
        return form;
    }

    // A key pressed where the focus is on the screen (the screen itself when no box has it).
    static void tecla(QWidget *tela, Qt::Key key) { UserInput::pressOnScreen(tela, key); }

    // An entry of the export menu, picked in the menu its toolbar button opens.
    static void doMenu(TfConsignadoVendedor &form, QAction *entrada)
    {
        QApplication::processEvents(); // the toolbar laid out as the user sees it
        UserInput::chooseInButtonMenu(form.tbtnExportacao, entrada);
    }

    // Opens the consignment screen, searches from 30 days back, which takes in the consignments
    // these tests date up to 3 days ago, and opens the row with the given id.
    std::unique_ptr<TfConsignadoVendedor> openConsignment(int id)
    {
        auto form = std::make_unique<TfConsignadoVendedor>();
        form->setNameMenuAction("ac_ConsignadoVendedor");
        form->resize(1366, 768);
        form->show();
        UserInput::focus(form->dtpInicio);
        // The digits are typed as ddMMyyyy, so they have to start in the day section.
        form->dtpInicio->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(form->dtpInicio, QDate::currentDate().addDays(-30).toString("ddMMyyyy"));
        UserInput::clickOn(form->bbLocalizar);
        // F4 opens the grid's current row, so the dataset is moved there first. This is an EXPECT
        // because the fatal ASSERT macros can only be used in functions returning void.
        EXPECT_TRUE(salesData().cdsVendedorConsignado->locate("ID", id));
        UserInput::press(form->Grid, Qt::Key_F4);
        return form;
    }

    // Answers the customer search the sale transfer opens by picking MARIA. It must be called
    // before the menu entry is chosen; any other dialog gets -1.
    void pickCustomer()
    {
        onDialog = [](QDialog *d) {
            if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
                c->show();
                return UserInput::searchAndPick(c, "MARIA");
            }
            return -1;
        };
    }
};

} // namespace

// F9 on the sale: the pieces sold settle the older consignment first and the rest on the newer
// one, each settlement linked to the sale line; an open consignment offers nothing.
TEST_F(ConsignadoVenda, ImportedPiecesSettleTheOldestConsignmentFirstWithTheSaleLine)
{
    // Three consignments hold 3, 10 and 7 pieces. The last is still open ("N"), so 13 of the 20
    // can be sold.
    aConsignment(90, 3);
    aLine(90, 1, 3, 0, 0, "C");
    aConsignment(91, 1);
    aLine(91, 1, 10, 0, 0, "C");
    aConsignment(92, 0, "N");
    aLine(92, 1, 7, 0, 0, "E");
    // Gives payment form 1 a 10% discount, which the import has to apply to each piece: 5,00 off
    // 50,00.
    db().execute("update FORMAPAGAMENTO set DESCONTO = 10 where ID = 1");
    auto form = aSale();
    // The consignments belong to seller 1, so the import has pieces to offer only if the sale is
    // his.
    ASSERT_EQ(salesData().cdsCupomFiscal->fieldByName("ID_VENDEDOR")->asInteger(), 1);
    const int cupom = salesData().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger();

    // What the dialog shows is collected here in order and checked once it has closed. The size is
    // asserted first, because if the dialog never opened the list would be empty and indexing it
    // would be invalid.
    QStringList vistos;
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TfConsignadoVendedorImportar *>(d);
        if (!dlg)
            return -1;
        dlg->show();
        // Only the closed consignments' pieces are offered: 3 + 10.
        vistos << dlg->edtQtdConsignado->text();
        auto scan = [&](const QString &barra) { UserInput::scan(dlg->EdtCodigoBarraX, barra); };
        scan("7890000000017");
        vistos << dlg->editValorDesconto->text();
        // One more than the 13 available, so the item must be refused; the barcode is then scanned
        // again for a quantity that fits.
        UserInput::type(dlg->editItemQuantidade, "14");
        UserInput::clickOn(dlg->btGravarItem);
        vistos << messages->texts().last();
        scan("7890000000017");
        UserInput::typeAndLeave(dlg->editItemQuantidade, "5");
        UserInput::clickOn(dlg->btGravarItem);
        // After five pieces: 13 - 5 = 8 left, 5 x 50,00 = 250,00 gross, and 250,00 - 25,00 =
        // 225,00 net.
        vistos << dlg->edtQtdConsignado->text() << dlg->lblSubTotal->text() + " " + dlg->lblValorTotal->text()
               << dlg->LSomaPecas->text();
        screenshotIfAsked(dlg, "consignado-importar");
        // Once in the sale, the product is not imported again.
        scan("7890000000017");
        vistos << messages->texts().last();
        return int(QDialog::Accepted);
    };
    tecla(form.get(), Qt::Key_F9);
    ASSERT_EQ(vistos.size(), 7);
    EXPECT_EQ(vistos[0], "13");
    EXPECT_EQ(vistos[1], "5,0000"); // 10% of 50,00, as the sale's own entry gives it
    EXPECT_EQ(vistos[2], "Atenção...\nA quantidade digitada é maior que o Consignado.");
    EXPECT_EQ(vistos[3], "8");
    EXPECT_EQ(vistos[4], "R$ 250,00 R$ 225,00");
    EXPECT_EQ(vistos[5], "  Total quantidade peças : 5,0");
    EXPECT_EQ(vistos[6], "Atenção...\nO código de barra já incluso no Cupom, no momento o sistema não aceita "
                         "duplicidade de produto Cupom vs Consignado.");

    // The five pieces use up the 3 of consignment 90, which turns "V", and take 2 of the 10 in 91,
    // which keeps "C" because 8 remain. The open one is untouched.
    EXPECT_EQ(lines(90), QStringList{"3:V"});
    EXPECT_EQ(lines(91), QStringList{"2:C"});
    EXPECT_EQ(lines(92), QStringList{"0:E"});
    // The sale has one line for all five pieces although two consignments supplied them; its
    // discount is for the whole line, 5 x 5,00 = 25,00.
    EXPECT_EQ(scalar("select cast(QUANTIDADE as integer) || ':' || cast(VALORDESCONTO as numeric(15,2)) || ':' || "
                     "cast(VALORTOTAL as numeric(15,2)) || ':' || trim(ID_CFOP) || ':' || NCM from CUPOMITEM "
                     "where IDCUPOM = :pa0",
                     {cupom})
                  .toString(),
              "5:25.00:225.00:5.102:61091000");
    QStringList links;
    QSqlQuery q = db().query("select ID_VENDEDORCONSIGNADO, ID_CUPOM_ITEM, QUANTIDADE from VENDEDORCONSIG_ITEM_CUPOM "
                             "where ID_CUPOM = :pa0 order by 1",
                             {cupom});
    while (q.next())
        links << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble());
    // Each entry is consignment:sale item:quantity. Both point to item 1, and 3 + 2 add up to the
    // quantity of that item.
    EXPECT_EQ(links, (QStringList{"90:1:3", "91:1:2"}));
    // The sale screen's own dataset shows the new line too, without being reopened.
    EXPECT_EQ(salesData().cdsCupomItemRel->recordCount(), 1);
}

// Breaks an import halfway, checks that nothing of it stays, then imports again on the same sale
// to show that the screen still works after the failure.
TEST_F(ConsignadoVenda, AnImportThatFailsLeavesTheSaleAndTheConsignmentAsTheyWere)
{
    aConsignment(90, 3);
    aLine(90, 1, 3, 0, 0, "C");
    aConsignment(91, 1);
    aLine(91, 1, 10, 0, 0, "C");
    auto form = aSale();
    // The trigger divides by zero only for the link to consignment 91. Five pieces take 3 from 90
    // first, so the error comes when part of the work is already done, and only a rollback of the
    // whole import can pass the checks below.
    db().executeDirect("create trigger TST_RECUSA for VENDEDORCONSIG_ITEM_CUPOM before insert as "
                       "begin if (new.ID_VENDEDORCONSIGNADO = 91) then new.QUANTIDADE = 1 / 0; end");
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TfConsignadoVendedorImportar *>(d);
        if (!dlg)
            return -1;
        dlg->show();
        UserInput::scan(dlg->EdtCodigoBarraX, "7890000000017");
        UserInput::type(dlg->editItemQuantidade, "5");
        UserInput::clickOn(dlg->btGravarItem);
        return int(QDialog::Accepted);
    };
    tecla(form.get(), Qt::Key_F9);
    EXPECT_EQ(count("CUPOMITEM"), 0);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    // Back to nothing settled, although its 3 pieces came before the failing link.
    EXPECT_EQ(lines(90), QStringList{"0:C"});

    // A barcode typed without Enter is priced and settled like one read.
    db().executeDirect("drop trigger TST_RECUSA");
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TfConsignadoVendedorImportar *>(d);
        if (!dlg)
            return -1;
        dlg->show();
        UserInput::type(dlg->EdtCodigoBarraX, "7890000000017");
        UserInput::type(dlg->editItemQuantidade, "2");
        UserInput::clickOn(dlg->btGravarItem);
        return int(QDialog::Accepted);
    };
    tecla(form.get(), Qt::Key_F9);
    // No filter is needed, since the failed import left no line. Payment form 1 has no discount
    // set in this test, so 2 x 50,00 stays 100.00.
    EXPECT_EQ(scalar("select cast(QUANTIDADE as integer) || ':' || cast(VALORTOTAL as numeric(15,2)) from CUPOMITEM")
                  .toString(),
              "2:100.00");
    // Two of the 3 pieces are settled, so one is still consigned and the status stays "C";
    // consignment 91 is not needed.
    EXPECT_EQ(lines(90), QStringList{"2:C"});

    // A seller with nothing consigned gets told so and no dialog.
    db().execute("update VENDEDORCONSIGNADO_ITEM set STATUS = 'D'");
    // With every line at "D" the seller has no piece in status "C", so F9 must end in the message.
    onDialog = [](QDialog *d) { return qobject_cast<TfConsignadoVendedorImportar *>(d) ? 99 : -1; };
    tecla(form.get(), Qt::Key_F9);
    EXPECT_EQ(messages->texts().last(),
              "Atenção...\nNenhum registro a ser visualizado para este Vendedor com o Status de Consignado.");
}

// A consignment whose pieces all came back or were settled has nothing to sell: the transfer
// says so before it asks anything, takes no number and leaves the nota transfer free.
TEST_F(ConsignadoVenda, AConsignmentWithEveryPieceBackHasNothingToTransferToASale)
{
    // Both balances are zero by different routes: 10 - 7 - 3 with part of the pieces settled, and
    // 4 - 4 with all of them returned.
    aCustomer({});
    aConsignment(95, 0);
    aLine(95, 1, 10, 7, 3, "C");
    aLine(95, 2, 4, 4, 0, "D");
    auto form = openConsignment(95);
    doMenu(*form, form->ac_TransCupom);
    // Asserted because last() on an empty list is invalid.
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_EQ(messages->texts().last(), "Atenção...\nTodas as peças do consignado foram devolvidas ou "
                                        "acertadas: não há nada a transferir para a Venda Cliente.");
    EXPECT_FALSE(messages->contains("Deseja realmente exportar"));
    // SEQUENCIAL_NFE is checked with the sale tables because a number taken for a refused transfer
    // would leave a gap in the series.
    for (const char *t : {"CUPOMFISCAL", "CUPOMITEM", "SEQUENCIAL_NFE"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_TRUE(scalar("select ID_CUPOM_TRANSF from VENDEDORCONSIGNADO where ID = 95").isNull());
}

// The rest of a consignment becomes a sale numbered from the main series: lines with a balance
// only, settled "V", balances zero. A forced failure leaves every table as it was, and deleting
// the sale gives the pieces back.
TEST_F(ConsignadoVenda, TheRestOfAConsignmentBecomesASaleInOneUnitOfWork)
{
    aCustomer({});
    aConsignment(95, 0);
    aLine(95, 1, 10, 2, 3, "C");
    aLine(95, 2, 4, 4, 0, "D");
    auto form = openConsignment(95);
    pickCustomer();

    // The trigger fails the update that writes the sale's id on the consignment, so the sale, its
    // line, its links and its number must all be undone together.
    db().executeDirect("create trigger TST_RECUSA for VENDEDORCONSIGNADO before update as "
                       "begin if (new.ID_CUPOM_TRANSF is not null) then new.ID = 1 / 0; end");
    messages->answerYes();
    doMenu(*form, form->ac_TransCupom);
    EXPECT_EQ(messages->texts().last(), "Ocorreram erros. Alterações descartadas.");
    EXPECT_TRUE(messages->contains("divide by zero")) << messages->texts().join('|').toStdString();
    for (const char *t : {"CUPOMFISCAL", "CUPOMITEM", "VENDEDORCONSIG_ITEM_CUPOM", "SEQUENCIAL_NFE"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(lines(95), (QStringList{"3:C", "0:D"}));
    db().executeDirect("drop trigger TST_RECUSA");

    messages->answerYes();
    doMenu(*form, form->ac_TransCupom);
    // This is the sale's key, which the messages show; the number in the series is a separate
    // value, checked below.
    const int cupom = scalar("select IDCUPOM from CUPOMFISCAL").toInt();
    EXPECT_EQ(messages->texts().last(),
              QString("Processo Finalizado:\nTransferência para o Cupom Nº %1 , efetuada com sucesso.").arg(cupom));
    // The number is 00000001 because the failed attempt gave its number back. The total is the
    // balance only: 10 - 2 - 3 = 5 pieces at 50,00.
    EXPECT_EQ(scalar("select NUMERO || ':' || SERIE || ':' || cast(TOTALBRUTO as numeric(15,2)) || ':' || "
                     "cast(VALORFINAL as numeric(15,2)) || ':' || ID_CLIENTE || ':' || ID_VENDEDOR || ':' || VALIDADO "
                     "from CUPOMFISCAL")
                  .toString(),
              "00000001:1:250.00:250.00:10:1:N");
    EXPECT_EQ(scalar("select count(*) from SEQUENCIAL_NFE where NUM_NOTA = '00000001'").toInt(), 1);
    EXPECT_EQ(scalar("select cast(QUANTIDADE as integer) || ':' || cast(VALORTOTAL as numeric(15,2)) || ':' || NCM "
                     "|| ':' || trim(ID_CFOP) from CUPOMITEM")
                  .toString(),
              "5:250.00:61091000:5.102");
    // The 5 pieces transferred join the 3 settled earlier: 8 settled and 2 returned account for
    // all 10. The returned line keeps its "D".
    EXPECT_EQ(lines(95), (QStringList{"8:V", "0:D"}));
    EXPECT_EQ(scalar("select ID_CUPOM_TRANSF || ':' || cast(TOTAL_SALDO as integer) || ':' || "
                     "cast(TOTAL_PECAS_SALDO as integer) from VENDEDORCONSIGNADO where ID = 95")
                  .toString(),
              QString("%1:0:0").arg(cupom));
    // The open screen shows the link to the sale without a new search.
    EXPECT_EQ(form->DBEditCupomTransf->text(), QString::number(cupom));
    screenshotIfAsked(form.get(), "consignado-transferido");

    // Once transferred, neither transfer runs again.
    doMenu(*form, form->ac_TransCupom);
    EXPECT_EQ(messages->texts().last(), QString("Atenção...\nConsigando já foi transferido para o Cupom nº %1").arg(cupom));
    doMenu(*form, form->ac_TransNF);
    EXPECT_EQ(messages->texts().last(),
              QString("Atenção...\nConsigando já foi transferido para a Venda Cliente nº %1").arg(cupom));
    form.reset();

    // Deleting the sale gives the pieces back and frees the consignment.
    auto venda = openScreen();
    // F3 deletes the grid's current row, so the test stops here if the sale is not found rather
    // than delete another one.
    ASSERT_TRUE(salesData().cdsCupomRel->locate("IDCUPOM", cupom));
    messages->answerYes();
    UserInput::press(venda->Grid, Qt::Key_F3);
    EXPECT_EQ(count("CUPOMFISCAL"), 0);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    // Only the 5 pieces of the deleted sale come back: 8 - 5 = 3, the amount settled before the
    // transfer, and the line is "C" again.
    EXPECT_EQ(lines(95), (QStringList{"3:C", "0:D"}));
    EXPECT_TRUE(scalar("select ID_CUPOM_TRANSF from VENDEDORCONSIGNADO where ID = 95").isNull());
}

// Unlike the transfer to a sale, the nota carries the full quantity of every line, returned and
// settled pieces included, and settles nothing. It is tried on an open consignment, declined at
// the question, then accepted.
TEST_F(ConsignadoVenda, AClosedConsignmentBecomesAnExitNotaOfEveryPieceTaken)
{
    // Type 0 may already be in the table, where a plain insert would fail on the duplicate key.
    db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, CNPJ, DEPOSITANTE) "
                 "values (5, 0, 'TECIDOS SA', 'TECIDOS SA', 'J', 0, 0, 0, 1, 3550308, 'SP', '12.345.678/0001-95', 'N')");
    aConsignment(96, 0, "N");
    aLine(96, 1, 10, 2, 3, "E");
    aLine(96, 2, 4, 4, 0, "D");
    auto form = openConsignment(96);
    doMenu(*form, form->ac_TransNF);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nConsignado deve ser validado para fazer a transferência.");
    db().execute("update VENDEDORCONSIGNADO set FECHADO = 'S' where ID = 96");
    db().execute("update VENDEDORCONSIGNADO_ITEM set STATUS = 'C' where ID = 1 and ID_VENDEDORCONSIGNADO = 96");
    form.reset(); // the screen closed and opened again, as a user sees the change
    form = openConsignment(96);

    // The nota goes to a supplier, so the search answered here is the supplier's, by trade name.
    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaFornecedor *>(d)) {
            c->show();
            UserInput::choose(c->cbxCampos, QStringLiteral("Nome Fantasia"));
            UserInput::choose(c->cboxTipoConsulta, 0);
            return UserInput::searchAndPick(c, "TECIDOS SA");
        }
        return -1;
    };
    // The series' next number after the last one recorded.
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000004', '1', 1)");
    // Answering no must create no nota and take no number: the accepted run afterwards still gets
    // 00000005, the one right after the 00000004 recorded above.
    messages->answerNo();
    doMenu(*form, form->ac_TransNF);
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    messages->answerYes();
    doMenu(*form, form->ac_TransNF);
    const int nota = scalar("select ID from NOTAFISCAL").toInt();
    EXPECT_EQ(messages->texts().last(),
              QString("Transferência para o Nota Fiscal Nº %1 , efetuado com sucesso.").arg(nota));
    // The total covers all 14 pieces: 14 x 50,00 = 700,00. The balance alone would give 250,00.
    EXPECT_EQ(scalar("select NUMERO || ':' || trim(ID_CFOP) || ':' || ID_FORNECEDOR || ':' || STATUS_NOTA || ':' "
                     "|| TIPO_OPERACAO || ':' || cast(VALOR_TOTAL_NOTA as numeric(15,2)) from NOTAFISCAL")
                  .toString(),
              "00000005:5.914:5:E:S:700.00");
    QStringList itens;
    QSqlQuery q = db().query("select QUANTIDADE, VALOR_TOTAL from NOTAFISCAL_ITEM order by ID");
    while (q.next())
        itens << QString("%1:%2").arg(q.value(0).toDouble()).arg(q.value(1).toDouble());
    EXPECT_EQ(itens, (QStringList{"10:500", "4:200"}));
    EXPECT_EQ(lines(96), (QStringList{"3:C", "0:D"})); // the lines keep their states
    // Links are kept for sales only, so the nota is recorded without any.
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    // The check works across both kinds: once there is a nota, the transfer to a sale is refused
    // and names that nota.
    doMenu(*form, form->ac_TransCupom);
    EXPECT_EQ(messages->texts().last(),
              QString("Atenção...\nConsigando já foi transferido para a Nota Fiscal nº %1").arg(nota));
}

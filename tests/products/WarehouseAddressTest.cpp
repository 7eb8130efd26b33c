/*
 * Follows a warehouse place, made of an address, a height letter and a number, from its creation
 * to the stock rows stored there. The tests generate and edit places in the registry screen,
 * allocate marked romaneio rows through a picker dialog, move them to another place and create the
 * placeholder place of a new company. Screens and tests share the datasets of warehouseData(), so
 * marks set in a dataset are what the next operation acts on. Results are read back from the
 * tables as well as from those datasets.
 */
#include "ProductScreens.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/LookupCombo.h"
#include "products/warehouse/CadEnderecoEstoque.h"
#include "products/warehouse/ConsEnderecoEst.h"
#include "products/warehouse/EnderecoEstoque.h"
#include "products/warehouse/RealocarEndereco.h"
#include "products/warehouse/WarehouseData.h"
#include "support/UserInput.h"
#include "platform/ui/DataGrid.h"

#include <QProgressBar>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Supplies helpers that build addresses, look up places and create romaneio rows for company 1.
// Tests combine them in that order: an address has to exist before place() can find its ids, and a
// romaneio row starts out unallocated.
class WarehouseAddress : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
    }
    void TearDown() override
    {
        ProductScreensTest::TearDown();
    }
    // An address of company 1 with its heights, each holding the numbers given.
    int anAddress(const QString &nome, const QString &alturas, int numeros,
                  const QString &ativo = "S")
    {
        // The id is drawn from the sequence up front because the address row and its generated
        // heights and numbers all need it.
        const int id = scalar("select gen_id(GEN_ENDERECO_ESTOQUE_ID, 1) from rdb$database").toInt();
        db().execute("insert into ENDERECO_ESTOQUE (ID, ID_EMPRESA, ENDERECO, ATIVO) "
                     "values (:pa0, 1, :pa1, :pa2)",
                     {id, nome, ativo});
        // The first and last letters of alturas are the bounds and numbers start at 1: "AC" with 3
        // gives heights A, B and C with numbers 1 to 3, nine places in all. A single height is
        // written "AA".
        EnderecoEstoque::gerarAlturasNumeros(id, 1, alturas.left(1), alturas.right(1), 1,
                                             numeros);
        return id;
    }
    // Returns the id of the number row by default; passing "A.ID" as col returns the id of its
    // height instead. col is pasted into the SQL text, so it must be an expression over N or A,
    // while the other arguments are bound.
    int place(int endereco, const QString &altura, int numero, const char *col = "N.ID")
    {
        return scalar(QStringLiteral("select %1 from END_ESTOQUE_NUMERO N join END_ESTOQUE_ALTURA A "
                                     "on A.ID = N.ID_END_EST_ALT and A.ID_EMPRESA = N.ID_EMPRESA "
                                     "where N.ID_END_ESTOQUE = :pa0 and A.ALTURA = :pa1 and "
                                     "N.NUMERO = :pa2 and N.ID_EMPRESA = 1")
                          .arg(QLatin1String(col)),
                      {endereco, altura, numero})
            .toInt();
    }
    // A closed romaneio row of a product at the placeholder place.
    int aRomaneio(int produto, double saldo)
    {
        const int id = scalar("select gen_id(GEN_PRODUTO_ROMANEIO_ID, 1) from rdb$database").toInt();
        // saldo fills both QTDEEMBALAGEM and SALDO. The three place ids are 0, the id of a
        // company's "Não Alocado" place, and ENDERECO carries the same text.
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, "
                     "ID_END_EST_NUM, ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (:pa0, 1, "
                     ":pa1, 59, 1, :pa2, :pa2, 'F', '1', 1, :pa3, 59, 0, 0, 0, 0, 0, 'N')",
                     {id, produto, saldo, QStringLiteral("Não Alocado")});
        return id;
    }

    // A number typed over what the box holds.
    static void typeNumber(QSpinBox *box, int value)
    {
        UserInput::focus(box);
        // Without the selection, the typed digits could join the old ones: 1 typed after a held 3
        // would read 31.
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }
};

} // namespace

TEST_F(WarehouseAddress, TheGeneratorMakesEveryHeightWithItsNumbersAndChecksItsBounds)
{
    TfCadEnderecoEstoque form;
    open(form, "ac_pre_endestoque");
    pressOn(&form, Qt::Key_F1);
    // Saving with no address is refused, and the record stays in insert mode, so the typing below
    // continues the same insert.
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(messages->texts(), QStringList{"O Campo Endereço não pode ser nulo!"});
    messages->clear();
    type(form.DBEditEndereco, "rua 1");
    EXPECT_EQ(form.DBEditEndereco->text(), "RUA 1");

    // The generator saves the address being inserted first.
    clickTab(form.PaginaExtra, form.tabCadAutomatico);
    // An idle bar is empty, not busy (a range of nothing animates as work going on).
    EXPECT_LT(form.barra->minimum(), form.barra->maximum());
    // The lower-case "a" is accepted as height A, so a to C gives three heights, and with numbers
    // 1 to 4 twelve places.
    type(form.edtAlturaIni, "a");
    type(form.edtAlturaFim, "C");
    typeNumber(form.edtNumeroIni, 1);
    typeNumber(form.edtNumeroFim, 4);
    UserInput::clickOn(form.btnGerar);
    EXPECT_EQ(messages->texts(), QStringList{"Processo concluído com sucessao!"});
    // The address was never saved by key; finding it here proves that the generator did so.
    const int rua = scalar("select ID from ENDERECO_ESTOQUE where ENDERECO = 'RUA 1'").toInt();
    ASSERT_GT(rua, 0);
    EXPECT_EQ(count("END_ESTOQUE_ALTURA", QStringLiteral("ID_END_ESTOQUE = %1").arg(rua)), 3);
    EXPECT_EQ(count("END_ESTOQUE_NUMERO", QStringLiteral("ID_END_ESTOQUE = %1").arg(rua)), 12);
    EXPECT_GT(place(rua, "C", 4), 0);
    // A finished run clears its inputs and puts the bar back to its idle state, ready for another
    // range.
    EXPECT_TRUE(form.edtAlturaIni->text().isEmpty());
    EXPECT_EQ(form.edtNumeroFim->value(), 0);
    EXPECT_LT(form.barra->minimum(), form.barra->maximum());
    EXPECT_EQ(form.barra->value(), 0);
    clickTab(form.PaginaExtra, form.tabAlturaNumero);
    EXPECT_EQ(warehouseData().cdsEnd_Estoque_Altura->recordCount(), 3);
    // Four numbers, not twelve: the dataset holds those of the current height only.
    EXPECT_EQ(warehouseData().cdsEnd_Estoque_Numero->recordCount(), 4);
    screenshot(&form, "cad-endereco-estoque");

    // One run of the generator: the bounds typed, the message expected and how many places it
    // should add. Rejected input must add none.
    struct Case
    {
        const char *ini, *fim;
        int nIni, nFim;
        QString message;
        int newPlaces;
    } cases[] = {
        {"", "C", 1, 2, "Altura inicial não pode ser vazio!", 0},
        {"A", "", 1, 2, "Altura final não pode ser vazio!", 0},
        {"A", "B", 3, 2, "Número inicial não pode ser maior que o final!", 0},
        {"A", "B", 0, 0, "Número final não pode Zero!", 0},
        // A first height after the last makes nothing and still ends well.
        {"C", "A", 1, 2, "Processo concluído com sucessao!", 0},
        {"Y", "Z", 1, 2, "Processo concluído com sucessao!", 4},
        {"D", "D", 0, 2, "Processo concluído com sucessao!", 3},
        {"#", "B", 1, 2, "Ocorreu um erro ao gerar altura e numero do endereço. Erro: "
                         "A altura deve ser uma letra de A a Z.", 0},
    };
    clickTab(form.PaginaExtra, form.tabCadAutomatico);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ini) + "-" + c.fim);
        // The cases share one address and their places pile up, from 12 to 16 after Y-Z and 19
        // after D, so each case is measured against the count just before it.
        const int antes = count("END_ESTOQUE_NUMERO", QStringLiteral("ID_END_ESTOQUE = %1").arg(rua));
        messages->clear();
        UserInput::type(form.edtAlturaIni, c.ini);
        UserInput::type(form.edtAlturaFim, c.fim);
        typeNumber(form.edtNumeroIni, c.nIni);
        typeNumber(form.edtNumeroFim, c.nFim);
        UserInput::clickOn(form.btnGerar);
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_EQ(count("END_ESTOQUE_NUMERO", QStringLiteral("ID_END_ESTOQUE = %1").arg(rua)),
                  antes + c.newPlaces);
        // The button must be usable again after a refusal or an error too, or the next case could
        // not run.
        EXPECT_TRUE(form.btnGerar->isEnabled());
    }
    EXPECT_GT(place(rua, "Z", 2), 0);
    EXPECT_GT(place(rua, "D", 0), 0);
}

// Walks the height panel through insert, a refused save and a good one, then checks that the
// numbers shown are those of the height clicked.
TEST_F(WarehouseAddress, HeightAndNumberPanelsFollowTheirDatasets)
{
    const int rua = anAddress("RUA 2", "AA", 2);
    TfCadEnderecoEstoque form;
    open(form, "ac_pre_endestoque");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", rua));
    pressOn(&form, Qt::Key_F2);
    EXPECT_TRUE(form.btnInserirAltura->isEnabled());
    EXPECT_FALSE(form.btnSalvarAltura->isEnabled());
    UserInput::clickOn(form.btnInserirAltura);
    // While a height is being inserted the two buttons swap: insert is off and save is on.
    EXPECT_FALSE(form.btnInserirAltura->isEnabled());
    EXPECT_TRUE(form.btnSalvarAltura->isEnabled());
    UserInput::clickOn(form.btnSalvarAltura);
    EXPECT_EQ(messages->texts(), QStringList{"Campo Altura não pode ser nulo!"});
    messages->clear();
    // The refused save left the insert open, so the letter can be typed and saved without starting
    // again.
    type(form.DBEditAltura, "B");
    UserInput::clickOn(form.btnSalvarAltura);
    EXPECT_EQ(messages->texts(), QStringList{"Altura salvo com sucesso!"});
    EXPECT_EQ(count("END_ESTOQUE_ALTURA", QStringLiteral("ID_END_ESTOQUE = %1").arg(rua)), 2);

    // An inactive number shows "Não" in the registry.
    db().execute("update END_ESTOQUE_NUMERO set ATIVO = 'N' where ID = :pa0", {place(rua, "A", 2)});
    // The heights page opened again, and the height A clicked in its grid.
    clickTab(form.PaginaExtra, form.tabCadAutomatico);
    clickTab(form.PaginaExtra, form.tabAlturaNumero);
    ClientDataSet *alt = warehouseData().cdsEnd_Estoque_Altura;
    ASSERT_TRUE(alt->locate("ALTURA", "A"));
    // recNo() counts from 1 and grid rows from 0, hence the subtraction.
    clickCell(form.GridAltura, alt->recNo() - 1);
    QStringList ativos;
    ClientDataSet *num = warehouseData().cdsEnd_Estoque_Numero;
    for (num->first(); !num->eof(); num->next())
        ativos << num->fieldByName("xAtivo")->asString();
    // Numbers 1 and 2 in order: the stored 'S' and 'N' appear as words in xAtivo.
    EXPECT_EQ(ativos, (QStringList{"Sim", "Não"}));
}

// Marks two rows, one with balance 10 and one with 0, and allocates both in one call, so the
// balance alone decides which of them moves.
TEST_F(WarehouseAddress, AllocationMovesMarkedRowsWithABalanceAndWritesTheirHistory)
{
    const int rua = anAddress("RUA 1", "AC", 3);
    const int fechada = anAddress("RUA X", "AA", 1, "N");
    const int produto = aProduct({.descricao = "TECIDO MALHA"});
    const int comSaldo = aRomaneio(produto, 10);
    const int semSaldo = aRomaneio(produto, 0);
    warehouseData().ConsProdutoRomaneioPorProduto(produto, 1);
    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    ASSERT_EQ(ds->recordCount(), 2);
    // The allocation takes its rows from this dataset through xMarcar, so the marks must be posted
    // before it is called.
    for (ds->first(); !ds->eof(); ds->next()) {
        ds->edit();
        ds->fieldByName("xMarcar")->setAsString("S");
        ds->post();
    }

    QStringList enderecos;
    onDialog = [&](QDialog *d) {
        auto *picker = qobject_cast<TfrmConsEnderecoEst *>(d);
        // Any other dialog is rejected instead of being used through a null pointer.
        if (!picker)
            return int(QDialog::Rejected);
        picker->show();
        for (int i = 0; i < picker->dblookEndereco->count(); ++i)
            enderecos << picker->dblookEndereco->itemText(i);
        // The choices run from address to height to number, since a height belongs to an address
        // and a number to a height.
        choose(picker->dblookEndereco, "RUA 1");
        choose(picker->JvDBLookupCombo1, "B");
        choose(picker->dblookNumero, "3");
        UserInput::clickOn(picker->btnContinuar);
        // Returning the dialog's own result lets its buttons decide the outcome, so a refused
        // confirmation is not reported as accepted.
        return picker->result();
    };
    // The allocation the screens that list batches run (the romaneio tab, the entry invoice).
    ASSERT_TRUE(AlocarItensRomaneio(nullptr).has_value());
    // Inactive addresses are not offered.
    EXPECT_FALSE(enderecos.contains("RUA X"));
    EXPECT_TRUE(enderecos.contains("RUA 1"));
    Q_UNUSED(fechada);

    // The row keeps the place twice, as readable text and as ids, and both must name the same one.
    // The text has a space after the colon here, while the history writes "RUA 1:B-3" without it.
    EXPECT_EQ(scalar("select ENDERECO from PRODUTO_ROMANEIO where ID = :pa0", {comSaldo}).toString(),
              "RUA 1: B-3");
    EXPECT_EQ(scalar("select ID_END_EST_NUM from PRODUTO_ROMANEIO where ID = :pa0", {comSaldo}).toInt(),
              place(rua, "B", 3));
    // A marked row with no balance is skipped silently: it keeps its placeholder text and gets no
    // history.
    EXPECT_EQ(scalar("select ENDERECO from PRODUTO_ROMANEIO where ID = :pa0", {semSaldo}).toString(),
              "Não Alocado");
    EXPECT_EQ(count("PRODUTO_ROMANEIO_HIST", QStringLiteral("ID_ROMANEIO = %1").arg(comSaldo)), 1);
    EXPECT_EQ(count("PRODUTO_ROMANEIO_HIST", QStringLiteral("ID_ROMANEIO = %1").arg(semSaldo)), 0);
    EXPECT_EQ(scalar("select ID_USUARIO from PRODUTO_ROMANEIO_HIST").toInt(), 7);

    // The history dialog lists the move.
    TfrmHistProdutoRomaneio hist;
    // The row id is set before show() because the dialog has to know whose history to list.
    hist.nID_Romaneio = comSaldo;
    hist.show();
    ASSERT_EQ(warehouseData().cdsConsProduto_Romaneio_Hist->recordCount(), 1);
    EXPECT_EQ(warehouseData().cdsConsProduto_Romaneio_Hist->fieldByName("ENDERECO")->asString(),
              "RUA 1:B-3");

    // A missing choice keeps the picker open; cancelling moves nothing.
    onDialog = [&](QDialog *d) {
        auto *picker = qobject_cast<TfrmConsEnderecoEst *>(d);
        picker->show();
        choose(picker->dblookEndereco, "RUA 1");
        choose(picker->JvDBLookupCombo1, "B");
        // Leaves address and height chosen but the number empty, so the refusal can only be about
        // the number.
        picker->dblookNumero->clearKey();
        UserInput::clickOn(picker->btnContinuar);
        EXPECT_TRUE(messages->contains("O campo Número não pode ser nulo!"));
        UserInput::clickOn(picker->btnCancelar);
        return picker->result();
    };
    EXPECT_FALSE(AlocarItensRomaneio(nullptr).has_value());
    // Counted over the whole table: the single entry is still the one from the first allocation.
    EXPECT_EQ(count("PRODUTO_ROMANEIO_HIST"), 1);
}

// Puts a row at A-1, finds it by that place, marks it by a click and moves it to B-2 through the
// same picker that allocation uses.
TEST_F(WarehouseAddress, RelocationListsWhatIsStoredAtAPlaceAndMovesTheMarkedRows)
{
    const int rua = anAddress("RUA 1", "AB", 2);
    const int produto = aProduct({.descricao = "TECIDO MALHA"});
    const int r = aRomaneio(produto, 4);
    // Only the ids are changed and ENDERECO still reads "Não Alocado", so finding the row at A-1
    // below depends on the ids and not on the text.
    db().execute("update PRODUTO_ROMANEIO set ID_END_ESTOQUE = :pa0, ID_END_EST_ALTURA = :pa1, "
                 "ID_END_EST_NUM = :pa2 where ID = :pa3",
                 {rua, place(rua, "A", 1, "A.ID"), place(rua, "A", 1), r});
    TfrmRealocarEndereco screen;
    screen.resize(1000, 600);
    screen.show();
    choose(screen.dblookEndereco, "RUA 1");
    choose(screen.dblookAltura, "A");
    choose(screen.dblookNumero, "1");
    UserInput::clickOn(screen.btnLocalizar);
    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    ASSERT_EQ(ds->recordCount(), 1);
    clickCell(screen.GridRomaneio, ds->recNo() - 1, 0);
    EXPECT_EQ(ds->fieldByName("xMarcar")->asString(), "S");
    // Marking also proposes the quantity to move: the row's full balance of 4, although
    // QTDE_REQUISITADO was stored as 0.
    EXPECT_EQ(ds->fieldByName("xQtdeRequisitado")->asFloat(), 4);
    screenshot(&screen, "realocar-endereco");
    // Has to be in place before btnRealocar is clicked, since that click opens the picker.
    onDialog = [&](QDialog *d) {
        auto *picker = qobject_cast<TfrmConsEnderecoEst *>(d);
        if (!picker)
            return int(QDialog::Rejected);
        picker->show();
        choose(picker->dblookEndereco, "RUA 1");
        choose(picker->JvDBLookupCombo1, "B");
        choose(picker->dblookNumero, "2");
        UserInput::clickOn(picker->btnContinuar);
        return picker->result();
    };
    UserInput::clickOn(screen.btnRealocar);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"));
    // The grid now lists the destination.
    ASSERT_EQ(ds->recordCount(), 1);
    // The same id at the destination shows that the row itself was moved and not copied to a new
    // one.
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), r);
    EXPECT_EQ(scalar("select ENDERECO from PRODUTO_ROMANEIO where ID = :pa0", {r}).toString(),
              "RUA 1: B-2");
}

TEST_F(WarehouseAddress, ACompanyPastTheSeededOnesGetsItsUnallocatedPlaceOnce)
{
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (21, 'LOJA 21', 'LOJA 21 LTDA', -1, 'SP')");
    // Joins the three counts as "address/height/number", so one comparison covers a complete place
    // and a failure shows which part differs.
    auto lugares = [this] {
        return scalar("select (select count(*) from ENDERECO_ESTOQUE where ID = 0 and ID_EMPRESA = 21) || '/' ||"
                      " (select count(*) from END_ESTOQUE_ALTURA where ID = 0 and ID_EMPRESA = 21) || '/' ||"
                      " (select count(*) from END_ESTOQUE_NUMERO where ID = 0 and ID_EMPRESA = 21)"
                      " from rdb$database").toString();
    };
    EXPECT_EQ(lugares(), "0/0/0");
    warehouseData().GarantirEnderecoNaoAlocado(21);
    // The repeated call must find the place and add nothing; a second set of rows would read
    // 2/2/2. Id 0 is shared by companies, so these rows are told apart by ID_EMPRESA.
    warehouseData().GarantirEnderecoNaoAlocado(21);
    EXPECT_EQ(lugares(), "1/1/1");
    EXPECT_EQ(scalar("select ENDERECO from ENDERECO_ESTOQUE where ID = 0 and ID_EMPRESA = 21").toString(),
              "Não Alocado");
}

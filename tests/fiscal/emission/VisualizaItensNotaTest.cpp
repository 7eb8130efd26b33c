/*
 * Opens the window that lists a nota's items over the fixture's database and checks the texts and
 * the grid as a user would see them. The tests change rows through db() or the fixture first, then
 * set ID_Nota and show a new window, in that order. Two tests read the totals through mostrar();
 * the third keeps its window open and drives the grid with simulated clicks.
 */
#include "EmissionFixture.h"

#include "fiscal/invoicing/views/VisualizaItensNota.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QHeaderView>
#include <QMenu>

namespace {

// Copies of the label texts, so they can still be compared once the window that showed them is
// gone.
struct Mostrado
{
    QString pecas, subtotal, descricao, ajuste, total;
};

Mostrado mostrar(int nota)
{
    // The window lives only for this call, so a second call in the same test builds a new one and
    // sees the rows updated in between.
    TfVisualizaItensNota janela;
    janela.ID_Nota = nota;
    janela.show();
    screenshotIfAsked(&janela, "VisualizaItensNota");
    return {janela.LSomaPecas->text(), janela.lblSubTotal->text(),
            janela.lblDescAcrescDescricao->text(), janela.lblDescontoAcrescimo->text(),
            janela.lblValorTotal->text()};
}

} // namespace

TEST_F(EmissionTest, TheItemsViewTotalsTheNotaFromItsItemsAndHeader)
{
    // Item 1: 2 x 50,00. Item 2: 1 x 10,00 with a 10% surcharge and a 50% discount rate: only
    // the surcharge counts. Header: 5,00 discount, 3,00 surcharge, 2,00 expenses, 1,50 ST,
    // freight and insurance that the view leaves out.
    anItemOfTheNota(2, 1, 10, 0, "0000", 4);
    db().execute("update NOTAFISCAL_ITEM set TAXA_ACRESCIMO = 10, TAXA_DESCONTO = 50 where ID = 2");
    db().execute("update NOTAFISCAL set VALOR_DESCONTO = 5, TAXA_DESCONTO = 4.5, "
                 "VALOR_ACRESCIMO = 3, TAXA_ACRESCIMO = 2.75, OUTRAS_DESPESAS_ACESSORIAS = 2, "
                 "VALOR_ICMS_ST = 1.5, VALOR_FRETE = 70, VALOR_SEGURO = 30 where ID = :pa0",
                 {kNota});
    const Mostrado m = mostrar(kNota);
    EXPECT_EQ(m.pecas, "  Total quantidade peças : 3,0");
    EXPECT_EQ(m.subtotal, "R$ 111,00");
    EXPECT_EQ(m.descricao, "Acréscimo : 2,75%");
    // The header has both a discount of 5,00 and a surcharge of 3,00, but the view has one
    // adjustment line and the surcharge takes it. The total below still counts both.
    EXPECT_EQ(m.ajuste, "R$ 3,00");
    // 2 + (111 - 5 + 3 + 1,5 + 4 of IPI)
    EXPECT_EQ(m.total, "R$ 116,50");

    // Only the value is zeroed; TAXA_ACRESCIMO stays at 2,75. The line must therefore be chosen by
    // the surcharge's value, not by its rate.
    db().execute("update NOTAFISCAL set VALOR_ACRESCIMO = 0 where ID = :pa0", {kNota});
    const Mostrado d = mostrar(kNota);
    EXPECT_EQ(d.descricao, "Desconto : 4,50%");
    EXPECT_EQ(d.ajuste, "R$ 5,00");
}

TEST_F(EmissionTest, TheItemsViewOfANotaWithoutItemsShowsTheHeaderAlone)
{
    db().execute("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {kNota});
    db().execute("update NOTAFISCAL set OUTRAS_DESPESAS_ACESSORIAS = 2, VALOR_ICMS_ST = 1 "
                 "where ID = :pa0",
                 {kNota});
    const Mostrado m = mostrar(kNota);
    EXPECT_EQ(m.pecas, "  Total quantidade peças : 0,0");
    EXPECT_EQ(m.subtotal, "R$ 0,00");
    EXPECT_EQ(m.descricao, "");
    // With no items to sum, 2,00 of expenses + 1,00 of ST is all that is left.
    EXPECT_EQ(m.total, "R$ 3,00");
}

// The items grid shades every second row, sorts by the column whose title is clicked (a second
// click the other way) and lets the user hide and show columns from its titles' menu.
TEST_F(EmissionTest, TheItemsGridSortsByATitleAndShowsTheColumnsChosen)
{
    // With the fixture's item of 2, the quantities are created as 2, 5, 1, an order that matches
    // neither sort direction.
    anItemOfTheNota(2, 5, 10, 0, "0000");
    anItemOfTheNota(3, 1, 99, 0, "0000");
    TfVisualizaItensNota janela;
    janela.ID_Nota = kNota;
    janela.resize(1180, 540);
    janela.show();
    DataGrid *grid = janela.GridItens;
    QAbstractItemModel *modelo = grid->model();
    ASSERT_EQ(modelo->rowCount(), 3);
    EXPECT_NE(modelo->index(0, 0).data(Qt::BackgroundRole), modelo->index(1, 0).data(Qt::BackgroundRole));
    EXPECT_EQ(modelo->index(0, 0).data(Qt::BackgroundRole), modelo->index(2, 0).data(Qt::BackgroundRole));

    // Reads one field in the order the rows stand now, so a call after a click shows the result of
    // that sort. The column is found by field name, not by a fixed position.
    auto coluna = [&](const char *campo) {
        QStringList valores;
        const int c = grid->dataModel()->columnOf(QString::fromLatin1(campo));
        for (int r = 0; r < modelo->rowCount(); ++r)
            valores << modelo->index(r, c).data().toString();
        return valores;
    };
    const int quantidade = grid->dataModel()->columnOf("QUANTIDADE");
    UserInput::clickTitle(grid->horizontalHeader(), quantidade);
    EXPECT_EQ(coluna("QUANTIDADE"), (QStringList{"1,0000", "2,0000", "5,0000"}));
    UserInput::clickTitle(grid->horizontalHeader(), quantidade);
    EXPECT_EQ(coluna("QUANTIDADE"), (QStringList{"5,0000", "2,0000", "1,0000"}));

    // The titles' menu names every column; unchecking "NCM/SH" hides it, checking shows it.
    const int ncm = grid->dataModel()->columnOf("NCM");
    QMenu *menu = grid->columnMenu();
    ASSERT_EQ(menu->actions().size(), modelo->columnCount());
    // Menu entries follow the column order, so the column's index also picks its entry.
    QAction *entrada = menu->actions().at(ncm);
    EXPECT_EQ(entrada->text(), "NCM/SH");
    UserInput::chooseInContextMenu(grid->horizontalHeader(), entrada);
    EXPECT_TRUE(grid->isColumnHidden(ncm));
    screenshotIfAsked(&janela, "VisualizaItensNota-colunas");
    UserInput::chooseInContextMenu(grid->horizontalHeader(), entrada);
    EXPECT_FALSE(grid->isColumnHidden(ncm));
}

/*
 * Drives the product sector registry, its two picker dialogs and its prints by simulated clicks
 * and keys, and checks what reaches PRODUTOSETOR and PRODUTOSUBSETOR, the dialogs' public fields,
 * the messages and the previews. A test puts in the rows it needs, opens a form, acts on it and
 * reads the result back with SQL or from the form's dataset. The pickers are modal, so their
 * clicks are handed to runModal as a script and their public fields are read once it has returned.
 * Some expected counts include sector 1, which is there before a test adds its own.
 */
#include "ProductScreens.h"

#include "platform/ui/Messages.h"
#include "products/registry/CadProdutoSetor.h"
#include "products/registry/ConsSetorSubSetor.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "products/registry/ProductsData.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {

class Sectors : public ProductsTest
{
protected:
    // Gives the sector's sub-sectors as "number:description:margin", in number order, so a whole
    // table state compares with one list of strings. The margin goes through QString::number,
    // which drops trailing zeros: 12.50 reads as 12.5. A null margin would read as 0, since a null
    // value converts to zero. A sector without sub-sectors gives an empty list.
    QStringList subSectorsOf(int setor)
    {
        QStringList out;
        QSqlQuery q = db().query("select IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA from "
                                 "PRODUTOSUBSETOR where IDSETOR = :pa0 order by IDSUBSETOR",
                                 {setor});
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString() + ":"
                       + QString::number(q.value(2).toDouble());
        return out;
    }

    // The action name is given before show(), so the form already has it when it first appears.
    // The size is fixed because the tests click at positions inside the grids, which must be laid
    // out and visible by then.
    void open(TfCadProdutoSetor &form)
    {
        form.setNameMenuAction("ac_pcad_produtosetor");
        form.resize(1000, 700);
        form.show();
    }
};

// An item of a tree picked by a click on it, as a user does (the tree scrolled to it first).
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // An item out of view has a rectangle outside the viewport, and a click at its centre would
    // miss it. Scrolling to it also expands its collapsed parents, so a sub-sector can be clicked
    // without opening its sector first.
    tree->scrollToItem(item);
    // The rectangle is in viewport coordinates and the viewport is the widget that takes the mouse
    // events, so the click goes there and not to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    EXPECT_EQ(tree->currentItem(), item) << item->text(0).toStdString();
}

// Runs a modal dialog with a script that drives it while it shows.
template <typename Dialog>
int runModal(Dialog &dialog, const std::function<void(Dialog &)> &script)
{
    // The runner stands in for the modal loop: it shows the dialog, runs the script to its end and
    // hands back a result. It captures the script and the dialog by reference, which holds because
    // it is taken out again before this function returns.
    ModalRunner::setRunner([&](QDialog *d) {
        d->show();
        script(dialog);
        // A dialog the script left open is rejected first and then asked for its result; one
        // closed by its own button or by Escape keeps the result it already has.
        const int result = d->isVisible() ? (d->reject(), d->result()) : d->result();
        return result;
    });
    const int result = ModalRunner::exec(&dialog);
    // Without this, the next modal dialog would call a runner whose references are gone.
    ModalRunner::setRunner(nullptr);
    return result;
}

} // namespace

// Saves a new sector with just its description typed and expects sub-sector 1 to appear with it,
// with no message shown. The same record is then edited and saved again, to show that the default
// is added on insertion and not on later saves.
TEST_F(Sectors, ANewSectorGetsTheDefaultSubSector)
{
    TfCadProdutoSetor form;
    open(form);
    EXPECT_EQ(form.windowTitle(), "Setor do Produto");
    EXPECT_EQ(form.cbxCampos->count(), 1);
    // F1 starts a new record and F6 saves it; F2 further down puts the saved record back into
    // edit.
    pressOn(&form, Qt::Key_F1);
    UserInput::type(form.DBEditDescricao, "bebidas");
    pressOn(&form, Qt::Key_F6);
    // The test gives no number for the new sector, so it finds the row as the one with the highest
    // number.
    const int id = scalar("select max(IDSETOR) from PRODUTOSETOR").toInt();
    // The description was typed in small letters and is stored in capitals.
    EXPECT_EQ(scalar("select DESCRICAO from PRODUTOSETOR where IDSETOR = :pa0", {id}).toString(),
              "BEBIDAS");
    EXPECT_FALSE(scalar("select DATA_ALT from PRODUTOSETOR where IDSETOR = :pa0", {id}).isNull());
    EXPECT_EQ(subSectorsOf(id), QStringList{"1:Sub-Setor Padrão:0"});
    // The query has no key, so it relies on this save being the one sector change logged so far.
    // trimmed() drops any padding after the letter.
    EXPECT_EQ(scalar("select ACAO from LOG where TABELA = 'ProdutoSetor'").toString().trimmed(),
              "I");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();

    // An edited sector keeps its sub-sectors as they are.
    pressOn(&form, Qt::Key_F2);
    UserInput::type(form.DBEditDescricao, "BEBIDAS FRIAS");
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(subSectorsOf(id), QStringList{"1:Sub-Setor Padrão:0"});
}

// Shows that numbering goes on from the highest number and does not fill gaps. It then saves the
// new sub-sector and deletes another one, answering the question first with no and then with yes.
TEST_F(Sectors, ANewSubSectorTakesTheHighestNumberPlusOne)
{
    aSector(5, "LIMPEZA", {"A", "B", "C", "D", "E", "F", "G"});
    // Sub-sectors 1, 2 and 7 are left. The next number must be 8: filling the first gap would give
    // 3, and counting the rows plus one would give 4.
    db().execute("delete from PRODUTOSUBSETOR where IDSETOR = 5 and IDSUBSETOR between 3 and 6");
    TfCadProdutoSetor form;
    open(form);
    ASSERT_TRUE(clickRowOf(form.Grid, "IDSETOR", 5));
    pressOn(&form, Qt::Key_F4);
    ASSERT_TRUE(form.gbSubSetor->isEnabled());
    EXPECT_TRUE(form.sbPrimeiroSubSetor->text().isEmpty());
    UserInput::clickOn(form.sbIncluirSubSetor);
    EXPECT_EQ(form.DBEditIDSubSetor->text(), "8");
    // While a new sub-sector is being entered, its save button is on and its insert button is off.
    // After the save below, the save button is off again.
    EXPECT_TRUE(form.sbSalvarSubSetor->isEnabled());
    EXPECT_FALSE(form.sbIncluirSubSetor->isEnabled());
    UserInput::type(form.DBEditSubSetorDescricao, "h");
    // The margin is typed with a decimal comma and comes back from the database as 12.5.
    UserInput::type(form.DBEditSubSetorMargem, "12,5");
    UserInput::clickOn(form.sbSalvarSubSetor);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(subSectorsOf(5), (QStringList{"1:A:0", "2:B:0", "7:G:0", "8:H:12.5"}));
    EXPECT_FALSE(form.sbSalvarSubSetor->isEnabled());

    // A sub-sector goes after the question.
    ASSERT_TRUE(clickRowOf(form.DBGridSubSetor, "IDSUBSETOR", 2));
    // The answer has to be set before the click, because the question is asked and answered while
    // the click is still being handled.
    messages->answerNo();
    UserInput::clickOn(form.sbExcluirSubSetor);
    EXPECT_EQ(subSectorsOf(5).size(), 4);
    messages->answerYes();
    UserInput::clickOn(form.sbExcluirSubSetor);
    EXPECT_EQ(subSectorsOf(5), (QStringList{"1:A:0", "7:G:0", "8:H:12.5"}));
}

// The row chosen in cboxTipoConsulta decides how the text is compared: 0 wants the whole
// description, 1 the text anywhere in it, 2 the text at its start.
TEST_F(Sectors, SearchingComparesTheDescriptionAsChosen)
{
    aSector(2, "BEBIDAS");
    aSector(3, "BEBIDAS QUENTES");
    aSector(4, "HORTIFRUTI");
    TfCadProdutoSetor form;
    open(form);
    // Sets both the kind of comparison and the text, searches, and reads the descriptions from the
    // dataset the form has filled. They are sorted here so that the expected lists do not depend
    // on the order of the search.
    auto procura = [&](int tipo, const QString &texto) {
        chooseRow(form.cboxTipoConsulta, tipo);
        UserInput::type(form.edtPesquisa, texto);
        UserInput::clickOn(form.bbLocalizar);
        QStringList out = column(productsData().cdsProdutoSetor, "DESCRICAO");
        out.sort();
        return out;
    };
    EXPECT_EQ(procura(0, "BEBIDAS"), QStringList{"BEBIDAS"});
    EXPECT_EQ(procura(1, "QUENTE"), QStringList{"BEBIDAS QUENTES"});
    EXPECT_EQ(procura(2, "BEB"), (QStringList{"BEBIDAS", "BEBIDAS QUENTES"}));
    // "QUENTES" does occur in sector 3, but not at its start, so this kind of search finds
    // nothing.
    EXPECT_EQ(procura(2, "QUENTES"), QStringList{});
    // An empty text is contained in any description: the three sectors added here and the one
    // already there make 4.
    EXPECT_EQ(procura(1, "").size(), 4);
}

// Three runs of the tree picker: a sub-sector node gives both numbers, a sector node gives the
// sector alone, and Escape leaves Confirmou false.
TEST_F(Sectors, TheTreePickerReturnsTheNodeChosen)
{
    // With twelve sub-sectors, number order and text order differ. In number order the node at
    // index 10 is 11; in text order (1, 10, 11, 12, 2, ...) it would be 8.
    QStringList doze;
    for (int i = 1; i <= 12; ++i)
        doze << QStringLiteral("PRATELEIRA %1").arg(i);
    aSector(2, "BEBIDAS", doze);

    TfConsultaSetorSubSetor picker;
    EXPECT_EQ(picker.NomeSetor, "Nenhuma");
    EXPECT_EQ(picker.ID_SubSetor, 0);
    // Confirmou is true before the dialog has run, so it tells something about the choice just
    // after the modal run.
    EXPECT_TRUE(picker.Confirmou);
    picker.ID_Setor = -1;
    runModal<TfConsultaSetorSubSetor>(picker, [&](TfConsultaSetorSubSetor &p) {
        QTreeWidgetItem *raiz = p.TreeView1->topLevelItem(0);
        // A failed ASSERT leaves this lambda and not the test: runModal then rejects the dialog
        // still open, and the checks after it run all the same.
        ASSERT_EQ(raiz->text(0), "Setor e Sub-Setor");
        ASSERT_EQ(raiz->childCount(), 2);
        // The top node is no choice: the message shows and the dialog stays.
        clickItem(p.TreeView1, raiz);
        UserInput::clickOn(p.bbOK);
        EXPECT_TRUE(messages->contains("Atenção...\nPor Favor Selecione um Item."));
        EXPECT_TRUE(p.isVisible());
        // BEBIDAS has number 2 and comes first, while the third picker step below finds sector 1
        // at index 1, so the sectors are not listed by number.
        QTreeWidgetItem *bebidas = raiz->child(0);
        EXPECT_EQ(bebidas->text(0), "2)-BEBIDAS");
        ASSERT_EQ(bebidas->childCount(), 12);
        clickItem(p.TreeView1, bebidas->child(10));
        UserInput::clickOn(p.bbOK);
    });
    EXPECT_TRUE(picker.Confirmou);
    EXPECT_EQ(picker.ID_Setor, 2);
    EXPECT_EQ(picker.NomeSetor, "2)-BEBIDAS");
    EXPECT_EQ(picker.ID_SubSetor, 11);
    EXPECT_EQ(picker.NomeSubSetor, "11)-PRATELEIRA 11");

    TfConsultaSetorSubSetor setor;
    setor.ID_Setor = -1;
    runModal<TfConsultaSetorSubSetor>(setor, [&](TfConsultaSetorSubSetor &p) {
        clickItem(p.TreeView1, p.TreeView1->topLevelItem(0)->child(1));
        UserInput::clickOn(p.bbOK);
    });
    EXPECT_EQ(setor.ID_Setor, 1);
    // Choosing a sector node sets the sub-sector to -1, which differs from the 0 the field holds
    // before the dialog runs.
    EXPECT_EQ(setor.ID_SubSetor, -1);
    EXPECT_EQ(setor.NomeSubSetor, "Nenhuma");

    TfConsultaSetorSubSetor cancelado;
    cancelado.ID_Setor = -1;
    runModal<TfConsultaSetorSubSetor>(cancelado,
                                      [&](TfConsultaSetorSubSetor &p) { pressOn(&p, Qt::Key_Escape); });
    EXPECT_FALSE(cancelado.Confirmou);
}

// Covers the picker with search boxes: OK with nothing searched is no confirmation, a sector alone
// is enough, and a sub-sector can be added to it.
TEST_F(Sectors, TheGridPickerReturnsTheListedSectorAndSubSector)
{
    aSector(2, "BEBIDAS", {"REFRIGERANTES", "SUCOS"});
    TfrmConsSetorSubSetor vazio;
    runModal<TfrmConsSetorSubSetor>(vazio, [&](TfrmConsSetorSubSetor &p) { UserInput::clickOn(p.bbOK); });
    EXPECT_FALSE(vazio.Confirmou);

    TfrmConsSetorSubSetor semSub;
    runModal<TfrmConsSetorSubSetor>(semSub, [&](TfrmConsSetorSubSetor &p) {
        // Sub-sectors are searched within a sector, so this click with no sector found yet just
        // brings the message, and the dialog goes on.
        UserInput::clickOn(p.bbLocalizarSubSetor);
        EXPECT_TRUE(messages->contains(" Nenhum SETOR localizado! Antes pesquise um setor válido. "));
        UserInput::type(p.edtDescricaoSetor, "BEB");
        UserInput::clickOn(p.bbLocalizarSetor);
        UserInput::clickOn(p.bbOK);
    });
    EXPECT_TRUE(semSub.Confirmou);
    EXPECT_EQ(semSub.ID_Setor, 2);
    EXPECT_EQ(semSub.NomeSetor, "BEBIDAS");
    // With no sub-sector searched, this picker leaves 0, where the tree picker gives -1 for a
    // sector chosen alone.
    EXPECT_EQ(semSub.ID_SubSetor, 0);

    TfrmConsSetorSubSetor comSub;
    runModal<TfrmConsSetorSubSetor>(comSub, [&](TfrmConsSetorSubSetor &p) {
        UserInput::type(p.edtIDSetor, "2");
        UserInput::clickOn(p.bbLocalizarSetor);
        UserInput::type(p.edtDescricaoSubSetor, "SUC");
        UserInput::clickOn(p.bbLocalizarSubSetor);
        UserInput::clickOn(p.bbOK);
    });
    EXPECT_EQ(comSub.ID_Setor, 2);
    EXPECT_EQ(comSub.ID_SubSetor, 2);
    EXPECT_EQ(comSub.NomeSubSetor, "SUCOS");
}

namespace {

// The sector registry with its prints caught as the user would see them previewed.
class SectorPrints : public ProductScreensTest
{
};

} // namespace

// "Imprimir" prints what the page shows: the listed sectors on the search page, the sector
// on the record page; the sub-sector bar prints the sector's sub-sectors. An empty list prints
// nothing and says so.
TEST_F(SectorPrints, TheListTheSheetAndTheSubSectorsPrintAsShown)
{
    aSector(2, "BEBIDAS", {"REFRIGERANTES", "SUCOS"});
    aSector(3, "BEBIDAS QUENTES", {"CAFES"});
    aSector(4, "HORTIFRUTI", {"FRUTAS"});
    TfCadProdutoSetor form;
    open(form, "ac_pcad_produtosetor");
    // A search that finds nothing leaves nothing to print.
    chooseRow(form.cboxTipoConsulta, 0);
    // No description equals "NENHUM", so the list is empty and the print button opens no preview.
    // Its message is checked at the very end.
    type(form.edtPesquisa, "NENHUM");
    UserInput::clickOn(form.bbLocalizar);
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_EQ(previews, 0);

    chooseRow(form.cboxTipoConsulta, 2);
    type(form.edtPesquisa, "BEB");
    UserInput::clickOn(form.bbLocalizar);
    UserInput::clickOn(form.tbtnImprimir);
    // An ASSERT, because lastPreview holds nothing of use for the checks below if no preview was
    // opened.
    ASSERT_EQ(previews, 1) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(lastPreview.contains("Listagem de Setor de Produtos")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("BEBIDAS QUENTES"));
    EXPECT_FALSE(lastPreview.contains("HORTIFRUTI"));
    // Sectors 2 and 3 start with "BEB" and sector 4 does not, hence 2 records.
    EXPECT_TRUE(lastPreview.contains("Quantidade de Registros selecionados : 2"));

    ASSERT_TRUE(clickRowOf(form.Grid, "IDSETOR", 3));
    // F4 goes from the row clicked to its record page, where the same print button gives that one
    // sector.
    pressOn(&form, Qt::Key_F4);
    UserInput::clickOn(form.tbtnImprimir);
    ASSERT_EQ(previews, 2);
    EXPECT_TRUE(lastPreview.contains("BEBIDAS QUENTES")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("Quantidade de Registros selecionados : 1"));

    // The sub-sectors of the sector shown, under the sector's heading.
    ASSERT_TRUE(form.sbImprimirSubSetor->isEnabled());
    UserInput::clickOn(form.sbImprimirSubSetor);
    ASSERT_EQ(previews, 3);
    EXPECT_TRUE(lastPreview.contains("Agrupamento de Sub Setor por Setor de Produtos"))
        << lastPreview.toStdString();
    // simplified() turns each run of blanks in the printed layout into one space, so the heading
    // can be matched as plain text.
    EXPECT_TRUE(QString(lastPreview).simplified().contains("Setor: 3 BEBIDAS QUENTES"))
        << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("CAFES"));
    EXPECT_FALSE(lastPreview.contains("REFRIGERANTES"));
    // The sub-sectors go out with the registry's own export: their bar offers none.
    EXPECT_FALSE(form.sbExportacaoSubSetor->isEnabled());
    // The list must match exactly: the one message comes from the empty print at the start, and
    // the three prints after it brought none.
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... Nenhum registro a ser visualizado."});
}

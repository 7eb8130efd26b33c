#include "ProductScreens.h"

#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/RadioGroup.h"
#include "products/warehouse/CadRequisicao.h"
#include "products/warehouse/ConsProdutoRomaneio.h"
#include "products/warehouse/GerarSeparacao.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class RequisitionScreens : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        aSupplier(3, "MALHAS LTDA", "S");
        produto = aProduct({.descricao = "TECIDO MALHA", .ref = "TM-1"});
        aLink(produto, 3);
        db().execute("update or insert into COLABORADORES (ID, NOME, ATIVO) values (5, 'ANA', 'S')");
        db().execute("update or insert into CENTRO_CUSTO (ID, DESCRICAO) values (1, 'GERAL')");
        lote = scalar("select gen_id(GEN_PRODUTO_ROMANEIO_ID, 1) from rdb$database").toInt();
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                     "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (:pa0, 1, :pa1, 59, 1, 10, "
                     "10, 'F', '3', 1, :pa2, 59, 0, 0, 0, 0, 0, 'N')",
                     {lote, produto, QStringLiteral("Não Alocado")});
    }
    QString state()
    {
        return scalar("select cast(SALDO as integer) || '/' || cast(QTDE_REQUISITADO as integer) "
                      "from PRODUTO_ROMANEIO where ID = :pa0", {lote}).toString() + "/" +
               QString::number(scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 "
                                      "and ID_EMPRESA = 1", {produto}).toDouble());
    }
    static void clickMark(DataGrid *grid)
    {
        const int col = grid->dataModel()->columnOf("xMarcar");
        emit grid->clicked(grid->model()->index(grid->currentIndex().row() < 0 ? 0 : grid->currentIndex().row(), col));
    }
    int produto = 0, lote = 0;
};

} // namespace

TEST_F(RequisitionScreens, ARequisitionReservesAndItsPickingMovesStockBothWays)
{
    TfrmCadRequisicao form;
    open(form, "ac_cadRequisicao");
    form.ac_incluir->trigger();
    EXPECT_EQ(DMClient2->cdsRequisicao->fieldByName("PROG_RETIRADA")->asString(), "P");
    EXPECT_EQ(DMClient2->cdsRequisicao->fieldByName("DATA_RETIRADA")->value().toDate(),
              QDate::currentDate().addDays(1));

    onDialog = [&](QDialog *d) {
        auto *c = qobject_cast<TfrmConsProdutoRomaneio *>(d);
        EXPECT_NE(c, nullptr);
        c->show();
        type(c->edtPesquisa, "TM-1");
        c->bbLocalizar->click();
        ClientDataSet *r = DMClient2->cdsConsProduto_Romaneio;
        EXPECT_EQ(r->recordCount(), 1);
        // Asking more than the batch holds writes nothing.
        r->edit();
        r->fieldByName("xQtdeRequisitado")->setValue(11);
        r->post();
        c->btnGravarItens->click();
        EXPECT_TRUE(messages->contains("possui um saldo menor que o requisitado"));
        r->edit();
        r->fieldByName("xQtdeRequisitado")->setValue(4);
        r->post();
        c->recalcularTotal();
        EXPECT_EQ(c->lblTotalSelecionado->text(), "4,0000");
        screenshot(c, "consulta-produto-romaneio");
        c->btnGravarItens->click();
        EXPECT_TRUE(messages->contains("Itens inseridos com sucesso!"));
        return int(QDialog::Accepted);
    };
    form.btnInserirItens->click();
    EXPECT_EQ(state(), "10/4/10");
    EXPECT_EQ(DMClient2->cdsConsRequisicao_Item->recordCount(), 1);
    form.btnFecharRequisicao->click();
    EXPECT_EQ(scalar("select SITUACAO from REQUISICAO").toString(), "V");
    EXPECT_TRUE(form.btnReabrirRequisicao->isVisible());
    form.PaginaExtra->setCurrentWidget(form.tshCadastroExtra);
    screenshot(&form, "cad-requisicao");
    form.ac_salvar->trigger();

    // Picking: nothing marked is refused; then the requisition is picked.
    onDialog = [&](QDialog *d) {
        auto *s = qobject_cast<TfrmGerarSeparacao *>(d);
        EXPECT_NE(s, nullptr);
        s->show();
        messages->clear();
        s->btnAnalisarItens->click();
        EXPECT_EQ(messages->texts(), QStringList{"Nenhuma requisição selecionada."});
        EXPECT_EQ(DMClient2->cdsConsRequisicao->recordCount(), 1);
        s->spbMarcarTodos->click();
        s->btnAnalisarItens->click();
        EXPECT_EQ(DMClient2->cdsConsRequisicao_Item->recordCount(), 1);
        screenshot(s, "gerar-separacao");
        s->btnGerarSeparacao->click();
        return s->result();
    };
    form.tbtnGerarSeparacao->click();
    EXPECT_EQ(state(), "6/0/6");
    EXPECT_EQ(scalar("select SEPARACAO from REQUISICAO").toString(), "S");

    onDialog = [&](QDialog *d) {
        auto *s = qobject_cast<TfrmGerarSeparacao *>(d);
        s->show();
        s->rgSeparacao->setItemIndex(1);
        s->btnLocalizar->click();
        EXPECT_TRUE(s->btnVoltarPendente->isVisible());
        s->spbMarcarTodos->click();
        s->btnVoltarPendente->click();
        EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"));
        s->btnCancelar->click();
        return s->result();
    };
    form.tbtnGerarSeparacao->click();
    EXPECT_EQ(state(), "10/4/10");
    EXPECT_EQ(scalar("select SEPARACAO from REQUISICAO").toString(), "P");
}

/*
 * Offers a product the promotions whose filters it fits and puts it into the ones the user marks.
 * The caller sets the product's ids and last-entry date before ObterPromocaoProduto, which loads
 * cdsConsulta_Promocao, the dataset the grid shows. A click flips the mark in that dataset, and
 * bbGravarClick reads the marks back from it to call IncluiProdutoPromocao for each promotion.
 * bConfirmar starts false and turns true at the end of a save.
 */
#include "products/registry/PromocaoAtivaProduto.h"

#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/PromotionSave.h"
#include "products/registry/TelasProduto.h"
#include "products/registry/ProductOffers.h"
#include "data/ServerConnections.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

using TelasProduto::hojeQuoted;

} // namespace

TfrmPromocaoAtivaProduto::TfrmPromocaoAtivaProduto(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("frmPromocaoAtivaProduto"));
    setWindowTitle(QStringLiteral("Promoções ativas para o produto."));
    LMensagem->setObjectName(QStringLiteral("LMensagem"));
    ClientDataSet *ds = productOffers().cdsConsulta_Promocao;
    // The only change made to these rows is the check mark: descriptions the outer joins
    // leave empty (a promotion for every sector) must not stop it.
    for (Field *f : ds->fields())
        f->setRequired(false);
    DBGridPromocoes = new DataGrid(this);
    DBGridPromocoes->setObjectName(QStringLiteral("DBGridPromocoes"));
    DBGridPromocoes->setDataSet(ds);
    DBGridPromocoes->dataModel()->setColumns(
        {QStringLiteral("xCheck"), QStringLiteral("ID"), QStringLiteral("NOME_PROMOCAO"),
         QStringLiteral("NOMEFANTASIA"), QStringLiteral("DT_INICIO_PROMO"),
         QStringLiteral("DT_FIM_PROMO"), QStringLiteral("xTipo_Aplicacao_VLTX")},
        {QStringLiteral("Marcar"), QStringLiteral("ID"), QStringLiteral("Promoção"),
         QStringLiteral("Empresa"), QStringLiteral("Início"), QStringLiteral("Fim"),
         QStringLiteral("Tipo")});
    DBGridPromocoes->setCheckBoxColumn(QStringLiteral("xCheck"));
    // Index 1 puts the grid under the layout's first item and stretch 1 gives it the spare height.
    // With another kind of layout the cast yields null and the grid is not inserted.
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout()))
        layout->insertWidget(1, DBGridPromocoes, 1);
    // The column of the click is not looked at, so a click on any cell of a row flips its mark.
    connect(DBGridPromocoes, &QAbstractItemView::clicked, this, [this, ds](const QModelIndex &i) {
        Handlers::run([&] {
            if (!ds->active() || ds->isEmpty())
                return;
            // Model rows count from 0 and records from 1, so row 0 is record 1. The move comes
            // before edit(), which works on the current record.
            ds->setRecNo(i.row() + 1);
            Field *marca = ds->fieldByName(QStringLiteral("xCheck"));
            ds->edit();
            // Anything other than "S", an empty mark included, becomes "S".
            marca->setValue(marca->asString() == QStringLiteral("S") ? QStringLiteral("N")
                                                                      : QStringLiteral("S"));
            ds->post();
        });
    });
    resize(760, 420);
    bConfirmar = false;
}

bool TfrmPromocaoAtivaProduto::ObterPromocaoProduto()
{
    bJaEmPromocao = false;
    // A product already in a promotion in force is left as it is.
    if (productOffers().Consulta_Promocao_Item(QStringLiteral(" and promi.ID_PRODUTO = %1 and "
                                                         "prom.DT_FIM_PROMO >= %2")
                                              .arg(iID_Produto)
                                              .arg(hojeQuoted()))) {
        // This flag tells the caller this silent false from the other one, where no promotion fits
        // and a warning was shown.
        bJaEmPromocao = true;
        return false;
    }
    // Each filter of the promotion is the product's or "all"; a sector without sub-sector
    // takes every sub-sector. A product with no last entry fits no stock-entry window.
    const QString estoque = dDt_Estoque.isValid()
                                ? QStringLiteral("'%1'").arg(dDt_Estoque.toString(QStringLiteral("dd.MM.yyyy")))
                                : QStringLiteral("null");
    // The two-argument arg fills %1 and %2 together, then each further arg takes the lowest number
    // left, so their order must follow %3 to %7. For example, a product of sector 5 and sub-sector
    // 12 fits a promotion for sector 5 whose sub-sector is -1, 0 or 12, but not 13. An id left at
    // -1 matches just the promotions open to all.
    const QString condicao =
        QStringLiteral(" and prom.DT_FIM_PROMO >= %1 and prom.EXCLUIDO <> 'S' "
                       " and prom.DT_ENTRADAEST_INICIO <= %2 and prom.DT_ENTRADAEST_FIM >= %2 "
                       " and (prom.ID_PRODUTO = -1 or prom.ID_PRODUTO = %3) "
                       " and (prom.ID_PRODUTO_MARCA = -1 or prom.ID_PRODUTO_MARCA = %4) "
                       " and (prom.ID_PRODUTO_SETOR = -1 or prom.ID_PRODUTO_SETOR = %5) "
                       " and (prom.ID_PRODUTO_SUBSETOR in (-1, 0) or prom.ID_PRODUTO_SUBSETOR = %6) "
                       " and (prom.ID_PRODUTO_ESTACAO = -1 or prom.ID_PRODUTO_ESTACAO = %7) ")
            .arg(hojeQuoted(), estoque)
            .arg(iID_Produto)
            .arg(iID_Marca)
            .arg(iID_Setor)
            .arg(iID_SubSetor)
            .arg(iID_Estacao);
    const bool achou = productOffers().Consulta_Promocao(
        condicao, QStringLiteral(" Order by prom.NOME_PROMOCAO ,proemp.id_empresa"));
    if (!achou)
        Messages::warning(QStringLiteral("Atenção...\nNenhum produto a ser simulado."));
    return achou;
}

void TfrmPromocaoAtivaProduto::bbGravarClick()
{
    ClientDataSet *ds = productOffers().cdsConsulta_Promocao;
    QList<int> promocoes;
    for (ds->first(); !ds->eof(); ds->next()) {
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        // One promotion can fill several rows, one for each company, so its id is kept once:
        // marked rows 7, 7 and 9 give 7 and 9.
        if (ds->fieldByName(QStringLiteral("xCheck"))->asString() == QStringLiteral("S")
            && !promocoes.contains(id))
            promocoes << id;
    }
    // Each promotion is saved in a transaction of its own. When a later one fails, those before it
    // stay saved, and saving again does not duplicate their items.
    for (int id : promocoes) {
        try {
            IncluiProdutoPromocao(*serverConnections().Conexao, id, iID_Produto);
        } catch (const AbortError &) {
            // Handled ahead of Error so that an abort travels on without a message box.
            throw;
        } catch (const Error &e) {
            Messages::error(e.message());
            abortSilently();
        }
    }
    bConfirmar = true;
}

void TfrmPromocaoAtivaProduto::bbCancelarClick()
{
    bConfirmar = false;
    close();
}

// The steps after loading: the missing products (and supplier) created, the supplier's
// barcodes written into the matched products, the sector of the new products, the import.

#include "fiscal/invoicing/import/ImportaXMLNfe.h"

#include "data/DMServer.h"
#include "data/MessageWindow.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/import/ImportaXMLNfeComum.h"
#include "fiscal/invoicing/import/NFeImportData.h"
#include "dfe/model/ImportacaoNFeCodigos.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "data/ReferenceLookups.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

using ImportaXMLNfeComum::kFonteEspera;
using ImportaXMLNfeComum::num;
using ImportaXMLNfeComum::txt;

namespace {

// True for the text an NF-e carries in place of a barcode when the product has none. Case and
// surrounding blanks don't matter, so " sem gtin " counts. An empty cEAN does not match and goes
// on as an ordinary value.
bool semGtin(const QString &cEAN)
{
    return cEAN.trimmed().toUpper() == QLatin1String("SEM GTIN");
}

// Reads an id from the first row of a lookup's result, moving its cursor there. A closed or empty
// dataset gives 0, which the callers take as "not found".
int idDe(ClientDataSet *ds, const char *campo = "ID")
{
    if (!ds->active() || ds->isEmpty())
        return 0;
    ds->first();
    return ds->fieldByName(QString::fromLatin1(campo))->asInteger();
}

// The id is always read from the lookup's dataset, so after inserting a missing code the same
// search runs again to fetch the new row's id. The result is still 0 if that second search finds
// nothing.
int ncmDoItem(const QString &ncm)
{
    const QString codigo = FormataNCM(ncm);
    productsData().SelecionaNcmProdutoPorNcm(codigo);
    int id = idDe(DMServer->sdsProduto_ncm_sh);
    if (id == 0) {
        stockData().InserirNovoNCM(codigo);
        productsData().SelecionaNcmProdutoPorNcm(codigo);
        id = idDe(DMServer->sdsProduto_ncm_sh);
    }
    return id;
}

// Tries two searches in turn and creates the unit only when both find nothing. Both leave their
// result in sdsUnidadeMedida, so the first id has to be read before the second search runs.
int unidadeDoItem(const QString &uCom)
{
    const QString unidade = uCom.trimmed().toUpper();
    productsData().LocalizaUnidadeMedida(unidade);
    if (const int id = idDe(DMServer->sdsUnidadeMedida))
        return id;
    productsData().LocalizaUnidadeMedidaAbreviado(unidade);
    if (const int id = idDe(DMServer->sdsUnidadeMedida))
        return id;
    return stockData().InserirNovaUnidadeMedida(unidade);
}

// Unlike the NCM and the unit, a rate that isn't registered is not created: the 0 goes on to the
// product creation as its ICMS id.
int icmsDoItem(double pICMS)
{
    taxData().LocalizaICMS(pICMS);
    return idDe(DMServer->sdsICMS);
}

// One catalogue product an item asks for: the item itself, or one of its de-para rows.
struct Candidato
{
    // Both the key of the search for an existing product and the supplier code given to a new one.
    QString referencia;
    QString descricao;
    // Unit price as the document or the de-para row has it; it is rounded only when the product is
    // created.
    double preco = 0;
};

// Two rows with ids 12 and 15 give "12, 15". No rows give an empty string, which
// atualizarGradeProdutos takes as nothing to load.
QString listaDeIds(ClientDataSet *ds)
{
    QStringList ids;
    for (ds->first(); !ds->eof(); ds->next())
        ids << txt(ds, "IdProduto");
    return ids.join(QStringLiteral(", "));
}

// A database failure in a run over the items: the wait window goes, the error shows and the
// run stops without a further message.
void abandonarItens(MessageWindow &espera, const std::exception &e)
{
    Messages::bringApplicationToFront();
    espera.close();
    Messages::error(QStringLiteral("Erro SQL \"Atualizar Itens NF\":\n") + QString::fromUtf8(e.what()));
    abortSilently();
}

} // namespace

int TfrmImportaXMLNfe::fornecedorDoEmitente(const NotaFiscal &nota) const
{
    // The choice belongs to the loaded file, not to one nota, so it wins over the issuer's CNPJ or
    // CPF for every document in the file.
    if (m_idFornecedorEscolhido > 0)
        return m_idFornecedorEscolhido;
    return nfeImportData().FornecedorDoDocumento(nota.NFe().Emit.CNPJCPF);
}

// Reloads the products from the saved id list. With a blank list no query runs and the dataset
// stays as it was.
void TfrmImportaXMLNfe::atualizarGradeProdutos()
{
    if (!sListaProdutosCriados.trimmed().isEmpty())
        productsData().SelecionaProdutos_Lista(sListaProdutosCriados);
}

// Checks the quantities first, then for each nota settles the supplier, turns each item into one
// or more candidates and creates those with no match under the selected brand. Existing products
// are left alone, and only the ones created here enter cdsNovosProdutosCad, which the sector
// buttons work on.
void TfrmImportaXMLNfe::ac_inlcuirnovosExecute()
{
    if (!Messages::confirm(QStringLiteral("Atenção... Antes de importar os novos produtos deve-se "
                                          "obrigatoriamente definir a \"MARCA\" para os itens. Deseja "
                                          "importar os Produtos ainda não cadastrados?")))
        abortSilently();
    MessageWindow espera(QStringLiteral("Selecionando Itens do XML."), kFonteEspera);
    cdsNovosProdutosCad->emptyDataSet();
    sListaProdutosCriados.clear();

    ClientDataSet *itens = cdsNFeItens;
    // Settles a row still being edited before the loop moves the cursor and adds up the
    // quantities.
    itens->checkBrowseMode();
    double soma = 0;
    for (itens->first(); !itens->eof(); itens->next())
        soma += num(itens, "qCom");
    itens->first();
    const QString total = edtQtdeTotalItens->text();
    const double totalNota = Format::typedValue(total);
    // Both sides are rounded to 4 decimals because adding doubles leaves tiny residues: 0.1 + 0.2
    // is not exactly 0.3, yet both round to 0.3000 and raise no question.
    if (Format::roundHalfAway(soma, 4) != Format::roundHalfAway(totalNota, 4)) {
        espera.close();
        if (!Messages::confirm(QStringLiteral("Atenção... A quantidade informada nos itens ( ")
                               + Format::formatFloat(QStringLiteral("#,##0.0000"), soma)
                               + QStringLiteral(" ) não é igual ao total da nota ( ") + total
                               + QStringLiteral(" ). Deseja continuar mesmo assim? ")))
            abortSilently();
    }

    const int marca = marcaSelecionada();
    try {
        for (const auto &nota : m_tucaNFe->NotasFiscais()) {
            const TNFe &nfe = nota->NFe();
            int fornecedor = fornecedorDoEmitente(*nota);
            if (fornecedor == 0)
                fornecedor = nfeImportData().ImportarFonrcedor(nfe.Emit);
            // Products are written with their supplier link: without a supplier there is
            // nothing sound to link them to (the creation has told the user why).
            if (fornecedor == 0)
                abortSilently();
            for (int i = 0; i < nfe.Det.Count(); ++i) {
                const TDetCollectionItem &det = nfe.Det[i];
                const TProd &prod = det.Prod;
                QList<Candidato> candidatos;
                // Det counts from 0 and the de-para positions from 1, so Det[0] goes with the rows
                // of item 1.
                ClientDataSet *dePara = deParaDoItem(i + 1);
                // An unsplit item stands for itself; a split one gives a candidate per de-para
                // row, each with its own code, description and price. NCM, unit, ICMS, CFOP and
                // barcode still come from the item, so two rows make two candidates sharing those
                // values.
                if (dePara->isEmpty()) {
                    candidatos.append({prod.cProd, prod.xProd.toUpper(), prod.vUnCom});
                } else {
                    for (dePara->first(); !dePara->eof(); dePara->next())
                        candidatos.append({txt(dePara, "cRefFabrDePara"), txt(dePara, "cDescrDePara").toUpper(),
                                           num(dePara, "uValorUnitDePara")});
                }
                for (const Candidato &c : candidatos) {
                    // The search runs right before each creation rather than once up front, so
                    // that a code repeated in a later item can match the product this run has just
                    // created.
                    if (produtoDaReferencia(c.referencia) == 0) {
                        const int idNcm = ncmDoItem(prod.NCM);
                        const int idUnidade = unidadeDoItem(prod.uCom);
                        const int idIcms = icmsDoItem(det.Imposto.ICMS.pICMS.toDouble());
                        const QString cst = ImportacaoNFe::codigoCST(det.Imposto.ICMS);
                        const QString codbar = semGtin(prod.cEAN) ? QString() : prod.cEAN.trimmed();
                        // The price is stored with 4 decimals: 12.34567 becomes 12.3457.
                        const int id = productsData().InserirNovoProduto(
                            idIcms, idUnidade, idNcm, codbar, cst, c.descricao, c.referencia,
                            Format::roundHalfAway(c.preco, 4), marca, prod.NCM, prod.CFOP, 0, fornecedor);
                        if (id > 0) {
                            cdsNovosProdutosCad->append();
                            cdsNovosProdutosCad->fieldByName(QStringLiteral("IdProduto"))->setValue(id);
                            // Starting values of this screen's list only; aplicarSetor later
                            // overwrites them here and in the product itself.
                            cdsNovosProdutosCad->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->setValue(0);
                            cdsNovosProdutosCad->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->setValue(1);
                            cdsNovosProdutosCad->post();
                        }
                    }
                    espera.setText(QStringLiteral("Aguarde...Localizando Item...") + c.descricao);
                }
            }
        }
    } catch (const AbortError &) {
        // Has to stand before the general handler: a silent stop inside the loop, such as the one
        // for a missing supplier, must pass through without being shown as an SQL error.
        throw;
    } catch (const std::exception &e) {
        abandonarItens(espera, e);
    }
    // Reached only when the loop has run to its end. Creating enables the update, and the update
    // in turn enables the import.
    ac_Atualizar->setEnabled(true);
    espera.close();
    Messages::information(QStringLiteral("Produtos incluidos com sucesso!"));
    // The list was cleared at the start and is filled only here, so a run that stops midway leaves
    // it empty.
    sListaProdutosCriados = listaDeIds(cdsNovosProdutosCad);
    atualizarGradeProdutos();
}

// Resolves each item to its products with the same search the creation uses, by the item's own
// code or by its de-para codes. A code without a product brings a warning and the run goes on with
// the next one.
void TfrmImportaXMLNfe::ac_AtualizarExecute()
{
    MessageWindow espera(QStringLiteral("Selecionando Produtos Korva.."), kFonteEspera);
    try {
        for (const auto &nota : m_tucaNFe->NotasFiscais()) {
            const TNFe &nfe = nota->NFe();
            for (int i = 0; i < nfe.Det.Count(); ++i) {
                const TProd &prod = nfe.Det[i].Prod;
                QStringList referencias;
                ClientDataSet *dePara = deParaDoItem(i + 1);
                if (dePara->isEmpty()) {
                    referencias << prod.cProd;
                } else {
                    for (dePara->first(); !dePara->eof(); dePara->next())
                        referencias << txt(dePara, "cRefFabrDePara");
                }
                for (const QString &referencia : referencias) {
                    const int id = produtoDaReferencia(referencia);
                    if (id > 0) {
                        // Skipping these keeps the placeholder text from replacing a barcode the
                        // product already has.
                        if (!semGtin(prod.cEAN))
                            stockData().AtualizarEANKorvaProduto_RefFabricante(prod.cEAN, id);
                    } else {
                        Messages::warning(QStringLiteral("O item ") + prod.xProd
                                          + QStringLiteral(" não está cadastrado!"));
                    }
                }
                espera.setText(QStringLiteral("Aguarde...Atualizando Item...") + prod.xProd);
            }
        }
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &e) {
        abandonarItens(espera, e);
    }
    ac_importarNfe->setEnabled(true);
    espera.close();
    Messages::information(QStringLiteral("Produtos atualizados com sucesso!"));
}

// The column name must exist both in the product dataset and in cdsNovosProdutosCad, since the
// same value is written to each. With no newly created products it warns and stops, so the
// callers' remaining steps don't run.
void TfrmImportaXMLNfe::aplicarSetor(const QString &campo, int valor)
{
    if (cdsNovosProdutosCad->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum novo produto foi inserido!"));
        abortSilently();
    }
    MessageWindow espera(QStringLiteral("Aguarde...Alterando todos os itens"), kFonteEspera);
    ClientDataSet *produto = referenceLookups().cdsProduto;
    for (cdsNovosProdutosCad->first(); !cdsNovosProdutosCad->eof(); cdsNovosProdutosCad->next()) {
        const int id = cdsNovosProdutosCad->fieldByName(QStringLiteral("IdProduto"))->asInteger();
        // A product that can't be loaded is passed over, and its row in the list keeps the old
        // value.
        if (!productsData().SelecionaProdutos_CRUD(id) || produto->isEmpty())
            continue;
        produto->edit();
        produto->fieldByName(campo)->setValue(valor);
        produto->post();
        // Post changes only the dataset in memory; this sends the change on. It is done per
        // product because the next pass loads another one into the same dataset.
        produto->applyUpdates(0);
        cdsNovosProdutosCad->edit();
        cdsNovosProdutosCad->fieldByName(campo)->setValue(valor);
        cdsNovosProdutosCad->post();
        espera.setText(QStringLiteral("Aguarde...Alterando o item: ") + txt(produto, "DESCRICAOLONGA"));
    }
    espera.setText(QStringLiteral("Processo finalizado com sucesso!!!"));
    Messages::bringApplicationToFront();
}

void TfrmImportaXMLNfe::btnAplicarSetorClick()
{
    if (!cbSetor->hasKey()) {
        Messages::warning(QStringLiteral("Selecione o Setor!"));
        abortSilently();
    }
    const int setor = cbSetor->key().toInt();
    aplicarSetor(QStringLiteral("ID_PRODUTOSETOR"), setor);
    cbSubSetor->setEnabled(true);
    btnAplicarSubSetor->setEnabled(true);
    // Limits the sub-sectors to those of the sector just applied: sector 7 gives " IDSETOR = 7".
    cdsSubSetorLista->setFilter(QStringLiteral(" IDSETOR = ") + QString::number(setor));
    cdsSubSetorLista->setFiltered(true);
    // An earlier pick may belong to another sector, so the key is cleared, and the list is
    // refilled only once the new filter is on.
    cbSubSetor->clearKey();
    cbSubSetor->refill();
    atualizarGradeProdutos();
}

void TfrmImportaXMLNfe::btnAplicarSubSetorClick()
{
    if (!cbSubSetor->hasKey()) {
        Messages::warning(QStringLiteral("Selecione o Sub Setor!"));
        abortSilently();
    }
    aplicarSetor(QStringLiteral("ID_PRODUTOSUBSETOR"), cbSubSetor->key().toInt());
    // The change went through another dataset, so the grid's products are queried again to show
    // it.
    atualizarGradeProdutos();
}

void TfrmImportaXMLNfe::ac_importarNfeExecute()
{
    if (!Messages::confirm(QStringLiteral("Deseja importar os dados do XML da NF-e para um nova Nota de Entrada?")))
        abortSilently();
    // The import is handed the document, not the grid, so a row still in edit has to be settled
    // first.
    cdsNFeItens->checkBrowseMode();
    // The import reads every item's rows.
    if (invoicingData().cdsItemDePara->active())
        invoicingData().cdsItemDePara->setFiltered(false);
    // Only the entry nota gives back an id and takes the chosen supplier; the sale gets the
    // operation type instead and leaves nIdNotaImportada unchanged.
    if (sTipoNota == QLatin1String("N"))
        nIdNotaImportada = nfeImportData().ImportaNotaFiscalTucaNFe(*m_tucaNFe, marcaSelecionada(),
                                                              m_idFornecedorEscolhido);
    else
        nfeImportData().ImportaCupomFiscalTucaNFe(*m_tucaNFe, marcaSelecionada(), sTipoNota);
}

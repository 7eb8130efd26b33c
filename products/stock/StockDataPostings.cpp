// The stock module's postings and queries: stock moved, counted, created and zeroed, the manual
// movements, a new company's initial stock, the turnover of a product, the stock counts, the
// yearly inventory and the stock-day types.
#include "products/stock/StockData.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "data/AuxiliaryQueries.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// Returns the server module's own connection by reference, so the methods that go through it share
// one connection and its open transaction. DMServer and its Conexao must exist before the first
// call.
SqlConnection &stockConnection()
{
    return *DMServer->Conexao;
}

} // namespace

const QString StockData::kEstoqueGerado = QStringLiteral("Estoque gerado com sucesso.");
const QString StockData::kEstoqueJaIniciado =
    QStringLiteral("Atenção... Estoque já inciado! Não é permitido iniciar novamente.");

// --- stock postings ------------------------------------------------------------------------------

bool StockData::AlteraEstoque(int iCodigo, int iEmpresa, double fQuantidade, const QString &sSinal)
{
    // The sign goes into the title, so a reported error tells an entry from a withdrawal.
    const QString title = QStringLiteral("Auxiliar Alterar Estoque sinal ( %1 )").arg(sSinal);
    try {
        // The increment is computed by the server in one statement, so two workstations moving
        // the same product never lose each other's movement.
        if (sSinal != QLatin1String("+") && sSinal != QLatin1String("-"))
            throw DatabaseError(QStringLiteral("Sinal inválido: \"%1\"").arg(sSinal));
        // The sign is an operator and cannot be bound, so it goes into the text, which is why just
        // "+" and "-" get past the check above. The quantity is bound: "-" with 3 runs ESTOQUE =
        // ESTOQUE - 3. Nothing here stops the stock from going below zero; MovimentaEstoqueManual
        // is the method that applies that rule.
        const int rows = stockConnection().execute(
            QStringLiteral(" UPDATE PRODUTOESTOQUE Set  ESTOQUE = ESTOQUE %1 :pa0 "
                           " Where ID_PRODUTO = %2 AND ID_EMPRESA = %3")
                .arg(sSinal)
                .arg(iCodigo)
                .arg(iEmpresa),
            QVariantList{fQuantidade});
        // A product without a stock row in the company moved nothing.
        return rows > 0;
    } catch (const Error &e) {
        // A failure is reported and gives false, while a missing stock row also gives false but
        // without a message. A caller that must tell them apart cannot do it from the result.
        reportSqlError(title, e.message());
        return false;
    }
}

bool StockData::AjustaEstoque(int iCodigo, int iEmpresa, double fQuantidade)
{
    try {
        // Read once, so the date of the count and the date of the change on the row are the same
        // instant. It is the workstation's clock, not the server's.
        const QDateTime now = QDateTime::currentDateTime();
        // Sets the stock instead of adding to it: with 10 on the row and 7 counted, both ESTOQUE
        // and ULTIMOBALANCO become 7. Any movement posted between the counting and this statement
        // is therefore overwritten.
        const int rows = stockConnection().execute(
            QStringLiteral(" UPDATE PRODUTOESTOQUE Set ESTOQUE = :pa0,  ULTIMOBALANCO = :pa1,"
                           " DTULTIMOBALANCO = :pa2,  DATA_ALT = :pa3  Where ID_PRODUTO = %1"
                           " AND ID_EMPRESA = %2")
                .arg(iCodigo)
                .arg(iEmpresa),
            QVariantList{fQuantidade, fQuantidade, now, now});
        return rows > 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Ajustar Estoque"), e.message());
        return false;
    }
}

bool StockData::ExisteEstoqueProduto(int iCodigo, int iEmpresa)
{
    UserFeedback::Busy wait;
    try {
        // The company is :pa0 and the product :pa1, the reverse of the argument order of this
        // method, so the list must keep the company first.
        return stockConnection().exists(
            QStringLiteral(" Select ID_EMPRESA,ID_PRODUTO FROM PRODUTOESTOQUE   Where"
                           " ID_EMPRESA = :pa0  and ID_PRODUTO = :pa1 "),
            QVariantList{iEmpresa, iCodigo});
    } catch (const DatabaseError &e) {
        // After a failed query the answer is the same false as for a missing row.
        // CriarEstoqueProduto then goes on to its INSERT, so false is not proof that the row is
        // absent.
        reportSqlError(QStringLiteral("Existe Estoque para Produto/Empresa"), e.message());
        return false;
    }
}

// True means that the row exists when the method returns, not that it was written now. A row that
// was already there keeps its prices, sector and flags, and the values passed in are ignored.
bool StockData::CriarEstoqueProduto(int iCodigo, int iEmpresa, double nVlCompra,
                                    double nVLCusto, double nVLVenda, double nVL_Viagem,
                                    int idSetor, int idSubSetor, const QString &sAtivo,
                                    const QString &sMostrar_app)
{
    // A company never gets two stock rows for one product.
    if (ExisteEstoqueProduto(iCodigo, iEmpresa))
        return true;
    try {
        // One instant serves both DATA_ALT and DTULTIMOBALANCO, so a new row carries its creation
        // time as the date of its last count, with a counted quantity of zero.
        const QDateTime now = QDateTime::currentDateTime();
        // The fifteen values are matched to :pa0 to :pa14 by position. A new column needs its
        // name, its placeholder and its value at the same place in all three lists, otherwise
        // prices or flags land in the wrong columns.
        stockConnection().execute(
            QStringLiteral(" INSERT INTO PRODUTOESTOQUE   (ID_EMPRESA, ID_PRODUTO, ESTOQUE,"
                           " DATA_ALT,  ULTIMOBALANCO, DTULTIMOBALANCO, ESTOQUEMIN,  PRCOMPRA,"
                           " PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR,"
                           " ATIVO, MOSTRAR_APP)  Values(:pa0,:pa1,:pa2,:pa3,:pa4,:pa5,:pa6,:pa7,:pa8,"
                           ":pa9,:pa10,:pa11,:pa12,:pa13, :pa14) "),
            QVariantList{iEmpresa, iCodigo, 0.0, now, 0.0, now, 0.0, nVlCompra, nVLCusto,
                         nVLVenda, nVL_Viagem, idSetor, idSubSetor, sAtivo, sMostrar_app});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Criar Estoque - Produto/Empresa"), e.message());
        return false;
    }
}

bool StockData::CriarEstoqueProdutoTodasEmpresa(int iCodigo, double nVlCompra, double nVLCusto,
                                                double nVLVenda, double nVL_Viagem,
                                                int idSetor, int idSubSetor,
                                                const QString &sAtivo,
                                                const QString &sMostrar_app)
{
    // No transaction is opened around the walk, so a company that fails does not undo the rows
    // created for the others. Calling again fills just the gaps, because companies that already
    // have the row are skipped.
    bool result = true;
    // This selection fills cdsAuxiliar__, which the loop below walks. When it answers false no row
    // is created and the method still returns true.
    if (!DMClient->SelecionaEmpresasProdutoEstoque())
        return result;
    // An error is shown for its company and the walk goes on; any company left without its
    // row makes the answer false.
    ClientDataSet *empresas = DMClient->cdsAuxiliar__;
    // The walk depends on the cursor of a shared dataset, so nothing called in the body may reopen
    // cdsAuxiliar__. The check and the INSERT go straight to the connection and leave it in place.
    for (empresas->first(); !empresas->eof(); empresas->next()) {
        const int empresa = empresas->fieldByName(QStringLiteral("ID"))->asInteger();
        if (ExisteEstoqueProduto(iCodigo, empresa))
            continue;
        // A failure turns the result false and no later success sets it back to true.
        if (!CriarEstoqueProduto(iCodigo, empresa, nVlCompra, nVLCusto, nVLVenda, nVL_Viagem,
                                 idSetor, idSubSetor, sAtivo, sMostrar_app))
            result = false;
    }
    return result;
}

// --- manual stock movements and the closing of a stock count -------------------------------------

StockData::MovimentoManual StockData::MovimentaEstoqueManual(int iCodigo, int iEmpresa,
                                                             double fQuantidade,
                                                             bool bPermiteNegativo,
                                                             int pIDUsuario,
                                                             double *pNovoEstoque)
{
    // The quantity carries its own sign: positive adds, negative takes out. With 5 in stock and -8
    // moved, the row reads -3 inside the transaction; without permission for negative stock the
    // method returns EstoqueNegativo and the row is 5 again.
    try {
        SqlConnection &conn = stockConnection();
        SqlTransaction tx(conn);
        // The increment is written first: it locks the row until the commit, so a sale waits
        // for this move, and the stock read back is the one the rule is checked against.
        const QDateTime agora = QDateTime::currentDateTime();
        // :pa1 stands twice in the text but is one value, so the list has four entries and not
        // five. Both dates are stamped on every manual movement, including one that adds stock.
        const int linhas = conn.execute(
            QStringLiteral("UPDATE PRODUTOESTOQUE Set ESTOQUE = ESTOQUE + :pa0, "
                           " DATA_ALT = :pa1, DTULTIMABAIXA = :pa1 "
                           " Where ID_PRODUTO = :pa2 AND ID_EMPRESA = :pa3"),
            QVariantList{fQuantidade, agora, iCodigo, iEmpresa});
        // No row touched means the product has no stock row in this company. The method does not
        // create one; the caller gets SemEstoque and can decide.
        if (linhas == 0)
            return MovimentoManual::SemEstoque;
        // Read on the same connection before the commit, so it sees the increment just written.
        // The value already includes this movement and must not have fQuantidade added again.
        const double novo = conn.value(QStringLiteral("select ESTOQUE from PRODUTOESTOQUE where "
                                                      "ID_PRODUTO = :pa0 and ID_EMPRESA = :pa1"),
                                       QVariantList{iCodigo, iEmpresa})
                                .toDouble();
        // Leaving without the commit rolls the increment back.
        if (!bPermiteNegativo && novo < 0)
            return MovimentoManual::EstoqueNegativo;
        // The log records the resulting stock, not the quantity moved, with the same instant as
        // the row. It stands before the commit, so an exception thrown here leaves the movement
        // uncommitted too.
        DMClient->ExecutaSQLLog(pIDUsuario, QStringLiteral("U"),
                                QStringLiteral("Campo Alterados: | ID_PRODUTO:\"%1\" | ESTOQUE:\"%2\"")
                                    .arg(iCodigo)
                                    .arg(Format::formatFloat(QStringLiteral("0.00"), novo)),
                                agora, QStringLiteral("ProdutoEstoque"));
        tx.commit();
        // The output pointer may be null. It is written after the commit, so on any result other
        // than Gravado the caller's variable keeps its old value.
        if (pNovoEstoque)
            *pNovoEstoque = novo;
        return MovimentoManual::Gravado;
    } catch (const Error &e) {
        // The transaction object belongs to the try block and is gone before this handler runs.
        // The movement is thus rolled back and the row free again before the error is reported.
        reportSqlError(QStringLiteral("Movimentar Estoque Manual"), e.message());
        return MovimentoManual::Falhou;
    }
}

// WITH LOCK takes each row as the loop fetches it, which is why the block walks the whole
// selection with an empty body. :P is a variable of the block, not a bound parameter, so the
// company number goes into the text. Errors are not caught here: they reach the caller, who owns
// the transaction and must end it.
void StockData::TravaEstoqueEmpresa(int iEmpresa)
{
    SqlConnection &conn = stockConnection();
    // The locks last until the transaction ends. Without one opened by the caller they would not
    // outlive this statement, and the caller would go on believing the stock is held.
    if (!conn.inTransaction())
        throw DatabaseError(QStringLiteral("O estoque só pode ser travado dentro de uma transação."));
    // The rows are locked by the server as the block reads them, all in the caller's
    // transaction; nothing is written.
    conn.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE P INTEGER; BEGIN "
                                "FOR SELECT ID_PRODUTO FROM PRODUTOESTOQUE WHERE ID_EMPRESA = %1 "
                                "WITH LOCK INTO :P DO BEGIN END END")
                     .arg(iEmpresa));
}

// --- stock-wide operations and turnover ----------------------------------------------------------

bool StockData::ZerarTodoEstoqueEmpresaCorrente(int iEmpresa)
{
    // Only ESTOQUE changes. ULTIMOBALANCO and the dates stay as they were, so unlike AjustaEstoque
    // this does not register a count.
    return runStatement(QStringLiteral(" UPDATE PRODUTOESTOQUE Set ESTOQUE = 0 "
                                       " WHERE ID_EMPRESA = :pa0"),
                        {iEmpresa}, QStringLiteral("Auxiliar Zerar Estoque"));
}

QList<QPair<int, QString>> StockData::EmpresasComEstoque(int iEmpresaExcluida)
{
    QList<QPair<int, QString>> out;
    // EXISTS gives each company once however many products it stocks; a join with PRODUTOESTOQUE
    // would repeat it for every stock row. Errors are not caught here and go to the caller.
    QSqlQuery q = stockConnection().query(
        QStringLiteral("select e.ID, e.NOMEFANTASIA from EMPRESA e where e.ID <> :pa0 and exists "
                       "(select 1 from PRODUTOESTOQUE pe where pe.ID_EMPRESA = e.ID) order by e.ID"),
        QVariantList{iEmpresaExcluida});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

bool StockData::GerarEstoqueInicialEmpresa(int iEmpresaOrigem)
{
    SqlConnection &c = stockConnection();
    // The company that receives the rows is the one selected in DMClient; the argument names the
    // one they are copied from.
    const int idEmpresa = DMClient->idEmpresa_DM;
    SqlParams empresa;
    empresa.insert(QStringLiteral(":pa1"), idEmpresa);
    // A single stock row is enough to refuse, even if the rest of the catalogue is missing. False
    // therefore means the stock was already started, while a database failure leaves this method
    // as an exception.
    if (c.query(QStringLiteral(" select * from produtoestoque pe where pe.id_empresa = :pa1  "),
                empresa)
            .next())
        return false;
    // Every product the source company stocks, active or not, with that company's prices,
    // sector and active flag; stock, minimum and last count start at zero. One transaction: a
    // failure leaves no stock row behind, so the generation can simply be run again.
    const QDateTime agora = QDateTime::currentDateTime();
    // Parameters are bound by name because :agora is used three times in the statement: for the
    // change, last count and last withdrawal dates.
    SqlParams p;
    p.insert(QStringLiteral(":id_empresa"), idEmpresa);
    p.insert(QStringLiteral(":agora"), agora);
    p.insert(QStringLiteral(":origem"), iEmpresaOrigem);
    SqlTransaction transaction(c);
    // The inner join takes products that have a row in the source company; the others get none.
    // The number of rows inserted is not looked at, so a source without stock still ends in true.
    c.execute(QStringLiteral(
                  " insert into produtoestoque (id_empresa, id_produto, estoque, data_alt,"
                  " dtultimobalanco, ultimobalanco, estoquemin, dtultimabaixa, prcompra, prcusto,"
                  " prvenda, prviagem, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO)"
                  " select :id_empresa, p.id, 0, :agora, :agora, 0, 0, :agora, pe.prcompra,"
                  " pe.prcusto, pe.prvenda, pe.prviagem, pe.ID_PRODUTOSETOR, pe.ID_PRODUTOSUBSETOR,"
                  " pe.ATIVO from produto p inner join produtoestoque pe on pe.id_produto = p.id"
                  " and pe.id_empresa = :origem order by p.id"),
              p);
    transaction.commit();
    return true;
}

bool StockData::GiroEntradaProduto_NotaFiscal(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp, double &dQtd,
                                              double &dValorCusto)
{
    // Cleared before the query, so a call that fails leaves zeros and not the figures of an
    // earlier product.
    dQtd = 0;
    dValorCusto = 0;
    ClientDataSet *valores = DMClient->sds_Con_2Camadas;
    try {
        // pSqlComp is added to the end of the WHERE, so it must be empty or start with " and", and
        // may use the aliases NF and NFI. It cannot bring placeholders of its own, since just the
        // period is bound. For the cost, 10 units at 2.50 with 3.00 discount and 1.00 surcharge
        // give 25 - 3 + 1 = 23.
        openUnguarded(valores,
                      QStringLiteral(" select Sum(NFI.QUANTIDADE)As Qtd "
                                     " ,Sum((NFI.QUANTIDADE  * NFI.PRECO_CUSTO)"
                                     " - NFI.VALOR_DESCONTO + NFI.VALOR_ACRESCIMO)As TotalLiquido "
                                     " From NotaFiscal NF, NotaFiscal_Item NFI "
                                     "  Where NF.ID = NFI.ID_NOTAFISCAL   and NF.STATUS_NOTA = 'V' "
                                     " and NF.DATA_EMISSAO Between :pa0 and :pa1 ")
                          + pSqlComp,
                      periodParams(Period::DaysOnly, pDtInicio, pDtFim));
        // A sum without GROUP BY returns one row even when no invoice matches. True thus means
        // that the query ran and gave a row, not that the product had entries in the period.
        const bool row = !valores->isEmpty();
        if (row) {
            dQtd = valores->fieldByName(QStringLiteral("Qtd"))->asFloat();
            dValorCusto = valores->fieldByName(QStringLiteral("TotalLiquido"))->asFloat();
        }
        // The dataset is shared with other value queries, so it is closed on both ways out, after
        // the figures have been copied to the outputs.
        valores->close();
        return row;
    } catch (const Error &e) {
        valores->close();
        reportSqlError(QStringLiteral("Pega Valores Cupom Item - Giro Entrada"), e.message());
        return false;
    }
}

bool StockData::GiroSaidaProduto_Cupom(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp, double &dQtd, double &dValorCusto,
                                       double &dValorLiquido)
{
    dQtd = 0;
    dValorCusto = 0;
    dValorLiquido = 0;
    ClientDataSet *valores = DMClient->sds_Con_2Camadas;
    try {
        // The cost ignores discounts and surcharges, the net sale includes them. Selling 4 units
        // at 10.00 that cost 6.00, with 5.00 discount, gives a cost of 24 and a net of 35.
        // pSqlComp follows the same rule as in GiroEntradaProduto_NotaFiscal, here with the
        // aliases CU and CUI.
        openUnguarded(valores,
                      QStringLiteral(" select Sum(CUI.QUANTIDADE)As Qtd "
                                     " ,Sum(CUI.QUANTIDADE  * CUI.PRECOCUSTO)As VendaCusto "
                                     " ,Sum((CUI.QUANTIDADE  * CUI.PRECO) - CUI.VALORDESCONTO"
                                     " + CUI.VALORACRESCIMO)As VendaLiquida "
                                     " From CupomFiscal CU, CupomItem CUI "
                                     "  Where CU.IDCUPOM = CUI.IDCUPOM   and CU.VALIDADO = 'S' "
                                     " and CU.DATA Between :pa0 and :pa1 ")
                          + pSqlComp,
                      periodParams(Period::DaysOnly, pDtInicio, pDtFim));
        // As in the entry turnover, the sums come back as one row even when no coupon matches.
        const bool row = !valores->isEmpty();
        if (row) {
            dQtd = valores->fieldByName(QStringLiteral("Qtd"))->asFloat();
            dValorCusto = valores->fieldByName(QStringLiteral("VendaCusto"))->asFloat();
            dValorLiquido = valores->fieldByName(QStringLiteral("VendaLiquida"))->asFloat();
        }
        valores->close();
        return row;
    } catch (const Error &e) {
        valores->close();
        reportSqlError(QStringLiteral("Pega Valores Cupom Item - Giro Saida"), e.message());
        return false;
    }
}

// --- stock rows, stock counts and consignment balance --------------------------------------------

double StockData::SelecionaEstoqueProdutoEmpresa(int iCodigo, int iEmpresa)
{
    // The dataset belongs to DMServer and stays open after a successful call, so the caller can
    // read prices, sector and flags from the same row. The next call replaces it.
    ClientDataSet *ds = DMServer->sdsEtoque;
    if (!openSelection(ds,
                       QStringLiteral(" Select P.codbar, P.descricaoecf, P.descricaolonga,"
                                      " PE.prcompra, PE.prcusto, PE.prvenda, PE.id_empresa,"
                                      " PE.id_produto, PE.estoque, PE.estoquemin,"
                                      " PE.dtultimobalanco, PE.ultimobalanco, PE.PRVIAGEM,"
                                      " PE.ID_PRODUTOSETOR, PE.ID_PRODUTOSUBSETOR, PE.ATIVO,"
                                      " PE.MOSTRAR_APP  From PRODUTO P, PRODUTOESTOQUE PE "
                                      " Where P.id = PE.id_produto  and PE.ID_EMPRESA = :pa0"
                                      " and PE.ID_PRODUTO = :pa1"),
                       {iEmpresa, iCodigo}, QStringLiteral("Seleciona Estoque de Produto/Empresa")))
        return 0;
    // A real zero stock and the 0 returned above when the selection answers false look the same to
    // the caller.
    return ds->fieldByName(QStringLiteral("ESTOQUE"))->asFloat();
}

bool StockData::SelecionaProdutoEstoque(int iCodigo, int iEmpresa)
{
    // Reads the stock row alone, without the product's barcode and descriptions, into a dataset
    // separate from the one SelecionaEstoqueProdutoEmpresa fills.
    return openSelection(cdsProdutoEstoque,
                         QStringLiteral(" select * from produtoestoque p "
                                        " where p.id_empresa = :pa0 and p.id_produto = :pa1  "),
                         {iEmpresa, iCodigo}, QStringLiteral("Seleciona Produto Estoque "));
}

// The balance is what was handed over less what was returned and what was settled: 10 out, 3 back
// and 4 settled leave 3. The company is that of the seller, V.ID_EMPRESA. Because of the GROUP BY,
// a product with no such item yields no row at all instead of a row of nulls.
double StockData::SelecionaEstoqueProdutoEmpresaConsignado(int iCodigo, int iEmpresa)
{
    // What the company's sellers still hold: items in status C (with the seller) only.
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" Select VCI.id_produto, Sum(VCI.quantidade)As Quantidade,"
                                      " Sum(VCI.quant_devolvida)As Devolvido,"
                                      " Sum(VCI.qtd_acertado)As Acertado,"
                                      " Sum(VCI.quantidade - VCI.quant_devolvida - VCI.qtd_acertado)"
                                      "As Saldo  From VENDEDOR V, VENDEDORCONSIGNADO VC,"
                                      " VENDEDORCONSIGNADO_ITEM VCI  Where V.ID = VC.ID_VENDEDOR"
                                      " and VC.ID = VCI.ID_VENDEDORCONSIGNADO and VCI.status = 'C'"
                                      " and V.ID_EMPRESA = :pa0 and VCI.ID_PRODUTO = :pa1 "
                                      " Group By VCI.ID_PRODUTO"),
                       {iEmpresa, iCodigo}, QStringLiteral("Saldo"),
                       QStringLiteral("Pegar Saldo Consignado Vendedor do Produto/Empresa"))
        .toDouble();
}

bool StockData::SelecionaBalancoItem(int pNumero)
{
    // The inner joins drop a line whose product or unit of measure is missing, so the report can
    // show fewer lines than SelecionaBalancoItemCont counts. The date and totals of the count are
    // repeated on each line.
    return openSelection(cdsBalancoItemRel,
                         QStringLiteral(" Select I.*, P.DESCRICAOECF, (U.DESCRICAO)as Unidade,"
                                        " B.Data, B.validado, B.TOTALPRVENDA, B.TOTALPRCUSTO,"
                                        " P.CODBAR  From BALANCO B, BALANCOITEM I, PRODUTO P,"
                                        " UNIDADEMEDIDA U  Where B.idbalanco = I.idbalanco"
                                        " and I.ID_PRODUTO = P.ID and P.ID_UNIDADEMEDIDA = U.ID"
                                        " and I.IDBALANCO = %1 Order by 1")
                             .arg(pNumero),
                         {}, QStringLiteral("Item Balanço 1"));
}

int StockData::SelecionaBalancoItemCont(int pNumero)
{
    // Counts the lines in BALANCOITEM itself, with no joins, and returns how many there are, not
    // the highest number among them.
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" Select Count(IDBALANCO)As Qtd From BALANCOITEM "
                                      " Where IDBALANCO = %1")
                           .arg(pNumero),
                       {}, QStringLiteral("Qtd"), QStringLiteral("Auxiliar Max Item Balanco"))
        .toInt();
}

bool StockData::LocalizaProdutoAjusteEstoque(int iID_Empresa)
{
    // The company number is already in the text, so the list of values is empty. Order by 1 sorts
    // by the table's first column, which makes the order depend on how the table is laid out.
    return openSelection(cdsProdutoAjustaEstoque,
                         QStringLiteral(" select *  from ProdutoAjustaEstoque "
                                        " where ID_EMPRESA = %1 order by 1")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Seleciona Produto Ajusta Estoque"),
                         {.disableControls = true});
}

bool StockData::ExcluirRegBalancoItem(int iCodigo, int iIDBalanco)
{
    // No caption: a stock count's line leaves no audit row.
    AuditedRemoval r(DMClient->cdsExecSQL__,
                     QStringLiteral(" Select * From BALANCOITEM  Where ID_PRODUTO = %1"
                                    " AND IDBALANCO = %2")
                         .arg(iCodigo)
                         .arg(iIDBalanco),
                     {}, {}, 0, QStringLiteral("Auxiliar Excluir Item Balanco"));
    // Set after the construction because a line that is gone needs a message of its own.
    r.notFound = QStringLiteral("Erro Faltal : Item Balanco não encontrado, contato o "
                                "Administrador do Sistema.");
    return removeFirstAudited(r);
}

// --- inventory and stock-day types ---------------------------------------------------------------

bool StockData::SelecionaInventarioEmpresa(int iID_Empresa)
{
    return openSelection(cdsInventario,
                         QStringLiteral(" select * from inventario  where ID_EMPRESA = :pa0 "
                                        "  order by id  "),
                         {iID_Empresa}, QStringLiteral("Seleciona Inventario Empresa "));
}

bool StockData::SelecionaInventarioItensID(int iID_Inventario, int iID_Empresa)
{
    // Fills the same dataset as SelecionaInventario_ItensPorID, so each of the two calls replaces
    // the rows the other left there.
    return openSelection(
        cdsInventario_Itens,
        QStringLiteral(" select * from INVENTARIO_ITENS  where ID_INVENTARIO = :pa0 "
                       " and ID_EMPRESA = :pa1   order by id  "),
        {iID_Inventario, iID_Empresa}, QStringLiteral("Seleciona Inventario Itens Empresa "));
}

bool StockData::SelecionaInventario_ItensPorID(int iID_Item, int iID_Inventario, int iID_Empresa)
{
    // The item's ID is checked together with its inventory and company, so an ID that belongs to
    // another inventory finds nothing.
    return openSelection(cdsInventario_Itens,
                         QStringLiteral(" select * from INVENTARIO_ITENS  where ID = :pa0 "
                                        " and ID_INVENTARIO = :pa1 and ID_EMPRESA = :pa2 "
                                        "  order by id  "),
                         {iID_Item, iID_Inventario, iID_Empresa},
                         QStringLiteral("Seleciona Inventario Itens ID "));
}

bool StockData::SelecionaInventarioItensID_Produto(int iID_Inventario, int iID_Empresa,
                                                   int iID_produto)
{
    // Uses an auxiliary dataset, so looking for a product leaves the items loaded in
    // cdsInventario_Itens and their current position alone.
    return openSelection(auxiliaryQueries().sds_Exec_2Camadas,
                         QStringLiteral(" select *  from inventario_itens ii "
                                        " where ii.id_inventario = :pa0 and ii.id_empresa = :pa1 "
                                        " and ii.id_produto = :pa2 "),
                         {iID_Inventario, iID_Empresa, iID_produto},
                         QStringLiteral("Seleciona Inventario Itens Produto "));
}

bool StockData::ConsInventarioItensID(int iID_Inventario, int iID_Empresa)
{
    // The constant must already end inside a WHERE clause and define the aliases i for the
    // inventory and ii for its items, since the text added here starts with "and". It must not use
    // :pa0 or :pa1 for anything else.
    return openSelection(cdsConsInventarioItens,
                         QString::fromLatin1(kConsInventarioItensSelect) +
                             QStringLiteral(" and i.id = :pa0 and i.id_empresa = :pa1 "
                                            " order by ii.id "),
                         {iID_Inventario, iID_Empresa},
                         QStringLiteral("Consulta Inventario Itens Empresa "));
}

bool StockData::ExcluirRegItensInventario(int iIDInventario, int iIDEmpresa)
{
    // Unlike the removal of a stock count's line, this one passes a caption, the identifying
    // columns and the current user for the audit. The selection is limited by both inventory and
    // company, so items under another company stay.
    return removeAllAudited(
        {auxiliaryQueries().cdsAuxiliar__,
         QStringLiteral(" Select * From INVENTARIO_ITENS  Where ID_INVENTARIO = %1"
                        " and ID_EMPRESA = %2")
             .arg(iIDInventario)
             .arg(iIDEmpresa),
         {{"ID"}, {"ID_INVENTARIO"}, {"ID_EMPRESA"}, {"ID_FORNECEDOR"}, {"ID_PRODUTO"}},
         QStringLiteral("Inventarios Itens"),
         DMClient->IDUsuario,
         QStringLiteral("Auxiliar Excluir Itens Inventario")});
}

bool StockData::SelecionaTipoLanctoEstoqueDia(const QString &sWhere, const QString &sOrder)
{
    // The 1=1 lets sWhere be empty or start with " and" without a special case. sOrder must bring
    // its own leading space and keywords, such as " order by 1", because the two texts are simply
    // joined.
    return openSelection(cdsTipoEstoqueDia,
                         QStringLiteral(" select * from tipoestoquedia where 1=1 ") + sWhere +
                             sOrder,
                         {}, QStringLiteral("Seleciona Tipo Lancto Estoque Dia"));
}

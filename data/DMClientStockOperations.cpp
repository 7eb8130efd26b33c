// Stock-wide operations (zeroing a company's stock, a new company's initial stock), reference
// rows inserted on the fly by the supplier-XML import, the cost apportionment of entry invoices
// and the turnover sums of a product.
#include "data/DMClient.h"

#include "core/Utilities.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QSqlQuery>

QString AbreviaturaUnidadeMedida(const QString &sUnidade)
{
    if (sUnidade.size() >= 3)
        return sUnidade.left(3);
    // Short names become a three-letter code: upper case without accents, Z on the left.
    QString out = FormataCampoFixo(sUnidade, 3, QLatin1Char('Z'), false);
    for (QChar &c : out) {
        if (!c.isLetterOrNumber() && c != QLatin1Char(' '))
            c = QLatin1Char(' ');
    }
    return out;
}

bool TDMClient::ZerarTodoEstoqueEmpresaCorrente(int iEmpresa)
{
    return runStatement(QStringLiteral(" UPDATE PRODUTOESTOQUE Set ESTOQUE = 0 "
                                       " WHERE ID_EMPRESA = :pa0"),
                        {iEmpresa}, QStringLiteral("Auxiliar Zerar Estoque"));
}

QList<QPair<int, QString>> TDMClient::EmpresasComEstoque(int iEmpresaExcluida)
{
    QList<QPair<int, QString>> out;
    QSqlQuery q = connection()->query(
        QStringLiteral("select e.ID, e.NOMEFANTASIA from EMPRESA e where e.ID <> :pa0 and exists "
                       "(select 1 from PRODUTOESTOQUE pe where pe.ID_EMPRESA = e.ID) order by e.ID"),
        QVariantList{iEmpresaExcluida});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

void TDMClient::GerarEstoqueInicialEmpresa(int iEmpresaOrigem)
{
    WaitCursor wait(Qt::BusyCursor);
    SqlConnection &c = *connection();
    SqlParams empresa;
    empresa.insert(QStringLiteral(":pa1"), idEmpresa_DM);
    if (c.query(QStringLiteral(" select * from produtoestoque pe where pe.id_empresa = :pa1  "),
                empresa)
            .next()) {
        Messages::warning(
            QStringLiteral("Atenção... Estoque já inciado! Não é permitido iniciar novamente."));
        return;
    }
    // Every product the source company stocks, active or not, with that company's prices,
    // sector and active flag; stock, minimum and last count start at zero. One transaction: a
    // failure leaves no stock row behind, so the generation can simply be run again.
    const QDateTime agora = QDateTime::currentDateTime();
    SqlParams p;
    p.insert(QStringLiteral(":id_empresa"), idEmpresa_DM);
    p.insert(QStringLiteral(":agora"), agora);
    p.insert(QStringLiteral(":origem"), iEmpresaOrigem);
    SqlTransaction transaction(c);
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
    Messages::information(QStringLiteral("Estoque gerado com sucesso."));
}

int TDMClient::InserirNovaUnidadeMedida(const QString &sUnidade)
{
    const QString title = QStringLiteral("Inserir Nova Unidade de Medida!");
    WaitCursor wait(Qt::BusyCursor);
    ClientDataSet *ds = cdsUnidadeMedida;
    try {
        if (!ds->active()) {
            ds->setCommandText(QStringLiteral(" select * from UNIDADEMEDIDA  order by ID "));
            ds->open();
        }
        ds->append(); // the key from the table's generator
        ds->fieldByName(QStringLiteral("DESCRICAO"))->setValue(sUnidade);
        ds->fieldByName(QStringLiteral("MULTIPLICADOR"))->setValue(1);
        ds->fieldByName(QStringLiteral("UN_MED_ABREVIATURA"))
            ->setValue(AbreviaturaUnidadeMedida(sUnidade));
        ds->fieldByName(QStringLiteral("ATIVO"))->setValue(QStringLiteral("S"));
        ds->fieldByName(QStringLiteral("MOSTRAR_ROMANEIO"))->setValue(QStringLiteral("S"));
        ds->fieldByName(QStringLiteral("MOSTRAR_ATRIBUTOS_ENTRADA"))->setValue(QStringLiteral("N"));
        ds->post();
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        // A row the database refused was reported by the save-error handler; it is not kept
        // as if it were saved and gives no key to the caller.
        if (ds->applyUpdates(0) > 0) {
            ds->cancelUpdates();
            return 0;
        }
        return id;
    } catch (const Error &e) {
        if (ds->active()) {
            if (ds->isEditing())
                ds->cancel();
            ds->cancelUpdates();
        }
        reportSqlError(title, e.message());
        return 0;
    }
}

void TDMClient::InserirNovoNCM(const QString &pNCM)
{
    SqlParams p;
    p.insert(QStringLiteral(":ncm_sh"), pNCM);
    p.insert(QStringLiteral(":descricao"),
             QStringLiteral("NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!"));
    p.insert(QStringLiteral(":data_alt"), QDate::currentDate());
    DMServer->Conexao->execute(QStringLiteral("  insert into produto_ncm_sh (ncm_sh, descricao,"
                                              " data_alt) values (:ncm_sh, :descricao,"
                                              " :data_alt) "),
                               p);
}

bool TDMClient::AtualizarEANKorvaProduto_RefFabricante(const QString &sEAN, int iID)
{
    // A product without a barcode in the supplier's XML gets its own id as one: at least six
    // digits, zeros on the left (only the last six of a longer id).
    const QString barra = sEAN.trimmed().isEmpty()
                              ? QStringLiteral("%1").arg(iID, 6, 10, QLatin1Char('0')).right(6)
                              : sEAN;
    WaitCursor wait(Qt::BusyCursor);
    try {
        // The supplier's barcode is a value of the file, bound as it came.
        execStatement(QStringLiteral(" UPDATE PRODUTO SET  CODBAR=:pa0 Where ID=%1").arg(iID),
                      QVariantList{barra});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TDMClient::SetarItemComoRomanio_Completo(int iID, int iCod_Prod, int iNumNota,
                                              const QString &sStatus)
{
    return runStatement(QStringLiteral(" update notafiscal_Item set romaneio_completo = :pa0"
                                       " where id = :pa1 and id_notafiscal = :pa2"
                                       " and ID_PRODUTO = :pa3 "),
                        {sStatus, iID, iNumNota, iCod_Prod},
                        QStringLiteral("Auxiliar Setar Item da Nota como Romaneio Completo"));
}

bool TDMClient::RemoverRateioProduto(int iIDNotaFiscal)
{
    return runStatement(QStringLiteral(" delete from produto_rateio_custo "
                                       " where id_notafiscal = :pa0  "),
                        {iIDNotaFiscal}, QStringLiteral("Remover - Produto Rateio"));
}

namespace {

const char *const kRateioSelect = " select p.*  from PRODUTO_RATEIO_CUSTO p  where p.ID_PRODUTO = ";

} // namespace

bool TDMClient::ConsultaRateiodoProduto(int iIdPRoduto)
{
    return openSelection(cdsPRODUTO_RATEIO_CUSTO,
                         QString::fromLatin1(kRateioSelect) + QString::number(iIdPRoduto)
                             + QStringLiteral(" order by p.dt_emissao desc "),
                         {}, QStringLiteral("Consulta rateio do produto"));
}

bool TDMClient::ConsultaRateiodoProdutoPeriodo(int iIdPRoduto, const QDate &Dtini,
                                               const QDate &DtFim)
{
    return openSelection(cdsPRODUTO_RATEIO_CUSTO,
                         QString::fromLatin1(kRateioSelect) + QString::number(iIdPRoduto)
                             + QStringLiteral(" and p.dt_emissao between :pa0 and :pa1 "
                                              " order by p.dt_emissao desc "),
                         periodParams(Period::AsGiven, Dtini, DtFim),
                         QStringLiteral("Consulta rateio do produto por período"));
}

bool TDMClient::GiroEntradaProduto_NotaFiscal(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp, double &dQtd,
                                              double &dValorCusto)
{
    dQtd = 0;
    dValorCusto = 0;
    WaitCursor wait(Qt::BusyCursor);
    try {
        openValueQuery(QStringLiteral(" select Sum(NFI.QUANTIDADE)As Qtd "
                                      " ,Sum((NFI.QUANTIDADE  * NFI.PRECO_CUSTO)"
                                      " - NFI.VALOR_DESCONTO + NFI.VALOR_ACRESCIMO)As TotalLiquido "
                                      " From NotaFiscal NF, NotaFiscal_Item NFI "
                                      "  Where NF.ID = NFI.ID_NOTAFISCAL   and NF.STATUS_NOTA = 'V' "
                                      " and NF.DATA_EMISSAO Between :pa0 and :pa1 ")
                           + pSqlComp,
                       periodParams(Period::DaysOnly, pDtInicio, pDtFim));
        const bool row = !sds_Con_2Camadas->isEmpty();
        if (row) {
            dQtd = sds_Con_2Camadas->fieldByName(QStringLiteral("Qtd"))->asFloat();
            dValorCusto = sds_Con_2Camadas->fieldByName(QStringLiteral("TotalLiquido"))->asFloat();
        }
        sds_Con_2Camadas->close();
        return row;
    } catch (const Error &e) {
        sds_Con_2Camadas->close();
        reportSqlError(QStringLiteral("Pega Valores Cupom Item - Giro Entrada"), e.message());
        return false;
    }
}

bool TDMClient::GiroSaidaProduto_Cupom(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp, double &dQtd, double &dValorCusto,
                                       double &dValorLiquido)
{
    dQtd = 0;
    dValorCusto = 0;
    dValorLiquido = 0;
    WaitCursor wait(Qt::BusyCursor);
    try {
        openValueQuery(QStringLiteral(" select Sum(CUI.QUANTIDADE)As Qtd "
                                      " ,Sum(CUI.QUANTIDADE  * CUI.PRECOCUSTO)As VendaCusto "
                                      " ,Sum((CUI.QUANTIDADE  * CUI.PRECO) - CUI.VALORDESCONTO"
                                      " + CUI.VALORACRESCIMO)As VendaLiquida "
                                      " From CupomFiscal CU, CupomItem CUI "
                                      "  Where CU.IDCUPOM = CUI.IDCUPOM   and CU.VALIDADO = 'S' "
                                      " and CU.DATA Between :pa0 and :pa1 ")
                           + pSqlComp,
                       periodParams(Period::DaysOnly, pDtInicio, pDtFim));
        const bool row = !sds_Con_2Camadas->isEmpty();
        if (row) {
            dQtd = sds_Con_2Camadas->fieldByName(QStringLiteral("Qtd"))->asFloat();
            dValorCusto = sds_Con_2Camadas->fieldByName(QStringLiteral("VendaCusto"))->asFloat();
            dValorLiquido = sds_Con_2Camadas->fieldByName(QStringLiteral("VendaLiquida"))->asFloat();
        }
        sds_Con_2Camadas->close();
        return row;
    } catch (const Error &e) {
        sds_Con_2Camadas->close();
        reportSqlError(QStringLiteral("Pega Valores Cupom Item - Giro Saida"), e.message());
        return false;
    }
}

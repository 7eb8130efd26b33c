#include "data/DMClient.h"

#include "data/DMClient2.h"
#include "data/UserFeedback.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The columns a customer or seller copy writes, in statement order; id, id_empresa and
// data_alt take the call's values, the others the same-named field of the copied row.
const char *const kClienteColumns =
    "id id_empresa id_clientetipo id_vendedor nome razao endereco endereconum complemento "
    "bairro id_municipio cep uf fone1 fone2 celular1 celular2 email1 email2 pf_pj rg cpf cnpj "
    "ie dtnascimento localnascimento sexo estcivil dtcadastro conjuge cpf_conjuge dtnascconjuge "
    "dtcasamento paidiz maediz ativo data_alt ultimovalorpago ultimopagto ultimomespagto "
    "renda_faturamento limite_credito profissao descricao_local_cobr endereco_cobr "
    "endereconum_cobr complemento_cobr bairro_cobr id_municipio_cobr cep_cobr uf_cobr "
    "descricao_local_comerc endereco_comerc endereconum_comerc complemento_comerc "
    "bairro_comerc id_municipio_comerc cep_comerc uf_comerc expedicao_rg nacionalidade "
    "profissao_conjuge rg_conjuge expedicao_rg_conjuge nacionalidade_conjuge id_grau_escolar "
    "id_formacao id_ocupacao nao_envia_email nao_envia_sms vip lembrete id_pais id_desconto_vip "
    "cod_matricula_imovel";
const char *const kVendedorColumns =
    "id id_empresa nome endereco endereconum complemento bairro id_municipio cep uf fone1 fone2 "
    "fax1 fax2 celular1 celular2 email1 email2 cpf rg dtnascimento comissao ativo data_alt "
    "dtcadastro";

} // namespace

bool TDMClient::SomatorioPeriodoCupom(const QString &pSqlCompl, const QDate &pDtInicio,
                                      const QDate &pDtFim)
{
    UserFeedback::Busy wait;
    try {
        // The sums stay in the value-query dataset for the caller to read.
        openValueQuery(
            QStringLiteral(
                " select Sum(CU.TOTALBRUTO)As TOTALBRUTO  ,Sum(CU.DESCONTO)As DESCONTO "
                " ,Sum(CU.ACRESCIMO)As ACRESCIMO  ,Sum(CU.TOTALLIQUIDO)As TOTALLIQUIDO "
                " ,Sum(CU.VALORFINAL)As VALORFINAL  ,Sum(CU.VALORRECEBIDO)As VALORRECEBIDO "
                " ,Sum(CU.TROCO)As TROCO  From CupomFiscal CU, Cliente C, Usuario U, "
                " FormaPagamento F, Vendedor V  Where CU.ID_Cliente = C.ID "
                " and CU.ID_EMPRESA = C.ID_EMPRESA  and CU.ID_FORMAPAGAMENTO = F.ID "
                " and CU.ID_EMPRESA = F.ID_EMPRESA and CU.ID_VENDEDOR = V.ID "
                " and CU.ID_EMPRESA = V.ID_EMPRESA  and CU.ID_Usuario = U.PKIDUSUARIO "
                " and CU.DATA Between :pa0 and :pa1 ")
                + pSqlCompl,
            QVariantList{pDtInicio, pDtFim});
        return !sds_Con_2Camadas->isEmpty();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Relatório Cupom Somatorio"), e.message());
        return false;
    }
}

double TDMClient::TotalItensNotaFiscal(int iID_NotaFiscal)
{
    UserFeedback::Busy wait;
    try {
        openValueQuery(QStringLiteral(" select sum(nfi.quantidade) as quantidade "
                                      " from notafiscal_item nfi  where nfi.id_notafiscal = %1")
                           .arg(iID_NotaFiscal));
        const double quantidade =
            sds_Con_2Camadas->fieldByName(QStringLiteral("quantidade"))->asFloat();
        sds_Con_2Camadas->close();
        return quantidade;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Somatorio Nota Fiscal Itens"), e.message());
        return 0;
    }
}

bool TDMClient::TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, double &dQtd,
                                                       double &dTotalProduto)
{
    dQtd = 0;
    dTotalProduto = 0;
    UserFeedback::Busy wait;
    try {
        openValueQuery(QStringLiteral(" select  sum(quantidade) as quantidade "
                                      " ,sum(valor_total) as totalprodutos "
                                      " from notafiscal_item  where id_notafiscal = %1")
                           .arg(iID_NotaFiscal));
        const bool row = !sds_Con_2Camadas->isEmpty();
        if (row) {
            dQtd = sds_Con_2Camadas->fieldByName(QStringLiteral("quantidade"))->asFloat();
            dTotalProduto =
                sds_Con_2Camadas->fieldByName(QStringLiteral("totalprodutos"))->asFloat();
        }
        sds_Con_2Camadas->close();
        return row && dQtd > 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Somatorio Nota Fiscal Totais Itens"), e.message());
        return false;
    }
}

double TDMClient::SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate &dData_NF)
{
    double total = 0;
    if (!RelNotaFiscal(dData_NF, dData_NF,
                       QStringLiteral(" and nf.NUM_ORCAMENTO = %1").arg(nID_Orcamento),
                       QStringLiteral("E"), true))
        return total;
    cdsNotaFiscalRel->disableControls();
    try {
        for (cdsNotaFiscalRel->first(); !cdsNotaFiscalRel->eof(); cdsNotaFiscalRel->next()) {
            total += cdsNotaFiscalRel->fieldByName(QStringLiteral("VALOR_TOTAL_NOTA"))->asFloat();
            // The screen stays responsive while a long list is summed.
            QCoreApplication::processEvents();
        }
    } catch (...) {
        cdsNotaFiscalRel->enableControls();
        throw;
    }
    cdsNotaFiscalRel->enableControls();
    return total;
}

bool TDMClient::copyRowToCompany(ClientDataSet *source, const char *table, const char *columns,
                                 int id, int empresa, const QString &errorTitle)
{
    UserFeedback::Busy wait;
    try {
        const QStringList names = QString::fromLatin1(columns).split(' ', Qt::SkipEmptyParts);
        SqlParams params;
        for (const QString &column : names) {
            const QString key = ':' + column;
            if (column == QLatin1String("id"))
                params.insert(key, id);
            else if (column == QLatin1String("id_empresa"))
                params.insert(key, empresa);
            else if (column == QLatin1String("data_alt"))
                params.insert(key, QDateTime::currentDateTime());
            else
                params.insert(key, source->fieldByName(column)->value());
        }
        execStatement(QStringLiteral(" update or insert into %1 (%2)  values (:%3) "
                                     " matching (id, id_empresa) ")
                          .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                               names.join(QStringLiteral(", :"))),
                      params);
        return true;
    } catch (const Error &e) {
        reportSqlError(errorTitle, e.message());
        return false;
    }
}

void TDMClient::AlteraInsereClienteEmpresa(int nIDCliente, int nIDEmpresa)
{
    copyRowToCompany(cdsCliente, "cliente", kClienteColumns, nIDCliente, nIDEmpresa,
                     QStringLiteral("Update/Insert Clientes"));
}

void TDMClient::AlterarInserirVendedor(int nIDVendedor, int nIDEmpresa)
{
    if (!copyRowToCompany(cdsVendedor, "vendedor", kVendedorColumns, nIDVendedor, nIDEmpresa,
                          QStringLiteral("Update/Insert Vendedor")))
        return;
    if (VendedorSemRegiaoIDEmpresa(nIDVendedor, nIDEmpresa))
        return;
    // A seller works in a region: one that has none in the company gets its default region.
    ClientDataSet *regiao = DMClient2->cdsVendedor_Regiao;
    try {
        regiao->close();
        regiao->clearParams();
        regiao->setCommandText(QStringLiteral(" select *  from VENDEDOR_REGIAO "
                                              " where ID_EMPRESA = :pa0 and ID_VENDEDOR = :pa1 "));
        regiao->setParam(QStringLiteral("pa0"), nIDEmpresa);
        regiao->setParam(QStringLiteral("pa1"), nIDVendedor);
        regiao->open();
        regiao->append();
        regiao->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(nIDEmpresa);
        regiao->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(nIDVendedor);
        regiao->fieldByName(QStringLiteral("DESCRICAO"))
            ->setAsString(QStringLiteral("REGIAO PADRAO DO VENDEDOR: ")
                          + cdsVendedor->fieldByName(QStringLiteral("NOME"))->asString().left(70));
        regiao->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
        regiao->post();
        // A refused row is reported by the module's save-error handler.
        regiao->applyUpdates(0);
    } catch (const Error &e) {
        if (regiao->active() && regiao->isEditing())
            regiao->cancel();
        reportSqlError(QStringLiteral("Update/Insert Vendedor"), e.message());
    }
}

bool TDMClient::AlteraPrecoCustoNotaFiscal(int nIDNota)
{
    // A credit of fixed assets leaves its items a symbolic cost.
    return runStatement(QStringLiteral(" update notafiscal_item set preco_custo = :pa0"
                                       " where id_notafiscal = :pa1 "),
                        {0.01, nIDNota},
                        QStringLiteral("Auxiliar Alterar Preço de custo Crédito ICMS"));
}

bool TDMClient::AlteraNCMProduto(const QString &idNCM, int pID, int pIDNotaFiscal)
{
    return runStatement(QStringLiteral(" UPDATE NOTAFISCAL_ITEM Set  NCM = :pa0  Where ID = %1"
                                       " and ID_NOTAFISCAL = %2")
                            .arg(pID)
                            .arg(pIDNotaFiscal),
                        {idNCM}, QStringLiteral("Auxiliar Alterar NCM Item Nota Fiscal"));
}

bool TDMClient::AlteraValorRateio(double ValorRateio, double ValorCustoAtual, int pID, int pIDNF,
                                  int pIDPRoduto)
{
    return runStatement(QStringLiteral(" update notafiscal_item set  VALOR_RATEIO = :pa0,"
                                       "  PRECO_CUSTO = :pa1  where id = :pa2 "
                                       " and id_notafiscal = :pa3  and id_produto = :pa4"),
                        {ValorRateio, ValorCustoAtual, pID, pIDNF, pIDPRoduto},
                        QStringLiteral("Auxiliar Alterar Valor o Rateio"));
}

bool TDMClient::Fitro_TipoPagamento_IDs(const QString &iIDs_lista)
{
    const QString title = QStringLiteral("Tipo de Pagamento Filtro (IN)");
    // The list goes into the text: only ids separated by commas may.
    static const QRegularExpression idList(QStringLiteral("^[0-9,\\s]*$"));
    if (!idList.match(iIDs_lista).hasMatch()) {
        reportSqlError(title, QStringLiteral("Lista de IDs inválida: %1").arg(iIDs_lista));
        return false;
    }
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select *  from TIPOPAGAMENTO  where ID IN(%1)"
                                        " order by descricao")
                             .arg(iIDs_lista),
                         {}, title);
}

bool TDMClient::Fitro_TipoPagamento_Todos()
{
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select *  from TIPOPAGAMENTO  order by descricao"), {},
                         QStringLiteral("Tipo de Pagamento Todos"));
}

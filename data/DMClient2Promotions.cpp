// Sellers' regions, promotions and side items, quotes and the payment mix of sales: the queries of
// the region, promotion and quote screens and of the sale screen's promotion check.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMClient2Selects.h"
#include "data/RegiaoVendedor.h"
#include "data/UserFeedback.h"

#include <QRegularExpression>

namespace {

// A list of ids as the promotion screens build it ("1,2,3"); anything else would become SQL.
bool isIdList(const QString &list)
{
    static const QRegularExpression ids(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    return ids.match(list).hasMatch();
}

// The quotes with their customer, user, seller and payment form of the quote's company.
QString orcamentoRel()
{
    return QString::fromLatin1(DMClient2Selects::OrcamentoRel);
}

} // namespace

// --- regions -------------------------------------------------------------------------------------

bool TDMClient2::CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa)
{
    // Any region counts, the one being edited too.
    const QVariant regiao =
        selectValue(sds_Con_2Camadas,
                    QStringLiteral(" select vendr.descricao from VENDEDOR_REGIAO vendr, "
                                   " VENDEDOR_REGIAO_MUNICIPIO vendrm "
                                   " where vendr.id = vendrm.id_regiao "
                                   " and vendr.id_empresa = vendrm.id_empresa "
                                   " and vendr.id_vendedor = vendrm.id_vendedor "
                                   " and vendrm.ID_MUNICIPIO = :pa0 and vendr.ID_EMPRESA = :pa1"),
                    {iID_Municipio, iID_Empresa}, QStringLiteral("DESCRICAO"),
                    QStringLiteral("Verifica se Cidade já Cadastrada na Região do Vendedor"));
    if (regiao.isNull())
        return false;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(QStringLiteral("Atenção...\nA Cidade ja existe para outra Região :\n(%1)\n"
                                     "A Cidade não será salva!")
                          .arg(regiao.toString()));
    return true;
}

bool TDMClient2::RegiaoComVendas(int iID_Regiao)
{
    const QVariant regiao =
        selectValue(sds_Con_2Camadas,
                    QStringLiteral(" select first 1 vr.descricao "
                                   " from cupomfiscal cf, vendedor v, vendedor_regiao vr "
                                   " where cf.id_vendedor = v.id and cf.id_empresa = v.id_empresa "
                                   " and vr.id_vendedor = v.id and vr.id_empresa = v.id_empresa "
                                   " and vr.id = :pa0"),
                    {iID_Regiao}, QStringLiteral("DESCRICAO"),
                    QStringLiteral("Verifica se Região ja possui vendas"));
    if (regiao.isNull())
        return false;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(QStringLiteral("Atenção...\nA Região ja possui vendas cadastradas :\n(%1)\n"
                                     "A Regão não será excluida!")
                          .arg(regiao.toString()));
    return true;
}

QString TDMClient2::RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa)
{
    ClientDataSet *cidades = cdsVendedor_Regiao_Municipio;
    if (!openSelection(cidades,
                       QStringLiteral(" select *  from VENDEDOR_REGIAO_MUNICIPIO "
                                      "  where id_regiao = %1 and id_empresa = %2")
                           .arg(iID_Regiao)
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Seleciona Cidades Região Vendedor")))
        return QStringLiteral("0");
    QStringList ids;
    for (cidades->first(); !cidades->eof(); cidades->next())
        ids << cidades->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asString();
    return ids.join(QLatin1Char(','));
}

// --- side items and promotions -------------------------------------------------------------------

bool TDMClient2::ConsultaProduto_Acomp(const QString &sWhere)
{
    return openSelection(cdsConsProduto_Acomp,
                         QString::fromLatin1(DMClient2Selects::ConsProdutoAcomp) + sWhere, {},
                         QStringLiteral("Consulta Produto Acompanhamento"));
}

bool TDMClient2::Consulta_Promocao(const QString &sWhereTexto, const QString &sOrdem)
{
    return openSelection(cdsConsulta_Promocao,
                         QString::fromLatin1(DMClient2Selects::ConsultaPromocao) + sWhereTexto +
                             sOrdem,
                         {}, QStringLiteral("Consulta Promoções"));
}

bool TDMClient2::Consulta_Promocao_Empresa(int iID_Promocao)
{
    return openSelection(sds_Exec_2Camadas,
                         QStringLiteral(" select pe.ID_EMPRESA, pe.ID_PROMOCAO, emp.nomefantasia, "
                                        "emp.razaosocial from PROMOCAO_EMPRESA pe inner join "
                                        "EMPRESA emp     on(emp.id = pe.id_empresa)  Where "
                                        "pe.ID_PROMOCAO = %1 order  by pe.id_empresa ")
                             .arg(iID_Promocao),
                         {}, QStringLiteral("Promoção/Empresa - Agrupar"));
}

bool TDMClient2::Consulta_Promocao_Item(const QString &sWhereTexto)
{
    Selection how;
    how.filterOff = true;
    return openSelection(cdsConsulta_Promocao_Item,
                         QString::fromLatin1(DMClient2Selects::ConsultaPromocaoItem) + sWhereTexto +
                             QStringLiteral(" Order by promi.Id_produto"),
                         {}, QStringLiteral("Consulta Promoções e Itens"), how);
}

int TDMClient2::Consulta_Promocao_Item_Count(int idPromocao)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select count(id_produto)as qtd   from promocao_item "
                                      " where id_promocao = %1")
                           .arg(idPromocao),
                       {}, QStringLiteral("QTD"), QStringLiteral("Contar Item Promoção"))
        .toInt();
}

bool TDMClient2::Consulta_Promocao_Item_PrecoFixo(int idPromocao)
{
    return openSelection(sds_Con_2Camadas,
                         QStringLiteral(" select promi.id_produto, p.codbar, p.dt_ultima_entrada "
                                        "    from promocao_item promi , produto p "
                                        " where promi.id_produto = p.id "
                                        "        and  promi.id_promocao = %1")
                             .arg(idPromocao),
                         {}, QStringLiteral("Preço Fixo Item Promoção"));
}

namespace {

// The items of other promotions that collide with promotion :pa0: the same payment-form group
// and company, a stock-entry window that holds the product's last entry, and a product that the
// promotion also prices for one of those groups. Empty when a list is not a list of ids.
QString conflitosPromocao(const QString &formas, const QString &empresas, bool precoNoItem)
{
    if (!isIdList(formas) || !isIdList(empresas))
        return {};
    const QString ultimaEntrada =
        QStringLiteral("(select prodx.dt_ultima_entrada from produto prodx "
                       " where prodx.id = promi.id_produto)");
    return QStringLiteral(" and prom.id <> :pa0 and propre.id_formapagamento_grupo in (%1) "
                          " and proemp.id_empresa in (%2) "
                          " and prom.DT_ENTRADAEST_INICIO <= %3 and prom.DT_ENTRADAEST_FIM >= %3 "
                          " and promi.id_produto in (select pi0.id_produto from promocao_item pi0 "
                          "%4 where pi0.id_promocao = :pa0%5) ")
        .arg(formas, empresas, ultimaEntrada,
             precoNoItem ? QStringLiteral(" inner join promocao_preco pp0 "
                                          " on pp0.id_promocao = pi0.id_promocao")
                         : QString(),
             precoNoItem ? QStringLiteral(" and pp0.id_formapagamento_grupo in (%1)").arg(formas)
                         : QString());
}

} // namespace

bool TDMClient2::Consulta_Conflitos_Promocao_Item(int iID_Promocao,
                                                  const QString &sListaFormaPagamento,
                                                  const QString &sListaEmpresa,
                                                  const QString &sWhereTexto)
{
    const QString titulo = QStringLiteral("Consulta Conflitos Promoções e Itens");
    const QString condicoes = conflitosPromocao(sListaFormaPagamento, sListaEmpresa, true);
    if (condicoes.isEmpty()) {
        reportSqlError(titulo, QStringLiteral("Lista de formas de pagamento ou de empresas "
                                              "inválida."));
        return false;
    }
    Selection how;
    how.filterOff = true;
    return openSelection(cdsConsulta_Conflitos_Promocao,
                         QString::fromLatin1(DMClient2Selects::ConsultaConflitosPromocao) +
                             condicoes + sWhereTexto +
                             QStringLiteral(" Order by promi.Id_produto, "
                                            "propre.id_formapagamento_grupo, prom.NOME_PROMOCAO"),
                         {iID_Promocao}, titulo, how);
}

bool TDMClient2::Consulta_Conflitos_Promocao_ItemSDS(int iID_Promocao,
                                                     const QString &sListaFormaPagamento,
                                                     const QString &sListaEmpresa,
                                                     const QString &sWhereTexto)
{
    const QString titulo = QStringLiteral("Conflitos Promoções e Itens (SDS)");
    const QString condicoes = conflitosPromocao(sListaFormaPagamento, sListaEmpresa, false);
    if (condicoes.isEmpty()) {
        reportSqlError(titulo, QStringLiteral("Lista de formas de pagamento ou de empresas "
                                              "inválida."));
        return false;
    }
    return openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" select prom.id, promi.id_produto, "
                       " propre.id_formapagamento_grupo, proemp.id_empresa, "
                       " prom.dt_entradaest_inicio, prom.dt_entradaest_fim, "
                       " prom.dt_inicio_promo, prom.dt_fim_promo, "
                       " prom.nome_promocao, prom.tipo_aplicacao_vltx "
                       " from promocao prom "
                       " inner join promocao_item promi on promi.id_promocao = prom.id "
                       " inner join promocao_preco propre on propre.id_promocao = prom.id "
                       " inner join promocao_empresa proemp on proemp.id_promocao = prom.id "
                       " where 1=1 ") +
            condicoes + sWhereTexto,
        {iID_Promocao}, titulo);
}

int TDMClient2::Produtos_Inserir_Promocao_Item(const QString &sWhereTexto)
{
    // The same joins serve the count (over the login company's stock rows, where the sector
    // and sub-sector come from) and the list the caller inserts from.
    const QString titulo = QStringLiteral("Consulta Produtos para inserir na promoção/Itens");
    const QString contagem =
        QStringLiteral(" select Count(prod.id)as contar  from produto prod "
                       " inner join PRODUTOESTOQUE pe on pe.id_produto = prod.id "
                       " left join produto_marca marca on marca.id = prod.id_produto_marca "
                       " left join produtosetor setor on setor.idsetor = pe.id_produtosetor "
                       " left join produtosubsetor sub on sub.idsetor = pe.id_produtosetor "
                       "  and sub.idsubsetor = pe.id_produtosubsetor "
                       " left join produto_estacao est on est.id = prod.id_estacao "
                       " Where 1=1 and pe.id_empresa = %1")
            .arg(DMClient->idEmpresa_DM);
    int quantos = 0;
    {
        UserFeedback::Busy wait;
        try {
            sds_Exec_2Camadas->close();
            sds_Exec_2Camadas->clearParams();
            sds_Exec_2Camadas->setCommandText(contagem + sWhereTexto);
            sds_Exec_2Camadas->open();
            quantos = sds_Exec_2Camadas->fieldByName(QStringLiteral("CONTAR"))->asInteger();
            sds_Exec_2Camadas->close();
        } catch (const Error &e) {
            sds_Exec_2Camadas->close();
            reportSqlError(titulo, e.message(), QStringLiteral("Erro SQL Count---"));
            return 0;
        }
    }
    openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" select prod.id, prod.codbar  from produto prod "
                       " left join produto_marca marca on marca.id = prod.id_produto_marca "
                       " left join produtosetor setor on setor.idsetor = prod.id_produtosetor "
                       " left join produtosubsetor sub on sub.idsetor = prod.id_produtosetor "
                       "  and sub.idsubsetor = prod.id_produtosubsetor "
                       " left join produto_estacao est on est.id = prod.id_estacao "
                       " Where 1=1 ") +
            sWhereTexto,
        {}, titulo);
    return quantos;
}

// --- quotes
// ----------------------------------------------------------------------------------------

bool TDMClient2::RelOrcamento(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                              bool bUsarData)
{
    return openSelection(cdsOrcamentoRel,
                         orcamentoRel() +
                             (bUsarData ? QStringLiteral(" and ORC.DATA Between :pa0 and :pa1 ")
                                        : QStringLiteral(" ")) +
                             pSqlCompl + QStringLiteral(" Order By 10 DESC,1"),
                         bUsarData ? periodParams(Period::AsGiven, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório Orçamento 2"));
}

bool TDMClient2::RelOrcamentoRelatorio(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsOrcamentoRel,
                         orcamentoRel() + QStringLiteral(" and ORC.DATA Between :pa0 and :pa1 ") +
                             pSqlCompl + pSqlOrdem,
                         periodParams(Period::AsGiven, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Orçamento Consulta"));
}

bool TDMClient2::SelecionaOrcamentoDia(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp)
{
    return openSelection(
        cdsOrcamento,
        QStringLiteral(" Select * From ORCAMENTO  Where DATA Between :pa0 and :pa1 ") + pSqlComp +
            QStringLiteral(" order by 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório Orcamento 1"));
}

bool TDMClient2::SelecionaOrcamentoID(int pID)
{
    return openSelection(cdsOrcamento,
                         QStringLiteral(" Select * From ORCAMENTO  Where ID = %1").arg(pID), {},
                         QStringLiteral("Relatório Orcamento ID 1"));
}

bool TDMClient2::SelecionaOrcamentoItem(int pNumero)
{
    return openSelection(cdsOrcamentoItemRel,
                         QString::fromLatin1(DMClient2Selects::OrcamentoItemRel) +
                             QStringLiteral(" and I.ID_ORCAMENTO = %1 Order by 1").arg(pNumero),
                         {}, QStringLiteral("Item Orçamento 1"));
}

int TDMClient2::SelecionaOrcamentoItemMax(int pNumero)
{
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select MAX(ID)As Qtd From ORCAMENTO_ITEM "
                                      " Where ID_ORCAMENTO = %1")
                           .arg(pNumero),
                       {}, QStringLiteral("QTD"), QStringLiteral("Auxiliar Max Item Orçamento"))
        .toInt();
}

bool TDMClient2::SelecionaOrcamentoPagamentos(int pNumero)
{
    return openSelection(cdsOrcamento_Pagamento,
                         QStringLiteral(" Select * From ORCAMENTO_PAGAMENTO "
                                        " Where ID_ORCAMENTO = %1 Order by 1")
                             .arg(pNumero),
                         {}, QStringLiteral("Orçamentos Pagamentos"));
}

bool TDMClient2::SelecionaOrcamentoPagamentosPeriodo(const QDate &dInicio, const QDate &dFim,
                                                     const QString &pSqlCompl, bool bUsarData)
{
    return openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" Select TP.DESCRICAO, Sum(OP.VALOR)as ValorPagto  From ORCAMENTO ORC "
                       " inner join ORCAMENTO_PAGAMENTO OP on OP.ID_ORCAMENTO = ORC.ID "
                       " inner join TIPOPAGAMENTO TP on TP.ID = OP.ID_TIPOPAGAMENTO "
                       " Where 1=1 ") +
            (bUsarData ? QStringLiteral(" and ORC.DATA Between :pa0 and :pa1 ") : QString()) +
            pSqlCompl + QStringLiteral(" Group By TP.DESCRICAO"),
        bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
        QStringLiteral("Orcamento Pagamentos Período"));
}

bool TDMClient2::SomatorioPeriodoOrcamento(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlCompl)
{
    return openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(ORC.TOTALBRUTO)as TOTALBRUTO, Sum(ORC.DESCONTO)as DESCONTO, "
                       " Sum(ORC.ACRESCIMO)as ACRESCIMO, Sum(ORC.TOTALLIQUIDO)as TOTALLIQUIDO, "
                       " Sum(ORC.VALORFINAL)as VALORFINAL, Sum(ORC.VALORRECEBIDO)as VALORRECEBIDO, "
                       " Sum(ORC.TROCO)as TROCO "
                       " From Orcamento ORC, Cliente C, Usuario U,  FormaPagamento F, Vendedor V "
                       " Where ORC.ID_Cliente = C.ID and C.ID_EMPRESA = ORC.ID_EMPRESA "
                       " and ORC.ID_Usuario = U.PKIDUSUARIO "
                       " and ORC.ID_FORMAPAGAMENTO = F.ID and F.ID_EMPRESA = ORC.ID_EMPRESA "
                       " and ORC.ID_VENDEDOR = V.ID and V.ID_EMPRESA = ORC.ID_EMPRESA "
                       " and ORC.DATA Between :pa0 and :pa1 ") +
            pSqlCompl,
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Orçamento Somatorio"));
}

// --- the payment mix of sales --------------------------------------------------------------------

bool TDMClient2::SelecionarCupom_ResumoPagto(const QString &sSqlCompl)
{
    return openSelection(
        cdsCupom_ResumoPagto,
        QStringLiteral(" Select TP.DESCRICAO, Sum(CP.VALOR)as ValorPagto, "
                       "TP.SOMAR_CAIXA  From CUPOMFISCAL CU "
                       " Inner Join CUPOMPAGAMENTO CP "
                       "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
                       " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
                       " Where 1=1 ") +
            sSqlCompl + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

bool TDMClient2::SelecionarCupom_AnaliseClientePagto(const QString &sSqlCompl)
{
    // The customer's purchases by payment type, for customers whose seller has a region; a
    // condition on the region (vr) keeps that region's customers, each sum once.
    const bool regiao = nomeiaRegiaoVendedor(sSqlCompl);
    return openSelection(
        cdsCupomAnaliseCliente,
        QStringLiteral(
            " Select TP.DESCRICAO, Sum(CP.VALOR)as ValorPagto, TP.SOMAR_CAIXA, "
            " c.nome as nomecli, (c.endereco ||','|| c.endereconum) as endereco, "
            " c.bairro, c.cep, m.nome as nomemunic, m.uf, c.fone1, c.celular1, "
            " c.limite_credito, c.razao, c.cpf, c.cnpj, c.renda_faturamento, "
            " sum(0) as itens, c.id "
            " From CUPOMFISCAL CU "
            " Inner Join CUPOMPAGAMENTO CP "
            "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
            " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
            " Inner Join CLIENTE c on(c.id = CU.ID_CLIENTE and c.id_empresa = CU.ID_EMPRESA) "
            " Inner Join MUNICIPIO m on(m.id = c.id_municipio) "
            " Inner Join VENDEDOR v on(v.id = c.id_vendedor and v.id_empresa = c.id_empresa) ")
            + (regiao ? QStringLiteral(" Inner Join VENDEDOR_REGIAO vr "
                                       "  on(vr.id_vendedor = v.id and vr.id_empresa = v.id_empresa) "
                                       " Where 1=1 ")
                      : QStringLiteral(" Where 1=1 ") + exigeRegiaoVendedor(QStringLiteral("v")))
            + sSqlCompl +
            QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA, c.nome, c.endereco, "
                           " c.endereconum, c.bairro, c.cep, m.nome, m.uf, c.fone1, c.celular1, "
                           " c.limite_credito, c.razao, c.cpf, c.cnpj, c.renda_faturamento, c.id "
                           " order by c.nome "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

double TDMClient2::TotalTrocaCliente(int idCli, int idEmp)
{
    const double saldo =
        selectValue(
            sds_Exec_2Camadas,
            QStringLiteral("select (coalesce(valor_haver,0) - coalesce(valor_haver_usado,0) )"
                           " as saldohaver   from cliente_troca_haver "
                           " where id_cliente = :pa0 and id_empresa = :pa1 "),
            {idCli, idEmp}, QStringLiteral("SALDOHAVER"), QStringLiteral("Total Troca Cliente."))
            .toDouble();
    return saldo > 0 ? saldo : 0;
}

// --- one promotion and the promotion of a sale ---------------------------------------------------

bool TDMClient2::Seleciona_FormaPagamento_TipoPagamentoID(int iID)
{
    return openSelection(cdsFormaPagamento_TipoPagamento,
                         QStringLiteral(" select * from FORMAPAGAMENTO_TIPOPAGAMENTO "
                                        " where ID_FORMAPAGAMENTO = %1")
                             .arg(iID),
                         {}, QStringLiteral("Seleciona ID FORMAPAGAMENTO/TIPOPAGAMENTO"));
}

bool TDMClient2::Seleciona_PromocaoID(int iID)
{
    return openSelection(cdsPromocao,
                         QStringLiteral(" select * from PROMOCAO where ID = %1").arg(iID), {},
                         QStringLiteral("Seleciona ID Promoção"));
}

bool TDMClient2::Seleciona_Promocao_EmpresaID(int iID_Promocao)
{
    return openSelection(
        cdsPromocao_Empresa,
        QStringLiteral(" select * from PROMOCAO_EMPRESA where ID_PROMOCAO = %1").arg(iID_Promocao),
        {}, QStringLiteral("Seleciona ID Promoção Empresas"));
}

bool TDMClient2::Seleciona_Promocao_ItemID(int iID_Promocao)
{
    return openSelection(
        cdsPromocao_Item,
        QStringLiteral(" select * from PROMOCAO_ITEM where ID_PROMOCAO = %1").arg(iID_Promocao), {},
        QStringLiteral("Seleciona ID Promoção Itens"));
}

bool TDMClient2::Seleciona_Promocao_PrecoID(int iID_Promocao)
{
    return openSelection(
        cdsPromocao_Preco,
        QStringLiteral(" select * from PROMOCAO_PRECO where ID_PROMOCAO = %1").arg(iID_Promocao),
        {}, QStringLiteral("Seleciona ID Promoção Preços xxx"));
}

bool TDMClient2::Verificar_Promocao_Venda(int iID_Empresa, int iID_Produto,
                                          int iID_FormaPagamento_grupo, double &dValorTaxa,
                                          QString &sTipoValorTaxa, QString &sComoTratarPromo)
{
    // One moment serves both ends: a promotion runs from its start to its end, both included.
    const bool aplica = openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" select promi.*, prom.TIPO_APLICACAO_VLTX, propre.VALOR_TAXA_PROMO, "
                       " prom.COMO_TRATAR_PROMO  from promocao prom "
                       " inner join promocao_item promi on (prom.id = promi.id_promocao) "
                       " inner join promocao_empresa proemp on (prom.id = proemp.id_promocao) "
                       " inner join promocao_preco propre on (prom.id = propre.id_promocao) "
                       " where proemp.id_empresa = :pa0 and promi.id_produto = :pa1 "
                       " and propre.id_formapagamento_grupo = :pa2 "
                       " and prom.DT_FIM_PROMO >= :pa3 and prom.DT_INICIO_PROMO <= :pa3 "),
        {iID_Empresa, iID_Produto, iID_FormaPagamento_grupo, agora()},
        QStringLiteral("Verificar Promoção para o Item da Venda."));
    if (!sds_Exec_2Camadas->active())
        return false; // failed: the caller's values stay
    if (!aplica) {
        dValorTaxa = 0;
        sTipoValorTaxa.clear();
        sComoTratarPromo.clear();
        return false;
    }
    sds_Exec_2Camadas->first();
    dValorTaxa = sds_Exec_2Camadas->fieldByName(QStringLiteral("VALOR_TAXA_PROMO"))->asFloat();
    sTipoValorTaxa =
        sds_Exec_2Camadas->fieldByName(QStringLiteral("TIPO_APLICACAO_VLTX"))->asString();
    sComoTratarPromo =
        sds_Exec_2Camadas->fieldByName(QStringLiteral("COMO_TRATAR_PROMO"))->asString();
    return true;
}

QString TDMClient2::Verifica_Item_Promocao_Barra(const QString &sCodBarra, int idPromocao)
{
    return selectValue(
               sds_Con_2Camadas,
               QStringLiteral(" select p.descricaolonga   from produto p "
                              " inner join promocao_item promi  on (p.id = promi.id_produto) "
                              " where p.codbar = :pa0 and promi.id_promocao = %1")
                   .arg(idPromocao),
               {sCodBarra}, QStringLiteral("DESCRICAOLONGA"),
               QStringLiteral("Verifica Item Promoção por Código Barra"))
        .toString();
}

// The report queries of service orders (the print of one order, the simple and the detailed
// listings) and of the goods lent to customers on consignment (detail and per-customer summary).
#include "sales/SalesReportsData.h"

#include "data/CalcFields.h"
#include "core/ReportHelpers.h"

#include <cmath>

namespace {

using namespace DeclShorthands;

// The order's header (O.*), then its line (I.*: the line's rates repeat the header's names and
// are read as TAXADESCONTO_1 and TAXAACRESCIMO_1), then the joined names.
const char *const kOSItem =
    "ID integer; ID_EMPRESA integer; ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; "
    "ID_VENDEDOR integer; ID_CFOP string(8); ID_USUARIO integer; DATA date; HORA time; "
    "TOTALBRUTO decimal(15,2) fmt(#,##0.00); TAXAACRESCIMO decimal(15,2) fmt(0.00); "
    "TAXADESCONTO decimal(15,2) fmt(0.00); TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); VALIDADO char(1); "
    "COMISSAO decimal(9,2) fmt(0.00); DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
    "TROCO decimal(15,2) fmt(#,##0.00); NUM_ORCAMENTO integer; "
    "ID_1 integer; ID_PRODUTO integer; QUANTIDADE integer fmt(0); PRECO decimal(15,2) fmt(#,##0.00); "
    "PRECOCUSTO decimal(15,2) fmt(#,##0.00); TAXADESCONTO_1 decimal(15,2) fmt(0.00); "
    "TAXAACRESCIMO_1 decimal(15,2) fmt(0.00); DESCRICAOSERVICO string(244); CODBAR string(20); "
    "DESCRICAOECF string(30); DESCRICAOLONGA string(120); NOMECLIENTE string(80); CPF string(14); "
    "CNPJ string(18); ENDERECO string(80); ENDERECONUM string(10); COMPLEMENTO string(60); BAIRRO string(60); "
    "CEP string(10); UF string(2); CIDADE string(60); RAZAO string(80); FORMADEPAGAMENTO string(50); "
    "DESCONTOFP decimal(15,2) fmt(0.00); ACRESCIMOFP decimal(15,2) fmt(0.00); NOMEVENDEDOR string(50); "
    "NOMEUSUARIO string(50); DESCRICAOCFOP string(100); FONECLIENTE1 string(20); FONECLIENTE2 string(20); "
    "CELULARCLIENTE1 string(20); CELULARCLIENTE2 string(20); IE string(20); OBS_OS string(500); "
    "xFechado string(25) calc; xSubTotal float calc fmt(#,##0.00); xTotalPrCusto float calc fmt(#,##0.00); "
    "xMargemVendida float calc fmt(0.00); xMarkup float calc fmt(0.00); xLucro float calc fmt(#,##0.00); "
    "xPrecoMascara float calc fmt(#,##0.0000)";

// Fields shared by the simple and the detailed listing. The stored ones follow the columns of
// kOSResumoSelect in name and order, so a column added to one has to be added to the other. The x
// fields come from no query: cdsRelOSResumoCalcFields fills them.
const char *const kOSResumo =
    "ID integer; DATA date; NOME_CLIENTE string(80); DESCRICAO string(50); NOME_VENDEDOR string(50); "
    "TOTALBRUTO decimal(15,2) fmt(#,##0.00); TAXAACRESCIMO decimal(15,2) fmt(0.00); "
    "TAXADESCONTO decimal(15,2) fmt(0.00); TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); VALIDADO char(1); "
    "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
    "xFechado string(3) calc; xTotalBruto float calc fmt(#,##0.00); xDesconto float calc fmt(#,##0.00); "
    "xAcrescimo float calc fmt(#,##0.00); xTotalLiquido float calc fmt(#,##0.00)";

// Continues kOSResumo, which ends without a separator; that is why this text opens with a
// semicolon. Its stored fields follow the item columns that SelecionaRelOSDetal adds to the
// select, and the two calculated ones are filled in the handler set in declareServiceOrders.
const char *const kOSDetalExtra =
    "; CODBAR string(20); DESCRICAOSERVICO string(244); DESCRICAOECF string(30); QUANTIDADE integer fmt(0); "
    "PRECO decimal(15,2) fmt(#,##0.00); VALORACRESCIMO decimal(15,2) fmt(#,##0.00); "
    "VALORDESCONTO decimal(15,2) fmt(#,##0.00); VALORTOTAL decimal(15,2) fmt(#,##0.00); "
    "xSubTotal float calc fmt(#,##0.00); xQuantidade float calc fmt(0)";

// One row per consignment. PRECO is the consignment's own price and is the one that xSubTotal
// uses; PRVENDA and PRCUSTO come from the product row and enter no calculation here.
const char *const kConsignadoCliente =
    "ID integer; ID_EMPRESA integer; ID_VENDEDOR integer; ID_CLIENTE integer; ID_PRODUTO integer; "
    "DATA_SAIDA date; STATUS char(1); QUANTIDADE decimal(15,2) fmt(#,##0.00); "
    "QUANT_DEVOLVIDA decimal(15,2) fmt(#,##0.00); PRECO decimal(15,2) fmt(#,##0.00); CODBAR string(20); "
    "PRVENDA decimal(15,2) fmt(#,##0.00); PRCUSTO decimal(15,2) fmt(#,##0.00); DESCRICAOLONGA string(120); "
    "NOME_VENDEDOR string(50); NOME_CLIENTE string(80); CPF string(14); FONE1 string(20); FONE2 string(20); "
    "CELULAR1 string(20); CELULAR2 string(20); ENDERECO string(80); ENDERECONUM string(10); "
    "COMPLEMENTO string(60); BAIRRO string(60); CEP string(10); NOMEACENTUADO string(60); "
    "xSaldo float calc fmt(#,##0.00); xSubTotal float calc fmt(#,##0.00)";

// Has SUBTOTAL, summed by the query, but no PRECO, because a group can mix prices. The shared
// calculation handler tells the two consignment data sets apart by the presence of SUBTOTAL, so
// that field must not be added to the detailed list without changing the handler.
const char *const kConsignadoCliResumo =
    "QUANTIDADE decimal(15,2) fmt(#,##0.00); QUANT_DEVOLVIDA decimal(15,2) fmt(#,##0.00); "
    "SUBTOTAL decimal(18,2) fmt(#,##0.00); ID_VENDEDOR integer; NOME_VENDEDOR string(50); ID_CLIENTE integer; "
    "NOME_CLIENTE string(80); CPF string(14); FONE1 string(20); FONE2 string(20); CELULAR1 string(20); "
    "CELULAR2 string(20); ENDERECO string(80); ENDERECONUM string(10); COMPLEMENTO string(60); "
    "BAIRRO string(60); CEP string(10); NOMEACENTUADO string(60); "
    "xSaldo float calc fmt(#,##0.00); xSubTotal float calc fmt(#,##0.00)";

// Joined from the two lists, so that a field added to kOSResumo reaches both listings.
const QString kOSDetal = QString::fromLatin1(kOSResumo) + QString::fromLatin1(kOSDetalExtra);


// Ends without a trailing comma or a from clause, so that the detailed listing can append its item
// columns, starting with a comma, before kOSFrom.
const char *const kOSResumoSelect =
    " select os.id, os.data, c.nome as nome_cliente,  fp.descricao, v.nome as nome_vendedor, "
    "       os.totalbruto, os.taxaacrescimo, os.taxadesconto, os.totalliquido, os.validado, "
    "       os.desconto, os.acrescimo";

// Uses the comma form of join: every table named here, or appended after it, needs its matching
// condition in the where clause, or the rows multiply.
const char *const kOSFrom =
    " from ordemservico os, cliente c, formapagamento fp, vendedor v";

// Customer, payment condition and seller are each matched on company and id together, so the same
// id in another company does not match. These are inner joins: an order lacking one of the three
// rows is left out. The period includes both end dates, and the clause stays open for further
// conditions starting with "and".
const char *const kOSWhere =
    " where os.id_empresa = c.id_empresa and os.id_cliente = c.id and "
    "       os.id_empresa = fp.id_empresa and os.id_formapagamento = fp.id and "
    "       os.id_empresa = v.id_empresa and "
    "       os.id_vendedor = v.id and os.data between :pa0 and :pa1 ";

// The joins of the customer consignment queries, after the selected columns and the optional
// sale link.
const char *const kConsignadoJoins =
    " inner join PRODUTO p  on(cc.id_produto = p.id)  inner join VENDEDOR v "
    " on(cc.id_vendedor =  v.id and cc.id_empresa = v.id_empresa)  inner join CLIENTE cli "
    " on(cc.id_cliente = cli.id and cc.id_empresa = cli.id_empresa)  inner join MUNICIPIO m "
    " on(cli.id_municipio = m.id)  Where cc.DATA_SAIDA >= :pa0  and cc.DATA_SAIDA <= :pa1   ";

// Keeps only the consignments that have a matching row in this table, with one result row per
// match. It goes before kConsignadoJoins, because that text already ends in the where clause. A
// filter that uses the alias ccu needs this join.
const char *const kJoinCupom =
    " inner join CLIENTECONSIG_ITEM_CUPOM CCU  on(ccu.id_empresa = cc.id_empresa and ccu.id_consignado = cc.id) ";

} // namespace

// Has to run before any of the Seleciona methods, which work on the pointers set here. The
// calculation handlers are attached here too, so that they are in place when the first query
// opens.
void SalesReportsData::declareServiceOrders()
{
    declare({"cdsRelOSItem", "", "dspRelOSItem", "sdsRelOSItem", kText, kAll, kOSItem});
    declare({"cdsRelOSResumo", "", "dspRelOSResumo", "sdsRelOSResumo", kText, kAll, kOSResumo});
    // detal owns the bytes that the next declaration points to, so it has to be a named variable
    // that outlives the declare call.
    const QByteArray detal = kOSDetal.toLatin1();
    declare({"cdsRelOSDetal", "", "dspRelOSDetal", "sdsRelOSDetal", kText, kAll, detal.constData()});
    declare({"cdsRelConsignadoCliente", "", "dspRelConsignadoCliente", "sdsRelConsignadoCliente", kText, kAll,
             kConsignadoCliente});
    declare({"cdsRelConsignadoCliResumo", "", "dspRelConsignadoCliResumo", "sdsRelConsignadoCliResumo", kText, kAll,
             kConsignadoCliResumo});
    cdsRelOSItem = dataSet(QStringLiteral("cdsRelOSItem"));
    cdsRelOSResumo = dataSet(QStringLiteral("cdsRelOSResumo"));
    cdsRelOSDetal = dataSet(QStringLiteral("cdsRelOSDetal"));
    cdsRelConsignadoCliente = dataSet(QStringLiteral("cdsRelConsignadoCliente"));
    cdsRelConsignadoCliResumo = dataSet(QStringLiteral("cdsRelConsignadoCliResumo"));
    // These handlers capture this and call its methods, so the object must outlive any
    // recalculation of its data sets.
    cdsRelOSItem->onCalcFields = [this](ClientDataSet &d) { cdsRelOSItemCalcFields(d); };
    cdsRelOSResumo->onCalcFields = [this](ClientDataSet &d) { cdsRelOSResumoCalcFields(d); };
    // The detailed rows carry the header columns as well, so the summary's calculation runs first
    // and only the item fields are added. The header totals repeat on each item row: an order of
    // 100.00 with three items shows 100.00 three times, so totals over the listing should add
    // xSubTotal, not xTotalLiquido.
    cdsRelOSDetal->onCalcFields = [this](ClientDataSet &d) {
        cdsRelOSResumoCalcFields(d);
        const CalcRow r(d);
        r.set("xSubTotal", r.num("VALORTOTAL"));
        r.set("xQuantidade", r.num("QUANTIDADE"));
    };
    // Serves both consignment data sets. The balance is what went out less what came back: 10 out
    // and 4 returned leave 6, and at a price of 5.00 the detailed row gets 30.00. The summary
    // takes SUBTOTAL from the query, because summed quantities cannot give it: 2 at 10.00 and 3 at
    // 20.00 make 80.00, which no single price times 5 would express in general.
    auto consignado = [](ClientDataSet &d) {
        const CalcRow r(d);
        const double saldo = r.num("QUANTIDADE") - r.num("QUANT_DEVOLVIDA");
        r.set("xSaldo", saldo);
        r.set("xSubTotal", d.findField(QStringLiteral("SUBTOTAL")) ? r.num("SUBTOTAL") : r.num("PRECO") * saldo);
    };
    cdsRelConsignadoCliente->onCalcFields = consignado;
    cdsRelConsignadoCliResumo->onCalcFields = consignado;
}

// pSqlComp is placed after a complete condition, so it must be empty or begin with "and", and it
// must use the aliases of this query, such as O, I, P and CL. The result has one row per order
// item, with the header repeated; an order without items does not appear.
bool SalesReportsData::SelecionaRelOSItem(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlComp)
{
    // O.* has to stay ahead of I.*, because the repeated names of the second group are the ones
    // read with the suffix _1. Sorting by column 1, the first of O.*, also depends on that order.
    return openSelection(
        cdsRelOSItem,
        QStringLiteral(
            " Select O.*,I.*  ,P.CODBAR,P.DESCRICAOECF,(CL.nome)As NomeCliente,CL.cpf,CL.cnpj "
            " ,CL.endereco,CL.endereconum,CL.complemento,CL.bairro,CL.cep,CL.uf  ,(MU.nomeacentuado)as Cidade,CL.razao "
            " ,(FP.descricao)As FormaDePagamento, (FP.desconto)As DescontoFP  ,(FP.acrescimo)As AcrescimoFP "
            " ,(V.nome)As NomeVendedor, (u.nome)As NomeUsuario  ,(CFOP.descricao)As DescricaoCFOP "
            " ,P.DESCRICAOLONGA ,(CL.FONE1)As FoneCliente1,(CL.FONE2)As FoneCliente2 "
            " ,(CL.CELULAR1)As CelularCliente1,(CL.CELULAR2)As CelularCliente2  ,cl.ie, config.obs_os "
            "  From ORDEMSERVICO O, ORDEMSERVICOITEM I, PRODUTO P,  CFOP , FORMAPAGAMENTO FP, VENDEDOR V, USUARIO U, "
            "CLIENTE CL, MUNICIPIO MU,  configuracoes_gerais config  Where O.ID = I.idos  And I.ID_PRODUTO = P.ID "
            " And O.id_cfop = CFOP.id  And O.id_formapagamento = FP.id and o.id_empresa = fp.id_empresa "
            " And O.id_vendedor = V.id and o.id_empresa = v.id_empresa  And O.id_usuario = U.pkidusuario "
            " And O.id_cliente = CL.id and o.id_empresa = cl.id_empresa  And CL.id_municipio = MU.id and "
            "o.id_empresa = config.id_empresa  And O.DATA Between :pa0 and :pa1 ")
            + pSqlComp + QStringLiteral(" Order By 1"),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório OS Itens"));
}

// Gives one row per order. sSqlCompl follows kOSWhere, so it must be empty or begin with "and",
// and can use the aliases os, c, fp and v. With a start date later than the end date, nothing is
// selected.
bool SalesReportsData::SelecionaRelOSResumo(const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl)
{
    return openSelection(cdsRelOSResumo,
                         QString::fromLatin1(kOSResumoSelect) + QString::fromLatin1(kOSFrom)
                             + QString::fromLatin1(kOSWhere) + sSqlCompl + QStringLiteral(" order by os.id  "),
                         {dInicio, dFinal}, QStringLiteral("Resumo Ordem de Serviço."));
}

// The same select, tables and conditions as the summary, widened with the item and its product, so
// the filter may also use osi and p. Orders without items drop out here although the summary lists
// them.
bool SalesReportsData::SelecionaRelOSDetal(const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl)
{
    // The pieces must join in this order: columns, tables, conditions, filter, sorting. The item's
    // join condition comes after kOSWhere because that text holds the word where.
    return openSelection(
        cdsRelOSDetal,
        QString::fromLatin1(kOSResumoSelect)
            + QStringLiteral(", p.codbar, osi.descricaoservico, p.descricaoecf, osi.quantidade, osi.preco, "
                             "osi.valoracrescimo, osi.valordesconto, osi.valortotal")
            + QString::fromLatin1(kOSFrom) + QStringLiteral(", ordemservicoitem osi, produto p")
            + QString::fromLatin1(kOSWhere)
            + QStringLiteral(" and os.id_empresa = osi.id_empresa and os.id = osi.idos and osi.id_produto = p.id ")
            + sSqlCompl + QStringLiteral(" order by os.id  "),
        {dInicio, dFinal}, QStringLiteral("Resumo Ordem de Serviço."));
}

// sWhere continues an open where clause, so it must be empty or begin with "and". Pass bJoinCupom
// as true when the filter refers to ccu; otherwise that alias does not exist in the statement.
bool SalesReportsData::SelecionarRelConsignadoCliente(const QDate &dInicio, const QDate &dFinal, const QString &sWhere,
                                                      bool bJoinCupom)
{
    return openSelection(
        cdsRelConsignadoCliente,
        QStringLiteral(" select cc.*, p.codbar, p.prvenda, p.prcusto , p.descricaolonga,  (v.nome)as Nome_Vendedor, "
                       " (cli.nome)as Nome_Cliente, cli.cpf, cli.fone1, cli.fone2, cli.celular1, cli.celular2, "
                       " cli.endereco, cli.endereconum, cli.complemento, cli.bairro,cli.cep, m.nomeacentuado "
                       " from CLIENTECONSIGNADO cc ")
            + (bJoinCupom ? QString::fromLatin1(kJoinCupom) : QString()) + QString::fromLatin1(kConsignadoJoins)
            + sWhere + QStringLiteral(" order by v.nome,cli.nome "),
        {dInicio, dFinal}, QStringLiteral("Relatório Consignado Cliente"));
}

// Groups by customer and seller together, so a customer with goods from two sellers gets two rows.
// sWhere and bJoinCupom follow the same rules as in the detailed query, and the filter acts on
// single consignments before they are summed.
bool SalesReportsData::SelecionarRelConsignadoClienteResumo(const QDate &dInicio, const QDate &dFinal,
                                                            const QString &sWhere, bool bJoinCupom)
{
    // Every selected column that is not a sum is repeated in the group by; a new customer or
    // seller column has to be added in both places. The subtotal is worked out per consignment
    // before summing, which keeps each one's own price.
    return openSelection(
        cdsRelConsignadoCliResumo,
        QStringLiteral(" select sum(cc.quantidade)as quantidade, sum(cc.quant_devolvida)as quant_devolvida "
                       " ,sum(cc.preco * (cc.quantidade - cc.quant_devolvida))as SubTotal "
                       " ,cc.id_vendedor, (v.nome)as Nome_Vendedor, cc.id_cliente, (cli.nome)as Nome_Cliente, cli.cpf, "
                       " cli.fone1, cli.fone2, cli.celular1, cli.celular2,  cli.endereco, cli.endereconum, "
                       " cli.complemento, cli.bairro,cli.cep, m.nomeacentuado  from CLIENTECONSIGNADO cc ")
            + (bJoinCupom ? QString::fromLatin1(kJoinCupom) : QString()) + QString::fromLatin1(kConsignadoJoins)
            + sWhere
            + QStringLiteral(" group by  cc.id_vendedor, v.nome, cc.id_cliente, cli.nome, cli.cpf, cli.fone1, "
                             "cli.fone2, cli.celular1, cli.celular2,  cli.endereco, cli.endereconum, "
                             "cli.complemento, cli.bairro,cli.cep, m.nomeacentuado  order by v.nome,cli.nome "),
        {dInicio, dFinal}, QStringLiteral("Relatório Consignado Cliente Resumido"));
}

// Works from the line's own price, quantity and rates, not from the order's totals. Any VALIDADO
// other than S reads as open.
void SalesReportsData::cdsRelOSItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", r.text("VALIDADO") == QStringLiteral("S") ? QStringLiteral("Cupom Fechado.")
                                                                : QStringLiteral("Cupom Aberto."));
    const double preco = r.num("PRECO");
    const double quantidade = r.num("QUANTIDADE");
    // A discount above zero takes precedence, and the surcharge is then ignored. The rate is a
    // percentage, so rate times price is already in cents: 10 on 19.99 gives 199.9, rounded to
    // 200, which is 2.00 off and a unit price of 17.99.
    const double desconto = r.num("TAXADESCONTO_1");
    // The line's rate is taken to the cent before it changes the price, as on the order screen.
    const double unitario = desconto > 0 ? preco - std::round(desconto * preco) / 100
                                         : preco + std::round(r.num("TAXAACRESCIMO_1") * preco) / 100;
    // Rounded to the cent again to clear binary residue from the product: 3 at 17.99 gives 53.97.
    const double subTotal = std::round(quantidade * unitario * 100) / 100;
    const double custo = quantidade * r.num("PRECOCUSTO");
    r.set("xSubTotal", subTotal);
    r.set("xTotalPrCusto", custo);
    // Margin compares the sold value with the cost, after discount or surcharge: 53.97 over a cost
    // of 30.00 gives 79.9. A zero cost yields 0 instead of a division.
    r.set("xMargemVendida", custo != 0 ? ReportHelpers::divide(subTotal, custo) * 100 - 100 : 0);
    // Markup uses the price before the line's rate: 19.99 over a unit cost of 10.00 gives 99.9,
    // whatever discount was granted.
    r.set("xMarkup", r.num("PRECOCUSTO") != 0 ? ReportHelpers::divide(preco, r.num("PRECOCUSTO")) * 100 - 100 : 0);
    r.set("xLucro", subTotal - custo);
    // Unit price as actually charged, taken back from the rounded subtotal: 53.97 over 3 is 17.99.
    r.set("xPrecoMascara", ReportHelpers::divide(subTotal, quantidade));
}

// Also called for the detailed listing, so it may only touch fields declared in kOSResumo, which
// both data sets have. xFechado is three characters wide there, just enough for either answer.
void SalesReportsData::cdsRelOSResumoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", r.text("VALIDADO") == QStringLiteral("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    r.set("xTotalBruto", r.num("TOTALBRUTO"));
    r.set("xDesconto", r.num("DESCONTO"));
    r.set("xAcrescimo", r.num("ACRESCIMO"));
    r.set("xTotalLiquido", r.num("TOTALLIQUIDO"));
}

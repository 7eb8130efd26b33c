#include "data/DMClient3.h"

#include "data/DMClient.h"
#include "data/DMServer3.h"

TDMClient3 *DMClient3 = nullptr;

namespace {

using namespace DeclShorthands;

// The server datasets hold a sample text only: every query method sends its own.
// clang-format off
const DataSetDecl kDataSets[] = {
    {"cdsCuponsAgrupadosDia", "", "dspCuponsPagtosDia",
     "sdsCuponsDiaPagtos", kDetails | kText, kAll,
     "DATA date; DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)",
     "select cast(null as date) as DATA, cast(null as varchar(30)) as DESCRICAO, "
     "cast(0 as decimal(15,2)) as TOTALTIPOPAGTO from RDB$DATABASE where 1=0"},
    {"cdsResumoCupomPagtos", "", "dspResumoCupomPagtos",
     "sdsResumoCuponsPagto", kDetails | kText, kAll,
     "DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00); "
     "PERC decimal(15,4) fmt(#,##0.0000)"},
    {"cdsResumoCuponsDia", "", "dspResumoCuponsDia", "sdsResumoCuponDia", kDetails | kText, kAll,
     "DATA date; TOTALLIQUIDO decimal(15,2) fmt(#,##0.00)"},
    {"cdsSomaGavetaCredDeb", "", "dspSomaGavetaCredDeb",
     "sdsSomaGavetaCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)"},
    {"cdsGerarCobCredDeb", "", "dspGerarCobCredDeb", "sdsGerarCobCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2)"},
    {"cdsENDERECO_ESTOQUE", "ENDERECO_ESTOQUE", "dspEndereco_Estoque", "sdsENDERECO_ESTOQUE",
     kDetails | kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ENDERECO string(50); ATIVO string(1)",
     "select * from ENDERECO_ESTOQUE where ID_EMPRESA = 1 order by ENDERECO"},
    {"cdsEnd_Estoque_Altura", "END_ESTOQUE_ALTURA", "dspEnd_Estoque_Altura",
     "sdsEnd_Estoque_Altura",
     kDetails | kText, kAll,
     "ID integer req; ID_END_ESTOQUE integer req; ID_EMPRESA integer req; ALTURA string(5); "
     "ATIVO string(1); xAtivo string(10) calc",
     "select * from END_ESTOQUE_ALTURA where ID_EMPRESA = 1 order by ALTURA"},
    {"cdsEnd_Estoque_Numero", "END_ESTOQUE_NUMERO", "dspEnd_Estoque_Numero",
     "sdsEnd_Estoque_Numero",
     kDetails | kText, kAll,
     "ID integer req; ID_END_EST_ALT integer req; ID_END_ESTOQUE integer req; "
     "ID_EMPRESA integer req; NUMERO integer; ATIVO string(1); xAtivo string(100) calc",
     "select * from END_ESTOQUE_NUMERO where ID_EMPRESA = 1 order by NUMERO"},
    {"cdsProduto_Romaneio_Hist", "PRODUTO_ROMANEIO_HIST", "dspProduto_Romaneio_Hist",
     "sdsProduto_Romaneio_Hist", kDetails | kText, kAll,
     "ID integer req; ID_ROMANEIO integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "ID_USUARIO integer req; ID_ENDERECO integer req; ID_END_ALTURA integer req; "
     "ID_END_NUMERO integer req; DATA date; HORA time",
     "select * from PRODUTO_ROMANEIO_HIST where ID_EMPRESA = 1 order by DATA"},
    {"cdsConsProduto_Romaneio_Hist", "", "dspConsProduto_Romaneio_Hist",
     "sdsConsProduto_RomaneioHist",
     kDetails | kText, kAll,
     "DATA date; HORA time; NOME_USUARIO string(50); DESCRICAOLONGA string(2000); "
     "REFFABRICANTE string(50); CODBAR string(20); ENDERECO string(68); ID_ROMANEIO integer"},
    {"cdsLimiteCliente", "", "dspLimiteCliente", "sdsLimiteCliente", kDetails | kText, kAll,
     "SALDO_DEVEDOR decimal(15,2) fmt(#,##0.00); LIMITE_CREDITO decimal(15,2) fmt(#,##0.00)"},
};
// clang-format on

// Sale payments of the period and company, not cancelled.
const char *const kPagamentosDeVendas =
    " from cupomfiscal cf "
    " inner join cupompagamento cp on (cp.idcupom = cf.idcupom and cp.id_empresa = cf.id_empresa) "
    " inner join tipopagamento tp on (tp.id = cp.id_tipopagamento) "
    " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 and cf.pdv_cancelado = 'N' ";

// Payable payments of the period and company.
const char *const kPagamentosAPagar =
    " from lancamento_a_pagar_pg lp "
    " inner join lancamento_a_pagar l on (l.id = lp.id_lancamento_a_pagar and l.id_empresa ="
    " lp.id_empresa) "
    " inner join tipopagamento tp on (tp.id = lp.id_tipo_pagamento) "
    " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 ";

// The drawer: sale payments in, payable payments out (negative), of the payment types whose flag
// is 'S'.
QString gaveta(const char *flag)
{
    return QStringLiteral(
               " select 'Entradas' as tipo, tp.descricao, sum(cp.valor) as totaltipopagto ") +
           QLatin1String(kPagamentosDeVendas) +
           QStringLiteral(
               " and tp.%1 = 'S' group by tp.descricao "
               " union "
               " select 'Saídas' as tipo, tp.descricao, -sum(lp.valor) as totaltipopagto ")
               .arg(QLatin1String(flag)) +
           QLatin1String(kPagamentosAPagar) +
           QStringLiteral(" and tp.%1 = 'S' group by tp.descricao order by 1 ")
               .arg(QLatin1String(flag));
}

Selection controlesDesligados()
{
    Selection how;
    how.disableControls = true;
    return how;
}

} // namespace

TDMClient3::TDMClient3(QObject *parent) : DataModule(QStringLiteral("DMClient3"), parent)
{
    for (const DataSetDecl &decl : kDataSets)
        declare(decl);
    const std::pair<ClientDataSet * TDMClient3::*, const char *> members[] = {
        {&TDMClient3::cdsCuponsAgrupadosDia, "cdsCuponsAgrupadosDia"},
        {&TDMClient3::cdsResumoCupomPagtos, "cdsResumoCupomPagtos"},
        {&TDMClient3::cdsResumoCuponsDia, "cdsResumoCuponsDia"},
        {&TDMClient3::cdsSomaGavetaCredDeb, "cdsSomaGavetaCredDeb"},
        {&TDMClient3::cdsGerarCobCredDeb, "cdsGerarCobCredDeb"},
        {&TDMClient3::cdsENDERECO_ESTOQUE, "cdsENDERECO_ESTOQUE"},
        {&TDMClient3::cdsEnd_Estoque_Altura, "cdsEnd_Estoque_Altura"},
        {&TDMClient3::cdsEnd_Estoque_Numero, "cdsEnd_Estoque_Numero"},
        {&TDMClient3::cdsProduto_Romaneio_Hist, "cdsProduto_Romaneio_Hist"},
        {&TDMClient3::cdsConsProduto_Romaneio_Hist, "cdsConsProduto_Romaneio_Hist"},
        {&TDMClient3::cdsLimiteCliente, "cdsLimiteCliente"},
    };
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
    cdsEnd_Estoque_Altura->onCalcFields = [this](ClientDataSet &ds) {
        cdsEnd_Estoque_AlturaCalcFields(ds);
    };
    cdsEnd_Estoque_Numero->onCalcFields = [this](ClientDataSet &ds) {
        cdsEnd_Estoque_NumeroCalcFields(ds);
    };
    DataModuleCreate();
}

TDMClient3::~TDMClient3()
{
    if (DMClient3 == this)
        DMClient3 = nullptr;
}

SqlDataSet *TDMClient3::serverDataSet(const QString &name, const QString &commandText)
{
    return DMServer3->dataSet(name, commandText);
}

void TDMClient3::DataModuleCreate()
{
    // The main module's handlers: the key from the table's generator and the selected company
    // for a new row, its report of a refused row.
    wireHandlers(
        {}, [](ClientDataSet &d) { DMClient->GetID(d); },
        [](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
            DMClient->GetError(d, e, k, a);
        });
}

void TDMClient3::cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xAtivo")->setValue(
        DataSet.fieldByLiteral("ATIVO")->asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
}

void TDMClient3::cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xAtivo")->setValue(
        DataSet.fieldByLiteral("ATIVO")->asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
}

QVariantList TDMClient3::periodo(const QDate &inicio, const QDate &fim)
{
    return periodParams(Period::AsGiven, inicio, fim) + QVariantList{DMClient->idEmpresa_DM};
}

// --- sales and payable payments of a period
// --------------------------------------------------------

bool TDMClient3::SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsCuponsAgrupadosDia,
        QStringLiteral(" select cf.data, tp.descricao, sum(cp.valor) as totaltipopagto ") +
            QLatin1String(kPagamentosDeVendas) +
            QStringLiteral(" group by cf.data, tp.descricao "
                           " order by cf.data, tp.descricao "),
        periodo(pDtIni, pDtFim), QStringLiteral("Cupons Fiscal Pagtos por dia"),
        controlesDesligados());
}

bool TDMClient3::SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim)
{
    // The share of each payment type in all sale payments of the same period and company.
    return openSelection(
        cdsResumoCupomPagtos,
        QStringLiteral(" select tp.descricao, sum(cp.valor) as totaltipopagto, "
                       " cast(sum(cp.valor) * 100 / nullif((select sum(cp2.valor) "
                       "  from cupomfiscal cf2 inner join cupompagamento cp2 "
                       "   on (cp2.idcupom = cf2.idcupom and cp2.id_empresa = cf2.id_empresa) "
                       "  where cf2.data between :pa0 and :pa1 and cf2.id_empresa = :pa2 "
                       "  and cf2.pdv_cancelado = 'N'), 0) as decimal(15,4)) as perc ") +
            QLatin1String(kPagamentosDeVendas) +
            QStringLiteral(" group by tp.descricao order by tp.descricao "),
        periodo(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal Pagtos por dia"),
        controlesDesligados());
}

bool TDMClient3::SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsResumoCuponsDia,
        QStringLiteral(" select cf.data, sum(cf.totalliquido) as totalliquido "
                       " from cupomfiscal cf "
                       " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 "
                       " and cf.pdv_cancelado = 'N' "
                       " group by cf.data order by cf.data "),
        periodo(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal por dia"),
        controlesDesligados());
}

bool TDMClient3::SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsSomaGavetaCredDeb, gaveta("somar_caixa"), periodo(pDtIni, pDtFim),
                         QStringLiteral("Soma Gaveta Cred Deb"));
}

bool TDMClient3::SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsGerarCobCredDeb, gaveta("gerar_cobranca"), periodo(pDtIni, pDtFim),
                         QStringLiteral("Gerar Cob Cred Deb"));
}

// --- stock addresses and the romaneio history
// -----------------------------------------------------

bool TDMClient3::SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere)
{
    return openSelection(
        cdsENDERECO_ESTOQUE,
        QStringLiteral(" Select *  from Endereco_Estoque  where Id_empresa = :pa0 ") + sSqlWhere +
            QStringLiteral(" order by endereco "),
        {iIDEmpresa}, QStringLiteral("Seleciona Endereco Estoque"), controlesDesligados());
}

bool TDMClient3::SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                                       const QString &sSqlWhere)
{
    return openSelection(cdsEnd_Estoque_Altura,
                         QStringLiteral(" Select *  from END_ESTOQUE_ALTURA "
                                        " where ID_END_ESTOQUE = :pa0 and Id_empresa = :pa1 ") +
                             sSqlWhere + QStringLiteral(" order by ALTURA "),
                         {iIDEndereco, iIDEmpresa},
                         QStringLiteral("Seleciona Endereco Estoque Altura"),
                         controlesDesligados());
}

bool TDMClient3::SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura,
                                                             int iIDEmpresa,
                                                             const QString &sSqlWhere)
{
    return openSelection(cdsEnd_Estoque_Numero,
                         QStringLiteral(" Select *  from END_ESTOQUE_NUMERO "
                                        " where ID_END_EST_ALT  = :pa0 and ID_END_ESTOQUE = :pa1 "
                                        " and Id_empresa = :pa2 ") +
                             sSqlWhere + QStringLiteral(" order by NUMERO "),
                         {iIDAltura, iIDEndereco, iIDEmpresa},
                         QStringLiteral("Seleciona Endereco Estoque Numero"),
                         controlesDesligados());
}

bool TDMClient3::SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa)
{
    return openSelection(
        cdsProduto_Romaneio_Hist,
        QStringLiteral(" Select *  from PRODUTO_ROMANEIO_HIST "
                       " where ID_PRODUTO  = :pa0 and ID_EMPRESA = :pa1  order by DATA "),
        {iIDProduto, iIDEmpresa}, QStringLiteral("Seleciona Historico do Produto Romaneio"),
        controlesDesligados());
}

bool TDMClient3::SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere)
{
    return openSelection(
        cdsConsProduto_Romaneio_Hist,
        QStringLiteral(
            " select prh.data, prh.hora, u.nome as nome_usuario, p.descricaolonga, "
            " p.reffabricante, p.codbar, "
            " (ee.endereco || ':' || ea.altura || '-' || en.numero) as endereco, "
            " prh.id_romaneio "
            " from produto_romaneio_hist prh "
            " inner join produto_romaneio pr on (pr.id = prh.id_romaneio "
            "  and pr.id_empresa = prh.id_empresa) "
            " inner join produto p on (p.id = prh.id_produto) "
            " inner join usuario u on (u.pkidusuario = prh.id_usuario) "
            " inner join endereco_estoque ee on (ee.id = prh.id_endereco "
            "  and ee.id_empresa = prh.id_empresa) "
            " inner join end_estoque_altura ea on (ea.id = prh.id_end_altura "
            "  and ea.id_empresa = prh.id_empresa and ea.id_end_estoque = prh.id_endereco) "
            " inner join end_estoque_numero en on (en.id = prh.id_end_numero "
            "  and en.id_empresa = prh.id_empresa and en.id_end_est_alt = prh.id_end_altura "
            "  and en.id_end_estoque = prh.id_endereco) "
            " where prh.id_empresa = :pa0 ") +
            sWhere + QStringLiteral(" order by prh.data "),
        {iIDEmpresa}, QStringLiteral("Seleciona Historico do Produto Romaneio Monta SQL"),
        controlesDesligados());
}

// --- credit
// ----------------------------------------------------------------------------------------

bool TDMClient3::SelecionaLimiteClienteSaldoDevedor(int iID_Empresa, int iID_Cliente)
{
    // What is still open of each receivable not fully paid: its value less what was paid and
    // discounted, plus the fines and interest charged. Totals never written count as 0.
    return openSelection(
        cdsLimiteCliente,
        QStringLiteral(
            " select coalesce(sum(lr.valor - (coalesce(lr.total_pago, 0) "
            "  + coalesce(lr.total_desconto, 0) - (coalesce(lr.total_multa, 0) "
            "  + coalesce(lr.total_juros, 0)))), 0) as saldo_devedor, c.limite_credito "
            " from cliente c "
            " left join lancamento_a_receber lr on (lr.id_cliente = c.id "
            "  and lr.id_empresa = c.id_empresa and coalesce(lr.total_pago, 0) < lr.valor) "
            " where c.id_empresa = :pa0 and c.id = :pa1 "
            " group by c.limite_credito "),
        {iID_Empresa, iID_Cliente}, QStringLiteral("Limite Cliente Saldo Devedor"),
        controlesDesligados());
}

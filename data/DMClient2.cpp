#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/UserFeedback.h"

TDMClient2 *DMClient2 = nullptr;

namespace {

// Datasets whose keys the caller sets (natural or composite keys, rows copied from elsewhere):
// a new row gets no generated key.
const char *const kHandKeyedClient2[] = {
    "cdsAcessos", "cdsCupomFiscal_Caixa_Movimento",
    "cdsFOTO", "cdsVendedor_Regiao_Municipio", "cdsOrdemServico_Caixa_Movimento",
    "cdsAntecipacao_Recebiveis", "cdsAntecipacao_RecebiveisRel", "cdsCliente_Troca_Haver",
    "cdsConsulta_A_Pagar", "cdsConsulta_Titulo_Bancario", "cdsControle_Titulo_Bancario",
    "cdsLancamento_A_Receber_Antecipado", "cdsTrib_UF_ORI_DES", "cdsNotaFiscal_Referenciada",
    "cdsCupomFiscal_Referenciado",
    "cdsProduto_Acompan", "cdsProduto_Acompan_Item", "cdsProduto_Desconto_VIP",
    "cdsContas_Cobranca", "cdsCobranca_Lancamento_a_Receber", "cdsApp_Mensagens",
    "cdsFidelidade_Produto", "cdsFidelidade_Brindes", "cdsRelRequisicaoFiltro",
};

// Datasets whose name does not lead to a generator (GEN_ + the name without "cds" + _ID): the
// queries, summaries and reports, the scratch datasets, and the tax and code tables keyed by
// their callers. A new row in them would fail on the missing generator, so it gets no
// generated key either.
const char *const kWithoutGeneratorClient2[] = {
    "cdsConsulta_A_Receber", "cdsConsulta_A_Receber_PG", "cdsLRSomenteSaldo",
    "cdsLanctoARecTitulos", "cdsConta_a_Receber_ResumoMes", "cdsConsulta_A_Pagar_PG",
    "cdsConsulta_A_Receber_ANT", "cdsConsulta_Lanc_Antecipado", "cdsContas_Acordo",
    "cdsRateioCaixa", "cdsCupom_ResumoPagto", "cdsConsPlanoContas", "cdsBanco_Conta_Saldos",
    "cdsConsProdutoDescontoVIP",
    "cdsFidelidade_Cupom", "cdsConsFidelidade", "cdsConsProduto_Romaneio",
    "cdsProdutoSeqLote", "cdsProdutoRomaneioSomaItem", "cdsItensSemRomaneioNF",
    "cdsRelEtiquetaRomaneio", "cdsConsRequisicao", "cdsConsRequisicao_Item", "cdsRelRequisicao",
    "cdsConsPedidoItemRelac", "cdsRelPosicaoEstoque",
    "cdsConsultaSomenteProduto", "cdsExecSQL__", "cdsAuxiliar__", "cdsLotesNFe",
    "cdsConsNotaFiscal_Ref", "cdsConsCupomFiscal_Ref", "cdsConsNF_Triangulo",
    "cdsTRIB_DIFAL_ORI_DES", "cdsTrib_CRT", "cdsTrib_CST_A", "cdsTrib_CST_B", "cdsTrib_CSOSN",
    "cdsUF", "cdsNFCE_FORMAPAGTO", "cdsNFCE_BANDEIRACARTAO", "cdsPDV",
};

// A dataset of the module's own on the main connection, whose columns the text of each use
// decides.
std::unique_ptr<ClientDataSet> ownDataSet(const QString &name, SqlDataSet *server,
                                          std::map<QString, std::unique_ptr<DataSetProvider>> &providers)
{
    auto provider = std::make_unique<DataSetProvider>(QStringLiteral("dsp") + name.mid(3), server,
                                                      ProviderOption::AllowCommandText);
    auto ds = std::make_unique<ClientDataSet>(name);
    ds->setProvider(provider.get());
    providers.emplace(provider->name(), std::move(provider));
    return ds;
}

} // namespace

TDMClient2::TDMClient2(QObject *parent) : DataModule(QStringLiteral("DMClient2"), parent)
{
    SqlConnection *main = DMServer->Conexao;
    m_conDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Con_2Camadas"), main);
    m_execDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Exec_2Camadas"), main);
    m_con = ownDataSet(QStringLiteral("sds_Con_2Camadas"), m_conDataSet.get(), m_providers);
    m_exec = ownDataSet(QStringLiteral("sds_Exec_2Camadas"), m_execDataSet.get(), m_providers);
    sds_Con_2Camadas = m_con.get();
    sds_Exec_2Camadas = m_exec.get();

    declareReceivablesAndPayables();
    declareCashBookAndBanks();
    declareSalesAndPromotions();
    declareStockAndRequisitions();
    declareFiscalAndAuxiliary();
    bindMembers();
    // Lookups reach the main module both ways: its datasets show this module's banks and plan
    // of accounts, and this module's show its sellers, products and payment types.
    std::vector<const DataModule *> others;
    if (DMClient) {
        others.push_back(DMClient);
        DMClient->resolveLookups({this});
    }
    resolveLookups(others);
    wireCalcFields();
    DataModuleCreate();
}

TDMClient2::~TDMClient2()
{
    if (DMClient)
        DMClient->releaseLookupsInto(*this);
    m_con->close();
    m_exec->close();
    if (DMClient2 == this)
        DMClient2 = nullptr;
}

SqlDataSet *TDMClient2::serverDataSet(const QString &name, const QString &commandText)
{
    // One provider reads a query of the first server module; the others read this module's.
    static const QString first = QStringLiteral("DMServer.");
    if (name.startsWith(first))
        return DMServer->dataSet(name.mid(first.size()), commandText);
    return DMServer2->dataSet(name, commandText);
}

void TDMClient2::bindMembers()
{
    // Every dataset is a public member under its own name.
#define DATASET(name) {&TDMClient2::name, #name}
    const std::pair<ClientDataSet *TDMClient2::*, const char *> members[] = {
        DATASET(cdsLancamento_A_Receber), DATASET(cdsLancamento_A_Receber_PG),
        DATASET(cdsConsulta_A_Receber), DATASET(cdsConsulta_A_Receber_PG),
        DATASET(cdsLRSomenteSaldo), DATASET(cdsLanctoARecTitulos),
        DATASET(cdsConta_a_Receber_ResumoMes), DATASET(cdsTipoDocumento),
        DATASET(cdsLancamento_A_Pagar), DATASET(cdsLancamento_A_Pagar_PG),
        DATASET(cdsConsulta_A_Pagar), DATASET(cdsConsulta_A_Pagar_PG),
        DATASET(cdsConsulta_A_Receber_ANT), DATASET(cdsConsulta_Lanc_Antecipado),
        DATASET(cdsLancamento_antecipacao), DATASET(cdsLancamento_A_Receber_Antecipado),
        DATASET(cdsAntecipacao_Recebiveis), DATASET(cdsAntecipacao_RecebiveisRel),
        DATASET(cdsControle_Titulo_Bancario), DATASET(cdsConsulta_Titulo_Bancario),
        DATASET(cdsEmpresa_Cobranca), DATASET(cdsTipo_Cobranca), DATASET(cdsContas_Cobranca),
        DATASET(cdsCobranca_Lancamento_a_Receber), DATASET(cdsCobranca_Acordo),
        DATASET(cdsContas_Acordo), DATASET(cdsHistorico_Cobranca),
        DATASET(cdsLANCTO_A_REC_REFINAN), DATASET(cdsLancto_a_rec_contrrefi), DATASET(cdsIGPM),
        DATASET(cdsCaixa), DATASET(cdsCaixa_Movimento), DATASET(cdsCupomFiscal_Caixa_Movimento),
        DATASET(cdsOrdemServico_Caixa_Movimento), DATASET(cdsCaixa_Valores_Adic),
        DATASET(cdsRateioCaixa), DATASET(cdsCupom_ResumoPagto), DATASET(cdsPlano_Conta),
        DATASET(cdsConsPlanoContas), DATASET(cdsCentro_Custo), DATASET(cdsBanco),
        DATASET(cdsBanco_Conta), DATASET(cdsBanco_Conta_Extrato), DATASET(cdsBanco_Conta_Saldos),
        DATASET(cdsVendedor_Regiao),
        DATASET(cdsVendedor_Regiao_Municipio), DATASET(cdsCliente_Troca_Haver),
        DATASET(cdsClienteFilhos), DATASET(cdsEmpresas_SMS), DATASET(cdsSMS_CLIENTES),
        DATASET(cdsSMS_FORNECEDORES), DATASET(cdsProduto_Estacao),
        DATASET(cdsDesconto_VIP), DATASET(cdsProduto_Desconto_VIP),
        DATASET(cdsConsProdutoDescontoVIP), DATASET(cdsFidelidade), DATASET(cdsFidelidade_Produto),
        DATASET(cdsFidelidade_Brindes), DATASET(cdsFidelidade_Cupom), DATASET(cdsConsFidelidade),
        DATASET(cdsProduto_Acompan), DATASET(cdsProduto_Acompan_Item),
        DATASET(cdsConfig_App), DATASET(cdsEmpresa_Horarios),
        DATASET(cdsApp_Mensagens), DATASET(cdsProduto_Romaneio), DATASET(cdsConsProduto_Romaneio),
        DATASET(cdsProdutoSeqLote), DATASET(cdsProdutoRomaneioSomaItem),
        DATASET(cdsItensSemRomaneioNF), DATASET(cdsRelEtiquetaRomaneio), DATASET(cdsRequisicao),
        DATASET(cdsRequisicao_Item), DATASET(cdsConsRequisicao), DATASET(cdsConsRequisicao_Item),
        DATASET(cdsRelRequisicao), DATASET(cdsRelRequisicaoFiltro), DATASET(cdsColaboradores),
        DATASET(cdsPedido_Item_Relac), DATASET(cdsConsPedidoItemRelac),
        DATASET(cdsRelPosicaoEstoque), DATASET(cdsConsultaSomenteProduto), DATASET(cdsFOTO),
        DATASET(cdsTIPOPRODUTO), DATASET(cdsExecSQL__), DATASET(cdsAuxiliar__),
        DATASET(cdsAcessos), DATASET(cdsSequencial_NFe), DATASET(cdsLotesNFe),
        DATASET(cdsNotaFiscal_Referenciada), DATASET(cdsConsNotaFiscal_Ref),
        DATASET(cdsCupomFiscal_Referenciado), DATASET(cdsConsCupomFiscal_Ref),
        DATASET(cdsNotaFiscal_Triangulo), DATASET(cdsConsNF_Triangulo),
        DATASET(cdsNotaFiscal_Item_Difal), DATASET(cdsCupomItem_Difal),
        DATASET(cdsTRIB_DIFAL_ORI_DES), DATASET(cdsTrib_Difal_FCP), DATASET(cdsTrib_CRT),
        DATASET(cdsTrib_CST_A), DATASET(cdsTrib_CST_B), DATASET(cdsTrib_CSOSN),
        DATASET(cdsTrib_UF_ORI_DES), DATASET(cdsUF), DATASET(cdsNFCE_FORMAPAGTO),
        DATASET(cdsNFCE_BANDEIRACARTAO), DATASET(cdsSAT), DATASET(cdsPDV),
    };
#undef DATASET
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
}

void TDMClient2::wireCalcFields()
{
    using Handler = void (TDMClient2::*)(ClientDataSet &);
    const std::pair<ClientDataSet *TDMClient2::*, Handler> handlers[] = {
        {&TDMClient2::cdsLancamento_A_Receber, &TDMClient2::cdsLancamento_A_ReceberCalcFields},
        {&TDMClient2::cdsLancamento_A_Receber_PG, &TDMClient2::cdsLancamento_A_Receber_PGCalcFields},
        {&TDMClient2::cdsConsulta_A_Receber, &TDMClient2::cdsConsulta_A_ReceberCalcFields},
        {&TDMClient2::cdsConsulta_A_Receber_PG, &TDMClient2::cdsConsulta_A_Receber_PGCalcFields},
        {&TDMClient2::cdsLRSomenteSaldo, &TDMClient2::cdsLRSomenteSaldoCalcFields},
        {&TDMClient2::cdsLanctoARecTitulos, &TDMClient2::cdsLanctoARecTitulosCalcFields},
        {&TDMClient2::cdsLancamento_A_Pagar, &TDMClient2::cdsLancamento_A_PagarCalcFields},
        {&TDMClient2::cdsLancamento_A_Pagar_PG, &TDMClient2::cdsLancamento_A_Pagar_PGCalcFields},
        {&TDMClient2::cdsConsulta_A_Pagar, &TDMClient2::cdsConsulta_A_PagarCalcFields},
        {&TDMClient2::cdsConsulta_A_Pagar_PG, &TDMClient2::cdsConsulta_A_Pagar_PGCalcFields},
        {&TDMClient2::cdsConsulta_A_Receber_ANT, &TDMClient2::cdsConsulta_A_Receber_ANTCalcFields},
        {&TDMClient2::cdsConsulta_Lanc_Antecipado, &TDMClient2::cdsConsulta_Lanc_AntecipadoCalcFields},
        {&TDMClient2::cdsControle_Titulo_Bancario, &TDMClient2::cdsControle_Titulo_BancarioCalcFields},
        {&TDMClient2::cdsConsulta_Titulo_Bancario, &TDMClient2::cdsConsulta_Titulo_BancarioCalcFields},
        {&TDMClient2::cdsContas_Cobranca, &TDMClient2::cdsContas_CobrancaCalcFields},
        {&TDMClient2::cdsContas_Acordo, &TDMClient2::cdsContas_AcordoCalcFields},
        {&TDMClient2::cdsLancto_a_rec_contrrefi, &TDMClient2::cdsLancto_a_rec_contrrefiCalcFields},
        {&TDMClient2::cdsIGPM, &TDMClient2::cdsIGPMCalcFields},
        {&TDMClient2::cdsCaixa, &TDMClient2::cdsCaixaCalcFields},
        {&TDMClient2::cdsCaixa_Movimento, &TDMClient2::cdsCaixa_MovimentoCalcFields},
        {&TDMClient2::cdsCaixa_Valores_Adic, &TDMClient2::cdsCaixa_Valores_AdicCalcFields},
        {&TDMClient2::cdsPlano_Conta, &TDMClient2::cdsPlano_ContaCalcFields},
        {&TDMClient2::cdsBanco_Conta_Extrato, &TDMClient2::cdsBanco_Conta_ExtratoCalcFields},
        {&TDMClient2::cdsBanco_Conta_Saldos, &TDMClient2::cdsBanco_Conta_SaldosCalcFields},
        {&TDMClient2::cdsCliente_Troca_Haver, &TDMClient2::cdsCliente_Troca_HaverCalcFields},
        {&TDMClient2::cdsClienteFilhos, &TDMClient2::cdsClienteFilhosCalcFields},
        {&TDMClient2::cdsDesconto_VIP, &TDMClient2::cdsDesconto_VIPCalcFields},
        {&TDMClient2::cdsProduto_Desconto_VIP, &TDMClient2::cdsProduto_Desconto_VIPCalcFields},
        {&TDMClient2::cdsEmpresa_Horarios, &TDMClient2::cdsEmpresa_HorariosCalcFields},
        {&TDMClient2::cdsProduto_Romaneio, &TDMClient2::cdsProduto_RomaneioCalcFields},
        {&TDMClient2::cdsConsProduto_Romaneio, &TDMClient2::cdsConsProduto_RomaneioCalcFields},
        {&TDMClient2::cdsConsRequisicao, &TDMClient2::cdsConsRequisicaoCalcFields},
        {&TDMClient2::cdsConsRequisicao_Item, &TDMClient2::cdsConsRequisicao_ItemCalcFields},
        {&TDMClient2::cdsRelRequisicao, &TDMClient2::cdsRelRequisicaoCalcFields},
        {&TDMClient2::cdsConsPedidoItemRelac, &TDMClient2::cdsConsPedidoItemRelacCalcFields},
        {&TDMClient2::cdsConsNF_Triangulo, &TDMClient2::cdsConsNF_TrianguloCalcFields},
        {&TDMClient2::cdsTrib_UF_ORI_DES, &TDMClient2::cdsTrib_UF_ORI_DESCalcFields},
        {&TDMClient2::cdsSAT, &TDMClient2::cdsSATCalcFields},
    };
    for (const auto &[member, handler] : handlers)
        (this->*member)->onCalcFields = [this, handler](ClientDataSet &ds) { (this->*handler)(ds); };
}

void TDMClient2::DataModuleCreate()
{
    QStringList noKey;
    for (const char *name : kHandKeyedClient2)
        noKey << QString::fromLatin1(name);
    for (const char *name : kWithoutGeneratorClient2)
        noKey << QString::fromLatin1(name);
    wireHandlers(noKey, [this](ClientDataSet &d) { GetID(d); },
                 [this](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
                     GetError(d, e, k, a);
                 });
}

void TDMClient2::GetID(ClientDataSet &dataSet)
{
    fillGeneratedKey(dataSet, DMClient ? DMClient->idEmpresa_DM : 0);
}

void TDMClient2::GetError(ClientDataSet &, const DatabaseError &error, UpdateKind, ReconcileAction &)
{
    reportSaveError(error);
}

bool TDMClient2::ExecutaSQL_ExceptionDM2(const QString &pTextoSQL)
{
    UserFeedback::Busy wait;
    sds_Exec_2Camadas->close();
    try {
        DMServer->Conexao->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script SQL Direta DM2"), e.message());
        UserFeedback::error(QStringLiteral("Script Error:\n%1\nFavor mandar um \"Print\" ao "
                                           "Administrador do Sistema.")
                                .arg(pTextoSQL));
        return false;
    }
}

bool TDMClient2::ExecutaSQL_ExceptionDM2(const QString &pTextoSQL, const QVariantList &pParametros)
{
    sds_Exec_2Camadas->close();
    if (runStatement(pTextoSQL, pParametros, QStringLiteral("Script SQL Direta DM2")))
        return true;
    UserFeedback::error(QStringLiteral("Script Error:\n%1\nFavor mandar um \"Print\" ao "
                                       "Administrador do Sistema.")
                            .arg(pTextoSQL));
    return false;
}

bool TDMClient2::SelecionaFormularios()
{
    return openSelection(cdsAcessos,
                         QStringLiteral("select distinct formulario, incluir, excluir, alterar,  "
                                        "consultar, imprimir, USUARIOID from acessos"),
                         {}, QStringLiteral("Acessos"));
}

double TDMClient2::ValorVendaTipoPagto()
{
    // The cash box and the extra value are their current rows (inside a calculation, the row
    // being calculated). Only sales (operation "C") that were not cancelled count.
    const QVariantList params = {
        cdsCaixa->fieldByName(QStringLiteral("ID_EMPRESA"))->value(),
        cdsCaixa->fieldByName(QStringLiteral("ID_USUARIO"))->value(),
        cdsCaixa->fieldByName(QStringLiteral("DATA"))->value(),
        cdsCaixa_Valores_Adic->fieldByName(QStringLiteral("ID_TIPOPAGTO"))->value(),
    };
    return selectValue(DMClient->cdsAuxiliar__,
                       QStringLiteral(
                           " Select Sum(CPG.VALOR)as Valor  From CUPOMFISCAL CUP "
                           " Inner Join CUPOMPAGAMENTO CPG "
                           "  on(CUP.IDCUPOM = CPG.IDCUPOM and CUP.ID_EMPRESA = CPG.ID_EMPRESA) "
                           " Inner Join TIPOPAGAMENTO TP   on(CPG.ID_TIPOPAGAMENTO = TP.ID) "
                           " Where CUP.TIPO_OPERACAO = 'C' "
                           " and CUP.ID_Empresa = :pa0 and CUP.ID_Usuario = :pa1 "
                           " and CUP.DT_CAIXA = :pa2 and CUP.PDV_CANCELADO = 'N' "
                           " and TP.ID = :pa3 "
                           " Group By CPG.ID_TIPOPAGAMENTO,TP.DESCRICAO ,TP.SOMAR_CAIXA "
                           " Order BY TP.DESCRICAO "),
                       params, QStringLiteral("VALOR"), QStringLiteral("Seleciona Valor Total Venda"))
        .toDouble();
}

// Single registries (product photo, the chart of accounts, the NF-e numbers registry) and the
// documents an invoice or a sale refers to, the period's sales and exit invoices, and invoice items still without a romaneio.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMClient2Selects.h"
#include "data/DMServer2.h"

// --- product photo ---------------------------------------------------------------------------------

bool TDMClient2::SelecionaFOTO_PRODUTO_ID(int iID)
{
    return openSelection(cdsFOTO,
                         QStringLiteral(" select ID, FOTO  from PRODUTO  where ID = %1").arg(iID),
                         {}, QStringLiteral("PRODUTO ID da FOTO"));
}

// --- chart of accounts ---------------------------------------------------------------------------

bool TDMClient2::VerificaContaExiste(const QString &sConta, int iIDComparar)
{
    // Each company keeps its own chart: another company's account with the code is no clash.
    const QVariant id =
        selectValue(sds_Exec_2Camadas,
                    QStringLiteral(" Select first 1 ID,Conta From PLANO_CONTA "
                                   "  Where CONTA = :pa0 and ID_EMPRESA = :pa1 "
                                   " and ID <> :pa2 "),
                    {sConta, DMClient->idEmpresa_DM, iIDComparar}, QStringLiteral("ID"),
                    QStringLiteral("Verifica se Conta Existe."));
    return !id.isNull();
}

// --- the NF-e numbers registry
// --------------------------------------------------------------------

bool TDMClient2::SelecionarSequencialNFe_Empresa(int iID_Empresa)
{
    Selection how;
    how.closeFirst = DMServer2->sdsSequencial_Nfe;
    return openSelection(cdsSequencial_NFe,
                         QStringLiteral(" select * from SEQUENCIAL_NFE where ID_EMPRESA = %1 "
                                        " order by ID DESC")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Sequencial NFe só ID para Inserir"), how);
}

bool TDMClient2::SelecionarSequencialNFe_PorNumeroSerie(const QString &sNumero,
                                                        const QString &sSerie)
{
    Selection how;
    how.closeFirst = DMServer2->sdsSequencial_Nfe;
    return openSelection(cdsSequencial_NFe,
                         QStringLiteral(" select * from SEQUENCIAL_NFE where NUM_NOTA = :pa0 "
                                        " and SERIE = :pa1 order by ID "),
                         {sNumero, sSerie}, QStringLiteral("Sequencial NFe Numero e Serie"), how);
}

bool TDMClient2::SelecionaSequencialNFe_Insert(int iID)
{
    return openSelection(cdsSequencial_NFe,
                         QStringLiteral(" select * from SEQUENCIAL_NFE where ID = %1 "
                                        " and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Sequencial NFe só ID para Inserir"));
}

// --- referenced documents
// ---------------------------------------------------------------------------

bool TDMClient2::SelecionaNotasFiscaisRefPorID(int nIDNota, int nIDEmpresa)
{
    return openSelection(cdsConsNotaFiscal_Ref,
                         QString::fromLatin1(DMClient2Selects::ConsNotaFiscalRef) +
                             QStringLiteral(" and nfr.id_empresa = :pa0 and nfr.id_nota = :pa1 "),
                         {nIDEmpresa, nIDNota}, QStringLiteral("Notas Fiscais referenciadas"));
}

bool TDMClient2::SelecionaCupomFiscaisRefPorID(int nIDCupom, int nIDEmpresa)
{
    return openSelection(cdsConsCupomFiscal_Ref,
                         QString::fromLatin1(DMClient2Selects::ConsCupomFiscalRef) +
                             QStringLiteral(" and cfr.id_empresa = :pa0 and cfr.id_cupom = :pa1 "),
                         {nIDEmpresa, nIDCupom}, QStringLiteral("Cupom Fiscais referenciados 2"));
}

bool TDMClient2::SelecionaNotasFiscaisRef(int nIDNota, int nIDNotaRef, int nIDEmpresa)
{
    return openSelection(cdsNotaFiscal_Referenciada,
                         QStringLiteral("select * from notafiscal_referenciada nf "
                                        "where nf.id_empresa = :pa0 and  nf.id_nota = :pa1 "
                                        "and nf.id_nota_ref = :pa2  "),
                         {nIDEmpresa, nIDNota, nIDNotaRef},
                         QStringLiteral("Notas Fiscais referenciadas"));
}

bool TDMClient2::SelecionaCupomFiscaisRef(int nIDCupom, int nIDCupomRef, int nIDEmpresa)
{
    return openSelection(cdsCupomFiscal_Referenciado,
                         QStringLiteral("select * from cupomfiscal_referenciado cf "
                                        "where cf.id_empresa = :pa0 and  cf.id_cupom = :pa1 "
                                        "and cf.id_cupom_ref = :pa2  "),
                         {nIDEmpresa, nIDCupom, nIDCupomRef},
                         QStringLiteral("Cupom Fiscais referenciados"));
}

bool TDMClient2::SelecionaNotasFiscalTriangulo(int pID, int pID_Cupom, int pID_Empresa)
{
    Selection how;
    how.disableControls = true;
    return openSelection(cdsNotaFiscal_Triangulo,
                         QStringLiteral(" select nft.*  from notafiscal_triangulo nft "
                                        " where nft.id = :pa0 and nft.ID_CUPOMFISCAL = :pa1 "
                                        " and nft.id_empresa = :pa2 "),
                         {pID, pID_Cupom, pID_Empresa},
                         QStringLiteral("Seleciona Nota Fiscal Triangulo "), how);
}

bool TDMClient2::SelecionarLotesNFe(const QDate &dInicio, const QDate &dFinal,
                                    const QString &sSqlComplCupom, const QString &sSqlComplSaida,
                                    const QString &sCampoNomeCupom, const QString &sCampoNomeSaida)
{
    // The validated sales to customers and the valid exit invoices of the period, by number; the
    // name columns are the caller's ("NOME", "RAZAO", ...).
    Selection how;
    how.disableControls = true;
    return openSelection(
        cdsLotesNFe,
        QStringLiteral(" select cf.idcupom as id, cf.numero, cf.serie, c.%1 as nome, "
                       " cf.data as data_nf, cf.id_cfop as cfop, cf.totalbruto, cf.totalliquido, "
                       " 'Venda Cliente' as Tipo "
                       " from cupomfiscal cf inner join cliente c "
                       "  on (c.id = cf.id_cliente and c.id_empresa = cf.id_empresa) "
                       " where 1=1 ")
                .arg(sCampoNomeCupom) +
            sSqlComplCupom +
            QStringLiteral(
                " and cf.data between :pa0 and :pa1 and cf.validado = 'S' "
                " and cf.tipo_operacao = 'C' "
                " union "
                " select nf.id, nf.numero, nf.serie, f.%1 as nome, "
                " nf.data_emissao as data_nf, nf.id_cfop, "
                " nf.valor_total_produtos as totalbruto, "
                " nf.valor_total_nota as totalliquido, 'Nota Saída' as Tipo "
                " from notafiscal nf inner join fornecedor f on (nf.id_fornecedor = f.id) "
                " where nf.tipo_operacao = 'S' ")
                .arg(sCampoNomeSaida) +
            sSqlComplSaida +
            QStringLiteral(" and nf.data_emissao between :pa0 and :pa1 "
                           " and nf.status_nota = 'V' order by 2"),
        periodParams(Period::AsGiven, dInicio, dFinal), QStringLiteral("Lotes NFe."), how);
}

bool TDMClient2::VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsItensSemRomaneioNF,
                         QString::fromLatin1(DMClient2Selects::ItensSemRomaneioNF) +
                             QStringLiteral(" and nf.id = :pa0 and nf.id_empresa = :pa1 "),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Verifica se Existe Itens Sem Romaneio NF"));
}

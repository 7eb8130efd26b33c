// Single registries (product photo, the cities of a seller's region, a customer's children, SMS
// tables, the chart of accounts) and invoice items still without a romaneio (the NF-e numbers
// registry, referenced documents and NF-e batches are the invoicing module's).
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMClient2Selects.h"

// --- product photo and regions
// ---------------------------------------------------------------------

bool TDMClient2::SelecionaFOTO_PRODUTO_ID(int iID)
{
    return openSelection(cdsFOTO,
                         QStringLiteral(" select ID, FOTO  from PRODUTO  where ID = %1").arg(iID),
                         {}, QStringLiteral("PRODUTO ID da FOTO"));
}

bool TDMClient2::SelecionaCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor)
{
    return openSelection(cdsVendedor_Regiao_Municipio,
                         QStringLiteral(" select * from VENDEDOR_REGIAO_MUNICIPIO "
                                        " where id_regiao = %1 and id_empresa = %2 "
                                        " and id_vendedor = %3")
                             .arg(iID_Regiao)
                             .arg(iID_Empresa)
                             .arg(iID_Vendedor),
                         {}, QStringLiteral("Seleciona Cidades Região Vendedor"));
}

bool TDMClient2::AlterarCidadesRegiaoVendedor(int iID_Regiao, int iID_Empresa, int iID_Vendedor,
                                              int iID_Municipio, int nIDNovoVendedor)
{
    return runStatement(QStringLiteral(" update vendedor_regiao_municipio  set id_vendedor = :pa0 "
                                       " where (id_regiao = :pa1) and (id_empresa = :pa2) "
                                       " and (id_vendedor = :pa3) and (id_municipio = :pa4) "),
                        {nIDNovoVendedor, iID_Regiao, iID_Empresa, iID_Vendedor, iID_Municipio},
                        QStringLiteral("Seleciona Cidades Região Vendedor"));
}

bool TDMClient2::SelecionaRegiaoVendedor(int iID_Empresa, int iID_Vendedor)
{
    return openSelection(cdsVendedor_Regiao,
                         QStringLiteral(" select * from VENDEDOR_REGIAO where ID_EMPRESA = %1 "
                                        " and ID_VENDEDOR = %2 Order By ID_VENDEDOR,ID ")
                             .arg(iID_Empresa)
                             .arg(iID_Vendedor),
                         {}, QStringLiteral("Seleciona Região Vendedor Individual"));
}

bool TDMClient2::SelecionaRegiaoVendedorGeral()
{
    return openSelection(cdsVendedor_Regiao,
                         QStringLiteral(" select * from VENDEDOR_REGIAO where ID_EMPRESA = %1 "
                                        " Order By ID_VENDEDOR,ID ")
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Seleciona Região Vendedor Geral"));
}

// --- customers' children and SMS
// -------------------------------------------------------------------

bool TDMClient2::Selecionar_Filhos(const QString &pSqlCompl)
{
    return openSelection(cdsClienteFilhos,
                         QStringLiteral(" select * from CLIENTEFILHOS where 1=1 ") + pSqlCompl +
                             QStringLiteral(" Order By NOME  "),
                         {}, QStringLiteral("Cliente Filhos."));
}

bool TDMClient2::Selecionar_Filhos_CRUD(const QString &pSqlCompl)
{
    Selection how;
    how.disableControls = true;
    return openSelection(cdsClienteFilhos,
                         QStringLiteral(" select * from CLIENTEFILHOS where 1=1 ") + pSqlCompl +
                             QStringLiteral(" Order By NOME  "),
                         {}, QStringLiteral("Cliente Filhos CRUD."), how);
}

bool TDMClient2::SelecionarEmpresaSMS(int nIDEmpresa)
{
    return openSelection(
        cdsEmpresas_SMS,
        QStringLiteral(" select * from EMPRESAS_SMS where id = %1").arg(nIDEmpresa), {},
        QStringLiteral("Seleciona Empresa SMS"));
}

bool TDMClient2::SelecionaSmsClientes()
{
    return openSelection(cdsSMS_CLIENTES, QStringLiteral(" select * from SMS_CLIENTES "), {},
                         QStringLiteral("Seleciona SMS CLIENTES SMS"));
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

bool TDMClient2::VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsItensSemRomaneioNF,
                         QString::fromLatin1(DMClient2Selects::ItensSemRomaneioNF) +
                             QStringLiteral(" and nf.id = :pa0 and nf.id_empresa = :pa1 "),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Verifica se Existe Itens Sem Romaneio NF"));
}

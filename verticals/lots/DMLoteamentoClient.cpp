#include "verticals/lots/DMLoteamentoClient.h"

#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "platform/data/ClientDataSet.h"
#include "verticals/ModulosVerticais.h"

TDMLoteamentoServer *DMLoteamentoServer = nullptr;
TDMLoteamentoClient *DMLoteamentoClient = nullptr;

namespace {

using namespace DeclShorthands;

const DataSetDecl kDataSets[] = {
    // The lot list takes its columns from the query.
    {"cdsConsulta_LT_Lote", "", "dspConsulta_LT_Lote", "sdsConsulta_LT_Lote", kText, kAll, ""},
    {"cdsFoto_Empreendimento", "", "dspFoto_Empreendimento", "sdsFoto_Empreendimento",
     kText | kBlobs, kAll, "",
     " Select ID,ID_EMPRESA,FOTO,FOTO_SIZE From LT_EMPREENDIMENTO  Where 1=2 "},
    {"cdsTransf_Lote_Cliente", "TRANSF_LOTE_CLIENTE", "dspTransf_Lote_Cliente",
     "sdsTransf_Lote_Cliente", kText, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer; ID_CLIENTE_ANTIGO integer;"
     "ID_CLIENTE_NOVO integer req; ID_LOTE integer; ID_EMPREENDIMENTO integer;"
     "LOTE_NUM integer; VALOR_TRANSFERIDO decimal(15,2); OBS memo; DATA_ALT timestamp",
     "Select * From TRANSF_LOTE_CLIENTE\r\nWhere ID=0\r\nOrder by ID DESC;"},
    {"cdsLote_Lancamento_a_Receber", "LT_LOTE_LANCAMENTO_A_RECEBER",
     "dspLote_Lancamento_a_Receber", "sdsLote_Lancamento_a_Receber", kText, kKeyOnly,
     "ID_EMPRESA integer req key; ID_LOTE integer req key; ID_EMPREENDIMENTO integer req key;"
     "ID_LANCAMENTO_A_RECEBER integer req key; DATA_ALT timestamp req",
     " Select * From LT_LOTE_LANCAMENTO_A_RECEBER Where 1=2 "},
    // One-off reads and the statements and single values of the module's methods; their
    // columns come from each text.
    {"cdsExecSQL", "", "dspExecSQL", "sdsExecSQL", kText, kAll, ""},
    {"sds_Exec_2Camadas", "", "dsp_Exec_2Camadas", "sds_Exec_2Camadas", kText, kAll, ""},
};

} // namespace

TDMLoteamentoServer::TDMLoteamentoServer(QObject *parent)
    : VerticalServerModule(QStringLiteral("DMLoteamentoServer"), parent)
{
}

TDMLoteamentoServer::~TDMLoteamentoServer()
{
    if (DMLoteamentoServer == this)
        DMLoteamentoServer = nullptr;
}

TDMLoteamentoClient::TDMLoteamentoClient(QObject *parent)
    : VerticalDataModule(QStringLiteral("DMLoteamentoClient"), parent)
{
    // The one-off reads go over the main server module's dataset, as the other modules' do.
    m_doServidorPrincipal << QStringLiteral("sdsExecSQL");
    for (const DataSetDecl &decl : kDataSets)
        declare(decl);
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    cdsConsulta_LT_Lote = ds("cdsConsulta_LT_Lote");
    cdsFoto_Empreendimento = ds("cdsFoto_Empreendimento");
    cdsTransf_Lote_Cliente = ds("cdsTransf_Lote_Cliente");
    cdsLote_Lancamento_a_Receber = ds("cdsLote_Lancamento_a_Receber");
    cdsExecSQL = ds("cdsExecSQL");
    sds_Exec_2Camadas = ds("sds_Exec_2Camadas");
    resolveLookups();
    // The link between a lot and its receivables is keyed by the rows it links.
    DataModuleCreate({QStringLiteral("cdsLote_Lancamento_a_Receber")});
    // The registries' lots tabs read the lot list through their narrow sources.
    ModulosVerticais::fontes().lotes = [this](const QString &pSqlCompl) -> ClientDataSet * {
        return SelecionarConsulta_LT_Lotes(pSqlCompl) ? cdsConsulta_LT_Lote : nullptr;
    };
}

TDMLoteamentoClient::~TDMLoteamentoClient()
{
    ModulosVerticais::fontes().lotes = nullptr;
    if (DMLoteamentoClient == this)
        DMLoteamentoClient = nullptr;
}

VerticalServerModule *TDMLoteamentoClient::servidor() const
{
    return DMLoteamentoServer;
}

bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes(const QString &pSqlCompl,
                                                      const QVariantList &params)
{
    // A lot's receivables carry the development's ID followed by the lot's as their note.
    const QString receber = QStringLiteral(
        " From LANCAMENTO_A_RECEBER LAR Where LAR.ID_EMPRESA = L.ID_EMPRESA "
        " and LAR.NUM_NOTA = E.ID || L.ID ");
    const QString saldo = QStringLiteral(
        "Coalesce(Sum((LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS + "
        "LAR.TOTAL_HONORARIOS - LAR.TOTAL_DESCONTO) - LAR.TOTAL_PAGO), 0)");
    const QString hoje = QStringLiteral("'%1'").arg(
        DMClient2 ? DMClient2->agora().date().toString(QStringLiteral("dd.MM.yyyy"))
                  : QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    const QString recebido = QStringLiteral("(Select Coalesce(Sum(LAR.TOTAL_PAGO), 0)") + receber
                             + QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente)");
    const QString aReceber = QStringLiteral("(Select ") + saldo + receber + QStringLiteral(")");
    const QString aberto = QStringLiteral("(Select ") + saldo + receber
                           + QStringLiteral(" and LAR.DT_VENCIMENTO <= ") + hoje
                           + QStringLiteral(")");
    // The list's figures are worked out in the query, beside the columns they come from.
    const QString figuras = QStringLiteral(
        ", (Case L.STATUS When 'D' Then 'Disponível' When 'V' Then 'Vendido' When 'R' Then "
        "'Reservado' When 'E' Then 'Devolvido' When 'T' Then 'Transferido' Else '' End)As "
        "xStatus, (L.VALOR_LOTE)As xValor_Lote, (L.VALOR_ENTRADA)As xValor_Entrada, "
        "(Case When L.STATUS = 'E' Then 0 Else L.VALOR_FINANCIADO End)As xValor_Financiado, "
        "(Case When L.STATUS <> 'E' and L.QUANTIDADE_PARCELAS > 0 Then "
        "L.VALOR_FINANCIADO / L.QUANTIDADE_PARCELAS Else 0 End)As xValor_Parcela, ");
    const QString sql =
        QStringLiteral(" Select L.*, (E.Nome)As NomeEmpreend, (E.FONE1)As FoneEmpreend, "
                       "(E.CELULAR1)As CelularEmpreend, (E.CNPJ)As CNPJEmpreend, "
                       "(E.ENDERECO)As EnderecoEmpreend, (E.endereconum)As EndNumEmpreend, "
                       "(E.BAIRRO)As BairroEmpreend, (E.UF)As UFEmpreend, (E.CEP)As CEPEmpreend, "
                       "(E.COMPLEMENTO)As ComplementeEmpreend, (E.qtd_quadras)As QtdQuadraEmpreend, "
                       "(E.qtd_lotes)As QtdLotesEmpreend, (E.area_total)As AreaTotalEmpeend, "
                       "(E.ID_MUNICIPIO)As ID_MunicipioEmpreend, "
                       "(MU.NomeAcentuado)As MunicipioEmpreend, (V.NOME)As NomeVendedor, "
                       "(V.FONE1)As FoneVendedor, (V.CELULAR1)As CelularVendedor, "
                       "(V.ID_MUNICIPIO)As ID_MunicipioVendedor, (CLI.NOME)As NomeCliente, "
                       "(CLI.razao)As RazaoCliente, (CLI.FONE1)As FoneCliente, "
                       "(CLI.CELULAR1)As CelularCliente, (CLI.CPF)As CPFCliente, "
                       "(CLI.CNPJ)As CNPJCliente, (CLI.RG)As RGCliente, "
                       "(CLI.ENDERECO)As EnderecoCliente, (CLI.ENDERECONUM)As EndNumCliente, "
                       "(CLI.BAIRRO)As BairroCliente, (CLI.UF)As UFCliente, (CLI.CEP)As CEPCliente, "
                       "(CLI.COMPLEMENTO)As ComplementeCliente, "
                       "(CLI.ID_MUNICIPIO)As ID_MunicipioCliente, ")
        + recebido + QStringLiteral("As ValorRecebidoContaReceber, ") + aReceber
        + QStringLiteral("As SaldoContaReceber, ") + aberto
        + QStringLiteral("As SaldoAbertoContaReceber, (0) as id_cliente_antigo, "
                         "(0) as id_cliente_novo, ('Novo')as Distingue_Uniao")
        + figuras + recebido + QStringLiteral("As xValorRecebido, ") + aReceber
        + QStringLiteral("As xValorAReceber, ") + aberto + QStringLiteral("As xSaldoAbertoAReceber ")
        + QStringLiteral(
            " From LT_EMPREENDIMENTO E, LT_LOTE L, VENDEDOR V, CLIENTE CLI, MUNICIPIO MU "
            " Where E.id = L.id_empreendimento and E.id_empresa = L.id_empresa "
            " and L.id_empresa = CLI.id_empresa and L.id_cliente = CLI.id "
            " and L.id_empresa = V.id_empresa and L.id_Vendedor = V.id "
            " And E.id_municipio = MU.id ")
        + pSqlCompl;
    return openSelection(cdsConsulta_LT_Lote, sql, params, QStringLiteral("Consulta Lotes"));
}

bool TDMLoteamentoClient::Get_ContaReceber_Lote(int iID_ContaReceber, int iID_Empresa)
{
    return openSelection(cdsLote_Lancamento_a_Receber,
                         QStringLiteral(" Select * From LT_LOTE_LANCAMENTO_A_RECEBER  "
                                        " Where ID_LANCAMENTO_A_RECEBER = :pa0 "
                                        "    and ID_EMPRESA = :pa1                   "),
                         {iID_ContaReceber, iID_Empresa},
                         QStringLiteral("Seleciona Lote/Contas a Receber"));
}

double TDMLoteamentoClient::Get_TaxaFinanciamento_Lote(int iID_Lote, int iID_Empresa,
                                                       int iID_Empreendimento)
{
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select TAXA_FINANCIAMENTO From LT_LOTE "
                                      " Where ID = :pa0 and ID_EMPRESA = :pa1 "
                                      " and ID_EMPREENDIMENTO = :pa2 "),
                       {iID_Lote, iID_Empresa, iID_Empreendimento},
                       QStringLiteral("TAXA_FINANCIAMENTO"),
                       QStringLiteral("Seleciona TAXA FINANCIAMENTO Lote"))
        .toDouble();
}

QString TDMLoteamentoClient::PegarResultadoCampoTabela(const QString &sCampoResultado,
                                                       const QString &sSQLFull,
                                                       const QVariantList &params)
{
    ClientDataSet *ds = sds_Exec_2Camadas;
    const QString titulo = QStringLiteral("SQL Dinamico Resulta Campo ") + sCampoResultado;
    const bool achou = openSelection(ds, sSQLFull, params, titulo);
    if (!ds->active())
        return QStringLiteral(" ");
    QString texto;
    if (achou) {
        const Field *f = ds->findField(sCampoResultado);
        texto = f ? f->asString() : QString();
    }
    ds->close();
    return texto;
}

bool TDMLoteamentoClient::SelecionarFoto_Empreendimento(const QString &pSqlCompl,
                                                        const QVariantList &params)
{
    return openSelection(cdsFoto_Empreendimento,
                         QStringLiteral(" Select ID,ID_EMPRESA,FOTO,FOTO_SIZE From "
                                        "LT_EMPREENDIMENTO  Where 1=1 ")
                             + pSqlCompl,
                         params, QStringLiteral("Seleciona Foto do Empreendimento"));
}

QString TDMLoteamentoClient::SelecionarNomeEmpreendimento(const QString &pSqlCompl,
                                                          const QVariantList &params)
{
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where 1=1 ")
                           + pSqlCompl,
                       params, QStringLiteral("NOME"),
                       QStringLiteral("Seleciona Nome Empreendimento"))
        .toString();
}

/*
 * Declares the datasets behind the reports and fills them on request. The constructor registers
 * the kDataSets table and looks up each entry by name; the selection methods then hand SQL,
 * parameters and a title to openSelection and return whether it succeeded. Server datasets are
 * fetched through the global DMRelServer. The seller and region report is the involved one: its
 * query is assembled from optional period filters, and a handler fills its calculated columns.
 */
#include "customers/reports/DMRelClient.h"

#include "platform/Format.h"
#include "customers/reports/DMRelServer.h"

namespace {

using namespace DeclShorthands;

// The columns of EMPRESA, as "select *" returns them.
const char *const kEmpresa =
    "ID integer; NOMEFANTASIA string(50); RAZAOSOCIAL string(80); ENDERECO string(50); "
    "ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; "
    "CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); "
    "FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); "
    "EMAIL2 string(100); CNPJ string(18); CONTATO1 string(34); CONTATO2 string(34); "
    "CONTATO3 string(34); DTCADASTRO date; DATA_ALT timestamp; INSCRICAO_ESTADUAL string(30); "
    "INSCRICAO_ESTADUAL_ST string(30); INSCRICAO_MUNICIPAL string(30); "
    "INSCRICAO_JUNTA_COMERCIAL string(30); DATA_INSC_JUNTA_COMERCIAL date; TIPO char(1); "
    "DATA_INICIO_ATIVIDADES date; SUFRAMA string(9); CRT char(1); TIPO_REGIME char(1); "
    "ALIQUOTA_PIS decimal(15,6); ALIQUOTA_COFINS decimal(15,6); CODIGO_IBGE_CIDADE integer; "
    "CODIGO_IBGE_UF integer; COD_TERCEIROS decimal(15,6); COD_GPS integer; "
    "ALIQUOTA_SAT decimal(15,6); LOGO blob; LOGO_SIZE decimal(15,2) fmt(0.00); CNAE string(7); "
    "NOME_PAIS string(60); CODIGO_PAIS integer; ALIQUOTA_ICMS decimal(15,6); PIS decimal(15,6); "
    "COFINS decimal(15,6); VINCO_IDKEYEMPRESA string(40); ATIVO_APP char(1); ATIVO char(1)";

// The same columns come again at the end of kTransportadora, whose query joins this table, so a
// change to the table concerns both lists.
const char *const kMunicipio =
    "ID integer; CD_FEDERAL integer; CD_ESTADUAL integer; CD_PREVIDENCIA integer; "
    "CD_ZONAFRANCA integer; NOME string(40); UF char(2); NOMEACENTUADO string(40)";

// Describes the joined row of transportadora and municipio. ID and UF exist in both tables, so the
// second pair appears as ID_1 and UF_1.
const char *const kTransportadora =
    "ID integer; NOMEFANTASIA string(50); RAZAOSOCIAL string(80); ENDERECO string(50); "
    "ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; "
    "CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); "
    "FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); "
    "EMAIL2 string(100); CPF string(14); CNPJ string(18); CONTATO1 string(34); "
    "CONTATO2 string(34); CONTATO3 string(34); INSMUNICIPAL string(20); DTCADASTRO date; "
    "OBS1 memo; DATA_ALT timestamp; INSESTADUAL string(20); ATIVO char(1); "
    "MOSTRAR_DANFE char(1); ID_1 integer; CD_FEDERAL integer; CD_ESTADUAL integer; "
    "CD_PREVIDENCIA integer; CD_ZONAFRANCA integer; NOME string(40); UF_1 char(2); "
    "NOMEACENTUADO string(40)";

// The first twelve columns follow the order of the select in regiaoVendedorSql. The four marked
// calc are not in the query; cdsRelRegiaoVendedorCalcFields fills them.
const char *const kRegiaoVendedor =
    "ID_VENDEDOR integer; NOME string(50); FONE1 string(18); CELULAR1 string(18); "
    "ID_REGIAO integer; NOMEREGIAO string(50); CIDADE string(40); UF char(2); "
    "TOTALVENDA decimal(15,2) fmt(#,##0.00); TOTALARECEBER decimal(15,2) fmt(#,##0.00); "
    "TOTALRECEBIDO decimal(15,2) fmt(#,##0.00); SALDORECEBER decimal(15,2) fmt(#,##0.00); "
    "xTOTALVENDA float calc fmt(#,##0.00); xTOTALARECEBER float calc fmt(#,##0.00); "
    "xTOTALRECEBIDO float calc fmt(#,##0.00); xSALDOARECEBER float calc fmt(#,##0.00)";

// clang-format off
const DataSetDecl kDataSets[] = {
    {"cdsRelMunicipios", "", "dspRelMunicipios", "sdsRelMunicipio", kText, kAll, kMunicipio,
     "select * from municipio where id = 0"},
    {"cdsRelEmpresa", "", "dspRelEmpresa", "sdsRelEmpresa", kText | kBlobs, kAll, kEmpresa,
     "select * from empresa where id = 0"},
    {"cdsRelTransportadora", "", "dspRelTransportadora", "sdsRelTransportadora", kText, kAll,
     kTransportadora,
     "select * from transportadora t, municipio m where t.id_municipio = m.id and t.ID = 0"},
    {"cdsRelRegiaoVendedor", "", "dspRelRegiaoVendedor", "sdsRelRegiaoVendedor", kText, kAll,
     kRegiaoVendedor},
    {"cdsExecSQL", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
};
// clang-format on

// The sums of one seller, region and municipality row: its sales to customers of the
// municipality, and the receivables it holds for them.
QString regiaoVendedorSql(const QString &vendas, const QString &receber)
{
    // The three receivable sums differ only in the expression added up and in the column name, so
    // they share one subquery. The period condition lands at %2 and is empty when no period was
    // given.
    auto receivable = [&](const char *valor, const char *nome) {
        return QStringLiteral("(select sum(%1)  from lancamento_a_receber lr, cliente c "
                              " where lr.id_vendedor = vend.id and lr.id_empresa = vend.id_empresa and "
                              "       lr.id_cliente = c.id and lr.id_empresa = c.id_empresa and "
                              "       mu.id = c.id_municipio and lr.tipo_lancamento = 'C' %2 ) as %3")
            .arg(QString::fromLatin1(valor), receber, QString::fromLatin1(nome));
    };
    // Each sum is a subquery tied to the outer seller and municipality, so the joins to sales and
    // receivables cannot multiply the rows. The text ends inside the outer where clause, which
    // lets the caller append more conditions and then an order.
    return QStringLiteral(" select (vend.id)as ID_Vendedor, vend.nome, vend.fone1, vend.celular1, "
                          " (vendr.id)as ID_Regiao, (vendr.descricao)as NomeRegiao, "
                          " (mu.nomeacentuado)as Cidade, mu.UF, "
                          "(select sum(cf.totalliquido)  from cupomfiscal cf, cliente c  where "
                          "cf.id_vendedor = vend.id and cf.id_empresa = vend.id_empresa and "
                          "       cf.id_cliente = c.id and cf.id_empresa = c.id_empresa and "
                          "       mu.id = c.id_municipio %1 ) as TOTALVENDA, ")
               .arg(vendas)
           + receivable("lr.valor", "TOTALARECEBER") + QStringLiteral(", ")
           + receivable("lr.total_pago", "TOTALRECEBIDO") + QStringLiteral(", ")
           + receivable("lr.valor - lr.total_pago", "SALDORECEBER")
           + QStringLiteral(" from vendedor vend , vendedor_regiao vendr, "
                            " vendedor_regiao_municipio vendrm, municipio mu  "
                            " where vend.id = vendr.id_vendedor and vend.id_empresa = vendr.id_empresa "
                            "   and vendr.id = vendrm.id_regiao and vendr.id_vendedor = vendrm.id_vendedor "
                            "   and vendr.id_empresa = vendrm.id_empresa "
                            "   and vendrm.id_municipio = mu.id ");
}

} // namespace

// The constructor does not set this pointer, so the code that creates the module has to.
TDMRelClient *DMRelClient = nullptr;

TDMRelClient::TDMRelClient(QObject *parent) : DataModule(QStringLiteral("DMRelClient"), parent)
{
    // The declarations must come first, because the dataSet calls below find each dataset by the
    // name given in the table.
    for (const DataSetDecl &d : kDataSets)
        declare(d);
    cdsRelMunicipios = dataSet(QStringLiteral("cdsRelMunicipios"));
    cdsRelEmpresa = dataSet(QStringLiteral("cdsRelEmpresa"));
    cdsRelTransportadora = dataSet(QStringLiteral("cdsRelTransportadora"));
    cdsRelRegiaoVendedor = dataSet(QStringLiteral("cdsRelRegiaoVendedor"));
    cdsExecSQL = dataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = dataSet(QStringLiteral("cdsAuxiliar"));
    // The handler holds this, so it may run only while the module exists.
    cdsRelRegiaoVendedor->onCalcFields = [this](ClientDataSet &ds) {
        cdsRelRegiaoVendedorCalcFields(ds);
    };
    declareNotaFiscalPrint();
    declareCustomers();
    declarePeople();
}

TDMRelClient::~TDMRelClient()
{
    // Clears the global only when it points to this object, so destroying another instance leaves
    // the one in use reachable.
    if (DMRelClient == this)
        DMRelClient = nullptr;
}

SqlDataSet *TDMRelClient::serverDataSet(const QString &name, const QString &commandText)
{
    // DMRelServer must already point to a module when this is called.
    return DMRelServer->dataSet(name, commandText);
}

bool TDMRelClient::SelecionaEmpresaID(int pID)
{
    // The id is bound as :pa0, the first entry of the parameter list.
    return openSelection(cdsRelEmpresa, QStringLiteral(" select * from empresa where id = :pa0"),
                         {pID}, QStringLiteral("Relatório de Empresa ID"));
}

bool TDMRelClient::SelecionaMunicipioID(int pID)
{
    return openSelection(cdsRelMunicipios, QStringLiteral(" select * from municipio where id = :pa0 "),
                         {pID}, QStringLiteral("Relatório Municipio ID"));
}

bool TDMRelClient::SelecionaTransportadoraID(int pIDVendedor)
{
    // The id is written into the text here, so the parameter list stays empty. The join drops a
    // transportadora whose id_municipio matches no municipio, and the selection then has no row
    // for it.
    return openSelection(cdsRelTransportadora,
                         QStringLiteral(" select * from transportadora t, municipio m "
                                        " where t.id_municipio = m.id   and t.ID = ")
                             + QString::number(pIDVendedor),
                         {}, QStringLiteral("Seleciona Transportadora ID"));
}

bool TDMRelClient::SelectionaRegiaoVendedor(const QString &sSQLCompl, const QString &sSQLOrdem,
                                            const QString &dtInicial, const QString &dtFinal)
{
    const QString titulo = QStringLiteral("Seleciona Região do Vendedor Relatório");
    // A period counts only when both ends are filled in. With one of them blank, the report runs
    // over all dates.
    const bool periodo = !dtInicial.trimmed().isEmpty() && !dtFinal.trimmed().isEmpty();
    QVariantList params;
    if (periodo) {
        bool okInicio = false, okFim = false;
        const QDate inicio = Format::parseDateTime(dtInicial.trimmed(), &okInicio).date();
        const QDate fim = Format::parseDateTime(dtFinal.trimmed(), &okFim).date();
        // Both texts are parsed before this test so the message can quote the wrong one; if both
        // are wrong it quotes the first. Returning here skips the query, so cdsRelRegiaoVendedor
        // is not reselected.
        if (!okInicio || !okFim) {
            reportSqlError(titulo, QStringLiteral("'%1' não é uma data válida")
                                       .arg(okInicio ? dtFinal : dtInicial));
            return false;
        }
        // The order matters: the start becomes :pa0 and the end :pa1. Each name occurs four times
        // in the finished SQL, once in the sales sum and once in each of the three receivable
        // sums.
        params = {inicio, fim};
    }
    // Sales are chosen by their own date and receivables by their due date, both ends included. A
    // period covering June thus sums the sales made in June beside the receivables due in June,
    // whenever those arose.
    const QString vendas = periodo ? QStringLiteral(" and cf.DATA >= :pa0 and cf.DATA <= :pa1 ")
                                   : QString();
    const QString receber =
        periodo ? QStringLiteral(" and lr.DT_VENCIMENTO >= :pa0 and lr.DT_VENCIMENTO <= :pa1 ")
                : QString();
    // sSQLCompl follows straight after the where clause, so a condition in it has to begin with
    // "and". sSQLOrdem comes last because SQL expects the order after all conditions.
    return openSelection(cdsRelRegiaoVendedor, regiaoVendedorSql(vendas, receber) + sSQLCompl + sSQLOrdem,
                         params, titulo);
}

void TDMRelClient::cdsRelRegiaoVendedorCalcFields(ClientDataSet &DataSet)
{
    // A municipality where the seller sold nothing has no sums: it shows 0.
    const std::pair<const char *, const char *> copias[] = {
        {"xTOTALVENDA", "TOTALVENDA"},
        {"xTOTALARECEBER", "TOTALARECEBER"},
        {"xTOTALRECEBIDO", "TOTALRECEBIDO"},
        {"xSALDOARECEBER", "SALDORECEBER"},
    };
    // Each pair names the calculated field first and its source column second. The last pair is
    // not just the same name with an x in front: xSALDOARECEBER takes its value from SALDORECEBER.
    for (const auto &[x, coluna] : copias)
        DataSet.fieldByLiteral(x)->setValue(DataSet.fieldByLiteral(coluna)->asFloat());
}

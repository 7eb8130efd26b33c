// The report queries of the receivables and of the registries they classify by.
#include "finance/FinanceReportsData.h"

#include "platform/data/ClientDataSet.h"

namespace {

using namespace DeclShorthands;

// The names up to NUM_DOCUMENTO must match the columns and aliases of the summary query. The x
// fields are not in that query: the calculation handler fills each from its decimal counterpart,
// so a new one needs an entry there as well.
const char *const kResumoDocumento =
    "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
    "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); "
    "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); "
    "ID_EMPRESA integer; RAZAO string(50); VALOR decimal(15,2) fmt(#,##0.00); "
    "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
    "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
    "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); SALDO_REC decimal(15,2) fmt(#,##0.00); "
    "ID_CLIENTE integer; NUM_DOCUMENTO string(50); "
    "xValor float calc fmt(#,##0.00); xMulta float calc fmt(#,##0.00); "
    "xJuros float calc fmt(#,##0.00); xDesconto float calc fmt(#,##0.00); "
    "xOutros float calc fmt(#,##0.00); xTotal_Pago float calc fmt(#,##0.00); "
    "xSaldo_Rec float calc fmt(#,##0.00)";

// clang-format off
const DataSetDecl kReceivableDataSets[] = {
    {"cdsRelTipoDocumento", "", "dspRelTipoDocumento", "sdsRelTipoDocumento", kText, kAll,
     "ID integer; DESCRICAO string(30)", "select * from tipodocumento t where t.id = 0"},
    {"cdsRelLanctoRecCLienteResumo", "", "dspRelLanctoRecCLienteResumo",
     "sdsRelLanctoRecCLienteResumo", kText, kAll, kResumoDocumento},
};
// clang-format on

} // namespace

// Declares the data sets from the table and then fetches them by name, so the names here and in
// the table must change together. Only the client summary has calculated fields to fill.
void FinanceReportsData::declareReceivables()
{
    for (const DataSetDecl &d : kReceivableDataSets)
        declare(d);
    cdsRelTipoDocumento = dataSet(QStringLiteral("cdsRelTipoDocumento"));
    cdsRelLanctoRecCLienteResumo = dataSet(QStringLiteral("cdsRelLanctoRecCLienteResumo"));
    cdsRelLanctoRecCLienteResumo->onCalcFields = [this](ClientDataSet &ds) {
        cdsRelLanctoRecCLienteResumoCalcFields(ds);
    };
}

// Replaces the declared statement, which asks for id 0, with one for the id given. The id travels
// as a parameter, not as text.
bool FinanceReportsData::SelecionaTipoDocumentoID(int pID)
{
    return openSelection(cdsRelTipoDocumento,
                         QStringLiteral(" select * from tipodocumento t where t.id = :pa0 "), {pID},
                         QStringLiteral("Relatório Tipo Documento ID"));
}

// Sums the receivables for each client and document number, so the instalments of one document
// become one row: two of 100 with 50 paid in all on each give VALOR 200, total_pago 100 and
// saldo_rec 100. sCampoData picks the date the period applies to, and sCampoNome the client name
// shown.
bool FinanceReportsData::SelecionarLanctoRecResumoDocumento(const QString &sCampoData,
                                                      const QDate &dInicio, const QDate &dFinal,
                                                      const QString &sSqlCompl,
                                                      const QString &sSqlOrdem,
                                                      const QString &sCampoNome)
{
    const QString titulo = QStringLiteral("Lançamento A Receber Resumo Documento.");
    // The two column names go into the text: only the known ones are accepted.
    const QString data = sCampoData.trimmed().toUpper();
    // Trimming and upper case let " lar.dt_emissao " pass as LAR.DT_EMISSAO. From here on these
    // cleaned copies, not the arguments, go into the SQL.
    const QString nome = sCampoNome.trimmed().toUpper();
    // Both names must be known; one wrong name is enough to refuse the query. The date column
    // comes with its LAR prefix, the name column without one, because the query puts "C." before
    // it.
    if ((data != QLatin1String("LAR.DT_VENCIMENTO") && data != QLatin1String("LAR.DT_EMISSAO"))
        || (nome != QLatin1String("NOME") && nome != QLatin1String("RAZAO"))) {
        // Closing first keeps the rows of an earlier selection from being taken for the answer to
        // this call.
        cdsRelLanctoRecCLienteResumo->close();
        reportSqlError(titulo, QStringLiteral("Coluna não permitida: %1 / %2").arg(sCampoData, sCampoNome));
        return false;
    }
    // Either name column arrives as NOME, so the report needs no variant for it, and both stay in
    // the group by so that either can be selected. The joins are inner ones: a receivable without
    // a matching seller, municipality or document type does not appear. sSqlCompl must be empty or
    // begin with "and", as it follows the period, and sSqlOrdem comes last as a whole clause.
    return openSelection(
        cdsRelLanctoRecCLienteResumo,
        QStringLiteral(" Select  C.") + nome
            + QStringLiteral(
                " as NOME,C.CPF,C.CNPJ,C.FONE1,C.CELULAR1,C.email1, "
                " C.endereco, C.endereconum,C.complemento,C.bairro, "
                " M.nomeacentuado,C.uf,C.cep, LAR.ID_EMPRESA,C.RAZAO, "
                " sum(LAR.VALOR) as VALOR,  sum(LAR.TOTAL_MULTA) as TOTAL_MULTA, "
                " sum(LAR.TOTAL_JUROS) as TOTAL_JUROS, sum(LAR.TOTAL_DESCONTO) as TOTAL_DESCONTO, "
                " sum(LAR.TOTAL_OUTROS) as TOTAL_OUTROS, sum(lar.total_pago) as total_pago, "
                " sum(lar.valor - lar.total_pago) as saldo_rec, c.id as id_cliente, "
                " lar.num_documento "
                " From CLIENTE C, LANCAMENTO_A_RECEBER LAR, VENDEDOR V, "
                " MUNICIPIO M, TIPODOCUMENTO TP "
                " Where C.id = LAR.ID_CLIENTE and c.id_empresa = lar.id_empresa "
                " AND LAR.ID_VENDEDOR = V.ID and v.id_empresa = lar.id_empresa "
                " AND LAR.id_tipo_documento = TP.id "
                " AND C.id_municipio = M.id "
                " AND ")
            + data + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl
            + QStringLiteral(" group by C.nome,C.CPF,C.CNPJ,C.FONE1,C.CELULAR1,C.email1, "
                             " C.endereco, C.endereconum,C.complemento,C.bairro, "
                             " M.nomeacentuado,C.uf,C.cep, LAR.ID_EMPRESA,C.RAZAO, c.id, "
                             " lar.num_documento ")
            + sSqlOrdem,
        periodParams(Period::AsGiven, dInicio, dFinal), titulo,
        {.disableControls = true});
}

// Gives every summed amount a floating-point copy under its x name. Nothing is recomputed, so
// xSaldo_Rec is the balance as the query summed it.
void FinanceReportsData::cdsRelLanctoRecCLienteResumoCalcFields(ClientDataSet &DataSet)
{
    // Each pair holds the target first and the source second; the order decides which field is
    // overwritten.
    const std::pair<const char *, const char *> copias[] = {
        {"xValor", "VALOR"},           {"xMulta", "TOTAL_MULTA"},
        {"xJuros", "TOTAL_JUROS"},     {"xDesconto", "TOTAL_DESCONTO"},
        {"xOutros", "TOTAL_OUTROS"},   {"xTotal_Pago", "TOTAL_PAGO"},
        {"xSaldo_Rec", "SALDO_REC"},
    };
    for (const auto &[x, coluna] : copias)
        DataSet.fieldByLiteral(x)->setValue(DataSet.fieldByLiteral(coluna)->asFloat());
}

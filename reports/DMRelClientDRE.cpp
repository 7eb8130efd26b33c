// The income statement of a period and the receivables summed per customer and document.
#include "reports/DMRelClient.h"

#include "platform/data/ClientDataSet.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kDRE[] = {
    {"cdsRelDRESimples", "", "dspRelDRESimples", "sdsRelDRESimples", kText, kAll,
     "DESCRICAO string(120); ORCADO float fmt(#,##0.00); REALIZADO float fmt(#,##0.00); "
     "VARIACAO float fmt(#,##0.00); PERC_VARIACAO float fmt(#,##0.00); SINAL char(1); "
     "xValor_Credito float calc fmt(#,##0.00); xValor_Debito float calc fmt(#,##0.00); "
     "xCredito_Realizado float calc fmt(#,##0.00); xDebito_Realizado float calc fmt(#,##0.00); "
     "xOrcado float calc fmt(#,##0.00); xRealizado float calc fmt(#,##0.00); "
     "xVariacao float calc fmt(#,##0.00)"},
    {"cdsRelLanctoRecCLienteResumo", "", "dspRelLanctoRecCLienteResumo",
     "sdsRelLanctoRecCLienteResumo", kText, kAll,
     "NOME string(60); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(50); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); "
     "ID_EMPRESA integer; RAZAO string(60); VALOR decimal(15,2) fmt(#,##0.00); "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); SALDO_REC decimal(15,2) fmt(#,##0.00); "
     "ID_CLIENTE integer; NUM_DOCUMENTO string(30); "
     "xValor float calc fmt(#,##0.00); xTotal_Pago float calc fmt(#,##0.00); "
     "xSaldo_Rec float calc fmt(#,##0.00); xMulta float calc fmt(#,##0.00); "
     "xJuros float calc fmt(#,##0.00); xDesconto float calc fmt(#,##0.00); "
     "xOutros float calc fmt(#,##0.00)"},
};
// clang-format on

// A planned-against-actual line: the sums, their difference and the actual as a percentage
// over or under the planned. A group whose planned sum is zero reads 0 %, not a division
// error that would lose the whole statement.
QString comparacao(const char *valor, const char *pago)
{
    // The spread is planned minus actual while the percentage is actual over planned, so their
    // signs oppose: 200 planned and 250 paid give variacao -50 and perc_variacao (250 / 200 - 1) *
    // 100 = 25. The cast to double keeps the division in floating point. The coalesce also catches
    // a null sum, which a select without group by returns when no row matches. The text ends in a
    // comma, so another column has to follow it.
    return QStringLiteral(" cast(sum(%1) as numeric(18,2)) as orcado, "
                          " cast(sum(%2) as numeric(18,2)) as realizado, "
                          " cast(sum(%1) - sum(%2) as numeric(18,2)) as variacao, "
                          " cast(case when coalesce(sum(%1), 0) = 0 then 0 "
                          "   else ((cast(sum(%2) as double precision) / sum(%1)) - 1) * 100 end "
                          "   as double precision) as perc_variacao, ")
        .arg(QLatin1String(valor), QLatin1String(pago));
}

// Builds one sales line of the statement, for the payment forms whose tipoavista equals avista. A
// sale has no planned figure of its own, so its net total fills both orcado and realizado, with a
// fixed variation of 0 and a fixed 100 %. Both arguments are pasted between SQL quotes, so they
// must be literals without a quote in them.
QString vendas(const char *descricao, const char *avista)
{
    // The casts repeat the types and column order of comparacao, because the branches are joined
    // by union and must match column by column. There is no group by, so this select returns one
    // row even for a period without sales, with null totals.
    return QStringLiteral(
               " select cast('%1' as varchar(120)) as descricao, "
               " cast(sum(cf.totalliquido) as numeric(18,2)) as orcado, "
               " cast(sum(cf.totalliquido) as numeric(18,2)) as realizado, "
               " cast(0 as numeric(18,2)) as variacao, cast(100 as double precision) as perc_variacao, "
               " cast('+' as char(1)) as sinal "
               " from cupomfiscal cf, formapagamento fp "
               " where cf.id_formapagamento = fp.id and fp.id_empresa = cf.id_empresa "
               " and fp.tipoavista = '%2' "
               " and cf.data between :pa0 and :pa1 "
               " and cf.id_empresa = :pa2 and cf.validado = 'S' and cf.pdv_cancelado = 'N' ")
        .arg(QLatin1String(descricao), QLatin1String(avista));
}

// The columns a receivables summary may filter by date or show as the customer's name.
const char *const kCamposData[] = {"LAR.DT_VENCIMENTO", "LAR.DT_EMISSAO", "LAR.DT_ULT_PAGTO"};
// Both names stand in the summary's group by, which lets either be selected as NOME. A name added
// here has to be added there too.
const char *const kCamposNome[] = {"NOME", "RAZAO"};

// Picks the list entry that matches the request and returns the list's own spelling, so "
// lar.dt_emissao " comes back as "LAR.DT_EMISSAO". N is deduced from the array, so a longer list
// needs no change here.
template <size_t N>
QString escolhido(const char *const (&lista)[N], const QString &pedido)
{
    const QString p = pedido.trimmed();
    for (const char *c : lista) {
        if (p.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c);
    }
    // An empty or unknown request falls back to the first entry, so the order of the lists sets
    // the defaults: LAR.DT_VENCIMENTO for the date and NOME for the name.
    return QString::fromLatin1(lista[0]);
}

} // namespace

// Declares both datasets, then looks them up by name and hooks up their calculated fields. The
// Selecionar methods below use the pointers set here, so this must run before them.
void TDMRelClient::declareDRE()
{
    for (const DataSetDecl &d : kDRE)
        declare(d);
    cdsRelDRESimples = dataSet(QStringLiteral("cdsRelDRESimples"));
    cdsRelLanctoRecCLienteResumo = dataSet(QStringLiteral("cdsRelLanctoRecCLienteResumo"));
    // The lambda captures nothing, so cdsRelDRESimplesCalcFields has to stay a static member.
    cdsRelDRESimples->onCalcFields = [](ClientDataSet &ds) { cdsRelDRESimplesCalcFields(ds); };
    cdsRelLanctoRecCLienteResumo->onCalcFields = [](ClientDataSet &ds) {
        // Each pair holds the calculated field first and its source column second. Both names must
        // exist in the field list of kDRE.
        static const std::pair<const char *, const char *> copias[] = {
            {"xValor", "VALOR"},          {"xTotal_Pago", "TOTAL_PAGO"},
            {"xSaldo_Rec", "SALDO_REC"},  {"xMulta", "TOTAL_MULTA"},
            {"xJuros", "TOTAL_JUROS"},    {"xDesconto", "TOTAL_DESCONTO"},
            {"xOutros", "TOTAL_OUTROS"}};
        for (const auto &[destino, origem] : copias)
            ds.fieldByName(QLatin1String(destino))
                ->setValue(ds.fieldByName(QLatin1String(origem))->asFloat());
    };
}

// Spreads a statement line over credit and debit columns by its sign. A "-" line with 300 planned
// and 280 paid sets xValor_Debito to 300 and xDebito_Realizado to 280 and leaves the credit pair
// unset. A line with another sign fills neither pair, but still gets xOrcado, xRealizado and
// xVariacao.
void TDMRelClient::cdsRelDRESimplesCalcFields(ClientDataSet &ds)
{
    // Trimmed so that padding around the sign cannot defeat the exact comparisons below.
    const QString sinal = ds.fieldByLiteral("SINAL")->asString().trimmed();
    const QVariant orcado = ds.fieldByLiteral("ORCADO")->value();
    const QVariant realizado = ds.fieldByLiteral("REALIZADO")->value();
    if (sinal == QLatin1String("+")) {
        ds.fieldByLiteral("xValor_Credito")->setValue(orcado);
        ds.fieldByLiteral("xCredito_Realizado")->setValue(realizado);
    } else if (sinal == QLatin1String("-")) {
        ds.fieldByLiteral("xValor_Debito")->setValue(orcado);
        ds.fieldByLiteral("xDebito_Realizado")->setValue(realizado);
    }
    ds.fieldByLiteral("xOrcado")->setValue(orcado);
    ds.fieldByLiteral("xRealizado")->setValue(realizado);
    ds.fieldByLiteral("xVariacao")->setValue(ds.fieldByLiteral("VARIACAO")->value());
}

// Puts the statement together from four selects: cash sales, credit sales, receivables, and
// payables grouped by account description and sign. Sales count by the date of the sale,
// receivables and payables by their due date. The payables reach their account through the
// supplier, and the conditions on l in the where clause leave out accounts with no payable due in
// the period.
bool TDMRelClient::SelecionarRelDRESimples(const QDate &dInicio, const QDate &dFinal, int nIDEmpresa)
{
    // The order by names its column by position, and 6 is sinal: descricao, orcado, realizado,
    // variacao and perc_variacao come before it. A column added or moved in one branch must change
    // in every branch, and the 6 with it.
    const QString sql =
        vendas("Receita Venda a Vista", "S") + QStringLiteral(" union ")
        + vendas("Receita Venda a Prazo", "N") + QStringLiteral(" union ")
        + QStringLiteral(" select cast('Recebimento de Crediario' as varchar(120)) as descricao, ")
        + comparacao("lr.valor", "lr.total_pago")
        + QStringLiteral(" cast('+' as char(1)) as sinal from lancamento_a_receber lr "
                         " where lr.dt_vencimento between :pa0 and :pa1 and lr.id_empresa = :pa2 "
                         " union "
                         " select cast(pc.descricao as varchar(120)) as descricao, ")
        + comparacao("l.valor", "l.total_pago")
        + QStringLiteral(" cast(pc.sinal as char(1)) as sinal "
                         " from plano_conta pc "
                         " left outer join fornecedor f on (pc.id = f.id_plano_conta) "
                         " left outer join lancamento_a_pagar l on (f.id = l.id_fornecedor) "
                         " where l.dt_vencimento between :pa0 and :pa1 and l.id_empresa = :pa2 "
                         " group by pc.descricao, pc.sinal "
                         " order by 6 desc ");
    QVariantList params = periodParams(Period::DaysOnly, dInicio, dFinal);
    // The company goes last because the SQL calls it :pa2, after the two period bounds :pa0 and
    // :pa1.
    params << nIDEmpresa;
    return openSelection(cdsRelDRESimples, sql, params, QStringLiteral("DRE Simples."));
}

// Sums the receivables per customer, company and document number. sSqlCompl lands between the
// where conditions and the group by, so it must be empty or continue them with "and ...".
// sSqlOrdem ends the statement and must be a whole order by clause. The query fixes no company
// itself, so a caller that wants just one has to name it in sSqlCompl.
bool TDMRelClient::SelecionarLanctoRecResumoDocumento(const QString &sCampoData,
                                                      const QDate &dInicio, const QDate &dFinal,
                                                      const QString &sSqlCompl,
                                                      const QString &sSqlOrdem,
                                                      const QString &sCampoNome)
{
    // The date and name columns come from fixed lists: a caller's text never becomes SQL here.
    const QString campoData = escolhido(kCamposData, sCampoData);
    const QString campoNome = escolhido(kCamposNome, sCampoNome);
    Selection selecao;
    selecao.disableControls = true;
    // The placeholders are filled before sSqlCompl is added, so a percent sign in a like pattern
    // there is left alone. VENDEDOR and TIPODOCUMENTO give no columns, but their aliases V and TP
    // are open to the filter, and a receivable without a match in either is left out. saldo_rec is
    // value less paid, 1000 and 400 giving 600; fines, interest and discounts do not enter it.
    return openSelection(
        cdsRelLanctoRecCLienteResumo,
        QStringLiteral(" Select C.%1 as NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.email1, "
                       " C.endereco, C.endereconum, C.complemento, C.bairro, "
                       " M.nomeacentuado, C.uf, C.cep, LAR.ID_EMPRESA, C.RAZAO, "
                       " sum(LAR.VALOR) as VALOR, sum(LAR.TOTAL_MULTA) as TOTAL_MULTA, "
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
                       " AND %2 BETWEEN :pa0 and :pa1 ")
                .arg(campoNome, campoData)
            + sSqlCompl
            + QStringLiteral(" group by C.nome, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.email1, "
                             " C.endereco, C.endereconum, C.complemento, C.bairro, "
                             " M.nomeacentuado, C.uf, C.cep, LAR.ID_EMPRESA, C.RAZAO, c.id, "
                             " lar.num_documento ")
            + sSqlOrdem,
        periodParams(Period::DaysOnly, dInicio, dFinal),
        QStringLiteral("Lançamento A Receber Resumo Documento."), selecao);
}

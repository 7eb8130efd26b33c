/*
 * Builds the two reports of goods consigned to sellers, one listing detailed items and one grouped
 * items. Both derive from a base whose monta() lays out the title, the columns each report passes
 * in, and a common summary of totals and per-status memos. monta() also sets the label and memo
 * pointers, so it has to run before preencheResumo(), which fills the memos from a summary data
 * set. Each derived constructor calls it, so a constructed report is ready for that.
 */
#include "customers/RelConsignadoVendedor.h"

#include "customers/RelConsignadoVendedorItemAgrupado.h"
#include "platform/data/ClientDataSet.h"

namespace {

// Spaces around the letter are ignored, so "C " still gives "Consignado". An unknown or empty
// status gives an empty text.
QString statusTexto(const QString &status)
{
    static const std::pair<const char *, const char *> kStatus[] = {
        {"C", "Consignado"}, {"E", "Editando"}, {"D", "Devolvido"}, {"O", "Pré-Venda"},
        {"V", "Vendido"}};
    for (const auto &[letra, texto] : kStatus)
        if (status.trimmed() == QString::fromLatin1(letra))
            return QString::fromUtf8(texto);
    return {};
}

} // namespace

TfRelConsignadoBase::TfRelConsignadoBase(QObject *owner) : TfFormBaseRelatorio(owner) {}

// Each column tuple is x, width, caption and field name. Caption and field are created from the
// same tuple, which keeps them aligned. Captions are read as UTF-8 because they carry accents;
// field names are plain Latin-1.
void TfRelConsignadoBase::monta(
    const QString &titulo,
    const std::vector<std::tuple<double, double, const char *, const char *>> &colunas)
{
    using namespace Report;
    Band &cabecalhoTitulo = RLReport.addBand(BandType::Title, 9);
    cabecalhoTitulo.text({0, 1, 190, 6}, titulo, bold(12, Qt::AlignCenter));
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    for (const auto &[x, w, t, campo] : colunas) {
        cabecalho.text({x, 0.5, w, 5}, QString::fromUtf8(t), bold(7));
        detalhe.field({x, 0, w, 4.5}, QString::fromLatin1(campo), plain(7));
    }
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &resumo = RLReport.addBand(BandType::Summary, 52);
    resumo.line({0, 1, 190, 1});
    const TextStyle rotulo = bold(8);
    const TextStyle valor = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const std::tuple<double, const char *, Label **> totais[] = {
        {2, "Total de Peças:", &rlTotalPecas},        {7, "Total Venda:", &rlTotal},
        {12, "Total Custo:", &rlTotalPecasCusto},     {2, "Saldo de Peças:", &rlTotalPecasSaldo},
        {7, "Saldo Venda:", &rlTotalSaldo},           {12, "Saldo Custo:", &rlTotalPecasSaldoCusto}};
    int i = 0;
    for (const auto &[y, texto, alvo] : totais) {
        // The first three totals go to the left half and the other three to the right: i is 0, 1,
        // 2 for x = 0, then 3, 4, 5 for x = 95. The values start 40 further on, at 40 and 135.
        // Reordering the table above moves totals between halves.
        const double x = i++ < 3 ? 0 : 95;
        resumo.text({x, y, 40, 5}, QString::fromUtf8(texto), rotulo);
        *alvo = &resumo.label({x + 40, y, 40, 5}, QString(), valor);
    }
    // The eight memos stand side by side as columns of one table, ending at 130 + 60 = 190. They
    // start at 24 and are 28 high, which fills the summary band's 52 exactly.
    const std::tuple<double, double, const char *, Memo **> memos[] = {
        {0, 22, "Status", &RLMemoTipo},        {22, 16, "Qtde.", &RLMemoQtd},
        {38, 16, "Devolv.", &RLMemoDev},       {54, 16, "Acerto", &RLMemoAcerto},
        {70, 16, "Saldo", &RLMemoSaldo},       {86, 22, "SubTotal", &RLMemoSubtotal},
        {108, 22, "SubTotal Custo", &RLMemoSubTotalCusto}, {130, 60, "Vendedor", &RLMemoVendedor}};
    for (const auto &[x, w, texto, alvo] : memos) {
        resumo.text({x, 19, w, 5}, QString::fromUtf8(texto), rotulo);
        *alvo = &resumo.memo({x, 24, w, 28}, plain(7));
    }
}

// Appends one line to each of the eight memos per row, so that line n of every memo describes the
// same row. A new memo must also get a line for every row, or the columns stop matching.
void TfRelConsignadoBase::preencheResumo(ClientDataSet *resumo)
{
    // Cleared before the active() test, so a repeated call does not pile up lines and a closed
    // data set leaves the memos blank.
    for (Report::Memo *m : {RLMemoTipo, RLMemoQtd, RLMemoDev, RLMemoAcerto, RLMemoSaldo,
                            RLMemoSubtotal, RLMemoSubTotalCusto, RLMemoVendedor})
        m->Lines.clear();
    if (!resumo->active())
        return;
    // Quantities are shown with one decimal and amounts with two: 3 becomes "3.0" and 12.5 becomes
    // "12.50". QString::number uses a point whatever the locale.
    auto num = [&](const char *campo, int casas) {
        return QString::number(resumo->fieldByName(QString::fromLatin1(campo))->asFloat(), 'f', casas);
    };
    for (resumo->first(); !resumo->eof(); resumo->next()) {
        RLMemoTipo->Lines << statusTexto(resumo->fieldByName(QStringLiteral("STATUS"))->asString());
        RLMemoQtd->Lines << num("QUANTIDADE", 1);
        RLMemoDev->Lines << num("QUANT_DEVOLVIDA", 1);
        RLMemoAcerto->Lines << num("QTD_ACERTADO", 1);
        RLMemoSaldo->Lines << num("SALDO", 1);
        RLMemoSubtotal->Lines << num("SUBTOTAL", 2);
        RLMemoSubTotalCusto->Lines << num("SUBTOTALCUSTO", 2);
        RLMemoVendedor->Lines << resumo->fieldByName(QStringLiteral("VENDEDOR"))->asString();
    }
}

TfRelConsignadoVendedor::TfRelConsignadoVendedor(QObject *owner) : TfRelConsignadoBase(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedor"));
    // Columns leave a gap of 1 between them and end at 177 + 13 = 190, the width of the header
    // line.
    monta(QStringLiteral("Consignado Vendedor - Itens Detalhados"),
          {{0, 14, "ID", "ID_VENDEDORCONSIGNADO"}, {15, 18, "Saída", "DATA_SAIDA"},
           {34, 40, "Vendedor", "VENDEDOR"},       {75, 25, "Cód. Barra", "CODBAR"},
           {101, 45, "Descrição", "DESCRICAOECF"}, {147, 14, "Qtde.", "QUANTIDADE"},
           {162, 14, "Saldo", "xSaldoQtd"},        {177, 13, "Status", "xStatus"}});
}

TfRelConsignadoVendedorItemAgrupado::TfRelConsignadoVendedorItemAgrupado(QObject *owner)
    : TfRelConsignadoBase(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedorItemAgrupado"));
    // The field names must exist in the data set given to this report; they differ from the
    // detailed one, which reads DESCRICAOECF and xStatus where this reads DESCRICAOLONGA and
    // STATUS.
    monta(QStringLiteral("Consignado Vendedor - Itens Agrupados"),
          {{0, 30, "Cód. Barra", "CODBAR"},      {31, 70, "Descrição", "DESCRICAOLONGA"},
           {102, 12, "Status", "STATUS"},        {115, 18, "Qtde.", "QUANTIDADE"},
           {134, 18, "Devolv.", "QUANT_DEVOLVIDA"}, {153, 18, "Acerto", "QTD_ACERTADO"},
           {172, 18, "SubTotal", "SUBTOTAL"}});
}

/*
 * Lays out the printed reports of the seller's consignments: two lists that share one layout, and
 * a per-consignment document in an administrative and a seller's form. The lists pass a title and
 * a column table to monta, which builds the bands and keeps pointers to the summary's labels and
 * memos. preencheResumo later writes the totals by status into those memos, so it needs a report
 * built by monta. The document form builds its own bands and binds its dataset in the constructor,
 * with its columns chosen by the kind of document.
 */
#include "sales/consignment/RelConsignadoVendedor.h"

#include "sales/consignment/RelConsignadoVendedorItemAgrupado.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "sales/SalesReportsData.h"

#include <tuple>
#include <vector>

namespace {

// Turns a status letter into the word printed. Surrounding blanks are ignored, so "V " gives
// Vendido, but case counts, and a letter outside the table gives an empty text.
QString statusTexto(const QString &status)
{
    // The words hold accented letters, so they are read as UTF-8, while the plain letters can be
    // read as Latin-1.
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

// Each column is given as left edge, width, heading and field name, on a page 190 wide. The one
// table drives both the heading and the detail band, so a heading cannot drift from its values.
// Calling it also sets the label and memo pointers that are filled in later.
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

    // The height must hold the memos placed below: they start at 24 and are 28 high, which ends
    // exactly at 52.
    Band &resumo = RLReport.addBand(BandType::Summary, 52);
    resumo.line({0, 1, 190, 1});
    const TextStyle rotulo = bold(8);
    const TextStyle valor = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    // Each entry carries the address of a member pointer, so the loop can create the label and
    // store it in the right member. The texts stay empty until the totals are known.
    const std::tuple<double, const char *, Label **> totais[] = {
        {2, "Total de Peças:", &rlTotalPecas},        {7, "Total Venda:", &rlTotal},
        {12, "Total Custo:", &rlTotalPecasCusto},     {2, "Saldo de Peças:", &rlTotalPecasSaldo},
        {7, "Saldo Venda:", &rlTotalSaldo},           {12, "Saldo Custo:", &rlTotalPecasSaldoCusto}};
    int i = 0;
    for (const auto &[y, texto, alvo] : totais) {
        // The first three entries go to the left block and the rest to the right, so their order
        // in the table matters. The fourth, Saldo de Peças, gets x 95 and y 2 and lands beside
        // Total de Peças.
        const double x = i++ < 3 ? 0 : 95;
        resumo.text({x, y, 40, 5}, QString::fromUtf8(texto), rotulo);
        *alvo = &resumo.label({x + 40, y, 40, 5}, QString(), valor);
    }
    // The memos stand edge to edge and act as the columns of a small table: the first covers 0 to
    // 22, the next begins at 22, and the last ends at 190. Changing one width means moving those
    // after it.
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

// Writes one line per row of the dataset into every memo. The memos have no tie to each other but
// the line number, so a value skipped in one would shift the rest of that column against its
// neighbours.
void TfRelConsignadoBase::preencheResumo(ClientDataSet *resumo)
{
    // Cleared before the dataset is tested, so a second call does not append to the first and a
    // closed dataset leaves the table blank instead of showing old figures.
    for (Report::Memo *m : {RLMemoTipo, RLMemoQtd, RLMemoDev, RLMemoAcerto, RLMemoSaldo,
                            RLMemoSubtotal, RLMemoSubTotalCusto, RLMemoVendedor})
        m->Lines.clear();
    if (!resumo->active())
        return;
    // The program's own number forms, as the totals above them: "5,0", "3.750,00".
    auto num = [&](const char *campo, const char *formato) {
        return Format::formatFloat(QString::fromLatin1(formato),
                                   resumo->fieldByName(QString::fromLatin1(campo))->asFloat());
    };
    // Walks the dataset itself, so its cursor stands at the end afterwards.
    for (resumo->first(); !resumo->eof(); resumo->next()) {
        RLMemoTipo->Lines << statusTexto(resumo->fieldByName(QStringLiteral("STATUS"))->asString());
        RLMemoQtd->Lines << num("QUANTIDADE", "0.0");
        RLMemoDev->Lines << num("QUANT_DEVOLVIDA", "0.0");
        RLMemoAcerto->Lines << num("QTD_ACERTADO", "0.0");
        RLMemoSaldo->Lines << num("SALDO", "0.0");
        RLMemoSubtotal->Lines << num("SUBTOTAL", "#,##0.00");
        RLMemoSubTotalCusto->Lines << num("SUBTOTALCUSTO", "#,##0.00");
        RLMemoVendedor->Lines << resumo->fieldByName(QStringLiteral("VENDEDOR"))->asString();
    }
}

// The list line by line, with the consignment and seller repeated on each row. Unlike the document
// form below, it sets no dataset here. The last column ends at 177 + 13 = 190, the full width.
TfRelConsignadoVendedor::TfRelConsignadoVendedor(QObject *owner) : TfRelConsignadoBase(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedor"));
    monta(QStringLiteral("Relatório de Consignado Vendedor"),
          {{0, 14, "ID", "ID_VENDEDORCONSIGNADO"}, {15, 18, "Saída", "DATA_SAIDA"},
           {34, 40, "Vendedor", "VENDEDOR"},       {75, 25, "Cód. Barra", "CODBAR"},
           {101, 45, "Descrição", "DESCRICAOECF"}, {147, 14, "Qtde.", "QUANTIDADE"},
           {162, 14, "Saldo", "xSaldoQtd"},        {177, 13, "Status", "xStatus"}});
}

// Builds the document handed out per consignment. Both forms share the header, the quantity
// columns and the totals; the administrative one adds cost figures, and the seller's one leaves
// them out and adds a line to sign.
TfRelConsignadoVendedor::TfRelConsignadoVendedor(Documento documento, QObject *owner)
    : TfRelConsignadoBase(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelConsignadoVendedor"));
    const bool administrativo = documento == Documento::Administrativo;
    setDataSet(salesReportsData().cdsVendedorConsigRel);
    const TextStyle rotulo = bold(8);
    const TextStyle valor = plain(8);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);

    Band &titulo = RLReport.addBand(BandType::Title, 9);
    titulo.text({0, 1, 190, 6},
                administrativo
                    ? QStringLiteral("Pré Venda / Consignado Vendedor -- (Relatório Administrativo )")
                    : QStringLiteral("Pré Venda / Consignado Vendedor -- ( Não é um Documento Fiscal )"),
                bold(11, Qt::AlignCenter));
    // The consignment's own data, from its first line.
    Band &dados = RLReport.addBand(BandType::GroupHeader, 12, QStringLiteral("ID_VENDEDORCONSIGNADO"));
    // Each entry is left edge, label width, value width, label and field. The value starts where
    // the label ends: Data is at 32 with a label 11 wide, so its value is printed from 43 to 65.
    const std::tuple<double, double, double, const char *, const char *> campos[] = {
        {0, 12, 18, "Nº :", "ID_VENDEDORCONSIGNADO"}, {32, 11, 22, "Data :", "DATA_SAIDA"},
        {67, 11, 18, "Hora :", "HORA_SAIDA"},         {98, 18, 54, "Vendedor :", "VENDEDOR"},
        {172, 13, 5, "Fechado :", "xFechado"}};
    for (const auto &[x, wr, wv, texto, campo] : campos) {
        dados.text({x, 0.5, wr, 5}, QString::fromUtf8(texto), rotulo);
        dados.field({x + wr, 0.5, wv, 5}, QString::fromLatin1(campo), valor);
    }
    using Coluna = std::tuple<double, double, const char *, const char *, bool>;
    // The last member of each entry asks for right alignment, used for figures in both heading and
    // detail. The cost columns PRECOCUSTO and xSubTotalCusto appear only in the administrative
    // set, and the seller's set spends that width on wider columns. Both sets end at 190.
    const std::vector<Coluna> colunas =
        administrativo
            ? std::vector<Coluna>{{0, 22, "Cód. Barra", "CODBAR", false},
                                  {23, 38, "Descrição", "DESCRICAOLONGA", false},
                                  {62, 10, "Qtde.", "xQuantidade", true},
                                  {73, 10, "Devolv.", "xQtdDevolvida", true},
                                  {84, 10, "Acerto", "xQtdAcerto", true},
                                  {95, 10, "Saldo", "xSaldoQtd", true},
                                  {106, 14, "Preço", "PRECO", true},
                                  {121, 14, "Custo", "PRECOCUSTO", true},
                                  {136, 17, "SubTot. Saldo", "xSubTotal", true},
                                  {154, 17, "SubTot. Custo", "xSubTotalCusto", true},
                                  {172, 18, "Situação", "xStatus", false}}
            : std::vector<Coluna>{{0, 24, "Cód. Barra", "CODBAR", false},
                                  {25, 55, "Descrição", "DESCRICAOLONGA", false},
                                  {81, 11, "Qtde.", "xQuantidade", true},
                                  {93, 11, "Devolv.", "xQtdDevolvida", true},
                                  {105, 11, "Acerto", "xQtdAcerto", true},
                                  {117, 11, "Saldo", "xSaldoQtd", true},
                                  {129, 16, "Preço", "PRECO", true},
                                  {146, 18, "SubTotal Saldo", "xSubTotal", true},
                                  {166, 24, "Situação", "xStatus", false}};
    // The column headings sit under this line in the group header itself, so they are printed
    // again with each consignment.
    dados.line({0, 6, 190, 6});
    for (const auto &[x, w, texto, campo, direita] : colunas)
        dados.text({x, 6.5, w, 5}, QString::fromUtf8(texto), direita ? bold(7, Qt::AlignRight | Qt::AlignVCenter) : bold(7));
    Band &linha = RLReport.addBand(BandType::Detail, 4.5);
    for (const auto &[x, w, texto, campo, direita] : colunas)
        linha.field({x, 0, w, 4.5}, QString::fromLatin1(campo), direita ? numero : plain(7));

    // The seller's form needs the extra height for its signature line, which runs from 30 to 35
    // and would not fit in 34.
    Band &resumo = RLReport.addBand(BandType::Summary, administrativo ? 34 : 40);
    resumo.line({0, 0.5, 190, 0.5});
    // Only the piece counts are added up under their columns. They are found by field name: the
    // prefix xQ covers taken, returned and settled, and xSaldoQtd is named apart because it does
    // not share the prefix. A renamed field would silently lose its sum.
    for (const auto &[x, w, texto, campo, direita] : colunas) {
        const QString c = QString::fromLatin1(campo);
        if (c.startsWith(QLatin1String("xQ")) || c == QLatin1String("xSaldoQtd"))
            resumo.sum({x, 1, w, 4.5}, c, QStringLiteral("0.0"), numero);
    }
    // These labels are created empty and kept in the members inherited from the base, to be filled
    // with the totals from outside this constructor.
    const std::tuple<double, double, const char *, Label **> totais[] = {
        {0, 7, "Total :", &rlTotal},              {95, 7, "Total Peças :", &rlTotalPecas},
        {0, 12, "Total Saldo :", &rlTotalSaldo}, {95, 12, "Total Peças Saldo :", &rlTotalPecasSaldo}};
    for (const auto &[x, y, texto, alvo] : totais) {
        resumo.text({x, y, 35, 5}, QString::fromUtf8(texto), rotulo);
        *alvo = &resumo.label({x + 35, y, 40, 5}, QString(), valor);
    }
    // The cost totals are summed by the band from the dataset's own fields, so they need no label
    // to be filled, and they are never placed on the seller's form.
    if (administrativo) {
        resumo.text({0, 17, 35, 5}, QStringLiteral("Total Custo :"), rotulo);
        resumo.sum({35, 17, 40, 5}, QStringLiteral("xSubTotalCusto"), QStringLiteral("#,##0.00"), valor);
        resumo.text({95, 17, 35, 5}, QStringLiteral("Total Custo Saldo :"), rotulo);
        resumo.sum({130, 17, 40, 5}, QStringLiteral("xSubTotalCustoSaldo"), QStringLiteral("#,##0.00"), valor);
    } else {
        resumo.text({0, 30, 190, 5}, QStringLiteral("Assinatura Vendedor :__________________________"), rotulo);
    }
}

// Uses the shared layout without consignment number, date or seller among its columns. Status is
// taken from the field STATUS, where the line-by-line list prints xStatus.
TfRelConsignadoVendedorItemAgrupado::TfRelConsignadoVendedorItemAgrupado(QObject *owner)
    : TfRelConsignadoBase(owner)
{
    setObjectName(QStringLiteral("fRelConsignadoVendedorItemAgrupado"));
    monta(QStringLiteral("Relatório de Consignado Vendedor - Agrupado"),
          {{0, 30, "Cód. Barra", "CODBAR"},      {31, 70, "Descrição", "DESCRICAOLONGA"},
           {102, 12, "Status", "STATUS"},        {115, 18, "Qtde.", "QUANTIDADE"},
           {134, 18, "Devolv.", "QUANT_DEVOLVIDA"}, {153, 18, "Acerto", "QTD_ACERTADO"},
           {172, 18, "SubTotal", "SUBTOTAL"}});
}

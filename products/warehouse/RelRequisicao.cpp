/*
 * Lays out three printed lists of requisition items once, in the constructor, and later hands one
 * of them to the preview. Each column table passes through colunas, which turns a Coluna into a
 * caption and an expression evaluated against the current row. The checking list groups by
 * ID_REQUISICAO, while the two picking lists group by ENDERECO. setDataSet keeps all the
 * definitions on the same rows, so it belongs before PreviewModal.
 */
#include "products/warehouse/RelRequisicao.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"

using namespace Report;

namespace {

// Printable width shared by the titles and rules. The column tables below must end within it: the
// last column of the checking list starts at 157 and is 33 wide, which gives exactly 190.
constexpr double kLargura = 190;

// The separator is added even when one of the two parts is empty.
QString loteSublote(const Context &c)
{
    return c.text(QStringLiteral("NR_ARMAZ_LOTE")) + QStringLiteral(" - ")
           + c.text(QStringLiteral("NR_ARMAZ_SUBLOTE"));
}

// Formats the raw value rather than the field's text, so four decimals are shown whatever display
// format the field has. A null quantity converts to 0.
QString quantidade(const Context &c)
{
    return Format::formatFloat(QStringLiteral("#,##0.0000"),
                               c.value(QStringLiteral("QTD_REQUISICAO_ITEM")).toDouble());
}

// x and largura use the same unit as kLargura. The alignment comes last and has a default, so
// left-aligned columns can leave it out of their initializer.
struct Coluna
{
    double x, largura;
    const char *titulo;
    std::function<QString(const Context &)> valor;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

// The name is turned into a QString that the returned function holds by value, so it stays usable
// after this call has ended.
std::function<QString(const Context &)> campo(const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    return [n](const Context &c) { return c.text(n); };
}

// Column captions under a rule, and one line per item.
void colunas(Definition &def, const std::vector<Coluna> &cols)
{
    // Captions take up 0.5 to 5.5 of the band and the rule sits at 5.8, just inside its height of
    // 6.
    Band &cab = def.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : cols)
        cab.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(8, c.alinhamento));
    cab.line({0, 5.8, kLargura, 5.8});
    Band &det = def.addBand(BandType::Detail, 5);
    for (const Coluna &c : cols)
        det.expression({c.x, 0, c.largura, 5}, c.valor, plain(8, c.alinhamento));
}

// The count is taken inside the expression because the layout is built before setDataSet supplies
// any rows. It covers the whole data set, not one group, and is 0 without a data set.
void totalItens(Definition &def)
{
    Band &resumo = def.addBand(BandType::Summary, 8);
    resumo.line({0, 1, kLargura, 1});
    resumo.expression(
        {0, 2, kLargura, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de Itens : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
}

const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

TfrmRelRequisicao::TfrmRelRequisicao(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("frmRelRequisicao"));

    // --- the requisition for checking -----------------------------------------------------
    adicionarTituloListagem(
        QStringLiteral("Requisição de Material - Listagem Simples Conferência"));
    // Three lines of height 5 start at 1, 6 and 11, so they end at 16 within the band's 17.
    Band &req = RLReport.addBand(BandType::GroupHeader, 17, QStringLiteral("ID_REQUISICAO"));
    req.text({0, 1, 28, 5}, QStringLiteral("Requisição:"), bold(8));
    req.field({28, 1, 25, 5}, QStringLiteral("ID_REQUISICAO"), bold(9));
    req.text({55, 1, 25, 5}, QStringLiteral("Data:"), bold(8));
    req.field({80, 1, 25, 5}, QStringLiteral("DATA_CADASTRO"), plain(8));
    req.text({110, 1, 30, 5}, QStringLiteral("Retirada:"), bold(8));
    // The first five characters of the time drop the seconds: 14:35:20 prints as 14:35.
    req.expression(
        {140, 1, 50, 5},
        [](const Context &c) {
            return c.text(QStringLiteral("DATA_RETIRADA")) + QStringLiteral(" ")
                   + c.text(QStringLiteral("HORA_RETIRADA")).left(5);
        },
        plain(8));
    req.text({0, 6, 28, 5}, QStringLiteral("Requisitante:"), bold(8));
    req.field({28, 6, 77, 5}, QStringLiteral("NOME_COLABORADOR"), plain(8));
    req.text({110, 6, 30, 5}, QStringLiteral("Setor:"), bold(8));
    req.field({140, 6, 50, 5}, QStringLiteral("CENTROCUSTO"), plain(8));
    req.text({0, 11, 28, 5}, QStringLiteral("Observação:"), bold(8));
    req.field({28, 11, 162, 5}, QStringLiteral("OBSERVACAO_1"), plain(8));
    colunas(RLReport, {
                          {0, 14, "Item", campo("ID")},
                          {15, 70, "Produto", campo("DESCRICAOLONGA")},
                          {86, 36, "Endereço", campo("ENDERECO")},
                          {123, 20, "Lote", loteSublote},
                          {144, 12, "Unid.", campo("UNIDADEROMANEIO")},
                          {157, 33, "Quantidade", quantidade, kDireita},
                      });
    totalItens(RLReport);

    // --- the picking list grouped by address ----------------------------------------------
    for (Definition *d : {&RLReport2, &RLReport3}) {
        // Taken from RLReport, so its title and margins have to be settled before this loop.
        d->title = RLReport.title;
        d->margins = RLReport.margins;
        adicionarCabecalho(*d, kLargura);
        adicionarRodape(*d, kLargura, &rlSistema);
    }
    Band &t2 = RLReport2.addBand(BandType::Title, 14);
    // The pointers are kept so the caption and the period, which starts empty, can be changed
    // after construction. They refer to elements of RLReport2.
    RLLabelTitulo2
        = &t2.label({0, 1, kLargura, 7}, QStringLiteral("Separação Consolidada Por Endereço"),
                    bold(12, Qt::AlignCenter));
    RLLabelPeriodo2 = &t2.label({0, 8, kLargura, 5}, {}, plain(8, Qt::AlignCenter));
    Band &t3 = RLReport3.addBand(BandType::Title, 10);
    t3.text({0, 1, kLargura, 7}, QStringLiteral("Separação NÃO Consolidada Todas Requisições"),
            bold(12, Qt::AlignCenter));
    for (Definition *d : {&RLReport2, &RLReport3}) {
        Band &g = d->addBand(BandType::GroupHeader, 7, QStringLiteral("ENDERECO"));
        g.text({0, 1.5, 22, 5}, QStringLiteral("Endereço:"), bold(9));
        g.field({22, 1.5, 168, 5}, QStringLiteral("ENDERECO"), bold(9));
    }
    colunas(RLReport2, {
                           {4, 100, "Produto", campo("DESCRICAOLONGA")},
                           {105, 15, "Unid.", campo("UNIDADEROMANEIO")},
                           {121, 30, "Quantidade", quantidade, kDireita},
                           {155, 17, "Lote", campo("NR_ARMAZ_LOTE")},
                           {173, 17, "Sub Lote", campo("NR_ARMAZ_SUBLOTE")},
                       });
    // One address can hold items of several requisitions here, so each line names its own; the
    // product column shrinks from 100 to 85 to make room.
    colunas(RLReport3, {
                           {4, 18, "Requisição", campo("ID_REQUISICAO")},
                           {23, 85, "Produto", campo("DESCRICAOLONGA")},
                           {109, 13, "Unid.", campo("UNIDADEROMANEIO")},
                           {123, 28, "Quantidade", quantidade, kDireita},
                           {155, 17, "Lote", campo("NR_ARMAZ_LOTE")},
                           {173, 17, "Sub Lote", campo("NR_ARMAZ_SUBLOTE")},
                       });
    totalItens(RLReport2);
    totalItens(RLReport3);
}

void TfrmRelRequisicao::setDataSet(ClientDataSet *dataSet)
{
    TfFormBaseRelatorio::setDataSet(dataSet);
    RLReport2.dataSet = dataSet;
    RLReport3.dataSet = dataSet;
}

// Listagem leaves the switch and reaches the final return. The result is a reference to the member
// itself, so changes made through it last into later previews.
Definition &TfrmRelRequisicao::relatorio(Layout layout)
{
    switch (layout) {
    case Layout::Separacao:
        return RLReport2;
    case Layout::SeparacaoTodas:
        return RLReport3;
    case Layout::Listagem:
        break;
    }
    return RLReport;
}

void TfrmRelRequisicao::PreviewModal(Layout layout, QWidget *parent)
{
    previewReport(relatorio(layout), parent);
}

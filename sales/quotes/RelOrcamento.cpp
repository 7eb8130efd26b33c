/*
 * Lays out a sales quote in three printed forms and previews the one asked for. The constructor
 * builds them all through one routine, montar, whose two flags decide whether cost columns and
 * rate columns go in, and which hands back the payments memo of each form. Visualizar then fills
 * the memo of the chosen form, moves the cursor to the first row and opens the preview. The forms
 * read the same data set and so share its cursor; its rows have to be in place before Visualizar
 * is called.
 */
#include "sales/quotes/RelOrcamento.h"

#include "core/ReportBands.h"
#include "platform/report/ReportPreview.h"
#include "sales/SalesReportsData.h"

TfRelOrcamento::TfRelOrcamento(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamento"));
    setDataSet(salesReportsData().cdsRelOrcamentoItem);
    // The two extra footers take the address of a string, so these copies are members that outlive
    // the constructor. They hold rlSistema as it stands here; a later change to it does not reach
    // them.
    rlSistema1 = rlSistema;
    rlSistema2 = rlSistema;
    const QString titulo = QStringLiteral("Orçamento de Venda -- ( Não é um Documento Fiscal )");
    montar(RLReport, titulo, false, true, RLMemoPagamentos);
    // The two extra definitions are given their data set, title and page heading by hand. A
    // further layout would need the same, plus its own footer and an entry in both arrays of
    // Visualizar.
    for (Report::Definition *d : {&RLReportAdmin, &RLRelOrcCli}) {
        d->dataSet = salesReportsData().cdsRelOrcamentoItem;
        d->title = RLReport.title;
        adicionarCabecalho(*d, 190);
    }
    montar(RLReportAdmin,
           QStringLiteral("Análise Administrativa do Orçamento de Venda -- ( Não é um Documento Fiscal )"), true,
           true, RLMemoPagamentosAdm);
    // The customer's copy keeps the commercial title but turns both flags off, so neither costs
    // nor item rates reach it. A new cost column in montar must stay under admin, or it would show
    // up here.
    montar(RLRelOrcCli, titulo, false, false, rlPagtosMascara);
    adicionarRodape(RLReportAdmin, 190, &rlSistema1);
    adicionarRodape(RLRelOrcCli, 190, &rlSistema2);
}

// Only adds to rel and clears nothing, so it runs once per definition; a second call would add the
// bands again. memo is a reference to the caller's pointer and is left pointing at the memo in the
// summary band, which is how Visualizar can fill it later.
void TfRelOrcamento::montar(Report::Definition &rel, const QString &titulo, bool admin, bool comTaxas,
                            Report::Memo *&memo)
{
    using namespace Report;
    const TextStyle texto = plain(8);
    const TextStyle negrito = bold(8);
    const TextStyle numero = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    Band &cab = rel.addBand(BandType::ColumnHeader, 38);
    cab.text({0, 0, 190, 6}, titulo, bold(11, Qt::AlignCenter));
    cab.text({0, 7, 30, 5}, QStringLiteral("Orçamento Nº :"), negrito);
    cab.field({30, 7, 20, 5}, QStringLiteral("ID"), texto);
    cab.text({52, 7, 12, 5}, QStringLiteral("Data :"), negrito);
    cab.field({64, 7, 22, 5}, QStringLiteral("DATA"), texto);
    cab.text({88, 7, 12, 5}, QStringLiteral("Hora :"), negrito);
    cab.field({100, 7, 20, 5}, QStringLiteral("HORA"), texto);
    cab.text({122, 7, 16, 5}, QStringLiteral("Status -"), negrito);
    cab.field({138, 7, 52, 5}, QStringLiteral("xFechado"), texto);
    cab.text({0, 12, 18, 5}, QStringLiteral("Cliente :"), negrito);
    cab.field({18, 12, 14, 5}, QStringLiteral("ID_CLIENTE"), texto);
    cab.field({32, 12, 80, 5}, QStringLiteral("NOMECLIENTE"), texto);
    cab.text({114, 12, 10, 5}, QStringLiteral("CPF :"), negrito);
    cab.field({124, 12, 28, 5}, QStringLiteral("CPF"), texto);
    cab.text({152, 12, 12, 5}, QStringLiteral("CNPJ :"), negrito);
    cab.field({164, 12, 26, 5}, QStringLiteral("CNPJ"), texto);
    cab.text({0, 17, 30, 5}, QStringLiteral("Forma Pagto. :"), negrito);
    cab.field({30, 17, 50, 5}, QStringLiteral("FORMADEPAGAMENTO"), texto);
    cab.text({82, 17, 14, 5}, QStringLiteral("Desc. :"), negrito);
    cab.field({96, 17, 14, 5}, QStringLiteral("DESCONTOFP"), texto);
    cab.text({112, 17, 16, 5}, QStringLiteral("Acrésc. :"), negrito);
    cab.field({128, 17, 14, 5}, QStringLiteral("ACRESCIMOFP"), texto);
    if (admin) {
        cab.text({144, 17, 14, 5}, QStringLiteral("ICMS :"), negrito);
        cab.field({158, 17, 20, 5}, QStringLiteral("ICMS_APLICADA"), texto);
    }
    cab.text({0, 22, 14, 5}, QStringLiteral("CFOP :"), negrito);
    cab.field({14, 22, 16, 5}, QStringLiteral("ID_CFOP"), texto);
    cab.field({30, 22, 90, 5}, QStringLiteral("DESCRICAOCFOP"), texto);
    cab.text({122, 22, 28, 5}, QStringLiteral("Nº da Cotação :"), negrito);
    cab.field({150, 22, 40, 5}, QStringLiteral("NUM_COTACAO"), texto);
    cab.line({0, 29, 190, 29});
    // The line columns: the administrative layout adds costs, margin and mark-up; the
    // customer's copy drops the rates.
    struct Coluna
    {
        double x, w;
        const char *titulo, *campo, *formato;
        bool direita;
    };
    // The description takes up the room that the extra columns leave: it ends at 31 + 42 = 73 in
    // the administrative form and at 31 + 62 = 93 in the others. The start of x below is that end
    // plus a gap of 1, so the two must change together.
    std::vector<Coluna> colunas = {{0, 30, "Cód.Barra", "CODBAR", "", false},
                                   {31, admin ? 42.0 : 62.0, "Descrição", "DESCRICAOECF", "", false}};
    double x = admin ? 74 : 94;
    // Captures x by reference and moves it past each column, so the order of the calls is the
    // order on paper. In the commercial form the columns start at 94, 109, 128, 142 and 156, and
    // the last one, 18 wide, ends at 174.
    auto add = [&](double w, const char *t, const char *c, const char *f) {
        colunas.push_back({x, w, t, c, f, true});
        x += w + 1;
    };
    add(14, "Quantidade", "QUANTIDADE", "0");
    add(18, "Preço Unitário", "PRECO", "#,##0.00");
    if (comTaxas) {
        add(13, "Taxa Acresc.", "TAXAACRESCIMO_1", "0.00");
        add(13, "Taxa Desc.", "TAXADESCONTO_1", "0.00");
    }
    if (admin) {
        add(14, "Pr.Custo", "PRECOCUSTO", "#,##0.00");
        add(16, "Sub-Total Custo", "xTotalPrCusto", "#,##0.00");
        add(10, "Margem", "xMargemVendida", "0.00");
        add(10, "Markup", "xMarkup", "0.00");
    }
    add(admin ? 14 : 18, "Sub-Total", "xSubTotal", "#,##0.00");
    Band &titulos = rel.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = rel.addBand(BandType::Detail, 5);
    // One table drives both bands, so a caption and its value share position and width. titulos is
    // still written to after detalhe was added, which relies on addBand leaving earlier bands
    // where they are.
    for (const Coluna &c : colunas) {
        titulos.text({c.x, 0.5, c.w, 5}, QString::fromUtf8(c.titulo), bold(7, c.direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        detalhe.field({c.x, 0, c.w, 5}, QString::fromLatin1(c.campo), c.direita ? numero : texto,
                      QString::fromLatin1(c.formato));
    }
    titulos.line({0, 5.8, 190, 5.8});

    Band &resumo = rel.addBand(BandType::Summary, 62);
    resumo.line({0, 1, 190, 1});
    const TextStyle total = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    resumo.text({100, 2, 40, 5}, QStringLiteral("Quant.Peças"), negrito);
    resumo.sum({140, 2, 50, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0"), total);
    if (comTaxas) {
        // The quote's totals are plain fields because every item row carries the same value; a sum
        // would count it once per item. Quantity and cost belong to the item, so those two are
        // summed.
        resumo.text({100, 7, 40, 5}, QStringLiteral("Total Bruto"), negrito);
        resumo.field({140, 7, 50, 5}, QStringLiteral("TOTALBRUTO"), total, QStringLiteral("#,##0.00"));
        resumo.text({100, 12, 40, 5}, QStringLiteral("Taxa Acréscimo"), negrito);
        resumo.field({140, 12, 50, 5}, QStringLiteral("TAXAACRESCIMO"), total, QStringLiteral("0.00"));
        resumo.text({100, 17, 40, 5}, QStringLiteral("Taxa Desconto"), negrito);
        resumo.field({140, 17, 50, 5}, QStringLiteral("TAXADESCONTO"), total, QStringLiteral("0.00"));
        resumo.text({100, 22, 40, 5}, QStringLiteral("Total Líquido"), negrito);
    } else {
        resumo.text({100, 22, 40, 5}, QStringLiteral("Total Orçamento"), negrito);
    }
    // One value serves both captions, Total Líquido and Total Orçamento, which stand at the same
    // height. Without rates the three rows above it stay blank.
    resumo.field({140, 22, 50, 5}, QStringLiteral("TOTALLIQUIDO"), total, QStringLiteral("#,##0.00"));
    resumo.text({100, 27, 40, 5}, QStringLiteral("Troco"), negrito);
    resumo.field({140, 27, 50, 5}, QStringLiteral("TROCO"), total, QStringLiteral("#,##0.00"));
    if (admin) {
        resumo.text({100, 32, 40, 5}, QStringLiteral("Total Custo"), negrito);
        resumo.sum({140, 32, 50, 5}, QStringLiteral("xTotalPrCusto"), QStringLiteral("#,##0.00"), total);
    }
    // Ends at 95, left of the totals that begin at 100, and at height 38, above the signature line
    // at 44. It has no text until Visualizar sets its lines.
    memo = &resumo.memo({0, 2, 95, 36}, plain(8));
    resumo.text({0, 44, 190, 5},
                QStringLiteral("Confirmação Cliente Assinatura : _________________________________"), texto);
    resumo.text({0, 50, 12, 5}, QStringLiteral("CPF :"), negrito);
    resumo.field({12, 50, 30, 5}, QStringLiteral("CPF"), texto);
    resumo.field({44, 50, 100, 5}, QStringLiteral("NOMECLIENTE"), texto);
}

void TfRelOrcamento::Visualizar(int layout, const QStringList &pagamentos, QWidget *parent)
{
    // Both arrays are indexed by layout and must keep the same order, or the payments would land
    // in the memo of another form.
    Report::Memo *memos[] = {RLMemoPagamentos, RLMemoPagamentosAdm, rlPagtosMascara};
    const Report::Definition *relatorios[] = {&RLReport, &RLReportAdmin, &RLRelOrcCli};
    // Guards the array access below: -1 or 3, for example, returns here without a preview.
    if (layout < 0 || layout > 2)
        return;
    // Replaces the lines of the chosen memo only; the other two keep what an earlier call gave
    // them.
    memos[layout]->Lines = pagamentos;
    // The cursor may have been left anywhere by an earlier pass over the shared data set.
    dsRel()->first();
    if (layout == 0)
        PreviewModal(parent);
    else
        previewReport(*relatorios[layout], parent);
}

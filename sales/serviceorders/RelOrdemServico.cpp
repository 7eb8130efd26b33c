/*
 * Prints one service order in one of five layouts that share the rows of cdsRelOSItem, where each
 * row is a line of the order and repeats the order's own columns. The constructor builds the five
 * layouts at once from a few local helpers, without reading any order. ImprimirDaTela is the entry
 * from the screen: it finds the order, loads its rows, asks for the layout, then calls
 * PreencherPagamentos and Visualizar in that order, because Visualizar copies memo text the former
 * wrote. Figures that no field holds are worked out in the beforePrint hooks.
 */
#include "sales/serviceorders/RelOrdemServico.h"

#include "core/ParamRelDinamico.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/SalesReportsData.h"
#include "sales/SalesData.h"
#include "sales/serviceorders/CadOrdemServico.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QTabWidget>

#include <cmath>

using namespace Report;

namespace {

const QString kTituloComercial = QStringLiteral("Ordem de Serviço -- ( Não é um Documento Fiscal )");

// One column of the lines' table. The position is not stored, since it follows from the widths of
// the columns before it; an empty formato means no number format is given.
struct Coluna
{
    double w;
    const char *titulo, *campo, *formato;
    bool direita;
};

} // namespace

namespace {

// The company block with its captions, read from the report base's company record.
void blocoEmpresa(Band &b, ClientDataSet *empresa, double x, double largura, bool recibo, bool duasVias)
{
    const TextStyle r = bold(7);
    const TextStyle t = plain(7);
    // Returns a getter rather than a text, so the company record is read when the report evaluates
    // the expression, not while the layout is built. A missing, closed or empty dataset, or an
    // unknown field, gives an empty text. The name is captured as a bare pointer, which holds
    // because the callers pass string literals.
    auto campoEmpresa = [empresa](const char *nome) {
        return [empresa, nome](const Context &) {
            if (!empresa || !empresa->active() || empresa->isEmpty())
                return QString();
            Field *f = empresa->findField(QString::fromLatin1(nome));
            return f ? f->asString().trimmed() : QString();
        };
    };
    // The block is split into two halves. With a width of 190 each half is 95: the left value
    // starts at 24, is 95 - 26 = 69 wide and ends at 93, which leaves 2 before the right half's
    // captions.
    const double meia = largura / 2;
    struct Item
    {
        const char *rotulo, *campo;
    };
    // The two-copy receipt differs only in the spacing before the colon of some captions; the
    // fields are the same.
    const Item esquerda[] = {{duasVias ? "Razão Social:" : "Razão Social :", "RAZAOSOCIAL"},
                             {duasVias ? "Nome Fantasia:" : "Nome Fantasia :", "NOMEFANTASIA"},
                             {"CNPJ :", "CNPJ"},
                             {"I.E. :", "INSCRICAO_ESTADUAL"}};
    const Item direita[] = {{"Cidade:", "lookupMunicipio"},
                            {"UF :", "UF"},
                            {"CEP :", "CEP"},
                            {duasVias ? "Telefone:" : "Telefone :", "FONE1"},
                            {duasVias ? "Celular:" : "Celular :", "CELULAR1"},
                            {"e-mail:", "EMAIL1"}};
    double y = 0;
    for (const Item &i : esquerda) {
        b.text({x, y, 24, 4}, QString::fromUtf8(i.rotulo), r);
        b.expression({x + 24, y, meia - 26, 4}, campoEmpresa(i.campo), t);
        y += 4;
    }
    // The municipal registration takes the fifth row on the left, at y = 16. The right side has
    // six rows and ends at 24 either way, so the titles the callers place at y = 25 clear the
    // block with or without it.
    if (recibo) {
        b.text({x, y, 24, 4}, QStringLiteral("I.M. :"), r);
        b.expression({x + 24, y, meia - 26, 4}, campoEmpresa("INSCRICAO_MUNICIPAL"), t);
    }
    y = 0;
    for (const Item &i : direita) {
        b.text({x + meia, y, 18, 4}, QString::fromUtf8(i.rotulo), r);
        b.expression({x + meia + 18, y, meia - 18, 4}, campoEmpresa(i.campo), t);
        y += 4;
    }
}

} // namespace

TfRelOrdemServico::TfRelOrdemServico(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrdemServico"));
    setDataSet(salesReportsData().cdsRelOSItem);
    ClientDataSet *ds = salesReportsData().cdsRelOSItem;
    rlSistema2 = rlSistema3 = rlSistema4 = rlSistema5 = rlSistema;
    const TextStyle texto = plain(8);
    const TextStyle negrito = bold(8);
    const TextStyle numero = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle total = bold(8, Qt::AlignRight | Qt::AlignVCenter);

    // The order's head: number, date, customer, condition; with or without address and the
    // administrative extras.
    auto cabecalhoOS = [&](Band &cab, double y, double largura, bool endereco, bool admin, bool recibo) {
        // Draws from y downwards and returns where the band should end, which the caller stores as
        // its height. From y = 0 the commercial head returns 46, the administrative one without
        // address 36, and the receipt 26, as it stops after the phone row. A row added here moves
        // everything below it, but the two-copy receipt has its own head and does not follow.
        cab.text({0, y, 18, 5}, QStringLiteral("Numero :"), negrito);
        cab.field({18, y, 20, 5}, QStringLiteral("ID"), texto);
        cab.text({40, y, 12, 5}, QStringLiteral("Data :"), negrito);
        cab.field({52, y, 22, 5}, QStringLiteral("DATA"), texto);
        cab.text({76, y, 14, 5}, recibo ? QStringLiteral("Hora :") : QStringLiteral("Horas :"), negrito);
        cab.field({90, y, 20, 5}, QStringLiteral("HORA"), texto);
        if (!recibo) {
            cab.text({112, y, 16, 5}, QStringLiteral("Status -"), negrito);
            cab.field({128, y, 50, 5}, QStringLiteral("xFechado"), texto);
        }
        y += 5;
        cab.text({0, y, 18, 5}, QStringLiteral("Cliente :"), negrito);
        cab.field({18, y, 14, 5}, QStringLiteral("ID_CLIENTE"), texto);
        cab.field({32, y, 70, 5}, QStringLiteral("NOMECLIENTE"), texto);
        cab.text({104, y, 10, 5}, QStringLiteral("CPF :"), negrito);
        cab.field({114, y, 30, 5}, QStringLiteral("CPF"), texto);
        cab.text({146, y, 12, 5}, QStringLiteral("CNPJ :"), negrito);
        cab.field({158, y, largura - 158, 5}, QStringLiteral("CNPJ"), texto);
        y += 5;
        if (!recibo) {
            cab.text({0, y, 14, 5}, QStringLiteral("Razão:"), negrito);
            cab.field({14, y, 88, 5}, QStringLiteral("RAZAO"), texto);
        } else {
            cab.text({0, y, 10, 5}, QStringLiteral("IE:"), negrito);
            cab.field({10, y, 40, 5}, QStringLiteral("IE"), texto);
        }
        if (endereco) {
            y += 5;
            cab.text({0, y, 18, 5}, QStringLiteral("Endereço:"), negrito);
            cab.field({18, y, 70, 5}, QStringLiteral("ENDERECO"), texto);
            cab.text({90, y, 6, 5}, QStringLiteral("Nº"), negrito);
            cab.field({96, y, 14, 5}, QStringLiteral("ENDERECONUM"), texto);
            cab.field({112, y, largura - 112, 5}, QStringLiteral("COMPLEMENTO"), texto);
            y += 5;
            cab.text({0, y, 14, 5}, QStringLiteral("Cidade:"), negrito);
            cab.field({14, y, 60, 5}, QStringLiteral("CIDADE"), texto);
            cab.text({76, y, 8, 5}, QStringLiteral("UF:"), negrito);
            cab.field({84, y, 10, 5}, QStringLiteral("UF"), texto);
            cab.text({96, y, 10, 5}, QStringLiteral("CEP:"), negrito);
            cab.field({106, y, 24, 5}, QStringLiteral("CEP"), texto);
        }
        // The phone shares the last row drawn so far: the city row when there is an address,
        // otherwise the row of the company name. It is measured from the right edge, so it follows
        // the page width.
        cab.text({largura - 70, y, 12, 5}, QStringLiteral("Fone:"), negrito);
        cab.expression({largura - 58, y, 58, 5},
                       [](const Context &c) {
                           return c.text(QStringLiteral("FONECLIENTE1")).trimmed() + QStringLiteral("  ")
                                  + c.text(QStringLiteral("CELULARCLIENTE1")).trimmed();
                       },
                       texto);
        // A receipt leaves out payment condition, CFOP, seller and the note; its caller adds the
        // note itself below the returned height.
        if (recibo)
            return y + 6;
        y += 5;
        cab.text({0, y, 36, 5}, admin ? QStringLiteral("Forma de Pagamento :") : QStringLiteral("Forma Pagamento :"),
                 negrito);
        cab.field({36, y, 10, 5}, QStringLiteral("ID_FORMAPAGAMENTO"), texto);
        cab.field({46, y, 50, 5}, QStringLiteral("FORMADEPAGAMENTO"), texto);
        cab.text({98, y, 18, 5}, QStringLiteral("Desconto :"), negrito);
        cab.field({116, y, 18, 5}, QStringLiteral("DESCONTOFP"), texto, QStringLiteral("0.00 %"));
        cab.text({136, y, 18, 5}, QStringLiteral("Acréscimo :"), negrito);
        cab.field({154, y, 18, 5}, QStringLiteral("ACRESCIMOFP"), texto, QStringLiteral("0.00 %"));
        y += 5;
        cab.text({0, y, 12, 5}, QStringLiteral("CFOP :"), negrito);
        cab.field({12, y, 14, 5}, QStringLiteral("ID_CFOP"), texto);
        cab.field({26, y, 70, 5}, QStringLiteral("DESCRICAOCFOP"), texto);
        cab.text({98, y, 26, 5}, QStringLiteral("Nº Orçamento :"), negrito);
        cab.field({124, y, 18, 5}, QStringLiteral("NUM_ORCAMENTO"), texto);
        if (admin) {
            cab.text({144, y, 18, 5}, QStringLiteral("Comissão :"), negrito);
            cab.field({162, y, 14, 5}, QStringLiteral("COMISSAO"), texto);
        }
        y += 5;
        cab.text({0, y, 18, 5}, QStringLiteral("Vendedor :"), negrito);
        cab.field({18, y, 80, 5}, QStringLiteral("NOMEVENDEDOR"), texto);
        y += 5;
        cab.field({0, y, largura, 5}, QStringLiteral("OBS_OS"), texto);
        return y + 6;
    };

    // Column captions and the line with its service description under it.
    // The captions go under the order's head, in its band.
    auto linhas = [&](Definition &rel, const std::vector<Coluna> &colunas, double largura, double x0 = 0) {
        // The captions go into whatever band was added last, so this must run right after the
        // group header is added and its height set. It starts at that height and adds 7: a head of
        // 46 becomes 53. Setting the height afterwards would drop the room for the captions. The
        // list holds pointers to bands, so this reference stays good when the detail band is
        // added.
        Band &titulos = *rel.bands.back();
        const double y = titulos.height;
        titulos.height += 7;
        // The height of 9 is two rows of 4.5: the columns above, the service description below.
        Band &detalhe = rel.addBand(BandType::Detail, 9);
        double x = x0;
        for (const Coluna &c : colunas) {
            const Qt::Alignment a = c.direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
            titulos.text({x, y + 1, c.w, 5}, QString::fromUtf8(c.titulo), bold(7, a));
            detalhe.field({x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), c.direita ? numero : texto,
                          QString::fromLatin1(c.formato));
            // The gap of 1 counts towards the page width. Model 1 has widths summing to 184 plus 6
            // gaps, exactly 190, so widening a column there needs another one narrowed.
            x += c.w + 1;
        }
        titulos.line({x0, y + 6.5, x0 + largura, y + 6.5});
        detalhe.field({x0 + 4, 4.5, largura - 4, 4.5}, QStringLiteral("DESCRICAOSERVICO"), plain(7));
        return std::pair<Band *, Band *>{&titulos, &detalhe};
    };

    // Sets the dataset and the bands that come before the group header. With proprio the layout
    // gets its own company block, title and footer; without it, the company header is the base
    // class's and only a title band is added. Call it before any other band is added to the
    // layout, since linhas relies on the group header being the last one.
    auto titulo = [&](Definition &rel, const QString &t, double largura, bool proprio, bool recibo,
                      const QString *sistema) {
        rel.dataSet = ds;
        if (proprio) {
            Band &topo = rel.addBand(BandType::PageHeader, 32);
            blocoEmpresa(topo, cdsEmpresa, 0, largura, recibo, false);
            topo.text({0, 25, largura, 6}, t, bold(11, Qt::AlignCenter));
            Band &rodape = rel.addBand(BandType::PageFooter, 8);
            rodape.line({0, 0.5, largura, 0.5});
            // The clock is read inside the getter, so the footer shows the time of printing and
            // not the time the report object was created.
            rodape.expression({0, 1, 120, 4},
                              [](const Context &) {
                                  return QStringLiteral("Data e Hora da Impressão : ")
                                         + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                              },
                              plain(7));
            rodape.text({largura - 40, 1, 40, 4}, QStringLiteral("Página : %PAGE%"), plain(7, Qt::AlignRight | Qt::AlignVCenter));
            // The getter keeps the address of the string, not its text, so a change made to the
            // member after construction still reaches the footer. The string must therefore
            // outlive the layout, which holds for the members passed here. A null pointer leaves
            // the row out.
            if (sistema)
                rodape.expression({0, 4.5, largura, 3.5}, [sistema](const Context &) { return *sistema; }, plain(6));
        } else {
            // RLReport holds the base's company header and footer already.
            if (&rel != &RLReport) {
                adicionarCabecalho(rel, largura);
                adicionarRodape(rel, largura, sistema);
            }
            rel.addBand(BandType::Title, 7).text({0, 0, largura, 6}, t, bold(11, Qt::AlignCenter));
        }
    };

    // Writes the order's totals one per row and returns the next free y, so callers can carry on
    // below. Starting at 7 with rates and change, five rows are drawn and 32 is returned. The
    // values are plain fields, not sums: each row repeats the order's totals, so summing an order
    // of three lines would triple them.
    auto resumoValores = [&](Band &resumo, double x, double y, bool comTaxas, bool troco = true) {
        if (comTaxas) {
            const std::pair<const char *, const char *> linhasResumo[] = {
                {"Total Bruto", "TOTALBRUTO"}, {"Taxa Acréscimo", "TAXAACRESCIMO"}, {"Taxa Desconto", "TAXADESCONTO"}};
            for (const auto &[t, c] : linhasResumo) {
                resumo.text({x, y, 34, 5}, QString::fromUtf8(t), negrito);
                resumo.field({x + 34, y, 26, 5}, QString::fromLatin1(c), total);
                y += 5;
            }
        }
        resumo.text({x, y, 34, 5}, QStringLiteral("Total Líquido"), negrito);
        resumo.field({x + 34, y, 26, 5}, QStringLiteral("TOTALLIQUIDO"), total);
        y += 5;
        if (troco) {
            resumo.text({x, y, 34, 5}, QStringLiteral("Troco"), negrito);
            resumo.field({x + 34, y, 26, 5}, QStringLiteral("TROCO"), total);
            y += 5;
        }
        return y;
    };

    // 0: commercial, model 1.
    {
        // The five blocks follow the numbers that Layout maps and the options that ImprimirDaTela
        // offers. Changing the order in one place means changing all three.
        Definition &rel = RelImpAdminXX;
        titulo(rel, kTituloComercial, 190, true, false, &rlSistema2);
        // The band starts with height 0 because its height is known only once the head has been
        // drawn into it; linhas then extends it for the captions.
        Band &cab = rel.addBand(BandType::GroupHeader, 0, QStringLiteral("ID"));
        cab.height = cabecalhoOS(cab, 0, 190, true, false, false);
        linhas(rel, {{28, "Cód.Barra", "CODBAR", "", false}, {66, "Descrição", "DESCRICAOLONGA", "", false},
                     {16, "Quantidade", "QUANTIDADE", "0", true}, {20, "Preço Unitário", "PRECO", "#,##0.00", true},
                     {14, "Taxa Acresc.", "TAXAACRESCIMO_1", "0.00", true}, {14, "Taxa Desc.", "TAXADESCONTO_1", "0.00", true},
                     {26, "Sub-Total", "xSubTotal", "#,##0.00", true}},
               190);
        Band &resumo = rel.addBand(BandType::Summary, 36);
        resumo.line({0, 1, 190, 1});
        resumo.text({100, 2, 34, 5}, QStringLiteral("Quant.Serviços"), negrito);
        // The quantity belongs to the line, unlike the totals below it, so here a sum over the
        // rows is right.
        resumo.sum({134, 2, 26, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0"), total);
        resumoValores(resumo, 100, 7, true);
    }
    // 1: commercial, model 2, with the payments and instalments.
    {
        // This model uses the base class's own report, which already carries the company header
        // and footer; that is why no footer string is passed and why Visualizar previews it by
        // another route.
        Definition &rel = RLReport;
        titulo(rel, kTituloComercial, 190, false, false, nullptr);
        Band &cab = rel.addBand(BandType::GroupHeader, 0, QStringLiteral("ID"));
        cab.height = cabecalhoOS(cab, 0, 190, true, false, false);
        linhas(rel, {{30, "Cód.Barra", "CODBAR", "", false}, {96, "Descrição", "DESCRICAOLONGA", "", false},
                     {16, "Quantidade", "QUANTIDADE", "0", true}, {20, "Preço Unitário", "xPrecoMascara", "#,##0.00", true},
                     {24, "Sub-Total", "xSubTotal", "#,##0.00", true}},
               190);
        Band &resumo = rel.addBand(BandType::Summary, 40);
        resumo.line({0, 1, 190, 1});
        resumo.text({130, 2, 34, 5}, QStringLiteral("Quant.Serviço"), negrito);
        resumo.sum({164, 2, 26, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0"), total);
        resumo.text({130, 7, 34, 5}, QStringLiteral("Total OS"), negrito);
        resumo.field({164, 7, 26, 5}, QStringLiteral("TOTALLIQUIDO"), total);
        resumo.text({130, 12, 34, 5}, QStringLiteral("Troco"), negrito);
        resumo.field({164, 12, 26, 5}, QStringLiteral("TROCO"), total);
        // The memos stay empty until PreencherPagamentos fills them. They are also the source from
        // which Visualizar copies the text for the administrative layout.
        RLMemoPagamentos = &resumo.memo({0, 2, 60, 36}, plain(8));
        rlMemoFatura = &resumo.memo({62, 2, 66, 36}, plain(8));
    }
    // 2: administrative analysis, landscape.
    {
        Definition &rel = RLReportAdmin;
        rel.orientation = QPageLayout::Landscape;
        titulo(rel, QStringLiteral("Análise Administrativa da Ordem de Serviço -- ( Não é um Documento Fiscal )"), 277,
               true, false, &rlSistema3);
        Band &cab = rel.addBand(BandType::GroupHeader, 0, QStringLiteral("ID"));
        // No address, but the commission rate is shown, which gives a head of 36. The rate printed
        // here is the one RLBand9BeforePrint applies to the net total.
        cab.height = cabecalhoOS(cab, 0, 277, false, true, false);
        linhas(rel, {{28, "Cód.Barra", "CODBAR", "", false}, {54, "Descrição curta", "DESCRICAOECF", "", false},
                     {16, "Quantidade", "QUANTIDADE", "0", true}, {18, "Preço Unit.", "PRECO", "#,##0.00", true},
                     {14, "Taxa Acresc.", "TAXAACRESCIMO_1", "0.00", true}, {14, "Taxa Desc.", "TAXADESCONTO_1", "0.00", true},
                     {20, "Sub-Total", "xSubTotal", "#,##0.00", true}, {18, "Pr.Custo", "PRECOCUSTO", "#,##0.00", true},
                     {20, "Sub-Total Custo", "xTotalPrCusto", "#,##0.00", true}, {14, "Margem", "xMargemVendida", "0.00", true},
                     {14, "Markup", "xMarkup", "0.00", true}, {18, "Lucro", "xLucro", "#,##0.00", true}},
               277);
        Band &resumo = rel.addBand(BandType::Summary, 56);
        resumo.line({0, 1, 277, 1});
        resumo.text({150, 2, 34, 5}, QStringLiteral("Quant.Serviços"), negrito);
        resumo.sum({184, 2, 26, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0"), total);
        // Change is left out here because this layout prints it last, after the cost figures. The
        // helper returns 27, the five rows below step down to y = 47, and the last ends at 52
        // within the band's 56.
        double y = resumoValores(resumo, 150, 7, true, false);
        resumo.text({150, y, 34, 5}, QStringLiteral("Total Custo"), negrito);
        resumo.sum({184, y, 26, 5}, QStringLiteral("xTotalPrCusto"), QStringLiteral("#,##0.00"), total);
        const Element *somaCusto = resumo.elements.back().get();
        y += 5;
        resumo.text({150, y, 34, 5}, QStringLiteral("Margem média"), negrito);
        // Margin, commission and profit are labels, as no field holds them. They start empty and
        // get their text from RLBand9BeforePrint, which needs all three pointers set.
        rlMargemMedia = &resumo.label({184, y, 26, 5}, {}, total);
        y += 5;
        resumo.text({150, y, 34, 5}, QStringLiteral("Valor Comissão:"), negrito);
        rlValorComissao = &resumo.label({184, y, 26, 5}, {}, total);
        y += 5;
        resumo.text({150, y, 34, 5}, QStringLiteral("Total Lucro :"), negrito);
        rlTotalLucro = &resumo.label({184, y, 26, 5}, {}, total);
        y += 5;
        resumo.text({150, y, 34, 5}, QStringLiteral("Troco"), negrito);
        resumo.field({184, y, 26, 5}, QStringLiteral("TROCO"), total);
        RLMemoPagamentosAdm = &resumo.memo({0, 2, 70, 50}, plain(8));
        RLMemoFaturaAdm = &resumo.memo({72, 2, 74, 50}, plain(8));
        // The summary's figures come from the order and the summed cost of its lines.
        Band *b = &resumo;
        Q_UNUSED(b);
        Q_UNUSED(somaCusto);
        // The hook calls back into this object, so the report object has to stay alive for as long
        // as the layout can be printed.
        rel.beforePrint = [this] { RLBand9BeforePrint(); };
    }
    // 3: receipt.
    {
        Definition &rel = RLReportRecibo;
        titulo(rel, QStringLiteral("RECIBO"), 190, true, true, &rlSistema4);
        Band &cab = rel.addBand(BandType::GroupHeader, 0, QStringLiteral("ID"));
        cab.height = cabecalhoOS(cab, 0, 190, true, false, true);
        // The receipt's head ended without the note, so it goes at the returned height of 26 and
        // the band grows to 32. This has to come before linhas, which places the captions at the
        // height it finds.
        cab.field({0, cab.height, 190, 5}, QStringLiteral("OBS_OS"), texto);
        cab.height += 6;
        linhas(rel, {{110, "Descrição", "DESCRICAOLONGA", "", false}, {20, "Quantidade", "QUANTIDADE", "0", true},
                     {26, "Preço Unitário", "PRECO", "#,##0.00", true}, {30, "Sub-Total", "xSubTotal", "#,##0.00", true}},
               190);
        Band &resumo = rel.addBand(BandType::Summary, 30);
        resumo.line({0, 1, 190, 1});
        resumoValores(resumo, 120, 2, true);
    }
    // 4: the receipt twice across a landscape sheet: the customer's copy and the company's.
    {
        Definition &rel = RLReportRecibo2Vias;
        rel.orientation = QPageLayout::Landscape;
        rel.dataSet = ds;
        // Two copies of 134 with 9 between them: the second starts at 143 and ends at 143 + 134 =
        // 277, the width used for landscape here.
        constexpr double larg = 134, passo = 143;
        Band &topo = rel.addBand(BandType::PageHeader, 36);
        blocoEmpresa(topo, cdsEmpresa, 0, larg, true, true);
        topo.text({0, 25, larg, 5}, QStringLiteral("RECIBO"), bold(11, Qt::AlignCenter));
        // The copying runs before the two captions are added, because they differ between the
        // halves; placed earlier, the customer's caption would also be repeated on the company's
        // half.
        topo.copyAcross(passo);
        topo.text({0, 30, larg, 4}, QStringLiteral("1ª Via Cliente"), bold(8, Qt::AlignCenter));
        topo.text({passo, 30, larg, 4}, QStringLiteral("2ª Via Empresa"), bold(8, Qt::AlignCenter));
        Band &cab = rel.addBand(BandType::GroupHeader, 22, QStringLiteral("ID"));
        cab.text({0, 0, 16, 5}, QStringLiteral("Numero:"), negrito);
        cab.field({16, 0, 18, 5}, QStringLiteral("ID"), texto);
        cab.text({36, 0, 12, 5}, QStringLiteral("Data :"), negrito);
        cab.field({48, 0, 22, 5}, QStringLiteral("DATA"), texto);
        cab.text({72, 0, 12, 5}, QStringLiteral("Hora :"), negrito);
        cab.field({84, 0, 20, 5}, QStringLiteral("HORA"), texto);
        cab.text({0, 5, 16, 5}, QStringLiteral("Cliente :"), negrito);
        cab.field({16, 5, 12, 5}, QStringLiteral("ID_CLIENTE"), texto);
        cab.field({28, 5, 106, 5}, QStringLiteral("NOMECLIENTE"), texto);
        cab.text({0, 10, 10, 5}, QStringLiteral("CPF :"), negrito);
        cab.field({10, 10, 30, 5}, QStringLiteral("CPF"), texto);
        cab.text({42, 10, 12, 5}, QStringLiteral("CNPJ :"), negrito);
        cab.field({54, 10, 34, 5}, QStringLiteral("CNPJ"), texto);
        cab.text({90, 10, 8, 5}, QStringLiteral("IE:"), negrito);
        cab.field({98, 10, 36, 5}, QStringLiteral("IE"), texto);
        cab.text({0, 15, 18, 5}, QStringLiteral("Endereço:"), negrito);
        cab.expression({18, 15, 116, 5},
                       [](const Context &c) {
                           return c.text(QStringLiteral("ENDERECO")).trimmed() + QStringLiteral(" Nº ")
                                  + c.text(QStringLiteral("ENDERECONUM")).trimmed() + QStringLiteral(" - ")
                                  + c.text(QStringLiteral("CIDADE")).trimmed() + QStringLiteral(" UF: ")
                                  + c.text(QStringLiteral("UF")).trimmed() + QStringLiteral(" CEP: ")
                                  + c.text(QStringLiteral("CEP")).trimmed() + QStringLiteral(" Fone: ")
                                  + c.text(QStringLiteral("FONECLIENTE1")).trimmed();
                       },
                       plain(7));
        // The captions must be in the header before it is copied across, or the right half would
        // have none. The widths sum to 130 plus 3 gaps, 133, which fits in one copy.
        auto [titulos, detalhe] = linhas(rel, {{70, "Descrição", "DESCRICAOLONGA", "", false},
                                               {16, "Quantidade", "QUANTIDADE", "0", true},
                                               {20, "Preço Unitário", "PRECO", "#,##0.00", true},
                                               {24, "Sub-Total", "xSubTotal", "#,##0.00", true}},
                                         larg);
        Q_UNUSED(titulos);
        cab.copyAcross(passo);
        detalhe->copyAcross(passo);
        Band &resumo = rel.addBand(BandType::Summary, 44);
        resumo.line({0, 1, larg, 1});
        // The totals end at y = 27, where the note is placed; the signature line follows at 37 and
        // ends at 42, inside the band's 44.
        const double y = resumoValores(resumo, 70, 2, true);
        resumo.field({0, y, larg, 5}, QStringLiteral("OBS_OS"), texto);
        // The pointer must be taken right after the note is added, while it is still the last
        // element of the band. RLBand25BeforePrint uses it to show or hide the note.
        Element *obs = resumo.elements.back().get();
        resumo.text({0, y + 10, larg, 5}, QStringLiteral("Assinatura: ") + QString(57, QLatin1Char('_')), texto);
        resumo.copyAcross(passo);
        rlObsOS2Vias = {obs};
        rel.beforePrint = [this] { RLBand25BeforePrint(); };
        Band &rodape = rel.addBand(BandType::PageFooter, 6);
        rodape.expression({0, 1, 120, 4},
                          [](const Context &) {
                              return QStringLiteral("Data e Hora da Impressão : ")
                                     + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                          },
                          plain(7));
        rodape.text({237, 1, 40, 4}, QStringLiteral("Página : %PAGE%"), plain(7, Qt::AlignRight | Qt::AlignVCenter));
    }
}

const Definition &TfRelOrdemServico::Layout(int indice) const
{
    // An index outside 0 to 4 is clamped instead of refused: -1, a radio group's usual value for
    // no choice, gives model 1, and 7 gives the two-copy receipt.
    const Definition *l[] = {&RelImpAdminXX, &RLReport, &RLReportAdmin, &RLReportRecibo, &RLReportRecibo2Vias};
    return *l[qBound(0, indice, 4)];
}

void TfRelOrdemServico::RLBand9BeforePrint()
{
    // The order's net total against the summed cost of its lines.
    ClientDataSet *ds = salesReportsData().cdsRelOSItem;
    // Net total and commission rate are read from the first row only, since every row repeats
    // them, while cost is summed over all rows as quantity times unit cost. With no rows the three
    // stay at 0 and the labels show zeros instead of keeping older text.
    double liquido = 0, custo = 0, comissao = 0;
    if (ds->active() && !ds->isEmpty()) {
        liquido = ds->valueAt(0, ds->fieldByName(QStringLiteral("TOTALLIQUIDO"))).toDouble();
        comissao = ds->valueAt(0, ds->fieldByName(QStringLiteral("COMISSAO"))).toDouble();
        for (int r = 0; r < ds->recordCount(); ++r)
            custo += ds->valueAt(r, ds->fieldByName(QStringLiteral("QUANTIDADE"))).toDouble()
                     * ds->valueAt(r, ds->fieldByName(QStringLiteral("PRECOCUSTO"))).toDouble();
    }
    // Profit is net total less cost; the commission is shown beside it but not deducted. With a
    // net total of 150 and a cost of 100 the profit is 50.
    rlTotalLucro->Caption = Format::formatFloat(QStringLiteral("#,##0.00"), liquido - custo);
    // The percentage is taken over cost, not over the sale: 150 / 100 * 100 - 100 = 50. A cost of
    // 0 has no such ratio and is shown as 0, which also avoids the division.
    const double margem = custo != 0 ? liquido / custo * 100 - 100 : 0;
    rlMargemMedia->Caption = Format::formatFloat(QStringLiteral("0.00 %"), std::isfinite(margem) ? margem : 0);
    // The rate is a percentage: 10 on a net total of 150 gives 15.
    const double valorComissao = liquido * comissao / 100;
    rlValorComissao->Caption = std::isfinite(valorComissao) ? Format::formatFloat(QStringLiteral("0.00"), valorComissao)
                                                            : QStringLiteral("0,00");
}

void TfRelOrdemServico::RLBand25BeforePrint()
{
    ClientDataSet *ds = salesReportsData().cdsRelOSItem;
    // The note is the same in every row, so the first one decides. A note made only of spaces
    // counts as empty.
    const bool temObs = ds->active() && !ds->isEmpty()
                        && !ds->valueAt(0, ds->fieldByName(QStringLiteral("OBS_OS"))).toString().trimmed().isEmpty();
    for (Element *e : rlObsOS2Vias)
        e->visible = temObs;
}

void TfRelOrdemServico::PreencherPagamentos(int idOS)
{
    // The payments are those cdsOSPagamento holds at the moment; idOS does not filter them, so the
    // caller must have that dataset on the same order. A closed or empty dataset leaves just the
    // heading.
    QStringList pagamentos{QStringLiteral("Tipo de Pagamento :")};
    ClientDataSet *pag = salesData().cdsOSPagamento;
    if (pag->active())
        for (int r = 0; r < pag->recordCount(); ++r)
            pagamentos << pag->valueAt(r, pag->fieldByName(QStringLiteral("lookupDescricao"))).toString()
                              + QStringLiteral(" -- ")
                              + Format::formatFloat(QStringLiteral("#,##0.00"),
                                                    pag->valueAt(r, pag->fieldByName(QStringLiteral("VALOR"))).toDouble());
    RLMemoPagamentos->Lines = pagamentos;
    QStringList fatura{QStringLiteral("Vencimento  Parcela   Valor  ")};
    // The selection must run before the rows are read, as it is what puts this order's instalments
    // into the shared receivables dataset.
    receivablesData().SelecionarLancamento_Receber_OS(idOS);
    ClientDataSet *rec = receivablesData().cdsLancamento_A_Receber;
    if (rec->active())
        for (int r = 0; r < rec->recordCount(); ++r) {
            auto v = [&](const char *c) { return rec->valueAt(r, rec->fieldByName(QString::fromLatin1(c))); };
            // Instalment numbers are padded to two digits so that the columns line up: instalment
            // 1 of 3 prints as 01/03.
            fatura << v("DT_VENCIMENTO").toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" | ")
                          + QStringLiteral("%1").arg(v("PARCELA").toInt(), 2, 10, QLatin1Char('0')) + QLatin1Char('/')
                          + QStringLiteral("%1").arg(v("PARCELA_DE").toInt(), 2, 10, QLatin1Char('0'))
                          + QStringLiteral(" | ") + Format::formatFloat(QStringLiteral("R$ #,##0.00"), v("VALOR").toDouble());
        }
    rlMemoFatura->Lines = fatura;
}

void TfRelOrdemServico::Visualizar(int indice, QWidget *parent)
{
    // Only the memos of model 2 are filled by PreencherPagamentos, so the administrative layout
    // takes its text from them here. If that method has not run yet, both sides are empty.
    if (indice == 2) {
        RLMemoPagamentosAdm->Lines = RLMemoPagamentos->Lines;
        RLMemoFaturaAdm->Lines = rlMemoFatura->Lines;
    }
    // The other layouts and the hooks share this dataset, so it is put back on its first row
    // before printing.
    dsRel()->first();
    if (indice == 1)
        PreviewModal(parent);
    else
        previewReport(Layout(indice), parent);
}

void TfRelOrdemServico::ImprimirDaTela(TfCadOrdemServico *tela)
{
    // The id stays -1 when the list has no row or the form shows no number. The query then runs
    // for order -1, and finding no rows ends in the message below.
    int id = -1;
    QDate data = QDate::currentDate();
    ClientDataSet *lista = salesData().cdsOrdemServicoRel;
    // On the search page the order is the list's current row; on the other pages it is the one
    // shown in the form's fields, whose date has to read as dd/MM/yyyy to be parsed.
    if (tela->Paginas->currentWidget() == tela->pagConsulta) {
        if (lista->active() && !lista->isEmpty()) {
            id = lista->fieldByName(QStringLiteral("ID"))->asInteger();
            data = lista->fieldByName(QStringLiteral("DATA"))->asDate();
        }
    } else if (!tela->DBEditID->text().trimmed().isEmpty()) {
        id = tela->DBEditID->text().trimmed().toInt();
        data = QDate::fromString(tela->EditDataEmissao->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    }
    // The order's own date serves as both ends of the period and the id narrows it to one order,
    // so a date that differs from the stored one can leave the result empty.
    if (!salesReportsData().SelecionaRelOSItem(data, data, QStringLiteral(" and O.ID = %1").arg(id))
        || salesReportsData().cdsRelOSItem->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    // These two calls come after the check, so an order without report rows returns before them.
    // They run before the choice of layout, so cancelling the dialog does not undo them.
    salesData().SelecionaOrdemServicoItem(id);
    tela->SubTotalizaCupomAtual();
    int layout = 0;
    {
        // The inner block destroys the dialog before the report is built and previewed; only the
        // chosen index leaves it.
        TfParamRelDinamico escolha(tela);
        escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
        escolha.rgTipoParam->setItems({QStringLiteral("Impressão Comercial modelo 1"),
                                       QStringLiteral("Impressão Comercial modelo 2"),
                                       QStringLiteral("Impressão Administrativa"), QStringLiteral("Impressão de Recibo"),
                                       QStringLiteral("Impressão de Recibo 2 vias - Retrato")});
        escolha.rgTipoParam->setItemIndex(0);
        ModalRunner::exec(&escolha);
        if (!escolha.bConfirmado)
            return;
        layout = escolha.rgTipoParam->itemIndex();
    }
    TfRelOrdemServico rel;
    // The memos have to be filled before Visualizar, which copies them for the administrative
    // layout and then opens the preview.
    rel.PreencherPagamentos(id);
    rel.Visualizar(layout, tela);
}

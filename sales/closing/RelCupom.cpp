/*
 * Builds the printed receipt of a sale in three layouts over the same item rows: a plain one, a
 * masked one that shows less of the pricing, and a landscape administrative one with cost and
 * profit. The constructor assembles the layouts once from shared helpers for the sale header, the
 * item columns and the totals, and keeps pointers to the labels and memos whose content changes.
 * PreencherCabecalhoEmpresa puts the company data into the two portrait layouts, and a callback on
 * the administrative summary works out its profit figures at print time. The caller then passes
 * one finished layout to the preview, PDF or printer method.
 */
#include "sales/closing/RelCupom.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"

#include <cmath>
#include <set>

using namespace Report;

namespace {

constexpr Qt::Alignment kEsq = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDir = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;
// Usable widths, not sheet widths: adding the left and right margins of 10 gives 190 + 20 = 210
// and 277 + 20 = 297, the sides of an A4 sheet in millimetres. A change to kMargens therefore has
// to be matched here and in the column positions.
constexpr double kRetrato = 190;
constexpr double kPaisagem = 277;
const QMarginsF kMargens(10, 5, 10, 5);

// One entry places both the caption in the sale header and the field in the detail band, which
// keeps the two aligned. The caption is read as UTF-8 because it carries accents, while the field
// name is plain ASCII and read as Latin-1.
struct Coluna
{
    const char *titulo;
    const char *campo;
    double x, w;
    Qt::Alignment alinhamento;
};

// A caption and the value of a field of the sale (the first line of its group).
void par(Band &b, double x, double y, double wRotulo, double wValor, const char *rotulo,
         const char *campo, const char *formato = nullptr)
{
    b.text({x, y, wRotulo, 4.5}, QString::fromUtf8(rotulo), bold(8));
    // The value starts where the caption box ends, so wRotulo moves it as well as sizing the
    // caption. Without a formato an empty format string is passed.
    b.field({x + wRotulo, y, wValor, 4.5}, QString::fromLatin1(campo), plain(8),
            formato ? QString::fromLatin1(formato) : QString());
}

// A caption and two fields of the sale joined by a separator ("10 - MARIA").
void parDuplo(Band &b, double x, double y, double wRotulo, double wValor, const char *rotulo,
              const char *campo1, const char *campo2, const char *separador)
{
    b.text({x, y, wRotulo, 4.5}, QString::fromUtf8(rotulo), bold(8));
    const QString c1 = QString::fromLatin1(campo1), c2 = QString::fromLatin1(campo2),
                  sep = QString::fromLatin1(separador);
    // The names are captured by value because the lambda outlives this call: it runs for each
    // print of the band, when the locals here are gone.
    b.expression(
        {x + wRotulo, y, wValor, 4.5},
        [c1, c2, sep](const Context &c) {
            const QString a = c.text(c1).trimmed(), d = c.text(c2).trimmed();
            // The separator appears only between two non-empty values. With a phone but no mobile
            // the result is the phone alone, without a dangling " / ", and two blanks give an
            // empty text.
            return a.isEmpty() || d.isEmpty() ? a + d : a + sep + d;
        },
        plain(8));
}

// The sale's own lines: number, date, status, customer and address, payment condition,
// CFOP, quote and seller; the administrative layout adds the ICMS rate and the commission.
Label *cabecalhoVenda(Band &b, double largura, bool admin, const QString &titulo)
{
    // The title is a label rather than fixed text, and its pointer is returned so that each layout
    // can keep it and change the caption later.
    Label *rotulo = &b.label({0, 1, largura, 6}, titulo, bold(11, kCentro));
    // For the landscape width k is 277 / 190, about 1.46, so the "Data :" caption moves from 40 to
    // about 58. Positions and value widths are scaled, but caption widths are not, since the font
    // size stays the same.
    const double k = largura / kRetrato; // the landscape layout spreads the same lines
    par(b, 0, 8, 16, 22 * k, "Numero :", "IDCUPOM");
    par(b, 40 * k, 8, 10, 24 * k, "Data :", "DATA");
    par(b, 75 * k, 8, 12, 20 * k, "Horas :", "HORA");
    par(b, 110 * k, 8, 12, 50 * k, "Status -", "xFechado");
    parDuplo(b, 0, 13, 16, 112 * k, "Cliente :", "ID_CLIENTE", "NOMECLIENTE", " - ");
    par(b, 130 * k, 13, 10, 48 * k, "CPF :", "CPF");
    par(b, 0, 18, 16, 112 * k, "Razão:", "RAZAO");
    par(b, 130 * k, 18, 10, 48 * k, "CNPJ :", "CNPJ");
    par(b, 0, 23, 16, 64 * k, "Endereço:", "ENDERECO");
    par(b, 82 * k, 23, 6, 12 * k, "Nº", "ENDERECONUM");
    par(b, 100 * k, 23, 12, 38 * k, "Cidade:", "CIDADE");
    par(b, 152 * k, 23, 6, 7 * k, "UF:", "UF");
    par(b, 166 * k, 23, 8, 16 * k, "CEP:", "CEP");
    par(b, 0, 28, 29, 62 * k, "Forma Pagamento :", "FORMADEPAGAMENTO");
    par(b, 95 * k, 28, 17, 20 * k, "Desconto :", "DESCONTOFP", "0.00 %");
    par(b, 135 * k, 28, 19, 20 * k, "Acréscimo :", "ACRESCIMOFP", "0.00 %");
    parDuplo(b, 0, 33, 16, 108 * k, "CFOP :", "ID_CFOP_1", "DESCRICAOCFOP", " - ");
    par(b, 130 * k, 33, 24, 30 * k, "Nº Orçamento :", "NUM_ORCAMENTO");
    parDuplo(b, 0, 38, 16, 74 * k, "Fone:", "FONECLIENTE1", "CELULARCLIENTE1", " / ");
    par(b, 95 * k, 38, 18, 70 * k, "Vendedor :", "NOMEVENDEDOR");
    // This extra row ends at 47.5, below the 42.5 where the common rows end. That is why the
    // administrative header band is 55 high with its columns at 49.5, against 50 and 44.5 in the
    // portrait layouts.
    if (admin) {
        par(b, 0, 43, 16, 30, "ICMS :", "ICMS_APLICADA", "0.00 %");
        par(b, 60, 43, 18, 30, "Comissão :", "COMISSAO", "0.00");
    }
    return rotulo;
}

// Column captions at the foot of the sale's header and one line a sale line.
void colunas(Band &cabecalho, double y, Band &detalhe, std::initializer_list<Coluna> lista,
             double largura)
{
    // The captions sit between two rules, from y - 0.5 to y + 5, so the header band must be at
    // least y + 5 high: 49.5 of 50 in the portrait layouts and 54.5 of 55 in the landscape one.
    cabecalho.line({0, y - 0.5, largura, y - 0.5});
    for (const Coluna &c : lista) {
        cabecalho.text({c.x, y, c.w, 4.5}, QString::fromUtf8(c.titulo), bold(8, c.alinhamento));
        detalhe.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), plain(8, c.alinhamento));
    }
    cabecalho.line({0, y + 5, largura, y + 5});
}

// One total of the summary: its caption over its value.
void total(Band &b, double x, double y, double w, const char *rotulo, const char *campo,
           bool soma = false, const char *formato = "#,##0.00")
{
    b.text({x, y, w, 4.5}, QString::fromUtf8(rotulo), bold(8, kCentro));
    // Sum only what belongs to an item line, such as quantity or cost. Sale totals are repeated on
    // every line of the sale, so summing them would multiply them by the number of lines; those
    // are printed as a plain field. formato applies to the sum alone.
    if (soma)
        b.sum({x, y + 4.5, w, 4.5}, QString::fromLatin1(campo), QString::fromLatin1(formato),
              plain(9, kCentro));
    else
        b.field({x, y + 4.5, w, 4.5}, QString::fromLatin1(campo), plain(9, kCentro));
}

// The fixed-pitch font lets text padded with spaces line up in columns, and wrapping keeps long
// lines inside the box.
TextStyle memo()
{
    TextStyle s = plain(8, Qt::AlignLeft | Qt::AlignTop);
    s.family = QStringLiteral("Liberation Mono");
    s.wrap = true;
    return s;
}

// The company header of the commercial prints: names, address, contacts and logo.
void cabecalhoEmpresa(Definition &d, Label *&empresa, Label *&fantasia, Label *&endereco,
                      Label *&contato, Picture *&logo)
{
    // The logo takes the first 30 of the width and the texts run from 33 to 190. The labels start
    // empty and the pointers are handed back through the reference parameters, for
    // PreencherCabecalhoEmpresa to fill.
    Band &b = d.addBand(BandType::PageHeader, 25);
    logo = &b.picture({0, 1, 30, 21});
    empresa = &b.label({33, 1, 157, 6}, {}, bold(12));
    fantasia = &b.label({33, 7.5, 157, 5}, {}, plain(9));
    endereco = &b.label({33, 12.5, 157, 4.5}, {}, plain(8));
    contato = &b.label({33, 17, 157, 4.5}, {}, plain(8));
    b.line({0, 23.5, kRetrato, 23.5});
}

// The sale's distinct values of a header column summed once per sale.
double somaPorVenda(const ClientDataSet *ds, const char *campo)
{
    if (!ds || !ds->active())
        return 0;
    const Field *id = ds->findField(QStringLiteral("IDCUPOM"));
    const Field *f = ds->findField(QString::fromLatin1(campo));
    if (!id || !f)
        return 0;
    std::set<int> vistas;
    double soma = 0;
    for (int r = 0; r < ds->recordCount(); ++r) {
        // insert reports true only the first time an id is seen, so further lines of the sale add
        // nothing, even when they are not adjacent. If sale 7 has three lines carrying 100 and
        // sale 8 has one carrying 50, the result is 150, not 350.
        if (vistas.insert(ds->valueAt(r, id).toInt()).second)
            soma += ds->valueAt(r, f).toDouble();
    }
    return soma;
}

// Adds the field over every row, for values that belong to the line itself. A null or closed data
// set, or an unknown field, leaves f null, so the loop never starts and the result is 0.
double somaLinhas(const ClientDataSet *ds, const char *campo)
{
    const Field *f = ds && ds->active() ? ds->findField(QString::fromLatin1(campo)) : nullptr;
    double soma = 0;
    for (int r = 0; f && r < ds->recordCount(); ++r)
        soma += ds->valueAt(r, f).toDouble();
    return soma;
}

} // namespace

// The order matters: the data set is chosen first, and montarNormal runs before the other two
// because they copy the title and data set from RLReport while being built. Without DMRelClient
// the layouts are still built, but with no data set.
TfRelCupom::TfRelCupom(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupom"));
    setDataSet(DMRelClient ? salesReportsData().cdsRelCupomItem : nullptr);
    montarNormal();
    montarMascarado();
    montarAdmin();
}

void TfRelCupom::montarNormal()
{
    RLReport.margins = kMargens;
    // The commercial prints carry the company's own header instead of the registry one.
    RLBandHeaderBase->visible = false;
    cabecalhoEmpresa(RLReport, rlEmpresa, rlFantasia, rlEndereco, rlContato, rlLogo);
    Band &cab = RLReport.addBand(BandType::GroupHeader, 50, QStringLiteral("IDCUPOM"));
    RLTitulo = cabecalhoVenda(cab, kRetrato,
                              false, QStringLiteral("Cupom de Venda -- ( Não é um Documento Fiscal )"));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    // Writes to cab after det has been added, so addBand must keep references to earlier bands
    // valid.
    colunas(cab, 44.5, det,
            {{"Cód.Barra", "CODBAR", 0, 28, kEsq},
             {"Descrição", "DESCRICAOECF", 29, 60, kEsq},
             {"Quantidade", "QUANTIDADE", 90, 18, kDir},
             {"Preço Unitário", "PRECO", 109, 22, kDir},
             {"Taxa Acresc.", "TAXAACRESCIMO_1", 132, 18, kDir},
             {"Taxa Desc.", "TAXADESCONTO_1", 151, 17, kDir},
             {"Sub-Total", "xSubTotal", 169, 21, kDir}},
            kRetrato);
    Band &res = RLReport.addBand(BandType::Summary, 62);
    res.line({0, 0.5, kRetrato, 0.5});
    // The captions share the full width: six boxes of 27 and one of 28 make 190. The memos below
    // end at 13 + 48 = 61, inside the band height of 62; enlarging them means enlarging the band.
    total(res, 0, 1.5, 27, "Quant.Peças", "QUANTIDADE", true, "0.0");
    total(res, 27, 1.5, 27, "Total Bruto", "TOTALBRUTO");
    total(res, 54, 1.5, 27, "Taxa Acréscimo", "TAXAACRESCIMO");
    total(res, 81, 1.5, 27, "Taxa Desconto", "TAXADESCONTO");
    total(res, 108, 1.5, 27, "Total Líquido", "TOTALLIQUIDO");
    total(res, 135, 1.5, 27, "Troca", "TOTALTROCA");
    total(res, 162, 1.5, 28, "Troco", "TROCO");
    RLMemoPagamentos = &res.memo({0, 13, 92, 48}, memo());
    RLMemoParcelas = &res.memo({97, 13, 93, 48}, memo());
}

void TfRelCupom::montarMascarado()
{
    rlSistemaMascarado = rlSistema;
    RLReportMascarado.title = RLReport.title;
    RLReportMascarado.margins = kMargens;
    RLReportMascarado.dataSet = RLReport.dataSet;
    cabecalhoEmpresa(RLReportMascarado, rlEmpresaMascarado, rlFantasiaMascarado,
                     rlEnderecoMascarado, rlContatoMascarado, rlLogoMascarado);
    adicionarRodape(RLReportMascarado, kRetrato, &rlSistemaMascarado);
    Band &cab = RLReportMascarado.addBand(BandType::GroupHeader, 50, QStringLiteral("IDCUPOM"));
    RLTituloMascarado = cabecalhoVenda(cab, kRetrato, false,
                                       QStringLiteral("Cupom de Venda -- ( Não é um Documento Fiscal )"));
    Band &det = RLReportMascarado.addBand(BandType::Detail, 4.5);
    // Differs from the plain layout in the price column, which reads xPrecoMascara instead of
    // PRECO, and in leaving out the surcharge and discount columns. The summary likewise drops
    // gross total, rates and exchange, so a column added here should not reveal them.
    colunas(cab, 44.5, det,
            {{"Cód.Barra", "CODBAR", 0, 30, kEsq},
             {"Descrição", "DESCRICAOECF", 31, 80, kEsq},
             {"Quantidade", "QUANTIDADE", 112, 22, kDir},
             {"Preço Unitário", "xPrecoMascara", 135, 27, kDir},
             {"Sub-Total", "xSubTotal", 163, 27, kDir}},
            kRetrato);
    Band &res = RLReportMascarado.addBand(BandType::Summary, 62);
    res.line({0, 0.5, kRetrato, 0.5});
    total(res, 0, 1.5, 40, "Quant.Peças", "QUANTIDADE", true, "0.0");
    total(res, 75, 1.5, 40, "Total Cupom", "TOTALLIQUIDO");
    total(res, 150, 1.5, 40, "Troco", "TROCO");
    RLMemoPagamentosMascarado = &res.memo({0, 13, 92, 48}, memo());
    RLMemoParcelasMascarado = &res.memo({97, 13, 93, 48}, memo());
}

void TfRelCupom::montarAdmin()
{
    rlSistemaAdmin = rlSistema;
    RLReportAdmin.title = RLReport.title;
    RLReportAdmin.orientation = QPageLayout::Landscape;
    RLReportAdmin.margins = kMargens;
    RLReportAdmin.dataSet = RLReport.dataSet;
    // This layout takes the header from adicionarCabecalho instead of cabecalhoEmpresa, so it has
    // no company labels for PreencherCabecalhoEmpresa to fill.
    adicionarCabecalho(RLReportAdmin, kPaisagem);
    adicionarRodape(RLReportAdmin, kPaisagem, &rlSistemaAdmin);
    Band &cab = RLReportAdmin.addBand(BandType::GroupHeader, 55, QStringLiteral("IDCUPOM"));
    RLTituloAdmin = cabecalhoVenda(
        cab, kPaisagem, true,
        QStringLiteral("Análise Administrativa do Cupom de Venda -- ( Não é um Documento Fiscal )"));
    Band &det = RLReportAdmin.addBand(BandType::Detail, 4.5);
    colunas(cab, 49.5, det,
            {{"Cód.Barra", "CODBAR", 0, 26, kEsq},
             {"Descrição", "DESCRICAOECF", 27, 50, kEsq},
             {"Quantidade", "QUANTIDADE", 78, 17, kDir},
             {"Preço Unitário", "PRECO", 96, 22, kDir},
             {"Taxa Acresc.", "TAXAACRESCIMO_1", 119, 19, kDir},
             {"Taxa Desc.", "TAXADESCONTO_1", 139, 16, kDir},
             {"Sub-Total", "xSubTotal", 156, 20, kDir},
             {"Pr.Custo", "PRECOCUSTO", 177, 18, kDir},
             {" Custo", "xTotalPrCusto", 196, 20, kDir},
             {"Margem", "xMargemVendida", 217, 18, kDir},
             {"Markup", "xMarkup", 236, 18, kDir},
             {"Lucro", "xLucro", 255, 22, kDir}},
            kPaisagem);
    Band &res = RLReportAdmin.addBand(BandType::Summary, 70);
    res.line({0, 0.5, kPaisagem, 0.5});
    total(res, 0, 1.5, 30, "Quant.Peças", "QUANTIDADE", true, "0.0");
    total(res, 30, 1.5, 30, "Total Bruto", "TOTALBRUTO");
    total(res, 60, 1.5, 30, "Taxa Acréscimo", "TAXAACRESCIMO");
    total(res, 90, 1.5, 30, "Taxa Desconto", "TAXADESCONTO");
    total(res, 120, 1.5, 30, "Total Líquido", "TOTALLIQUIDO");
    total(res, 150, 1.5, 30, "Troca", "TOTALTROCA");
    total(res, 180, 1.5, 30, "Troco", "TROCO");
    total(res, 210, 1.5, 33, "Total Custo", "xTotalPrCusto", true);
    res.text({243, 1.5, 34, 4.5}, QStringLiteral("Margem média"), bold(8, kCentro));
    rlMargemMedia = &res.label({243, 6, 34, 4.5}, {}, plain(9, kCentro));
    res.text({0, 13, 25, 5}, QStringLiteral("Total Lucro :"), bold(9));
    rlTotalLucro = &res.label({25, 13, 40, 5}, {}, bold(9));
    res.text({80, 13, 30, 5}, QStringLiteral("Valor Comissão:"), bold(9));
    rlValorComissao = &res.label({110, 13, 40, 5}, {}, bold(9));
    RLMemoPagamentosAdmin = &res.memo({0, 20, 135, 48}, memo());
    RLMemoParcelasAdmin = &res.memo({142, 20, 135, 48}, memo());
    // The figures are computed when the band prints, because values taken here would be frozen at
    // whatever the data set held during construction. The callback leaves its bool argument
    // untouched.
    res.beforePrint = [this](bool &) { RLBand7BeforePrint(); };
}

void TfRelCupom::RLBand7BeforePrint()
{
    const ClientDataSet *ds = dsRel();
    // Net total and exchange are sale values and count once per sale, whereas cost differs by line
    // and is added over all rows.
    const double liquido = somaPorVenda(ds, "TOTALLIQUIDO");
    const double troca = somaPorVenda(ds, "TOTALTROCA");
    const double custo = somaLinhas(ds, "xTotalPrCusto");
    rlTotalLucro->Caption = Format::formatFloat(QStringLiteral("#,##0.00"), liquido - custo);
    // Markup over cost, already in percent. With net 150, exchange 30 and cost 100 it gives 180 /
    // 100 * 100 - 100 = 80, while the profit above is 150 - 100 = 50, because the exchange enters
    // only the margin. A zero cost makes the division infinite or NaN, which is printed as 0.
    const double margem = (liquido + troca) / custo * 100 - 100;
    rlMargemMedia->Caption =
        Format::formatFloat(QStringLiteral("0.00 %"), std::isfinite(margem) ? margem : 0);
    // The commission rate of the sale the report ends on.
    double taxa = 0;
    if (ds && ds->active() && ds->recordCount() > 0) {
        if (const Field *f = ds->findField(QStringLiteral("COMISSAO")))
            taxa = ds->valueAt(ds->recordCount() - 1, f).toDouble();
    }
    rlValorComissao->Caption = Format::formatFloat(QStringLiteral("0.00"), liquido * taxa / 100);
}

void TfRelCupom::PreencherCabecalhoEmpresa()
{
    // Yields an empty string when the company data set is missing, closed or empty, or lacks the
    // field, so the texts below can be joined without further checks. The fixed pieces such as
    // "CEP:" are printed even then.
    auto campo = [this](const char *nome) {
        const Field *f = cdsEmpresa && cdsEmpresa->active() && !cdsEmpresa->isEmpty()
                             ? cdsEmpresa->findField(QString::fromLatin1(nome))
                             : nullptr;
        return f ? f->asString().trimmed() : QString();
    };
    const QString endereco = campo("ENDERECO") + QStringLiteral("  Nº ") + campo("ENDERECONUM")
                             + QStringLiteral("  ") + campo("BAIRRO") + QStringLiteral("  CEP:")
                             + campo("CEP") + QStringLiteral("  ") + campo("lookupMunicipio")
                             + QStringLiteral(" -") + campo("UF");
    const QString contato = campo("EMAIL1") + QStringLiteral(" Fone:") + campo("FONE1");
    // Stays a null image when there is no company row, no LOGO field or the bytes cannot be
    // decoded; assigning it then also clears a logo set by an earlier call.
    QImage logo;
    if (cdsEmpresa && cdsEmpresa->active() && !cdsEmpresa->isEmpty()) {
        if (const Field *f = cdsEmpresa->findField(QStringLiteral("LOGO")))
            logo.loadFromData(f->asBytes());
    }
    // The bindings copy pointers, so writing through them changes the labels inside the layouts.
    // The pointers are set by montarNormal and montarMascarado, and a further layout with this
    // company header needs its own tuple here.
    for (auto [e, fa, en, co, lo] :
         {std::tuple{rlEmpresa, rlFantasia, rlEndereco, rlContato, rlLogo},
          std::tuple{rlEmpresaMascarado, rlFantasiaMascarado, rlEnderecoMascarado,
                     rlContatoMascarado, rlLogoMascarado}}) {
        e->Caption = campo("RAZAOSOCIAL");
        fa->Caption = campo("NOMEFANTASIA");
        en->Caption = endereco;
        co->Caption = contato;
        lo->Image = logo;
    }
}

void TfRelCupom::Previsualizar(const Definition &layout, QWidget *parent)
{
    previewReport(layout, parent);
}

bool TfRelCupom::SalvarPdf(const Definition &layout, const QString &arquivo, QString *erro)
{
    // Rendering happens on each call, so the file reflects the labels, memos and rows as they are
    // now. Fill them before calling this or Imprimir.
    return render(layout).toPdf(arquivo, erro);
}

bool TfRelCupom::Imprimir(const Definition &layout, const QString &impressora, QString *erro)
{
    PrintSettings settings;
    settings.printerName = impressora;
    return printDocument(render(layout), settings, erro);
}

/*
 * Builds a landscape listing once, in the constructor: a column header band, a detail band
 * repeated for each row, and a summary band of sums. Nothing is queried here, so the rows printed
 * are those invoicingData().cdsNotaFiscalRel already holds, and the caller sets the caption of
 * RLPeriodo before previewing.
 */
#include "fiscal/invoicing/nota/RelNotaFiscalResumidoPeriodo.h"

#include "data/DMClient.h"
#include "fiscal/invoicing/InvoicingData.h"

using namespace Report;

TfRelNotaFiscalResumidoPeriodo::TfRelNotaFiscalResumidoPeriodo(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaFiscalResumidoPeriodo"));
    RLReport.orientation = QPageLayout::Landscape;
    // Without DMClient the layout is still built, only with no dataset behind it.
    setDataSet(DMClient ? invoicingData().cdsNotaFiscalRel : nullptr);

    // One entry places both the title and the value of a column, so the two cannot drift apart.
    // Each x is the previous x + w plus a gap of 1 (0 + 17 + 1 = 18), and the last column ends at
    // 251 + 26 = 277, the width of the ruled lines; widening one means shifting those after it.
    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double x, w;
        bool numero;
    };
    const Coluna colunas[] = {
        {"Data", "DATA_EMISSAO", 0, 17, false},
        {"Operação", "xTipo_Operacao", 18, 15, false},
        {"Numero", "NUMERO", 34, 17, false},
        {"Série", "SERIE", 52, 8, false},
        {"Status", "xStatus_Nota", 61, 16, false},
        {"Fornecedor", "NOMEFANTASIA", 78, 48, false},
        {"CNPJ", "CNPJ_EMPRESA", 127, 28, false},
        {"Total ICMS", "VALOR_ICMS", 156, 17, true},
        {"Total ICMS ST", "VALOR_ICMS_ST", 174, 19, true},
        {"Total Produtos", "VALOR_TOTAL_PRODUTOS", 194, 20, true},
        {"Acréscimo", "VALOR_ACRESCIMO", 215, 17, true},
        {"Desconto", "VALOR_DESCONTO", 233, 17, true},
        {"Total da Nota", "VALOR_TOTAL_NOTA", 251, 26, true},
    };
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 17);
    cab.text({0, 1, 277, 6}, QStringLiteral("Relatório de Nota Fiscal Resumido"), bold(11, Qt::AlignCenter));
    // Starts empty; the pointer is kept so that the caller can fill it in.
    RLPeriodo = &cab.label({0, 6.5, 277, 4.5}, QString(), plain(8, Qt::AlignCenter));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    const TextStyle direita = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    for (const Coluna &c : colunas) {
        cab.text({c.x, 11.5, c.w, 4.5}, QString::fromUtf8(c.titulo),
                 c.numero ? bold(7, Qt::AlignRight | Qt::AlignVCenter) : bold(7));
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), c.numero ? direita : plain(7),
                  c.numero ? QStringLiteral("#,##0.00") : QString());
    }
    cab.line({0, 16.5, 277, 16.5});

    Band &res = RLReport.addBand(BandType::Summary, 24);
    res.line({0, 0.5, 277, 0.5});
    const std::pair<const char *, const char *> somas[] = {
        {"Total ICMS", "xTotalICMS"},
        {"Total ICMS Substituição ", "xTotalICMS_ST"},
        {"Total IPI", "xTotalIPI"},
        {"Valor Total dos Produtos", "xValorTotalProdutos"},
        {"Total Acréscimo", "xTotalAcrescimo"},
        {"Total Desconto", "xTotalDesconto"},
        {"Valor Total da Nota", "xValorTotalNota"},
    };
    int i = 0;
    for (const auto &[titulo, campo] : somas) {
        // Four sums to a row: the sixth (i = 5) lands at x = 69, y = 12. Seven sums take two rows,
        // the lower one ending at 12 + 4 + 4.5 = 20.5, inside the band's 24.
        const double x = (i % 4) * 69;
        const double y = 2 + (i / 4) * 10;
        res.text({x, y, 67, 4}, QString::fromUtf8(titulo), bold(7));
        res.sum({x, y + 4, 45, 4.5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"),
                plain(8, Qt::AlignRight | Qt::AlignVCenter));
        ++i;
    }
}

/*
 * Lays out the seller and region report entirely in the constructor, by adding bands to RLReport;
 * it opens no dataset. The bands nest from seller to region to city, and the group footers come in
 * the reverse order, region before seller. Field names and lambdas are only registered here, for
 * the report to evaluate against its own Context. The layout argument decides whether the amounts
 * and both footers exist at all.
 */
#include "customers/reports/RelVendedor_Regiao.h"


TfRelVendedor_Regiao::TfRelVendedor_Regiao(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelVendedor_Regiao"));
    // The amount fields are named only when this is true, so the simple layout can run on a
    // dataset without them.
    const bool totais = layout == Layout::RLReport;
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    // The address of the label is kept so that the title can still be changed after construction.
    RLLabelTitulo = &titulo.label({0, 2, 190, 7}, QStringLiteral("Relação de Região dos Vendedores"),
                                  bold(12, Qt::AlignCenter));
    const TextStyle texto = plain(8);
    const TextStyle rotulo = bold(8);
    const TextStyle valor = plain(8, Qt::AlignRight);
    const TextStyle total = bold(8, Qt::AlignRight);

    Band &vendedor = RLReport.addBand(BandType::GroupHeader, 7, QStringLiteral("ID_VENDEDOR"));
    vendedor.text({0, 1, 25, 5}, QStringLiteral("Vendedor(a) :"), bold(9));
    vendedor.expression(
        {25, 1, 165, 5},
        [](const Context &c) {
            // Blank phones are left out with their captions: seller 7, ANA, with no FONE1 and
            // CELULAR1 555 gives "7 - ANA   Celular: 555".
            QString linha = c.text(QStringLiteral("ID_VENDEDOR")) + QStringLiteral(" - ")
                            + c.text(QStringLiteral("NOME")).trimmed();
            const QString fone = c.text(QStringLiteral("FONE1")).trimmed();
            const QString celular = c.text(QStringLiteral("CELULAR1")).trimmed();
            if (!fone.isEmpty())
                linha += QStringLiteral("   Fone: ") + fone;
            if (!celular.isEmpty())
                linha += QStringLiteral("   Celular: ") + celular;
            return linha;
        },
        bold(9));
    vendedor.line({0, 6.8, 190, 6.8});

    // The band holds two rows, the region at 0.5 and the column headings at 5.5, so the headings
    // are repeated for each region.
    Band &regiao = RLReport.addBand(BandType::GroupHeader, 11, QStringLiteral("ID_REGIAO"));
    regiao.text({5, 0.5, 18, 5}, QStringLiteral("Região :"), rotulo);
    regiao.expression(
        {23, 0.5, 167, 5},
        [](const Context &c) {
            return c.text(QStringLiteral("ID_REGIAO")) + QStringLiteral(" - ")
                   + c.text(QStringLiteral("NOMEREGIAO")).trimmed();
        },
        rotulo);
    regiao.text({10, 5.5, 20, 5}, QStringLiteral("Cidade :"), rotulo);
    regiao.text({75, 5.5, 10, 5}, QStringLiteral("UF :"), rotulo);
    if (totais) {
        regiao.text({88, 5.5, 25, 5}, QStringLiteral("Total Vendas"), total);
        regiao.text({114, 5.5, 25, 5}, QStringLiteral("Total a Receber"), total);
        regiao.text({140, 5.5, 25, 5}, QStringLiteral("Total Recebidos"), total);
        regiao.text({166, 5.5, 24, 5}, QStringLiteral("Saldo a Receber"), total);
    }

    Band &cidade = RLReport.addBand(BandType::Detail, 5);
    cidade.field({10, 0, 64, 5}, QStringLiteral("CIDADE"), texto);
    cidade.field({75, 0, 10, 5}, QStringLiteral("UF"), texto);
    // Both arrays are read with the same index, in the detail and in both footers, which keeps
    // each total under its column: i = 1 puts xTOTALARECEBER at 114 everywhere. A new amount needs
    // an entry in both, a heading above and a higher bound in the three loops.
    const char *const somas[] = {"xTOTALVENDA", "xTOTALARECEBER", "xTOTALRECEBIDO", "xSALDOARECEBER"};
    const double colunas[] = {88, 114, 140, 166};
    if (totais) {
        for (int i = 0; i < 4; ++i)
            cidade.field({colunas[i], 0, 24, 5}, QString::fromLatin1(somas[i]), valor,
                         QStringLiteral("#,##0.00"));

        Band &fimRegiao = RLReport.addBand(BandType::GroupFooter, 7, QStringLiteral("ID_REGIAO"));
        fimRegiao.line({88, 0.5, 190, 0.5});
        fimRegiao.text({50, 1, 38, 5}, QStringLiteral("Totais por Região:"), rotulo);
        for (int i = 0; i < 4; ++i)
            fimRegiao.sum({colunas[i], 1, 24, 5}, QString::fromLatin1(somas[i]), QStringLiteral("#,##0.00"), total);

        Band &fimVendedor = RLReport.addBand(BandType::GroupFooter, 8, QStringLiteral("ID_VENDEDOR"));
        fimVendedor.line({0, 0.5, 190, 0.5});
        fimVendedor.text({50, 1.5, 38, 5}, QStringLiteral("Totais por Vendedor:"), rotulo);
        for (int i = 0; i < 4; ++i)
            fimVendedor.sum({colunas[i], 1.5, 24, 5}, QString::fromLatin1(somas[i]), QStringLiteral("#,##0.00"),
                            total);
    }
}

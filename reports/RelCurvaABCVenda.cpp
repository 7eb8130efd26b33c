/*
 * Builds the whole ABC curve layout in the constructor: captions in the title, one line per row of
 * the data set, sums at the end. When printing starts, one pass over the rows gathers their values
 * and total, and classificarCurvaABC turns them into results kept in m_linhas. Each detail line
 * then takes the next result through m_linha and writes it into its labels and background before
 * it prints. The scheme depends on the rows printing in the same order in which they were read.
 */
#include "reports/RelCurvaABCVenda.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "sales/SalesReportsData.h"
#include "core/ReportHelpers.h"

using namespace Report;

namespace {

using ReportHelpers::kDireita;
const Qt::Alignment kCentro = Qt::AlignCenter;

} // namespace

TfRelCurvaABCVenda::TfRelCurvaABCVenda(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCurvaABCVenda"));
    setDataSet(salesReportsData().cdsCupomVendaCurvaABC);

    Band &titulo = RLReport.addBand(BandType::Title, 20);
    titulo.text({0, 1, 190, 6}, QStringLiteral("Curva ABC - Produtos com maior margem lucrativa"),
                bold(11, kCentro));
    RLLabel33 = &titulo.label({0, 8, 190, 4.5}, QString(), plain(8));
    struct Coluna
    {
        const char *titulo;
        double x, w;
        Qt::Alignment alinhamento;
    };
    // Columns are set one unit apart across the 190 of the page: Descrição starts at 13, is 62
    // wide and ends at 75, so the next starts at 76. The detail fields and the sums repeat these
    // positions by hand, so a column moved here has to be moved there too.
    const Coluna colunas[] = {{"ID", 0, 12, Qt::AlignLeft | Qt::AlignVCenter},
                              {"Descrição", 13, 62, Qt::AlignLeft | Qt::AlignVCenter},
                              {"Qtde. Vendido", 76, 18, kDireita},
                              {"Vl. Médio Venda", 95, 20, kDireita},
                              {"% Participação", 116, 18, kDireita},
                              {"% Acumulado", 135, 18, kDireita},
                              {"Classe", 154, 10, kCentro},
                              {"Total Venda", 165, 25, kDireita}};
    for (const Coluna &c : colunas)
        titulo.text({c.x, 14, c.w, 5}, QString::fromUtf8(c.titulo), bold(7, c.alinhamento));
    titulo.line({0, 19.5, 190, 19.5});

    RLBand2 = &RLReport.addBand(BandType::Detail, 4.5);
    // Only a starting colour, since beforePrint replaces it on each line that has a result.
    RLBand2->background = QColor(255, 251, 240);
    RLBand2->field({0, 0, 12, 4.5}, QStringLiteral("ID"), plain(7));
    RLBand2->field({13, 0, 62, 4.5}, QStringLiteral("DESCRICAOLONGA"), plain(7));
    RLBand2->field({76, 0, 18, 4.5}, QStringLiteral("xQuantidade"), plain(7, kDireita), QStringLiteral("#,##0.0"));
    RLBand2->field({95, 0, 20, 4.5}, QStringLiteral("xMedia"), plain(7, kDireita), QStringLiteral("#,##0.00"));
    // These three are labels rather than fields because their values are computed at print time
    // and are not read from the data set.
    rlParticipacao = &RLBand2->label({116, 0, 18, 4.5}, QString(), plain(7, kDireita));
    rlAcumulado = &RLBand2->label({135, 0, 18, 4.5}, QString(), plain(7, kDireita));
    rlClasse = &RLBand2->label({154, 0, 10, 4.5}, QString(), bold(7, kCentro));
    RLBand2->field({165, 0, 25, 4.5}, QStringLiteral("xValor_Ttoal"), plain(7, kDireita),
                   QStringLiteral("#,##0.00"));

    // The classes come from the whole list at once; each line then reads its own.
    RLReport.beforePrint = [this] {
        dParticipacao = 0;
        dAcumulado = 0;
        // Printing the same form twice needs this reset: otherwise the second run would start past
        // the last result and repeat the captions and colour of the final line.
        m_linha = 0;
        // The period's total is the sum of the products' rows: both come from the same sums of
        // the lines, so a second pass over a year of sales is not needed to read it.
        std::vector<double> valores;
        nTotalGeral = 0;
        // With no data set, or a closed one, valores stays empty and the total stays 0.
        if (ClientDataSet *ds = dsRel(); ds && ds->active()) {
            const Field *total = ds->fieldByName(QStringLiteral("VALORTOTAL"));
            for (int i = 0; i < ds->recordCount(); ++i) {
                valores.push_back(ds->valueAt(i, total).toDouble());
                nTotalGeral += valores.back();
            }
        }
        // valores was filled in row order, which is what lets printed line n take result n.
        m_linhas = classificarCurvaABC(valores, nTotalGeral);
    };
    RLBand2->beforePrint = [this](bool &) {
        // A line beyond the results leaves the labels as they were instead of reading past the end
        // of the vector.
        if (m_linha >= int(m_linhas.size()))
            return;
        // The first line takes result 0 and leaves m_linha at 1 for the second.
        const LinhaCurvaABC &l = m_linhas[size_t(m_linha++)];
        dParticipacao = l.participacao;
        dAcumulado = l.acumulado;
        rlParticipacao->Caption = Format::formatFloat(QStringLiteral("0.000 %"), dParticipacao);
        rlAcumulado->Caption = Format::formatFloat(QStringLiteral("0.000 %"), dAcumulado);
        rlClasse->Caption = l.classe;
        RLBand2->background = l.cor;
    };

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 0.5, 190, 0.5});
    resumo.sum({76, 1.5, 18, 4.5}, QStringLiteral("xQuantidade"), QStringLiteral("#,##0.0"), bold(7, kDireita));
    resumo.sum({95, 1.5, 20, 4.5}, QStringLiteral("xMedia"), QStringLiteral("#,##0.00"), bold(7, kDireita));
    resumo.sum({165, 1.5, 25, 4.5}, QStringLiteral("xValor_Ttoal"), QStringLiteral("#,##0.00"),
               bold(7, kDireita));
}

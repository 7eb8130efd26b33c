/*
 * Fills the labels of a lot report with the company's data and the lot totals, then shows the
 * preview. Type 0 uses the listing report; the other types use the analysis report, one object
 * holding two layouts with separate labels, of which only the one to be previewed is filled. The
 * company's texts come from the analysis report's own cdsEmpresa, while the totals come from the
 * caller. Each report is a local object, so its labels must be set before the modal preview
 * starts, and it is destroyed after the preview closes.
 */
#include "verticals/lots/reports/ImpressaoLotes.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "verticals/lots/reports/RelLotesAnalise.h"
#include "verticals/lots/reports/RelLotesListagem.h"

namespace ImpressaoLotes {

namespace {

// The totals as the registry's tab shows them.
QString dinheiro(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

// Gives an empty text when the dataset is missing, closed or empty, or lacks the field, so a
// report still prints without company data. findField is used because it can answer null for an
// unknown name.
QString daEmpresa(const ClientDataSet *empresa, const char *campo)
{
    if (!empresa || !empresa->active() || empresa->isEmpty())
        return QString();
    const Field *f = empresa->findField(QLatin1String(campo));
    return f ? f->asString().trimmed() : QString();
}

// The company's address in one line: street and number, district, postcode, city and state.
QString endereco(const ClientDataSet *empresa)
{
    // The separators are fixed, so an empty field leaves its mark behind: without a postcode the
    // line still shows "CEP:".
    return daEmpresa(empresa, "ENDERECO") + QStringLiteral("  Nº ") + daEmpresa(empresa, "ENDERECONUM")
           + QStringLiteral("  ") + daEmpresa(empresa, "BAIRRO") + QStringLiteral("  CEP:")
           + daEmpresa(empresa, "CEP") + QStringLiteral("  ") + daEmpresa(empresa, "lookupMunicipio")
           + QStringLiteral(" -") + daEmpresa(empresa, "UF");
}

// The e-mail and the first phone.
QString contato(const ClientDataSet *empresa)
{
    return daEmpresa(empresa, "EMAIL1") + QStringLiteral(" Fone:") + daEmpresa(empresa, "FONE1");
}

} // namespace

// The available figures are asked of the totals object rather than worked out here, so every
// layout shows the same split.
void imprimir(int tipo, const ModulosVerticais::TotaisLotes &t, QWidget *owner)
{
    const QString quantidade = QString::number(t.quantidade);
    const QString vendidos = QString::number(t.vendidos);
    const QString disponiveis = QString::number(t.disponiveis());
    if (tipo == 0) {
        // The listing receives only the totals here; the company labels are filled for the
        // analysis alone.
        TfRelLotesListagem rel;
        rel.rlQuantidade->Caption = quantidade;
        rel.rlQuantidadeVendida->Caption = vendidos;
        rel.rlQuantidadeAVender->Caption = disponiveis;
        rel.rlTotalCusto->Caption = dinheiro(t.total);
        rel.rlTotalCustoVendido->Caption = dinheiro(t.totalVendido);
        rel.rlTotaCustoAVender->Caption = dinheiro(t.totalDisponivel());
        rel.PreviewModal(owner);
        return;
    }
    TfRelLotesAnalise rel;
    // Every type other than 0 and 2 ends in the analysis without values, not just 1.
    const bool valores = tipo == 2;
    // Ten parameters of the same type are matched by position, so the compiler can't notice two
    // swapped labels. Both calls below must keep this order: names, address, contact, three
    // counts, three amounts.
    const auto preencher = [&](Report::Label *nomeFantasia, Report::Label *razaoSocial,
                               Report::Label *end, Report::Label *siteEmail, Report::Label *qtd,
                               Report::Label *qtdVendida, Report::Label *qtdAVender,
                               Report::Label *custo, Report::Label *custoVendido,
                               Report::Label *custoAVender) {
        nomeFantasia->Caption = daEmpresa(rel.cdsEmpresa, "NOMEFANTASIA");
        razaoSocial->Caption = daEmpresa(rel.cdsEmpresa, "RAZAOSOCIAL");
        end->Caption = endereco(rel.cdsEmpresa);
        siteEmail->Caption = contato(rel.cdsEmpresa);
        qtd->Caption = quantidade;
        qtdVendida->Caption = vendidos;
        qtdAVender->Caption = disponiveis;
        custo->Caption = dinheiro(t.total);
        custoVendido->Caption = dinheiro(t.totalVendido);
        custoAVender->Caption = dinheiro(t.totalDisponivel());
    };
    if (valores) {
        preencher(rel.rlNomeFantasiaValores, rel.rlRazaoSocialValores, rel.rlEnderecoValores,
                  rel.rlSiteEmailValores, rel.rlQuantidadeDispValores,
                  rel.rlQuantidadeVendidaDispValores, rel.rlQuantidadeAVenderDispValores,
                  rel.rlTotalCustoDispValores, rel.rlTotalCustoVendidoDispValores,
                  rel.rlTotaCustoAVenderDispValores);
        // Must match the set of labels just filled: the other preview would show the layout whose
        // labels still have their starting texts.
        rel.PreviewValoresModal(owner);
    } else {
        preencher(rel.rlNomeFantasia, rel.rlRazaoSocial, rel.rlEndereco, rel.rlSiteEmail,
                  rel.rlQuantidadeDisp, rel.rlQuantidadeVendidaDisp, rel.rlQuantidadeAVenderDisp,
                  rel.rlTotalCustoDisp, rel.rlTotalCustoVendidoDisp, rel.rlTotaCustoAVenderDisp);
        rel.PreviewModal(owner);
    }
}

} // namespace ImpressaoLotes

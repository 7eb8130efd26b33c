/*
 * Prints cash movements in three layouts: one cash with its figures, the movements grouped by
 * type, and a day-by-day list. The constructor binds the report to cdsCaixa_Movimento; one of the
 * preparing methods then adds the bands, using shared helpers for the column titles, the rows and
 * the result. The general totals and the result are summed during preparation and kept as text, so
 * the dataset must already be loaded and restricted by then. An object is prepared once, since
 * each preparing method adds a full set of bands.
 */
#include "finance/banking/reports/RelCaixa_Movimento.h"

#include "core/Utilities.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

TfRelCaixa_Movimento::TfRelCaixa_Movimento(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixa_Movimento"));
    setDataSet(bankingData().cdsCaixa_Movimento);
}

// Credits less debits over the report's dataset: 500 of credits and 620 of debits give -120. A
// missing or closed dataset gives 0, the same as movements that cancel out, so the result alone
// does not tell the two cases apart.
double TfRelCaixa_Movimento::resultado() const
{
    ClientDataSet *ds = dsRel();
    if (!ds || !ds->active())
        return 0;
    return ds->sum(QStringLiteral("VALOR_CREDITO")) - ds->sum(QStringLiteral("VALOR_DEBITO"));
}

// The flag must be the same one given to detalhe, or the operation would have a title without
// values or values without a title. Without it, the space from 173 to 190 stays blank under the
// rule.
void TfRelCaixa_Movimento::colunas(bool comOperacao)
{
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    const TextStyle t = bold(8);
    cabecalho.text({0, 0.5, 30, 5}, QStringLiteral("Data/Hora"), t);
    cabecalho.text({31, 0.5, 25, 5}, QStringLiteral("Nº Documento"), t);
    cabecalho.text({57, 0.5, 40, 5}, QStringLiteral("Plano de Contas"), t);
    cabecalho.text({98, 0.5, 50, 5}, QStringLiteral("Descrição"), t);
    cabecalho.text({149, 0.5, 22, 5}, QStringLiteral("Valor"),
                   bold(8, Qt::AlignRight | Qt::AlignVCenter));
    if (comOperacao)
        cabecalho.text({173, 0.5, 17, 5}, QStringLiteral("Operação"), t);
    cabecalho.line({0, 5.8, 190, 5.8});
}

// Takes two lines of 5 from y on. The callers pass 1.5, so it ends at 11.5, just above the result
// label at 12. The sums are fixed as text at this moment, and a missing or closed dataset prints
// zeros.
void TfRelCaixa_Movimento::totais(Band &band, double y)
{
    ClientDataSet *ds = dsRel();
    const double creditos = ds && ds->active() ? ds->sum(QStringLiteral("VALOR_CREDITO")) : 0;
    const double debitos = ds && ds->active() ? ds->sum(QStringLiteral("VALOR_DEBITO")) : 0;
    band.text({100, y, 40, 5}, QStringLiteral("Total Créditos : "), bold(8));
    band.text({140, y, 30, 5}, Format::formatFloat(QStringLiteral("#,##0.00"), creditos),
              bold(8, Qt::AlignRight | Qt::AlignVCenter));
    band.text({100, y + 5, 40, 5}, QStringLiteral("Total Débitos : "), bold(8));
    band.text({140, y + 5, 30, 5}, Format::formatFloat(QStringLiteral("#,##0.00"), debitos),
              bold(8, Qt::AlignRight | Qt::AlignVCenter));
}

namespace {

// Positions and widths repeat those in colunas and must change with them. Credits and debits share
// the one value column, so xTexto names the operation on each row; the grouped layout leaves it
// out because its group header already prints it.
void detalhe(Definition &report, bool comOperacao)
{
    Band &d = report.addBand(BandType::Detail, 5);
    const TextStyle t = plain(8);
    d.field({0, 0, 30, 5}, QStringLiteral("DATA_HORA"), t);
    d.field({31, 0, 25, 5}, QStringLiteral("NUM_DOCUMENTO"), t);
    d.field({57, 0, 40, 5}, QStringLiteral("lookupPlanoContas"), t);
    d.field({98, 0, 50, 5}, QStringLiteral("DESCRICAO"), t);
    d.field({149, 0, 22, 5}, QStringLiteral("xVALOR"), plain(8, Qt::AlignRight | Qt::AlignVCenter),
            QStringLiteral("#,##0.00"));
    if (comOperacao)
        d.field({173, 0, 17, 5}, QStringLiteral("xTexto"), t);
}

QString resultadoTexto(double valor)
{
    return QStringLiteral("Resultado : ")
           + Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

} // namespace

void TfRelCaixa_Movimento::prepararIndividual(ClientDataSet *caixa,
                                              const QHash<QString, double> &figurasDoDia)
{
    // These helpers read the row now, and the title keeps the resulting text. The dataset must
    // therefore be non-null, open and on the wanted cash when the method is called; moving it
    // afterwards does not change the title.
    auto texto = [caixa](const char *campo) {
        return caixa->fieldByName(QString::fromLatin1(campo))->displayText();
    };
    // A figure given for the day wins over the row's column, and a given 0 counts as given.
    // Holding the map by reference is enough because the helper is used only within this call.
    auto valor = [caixa, &figurasDoDia](const char *campo) {
        const QString nome = QString::fromLatin1(campo);
        return Format::formatFloat(QStringLiteral("#,##0.00"),
                                   figurasDoDia.contains(nome) ? figurasDoDia.value(nome)
                                                               : caixa->fieldByName(nome)->asFloat());
    };
    Band &titulo = RLReport.addBand(BandType::Title, 62);
    titulo.text({0, 1, 190, 7},
                QStringLiteral("Movimento de Caixa Dia ") + texto("DATA") + QStringLiteral("  ")
                    + texto("xFechado"),
                bold(12, Qt::AlignCenter));
    titulo.text({0, 9, 20, 5}, QStringLiteral("Empresa :"), bold(8));
    titulo.text({20, 9, 20, 5}, texto("ID_EMPRESA"), plain(8));
    titulo.text({45, 9, 20, 5}, QStringLiteral("Usuário :"), bold(8));
    titulo.text({65, 9, 80, 5}, texto("lookupUsuario"), plain(8));
    titulo.text({0, 15, 28, 5}, QStringLiteral("Hora Abertura"), bold(8));
    titulo.text({28, 15, 30, 5}, texto("HORA_ABERTURA"), plain(8));
    titulo.text({65, 15, 30, 5}, QStringLiteral("Hora Fechamento"), bold(8));
    titulo.text({95, 15, 30, 5}, texto("HORA_FECHAMENTO"), plain(8));
    const std::pair<const char *, const char *> figuras[] = {
        {"Saldo Inicial ( A )", "SALDO_INICIAL"},
        {"Soma da Gaveta ( B )", "xSoma_Gaveta"},
        {"Crédito Movimento ( A )", "CREDITO_MOVIMENTO"},
        {"Débitos Movimento ( B )", "DEBITO_MOVIMENTO"},
        {"Diferença ( B - A = )", "DIFERENCA"},
        {"Saldo Final", "SALDO_FINAL"},
    };
    // Six lines of 5 starting at 22 leave y at 52, so the observation sits at 53 and ends at 58 in
    // a band of 62. A seventh line would take it to 63 and need a taller band.
    double y = 22;
    for (const auto &[rotulo, campo] : figuras) {
        titulo.text({0, y, 50, 4.5}, QString::fromUtf8(rotulo), bold(8));
        titulo.text({50, y, 30, 4.5}, valor(campo), plain(8, Qt::AlignRight | Qt::AlignVCenter));
        y += 5;
    }
    titulo.text({0, y + 1, 25, 5}, QStringLiteral("Observação :"), bold(8));
    titulo.text({25, y + 1, 165, 5}, texto("OBSERVACAO"), plain(8));
    colunas(true);
    detalhe(RLReport, true);
    Band &resumo = RLReport.addBand(BandType::Summary, 18);
    resumo.line({0, 0.5, 190, 0.5});
    totais(resumo, 1.5);
    RLLabelResultado = &resumo.label({100, 12, 90, 5}, QString(), bold(9));
    // This comes from the movement rows, not from the figures in the title. It matches the credits
    // and debits shown there only when both cover the same movements.
    RLLabelResultado->Caption = resultadoTexto(resultado());
}

void TfRelCaixa_Movimento::prepararPorTipo(const QString &mensagem, ClientDataSet *pagamentosOS)
{
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Relação de Movimento de Caixa - Crédito / Débito"),
                bold(12, Qt::AlignCenter));
    titulo.text({0, 8, 190, 5}, mensagem, plain(9, Qt::AlignCenter));
    colunas(false);
    // The rows are grouped by TIPO but the heading shows xTexto, read from the row in context. The
    // footer further down names the same key, and the two have to stay equal to enclose the same
    // group.
    Band &grupo = RLReport.addBand(BandType::GroupHeader, 6, QStringLiteral("TIPO"));
    grupo.expression(
        {0, 0.5, 190, 5},
        [](const Context &c) {
            return QStringLiteral("Movimento Tipo : ") + c.text(QStringLiteral("xTexto"));
        },
        bold(9));
    detalhe(RLReport, false);
    Band &rodapeGrupo = RLReport.addBand(BandType::GroupFooter, 7, QStringLiteral("TIPO"));
    rodapeGrupo.line({120, 0.5, 190, 0.5});
    rodapeGrupo.text({110, 1, 39, 5}, QStringLiteral("Total Valores : "), bold(8));
    // Adds up xVALOR within the group, while the result at the end of the report is worked out
    // from the separate credit and debit columns.
    rodapeGrupo.sum({149, 1, 22, 5}, QStringLiteral("xVALOR"), QStringLiteral("#,##0.00"),
                    bold(8, Qt::AlignRight | Qt::AlignVCenter));
    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    resumo.line({0, 0.5, 190, 0.5});
    // The service order payments listed below it do not enter this result, which covers the
    // movements only.
    RLLabelResultado = &resumo.label({100, 2, 90, 5}, resultadoTexto(resultado()), bold(9));
    RLMemoOSTexto = &resumo.memo({0, 9, 70, 30}, plain(8, Qt::AlignLeft | Qt::AlignTop));
    RLMemoOSValor = &resumo.memo({72, 9, 40, 30}, plain(8, Qt::AlignLeft | Qt::AlignTop));
    // The payments are optional: with a null, closed or empty dataset both memos stay blank and
    // the rest of the report is unchanged.
    if (pagamentosOS && pagamentosOS->active() && !pagamentosOS->isEmpty()) {
        // Both memos get two heading lines. The blank one on the value side is needed: without it
        // each value would stand one line above its description.
        RLMemoOSTexto->Lines << QStringLiteral("     Ordem de Serviço ")
                             << QStringLiteral("     Tipo de Pagamento ");
        RLMemoOSValor->Lines << QStringLiteral("    ") << QStringLiteral("   Valor ");
        pagamentosOS->first();
        while (!pagamentosOS->eof()) {
            // The dots are joined to the description before the call, so they follow the text and
            // lead the eye to the value in the other memo. Each row adds one line to both memos,
            // which keeps the pairs level.
            RLMemoOSTexto->Lines << CompletaComEspacos(
                pagamentosOS->fieldByName(QStringLiteral("DESCRICAO"))->asString()
                    + QStringLiteral("........................................"),
                35);
            RLMemoOSValor->Lines << CompletaComEspacos(
                Format::formatFloat(
                    QStringLiteral("R$ #,##0.00"),
                    pagamentosOS->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()),
                18);
            pagamentosOS->next();
        }
    }
}

// Uses the rows, totals and result of prepararIndividual without the figures of a cash. The
// message is printed as received, so it is up to the caller that it describes the movements
// actually loaded.
void TfRelCaixa_Movimento::prepararDiaADia(const QString &mensagem)
{
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Relação de Movimento de Caixa Dia a Dia"),
                bold(12, Qt::AlignCenter));
    titulo.text({0, 8, 190, 5}, mensagem, plain(9, Qt::AlignCenter));
    colunas(true);
    detalhe(RLReport, true);
    Band &resumo = RLReport.addBand(BandType::Summary, 18);
    resumo.line({0, 0.5, 190, 0.5});
    totais(resumo, 1.5);
    RLLabelResultado = &resumo.label({100, 12, 90, 5}, resultadoTexto(resultado()), bold(9));
}

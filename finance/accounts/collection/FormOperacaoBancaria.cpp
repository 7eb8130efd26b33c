/*
 * Gives the bank operation screens their period search, totals panel and toolbar states. A derived
 * screen calls montarConsulta to build the search page. The search button then leads to
 * bbLocalizarClick, which checks the period and hands the reload to the derived
 * recarregarOperacoes. CalcularRegistrosTela sums the rows of DsPrinc into the labels
 * montarConsulta made, so it can only run after it. Botoes_Navegacao and Botoes_Gravacao switch
 * the toolbar and keep m_editando in step with it.
 */
#include "finance/accounts/collection/FormOperacaoBancaria.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TfFormOperacaoBancaria::TfFormOperacaoBancaria(QWidget *owner) : TfFormBase(owner) {}

// Has to run before bbLocalizarClick and CalcularRegistrosTela, which use the date edits and
// labels created here. campoQuantidade is kept because the totals read that column later, on each
// recalculation.
void TfFormOperacaoBancaria::montarConsulta(
    const QString &campoQuantidade, const std::function<void(QHBoxLayout *)> &filtrosExtras)
{
    m_campoQuantidade = campoQuantidade;
    // The search here goes by period, so the base's search-by-field widgets are hidden. They are
    // not deleted, so the inherited pointers stay valid.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa,
                                                       lblFiltro, LProximoPacote, sbRefresh})
        w->setVisible(false);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
    dtpInicio = novaData(pagConsulta, QStringLiteral("dtpInicio"));
    filtros->addWidget(dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    dtpFinal = novaData(pagConsulta, QStringLiteral("dtpFinal"));
    filtros->addWidget(dtpFinal);
    if (filtrosExtras)
        filtrosExtras(filtros);
    // The base's own search button is reused, placed after the optional filters so that it closes
    // the row.
    filtros->addWidget(bbLocalizar);
    filtros->addStretch(1);
    // Index 0 puts the filters above what the base already laid out. The cast gives null for a
    // layout that is not a box, and the row is then left out of the page.
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->insertLayout(0, filtros);

    auto *painel = new QGroupBox(pagConsulta);
    auto *totais = new QGridLayout(painel);
    sbRelatorioControle =
        NamedWidgets::botao(QStringLiteral("Relatório do Período"), painel, "sbRelatorioControle");
    totais->addWidget(sbRelatorioControle, 0, 0, 2, 1);
    // Each total takes two grid columns, caption then value, so the pairs start at columns 1, 3
    // and 5. Column 0 belongs to the report button, which spans both rows.
    auto total = [&](int linha, int coluna, const QString &titulo, const QString &nome) {
        totais->addWidget(new QLabel(titulo, painel), linha, coluna, Qt::AlignRight);
        QLabel *l = valor(painel, nome);
        totais->addWidget(l, linha, coluna + 1);
        return l;
    };
    LTotalQuantidade = total(0, 1, QStringLiteral("Total Quantidade :"), "LTotalQuantidade");
    LQuantidade = total(1, 1, QStringLiteral("Total Operações :"), "LQuantidade");
    LTotalValor = total(0, 3, QStringLiteral("Total Valor Bruto :"), "LTotalValor");
    LTotalValorLiquido = total(1, 3, QStringLiteral("Total Valor Liquido :"), "LTotalValorLiquido");
    LDesagio = total(0, 5, QStringLiteral("Média deságio financeiro :"), "LDesagio");
    // Column 6 holds the value of the last pair; stretching it absorbs the spare width and keeps
    // the other pairs together.
    totais->setColumnStretch(6, 1);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->addWidget(painel);
    // The slot is pure virtual here, so the click runs the derived screen's report.
    Handlers::connect(sbRelatorioControle, &QPushButton::clicked, this,
                      [this] { sbRelatorioControleClick(); });
}

void TfFormOperacaoBancaria::bbLocalizarClick()
{
    // Equal dates pass and give a one-day period: 10/03 to 10/03 is searched, 10/03 to 09/03 is
    // refused with nothing reloaded.
    if (dtpFinal->date() < dtpInicio->date()) {
        Messages::warning(
            QStringLiteral("Atenção...\rA data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        return;
    }
    recarregarOperacoes();
}

// Reads the rows by index, not by stepping through records. With a null or closed dataset the sums
// stay at zero and the panel shows zeros instead of old figures. Two operations of 3 and 2 items,
// gross 1000 and 500, net 950 and 480, give 5 items, 2 operations, 1500 gross and 1430 net.
void TfFormOperacaoBancaria::CalcularRegistrosTela()
{
    const ClientDataSet *ds = DsPrinc();
    double bruto = 0, liquido = 0;
    int itens = 0, quantidade = 0;
    if (ds && ds->active()) {
        const Field *fBruto = ds->fieldByName(QStringLiteral("xValorBruto_Ant"));
        const Field *fLiquido = ds->fieldByName(QStringLiteral("xValorLiquido_Ant"));
        const Field *fQtd = ds->fieldByName(m_campoQuantidade);
        quantidade = ds->recordCount();
        for (int r = 0; r < quantidade; ++r) {
            bruto += ds->valueAt(r, fBruto).toDouble();
            liquido += ds->valueAt(r, fLiquido).toDouble();
            // Rounded row by row, so a count stored as a floating value just under 3 still adds 3;
            // a plain conversion to int would cut it to 2.
            itens += qRound(ds->valueAt(r, fQtd).toDouble());
        }
    }
    // Counts of items and operations are whole numbers.
    LTotalQuantidade->setText(QString::number(itens));
    LQuantidade->setText(QString::number(quantidade));
    LTotalValor->setText(moeda(bruto));
    LTotalValorLiquido->setText(moeda(liquido));
    // The net goes first and the gross second; swapping them would compile without a warning.
    LDesagio->setText(RelOperacoesBanco::desagio(liquido, bruto));
}

QString TfFormOperacaoBancaria::moeda(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

QString TfFormOperacaoBancaria::dataCurta(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QLabel *TfFormOperacaoBancaria::valor(QWidget *parent, const QString &nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QDateEdit *TfFormOperacaoBancaria::novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// A closed dataset counts as having no rows. ds must not be null. The warning is shown here, so a
// caller only has to return when this gives true; acao completes the sentence.
bool TfFormOperacaoBancaria::semRegistros(const ClientDataSet *ds, const QString &acao)
{
    if (ds->active() && !ds->isEmpty())
        return false;
    Messages::warning(QStringLiteral("Atenção...\rNenhum registro ") + acao);
    return true;
}

void TfFormOperacaoBancaria::Botoes_Navegacao()
{
    m_editando = false;
    // The profile's levels still rule each operation.
    ac_incluir->setEnabled(NivelIncluir);
    ac_alterar->setEnabled(NivelAlterar);
    ac_visualizar->setEnabled(NivelConsultar);
    ac_imprimir->setEnabled(NivelImprimir);
    ac_sair->setEnabled(true);
    for (QAction *a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo,
                       ac_exportacao, ac_cancelar, ac_salvar})
        a->setEnabled(false);
    tbtnexcluir->setVisible(false);
}

// The loop disables the whole list first, and cancel and save are enabled after it; in the
// opposite order the loop could switch them off again.
void TfFormOperacaoBancaria::Botoes_Gravacao()
{
    m_editando = true;
    for (QAction *a : Acoes)
        a->setEnabled(false);
    ac_cancelar->setEnabled(true);
    ac_salvar->setEnabled(true);
    tbtnexcluir->setVisible(false);
}

// The base runs first so that the visibility set here has the last word. The same order holds in
// pagConsultaShow.
void TfFormOperacaoBancaria::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    tbtnExportacao->setVisible(false);
    tbtnImprimir->setVisible(true);
}

void TfFormOperacaoBancaria::pagConsultaShow()
{
    TfFormBase::pagConsultaShow();
    tbtnExportacao->setVisible(true);
    tbtnImprimir->setVisible(false);
}

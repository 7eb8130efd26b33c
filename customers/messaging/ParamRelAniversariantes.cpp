/*
 * Asks for a month, a range of days, filters and an order, then selects the matching customers and
 * shows them. GerarConsulta turns the controls into an SQL tail and has DMRelClient run it, with
 * cdsAniversarioCliente as the shared result. Preview and export both go through it first, because
 * the reports and the export viewer read that dataset rather than take rows as arguments. FormShow
 * starts the screen on today's month and day.
 */
#include "customers/messaging/ParamRelAniversariantes.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "customers/messaging/RelAniversarioClienteListagem.h"
#include "customers/messaging/RelEtiquetasEnderecoCliente.h"
#include "data/ClientSession.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/NumberSpinBox.h"
#include "customers/reports/DMRelClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The trailing space is part of the value: the combo entry and the later comparisons with its text
// use this one constant, so they keep matching exactly.
const QString kCliente = QStringLiteral("Cliente ");

// Pads to a width of two with zeros: 7 gives "07", 12 stays "12".
QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TfParamRelAniversariantes::TfParamRelAniversariantes(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelAniversariantes"));
    setWindowTitle(QStringLiteral("Parâmetros do Relatório de Aniversáriantes - Mala Direta"));
    // The period of this screen is a month and its days, not dates.
    for (QWidget *w : std::initializer_list<QWidget *>{lblPeriodo, dtpInicio, lblAte, dtpFim})
        w->hide();
    auto *g = new QGridLayout;
    // setRange holds typed values within 1..maximo, so GerarConsulta has only the order of the two
    // days left to check.
    auto spin = [this](const char *name, int maximo) {
        auto *s = new WholeNumberSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(1, maximo);
        return s;
    };
    seMes = spin("seMes", 12);
    seDiaInicio = spin("seDiaInicio", 31);
    seDiaFim = spin("seDiaFim", 31);
    lblNomeMes = new QLabel(this);
    lblNomeMes->setObjectName(QStringLiteral("lblNomeMes"));
    cbCadastro = new QComboBox(this);
    cbCadastro->setObjectName(QStringLiteral("cbCadastro"));
    cbCadastro->addItem(kCliente);
    chkAtivo = new QCheckBox(QStringLiteral("Só Cliente Ativo"), this);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    chkAtivo->setChecked(true);
    chkEmpresa = new QCheckBox(
        QStringLiteral("Selecionar apenas \"Clientes\" cadastrados na \"Empresa Corrente\""), this);
    chkEmpresa->setObjectName(QStringLiteral("chkEmpresa"));
    g->addWidget(new QLabel(QStringLiteral("Mês Aniversário :"), this), 0, 0);
    g->addWidget(seMes, 0, 1);
    g->addWidget(lblNomeMes, 0, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Período de Dias :"), this), 1, 0);
    g->addWidget(seDiaInicio, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("à"), this), 1, 2, Qt::AlignCenter);
    g->addWidget(seDiaFim, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("   Escolha o Cadastro para gerar a listagem de Aniversáriantes :  "), this),
                 2, 0, 1, 4);
    g->addWidget(cbCadastro, 3, 0, 1, 2);
    g->addWidget(chkAtivo, 3, 2, 1, 2);
    g->addWidget(chkEmpresa, 4, 0, 1, 4);
    g->setColumnStretch(4, 1);
    g->setRowStretch(5, 1);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), this);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // The order of these entries is the index into ordens in GerarConsulta; change both together.
    rgOrdem->setItems({QStringLiteral("Data do Aniversário "), QStringLiteral("Código ( ID )"),
                       QStringLiteral("Nome - Código ( ID )"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero")});
    rgOrdem->setItemIndex(0);
    rgTipoRelatorio = new RadioGroup(QStringLiteral("  Tipo de Relatório : "), this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // bbVisualizarClick picks the report by position here: 0 is the listing, 1 the two-column
    // labels, 2 the three-column ones.
    rgTipoRelatorio->setItems({QStringLiteral("Listagem"), QStringLiteral("20-Etiquetas (2 Colunas)"),
                               QStringLiteral("30-Etiquetas (3 Colunas)")});
    rgTipoRelatorio->setItemIndex(0);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(g, 1);
    auto *radios = new QVBoxLayout;
    radios->addWidget(rgOrdem);
    radios->addWidget(rgTipoRelatorio);
    corpo->addLayout(radios);
    // The cast is unchecked and relies on the base form's layout being a QVBoxLayout. Index 1 puts
    // the body right after that layout's first item.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, corpo);

    connect(seMes, &QSpinBox::valueChanged, this, [this](int m) { lblNomeMes->setText(NomeMes(m)); });
    // Connected after the entry was added, so the first fill does not trigger it and chkAtivo
    // starts out shown.
    connect(cbCadastro, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { chkAtivo->setVisible(t == kCliente); });
}

void TfParamRelAniversariantes::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    const QDate hoje = QDate::currentDate();
    seMes->setValue(hoje.month());
    // Set directly because valueChanged fires only on a change: the box already stands at 1 after
    // setRange, so in January setValue(1) would leave the label empty.
    lblNomeMes->setText(NomeMes(hoje.month()));
    seDiaInicio->setValue(hoje.day());
    seDiaFim->setValue(hoje.day());
}

bool TfParamRelAniversariantes::GerarConsulta()
{
    // Equal days pass and mean a single day, which is how FormShow leaves the screen.
    if (seDiaInicio->value() > seDiaFim->value()) {
        Messages::warning(QStringLiteral("Atenção... o dia inicio deve ser menor ou igual ao dia final."));
        seDiaInicio->setFocus();
        return false;
    }
    // A hidden chkAtivo keeps its tick, so the active filter also depends on the chosen entry.
    const bool cliente = cbCadastro->currentText() == kCliente;
    // Each filter begins with " and", so the text continues a WHERE clause that the selection must
    // already have opened. For company 5 with chkAtivo ticked it holds "and C.ID_Empresa = 5"
    // followed by "and C.ATIVO = 'S'"; the ORDER BY has to be appended last.
    QString condicao = QStringLiteral(" ");
    if (chkEmpresa->isChecked())
        condicao += QStringLiteral(" and C.ID_Empresa = %1").arg(clientSession().idEmpresa_DM);
    if (cliente && chkAtivo->isChecked())
        condicao += QStringLiteral(" and C.ATIVO = 'S' ");
    // "Order by 2,1" sorts by column position, so it depends on the column order of the SELECT it
    // is added to. The other entries name their columns through the aliases C and M.
    const QString ordens[] = {QStringLiteral(" Order by 2,1 "), QStringLiteral(" Order by C.ID "),
                              QStringLiteral(" Order by C.Nome,C.ID "),
                              QStringLiteral(" Order by M.nomeacentuado,C.Bairro,C.Endereco,C.EnderecoNum ")};
    // qBound keeps the index inside the array: -1, no choice, becomes 0 and sorts like the first
    // entry.
    return DMRelClient->SelecionaClientesAniversariantes(
        seMes->value(), seDiaInicio->value(), seDiaFim->value(),
        condicao + ordens[qBound(0, rgOrdem->itemIndex(), 3)]);
}

// Builds the heading of the listing from the current controls. Month 3 with days 5 to 12 gives
// "03-" and the month's name, then "05 à 12", then the customer scope taken from chkAtivo.
QString TfParamRelAniversariantes::TextoPeriodo() const
{
    return QStringLiteral(" Referênte ao Mês :") + doisDigitos(seMes->value()) + QLatin1Char('-')
           + NomeMes(seMes->value()) + QStringLiteral(" ... Período de dias : ")
           + doisDigitos(seDiaInicio->value()) + QStringLiteral(" à ") + doisDigitos(seDiaFim->value())
           + QStringLiteral("  Parâmetros : ")
           + (chkAtivo->isChecked() ? QStringLiteral("( Clientes Ativos ")
                                    : QStringLiteral("( Clientes em Geral "));
}

void TfParamRelAniversariantes::bbVisualizarClick()
{
    if (!consultaComEspera([this] { return GerarConsulta(); })) {
        // A false result has several causes. Days out of order were already reported by
        // GerarConsulta, and a dataset that is not open means there is no result to call empty, so
        // the notice is left for the remaining case.
        if (seDiaInicio->value() <= seDiaFim->value() && DMRelClient->cdsAniversarioCliente->active())
            avisaSemRegistros(false);
        return;
    }
    if (cbCadastro->currentText() != kCliente)
        return;
    const int tipo = rgTipoRelatorio->itemIndex();
    if (tipo == 0) {
        // Built after the query on purpose, since the constructor binds to cdsAniversarioCliente.
        // The caption must be set before the preview, as the report leaves it empty.
        TfRelAniversarioClienteListagem rel;
        rel.RLPeriodo->Caption = TextoPeriodo();
        rel.PreviewModal(this);
        return;
    }
    TfRelEtiquetasEnderecoCliente rel(tipo == 2 ? 3 : 2);
    rel.PreviewModal(this);
}

// Exports the dataset itself, so rgTipoRelatorio has no effect here, while the filters and the
// chosen order still apply.
void TfParamRelAniversariantes::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    if (!GerarConsulta())
        return;
    showGradeExportacaoOffice(DMRelClient->cdsAniversarioCliente, this);
}

// This initialiser runs when the program loads, which puts the screen in the registry without an
// explicit call.
static const bool registeredTfParamRelAniversariantes = ScreenRegistry::add<TfParamRelAniversariantes>();

#include "sales/DocumentoVendaTela.h"

#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using NamedWidgets::botao;
using NamedWidgets::combo;
using NamedWidgets::rotulo;

namespace {

QString money(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

} // namespace

TfDocumentoVendaTela::TfDocumentoVendaTela(QWidget *owner, ClientDataSet *cabecalho)
    : TfFormBase(owner), m_cabecalho(cabecalho)
{
}

void TfDocumentoVendaTela::construirConsulta(const TextosConsulta &textos)
{
    auto *barra = new QFrame(pagConsulta);
    barra->setObjectName(textos.nomeBarra);
    auto *g = new QGridLayout(barra);
    g->setContentsMargins(4, 4, 4, 4);
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), barra);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    rgTipoPesquisa->setItemIndex(0);
    g->addWidget(rgTipoPesquisa, 0, 0, 2, 1);
    lblPeriodo = rotulo(QStringLiteral("Período de :"), barra, "lblPeriodo");
    lblPeriodoA = rotulo(QStringLiteral("à"), barra, "lblPeriodoA");
    dtpInicio = new QDateEdit(QDate::currentDate(), barra);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFinal = new QDateEdit(QDate::currentDate(), barra);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit *d : {dtpInicio, dtpFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    g->addWidget(lblPeriodo, 0, 1);
    g->addWidget(dtpInicio, 1, 1);
    g->addWidget(lblPeriodoA, 1, 2);
    g->addWidget(dtpFinal, 1, 3);
    cboxFiltro = combo(barra, "cboxFiltro");
    cboxFiltro->addItems(textos.filtros);
    cboxFiltroVendedor = combo(barra, "cboxFiltroVendedor");
    g->addWidget(rotulo(QStringLiteral("Filtro :"), barra), 0, 4);
    g->addWidget(cboxFiltro, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Vendedor :"), barra), 0, 5);
    g->addWidget(cboxFiltroVendedor, 1, 5);
    sbRelResumoPeriodo = botao(QStringLiteral("Relatório Resumido no Período"), barra, "sbRelResumoPeriodo");
    g->addWidget(sbRelResumoPeriodo, 1, 6);
    g->addWidget(rotulo(textos.rotuloCodigo, barra), 0, 8);
    g->addWidget(edtFiltroID, 1, 8);
    g->addWidget(sbFiltraID, 1, 9);
    g->setColumnStretch(7, 1);
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(0, barra);

    auto *texto = new QFrame(pagConsulta);
    texto->setObjectName(QStringLiteral("PTexto"));
    auto *t = new QGridLayout(texto);
    LQuantidade = rotulo(QStringLiteral("0"), texto, "LQuantidade");
    LTotalValorBruto = rotulo(money(0), texto, "LTotalValorBruto");
    LTotalValorLiquido = rotulo(money(0), texto, "LTotalValorLiquido");
    LQuantidadeNaoFechado = rotulo(QStringLiteral("0"), texto, "LQuantidadeNaoFechado");
    LTotalValorBrutoNaoFechado = rotulo(money(0), texto, "LTotalValorBrutoNaoFechado");
    LTotalValorLiquidoNaoFechado = rotulo(money(0), texto, "LTotalValorLiquidoNaoFechado");
    t->addWidget(rotulo(textos.rotuloQuantidade, texto), 0, 0);
    t->addWidget(LQuantidade, 0, 1);
    t->addWidget(rotulo(QStringLiteral("Total Geral Bruto :"), texto), 0, 2);
    t->addWidget(LTotalValorBruto, 0, 3);
    t->addWidget(rotulo(QStringLiteral("Total Geral Liquido :"), texto), 0, 4);
    t->addWidget(LTotalValorLiquido, 0, 5);
    t->addWidget(rotulo(QStringLiteral("Quantidade Não Fechados :"), texto), 1, 0);
    t->addWidget(LQuantidadeNaoFechado, 1, 1);
    t->addWidget(rotulo(QStringLiteral("Total Bruto Não Fechados :"), texto), 1, 2);
    t->addWidget(LTotalValorBrutoNaoFechado, 1, 3);
    t->addWidget(rotulo(QStringLiteral("Total Liquido Não Fechados :"), texto), 1, 4);
    t->addWidget(LTotalValorLiquidoNaoFechado, 1, 5);
    t->setColumnStretch(6, 1);
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->addWidget(texto);

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this, [this] { rgTipoPesquisaClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });
    rgTipoPesquisaClick();
}

void TfDocumentoVendaTela::rgTipoPesquisaClick()
{
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : {static_cast<QWidget *>(dtpInicio), static_cast<QWidget *>(dtpFinal),
                       static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(lblPeriodoA)})
        w->setVisible(periodo);
    for (QWidget *w : {static_cast<QWidget *>(cbxCampos), static_cast<QWidget *>(cboxTipoConsulta),
                       static_cast<QWidget *>(edtPesquisa)})
        w->setVisible(!periodo);
    bbLocalizar->setVisible(true);
}

void TfDocumentoVendaTela::DBEditNum_OrcamentoExit()
{
    if (pnlCabecalho2->isEnabled() && DBEditNum_Orcamento->hasFocus())
        EdtCodigoBarra->setFocus();
}

Field *TfDocumentoVendaTela::campo(const char *nome) const
{
    return m_cabecalho->fieldByName(QString::fromLatin1(nome));
}

bool TfDocumentoVendaTela::emEdicao() const
{
    return m_cabecalho->active() && m_cabecalho->isEditing();
}

bool TfDocumentoVendaTela::fechado() const
{
    return m_cabecalho->active() && !m_cabecalho->isEmpty()
           && campo("VALIDADO")->asString().trimmed() == QStringLiteral("S");
}

void TfDocumentoVendaTela::recusarSeFechado(const QString &mensagem)
{
    if (fechado()) {
        Messages::bringApplicationToFront();
        Messages::warning(mensagem);
        abortSilently();
    }
}

int TfDocumentoVendaTela::idAtual() const
{
    return m_cabecalho->active() && !m_cabecalho->isEmpty() ? campo("ID")->asInteger() : 0;
}

double TfDocumentoVendaTela::valorCabecalho(const char *nome) const
{
    return campo(nome)->asFloat();
}

void TfDocumentoVendaTela::aplicarCabecalho()
{
    m_cabecalho->post();
    if (m_cabecalho->applyUpdates(0) > 0)
        abortSilently();
    m_cabecalho->edit();
}

double TfDocumentoVendaTela::percentualForma(const char *nome) const
{
    ClientDataSet *forma = DMClient->cdsFormaPagamento;
    if (!forma->active() || forma->isEmpty() || dblID_FormaPagamento->currentIndex() < 0)
        return 0;
    return forma->fieldByName(QString::fromLatin1(nome))->asFloat();
}

double TfDocumentoVendaTela::numero(QLineEdit *e) const
{
    return Format::parseDecimal(e->text().trimmed());
}

void TfDocumentoVendaTela::mostrarNumero(QLineEdit *e, double valor, int casas)
{
    e->setText(Format::formatFloat(QStringLiteral("0.") + QString(casas, QLatin1Char('0')), valor));
}

void TfDocumentoVendaTela::calcularTotalItem()
{
    const double q = numero(editItemQuantidade);
    mostrarNumero(editItemValorTotal,
                  q * (numero(editItemValorItem) - numero(editValorDesconto) + numero(editValorAcrescimo)));
}

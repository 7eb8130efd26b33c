#include "sales/DocumentoVendaTela.h"

#include "core/FormSupport.h"
#include "data/DMClient.h"
#include "sales/DescontoAcrescimo.h"
#include "sales/quotes/OrcamentoCalculos.h"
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
    criarPesquisaPeriodo(barra);
    colocarPesquisaPeriodo(g);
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

    criarTotaisLista(pagConsulta, {textos.rotuloQuantidade, QStringLiteral("Total Geral Bruto :"),
                                       QStringLiteral("Total Geral Liquido :"),
                                       QStringLiteral("Quantidade Não Fechados :"),
                                       QStringLiteral("Total Bruto Não Fechados :"),
                                       QStringLiteral("Total Liquido Não Fechados :")});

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

bool TfDocumentoVendaTela::pedirDescontoAcrescimo()
{
    const OrcamentoCalculos::DescontoAcrescimo anterior{valorCabecalho("DESCONTO"), valorCabecalho("TAXADESCONTO"),
                                                        valorCabecalho("ACRESCIMO"), valorCabecalho("TAXAACRESCIMO")};
    int operacao = 4;
    double v = 0;
    {
        TFDescontoAcrescimo dialogo(this);
        ModalRunner::exec(&dialogo);
        if (!dialogo.confirmou)
            return false;
        operacao = dialogo.EditEntrada->text().trimmed().isEmpty() && dialogo.ComboOperacao->currentIndex() != 5
                       ? 4
                       : dialogo.ComboOperacao->currentIndex();
        v = dialogo.valor();
    }
    QString recusa;
    const auto r = OrcamentoCalculos::AplicarOperacao(operacao, v, vValorBruto, anterior, &recusa);
    if (!recusa.isEmpty())
        Messages::information(recusa, QStringLiteral("Informação do Sistema"));
    vDesconto = r.vDesconto;
    porcDesconto = r.porcDesconto;
    vAcrescimo = r.vAcrescimo;
    porcAcrescimo = r.porcAcrescimo;
    if (!m_cabecalho->isEditing())
        m_cabecalho->edit();
    campo("TAXADESCONTO")->setValue(porcDesconto);
    campo("TAXAACRESCIMO")->setValue(porcAcrescimo);
    campo("DESCONTO")->setValue(vDesconto);
    campo("ACRESCIMO")->setValue(vAcrescimo);
    aplicarCabecalho();
    return true;
}

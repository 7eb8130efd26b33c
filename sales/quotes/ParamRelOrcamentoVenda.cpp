#include "sales/quotes/ParamRelOrcamentoVenda.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "customers/ConsultaCliente.h"
#include "customers/ConsultaVendedor.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/quotes/RelOrcamentoResumidoPeriodo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

static const bool registeredScreen = ScreenRegistry::add<TfParamRelOrcamentoVenda>();

namespace {

const QString kTodos = QStringLiteral("*");
const QString kSublinhado = QStringLiteral("____________________________");

} // namespace

TfParamRelOrcamentoVenda::TfParamRelOrcamentoVenda(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelOrcamentoVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Orçamento de Venda"));
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Agrupado Vendedor(a)- Tipo de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Forma de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Cupom de Venda"),
                                 QStringLiteral("Agrupado Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Setor do Produto Detalhado"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Detalhado")});
    rgModeloRelatorio->setItemIndex(0);

    auto *g = new QGridLayout;
    int linha = 0;
    auto filtro = [&](const char *nome, const char *rotulo, QLabel *&descricao, const char *nomeDescricao) {
        auto *e = new QLineEdit(kTodos, this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEnabled(false);
        e->setMaximumWidth(90);
        descricao = new QLabel(kSublinhado, this);
        descricao->setObjectName(QString::fromLatin1(nomeDescricao));
        auto *legenda = new QLabel(QString::fromUtf8(rotulo), this);
        if (linha >= 2)
            m_soSetores << legenda;
        g->addWidget(legenda, linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(descricao, linha++, 3);
        return e;
    };
    edtCodigoCliente = filtro("edtCodigoCliente", "Código do Cliente", lblCliente, "lblCliente");
    edtCodigoVendedor = filtro("edtCodigoVendedor", "Código Vendedor(a)", lblVendedor, "lblVendedor");
    edtCodigoProduto = filtro("edtCodigoProduto", "Código do Produto", lblProduto, "lblProduto");
    edtCodigoSetor = filtro("edtCodigoSetor", "Código do Setor", lblSetor, "lblSetor");
    edtCodigoSubSetor = filtro("edtCodigoSubSetor", "Código do Sub-Setor", lblSubSetor, "lblSubSetor");
    bbLocalizaCliente = new QPushButton(QStringLiteral("..."), this);
    bbLocalizaCliente->setObjectName(QStringLiteral("bbLocalizaCliente"));
    bbLocalizaVendedor = new QPushButton(QStringLiteral("..."), this);
    bbLocalizaVendedor->setObjectName(QStringLiteral("bbLocalizaVendedor"));
    g->addWidget(bbLocalizaCliente, 0, 2);
    g->addWidget(bbLocalizaVendedor, 1, 2);
    cboxFiltro = new QComboBox(this);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Orçamento Aberto"),
                          QStringLiteral("Orçamento Fechado")});
    cboxFiltro->setCurrentIndex(-1);
    cboxFiltro->setPlaceholderText(QStringLiteral("Nenhum"));
    g->addWidget(new QLabel(QStringLiteral("Filtro Status Orçamento:"), this), linha, 0);
    g->addWidget(cboxFiltro, linha++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    auto *principal = static_cast<QVBoxLayout *>(layout());
    principal->insertLayout(1, g);
    principal->insertWidget(2, rgModeloRelatorio);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this, [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    rgModeloRelatorioClick();
}

QString TfParamRelOrcamentoVenda::codigo(const QLineEdit *edit)
{
    // Only a whole number filters; "*" (or anything else) is every row.
    bool ok = false;
    const int id = edit->text().trimmed().toInt(&ok);
    return ok ? QString::number(id) : QString();
}

QString TfParamRelOrcamentoVenda::CondicaoW() const
{
    QString w = QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(DMClient->idEmpresa_DM);
    if (const QString c = codigo(edtCodigoCliente); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Cliente = ") + c;
    if (const QString c = codigo(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Vendedor = ") + c;
    if (rgModeloRelatorio->itemIndex() >= 5) {
        if (const QString c = codigo(edtCodigoProduto); !c.isEmpty())
            w += QStringLiteral(" and P.ID = ") + c;
        if (const QString c = codigo(edtCodigoSetor); !c.isEmpty())
            w += QStringLiteral(" and Pe.ID_PRODUTOSETOR = ") + c;
        if (const QString c = codigo(edtCodigoSubSetor); !c.isEmpty())
            w += QStringLiteral(" and Pe.ID_PRODUTOSUBSETOR = ") + c;
    }
    if (cboxFiltro->currentIndex() == 1)
        w += QStringLiteral(" and Upper(ORC.VALIDADO) <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        w += QStringLiteral(" and Upper(ORC.VALIDADO) = 'S' ");
    return w;
}

QString TfParamRelOrcamentoVenda::CondicaoW2() const
{
    // The payment block keeps to the company shown, as the listing does.
    QString w = QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(DMClient->idEmpresa_DM);
    if (const QString c = codigo(edtCodigoCliente); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Cliente = ") + c;
    if (const QString c = codigo(edtCodigoVendedor); !c.isEmpty())
        w += QStringLiteral(" and ORC.ID_Vendedor = ") + c;
    return w;
}

QString TfParamRelOrcamentoVenda::LegendaPeriodo() const
{
    QString c = QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" à ") + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    switch (cboxFiltro->currentIndex()) {
    case 0:
        c += QStringLiteral(" - Status Orçamento = Aberto e Fechado ");
        break;
    case 1:
        c += QStringLiteral(" - Status Orçamento = Aberto ");
        break;
    case 2:
        c += QStringLiteral(" - Status Orçamento = Fechado ");
        break;
    default:
        break;
    }
    if (edtCodigoCliente->text().trimmed() != kTodos)
        c += QStringLiteral(" | Cliente = ") + edtCodigoCliente->text().trimmed();
    if (edtCodigoVendedor->text().trimmed() != kTodos)
        c += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    return c;
}

ClientDataSet *TfParamRelOrcamentoVenda::GerarConsultaSQL()
{
    const QString w = CondicaoW();
    switch (rgModeloRelatorio->itemIndex()) {
    case 0:
        DMClient2->RelOrcamentoRelatorio(dtpInicio->date(), dtpFim->date(),
                                         w, QStringLiteral(" Order By ORC.DATA, ORC.ID, V.Nome  "));
        return DMClient2->cdsOrcamentoRel;
    case 4:
        DMClient2->RelOrcamentoRelatorio(dtpInicio->date(), dtpFim->date(),
                                         w, QStringLiteral(" Order By V.Nome, ORC.DATA, ORC.ID "));
        return DMClient2->cdsOrcamentoRel;
    default:
        Messages::warning(QStringLiteral("Atenção... Relatório não disponível nesta versão."));
        return nullptr;
    }
}

void TfParamRelOrcamentoVenda::rgModeloRelatorioClick()
{
    const bool setores = rgModeloRelatorio->itemIndex() >= 5;
    for (QWidget *w : {static_cast<QWidget *>(edtCodigoProduto), static_cast<QWidget *>(edtCodigoSetor),
                       static_cast<QWidget *>(edtCodigoSubSetor), static_cast<QWidget *>(lblProduto),
                       static_cast<QWidget *>(lblSetor), static_cast<QWidget *>(lblSubSetor)})
        w->setVisible(setores);
    for (QWidget *w : m_soSetores)
        w->setVisible(setores);
}

void TfParamRelOrcamentoVenda::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ClientDataSet *ds = nullptr;
    consultaComEspera([&] {
        ds = GerarConsultaSQL();
        return ds != nullptr;
    });
    if (!ds)
        return;
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    TfRelOrcamentoResumidoPeriodo rel;
    if (rgModeloRelatorio->itemIndex() == 4)
        rel.AgruparPorVendedor();
    rel.PrepararPagamentos(dtpInicio->date(), dtpFim->date(), CondicaoW2());
    rel.RLPeriodo->Caption = LegendaPeriodo();
    rel.Visualizar(this);
}

void TfParamRelOrcamentoVenda::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    if (ClientDataSet *ds = GerarConsultaSQL())
        showGradeExportacaoOffice(ds, this);
}

void TfParamRelOrcamentoVenda::bbLocalizaClienteClick()
{
    ClientDataSet *cli = DMClient->cdsConsCliente;
    bool confirmou = false;
    {
        TfConsultaCliente consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (confirmou) {
        if (cli->active() && !cli->isEmpty()) {
            edtCodigoCliente->setText(cli->fieldByName(QStringLiteral("ID"))->asString());
            lblCliente->setText(cli->fieldByName(QStringLiteral("NOME"))->asString());
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    cli->close();
}

void TfParamRelOrcamentoVenda::bbLocalizaVendedorClick()
{
    ClientDataSet *vend = DMClient->cdsConsVendedor;
    bool confirmou = false;
    {
        TfConsultaVendedor consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (confirmou) {
        if (vend->active() && !vend->isEmpty()) {
            edtCodigoVendedor->setText(vend->fieldByName(QStringLiteral("ID"))->asString());
            lblVendedor->setText(vend->fieldByName(QStringLiteral("NOME"))->asString());
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    vend->close();
}
